// The smelting's older merge result pops, "ronglian/equip_merge_reward_pop" {equip [new piece
// id], reward {cards [extra card ids]}} and "ronglian/hero_merge_reward_pop" {cards [new card
// id], reward}: one pop with two fillers for the new piece.
//
// The effect "anim_ronglian" (rhythm 0.25, at the centre of `m_touch_layer`, z 1, tag 1) plays
// "kaishi"; the cancel button (3) stays disabled until it ends, then "daiji" plays and the result
// shows: the first extra card's slot, head icon and "name x count" in `m_reward_node` (nothing
// without extra cards), the new piece in `m_hero_node` moved to the window's centre, and
// `m_material_node` hidden. Tag 2 ("pop_ok") closes at any moment; "pop_cancel" empties the new
// piece, hides the cancel button, sends 101 to the parent, plays "jieshu" and closes at its end.
// Without the effect nothing shows, the cancel button stays disabled and only tag 2 closes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class SortNode;
}  // namespace host

namespace game::ui::merge_reward {

using json = nlohmann::json;

inline constexpr float kEffectRhythm = 0.25f;
inline constexpr int kEffectTag = 1;
inline constexpr int kParentMessage = 101;

enum class Piece { Equip, Card };

class PopModel : public dataBase {
 public:
  explicit PopModel(Piece piece) : m_piece(piece) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  Piece m_piece;
  std::string m_newId;
  std::vector<std::string> m_extraCards;
  int m_rewardCount = 0;  // 1 with extra cards, else 0
};

class PopView : public popBase {
 public:
  void onCreate() override;
  void onEnter() override;
  // The closing effect, then the close; false without the effect.
  bool playClosing();
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::SortNode> m_effect;
  bool m_resultShown = false;

 private:
  void showResult();
  void showExtraCards(const PopModel& m);
  engine::NodePtr equipCell(const std::string& id);
  engine::NodePtr cardCell(const std::string& id);
};

class PopControl : public controlBase {
 public:
  void onHandle(const MsgKey& msg, const json& data) override;
};

}  // namespace game::ui::merge_reward

namespace game::ui::ronglian_equip_merge_reward_pop {
class Model : public merge_reward::PopModel {
 public:
  RC_CLASS_NAME(equip_merge_reward_pop_model);
  Model() : PopModel(merge_reward::Piece::Equip) {}
};
class Control : public merge_reward::PopControl {
 public:
  RC_CLASS_NAME(equip_merge_reward_pop_control);
};
class View : public merge_reward::PopView {
 public:
  RC_CLASS_NAME(equip_merge_reward_pop_view);
};
ScreenFactory screenFactory();
}  // namespace game::ui::ronglian_equip_merge_reward_pop

namespace game::ui::ronglian_hero_merge_reward_pop {
class Model : public merge_reward::PopModel {
 public:
  RC_CLASS_NAME(hero_merge_reward_popModel);
  Model() : PopModel(merge_reward::Piece::Card) {}
};
class Control : public merge_reward::PopControl {
 public:
  RC_CLASS_NAME(hero_merge_reward_popControl);
};
class View : public merge_reward::PopView {
 public:
  RC_CLASS_NAME(hero_merge_reward_popView);
};
ScreenFactory screenFactory();
}  // namespace game::ui::ronglian_hero_merge_reward_pop
