/*
 * Runs the assistants screen: a tap selects a position and fills its panel, a drag swaps two
 * positions, and the buttons pick a card, activate a position or leave. The view handles touches
 * and writes swaps straight to the store, while Control::onHandle turns button tags into named
 * messages, so a button and a message share one path. The model keeps a pointer to the stored
 * assistant list, which has to be fetched again after a change that may replace that list. Swaps
 * are saved on "back", whereas activation is a request of its own.
 */
#include "game/ui/game_formation/formation_assistant/formation_assistant.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_formation_formation_assistant {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {

constexpr int kDragZ = 100;
// Marks the material icon, so updateAssisActiveUI can find and remove the previous one before it
// adds the next.
constexpr int kRewardIconTag = 77;
// Reads a loosely typed value; what cannot be read as a number counts as 0.
double num(const json& v) { return toNumber(v).value_or(0); }
}  // namespace

void Model::onEnter() {
  if (!ctx().game_data) return;
  m_assistantData = ctx().game_data->getAssistant();
  // The baseline for chainCheck. It is taken on entry, before a card can be changed here, so a
  // later check has an earlier state to compare with.
  if (ctx().game_util) opened_chain_tab_before = ctx().game_util->getTeamOpenedChainIdTable();
}

Model* View::model() const {
  // Gives null when the control is gone or holds another type of model; refreshUi and onTouch stop
  // in that case, and tapPosition relies on onTouch having checked.
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_assistant.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  if (auto layer = m_layout->getLayer("formation_layer")) {
    // The layer hangs below this view's own root, so its handler holds the view weakly; a strong
    // pointer would form a cycle. Once the view is gone, the handler answers false.
    std::weak_ptr<viewBase> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("assistant touch",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                return self && self->onTouch(e, {x, y});
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
  consumeTouch(false);
  game_comm_ani::doflashAction(m_layout->getMember("bg_breath").get(), 1);
}

void View::onEnter() {
  setPriority(-3);
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  // Entry starts with no position selected, matching the panels that refreshUi hides.
  m_selPos.reset();
  refreshUi();
  if (m_layout) f::addBackgroundLight(ctx(), m_layout->getMember("bg_sprite"));
}

void View::refreshUi() {
  Model* m = model();
  if (!m_layout || !m || !m->m_assistantData) return;
  // A redraw returns the side panel to its untapped state: both activation panels are hidden, the
  // hint is shown, and the exchange buttons stay hidden until the next tap.
  for (const char* panel : {"actived_node", "unActive_node"}) {
    if (auto n = m_layout->getMember(panel)) n->setVisible(false);
  }
  if (auto n = m_layout->getMember("no_selected_pos_node")) n->setVisible(true);
  f::drawPositions(ctx(), *m_layout, *m->m_assistantData, *ctx().config.getConfigTable("assistant_lv"));
  for (int n = 1; n <= f::kPositions; ++n) {
    if (auto e = m_layout->getMember("m_btn_exchange_node_" + std::to_string(n))) e->setVisible(false);
  }
  if (auto label = m_layout->getLabelTTF("zhandouli_lb"); label && ctx().game_data_util) {
    // The total is rounded down before it becomes text, so 1234.7 shows as 1234.
    label->setString(engine::loose::numberText(std::floor(static_cast<double>(ctx().game_data_util->getTotalCombat()))));
    if (engine::Node* box = label->getParent()) {
      box->setVisible(true);
      f::playCombatEffect(ctx(), box);
    }
  }
  updateChainView();
}

bool View::onTouch(engine::TouchEvent e, engine::Vec2 world) {
  Model* m = model();
  auto layer = m_layout ? m_layout->getLayer("formation_layer") : nullptr;
  if (!m || !layer || !m->m_assistantData) return false;
  const json& list = *m->m_assistantData;
  switch (e) {
    case engine::TouchEvent::Began:
      // Drops a figure left over from a touch that never reached its end, so two are never on the
      // layer.
      if (dragCopy_) dragCopy_->removeFromParent();
      dragCopy_.reset();
      // Cleared before the hit test, so a touch that begins outside the layer leaves no old start
      // position behind.
      moved_ = false;
      start_.reset();
      if (!f::nodeHolds(layer, world)) return false;
      startPoint_ = world;
      start_ = f::positionAt(*m_layout, world);
      // A position without a card gets no figure. It can still be tapped, but a drag from it swaps
      // nothing, because the end of the touch requires dragCopy_.
      if (start_ && f::holdsCard(list, *start_)) {
        auto node = m_layout->getMember("formation_pos_" + std::to_string(*start_));
        // The figure sits in a holder of its own: a figure moves the tagged siblings in its
        // parent along with its body, and the position nodes beside it are tagged 1..9.
        if (auto figure = f::cardFigure(ctx(), f::entryAt(list, *start_), node->getContentSize())) {
          dragCopy_ = engine::Node::create();
          // The holder is a child of the layer and not of the position, so the position's origin
          // goes through world coordinates into the layer's space.
          dragCopy_->setPosition(layer->convertToNodeSpace(node->convertToWorldSpace({0, 0})));
          dragCopy_->addChild(figure);
          // Hidden at first, so a plain tap does not show a second figure.
          dragCopy_->setVisible(false);
          layer->addChild(dragCopy_, kDragZ);
        }
      }
      ctx().game_sound.playSound(GameSound::effect().at("click_common"));
      return true;
    case engine::TouchEvent::Moved:
      // Once set, moved_ stays set until the next touch begins: a finger that goes 40 points away
      // and comes back is still dragging, not tapping.
      if (f::pastDragDistance(startPoint_, world, f::kAssistantDragDistance)) moved_ = true;
      if (moved_) {
        if (dragCopy_) f::moveDragCopy(*dragCopy_, *layer, world);
        f::markDropTarget(*m_layout, f::positionAt(*m_layout, world), start_);
      }
      return true;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      if (!moved_ && start_) {
        tapPosition(*start_);
      } else if (moved_ && dragCopy_ && start_) {
        // A drop outside the positions finds no target and leaves the list as it is.
        if (std::optional<int> q = f::positionAt(*m_layout, world)) {
          // The target's mark goes off before the checks, so it disappears for a refused drop and
          // for a drop on the start position too.
          if (auto s = m_layout->getMember("m_sprite_selected_" + std::to_string(*q))) s->setVisible(false);
          if (*q != *start_) {
            // Both ends are checked, because a swap writes to both entries and would otherwise
            // move a locked one.
            if (f::isLocked(list, *start_) || f::isLocked(list, *q)) {
              f::tipByKey(ctx(), "m_assistant_pos_no_open");
            } else {
              GameData& store = *ctx().game_data;
              store.exchangeAssistantDataByTwoPos(*start_, *q);
              // The list is copied, cut to its first nine entries and stored as a new table;
              // twelve entries would lose the last three. The model must then fetch its pointer
              // again, or it would go on drawing the old table.
              json copy = *store.getAssistant();
              if (copy.size() > 9) copy.erase(copy.begin() + 9, copy.end());
              store.setAssistantData(std::make_shared<json>(std::move(copy)));
              m->m_assistantData = store.getAssistant();
              const json& levels = *ctx().config.getConfigTable("assistant_lv");
              // Two positions are enough here. The chain list is built from the line-up team,
              // which a swap of assistants does not touch.
              f::drawPosition(ctx(), *m_layout, *m->m_assistantData, levels, *start_);
              f::drawPosition(ctx(), *m_layout, *m->m_assistantData, levels, *q);
            }
          }
        }
      }
      // Reached after a tap, a swap and a refusal alike, so no figure or start position carries
      // over into the next touch.
      if (dragCopy_) dragCopy_->removeFromParent();
      dragCopy_.reset();
      start_.reset();
      return true;
  }
  return true;
}

void View::tapPosition(int p) {
  Model* m = model();
  const json& list = *m->m_assistantData;
  // Each pass also switches off the positions other than p, so one position at most is marked and
  // has a working exchange button.
  for (int n = 1; n <= f::kPositions; ++n) {
    const std::string k = std::to_string(n);
    if (auto s = m_layout->getMember("m_sprite_selected_" + k)) s->setVisible(n == p);
    if (auto e = m_layout->getMember("m_btn_exchange_node_" + k)) e->setVisible(n == p);
    if (auto b = m_layout->getControlButton("m_btn_exchange_" + k)) b->setEnabled(n == p);
  }
  // The button reads "replace" over a card and "put in line-up" over an empty open position. A
  // locked position matches neither test and keeps its text.
  if (auto label = m_layout->getLabelTTF("btn_exchange_label_" + std::to_string(p))) {
    if (f::holdsCard(list, p)) label->setString("替 换");
    if (f::isEmptyOpen(list, p)) label->setString("上 阵");
  }
  // Stored for locked positions as well; the activate button sends this value later, and
  // "btn_active" therefore checks the lock itself.
  m_selPos = p;
  updateAssisActiveUI(p);
}

void View::updateAssisActiveUI(int p) {
  AppContext& cx = ctx();
  Model* m = model();
  const json& row = field(*cx.config.getConfigTable("cheer_new"), std::to_string(p));
  std::string bonus;
  const json& ability = field(row, "ability");
  // The bonus comes from the first [property, amount] pair. An amount of 5 gives the property's
  // name, " +5" and its unit. A malformed pair or an unknown property leaves the text empty.
  if (ability.is_array() && !ability.empty() && ability[0].is_array() && ability[0].size() >= 2) {
    if (auto prop = game_config::COMM_PROPERTY_TABLE.find(engine::loose::wholeNumber(num(ability[0][0])))) {
      bonus = std::string(prop->name) + " +" + idText(ability[0][1]).value_or("") + std::string(prop->unit);
    }
  }
  auto show = [this](const char* name, bool v) {
    if (auto n = m_layout->getMember(name)) n->setVisible(v);
  };
  show("no_selected_pos_node", false);
  // A locked position is treated as inactive whatever its flag says, so the player gets the tip
  // and still sees the requirements.
  const bool locked = f::isLocked(*m->m_assistantData, p);
  if (locked) f::tipByKey(cx, "m_assistant_pos_no_open");
  const json& flags = *cx.game_data->getAssisActiveData();
  // Flags are stored from index 0, so position 4 reads flags[3]. A list too short for p means
  // inactive, and only a JSON true counts; the number 1 does not.
  const bool active = !locked && flags.is_array() && p <= static_cast<int>(flags.size()) && flags[p - 1] == true;
  show("actived_node", active);
  show("unActive_node", !active);
  // The level and material fields below belong to the inactive panel, so an active position is
  // finished here.
  if (active) {
    if (auto l = m_layout->getLabelTTF("actived_property_label")) l->setString(bonus);
    return;
  }
  if (auto l = m_layout->getLabelTTF("unActive_property_label")) l->setString(bonus);
  if (auto l = m_layout->getLabelTTF("unActive_need_level")) l->setString(idText(field(row, "activation_level")).value_or(""));
  const json& material = field(row, "material");
  if (!material.is_array() || material.empty()) return;
  // The third element of the first material entry is the amount: [a, b, 200] shows 200, and a
  // shorter entry shows nothing.
  if (auto l = m_layout->getLabelTTF("unActive_need_material_count")) {
    l->setString(material[0].is_array() && material[0].size() >= 3 ? idText(material[0][2]).value_or("") : "");
  }
  auto holder = m_layout->getMember("unActive_need_material_icon");
  if (!holder || !cx.game_util) return;
  // The old icon goes before the lookup, so a failed lookup leaves the holder without an icon
  // instead of with another position's material.
  holder->removeChildByTag(kRewardIconTag);
  if (auto reward = cx.game_util->getRewardByItemTable(material[0]); reward && reward->icon) {
    reward->icon->setScale(0.2f);
    reward->icon->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    holder->addChild(reward->icon, 0, kRewardIconTag);
  }
}

std::vector<std::string> View::chainMembers() const {
  std::vector<std::pair<double, std::string>> members;
  const json& team = *ctx().game_data->getTeamData();
  for (int p = 1; p <= f::kPositions; ++p) {
    if (!f::holdsCard(team, p)) continue;
    // An id the store cannot resolve is left out of the list. A card without a readable c_id stays
    // in and sorts as 0.
    CardEntry c = ctx().game_data->getCardDataById(f::entryAt(team, p));
    if (c) members.emplace_back(num(field(*c.card, "c_id")), f::entryAt(team, p));
  }
  // The stable sort keeps position order among equal c_ids: c_ids 30, 10, 10 at positions 1, 2, 3
  // come out as positions 2, 3, 1.
  std::stable_sort(members.begin(), members.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [cid, id] : members) out.push_back(id);
  return out;
}

void View::updateChainView() {
  if (auto scroll = m_layout->getScrollView("scroll_view")) f::fillChainList(ctx(), *scroll, chainMembers());
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v || !ctx().game_data) return;
  if (auto tag = msg.number(); tag && *tag >= 101 && *tag <= 109) {
    // The tag carries the position: 104 becomes "exchange_msg" with posIndex 4.
    updateMsg("exchange_msg", {{"posIndex", *tag - 100}});
  } else if (msg == kTagBack) {
    updateMsg("back");
  } else if (msg == kTagActivate) {
    // Without a selection the object is empty, so posIndex later reads as 0 and fails the range
    // check in "btn_active".
    updateMsg("btn_active", v->m_selPos ? json{{"posIndex", *v->m_selPos}} : json::object());
  } else if (msg == "back") {
    // The parent is told to go back from the save's callback, not at once. The weak pointer covers
    // a screen that closes while the save is under way.
    std::weak_ptr<controlBase> weak = weak_from_this();
    f::saveList(*m_model, f::ListKind::assistants, [weak] {
      ControlPtr c = weak.lock();
      if (c && !c->isDestroyed()) c->updateMsg("callback_to_goback", json::object(), "parent");
    });
  } else if (msg == "exchange_msg") {
    const int p = engine::loose::wholeInt(num(field(data, "posIndex")));
    if (f::isLocked(*m->m_assistantData, p)) {
      f::tipByKey(ctx(), "m_assistant_pos_no_open");
    } else {
      openView("game_formation.formation_assistant_select_pop", makeParams({{"posIndex", p}}));
    }
  } else if (msg == "pop_msg_alignmentpop") {
    // Fetched before the redraw, because refreshUi draws from the model's pointer and the store
    // may hold another table by now.
    m->m_assistantData = ctx().game_data->getAssistant();
    v->refreshUi();
    ChainDiff diff = f::chainCheck(ctx(), m->opened_chain_tab_before);
    if (!diff.empty()) openView("lianxie_trigger_pop", makeParams(f::chainPopParams(diff)));
  } else if (msg == "btn_active") {
    const int p = engine::loose::wholeInt(num(field(data, "posIndex")));
    if (p < 1 || p > f::kPositions) return;  // no position tapped yet: nothing to activate
    if (f::isLocked(*m->m_assistantData, p)) {
      f::tipByKey(ctx(), "unlocked_active");
      return;
    }
    auto url = urlForKey(ctx(), "cards_active_assistant");
    // Without an address for the key nothing is sent.
    if (!url) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(
        *url, {{"pos", p}},
        [weak](TablePtr reply) {
          ControlPtr c = weak.lock();
          // An empty reply or a closed screen ends here, so the success tip and the redraw need
          // both a reply and a living control.
          if (!reply || !c || c->isDestroyed()) return;
          f::tipByKey(c->ctx(), "pos_actived_success");
          if (auto view = std::dynamic_pointer_cast<View>(c->m_view)) view->refreshUi();
        },
        true, false);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_assistant
