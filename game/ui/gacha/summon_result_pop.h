// The draw result pops "gacha.card_gacha.gacha_pop" and "gacha.equip_gacha.equip_gacha_pop"
// {data, gacha_type, btntag}: the single reveal (the robot's transformation, or the piece's card
// flip) or the ten reveal in a grid of two rows of five (game/gacha/draw_reveal.h). The again
// (11) and close (12) buttons and the again cost come only when the reveal completes; after a
// ten reveal a touch on the stage closes too. Again sends "gacha_again" {btnIndex} and then
// closing sends "gacha_over" to the opener (the draw pop of `btntag`). The card twin adds the
// elite or legendary badge, the legendary celebration (tag 90) and the tutorial step 208.
#pragma once
#include <memory>
#include <string>

#include "game/gacha/draw_reveal.h"
#include "game/gacha/gacha_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace engine {
class Layer;
}

namespace game::ui::gacha_result {

inline constexpr int kCelebrationTag = 90;
inline constexpr int kStageMarkTag = 99999;
inline constexpr int kEquipCellTag = 10;
inline constexpr int kCardCellTagBase = 2000;

class ResultModel : public dataBase {
 public:
  explicit ResultModel(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  // The drawn entries: card ids, or equip config keys.
  std::vector<std::string> drawn() const;
  int btntag() const;
  const ::game::gacha::TwinInfo& m_twin;
  nlohmann::json m_transform_data;
};

class ResultView : public popBase {
 public:
  explicit ResultView(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override;
  void onEnter() override;
  void onDestroy() override;
  // Shows the again and close buttons and the cost.
  void showControls();
  bool controlsShown() const { return m_controlsShown; }
  // The reveal in progress (one of the three), for tests.
  const std::shared_ptr<::game::gacha::TenReveal>& tenReveal() const { return m_ten; }
  const std::shared_ptr<::game::gacha::CardSingleReveal>& cardReveal() const { return m_card; }
  const std::shared_ptr<::game::gacha::EquipSingleReveal>& equipReveal() const { return m_equip; }

  const ::game::gacha::TwinInfo& m_twin;
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  ::game::gacha::AnimMaker maker() const;
  int qualityOf(const std::string& entry) const;
  engine::NodePtr makeCell(const std::string& entry) const;
  void startTen(const std::vector<std::string>& drawn);
  void startCardSingle(const std::string& cardId);
  void startEquipSingle(const std::string& equipKey);
  void makeStageTouchable();
  void checkGuide();
  std::shared_ptr<::game::gacha::TenReveal> m_ten;
  std::shared_ptr<::game::gacha::CardSingleReveal> m_card;
  std::shared_ptr<::game::gacha::EquipSingleReveal> m_equip;
  bool m_controlsShown = false;
};

class ResultControl : public controlBase {
 public:
  explicit ResultControl(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const ::game::gacha::TwinInfo& m_twin;
};

}  // namespace game::ui::gacha_result

namespace game::ui::gacha_card_gacha_gacha_pop {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_equip_gacha_equip_gacha_pop {
ScreenFactory screenFactory();
}
