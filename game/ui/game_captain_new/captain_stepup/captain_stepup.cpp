/*
 * Runs the leader's step-up screen: it fills the material slots, sends the step-up, celebrates it
 * and moves the tutorial on. The model keeps a leader record and a list of candidate cards; the
 * slots are drawn from that list and the request is built from it, so both are renewed together
 * when the player's state changes. A success hides the panels, plays an animation and opens the
 * success pop, and the later "success_pop" message brings the panels back. A failure in the
 * tutorial has the player's state read again, to find out whether the server stepped up after all.
 */
#include "game/ui/game_captain_new/captain_stepup/captain_stepup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_data_download.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/network.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_captain_new_captain_stepup {

namespace L = game::leader;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {
// Unreadable or absent values count as 0, so a missing step_up row means no cost and no slots.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }
// The panels that celebrate hides and afterSuccessPop shows again. Both walk this one list, so a
// group added here is also restored.
constexpr const char* kGroups[] = {"node_tab_and_close", "node_fighted_leader_icon", "node_stepup_kuang", "node_all_property"};
constexpr const char* kAttrs[] = {"hp", "speed", "atk", "pdef", "mdef"};

// Returns a reference that callers keep, hence the static empty object for an unknown id: a
// temporary would be gone by the time it is read. Callers can test the result with empty().
const json& detailRow(AppContext& ctx, const json& cid) {
  static const json empty = json::object();
  auto [detail, info] = ctx.game_data->getCardConfigByCid(Id(cid));
  (void)info;
  return detail ? *detail : empty;
}

// Takes a point in world coordinates and compares it in the node's own space, edges included: on a
// node 80 wide, x = 80 hits and 81 misses. A hidden node is never hit, which rules out the slots
// the step does not use. Only the node's own visible flag is looked at, not its parents'.
bool holds(const engine::NodePtr& node, engine::Vec2 at) {
  if (!node || !node->isVisible()) return false;
  engine::Vec2 local = node->convertToNodeSpace(at);
  engine::Size size = node->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}
}  // namespace

// Keeps the number within 1 to 6: quality 0 uses frame 1 and quality 8 uses frame 6.
std::string qualityBgFrame(double quality) {
  return "leader_material_bg_" + numberText(std::clamp(quality, 1.0, 6.0)) + ".png";
}

// Collects the facts about each owned card and leaves the choice among them to
// L::materialCandidates. Without game data or an id table the list is empty, which the slots show
// as nothing chosen.
std::vector<std::string> materialCandidates(AppContext& ctx, double quality, bool stepZero) {
  std::vector<L::CardFacts> facts;
  if (!ctx.game_data) return {};
  JsonPtr ids = ctx.game_data->getCardsIdTable();
  if (!ids || !ids->is_array()) return {};
  for (const json& v : *ids) {
    const std::string id = text(v);
    CardEntry card = ctx.game_data->getCardDataById(id);
    // Quality and step come from the detail row, so a card without one cannot be judged and is
    // left out. A missing info row is tolerated below and only means the card is not taken for a
    // leader.
    if (!card || !card.detail) continue;
    facts.push_back({id, num(field(*card.card, "c_id")), num(field(*card.card, "level")), ctx.game_data->heroInTeamById(id),
                     card.info && num(field(*card.info, "is_leader")) == 1, num(field(*card.detail, "quality")),
                     num(field(*card.detail, "step"))});
  }
  return L::materialCandidates(std::move(facts), quality, stepZero);
}

// The record is taken first, because the quality and the captain id are both looked up in it.
// pre_captain_cid remembers the captain as it was before a step-up, for the success pop.
void Model::onEnter() {
  m_leader_info = L::leaderInfo(ctx());
  materialIdTable = getCardsMaterialByQuality(leaderQuality());
  pre_captain_cid = getCaptainCidByLeaderId(text(field(m_leader_info, "leader_in_use")));
}

double Model::leaderQuality() { return num(field(detailRow(ctx(), field(m_leader_info, "leader_c_id")), "quality")); }

// Works on the model's stored record and not on the live one, so the answer changes only when
// m_leader_info is replaced.
json Model::getCaptainCidByLeaderId(const std::string& n) {
  return L::captainCid(m_leader_info, *L::configTable(ctx(), "thessil_leader"), n);
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, kLayout, "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto note = m_layout->getMember("captain_skill_unlock_node")) note->setVisible(false);
  refresh();
  if (auto area = m_layout->getLayer("material_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The handler is kept by the layer itself; a strong pointer to the layer inside it would make
    // the layer hold itself alive.
    std::weak_ptr<engine::Layer> weakArea = area;
    area->registerScriptTouchHandler(guarded("captain step-up slots",
                                             [weak, weakArea](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                               auto a = weakArea.lock();
                                               if (!self || !a) return false;
                                               if (e == engine::TouchEvent::Began) {
                                                 // A touch is taken only if it begins on the layer
                                                 // while the slots are open. materialTouchEnded tests
                                                 // the flag again, since a celebration can start
                                                 // while the finger is down.
                                                 return self->m_materialTouch && holds(a, {x, y});
                                               }
                                               if (e == engine::TouchEvent::Ended) self->materialTouchEnded({x, y});
                                               return true;
                                             }),
                                     false, 1, true);
    area->setTouchEnabled(true);
  }
  // The opening tutorial check.
  AppContext& cx = ctx();
  if (cx.game_guide_controller.getIdByTeam(1) >= 604) {
    cx.game_guide_controller.gameGuide("show", 1, 605, guideParams(m_layout->getMember("btn_stepup")));
  }
}

// Redraws everything from the model's record; it does not fetch newer data, so callers renew the
// model first. Badges, cost and slots follow leader_c_id, while the flags, attributes and picture
// follow the captain named by leader_in_use.
void View::refresh() {
  Model* m = model();
  if (!m_layout || !m) return;
  AppContext& cx = ctx();
  for (const char* atlas : {"ccbResources/head_icon/head_icon.plist", "ccbResources/public_res/public_res.plist",
                            "ccbResources/public_res_1/public_res_1.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(atlas);
  }
  // All children go, not just those with one tag: celebrate puts an energy animation into
  // bg_anim_node under kEnergyTag, and removing kBgTag alone would leave it there.
  if (auto bg = m_layout->getMember("bg_anim_node")) bg->removeAllChildren();
  if (auto ball = m_layout->getMember("nengliangqiu_anim_node")) ball->removeAllChildren();
  L::playLooping(cx, m_layout->getMember("bg_anim_node"), L::kBgAnimation, "impact", kBgTag, kBgTag);
  L::playLooping(cx, m_layout->getMember("nengliangqiu_anim_node"), L::kEnergyAnimation, "impact2", kEnergyTag, kEnergyTag);
  const json& info = m->m_leader_info;
  const json& row = detailRow(cx, field(info, "leader_c_id"));
  // Must come before the cost, the slots and the greying, as it sets the m_highedStep they read.
  updateBadges(row);
  const json& stepRow = field(*L::configTable(cx, "step_up"), text(field(info, "leader_c_id")));
  if (auto l = m_layout->getLabelTTF("cost_label")) l->setString(numberText(m_highedStep ? 0 : num(field(stepRow, "need_money"))));
  updateSlots(row);
  const std::string n = text(field(info, "leader_in_use"));
  L::updateCaptainFlags(cx, *m_layout, L::captainRows(cx, m->getCaptainCidByLeaderId(n)), {.level = true, .levelMax = false, .star = true, .profession = false});
  updateAttributes();
  if (const auto* icon = L::iconRowAt(n)) L::showFrame(cx, m_layout->getSprite("captain_fighted_icon").get(), std::string(icon->test_icon));
  for (const char* name : {"btn_stepup", "cost_label"}) {
    auto node = m_layout->getMember(name);
    if (node && node->getParent()) node->getParent()->setGrey(m_highedStep);
  }
}

// Draws the present step as badge 1 and the step it leads to as badge 2. At the top step the arrow
// and badge 2 vanish and badge 1 moves to the middle: in a parent 400 wide it stands at 200
// instead of 100.
void View::updateBadges(const json& row) {
  AppContext& cx = ctx();
  m_highedStep = L::isTopStep(row);
  auto node1 = m_layout->getMember("stepup_node_1");
  auto node2 = m_layout->getMember("stepup_node_2");
  auto arrow = m_layout->getMember("arrow_sprite");
  if (arrow) arrow->setVisible(!m_highedStep);
  if (node2) node2->setVisible(!m_highedStep);
  if (node1 && node1->getParent()) {
    const float w = node1->getParent()->getContentSize().width;
    node1->setPositionX(m_highedStep ? w / 2 : w / 4);
  }
  // Fills one badge from a detail row. Quality 4 picks the frames ending in "4_1.png" and
  // "4_2.png". With no star the step label is centred, at 50 in a parent 100 wide; with one it
  // moves to 65.
  auto badge = [&](int i, const json& r) {
    const std::string k = std::to_string(i);
    const std::string q = numberText(num(field(r, "quality")));
    L::showFrame(cx, m_layout->getSprite("sprite_leader_mode_bg_" + k).get(), "hetitorvane_bg_xiaodi_" + q + "_1.png", nullptr);
    L::showFrame(cx, m_layout->getSprite("icon_leader_mode_bg_xiao_" + k).get(), "hetitorvane_bg_xiaodi_" + q + "_2.png", nullptr);
    auto step = m_layout->getLabelTTF("stepup_step_label_" + k);
    if (step) step->setString("+" + numberText(num(field(r, "step"))));
    auto star = m_layout->getSprite("leader_mode_star_" + k);
    const double s = num(field(r, "star"));
    if (star) {
      star->setVisible(s != 0);
      if (s != 0) L::showFrame(cx, star.get(), "card_star_" + numberText(s) + ".png", "public_res_1/public_res_1.plist");
    }
    if (step && step->getParent()) {
      const float w = step->getParent()->getContentSize().width;
      step->setPositionX(s != 0 ? w * 0.65f : w / 2);  // aside of the star, or centred
    }
  };
  badge(1, row);
  // The top step leads to no further kind. Badge 2 then keeps its old content, which stays hidden.
  if (!m_highedStep) {
    const json& stepRow = field(*L::configTable(cx, "step_up"), text(field(model()->m_leader_info, "leader_c_id")));
    badge(2, detailRow(cx, field(stepRow, "end_character_id")));
  }
}

// Shows as many slots as the step asks for and fills them from the candidates in order. At the top
// step a label replaces the slots and nothing below is touched.
void View::updateSlots(const json& row) {
  AppContext& cx = ctx();
  Model* m = model();
  auto layer = m_layout->getMember("material_layer");
  if (layer) layer->setVisible(!m_highedStep);
  if (auto d = m_layout->getMember("describe_label")) d->setVisible(!m_highedStep);
  if (auto z = m_layout->getMember("zuigaojie_label")) z->setVisible(m_highedStep);
  if (m_highedStep || !layer) return;
  const json& stepRow = field(*L::configTable(cx, "step_up"), text(field(m->m_leader_info, "leader_c_id")));
  const int slots = engine::loose::wholeInt(num(field(stepRow, "material")));
  // The layout is addressed for four slots at most; those beyond the asked number are hidden, so a
  // slot shown for an earlier step does not linger.
  for (int i = 1; i <= 4; ++i) {
    const std::string k = std::to_string(i);
    auto node = m_layout->getMember("material_node_" + k);
    if (!node) continue;
    node->setVisible(i <= slots);
    if (i > slots) continue;
    node->setPositionX(L::materialSlotX(layer->getContentSize().width, node->getContentSize().width, slots, i));
    // The background shows the leader's quality, even when the slot has no card.
    L::showFrame(cx, m_layout->getSprite("materials_quality_bg_" + k).get(), qualityBgFrame(num(field(row, "quality"))),
                 "ccbResources/public_res/public_res.plist");
    auto icon = m_layout->getSprite("material_icon_" + k);
    if (!icon) continue;
    // Slot i takes candidate i - 1. With three slots and two candidates, slot 3 gets an empty
    // entry and shows the green add icon.
    CardEntry card = static_cast<std::size_t>(i) <= m->materialIdTable.size()
                         ? cx.game_data->getCardDataById(m->materialIdTable[static_cast<std::size_t>(i - 1)])
                         : CardEntry{};
    if (card && card.detail) {
      L::showFrame(cx, icon.get(), "head_icon_" + text(field(*card.detail, "img")) + ".png", "ccbResources/head_icon/head_icon.plist");
      // Both branches set the scale, because the same sprite switches between a portrait and the
      // add icon from one refresh to the next.
      icon->setScale(1.3f);
    } else {
      L::showFrame(cx, icon.get(), "icon_add_green.png", "ccbResources/public_res/public_res.plist");
      icon->setScale(2);
    }
  }
}

void View::updateAttributes() {
  AppContext& cx = ctx();
  Model* m = model();
  const std::string n = text(field(m->m_leader_info, "leader_in_use"));
  const L::CaptainRows rows = L::captainRows(cx, m->getCaptainCidByLeaderId(n));
  const double lv = num(field(m->m_leader_info, "leader_lv"));
  const AttrTable now = L::captainAttrs(cx, rows, lv);
  // Judged from the captain's own row, separately from m_highedStep, which comes from the leader's
  // card. A captain without a detail row does not count as being at the top.
  const bool top = rows.detail && L::isTopStep(*rows.detail);
  AttrTable next;
  if (!top) {
    const json& stepRow = field(*L::configTable(cx, "step_up"), text(rows.cid));
    next = L::captainAttrs(cx, L::captainRows(cx, field(stepRow, "end_character_id")), lv);
  }
  for (const char* a : kAttrs) {
    auto value = m_layout->getLabelTTF(std::string("captain_") + a + "_label");
    auto gain = m_layout->getLabelTTF(std::string("captain_") + a + "_label_add");
    if (value) {
      value->setString(numberText(std::floor(now.get(a))));
      value->stopAllActions();
    }
    // Ends the flash of the previous refresh before a new one may start on the same pair of
    // labels.
    if (gain) gain->stopAllActions();
    if (top) {
      if (gain) gain->setVisible(false);
      // The stopped flash may have left the value faded, and no new one begins here to bring it
      // back.
      if (value) value->setOpacity(255);
      continue;
    }
    if (!gain) continue;
    gain->setVisible(true);
    gain->setString("+" + numberText(std::floor(next.get(a) - now.get(a))));
    if (value) game_comm_ani::alternatelyFlash(value.get(), gain.get());
  }
}

// Opens the picker for the slot under the finger. It passes the slot's number, counted from 1,
// with the whole candidate list; the choice comes back as "selCard".
void View::materialTouchEnded(engine::Vec2 at) {
  Model* m = model();
  if (!m || !m_layout || !m_materialTouch) return;
  for (int i = 1; i <= 4; ++i) {
    if (!holds(m_layout->getMember("material_node_" + std::to_string(i)), at)) continue;
    updateMsg("openView_material_pop", {{"selIndex", i}, {"material_id_table", m->materialIdTable}});
  }
}

// Clears the stage for the success animation: panels hidden, slots locked, running animations
// removed. They stay so until "success_pop" arrives. The end callback opens the success pop first
// and then moves the tutorial.
void View::celebrate() {
  if (!m_layout) return;
  for (const char* g : kGroups) {
    if (auto n = m_layout->getMember(g)) n->setVisible(false);
  }
  m_materialTouch = false;
  auto bg = m_layout->getMember("bg_anim_node");
  if (bg) bg->removeAllChildren();
  if (auto ball = m_layout->getMember("nengliangqiu_anim_node")) ball->removeAllChildren();
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto anim = L::playLooping(ctx(), bg, L::kEnergyAnimation, "impact1", kEnergyTag, kEnergyTag, 0.8f, "impact", [weak] {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    self->updateMsg("stepup_success_pop");
    self->guideAfterStepUp();
  });
  // With no animation the end callback never runs, so the same two steps are taken here; otherwise
  // the panels would stay hidden and the tutorial would not move.
  if (!anim) {
    updateMsg("stepup_success_pop");
    guideAfterStepUp();
  }
}

// Moves the tutorial on after a step-up. The From605 case sends 606, plays the drama 607 and, when
// that ends, points at the step-up button again with 612. The From612 case sends 613 and points at
// the close button with 614. Outside these cases it does nothing.
void View::guideAfterStepUp() {
  AppContext& cx = ctx();
  GameGuideController& g = cx.game_guide_controller;
  switch (L::stepUpGuideAfter(g.getIdByTeam(1))) {
    case L::StepUpGuide::From605: {
      g.gameGuide("send", 1, 606);
      std::weak_ptr<viewBase> weak = weak_from_this();
      // The drama may outlast the view, so its continuation looks the view up again before it
      // touches the layout.
      g.gameGuide("drama", 1, 607, guideThen([weak] {
                    auto self = std::dynamic_pointer_cast<View>(weak.lock());
                    if (self && self->m_layout) {
                      self->ctx().game_guide_controller.gameGuide("show", 1, 612, guideParams(self->m_layout->getMember("btn_stepup")));
                    }
                  }));
      return;
    }
    case L::StepUpGuide::From612:
      g.gameGuide("send", 1, 613);
      g.gameGuide("show", 1, 614, guideParams(m_layout->getMember("close_btn")));
      return;
    case L::StepUpGuide::None: return;
  }
}

// Reverses celebrate: panels back, slots open again. The refresh then draws the new step and
// restarts the background animations that celebrate removed.
void View::afterSuccessPop() {
  if (!m_layout) return;
  for (const char* g : kGroups) {
    if (auto n = m_layout->getMember(g)) n->setVisible(true);
  }
  m_materialTouch = true;
  refresh();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v) return;
  AppContext& cx = ctx();
  if (auto tag = msg.number()) {
    switch (*tag) {
      case L::kTagClose: updateMsg("back"); return;
      case L::kTagDetail: updateMsg("goto_captain_detail_pop"); return;
      case L::kTagSkinUp: updateMsg("goto_captain_skinup_pop"); return;
      case kTagConfirm:
        // The top step is answered here, ahead of the confirm message, whose branch does not test
        // for it again.
        if (v->highedStep()) {
          if (cx.game_util) cx.game_util->addMoveTips("已达到最高阶！");
        } else {
          updateMsg("btn_stepup_confirm", json::object());
        }
        return;
      default: return;
    }
  }
  if (msg == "back") {
    // At tutorial step 614 closing leads on to the main scene, and the usual closing below is
    // passed over.
    if (cx.game_guide_controller.getIdByTeam(1) == 614) {
      openView("game_main_scene");
      return;
    }
    updateMsg("redPoint_Captain", "", "parent");
    closeView();
  } else if (msg == "goto_captain_detail_pop") {
    L::switchTo(*this, L::kDetailView);
  } else if (msg == "goto_captain_skinup_pop") {
    L::switchTo(*this, L::kSkinUpView);
  } else if (msg == "goto_captain_levelup_pop") {
    L::switchTo(*this, L::kLevelUpView);
  } else if (msg == "openView_material_pop") {
    openView(kPickerView, makeParams({{"selIndex", field(data, "selIndex")}, {"material_id_table", field(data, "material_id_table")}}));
  } else if (msg == "selCard") {
    // The model takes the picker's choice first, as the refresh draws the slots from the model's
    // list.
    m->exchangeMaterialData(engine::loose::wholeInt(num(field(data, "selIndex"))), text(field(data, "selMaterialId")));
    v->refresh();
  } else if (msg == "stepup_success_pop") {
    // pre_captain_cid still names the captain from before the step: steppedUp renews the record
    // but leaves this field alone.
    openView(kSuccessView, makeParams({{"pre_card_lv", field(m->m_leader_info, "leader_lv")},
                                       {"pre_card_cid", m->pre_captain_cid},
                                       {"openType", "leader_stepup"}}));
  } else if (msg == "success_pop") {
    // Moved forward only now, after the success pop has had the old value, so that the next
    // step-up starts from the present captain.
    m->pre_captain_cid = m->getCaptainCidByLeaderId(text(field(m->m_leader_info, "leader_in_use")));
    v->afterSuccessPop();
  } else if (msg == "btn_stepup_confirm") {
    if (detailRow(cx, field(m->m_leader_info, "leader_c_id")).empty()) {
      // No card kind of that id: the record is not the server's (a spoiled reply); nothing can
      // be sent for it, and the material tip would mislead.
      cclog("captain step-up: the leader's c_id names no card kind; reading the player's state again");
      readStateAgain("");
      return;
    }
    const json& stepRow = field(*L::configTable(cx, "step_up"), text(field(m->m_leader_info, "leader_c_id")));
    // An empty string means the slots cannot be filled; the player gets a tip and no request is
    // made.
    const std::string materials = L::stepUpMaterialsParam(m->materialIdTable, engine::loose::wholeInt(num(field(stepRow, "material"))));
    if (materials.empty()) {
      if (cx.game_util) cx.game_util->addMoveTips("进阶材料不足！");
      return;
    }
    auto url = urlForKey(cx, "card_step_up");
    if (!url || !cx.network) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    // Remembers the kind the request was made for. If the reply fails, a differing id in the newly
    // read state shows that the server did step up.
    const std::string sentFor = text(field(m->m_leader_info, "leader_c_id"));
    // The handler receives the result code itself, so a failure can go its own way through
    // stepUpFailed instead of being passed over.
    cx.network->sendHttpRequest(
        guarded(replyGuardName(*url),
                [weak, sentFor](const std::string&, const host::util_json&, int code, const std::string&,
                                const std::string&) {
                  auto c = std::dynamic_pointer_cast<Control>(weak.lock());
                  if (!c || c->isDestroyed()) return;
                  if (code == kNetOk) {
                    c->steppedUp();
                  } else {
                    c->stepUpFailed(sentFor);
                  }
                }),
        *url, "GET", json{{"master", text(field(m->m_leader_info, "leader_card_id"))}, {"materials", materials}}, *url,
        kLoadingSmall, true);
  }
}

// Shared by a successful reply and by a new reading that proves the step-up happened. The record
// is replaced before the candidates are chosen, since they depend on the new leader's quality. The
// view is not refreshed here; afterSuccessPop does that once the celebration is over.
void Control::steppedUp() {
  auto* model = dynamic_cast<Model*>(m_model.get());
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (!model || !view) return;
  model->m_leader_info = L::leaderInfo(ctx());
  model->materialIdTable = model->getCardsMaterialByQuality(model->leaderQuality());
  view->celebrate();
  updateMsg("pop_msg", "", "parent");
}

void Control::stepUpFailed(const std::string& sentFor) {
  // Outside the tutorial the pop stays as it was; the player may try again or close it.
  AppContext& cx = ctx();
  if (L::stepUpGuideAfter(cx.game_guide_controller.getIdByTeam(1)) == L::StepUpGuide::None) return;
  // The tutorial waits for this step-up. When its reply was lost after the server had already
  // stepped the leader up, a retry is refused (the materials are gone, or the top step is
  // reached) and the tutorial would wait for good: the player's state is read again, and a
  // leader the server moved past the step the request was sent for counts as the step-up.
  cclog("captain step-up failed in the tutorial; reading the player's state again");
  readStateAgain(sentFor);
}

// Downloads the player's state and then decides. With sentFor "1203" and a leader now at "1204"
// the step-up counts as done and is celebrated; with "1203" still there the screen is only
// redrawn. An empty sentFor asks for the redraw alone.
void Control::readStateAgain(const std::string& sentFor) {
  AppContext& cx = ctx();
  if (!cx.game_data_download) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  cx.game_data_download->start([weak, sentFor](bool ok) {
    auto c = std::dynamic_pointer_cast<Control>(weak.lock());
    // A failed download changes nothing on the screen, and a pop closed in the meantime is left
    // alone.
    if (!ok || !c || c->isDestroyed()) return;
    auto* model = dynamic_cast<Model*>(c->m_model.get());
    auto view = std::dynamic_pointer_cast<View>(c->m_view);
    if (!model || !view) return;
    const std::string now = text(field(L::leaderInfo(c->ctx()), "leader_c_id"));
    // An empty new id is no proof of a step-up, so it falls through to the plain redraw.
    if (!sentFor.empty() && !now.empty() && now != sentFor) {
      c->steppedUp();
      return;
    }
    // The server did not step up: the pop shows the state as read, for another try.
    model->m_leader_info = L::leaderInfo(c->ctx());
    // The candidates are rebuilt along with the record, as cards may have come or gone since the
    // last reading.
    model->materialIdTable = model->getCardsMaterialByQuality(model->leaderQuality());
    view->refresh();
  });
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_stepup
