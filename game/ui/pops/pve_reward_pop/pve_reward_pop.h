// The star reward lists: "pops.pve_reward_pop" (a chapter's rewards of `integration_chapter`,
// counted against the chapter's won difficulties) and "pops.world_reward_pop" (the campaign's
// rewards of `integration_world`, counted against all stars, with the progress bar). Each row is
// the shared reward row of game_list_helper, listed from the top by threshold; a claimable
// row's button claims it ("receive_reward" or "world_reward"), the reply is merged into the
// cached record and the params' claimed list, the list is reloaded (the world list at the same
// offset) and the rewards float up as tips. Closing (99999) reports "pve_reward_close" or
// "refreshRewardBtn" to the map beneath.
//
// Params: chapter list {stars, chapter_id, reward_info}; world list {progress, star_count,
// staus_params}.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}

namespace game::ui::pops_pve_reward_pop {

using json = nlohmann::json;

// What differs between the chapter and the world list.
struct ListKind {
  bool world = false;
  const char* layout;
  const char* table;
  const char* claimKey;
  const char* claimedParam;
  const char* starsParam;
  float rowHeight;
  const char* closeMessage;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(star_reward_list_model);
  explicit Model(const ListKind* kind = nullptr) : m_kind(kind) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  const ListKind* m_kind;
  std::vector<std::string> m_ids;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(star_reward_list_view);
  void onCreate() override;
  void onEnter() override;
  void reload(bool keepOffset);
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  engine::NodePtr m_firstButton;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(star_reward_list_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_pve_reward_pop

namespace game::ui::pops_world_reward_pop {
ScreenFactory screenFactory();
}
