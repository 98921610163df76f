// The three tabs of the older hero detail scene: character (chains and skills), level-up
// (feeding items, the live level-up's feed machine) and step-up (the live step-up's slots shown
// in this layout's frames).
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scheduler.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/guide/game_guide_controller.h"
#include "game/heroes/hero_screen_support.h"
#include "game/heroes/level_up_rules.h"
#include "game/heroes/step_up_materials.h"
#include "game/old_screens/skill_slots.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/hero/hero_info_scene/hero_info_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"

namespace game::ui::hero_hero_info_scene {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// Reads anything that is not a number as 0, so a missing field and a stored 0 look the same to the
// callers; redraw, for one, treats a card without `step_max` like one with `step_max` 0.
double num(const json& v) { return toNumber(v).value_or(0); }
// Gives "" where there is no id text. Callers test for the empty string before they use the result
// as a frame, a name or a card id.
std::string text(const json& v) { return idText(v).value_or(""); }


// The card_base_node of this scene: layout "ccb/ui_hero_function_<index>_new.ccbi", tag
// index + 300, centred, alone in its container.
class CardBaseNode : public TabNode {
 public:
  using TabNode::TabNode;

 protected:
  TabNodeLayout layout() const override {
    TabNodeLayout l;
    l.file = "ccb/ui_hero_function_" + std::to_string(m_index) + "_new.ccbi";
    l.tag = m_index + 300;
    return l;
  }
  // Null when the control is gone or is of another type, so model() and card() also come back
  // empty and the tab's methods return early.
  heroInfoSceneControl* scene() const { return dynamic_cast<heroInfoSceneControl*>(control().get()); }
  heroInfoSceneModel* model() const {
    auto* c = scene();
    return c ? c->model() : nullptr;
  }
  AppContext* ctx() const {
    auto c = control();
    return c ? &c->ctx() : nullptr;
  }
  // Looked up afresh at each call, by the id the model holds at that moment. The tabs keep no card
  // entry between events, so a level or step changed by a reply shows at the next redraw. Without
  // a context, model or game data the entry is empty and tests false.
  CardEntry card() const {
    AppContext* cx = ctx();
    heroInfoSceneModel* m = model();
    return cx && m && cx->game_data ? cx->game_data->getCardDataById(m->m_selHeroId) : CardEntry{};
  }
  // Drops the message when the control has gone or been destroyed, since a touch can still end
  // after the scene has closed.
  void send(const std::string& msg, json data = nullptr) {
    if (auto c = control(); c && !c->isDestroyed()) c->updateMsg(msg, std::move(data));
  }
  bool holds(const engine::NodePtr& n, engine::Vec2 world) const { return formation::nodeHolds(n, world); }
};

// ---- Character tab (101) -------------------------------------------------------------------

class CardCharacter : public CardBaseNode {
 public:
  // The index picks both the layout and the tag: 1 gives "ccb/ui_hero_function_1_new.ccbi" and
  // 301. The level-up and step-up tabs pass 2 and 3 in the same way.
  CardCharacter(std::weak_ptr<controlBase> c) : CardBaseNode(std::move(c), 1) {}

 protected:
  void onCreate(const engine::NodePtr&) override {
    auto layer = std::dynamic_pointer_cast<engine::Layer>(m_ccb_node->getMember("skill_layer"));
    if (!layer) return;
    // The handler holds the tab weakly: the layer belongs to the tab's own layout, and a strong
    // pointer would make a cycle that keeps both alive.
    std::weak_ptr<TabNode> weak = weak_from_this();
    layer->registerScriptTouchHandler(guarded("old hero skill touch",
                                              [weak](engine::TouchEvent e, float x, float y) {
                                                auto self = std::dynamic_pointer_cast<CardCharacter>(weak.lock());
                                                if (!self || !self->m_ccb_node) return false;
                                                // Began has to answer true for the touch to be
                                                // claimed; the work is done at Ended, where the
                                                // release point decides which skill was hit.
                                                if (e == engine::TouchEvent::Began) return true;
                                                if (e == engine::TouchEvent::Ended) self->touchEnded({x, y});
                                                return true;
                                              }),
                                      false, game_config::GLOBAL_TOUCH_PRIORITY, false);
    layer->setTouchEnabled(true);
  }

  void onUpdateContent(const json&, std::string_view) override {
    AppContext* cx = ctx();
    CardEntry c = card();
    if (!cx || !c || !c.detail) return;
    cx->engine.frames.addSpriteFramesWithFile("ccbResources/skill_icon/skill_icon.plist");
    fillChains(*cx, c);
    const json& skills = *cx->config.getConfigTable("skill_detail");
    // A slot with nothing to show hides its node and is left there. touchEnded relies on this: it
    // skips hidden nodes, so an empty slot cannot be tapped.
    for (int i = 1; i <= 3; ++i) {
      const std::string k = std::to_string(i);
      const auto shown = old_screens::shownSkill(formation::SkillSlot::read(*c.detail, i));
      auto node = m_ccb_node->getMember("skill_node_" + k);
      if (node) node->setVisible(shown.has_value());
      if (!shown) continue;
      const json& row = field(skills, shown->id);
      const engine::Color3B tint = shown->tint;
      auto icon = m_ccb_node->getSprite("skill_sprite_" + k);
      const std::string frame = text(field(row, "skill_icon"));
      // An icon frame that is not loaded leaves the picture as it was, while the tint and the name
      // below still follow the skill.
      if (icon && cx->engine.frames.hasSpriteFrame(frame)) cx->res_util.setDisplayFrame(icon.get(), frame);
      if (icon) icon->setColor(tint);
      if (auto l = m_ccb_node->getLabelTTF("skill_name_label_" + k)) {
        l->setString(text(field(row, "skill_name")));
        l->setColor(tint);
      }
    }
    // The base attack: an id or a slot list, read by the one rule.
    const formation::SkillSlot base = formation::SkillSlot::readBaseAttack(*c.detail);
    // Slot 0 has no tint and is never hidden: with an empty base attack, or a row without a name
    // or a loaded icon, the layout keeps what it already shows.
    if (!base.empty) {
      const json& row = field(skills, base.shown());
      const std::string name = text(field(row, "skill_name"));
      if (auto l = m_ccb_node->getLabelTTF("skill_name_label_0"); l && !name.empty()) l->setString(name);
      const std::string frame = text(field(row, "skill_icon"));
      if (auto icon = m_ccb_node->getSprite("skill_sprite_0"); icon && !frame.empty() && cx->engine.frames.hasSpriteFrame(frame)) {
        cx->res_util.setDisplayFrame(icon.get(), frame);
      }
    }
  }

 private:
  // Stacks one label per chain from the bottom up: the first sits at y 0 and each next one starts
  // at the height reached so far, so the last entry ends topmost. A label that could not be made
  // adds no height and leaves no gap.
  void fillChains(AppContext& cx, const CardEntry& c) {
    auto view = m_ccb_node->getScrollView("chain_scroll_view");
    if (!view || !cx.game_util) return;
    view->getContainer()->removeAllChildrenWithCleanup(true);
    const auto chains = cx.game_util->cardChainByCfg(c.info, text(field(*c.card, "id")));
    const engine::Size visible = view->getContentSize();
    float height = 0;
    for (const auto& entry : chains) {
      RichLabelParams p;
      p.text = entry.detail;
      p.fontSize = 17;
      // The width is fixed and the height left at 0, so a long text wraps and the label reports
      // the height it needs, which the stacking adds up.
      p.dimensions = engine::Size{visible.width, 0};
      p.textAlignment = engine::TextHAlignment::Left;
      p.color = engine::Color3B{151, 202, 231};
      auto label = cx.game_util->createRichLabelTTF(p);
      if (!label) continue;
      label->setAnchorPoint({0, 0});
      label->setPosition(0, height);
      view->getContainer()->addChild(label);
      height += label->getContentSize().height;
    }
    if (chains.empty()) return;
    view->setContainerSize({visible.width, height});
    // Lines the top of the content up with the top of the view. With a view 200 high and 500 of
    // text the offset is -300; with 120 of text it is 80, which lifts the short list to the top.
    view->setContentOffset({0, visible.height - height});
  }

  // Reads the slot again from the card at the moment of release, not from what was drawn. The
  // search ends at the first visible node under the point, even if that skill has no message to
  // send.
  void touchEnded(engine::Vec2 at) {
    CardEntry c = card();
    if (!c || !c.detail) return;
    for (int i = 1; i <= 3; ++i) {
      auto node = m_ccb_node->getMember("skill_node_" + std::to_string(i));
      if (!node || !node->isVisible() || !holds(node, at)) continue;
      if (auto message = old_screens::skillPopMessage(formation::SkillSlot::read(*c.detail, i),
                                                      old_screens::SkillTouchScreen::heroCharacterTab)) {
        send(message->first, message->second);
      }
      return;
    }
  }
};

// ---- Level-up tab (102) --------------------------------------------------------------------

class CardStrengthen : public CardBaseNode {
 public:
  CardStrengthen(std::weak_ptr<controlBase> c) : CardBaseNode(std::move(c), 2) {}
  // Repeats the cancel of onDestroy for a tab that is freed without it. After onDestroy the id is
  // already 0 and this does nothing.
  ~CardStrengthen() override { cancelFeedTimer(); }

 protected:
  void onCreate(const engine::NodePtr&) override {
    // Sets the hold counts, preview and bar before touch is registered, so the first press already
    // finds the card's level and the item counts.
    reset();
    registerTouch();
    AppContext* cx = ctx();
    if (!cx) return;
    std::weak_ptr<TabNode> weak = weak_from_this();
    // The guide is asked for 1.5 seconds after the tab is built. The callback locks a weak
    // pointer, so a tab left before then is not touched.
    performWithDelay(*m_ccb_node, [weak]() {
      if (auto self = std::dynamic_pointer_cast<CardStrengthen>(weak.lock())) self->checkGuide();
    }, 1.5f);
  }

  // The counts must be reloaded before reset, because reset hands the model's materials to the
  // hold. Any update, whatever its kind, therefore throws the preview away and starts again from
  // the card's recorded level and experience.
  void onUpdateContent(const json&, std::string_view) override {
    if (heroInfoSceneModel* m = model()) m->initLevelMaterials();
    reset();
  }

  // The feed timer goes with the tab: nothing is fed into a layout that is gone.
  void onDestroy() override { cancelFeedTimer(); }

  bool btnPressed(int tag) override {
    if (tag != 1042) return true;
    // These are the counts the labels show, so what is left after feeding and not what was fed:
    // with 10 of an item and 3 fed, 7 is sent. `startlv` is the card's level at the last reset,
    // not the previewed one.
    const auto& shown = m_hold.shownCounts();
    send("ensure_strengthen", {{"params", json::array({shown[0], shown[1], shown[2], shown[3]})}, {"startlv", m_baseLevel}});
    return true;
  }

 public:
  double previewLevel() const { return m_lv; }
  double previewExp() const { return m_exp; }
  const h::FeedHold& hold() const { return m_hold; }
  engine::TimerId feedTimer() const { return m_timer; }

 private:
  // Gives 0 without game data. Since touchBegan refuses a press once the preview is at or above
  // this level, nothing can be fed in that case.
  double playerLevel() const {
    AppContext* cx = ctx();
    return cx && cx->game_data ? num(cx->game_data->getUserStatusDataByKey("level")) : 0;
  }
  // The experience needed at `level` for this card, or 0 when there is no card. It takes the level
  // as an argument because the feeding asks for each level it passes, not just the card's own.
  double requirement(double level) const {
    CardEntry c = card();
    return c && c.detail ? h::cardLevelRequirement(*ctx(), *c.detail, level) : 0;
  }

  // Returns the tab to the card as recorded. The timer is stopped first, so no tick can feed into
  // the counts being replaced, and that happens even when a missing card or model ends the method
  // early.
  void reset() {
    cancelFeedTimer();
    heroInfoSceneModel* m = model();
    CardEntry c = card();
    if (!m || !c || !m_ccb_node) return;
    m_hold.reset(m->materials);
    // Both levels start equal. From here feeding raises only m_lv, while m_baseLevel stays as the
    // level the request reports.
    m_baseLevel = m_lv = num(field(*c.card, "level"));
    m_exp = num(field(*c.card, "exp"));
    m_flash = false;
    for (int i = 0; i < 4; ++i) {
      if (auto l = m_ccb_node->getLabelTTF("mat_" + std::to_string(i + 1))) l->setString(numberText(m->materials[i]));
    }
    setCardData(0);
    showBar(requirement(m_lv), m_exp);
    if (auto holder = m_ccb_node->getMember("m_lightning_bar_bg")) {
      // The flashing may be stopped halfway through a fade, so the opacity is put back to full by
      // hand; otherwise the bar could stay dim or invisible.
      holder->stopAllActions();
      holder->setOpacity(255);
    }
  }

  // "lv_label_f" shows the base level and "lv_label_l" the base plus `delta`. With a base of 12
  // and the 0 that reset passes, both read "Lv.12"; later gains write the second label directly.
  void setCardData(double delta) {
    if (auto l = m_ccb_node->getLabelTTF("lv_label_f")) l->setString("Lv." + numberText(m_baseLevel));
    if (auto l = m_ccb_node->getLabelTTF("lv_label_l")) l->setString("Lv." + numberText(m_baseLevel + delta));
  }

  // Builds a new bar each time and removes the former one from the holder, along with its label
  // and handler, so a running fill does not carry on under the new values. m_bar can be null
  // afterwards, which is why the callers test it.
  void showBar(double max, double value) {
    auto holder = m_ccb_node ? m_ccb_node->getMember("m_lightning_bar_bg") : nullptr;
    if (!holder) return;
    holder->removeAllChildrenWithCleanup(true);
    m_bar = h::makeBar(*ctx(), "exp_bg.png", "exp_show.png");
    if (!m_bar) return;
    if (auto label = engine::LabelTTF::create("0/100", std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 16)) {
      m_bar->addLabelTTF(label);
      label->setTag(10);
      label->setPositionY(label->getPositionY() - 25);
    }
    m_bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    holder->addChild(m_bar);
    // The maximum goes in before the value, so the value is set against the level it belongs to.
    // startFill keeps the same order.
    m_bar->setMaxValue(static_cast<float>(max));
    m_bar->setCurValue(static_cast<float>(value));
  }

  // One bar at a time: each fill starts when the previous one completes.
  void startFill(std::size_t index) {
    if (!m_bar || index >= m_fills.size()) return;
    // Copied, because the entry is read here while a later gain may replace m_fills.
    const h::BarFill f = m_fills[index];
    m_bar->setMaxValue(static_cast<float>(f.max));
    m_bar->setCurValue(static_cast<float>(f.from));
    if (index + 1 < m_fills.size()) {
      std::weak_ptr<TabNode> weak = weak_from_this();
      m_bar->registerScriptBarHandler([weak, index](host::ExtProgressTime&, float, float) {
        auto self = std::dynamic_pointer_cast<CardStrengthen>(weak.lock());
        if (!self || !self->m_ccb_node) return;
        // Takes each fill but the last as one level gained. Going from level 10 to 12 gives three
        // fills and m_lv 12: when fill 0 completes the label reads 12 - 2 + 1 = 11, and when fill
        // 1 completes it reads 12.
        const double reached = self->m_lv - static_cast<double>(self->m_fills.size() - 1) + static_cast<double>(index + 1);
        if (auto l = self->m_ccb_node->getLabelTTF("lv_label_l")) l->setString("Lv." + numberText(reached));
        self->startFill(index + 1);
      });
    } else {
      // The handler of the fill before is still on the bar. Left there, it would fire when the
      // last fill completes and start that same fill again, without end.
      m_bar->unregisterScriptBarHandler();
    }
    m_bar->setCurValue(static_cast<float>(f.to), true, 2);
  }

 public:
  // Adds `n` items of a slot to the preview; the slot is 1 to 4 here, while m_hold counts from 0.
  // Index 0 gives no experience and redraws the bar without animation or flashing. Nothing is
  // sent: the gain lives in m_lv and m_exp until the commit button is pressed or reset drops it.
  void setGainExp(int index, double n = 1) {
    AppContext* cx = ctx();
    CardEntry c = card();
    if (!cx || !c || !m_ccb_node) return;
    double each = 0;
    if (index >= 1 && index <= 4) {
      const json& row = field(*cx->config.getConfigTable("item"), std::to_string(h::kFeedSlots[index - 1].itemId));
      const json& effect = field(row, "use_effect");
      // The first number of `use_effect` is the experience of one item: with 100 there and `n` 3,
      // the feed is 300. A missing or empty list counts as 0.
      each = effect.is_array() && !effect.empty() ? num(effect[0]) : 0;
      m_flash = true;
    }
    // Kept because m_exp is overwritten below, and the animated bar has to start from the
    // experience shown before this gain.
    const double old = m_exp;
    // Takes functions instead of fixed numbers, because the need differs from level to level and
    // the player's level limits how far the card can go. It returns the new level and experience
    // along with the bar fills that lead there.
    h::ExpFeed feed = h::feedExperience(m_lv, m_exp, n * each, [this](double l) { return requirement(l); },
                                        [this] { return playerLevel(); });
    m_lv = feed.level;
    m_exp = feed.exp;
    if (m_lv > num(field(*c.card, "level")) && index != 0) {
      if (auto l = m_ccb_node->getLabelTTF("lv_label_l")) l->setString("Lv." + numberText(m_lv));
    }
    // An animated gain starts the new bar at the old experience, a plain redraw at the final one.
    // When levels were passed, startFill replaces these values at once with those of the first
    // fill.
    showBar(requirement(m_lv), index == 0 ? m_exp : old);
    if (index != 0 && feed.levelsPassed() > 0) {
      m_fills = std::move(feed.fills);
      startFill(0);
    } else if (index != 0 && m_bar) {
      // A gain within one level needs no chain: the fills of an earlier gain are dropped and the
      // bar runs from the old value straight to the new one.
      m_fills.clear();
      m_bar->setCurValue(static_cast<float>(m_exp), true);
    }
    if (auto holder = m_ccb_node->getMember("m_lightning_bar_bg")) {
      // Stopped before it is started again, or each feed tick would add another endless fade to
      // the same node. m_flash stays set until reset.
      holder->stopAllActions();
      if (m_flash) {
        holder->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)})));
      }
    }
  }

 private:
  void registerTouch() {
    auto area = std::dynamic_pointer_cast<engine::Layer>(m_ccb_node->getMember("m_select_material"));
    if (!area) return;
    std::weak_ptr<TabNode> weak = weak_from_this();
    area->registerScriptTouchHandler(guarded("old hero feed touch",
                                             [weak](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<CardStrengthen>(weak.lock());
                                               if (!self || !self->m_ccb_node) return false;
                                               switch (e) {
                                                 case engine::TouchEvent::Began: return self->touchBegan({x, y});
                                                 case engine::TouchEvent::Moved: self->touchMoved({x, y}); break;
                                                 // Ended and any other event, such as a cancelled
                                                 // touch, both release the hold, so feeding does not
                                                 // go on after the finger is lost.
                                                 default: self->touchEnded(); break;
                                               }
                                               return true;
                                             }),
                                     false, 2, true);
    area->setTouchEnabled(true);
  }

  // The layout counts its nodes from 1 and the hold its slots from 0: a point on
  // "m_material_node_3" gives 2. -1 means the point is on none of the four.
  int slotAt(engine::Vec2 at) const {
    for (int s = 1; s <= 4; ++s) {
      if (holds(m_ccb_node->getMember("m_material_node_" + std::to_string(s)), at)) return s - 1;
    }
    return -1;
  }

  bool touchBegan(engine::Vec2 at) {
    // A timer left from the press before is ended first, so two timers never feed at the same
    // time.
    cancelFeedTimer();
    m_pressAt = at;
    m_hold.setMoved();
    AppContext* cx = ctx();
    const int slot = slotAt(at);
    if (slot < 0 || !cx) return true;
    // Compares the previewed level, not the recorded one: a card at 28 that was fed up to 30 is
    // refused for a player of level 30. The tip says that a character's level cannot exceed the
    // player's.
    if (m_lv >= playerLevel()) {
      if (auto c = control()) c->openView("pops/tip_pop", makeParams({{"text", "角色等级不能大于玩家等级！"}}));
      return true;
    }
    // Comes before the count is checked, so the guide moves on even when the pointed item has run
    // out.
    if (slot == 0 && m_guidePointing) runGuideContinuation();
    cx->game_sound.playUiSound("button_onclick");
    m_hold.press(slot);
    // The press itself feeds nothing; the first items go at the first tick, one interval later.
    // touchEnded does not stop the timer either, so a tap shorter than the interval still reaches
    // a tick.
    if (m_hold.shown(slot) > 0) {
      std::weak_ptr<TabNode> weak = weak_from_this();
      m_timer = cx->engine.director.getScheduler().schedule(guarded("old hero feed", [weak](float) {
                                                               if (auto self = std::dynamic_pointer_cast<CardStrengthen>(weak.lock())) self->feedTick();
                                                             }),
                                                             h::kFeedInterval);
    } else {
      m_hold.setMoved();
      if (cx->game_util) cx->game_util->addMoveTips("道具缺失！");
    }
    return true;
  }

  // The distance is taken from where the press began, not from the last move, so a slow drag
  // counts as well. A move of 30 across and 40 down is 50 away.
  void touchMoved(engine::Vec2 at) {
    const float dx = at.x - m_pressAt.x, dy = at.y - m_pressAt.y;
    if (std::sqrt(dx * dx + dy * dy) > h::kHoldMoveLimit) m_hold.setMoved();
  }

  void touchEnded() {
    m_hold.release();
    // Read after the release on purpose: the hold still knows its slot then, and the label is
    // brought back to the count shown for it.
    const int slot = m_hold.pressed();
    if (slot >= 0) {
      if (auto l = m_ccb_node->getLabelTTF("mat_" + std::to_string(slot + 1))) l->setString(numberText(m_hold.shown(slot)));
    }
  }

  // One step of the feed machine: the hold decides how many items go, the label shows its count,
  // and setGainExp turns the items into experience.
  void feedTick() {
    const int slot = m_hold.pressed();
    if (slot < 0 || !m_ccb_node) {
      cancelFeedTimer();
      return;
    }
    // The level limit is tested anew at each tick, because the tick before may have raised the
    // preview to the player's level.
    h::FeedHold::Step step = m_hold.tick(m_lv >= playerLevel());
    if (auto l = m_ccb_node->getLabelTTF("mat_" + std::to_string(slot + 1))) l->setString(numberText(step.label));
    // Must run before the timer is cancelled for `last`, as the final step can still carry items.
    // The + 1 turns the hold's slot into the index setGainExp expects.
    if (step.fed > 0) setGainExp(slot + 1, step.fed);
    if (step.last) cancelFeedTimer();
  }

  // An id of 0 means no timer is running, so this can be called from every exit, repeatedly and in
  // any order.
  void cancelFeedTimer() {
    if (m_timer == 0) return;
    if (AppContext* cx = ctx()) cx->engine.director.getScheduler().unschedule(m_timer);
    m_timer = 0;
  }

  void checkGuide() {
    AppContext* cx = ctx();
    if (!cx || !m_ccb_node) return;
    // The answer tells whether the guide now points at the first item. Only then does a press on
    // slot 0 run the continuation.
    m_guidePointing = cx->game_guide_controller.gameGuide("show", 1, 405, guideParams(m_ccb_node->getMember("m_material_node_1")));
  }
  // The guide pop never runs the continuation it is given; the tap on the pointed item does.
  void runGuideContinuation() {
    // Cleared before the calls, so further taps on the first item do not advance the guide again.
    m_guidePointing = false;
    AppContext* cx = ctx();
    if (!cx || !m_ccb_node) return;
    cx->game_guide_controller.gameGuide("show", 1, 406, guideParams(m_ccb_node->getMember("commit_btn")));
    cx->game_guide_controller.gameGuide("send", 1, 407);
  }

  h::FeedHold m_hold;
  // m_lv and m_exp are the preview that feeding moves; m_baseLevel is the card's level at the last
  // reset and does not move with it.
  double m_lv = 0, m_exp = 0, m_baseLevel = 0;
  bool m_flash = false;
  bool m_guidePointing = false;
  engine::Vec2 m_pressAt;
  engine::TimerId m_timer = 0;
  // The bar fills of the latest gain, in order. The bar's handler reads them while it runs, so
  // they have to outlive setGainExp.
  std::vector<h::BarFill> m_fills;
  std::shared_ptr<host::ExtProgressTime> m_bar;
};

// ---- Step-up tab (103) ---------------------------------------------------------------------

// The frames of a kind, slot by slot (slot 1 the first material): the live step-up's slots shown
// in this layout's numbered frames.
std::vector<int> framesOfKind(h::StepUpMaterialKind kind) {
  // The position in the list is the material slot, the number the frame that shows it. For kind 32
  // slot 1 is frame 6 and slot 3 is frame 4, the reverse of kind 31. An unknown kind has no
  // frames, so the loops over them do nothing.
  switch (kind) {
    case 1: return {1};
    case 21: return {2, 3};
    case 22: return {3, 2};
    case 31: return {4, 5, 6};
    case 32: return {6, 5, 4};
    case 4: return {10, 9, 8, 7};
    default: return {};
  }
}

// The frame of a button tag: 1001 -> 1, 2001/2002 -> 2/3, 3001..3003 -> 4..6, 4001..4004 -> 7..10.
int frameOfTag(int tag) {
  if (tag == 1001) return 1;
  if (tag >= 2001 && tag <= 2002) return tag - 1999;
  if (tag >= 3001 && tag <= 3003) return tag - 2997;
  if (tag >= 4001 && tag <= 4004) return tag - 3994;
  return 0;
}

const char* groupOfKind(h::StepUpMaterialKind kind) {
  switch (kind) {
    case 1: return "first_kind_node";
    case 21: case 22: return "second_kind_node";
    case 31: case 32: return "third_kind_node";
    // Catches kind 4 and any kind not named above.
    default: return "forth_kind_node";
  }
}

// redraw fills m_slots from the cards available, pick changes them, and confirm sends what they
// hold. The frames are drawn from m_slots, so a change to the slots has to be followed by
// showFrame for the screen and the request to agree.
class CardStepUp : public CardBaseNode {
 public:
  CardStepUp(std::weak_ptr<controlBase> c) : CardBaseNode(std::move(c), 3) {}

  const h::MaterialSlots& slots() const { return m_slots; }
  const std::string& changeMaterialid() const { return m_changeMaterialid; }

 protected:
  void onCreate(const engine::NodePtr&) override {
    AppContext* cx = ctx();
    if (!cx) return;
    // Loaded before the first redraw, because showFrame leaves a head out when its frame is not in
    // the cache.
    for (const char* sheet : {"skill_icon/skill_icons.plist", "public_res/public_res.plist", "head_icon/head_icon.plist",
                              "card_quality_kuang/card_quality_kuang.plist", "public_res_1/public_res_1.plist"}) {
      cx->engine.frames.addSpriteFramesWithFile(sheet);
    }
  }

  void onUpdateContent(const json& data, std::string_view kind) override {
    // Has to come before the pick: redraw empties the slots and fills them again, so a pick made
    // earlier would be wiped.
    redraw();
    AppContext* cx = ctx();
    if (kind == "card_step_up" && cx) cx->game_sound.playSound("sound/effect/Function_Unlock");
    if (kind == "selectMateial") pick(engine::loose::wholeInt(num(field(data, "tag"))), text(field(data, "materialId")));
  }

  bool btnPressed(int tag) override {
    if (tag == 1042) {
      confirm();
      return true;
    }
    const int frame = frameOfTag(tag);
    const auto k = kindNow();
    if (frame == 0 || !k) return true;
    const auto frames = framesOfKind(*k);
    for (std::size_t s = 0; s < frames.size(); ++s) {
      // Turns the pressed frame back into its slot. In kind 31 tag 3001 is frame 4 and so slot 1;
      // in kind 32 the same tag is slot 3. A frame the kind does not use matches nothing and opens
      // no picker.
      if (frames[s] != frame) continue;
      const h::MaterialLists lists = candidates();
      json records = json::array();
      for (const std::string& id : h::pickerList(*k, static_cast<int>(s) + 1, lists)) {
        if (CardEntry c = ctx()->game_data->getCardDataById(id)) records.push_back(*c.card);
      }
      // The tag travels with the picker so that its answer can name it again, and pick can find
      // the same frame from it.
      if (auto c = control()) c->openView("hero.hero_step_up_pop", makeParams({{"data", records}, {"tag", tag}, {"status", *k}}));
    }
    return true;
  }

 private:
  // Returned by value, with an empty object where no row exists, so readers get empty or zero
  // fields and need no check of their own.
  json stepUpRow() const {
    CardEntry c = card();
    AppContext* cx = ctx();
    if (!c || !cx) return json::object();
    const json& row = field(*cx->config.getConfigTable("step_up"), text(field(*c.card, "c_id")));
    return row.is_object() ? row : json::object();
  }
  std::optional<h::StepUpMaterialKind> kindNow() const {
    CardEntry c = card();
    // Only a card whose `step_max` is exactly 1 has a kind. For any other card the picker, pick
    // and confirm all stop at the empty result.
    if (!c || !c.detail || num(field(*c.detail, "step_max")) != 1) return std::nullopt;
    return h::judgeWhichKind(stepUpRow());
  }
  // Lists the possible materials as ids, not record pointers. It depends on m_masterid, so redraw
  // has to set that before it fills the slots.
  h::MaterialLists candidates() const {
    h::MaterialLists out;
    AppContext* cx = ctx();
    CardEntry c = card();
    if (!cx || !c || !c.detail) return out;
    GameData::StepUpMaterial found = cx->game_data->getStepUpMaterial(m_masterid, num(field(*c.detail, "quality")));
    auto ids = [](const std::vector<json*>& records) {
      std::vector<std::string> v;
      for (const json* r : records) v.push_back(text(field(*r, "id")));
      return v;
    };
    out.all = ids(found.all);
    out.others = ids(found.others);
    out.same = ids(found.same);
    return out;
  }

  // Shows the frame even when its slot is empty. Icon and level are cleared before the card is
  // looked up, so a card that was replaced or removed leaves neither behind. The caller must have
  // a context and a layout.
  void showFrame(int frame, const std::string& cardId) {
    AppContext* cx = ctx();
    const std::string n = std::to_string(frame);
    if (auto holder = m_ccb_node->getMember("frame_holder_" + n)) holder->setVisible(true);
    auto icon = m_ccb_node->getMember("icon_node_" + n);
    if (icon) icon->removeAllChildrenWithCleanup(true);
    auto level = m_ccb_node->getLabelTTF("level_" + n);
    if (level) level->setString("");
    CardEntry c = cardId.empty() ? CardEntry{} : cx->game_data->getCardDataById(cardId);
    if (!c || !c.detail) return;
    if (level) level->setString("Lv." + numberText(num(field(*c.card, "level"))));
    cx->res_util.setDisplayFrame(m_ccb_node->getSprite("quality_frame_" + n).get(),
                                 "zhuangbei_bg_pinzhi_" + numberText(num(field(*c.detail, "quality"))) + ".png");
    const std::string head = "head_icon_" + text(field(*c.detail, "img")) + ".png";
    if (icon && cx->engine.frames.hasSpriteFrame(head)) {
      auto sprite = engine::Sprite::createWithSpriteFrameName(head);
      if (sprite) {
        sprite->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        icon->addChild(sprite);
      }
    }
  }

  void redraw() {
    AppContext* cx = ctx();
    heroInfoSceneModel* m = model();
    CardEntry c = card();
    if (!cx || !m || !c || !c.detail || !m_ccb_node) return;
    m_masterid = m->m_selHeroId;
    m_slots = {};
    // All ten are hidden first, since the kind may have changed; showFrame then shows the ones
    // this kind uses.
    for (int f = 1; f <= 10; ++f) {
      if (auto holder = m_ccb_node->getMember("frame_holder_" + std::to_string(f))) holder->setVisible(false);
    }
    const double stepMax = num(field(*c.detail, "step_max"));
    const bool can = stepMax == 1;
    const auto k = kindNow();
    for (const char* g : {"first_kind_node", "second_kind_node", "third_kind_node", "forth_kind_node"}) {
      // A card that can step up shows just the group of its kind, or none when it has no kind. A
      // card that cannot shows the fourth group.
      if (auto n = m_ccb_node->getMember(g)) n->setVisible(can ? (k && std::string_view(g) == groupOfKind(*k)) : std::string_view(g) == "forth_kind_node");
    }
    for (const char* n : {"three_quality_one_name_node", "hide_node", "arrow_sprite", "after_step_node"}) {
      if (auto node = m_ccb_node->getMember(n)) node->setVisible(can);
    }
    if (auto n = m_ccb_node->getMember("highest_step_describ")) n->setVisible(!can);
    for (const char* n : {"step_skill_new_name", "step_skill_2_name"}) {
      if (auto node = m_ccb_node->getMember(n); node && !can) node->setVisible(false);
    }
    const json row = stepUpRow();
    showCard(1, *c.detail);
    if (auto l = m_ccb_node->getLabelTTF("cost_label")) l->setString(can ? numberText(num(field(row, "need_money"))) : "0");
    if (!can) {
      // `step_max` 0 puts in the text that the card cannot be stepped up; with other values the
      // label keeps the layout's own text.
      if (stepMax == 0) {
        if (auto l = m_ccb_node->getLabelTTF("highest_step_describ")) l->setString("卡牌无法进阶");
      }
      return;
    }
    const json& details = *cx->config.getConfigTable("character_detail");
    showCard(2, field(details, text(field(row, "end_character_id"))));
    skillArea(row);
    // An empty kind compares unequal to each number, so these four nodes are all hidden when there
    // is none.
    if (auto sub1 = m_ccb_node->getMember("second_two_quality_node")) sub1->setVisible(k == 21);
    if (auto sub2 = m_ccb_node->getMember("second_one_quality_one_name_node")) sub2->setVisible(k == 22);
    if (auto sub3 = m_ccb_node->getMember("three_quality_node")) sub3->setVisible(k == 31);
    if (auto sub4 = m_ccb_node->getMember("two_quality_one_name_node")) sub4->setVisible(k == 32);
    if (!k) return;
    // The live rule's fill: frames shown by the slots the kind opens, filled where a card is.
    m_slots = h::autoFill(k, candidates());
    const auto frames = framesOfKind(*k);
    for (std::size_t s = 0; s < frames.size(); ++s) showFrame(frames[s], m_slots[s]);
    if (!m_slots[0].empty()) m_changeMaterialid = m_slots[0];
    if (auto l = m_ccb_node->getLabelTTF("describe_label")) {
      // The first text asks for cards of the same quality and one of the same name and quality;
      // the second for cards of the same quality only.
      l->setString(h::sameCharacterFirst(*k) ? "进阶需要同品质和同名同品质卡牌" : "进阶需要同品质卡牌");
    }
  }

  // Draws one side of the comparison, 1 the card as it is and 2 the card it becomes. The side is
  // also the suffix of the node names, apart from the two step labels.
  void showCard(int side, const json& detail) {
    AppContext* cx = ctx();
    const std::string k = std::to_string(side);
    if (auto holder = m_ccb_node->getMember("quality_node_" + k)) {
      holder->removeAllChildrenWithCleanup(true);
      auto picture = engine::Sprite::create();
      cx->res_util.setTexture(picture.get(), "card/card_" + text(field(detail, "img")) + ".png");
      picture->setScale(0.32f);
      picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(picture);
    }
    const double step = num(field(detail, "step"));
    // The format writes the sign as well: step 2 reads "+2" and step 0 reads "+0".
    if (auto l = m_ccb_node->getLabelTTF(side == 1 ? "level_cur" : "level_add")) l->setString(fmt::format("{:+d}", engine::loose::wholeInt(step)));
    const std::string q = numberText(num(field(detail, "quality")));
    cx->res_util.setDisplayFrame(m_ccb_node->getSprite("quality_icon_" + k).get(), "hetitorvane_bg_xiaodi_" + q + "_1.png");
    cx->res_util.setDisplayFrame(m_ccb_node->getSprite("quality_sub_icon_" + k).get(), "hetitorvane_bg_xiaodi_" + q + "_2.png");
    const double star = num(field(detail, "star"));
    if (auto s = m_ccb_node->getSprite("card_star_icon_" + k)) {
      s->setVisible(star != 0);
      if (star != 0) cx->res_util.setDisplayFrame(s.get(), "card_star_" + numberText(star) + ".png");
    }
  }

  void skillArea(const json& row) {
    AppContext* cx = ctx();
    const json& skills = *cx->config.getConfigTable("skill_detail");
    const std::string unlock = text(field(row, "unlock_skill"));
    const std::string end = text(field(row, "end_skill"));
    // Both an empty field and "0" stand for no skill.
    const bool hasUnlock = !unlock.empty() && unlock != "0", hasEnd = !end.empty() && end != "0";
    auto newLayer = m_ccb_node->getMember("new_skill_layer");
    auto twoLayer = m_ccb_node->getMember("two_skill_layer");
    if (hasUnlock && hasEnd) return;
    if (newLayer) newLayer->setVisible(!hasEnd);
    if (twoLayer) twoLayer->setVisible(hasEnd);
    // With neither skill the new-skill layer is the one showing, so its name is hidden and the
    // half logo takes the icon's place.
    if (!hasUnlock && !hasEnd) {
      if (auto l = m_ccb_node->getMember("step_skill_new_name")) l->setVisible(false);
      cx->res_util.setDisplayFrame(m_ccb_node->getSprite("skill_new_open").get(), "card_icon_logo_half.png");
      cx->res_util.setDisplayFrame(m_ccb_node->getSprite("step_skill_2").get(), "card_icon_logo_half.png");
      return;
    }
    // Exactly one of the two is set from here on, so testing `hasUnlock` alone is enough to choose
    // the id, the icon and the label.
    const std::string& id = hasUnlock ? unlock : end;
    const json& skill = field(skills, id);
    cx->res_util.setDisplayFrame(m_ccb_node->getSprite(hasUnlock ? "skill_new_open" : "step_skill_2").get(), text(field(skill, "skill_icon")));
    if (auto l = m_ccb_node->getLabelTTF(hasUnlock ? "step_skill_new_name" : "step_skill_2_name")) {
      l->setVisible(true);
      l->setString(text(field(skill, "skill_name")));
    }
  }

  // A pick for the frame of `tag`: the live swapping pick (a card another frame shows changes
  // places with it), so the request follows the frames shown and holds no card twice.
  void pick(int tag, const std::string& cardId) {
    const auto k = kindNow();
    const int frame = frameOfTag(tag);
    if (!k || frame == 0 || cardId.empty()) return;
    const auto frames = framesOfKind(*k);
    for (std::size_t s = 0; s < frames.size(); ++s) {
      if (frames[s] != frame) continue;
      h::pickMaterial(m_slots, static_cast<int>(s) + 1, cardId);
      // All frames are drawn again, because a swap changes two of them. With A, B, C in kind 31,
      // picking C for frame 4 gives C, B, A, and frame 6 has to follow.
      for (std::size_t t = 0; t < frames.size(); ++t) showFrame(frames[t], m_slots[t]);
      m_changeMaterialid = m_slots[0];
      return;
    }
  }

  void confirm() {
    AppContext* cx = ctx();
    const auto k = kindNow();
    if (!cx || !k) return;
    // Asks whether the player owns enough materials for the kind at all. Which cards are sent is
    // settled separately, from the slots.
    if (!h::materialsSuffice(k, candidates())) {
      if (cx->game_util) cx->game_util->addMoveTips("材料不足，请添加材料!");
      return;
    }
    const std::vector<std::string> chosen = h::chosenMaterials(m_slots, h::openSlots(k));
    const h::BestCardCount best = h::judgeTheBestCardCount(chosen, *cx->game_data->getTableCardsData(),
                                                           *cx->config.getConfigTable("character_detail"));
    // Without an elite or legend card among the chosen the request goes out at once; otherwise the
    // player is asked first.
    if (best.elite + best.legend == 0) {
      start(chosen);
      return;
    }
    // The sum is tested first, so one elite and one legend read as several high cards. After that
    // a single elite or a single legend remains, each with its own title.
    const std::string title = best.elite + best.legend >= 2 ? "进阶材料中有多张高级卡牌"
                              : best.elite == 1            ? "进阶材料中有精英卡"
                                                           : "进阶材料中有传奇卡";
    auto params = makeParams({{"title", title}, {"text", "是否需要继续进阶?"}, {"ok_text", "继续"}});
    std::weak_ptr<TabNode> weak = weak_from_this();
    // `chosen` is copied into the callback, so agreeing sends the cards the question was about,
    // even if the slots were filled anew meanwhile. If the tab has gone, nothing is sent.
    params->callbacks["onOkCall"] = [weak, chosen](const json&) {
      if (auto self = std::dynamic_pointer_cast<CardStepUp>(weak.lock())) self->start(chosen);
    };
    if (auto c = control()) c->openView("global_pop", params);
  }

  void start(const std::vector<std::string>& chosen) {
    if (heroInfoSceneModel* m = model()) m->stepUpCard(m_masterid, chosen);
  }

  // The id of the card shown at the last redraw; candidates and start use it as the card to step
  // up.
  std::string m_masterid;
  // Follows the first slot. A redraw that leaves that slot empty keeps the former id here.
  std::string m_changeMaterialid;
  h::MaterialSlots m_slots{};
};

}  // namespace

// Built through TabNode::make and returned as the base type. The tabs call weak_from_this in
// onCreate, which works only for an object already held by a shared pointer.
std::shared_ptr<TabNode> makeCharacterTab(std::weak_ptr<controlBase> control) {
  return TabNode::make<CardCharacter>(std::move(control));
}
std::shared_ptr<TabNode> makeStrengthenTab(std::weak_ptr<controlBase> control) {
  return TabNode::make<CardStrengthen>(std::move(control));
}
std::shared_ptr<TabNode> makeStepUpTab(std::weak_ptr<controlBase> control) {
  return TabNode::make<CardStepUp>(std::move(control));
}

}  // namespace game::ui::hero_hero_info_scene
