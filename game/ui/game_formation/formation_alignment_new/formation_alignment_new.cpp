/*
 * Runs the line-up screen: it draws the positions, lets the player tap or drag cards between them,
 * and shows total combat, the leader and the battle master list. Touches go to `View::onTouch`,
 * which swaps two positions directly in the game data or sends a tap to the control as a message.
 * The control opens the other screens, saving the line-up first on the paths that need it, and
 * redraws through `refreshUi` when they report back. The last combat total shown is kept in the
 * app context, so a change can be shown across visits. Guide rules run after drawing, or are put
 * off until a result pop ends.
 */
#include "game/ui/game_formation/formation_alignment_new/formation_alignment_new.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/number_labels.h"
#include "host/ui/table_view.h"

namespace game::ui::game_formation_formation_alignment_new {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;
using game_config::ATTTRI_CONFIG;
using game_config::CARD_STAR_ICON_TABLE;
using game_config::HERO_QUALITY_COLOR_TABLE;

namespace {

// Z-order of the dragged figure within the formation layer.
constexpr int kDragFigureZ = 100;
constexpr engine::Color3B kGrey{125, 125, 125};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

double num(const json& v) { return toNumber(v).value_or(0); }

// Accepts a null node, because a layout lookup may find nothing and callers pass the result
// straight on.
template <class T>
void setColour(const std::shared_ptr<T>& node, engine::Color3B c) {
  if (node) node->setColor(c);
}

}  // namespace

void Model::onEnter() {
  if (!ctx().game_data) return;
  m_teamData = ctx().game_data->getTeamData();
  // Snapshot of the chains open on entry; `afterPick` compares against it to find newly opened
  // ones.
  if (ctx().game_util) opened_chain_tab_before = ctx().game_util->getTeamOpenedChainIdTable();
}

// Null when the control is gone or holds another model type, so callers test the result.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_alignment_new.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  if (Model* m = model(); m && m->m_teamData) {
    f::drawPositions(ctx(), *m_layout, *m->m_teamData, *ctx().config.getConfigTable("position_lv"), true);
  }
  if (auto layer = m_layout->getLayer("formation_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("line-up touch",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                                // A touch that arrives after the view has gone is
                                                // answered with false.
                                                return self && self->onTouch(static_cast<int>(e), {x, y});
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
  game_comm_ani::doflashAction(m_layout->getMember("bg_breath").get(), 1);
  // The guide resolves targets later, so it holds the layout weakly and answers null once the
  // layout is gone.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  m_guide = f::FormationGuide::make([layout](std::string_view target) -> engine::NodePtr {
    auto l = layout.lock();
    if (!l) return nullptr;
    // A target that names a position gives its number, so 3 becomes "formation_pos_3"; 0 means the
    // target is the name of a layout member itself.
    if (int n = f::guidePosition(target)) return l->getMember("formation_pos_" + std::to_string(n));
    return l->getMember(std::string(target));
  });
}

void View::checkGuide() {
  if (m_guide) guide::runGuideRule(ctx(), kViewName, m_guide);
}

void View::onEnter() {
  setPriority(-3);
  auto& frames = ctx().engine.frames;
  // The atlases are loaded before `refreshUi`, which sets sprites by frame name.
  frames.addSpriteFramesWithFile("public_res/public_res.plist");
  frames.addSpriteFramesWithFile("battleover/battle_over.plist");
  frames.addSpriteFramesWithFile("chat_resource/chat_resource.plist");
  refreshUi();
  if (m_layout) f::addBackgroundLight(ctx(), m_layout->getMember("bg_sprite"));
  // Comes last so that the guide finds the positions already drawn.
  checkGuide();
}

// One gesture lives in four fields: `start_` is where it began, `touched_` the position pressed,
// `dragging_` whether it has moved far enough to be a drag, and `dragFigure_` the copy that
// follows the finger. Began resets them, Moved may turn the tap into a drag, and the end acts on
// them and clears them again.
bool View::onTouch(int event, engine::Vec2 world) {
  if (!m_layout) return false;
  auto layer = m_layout->getLayer("formation_layer");
  Model* m = model();
  if (!layer || !m || !m->m_teamData) return false;
  const json& team = *m->m_teamData;
  switch (static_cast<engine::TouchEvent>(event)) {
    case engine::TouchEvent::Began: {
      // Clears what an earlier gesture may have left, so that two copies never lie on the layer.
      if (dragFigure_) dragFigure_->removeFromParent();
      dragFigure_.reset();
      dragging_ = false;
      touched_.reset();
      // A press outside the layer is not claimed.
      if (!f::nodeHolds(layer, world)) return false;
      start_ = world;
      touched_ = f::positionAt(*m_layout, world);
      // An empty position is remembered too, so it can be tapped, but it gets no figure and
      // therefore cannot be dragged.
      if (touched_ && f::holdsCard(team, *touched_)) {
        auto node = m_layout->getMember("formation_pos_" + std::to_string(*touched_));
        // The figure sits in a holder of its own: a figure moves the tagged siblings in its
        // parent along with its body, and the position nodes beside it are tagged 1..9.
        if (auto figure = f::cardFigure(ctx(), f::entryAt(team, *touched_), node->getContentSize())) {
          dragFigure_ = engine::Node::create();
          // The figure is a child of the layer, not of the position, so the position's origin is
          // converted through world space to make the copy start exactly over it.
          dragFigure_->setPosition(layer->convertToNodeSpace(node->convertToWorldSpace({0, 0})));
          dragFigure_->addChild(figure);
          // Hidden at first, so a plain tap does not show a second card.
          dragFigure_->setVisible(false);
          layer->addChild(dragFigure_, kDragFigureZ);
        }
      }
      ctx().game_sound.playSound(GameSound::effect().at("click_common"));
      return true;
    }
    case engine::TouchEvent::Moved: {
      // Once set, the flag stays set for the gesture: moving back to the start does not turn a
      // drag into a tap.
      if (f::pastDragDistance(start_, world, f::kLineUpDragDistance)) dragging_ = true;
      if (dragging_ && dragFigure_) {
        f::moveDragCopy(*dragFigure_, *layer, world);
        // The drop target may be no position at all, when the finger is between or outside them.
        f::markDropTarget(*m_layout, f::positionAt(*m_layout, world), touched_);
      }
      return true;
    }
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled: {
      if (!dragging_ && touched_) {
        tapPosition(*touched_);
      } else if (dragging_ && dragFigure_ && touched_) {
        // A drop outside all positions changes nothing; a drop on the starting position only
        // clears its mark.
        if (std::optional<int> target = f::positionAt(*m_layout, world)) {
          if (auto s = m_layout->getMember("m_sprite_selected_" + std::to_string(*target))) s->setVisible(false);
          if (*target != *touched_) {
            // The rule check comes before the exchange, so a refused swap leaves the team
            // untouched and only shows the reason.
            const f::Refusal r = f::lineUpSwapCheck(team, *touched_, *target);
            if (r != f::Refusal::none) {
              f::tipByKey(ctx(), f::refusalKey(r));
            } else {
              // Nothing is saved here; the control calls `saveList` later, for instance before
              // going back or opening the leader choice.
              ctx().game_data->exchangeTeamDataByTwoPos(*touched_, *target);
              const json& levels = *ctx().config.getConfigTable("position_lv");
              // Only the two positions involved have changed, so the rest of the line-up is not
              // redrawn.
              f::drawPosition(ctx(), *m_layout, *m->m_teamData, levels, *touched_, true);
              f::drawPosition(ctx(), *m_layout, *m->m_teamData, levels, *target, true);
            }
          }
        }
      }
      // Runs for every outcome, swap, refusal or tap, so the copy never stays on the layer.
      if (dragFigure_) dragFigure_->removeFromParent();
      dragFigure_.reset();
      touched_.reset();
      dragging_ = false;
      return true;
    }
  }
  return true;
}

// A locked position only gives a tip. Any other number is passed on, filled or empty, and the
// control picks the screen to open.
void View::tapPosition(int n) {
  Model* m = model();
  if (!m || !m->m_teamData) return;
  if (f::isLocked(*m->m_teamData, n)) {
    f::tipByKey(ctx(), "m_team_pos_no_open");
    return;
  }
  updateMsg("formation_alignment_pop", {{"posIndex", n}});
}

// Redraws everything that depends on the team. It is called on entering and whenever a pop reports
// a change, so it must be able to run repeatedly.
void View::refreshUi() {
  Model* m = model();
  if (!m_layout || !m || !m->m_teamData || !ctx().game_data_util) return;
  f::drawPositions(ctx(), *m_layout, *m->m_teamData, *ctx().config.getConfigTable("position_lv"), true);

  // Rounded down before it is shown and compared: 5200.7 counts as 5200, so a change in the
  // fraction alone starts no effect.
  const double total = std::floor(static_cast<double>(ctx().game_data_util->getTotalCombat()));
  auto label = m_layout->getLabelTTF("zhandouli_lb");
  if (label) {
    // Stops a roll still running from an earlier change, which would otherwise keep writing over
    // the new text.
    label->stopAllActions();
    label->setString(engine::loose::numberText(total));
    if (engine::Node* box = label->getParent()) {
      // Also brings back the box that "select_leader" hides before opening its pop.
      box->setVisible(true);
      f::playCombatEffect(ctx(), box);
    }
  }
  updateLeaderUi();
  updateMasterList();

  // A reference into the app context, where 0 means that no total has been shown yet. The first
  // total is stored silently; if 5000 is stored and the total is now 5200, the change is played
  // and 5200 is stored.
  double& shown = ctx().formation_combat_value;
  if (shown == 0) {
    shown = total;
  } else if (shown != total) {
    showCombatChange(shown, total);
    shown = total;
  }
}

// Rolls the label from the old total to the new one and shows an arrow and the difference beside
// it for the length of the roll.
void View::showCombatChange(double from, double to) {
  auto label = m_layout->getLabelTTF("zhandouli_lb");
  auto arrow = m_layout->getSprite("zhandouli_change_sprite");
  auto diff = m_layout->getLabelTTF("zhandouli_diff_num");
  if (!label) return;
  label->runAction(host::CustomWidgt::create(kCombatRollSeconds, from, to));
  // Right edge of the label whatever its anchor: at x 100, width 80 and anchor 0.5 it is 100 + 80
  // * 0.5 = 140.
  const float right = label->getPositionX() + label->getContentSize().width * (1 - label->getAnchorPoint().x);
  if (arrow) {
    // Puts the arrow's left edge on that point: a width of 20 with anchor 0.5 gives x 150.
    arrow->setPositionX(right + arrow->getContentSize().width * arrow->getAnchorPoint().x);
    ctx().res_util.setDisplayFrame(arrow.get(), to < from ? "jiesuan_pvp_icon_paiming_down.png"
                                                           : "jiesuan_pvp_icon_paiming_up.png");
  }
  if (diff) {
    // Start of the space after the arrow, 160 in the same example; without an arrow the number
    // follows the label directly.
    const float afterArrow = arrow ? arrow->getPositionX() + arrow->getContentSize().width * (1 - arrow->getAnchorPoint().x) : right;
    diff->setPositionX(afterArrow + diff->getContentSize().width * diff->getAnchorPoint().x);
    // Shown without a sign, since arrow and colour give the direction: 5200 to 5000 reads "200" in
    // red with the down arrow.
    diff->setString(engine::loose::numberText(std::abs(to - from)));
    diff->setColor(to < from ? engine::Color3B{255, 0, 0} : kGreen);
  }
  for (const engine::NodePtr& n : {engine::NodePtr(arrow), engine::NodePtr(diff)}) {
    if (!n) continue;
    n->setVisible(true);
    // A pending hide from an earlier change would otherwise cut this one short.
    n->stopAllActions();
    n->runAction(engine::Sequence::create({engine::DelayTime::create(kCombatRollSeconds), engine::Hide::create()}));
  }
}

// Switches two pairs of nodes, one for the leader and one for the leader's skill; in each pair
// either the filled node or its placeholder is shown.
void View::updateLeaderUi() {
  AppContext& cx = ctx();
  auto show = [this](const char* name, bool v) {
    if (auto n = m_layout->getMember(name)) n->setVisible(v);
  };
  std::optional<std::pair<std::string, int>> leader = cx.game_data->getTeamLeaderId();
  CardEntry card = leader ? cx.game_data->getCardDataById(leader->first) : CardEntry{};
  // No leader chosen, or a leader whose card or detail row is not found, shows both placeholders.
  if (!card || !card.detail) {
    show("node_no_selected_leader", true);
    show("node_skill_no_selected", true);
    show("node_selected_leader", false);
    show("node_skill_selected", false);
    return;
  }
  show("node_selected_leader", true);
  show("node_no_selected_leader", false);
  if (auto icon = m_layout->getSprite("leader_header_icon")) {
    cx.res_util.setTexture(icon.get(), "card/card_" + idText(field(*card.detail, "img")).value_or("") + ".png");
  }
  if (auto name = m_layout->getLabelTTF("leader_name")) {
    name->setString(card.info ? idText(field(*card.info, "name")).value_or("") : "");
    if (auto row = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(*card.detail, "quality"))))) {
      name->setColor(row->color);
    }
  }
  // A missing skill and the id "0" both mean that the leader has none; the leader is then still
  // shown, with only the skill placeholder.
  const std::string skill = idText(field(*card.detail, "leader_skill")).value_or("0");
  const bool hasSkill = !skill.empty() && skill != "0";
  show("node_skill_selected", hasSkill);
  show("node_skill_no_selected", !hasSkill);
  if (!hasSkill) return;
  const json& row = field(*cx.config.getConfigTable("leader_skill"), skill);
  if (auto icon = m_layout->getSprite("leader_skill_icon")) {
    cx.res_util.setDisplayFrame(icon.get(), idText(field(row, "skill_icon")).value_or(""));
  }
  if (auto detail = m_layout->getLabelTTF("leader_skill_detail")) {
    detail->setString(idText(field(row, "skill_des")).value_or(""));
  }
}

std::vector<std::string> View::getBattleMasterId() const {
  return f::battleMasterListIds(*ctx().config.getConfigTable("battle_master"),
                                ctx().game_data_util->getBattleMasterAcheivement());
}

void View::updateMasterList() {
  auto holder = m_layout->getMember("m_list_view");
  if (!holder || !ctx().table_view_helper) return;
  // The list is rebuilt as a whole, because its cells work on copies of the ids and achievements
  // taken here and would not notice later changes.
  if (m_masterList) m_masterList->removeFromParent();
  m_masterIds = getBattleMasterId();
  const json achieved = ctx().game_data_util->getBattleMasterAcheivement();
  AppContext* cx = &ctx();
  auto ids = m_masterIds;
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.row = 3;
  p.column = 1;
  p.totalItem = static_cast<int>(ids.size());
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = 1;
  // The rows only inform, so a tap does nothing.
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  p.newCell = [cx, ids, achieved](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still holds the layout of the row it showed before.
    cell->removeAllChildren();
    auto layout = host::LayoutNode::create("ccb/ui_formation_battle_master_cell.ccbi");
    // An index outside the list gives an empty cell instead of reading past the ids.
    if (!layout || index < 0 || index >= static_cast<int>(ids.size())) return cell;
    cell->addChild(layout);
    const json& row = field(*cx->config.getConfigTable("battle_master"), ids[index]);
    const bool reached = GameUtilChains::idInTableById(ids[index], achieved).first;
    const double star = num(field(row, "star")), step = num(field(row, "step"));
    auto starNode = layout->getMember("star_node");
    auto starSprite = layout->getSprite("sprite_star");
    auto quality = layout->getLabelTTF("quality_label");
    auto stepLabel = layout->getLabelTTF("step_label");
    auto propName = layout->getLabelTTF("property_name_label");
    auto propValue = layout->getLabelTTF("property_value_label");
    const auto* qrow = HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(row, "quality"))));
    if (starNode) starNode->setVisible(star != 0);
    // Star and quality name exclude each other: a row with star 2 shows the star icon, one with
    // star 0 shows the quality name.
    if (quality) quality->setVisible(star == 0);
    if (star != 0 && starSprite) {
      if (auto srow = CARD_STAR_ICON_TABLE.find(engine::loose::wholeNumber(star))) {
        cx->res_util.setDisplayFrame(starSprite.get(), std::string(srow->img));
      }
      starSprite->setScale(0.8f);
    }
    if (quality && qrow) quality->setString(std::string(qrow->name));
    if (stepLabel) {
      stepLabel->setString("+" + engine::loose::numberText(step));
      stepLabel->setVisible(step != 0);
    }
    const json& ability = field(row, "ability");
    // Expects a list of pairs of attribute and value and shows the first pair only: [[1, 50]]
    // gives the name found for attribute 1 and "+50". With any other shape both labels keep the
    // layout's text.
    if (ability.is_array() && !ability.empty() && ability[0].is_array() && ability[0].size() >= 2) {
      const auto* names = ATTTRI_CONFIG.find(1);
      const auto* attr = names ? names->find(engine::loose::wholeNumber(num(ability[0][0]))) : nullptr;
      if (propName) propName->setString(attr ? std::string(attr->name) : "");
      if (propValue) propValue->setString("+" + idText(ability[0][1]).value_or(""));
    }
    // A reached row is shown in colour, with the quality name in its own colour or white if the
    // quality is unknown; an unreached row is grey throughout.
    if (reached) {
      setColour(quality, qrow ? qrow->color : kWhite);
      if (starSprite) starSprite->setColor(kWhite);
      setColour(stepLabel, kWhite);
      setColour(propName, kWhite);
      setColour(propValue, kGreen);
    } else {
      if (starSprite) starSprite->setColor(kGrey);
      for (auto& l : {quality, stepLabel, propName, propValue}) setColour(l, kGrey);
    }
    return cell;
  };
  m_masterList = cx->table_view_helper->create(p);
  holder->addChild(m_masterList);
}

// Both accessors give null when the object is missing or of another type, and the handlers below
// return early in that case.
Model* Control::model() const { return dynamic_cast<Model*>(m_model.get()); }
View* Control::view() const { return dynamic_cast<View*>(m_view.get()); }

// Handles a finished card choice: the team is fetched again and redrawn before the chains are
// compared with the snapshot taken on entry.
void Control::afterPick() {
  Model* m = model();
  View* v = view();
  if (!m || !v || !ctx().game_data) return;
  m->m_teamData = ctx().game_data->getTeamData();
  v->refreshUi();
  ChainDiff diff = f::chainCheck(ctx(), m->opened_chain_tab_before);
  m->opened_chain_tab_after = m->opened_chain_tab_before;
  // No new chain means no pop to wait for, so the guide may run at once.
  if (diff.empty()) {
    v->checkGuide();
    return;
  }
  // The guide dialog is closed before the chain pop opens, and the guide rule runs again only when
  // that pop calls "endFunc".
  updateMsg("close", nullptr, "guide/guide_dialog_pop");
  ScreenParamsPtr params = makeParams(f::chainPopParams(diff));
  params->callbacks.emplace("endFunc", guideCheckLater());
  openView("lianxie_trigger_pop", std::move(params));
}

ScreenCallback Control::guideCheckLater() {
  // The pop keeps this callback and may call it after the screen is gone, so it holds the control
  // weakly and also tests for destruction.
  std::weak_ptr<controlBase> weak = weak_from_this();
  return [weak](const json&) {
    ControlPtr c = weak.lock();
    if (!c || c->isDestroyed()) return;
    if (auto v = std::dynamic_pointer_cast<View>(c->m_view)) v->checkGuide();
  };
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  Model* m = model();
  View* v = view();
  if (!m || !v) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // For the callbacks of `saveList`, which may run after this screen has been closed; they do
  // nothing then.
  auto alive = [weak]() -> ControlPtr {
    ControlPtr c = weak.lock();
    return c && !c->isDestroyed() ? c : nullptr;
  };
  // Button tags are translated into named messages, so a button and a message sent from elsewhere
  // take the same path.
  if (msg == kTagClose) {
    updateMsg("back");
  } else if (msg == kTagLeader1 || msg == kTagLeader2) {
    updateMsg("select_leader");
  } else if (msg == "back") {
    // The parent is told to go back from inside the save callback, not before it.
    f::saveList(*m_model, f::ListKind::lineUp, [alive] {
      if (auto c = alive()) c->updateMsg("callback_to_goback", json::object(), "parent");
    });
  } else if (msg == "formation_alignment_pop") {
    const int n = engine::loose::wholeInt(num(field(data, "posIndex")));
    json params = {{"posIndex", n}, {"openType", "formation_alignment_new"}};
    // A filled position opens the summary once the line-up is saved, so that screen follows any
    // swaps made here. An empty one goes straight to the card choice without saving.
    if (m->m_teamData && f::holdsCard(*m->m_teamData, n)) {
      f::saveList(*m_model, f::ListKind::lineUp, [alive, params] {
        if (auto c = alive()) c->openView("game_formation.formation_summary", makeParams(params));
      });
    } else {
      openView("game_formation.formation_alignment_pop", makeParams(params));
    }
  } else if (msg == "pop_msg_alignmentpop") {
    // A card was chosen, which may open chains, so this takes the longer path through the chain
    // check.
    afterPick();
  } else if (msg == "pop_msg_summary") {
    // After the summary the team is fetched and redrawn without a chain check, and the guide runs
    // directly.
    m->m_teamData = ctx().game_data->getTeamData();
    v->refreshUi();
    v->checkGuide();
  } else if (msg == "select_leader") {
    f::saveList(*m_model, f::ListKind::lineUp, [alive] {
      ControlPtr c = alive();
      if (!c) return;
      if (auto view = std::dynamic_pointer_cast<View>(c->m_view); view && view->m_layout) {
        if (auto label = view->m_layout->getLabelTTF("zhandouli_lb"); label && label->getParent()) {
          // Hides the combat box while the leader is being chosen; the next `refreshUi` shows it
          // again.
          label->getParent()->setVisible(false);
        }
      }
      c->openView("game_formation.formation_leader_select_pop");
    });
  } else if (msg == "select_leader_msg") {
    const std::string type = idText(field(data, "msgType")).value_or("");
    v->refreshUi();
    // Only this type plays the success pop, and the guide waits for its end; other types just
    // redraw.
    if (type == "request") {
      updateMsg("close", nullptr, "guide/guide_dialog_pop");
      ScreenParamsPtr params = makeParams({{"leader_card_id", field(data, "leaderId")}});
      params->callbacks.emplace("endFunc", guideCheckLater());
      openView("game_formation.formation_leader_success_anim_pop", std::move(params));
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_alignment_new
