/*
 * Draws the player's combiner skill bar: four skill buttons, two portraits, and a power gauge with
 * its text. `skill_view` owns one `skill_node` per slot and reads side 0 of the `CombinerState` it
 * is handed. `initWithSkillInfo` must come first and works once; after it, `updateSkillInfo`
 * refreshes the buttons and the power from the state. Each button keeps a status: -1 empty slot, 0
 * not ready, 1 ready, 2 locked. Touches and locking accept only status 1, so both depend on the
 * last refresh.
 */
#include "game/ui/battle/skill_bar.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/battle/fighter.h"
#include "game/shared/game_util_anim.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::battle {

using game::battle::CombinerState;
using game::battle::TorvaneSlot;

namespace {
// Lets `lock` and `unlock` stop the flashing alone, without touching other actions on the light.
constexpr int kFlashTag = 71;
// Shared by the icon and the cooldown cover, each within its own parent node.
constexpr engine::Vec2 kIconPlace{52, 60};

// An empty or unknown name gives the fallback frame; the result is still null if that is missing
// too, so callers check it.
engine::SpritePtr frameSprite(const std::string& name, const std::string& fallback) {
  engine::SpritePtr s = name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
  if (!s) s = engine::Sprite::createWithSpriteFrameName(fallback);
  return s;
}
}  // namespace

// Always four entries: absent or empty slots give null, and slots past the fourth are ignored. The
// pointers lead into the state's own slots, so they are fetched anew for each refresh and not
// stored.
std::array<const TorvaneSlot*, 4> playerSkills(const CombinerState& state) {
  std::array<const TorvaneSlot*, 4> out{};
  const auto& slots = state.slots(0);
  for (size_t i = 0; i < slots.size() && i < out.size(); ++i) out[i] = slots[i] ? &*slots[i] : nullptr;
  return out;
}

// ---- skill_node ------------------------------------------------------------------------------

skill_node::skill_node() { layout_ = host::LayoutNode::create("ccb/ui_battle_skill.ccbi"); }

engine::NodePtr skill_node::getRootNode() const { return layout_; }

void skill_node::initWithSkillInfo(const TorvaneSlot* entry) {
  if (initCompleted_ || !layout_) return;
  initCompleted_ = true;
  engine::NodePtr top = layout_->getMember("top_node");
  if (!entry) {
    if (top) top->setVisible(false);
    // Final for this button: the set-up runs once, and `updateContent`, `lock` and `unlock` all
    // leave a button with -1 alone.
    status_ = -1;
    return;
  }
  if (top) top->setVisible(true);
  const auto* detail = entry->getSkillInfo().detail;
  if (auto lb = layout_->getLabelBMFont("power_lb")) {
    lb->setString(std::to_string(static_cast<int>(detail ? detail->need_anger : 0)));
  }
  if (auto light = layout_->getMember("light_kuang")) light->setVisible(false);
  std::string icon = detail ? engine::loose::idText(engine::loose::field(detail->raw, "skill_icon")).value_or("") : "";
  if (engine::NodePtr face = layout_->getMember("bottom_node")) {
    if (auto sprite = frameSprite(icon, "icon_skill_1.png")) {
      sprite->setPosition(kIconPlace);
      sprite->setScale(1.2f);
      face->addChild(sprite, 1);
    }
    // Starts grey with status 0, so the button takes no touch until an update finds the skill
    // ready.
    face->setGrey(true);
  }
  status_ = 0;
}

// Sets cover, status and greyness from the slot. It also overwrites the locked status 2, but
// leaves the light as it is; only `unlock` puts that out.
void skill_node::updateContent(const TorvaneSlot* entry, double power) {
  if (status_ == -1 || !entry || !layout_) return;
  if (entry->isInCD()) {
    // The cover is made at the first cooldown and afterwards only shown or hidden.
    if (!progress_) {
      if (auto cover = engine::Sprite::createWithSpriteFrameName("icon_skill_cd.png")) {
        progress_ = engine::ProgressTimer::create(cover);
        progress_->setType(engine::ProgressTimer::Type::Radial);
        progress_->setPosition(kIconPlace);
        if (engine::NodePtr prog = layout_->getMember("prog_node")) prog->addChild(progress_);
      }
    }
    if (progress_) {
      auto [counter, maximum] = entry->getCDInfo();
      progress_->setVisible(true);
      // The cover shrinks as the counter grows: counter 0 of 3 gives 100 percent, 3 of 3 gives 0.
      // A maximum of 0 gives 0 and avoids the division.
      progress_->setPercentage(static_cast<float>(maximum > 0 ? 100 - counter / maximum * 100 : 0));
    }
  } else if (progress_) {
    progress_->setVisible(false);
  }
  const bool ready = entry->isReady(power);
  status_ = ready ? 1 : 0;
  if (engine::NodePtr face = layout_->getMember("bottom_node")) face->setGrey(!ready);
}

bool skill_node::checkTouch(engine::Vec2 point) const {
  if (status_ != 1 || !layout_) return false;
  return layout_->boundingBox().containsPoint(point);
}

void skill_node::lock() {
  // An empty, unready or already locked button is left unchanged.
  if (status_ != 1 || !layout_) return;
  status_ = 2;
  if (engine::NodePtr light = layout_->getMember("light_kuang")) {
    light->setVisible(true);
    // An update may have set a locked button back to 1 while its light still flashes; locking it
    // again would otherwise run two fades at once.
    light->stopActionByTag(kFlashTag);
    auto flash = GameUtilAnim::createRepeatForeverFade(0.3f, 0.3f);
    flash->setTag(kFlashTag);
    light->runAction(flash);
  }
}

void skill_node::unlock() {
  if (!layout_ || status_ == -1) return;
  engine::NodePtr light = layout_->getMember("light_kuang");
  // Tests the light and not the status, because an update may already have replaced 2 with 0 or 1.
  if (!light || !light->isVisible()) return;
  // The status is not changed here; the next `updateContent` sets both it and the greyness from
  // the slot.
  if (engine::NodePtr face = layout_->getMember("bottom_node")) face->setGrey(true);
  light->stopActionByTag(kFlashTag);
  // The fade can be stopped halfway, so full opacity is restored for the next time the light is
  // shown.
  light->setOpacity(255);
  light->setVisible(false);
}

float skill_node::coverPercentage() const { return progress_ ? progress_->getPercentage() : 0; }
bool skill_node::coverShown() const { return progress_ && progress_->isVisible(); }
bool skill_node::lightShown() const {
  engine::NodePtr light = layout_ ? layout_->getMember("light_kuang") : nullptr;
  return light && light->isVisible();
}

// ---- skill_view ------------------------------------------------------------------------------

skill_view::skill_view(engine::SpriteFrameCache* frames) : frames_(frames) {
  layout_ = host::LayoutNode::create("ccb/ui_battle_scene_torvane.ccbi");
}

engine::NodePtr skill_view::getRootNode() const { return layout_; }

engine::NodePtr skill_view::getFirstSkillNode() const {
  return skillNode_arr[0] ? skillNode_arr[0]->getRootNode() : nullptr;
}

void skill_view::initWithSkillInfo(const CombinerState& state) {
  if (initCompleted_ || !layout_) return;
  // Set at the start because `updatePower`, called at the end of this set-up, does nothing while
  // it is false.
  initCompleted_ = true;
  // Must precede the buttons, which look their icons up by frame name; without the loaded frames
  // they would show the fallback icon.
  if (frames_) frames_->addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  const auto skills = playerSkills(state);
  for (int i = 0; i < 4; ++i) {
    skillNode_arr[i] = std::make_unique<skill_node>();
    // Layout members count from 1: index 0 goes into "skill_1".
    engine::NodePtr place = layout_->getMember("skill_" + std::to_string(i + 1));
    if (place && skillNode_arr[i]->getRootNode()) place->addChild(skillNode_arr[i]->getRootNode());
    const TorvaneSlot* entry = skills[i];
    if (entry) {
      // Slots 0 and 1 share the left portrait, 2 and 3 the right one. If both slots of a pair are
      // filled, the later one sets the picture.
      auto portrait = layout_->getSprite(i < 2 ? "left_torvane" : "right_torvane");
      if (portrait) {
        portrait->setVisible(true);
        std::string name;
        if (const auto* c = entry->getTorvane())
          name = engine::loose::idText(engine::loose::field(c->record(), "animation")).value_or("");
        // The name the combiner's figure was made with: its own, else the default one.
        if (name.empty()) name = game::battle::kDefaultCombinerAnimation;
        // A name without a matching frame falls back to a fixed picture.
        if (!portrait->setDisplayFrameWithName("fight_" + name + ".png"))
          portrait->setDisplayFrameWithName("fight_ibrevan.png");
      }
    }
    skillNode_arr[i]->initWithSkillInfo(entry);
  }
  engine::NodePtr top = layout_->getMember("top_layer");
  m_speedNode = host::ExtProgressTime::createWithFrameName("progress_battle_1.png", "progress_battle_2.png");
  if (m_speedNode && top) {
    m_speedNode->setMaxValue(static_cast<float>(CombinerState::kMaxPower));
    m_speedNode->setPosition({150, 10});
    m_speedNode->setCurValue(static_cast<float>(state.power(0)), false);
    top->addChild(m_speedNode);
  }
  power_lb = engine::LabelBMFont::create("", "font/comm_literal.fnt");
  if (power_lb && top) {
    power_lb->setLetterSpacing(-2);
    power_lb->setPosition({400, 20});
    top->addChild(power_lb);
  }
  updatePower(state.power(0), CombinerState::kMaxPower);
}

// Does nothing before the set-up. The slots are read again at each call, so changes in the state
// reach the buttons here.
void skill_view::updateSkillInfo(const CombinerState& state) {
  if (!initCompleted_) return;
  const auto skills = playerSkills(state);
  for (int i = 0; i < 4; ++i)
    if (skillNode_arr[i]) skillNode_arr[i]->updateContent(skills[i], state.power(0));
  updatePower(state.power(0), CombinerState::kMaxPower);
}

void skill_view::updatePower(double power, double maximum) {
  if (!initCompleted_) return;
  if (m_speedNode) m_speedNode->setCurValue(static_cast<float>(power), false);
  // Stored before the text is set, since `powerText` builds it from these two values.
  lastPower_ = power;
  lastMax_ = maximum;
  if (power_lb) power_lb->setString(powerText());
}

// Cuts fractions off, so 99.9 of 100 reads "99/100" and never shows a point not yet reached. Two
// ints, the slash and the end mark need at most 24 of the 48 bytes.
std::string skill_view::powerText() const {
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(lastPower_), static_cast<int>(lastMax_));
  return text;
}

// Returns the button's number from 1 to 4, as `lockSkillIcon` takes it, or 0 for no hit. Buttons
// that are not ready are passed over, so a press on them also gives 0.
int skill_view::checkTouch(float x, float y) const {
  if (!layout_) return 0;
  engine::NodePtr top = layout_->getMember("top_layer");
  if (!top) return 0;
  // The point is brought into the space of "top_layer", in which the boxes of the button places
  // are compared.
  const engine::Vec2 local = top->convertToNodeSpace({x, y});
  for (int i = 0; i < 4; ++i) {
    const skill_node* b = skillNode_arr[i].get();
    if (!b || b->status() != 1) continue;
    engine::NodePtr place = layout_->getMember("skill_" + std::to_string(i + 1));
    if (!place) continue;
    engine::Rect box = place->boundingBox();
    if (box.containsPoint(local)) return i + 1;
  }
  return 0;
}

void skill_view::lockSkillIcon(int index) {
  // Numbers outside 1 to 4, and calls before the buttons exist, are ignored.
  if (index >= 1 && index <= 4 && skillNode_arr[index - 1]) skillNode_arr[index - 1]->lock();
}

void skill_view::unlockSkillIcon() {
  // Goes over all four, as no locked index is kept; buttons whose light is off are left unchanged.
  for (auto& b : skillNode_arr)
    if (b) b->unlock();
}

const skill_node* skill_view::button(int index) const {
  return index >= 1 && index <= 4 ? skillNode_arr[index - 1].get() : nullptr;
}

std::shared_ptr<engine::Sprite> skill_view::portrait(int which) const {
  // 1 means the left portrait and any other number the right one.
  return layout_ ? layout_->getSprite(which == 1 ? "left_torvane" : "right_torvane") : nullptr;
}

bool skill_view::portraitShown(int which) const {
  auto p = layout_ ? layout_->getSprite(which == 1 ? "left_torvane" : "right_torvane") : nullptr;
  return p && p->isVisible();
}

}  // namespace game::ui::battle
