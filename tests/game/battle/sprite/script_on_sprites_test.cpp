// The script player on real sprites and effect nodes, paced by the director at 60 ticks a second
// with the frame timer: the default skill shows its whole damage on the target's bar and ends;
// a lasting buff leaves one looping effect node on the target until it is removed.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle/script/anim_effect.h"
#include "game/battle/script/skill.h"
#include "game/battle/sprite/mambers.h"
#include "host/anim/anim_data.h"
#include "host/ui/ext_progress_time.h"

#include "rc_paths.h"

namespace {

using namespace game::battle;
using namespace game::battle::script;
using namespace game::battle::sprite;
using json = nlohmann::json;

std::string fullPath(const std::string& n) { return engine::FileUtils::shared().fullPathForFilename(n); }

class RealStage : public ScriptStage {
 public:
  std::map<std::string, std::shared_ptr<mambers>> sprites;
  std::map<std::string, std::shared_ptr<skill>> plays;
  std::vector<std::string> over;
  engine::NodePtr battle = engine::Node::create(), front = engine::Node::create(), behind = engine::Node::create(),
                  bg = engine::Node::create();
  std::mt19937 random{5};

  std::vector<SpritePtr> getMember(const std::vector<std::string>& ids) override {
    std::vector<SpritePtr> out;
    for (auto& id : ids)
      if (auto it = sprites.find(id); it != sprites.end()) out.push_back(it->second);
    return out;
  }
  std::vector<SpritePtr> getAllMember() override {
    std::vector<SpritePtr> out;
    for (auto& [id, s] : sprites) out.push_back(s);
    return out;
  }
  void skillOver(const std::string& id) override {
    over.push_back(id);
    plays.erase(id);  // dropped from inside its own tick
  }
  bool keepBuff(std::shared_ptr<AnimEffect> e, const std::string& name, const std::string& id) override {
    auto it = sprites.find(id);
    return it != sprites.end() && it->second->keepBuff(std::move(e), name);
  }
  void setNearCamera(ScriptSprite*) override {}
  void setCameraScale(float) override {}
  void setCameraAnchor(engine::Vec2) override {}
  engine::Node& battleLayer() override { return *battle; }
  engine::Node& frontLayer() override { return *front; }
  engine::Node& behindLayer() override { return *behind; }
  engine::Node& bgLayer() override { return *bg; }
  engine::Size windowSize() const override { return {960, 640}; }
  std::shared_ptr<AnimEffect> makeEffect(const std::string& name, float rhythm, float scale) override {
    return NodeEffect::make(name, rhythm, scale, fullPath);
  }
  std::mt19937& displayRandom() override { return random; }
};

class ScriptOnSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    engine::FileUtils::shared().addResourcePath(RC_GEN_RES_DIR, true);
    auto tex = engine::TextureCache::shared().addImage("penxue.png");
    for (const char* f : {"fight_bg_xuetiao.png", "fight_xuetiao.png", "fight_bg_xingdongcao.png", "fight_xingdongcao.png"})
      engine::SpriteFrameCache::shared().addSpriteFrame(engine::SpriteFrame::create(tex, {0, 0, 8, 8}), f);
    scene_ = engine::Scene::create();
    for (auto* l : {&stage_.bg, &stage_.behind, &stage_.battle, &stage_.front}) scene_->addChild(*l);
    director_.runWithScene(scene_);
    env_.globals = &globals_;
    env_.displayRandom = &stage_.random;
    env_.fullPath = fullPath;
  }
  void TearDown() override {
    stage_.plays.clear();
    stage_.sprites.clear();
    scene_->removeAllChildren();
    reset();
  }
  static void reset() {
    host::AnimDataCache::shared().clear();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FileUtils::resetShared();
  }
  std::shared_ptr<mambers> add(const std::string& id, const std::string& anim, int side, float x) {
    auto m = mambers::create(anim, {{{"id", id}}, x, 200},
                             [this](mambers& s, const std::string& section) {
                               auto it = stage_.plays.find(s.getId());
                               return it != stage_.plays.end() && it->second->onActionEnd(section);
                             },
                             *stage_.battle, Kind::fighter, env_);
    m->setId(id);
    m->setSide(side);
    m->setFlipX(side < 0);
    m->setAnchorCall([this](mambers& s, const json& e) {
      if (auto it = stage_.plays.find(s.getId()); it != stage_.plays.end()) it->second->onAnchor(e);
    });
    m->initialiseStatus(300);
    stage_.sprites[id] = m;
    return m;
  }
  void start(json params) {
    auto st = skill::create({std::move(params), &stage_, &lib_, &globals_});
    ASSERT_TRUE(st.play);
    stage_.plays[st.id] = st.play;
  }
  // Ticks at 60 a second until no play runs; the ticks taken.
  int run(int limit = 3000) {
    int ticks = 0;
    while (!stage_.plays.empty() && ticks < limit) {
      director_.step(1.0f / 60);
      if (timer_.tick(1.0 / 60, false)) {
        auto live = stage_.plays;
        for (auto& [id, p] : live) p->onFrameCall();
      }
      ++ticks;
    }
    return ticks;
  }

  engine::Director director_;
  std::shared_ptr<engine::Scene> scene_;
  BattleGlobals globals_;
  RealStage stage_;
  ScriptLibrary lib_{{RC_RES_DIR}};
  FrameTimer timer_{globals_};
  SpriteEnv env_;
};

TEST_F(ScriptOnSprites, TheDefaultSkillShowsItsWholeDamageAndEnds) {
  auto caster = add("a", "hadrune", 1, 200);
  auto target = add("b", "kruskad", -1, 700);
  ASSERT_TRUE(caster->valid() && target->valid() && target->bloodBar());
  target->bloodBar()->setMaxValue(500);
  target->bloodBar()->setCurValue(500);
  start({{"src", "a"}, {"des", {"b"}}, {"name", "shenxianshizu.lua"}, {"hurt", {90}}, {"htp", {0}}});
  EXPECT_EQ(caster->lockCount(), 1);
  EXPECT_TRUE(caster->unmatched());
  int ticks = run();
  EXPECT_TRUE(stage_.plays.empty());
  EXPECT_EQ(stage_.over, (std::vector<std::string>{"a"}));
  EXPECT_LT(ticks, 600);
  EXPECT_EQ(target->getCurrentHp(), 410);
  EXPECT_EQ(caster->lockCount(), 0);
  EXPECT_EQ(target->lockCount(), 0);
  EXPECT_FALSE(caster->unmatched());
  EXPECT_FALSE(target->bigBloodLabel());
  // The caster went to the point a quarter of the window short of the target.
  EXPECT_NEAR(caster->getPosition().x, 700 - 240, 1);
  // Hurt effects go once their section has played.
  for (int i = 0; i < 120; ++i) director_.step(1.0f / 60);
  for (auto& c : target->node()->getChildren()) EXPECT_FALSE(dynamic_cast<host::qxAnimNode*>(c.get())) << c->getName();
}

TEST_F(ScriptOnSprites, ALastingBuffLoopsOneEffectOnTheTarget) {
  auto target = add("b", "kruskad", -1, 700);
  start({{"src", "b"}, {"des", "b"}, {"name", "buff_speed_up.lua"}, {"f", "add_buff"}});
  run();
  EXPECT_TRUE(stage_.plays.empty());
  EXPECT_TRUE(target->holdsBuffNode("buff_speed_up.lua"));
  auto effects = [&] {
    int n = 0;
    for (auto& c : target->node()->getChildren()) n += dynamic_cast<host::qxAnimNode*>(c.get()) != nullptr;
    return n;
  };
  EXPECT_EQ(effects(), 1);
  for (int i = 0; i < 200; ++i) director_.step(1.0f / 60);  // it loops on
  EXPECT_EQ(effects(), 1);
  target->removeBuff("buff_speed_up.lua");
  EXPECT_EQ(effects(), 0);
}

}  // namespace
