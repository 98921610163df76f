// The draw pops of the summons, each a pair of twins (game/gacha/gacha_rules.h):
//
// The diamond pops "gacha.card_gacha.card_taikongquan_gacha" / "gacha.equip_gacha.
// equip_taikongquan_gacha": single (200) and ten (300) draws, the preview (1), close (99999,
// which tells the scene and the panel). Their reply is copied once per run from the panel's and
// replaced by each draw reply, which also caches the single type's countdown and becomes the
// panel's reply. The single is free while the countdown now is 0 or less; shown prices are the
// configured ones the checks use; the bar and the text show the guaranteed-draw progress.
//
// The energy pops "gacha.card_gacha.card_energy_gacha" / "gacha.equip_gacha.equip_energy_gacha":
// single (400) and ten (401) paid with the rows' own energy items and counts, the preview (1),
// close (99999). The card pop runs the tutorial steps 206, 207 and 209.
//
// Both open the result pop on a draw reply (the equipment twins none for a tutorial draw), draw
// the reply's `continue` type on "gacha_again" without a check, and refresh on "gacha_over".
#pragma once
#include <memory>
#include <string>

#include "game/gacha/gacha_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/gacha/summon_support.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::ui::gacha_draw {

enum class PopKind { Diamond, Energy };

class DrawModel : public dataBase {
 public:
  DrawModel(::game::gacha::Twin twin, PopKind kind) : m_twin(::game::gacha::twinInfo(twin)), m_kind(kind) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  // The pop's own reply (the cache entry of its kind).
  json reply() const;
  std::string replyKey() const;
  ::game::gacha::Slots slots() const;
  // Sends the draw; the reply reaches the control as 1000 {gacha_type, btntag, data}.
  void startGacha(const std::string& type, int btntag);
  const ::game::gacha::TwinInfo& m_twin;
  PopKind m_kind;
  TablePtr m_gachaCfg;
};

class DrawView : public popBase {
 public:
  DrawView(::game::gacha::Twin twin, PopKind kind) : m_twin(::game::gacha::twinInfo(twin)), m_kind(kind) {}
  void onCreate() override;
  void onEnter() override;
  void onDestroy() override;
  void showOwned();
  void refreshTickets();
  void refreshCountdown();
  void slotAfterDraw();
  void checkGuide();
  const ::game::gacha::TwinInfo& m_twin;
  PopKind m_kind;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ExtProgressTime> m_progress_bar;
  std::unique_ptr<gacha_support::CountdownTicker> m_time_handle;
};

class DrawControl : public controlBase {
 public:
  DrawControl(::game::gacha::Twin twin, PopKind kind) : m_twin(::game::gacha::twinInfo(twin)), m_kind(kind) {}
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const ::game::gacha::TwinInfo& m_twin;
  PopKind m_kind;

 private:
  void single();
  void ten();
  void tip(std::string_view text);
};

}  // namespace game::ui::gacha_draw

namespace game::ui::gacha_card_gacha_card_taikongquan_gacha {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_equip_gacha_equip_taikongquan_gacha {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_card_gacha_card_energy_gacha {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_equip_gacha_equip_energy_gacha {
ScreenFactory screenFactory();
}
