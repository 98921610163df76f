// The enhancement pop "equip_new.equip_enhance" (`equip_enhance_model`, `_control`, `_view`):
// one piece {equipId, openType, index, pos} raised for money, never above the player's level.
// It shows the level now and after one level, the four attribute rows (equip_attri_view) and the
// price of one level, price(L) (game/equipment/equipment_rules.h).
//
// Three states over the piece's level L, the player's P and the table's top T: fully enhanced
// (L >= T: "(MAX)" rows, "已强化到最高等级"), at the player's level ("已强化到当前最高等级"), or
// can level up (before and after rows, the price, the two buttons). The buttons show only in
// the last state.
//
// Both level-up buttons (1042 one level, 1041 as many as the server grants) test and buy
// price(L), the price shown: a level at the player's level gives the tip "已达到当前等级上限!",
// money short of it opens the money quick buy with that count. A request turns both buttons
// off. After a success the effect "anim_gacha_shengji" plays and its section end turns them on
// again (at once when the effect cannot be built); a failure (its alert dismissed) or a quick
// buy redraws and turns them on without the effect. Every redraw reads the player state
// afresh, then the tutorial check runs: at step 1010 the pointer shows 1011 on `enchance_btn`;
// at 1011 step 1012 is stored and the pointer shows 1013 on `back_btn`.
// The back button (99999) sends "showUI" to the opener and closes.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game::heroes {
class LayoutGuideStage;
}
namespace game::ui::equip_new_equip_attri_view {
class equip_attri_view;
}

namespace game::ui::equip_new_equip_enhance {

inline constexpr const char* kViewName = "equip_new.equip_enhance";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagToMax = 1041;
inline constexpr int kTagOneLevel = 1042;
inline constexpr const char* kEffect = "anim_gacha_shengji";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_enhance_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Sends the level-up (to_max as "0" or "1"); the reply, or nothing after a failure, reaches
  // the control as "levelUpReply" {ok}.
  void levelUpEquip(const std::string& id, int toMax = 0);
  // price(n) for the quality; nothing past the table.
  std::optional<double> getMoney(double level, double quality) const;
  // T, the table's top level (0 for an empty table).
  double topLevel() const { return levelTab.empty() ? 0 : levelTab.back(); }

  std::string equipId;
  std::string m_openType;
  TablePtr equipConfig, equipInfo, euqipLevelUp;
  std::vector<double> levelTab;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_enhance_view);
  View();
  ~View() override;
  void onCreate() override;
  void onEnter() override;
  void checkGuide();
  void displayEquipEnhanceProperty();
  void displayEquipEnhanceOtherData();
  void displayEquipEnhanceBtn();
  void playLevelupSuccessAnim();
  void judgeBtnStatus(bool enabled);
  // The redraw after a reply or a quick buy; the effect only after a success.
  void refreshViewByNetData(bool success);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::unique_ptr<equip_new_equip_attri_view::equip_attri_view> m_attr;

 private:
  Model* model() const;
  std::shared_ptr<heroes::LayoutGuideStage> m_stage;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_enhance_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void pressLevelUp(int toMax);
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_new_equip_enhance
