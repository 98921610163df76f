/*
 * Runs the screen where a card's four attributes are cultivated: the player picks one of three
 * modes, rolls 1, 5 or 10 times, and then confirms the result, rolls again or cancels.
 * Control::onHandle maps button tags to these actions. The view keeps the chosen mode and the
 * per-roll costs read in onCreate, and Control::roll weighs them against what the player owns
 * before it sends anything. A roll's reply brings provisional changes in strengthen_temp, drawn as
 * labels beside the kept values; the reply to a confirm brings the new kept values in
 * strengthen_attrs. The model's tempData tells confirm that a roll has been answered.
 */
#include "game/ui/hero_new/hero_info_scene/hero_cultivate/hero_cultivate.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::hero_new_hero_info_scene_hero_cultivate {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// The order ties each attribute to its bar, so atk uses progress_node_1 and hp progress_node_4.
// The names also build label names such as "before_atk_label" and config fields such as "atk_top".
constexpr const char* kAttrs[] = {"atk", "pdef", "mdef", "hp"};
// Indexed by mode - 1 and used as the ending of the cost labels: mode 2 writes
// "cost_money_zuanshi".
constexpr const char* kModeNames[] = {"putong", "zuanshi", "zhizhun"};

double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
// Keeps a missing value apart from 0, which num cannot do. Callers rely on it to skip an attribute
// the record does not mention.
std::optional<double> opt(const json& object, const char* name) {
  const json& v = field(object, name);
  return v.is_null() ? std::nullopt : toNumber(v);
}

void setText(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto l = layout.getLabelTTF(name)) l->setString(value);
  if (auto l = layout.getLabelBMFont(name)) l->setString(value);
}

}  // namespace

void Model::onCreate() {
  hero_id = m_params ? text(m_params->get("card_id")) : "";
  auto url = urlForKey(ctx(), "strengthen_index");
  // Without a card there is nothing to cultivate: the pop does not open.
  if (hero_id.empty() || !url) return;
  getData(*url, {{"card_id", hero_id}});
}

// This class has its own m_data that hides the base's pointer of the same name, so the base one
// must be written with its class. The record is copied, and stays as it was if there is no reply
// data.
void Model::onEnter() {
  if (m_params) m_openType = text(m_params->get("openType"));
  // The opening request's record (the framework's data) becomes the screen's record.
  if (dataBase::m_data) m_data = *dataBase::m_data;
}

// drawHeader and updateProgressBar use the result unchecked, so they may run only once a model is
// known to exist, as onCreate and onHandle make sure.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = h::loadLayout(*this, "ccb/hero/ui_hero_cultivate.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  Model* m = model();
  if (!m) return;
  cx.engine.frames.addSpriteFramesWithFile("hetitorvane/combiner.plist");
  // Bars work in percent, hence the maximum of 100. An entry of m_bars may stay null, which
  // updateProgressBar checks for.
  for (int i = 0; i < 4; ++i) {
    auto holder = m_layout->getMember("progress_node_" + std::to_string(i + 1));
    m_bars[i] = h::makeBar(cx, "hetitorvane_progressbar_n.png", "hetitorvane_progressbar_s.png");
    if (!holder || !m_bars[i]) continue;
    m_bars[i]->setMaxValue(100);
    m_bars[i]->setCurValue(0);
    // With the anchor at the left middle, the scaled bar still begins at the holder's left edge.
    m_bars[i]->setAnchorPoint({0, 0.5f});
    m_bars[i]->setScale(0.4f);
    m_bars[i]->setPosition(0, holder->getContentSize().height / 2);
    holder->addChild(m_bars[i]);
  }
  drawHeader();
  // The per-roll costs of the three modes: the item-35 tuple sets the item label, any other
  // the currency label.
  const json& modes = *cx.config.getConfigTable("character_strengthen_new");
  for (int mode = 1; mode <= 3; ++mode) {
    const json& need = field(field(modes, std::to_string(mode)), "need_material");
    if (!need.is_array()) continue;
    for (const json& tuple : need) {
      // The first entry is the kind and the third the amount, so shorter tuples are unusable and
      // skipped.
      if (!tuple.is_array() || tuple.size() < 3) continue;
      // The kind alone decides. For mode 1, a tuple [3, 35, 2] writes "2" into
      // cost_cultivate_putong and stores 2 as the item cost that roll later checks; another kind
      // fills the currency cost.
      const bool item = num(tuple[0]) == 3;
      const std::string label = std::string(item ? "cost_cultivate_" : "cost_money_") + kModeNames[mode - 1];
      setText(*m_layout, label, numberText(num(tuple[2])));
      (item ? m_costs[mode - 1].item : m_costs[mode - 1].currency) = num(tuple[2]);
    }
  }
  refreshPlayerCoinAndMoney();
  // The opening record can already carry kept and provisional values, so labels and bars are drawn
  // from it at once. The screen then starts with the roll buttons showing.
  updateProperty(m->m_data);
  updateProgressBar(m->m_data);
  updateBtn("cancel");
}

void View::drawHeader() {
  AppContext& cx = ctx();
  Model* m = model();
  CardEntry card = cx.game_data->getCardDataById(m->hero_id);
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  if (auto holder = m_layout->getMember("renwu_node"); holder && cx.game_util) {
    // Removing the old model by its tag keeps a second one from being drawn over it.
    holder->removeChildByTag(kModelTag);
    const std::string anim = text(field(detail, "animation"));
    // The callback restarts "daiji" at the end of the section, so the model keeps moving.
    auto model = cx.game_util->createAnimEffect(anim, anim, [](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
    if (model) {
      model->setAnchorPoint({0.5f, 0.35f});
      model->setScale(1.2f);
      model->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(model, 0, kModelTag);
      model->playSection("daiji");
    }
  }
  setText(*m_layout, "name_label", card.info ? text(field(*card.info, "name")) : "");
  const double step = num(field(detail, "step"));
  if (auto l = m_layout->getMember("step_label")) l->setVisible(step > 0);
  setText(*m_layout, "step_label", "+" + numberText(step));
  const double level = num(field(*card.card, "level"));
  setText(*m_layout, "level_label", "Lv." + numberText(level));
  const double star = num(field(detail, "star"));
  cx.res_util.setDisplayFrame(m_layout->getSprite("star_icon").get(), star > 0 ? "card_star_" + numberText(star) + ".png" : "step_icon_half_logo.png");
  // The caps depend on the card's level: level 30 reads the row "30". A level without a row leaves
  // the cap labels as the layout has them.
  const json& caps = field(*cx.config.getConfigTable("character_strengthen_top"), numberText(level));
  if (caps.is_object()) {
    // Caps are rounded down for display, so 120.7 appears as "/120"; the bars use the unrounded
    // cap.
    for (const char* a : kAttrs) setText(*m_layout, std::string("last_") + a + "_label", "/" + numberText(std::floor(num(field(caps, std::string(a) + "_top")))));
  }
}

// Reads the stock and balances from the game data, so it must be called after anything that spends
// them, as the reply to a roll does.
void View::refreshPlayerCoinAndMoney() {
  AppContext& cx = ctx();
  setText(*m_layout, "item_count_label", numberText(cx.game_data->getItemCountByCid("35")));
  if (cx.game_util) {
    setText(*m_layout, "money_label", cx.game_util->formatValueToString(cx.game_data->getUserStatusDataByKey("money"), true).text);
    setText(*m_layout, "coin_label", cx.game_util->formatValueToString(cx.game_data->getUserStatusDataByKey("coin"), true).text);
  }
}

// Takes either a roll count or the string "cancel" and switches between the roll buttons and the
// commit buttons. With a count, replace_btn receives that number as its tag: after 5 rolls it
// sends tag 5, which onHandle treats as a new roll of 5.
void View::updateBtn(const json& countOrCancel) {
  count = countOrCancel;
  const bool commit = !(countOrCancel.is_string() && countOrCancel.get<std::string>() == "cancel");
  if (auto n = m_layout->getMember("cultivate_node")) n->setVisible(!commit);
  if (auto n = m_layout->getMember("commit_node")) n->setVisible(commit);
  if (!commit) return;
  const int n = engine::loose::wholeInt(num(countOrCancel));
  if (auto b = m_layout->getControlButton("replace_btn")) b->setTag(n);
  setText(*m_layout, "replace_label", "改造x" + std::to_string(n));
}

void View::updateCultivate(int tag) {
  // The highlight is taken off all three modes first, so at most the chosen one carries it.
  for (int i = 1; i <= 3; ++i) {
    if (auto n = m_layout->getMember("anim_cultivate_node_" + std::to_string(i))) n->removeChildByTag(kModeEffectTag);
  }
  // Button tags 1000 to 1002 become modes 1 to 3, for example 1001 - 999 = 2. It is set before the
  // early return below, so the choice counts even when no effect can be drawn.
  strengthen_id = tag - 999;
  auto holder = m_layout->getMember("anim_cultivate_node_" + std::to_string(strengthen_id));
  if (!holder || !ctx().game_util) return;
  UniversalAnimParams p;
  p.animFile = "juesepeiyangban";
  p.actionName = "impact";
  p.loopFlag = true;
  if (auto effect = ctx().game_util->createUniversalAnim(p)) {
    effect->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    holder->addChild(effect, 0, kModeEffectTag);
  }
}

// The labels of all rows share one tag and a removal by tag takes one child, hence the loop until
// none is left.
void View::removeChanges() {
  auto holder = m_layout->getMember("total_attr_node");
  if (!holder) return;
  while (holder->getChildByTag(kChangeLabelTag)) holder->removeChildByTag(kChangeLabelTag);
}

// Draws the provisional change of each attribute named in strengthen_temp next to its kept value.
// An attribute without a change is passed over and any label it already has stays.
void View::addPropertyMove(const json& record) {
  auto holder = m_layout->getMember("total_attr_node");
  if (!holder) return;
  const json& temp = field(record, "strengthen_temp");
  int row = 0;
  for (const char* a : kAttrs) {
    const std::optional<double> change = opt(temp, a);
    auto before = m_layout->getMember(std::string("before_") + a + "_label");
    // Counted before the skip, so the fallback position below belongs to the row and not to the
    // number of labels drawn: the third attribute lands at y -90 even if the first two have no
    // change.
    ++row;
    if (!change) continue;
    // The previous roll's label of this row goes.
    if (auto old = holder->getChildByName(std::string("change_") + a)) old->removeFromParent();
    const h::ChangeLabel c = h::changeLabel(*change);
    auto label = engine::LabelTTF::create(c.text, "customTTF/FZZongYi-M05S", 22);
    label->setColor(c.color);
    label->setName(std::string("change_") + a);
    // The right edge of the value label goes through world coordinates, since that label need not
    // be a direct child of the holder. The new label starts 90 beyond it.
    const engine::Vec2 at = before ? holder->convertToNodeSpace(before->convertToWorldSpace({before->getContentSize().width, 0}))
                                   : engine::Vec2{0, static_cast<float>(-30 * row)};
    label->setAnchorPoint({0, 0});
    label->setPosition(at.x + 90, at.y);
    holder->addChild(label, 1, kChangeLabelTag);
  }
}

// Sends the change labels to the hero model when a roll is confirmed. The target is the hero's
// position converted into the holder's space, because the labels move as children of the holder.
void View::flyChanges() {
  auto holder = m_layout->getMember("total_attr_node");
  auto hero = m_layout->getMember("renwu_node");
  if (!holder || !hero) return;
  const engine::Vec2 target = holder->convertToNodeSpace(hero->getParent()->convertToWorldSpace(hero->getPosition())) + engine::Vec2{-10, -100};
  // The view may be gone before the flight ends 0.6 seconds later, so the callback holds it weakly
  // and checks it first.
  std::weak_ptr<viewBase> weak = weak_from_this();
  for (const auto& child : holder->getChildren()) {
    if (child->getTag() != kChangeLabelTag) continue;
    // confirm calls removeChanges right after this method, and a label still carrying the old tag
    // would vanish before it moved.
    child->setTag(0);  // flying: no longer a change label of the screen
    child->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::MoveTo::create(0.5f, target), engine::CallFunc::create([weak] {
           auto self = std::dynamic_pointer_cast<View>(weak.lock());
           if (!self || !self->ctx().game_util) return;
           auto hero = self->m_layout->getMember("renwu_node");
           if (!hero) return;
           // Up to four labels arrive and each runs this callback, so the effect started by the
           // one before is replaced and a single effect remains.
           hero->removeChildByTag(kHeroEffectTag);
           auto effect = self->ctx().game_util->createAnimEffect("juesepeiyangdonghua", "juesepeiyangdonghua",
                                                                 [](host::qxAnimNode& n, int, const std::string&) {
                                                                   n.runAction(engine::RemoveSelf::create());
                                                                 });
           if (!effect) return;
           effect->setPosition(hero->getContentSize().width / 2, hero->getContentSize().height / 2);
           hero->addChild(effect, 5, kHeroEffectTag);
           effect->playSection("impact");
         }),
         engine::RemoveSelf::create()}));
  }
}

// All or nothing: if one of the four values is missing, every row shows 0. A record with atk 12
// but no hp therefore does not show the 12.
void View::updateProperty(const json& record) {
  const json& kept = field(record, "strengthen_attrs");
  bool all = true;
  for (const char* a : kAttrs) all = all && opt(kept, a).has_value();
  for (const char* a : kAttrs) setText(*m_layout, std::string("before_") + a + "_label", all ? numberText(num(field(kept, a))) : "0");
}

// Passes kept value, provisional change and level cap to barPercent. Where that gives no value the
// bar stays where it was, and a level without a cap row leaves all four untouched.
void View::updateProgressBar(const json& record) {
  AppContext& cx = ctx();
  Model* m = model();
  CardEntry card = cx.game_data->getCardDataById(m->hero_id);
  if (!card) return;
  const json& caps = field(*cx.config.getConfigTable("character_strengthen_top"), numberText(num(field(*card.card, "level"))));
  if (!caps.is_object()) return;
  for (int i = 0; i < 4; ++i) {
    const char* a = kAttrs[i];
    const auto value = h::barPercent(opt(field(record, "strengthen_attrs"), a), opt(field(record, "strengthen_temp"), a),
                                     num(field(caps, std::string(a) + "_top")));
    if (value && m_bars[i]) m_bars[i]->setCurValue(static_cast<float>(*value));
  }
}

// Checks the mode and the costs locally, then sends the request. It uses the view, the model and
// the game data unchecked and relies on onHandle having tested them.
void Control::roll(int n) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  AppContext& cx = ctx();
  if (v->mode() == 0) {
    if (cx.game_util) cx.game_util->addMoveTips("请选择改造类型!");
    return;
  }
  // The commit buttons appear before the decision is known, so each shortage branch below has to
  // switch back with "cancel".
  v->updateBtn(n);
  const h::RollCost cost = v->costOf(v->mode());
  const h::RollDecision d = h::decideRoll(v->mode(), n, cost, cx.game_data->getItemCountByCid("35"),
                                          num(cx.game_data->getUserStatusDataByKey("money")),
                                          num(cx.game_data->getUserStatusDataByKey("coin")));
  switch (d) {
    case h::RollDecision::itemShort:
      v->updateBtn("cancel");
      if (cx.game_util) cx.game_util->addMoveTips("精炼能量体数量不足!");
      return;
    case h::RollDecision::moneyShort:
      v->updateBtn("cancel");
      // The quick buy is given the full price of the rolls: at 200 per roll, 10 rolls pass a count
      // of 2000.
      if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 6}, {"count", cost.currency * n}});
      return;
    case h::RollDecision::coinShort:
      v->updateBtn("cancel");
      if (cx.game_util) cx.game_util->addMoveTips("钻石不足!");
      return;
    case h::RollDecision::noMode:
      return;
    case h::RollDecision::send:
      break;
  }
  auto url = urlForKey(cx, "strengthen");
  if (!url) return;
  // The reply can come after the screen was closed, so the control is held weakly and tested for
  // destruction before the view and the model are used.
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, {{"card_id", m->hero_id}, {"count", n}, {"strengthen_id", v->mode()}},
      [weak](TablePtr data) {
        ControlPtr c = weak.lock();
        if (!c || c->isDestroyed() || !data) return;
        auto view = std::dynamic_pointer_cast<View>(c->m_view);
        auto model = dynamic_cast<Model*>(c->m_model.get());
        if (!view || !model) return;
        view->addPropertyMove(*data);
        view->refreshPlayerCoinAndMoney();
        view->updateProgressBar(*data);
        // Stored so that confirm knows there are changes to fly to the hero.
        model->tempData = *data;
      },
      true, false);
}

// Asks the server to keep the rolled values. Nothing on the screen changes until a reply with data
// arrives, so without one the commit buttons and the change labels remain.
void Control::confirm() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto url = urlForKey(ctx(), "strengthen_confirm");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, {{"card_id", m->hero_id}},
      [weak](TablePtr data) {
        ControlPtr c = weak.lock();
        if (!c || c->isDestroyed() || !data) return;
        auto view = std::dynamic_pointer_cast<View>(c->m_view);
        auto model = dynamic_cast<Model*>(c->m_model.get());
        if (!view || !model) return;
        view->updateProperty(*data);
        // Must come before removeChanges: it retags the labels that fly, and the removal then
        // clears just those that did not.
        if (model->tempData) view->flyChanges();
        view->removeChanges();
        view->updateProgressBar(*data);
        view->updateBtn("cancel");
      },
      true, false);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  // The one guard for all actions below, roll and confirm included.
  if (!m || !v || !v->m_layout || !ctx().game_data) return;
  auto tag = msg.number();
  if (!tag) return;  // "quick_buy_callback" and the rest change nothing
  switch (*tag) {
    case kTagBack:
      // The opener is told to show itself again before this screen closes; m_openType is the view
      // the message is addressed to.
      updateMsg("showUI", nullptr, m->m_openType);
      closeView();
      return;
    case 1000:
    case 1001:
    case 1002: v->updateCultivate(*tag); return;
    // The tag of a roll button is the number of rolls, so it is passed on unchanged. replace_btn
    // arrives here too, carrying the count of the last roll.
    case 1:
    case 5:
    case 10: roll(*tag); return;
    case kTagCancel:
      // Cancelling is local: it hides the changes and brings back the roll buttons without a
      // request, and the bars keep their last position.
      v->updateBtn("cancel");
      v->removeChanges();
      return;
    case kTagConfirm: confirm(); return;
    default: return;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_hero_info_scene_hero_cultivate
