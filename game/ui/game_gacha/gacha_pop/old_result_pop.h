// The older summon scenes' result pop "game_gacha.gacha_pop" and its copy under a second name,
// "equip_gacha.equip_gacha_pop" (which no screen opens). Opened with {data (the draw's reply,
// only `new_card` read), gacha_type, btntag (300 or 301)}; it reports to "parent", the scene.
//
// One card: the single reveal of the live summons (game/gacha/draw_reveal.h: two flares, the
// robot from "zaiju" through "bianxing" to "daiji", one section per end, "daiji" for a section no
// other rule names) with the robot scaled 1.5 and dark until it turns, and the name plate 90
// above it at z 10 when "bianxing" ends; the again (11) and close (12) buttons show at once.
// Ten cards: the cells fly in one after another from the right edge to the centre and on to
// their places, two rows of five at a quarter and three quarters of the height, each cell
// starting when the one before reaches the centre; from the tenth's arrival any touch closes.
// Any other count shows no reveal; the buttons still close.
//
// 11 sends "gacha_again" {btnIndex = btntag} to the parent and queues 12; 12 and 99999 send
// "close_view" {} and close. A drawn id the store lacks gives an empty cell that still flies.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/gacha/draw_reveal.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::old_summon_result {

using json = nlohmann::json;

inline constexpr int kAgainTag = 11;
inline constexpr int kCloseTag = 12;
inline constexpr int kTouchCloseTag = 99999;
inline constexpr int kCellTagBase = 2000;
inline constexpr float kCellScale = 0.5f;
inline constexpr float kPlateAbove = 90;

class PopModel : public dataBase {
 public:
  void onCreate() override { getData(); }
  void onEnter() override;
  std::vector<std::string> drawnCards() const;
  int btntag() const;
  json m_transform_data = json::object();
};

class PopView : public popBase {
 public:
  void onCreate() override;
  void onEnter() override;

  // The cell of a card (an unfilled cell for an id the store lacks) at a point of the stage.
  engine::NodePtr createOneCard(const engine::NodePtr& parent, engine::Vec2 position, const std::string& cardId, int tag);
  // The final place of card i (from 1) on a stage of that size.
  static engine::Vec2 slotOf(engine::Size stage, int i);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<gacha::CardSingleReveal> m_single;
  int m_arrived = 0;           // ten reveal: cells that reached the centre
  bool m_touchClosing = false; // the stage closes the pop on a touch

 private:
  void startSingle(const std::string& cardId);
  void startTen();
  void sendToCentre(int i);
  void arrived(int i);
  void getTouchEvent();
  std::vector<std::string> m_cards;
};

class PopControl : public controlBase {
 public:
  void onHandle(const MsgKey& msg, const json& data) override;
};

}  // namespace game::ui::old_summon_result

namespace game::ui::game_gacha_gacha_pop {
class Model : public old_summon_result::PopModel {
 public:
  RC_CLASS_NAME(gacha_pop_model);
};
class Control : public old_summon_result::PopControl {
 public:
  RC_CLASS_NAME(gacha_pop_control);
};
class View : public old_summon_result::PopView {
 public:
  RC_CLASS_NAME(gacha_pop_view);
};
ScreenFactory screenFactory();
}  // namespace game::ui::game_gacha_gacha_pop

namespace game::ui::equip_gacha_equip_gacha_pop {
class Model : public old_summon_result::PopModel {
 public:
  RC_CLASS_NAME(equip_gacha_pop_model);
};
class Control : public old_summon_result::PopControl {
 public:
  RC_CLASS_NAME(equip_gacha_pop_control);
};
class View : public old_summon_result::PopView {
 public:
  RC_CLASS_NAME(equip_gacha_pop_view);
};
ScreenFactory screenFactory();
}  // namespace game::ui::equip_gacha_equip_gacha_pop
