/*
 * Shows one shop record with a steppable count and passes the choice on without buying anything
 * itself. The model copies the record from the params on entering; the view then draws the goods
 * once and the count and total through showCount. An accepted step changes m_count in the model
 * and calls showCount again, so the total is worked out anew from the record at each redraw.
 * goodsDescription also serves the mysterious shop's pop.
 */
#include "game/ui/pops/shop_general_pop/shop_general_pop.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/count_stepper.h"
#include "game/shop/layout_helpers.h"
#include "game/shop/shop_price.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_shop_general_pop {

namespace {

namespace loose = engine::loose;
using loose::field;


// Gives a reference into the record, so the record must outlive it. A missing, non-array or empty
// "shop_reward" gives a static null instead, which goodsDescription answers with the test text.
// Further tuples are not shown.
const json& firstTuple(const json& record) {
  static const json none;
  const json& goods = field(record, "shop_reward");
  return goods.is_array() && !goods.empty() ? goods.front() : none;
}

std::string text(const json& v) { return loose::idText(v).value_or(""); }

// Row keys are text, so the id is converted before the lookup. A missing table gives a static
// null, which lets callers nest lookups without checks in between.
const json& row(AppContext& ctx, std::string_view table, const json& id) {
  static const json none;
  TablePtr t = ctx.config.getConfigTable(table);
  return t ? field(*t, text(id)) : none;
}

}  // namespace

// Types 1 and 2 need two steps, because the goods row only names the row that holds the story: [2,
// 7, 1] reads "equip" row 7, takes its equip_id and reads "story" from that row of "equip_info".
// The third element must exist but is not read.
std::string goodsDescription(AppContext& ctx, const json& tuple) {
  if (!tuple.is_array() || tuple.size() < 3) return "story just for test ！！！";
  const double type = loose::toNumber(tuple[0]).value_or(0);
  if (type == 1) return text(field(row(ctx, "character_info", field(row(ctx, "character_detail", tuple[1]), "character_id")), "short_story"));
  if (type == 2) return text(field(row(ctx, "equip_info", field(row(ctx, "equip", tuple[1]), "equip_id")), "story"));
  if (type == 3) return text(field(row(ctx, "item", tuple[1]), "short_story"));
  if (type == 4) return std::string(ctx.string_config.getTextByKey("itemQuorathbiDescribe"));
  return "story just for test ！！！";
}

void Model::onEnter() {
  if (!m_params) return;
  m_shopId = text(m_params->get("shop_id"));
  m_record = m_params->get("shopData");
  m_limited = shop::isLimited(m_record);
  m_remaining = shop::remainingOf(m_record, loose::toNumber(field(m_record, "bought")).value_or(0));
}

double Model::total() const {
  return shop::chargeOf(m_record, loose::toNumber(field(m_record, "bought")).value_or(0), m_count);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_shop_item_pop.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{kTagBuy, "btn_buy"}, {kTagClose, "back"}});
  AppContext& context = ctx();
  const json& tuple = firstTuple(model->m_record);
  if (auto shown = context.game_util ? context.game_util->getRewardByItemTable(tuple) : std::nullopt) {
    if (auto holder = m_layout->getMember("item_icon"); holder && shown->icon) holder->addChild(shown->icon);
    shop::setText(*m_layout, "item_name_label", shown->name.value_or(""));
  }
  const std::string sort = text(field(model->m_record, "need_sort"));
  if (auto icon = m_layout->getSprite("sprite_money_icon")) {
    // A sort other than "1" or "2", or a frame that is not in the cache, leaves the sprite as laid
    // out.
    const char* frame = sort == "1" ? "icon_taikongquan.png" : sort == "2" ? "icon_quorath_money.png" : nullptr;
    if (frame)
      if (auto f = context.engine.frames.spriteFrameByName(frame)) icon->setDisplayFrame(f);
  }
  shop::setText(*m_layout, "item_detail_label", goodsDescription(context, tuple));
  showCount();
}

void View::showCount() {
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  shop::setText(*m_layout, "label_buy_count", loose::numberText(model->m_count));
  shop::setText(*m_layout, "label_need_money", loose::numberText(model->total()));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_buy") {
    // Sent before closing, while the count is still at hand in the model.
    updateMsg("btn_buy", {{"shop_id", model->m_shopId}, {"count", model->m_count}}, "game_shop_scene.shop_general");
    closeView();
  } else if (auto tag = msg.number()) {
    // The tag is itself the step, so -10 takes ten off. Other numbers stop here and never reach
    // the stepping rule.
    const int step = static_cast<int>(*tag);
    if (step != 1 && step != -1 && step != 10 && step != -10) return;
    model->m_count = shop::stepShopCount(model->m_count, step, model->m_limited, model->m_remaining);
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->showCount();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_shop_general_pop
