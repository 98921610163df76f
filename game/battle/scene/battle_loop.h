// The battle loop: the status machine of the battle screen and the playback of its frames, over
// the fight core, with the scene behind two seams (`BattleStage` for the view, the pop-ups and
// the requests; `SceneSprite` and `ScriptPlay` for the fighters and their running scripts), so
// the whole machine runs, and is tested, with no screen.
//
// The tick (`tick`, every 1/60 s of the control): its timers (the 4 s entrance, the 1 s skip
// countdown, the 1.5 s substitution wait, the delayed calls), then one status step unless the
// loop is stopped or the fight paused, then the script frame timer (all running plays advance
// one frame when more than 0.042 x `global_rhythm` s have gathered; the excess is dropped; not
// while paused), then the camera (runs while paused).
//
// Statuses: 0 idle (entrance, wave change, end); 1 wave set-up; 2 opening (the scripted record's
// next action or the opening skills); 3 advance (the end test as the runner makes it before each
// advance — a wave that is over, or cannot be fought, goes to 10 at once, as does one past
// kWaveTickFrames ticks — then skip, combiner slots, auto or guided queueing, one bar tick);
// 4 the actor's turn; 8 one frame played; 9 deaths and the end test; 10 verdict
// and closing dialogue; 11 wave change; 12 end; 13 the scripted record is exhausted. The fight
// core computes; the loop calls it in the order the headless runner does, so an auto fight
// records the same frames for the same reply and seed.
//
// Playback: "lck" closes the gate (waits while closed), "rls" waits until no play runs and opens
// it; "skl"/"atk" start a skill play under the source, "mkb"/"bck" a buff play under the target
// (skipped for a target that is gone, dead or already holds that lasting buff); a frame for an
// id whose play runs waits in that id's queue (first in, first out) and starts, when the play
// ends, through the handler of its own flag (a queued buff keeps its checks and its icon).
// "skillpop" opens the name pop and holds the loop for the skill's `sound_time` (with a sound),
// else 0.4 s; "sbt" brings the bench fighter in and holds the end of the list 1.5 s; "dth" plays
// the death; "rst" and "buffS" of the scripted record show nothing (logged); "winer" ends the
// fight as lost, and in the scripted battle ends the replay as an exhausted record.
//
// Dialogues: the loop stops until the dialogue calls back. A dialogue that cannot open, or
// whose pop-ups are all gone without a call back, lets the fight go on, once.
// Guided fights stop only for the player's own queued combiner skill, until a skill button is
// tapped.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/battle_globals.h"
#include "game/battle/fight_core.h"
#include "game/battle/scene/battle_camera.h"

namespace game::battle {

// A fighter or combiner on the scene.
class SceneSprite {
 public:
  virtual ~SceneSprite() = default;
  virtual void playSection(const std::string& name) = 0;
  virtual std::string currentSection() const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void showPropertyNode(bool show) = 0;
  // The status strip sized for a wave (bars emptied).
  virtual void initialiseStatus(double roundVal) = 0;
  // The bars follow the fighter's action and charge bars (after a bar tick or a turn).
  virtual void refreshBars() = 0;
  // The hit-point bar follows the fighter's hit points (after an action has played: what no
  // damage tick showed, a heal say, reaches the bar).
  virtual void refreshHp() = 0;
  virtual void chargeSkill() = 0;
  virtual bool hasBuff(const std::string& name) const = 0;
  virtual void attachBuffIcon(const nlohmann::json& params) = 0;
  virtual void removeBuff(const std::string& name) = 0;
  virtual void removeBuffIcon(const nlohmann::json& params) = 0;
  virtual void removeAllStatus() = 0;
  // The wave-change heal (already applied to the fighter), shown.
  virtual void addRoundBlood(double heal) = 0;
  virtual void moveToFirst() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Marks the fighter dead: it leaves once its death has played and no play holds it.
  virtual void release() = 0;
  // Gone at once (a retry).
  virtual void removeNow() = 0;
  virtual engine::Vec2 position() const = 0;
  virtual float contentHeight() const = 0;
};

// A running skill or buff script.
class ScriptPlay {
 public:
  virtual ~ScriptPlay() = default;
  // One script frame.
  virtual void onFrameCall() = 0;
};

// The scene side of the loop: the battle screen, or a test's fake.
class BattleStage {
 public:
  virtual ~BattleStage() = default;
  // ---- sprites and plays ----
  virtual std::unique_ptr<SceneSprite> createFighter(Fighter& fighter, const nlohmann::json& record, int side,
                                                     int pos) = 0;
  virtual std::unique_ptr<SceneSprite> createCombiner(Fighter& combiner, const nlohmann::json& record,
                                                      int side) = 0;
  // A play of the frame (a buff's when the frame is marked "f" = "add_buff"): the id it runs
  // under and the play, or nothing (the frame has then shown what it shows at once).
  struct Play {
    std::string id;
    std::unique_ptr<ScriptPlay> play;
  };
  virtual std::optional<Play> makePlay(const nlohmann::json& frame) = 0;
  // ---- view ----
  virtual void showSkillBtnLayer() = 0;
  virtual void hideSkillBtnLayer() = 0;
  virtual void showFunctionLayer(int mode) = 0;
  virtual void enableSkipBtn(bool enabled) = 0;
  virtual void showSkippingAnim(bool on) = 0;
  virtual void showCountDownLb() = 0;
  virtual void updateCountDownTimeLb(int seconds) = 0;
  virtual void hideCountDownLb() = 0;
  virtual void roundUpdate() = 0;
  virtual void updateSkillInfo() = 0;
  virtual void updatePower() = 0;
  virtual void lockSkillIcon(int index) = 0;
  virtual void unlockSkillIcon() = 0;
  virtual void showSkillGuide() = 0;
  virtual void changeBattleWay(bool autoOn) = 0;
  // ---- pop-ups and screens ----
  virtual void openBossDialog(std::function<void()> end) = 0;
  virtual void openChangeNext() = 0;
  virtual void openSkillPop(const nlohmann::json& params, SceneSprite* caster) = 0;
  // Opens "guide/drama_dialog_pop"; false when it cannot open.
  virtual bool openDrama(const std::string& dramaId, std::function<void()> end) = 0;
  // Whether a dialogue pop (or a quest pop it led to) is still open.
  virtual bool dialogueOpen() const = 0;
  virtual void showVelkorGuide() = 0;
  virtual void closeGuide() = 0;
  virtual void playCombinerAni(const std::string& name, std::function<void()> end) = 0;
  // Sends the end request; `done` gets the request layer's code and the reply's "data".
  virtual void sendEndRequest(const BattleRequest& request,
                              std::function<void(int code, const nlohmann::json& data)> done) = 0;
  virtual void openScreen(const std::string& name, const nlohmann::json& params) = 0;
  virtual void closeResultScreens() = 0;
  // Back to the screen the battle was opened from, rebuilt with a fresh request when `reload`.
  virtual void leaveBattle(bool reload) = 0;
  virtual void playBattleMusic() = 0;
  // The `skill_detail` row of a skill, or null.
  virtual nlohmann::json skillRow(const std::string& skillId) const = 0;
  // The factor of delayed calls (the host's animation rhythm).
  virtual double delayFactor() const { return 1; }
};

class BattleLoop : public CameraHost {
 public:
  static constexpr double kInitSeconds = 4;
  static constexpr double kWaitSeconds = 1.5;
  static constexpr double kSkillPopHold = 0.4;
  static constexpr int kCountdown = 10;
  // The bar ticks one wave may take on the screen (one a frame): five minutes at 60 frames a
  // second, after which the wave ends as by the 30-action rule. The fight core's own bound
  // (kWaveTickBound) is hours of frames.
  static constexpr long kWaveTickFrames = 5L * 60 * 60;

  BattleLoop(FightCore& core, BattleStage& stage, BattleGlobals& globals);
  ~BattleLoop() override;

  // The screen's entry: auto from the globals (forced in the pvp kinds), music, the entrance.
  void enter();
  void tick(double dt);

  // ---- the player's controls and the pop-ups' messages ----
  void tapSkill(int index);  // 1..4
  void toggleAuto();
  void pressSkip();
  void startNext();
  void pause();
  void resume();
  void combatAgain();
  // A "winer" frame: the fight ends now as lost.
  void endAsLost();
  // The entrance's 4 s are over.
  void animOver() { start(); }

  // ---- what plays and the camera call ----
  SceneSprite* sprite(const std::string& id) const;
  SceneSprite* combinerSprite(const std::string& id) const;
  const std::map<std::string, std::unique_ptr<SceneSprite>>& sprites() const { return sprites_; }
  ScriptPlay* playFor(const std::string& id) const;
  void skillOver(const std::string& id);
  void setCamera(std::unique_ptr<BattleCamera> camera) { camera_ = std::move(camera); }
  BattleCamera* camera() const { return camera_.get(); }
  void setCameraHost(CameraHost* host) { cameraHost_ = host; }
  engine::Vec2 getCameraAnchor() const override;
  void setCameraAnchor(engine::Vec2 anchor) override;
  float getScale() const override;
  void setScale(float scale) override;
  void flushCameraFocal() override;
  engine::Size windowSize() const override;

  // ---- state ----
  int status() const { return status_; }
  bool autoBattle() const { return auto_; }
  bool paused() const { return paused_; }
  bool loopRunning() const { return loopOn_; }
  bool locked() const { return lock_; }
  int lockNum() const { return lockNum_; }
  int countdown() const { return countdown_; }
  bool inPreWar() const { return inPreWar_; }
  std::optional<bool> lastVerdict() const { return verdict_; }
  size_t queued(const std::string& id) const;
  FightCore& core() { return core_; }
  // Every frame list played, in order (the opening skills' and each action's).
  const nlohmann::json& playedLists() const { return played_; }
  void switchStatusLoop(bool on) { loopOn_ = on; }
  // The screen is leaving (a screen opened from a step replaced it): the rest of the tick and
  // every later one do nothing.
  void halt() { halted_ = true; }
  bool halted() const { return halted_; }

 private:
  struct Delayed {
    double left;
    std::function<void()> fn;
  };
  void after(double seconds, std::function<void()> fn) { delayed_.push_back({seconds, std::move(fn)}); }
  void entrance(bool first);
  void entranceRest();
  void start();
  void step();
  void fightOpening();
  void beginList(nlohmann::json frames);
  void playOne();
  bool startFrame(nlohmann::json frame);  // false: wait (the same frame next tick)
  void skillFunc(nlohmann::json frame);
  void addBuff(nlohmann::json frame);
  void death(const std::string& id);
  void substitution(const nlohmann::json& params);
  void showSkillPop(const nlohmann::json& params);
  void showDrama(const std::string& dramaId, std::function<void()> then = {});
  void removeDeadSprites();
  void skip();
  void startCountdown();
  void stopCountdown();
  void waveChange();
  void showBattleOver(bool win);
  void sendEnd();
  void makeSprites();
  void frameTimer(double dt);
  void dropAllPlays();

  FightCore& core_;
  BattleModel& model_;
  BattleStage& stage_;
  BattleGlobals& globals_;
  CameraHost* cameraHost_ = nullptr;

  int status_ = 0;
  bool loopOn_ = false;
  bool frameTimerOn_ = false;
  bool inPreWar_ = true;
  bool auto_ = false;
  bool paused_ = false;
  bool entered_ = false;
  bool halted_ = false;
  std::optional<bool> verdict_;
  bool win_ = false;

  nlohmann::json frames_ = nlohmann::json::array();
  size_t index_ = 0;
  nlohmann::json played_ = nlohmann::json::array();
  std::map<std::string, std::unique_ptr<SceneSprite>> sprites_;
  std::map<std::string, std::unique_ptr<SceneSprite>> combinerSprites_;
  std::vector<std::unique_ptr<SceneSprite>> leaving_;  // released sprites, until the screen ends
  std::map<std::string, std::unique_ptr<ScriptPlay>> plays_;
  std::vector<std::unique_ptr<ScriptPlay>> ended_;  // dropped after the tick that ended them
  std::map<std::string, std::deque<nlohmann::json>> queues_;
  bool lock_ = false;
  int lockNum_ = 0;
  std::optional<double> waitTimer_;
  std::optional<double> initTimer_;
  int countdown_ = 0;
  double countdownAcc_ = 0;
  bool countdownOn_ = false;
  double timeDt_ = 0;
  std::unique_ptr<BattleCamera> camera_;
  std::vector<Delayed> delayed_;
  // The dialogue being waited for: its number, and whether it has let the fight go on.
  int dialogue_ = 0;
  bool dialogueWaiting_ = false;
  std::function<void()> dialogueDone_;
};

}  // namespace game::battle
