// The summon panels "gacha.card_gacha" and "gacha.equip_gacha", twins (game/gacha/gacha_rules.h
// names what they differ in): the content of tabs 101 and 102 of the summon scene.
//
// The model asks the twin's offer request on every opening, caches the reply for the run and
// the diamond single's countdown (an absent entry leaves the cached countdown as it was). The
// view lies at -3 beneath the scene and lets touches pass; it shows the energy price and the
// items owned, the configured diamond price or the tickets owned ("1/n") in its place, the
// countdown to the free draw (a ticker of the view, stopped with it) and the draws left to the
// guaranteed draw. Button 300 opens the energy pop, 301 the diamond pop, 302 a tip; back
// (99999) sends "close_shop" to the scene. "close_view" (a draw pop closing) refreshes the
// counts and the countdown and replays "node_appear", whose end runs the tutorial check (card
// panel: 204 shows 205 on the energy draw, 209 shows 210 on the back button).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/gacha/gacha_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/gacha/summon_support.h"

namespace host {
class LayoutNode;
}

namespace game::ui::gacha_panel {

inline constexpr int kPanelDrawOrder = -3;

class PanelModel : public dataBase {
 public:
  explicit PanelModel(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override;
  void onEnter() override;
  const ::game::gacha::TwinInfo& m_twin;
  TablePtr m_gachaCfg;
};

class PanelView : public popBase {
 public:
  explicit PanelView(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override;
  void onEnter() override;
  void onDestroy() override;
  // The owned counts, the prices, the tickets.
  void refreshCounts();
  void refreshCountdown();
  void refreshSlotText();
  void appear();
  void checkGuide();
  const ::game::gacha::TwinInfo& m_twin;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::unique_ptr<gacha_support::CountdownTicker> m_time_handle;
  ::game::gacha::Slots m_slots;
};

class PanelControl : public controlBase {
 public:
  explicit PanelControl(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const ::game::gacha::TwinInfo& m_twin;
};

}  // namespace game::ui::gacha_panel

namespace game::ui::gacha_card_gacha {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_equip_gacha {
ScreenFactory screenFactory();
}
