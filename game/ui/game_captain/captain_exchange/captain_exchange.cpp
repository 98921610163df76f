/*
 * Shows the leader cards in a gallery, one to a page, together with the selected card's values,
 * chains and skills, and asks the server to put that card in the current leader's place in the
 * team. Turning a page stores its number and card id in the model and refills the card panel;
 * buttons and skill touches become messages, which the control answers by closing, opening another
 * screen or sending the exchange. The selection lives in the model, so the gallery rebuilt after a
 * successful exchange opens on the same page. Card records are read again from game_data at each
 * fill.
 */
#include "game/ui/game_captain/captain_exchange/captain_exchange.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/skill_slots.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "game/string_config.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_captain_captain_exchange {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// A value that can't be read as a number counts as 0, so the fills below need no separate check
// for absent fields.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
// Same order as the array from exchangeValues: entry i of one belongs to entry i of the other, so
// the two must be reordered together.
constexpr const char* kValueLabels[6] = {"life_label_1", "speed_label_1", "attack_label_1",
                                         "defend_label_1", "energy_attack_label_1", "energy_defend_label_1"};
}  // namespace

// Each of the six values falls back on its own, not the record as a whole. With hp 100 at the top
// level and atk 50 in `attrs`, the result has 100 in slot 0, 50 in slots 2 and 4, and 0 where
// neither place has a number.
std::array<double, 6> exchangeValues(const json& record) {
  // The top level first; a record that keeps its values in `attrs` gives them from there, where
  // one `atk` stands for both attacks.
  constexpr const char* top[6] = {"hp", "speed", "matk", "mdef", "patk", "pdef"};
  constexpr const char* nested[6] = {"hp", "speed", "atk", "mdef", "atk", "pdef"};
  const json& attrs = field(record, "attrs");
  std::array<double, 6> out{};
  for (int i = 0; i < 6; ++i) {
    const json& v = field(record, top[i]);
    out[i] = toNumber(v).has_value() ? num(v) : num(field(attrs, nested[i]));
  }
  return out;
}

// Puts the chosen card in the leader's slot and leaves the other slots as they are: ["12","0","7"]
// with leader 12 and chosen 30 gives ["30","0","7"]. Nullopt means there is nothing to send: no
// array, an empty id, the same card, or a leader who isn't in the alignment.
std::optional<json> exchangedAlignment(const json& alignment, const std::string& currentLeaderId, const std::string& chosen) {
  if (!alignment.is_array() || currentLeaderId.empty() || chosen.empty() || chosen == currentLeaderId) return std::nullopt;
  json out = alignment;
  // The whole list is searched for the chosen card before anything is replaced; otherwise a card
  // standing behind the leader's slot would end up in the team twice.
  for (json& e : out) {
    if (text(e) == chosen) return std::nullopt;  // the chosen card stands elsewhere already
  }
  for (json& e : out) {
    if (text(e) == currentLeaderId) {
      e = chosen;
      return out;
    }
  }
  return std::nullopt;
}

// Joins the slots with "_" in their order, writing an empty slot, held as 0, as -1: ["30","0","7"]
// becomes "30_-1_7". The position in the text is the position in the team.
std::string alignParam(const json& alignment) {
  std::string out;
  if (!alignment.is_array()) return out;
  for (const json& e : alignment) {
    const std::string v = text(e);
    out += (out.empty() ? "" : "_") + (v == "0" ? std::string("-1") : v);
  }
  return out;
}

// ---- Model ---------------------------------------------------------------------------------

void game_captain_exchange_model::onEnter() {
  if (m_params) m_cur_leader_id = text(m_params->get("cur_leader_id"));
  // The selection starts on the current leader, so the first fillCard shows that card before any
  // page has been turned.
  m_selLeaderId = m_cur_leader_id;
}

// Counts from 1, like the gallery's pages: index 1 is ids[0]. Gives null outside the list or when
// the card has no record.
const json* game_captain_exchange_model::getLeaderDataByIndex(int i) const {
  if (!ctx().game_data) return nullptr;
  const auto ids = ctx().game_data->getAllLeaderCardsId();
  if (i < 1 || i > static_cast<int>(ids.size())) return nullptr;
  CardEntry c = ctx().game_data->getCardDataById(ids[static_cast<std::size_t>(i - 1)]);
  return c ? c.card : nullptr;
}

// ---- View ----------------------------------------------------------------------------------

game_captain_exchange_model* game_captain_exchange_view::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<game_captain_exchange_model*>(c->m_model.get()) : nullptr;
}

void game_captain_exchange_view::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_captain_exchange.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callbacks hold the view weakly because the view owns the layout and the layout keeps the
  // callbacks; a strong pointer here would close a cycle and neither would be freed.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("captain exchange button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == 1) self->updateMsg("back");
                           if (sender.getTag() == 2) self->updateMsg("exchange_leader");
                           if (sender.getTag() == 3) self->updateMsg("goto_combiners_pop");
                         }));
  if (auto layer = std::dynamic_pointer_cast<engine::Layer>(m_layout->getMember("skill_layer"))) {
    layer->registerScriptTouchHandler(guarded("captain skill touch",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<game_captain_exchange_view>(weak.lock());
                                                if (!self) return false;
                                                // Acts on the end of the touch alone; true is
                                                // returned for the earlier events as well, so that
                                                // the touch stays with this handler until then.
                                                if (e == engine::TouchEvent::Ended) self->touchEnded({x, y});
                                                return true;
                                              }),
                                      false, 1, false);
    layer->setTouchEnabled(true);
  }
}

void game_captain_exchange_view::onEnter() {
  game_captain_exchange_model* m = model();
  if (!m_layout || !m) return;
  auto bg = m_layout->getMember("bg_sprite");
  // The tag marks the animation once added, so entering the screen again doesn't stack a second
  // one on the background.
  if (bg && !bg->getChildByTag(kBackgroundTag) && ctx().game_util) {
    UniversalAnimParams p;
    p.animFile = "anim_light_background";
    p.actionName = "impact";
    p.loopFlag = true;
    if (auto anim = ctx().game_util->createUniversalAnim(p)) {
      anim->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
      bg->addChild(anim, 0, kBackgroundTag);
    }
  }
  fillCard(m->m_selLeaderId);
  buildGallery();
}

void game_captain_exchange_view::refresh() {
  buildGallery();
  if (game_captain_exchange_model* m = model()) fillCard(m->m_selLeaderId);
}

// Replaces the gallery with a new one over the present leader list. The old one leaves the holder
// and is released first, so if none can be created m_gallery is null rather than a detached node.
void game_captain_exchange_view::buildGallery() {
  AppContext& cx = ctx();
  game_captain_exchange_model* m = model();
  auto holder = m_layout ? m_layout->getMember("m_captian_node") : nullptr;
  if (!holder || !m || !cx.table_view_helper || !cx.game_data) return;
  if (m_gallery) m_gallery->removeFromParent();
  m_gallery.reset();
  const auto ids = cx.game_data->getAllLeaderCardsId();
  const engine::Size size = holder->getContentSize();
  // The cell callback keeps this plain pointer, so the context has to outlive the gallery.
  AppContext* cxp = &cx;
  GridListParams p;
  p.viewSize = size;
  p.row = 1;
  p.column = 1;
  p.totalItem = static_cast<int>(ids.size());
  p.direction = host::ScrollViewDirection::Horizontal;
  p.showPoint = false;
  // Reopens at the page stored by the page callback; a stored value of 0 or less becomes page 1.
  p.showPageIndex = m->m_selIndex > 0 ? m->m_selIndex : 1;
  // The callback holds its own copy of ids, the same list totalItem was counted from, so a later
  // change in game_data can't shift the cells against the pages. Here the index counts from 0.
  p.newCell = [cxp, ids, size](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell still carries the figure of the page it served before, which must go before
    // the new one is added.
    cell->removeAllChildren();
    if (index < 0 || index >= static_cast<int>(ids.size())) return cell;
    auto figure = engine::Node::create();
    figure->setContentSize(size);
    cell->addChild(figure);
    heroes::rebuildHeroModel(*cxp, figure, ids[static_cast<std::size_t>(index)], 1, {0.5f, 0.5f}, 0.65f);
    return cell;
  };
  std::weak_ptr<viewBase> weak = weak_from_this();
  p.pageChangedCallFunc = [weak, ids](int, int page) {
    auto self = std::dynamic_pointer_cast<game_captain_exchange_view>(weak.lock());
    if (!self) return;
    game_captain_exchange_model* mm = self->model();
    if (!mm) return;
    mm->m_selIndex = page;
    if (page < 1 || page > static_cast<int>(ids.size())) return;
    // Pages count from 1 and the list from 0, so page 3 selects ids[2]. A page outside the list
    // has returned above, leaving the selected card and the panel unchanged.
    mm->m_selLeaderId = ids[static_cast<std::size_t>(page - 1)];
    self->fillCard(mm->m_selLeaderId);
  };
  m_gallery = cx.table_view_helper->createGallery3(std::move(p));
  if (m_gallery) holder->addChild(m_gallery);
}

// Fills the panel for one card and doesn't touch the gallery, so the page callback can call it
// without rebuilding the list it is running from. An unknown card or one without detail returns
// early and leaves the former contents standing.
void game_captain_exchange_view::fillCard(const std::string& cardId) {
  AppContext& cx = ctx();
  if (!m_layout || !cx.game_data) return;
  CardEntry card = cx.game_data->getCardDataById(cardId);
  if (!card || !card.detail) return;
  const json& record = *card.card;
  const json& detail = *card.detail;
  // An absent info row becomes an empty object, so its fields read as 0: the leader mark is hidden
  // and the camp picture is the one for 0.
  const json info = card.info ? *card.info : json::object();
  // Attributes.
  const auto values = exchangeValues(record);
  for (int i = 0; i < 6; ++i) {
    if (auto l = m_layout->getLabelTTF(kValueLabels[i])) l->setString(numberText(values[static_cast<std::size_t>(i)]));
  }
  if (auto s = m_layout->getMember("leader_sprite")) s->setVisible(num(field(info, "is_leader")) == 1);
  if (auto l = m_layout->getLabelTTF("name_label")) l->setString(text(field(record, "name")));
  const double camp = num(field(info, "camp"));
  if (camp == 1 || camp == 0) {
    cx.res_util.setDisplayFrame(m_layout->getSprite("camp_sprite").get(), camp == 1 ? "skar.png" : "icon_lvn.png",
                                "ccbResources/public_res/public_res.plist");
  }
  const long long quality = engine::loose::wholeNumber(num(field(detail, "quality")));
  old_screens::showTableFrame(cx, m_layout->getSprite("quality_sprite").get(),
                              old_screens::heroQualityFrame(quality, old_screens::HeroFrame::img1));
  const double step = num(field(detail, "step"));
  if (auto l = m_layout->getLabelTTF("step_labelbmfont")) {
    l->setVisible(step != 0);
    l->setString("+" + numberText(step));
  }
  const double level = num(field(record, "level"));
  if (auto l = m_layout->getLabelTTF("card_level")) l->setString("Lv." + numberText(level) + "/" + numberText(num(field(detail, "level_max"))));
  if (auto l = m_layout->getLabelTTF("card_exp")) {
    l->setString("Exp." + numberText(num(field(record, "exp"))) + "/" + numberText(heroes::cardLevelRequirement(cx, detail, level)));
  }
  CardEntry leader = cx.game_data->getLeaderCard();
  // Compared with the live leader card, not with the id the screen was opened with, so after an
  // exchange a refill can move the fielded mark and hide the button on the new leader. With no
  // leader card the button stays shown.
  const bool isLeader = leader && text(field(*leader.card, "id")) == cardId;
  if (auto s = m_layout->getMember("sprite_yichuzhan")) s->setVisible(isLeader);
  if (auto b = m_layout->getMember("btn_exchange")) b->setVisible(!isLeader);
  // Chains.
  if (auto view = m_layout->getScrollView("chain_scroll_view"); view && cx.game_util) {
    // The container keeps its labels between fills, so those of the previous card are taken out
    // first.
    view->getContainer()->removeAllChildrenWithCleanup(true);
    const engine::Size visible = view->getContentSize();
    float height = 0;
    for (const auto& entry : cx.game_util->cardChainByCfg(card.info, cardId)) {
      RichLabelParams rp;
      rp.text = entry.detail;
      rp.fontSize = 18;
      rp.dimensions = engine::Size{visible.width * 0.8f, 0};
      rp.textAlignment = engine::TextHAlignment::Left;
      auto label = cx.game_util->createRichLabelTTF(rp);
      if (!label) continue;
      label->setAnchorPoint({0, 0});
      // Labels stack upward from y 0 with their lower left corner as anchor, so the first chain
      // lies lowest. Heights of 40 and 60 put them at 0 and 40 and bring the total to 100.
      label->setPosition(visible.width * 0.1f, height);
      view->getContainer()->addChild(label);
      height += label->getContentSize().height;
    }
    view->setContainerSize({visible.width, std::max(height, visible.height)});
    // Brings the top of the container level with the top of the view. Content 100 high in a view
    // of 80 gives offset -20; in a view of 150 the container grows to 150 and the offset is 0.
    view->setContentOffset({0, visible.height - std::max(height, visible.height)});
  }
  // Base attack and skills.
  cx.engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  const json& skills = *cx.config.getConfigTable("skill_detail");
  if (auto base = old_screens::shownSkill(formation::SkillSlot::readBaseAttack(detail))) {
    const json& row = field(skills, base->id);
    const std::string story = text(field(row, "skill_story"));
    if (auto l = m_layout->getLabelTTF("skill_story_label_0")) l->setString(story.empty() ? "无普通攻击描述" : story);
    const std::string name = text(field(row, "skill_name"));
    if (auto l = m_layout->getLabelTTF("skill_name_label_0"); l && !name.empty()) l->setString(name);
    const std::string frame = text(field(row, "skill_icon"));
    if (auto s = m_layout->getSprite("skill_sprite_0"); s && !frame.empty() && cx.engine.frames.hasSpriteFrame(frame)) {
      cx.res_util.setDisplayFrame(s.get(), frame);
    }
  }
  auto layer = m_layout->getMember("skill_layer");
  for (int i = 1; i <= 3; ++i) {
    const std::string k = std::to_string(i);
    const auto shown = old_screens::shownSkill(formation::SkillSlot::read(detail, i));
    if (auto node = m_layout->getMember("skill_node_" + k)) node->setVisible(shown.has_value());
    if (!shown) {
      // One hidden slot of the three, whichever it is, is enough to put the base attack's node at
      // the layer's full height; a second hidden slot sets the same position again.
      if (auto base = m_layout->getMember("skill_node_0"); base && layer) base->setPositionY(layer->getContentSize().height);
      continue;
    }
    const json& row = field(skills, shown->id);
    if (auto l = m_layout->getLabelTTF("skill_name_label_" + k)) {
      l->setString(text(field(row, "skill_name")));
      l->setColor(shown->tint);
    }
    if (auto s = m_layout->getSprite("skill_sprite_" + k)) {
      const std::string frame = text(field(row, "skill_icon"));
      // An icon whose frame isn't loaded leaves the sprite's present picture, while the tint below
      // is applied either way.
      if (cx.engine.frames.hasSpriteFrame(frame)) cx.res_util.setDisplayFrame(s.get(), frame);
      s->setColor(shown->tint);
    }
  }
}

// Finds the skill slot under the point and sends its details message to the control. The slot is
// read again from the selected card's detail, so it matches the card the panel was last filled
// for.
void game_captain_exchange_view::touchEnded(engine::Vec2 at) {
  game_captain_exchange_model* m = model();
  CardEntry card = m && ctx().game_data ? ctx().game_data->getCardDataById(m->m_selLeaderId) : CardEntry{};
  if (!card || !card.detail) return;
  for (int i = 1; i <= 3; ++i) {
    auto node = m_layout->getMember("skill_node_" + std::to_string(i));
    // A hidden slot node still has its place and size, so visibility is tested as well as the hit.
    if (!node || !node->isVisible() || !formation::nodeHolds(node, at)) continue;
    if (auto message = old_screens::skillPopMessage(formation::SkillSlot::read(*card.detail, i), old_screens::SkillTouchScreen::captainExchange)) {
      updateMsg(message->first, message->second);
    }
    // The first slot hit ends the search, even when it yields no message.
    return;
  }
}

// ---- Control -------------------------------------------------------------------------------

void game_captain_exchange_control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  // The first three messages come from the layout's buttons with tags 1, 2 and 3; the skill ones
  // come from touchEnded with their ids as data. Other messages are ignored.
  if (msg == "back") {
    goBack();
  } else if (msg == "exchange_leader") {
    exchange();
  } else if (msg == "goto_combiners_pop") {
    openView("game_captain/captain_combiners");
  } else if (msg == "skill_details_pop") {
    openView("pops/skill_details_pop",
             makeParams({{"skill_id", field(data, "skill_id")}, {"skill_open_type", field(data, "skill_open_type")}}));
  } else if (msg == "skill_details_pop_2") {
    openView("pops/skill_details_pop_2", makeParams({{"skill_id_1", field(data, "skill_id_1")},
                                                     {"skill_id_2", field(data, "skill_id_2")},
                                                     {"skill_open_type", field(data, "skill_open_type")}}));
  }
}

// Sends the team with the selected card in the leader's place. For the team ["12","0","7"], leader
// 12 and selection 30, align is "30_-1_7". The leader is read at the time of the press, so a
// second exchange on the same screen starts from the leader game_data then holds.
void game_captain_exchange_control::exchange() {
  AppContext& cx = ctx();
  auto* m = dynamic_cast<game_captain_exchange_model*>(m_model.get());
  if (!m || !cx.game_data) return;
  CardEntry leader = cx.game_data->getLeaderCard();
  const std::string current = leader ? text(field(*leader.card, "id")) : "";
  if (current == m->m_selLeaderId) {
    if (cx.game_util) cx.game_util->addMoveTips(std::string(cx.string_config.getTextByKey("leader_selected_same")));
    return;
  }
  const auto next = exchangedAlignment(*cx.game_data->getTeamData(), current, m->m_selLeaderId);
  auto url = urlForKey(cx, "card_set_alignment");
  // A selected card already standing in the team, or no leader at all, gives no alignment and ends
  // here without a request or a tip.
  if (!next || !url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m->getNetData(
      *url, {{"align", alignParam(*next)}},
      [weak](TablePtr data) {
        auto self = weak.lock();
        // The reply can arrive after the screen has closed: the control may be gone, or still held
        // somewhere but destroyed. A reply without data shows no success tip and leaves the screen
        // as it is.
        if (!self || self->isDestroyed() || !data) return;
        AppContext& c = self->ctx();
        if (c.game_util) c.game_util->addMoveTips(std::string(c.string_config.getTextByKey("leader_exchange_success")));
        if (auto v = std::dynamic_pointer_cast<game_captain_exchange_view>(self->m_view)) v->refresh();
      },
      true, false);
}

ScreenFactory screenFactory() {
  // The casts in model(), exchange() and the reply depend on these three types being built
  // together; with another model or view they give null.
  return makeScreen<game_captain_exchange_model, game_captain_exchange_control, game_captain_exchange_view>();
}

}  // namespace game::ui::game_captain_captain_exchange
