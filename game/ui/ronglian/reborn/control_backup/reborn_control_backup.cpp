// The reborn screen's earlier control (see reborn_control_backup.h).
#include "game/ui/ronglian/reborn/control_backup/reborn_control_backup.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"

namespace game::ui::ronglian_reborn_control_backup {

namespace loose = engine::loose;
namespace sm = ::game::smelting;
using ronglian_reborn::Model;
using ronglian_reborn::View;

// Only the Diamonds refusal is worded here; other reasons pass through to the shared text.
std::string refusalText(sm::RebornRefusal refusal) {
  if (refusal == sm::RebornRefusal::Diamonds) return "钻石不足！！！";
  return sm::refusalText(refusal);
}

void ControlBackup::onCreate() {
  controlBase::onCreate();
  standInFor(*this, kLiveName);
}

void ControlBackup::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<Model>(this);
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (!model) return;
  AppContext& cx = ctx();
  if (msg == "addMaterial") {
    openView("ronglian.reborn_material_pop");
  } else if (msg == "material_select_callback") {
    // A missing id becomes "0", the value "success_reborn" also writes to empty the slot; the live
    // control stores "" instead.
    model->materialId = loose::idText(loose::field(data, "materialId")).value_or("0");
    model->sort = loose::wholeInt(loose::toNumber(loose::field(data, "sort")).value_or(0));
    if (view) view->refreshUi();
  } else if (msg == "success_reborn") {
    model->materialId = "0";
    model->sort = 0;
    // The redraw follows the model change, since refreshUi derives cost and affordability from it.
    // No closing animation is awaited here.
    if (view) view->refreshUi();
  } else if (msg == "btn_reborn") {
    // Affordability comes from the view's last refreshUi; without a view it counts as not
    // affordable.
    const sm::RebornRefusal refusal = sm::rebornCheck(ronglian_reborn::rebornFacts(cx, *model, view.get()));
    if (refusal != sm::RebornRefusal::None) {
      // The qualified name is needed: the argument's type belongs to the smelting namespace, so a
      // plain refusalText would also find the shared function there and be ambiguous.
      if (cx.game_util) cx.game_util->addMoveTips(ronglian_reborn_control_backup::refusalText(refusal));
      return;
    }
    openView("ronglian.reborn_preview_pop", makeParams({{"materialId", model->materialId}, {"sort", model->sort}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, ControlBackup, View>(); }

}  // namespace game::ui::ronglian_reborn_control_backup
