/*
 * Lets the player feed materials to a soldier by holding a slot, previews the exp and levels
 * locally, and sends the used counts only on the refine button. The view holds the previewed `lv`
 * and `exp`, the model the owned and remaining counts. touchBegan starts a timer, feedTick takes a
 * batch and calls setGainExp, and levelFill raises the level as each bar fill ends. While
 * `m_exp_up_ing` is set no batch is taken, so the end of a fill must clear it. After a successful
 * request the effect plays, then the preview is reset from the record.
 */
#include "game/ui/soldier/soldier_refine/soldier_refine.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_sound.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/soldier/combin/refine_degree_node.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::soldier_soldier_refine {

namespace loose = engine::loose;
namespace sr = game::soldier;
namespace gc = game::game_config;
namespace common = game::ui::soldier_common;

namespace {

constexpr int kCloseTag = 99999;
// Marks the click effect so that the next one on the same slot can find and remove it.
constexpr int kClickEffectTag = 10;
// Passed to the bar for the fills of a gain that crosses levels; a gain within one level uses the
// bar's default pace.
constexpr float kMultiLevelPace = 2;

double num(const json& row, std::string_view key) { return loose::toNumber(loose::field(row, key)).value_or(0); }

// The result points into the table, whose handle is released on return, so use it at once and do
// not store it. A row that is not an object counts as missing.
const json* configRow(AppContext& ctx, std::string_view table, const std::string& key) {
  TablePtr t = ctx.config.getConfigTable(table);
  const json* row = t ? loose::find(*t, key) : nullptr;
  return row && row->is_object() ? row : nullptr;
}

void tipPop(controlBase& c, std::string_view text) { c.openView("pops/tip_pop", makeParams({{"text", std::string(text)}})); }

}  // namespace

// ---- Model ----

void Model::onEnter() {
  if (m_params) {
    m_equipId = loose::idText(m_params->get("equip_id")).value_or("");
    m_openType = loose::idText(m_params->get("openType")).value_or("");
  }
  const json* r = record();
  // The preview starts at the recorded level; "new_temp_level" moves it from there.
  m_temp_level = r ? num(*r, "level") : 0;
  const json* row = equipRow();
  m_temp_max_level = row ? num(*row, "lv_limit") : 0;
  m_refine_material_tab.clear();
  for (const std::string& id : m_material_id_tab) {
    const json* cfg = configRow(ctx(), "item", id);
    // Each material gets an entry even when its item row is missing; its empty `cfg` then makes
    // perUnit give 0.
    m_refine_material_tab[id] = {id, 0, cfg ? *cfg : json::object()};
  }
  // Has to come after the entries are built, because it fills in the ones it finds.
  readCounts();
}

// Sets owned and remaining to the same number, which makes the used counts 0 and so forgets the
// feeding done so far.
void Model::readCounts() {
  for (auto& [id, entry] : m_refine_material_tab) {
    entry.have_count = ctx().game_data ? ctx().game_data->getItemCountByCid(id) : 0;
    m_last_material_tab[id] = entry.have_count;
  }
}

// Looks the piece up at each call, so a read after a refine sees what game data holds then; null
// when the piece is not found.
const json* Model::record() const {
  EquipEntry piece = ctx().game_data ? ctx().game_data->getEquipDataById(m_equipId) : EquipEntry{};
  return piece ? piece.equip : nullptr;
}

const json* Model::equipRow() const {
  EquipEntry piece = ctx().game_data ? ctx().game_data->getEquipDataById(m_equipId) : EquipEntry{};
  return piece ? piece.config : nullptr;
}

// The exp needed to pass `level`, so level 4 reads row "4". Without a row it is 0, which the bar
// code checks before it animates.
double Model::need(double level) const {
  const json* row = configRow(ctx(), "equip_level_up", loose::numberText(level));
  return row ? num(*row, "strongthen_1_exp") : 0;
}

// `slot` counts from 0, and only the first three have a material. The first number of the item's
// `use_effect` is the exp one unit gives; a bad slot or an empty effect gives 0.
double Model::perUnit(int slot) const {
  if (slot < 0 || slot >= 3) return 0;
  auto it = m_refine_material_tab.find(m_material_id_tab[static_cast<size_t>(slot)]);
  if (it == m_refine_material_tab.end()) return 0;
  const json& effect = loose::field(it->second.cfg, "use_effect");
  return effect.is_array() && !effect.empty() ? loose::toNumber(effect[0]).value_or(0) : 0;
}

// Used is owned minus remaining: 10 owned with 7 left means 3 used. Nothing else records the
// feeding, so both maps must stay in step.
std::array<double, 3> Model::usedCounts() const {
  std::array<double, 3> used{};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& id = m_material_id_tab[i];
    auto have = m_refine_material_tab.find(id);
    auto left = m_last_material_tab.find(id);
    used[i] = (have != m_refine_material_tab.end() ? have->second.have_count : 0) - (left != m_last_material_tab.end() ? left->second : 0);
  }
  return used;
}

// The player's level is read at each call, while the soldier's limit is the one taken in onEnter.
sr::FeedCaps Model::caps() const {
  json level = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("level") : json();
  return {loose::toNumber(level).value_or(0), m_temp_max_level};
}

void Model::refineSoldier() {
  ControlPtr c = m_control.lock();
  if (!c) return;
  const std::array<double, 3> used = usedCounts();
  // With nothing fed no request goes out; the control shows a tip instead.
  if (used[0] <= 0 && used[1] <= 0 && used[2] <= 0) {
    c->updateMsg("not_sel_levelup_material");
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "equip_level_up");
  if (!url) return;
  // The answer may arrive after the screen has closed, so the callback holds the model weakly.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, {{"equip_id", m_equipId}, {"materials", sr::materialsParam(used)}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    ControlPtr control = self ? self->m_control.lock() : nullptr;
    // Without data the counts stay untouched, so the feeding is kept and the button can be tapped
    // again.
    if (!control || !data) return;
    // Comes before the effect starts: the used counts are 0 from here on, so a second tap during
    // the effect does not send the same materials again.
    self->readCounts();
    control->updateMsg("startAnim_levelUp");
  }, true);
}

// ---- View ----

View::View() = default;
// The scheduler is outside the view and would go on calling a repeating timer after the view is
// gone.
View::~View() { cancelFeedTimer(); }

// Null once the control is gone; the callers test for it, as timers and bar handlers can run late.
Model* View::model() const {
  ControlPtr c = control();
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("soldier/soldier.plist");
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("funcBtnPressed", guarded("soldier refine button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                         }));
  m_refine_node = std::make_unique<soldier_combin::refine_degree_node>(ctx(), control());
  m_refine_node->createNode(m_layout->getMember("node_refine"), 0);
  if (auto area = m_layout->getLayer("layer_materials")) {
    const engine::Size size = area->getContentSize();
    for (int i = 0; i < kSlots; ++i) {
      auto item = common::createSoldierRefineListItem(i + 1);
      if (!item) continue;
      // Rows run from the top down, each centred in its share of the height. With a height of 400
      // and, say, four slots the centres would be 350, 250, 150 and 50.
      item->setPosition(size.width / 2, size.height * (1 - (i + 0.5f) / kSlots));
      area->addChild(item);
      m_material_node_tab[static_cast<size_t>(i)] = item;
    }
    // The result of Began decides whether the layer keeps the touch; after false no move or end
    // follows, so touchBegan must leave nothing running when it returns false.
    area->registerScriptTouchHandler(guarded("refine feeding",
                                             [weak](engine::TouchEvent e, float x, float y) {
                                               auto self = std::static_pointer_cast<View>(weak.lock());
                                               if (!self) return false;
                                               switch (e) {
                                                 case engine::TouchEvent::Began: return self->touchBegan({x, y});
                                                 case engine::TouchEvent::Moved: self->touchMoved({x, y}); break;
                                                 // Events other than Began and Moved end the feeding,
                                                 // so a cancelled touch stops it like a release.
                                                 default: self->touchEnded(); break;
                                               }
                                               return true;
                                             }),
                                     false, kFeedTouchPriority, true);
    area->setTouchEnabled(true);
  }
  // Runs before the bar is drawn, because setGainExp starts from the `lv` and `exp` set here.
  reset();
  setGainExp(std::nullopt, 0);
  refreshUI();
}

// Drops the preview and takes level and exp from the record again. `base_level` remembers where
// the feeding began, which touchBegan needs to pick its tip.
void View::reset() {
  Model* m = model();
  const json* r = m ? m->record() : nullptr;
  exp = r ? num(*r, "exp") : 0;
  lv = r ? num(*r, "level") : 0;
  base_level = lv;
  // Goes through the control, which stores the level in the model and redraws the attribute rows.
  updateMsg("new_temp_level", lv);
  flashFlag = false;
}

void View::refreshAttrsInfo(double tempLevel) {
  Model* m = model();
  const json* row = m ? m->equipRow() : nullptr;
  const json* r = m ? m->record() : nullptr;
  if (!row || !r || !ctx().game_util || !m_layout) return;
  // The rows compare the recorded level with the one after the preview: recorded 3 and previewed 5
  // compares 3 with 6.
  const std::string key = loose::idText(loose::field(*row, "refine")).value_or("") + "_" + loose::numberText(tempLevel + 1);
  // When the next level has no ability row, as can happen at the top, the rows drawn last stay as
  // they are.
  if (!configRow(ctx(), "QZ_ability", key)) return;
  const AttrBuff before = ctx().game_util->getSoldierBaseAndExtPropertyData(row, num(*r, "level"));
  const AttrBuff after = ctx().game_util->getSoldierBaseAndExtPropertyData(row, tempLevel + 1);
  common::placeChangeRows(ctx(), m_layout->getMember("node_attrs"), before, after);
}

void View::refreshUI() {
  Model* m = model();
  if (!m || !m_layout) return;
  refreshAttrsInfo(m->m_temp_level);
  for (int i = 0; i < kSlots; ++i) {
    const common::RefineMaterialEntry* entry = nullptr;
    double left = 0;
    // Slots from the fourth on have no material and are drawn with a null entry.
    if (i < 3) {
      const std::string& id = m->m_material_id_tab[static_cast<size_t>(i)];
      auto it = m->m_refine_material_tab.find(id);
      if (it != m->m_refine_material_tab.end()) entry = &it->second;
      left = m->m_last_material_tab[id];
    }
    common::updateSoldierRefineListItem(ctx(), m_material_node_tab[static_cast<size_t>(i)].get(), entry, left, i + 1);
  }
  const json* row = m->equipRow();
  if (engine::NodePtr holder = m_layout->getMember("node_soldier")) {
    holder->removeAllChildren();
    const std::string image = row ? loose::idText(loose::field(*row, "image")).value_or("") : "";
    if (auto texture = row ? ctx().engine.textures.addImage("equip/equip_" + image + ".png") : nullptr) {
      auto picture = engine::Sprite::createWithTexture(texture);
      picture->setScale(1.5f);
      holder->addChild(picture);
    }
  }
  if (m_refine_node) {
    m_refine_node->setMaxValue(sr::wholeLevel(row ? num(*row, "lv_limit") : 0));
    const json* r = m->record();
    m_refine_node->setValue(sr::wholeLevel(r ? num(*r, "level") : 0));
  }
}

// ---- Feeding ----

int View::slotAt(engine::Vec2 at) const {
  for (int i = 0; i < kSlots; ++i) {
    const auto& item = m_material_node_tab[static_cast<size_t>(i)];
    if (!item) continue;
    engine::NodePtr board = item->getMember("node_touch");
    // Without a "node_touch" member the whole row is the touch area.
    const engine::Node& area = board ? *board : static_cast<const engine::Node&>(*item);
    const engine::Vec2 local = area.convertToNodeSpace(at);
    const engine::Size size = area.getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return i;
  }
  return -1;
}

void View::cancelFeedTimer() {
  // 0 stands for no timer, so repeated calls do nothing.
  if (m_feedTimer == 0) return;
  ctx().engine.director.getScheduler().unschedule(m_feedTimer);
  m_feedTimer = 0;
}

bool View::touchBegan(engine::Vec2 at) {
  // A release only raises a flag and leaves the cancelling to the next tick, so the timer of the
  // previous touch may still be running here.
  cancelFeedTimer();
  m_movedOrReleased = false;
  m_touchFeeds = false;
  Model* m = model();
  ControlPtr c = control();
  if (!m || !c || !m_layout || !m_layout->isVisible()) return false;
  const int slot = slotAt(at);
  if (slot < 0) return false;
  if (lv >= m->m_temp_max_level) {
    // The tip depends on whether this feeding reached the limit or the soldier was there already.
    // The touch is kept, but as `m_touchFeeds` is false its end does nothing more.
    tipPop(*c, lv > base_level ? sr::kTipTopByFeeding : sr::kTipTopReached);
    return true;
  }
  m_feedSlot = slot;
  ctx().game_sound.playUiSound("button_onclick");
  // A slot without a material only makes the click sound.
  if (slot >= 3) return false;
  const double left = m->m_last_material_tab[m->m_material_id_tab[static_cast<size_t>(slot)]];
  if (left > 0) {
    // Working copy of the remaining count for this hold; feedTick lowers it and touchEnded writes
    // it back.
    m_holdLeft = left;
    m_beganAt = at;
    m_touchFeeds = true;
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_feedTimer = ctx().engine.director.getScheduler().schedule(guarded("refine feed", [weak](float) {
                                                                 if (auto self = std::static_pointer_cast<View>(weak.lock())) self->feedTick();
                                                               }),
                                                               sr::kFeedInterval);
    return true;
  }
  if (ctx().game_util) ctx().game_util->addMoveTips(std::string(sr::kTipNoItem));
  return false;
}

// Moving too far counts as letting go, so the next batch is the last. The distance is the straight
// line from the first point: 3 across and 4 up is 5.
void View::touchMoved(engine::Vec2 at) {
  const float dx = at.x - m_beganAt.x, dy = at.y - m_beganAt.y;
  if (std::sqrt(dx * dx + dy * dy) > sr::kFeedMoveLimit) m_movedOrReleased = true;
}

void View::touchEnded() {
  m_movedOrReleased = true;
  // Sets the factor that feedTick has been raising back to its start value.
  m_speed = sr::kHoldFactor;
  if (!m_touchFeeds) return;
  m_touchFeeds = false;
  clickEffect(m_feedSlot);
  if (Model* m = model(); m && m_feedSlot >= 0 && m_feedSlot < 3) {
    m->m_last_material_tab[m->m_material_id_tab[static_cast<size_t>(m_feedSlot)]] = std::max(0.0, m_holdLeft);
  }
}

void View::feedTick() {
  Model* m = model();
  ControlPtr c = control();
  if (!m || !c || m_feedSlot < 0 || m_feedSlot >= 3) {
    cancelFeedTimer();
    return;
  }
  // The timer keeps running and only skips this tick, so feeding goes on by itself once the bar
  // has finished.
  if (m_exp_up_ing) return;
  const std::string& id = m->m_material_id_tab[static_cast<size_t>(m_feedSlot)];
  const double left = m->m_last_material_tab[id];
  // The release is noted here, but the timer is cancelled only after this tick's batch, so a tap
  // shorter than the interval still feeds once.
  bool stop = m_movedOrReleased;
  if (left < 1) {
    stop = true;
    if (ctx().game_util) ctx().game_util->addMoveTips(std::string(sr::kTipNoItem));
  }
  const int n = sr::batchSize(m_speed, left);
  // Limits the batch by the exp per unit, the previewed level and exp, and the caps. `taken` and
  // `type` are tested separately below, so a batch that was cut short is still fed before its tip
  // stops the hold.
  const sr::FeedCheck check = sr::checkFeed(m->perUnit(m_feedSlot), n, lv, exp, m->caps(), [m](double level) { return m->need(level); });
  if (check.taken > 0) {
    m_holdLeft -= check.taken;
    if (auto label = m_material_node_tab[static_cast<size_t>(m_feedSlot)]->getLabelTTF("blabel_num")) {
      label->setString(loose::numberText(std::max(0.0, m_holdLeft)));
    }
    setGainExp(m_feedSlot, check.taken);
    // This lowers the remaining count that usedCounts subtracts: 10 owned and 3 taken leaves 7, so
    // 3 will be sent.
    m->m_last_material_tab[id] = m_holdLeft;
  }
  if (check.type != 1) {
    stop = true;
    tipPop(*c, check.text);
  }
  // The factor grows with each batch, and batchSize works from it on the next tick.
  m_speed *= sr::kFactorGrowth;
  if (stop) cancelFeedTimer();
}

void View::clickEffect(int slot) {
  if (slot < 0 || slot >= kSlots || !m_material_node_tab[static_cast<size_t>(slot)] || !ctx().game_util) return;
  engine::NodePtr holder = m_material_node_tab[static_cast<size_t>(slot)]->getMember("node_item");
  if (!holder) return;
  // Quick taps would otherwise stack effects on the slot.
  holder->removeChildByTag(kClickEffectTag);
  auto effect = ctx().game_util->createAnimEffect("shengjika", "shengjika", [](host::qxAnimNode& n, int, const std::string& section) {
    // The effect plays "impact", then "impact1", then removes itself.
    if (section == "impact") {
      n.playSection("impact1");
    } else if (section == "impact1") {
      n.runAction(engine::RemoveSelf::create());
    }
  });
  if (!effect) return;
  GameUtilAnim::belendAniNode(effect.get());
  effect->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  effect->setTag(kClickEffectTag);
  holder->addChild(effect, 10);
  effect->playSection("impact");
}

// ---- The exp bar ----

void View::emptyAtTop() {
  Model* m = model();
  if (m && m_bar && lv >= m->m_temp_max_level) {
    m_bar->unregisterScriptBarHandler();
    m_bar->setMaxValue(0);
    m_bar->setCurValue(0);
  }
}

// Works out the gain, rebuilds the bar at the old exp and animates it to the new one. Without a
// slot it only draws the current state. `lv` is not raised here: levelFill does that as each fill
// ends.
void View::setGainExp(std::optional<int> slot, double count) {
  Model* m = model();
  engine::NodePtr board = m_layout ? m_layout->getMember("node_exp_bar_board") : nullptr;
  if (!m || !board) return;
  const double perUnit = slot ? m->perUnit(*slot) : 0;
  const sr::GainPreview gain = sr::gainExp(lv, exp, perUnit, count, m->caps(), [m](double level) { return m->need(level); });
  board->removeAllChildren();
  m_bar = host::ExtProgressTime::createWithFrameName("progress_bg_exp_2.png", "progress_bar_exp_2.png");
  if (m_bar) {
    m_bar->setScale(0.6f);
    auto label = engine::LabelTTF::create("0/100", std::string(gc::TYPE_FACE_TABLE.Arial_BoldMT), 25);
    label->setPosition(label->getPosition().x, label->getPosition().y + 25);
    m_bar->addLabelTTF(label);
    const engine::Size size = board->getContentSize();
    m_bar->setPosition(size.width / 2, size.height / 2);
    board->addChild(m_bar);
    const double oldExp = exp;
    const double target = gain.exp;
    if (!slot) {
      m_bar->setMaxValue(static_cast<float>(m->need(lv)));
      m_bar->setCurValue(static_cast<float>(target));
    } else if (gain.levelsGained == 0) {
      const double max = m->need(lv);
      m_bar->setMaxValue(static_cast<float>(max));
      m_bar->setCurValue(static_cast<float>(oldExp));
      // The flag is set only when there is something to fill. For a fill that never runs the
      // handler might not clear it, and feedTick would wait for good. With 100 needed, exp 30 and
      // a gain of 40, the bar runs from 30 to 70.
      if (max > 0 && target > oldExp) {
        m_exp_up_ing = true;
        std::weak_ptr<viewBase> weak = weak_from_this();
        m_bar->registerScriptBarHandler([weak](host::ExtProgressTime& bar, float, float) {
          bar.unregisterScriptBarHandler();
          if (auto self = std::static_pointer_cast<View>(weak.lock())) self->m_exp_up_ing = false;
        });
        m_bar->setCurValue(static_cast<float>(target), true);
      } else {
        m_bar->setCurValue(static_cast<float>(target));
      }
    } else {
      // The first fill only completes the current level; levelFill does the rest. At level 3 with
      // 80 of 100, a gain of 150 fills to 100, raises the level to 4 and then fills from 0 to 130
      // of the next need.
      m_exp_up_ing = true;
      m_bar->setMaxValue(static_cast<float>(m->need(lv)));
      m_bar->setCurValue(static_cast<float>(oldExp));
      const int levels = gain.levelsGained;
      std::weak_ptr<viewBase> weak = weak_from_this();
      m_bar->registerScriptBarHandler([weak, target, levels](host::ExtProgressTime&, float, float) {
        if (auto self = std::static_pointer_cast<View>(weak.lock())) self->levelFill(target, levels);
      });
      m_bar->setCurValue(static_cast<float>(m->need(lv)), true, kMultiLevelPace);
    }
  }
  emptyAtTop();
  if (slot) flashFlag = true;
  // Ends the blinking of the previous call and restores full opacity, so that the fades do not add
  // up or start half faded.
  board->stopAllActions();
  board->setOpacity(255);
  // The board blinks once something has been fed, to the start of the refine effect.
  if (flashFlag) {
    board->runAction(engine::RepeatForever::create(engine::Sequence::create({engine::FadeIn::create(1), engine::FadeOut::create(1)})));
  }
  // Takes the final exp at once, while `lv` catches up only as the fills end. In between the two
  // do not belong together, and it is feedTick's wait on `m_exp_up_ing` that keeps them from being
  // used as a pair.
  exp = gain.exp;
}

// One full fill has ended with `levelsLeft` levels still to pass: the level rises, the gauge
// and the attribute rows follow, and the next fill starts (full again, or up to the exp left).
void View::levelFill(double target, int levelsLeft) {
  Model* m = model();
  if (!m || !m_bar || levelsLeft <= 0) {
    // Clearing the flag here as well keeps feeding from staying blocked when there is nothing left
    // to fill.
    m_exp_up_ing = false;
    return;
  }
  lv += 1;
  if (m_refine_node) m_refine_node->showWillDegree(sr::wholeLevel(lv));
  // Sent at each level passed, so the attribute rows change in step with the bar.
  updateMsg("new_temp_level", lv);
  const double max = m->need(lv);
  m_bar->setMaxValue(static_cast<float>(max));
  m_bar->setCurValue(0);
  // With two levels to pass, the first call leaves 1 and starts another full fill; the second
  // leaves 0 and fills up to `target`.
  const int remaining = levelsLeft - 1;
  if (remaining > 0) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_bar->registerScriptBarHandler([weak, target, remaining](host::ExtProgressTime&, float, float) {
      if (auto self = std::static_pointer_cast<View>(weak.lock())) self->levelFill(target, remaining);
    });
    m_bar->setCurValue(static_cast<float>(max), true, kMultiLevelPace);
  } else {
    m_bar->unregisterScriptBarHandler();
    // Cleared before the last partial fill, so the next batch may start while it still runs;
    // setGainExp then builds a new bar.
    m_exp_up_ing = false;
    if (max > 0 && target > 0) {
      m_bar->setCurValue(static_cast<float>(target), true, kMultiLevelPace);
    } else {
      m_bar->setCurValue(static_cast<float>(target));
    }
  }
  emptyAtTop();
}

void View::startShowLevelUpAnimation() {
  if (engine::NodePtr board = m_layout ? m_layout->getMember("node_exp_bar_board") : nullptr) {
    // The blinking means unsent feeding, which has been accepted by now.
    board->stopAllActions();
    board->setOpacity(255);
  }
  engine::NodePtr holder = m_layout ? m_layout->getMember("tmp_ani_node") : nullptr;
  std::shared_ptr<host::qxAnimNode> effect;
  std::weak_ptr<viewBase> weak = weak_from_this();
  if (holder && ctx().game_util) {
    effect = ctx().game_util->createAnimEffect("anim_gacha_shengji", "anim_gacha_shengji",
                                               guarded("refine effect", [weak](host::qxAnimNode& node, int, const std::string&) {
                                                 node.runAction(engine::RemoveSelf::create());
                                                 // The reset of the preview waits for this message,
                                                 // so it must be sent once the effect ends.
                                                 if (auto self = weak.lock()) self->updateMsg("show_levelup_anim_end");
                                               }));
  }
  if (!effect) {
    // Without an effect the message goes out at once; otherwise the preview would never be reset
    // and the detail pop not told.
    updateMsg("show_levelup_anim_end");
    return;
  }
  GameUtilAnim::belendAniNode(effect.get());
  effect->setPosition(8, 10);
  holder->addChild(effect);
  effect->playSection("impact");
}

// ---- Control ----

void Control::onHandle(const MsgKey& msg, const json& data) {
  auto& m = static_cast<Model&>(*m_model);
  auto* v = static_cast<View*>(m_view.get());
  if (msg == kCloseTag) {
    // Sends the opener "showUI" so that it can show the layout it hid when it opened this pop.
    updateMsg("showUI", "", m.m_openType);
    closeView();
  } else if (msg == kRefineTag) {
    m.refineSoldier();
  } else if (msg == "not_sel_levelup_material") {
    tipPop(*this, "请选择升级材料");
  } else if (msg == "startAnim_levelUp") {
    if (v) v->startShowLevelUpAnimation();
  } else if (msg == "show_levelup_anim_end") {
    if (v) {
      // Must come before refreshUI, which draws the attribute rows from the model's preview level
      // that reset has just put back.
      v->reset();
      v->refreshUI();
    }
    // Lets the detail pop redraw its level and attributes while it is still hidden behind this
    // one.
    updateMsg("new_upgrade", nullptr, kDetailPop);
  } else if (msg == "new_temp_level") {
    // Data that is not a number leaves the preview level as it was.
    m.m_temp_level = loose::toNumber(data).value_or(m.m_temp_level);
    if (v) v->refreshAttrsInfo(m.m_temp_level);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier_soldier_refine
