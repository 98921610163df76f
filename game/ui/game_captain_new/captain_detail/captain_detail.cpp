/*
 * Shows the player's captains in a list and draws the selected one: picture, attributes,
 * fragments, buttons and skill slots. Model keeps the selection as a captain index plus a
 * one-based position, and works out the ordered id list anew on each call. View redraws from that
 * in refresh, which a tap on a cell and a successful reply both run. Control turns button tags and
 * view messages into requests, pops or screen switches. The positions of one list must not be
 * trusted against a later one, so the code checks them against the fresh ids before indexing.
 */
#include "game/ui/game_captain_new/captain_detail/captain_detail.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_captain_new_captain_detail {

namespace L = game::leader;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// A value that does not read as a number counts as 0, so checks such as skill0 != 0 treat it as no
// skill.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{125, 125, 125};
constexpr engine::Color3B kBlack{0, 0, 0};

// The question mark's x by the captain's name, as a share of its parent's width.
std::optional<float> questionMarkX(const std::string& name) {
  // The name must match exactly. Any other name gives no share, and refresh then leaves the mark's
  // x alone.
  if (name == "Hadrune") return 0.5f;
  if (name == "Kruskad") return 0.65f;
  if (name == "Pemmorin" || name == "Ambrek") return 0.53f;
  return std::nullopt;
}

// Tests a world point in the node's own space, edges included. A missing or hidden node holds
// nothing, so a slot hidden by updateSkills cannot be tapped.
bool holds(const engine::NodePtr& node, engine::Vec2 at) {
  if (!node || !node->isVisible()) return false;
  engine::Vec2 local = node->convertToNodeSpace(at);
  engine::Size size = node->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

// Selects the first captain of the ordered list. With no captains the id is empty while the index
// stays 1, which is why users of the index compare it with the list size first.
void Model::onEnter() {
  m_selIndex = 1;
  const auto ids = getLeaderIdTable();
  m_selLeaderId = ids.empty() ? "" : ids.front();
}

// Sorted from the current leader data on each call, so a captain's position may change once a
// reply alters its state.
std::vector<std::string> Model::getLeaderIdTable() {
  return L::leaderIdTable(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), L::LeaderOrder::ActiveFirst);
}
json Model::getCaptainCidByLeaderId(const std::string& n) {
  return L::captainCid(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), n);
}
// Takes the config id, as found in CaptainRows::cid, not the captain index that the list holds.
bool Model::isActiveState(const json& id) {
  return L::isActiveState(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), id);
}
bool Model::isInFightState(const json& id) {
  return L::isInFightState(L::leaderInfo(ctx()), *L::configTable(ctx(), "thessil_leader"), id);
}

// Null when the control is gone or its model is of another type.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  refresh();
  // The numbers are the layer cases of skillTouchEnded; 0 falls to its default there.
  installSkillLayer("captain_patch_layer", 0);
  installSkillLayer("captain_general_skill_layer", 1);
  installSkillLayer("captain_skill_layer", 2);
  installSkillLayer("captain_aoyi_skill_layer", 3);
}

std::string View::selectedLeader() const {
  Model* m = model();
  return m ? m->m_selLeaderId : "";
}

// Turns the list's zero-based position into the one-based m_selIndex: position 2 sets index 3 and
// takes ids[2]. Index and id are set together so that refresh finds the same captain.
void View::tapCell(int position) {
  Model* m = model();
  if (!m) return;
  const auto ids = m->getLeaderIdTable();
  if (position < 0 || static_cast<std::size_t>(position) >= ids.size()) return;
  m->m_selIndex = position + 1;
  m->m_selLeaderId = ids[static_cast<std::size_t>(position)];
  refresh();
}

void View::refresh() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  const auto ids = m->getLeaderIdTable();
  // Held weakly so that the list's cell callbacks, which live in the view's own layout, do not
  // keep the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The selection follows its captain: its position is found again in the new order.
  if (int p = L::positionOf(ids, m->m_selLeaderId)) m->m_selIndex = p;
  // The highlighted cell is chosen by captain index rather than position, so it stays right when
  // the order changes.
  L::buildCaptainList(
      cx, m_layout->getMember("list_view_node"), ids,
      [m](int, const std::string& n) { return n == m->m_selLeaderId; },
      [weak](int p) {
        if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->tapCell(p);
      });
  // With no captains the list has still been rebuilt, but the detail part is left as it is.
  if (ids.empty() || m->m_selIndex < 1 || static_cast<std::size_t>(m->m_selIndex) > ids.size()) return;
  const std::string n = ids[static_cast<std::size_t>(m->m_selIndex - 1)];
  const L::CaptainRows rows = L::captainRows(cx, m->getCaptainCidByLeaderId(n));
  // This one state picks the background animation, the picture's colour, the question mark and
  // whether the fragment panel shows.
  const bool active = m->isActiveState(rows.cid);
  L::updateCaptainFlags(cx, *m_layout, rows, {});
  L::playLooping(cx, m_layout->getMember("bg_anim_node"), L::kBgAnimation, active ? "impact" : "kaishi", kAnimTag, kAnimTag);
  // The picture: white when activated, a black silhouette with the question mark otherwise.
  if (auto picture = m_layout->getSprite("captian_test_icon")) {
    picture->removeAllChildren();
    if (const auto* icon = L::iconRowByName(cx, rows.name())) {
      L::showFrame(cx, picture.get(), std::string(icon->test_icon));
      auto mark = m_layout->getMember("captain_dawenhao");
      picture->setColor(active ? kWhite : kBlack);
      if (mark) {
        mark->setVisible(!active);
        // The share is taken of the parent's width: for a parent 200 wide, 0.65 puts the mark at x
        // 130.
        if (auto x = questionMarkX(rows.name()); x && !active && mark->getParent()) {
          mark->setPositionX(mark->getParent()->getContentSize().width * *x);
        }
      }
    }
  }
  updateCaptainProperty(n, rows);
  updatePatch(n, active);
  updateButtons(rows);
  updateSkills(rows);
}

// Attributes come from the captain's rows, the leader card's level and the key of the captain's
// current skin stage, so a change in any of these needs a refresh to show.
void View::updateCaptainProperty(const std::string& n, const L::CaptainRows& rows) {
  AppContext& cx = ctx();
  const json& info = L::leaderInfo(cx);
  const AttrTable attrs = L::captainAttrs(cx, rows, num(field(info, "leader_lv")), L::skinKey(n, L::skinStage(info, n)));
  for (const char* a : {"hp", "speed", "atk", "mdef", "pdef"}) {
    // Floored rather than rounded: 1520.8 shows as 1520.
    if (auto l = m_layout->getLabelTTF(std::string("captain_") + a + "_label")) l->setString(numberText(std::floor(attrs.get(a))));
  }
}

void View::updatePatch(const std::string& n, bool active) {
  AppContext& cx = ctx();
  auto icon = m_layout->getMember("captain_patch_icon");
  // The panel is reached as the icon's parent, so moving the icon in the layout changes what gets
  // hidden here.
  auto panel = icon ? icon->getParent() : nullptr;
  if (!panel) return;
  panel->setVisible(!active);
  // An activated captain needs no fragments, so the hidden panel is not filled.
  if (active) return;
  const json& row = field(*L::configTable(cx, "leader_unlock"), n);
  const json& materials = field(row, "materials");
  const auto [item, need] = L::firstMaterial(materials);
  // Drops the icon of the previous refresh; without this, icons would pile up with each captain
  // shown.
  icon->removeChildByTag(kPatchIconTag);
  if (cx.game_util && materials.is_array() && !materials.empty()) {
    if (auto reward = cx.game_util->getRewardByItemTable(materials[0])) {
      if (reward->icon) {
        reward->icon->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        icon->addChild(reward->icon, 0, kPatchIconTag);
      }
    }
  }
  if (auto l = m_layout->getLabelTTF("captain_patch_count")) {
    // Reads as owned/needed: 12 held of 30 gives "12/30". Without a material item the owned count
    // is 0.
    l->setString(numberText(item.empty() ? 0 : cx.game_data->getItemCountByCid(item)) + "/" + numberText(need));
  }
}

void View::updateButtons(const L::CaptainRows& rows) {
  // Used without a null check because refresh, the sole caller, has already returned when there is
  // no model.
  Model* m = model();
  const L::CaptainButtons b = L::captainButtons(m->isActiveState(rows.cid), m->isInFightState(rows.cid));
  auto parentOf = [this](const char* name) {
    auto node = m_layout->getMember(name);
    return node ? node->getParent() : nullptr;
  };
  // Visibility is set on the button's parent, so everything laid out under that parent appears and
  // disappears with the button.
  if (auto p = parentOf("btn_active")) p->setVisible(b.activate);
  if (auto p = parentOf("btn_fight")) p->setVisible(b.fight);
  if (auto mark = m_layout->getMember("icon_yichuzhan")) mark->setVisible(b.inFightMark);
}

void View::updateSkills(const L::CaptainRows& rows) {
  AppContext& cx = ctx();
  if (!rows.detail) return;
  // The atlas frames are registered before setSkill asks for icons by frame name.
  cx.engine.frames.addSpriteFramesWithFile(L::kSkillAtlas);
  const json& skills = *L::configTable(cx, "skill_detail");
  const json& detail = *rows.detail;
  auto slot = [this](const char* part, int i) { return std::string(part) + std::to_string(i); };
  // Fills slot i from the skill's config row. Without an icon name the sprite keeps its frame, but
  // the colour is still applied.
  auto setSkill = [&](int i, const json& skillId, engine::Color3B color) {
    const json& s = field(skills, text(skillId));
    auto sprite = m_layout->getSprite(slot("skill_sprite_", i));
    const std::string icon = text(field(s, "skill_icon"));
    if (!icon.empty()) L::showFrame(cx, sprite.get(), icon, L::kSkillAtlas);
    if (sprite) sprite->setColor(color);
    if (auto name = m_layout->getLabelTTF(slot("skill_name_label_", i))) {
      name->setString(text(field(s, "skill_name")));
      name->setColor(color);
      name->setVisible(false);
    }
  };
  // The general attack: left as laid out without one.
  if (num(field(detail, "skill0")) != 0) {
    setSkill(0, field(detail, "skill0"), kWhite);
    if (auto lock = m_layout->getMember("skill_locked_0")) lock->setVisible(false);
  }
  for (int i = 1; i <= 3; ++i) {
    const json& s = field(detail, "skill" + std::to_string(i));
    auto node = m_layout->getMember(slot("skill_node_", i));
    // An absent or empty entry hides the whole slot, and a filled one shows it again, since the
    // same nodes serve each captain in turn.
    if (!s.is_array() || s.empty()) {
      if (node) node->setVisible(false);
      continue;
    }
    if (node) node->setVisible(true);
    // The entry holds two skill ids and a state: 0 is locked, shown grey with the first id; 1 is
    // open with the first id; 2 is open with the second. So [301, 302, 2] shows 302 in white
    // without the lock, and [301, 302, 0] shows 301 in grey with it. A missing state counts as 0.
    const int state = s.size() > 2 ? engine::loose::wholeInt(num(s[2])) : 0;
    const json& id = state == 2 && s.size() > 1 ? s[1] : s[0];
    setSkill(i, id, state == 0 ? kGrey : kWhite);
    if (auto lock = m_layout->getMember(slot("skill_locked_", i))) lock->setVisible(state == 0);
  }
  const json& trick = field(detail, "skill_trick");
  auto node4 = m_layout->getMember("skill_node_4");
  if (!trick.is_array() || trick.empty()) {
    if (node4) node4->setVisible(false);
    return;
  }
  if (node4) node4->setVisible(true);
  // This entry is shorter, an id and an open flag: [501, 1] shows 501 in white, while [501] alone
  // stays grey and locked.
  const bool open = trick.size() > 1 && num(trick[1]) != 0;
  setSkill(4, trick[0], open ? kWhite : kGrey);
  if (auto lock = m_layout->getMember("skill_locked_4")) lock->setVisible(!open);
}

void View::installSkillLayer(const char* name, int layer) {
  auto area = m_layout->getLayer(name);
  if (!area) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The layer owns this handler, so a strong pointer to the layer inside it would form a cycle and
  // neither would be freed.
  std::weak_ptr<engine::Layer> weakArea = area;
  area->registerScriptTouchHandler(guarded("captain skill layer",
                                           [weak, weakArea, layer](engine::TouchEvent e, float x, float y) {
                                             auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                             auto a = weakArea.lock();
                                             if (!self || !a) return false;
                                             // The answer to the start of a touch decides whether
                                             // the layer takes it, so touches starting outside are
                                             // declined.
                                             if (e == engine::TouchEvent::Began) return holds(a, {x, y});
                                             if (e == engine::TouchEvent::Ended || e == engine::TouchEvent::Cancelled) {
                                               self->skillTouchEnded(layer, {x, y});
                                             }
                                             return true;
                                           }),
                                   false, 1, false);
  area->setTouchEnabled(true);
}

// Looks the selected captain up again at the end of the touch, then opens the skill under the end
// point, if there is one, by sending a message that Control::onHandle turns into a pop.
void View::skillTouchEnded(int layer, engine::Vec2 at) {
  Model* m = model();
  if (!m || !m_layout) return;
  const auto ids = m->getLeaderIdTable();
  if (m->m_selIndex < 1 || static_cast<std::size_t>(m->m_selIndex) > ids.size()) return;
  const L::CaptainRows rows = L::captainRows(ctx(), m->getCaptainCidByLeaderId(ids[static_cast<std::size_t>(m->m_selIndex - 1)]));
  if (!rows.detail) return;
  const json& detail = *rows.detail;
  switch (layer) {
    case 1:
      if (num(field(detail, "skill0")) != 0 && holds(m_layout->getMember("skill_node_0"), at)) {
        updateMsg("skill_details_pop", {{"skill_id", field(detail, "skill0")}, {"skill_open_type", 2}});
      }
      return;
    case 2:
      for (int i = 1; i <= 3; ++i) {
        if (!holds(m_layout->getMember("skill_node_" + std::to_string(i)), at)) continue;
        const json& s = field(detail, "skill" + std::to_string(i));
        // Both ids must be present before s[1] is read below; a shorter entry opens nothing.
        if (!s.is_array() || s.size() < 2) return;
        // Must read the state just as updateSkills does, or the pop would show another skill than
        // the slot. State 1 passes both ids to the two-skill pop, while 0 and 2 pass the one id
        // that the slot displays.
        const int state = s.size() > 2 ? engine::loose::wholeInt(num(s[2])) : 0;
        if (state == 0) updateMsg("skill_details_pop", {{"skill_id", s[0]}, {"skill_open_type", 0}});
        if (state == 1) updateMsg("skill_details_pop_2", {{"skill_id_1", s[0]}, {"skill_id_2", s[1]}, {"skill_open_type", 1}});
        if (state == 2) updateMsg("skill_details_pop", {{"skill_id", s[1]}, {"skill_open_type", 2}});
        return;
      }
      return;
    case 3: {
      const json& trick = field(detail, "skill_trick");
      if (!trick.is_array() || trick.empty()) return;
      // The touch began inside the layer but may end elsewhere, so the end point is tested against
      // the layer as well as the slot.
      if (!holds(m_layout->getMember("skill_node_4"), at) || !holds(m_layout->getLayer("captain_aoyi_skill_layer"), at)) return;
      const bool open = trick.size() > 1 && num(trick[1]) != 0;
      updateMsg("skill_details_pop", {{"skill_id", trick[0]}, {"skill_open_type", open ? 2 : 0}});
      return;
    }
    default: return;  // the fragment panel opens nothing
  }
}

void View::playActivation() {
  if (!m_layout) return;
  auto holder = m_layout->getMember("bg_anim_node");
  // Clears the idle animation that refresh has just started, so that the two do not play over each
  // other.
  if (holder) holder->removeAllChildren();
  L::playLooping(ctx(), holder, L::kBgAnimation, "kaishi1", kActivationTag, kActivationTag, 1, "impact");
}

// Shared by activation and set-to-fight, which differ in the URL key and in what follows a
// success. Without a URL for the key or without a model, nothing is sent.
void Control::send(const char* key, const std::string& leaderId, bool activation) {
  auto url = urlForKey(ctx(), key);
  if (!url || !m_model) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, {{"leader", leaderId}},
      [weak, activation](TablePtr) {
        auto c = std::dynamic_pointer_cast<Control>(weak.lock());
        // The pop may have been closed while the request was under way.
        if (!c || c->isDestroyed()) return;
        auto v = std::dynamic_pointer_cast<View>(c->m_view);
        if (!v) return;
        // Must come before playActivation, since refresh starts the idle animation in the same
        // holder that playActivation empties.
        v->refresh();
        if (activation) {
          v->playActivation();
        } else {
          if (c->ctx().game_util) c->ctx().game_util->addMoveTips("出战！！");
          c->updateMsg("pop_msg", json::object(), "parent");
        }
      },
      true);
}

// Opens the price question and sends nothing itself; the checks and the request wait for the OK
// callback.
void Control::confirmActivation() {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  AppContext& cx = ctx();
  const auto ids = m->getLeaderIdTable();
  if (m->m_selIndex < 1 || static_cast<std::size_t>(m->m_selIndex) > ids.size()) return;
  const std::string n = ids[static_cast<std::size_t>(m->m_selIndex - 1)];
  const json& row = field(*L::configTable(cx, "leader_unlock"), n);
  const double need = num(field(row, "need_money"));
  const std::string* title = cx.string_config.get("m_title_prompt");
  ScreenParamsPtr params = makeParams({{"title", title ? *title : std::string()},
                                       {"text", "确定花费 " + numberText(need) + "Quorath币激活？"}});
  std::weak_ptr<controlBase> weak = weak_from_this();
  // The unlock row is captured by copy, so the callback does not depend on the config reference
  // staying valid while the pop is open.
  params->callbacks.emplace("onOkCall", [weak, n, row](const json&) {
    auto c = std::dynamic_pointer_cast<Control>(weak.lock());
    if (!c || c->isDestroyed()) return;
    AppContext& x = c->ctx();
    const auto [item, needed] = L::firstMaterial(field(row, "materials"));
    // Fragments and money are read when OK is pressed, not when the pop opened, so anything spent
    // in between counts.
    const double owned = item.empty() ? 0 : x.game_data->getItemCountByCid(item);
    const double money = num(field(*x.game_data->getUserStatusData(), "money"));
    // A returned text is the reason to stop, shown as a tip; no text means the activation may go
    // ahead.
    if (auto refusal = L::activationRefusal(owned, needed, money, num(field(row, "need_money")))) {
      if (x.game_util) x.game_util->addMoveTips(*refusal);
      return;
    }
    auto* model = dynamic_cast<Model*>(c->m_model.get());
    c->send("cards_active_leader", model ? model->m_selLeaderId : n, true);
  });
  openView("global_pop", std::move(params));
}

// Works in two steps: a numeric tag is translated into a named message, and named messages do the
// work. The view sends its skill messages by name, so they skip the first step.
void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  if (auto tag = msg.number()) {
    switch (*tag) {
      case L::kTagClose: updateMsg("back"); return;
      case kTagSecondProperty: {
        const auto ids = m->getLeaderIdTable();
        if (m->m_selIndex >= 1 && static_cast<std::size_t>(m->m_selIndex) <= ids.size()) {
          // The captain index is turned into a config id here, because the second-attribute pop is
          // opened by config id.
          updateMsg("captain_second_property",
                    {{"captain_cid", m->getCaptainCidByLeaderId(ids[static_cast<std::size_t>(m->m_selIndex - 1)])}});
        }
        return;
      }
      case kTagFight: updateMsg("to_fight"); return;
      case kTagActive: updateMsg("to_active"); return;
      case L::kTagStepUp: updateMsg("goto_captain_stepup_pop"); return;
      case L::kTagSkinUp: updateMsg("goto_captain_skinup_pop"); return;
      default: return;  // 101 is this screen's own tab; 102 has no handler here
    }
  }
  if (msg == "back") {
    // The parent is told to renew its red point before the pop closes.
    updateMsg("redPoint_Captain", "", "parent");
    closeView();
  } else if (msg == "captain_second_property") {
    openView("game_captain_new.captain_detail_property_2nd_pop", makeParams({{"c_id", field(data, "captain_cid")}}));
  } else if (msg == "to_fight") {
    send("cards_change_leader", m->m_selLeaderId, false);
  } else if (msg == "to_active") {
    confirmActivation();
  } else if (msg == "goto_captain_stepup_pop") {
    L::switchTo(*this, L::kStepUpView);
  } else if (msg == "goto_captain_skinup_pop") {
    L::switchTo(*this, L::kSkinUpView);
  } else if (msg == "goto_captain_levelup_pop") {
    L::switchTo(*this, L::kLevelUpView);
  } else if (msg == "open_captain_patch_pop") {
    openView("game_captain_new.captain_detail_patch_pop", makeParams());
  } else if (msg == "skill_details_pop") {
    openView("pops/skill_details_pop",
             makeParams({{"skill_id", field(data, "skill_id")}, {"skill_open_type", field(data, "skill_open_type")}}));
  } else if (msg == "skill_details_pop_2") {
    // The pair is passed on as two separate ids, matching the message sent for state 1 in
    // skillTouchEnded.
    openView("pops/skill_details_pop_2", makeParams({{"skill_id_1", field(data, "skill_id_1")},
                                                     {"skill_id_2", field(data, "skill_id_2")},
                                                     {"skill_open_type", field(data, "skill_open_type")}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_detail
