/*
 * Runs the city battle pop around one city record kept by the model. The opening parameters fill
 * that record, the view draws the leading fighters and both queues from it, and the control turns
 * button tags into requests, a battle screen or messages to the parent. When the countdown ends,
 * the view sends "refresh", the control fetches the record, the model merges it and the view
 * redraws; a redraw that returns false closes the pop. The control's `closing_` flag is set once
 * on the way out, and late messages and replies are dropped against it.
 */
#include "game/ui/worldwar/worldstage/worldstage.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle/battle_model.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"

namespace game::ui::worldwar_worldstage {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;
using game::shop::setShown;
using game::shop::setText;

namespace {

constexpr const char* kLayout = "ccb/world_war_stage.ccbi";
constexpr const char* kSheet = "ccbResources/ui_world_war.plist";
constexpr float kRowFont = 10;
// Sets the row height to a sixth of the list holder, whatever the queue length.
constexpr int kRowsInView = 6;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// The result refers into `record`, so use it before the record is replaced.
const json& queueOf(const json& record, const char* side) {
  return loose::field(loose::field(record, "players"), side);
}

// Also guards the `[0]` access in redraw, which has no bounds check of its own.
bool heldQueue(const json& q) { return q.is_array() && !q.empty(); }

// Returns a copy, and a missing table reads as an empty object. Callers keep the copy in a local
// because the rows they look up refer into it.
json configTable(AppContext& cx, std::string_view name) {
  TablePtr t = cx.config.getConfigTable(name);
  return t ? *t : json::object();
}

}  // namespace

// Either part keeps its default when its source is absent from the context.
ww::OwnIdentity ownIdentity(AppContext& ctx) {
  ww::OwnIdentity me;
  if (ctx.game_data) me.uid = ww::idOf(ctx.game_data->getUserStatusDataByKey("uid"));
  if (ctx.game_url) me.token = ctx.game_url->USER_TOKEN;
  return me;
}

// ---- the model -------------------------------------------------------------------------------

void Model::onCreate() { getData(); }

// `params` is a local copy that must outlive `info`, which refers into it. View::onCreate reads
// the city name and the countdown once, so both have to be set before the view is built.
void Model::onEnter() {
  const json params = m_params ? m_params->data : json::object();
  const json& info = loose::field(loose::field(params, "data"), "city_info");
  // Anything but an object becomes an empty record, which holds no queues, so the control then
  // closes the pop.
  m_record = info.is_object() ? info : json::object();
  m_countdown = loose::toNumber(loose::field(m_record, "next_fight_remain")).value_or(0);
  m_cityId = loose::wholeInt(loose::toNumber(loose::field(m_record, "id")).value_or(0));
  const json castle = configTable(ctx(), "dynasty_castle");
  // The table is keyed by the id as text: id 12 looks up "12". An unknown city leaves the name
  // empty.
  m_cityName = loose::idText(loose::field(loose::field(castle, std::to_string(m_cityId)), "name")).value_or("");
  // Passes the model's own record, so the lists are assigned to themselves and the call serves to
  // set the two flags. The countdown was already read above, hence false.
  takeRecord(m_record, false, ownIdentity(ctx()));
}

// Merges rather than replaces: only the two lists and, on request, the countdown are taken, while
// other members of the record stay. `m_record` must be an object here, since indexing another kind
// of value by name throws.
void Model::takeRecord(const json& cityInfo, bool withCountdown, const ww::OwnIdentity& me) {
  if (!cityInfo.is_object()) return;
  if (withCountdown) {
    // A reply without a usable number keeps the previous countdown.
    if (auto c = loose::toNumber(loose::field(cityInfo, "next_fight_remain"))) m_countdown = *c;
  }
  const json& players = loose::field(cityInfo, "players");
  json& mine = m_record["players"];
  if (!mine.is_object()) mine = json::object();
  const json& attacker = loose::field(players, "attacker");
  const json& defender = loose::field(players, "defender");
  // An absent list keeps the old one, but an empty list is still an array and replaces it, which
  // makes bothQueuesHeld false and leads to closing.
  if (attacker.is_array()) mine["attacker"] = attacker;
  if (defender.is_array()) mine["defender"] = defender;
  // A record without both lists leaves the flags as they were.
  if (!attacker.is_array() || !defender.is_array()) return;
  // The player is looked for among the attackers only; the assault rule also takes the length of
  // the defender queue.
  const int own = ww::ownQueueIndex(attacker, me);
  m_assaultAllowed = ww::assaultAllowed(own, defender.size());
  m_retreatAllowed = ww::retreatAllowed(own);
}

bool Model::bothQueuesHeld() const {
  return heldQueue(queueOf(m_record, "attacker")) && heldQueue(queueOf(m_record, "defender"));
}

// ---- the view --------------------------------------------------------------------------------

void View::onCreate() {
  consumeTouch(true);
  // Registered before the layout and the bars are built, because frames are then asked for by
  // name.
  ctx().engine.frames.addSpriteFramesWithFile(kSheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  for (const char* look : {"look_btn1", "look_btn2"})
    if (auto b = m_layout->getMember(look)) b->setOpacity(0);
  ControlPtr c = control();
  if (!c) return;
  auto& m = static_cast<Model&>(*c->m_model);
  setText(*m_layout, "battle_name", m.m_cityName + "之战");
  startEntryAnimation();
  // The nodes must be stored before showList can act on them. Both start hidden to match the
  // model's two shown flags, which start false and are toggled by tags 7 and 8.
  m_lists[0] = m_layout->getMember("tableViewNode");
  m_lists[1] = m_layout->getMember("tableViewNode2");
  showList(1, false);
  showList(2, false);
  // The result is not needed here: with an empty queue Control::onEnter sends the closing message.
  redraw();
  if (engine::NodePtr holder = m_layout->getMember("count_down"); holder && ctx().game_util) {
    holder->removeAllChildren();
    // The label is held by this view, so a strong pointer in its callback would form a cycle and
    // keep the view alive.
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_countdown = ctx().game_util->createCountdownLabel(
        m.m_countdown, guarded("city battle countdown", [weak](host::CountdownLabel&) {
          if (auto self = std::static_pointer_cast<View>(weak.lock())) self->countdownEnded();
        }));
    if (m_countdown) {
      m_countdown->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(m_countdown);
    }
  }
}

// Side 1 is the attacker and any other value the defender. A layout without the node is tolerated.
void View::showList(int side, bool shown) {
  if (engine::NodePtr& n = m_lists[side == 1 ? 0 : 1]) n->setVisible(shown);
}

// False also means a missing control or layout, and requestRecord closes the pop on any false.
// List visibility is not touched, so a redraw leaves an opened list open.
bool View::redraw() {
  ControlPtr c = control();
  if (!c || !m_layout) return false;
  auto& m = static_cast<Model&>(*c->m_model);
  if (!m.bothQueuesHeld()) return false;
  const json& attacker = queueOf(m.m_record, "attacker");
  const json& defender = queueOf(m.m_record, "defender");
  drawFighter(1, attacker[0]);
  drawFighter(2, defender[0]);
  buildList(1, attacker);
  buildList(2, defender);
  return true;
}

// The side number completes the member names, so side 2 fills "offical2", "playerinfo2" and so on.
// An entry with level 30 and name X reads "Lv.30  X".
void View::drawFighter(int side, const json& entry) {
  const std::string n = std::to_string(side);
  const json officials = configTable(ctx(), "dynasty_official");
  setText(*m_layout, "offical" + n, ww::officialTitle(officials, loose::field(entry, "ttl")));
  setText(*m_layout, "playerinfo" + n,
          "Lv." + loose::idText(loose::field(entry, "lv")).value_or("") + "  " +
              loose::idText(loose::field(entry, "name")).value_or(""));
  setText(*m_layout, "guild" + n, ww::guildText(loose::field(entry, "gud")));
  const double ctry = loose::toNumber(loose::field(entry, "ctry")).value_or(0);
  // A country without a look leaves the flag that is already displayed.
  if (auto look = ww::nationLook(loose::wholeInt(ctry)); look && ctx().game_util) {
    if (auto flag = m_layout->getMember("country" + n)) ctx().game_util->setSpriteDisplayFrameBySpriteName(flag.get(), look->flag);
  }
  // The portrait: the role's picture replaces what the holder shows; without a row it stays.
  if (engine::NodePtr holder = m_layout->getMember("player_icon" + n)) {
    const json details = configTable(ctx(), "character_detail");
    const json& row = loose::field(details, loose::idText(loose::field(entry, "rl")).value_or(""));
    if (row.is_object()) {
      // The picture name comes from two columns of the role's row: animation 5 and show_level 2
      // give "img/image_5_2.png".
      const std::string file = "img/image_" + loose::idText(loose::field(row, "animation")).value_or("") + "_" +
                               loose::idText(loose::field(row, "show_level")).value_or("") + ".png";
      // The holder is emptied only once a texture exists, so a refused name or a failed load keeps
      // the previous portrait.
      auto texture = GameUtilAnim::isSafeResourceName(file) ? ctx().engine.textures.addImage(file) : nullptr;
      if (texture) {
        holder->removeAllChildren();
        auto picture = engine::Sprite::createWithTexture(texture);
        picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(picture);
      }
    }
  }
  if (engine::NodePtr holder = m_layout->getMember("bar" + n)) {
    // Each redraw makes a new bar, so the old one has to go first or the bars would pile up.
    holder->removeAllChildren();
    if (auto bar = host::ExtProgressTime::createWithFrameName("guozhan_progress1.png", "guozhan_progress.png")) {
      bar->setMaxValue(static_cast<float>(loose::toNumber(loose::field(entry, "hp_x")).value_or(0)));
      bar->setCurValue(static_cast<float>(loose::toNumber(loose::field(entry, "hp")).value_or(0)));
      bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(bar);
    }
  }
  setText(*m_layout, "army_percent" + n, ww::troopPercent(loose::field(entry, "hp"), loose::field(entry, "hp_x")));
  setText(*m_layout, "army_count" + n, loose::idText(loose::field(entry, "hp")).value_or("0"));
}

// Builds the list anew at each redraw instead of updating it, so the holder is cleared first. The
// list is built even while its side is hidden.
void View::buildList(int side, const json& queue) {
  engine::NodePtr node = m_lists[side == 1 ? 0 : 1];
  engine::NodePtr holder = m_layout->getMember(side == 1 ? "pop_tableView" : "pop_tableView2");
  if (!holder || !ctx().table_view_helper) return;
  holder->removeAllChildren();
  const std::vector<ww::QueueRow> rows = ww::queueRows(queue);
  const engine::Size size = holder->getContentSize();
  // A holder 180 high gives rows of 30, with their contents centred at 15.
  const float rowHeight = size.height / kRowsInView;
  AppContext* cx = &ctx();
  GridListParams p;
  p.viewSize = size;
  p.totalItem = static_cast<int>(rows.size());
  p.row = kRowsInView;
  p.column = 1;
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = -2;
  // Cells are made after this method has returned, so the rows and sizes are captured by value;
  // the model's record may have changed by then.
  p.newCell = [rows, size, rowHeight, cx](host::TableView&, int index) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    // An index outside the rows yields an empty cell, not a null one.
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return cell;
    const ww::QueueRow& r = rows[static_cast<std::size_t>(index)];
    if (r.stripe) {
      if (auto stripe = engine::Sprite::createWithSpriteFrame(cx->engine.frames.spriteFrameByName("sanguo_tanchu.png"))) {
        stripe->setPosition(size.width / 2, rowHeight / 2);
        // Drawn at z -1 to stay beneath the labels.
        cell->addChild(stripe, -1);
      }
    }
    // Blank rows may still carry a stripe, so this check comes after it.
    if (r.blank) return cell;
    auto label = [&](const std::string& text, float x, engine::Color3B color) {
      LabelParams lp;
      lp.lableType = "ttf";
      lp.text = text;
      lp.fontSize = kRowFont;
      lp.fontName = "Arial-BoldMT";
      lp.color = color;
      if (!cx->game_util) return;
      if (auto l = cx->game_util->createLabelTTF(lp)) {
        l->setPosition(x, rowHeight / 2);
        cell->addChild(l);
      }
    };
    // The columns sit at fractions of the width: in a list 300 wide the labels are placed at x 54,
    // 150 and 252.
    label(r.text, size.width * 0.18f, engine::Color3B{255, 255, 255});
    label(r.name, size.width * 0.5f, engine::Color3B{255, 255, 255});
    label(r.fighting ? "上阵" : "等待", size.width * 0.84f,
          r.fighting ? engine::Color3B{255, 40, 40} : engine::Color3B{40, 220, 60});
    return cell;
  };
  // Tapping a row does nothing.
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  if (auto list = ctx().table_view_helper->create(p)) holder->addChild(list);
  (void)node;
}

// The label restarts before the new request is answered, so a reply's countdown is first used at
// the following zero. Opened with 40 and answered with 60, it runs 40, then 40 again, then 60.
void View::countdownEnded() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  // The portraits clash at once, without waiting for the reply.
  const std::pair<const char*, engine::Vec2> clash[] = {{"player_icon1", {140, 50}}, {"player_icon2", {-40, 50}}};
  for (const auto& [member, target] : clash) {
    engine::NodePtr icon = m_layout->getMember(member);
    if (!icon) continue;
    // The targets are positions, not distances: an icon at (100, 50) with target (140, 50) moves
    // by (40, 0). The negated delta brings it back to where it began after 0.3 seconds.
    const engine::Vec2 delta{target.x - icon->getPosition().x, target.y - icon->getPosition().y};
    icon->runAction(engine::Sequence::create({engine::MoveBy::create(0.1f, delta), engine::DelayTime::create(0.1f),
                                              engine::MoveBy::create(0.1f, {-delta.x, -delta.y})}));
  }
  // The next countdown is the one of the last reply that has arrived.
  if (m_countdown) m_countdown->setTime(static_cast<Model&>(*c->m_model).m_countdown);
  updateMsg("refresh");
}

void View::startEntryAnimation() {
  auto ease = [](engine::ActionIntervalPtr a) { return engine::EaseOut::create(std::move(a), 5); };
  auto slide = [&](const char* member, engine::Vec2 from) {
    engine::NodePtr n = m_layout->getMember(member);
    if (!n) return;
    // The layout position is saved before the node is displaced, as it is where the slide ends:
    // "btn_node" starts 100 lower and rises to its place in one second.
    const engine::Vec2 place = n->getPosition();
    n->setPosition(place.x + from.x, place.y + from.y);
    n->runAction(ease(engine::MoveTo::create(1, place)));
  };
  slide("btn_node", {0, -100});
  slide("main_node", {0, 250});
  slide("lunzi1_node", {60, 0});
  slide("lunzi2_node", {-60, 0});
  if (engine::NodePtr vs = m_layout->getMember("vs_node")) {
    vs->setScale(0.5f);
    vs->runAction(ease(engine::ScaleTo::create(1, 1)));
  }
  if (engine::NodePtr light = m_layout->getMember("vs_light")) {
    // Turning and pulsing are two separate endless actions, so their periods of 1 and 2.6 seconds
    // run independently.
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
    light->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(1.3f, 125), engine::FadeTo::create(1.3f, 255)})));
  }
  if (engine::NodePtr anime = m_layout->getMember("vs_anime")) {
    // The fade ends at 0.4 seconds while the growth lasts until 1, so the instant return to scale
    // 1 happens unseen before the node fades in again.
    anime->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(1, 1.3f), engine::FadeOut::create(0.4f)}),
         engine::ScaleTo::create(0, 1), engine::FadeIn::create(1)})));
  }
  auto chain = [&](const char* member, float dx) {
    engine::NodePtr n = m_layout->getMember(member);
    if (!n) return;
    const engine::Vec2 start = n->getPosition();
    // Each round drifts for ten seconds and then jumps to the saved start, so rounding cannot add
    // up over the rounds.
    n->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(10, {dx, 0}), engine::MoveTo::create(0, start)})));
  };
  chain("chain_node1", -319);
  chain("chain_node2", 319);
}

// ---- the control -----------------------------------------------------------------------------

void Control::onEnter() {
  controlBase::onEnter();
  // A record with an empty queue closes the pop right after it opens.
  if (!model().bothQueuesHeld()) addMsg(ScreenMessage{MsgKey("close_empty"), nullptr});
}

// The flag is raised before anything is sent, so a second call does nothing. "opentimer" answers
// the "closetimer" sent by tag 4 and goes out before the view closes.
void Control::closePop() {
  if (closing_) return;
  closing_ = true;
  if (model().m_watchOpened) updateMsg("opentimer", nullptr, "parent");
  closeView();
}

// The battle type is stored in the game data before the battle screen opens. `key` chooses the
// address that screen is given, and the city travels as its request parameter.
void Control::openFight(const char* key, const char* battleKind) {
  if (ctx().game_data) ctx().game_data->setBattleType(battleKind);
  openView("battle", makeParams({{"battle_type", game::battle::kNationWarFight},
                                 {"url", urlOf(ctx(), key)},
                                 {"type", "active"},
                                 {"param", {{"city", model().m_cityId}}}}));
}

// `withCountdown` also selects the kind of request: false means a borrow, with its tip and its
// replacement of the record. A new caller that only wants to leave the countdown alone would get
// both.
void Control::requestRecord(const char* key, bool withCountdown) {
  std::weak_ptr<controlBase> weak = weak_from_this();
  const bool borrow = !withCountdown;
  m_model->getNetData(urlOf(ctx(), key), json{{"city", model().m_cityId}}, [weak, withCountdown, borrow](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    // The reply can arrive after the pop has closed or been destroyed, so the weak pointer and
    // both flags are tested before any member is used.
    if (!self || self->isDestroyed() || self->closing_ || !reply) return;
    const json& info = loose::field(loose::field(*reply, "data"), "city_info");
    // A reply without a city record leaves the model and the drawing as they are.
    if (!info.is_object()) return;
    if (borrow) {
      self->openView("pops/tip_pop", makeParams({{"text", "借到一员猛将！"}}));
      // The borrowed record replaces the whole record; the countdown stays.
      const double countdown = self->model().m_countdown;
      // Cleared first so that a list absent from the reply does not survive from the old record,
      // as it would in a refresh; the redraw then fails and the pop closes.
      self->model().m_record = json::object();
      self->model().takeRecord(info, false, ownIdentity(self->ctx()));
      // takeRecord brings over only the queues, so these two members are copied separately.
      for (const char* k : {"id", "next_fight_remain"})
        if (info.contains(k)) self->model().m_record[k] = info[k];
      self->model().m_countdown = countdown;
    } else {
      self->model().takeRecord(info, withCountdown, ownIdentity(self->ctx()));
    }
    View* v = self->view();
    if (!v || !v->redraw()) self->closePop();
  }, true);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  // Once closing has begun, taps and a late "refresh" are dropped here.
  if (closing_) return;
  if (!msg.isNumber()) {
    const std::string* text = msg.text();
    if (!text) return;
    if (*text == "refresh") requestRecord("city_info", true);
    else if (*text == "close_empty") closePop();
    return;
  }
  const int tag = static_cast<int>(*msg.number());
  Model& m = model();
  switch (tag) {
    case 1:
      closePop();
      break;
    case 2:
      openFight("challenge", "world_challenge");
      break;
    case 3:
      if (m.m_assaultAllowed) {
        // This exit and the retreat below do not pass through closePop, so they raise the flag
        // themselves before handing over to the parent.
        closing_ = true;
        updateMsg("pressGoCity", m.m_countdown, "parent");
        closeView();
      } else {
        openView("pops/tip_pop", makeParams({{"text", "突进队列未满足条件"}}));
      }
      break;
    case 4:
      // Remembered until the pop closes, so that closePop sends the matching "opentimer".
      m.m_watchOpened = true;
      updateMsg("closetimer", nullptr, "parent");
      openFight("watch_log", "world_war");
      break;
    case 5:
      requestRecord("assist", false);
      break;
    case 6:
      if (m.m_retreatAllowed) {
        closing_ = true;
        updateMsg("goBackCity", nullptr, "parent");
        closeView();
      } else {
        openView("pops/tip_pop", makeParams({{"text", "撤退队列未满足条件"}}));
      }
      break;
    case 7:
    case 8: {
      // The state lives in the model and is flipped through the reference: the first tap on 7
      // shows the attacker list, the second hides it.
      bool& shown = tag == 7 ? m.m_attackerShown : m.m_defenderShown;
      shown = !shown;
      if (View* v = view()) v->showList(tag == 7 ? 1 : 2, shown);
      break;
    }
    default:
      break;
  }
}

// The static casts to Model in the view and the control rely on these three types being created
// together.
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldstage
