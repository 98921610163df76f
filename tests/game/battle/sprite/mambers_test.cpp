// The fighter sprite on the generated placeholder animations: section rules and the section-end
// table, floating numbers and the running total, buff icons, lasting buffs, death and removal,
// card forms and the world boss.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle/fighter.h"
#include "game/battle/sprite/mambers.h"
#include "host/anim/anim_data.h"
#include "host/ui/ext_progress_time.h"
#include "tests/game/battle/script/script_fakes.h"

#include "rc_paths.h"

namespace {

using namespace game::battle;
using namespace game::battle::sprite;
using json = nlohmann::json;

class MambersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    engine::FileUtils::shared().addResourcePath(RC_GEN_RES_DIR, /*front=*/true);
    scene_ = engine::Scene::create();
    layer_ = engine::Node::create();
    scene_->addChild(layer_);
    director_.runWithScene(scene_);
    // The frames the strip and the marks use.
    auto tex = engine::TextureCache::shared().addImage("penxue.png");
    for (const char* f : {"fight_bg_xuetiao.png", "fight_xuetiao.png", "fight_bg_xingdongcao.png", "fight_xingdongcao.png",
                          "fight_xingdongcao_1.png", "fight_tishi.png", "MISS.png", "lit_baoji.png", "buff_fire.png",
                          "buff_atk_up.png", "buff_xuanyun.png", "boss.png"})
      engine::SpriteFrameCache::shared().addSpriteFrame(engine::SpriteFrame::create(tex, {0, 0, 8, 8}), f);
    env_.globals = &globals_;
    env_.displayRandom = &random_;
    env_.fullPath = [](const std::string& n) { return engine::FileUtils::shared().fullPathForFilename(n); };
    env_.playAttackSound = [this](const std::string& p) { sounds_.push_back(p); };
    env_.cardAnimInfo = [](const json& card) {
      return std::optional(std::pair<std::string, std::string>{"hadrune", "hadrune2"});
    };
  }
  void TearDown() override {
    scene_->removeAllChildren();
    reset();
  }
  static void reset() {
    host::AnimDataCache::shared().clear();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FileUtils::resetShared();
  }
  std::shared_ptr<mambers> make(const std::string& name, json record = {{"id", "f1"}}, Kind kind = Kind::fighter) {
    auto m = mambers::create(name, {record, 300, 200},
                             [this](mambers&, const std::string& s) {
                               ended_.push_back(s);
                               return answer_;
                             },
                             *layer_, kind, env_);
    m->setId(record.value("id", "f1"));
    return m;
  }
  // Runs the director until `pred` or `limit` frames.
  template <typename P>
  void until(P pred, int limit = 400) {
    for (int i = 0; i < limit && !pred(); ++i) director_.step(1.0f / 60);
  }
  std::vector<engine::Node*> marks() {
    std::vector<engine::Node*> out;
    for (auto& c : layer_->getChildren())
      if (!dynamic_cast<host::SortNode*>(c.get())) out.push_back(c.get());
    return out;
  }

  engine::Director director_;
  std::shared_ptr<engine::Scene> scene_;
  engine::NodePtr layer_;
  BattleGlobals globals_;
  std::mt19937 random_{3};
  SpriteEnv env_;
  std::vector<std::string> sounds_, ended_;
  bool answer_ = false;
};

TEST_F(MambersTest, SectionRulesAndTheSectionEndTable) {
  auto m = make("hadrune");
  ASSERT_TRUE(m->valid());
  EXPECT_EQ(m->getCurSectionName(), "daiji");
  EXPECT_FLOAT_EQ(m->node()->getScale(), 0.8f);
  EXPECT_EQ(m->node()->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
  director_.step(1.0f / 60);
  int frame = m->node()->getCurrentFrame();
  m->playSection("daiji");  // not restarted
  EXPECT_EQ(m->node()->getCurrentFrame(), frame);

  // A one-shot section the control is asked about; answering no returns to idle.
  m->playSection("gongji1");
  EXPECT_TRUE(m->isPlaying());
  until([&] { return !ended_.empty(); });
  EXPECT_EQ(ended_, (std::vector<std::string>{"gongji1"}));
  EXPECT_EQ(m->getCurSectionName(), "daiji");
  EXPECT_FALSE(m->isPlaying());

  // dengchang ends in idle without asking; qianjin2 also hides the figure.
  m->playSection("dengchang");
  until([&] { return m->getCurSectionName() == "daiji"; });
  EXPECT_EQ(ended_.size(), 1u);
  m->playSection("qianjin2");
  until([&] { return m->getCurSectionName() == "daiji"; });
  EXPECT_FALSE(m->node()->isVisible());
  // binsi goes on to binsi2; a missing section is not played and counts as not playing.
  m->playSection("binsi");
  until([&] { return m->getCurSectionName() == "binsi2"; });
  EXPECT_EQ(m->getCurSectionName(), "binsi2");
  m->playSection("no_such_section");
  EXPECT_FALSE(m->isPlaying());
  EXPECT_EQ(m->getCurSectionName(), "binsi2");

  // The caster of the running skill only tints red on a hit; matching again makes it white.
  m->setUnmatched(true);
  m->playSection("beiji1");
  EXPECT_EQ(m->getCurSectionName(), "binsi2");
  EXPECT_EQ(m->node()->getColor(), (engine::Color3B{255, 0, 0}));
  m->setUnmatched(false);
  EXPECT_EQ(m->node()->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST_F(MambersTest, IdleWhileChargingPlaysTheChargeSection) {
  auto m = make("kruskad");
  Fighter f("f1", 1, 1);
  m->setProperty(&f);
  m->initialiseStatus(300);
  ASSERT_TRUE(m->bloodBar());
  SkillInfo skill;
  f.chargeSkill(&skill);
  if (!f.inCharge()) GTEST_SKIP() << "the property cannot charge this skill";
  m->chargeSkill();
  EXPECT_TRUE(m->chargeBar());
  m->playSection("gongji1");
  m->playSection("daiji");
  EXPECT_EQ(m->getCurSectionName(), "xuli");
  f.resetCharge();
  m->resetCharge();
  EXPECT_FALSE(m->chargeBar());
}

TEST_F(MambersTest, FloatingNumbersAndTheRunningTotal) {
  auto m = make("kruskad");
  m->initialiseStatus(300);
  ASSERT_TRUE(m->bloodBar());
  EXPECT_EQ(m->getCurrentHp(), 100);  // no property: the bar's default
  m->bloodBar()->setMaxValue(500);
  m->bloodBar()->setCurValue(500);

  // Damage 30, then a heal of 50: the red 30 becomes a green 20.
  m->changedCurrentHp(-30, 0);
  EXPECT_EQ(m->getCurrentHp(), 470);
  ASSERT_TRUE(m->bigBloodLabel());
  EXPECT_EQ(m->bigBloodLabel()->getName(), "30");
  auto* label = dynamic_cast<engine::LabelBMFont*>(m->bigBloodLabel());
  ASSERT_TRUE(label);
  EXPECT_NE(label->getLetterSpacing(), 0);
  engine::Node* red = m->bigBloodLabel();
  const engine::Vec2 at = red->getPosition();
  EXPECT_EQ(at, (engine::Vec2{300, 200 + m->getContentSize().height / 2 + 30}));
  m->changedCurrentHp(50, 0);
  EXPECT_EQ(m->bigBloodValue(), 20);
  EXPECT_NE(m->bigBloodLabel(), red);  // replaced by the other colour
  EXPECT_EQ(m->bigBloodLabel()->getName(), "20");
  EXPECT_EQ(m->bigBloodLabel()->getPosition(), at);
  // Back to 0: shows 0 in its last colour; the next change keeps that colour.
  engine::Node* green = m->bigBloodLabel();
  m->changedCurrentHp(-20, 0);
  EXPECT_EQ(m->bigBloodLabel(), green);
  EXPECT_EQ(m->bigBloodLabel()->getName(), "0");
  m->changedCurrentHp(-5, 0);
  EXPECT_EQ(m->bigBloodLabel(), green);
  m->closeBigBlood();
  EXPECT_FALSE(m->bigBloodLabel());
  EXPECT_EQ(m->bigBloodValue(), 0);

  // Marks: a miss of 0 shows "MISS.png" only, a 0 without it a red 0, a crit adds its picture.
  for (auto* c : marks()) c->removeFromParent();
  m->changedCurrentHp(0, 1);
  auto names = [&] {
    std::vector<std::string> out;
    for (auto* c : marks()) out.push_back(c->getName());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"MISS.png"}));
  m->closeBigBlood();
  for (auto* c : marks()) c->removeFromParent();
  m->changedCurrentHp(0, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"0"}));
  for (auto* c : marks()) c->removeFromParent();
  m->changedCurrentHp(-12, 2);
  auto n = names();
  EXPECT_TRUE(std::find(n.begin(), n.end(), "-12") != n.end());
  EXPECT_TRUE(std::find(n.begin(), n.end(), "lit_baoji.png") != n.end());
  // Marks float away and are removed.
  until([&] { return names() == std::vector<std::string>{"12"}; }, 200);
  EXPECT_EQ(names(), (std::vector<std::string>{"12"}));  // only the total stays
}

TEST_F(MambersTest, HpMaximumChangesMoveTheBar) {
  auto m = make("kruskad");
  m->initialiseStatus(300);
  ASSERT_TRUE(m->bloodBar());
  m->bloodBar()->setMaxValue(200);
  m->bloodBar()->setCurValue(150);
  m->changedHpMax(50);
  EXPECT_EQ(m->bloodBar()->getMaxValue(), 250);
  EXPECT_EQ(m->getCurrentHp(), 200);
  m->changedHpMax(-100);
  EXPECT_EQ(m->bloodBar()->getMaxValue(), 150);
  EXPECT_EQ(m->getCurrentHp(), 150);
}

TEST_F(MambersTest, IconsShiftLeftIntoAGap) {
  auto m = make("kruskad");
  m->initialiseStatus(300);
  for (const char* b : {"buff_fire.lua", "buff_atk_up.lua", "buff_xuanyun.lua", "buff_fire.lua", "buff_nothing.lua"})
    m->attachBuffIcon(b);
  EXPECT_EQ(m->iconNames(), (std::vector<std::string>{"buff_fire", "buff_atk_up", "buff_xuanyun"}));
  EXPECT_EQ(m->iconPosition("buff_xuanyun").x, 60);
  m->removeBuffIcon("buff_atk_up.lua");
  m->removeBuffIcon("buff_never.lua");
  EXPECT_EQ(m->iconNames(), (std::vector<std::string>{"buff_fire", "buff_xuanyun"}));
  EXPECT_EQ(m->iconPosition("buff_xuanyun").x, 30);
  m->removeAllStatus();
  EXPECT_TRUE(m->iconNames().empty());
}

TEST_F(MambersTest, ALastingBuffTakesOneNodeWhileReserved) {
  auto m = make("kruskad");
  auto a = std::make_shared<script_test::FakeEffect>("buff_speed", nullptr);
  auto b = std::make_shared<script_test::FakeEffect>("buff_speed", nullptr);
  EXPECT_FALSE(m->keepBuff(a, "buff_speed_up.lua"));  // not reserved
  m->willKeepBuff("buff_speed_up.lua");
  EXPECT_TRUE(m->hasBuff("buff_speed_up.lua"));
  EXPECT_FALSE(m->holdsBuffNode("buff_speed_up.lua"));
  EXPECT_TRUE(m->keepBuff(a, "buff_speed_up.lua"));
  EXPECT_TRUE(a->looping);
  EXPECT_FALSE(m->keepBuff(b, "buff_speed_up.lua"));
  m->removeBuff("buff_speed_up.lua");
  EXPECT_TRUE(a->removed);
  EXPECT_FALSE(m->hasBuff("buff_speed_up.lua"));
}

TEST_F(MambersTest, ALockedDeadSpriteDiesAgainUntilItsSkillEnds) {
  auto m = make("kruskad");
  m->willKeepBuff("buff_fire_last.lua");
  m->lock();
  m->release();
  EXPECT_TRUE(m->hasDeath());
  EXPECT_FALSE(m->removed());
  EXPECT_FALSE(m->hasBuff("buff_fire_last.lua"));
  EXPECT_EQ(m->getCurSectionName(), "siwang");
  until([&] { return false; }, 60);  // several ends of "siwang"
  EXPECT_FALSE(m->removed());
  EXPECT_EQ(m->getCurSectionName(), "siwang");
  m->unlock();
  EXPECT_TRUE(m->removed());
  EXPECT_FALSE(m->valid());
  EXPECT_EQ(layer_->getChildrenCount(), 0u);
  m->playSection("daiji");  // harmless after removal
  // A free sprite is removed at the end of its death section; a restart removes at once.
  auto n = make("kruskad");
  n->release();
  until([&] { return n->removed(); });
  EXPECT_TRUE(n->removed());
  auto o = make("kruskad");
  o->lock();
  o->release(true);
  EXPECT_TRUE(o->removed());
}

TEST_F(MambersTest, CardFormsTheWorldBossAndAnchors) {
  // A player's own card shows its form's timeline over its animation's atlas.
  auto own = make("hadrune", {{"id", "c1"}, {"c_id", 5}});
  ASSERT_TRUE(own->valid());
  EXPECT_NE(own->node()->data().path.find("hadrune2.swf.sam"), std::string::npos);
  EXPECT_TRUE(own->hasSection("gongji2"));
  auto enemy = make("hadrune", {{"id", "e1"}, {"c_id", 5}, {"is_enemy", 1}});
  EXPECT_NE(enemy->node()->data().path.find("/hadrune.swf.sam"), std::string::npos);
  // A name that is not a plain word loads nothing.
  EXPECT_FALSE(make("../hadrune")->valid());

  auto boss = make("vorrakaiboss", {{"id", "boss"}}, Kind::world_boss);
  ASSERT_TRUE(boss->valid());
  boss->initialiseStatus(300);
  EXPECT_FALSE(boss->bloodBar());
  EXPECT_EQ(boss->getCurrentHp(), 100);
  EXPECT_EQ(boss->node()->getZOrder(), -1000);
  boss->changedCurrentHp(-40, 0);
  EXPECT_EQ(boss->bigBloodLabel()->getPosition(), (engine::Vec2{300, 230}));

  // The anchors of a strike reach the control.
  int bao = 0;
  auto fresh = make("hadrune", {{"id", "c2"}});
  fresh->setAnchorCall([&](mambers&, const json& e) { bao += e.value("type", "") == "bao"; });
  fresh->playSection("gongji2");
  until([&] { return !fresh->isPlaying(); });
  EXPECT_GE(bao, 6);  // the default script's six ticks
}

}  // namespace
