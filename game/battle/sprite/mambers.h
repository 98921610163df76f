// The fighter sprite `mambers`: one figure on the battle scene (a fighter of either side, a
// combiner or the world boss) around one layered section animation (`host::SortNode`).
//
// It plays the figure's sections with the battle's rules (idle never restarts, idle becomes
// "xuli" while charging, a hit on the caster of the running skill only tints it red, loops of
// idle, charge, step-back, flight, near-death and victory, death), draws the status strip of a
// fighter (hit-point bar, action bar, charge bar, buff icon row, enemy badge), floats each
// damage tick with its miss and critical markers (jitter from the display generator) and keeps
// a running total of the current skill above the figure, holds the lasting buff animations and
// forwards the animation's section ends, anchor events and component events to the control.
// Anchor events of type "wav" are sounds the sprite plays itself.
//
// The fight's numbers live in the fighter's property (`Fighter`, owned by the fight core, which
// applies every rule: speed ticks, charges, instant buffs, the wave heal). The sprite only shows
// them: the control calls the display operations below after the core has changed the property
// (`refreshSpeedBars`, `showInstantBuff`, `chargeSkill`, `resetCharge`, `addRoundBlood`), so no
// rule is applied twice.
//
// Life: the sprite is removed once it is dead and free: at the end of a "siwang" section, or at
// the unlock that brings its lock count to 0, whichever finds it free (no move running, no lock).
// Until then a locked dead sprite plays "siwang" again at each end. `release(true)` (a restart)
// removes it at once. Nothing of the sprite runs after removal; its handlers hold it weakly.
//
// Faults handled: a missing animation gives a sprite without a node (`valid()` false, every call
// a no-op, counted as not playing so a play goes on); a section the animation lacks is not
// played; a missing icon frame shows no icon; removing a name that has none changes nothing.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/battle/battle_globals.h"
#include "game/battle/script/script_stage.h"
#include "host/anim/qx_anim_node.h"

namespace host {
class ExtProgressTime;
}

namespace game::battle {
class Fighter;
}

namespace game::battle::sprite {

using json = nlohmann::json;

enum class Kind { fighter = 0, combiner = 1, world_boss = 2 };

// What a sprite needs of the game around it.
struct SpriteEnv {
  const BattleGlobals* globals = nullptr;
  // The display generator (jitter of floating numbers).
  std::mt19937* displayRandom = nullptr;
  // The full path of a resource file, "" when it does not exist.
  std::function<std::string(const std::string&)> fullPath;
  // Plays a sound file once (the "wav" anchors).
  std::function<void(const std::string& path)> playAttackSound;
  // A player's own card: (animation name, form name) of its record, as the toolkit gives it.
  std::function<std::optional<std::pair<std::string, std::string>>(const json& record)> cardAnimInfo;
};

class mambers : public script::ScriptSprite, public std::enable_shared_from_this<mambers> {
 public:
  // Section end: answers whether the section was taken over (a running play restarted it).
  using SectionCallback = std::function<bool(mambers& sprite, const std::string& section)>;
  using AnchorCallback = std::function<void(mambers& sprite, const json& event)>;
  using ComponentCallback = std::function<void(mambers& sprite, int number, float x, float y,
                                               float a, float b, float c, float d)>;

  struct Place {
    json cardData;  // the FighterRecord
    float x = 0, y = 0;
  };

  // Builds the sprite and adds its node to `layer` (the battle layer); kind world_boss is the
  // `worldBossIn` form (behind every figure, anchor (0.75, 0.3)).
  static std::shared_ptr<mambers> create(const std::string& name, const Place& place,
                                         SectionCallback callback, engine::Node& layer,
                                         Kind kind, SpriteEnv env);
  ~mambers() override;

  bool valid() const { return node_ != nullptr; }
  Kind kind() const { return kind_; }
  const json& data() const { return data_; }
  host::SortNode* node() const { return node_.get(); }

  // ---- set by the control --------------------------------------------------------------
  void setId(std::string id) { id_ = std::move(id); }
  void setSide(int side) { side_ = side; }  // m_LorR
  void setPos(int pos) { pos_ = pos; }
  int pos() const { return pos_; }
  void setProperty(Fighter* property) { property_ = property; }
  Fighter* property() const { return property_; }
  void setAnchorCall(AnchorCallback cb) { anchorCallBack_ = std::move(cb); }
  void setComponentCall(ComponentCallback cb) { componentCallBack_ = std::move(cb); }
  void setFlipX(bool flip);

  // ---- status strip and the property's display -------------------------------------------
  // Builds the strip of a fighter (kind 0) once: hit-point bar at the property's real hp, action
  // bar of `turnMaximum`, icon row, enemy badge; at a later wave only shows it again.
  void initialiseStatus(double turnMaximum);
  void showPropertyNode(bool show);
  // The action bar shows the real "speed_slot", the charge bar (when shown) getSpeedSlot().
  void refreshSpeedBars();
  // After an instant buff: "hp" makes the hit-point bar jump to the real hp, "speed_slot" the
  // action bar to the real bar value.
  void showInstantBuff(const std::string& name);
  // A charge the core started: plays "xuli" and shows the charge bar and hint.
  void chargeSkill();
  void resetCharge();
  // A wave change: every icon and lasting buff animation goes.
  void removeAllStatus();
  // The wave-change heal the core gave (`hp_recovery`): shown green, the total closed 0.5 s later.
  void addRoundBlood();
  // Buff icons by buff name (the script file ending dropped).
  void attachBuffIcon(const std::string& name);
  void removeBuffIcon(const std::string& name);
  std::vector<std::string> iconNames() const;
  engine::Vec2 iconPosition(const std::string& name) const;

  // ---- lasting buff animations ---------------------------------------------------------
  void willKeepBuff(const std::string& name) override;
  bool keepBuff(std::shared_ptr<script::AnimEffect> effect, const std::string& name);
  void removeBuff(const std::string& name);
  bool hasBuff(const std::string& name) const;
  bool holdsBuffNode(const std::string& name) const;
  void removeAllBuffs();

  // ---- animation ------------------------------------------------------------------------
  void playSection(const std::string& name) override;
  bool hasSection(const std::string& name) const;
  std::string getCurSectionName() const override;
  void setRhythm(float rhythm) override;
  bool isPlaying() const override { return !isAnimEnd_; }
  bool isActionEnd() const { return isActionEnd_; }
  void pause();
  void resume();
  engine::Vec2 getPosition() const override;
  void setPosition(engine::Vec2 p) override;
  void moveTo(float seconds, engine::Vec2 p) override;
  void runAction(engine::ActionPtr action);
  size_t numberOfRunningActions() const override;
  void setScale(float s) override;
  engine::Node* animNode() override { return node_.get(); }
  engine::Size getContentSize() const;
  void moveToFirst() override;
  void setComponentId(const std::string& name) override;
  void resetComponentId(const std::string& name) override;
  void setOffReorder(bool off) override;
  void setMatrixValue(float a, float b, float c, float d) override;
  void flushMatrix() override;
  engine::Vec2 convertToWorldSpace(engine::Vec2 local) const override;
  void setVisible(bool visible) override;
  engine::Vec2 homePosition() const { return home_; }

  // ---- hit points ------------------------------------------------------------------------
  void changedCurrentHp(double delta, int status) override;
  void showHpChanged(double value) override;
  void changedHpMax(double delta) override;
  void closeBigBlood() override;
  double getCurrentHp() const override;
  double bigBloodValue() const { return bigBloodValue_; }
  engine::Node* bigBloodLabel() const { return bigBlood_.get(); }
  host::ExtProgressTime* bloodBar() const { return bloodNode_.get(); }
  host::ExtProgressTime* speedBar() const { return speedNode_.get(); }
  host::ExtProgressTime* chargeBar() const { return xuliNode_.get(); }

  // ---- life ------------------------------------------------------------------------------
  void lock() override { ++lock_; }
  void unlock() override;
  int lockCount() const { return lock_; }
  void setUnmatched(bool on) override;
  bool unmatched() const { return unmatched_; }
  void release(bool force = false);
  bool hasDeath() const { return hasDeath_; }
  bool removed() const { return removed_; }
  const std::string& getId() const override { return id_; }
  const std::string& getName() const override { return name_; }
  int side() const override { return side_; }

 private:
  mambers() = default;
  void onSectionEnd(const std::string& section);
  void onAnchorText(const std::string& text);
  void hpLabel(double delta, int status);
  void chengedBigBlood(double delta);
  void floatMark(engine::NodePtr mark, engine::Vec2 start, float scale);
  void removeNow();
  void layoutIcons();

  std::string name_;
  Kind kind_ = Kind::fighter;
  std::shared_ptr<host::SortNode> node_;
  engine::Node* layer_ = nullptr;
  json data_;
  engine::Vec2 home_;
  std::string id_;
  int side_ = 1;
  int pos_ = 0;
  Fighter* property_ = nullptr;
  SpriteEnv env_;
  SectionCallback callback_;
  AnchorCallback anchorCallBack_;
  ComponentCallback componentCallBack_;
  bool isAnimEnd_ = true, isActionEnd_ = true, hasDeath_ = false, unmatched_ = false;
  bool removed_ = false;
  int lock_ = 0;
  struct BuffAnim {
    std::shared_ptr<script::AnimEffect> effect;  // null: the placeholder "will"
  };
  std::map<std::string, BuffAnim> buffTeam_;
  struct Icon {
    std::string name;
    engine::NodePtr icon;
  };
  std::vector<Icon> statusIcon_;
  engine::NodePtr strip_, buffNode_, hint_;
  std::shared_ptr<host::ExtProgressTime> bloodNode_, speedNode_, xuliNode_;
  engine::NodePtr bigBlood_;
  double bigBloodValue_ = 0;
  bool bigBloodGreen_ = false;
};

}  // namespace game::battle::sprite
