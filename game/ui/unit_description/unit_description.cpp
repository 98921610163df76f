/*
 * Turns a reward kind and an id into an icon, a name, a quality and a description, and shows them
 * in a small pop. The model keeps the two opening parameters, and the view passes them to
 * `unitLook` when it is entered, so the model's fields must be set by then. The view fills the
 * layout that its `onCreate` loaded, and the control handles only closing.
 */
#include "game/ui/unit_description/unit_description.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_rules.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::unit_description {

namespace loose = engine::loose;
namespace pv = game::previews;

namespace {
std::string text(const json& v) { return loose::idText(v).value_or(""); }
}  // namespace

// A lookup that finds nothing leaves `look` at its defaults: null icon, empty texts, quality 0.
// Without `game_util` the resource kinds come back empty too.
UnitLook unitLook(AppContext& ctx, int rewardType, const std::string& id) {
  UnitLook look;
  if (!ctx.game_util) return look;
  if (rewardType == 1) {
    if (auto info = ctx.game_util->getCardRewardInfo(json(id))) {
      look = {info->icon, info->name.value_or(""), info->quality, info->story};
    }
  } else if (rewardType == 2) {
    UnitRewardInfo info = ctx.game_util->getEquipRewardInfo(json(id));
    look = {info.icon, info.name.value_or(""), info.quality, info.story};
  } else if (rewardType == 3) {
    auto items = ctx.config.getConfigTable("item");
    // `row` points into the table, so `items` has to stay in scope while the fields are read.
    const json* row = items && !id.empty() ? loose::find(*items, id) : nullptr;
    if (row && row->is_object()) {
      look = {ctx.game_util->createItemIconByCfg(*row), text(loose::field(*row, "name")),
              loose::toNumber(loose::field(*row, "quality")).value_or(0), text(loose::field(*row, "short_story"))};
    }
  } else if (const pv::ResourceLook* r = pv::resourceLook(rewardType)) {
    // A frame absent from the cache costs only the icon; name, quality and text are still filled
    // in.
    if (auto frame = ctx.engine.frames.spriteFrameByName(std::string(r->frame))) look.icon = engine::Sprite::createWithSpriteFrame(frame);
    look.name = std::string(r->name);
    look.quality = r->quality;
    look.description = r->textKey.empty() ? std::string(r->text) : std::string(ctx.string_config.getTextByKey(r->textKey));
  }
  return look;
}

void Model::onEnter() {
  if (!m_params) return;
  // A missing or non-numeric type becomes 0, which is none of the kinds 1 to 8.
  m_item_type = loose::wholeInt(loose::toNumber(m_params->get("item_type")).value_or(0));
  m_item_id = text(m_params->get("item_id"));
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  cx.engine.frames.addSpriteFramesWithFile("item/item.plist");
  m_layout = heroes::loadLayout(*this, "ccb/ui_unit_description.ccbi", "onMainBtnClick");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::onEnter() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (m_layout && m) {
    UnitLook look = unitLook(ctx(), m->m_item_type, m->m_item_id);
    if (auto l = m_layout->getLabelTTF("item_name")) l->setString(look.name);
    if (auto l = m_layout->getLabelTTF("item_detail_label")) l->setString(look.description);
    if (engine::NodePtr holder = m_layout->getMember("icon_node")) {
      // Emptying the holder first keeps a second entry from stacking another icon on the old one.
      holder->removeAllChildren();
      if (look.icon && ctx().game_util) {
        if (auto framed = ctx().game_util->setQualityIcon(look.icon, look.quality)) {
          framed->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
          holder->addChild(framed);
        }
      }
    }
  }
  // Outside the condition, so the pop can be closed even when the layout or the model is missing.
  canClose(true);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (auto tag = msg.number()) {
    // The numeric tag is sent on as the text message, so closing happens in one place, the last
    // line.
    if (*tag == kTagBack) updateMsg("back");
    return;
  }
  if (msg == "back") closeView();
  // "resource" is accepted and does nothing: the source button has no action.
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::unit_description
