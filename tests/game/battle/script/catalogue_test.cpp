// The shipped scripts: the catalogue's counts and histograms hold over the files, every script
// plays to its end against fake sprites that report the "bao" anchors of the generated
// animations, names are refused before any lookup, and the parser refuses broken files.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/battle/script/skill.h"
#include "tests/game/battle/script/script_fakes.h"
#include "tests/support/helpers.h"

#include "rc_paths.h"

namespace {

using namespace script_test;
namespace fs = std::filesystem;

// A refused script stays in the list with a null `script`, so it still counts toward the totals
// and the `ASSERT_TRUE(l.script)` checks can name its key.
struct Loaded {
  std::string key;  // "<folder>/<name>" or "buff/<name>"
  std::shared_ptr<const SkillScript> script;
};

std::vector<Loaded> loadAll(ScriptLibrary& lib, bool buffs) {
  std::vector<Loaded> out;
  const fs::path root = fs::path(RC_RES_DIR) / (buffs ? "buff" : "skill");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    // `stem()` drops only the last extension: skill/robo/hit.json gives name "hit" and folder
    // "robo", the two arguments of `lib.skill`.
    const std::string name = e.path().stem().string();
    const std::string folder = e.path().parent_path().filename().string();
    // Buffs need ".lua" put back because `buffStem` refuses a name without it; a skill is found
    // with or without the suffix.
    auto s = buffs ? lib.buff(name + ".lua") : lib.skill(folder, name);
    out.push_back({buffs ? "buff/" + name : folder + "/" + name, s});
  }
  // Directory iteration has no fixed order, so the sort is what makes the order of plays and
  // failure messages repeatable.
  std::sort(out.begin(), out.end(), [](const Loaded& a, const Loaded& b) { return a.key < b.key; });
  return out;
}

struct Catalogue : ::testing::Test {
  // `lib` must stay declared before the two lists, whose initializers load through it, as members
  // are built in declaration order.
  ScriptLibrary lib{{RC_RES_DIR}};
  std::vector<Loaded> skills = loadAll(lib, false), buffs = loadAll(lib, true);
  // Borrowed pointers: `skills` owns the scripts and lives as long as this map.
  std::map<std::string, const SkillScript*> byKey;
  void SetUp() override {
    for (auto& l : skills) byKey[l.key] = l.script.get();
  }
};

// The approach-and-strike form: "qianjin" then one strike with wait, one move from the own
// place, no effects, ticks 1 to 9, "yuangong".
bool approachAndStrike(const SkillScript& s) {
  const auto& a = s.timeline.anim;
  const auto& p = s.timeline.pos;
  // The size checks come before the terms that index each list. With
  // [["qianjin",1,0,3,0],["gongji2",1,4,25,1]] the strike's start 4 equals 3 + 1, so no frame lies
  // between the entries. `rfind(..., 0) == 0` is a prefix test.
  return a.size() == 2 && a[0].section == "qianjin" && a[0].speed == 1 && a[0].start == 0 && a[0].wait == 0 &&
         a[1].section.rfind("gongji", 0) == 0 && a[1].speed == 1 && a[1].start == a[0].end + 1 && a[1].wait == 1 &&
         p.size() == 1 && p[0].fromMode == 0 && p[0].fromX == 0 && p[0].fromY == 0 && p[0].start == 0 &&
         (p[0].toMode == 1 || p[0].toMode == 2) && s.other.empty() && s.bloodNum >= 1 && s.bloodNum <= 9 &&
         s.attackType == "yuangong";
}

TEST_F(Catalogue, CountsAndHistogramsHoldOverTheFiles) {
  ASSERT_EQ(skills.size(), 184u);
  ASSERT_EQ(buffs.size(), 26u);
  std::set<std::string> folders;
  for (auto& l : skills) {
    ASSERT_TRUE(l.script) << l.key;
    folders.insert(l.key.substr(0, l.key.find('/')));
    EXPECT_EQ(l.script->start, StartOp::createNormalAttack) << l.key;
    EXPECT_EQ(l.script->hurtAnim, "penxue");
    EXPECT_EQ(l.script->hurtSection, "impact");
    EXPECT_TRUE(l.script->timeline.scale.empty() && l.script->timeline.fade.empty()) << l.key;
    // The default turns a missing key into "", so a script without "flyAnim" fails the comparison
    // with its key shown and does not throw.
    EXPECT_EQ(l.script->extra.value("flyAnim", ""), "ladeng");
  }
  EXPECT_EQ(folders.size(), 39u);

  std::map<int, int> blood, a, p, sections;
  std::map<std::pair<int, int>, int> ap, topModes, innerModes;
  std::map<int, int> attach, otherStarts;
  int form = 0, jingong = 0, toTarget = 0, toScreen = 0, effects = 0;
  int minSpan = 1000, maxSpan = 0, minEnd = 1000, maxEnd = 0;
  for (auto& l : skills) {
    const SkillScript& s = *l.script;
    ++blood[s.bloodNum];
    jingong += s.attackType == "jingong";
    // Counted before the form filter below, so `topModes` covers the moves of all skill scripts:
    // 127 + 45 + 7 = 179.
    for (auto& m : s.timeline.pos) ++topModes[{m.fromMode, m.toMode}];
    for (auto& o : s.other) {
      ++effects, ++attach[o.attach], ++otherStarts[o.start];
      for (auto& m : o.timeline.pos) ++innerModes[{m.fromMode, m.toMode}];
    }
    // What follows counts only scripts of the form, so `a`, `p` and `sections` each add up to 155.
    // The filter also guarantees the two animation entries and the one move indexed next.
    if (!approachAndStrike(s)) continue;
    ++form;
    const auto& st = s.timeline.anim[1];
    ++ap[{s.timeline.anim[0].end, s.timeline.pos[0].end}];
    ++a[s.timeline.anim[0].end], ++p[s.timeline.pos[0].end];
    // The last character is read as a digit: "gongji2" counts under 2.
    ++sections[st.section.back() - '0'];
    minSpan = std::min(minSpan, st.end - st.start), maxSpan = std::max(maxSpan, st.end - st.start);
    minEnd = std::min(minEnd, st.end), maxEnd = std::max(maxEnd, st.end);
    const PosEntry& m = s.timeline.pos[0];
    // The form admits modes 1 and 2 only, so the else branch is mode 2. Mode 1 takes an offset
    // from the target, negative to stop short of it; mode 2 takes a point that does not depend on
    // the target.
    if (m.toMode == 1) {
      ++toTarget;
      EXPECT_TRUE(m.toX >= -400 && m.toX <= -150 && (m.toY == 0 || m.toY == -1 || m.toY == 50)) << l.key;
    } else {
      ++toScreen;
      EXPECT_TRUE(m.toX >= 300 && m.toX <= 580 && m.toY >= 200 && m.toY <= 280) << l.key;
    }
  }
  // The bins add up to 184, one per script, so adding or retuning a shipped script means changing
  // a bin here too.
  EXPECT_EQ(blood, (std::map<int, int>{{0, 3}, {1, 9}, {2, 25}, {3, 64}, {4, 33}, {5, 13}, {6, 17}, {7, 12}, {8, 4}, {9, 3}, {16, 1}}));
  EXPECT_EQ(form, 155);
  EXPECT_EQ(a, (std::map<int, int>{{1, 4}, {2, 60}, {3, 1}, {4, 90}}));
  EXPECT_EQ(p, (std::map<int, int>{{1, 24}, {2, 41}, {3, 1}, {4, 89}}));
  // This equals the 89 moves ending at 4, so each of them goes with an approach that also ends at
  // 4; the 90th such approach has a move with another end.
  EXPECT_EQ(ap[std::pair(4, 4)], 89);
  EXPECT_EQ(sections, (std::map<int, int>{{1, 27}, {2, 29}, {3, 27}, {4, 27}, {5, 16}, {6, 15}, {7, 14}}));
  EXPECT_EQ(toTarget, 119);
  EXPECT_EQ(toScreen, 36);
  EXPECT_EQ(minSpan, 20);
  EXPECT_EQ(maxSpan, 137);
  EXPECT_EQ(minEnd, 24);
  EXPECT_EQ(maxEnd, 142);
  EXPECT_EQ(jingong, 4);
  EXPECT_EQ(effects, 21);
  // This check and the next must run before the buff loop, which goes on adding to the same two
  // maps.
  EXPECT_EQ(attach, (std::map<int, int>{{0, 1}, {2, 17}, {4, 3}}));
  EXPECT_EQ(otherStarts, (std::map<int, int>{{0, 17}, {3, 1}, {4, 1}, {5, 2}}));

  // Buff scripts: ticks 0, no own lists, 18 one-shot and 8 lasting, effects held to their form.
  int once = 0, lasting = 0;
  for (auto& l : buffs) {
    ASSERT_TRUE(l.script) << l.key;
    const SkillScript& s = *l.script;
    EXPECT_EQ(s.bloodNum, 0);
    EXPECT_TRUE(s.timeline.anim.empty() && s.timeline.pos.empty());
    once += s.start == StartOp::addBuffOnce, lasting += s.start == StartOp::addBuffCircel;
    for (auto& o : s.other) {
      ++attach[o.attach], ++otherStarts[o.start];
      for (auto& m : o.timeline.pos) ++innerModes[{m.fromMode, m.toMode}];
      // ASSERT, since the next line indexes the list.
      ASSERT_EQ(o.timeline.anim.size(), 1u);
      EXPECT_EQ(o.timeline.anim[0].wait, 1);
    }
  }
  for (auto& [modes, n] : topModes) (void)n;
  EXPECT_EQ(topModes, (std::map<std::pair<int, int>, int>{{{0, 1}, 127}, {{0, 2}, 45}, {{2, 2}, 7}}));
  EXPECT_EQ(innerModes, (std::map<std::pair<int, int>, int>{{{0, 0}, 2}, {{2, 2}, 23}}));
  EXPECT_EQ(once, 18);
  EXPECT_EQ(lasting, 8);
  // Skills and buffs together: 67 effects, of which 21 came from skills and 46 from buffs.
  // `otherStarts[0]` grows from 17 to 63, also by 46, so every buff effect starts at 0.
  EXPECT_EQ(attach, (std::map<int, int>{{0, 42}, {2, 17}, {3, 2}, {4, 6}}));
  EXPECT_EQ(otherStarts[0], 63);
}

TEST_F(Catalogue, TheTellingScriptsHoldTheirNumbers) {
  // `at` throws on an unknown key, so a renamed script fails the test, where `[]` would quietly
  // add a null entry.
  const SkillScript* k = byKey.at("kruskad/kruskad_kuanghonglanzha");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->bloodNum, 6);
  // Items 2 and 3 are the goal (400, 300), item 5 its mode, items 6 and 7 the start and end. The
  // script's two effects keep it out of the approach-and-strike form, so 300 is not held to the
  // 200 to 280 range.
  EXPECT_EQ(scriptToJson(*k)["pos_sequence"], json::parse(R"([[0,0,400,300,0,2,0,4,0,0,0,0,0]])"));
  ASSERT_EQ(k->other.size(), 2u);
  EXPECT_EQ(k->other[0].attach, 4);
  EXPECT_EQ(k->other[0].timeline.scale.at(0).from, 1.5);
  EXPECT_EQ(k->other[1].timeline.anim.at(0).section, "gongji4_2");
  const SkillScript* d = byKey.at("hadrune/shenxianshizu");
  EXPECT_EQ(scriptToJson(*d)["anim_sequence"], json::parse(R"([["qianjin",1,0,3,0],["gongji2",1,4,25,1]])"));
  const SkillScript* w = byKey.at("ibrevanvelkordazhan/ibrevanvelkordazhan");
  // An end of -1 is accepted here in the first entry; the parser test below shows it refused in
  // the second.
  EXPECT_EQ(w->timeline.anim.at(0).end, -1);
  EXPECT_EQ(w->bloodNum, 16);
  // Speed 0 is a legal value, while the parser refuses -1.
  EXPECT_EQ(byKey.at("lurrin/bianchepaohong")->timeline.anim.at(0).speed, 0);
  EXPECT_TRUE(byKey.at("ivrodel/ivrodel")->timeline.anim.empty());
}

TEST_F(Catalogue, EveryScriptPlaysToItsEndShowingItsWholeAmounts) {
  // One book serves every stage; its copies share a cache, so an animation file is read once for
  // all the plays.
  const SectionBook book = generatedBook(RC_GEN_RES_DIR);
  game::battle::BattleGlobals globals;
  int checked = 0;
  for (auto& l : skills) {
    // The folder becomes the caster's sprite name, which is how the play finds the script's
    // folder; the parameters carry only the file name.
    const std::string folder = l.key.substr(0, l.key.find('/'));
    const std::string name = l.key.substr(l.key.find('/') + 1);
    for (int side : {1, -1}) {
      FakeStage stage(book);
      // The two sides mirror each other across the 960-wide window: 200 becomes 760, 700 becomes
      // 260.
      stage.add("c", folder, side, {side > 0 ? 200.f : 760.f, 200});
      stage.add("t1", "soldier", -side, {side > 0 ? 700.f : 260.f, 200});
      stage.add("t2", "soldier", -side, {side > 0 ? 760.f : 200.f, 300});
      // 97 and 13 do not divide evenly by any tick count from 2 to 9, so the remainder gets
      // exercised. With `bloodNum` 6 a share of 97 is 16, and five shares leave 17 for the last.
      // The negative amount is a heal and shows as +13.
      auto st = skill::create({{{"src", "c"}, {"des", {"t1", "t2"}}, {"name", name + ".lua"}, {"hurt", {97, -13}},
                                {"htp", {2, 0}}},
                               &stage, &lib, &globals});
      ASSERT_TRUE(st.play) << l.key;
      int frames = stage.run(*st.play);
      EXPECT_TRUE(st.play->ended()) << l.key;
      EXPECT_LT(frames, 1000) << l.key;
      double shown1 = 0, shown2 = 0;
      for (double v : stage.sprites["t1"]->ticks) shown1 += v;
      for (double v : stage.sprites["t2"]->ticks) shown2 += v;
      EXPECT_EQ(shown1, -97) << l.key;
      EXPECT_EQ(shown2, 13) << l.key;
      EXPECT_EQ(stage.over, (std::vector<std::string>{"c"})) << l.key;
      // `locks` is signed, so a missing unlock and an extra one both fail here.
      for (auto& [id, s] : stage.sprites) EXPECT_EQ(s->locks, 0) << l.key << " " << id;
      // Hurt effects are exempt because the stage stops stepping when the play ends, so one
      // started by a late tick may still be running.
      for (auto& e : stage.effects) EXPECT_TRUE(e->removed || e->p.anim == "penxue") << l.key << " " << e->p.anim;
      ++checked;
    }
  }
  for (auto& l : buffs) {
    FakeStage stage(book);
    auto t = stage.add("t", "soldier", 1, {300, 200});
    // `substr(5)` cuts "buff/" off the key. A buff names its target as a single string, not as a
    // list.
    auto st = skill::create({{{"src", "t"}, {"des", "t"}, {"name", l.key.substr(5) + ".lua"}, {"f", "add_buff"}},
                             &stage, &lib, &globals});
    ASSERT_TRUE(st.play) << l.key;
    stage.run(*st.play);
    EXPECT_TRUE(st.play->ended()) << l.key;
    int kept = 0;
    for (auto& e : stage.effects) kept += !e->removed;
    EXPECT_EQ(kept, isLasting(l.script->start) ? 1 : 0) << l.key;
    ++checked;
  }
  EXPECT_EQ(checked, 184 * 2 + 26);
}

TEST(ScriptNames, BadNamesAreRefusedBeforeAnyLookup) {
  rc_test::TempDir dir;
  // A script outside the folders that a path-like name would reach.
  std::filesystem::create_directories(dir.file("skill/robo"));
  // From skill/robo the name "../../evil" leads to exactly this file.
  std::ofstream(dir.file("evil.json")) << "{}";
  std::ofstream(dir.file("skill/robo/hit.json"))
      << R"({"bloodNum":1,"hurtAnim":"penxue","hurtAnim_equence":[["impact",1]],"anim_sequence":[],
            "pos_sequence":[],"scale_sequence":[],"fade_sequence":[],"other_sequence":[],
            "attack_type":"yuangong","skillCallFunc":"createNormalAttack"})";
  ScriptLibrary lib({dir.path()});
  // Shows that the script itself parses, so the refusals of "hit" below come from the folder name
  // alone.
  EXPECT_TRUE(lib.skill("robo", "hit"));
  EXPECT_TRUE(lib.skill("robo", "hit.lua"));
  // One lower-case ".lua" is taken off and the rest must be a plain name, which is why the doubled
  // suffix, the upper-case one and the bare ".lua" are here.
  const char* refused[] = {"../../evil", "hit.lua.lua", "h it", "", ".lua", "hit/..", "hit.json", "hi\x01t",
                           "robo/hit", "%2e%2e", "hit.LUA"};
  for (const char* n : refused) EXPECT_FALSE(lib.skill("robo", n)) << n;
  // As a path this would lead back to the script that loaded above.
  EXPECT_FALSE(lib.skill("../skill/robo", "hit"));
  EXPECT_FALSE(lib.skill("", "hit"));
  EXPECT_FALSE(lib.skill(std::string(100, 'a'), "hit"));
  EXPECT_FALSE(skillStem(std::string(70, 'a')));
  EXPECT_EQ(skillStem("a_B9.lua"), "a_B9");
  EXPECT_EQ(buffStem("buff_fire.lua"), "buff_fire");
  EXPECT_FALSE(buffStem("buff_fire"));
  EXPECT_FALSE(buffStem("../buff_fire.lua"));
  EXPECT_FALSE(lib.buffExists("robo/hit.lua"));
  // An empty name and an absent one both fall back to "skill1"; a given name comes back unchanged,
  // suffix included.
  EXPECT_EQ(skillScriptFor(json{{"name", ""}}), "skill1");
  EXPECT_EQ(skillScriptFor(json::object()), "skill1");
  EXPECT_EQ(skillScriptFor(json{{"name", "x.lua"}}), "x.lua");
}

TEST(ScriptNames, TheWritableFolderIsNeverRead) {
  rc_test::TempDir shipped, writable;
  std::filesystem::create_directories(writable.file("skill/robo"));
  std::ofstream(writable.file("skill/robo/hit.json"))
      << R"({"bloodNum":1,"hurtAnim":"penxue","hurtAnim_equence":[["impact",1]],"anim_sequence":[],
            "pos_sequence":[],"scale_sequence":[],"fade_sequence":[],"other_sequence":[],
            "attack_type":"yuangong","skillCallFunc":"createNormalAttack"})";
  ScriptLibrary lib({shipped.path()});
  EXPECT_FALSE(lib.skill("robo", "hit"));
  // A script is parsed once and shared.
  ScriptLibrary real({RC_RES_DIR});
  auto a = real.skill("hadrune", "shenxianshizu");
  auto b = real.skill("hadrune", "shenxianshizu.lua");
  EXPECT_TRUE(a);
  // Equal pointers show that both spellings share one cache entry, and the count of 1 confirms it.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(real.loaded(), 1u);
}

TEST(ScriptParser, BrokenScriptsAreRefusedWithAReason) {
  const json good = json::parse(R"({"bloodNum":2,"hurtAnim":"penxue","hurtAnim_equence":[["impact",1]],
      "anim_sequence":[["qianjin",1,0,3,0],["gongji2",1,4,25,1]],
      "pos_sequence":[[0,0,-300,0,0,1,0,3,0,0,0,0,0]],"scale_sequence":[],"fade_sequence":[],
      "other_sequence":[["fx",2,0,0,0,[["impact",1,0,5,1]],[],[[1.5,1.5,1.5,1.5,0,0,1]],[],0]],
      "attack_type":"yuangong","skillCallFunc":"createNormalAttack","fly_v":100})");
  std::string error;
  auto s = parseScript(good, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(parseScript(scriptToJson(*s), &error)->bloodNum, 2);  // round trip
  EXPECT_EQ(scriptToJson(*s)["fly_v"], 100);
  struct Case {
    const char* what;
    const char* pointer;
    json value;
  } cases[] = {
      {"negative ticks", "/bloodNum", -1},
      {"fractional ticks", "/bloodNum", 1.5},
      {"too many ticks", "/bloodNum", 100000},
      {"anim out of order", "/anim_sequence/1/2", 3},
      {"end before start", "/anim_sequence/1/3", 2},
      {"end -1 later in the list", "/anim_sequence/1/3", -1},
      {"frame beyond the bound", "/anim_sequence/1/3", 100000},
      {"moves sharing a start", "/pos_sequence/0/6", -5},
      {"a short move entry", "/pos_sequence/0", json::array({0, 0})},
      {"a text frame", "/anim_sequence/0/2", "0"},
      {"unknown start op", "/skillCallFunc", "os.execute"},
      {"effect with a bad list", "/other_sequence/0/5", 3},
      {"no hurt section", "/hurtAnim_equence", json::array()},
      {"negative speed", "/anim_sequence/0/1", -1},
  };
  for (const Case& c : cases) {
    json doc = good;
    // Each case starts from a fresh copy of `good` and replaces one value, so nothing else can
    // cause the refusal. For "anim out of order" the second start becomes 3 while the first entry
    // still ends at 3.
    doc[json::json_pointer(c.pointer)] = c.value;
    // Cleared so that the last case's message cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(parseScript(doc, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  json many = good;
  // Starts 10, 11, 12 and so on rise and follow the first move's end at 3, leaving the count of 71
  // moves as the reason for refusal.
  for (int i = 0; i < 70; ++i) many["pos_sequence"].push_back({0, 0, 0, 0, 0, 0, 10 + i, 10 + i, 0, 0, 0, 0, 0});
  EXPECT_FALSE(parseScript(many, &error));
  EXPECT_FALSE(parseScriptText("{\"bloodNum\":", &error));
  // Very deep nesting has to come back as an ordinary refusal.
  EXPECT_FALSE(parseScriptText(std::string(100000, '['), &error));
}

}  // namespace
