// The combiner skill bar of the battle screen (`skill_view`) and its buttons (`skill_node`): up
// to four buttons (two skills of each of the player's two combiners, in the combiner state's
// order) with icon, power cost, cooldown cover and readiness; the two portraits; the power bar
// and its label "%d/%d".
//
// A button's status: -1 an empty slot (for good), 0 not ready (face greyed), 1 ready (the only
// state a touch takes), 2 chosen (light frame flashing until the release after the cast). Each
// refresh sets 0 or 1 from the slot (out of cooldown and its `need_anger` within the power); the
// cooldown cover shows 100 - counter / maximum x 100 percent. Missing frames fall back: the icon
// to "icon_skill_1.png", a portrait to "fight_ibrevan.png". The bar and each button take their
// first initialisation only.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/battle/combiner_state.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host
namespace engine {
class ProgressTimer;
class Sprite;
class SpriteFrameCache;
class LabelBMFont;
}  // namespace engine

namespace game::ui::battle {

class skill_node {
 public:
  skill_node();
  engine::NodePtr getRootNode() const;
  void initWithSkillInfo(const game::battle::TorvaneSlot* entry);
  void updateContent(const game::battle::TorvaneSlot* entry, double power);
  // `point` in the top layer's space.
  bool checkTouch(engine::Vec2 point) const;
  void lock();
  void unlock();
  int status() const { return status_; }
  float coverPercentage() const;
  bool coverShown() const;
  bool lightShown() const;

 private:
  std::shared_ptr<host::LayoutNode> layout_;
  std::shared_ptr<engine::ProgressTimer> progress_;
  int status_ = -1;
  bool initCompleted_ = false;
};

class skill_view {
 public:
  // `frames`: where the skill icons' sheet is loaded at the first initialisation.
  explicit skill_view(engine::SpriteFrameCache* frames = nullptr);
  engine::NodePtr getRootNode() const;
  engine::NodePtr getFirstSkillNode() const;
  // A window point: the number 1..4 of the first ready button under it, or 0.
  int checkTouch(float x, float y) const;
  void initWithSkillInfo(const game::battle::CombinerState& state);
  void updateSkillInfo(const game::battle::CombinerState& state);
  void updatePower(double power, double maximum);
  void lockSkillIcon(int index);
  void unlockSkillIcon();
  const skill_node* button(int index) const;
  std::string powerText() const;
  bool portraitShown(int which) const;  // 1 left, 2 right
  std::shared_ptr<engine::Sprite> portrait(int which) const;

 private:
  std::shared_ptr<host::LayoutNode> layout_;
  engine::SpriteFrameCache* frames_ = nullptr;
  std::array<std::unique_ptr<skill_node>, 4> skillNode_arr;
  std::shared_ptr<host::ExtProgressTime> m_speedNode;
  std::shared_ptr<engine::LabelBMFont> power_lb;
  bool initCompleted_ = false;
  double lastPower_ = 0, lastMax_ = 0;
};

// The player's skill list of the combiner state: two entries per combiner, nothing where a
// combiner lacks a skill, at most four.
std::array<const game::battle::TorvaneSlot*, 4> playerSkills(const game::battle::CombinerState& state);

}  // namespace game::ui::battle
