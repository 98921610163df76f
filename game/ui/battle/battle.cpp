/*
 * Runs the battle screen as a model, a control and a view around a fight core and a battle loop.
 * On entering, the model turns its params and reply into a BattleModel and a FightCore; the
 * control then builds the loop on that core, ticks it from a timer and makes the sprites, skill
 * plays and screens it asks for. Input travels the other way: the view sends button and touch tags
 * as messages, and the control hands them to the loop. The model must be entered before the
 * control, which starts no loop without a core.
 */
#include "game/ui/battle/battle.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle/battle_inputs.h"
#include "game/battle/script/anim_effect.h"
#include "game/battle/script/skill.h"
#include "game/battle/script/skill_script.h"
#include "game/battle/sprite/mambers.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "game/ui/battle/skill_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/config_loader.h"
#include "host/base/host_clock.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::battle {

namespace gb = game::battle;
namespace script = game::battle::script;
using engine::loose::field;
using engine::loose::idText;
using gb::sprite::mambers;

namespace {

// Scene positions by p = 1..6: the attacker's x fraction and the y fraction (the defender
// mirrors x).
constexpr float kPosX[6] = {0.33f, 0.28f, 0.25f, 0.18f, 0.13f, 0.08f};
// Positions 1 to 3 form the rank nearer the middle and 4 to 6 the one behind it, at the same three
// heights. In a window 960 wide an attacker at p = 2 stands at x = 268.8 and one at p = 5 at
// 124.8.
constexpr float kPosY[6] = {0.55f, 0.35f, 0.15f, 0.55f, 0.35f, 0.15f};

// These names both open a screen and look it up again with hasChild(), so the two uses must share
// one string.
constexpr const char* kDramaPop = "guide/drama_dialog_pop";
constexpr const char* kGuidePop = "guide/guide_dialog_pop";

// A fighter or combiner sprite as the loop sees it. The fight's numbers are the fight core's:
// the sprite's own property forwarders are not called for what the core already did.
class SpriteSlot : public gb::SceneSprite {
 public:
  explicit SpriteSlot(std::shared_ptr<mambers> m) : m_(std::move(m)) {}
  mambers& m() const { return *m_; }
  // Hands out shared ownership: a script that keeps the pointer keeps the sprite object alive
  // after this slot is gone.
  const std::shared_ptr<mambers>& ptr() const { return m_; }
  void playSection(const std::string& n) override { m_->playSection(n); }
  std::string currentSection() const override { return m_->getCurSectionName(); }
  void setVisible(bool v) override { m_->setVisible(v); }
  void showPropertyNode(bool s) override { m_->showPropertyNode(s); }
  void initialiseStatus(double roundVal) override { m_->initialiseStatus(roundVal); }
  void refreshBars() override {
    const gb::Fighter* f = m_->property();
    if (!f) return;
    if (auto* bar = m_->speedBar()) bar->setCurValue(static_cast<float>(f->real(gb::Stat::speed_slot)), false);
    // The core ends a charge without telling the sprite, so the end is noticed here by comparison.
    // resetCharge() runs once, on the first refresh after inCharge() turns false, because the flag
    // is cleared with it; from then on the charge bar is left alone until the next charge.
    if (charging_ && !f->inCharge()) {
      charging_ = false;
      m_->resetCharge();
    }
    if (auto* bar = m_->chargeBar(); bar && f->inCharge()) bar->setCurValue(static_cast<float>(f->chargeSlot()), false);
  }
  // Only a fighter with hp above 0 whose current section name contains "binsi" is switched to
  // "daiji"; other running sections are not interrupted by an hp change.
  void refreshHp() override {
    const gb::Fighter* f = m_->property();
    if (!f) return;
    m_->showInstantBuff("hp");
    // A fighter shown near death that a heal brought back stands again.
    if (f->real(gb::Stat::hp) > 0 && m_->getCurSectionName().find("binsi") != std::string::npos)
      m_->playSection("daiji");
  }
  // The flag has to be set here, or refreshBars() would never see this charge end and the sprite
  // would keep its charge display.
  void chargeSkill() override {
    charging_ = true;
    m_->chargeSkill();
  }
  bool hasBuff(const std::string& n) const override { return m_->hasBuff(n); }
  void attachBuffIcon(const json& p) override { m_->attachBuffIcon(idText(field(p, "name")).value_or("")); }
  void removeBuff(const std::string& n) override { m_->removeBuff(n); }
  void removeBuffIcon(const json& p) override { m_->removeBuffIcon(idText(field(p, "name")).value_or("")); }
  void removeAllStatus() override { m_->removeAllStatus(); }
  // The amount only decides whether anything is shown: a heal of 0 or less does nothing, and the
  // sprite is not told the number.
  void addRoundBlood(double heal) override {
    if (heal > 0) m_->addRoundBlood();
  }
  void moveToFirst() override { m_->moveToFirst(); }
  void pause() override { m_->pause(); }
  void resume() override { m_->resume(); }
  void release() override {
    m_->release(false);
  }
  // The fighter pointer is cleared before the release, so a script that still shares the sprite no
  // longer reaches the fighter through it. refreshBars() and refreshHp() return early once the
  // property is null.
  void removeNow() override {
    m_->setProperty(nullptr);
    m_->release(true);
  }
  engine::Vec2 position() const override { return m_->getPosition(); }
  float contentHeight() const override { return m_->getContentSize().height; }

 private:
  std::shared_ptr<mambers> m_;
  // True from chargeSkill() until the first refresh that finds the fighter out of charge.
  bool charging_ = false;
};

// Lets the loop own and step a script skill through its ScriptPlay interface. playOf() casts back
// to this type, so makePlay() must wrap what it returns in it.
class PlayHolder : public gb::ScriptPlay {
 public:
  explicit PlayHolder(std::shared_ptr<script::skill> p) : play(std::move(p)) {}
  void onFrameCall() override {
    auto keep = play;  // the play may end (and be dropped) inside its own frame
    keep->onFrameCall();
  }
  std::shared_ptr<script::skill> play;
};

// Finds the running play for a fighter or combiner id, or null when there is no loop or no play.
// The pointer is borrowed from the holder, so use it at once and look it up again for the next
// event.
script::skill* playOf(const gb::BattleLoop* loop, const std::string& id) {
  if (!loop) return nullptr;
  auto* holder = static_cast<PlayHolder*>(loop->playFor(id));
  return holder ? holder->play.get() : nullptr;
}

std::string fullPathOf(AppContext& ctx, const std::string& name) { return ctx.engine.files.fullPathForFilename(name); }

}  // namespace

// ---- the model ---------------------------------------------------------------------------------

void Model::onCreate() {
  // Absent params count as an empty object. When startRequest() finds nothing to ask for, the
  // plain getData() is used instead of a request of its own.
  const json params = m_params ? m_params->data : json::object();
  std::optional<gb::BattleRequest> request = gb::startRequest(params);
  if (!request) {
    getData();
    return;
  }
  // A URL carried by the request wins over the one configured for its key. With neither, the
  // problem is logged and nothing is sent.
  std::optional<std::string> url;
  if (!request->url.empty()) url = request->url;
  else if (ctx().game_url) url = ctx().game_url->getUrlForKey(request->key);
  if (!url) {
    engine::logFmt("battle: the start request {} has no URL", request->key);
    return;
  }
  getData(*url, request->params);
}

// Gathers all the fight needs, then works in a fixed order: the battle is created, entered with
// its seed, and only then is the core built on it. The control's onEnter() takes a null m_core as
// the sign that there is no fight to run.
void Model::onEnter() {
  gb::BattleSetup setup;
  setup.params = m_params ? m_params->data : json::object();
  if (m_data) setup.reply = *m_data;
  setup.player = gb::playerViewOf(ctx());
  AppContext* c = &ctx();
  // A file that cannot be read gives nullopt rather than empty text, so the battle can tell the
  // two apart. The function captures the app context and not the model.
  setup.readText = [c](const std::string& name) -> std::optional<std::string> {
    host::util_json node = host::getConfigByName(c->engine.files, name, false);
    if (!node) return std::nullopt;
    return node.getFormatBuffer();
  };
  m_battle = std::make_unique<gb::BattleModel>(gb::BattleConfig::fromStore(ctx().config), std::move(setup));
  // A BATTLE_SEED setting fixes the seed, which gives the battle the same seed on each run.
  // Otherwise it comes from the clock: a system time of 1700000000123 gives 1700000000, which
  // still fits in 32 bits.
  const std::optional<std::uint32_t> fixed = ctx().test_setting.BATTLE_SEED;
  m_battle->enter(fixed ? *fixed : static_cast<std::uint32_t>(host::getSystemTime() / 1000));
  m_core = std::make_unique<gb::FightCore>(*m_battle);
}

// ---- the control -------------------------------------------------------------------------------

Control::~Control() = default;

// The casts here and in view() are unchecked and rely on screenFactory() putting these three types
// together. view() can return null, so its callers test it; model() must not be called without a
// model.
Model& Control::model() const { return static_cast<Model&>(*m_model); }
View* Control::view() const { return static_cast<View*>(m_view.get()); }

void Control::onCreate() {
  controlBase::onCreate();
  m_needBack = false;
}

// Without a core or a view no loop is made, and the methods that test loop_ then do nothing. The
// generator, the library, the camera host and the timer are all in place before loop_->enter(), as
// the loop may call back into this control from there.
void Control::onEnter() {
  controlBase::onEnter();
  Model& m = model();
  if (!m.m_core || !view()) return;
  // Choices made for show, such as the music track, draw from this generator and not from the one
  // seeded for the fight, so they cannot shift the fight's own random sequence.
  display_.seed(static_cast<std::uint32_t>(host::getSystemTime()));
  library_ = std::make_unique<script::ScriptLibrary>(ctx().engine.files.getResourcePaths());
  loop_ = std::make_unique<gb::BattleLoop>(*m.m_core, *this, ctx().battle_globals);
  loop_->setCameraHost(this);
  setTimer(0, [](controlBase& self, double seconds) {
    auto& c = static_cast<Control&>(self);
    if (!c.loop_) return;
    // Tells destroy() that tick() is on the stack; resetting the loop at that point would free the
    // object whose method is still running. The pending reset is carried out below, after the
    // tick.
    c.ticking_ = true;
    c.loop_->tick(seconds);
    c.ticking_ = false;
    if (c.dropLoop_) c.loop_.reset();
  });
  loop_->enter();
}

void Control::destroy() {
  // Plays and sprites go before the fight they show; a screen opened from the loop's own step
  // ends the screen inside that tick, so the loop then goes when the tick returns.
  if (loop_) loop_->halt();
  if (ticking_) dropLoop_ = true;
  else loop_.reset();
  controlBase::destroy();
}

// Numbers are the tags sent by the view's buttons and skill touches; text messages name a step of
// the fight or a way of leaving it. Both kinds are ignored while there is no loop.
void Control::onHandle(const MsgKey& msg, const json& data) {
  if (!loop_) return;
  if (msg.isNumber()) {
    const int tag = static_cast<int>(*msg.number());
    // The view sends 100 plus the number of the touched skill, so tag 103 taps skill 3.
    if (tag >= 101 && tag <= 104) loop_->tapSkill(tag - 100);
    else if (tag == kTagLeave) goBack(false);
    else if (tag == kTagAuto) loop_->toggleAuto();
    else if (tag == kTagSkip) loop_->pressSkip();
    else if (tag == 5) loop_->endAsLost();
    return;
  }
  // The argument of goBack() is the reload flag: "goback" takes it from duress_data,
  // "qiancengta_back" passes false and "pvp_result_back" passes true.
  const std::string text = msg.str();
  if (text == "animOver") loop_->animOver();
  else if (text == "startNext") loop_->startNext();
  else if (text == "pause") loop_->pause();
  else if (text == "resume") loop_->resume();
  else if (text == "combat_again") loop_->combatAgain();
  else if (text == "goback") goBack(engine::loose::truthy(field(data, "duress_data")));
  else if (text == "qiancengta_back") goBack(false);
  else if (text == "pvp_result_back") goBack(true);
}

// Makes the sprite for one fighter, places it in the battle layer and ties it to the fighter and
// to the running plays. A side below 0 is the defender, which is mirrored and flipped. Returns
// null when the layer is missing or the sprite cannot be created.
std::unique_ptr<gb::SceneSprite> Control::createFighter(gb::Fighter& fighter, const json& record, int side, int pos) {
  View* v = view();
  if (!v || !v->getBattleLayer()) return nullptr;
  const engine::Size win = windowSize();
  // Keeps p - 1 inside the six-entry tables: a pos of 0 becomes 1 and a pos of 9 becomes 6.
  const int p = std::clamp(pos, 1, 6);
  // For p = 2 the attacker stands at 0.28 of the width and the defender at 1 - 0.28 = 0.72.
  const float fx = side < 0 ? 1 - kPosX[p - 1] : kPosX[p - 1];
  std::string name = idText(field(record, "animation")).value_or("");
  // A record without its own animation takes the one listed for its c_id in character_detail. If
  // that is missing too, the name stays empty and goes to mambers::create() as it is.
  if (name.empty()) {
    TablePtr details = ctx().config.getConfigTable("character_detail");
    if (details) name = idText(field(field(*details, idText(field(record, "c_id")).value_or("")), "animation")).value_or("");
  }
  // Only the defending side of a battle of kind 4 gets the world_boss sprite kind; its attackers
  // stay ordinary fighters.
  const bool boss = side < 0 && model().m_battle->kind() == 4;
  auto sprite = mambers::create(name, {record, fx * win.width, kPosY[p - 1] * win.height},
                                guarded("battle section end", [this](mambers& s, const std::string& section) {
                                  // Plays come and go during a sprite's life, so the play is
                                  // looked up by id when the section ends instead of being
                                  // captured. With no play running the answer is false.
                                  script::skill* play = playOf(loop_.get(), s.getId());
                                  return play ? play->onActionEnd(section) : false;
                                }),
                                *v->getBattleLayer(), boss ? gb::sprite::Kind::world_boss : gb::sprite::Kind::fighter,
                                spriteEnv());
  if (!sprite) return nullptr;
  sprite->setSide(side);
  // The section, anchor and component callbacks find their play through this id, so it must be the
  // fighter's own id.
  sprite->setId(fighter.id());
  sprite->setPos(p);
  sprite->setProperty(&fighter);
  sprite->setFlipX(side < 0);
  wire(*sprite);
  return std::make_unique<SpriteSlot>(std::move(sprite));
}

// Works like createFighter(), but a combiner has no position slot: it starts 5000 units off to the
// left, or to the right for a side below 0, at half the window height. A record without an
// animation falls back to the default combiner one.
std::unique_ptr<gb::SceneSprite> Control::createCombiner(gb::Fighter& combiner, const json& record, int side) {
  View* v = view();
  if (!v || !v->getBattleLayer()) return nullptr;
  std::string name = idText(field(record, "animation")).value_or("");
  if (name.empty()) name = gb::kDefaultCombinerAnimation;
  auto sprite = mambers::create(name, {record, side < 0 ? 5000.0f : -5000.0f, windowSize().height / 2},
                                guarded("battle section end", [this](mambers& s, const std::string& section) {
                                  script::skill* play = playOf(loop_.get(), s.getId());
                                  return play ? play->onActionEnd(section) : false;
                                }),
                                *v->getBattleLayer(), gb::sprite::Kind::combiner, spriteEnv());
  if (!sprite) return nullptr;
  sprite->setSide(side);
  sprite->setId(combiner.id());
  sprite->setProperty(&combiner);
  sprite->setFlipX(side < 0);
  wire(*sprite);
  return std::make_unique<SpriteSlot>(std::move(sprite));
}

// displayRandom points at this control's own generator, so it is valid only as long as the control
// is. The functions capture just the app context.
gb::sprite::SpriteEnv Control::spriteEnv() {
  gb::sprite::SpriteEnv env;
  env.globals = &ctx().battle_globals;
  env.displayRandom = &display_;
  AppContext* c = &ctx();
  env.fullPath = [c](const std::string& name) { return fullPathOf(*c, name); };
  env.playAttackSound = [c](const std::string& path) { c->game_sound.playAttackSound(path); };
  env.cardAnimInfo = [c](const json& record) { return c->game_util->getCardAnimInfo(record); };
  return env;
}

// Passes the sprite's anchor and component events to the play running under its id; with no play
// running, those events have no script to go to.
void Control::wire(mambers& sprite) {
  sprite.setAnchorCall(guarded("battle anchor", [this](mambers& s, const json& event) {
    if (script::skill* play = playOf(loop_.get(), s.getId())) play->onAnchor(event);
  }));
  sprite.setComponentCall(guarded("battle component", [this](mambers& s, int, float x, float y, float a, float b,
                                                            float c, float d) {
    if (script::skill* play = playOf(loop_.get(), s.getId())) play->OnComponent(s, x, y, a, b, c, d);
    // The loop and camera are looked at after the play has handled the event, since that step may
    // have changed them. The point is in the sprite's own space and is converted to world space
    // for the camera.
    if (loop_ && loop_->camera() && loop_->camera()->takesAim())
      loop_->camera()->setPosition(s.convertToWorldSpace({x, y}));
  }));
}

// Turns a frame of the fight into a running skill and returns it with its id. nullopt means that
// no play could be started for the frame.
std::optional<gb::BattleStage::Play> Control::makePlay(const json& frame) {
  script::skill::Request request;
  request.skillData = field(frame, "params");
  // Params that are missing or not an object become an empty object, so that "f" can be added by
  // key. The frame's "f" replaces one already in the params.
  if (!request.skillData.is_object()) request.skillData = json::object();
  if (frame.contains("f")) request.skillData["f"] = frame["f"];
  request.battleControl = this;
  request.library = library_.get();
  request.globals = &ctx().battle_globals;
  script::skill::Started started = script::skill::create(request);
  if (!started.play) return std::nullopt;
  return Play{started.id, std::make_unique<PlayHolder>(std::move(started.play))};
}

// This and the following display calls pass on to the view and do nothing without one. Those that
// need fight state read it from the model at the moment of the call, so the view is handed the
// core's current values.
void Control::showSkillBtnLayer() {
  if (View* v = view()) v->showSkillBtnLayer(model().m_core->combinerState());
}
void Control::hideSkillBtnLayer() {
  if (View* v = view()) v->hideSkillBtnLayer();
}
void Control::showFunctionLayer(int mode) {
  if (View* v = view()) v->showFunctionLayer(mode);
}
void Control::enableSkipBtn(bool enabled) {
  if (View* v = view()) v->enableSkipBtn(enabled);
}
void Control::showSkippingAnim(bool on) {
  if (View* v = view()) v->showSkippingAnim(on);
}
void Control::showCountDownLb() {
  if (View* v = view()) v->showCountDownLb();
}
void Control::updateCountDownTimeLb(int seconds) {
  if (View* v = view()) v->updateCountDownTimeLb(seconds);
}
void Control::hideCountDownLb() {
  if (View* v = view()) v->hideCountDownLb();
}
void Control::roundUpdate() {
  if (View* v = view()) v->roundUpdate(*model().m_battle);
}
void Control::updateSkillInfo() {
  if (View* v = view()) v->updateSkillInfo(model().m_core->combinerState());
}
void Control::updatePower() {
  if (View* v = view()) v->updatePower(model().m_core->combinerState());
}
void Control::lockSkillIcon(int index) {
  if (View* v = view()) v->lockSkillIcon(index);
}
void Control::unlockSkillIcon() {
  if (View* v = view()) v->unlockSkillIcon();
}
void Control::showSkillGuide() {
  if (View* v = view()) v->showSkillGuide();
}
void Control::changeBattleWay(bool autoOn) {
  if (View* v = view()) v->changeBattleWay(autoOn);
}

// The dialog gets end under "endFunc"; whatever json it passes back is dropped.
void Control::openBossDialog(std::function<void()> end) {
  auto params = makeParams({{"hasBoss", true}});
  params->callbacks["endFunc"] = [end](const json&) { end(); };
  openView("battle/dialog", params);
}

void Control::openChangeNext() { openView("battle.changeNext"); }

void Control::openSkillPop(const json& params, gb::SceneSprite*) { openView("battle.skillPop", makeParams(params)); }

// The result tells whether the dialog is a child of this screen once openView() returns, so the
// caller can learn that it did not open. end is stored under "endCallFunc" for the dialog to call.
bool Control::openDrama(const std::string& dramaId, std::function<void()> end) {
  auto params = makeParams({{"dramaId", dramaId}});
  params->callbacks["endCallFunc"] = [end](const json&) { end(); };
  openView(kDramaPop, params);
  return hasChild(kDramaPop);
}

// Counts the drama and the two task dialogs; the guide dialog is not among them.
bool Control::dialogueOpen() const {
  return hasChild(kDramaPop) || hasChild("guide/task_start_pop") || hasChild("guide/task_complete_pop");
}

void Control::showVelkorGuide() {
  if (View* v = view()) v->showVelkorGuide();
}

void Control::closeGuide() {
  if (hasChild(kGuidePop)) updateMsg("close", nullptr, kGuidePop);
}

// Plays the named animation in the middle of the window and calls end when it is over. If there is
// no root view, the name is refused or the animation cannot be built, end is called at once, so
// the caller is not left waiting.
void Control::playCombinerAni(const std::string& name, std::function<void()> end) {
  engine::NodePtr root = view() ? view()->getRootView() : nullptr;
  std::shared_ptr<host::qxAnimNode> anim;
  if (root && ctx().game_util && GameUtilAnim::isSafeResourceName(name)) {
    // The root holds the animation and the animation holds this callback, so a strong pointer here
    // would form a cycle. If the root is gone when the callback fires, end is not called.
    std::weak_ptr<engine::Node> weakRoot = root;
    anim = ctx().game_util->createCombinerAni(name, [weakRoot, end](host::qxAnimNode&) {
      auto r = weakRoot.lock();
      if (!r) return;
      // Removal is put off with a zero delay because the animation is still inside its own end
      // callback, and taking it out of the tree there could destroy it while it runs.
      performWithDelay(*r, [weakRoot, end] {
        if (auto rr = weakRoot.lock()) rr->removeChildByTag(kTagCombinerAni);
        end();
      }, 0);
    });
  }
  if (!anim) {
    end();
    return;
  }
  const engine::Size win = windowSize();
  anim->setPosition({win.width / 2, win.height / 2});
  anim->setTag(kTagCombinerAni);
  // An animation is only built when root is set, so root cannot be null here.
  root->addChild(anim, 100);
}

// Reports through done. With no URL or no network, done gets -3 and null before this method
// returns; otherwise it gets the network code when the reply comes, unless the screen has gone by
// then.
void Control::sendEndRequest(const gb::BattleRequest& request, std::function<void(int, const json&)> done) {
  std::optional<std::string> url = urlForKey(ctx(), request.key);
  if (!url || !ctx().network) {
    engine::logFmt("battle: the end request {} has no URL", request.key);
    done(-3, nullptr);
    return;
  }
  // The reply can arrive after the screen has closed. The weak pointer does not prolong the
  // control's life, and a control that still exists but is destroyed is skipped as well.
  std::weak_ptr<controlBase> weak = weak_from_this();
  ctx().network->sendHttpRequest(
      [weak, done](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        auto self = weak.lock();
        if (!self || self->isDestroyed()) return;
        // Data is taken only from a successful, non-empty reply; in other cases done gets a null
        // json next to the code.
        json data = code == kNetOk && reply ? field(reply.value(), "data") : json();
        done(code, data);
      },
      *url, "GET", request.params, request.key, kLoadingSmall, true);
}

void Control::openScreen(const std::string& name, const json& params) { openView(name, makeParams(params)); }

void Control::closeResultScreens() {
  closeView("battle_over.battle_lose");
  closeView("battle_over");
}

void Control::leaveBattle(bool reload) { goBack(reload); }

void Control::playBattleMusic() {
  // Both bounds are included, so the key is background_battle1, 2 or 3. A key missing from the
  // music table starts no music.
  std::uniform_int_distribution<int> pick(1, 3);
  const std::string key = "background_battle" + std::to_string(pick(display_));
  auto it = GameSound::music().find(key);
  if (it != GameSound::music().end()) ctx().game_sound.playMusic(it->second, true);
}

// Returns a copy of the row, or a null json when the table is missing or the row is not an object,
// so callers need just one test.
json Control::skillRow(const std::string& skillId) const {
  TablePtr rows = ctx().config.getConfigTable("skill_detail");
  const json& row = rows ? field(*rows, skillId) : json();
  return row.is_object() ? row : json();
}

// Looks among the fighters first and then the combiners. Unknown ids are logged and left out, so
// the result can be shorter than ids and its indexes need not match: three ids with the second
// unknown give two sprites.
std::vector<script::SpritePtr> Control::getMember(const std::vector<std::string>& ids) {
  std::vector<script::SpritePtr> out;
  if (!loop_) return out;
  for (const auto& id : ids) {
    gb::SceneSprite* s = loop_->sprite(id);
    if (!s) s = loop_->combinerSprite(id);
    // The cast relies on createFighter() and createCombiner() returning nothing but SpriteSlot
    // objects or null.
    if (s) out.push_back(static_cast<SpriteSlot*>(s)->ptr());
    else engine::logFmt("battle: getMember finds no {}", id);
  }
  return out;
}

// Walks loop_->sprites() alone and does not ask for combinerSprite() as getMember() does.
std::vector<script::SpritePtr> Control::getAllMember() {
  std::vector<script::SpritePtr> out;
  if (!loop_) return out;
  for (const auto& [id, s] : loop_->sprites()) out.push_back(static_cast<SpriteSlot*>(s.get())->ptr());
  return out;
}

void Control::skillOver(const std::string& id) {
  if (loop_) loop_->skillOver(id);
}

// Returns false when the loop or the sprite is missing, or when the sprite itself declines. The
// effect is handed over only once a sprite has been found.
bool Control::keepBuff(std::shared_ptr<script::AnimEffect> effect, const std::string& name, const std::string& id) {
  gb::SceneSprite* s = loop_ ? loop_->sprite(id) : nullptr;
  return s && static_cast<SpriteSlot*>(s)->m().keepBuff(std::move(effect), name);
}

// The mover only switches the near camera on or off: null removes the camera, and anything else
// installs the one made by cameraMaker() with 1, whichever sprite was passed.
void Control::setNearCamera(script::ScriptSprite* mover) {
  if (!loop_) return;
  if (!mover) loop_->setCamera(nullptr);
  else loop_->setCamera(gb::cameraMaker(*loop_, 1));
}

void Control::setCameraScale(float s) { setScale(s); }

void Control::setCameraAnchor(engine::Vec2 p) {
  if (View* v = view()) v->setCameraAnchor(p);
}

// Scripts receive a reference, which cannot be null, so a missing view or layer is replaced by
// fallbackLayer_. The next three getters follow the same rule.
engine::Node& Control::battleLayer() {
  View* v = view();
  return v && v->getBattleLayer() ? *v->getBattleLayer() : fallbackLayer_;
}
engine::Node& Control::frontLayer() {
  View* v = view();
  return v && v->getBattleFrontLayer() ? *v->getBattleFrontLayer() : fallbackLayer_;
}
engine::Node& Control::behindLayer() {
  View* v = view();
  return v && v->getBattleBehindLayer() ? *v->getBattleBehindLayer() : fallbackLayer_;
}
engine::Node& Control::bgLayer() {
  View* v = view();
  return v && v->getBgLayer() ? *v->getBgLayer() : fallbackLayer_;
}

engine::Size Control::windowSize() const { return ctx().engine.director.winSize(); }

std::shared_ptr<script::AnimEffect> Control::makeEffect(const std::string& name, float rhythm, float scale) {
  AppContext* c = &ctx();
  return script::NodeEffect::make(name, rhythm, scale, [c](const std::string& n) { return fullPathOf(*c, n); });
}

// Without a view the camera reads as the origin at scale 1, so calculations based on it still get
// usable values.
engine::Vec2 Control::getCameraAnchor() const { return view() ? view()->getCameraAnchor() : engine::Vec2(); }
float Control::getScale() const { return view() ? view()->getScale() : 1.0f; }
void Control::setScale(float scale) {
  if (View* v = view()) v->setScale(scale);
}

// ---- the view ----------------------------------------------------------------------------------

void View::onCreate() {
  // The frame sheets go into the cache before the layout is created, so that frames it names from
  // them can be found.
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  ctx().engine.frames.addSpriteFramesWithFile("battle_scene/battle_scene.plist");
  m_layout = host::LayoutNode::create("ccb/ui_battle_scene.ccbi");
  // Without a layout the member pointers stay null, which is why the other methods test them
  // before use.
  if (!m_layout) return;
  // The view owns the layout and the layout keeps these callbacks, so a strong pointer to the view
  // would keep both alive for good.
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto send = [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  };
  m_layout->bindCallback("skillBtnPressed", guarded("battle skill button", send));
  m_layout->bindCallback("functionBtnPressed", guarded("battle function button", send));
  m_rootView->addChild(m_layout);
  m_battle_bg = m_layout->getMember("m_battle_bg");
  m_battle_down_layer = m_layout->getMember("m_battle_down_layer");
  m_battle_layer = m_layout->getMember("m_battle_layer");
  m_battle_up_layer = m_layout->getMember("m_battle_up_layer");
  // The battle layer is a clear colour layer: its own colour and opacity must not reach the
  // fighters.
  if (m_battle_layer) {
    m_battle_layer->setCascadeOpacityEnabled(false);
    m_battle_layer->setCascadeColorEnabled(false);
  }
  m_skill_layer = m_layout->getLayer("skill_btn_layer");
  m_func_layer = m_layout->getMember("func_layer");
  m_auto_btn = m_layout->getControlButton("auto_btn");
  m_skip_btn = m_layout->getControlButton("skip_btn");
  m_round_lb = m_layout->getLabelTTF("round_lb");
  m_stage_name = m_layout->getLabelTTF("stage_name");
}

void View::onEnter() {
  if (!m_layout) return;
  const engine::Size win = ctx().engine.director.winSize();
  // Designed for a width of 960: at 480 the two button layers shrink to 0.5, while wider windows
  // leave them at full size.
  if (win.width < 960) {
    const float f = win.width / 960;
    if (m_skill_layer) m_skill_layer->setScale(f);
    if (m_func_layer) m_func_layer->setScale(f);
  }
  if (m_skill_layer) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_skill_layer->registerScriptTouchHandler(
        guarded("battle skill layer", [weak](engine::TouchEvent e, float x, float y) {
          auto self = std::static_pointer_cast<View>(weak.lock());
          if (!self || !self->m_skill_layer) return false;
          if (e == engine::TouchEvent::Began) {
            const engine::Node* parent = self->m_skill_layer->getParent();
            // boundingBox() is given in the parent's space, so the touch is converted to that
            // space before the test. A touch is claimed only when it begins inside the visible
            // layer; others stay free for the layers beneath.
            const engine::Vec2 local = parent ? parent->convertToNodeSpace({x, y}) : engine::Vec2(x, y);
            return self->m_skill_layer->isVisible() && self->m_skill_layer->boundingBox().containsPoint(local);
          }
          // The skill is picked where the finger lifts, not where it went down. checkTouch()
          // returning 2 sends message 102, which the control turns into tapSkill(2); 0 or less
          // sends nothing.
          if (e == engine::TouchEvent::Ended && self->m_skillview) {
            const int n = self->m_skillview->checkTouch(x, y);
            if (n > 0) self->updateMsg(100 + n);
          }
          return true;
        }),
        false, 1, true);
  }
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  // This title stays when the model, the battle or its stage info is missing, or when the stage
  // name is empty.
  std::string title = "短兵相接";
  if (model && model->m_battle) {
    if (auto info = model->m_battle->getStageInfo()) {
      const std::string name = idText(field(*info, "stage_name")).value_or("");
      if (!name.empty()) title = name;
    }
  }
  if (m_stage_name) m_stage_name->setString(title);
  hideSkillBtnLayer();
  showFunctionLayer(0);
}

// The background and the three battle layers take one factor so that they stay in step. The skill
// and function layers are left out, so the buttons do not zoom with the camera.
void View::setScale(float factor) {
  for (const auto& l : {m_battle_bg, m_battle_down_layer, m_battle_layer, m_battle_up_layer})
    if (l) l->setScale(factor);
}

// Turns a point on the background into the anchor fraction that the layers scale around. With a
// background of 1000 by 500 the point (250, 250) becomes (0.25, 0.5). An empty background is
// refused, as the division needs a size above 0.
void View::setCameraAnchor(engine::Vec2 point) {
  if (!m_battle_bg) return;
  const engine::Size s = m_battle_bg->getContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const engine::Vec2 anchor(point.x / s.width, point.y / s.height);
  for (const auto& l : {m_battle_bg, m_battle_down_layer, m_battle_layer, m_battle_up_layer})
    if (l) l->setAnchorPoint(anchor);
}

// Undoes the division in setCameraAnchor(): an anchor of (0.25, 0.5) on a 1000 by 500 background
// gives (250, 250) again.
engine::Vec2 View::getCameraAnchor() const {
  if (!m_battle_bg) return {};
  const engine::Vec2 a = m_battle_bg->getAnchorPoint();
  const engine::Size s = m_battle_bg->getContentSize();
  return {a.x * s.width, a.y * s.height};
}

// The background speaks for all four layers, since setScale() gives them the same factor.
float View::getScale() const { return m_battle_bg ? m_battle_bg->getScaleX() : 1.0f; }

void View::roundUpdate(const gb::BattleModel& model) {
  auto step = model.getBattleStep();
  // Once the step is missing or its second number is 0, the label stays hidden for later updates
  // too, as nothing in this method clears the flag.
  if (!step || step->second == 0) m_roundHidden = true;
  if (m_round_lb) {
    if (m_roundHidden) {
      m_round_lb->setVisible(false);
    } else {
      // Two ints of up to 11 characters each, the slash and the terminator need 24 bytes, so the
      // text is not cut off.
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", step->first, step->second);
      m_round_lb->setString(text);
      m_round_lb->setVisible(true);
    }
  }
  const std::string bg = model.getViewBg();
  if (!bg.empty() && m_battle_bg && GameUtilAnim::isSafeResourceName(bg)) {
    // The old picture is removed only after the new texture has loaded, so a failed load leaves
    // the current background up. Order -1 draws the picture behind the background's other
    // children.
    if (auto texture = ctx().engine.textures.addImage("background/" + bg)) {
      if (m_bgPicture) m_bgPicture->removeFromParent();
      auto picture = engine::Sprite::createWithTexture(std::move(texture));
      const engine::Size win = ctx().engine.director.winSize();
      picture->setPosition({win.width / 2, win.height / 2});
      m_battle_bg->addChild(picture, -1);
      m_bgPicture = picture;
    }
  }
}

// Mode 0 hides the whole layer. Mode 1 shows only the skip button, 2 only the auto button and 4
// both; other values show the layer with neither. The countdown label sits in this layer too, so
// mode 0 hides it as well.
void View::showFunctionLayer(int mode) {
  if (!m_func_layer) return;
  if (mode == 0) {
    m_func_layer->setVisible(false);
    return;
  }
  m_func_layer->setVisible(true);
  if (m_auto_btn) m_auto_btn->setVisible(mode == 2 || mode == 4);
  if (m_skip_btn) m_skip_btn->setVisible(mode == 1 || mode == 4);
}

void View::enableSkipBtn(bool enabled) {
  if (!m_skip_btn) return;
  m_skip_btn->setEnabled(enabled);
  m_skip_btn->setGrey(!enabled);
}

namespace {
// A looping effect animation ("impact" again at each end); nothing when it cannot be built.
engine::NodePtr loopingAnim(AppContext& ctx, const std::string& name) {
  if (!ctx.game_util) return nullptr;
  auto anim = ctx.game_util->createAnimEffect(name, name, [](host::qxAnimNode& node, int, const std::string& section) {
    node.playSection(section);
  });
  if (anim) anim->playSection("impact");
  return anim;
}
}  // namespace

// m_autoGlow doubles as the record that the glow is on, so repeated calls with true add just one.
// If the animation cannot be built it stays null and the next call tries again. A missing or
// hidden auto button ends the call before either branch.
void View::changeBattleWay(bool autoOn) {
  if (!m_auto_btn || !m_auto_btn->isVisible()) return;
  if (autoOn) {
    if (m_autoGlow) return;
    m_autoGlow = loopingAnim(ctx(), "anim_zidong");
    if (m_autoGlow) {
      const engine::Size s = m_auto_btn->getContentSize();
      m_autoGlow->setPosition({s.width / 2, s.height / 2});
      m_auto_btn->addChild(m_autoGlow, 10);
    }
  } else if (m_autoGlow) {
    m_autoGlow->removeFromParent();
    m_autoGlow = nullptr;
  }
}

// Follows the same pattern as the auto glow, with m_skipping as the record. The upper battle layer
// is needed only to switch the animation on, not to take it away.
void View::showSkippingAnim(bool on) {
  if (on) {
    if (m_skipping || !m_battle_up_layer) return;
    m_skipping = loopingAnim(ctx(), "anim_tiaoguo");
    if (m_skipping) {
      const engine::Size s = m_battle_up_layer->getContentSize();
      m_skipping->setPosition({s.width / 2, s.height / 2});
      m_battle_up_layer->addChild(m_skipping, 100);
    }
  } else if (m_skipping) {
    m_skipping->removeFromParent();
    m_skipping = nullptr;
  }
}

// Creates the label once, with empty text; updateCountDownTimeLb() fills it in. It is a child of
// the function layer and shares that layer's scale and visibility.
void View::showCountDownLb() {
  if (m_countdown_lb || !m_func_layer) return;
  m_countdown_lb = engine::LabelTTF::create("", "customTTF/FZZongYi-M05S.ttf", 26);
  if (!m_countdown_lb) return;
  m_countdown_lb->setColor({0, 255, 0});
  m_countdown_lb->setPosition({140, 70});
  m_func_layer->addChild(m_countdown_lb, 10);
}

void View::updateCountDownTimeLb(int seconds) {
  if (!m_countdown_lb) return;
  char text[16];
  // Pads to two digits, so 7 shows as 07; larger numbers keep all their digits.
  std::snprintf(text, sizeof text, "%02d", seconds);
  m_countdown_lb->setString(text);
}

void View::hideCountDownLb() {
  if (!m_countdown_lb) return;
  m_countdown_lb->removeFromParent();
  // Cleared so that the next showCountDownLb() builds a new label instead of returning early.
  m_countdown_lb = nullptr;
}

// The skill bar is built on the first call and reused afterwards, but each call fills it again
// from the given state. Touch is switched on together with visibility, and hideSkillBtnLayer()
// switches both off.
void View::showSkillBtnLayer(const gb::CombinerState& state) {
  if (!m_skill_layer) return;
  if (!m_skillview) {
    m_skillview = std::make_unique<skill_view>(&ctx().engine.frames);
    if (m_skillview->getRootNode()) m_skill_layer->addChild(m_skillview->getRootNode());
  }
  m_skill_layer->setVisible(true);
  m_skill_layer->setTouchEnabled(true);
  m_skillview->initWithSkillInfo(state);
  m_skillview->updateSkillInfo(state);
}

void View::hideSkillBtnLayer() {
  if (!m_skill_layer) return;
  m_skill_layer->setVisible(false);
  m_skill_layer->setTouchEnabled(false);
}

// A hidden bar is still updated, because hiding the layer keeps m_skillview; before the first show
// there is no bar and the call does nothing.
void View::updateSkillInfo(const gb::CombinerState& state) {
  if (m_skillview) m_skillview->updateSkillInfo(state);
}

void View::updatePower(const gb::CombinerState& state) {
  if (m_skillview) m_skillview->updatePower(state.power(0), gb::CombinerState::kMaxPower);
}

void View::lockSkillIcon(int index) {
  if (m_skillview) m_skillview->lockSkillIcon(index);
}

void View::unlockSkillIcon() {
  if (m_skillview) m_skillview->unlockSkillIcon();
}

// When the guide id for team 1 is 106, step 107 is shown on the first skill's node; with any other
// id the call falls back to showVelkorGuide().
void View::showSkillGuide() {
  if (!m_skillview) return;
  const json team = 1;
  if (ctx().game_guide_controller.getIdByTeam(team) == 106) {
    auto params = makeParams();
    params->nodes["tempNode"] = m_skillview->getFirstSkillNode();
    ctx().game_guide_controller.gameGuide("show", team, 107, params);
  } else {
    showVelkorGuide();
  }
}

void View::showVelkorGuide() {
  if (!m_skillview || !m_skillview->getFirstSkillNode()) return;
  auto params = makeParams();
  params->nodes["tempNode"] = m_skillview->getFirstSkillNode();
  // Opened through the control, so that the dialog becomes its child and closeGuide() can find it
  // under the same name.
  if (ControlPtr c = control()) c->openView(kGuidePop, params);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle

