// The script player `skill`: plays one skill or buff script for one battle frame on the scene.
//
// Three kinds of play. A skill play ("skl" frame) drives the caster: its sections and moves,
// effect animations, the damage ticks that bring each target's hit-point bar down (or up) by the
// frame's amounts, hit reactions, screen shake, flash and darkening, the grab of targets and the
// camera. A buff play (a frame marked "add_buff") shows effect animations on the buff's target;
// a lasting buff leaves one looping effect on it. A nested play runs one effect's own timeline
// on the effect's node; its parent ticks it and ends only after it.
//
// Timing: the control's frame timer (`FrameTimer`) advances every play by one frame when more
// than 0.042 x global_rhythm seconds have gathered; the sum is then reset to 0 and the excess
// dropped, so a play never advances more than one frame per tick (at 60 ticks a second and the
// rhythm 0.5, one frame every second tick). While paused the sum is still reset and nothing
// advances. Each frame runs the five lists in order (sections, moves, scales, fades, effects);
// when none needs the play any more it ends. Moves last (end - start) x global_rhythm x
// global_frame_delay seconds.
//
// Damage ticks: each "bao" anchor of the caster shows one share of each target's amount, the
// share rounded toward zero, and the tick that uses the last of `bloodNum` shows what is left;
// with `bloodNum` 0 the first tick shows it all. When fewer ticks come than `bloodNum` (or none,
// as for scripts that only play an effect), what is left is shown when the skill play ends, so
// the hit-point bars always end at the fight's outcome. A "bao" reseeds nothing: the hurt
// effect's +-20 jitter draws from the display generator, never from the fight's.
//
// Effects start one a tick in list order, each on the first tick whose frame has reached its
// start frame; nested plays are ticked from the tick after the last one started. Grabbed targets
// are the targets other than the caster; they follow the caster's reported component.
//
// Bounds: a play whose frame counter passes `kPlayFrameBound` ends as finished (a section that
// never ends, a move that never finishes): it shows what is left of its amounts like any ending
// skill play. A play that ends with a darkening, grab or camera still on switches it off.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/battle_globals.h"
#include "game/battle/script/script_stage.h"
#include "game/battle/script/skill_script.h"

namespace game::battle::script {

inline constexpr int kPlayFrameBound = 6000;

class skill : public std::enable_shared_from_this<skill> {
 public:
  // What the control hands a new play.
  struct Request {
    json skillData;  // the frame's params (src, des, name, hurt, htp, f, hp_max)
    ScriptStage* battleControl = nullptr;
    ScriptLibrary* library = nullptr;
    const BattleGlobals* globals = nullptr;
  };

  // Starts the play of a frame. Gives the play and the id it runs under (the caster id of a
  // skill play, the target id of a buff play), or no play when a buff frame has no script, a
  // skill frame's caster is not on the field or the skill has no script (the frame's hp changes
  // are then shown at once on its targets: `showAtOnce`).
  // The control keeps the play (shared) in its map under `id`; it may drop it at any time, also
  // from inside `skillOver` (a running tick keeps the play alive until it returns).
  struct Started {
    std::shared_ptr<skill> play;
    std::string id;
  };
  static Started create(const Request& request);

  ~skill();
  skill(const skill&) = delete;
  skill& operator=(const skill&) = delete;

  // One frame of the play. Returns true while the play runs; false once it has ended (its end
  // step, skillOver included, has run).
  bool onFrameCall();
  // A section of the mover's sprite ended: true when the play started it again.
  bool onActionEnd(const std::string& section);
  // An anchor event of the mover's sprite (decoded; "wav" never arrives here).
  void onAnchor(const json& event);
  // A component event of the mover's sprite: its point in the sprite's node space and the four
  // values of its transform.
  void OnComponent(ScriptSprite& sprite, float x, float y, float a, float b, float c, float d);

  bool ended() const { return ended_; }
  bool isBuff() const { return isBuff_; }
  bool keepsBuff() const { return keepBuff_; }
  int frameIndex() const { return frameIndex_; }
  const std::string& name() const { return skillName_; }
  const std::vector<double>& remaining() const { return hurt_; }
  const std::vector<double>& shares() const { return avHurt_; }
  int bloodPointsLeft() const { return bloodPoint_; }
  size_t liveNested() const;
  ScriptSprite* caster() const { return sprite_; }

  // The hp changes of a frame without a play: each present target shows its whole amount.
  static void showAtOnce(ScriptStage& stage, const json& skillData);

 private:
  skill() = default;
  struct Shared;

  bool runAnimSequence();
  bool runPosSequence();
  bool runScaleSequence();
  bool runFadeSequence();
  bool runOtherSequence();
  void startOther(size_t index);
  void onNestedEnd(skill* child);
  void anchor(const json& event);
  void end();
  void onSkillEnd();
  void onBuffEnd();
  void lockAll();
  void unlockAll();
  void bao(const json& event);
  void switchOffScreenEffects();
  void showRest();

  std::shared_ptr<Shared> shared_;           // frame data, targets and amounts
  std::string skillName_;
  std::shared_ptr<const SkillScript> script_;  // top-level plays
  const Timeline* timeline_ = nullptr;         // the lists being played
  ScriptMover* mover_ = nullptr;
  ScriptSprite* sprite_ = nullptr;             // the mover when it is a sprite
  std::shared_ptr<AnimEffect> effect_;         // the mover of a nested play
  skill* parent_ = nullptr;
  size_t slot_ = 0;
  std::vector<std::shared_ptr<skill>> nested_;  // by slot
  bool isBuff_ = false, keepBuff_ = false;
  int camp_ = 0;
  float effectScale_ = 1;
  bool isAniming_ = false, isScaling_ = false, isFading_ = false;
  size_t animIndex_ = 0, posIndex_ = 0, scaleIndex_ = 0, fadeIndex_ = 0, otherIndex_ = 0;
  int frameIndex_ = 0;
  int bloodPoint_ = 0;
  bool capture_ = false, camera_ = false, darkened_ = false;
  std::vector<std::string> tempData_;  // fighters hidden by a darkening
  bool ended_ = false;
  std::vector<double> hurt_, avHurt_;  // top-level plays
};

// The control's frame timer for the plays: more than 0.042 x global_rhythm seconds gathered
// gives one frame (sum reset, excess dropped); nothing while paused.
class FrameTimer {
 public:
  explicit FrameTimer(const BattleGlobals& globals) : globals_(globals) {}
  // Adds `dt`; true when the plays advance one frame on this tick.
  bool tick(double dt, bool paused);

 private:
  const BattleGlobals& globals_;
  double sum_ = 0;
};

}  // namespace game::battle::script
