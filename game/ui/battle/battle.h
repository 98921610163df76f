// The screen "battle": the fight of every battle kind on the battle scene. Never on the back
// stack: leaving it returns to the screen that opened it, or goes to a screen it opens itself.
//
// Model (`battleModel`): sends the kind's start request (none for the scripted first battle and
// the arena), then lines both sides up in the fight core's `BattleModel`, seeded from the clock in
// whole seconds, over the player state and the shipped scripted records.
//
// Control (`battleControl`): runs the battle loop (game/battle/scene/battle_loop.h) on its 1/60 s
// tick and is the loop's scene: it makes the fighter sprites (`mambers`) on the view's battle
// layer, the script plays (`skill`, scripts read only from the shipped resources), the pop-ups
// ("battle/dialog", "battle.changeNext", "battle.skillPop", the dialogues and the guided pointer)
// and the end request (small loading pop, the key as its tag, called back on failures too). It
// routes each sprite's section ends, anchor and component events to the play running under the
// sprite's id, and aims the camera with the component events. Messages: 101-104 the skill
// buttons, 1000 leave, 5000 auto, 6000 skip, and from the pop-ups and result screens
// "startNext", "pause", "resume", "goback", "qiancengta_back", "pvp_result_back",
// "combat_again".
//
// View (`battleView`): the layout "ccb/ui_battle_scene.ccbi" with the four fight layers scaled
// about one anchor (the camera), the stage title, the wave counter (hidden for good once a kind
// has none), the background picture, the combiner skill bar in its own touch layer (priority 1,
// a press acted on at the touch's end), the function layer (modes 0 none, 1 skip, 2 auto, 4
// both) with the auto glow and the skip countdown, the skipping animation, and the tutorial
// pointers at the first skill button. Below 960 points of width the skill and function layers
// are scaled by width / 960.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/fight_core.h"
#include "game/battle/scene/battle_camera.h"
#include "game/battle/scene/battle_loop.h"
#include "game/battle/script/script_stage.h"
#include "game/battle/sprite/mambers.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ControlButton;
class qxAnimNode;
}  // namespace host
namespace engine {
class Layer;
class LabelTTF;
}  // namespace engine
namespace game::battle::script {
class ScriptLibrary;
}

namespace game::ui::battle {

class skill_view;

inline constexpr int kTagLeave = 1000;
inline constexpr int kTagAuto = 5000;
inline constexpr int kTagSkip = 6000;
inline constexpr int kTagCombinerAni = 555;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battleModel);
  void onCreate() override;
  void onEnter() override;

  std::unique_ptr<game::battle::BattleModel> m_battle;
  std::unique_ptr<game::battle::FightCore> m_core;
};

class View;

class Control : public controlBase,
                public game::battle::BattleStage,
                public game::battle::script::ScriptStage,
                public game::battle::CameraHost {
 public:
  RC_CLASS_NAME(battleControl);
  ~Control() override;
  void onCreate() override;
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  void destroy() override;

  game::battle::BattleLoop* loop() const { return loop_.get(); }
  Model& model() const;
  View* view() const;

  // ---- BattleStage ----
  std::unique_ptr<game::battle::SceneSprite> createFighter(game::battle::Fighter& fighter, const json& record,
                                                           int side, int pos) override;
  std::unique_ptr<game::battle::SceneSprite> createCombiner(game::battle::Fighter& combiner, const json& record,
                                                            int side) override;
  std::optional<Play> makePlay(const json& frame) override;
  void showSkillBtnLayer() override;
  void hideSkillBtnLayer() override;
  void showFunctionLayer(int mode) override;
  void enableSkipBtn(bool enabled) override;
  void showSkippingAnim(bool on) override;
  void showCountDownLb() override;
  void updateCountDownTimeLb(int seconds) override;
  void hideCountDownLb() override;
  void roundUpdate() override;
  void updateSkillInfo() override;
  void updatePower() override;
  void lockSkillIcon(int index) override;
  void unlockSkillIcon() override;
  void showSkillGuide() override;
  void changeBattleWay(bool autoOn) override;
  void openBossDialog(std::function<void()> end) override;
  void openChangeNext() override;
  void openSkillPop(const json& params, game::battle::SceneSprite* caster) override;
  bool openDrama(const std::string& dramaId, std::function<void()> end) override;
  bool dialogueOpen() const override;
  void showVelkorGuide() override;
  void closeGuide() override;
  void playCombinerAni(const std::string& name, std::function<void()> end) override;
  void sendEndRequest(const game::battle::BattleRequest& request,
                      std::function<void(int code, const json& data)> done) override;
  void openScreen(const std::string& name, const json& params) override;
  void closeResultScreens() override;
  void leaveBattle(bool reload) override;
  void playBattleMusic() override;
  json skillRow(const std::string& skillId) const override;

  // ---- ScriptStage ----
  std::vector<game::battle::script::SpritePtr> getMember(const std::vector<std::string>& ids) override;
  std::vector<game::battle::script::SpritePtr> getAllMember() override;
  void skillOver(const std::string& id) override;
  bool keepBuff(std::shared_ptr<game::battle::script::AnimEffect> effect, const std::string& name,
                const std::string& id) override;
  void setNearCamera(game::battle::script::ScriptSprite* mover) override;
  void setCameraScale(float s) override;
  void setCameraAnchor(engine::Vec2 p) override;
  engine::Node& battleLayer() override;
  engine::Node& frontLayer() override;
  engine::Node& behindLayer() override;
  engine::Node& bgLayer() override;
  engine::Size windowSize() const override;
  std::shared_ptr<game::battle::script::AnimEffect> makeEffect(const std::string& name, float rhythm,
                                                               float scale) override;
  std::mt19937& displayRandom() override { return display_; }

  // ---- CameraHost (for the camera, passed on to the view) ----
  engine::Vec2 getCameraAnchor() const override;
  float getScale() const override;
  void setScale(float scale) override;
  void flushCameraFocal() override {}

 private:
  game::battle::sprite::SpriteEnv spriteEnv();
  void wire(game::battle::sprite::mambers& sprite);

  std::unique_ptr<game::battle::BattleLoop> loop_;
  bool ticking_ = false, dropLoop_ = false;
  std::unique_ptr<game::battle::script::ScriptLibrary> library_;
  std::mt19937 display_;
  engine::Node fallbackLayer_;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(battleView);
  void onCreate() override;
  void onEnter() override;

  engine::NodePtr getBattleLayer() const { return m_battle_layer; }
  engine::NodePtr getBattleFrontLayer() const { return m_battle_up_layer; }
  engine::NodePtr getBattleBehindLayer() const { return m_battle_down_layer; }
  engine::NodePtr getBgLayer() const { return m_battle_bg; }
  void setScale(float factor);
  void setCameraAnchor(engine::Vec2 point);
  engine::Vec2 getCameraAnchor() const;
  float getScale() const;
  void roundUpdate(const game::battle::BattleModel& model);
  void showFunctionLayer(int mode);
  void enableSkipBtn(bool enabled);
  void changeBattleWay(bool autoOn);
  void showSkippingAnim(bool on);
  void showCountDownLb();
  void updateCountDownTimeLb(int seconds);
  void hideCountDownLb();
  void showSkillBtnLayer(const game::battle::CombinerState& state);
  void hideSkillBtnLayer();
  void updateSkillInfo(const game::battle::CombinerState& state);
  void updatePower(const game::battle::CombinerState& state);
  void lockSkillIcon(int index);
  void unlockSkillIcon();
  void showSkillGuide();
  void showVelkorGuide();
  skill_view* skillView() const { return m_skillview.get(); }
  std::shared_ptr<host::LayoutNode> layout() const { return m_layout; }
  bool roundLabelHidden() const { return m_roundHidden; }

  std::shared_ptr<host::LayoutNode> m_layout;
  engine::NodePtr m_battle_bg, m_battle_down_layer, m_battle_layer, m_battle_up_layer;
  std::shared_ptr<engine::Layer> m_skill_layer;
  engine::NodePtr m_func_layer;
  std::shared_ptr<host::ControlButton> m_auto_btn, m_skip_btn;
  std::shared_ptr<engine::LabelTTF> m_round_lb, m_stage_name, m_countdown_lb;
  engine::NodePtr m_bgPicture, m_autoGlow, m_skipping;
  std::unique_ptr<skill_view> m_skillview;
  bool m_roundHidden = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle
