// The stage pop "pops.stage_raid_pop": one stage of the stage map with its banner, name, story,
// drops, attempts left and energy cost, and one row per difficulty (at most three) with its
// first-clear reward, money, experience, star and buttons (fight, sweep, reset).
//
// Params {stage = the chapter_stage row, stage_info (not read), chapter_id}; the pop reads the
// stage's difficulty dictionary and reset count from the cached campaign record itself, and
// again on "refresh_raid_data" (after the stage map's reset). It sends no request: a fight that
// passes its tests goes to the stage map as "goto_battle" {step}, a confirmed sweep count whose
// energy suffices as "goto_saodang" {step, times} (both then close the pop), a confirmed reset as
// "reset_raid" {step} (the pop stays). Row buttons carry the tag k x 1000 + row (k: 1 raid,
// 2 reset, 3 fight); the first-clear rewards 801 to 803 open their previews.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/campaign/campaign_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_stage_raid_pop {

using json = nlohmann::json;

inline constexpr const char* kLayout = "ccb/stage_raid/ui_stage_raid_pop.ccbi";
inline constexpr const char* kRowLayout = "ccb/stage_raid/ui_stage_raid_level_node.ccbi";
inline constexpr const char* kName = "pops.stage_raid_pop";
inline constexpr int kRewardTagBase = 800;
inline constexpr int kMaxDrops = 4;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(stage_raid_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override { readRecord(); }
  // The stage's values, reset count and difficulty rows from the cached record.
  void readRecord();

  std::string m_stageId;
  std::string m_chapterId;
  json m_stage;
  json m_values;
  int m_maxSweep = 0;
  int m_attempts = 0;
  int m_resets = 0;
  bool m_canReset = false;
  std::vector<campaign::DifficultyRow> m_rows;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(stage_raid_pop_view);
  void onCreate() override;
  void onEnter() override;
  void draw();
  void drawRow(int slot);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::array<std::shared_ptr<host::LayoutNode>, 3> m_slots;
  std::array<json, 3> m_firstReward;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(stage_raid_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  void press(const std::string& kind, int step, int tag);
  void tip(const std::string& text);
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_raid_pop
