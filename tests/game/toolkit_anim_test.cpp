// The animation effect builders: effects with anchor sounds, layered figures with their
// section-end rules, idle figures with tint, ring and followers, heroes, combiners, particles.
#include <gtest/gtest.h>

#include "engine/platform/settings.h"
#include "game/game_display_tables.h"
#include "game/shared/game_util_anim.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/particle_system.h"
#include "tests/game/toolkit_fixture.h"

namespace game_test {
namespace {

using game::GameUtilAnim;
using host::qxAnimNode;
using host::SortNode;

// Gives each test a small set of animation files and a builder whose sounds are recorded instead
// of played. Most tests build a figure, add it to the scene and compare the sections it passes
// through.
class ToolkitAnimTest : public ToolkitFixture {
 protected:
  ToolkitAnimTest() {
    // The shared settings outlive a test, and some tests set a scale or rhythm there. Resetting
    // before and after keeps those values from reaching other tests in the process.
    engine::Settings::resetShared();
    // Its size differs from robot_a's, so a figure of 160 by 200 can be recognised as the
    // substitute.
    writeAnim("unknow", {{"impact"}, {"daiji"}, {"gongji1"}, {"gongji2"}}, {160, 200}, {80, 90});
    writeAnim("robot_a", {{"daiji"}, {"gongji1"}, {"gongji2"}}, {120, 100}, {30, 20});
    writeAnim("color_circle3", {{"impact"}}, {140, 60});
    writeAnim("shouji_2", {{"impact"}});
    writeAnim("anniu", {{"impact"}});
  }
  ~ToolkitAnimTest() override { engine::Settings::resetShared(); }

  // Steps until the node shows `section` again or `limit` frames pass; the sections the node
  // went through (each change of the section last played), starting with the current one.
  std::vector<std::string> sectionsSeen(qxAnimNode& node, int frames) {
    // Steps through all the given frames without stopping early. A section that starts again under
    // its own name adds no entry, so a loop appears as a single name and needs isPlaying() to tell
    // it from a stop.
    std::vector<std::string> seen{node.getCurSectionName()};
    for (int i = 0; i < frames; ++i) {
      tick(1.0f / 24);
      if (node.getCurSectionName() != seen.back()) seen.push_back(node.getCurSectionName());
    }
    return seen;
  }

  // The order of these members matters: sound refers to audio and anim to sound, so each must be
  // built after, and destroyed before, the one it uses.
  RecordingAudio audio;
  game::GameSound sound{audio, eng.prefs, eng.files};
  GameUtilAnim anim{*ctx, sound};
};

TEST_F(ToolkitAnimTest, AnEffectNeedsBothNamesAndItsFiles) {
  // An empty name gives null without an error in the log, unlike the missing files below.
  EXPECT_EQ(anim.createAnimEffect("robot_a", ""), nullptr);
  EXPECT_EQ(anim.createAnimEffect("", "robot_a"), nullptr);
  EXPECT_EQ(log.count("anim effect failed"), 0);
  EXPECT_EQ(host::AnimDataCache::shared().size(), 0u);  // nothing was even read
  EXPECT_EQ(anim.createAnimEffect("missing_fx", "missing_fx"), nullptr);
  EXPECT_EQ(log.count(" <<ERROR>> ----- anim effect failed ---- "), 1);
  // A name that climbs out of its folder is refused even if it would lead back to an existing
  // animation.
  EXPECT_EQ(anim.createAnimEffect("../res/robot_a", "robot_a"), nullptr);
  auto fx = anim.createAnimEffect("robot_a", "robot_a");
  ASSERT_TRUE(fx);
  EXPECT_FALSE(fx->isPlaying());  // the caller starts a section
  EXPECT_EQ(fx->getParent(), nullptr);
}

TEST_F(ToolkitAnimTest, WavAnchorsPlayTheirSoundAndTheOthersReachTheCallback) {
  // One anchor per frame: a sound that exists, one that does not, an event for the callback, text
  // that does not parse, a sound name with a path that climbs out, and a type the builder does not
  // handle itself.
  writeAnim("boom_fx", {{"impact", 6,
                         json::array({{{"frame", 0}, {"event", {{"type", "wav"}, {"res", "hit"}}}},
                                      {{"frame", 1}, {"event", {{"type", "wav"}, {"res", "gone"}}}},
                                      {{"frame", 2}, {"event", {{"type", "fanpai"}, {"flag", 1}}}},
                                      {{"frame", 3}, {"event", "not json"}},
                                      {{"frame", 4}, {"event", {{"type", "wav"}, {"res", "../../hit"}}}},
                                      {{"frame", 5}, {"event", {{"type", "bao"}}}}})}});
  writeFile("sound/attack_effect/hit.wav", "RIFF");
  writeFile("hit.wav", "RIFF");  // what the unsafe name would reach
  std::vector<json> events;
  std::vector<std::string> ends;
  auto fx = anim.createAnimEffect(
      "boom_fx", "boom_fx", [&](qxAnimNode&, int v, const std::string& s) { ends.push_back(s); },
      [&](qxAnimNode&, int v, const json& e) { events.push_back(e); });
  ASSERT_TRUE(fx);
  scene->addChild(fx);
  fx->playSection("impact");
  // Ten frames outlast the six-frame section, so every anchor and the end have fired once.
  sectionsSeen(*fx, 10);
  EXPECT_EQ(audio.effects, std::vector<std::string>{eng.files.fullPathForFilename("sound/attack_effect/hit.wav")});
  EXPECT_EQ(log.count("!!!!! WAV NOT FOUND !!!!!"), 2);  // "gone" and the unsafe name
  // The sound events are kept from the callback even when their file is missing. The unparsable
  // text still arrives, as a null value, so a callback must be ready for one.
  EXPECT_EQ(events, (std::vector<json>{{{"type", "fanpai"}, {"flag", 1}}, nullptr, {{"type", "bao"}}}));
  EXPECT_EQ(ends, std::vector<std::string>{"impact"});

  // With effects switched off nothing plays.
  eng.prefs.setBoolForKey("soundFlag", false);
  fx->playSection("impact");
  sectionsSeen(*fx, 10);
  // The list was not cleared: the one entry is from the first playing.
  EXPECT_EQ(audio.effects.size(), 1u);
}

TEST_F(ToolkitAnimTest, IdleFiguresGetARingByStepAndATintByRgbSort) {
  struct Case {
    json card;
    json row;
    std::optional<engine::Color3B> ring;
    engine::Color3B tint;
  };
  // Ring colours change at steps 10, 15 and 20, with none below 10 or without a step. Sorts 1 to 3
  // tint the figure, while 0 and 4 leave it white. Numbers may also come as strings, as in the
  // fourth case.
  const Case cases[] = {
      {{{"step", 9}}, {{"rgb_sort", 0}}, std::nullopt, engine::colors::white},
      {{{"step", 10}}, {{"rgb_sort", 1}}, engine::Color3B{233, 104, 213}, {47, 255, 118}},
      {{{"step", 15}}, {{"rgb_sort", 2}}, engine::Color3B{239, 137, 0}, {67, 117, 253}},
      {{{"step", "20"}}, {{"rgb_sort", "3"}}, engine::Color3B{248, 0, 0}, {171, 65, 255}},
      {{{"c_id", 5}}, {{"rgb_sort", 4}}, std::nullopt, engine::colors::white},
      {nullptr, nullptr, std::nullopt, engine::colors::white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card.dump() + " " + c.row.dump());
    auto figure = anim.createIdelAnim("robot_a", 0, c.card, c.row);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->getColor(), c.tint);
    EXPECT_EQ(figure->getCurSectionName(), "daiji");
    auto ring = std::dynamic_pointer_cast<qxAnimNode>(figure->getChildByTag(5));
    EXPECT_EQ(ring != nullptr, c.ring.has_value());
    // A mismatch has already been reported above; going on would dereference an empty ring or
    // colour.
    if (!ring || !c.ring) continue;
    EXPECT_EQ(ring->getColor(), *c.ring);
    EXPECT_EQ(ring->getZOrder(), -1);
    EXPECT_EQ(ring->getMode(), 1);
    // Half of the figure's width of 120, at its bottom edge.
    EXPECT_EQ(ring->getPosition(), (engine::Vec2{60, 0}));
    scene->addChild(figure);
    EXPECT_EQ(sectionsSeen(*ring, 12), std::vector<std::string>{"impact"});
    EXPECT_TRUE(ring->isPlaying());  // looping
  }
}

TEST_F(ToolkitAnimTest, IdleFiguresReturnToIdleAndCarryTheirParentsMarkers) {
  // The scale for idle figures comes from the shared settings.
  engine::Settings::shared().set("anim_scale", 0.8);
  auto holder = engine::Node::create();
  std::vector<engine::NodePtr> markers;
  // The markers are the figure's siblings, not its children: it finds them by tag in its parent.
  for (int tag = 1; tag <= 6; ++tag) {
    markers.push_back(engine::Node::create());
    holder->addChild(markers.back(), 0, tag);
  }
  auto figure = anim.createIdelAnim("robot_a");
  ASSERT_TRUE(figure);
  EXPECT_FLOAT_EQ(figure->getScale(), 0.8f);
  holder->addChild(figure);
  scene->addChild(holder);
  tick();
  // (30, 20) is the point robot_a was written with. The markers get it unscaled, although the
  // figure itself is shown at 0.8.
  for (int tag : {1, 2, 4, 5}) EXPECT_EQ(markers[tag - 1]->getPosition(), (engine::Vec2{30, 20})) << tag;
  // Half of robot_a's height of 100 is 50. The marker with tag 6, checked next, is left alone.
  EXPECT_EQ(markers[2]->getPosition(), (engine::Vec2{30, 20 + 50}));  // raised by half the height
  EXPECT_EQ(markers[5]->getPosition(), (engine::Vec2{0, 0}));
  figure->playSection("gongji1");
  // The attack ends by itself in "daiji", with no call from outside.
  EXPECT_EQ(sectionsSeen(*figure, 8), (std::vector<std::string>{"gongji1", "daiji"}));

  // A missing animation falls back to "unknow", which its followers then track.
  auto substitute = anim.createIdelAnim("robot_missing", 0, {{"step", 12}});
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->getContentSize(), (engine::Size{160, 200}));
  EXPECT_EQ(substitute->getComponentNumber(), 1);
  // The substitute still gets its ring, as step 12 lies in the first ring range.
  EXPECT_TRUE(substitute->getChildByTag(5));
  auto holder2 = engine::Node::create();
  auto marker = engine::Node::create();
  holder2->addChild(marker, 0, 3);
  holder2->addChild(substitute);
  scene->addChild(holder2);
  tick();
  // The substitute's own point (80, 90), raised by half of its height of 200.
  EXPECT_EQ(marker->getPosition(), (engine::Vec2{80, 90 + 100}));
  // A refused name also yields the substitute, not null, so this call can be dereferenced.
  EXPECT_EQ(anim.createIdelAnim("../robot_a")->getContentSize(), (engine::Size{160, 200}));

  // An existing figure is reused as it is.
  auto existing = SortNode::create("robot_a.swf.sam", 0, "robot_a.plist");
  // The given name is ignored and the same node comes back, but the row's tint is still applied to
  // it.
  EXPECT_EQ(anim.createIdelAnim("ignored", 0, nullptr, {{"rgb_sort", 2}}, existing), existing);
  EXPECT_EQ(existing->getColor(), (engine::Color3B{67, 117, 253}));
}

TEST_F(ToolkitAnimTest, SequencesCycleIdleAndAttacksWhileDaijiStaysIdle) {
  auto seq = anim.createAnimSequence("robot_a", 0, {{"step", 3}}, nullptr);
  ASSERT_TRUE(seq);
  EXPECT_FLOAT_EQ(seq->getScale(), 1);
  scene->addChild(seq);
  // Six changes in 20 frames: two whole rounds and back to idle.
  EXPECT_EQ(sectionsSeen(*seq, 20),
            (std::vector<std::string>{"daiji", "gongji1", "gongji2", "daiji", "gongji1", "gongji2", "daiji"}));

  auto idle = anim.createAnimDaiji("robot_a", 0, nullptr, nullptr);
  ASSERT_TRUE(idle);
  scene->addChild(idle);
  EXPECT_EQ(sectionsSeen(*idle, 12), std::vector<std::string>{"daiji"});
  EXPECT_TRUE(idle->isPlaying());
  idle->playSection("gongji2");
  // Unlike the figure from createIdelAnim, this one does not go back to "daiji" after an attack;
  // it repeats "daiji" alone.
  EXPECT_EQ(sectionsSeen(*idle, 12), std::vector<std::string>{"gongji2"});
  EXPECT_FALSE(idle->isPlaying());  // other sections stop

  auto unknown = anim.createUnknowIdelAnim();
  ASSERT_TRUE(unknown);
  scene->addChild(unknown);
  EXPECT_EQ(sectionsSeen(*unknown, 12), std::vector<std::string>{"impact"});
  EXPECT_TRUE(unknown->isPlaying());
}

TEST_F(ToolkitAnimTest, HeroesTransformWithTheirSounds) {
  // The "zaiju" section makes the difference. hero_plain has "bianxing" too, but without "zaiju"
  // it goes straight to "daiji" and stays silent.
  writeAnim("hero_t", {{"zaiju"}, {"bianxing"}, {"daiji"}});
  writeAnim("hero_plain", {{"daiji"}, {"bianxing"}});
  writeFile("sound/effect/hero_t.wav", "RIFF");
  auto hero = anim.createHeroAnim("hero_t");
  ASSERT_TRUE(hero);
  scene->addChild(hero);
  EXPECT_EQ(sectionsSeen(*hero, 12), (std::vector<std::string>{"zaiju", "bianxing", "daiji"}));
  EXPECT_TRUE(hero->isPlaying());
  // The click is passed on under its plain name, while the hero's own sound, named after the
  // animation, is first resolved to a full path.
  EXPECT_EQ(audio.effects, (std::vector<std::string>{"sound/effect/Click_Transform.wav",
                                                     eng.files.fullPathForFilename("sound/effect/hero_t.wav")}));
  audio.effects.clear();
  auto plain = anim.createHeroAnim("hero_plain");
  ASSERT_TRUE(plain);
  scene->addChild(plain);
  EXPECT_EQ(sectionsSeen(*plain, 12), std::vector<std::string>{"daiji"});
  EXPECT_TRUE(audio.effects.empty());
  // Heroes have no substitute: a missing animation gives null.
  EXPECT_EQ(anim.createHeroAnim("hero_missing"), nullptr);
}

TEST_F(ToolkitAnimTest, CardAnimationNamesComeFromTheCharacterRow) {
  // The second name of the result is the animation name, with "2" added for status 2: gorath
  // becomes gorath2. Status 0, status 1 and no status leave it unchanged.
  eng.files.writeText("config/character_detail.config",
                      R"({"101": {"animation": "kelgranz_r", "status": 0},
                          "102": {"animation": "gorath", "status": 2},
                          "103": {"animation": "vexa", "status": 1},
                          "104": {"animation": "ion"}})");
  using Info = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(anim.getCardAnimInfo({{"c_id", 101}}), (Info{{"kelgranz_r", "kelgranz_r"}}));
  // The id may be a string as well as a number.
  EXPECT_EQ(anim.getCardAnimInfo({{"c_id", "102"}}), (Info{{"gorath", "gorath2"}}));
  EXPECT_EQ(anim.getCardAnimInfo({{"c_id", 103}}), (Info{{"vexa", "vexa"}}));
  EXPECT_EQ(anim.getCardAnimInfo({{"c_id", 104}}), (Info{{"ion", "ion"}}));
  EXPECT_EQ(anim.getCardAnimInfo({{"c_id", 999}}), std::nullopt);
  EXPECT_EQ(anim.getCardAnimInfo(json::object()), std::nullopt);
}

TEST_F(ToolkitAnimTest, CombinerAssemblyIsSeenOnceThenHandsItselfBack) {
  // The section holds a sound that exists, one that does not and an event of another type, to show
  // which of them have an effect during the replays.
  writeAnim("anim_fit_kelgranz", {{"impact", 3,
                                   json::array({{{"frame", 0}, {"event", {{"type", "wav"}, {"res", "fit"}}}},
                                                {{"frame", 1}, {"event", {{"type", "wav"}, {"res", "none"}}}},
                                                {{"frame", 2}, {"event", {{"type", "bao"}}}}})}});
  writeFile("sound/attack_effect/fit.wav", "RIFF");
  std::vector<qxAnimNode*> done;
  // An empty name stands for the kelgranz assembly, whose files were written above.
  auto fit = anim.createCombinerAni("", [&](qxAnimNode& n) { done.push_back(&n); });
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->getCurSectionName(), "impact");
  scene->addChild(fit);
  // Long enough for the first end of the three-frame section but not for the second, so exactly
  // one callback is expected.
  run(4.0f / 24 + 0.05f);
  EXPECT_EQ(done, std::vector<qxAnimNode*>{fit.get()});
  EXPECT_FALSE(fit->isVisible());
  EXPECT_TRUE(fit->isPlaying());  // "impact" again, hidden and silent
  run(0.5f);
  EXPECT_GE(done.size(), 3u);  // every end calls back
  // The section has replayed its anchors several times by now, yet the sound was played during the
  // first, visible pass alone.
  EXPECT_EQ(audio.effects, std::vector<std::string>{eng.files.fullPathForFilename("sound/attack_effect/fit.wav")});
  // A missing sound goes unreported here, in contrast to createAnimEffect.
  EXPECT_EQ(log.count("WAV NOT FOUND"), 0);
  EXPECT_EQ(anim.createCombinerAni("nobody", nullptr), nullptr);
}

TEST_F(ToolkitAnimTest, OneShotEffectsRemoveTheirContainerAndLoopsReplay) {
  auto container = engine::Node::create();
  scene->addChild(container);
  auto once = anim.createEffectAnim("missing_glow", 1);  // falls back to shouji_2
  EXPECT_EQ(log.count("lack of missing_glow"), 1);
  ASSERT_TRUE(once);
  EXPECT_EQ(once->getCurSectionName(), "impact");
  // A finished one-shot effect removes its parent from the tree, so it needs a container of its
  // own and should not hang directly under a node that must stay.
  container->addChild(once);
  run(0.2f);
  EXPECT_EQ(container->getParent(), nullptr);

  auto looping = anim.createTipsAnim("anniu", 0.5f, true);
  ASSERT_TRUE(looping);
  EXPECT_FLOAT_EQ(looping->getRhythm(), 0.5f);
  scene->addChild(looping);
  run(1);
  EXPECT_TRUE(looping->isPlaying());
  // Tips have no substitute and log nothing: the single "lack of" entry is still the one from
  // createEffectAnim.
  EXPECT_EQ(anim.createTipsAnim("missing_glow", 1), nullptr);
  EXPECT_EQ(log.count("lack of"), 1);

  int calls = 0;
  // With no animation to wait for, the callback comes during the call, so a caller that depends on
  // it still goes on. It must not assume that the returned node exists.
  EXPECT_EQ(anim.createEffectAnimCallBack("missing_glow", 1, false, [&] { ++calls; }), nullptr);
  EXPECT_EQ(calls, 1);  // at once
  // With looping on, the callback comes at the end of each round, not just once.
  auto counted = anim.createEffectAnimCallBack("anniu", 1, true, [&] { ++calls; });
  ASSERT_TRUE(counted);
  scene->addChild(counted);
  run(0.5f);  // 2-frame sections at 24 per second: four ends at least
  EXPECT_GE(calls, 1 + 4);
  EXPECT_TRUE(counted->isPlaying());
}

TEST_F(ToolkitAnimTest, UniversalAnimsPlayTheirActionWithDefaultsWrittenBack) {
  // The parameters are filled in even when no figure can be made, so the caller can read the
  // defaults afterwards.
  game::UniversalAnimParams none;
  EXPECT_EQ(anim.createUniversalAnim(none), nullptr);
  EXPECT_EQ(none.animFile, "");
  EXPECT_EQ(none.rhythm, 1);
  EXPECT_EQ(none.actionName, "impact");

  engine::Settings::shared().set("action_rythm", 3);
  game::UniversalAnimParams loop;
  loop.animFile = "robot_a";
  loop.actionName = "gongji1";
  loop.loopFlag = true;
  auto figure = anim.createUniversalAnim(loop);
  ASSERT_TRUE(figure);
  EXPECT_FLOAT_EQ(figure->getRhythm(), 1);  // no global rhythm here
  scene->addChild(figure);
  EXPECT_EQ(sectionsSeen(*figure, 10), std::vector<std::string>{"gongji1"});
  EXPECT_TRUE(figure->isPlaying());
  // The same setting does reach nodes made by createSortNode, which shows that the rhythm of 1
  // above is a choice of createUniversalAnim.
  EXPECT_FLOAT_EQ(anim.createSortNode("robot_a.swf.sam", 0, "robot_a.plist")->getRhythm(), 3);

  std::vector<std::string> ends;
  game::UniversalAnimParams called;
  called.animFile = "robot_a";
  called.actionName = "daiji";
  called.animCallFunc = [&](qxAnimNode&, int, const std::string& s) { ends.push_back(s); };
  auto quiet = anim.createUniversalAnim(called);
  auto box = engine::Node::create();
  box->addChild(quiet);
  scene->addChild(box);
  // 0.3 s is about seven frames, time for several rounds of a short section; the single end shows
  // that it does not loop.
  run(0.3f);
  EXPECT_EQ(ends, std::vector<std::string>{"daiji"});
  EXPECT_EQ(box->getParent(), scene.get());  // the callback replaces the removal
}

TEST_F(ToolkitAnimTest, ButtonGlowsBlendingAndParticles) {
  auto panel = engine::Node::create();
  auto button = engine::Node::create();
  button->setPosition(100, 50);
  panel->addChild(button);
  // The glow becomes a sibling behind the button, so the button must already have a parent. It
  // sits 2 higher, at 50 + 2 = 52, and is stretched in height alone.
  auto glow = anim.addTipsAnimByType(button.get(), "btn_ok");
  ASSERT_TRUE(glow);
  EXPECT_EQ(panel->getChildByTag(1000), glow);
  EXPECT_EQ(glow->getZOrder(), -1);
  EXPECT_EQ(glow->getPosition(), (engine::Vec2{100, 52}));
  EXPECT_FLOAT_EQ(glow->getScaleY(), 1.2f);
  EXPECT_FLOAT_EQ(glow->getScaleX(), 1);
  EXPECT_EQ(anim.addTipsAnimByType(button.get(), "btn_other"), nullptr);
  EXPECT_EQ(anim.addTipsAnimByType(nullptr, "btn_ok"), nullptr);
  // The button and one glow: the two refused calls added nothing.
  EXPECT_EQ(panel->getChildrenCount(), 2u);

  GameUtilAnim::belendAniNode(button.get());
  EXPECT_EQ(button->getBlendFunc(), engine::BlendFunc::additive());

  // This is the default particle file. The parameter holds the name without its extension, and the
  // default is written back into it.
  writeFile("particle_fly_up.plist", R"({"maxParticles": 5, "duration": 0.1, "life": 0.1})");
  game::ParticleParams params;
  params.pos = engine::Vec2{5, 6};
  auto particles = anim.createParticleSystemQuad(params);
  ASSERT_TRUE(particles);
  EXPECT_EQ(params.fileName, "particle_fly_up");
  EXPECT_EQ(particles->getPosition(), (engine::Vec2{5, 6}));
  // A finished system stays in the tree until its owner removes it.
  EXPECT_FALSE(particles->isAutoRemoveOnFinish());
  game::ParticleParams missing;
  missing.fileName = "no_particles";
  EXPECT_EQ(anim.createParticleSystemQuad(missing), nullptr);
}

TEST_F(ToolkitAnimTest, ResourceNamesMustStayInsideTheSearchFolders) {
  // Subfolders, hyphens and dots within a name are allowed.
  for (const char* ok : {"robot_a", "anim_fit_kelgranz", "battle/hit-1", "a.swf.sam"}) {
    EXPECT_TRUE(GameUtilAnim::isSafeResourceName(ok)) << ok;
  }
  // Refused are the empty name, absolute paths, any step up through "..", spaces and backslashes.
  // The last case shows that a line break at the very end counts too.
  for (const char* bad : {"", "../robot_a", "/etc/passwd", "a/../../b", "a b", "a\\b", "name\n"}) {
    EXPECT_FALSE(GameUtilAnim::isSafeResourceName(bad)) << bad;
  }
}

}  // namespace
}  // namespace game_test
