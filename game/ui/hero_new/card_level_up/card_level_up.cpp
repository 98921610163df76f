/*
 * Runs the screen where holding an item slot feeds experience to a card. Touches set m_hold, a
 * timer calls feedTick, and setGainExp moves a local preview of level and experience with its
 * labels and bar. The server learns of it when the confirm button sends the counts left in the
 * slots; the one-click button sends just the card. After a reply refreshUi reads stock and card
 * again and drops the preview. refreshUi must also run before the first press, because it loads
 * the stock into m_hold.
 */
#include "game/ui/hero_new/card_level_up/card_level_up.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/font_cache.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::hero_new_card_level_up {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// The two tags differ because one label can blink and jolt at once, and each action has to be
// stopped without the other.
constexpr int kBlinkTag = 7001;
constexpr int kJoltTag = 7002;
// These names are spliced into label and field names: "hp" leads to "before_hp_label",
// "after_hp_label" and "growth_hp".
constexpr const char* kAttrs[] = {"hp", "speed", "mdef", "atk", "pdef"};

double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

}  // namespace

void Model::onEnter() {
  if (m_params) {
    m_selHeroId = text(m_params->get("card_id"));
    m_openType = text(m_params->get("openType"));
  }
  initLevelMaterials();
}

// Copies the owned count of the four feed items into materials, in slot order. An item with no
// stacks gives 0, so a slot used up by the last request is cleared as well.
void Model::initLevelMaterials() {
  if (!ctx().game_data) return;
  const json& items = *ctx().game_data->getItemsData();
  for (std::size_t i = 0; i < h::kFeedSlots.size(); ++i) {
    const std::string id = std::to_string(h::kFeedSlots[i].itemId);
    const json& stacks = field(items, id);
    materials[i] = stacks.is_array() && !stacks.empty() ? ctx().game_data->getItemCountByCid(id) : 0;
  }
}

Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

View::~View() { cancelFeedTimer(); }

void View::onDestroy() { cancelFeedTimer(); }

// A timer id of 0 means that none is running, which makes repeated calls harmless. Teardown, a new
// press and the end of a feed all come through here.
void View::cancelFeedTimer() {
  if (m_feedTimer == 0) return;
  ctx().engine.director.getScheduler().unschedule(m_feedTimer);
  m_feedTimer = 0;
}

void View::onCreate() {
  m_layout = h::loadLayout(*this, "ccb/hero/ui_card_level_up.ccbi", "funcBtnPressed");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  ctx().engine.frames.addSpriteFramesWithFile("item/item.plist");
  // Set before refreshUi below, whose last step is checkGuide, and that does nothing without a
  // stage. The map lets the guide find the first slot under its own name.
  m_stage = std::make_shared<h::LayoutGuideStage>(
      m_layout, std::map<std::string, std::string, std::less<>>{{"material_slot_1", "m_material_node_1"}});
  if (auto area = m_layout->getLayer("m_select_material")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    area->registerScriptTouchHandler(guarded("level-up slots",
                                             [weak](engine::TouchEvent e, float x, float y) {
                                               auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                               if (!self) return false;
                                               switch (e) {
                                                 case engine::TouchEvent::Began: return self->touchBegan({x, y});
                                                 case engine::TouchEvent::Moved: self->touchMoved({x, y}); break;
                                                 // Phases other than Began and Moved end the hold
                                                 // here, so a touch that is cut short doesn't go on
                                                 // feeding.
                                                 default: self->touchEnded(); break;
                                               }
                                               return true;
                                             }),
                                     false, 1, true);
    area->setTouchEnabled(true);
  }
  refreshUi();
}

double View::playerLevel() const { return num(ctx().game_data->getUserStatusDataByKey("level")); }

// Experience needed at the given level for the selected card. Without a model, card or detail row
// it is 0, and that 0 also becomes the bar's maximum in showBar.
double View::requirement(double level) const {
  Model* m = model();
  CardEntry card = m ? ctx().game_data->getCardDataById(m->m_selHeroId) : CardEntry{};
  return card && card.detail ? h::cardLevelRequirement(ctx(), *card.detail, level) : 0;
}

// Puts the screen back to the stored state and throws away what was fed in the preview. The stock
// has to be read before m_hold.reset, which takes it as the new starting count. It runs on
// creation, after a reply and on "quick_buy_callback".
void View::refreshUi() {
  Model* m = model();
  if (!m_layout || !m || !ctx().game_data) return;
  AppContext& cx = ctx();
  m->initLevelMaterials();
  CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
  if (!card) return;
  m_startLevel = num(field(*card.card, "level"));
  m_previewLevel = m_startLevel;
  m_previewExp = num(field(*card.card, "exp"));
  m_hold.reset(m->materials);
  for (int s = 0; s < 4; ++s) {
    if (auto l = m_layout->getLabelTTF("mat_" + std::to_string(s + 1))) l->setString(numberText(m->materials[s]));
  }
  if (auto holder = m_layout->getMember("m_lightning_bar_bg")) {
    holder->stopActionByTag(kBlinkTag);
    // Stopping the blink halfway leaves the bar partly faded, so the opacity is restored by hand.
    holder->setOpacity(255);
  }
  m_barBlinking = false;
  // Zeroed before setCardData(0), so that the gain equals the last one and a plain refresh doesn't
  // set off the jolt.
  m_lastGain = 0;
  setCardData(0);
  // If a handler of the replaced bar still fires, it finds an empty list and startFill returns at
  // once.
  m_fills.clear();
  showBar(requirement(m_previewLevel), m_previewExp);
  const json& items = *cx.config.getConfigTable("item");
  // Layout names count slots from 1 while kFeedSlots and materials count from 0, hence the s - 1.
  for (int s = 1; s <= 4; ++s) {
    const json& row = field(items, std::to_string(h::kFeedSlots[s - 1].itemId));
    const std::string k = std::to_string(s);
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(row, "quality"))))) {
      cx.res_util.setDisplayFrame(m_layout->getSprite("material_quality_" + k).get(), std::string(q->quality_small_with_metalbg),
                                  "public_res_1/public_res_1.plist");
    }
    cx.res_util.setDisplayFrame(m_layout->getSprite("material_item_icon_" + k).get(), "item_" + text(field(row, "icon")) + ".png",
                                "item/item.plist");
    const json& effect = field(row, "use_effect");
    if (auto l = m_layout->getLabelTTF("material_item_add_exp_" + k)) {
      l->setString(numberText(effect.is_array() && !effect.empty() ? num(effect[0]) : 0));
    }
  }
  h::rebuildHeroModel(cx, m_layout->getMember("renwu_node"), m->m_selHeroId, kModelTag, {0.5f, 0.3f}, 0.5f);
  checkGuide();
}

// Fills the labels for a preview that is gain levels above the start. An "after" label shows the
// growth alone, not the sum: gain 3 with growth_hp 12 gives "+36". The caller must have checked
// the model and game_data, which are used here without a test.
void View::setCardData(double gain) {
  Model* m = model();
  AppContext& cx = ctx();
  CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
  if (!card || !card.detail || !cx.game_data_util) return;
  AttrTable attrs = cx.game_data_util->getCardAttrsById(m->m_selHeroId);
  // Feeding more items inside the same level leaves gain unchanged, so the labels jolt once per
  // change of level and not on each tick.
  const bool jolt = gain != m_lastGain;
  if (jolt) m_lastGain = gain;
  for (const char* a : kAttrs) {
    if (auto l = m_layout->getLabelTTF(std::string("before_") + a + "_label")) l->setString(numberText(attrs.get(a)));
    auto after = m_layout->getLabelTTF(std::string("after_") + a + "_label");
    if (!after) continue;
    after->setString("+" + numberText(gain * num(field(*card.detail, std::string("growth_") + a))));
    // The old blink goes first, or repeated feeds would pile up endless fades on the same label.
    after->stopActionByTag(kBlinkTag);
    if (gain != 0) {
      auto blink = engine::RepeatForever::create(
          engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
      blink->setTag(kBlinkTag);
      after->runAction(blink);
    } else {
      after->setOpacity(255);
    }
    if (jolt) {
      // One jolt: transparent, 100 points left and back while fading out and in.
      after->stopActionByTag(kJoltTag);
      after->setOpacity(0);
      auto move = engine::Sequence::create({engine::MoveBy::create(0.1f, {-100, 0}), engine::MoveBy::create(0.2f, {100, 0})});
      auto fade = engine::Sequence::create({engine::FadeOut::create(0.1f), engine::FadeIn::create(0.2f)});
      auto action = engine::Spawn::create({move, fade});
      action->setTag(kJoltTag);
      after->runAction(action);
    }
  }
  if (auto l = m_layout->getLabelTTF("lv_label_f")) l->setString("Lv." + numberText(m_startLevel));
  if (auto l = m_layout->getLabelTTF("lv_label_l")) l->setString("Lv." + numberText(m_startLevel + gain));
}

// Builds a new bar on each call. Removing the old one by tag also drops its handler and any fill
// still under way, so a caller starts from a known value.
void View::showBar(double max, double value) {
  auto holder = m_layout->getMember("m_lightning_bar_bg");
  if (!holder) return;
  holder->removeChildByTag(kBarTag);
  m_bar = h::makeBar(ctx(), "exp_bg.png", "exp_show.png");
  if (!m_bar) return;
  auto label = engine::LabelTTF::create("0/100", std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 16);
  if (label) {
    m_bar->addLabelTTF(label);
    label->setPositionY(label->getPositionY() - 25);
  }
  m_bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(m_bar, 0, kBarTag);
  m_bar->setMaxValue(static_cast<float>(max));
  m_bar->setCurValue(static_cast<float>(value));
}

// Plays one entry of m_fills and lets the bar's handler start the next. With three fills, entries
// 0 and 1 register a handler and entry 2 doesn't; the handler of entry 1 sees 1 + 2 == 3 and
// updates the level label before the last fill. An index past the end stops the chain.
void View::startFill(std::size_t index) {
  if (!m_bar || index >= m_fills.size()) return;
  const h::BarFill f = m_fills[index];
  m_bar->setMaxValue(static_cast<float>(f.max));
  m_bar->setCurValue(static_cast<float>(f.from));
  if (index + 1 < m_fills.size()) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_bar->registerScriptBarHandler([weak, index](host::ExtProgressTime&, float, float) {
      auto self = std::dynamic_pointer_cast<View>(weak.lock());
      if (!self) return;
      if (index + 2 == self->m_fills.size()) {
        // The last fill starts: the labels show the final level again.
        if (auto l = self->m_layout->getLabelTTF("lv_label_l")) l->setString("Lv." + numberText(self->m_previewLevel));
      }
      self->startFill(index + 1);
    });
  } else {
    // The handler of the fill before is still registered here; left in place, it would start this
    // last fill again whenever it ended.
    m_bar->unregisterScriptBarHandler();
  }
  // The handler is settled before the animated change begins, so the end of this fill meets the
  // right one.
  m_bar->setCurValue(static_cast<float>(f.to), true, 2);
}

// Applies count items of one slot to the preview: 2 items worth 100 points feed 200.
// feedExperience gets the card's requirement and the player's level as callbacks and returns the
// new level, the rest of the experience and the bar fills on the way.
void View::setGainExp(int slot, double count) {
  AppContext& cx = ctx();
  const json& row = field(*cx.config.getConfigTable("item"), std::to_string(h::kFeedSlots[slot].itemId));
  const json& effect = field(row, "use_effect");
  const double each = effect.is_array() && !effect.empty() ? num(effect[0]) : 0;
  // Kept because m_previewExp is overwritten below, while the bar has to start from the old value
  // to show the movement.
  const double oldExp = m_previewExp;
  h::ExpFeed feed = h::feedExperience(
      m_previewLevel, m_previewExp, count * each, [this](double level) { return requirement(level); },
      [this] { return playerLevel(); });
  m_previewLevel = feed.level;
  m_previewExp = feed.exp;
  if (m_previewLevel > m_startLevel) setCardData(m_previewLevel - m_startLevel);
  // The new bar starts at the old experience. If no level was passed, it runs on to the new value;
  // otherwise startFill(0) sets its own maximum and start.
  showBar(requirement(m_previewLevel), oldExp);
  if (feed.levelsPassed() == 0) {
    if (m_bar) {
      m_bar->setMaxValue(static_cast<float>(requirement(m_previewLevel)));
      m_bar->setCurValue(static_cast<float>(m_previewExp), true);
    }
    m_fills.clear();
  } else {
    m_fills = std::move(feed.fills);
    startFill(0);
  }
  // The flag keeps later ticks from adding a second blink; refreshUi clears it when it stops the
  // action.
  if (!m_barBlinking) {
    if (auto holder = m_layout->getMember("m_lightning_bar_bg")) {
      auto blink = engine::RepeatForever::create(
          engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)}));
      blink->setTag(kBlinkTag);
      holder->runAction(blink);
      m_barBlinking = true;
    }
  }
}

// Returns the slot under a point, counted from 0, or -1 when there is none. The point is converted
// into the space of each node in turn, so layout scaling is accounted for; the borders count as
// inside, and the lowest slot wins if two overlap.
int View::slotAt(engine::Vec2 at) const {
  for (int s = 1; s <= 4; ++s) {
    auto node = m_layout->getMember("m_material_node_" + std::to_string(s));
    if (!node) continue;
    engine::Vec2 local = node->convertToNodeSpace(at);
    engine::Size size = node->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return s - 1;
  }
  return -1;
}

// False leaves the touch to others. Inside the area it is true even when nothing can be fed, so
// that the end of the touch still reaches touchEnded.
bool View::touchBegan(engine::Vec2 at) {
  auto area = m_layout ? m_layout->getMember("m_select_material") : nullptr;
  if (!area || !m_layout->isVisible()) return false;
  engine::Vec2 local = area->convertToNodeSpace(at);
  engine::Size size = area->getContentSize();
  if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
  // Must come before a new timer is scheduled: m_feedTimer holds one id, and overwriting it would
  // leave the older timer running with no way to stop it.
  cancelFeedTimer();
  m_pressAt = at;
  m_hold.setMoved();  // cleared by a press on a slot below
  AppContext& cx = ctx();
  const int slot = slotAt(at);
  if (slot < 0) return true;
  // The preview counts here, not the stored level: a card at 28 that was fed up to 30 is refused
  // when the player is at 30.
  if (m_previewLevel >= playerLevel()) {
    if (ControlPtr c = control()) c->openView("pops/tip_pop", makeParams({{"text", "角色等级不能大于基地等级！"}}));
    m_feedFlag = false;
    return true;
  }
  cx.game_sound.playUiSound("button_onclick");
  // A slot with items left starts the feed timer. An empty one opens the purchase instead, with
  // m_feedFlag false so that touchEnded plays no feeding effect.
  if (m_hold.shown(slot) > 0) {
    m_feedFlag = true;
    m_hold.press(slot);
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_feedTimer = cx.engine.director.getScheduler().schedule(guarded("level-up feed", [weak](float) {
                                                              if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->feedTick();
                                                            }),
                                                            h::kFeedInterval);
  } else {
    m_hold.press(slot);
    m_feedFlag = false;
    if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 5}});
  }
  return true;
}

void View::touchMoved(engine::Vec2 at) {
  const float dx = at.x - m_pressAt.x, dy = at.y - m_pressAt.y;
  // Measured from the point of the press, so a slow drift counts as much as one quick move.
  if (std::sqrt(dx * dx + dy * dy) > h::kHoldMoveLimit) m_hold.setMoved();
}

// One beat of the held slot: the hold decides how many items go and what the label shows, and is
// told whether the preview has reached the player's level.
void View::feedTick() {
  const int slot = m_hold.pressed();
  if (slot < 0) {
    cancelFeedTimer();
    return;
  }
  h::FeedHold::Step step = m_hold.tick(m_previewLevel >= playerLevel());
  if (auto l = m_layout->getLabelTTF("mat_" + std::to_string(slot + 1))) l->setString(numberText(step.label));
  // A last step can still carry items, so they are applied before the timer is cancelled.
  if (step.fed > 0) setGainExp(slot, step.fed);
  if (step.last) cancelFeedTimer();
}

// Ends the press and plays the effect on the slot. The timer isn't cancelled here; feedTick does
// that once the hold reports its last step or has no pressed slot.
void View::touchEnded() {
  checkGuide();
  m_hold.release();
  const int slot = m_hold.pressed();
  if (slot < 0 || !m_feedFlag) return;
  if (auto l = m_layout->getLabelTTF("mat_" + std::to_string(slot + 1))) l->setString(numberText(m_hold.shown(slot)));
  refreshLevelUpBtnAnim(true);
  auto node = m_layout->getMember("m_material_node_" + std::to_string(slot + 1));
  if (!node || !ctx().game_util) return;
  // Quick taps replace the running effect instead of stacking several on one slot.
  node->removeChildByTag(kSlotEffectTag);
  // The first section leads on to "impact1"; any other section name hides the node and lets it
  // remove itself, so nobody has to keep a pointer to it.
  auto effect = ctx().game_util->createAnimEffect("shengjika", "shengjika", [](host::qxAnimNode& n, int, const std::string& section) {
    if (section == "impact") {
      n.playSection("impact1");
    } else {
      n.setVisible(false);
      n.runAction(engine::RemoveSelf::create());
    }
  });
  if (!effect) return;
  GameUtilAnim::belendAniNode(effect.get());
  effect->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
  node->addChild(effect, 5, kSlotEffectTag);
  effect->playSection("impact");
}

// Switches the glow behind the confirm button. The old glow is removed in both cases, so repeated
// calls with true leave one node and a call with false just clears it.
void View::refreshLevelUpBtnAnim(bool on) {
  auto button = m_layout ? m_layout->getMember("commit_btn") : nullptr;
  auto parent = button ? button->getParent() : nullptr;
  if (!parent) return;
  parent->removeChildByTag(kGlowTag);
  if (!on || !ctx().game_util) return;
  auto glow = ctx().game_util->createSortNode("anniu_2.swf.sam", 0, "anniu_2.plist");
  if (!glow) return;
  glow->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact"); });
  glow->setRhythm(1);
  glow->setScaleX(1.1f);
  glow->setScaleY(1.3f);
  glow->setPosition(button->getPosition());
  // One step below the button's z-order, so the glow stays behind it.
  parent->addChild(glow, button->getZOrder() - 1, kGlowTag);
  glow->playSection("impact");
}

void View::playLevelupSuccessAnim(int levels) {
  // No gain, or a negative one from a reply without a level, plays nothing.
  if (levels < 1 || !m_layout || !ctx().game_util) return;
  auto holder = m_layout->getMember("renwu_node");
  if (!holder) return;
  holder->removeChildByTag(kLevelUpEffectTag);
  auto effect = ctx().game_util->createAnimEffect("anim_gacha_shengji", "anim_gacha_shengji",
                                                  [](host::qxAnimNode& n, int, const std::string& section) {
                                                    if (section == "impact") {
                                                      n.playSection("impact1");
                                                    } else {
                                                      n.setVisible(false);
                                                      n.runAction(engine::RemoveSelf::create());
                                                    }
                                                  });
  if (!effect) return;
  GameUtilAnim::belendAniNode(effect.get());
  effect->setPosition(holder->getContentSize().width / 2 + 5, holder->getContentSize().height / 2 + 15);
  holder->addChild(effect, 10, kLevelUpEffectTag);
  effect->playSection("impact");
}

void View::checkGuide() {
  if (m_stage) guide::runGuideRule(ctx(), kViewName, m_stage);
}

// Brings the screen up to date after a reply, then celebrates the levels won: start 12 and a reply
// of 15 play the effect for 3. startLevel travels with the request because refreshUi has by then
// replaced the view's own start level.
void Control::afterReply(const TablePtr& data, double startLevel) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!v || !m || !data) return;
  m->initLevelMaterials();
  v->refreshUi();
  const double level = num(field(field(*data, m->m_selHeroId), "level"));
  v->playLevelupSuccessAnim(engine::loose::wholeInt(level - startLevel));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v || !ctx().game_data) return;
  AppContext& cx = ctx();
  // Button tags are turned into named messages that come back through this method. The counts and
  // the start level are taken at the moment of the press.
  if (auto tag = msg.number()) {
    switch (*tag) {
      case kTagBack: updateMsg("back"); return;
      case kTagConfirm: {
        const auto& shown = v->shownCounts();
        updateMsg("btn_confirm", {{"params", json::array({shown[0], shown[1], shown[2], shown[3]})}, {"startlv", v->startLevel()}});
        return;
      }
      case kTagOneClick: updateMsg("btn_yijianshengji", {{"startlv", v->startLevel()}}); return;
      default: return;
    }
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  auto send = [&](const char* key, json params, double startLevel) {
    auto url = urlForKey(cx, key);
    if (!url) return;
    m_model->getNetData(
        *url, std::move(params),
        [weak, startLevel](TablePtr reply) {
          // The control may be gone when the reply arrives, or still held by someone after being
          // destroyed; both cases drop the reply.
          auto c = std::dynamic_pointer_cast<Control>(weak.lock());
          if (c && !c->isDestroyed()) c->afterReply(reply, startLevel);
        },
        true, true);
  };
  if (msg == "back") {
    // Sent before closing, to the screen named by openType when this one was opened.
    updateMsg("showUI", "", m->m_openType);
    closeView();
  } else if (msg == "btn_confirm") {
    v->refreshLevelUpBtnAnim(false);
    std::array<double, 4> shown{};
    const json& p = field(data, "params");
    for (std::size_t i = 0; i < 4 && p.is_array() && i < p.size(); ++i) shown[i] = num(p[i]);
    // The shown counts are what is left in the slots, not what was used: a stock of 5 with 3 shown
    // means 2 were fed. If nothing was fed, a tip appears and no request is sent.
    if (!h::anyUsed(m->materials, shown)) {
      openView("pops/tip_pop", makeParams({{"text", "请选择升级材料"}}));
      return;
    }
    send("cards_strengthen", {{"master", m->m_selHeroId}, {"item_count", h::itemCountParam(m->materials, shown)}},
         num(field(data, "startlv")));
  } else if (msg == "btn_yijianshengji") {
    const double start = num(field(data, "startlv"));
    // Equal levels are refused too: a card at 30 can't rise while the player is at 30.
    if (start >= num(cx.game_data->getUserStatusDataByKey("level"))) {
      if (cx.game_util) cx.game_util->addMoveTips("等级不能超过玩家的等级！");
      return;
    }
    bool owned = false;
    // One owned item in any slot is enough to send the request; with none at all the purchase
    // opens instead.
    for (double c : m->materials) owned = owned || c > 0;
    if (owned) {
      send("cards_auto_level_up", {{"card", m->m_selHeroId}}, start);
    } else if (cx.game_util) {
      cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 5}});
    }
  } else if (msg == "quick_buy_callback") {
    // Reads the stock again after a purchase, which also resets a preview not yet confirmed.
    v->refreshUi();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_card_level_up
