// What the script player drives, as interfaces: the mover of a timeline (a fighter sprite or an
// effect node), the fighter sprite with its hit-point display and locks, an effect animation,
// and the battle control's side of a play (members, the end of a play, lasting buffs, the
// camera, the view's layers, effect making).
//
// The battle screen implements `ScriptStage` in its control and `ScriptSprite` in the fighter
// sprite (`mambers`); `AnimEffect` wraps a section animation node. Tests put fakes in their
// place, so a whole play runs without animation files.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace game::battle::script {

// A node that a timeline moves.
class ScriptMover {
 public:
  virtual ~ScriptMover() = default;
  virtual void playSection(const std::string& name) = 0;
  virtual void setRhythm(float rhythm) = 0;
  // A one-shot section is playing.
  virtual bool isPlaying() const = 0;
  virtual std::string getCurSectionName() const = 0;
  virtual engine::Vec2 getPosition() const = 0;
  virtual void setPosition(engine::Vec2 p) = 0;
  // One straight move to `p` over `seconds` (a sprite's runAction).
  virtual void moveTo(float seconds, engine::Vec2 p) = 0;
  virtual size_t numberOfRunningActions() const = 0;
  // The script's scale: a sprite shows global_scale x s, an effect its base scale x s.
  virtual void setScale(float s) = 0;
  // The animation node: effects attach to it, its content size gives its centre.
  virtual engine::Node* animNode() = 0;
};

// A fighter, combiner or world boss on the field, as a play uses it.
class ScriptSprite : public ScriptMover {
 public:
  virtual const std::string& getId() const = 0;  // the id the frames name it by
  virtual const std::string& getName() const = 0;  // the animation name
  virtual int side() const = 0;                    // m_LorR: 1 left, -1 right
  virtual void lock() = 0;
  virtual void unlock() = 0;
  virtual void setUnmatched(bool on) = 0;
  // One damage tick: `delta` positive is a gain; `status` the HitStatus bits.
  virtual void changedCurrentHp(double delta, int status) = 0;
  virtual void showHpChanged(double value) = 0;
  virtual void changedHpMax(double delta) = 0;
  virtual void closeBigBlood() = 0;
  virtual double getCurrentHp() const = 0;
  virtual void setComponentId(const std::string& name) = 0;
  virtual void resetComponentId(const std::string& name) = 0;
  virtual void setOffReorder(bool off) = 0;
  virtual void moveToFirst() = 0;
  virtual void setMatrixValue(float a, float b, float c, float d) = 0;
  virtual void flushMatrix() = 0;
  virtual engine::Vec2 convertToWorldSpace(engine::Vec2 local) const = 0;
  virtual void willKeepBuff(const std::string& name) = 0;
  virtual void setVisible(bool visible) = 0;
};

// An effect animation made for a play (the nested play's mover, a hurt effect, a marker).
class AnimEffect : public ScriptMover {
 public:
  // Attaches the node under `parent` at `pos` with z-order `z`.
  virtual void attachTo(engine::Node& parent, engine::Vec2 pos, int z) = 0;
  virtual void setFlipX(bool flip) = 0;
  virtual void setAdditive() = 0;
  // Removes the node from the scene (also when never attached).
  virtual void remove() = 0;
  // From now on the node removes itself when its section ends (hurt effects, markers).
  virtual void removeWhenEnded() = 0;
  // From now on the node plays the ended section again at each end (a kept lasting buff).
  virtual void loopSections() = 0;
  // The engine node, null for an effect attached nowhere.
  virtual engine::NodePtr node() = 0;
};

using SpritePtr = std::shared_ptr<ScriptSprite>;

// The battle control's side of a play.
class ScriptStage {
 public:
  virtual ~ScriptStage() = default;
  // The sprites present for the ids, in the order given (for each id a fighter first, else a
  // combiner); ids naming no sprite are left out.
  // A play holds the sprites it uses until it ends (a sprite removed from the field meanwhile
  // has no node any more and ignores what it is asked).
  virtual std::vector<SpritePtr> getMember(const std::vector<std::string>& ids) = 0;
  // The fighters on the field (combiners not included).
  virtual std::vector<SpritePtr> getAllMember() = 0;
  // A play ended; the control drops it and may start the fighter's next queued frame.
  virtual void skillOver(const std::string& id) = 0;
  // The sprite of `id` takes the node as the looping effect of the lasting buff `name`; false
  // when it does not (the caller removes the node).
  virtual bool keepBuff(std::shared_ptr<AnimEffect> effect, const std::string& name,
                        const std::string& id) = 0;
  // The near camera on (following `mover`'s reported component) or no camera.
  virtual void setNearCamera(ScriptSprite* mover) = 0;
  virtual void setCameraScale(float s) = 0;
  virtual void setCameraAnchor(engine::Vec2 p) = 0;
  // The view's layers.
  virtual engine::Node& battleLayer() = 0;
  virtual engine::Node& frontLayer() = 0;
  virtual engine::Node& behindLayer() = 0;
  virtual engine::Node& bgLayer() = 0;
  virtual engine::Size windowSize() const = 0;
  // An effect animation by name, with rhythm `rhythm`, scale `scale` and anchor (0.5, 0.5); a
  // stand-in that plays nothing and ends at once when the animation cannot be made (logged).
  virtual std::shared_ptr<AnimEffect> makeEffect(const std::string& name, float rhythm,
                                                 float scale) = 0;
  // The display generator (jitter of hurt effects); never the fight's generator.
  virtual std::mt19937& displayRandom() = 0;
};

}  // namespace game::battle::script
