// The cultivation pop "hero_new.hero_info_scene.hero_cultivate" (`hero_cultivate_model`,
// `_control`, `_view`): one owned card {card_id, openType}; it opens when `strengthen_index`
// answers (not at all when it fails). The player picks a mode (1000 to 1002) and rolls 1, 5 or
// 10 times (`strengthen` {card_id, count, strengthen_id}); the server's pending changes show as
// "+%d" green / "%d" red labels and the bars show kept + pending against the caps of the card's
// level (game/heroes/cultivation_rules.h). Confirm keeps them (`strengthen_confirm`) and the
// labels fly to the hero; cancel and back send nothing. A roll switches to the commit group
// before its costs are tested, and a shortage switches back: item 35 first, then money (the
// money quick buy with the roll's whole cost) or coin ("钻石不足!").
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/heroes/cultivation_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::ui::hero_new_hero_info_scene_hero_cultivate {

inline constexpr const char* kViewName = "hero_new.hero_info_scene.hero_cultivate";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagCancel = 1042;
inline constexpr int kTagConfirm = 1043;
inline constexpr int kChangeLabelTag = 50;
inline constexpr int kModeEffectTag = 51;
inline constexpr int kHeroEffectTag = 52;
inline constexpr int kModelTag = 53;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_cultivate_model);
  void onCreate() override;
  void onEnter() override;

  std::string hero_id;
  std::string m_openType;
  json m_data = json::object();
  std::optional<json> tempData;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_cultivate_view);
  void onCreate() override;
  // "cancel" or the count of the roll: the roll group or the commit group.
  void updateBtn(const json& countOrCancel);
  void updateCultivate(int tag);
  void addPropertyMove(const json& record);
  void flyChanges();
  void removeChanges();
  void updateProperty(const json& record);
  void updateProgressBar(const json& record);
  void refreshPlayerCoinAndMoney();

  int mode() const { return strengthen_id; }
  heroes::RollCost costOf(int mode) const { return m_costs[mode - 1]; }
  const std::array<std::shared_ptr<host::ExtProgressTime>, 4>& bars() const { return m_bars; }

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void drawHeader();

  int strengthen_id = 0;
  json count;
  std::array<heroes::RollCost, 3> m_costs{};
  std::array<std::shared_ptr<host::ExtProgressTime>, 4> m_bars{};
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_cultivate_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void roll(int count);
  void confirm();
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_new_hero_info_scene_hero_cultivate
