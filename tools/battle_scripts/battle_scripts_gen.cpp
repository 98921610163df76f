// Writes the battle's skill and buff scripts and the placeholder animations they play.
//
//   battle_scripts_gen <source root>
//
// Into <source root>/res/skill/<caster animation>/<name>.json the 184 skill scripts, into
// <source root>/res/buff/<name>.json the 26 buff scripts, and into
// <source root>/res/anim/manifest.d/battle_fighters.json the placeholder animations of every
// caster folder (fighter sections, the strike sections the scripts play, sized to their strike
// frames with as many damage anchors as the largest tick count that plays them, and a few screen
// effect anchors) and of every effect the scripts name. The files are committed; run the tool
// again after changing it (the output is the same on every run: the seeded parts draw from a
// fixed seed).
//
// What is fixed: the buff scripts, the scripts that depart from the approach-and-strike form
// and the telling rows of that form. What is seeded within the form's bounds: the strike
// section, its length, the move target and the tick count of the other approach-and-strike
// scripts, drawn so the catalogue's counts hold exactly (per-folder approach and move frames,
// attack section counts, move modes, the tick histogram).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/battle/script/skill_script.h"

namespace {

using nlohmann::json;
using namespace game::battle::script;
namespace fs = std::filesystem;

// The key of a script is "folder/name", since names repeat across folders ("pugong" stands under
// breskel, fennoch and pemmorin). The folder is also the caster animation that animations()
// builds. The order matters: catalogue() collects the seeded scripts in this order and hands out
// the shuffled draws by position, so moving a row changes the scripts generated after it. A name
// that is neither in departing() nor in kTelling becomes seeded, and a new one needs one more
// section, mode and tick count in catalogue(), or that function throws.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFolders = {
    {"ambrek", {"ambrek_fangsheganrao", "ambrek_fangsheganrao2", "ambrek_ruohuashexian", "ambrek_shexianbo", "ambrek_shexianhongji"}},
    {"arnuvel", {"arnuvel_1_1", "arnuvel_1_2", "arnuvel_2_1", "arnuvel_aa"}},
    {"breskel", {"pugong", "ranyouqingxie", "ranyousheji", "yetaihuoyan"}},
    {"cuvrio", {"dantigongji", "quantigongji", "quantigongji2"}},
    {"dobrel", {"dobrel_1_1", "dobrel_1_2", "dobrel_1_3", "dobrel_2_1", "dobrel_2_2", "dobrel_2_3", "dobrel_aa"}},
    {"fennoch", {"pugong", "quantigongji", "quantigongji2", "shupaigongji"}},
    {"fexxol", {"baoliechongji_danti", "guangzihongji_hengpai", "lengxuezhanji_danti", "lizhuasilie_hengpai", "sanduanjianzhan_danti", "tuji_danti", "wuqingsiyao_danti"}},
    {"gobbrun", {"baolichuiji_danti", "baolicuihui_danti", "baolihongji_danti", "ganraobo_hengpai", "kuangbaosuiji_danti", "yeqingchongji_danti", "yinbaosheji_danti"}},
    {"hadrune", {"hadrune_bianxingpojiachongji", "hadrune_huoliquankai", "hadrune_kujiedaji", "hadrune_pojiachongji", "hadrune_shenxianshizu", "hadrunekujiedaji", "hadrunepojiachongji", "kujiedaji", "pojiachongji", "shenxianshizu"}},
    {"hettigo", {"hettigo_beiyongchongzhuang", "hettigo_jiguangsheji", "hettigo_jiguangsheji2", "hettigo_jijiu", "hettigo_nengliangjuhe", "hettigo_nengliangjuhe2"}},
    {"ibrevan", {"ivrodel"}},
    {"ibrevan_fb", {"ibrevan_fb1", "ibrevan_fb2"}},
    {"ibrevanvelkordazhan", {"ibrevan", "ibrevan_skill2", "ibrevanvelkordazhan"}},
    {"ivrodel", {"ivrodel", "ivrodel2"}},
    {"jorvinne", {"jorvinne_jiaozhagongji", "jorvinne_jiaozhagongji2", "jorvinne_jiguangshexian", "jorvinne_naishexianqiang", "jorvinnejiaozhagongji", "jorvinnelengkuzhuiji", "jorvinnenaishexianqiang", "jorvinnepugong"}},
    {"kelgranz", {"kelgranz", "kelgranz_skill2"}},
    {"kelgranz_fb", {"kelgranz_fb1", "kelgranz_fb2"}},
    {"kivvat", {"dantigongji", "dantigongji2", "dantigongji3", "hengpaigongji"}},
    {"kruskad", {"kruskad_beiyongsaoshe", "kruskad_canbaotongzhi", "kruskad_canbaotongzhi2", "kruskad_kuanghonglanzha", "kruskad_ronghehuopao", "kruskad_wuqingsaoshe", "kruskadkujiedaji", "kruskadpugong", "kruskadronghehuopao"}},
    {"kuvadd", {"guishachongji_danti", "jisushaqiang_danti", "kuvaddchongji_danti", "kuvaddhuimie_qianpai", "kuvaddpenshe_qianpai", "luoxuangongji_danti", "xuanmukuvadd_danti"}},
    {"liwenne", {"baolicuihui", "feiti", "kuanghonglanzha", "qiangji", "shunji", "zhimingzhuiji"}},
    {"lodvin", {"lodvin_0_danti", "lodvin_1_danti", "lodvin_2_danti", "lodvin_3_qianpai", "lodvin_4_danti", "lodvin_5_danti", "lodvin_6_qianpai"}},
    {"lurrin", {"bianchedaodan", "bianchedazhao", "bianchepaohong", "dantipaoji", "jiguangpao", "lianxusheji", "xiaojiguangpao"}},
    {"mezzafin", {"jixianzhiyuan", "lizibaopo", "lizisheji", "xulizhuangji", "xunji", "xunleizhishi", "yanhualiaoluan"}},
    {"neppic", {"chuanjiachongji_hengpai", "kuangbaohongzha_shupai", "kuanghonglanzha_shupai", "liuxingchongji_quanti", "lizipaoji_danti", "suodinghongji_danti", "yeqingchongji_hengpai"}},
    {"ombrin", {"baolikuangbiao", "baolizhouji", "boji", "dianciganrao", "diancipao", "huimiedaji", "jisusheji"}},
    {"pemmorin", {"huolizhiyuan", "pugong", "redaozhuizong", "wanquanpohuai", "zhuanzhuquanji"}},
    {"pirrik", {"pirrik_diancizhuizong", "pirrik_diancizhuizong2", "pirrik_maliquankai", "pirrik_ruodianzhence", "pirrik_yinsusheji", "pirrikpugong", "shanji", "zhenchabing"}},
    {"ralcoth", {"ralcoth_baoliejuhe", "ralcoth_baolongsiyao", "ralcoth_boji", "ralcoth_juedou", "ralcoth_yishan", "ralcothbaolongshiyao", "ralcothdenglizibaodan", "ralcothyishan"}},
    {"soldier", {"soldier_attack"}},
    {"soldier_fashidps", {"soldier_fashidps"}},
    {"soldier_fashit", {"soldier_fashit"}},
    {"soldier_wulidps", {"soldier_wulidps"}},
    {"soldier_wulit", {"soldier_wulit"}},
    {"sorvelt", {"dianciganrao_danti", "duyemabi_danti", "duyesheji_danti", "fushebo_qianpai", "fushechongji_qianpai", "huanyingzhanji_danti", "lirenzhanji_danti"}},
    {"tezzim", {"tezzim_boliqi", "tezzim_jisugongji", "tezzim_jisugongji2", "tezzim_kuangnu"}},
    {"vorrakaiboss", {"vorrakai_atk1", "vorrakai_atk2"}},
    {"yeshmar", {"yeshmar_fazzunt", "yeshmar_jiguangsheji", "yeshmar_snevvit"}},
    {"zuldrin", {"zuldrin_sheshengongji", "zuldrin_wusuoweiju", "zuldrin_wusuoweiju2", "zuldrin_zhuangji"}},
};

// ---- building blocks ------------------------------------------------------------------------

AnimEntry anim(std::string section, int start, int end, int wait, double speed = 1) {
  // AnimEntry takes the speed second, while the helper takes it last so that it can default to 1.
  // A fifth argument is therefore the speed: ("qianjin", 0, 4, 0, 0) means frames 0 to 4, wait 0,
  // speed 0.
  return {std::move(section), speed, start, end, wait};
}
// A travel from (fx, fy) to (tx, ty) over frames start..end, with a coordinate mode for each end
// (fm, tm). The trailing block of five values is zero for all scripts built here.
PosEntry move(double fx, double fy, double tx, double ty, int fm, int tm, int start, int end) {
  return {fx, fy, tx, ty, fm, tm, start, end, {0, 0, 0, 0, 0}};
}
// Both ends carry the same point and mode 2, so nothing travels and the default span of frames 0
// to 1 is enough to hold the place.
PosEntry held(double x, double y, int start = 0, int end = 1) { return move(x, y, x, y, 2, 2, start, end); }
// Starts from (0, 0) in mode 0 and ends in mode 1, whose targets are offsets such as (-300, 0).
// toScreen() differs in the end mode alone: mode 2 takes a screen point such as (600, 200).
PosEntry beside(double x, double y, int end) { return move(0, 0, x, y, 0, 1, 0, end); }
PosEntry toScreen(double x, double y, int end) { return move(0, 0, x, y, 0, 2, 0, end); }
// The same factor on both axes at both ends, so the size is constant.
ScaleEntry scaleOf(double s) { return {s, s, s, s, 0, 0, 1}; }

// An effect: its section from its frame 0 to `end` with wait, held at a screen point (or not),
// with a scale (or not).
OtherEntry effect(std::string animName, std::string section, int end, int attach,
                  std::optional<std::pair<double, double>> at, std::optional<double> scale, int start = 0) {
  OtherEntry o;
  o.anim = std::move(animName);
  o.attach = attach;
  // The start delays the whole effect on the script's timeline; the section itself still plays
  // from its own frame 0. In kruskad_kuanghonglanzha a start of 5 and an end of 138 finish at
  // frame 143, together with the caster's strike (5 to 143).
  o.start = start;
  o.timeline.anim.push_back(anim(std::move(section), 0, end, 1));
  if (at) o.timeline.pos.push_back(held(at->first, at->second));
  if (scale) o.timeline.scale.push_back(scaleOf(*scale));
  return o;
}

// The values common to skill and buff scripts; skillOf() and buffs() fill in the rest.
SkillScript base() {
  SkillScript s;
  // "flyAnim_equence" is the key as written to the files, so its spelling has to stay. Its value
  // uses json::array twice because nlohmann's brace rule would turn {{"impact", 1}} into an object
  // {"impact": 1} instead of the nested list [["impact", 1]].
  s.extra = {{"flyAnim", "ladeng"}, {"flyAnim_equence", json::array({json::array({"impact", 1})})},
             {"fly_v", 100}, {"fly_h", 0}, {"par", ""}, {"start_p", {2, 0, 0}}, {"end_p", {2, 0, 0}}};
  return s;
}

// Assembles a skill from the caster's animation entries, the caster's moves and the extra effects.
// The tick count goes into bloodNum, which animations() later reads to decide how many damage
// anchors the played strike section gets.
SkillScript skillOf(std::vector<AnimEntry> a, std::vector<PosEntry> p, std::vector<OtherEntry> o, int ticks,
                    std::string attackType = "yuangong") {
  SkillScript s = base();
  s.timeline.anim = std::move(a);
  s.timeline.pos = std::move(p);
  s.other = std::move(o);
  s.bloodNum = ticks;
  s.attackType = std::move(attackType);
  return s;
}

// The 29 scripts outside the approach-and-strike form.
std::map<std::string, SkillScript> departing() {
  using std::nullopt;
  // Each key has to match a folder and name in kFolders exactly. A misspelt one would leave the
  // real name among the seeded scripts, and the count check in catalogue() would then throw.
  std::map<std::string, SkillScript> m;
  // Gives the point the optional type that effect() expects, so that calls can pass either pt(x,
  // y) or nullopt in the same place.
  auto pt = [](double x, double y) { return std::optional<std::pair<double, double>>({x, y}); };
  m["pirrik/shanji"] = skillOf({anim("gongji2", 0, 30, 1)}, {beside(-300, 0, 2)}, {}, 3);
  m["pirrik/zhenchabing"] = skillOf({anim("gongji3", 0, 41, 1)}, {beside(-300, 0, 2)}, {}, 3);
  m["kelgranz/kelgranz"] = skillOf({anim("gongji3", 0, 52, 1)}, {held(200, 250)}, {}, 2);
  // The two holds join without a gap (0 to 82, then 83 to 84) at the same point, so the caster
  // stays put while the effect, which runs to frame 74, outlasts the strike's 54.
  m["kelgranz/kelgranz_skill2"] = skillOf({anim("gongji2", 0, 54, 1)}, {held(550, 220, 0, 82), held(550, 220, 83, 84)},
                                          {effect("kelgranz", "gongji2_1", 74, 2, pt(500, 280), 1)}, 2);
  m["kelgranz_fb/kelgranz_fb2"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji1", 5, 47, 1)}, {toScreen(600, 200, 4)},
                                          {effect("kelgranz", "texiao", 52, 2, pt(480, 250), 1.5)}, 4);
  m["ibrevan_fb/ibrevan_fb1"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji2", 5, 137, 1)}, {toScreen(400, 200, 4)},
                                        {effect("ibrevan_fb", "texiao", 131, 2, pt(600, 200), nullopt)}, 8);
  // An end of -1 gives no frame count to size the placeholder from, so animations() takes 40
  // frames for it. The effect plays the section of the same name to frame 34, which needs 35, so
  // the 40 stands.
  m["ibrevanvelkordazhan/ibrevanvelkordazhan"] =
      skillOf({anim("ibrevanvelkordazhan", 0, -1, 1)}, {move(0, 0, 480, 220, 2, 2, 0, 1)},
              {effect("ibrevanvelkordazhan", "ibrevanvelkordazhan", 34, 2, pt(550, 50), nullopt)}, 16);
  m["ibrevanvelkordazhan/ibrevan"] = skillOf({anim("gongji1", 0, 93, 1)}, {held(250, 220)},
                                             {effect("ibrevan", "gongji1_1", 93, 2, pt(250, 400), 1),
                                              effect("ibrevan", "gongji1_2", 94, 4, pt(250, 400), 1),
                                              effect("ibrevan", "gongji1", 93, 2, pt(250, 220), nullopt)},
                                             2);
  m["ibrevanvelkordazhan/ibrevan_skill2"] = skillOf({anim("gongji2", 0, 57, 1)}, {held(250, 220)}, {}, 2);
  m["ralcoth/ralcoth_juedou"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji3", 5, 49, 1)}, {beside(-350, 0, 4)},
                                        {effect("ralcoth", "texiao", 111, 2, pt(400, 380), 1.5)}, 6);
  // The strike shows frames 3 to 4 with wait 0 but carries 6 ticks. animations() recognises this
  // short form and puts the section's ticks on frame 0, because later frames would not be reached.
  m["zuldrin/zuldrin_wusuoweiju"] = skillOf({anim("qianjin", 0, 2, 0), anim("gongji1", 3, 4, 0)}, {beside(-200, 0, 1)}, {}, 6);
  m["lurrin/bianchepaohong"] = skillOf({anim("qianjin", 0, 4, 0, 0), anim("gongji5", 5, 96, 1)}, {toScreen(450, 220, 4)}, {}, 3);
  m["neppic/liuxingchongji_quanti"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji7", 5, 162, 1)}, {beside(-300, 0, 4)},
                                              {effect("neppic", "texiao", 157, 2, pt(450, 420), nullopt)}, 3);
  m["kruskad/kruskad_kuanghonglanzha"] =
      skillOf({anim("qianjin", 0, 4, 0), anim("gongji4", 5, 143, 1)}, {toScreen(400, 300, 4)},
              {effect("kruskad", "gongji4_1", 138, 4, pt(400, 300), 1.5, 5),
               effect("kruskad", "gongji4_2", 138, 2, pt(400, 350), 1, 5)},
              6);
  m["kruskad/kruskadpugong"] = skillOf({anim("qianjin", 0, 2, 1), anim("gongji1", 3, 32, 1)}, {beside(-200, 0, 2)}, {}, 4);
  // The caster has neither animation nor move here: the whole attack is the effect, which plays a
  // section of the ivrodel animation at a screen point.
  m["ivrodel/ivrodel"] = skillOf({}, {}, {effect("ivrodel", "gongji1", 131, 2, pt(150, 200), 1.3)}, 4, "jingong");
  m["ivrodel/ivrodel2"] = skillOf({anim("gongji1", 0, 109, 1)}, {held(450, 50)},
                                  {effect("ivrodel", "gongji1_1", 69, 2, pt(460, 300), 1.3)}, 2);
  m["hadrune/kujiedaji"] = skillOf({anim("qianjin", 0, 1, 1), anim("gongji3", 2, 45, 1)}, {toScreen(350, 230, 2)}, {}, 5);
  m["hadrune/hadrune_huoliquankai"] = skillOf({anim("gongji6", 0, 134, 1)}, {},
                                              {effect("hadrune", "gongji6_texiao", 134, 2, pt(400, 380), 1),
                                               effect("hadrune", "gongji6_1", 130, 2, pt(400, 220), nullopt, 4)},
                                              0);
  m["hadrune/hadrune_pojiachongji"] = skillOf({anim("qianjin", 0, 2, 0), anim("gongji4", 3, 70, 1)}, {toScreen(400, 240, 2)},
                                              {effect("hadrune", "gongji4_1", 67, 4, pt(400, 240), nullopt, 3)}, 4);
  // Another strike of frames 3 to 4 with wait 0, so hettigo's "gongji2" also gets its ticks on
  // frame 0. The tick count of 0 still yields an anchor, since animations() counts it as one.
  m["hettigo/hettigo_jijiu"] = skillOf({anim("qianjin", 0, 2, 0), anim("gongji2", 3, 4, 0)}, {}, {}, 0);
  m["yeshmar/yeshmar_fazzunt"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji3", 5, 107, 1)}, {toScreen(500, 220, 4)},
                                         {effect("yeshmar", "gongji3_1", 102, 2, pt(450, 350), 1.2)}, 3);
  m["jorvinne/jorvinnepugong"] = skillOf({anim("qianjin", 0, 2, 0), anim("gongji1", 3, 24, 1)}, {beside(-200, 0, 2)}, {}, 1,
                                         "jingong");
  m["jorvinne/jorvinne_jiaozhagongji2"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji4", 5, 75, 1)}, {toScreen(200, 220, 4)},
                                                  {effect("jorvinne", "gongji4_1", 143, 2, pt(450, 320), 1.3)}, 7);
  m["jorvinne/jorvinne_naishexianqiang"] = skillOf({anim("qianjin", 0, 4, 0), anim("gongji2", 5, 42, 1)}, {toScreen(430, 220, 4)},
                                                   {effect("jorvinne", "gongji2_1", 70, 2, pt(450, 280), nullopt)}, 6);
  m["ibrevan/ivrodel"] = skillOf({}, {}, {effect("ivrodel", "gongji1", 223, 2, pt(150, 200), 1.3)}, 0);
  m["arnuvel/arnuvel_aa"] = skillOf({anim("qianjin", 0, 4, 0, 0), anim("gongji1", 5, 43, 1)}, {move(0, 0, -255, -1, 0, 1, 0, 4)}, {}, 1);
  m["vorrakaiboss/vorrakai_atk1"] = skillOf({anim("gongji1", 0, 92, 1)}, {},
                                            {effect("vorrakaiboss", "gongji1shou", 93, 0, nullopt, nullopt)}, 3, "jingong");
  m["vorrakaiboss/vorrakai_atk2"] = skillOf({anim("gongji2", 0, 91, 1)}, {}, {}, 7, "jingong");
  return m;
}

// (a, p) of the approach-and-strike scripts by folder, with the exceptions of each row.
std::pair<int, int> approachFrames(const std::string& folder, const std::string& name) {
  // True when the script name equals one of the listed names.
  auto in = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
  };
  // Here a is the last frame of the approach, so the strike starts at a + 1, and p is the frame on
  // which the move ends. The two are independent: {1, 2} lets the move run one frame into the
  // strike, while {4, 1} for tuji_danti arrives at frame 1 with the approach still playing to 4.
  if (folder == "tezzim") return {1, 2};
  // Folders are compared whole, so "soldier" does not cover soldier_fashidps and the other soldier
  // folders, which fall through to {4, 4}.
  if (folder == "breskel" || folder == "soldier" || folder == "hettigo" || folder == "zuldrin") return {2, 1};
  // The tests run from top to bottom and the first match returns. A name excluded by a test, such
  // as shunji here, goes on to the default at the end.
  if (folder == "liwenne" && name != "shunji") return {2, 1};
  if (folder == "mezzafin" && !in({"jixianzhiyuan", "yanhualiaoluan"})) return {2, 1};
  if (folder == "ombrin" || folder == "pemmorin") return {2, 2};
  if (folder == "kruskad" && name != "kruskad_canbaotongzhi") return {2, 2};
  if (folder == "pirrik" && name != "pirrik_diancizhuizong2") return {2, 2};
  if (folder == "ambrek" && in({"ambrek_ruohuashexian", "ambrek_shexianhongji"})) return {2, 2};
  if (folder == "hadrune" && name == "shenxianshizu") return {3, 3};
  if (folder == "hadrune" && in({"hadrune_bianxingpojiachongji", "hadrune_shenxianshizu", "pojiachongji",
                                 "hadrunekujiedaji", "hadrunepojiachongji"}))
    return {2, 2};
  if (folder == "jorvinne" && in({"jorvinnejiaozhagongji", "jorvinnelengkuzhuiji", "jorvinnenaishexianqiang",
                                  "jorvinne_jiguangshexian"}))
    return {2, 2};
  if (folder == "ralcoth" && in({"ralcothbaolongshiyao", "ralcothdenglizibaodan", "ralcothyishan"})) return {2, 2};
  if (folder == "fexxol" && name == "tuji_danti") return {4, 1};
  // The default: approach and move both end at frame 4 and the strike starts at frame 5.
  // catalogue() relies on this start when it places its shortest and longest strikes.
  return {4, 4};
}

// One hand-set script of the approach-and-strike form. The approach is not stored, because build()
// takes it from approachFrames(); section, mode and ticks are subtracted from the totals in
// catalogue().
struct Fixed {
  // The last frame of the strike on the script's timeline, not its length: soldier_attack ends at
  // 34 and starts at 3, which makes 31 frames.
  int strikeEnd;
  int section;  // 1..7
  // An offset such as (-300, 0) when toMode is 1, a screen point such as (400, 230) when it is 2.
  double toX, toY;
  int toMode;
  int ticks;
};

// The telling rows of the approach-and-strike form.
const std::map<std::string, Fixed> kTelling = {
    {"hadrune/shenxianshizu", {25, 2, -300, 0, 1, 6}},
    {"soldier/soldier_attack", {34, 1, -300, 0, 1, 3}},
    {"soldier_fashidps/soldier_fashidps", {45, 1, -280, 0, 1, 3}},
    {"soldier_fashit/soldier_fashit", {40, 1, -280, 0, 1, 3}},
    {"soldier_wulidps/soldier_wulidps", {50, 1, -280, 0, 1, 3}},
    {"soldier_wulit/soldier_wulit", {46, 1, -230, 0, 1, 1}},
    {"liwenne/baolicuihui", {46, 4, 400, 230, 2, 4}},
    {"lodvin/lodvin_3_qianpai", {89, 4, 450, 220, 2, 9}},
};

// Spreads a value-to-count table into a list, for example {1: 2, 3: 1} into 1, 1, 3. The values
// come out in ascending order, which gives the later shuffle a fixed starting point. A count of
// zero or below adds nothing.
template <typename T>
std::vector<T> multiset(const std::map<T, int>& counts) {
  std::vector<T> out;
  for (const auto& [v, n] : counts)
    for (int i = 0; i < n; ++i) out.push_back(v);
  return out;
}

// Builds the skill scripts in three steps: the departing ones as they are, the telling rows with
// their fixed values, and the remaining names with seeded values. Sections, modes and ticks are
// dealt out like cards from shuffled lists, which keeps the totals exact; lengths and targets are
// drawn freely within bounds.
std::map<std::string, SkillScript> catalogue() {
  std::map<std::string, SkillScript> all = departing();
  // All draws come from this one generator in a fixed order, so adding, dropping or moving a draw
  // changes what follows it. The C++ standard fixes the output of mt19937 but not the algorithms
  // of shuffle and uniform_int_distribution, so another standard library may produce different
  // files from the same seed.
  std::mt19937 rng(20261229u);
  std::vector<std::string> seeded;
  // The three tables count the whole approach-and-strike form, telling rows included, and each has
  // to add up to the same number: 155, which is 8 telling and 147 seeded scripts.
  std::map<int, int> sectionsLeft = {{1, 27}, {2, 29}, {3, 27}, {4, 27}, {5, 16}, {6, 15}, {7, 14}};
  std::map<int, int> modesLeft = {{1, 119}, {2, 36}};
  std::map<int, int> ticksLeft = {{1, 7}, {2, 20}, {3, 58}, {4, 29}, {5, 12}, {6, 13}, {7, 10}, {8, 3}, {9, 3}};
  // Takes the telling rows out of the totals, so that the lists below hold what is left for the
  // seeded scripts. Section 1, used by five of these rows, drops from 27 to 22.
  for (const auto& [key, f] : kTelling) --sectionsLeft[f.section], --modesLeft[f.toMode], --ticksLeft[f.ticks];
  for (const auto& [folder, names] : kFolders)
    for (const auto& n : names) {
      std::string key = folder + "/" + n;
      // Names with hand-written values are passed over, as they must not take a card from the
      // lists.
      if (!all.count(key) && !kTelling.count(key)) seeded.push_back(key);
    }
  auto sections = multiset(sectionsLeft), modes = multiset(modesLeft), ticks = multiset(ticksLeft);
  std::shuffle(sections.begin(), sections.end(), rng);
  std::shuffle(modes.begin(), modes.end(), rng);
  std::shuffle(ticks.begin(), ticks.end(), rng);
  // The loop below reads the three lists by the index of the seeded script, so unequal lengths
  // would read past an end or leave a total short. This is where a changed name list or count
  // table shows up.
  if (sections.size() != seeded.size() || modes.size() != seeded.size() || ticks.size() != seeded.size())
    throw std::runtime_error("the seeded counts do not add up");

  // Turns one set of values into a script: approach, strike right after it, and one move. For
  // soldier/soldier_attack, with a = 2 and p = 1, this gives "qianjin" 0 to 2, "gongji1" 3 to 34
  // and a move to (-300, 0) over frames 0 to 1.
  auto build = [&](const std::string& key, int section, int strikeEnd, double toX, double toY, int toMode, int t) {
    const std::string folder = key.substr(0, key.find('/'));
    auto [a, p] = approachFrames(folder, key.substr(key.find('/') + 1));
    all[key] = skillOf({anim("qianjin", 0, a, 0), anim(fmt::format("gongji{}", section), a + 1, strikeEnd, 1)},
                       {move(0, 0, toX, toY, 0, toMode, 0, p)}, {}, t);
  };
  for (const auto& [key, f] : kTelling) build(key, f.section, f.strikeEnd, f.toX, f.toY, f.toMode, f.ticks);
  // The bounds are reached once each: the shortest strike (20 frames), the longest (137, ending at
  // 142), the earliest end (24), and the move targets' extremes.
  bool shortest = false, longest = false, earliest = false;
  bool nearX = false, farX = false, lowX = false, highX = false, lowY = false, highY = false;
  for (size_t i = 0; i < seeded.size(); ++i) {
    const std::string& key = seeded[i];
    auto [a, p] = approachFrames(key.substr(0, key.find('/')), key.substr(key.find('/') + 1));
    const int start = a + 1;
    // Nine in ten strikes span 22 to 80 frames; the next line redraws about one in ten as a long
    // one of 81 to 130. The bounds are forced only after these draws, so forcing them does not
    // shift the random sequence.
    int span = std::uniform_int_distribution<int>(22, 80)(rng);
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) span = std::uniform_int_distribution<int>(81, 130)(rng);
    // Each flag is used up by the first script that fits. Going by kFolders, the first two ambrek
    // scripts start at 5 and end at 25 and 142, and the third starts at 3 and ends at 24.
    if (!shortest && start == 5) span = 20, shortest = true;
    else if (!longest && start == 5) span = 137, longest = true;
    else if (!earliest && start == 3) span = 21, earliest = true;
    // The present draws already stay inside this range (at least 2 + 22 = 24, at most 5 + 137 =
    // 142); the clamp keeps the limits if the spans or approach frames are changed.
    int end = std::clamp(start + span, 24, 142);
    double toX, toY;
    if (modes[i] == 1) {
      // Offsets from -150 to -400 in steps of 5. The first two scripts of this mode are then set
      // to the two extremes, after the draw, so the sequence stays the same.
      toX = -150 - 5 * std::uniform_int_distribution<int>(0, 50)(rng);
      if (!nearX) toX = -150, nearX = true;
      else if (!farX) toX = -400, farX = true;
      // Seven in ten get height 0, two in ten -1 and one in ten 50.
      int y = std::uniform_int_distribution<int>(0, 9)(rng);
      toY = y < 7 ? 0 : (y < 9 ? -1 : 50);
    } else {
      // Screen points with x from 300 to 580 and y from 200 to 280, in steps of 10. The first two
      // scripts of this mode take the lowest and the highest corner, which covers the extremes of
      // x and y together.
      toX = 300 + 10 * std::uniform_int_distribution<int>(0, 28)(rng);
      toY = 200 + 10 * std::uniform_int_distribution<int>(0, 8)(rng);
      if (!lowX) toX = 300, toY = 200, lowX = lowY = true;
      else if (!highX) toX = 580, toY = 280, highX = highY = true;
    }
    build(key, sections[i], end, toX, toY, modes[i], ticks[i]);
  }
  return all;
}

// ---- buff scripts ---------------------------------------------------------------------------

std::map<std::string, SkillScript> buffs() {
  // A buff script that is a plain list of effects from one animation. The three scripts that mix
  // in a fourth, screen-placed effect are built by hand after the table.
  struct Row {
    const char* name;
    // Chooses the start operation: addBuffCircel when true, addBuffOnce when false.
    bool lasting;
    const char* animName;
    // Section name and the last frame it plays; the effects are added to the script in this order.
    std::vector<std::pair<const char*, int>> effects;
  };
  const std::vector<Row> rows = {
      {"buff_atk_down", false, "buff_phsclow", {{"impact", 28}, {"impact2", 28}}},
      {"buff_atk_up", false, "buff_phsc", {{"impact", 30}}},
      {"buff_blood", false, "buff_phlow", {{"impact", 33}, {"impact2", 33}}},
      {"buff_blood_last", true, "buff_phlow", {{"impact", 33}}},
      {"buff_crit_up", false, "buff_baoji", {{"impact", 30}}},
      {"buff_def_down", false, "buff_dfslow", {{"impact", 31}}},
      {"buff_def_up", false, "buff_dfs", {{"impact", 30}, {"impact2", 30}}},
      {"buff_dodge_up", false, "buff_missup", {{"impact", 25}, {"impact2", 25}}},
      {"buff_fire", false, "buff_fire", {{"impact", 24}}},
      {"buff_fire_last", true, "buff_fire", {{"impact2", 24}}},
      {"buff_hp_recovery", false, "buff_hp", {{"impact", 27}, {"impact2", 27}}},
      {"buff_hp_recovery_each", true, "buff_hp", {{"impact3", 27}}},
      {"buff_mdef_down", false, "buff_mgclow", {{"impact", 31}}},
      {"buff_mdef_up", false, "buff_mgc", {{"impact", 30}, {"impact2", 30}}},
      {"buff_nengliangdun", true, "buff_nengliangdun", {{"impact", 32}, {"impact2", 32}}},
      {"buff_parry_up", false, "buff_gedangup", {{"impact", 30}}},
      {"buff_silence", true, "buff_chenmo", {{"impact", 30}}},
      {"buff_speed_down", true, "buff_speedlow", {{"impact", 24}, {"impact2", 24}}},
      {"buff_speed_up", true, "buff_speed", {{"impact", 24}, {"impact2", 24}}},
      {"buff_xuanyun", true, "buff_giddy", {{"impact", 29}}},
      {"dodge", false, "buff_miss", {{"impact", 25}, {"impact2", 25}}},
      {"fanji", false, "buff_back", {{"impact", 20}}},
      {"parry", false, "buff_gedang", {{"impact", 20}, {"impact2", 20}}},
  };
  std::map<std::string, SkillScript> out;
  // Buff scripts deal no ticks of their own, so bloodNum is set to 0, and the caster's own
  // timeline stays empty.
  auto script = [](bool lasting) {
    SkillScript s = base();
    s.bloodNum = 0;
    s.start = lasting ? StartOp::addBuffCircel : StartOp::addBuffOnce;
    return s;
  };
  for (const Row& r : rows) {
    SkillScript s = script(r.lasting);
    // Attach value 0 with neither position nor scale, unlike the fourth effect below, which is
    // held at a screen point.
    for (const auto& [section, end] : r.effects) s.other.push_back(effect(r.animName, section, end, 0, std::nullopt, std::nullopt));
    out[r.name] = std::move(s);
  }
  // The four-effect scripts.
  auto fourth = [] {
    // The animation name is left empty for the caller to fill in before the effect is stored. Left
    // empty, it would make animations() create an entry with no name.
    OtherEntry o = effect("", "impact4", 30, 4, std::pair<double, double>{480, 200}, 1.3);
    return o;
  };
  {
    SkillScript s = script(false);
    s.other.push_back(effect("buff_baonu", "impact", 30, 0, std::nullopt, std::nullopt));
    // The two sections differ in attach and height from the rest: each is held at its own small
    // offset, (0, 3) and (0, 2), in mode 0 at both ends.
    for (auto [section, lift] : {std::pair{"impact2", 3}, std::pair{"impact3", 2}}) {
      OtherEntry o = effect("buff_baonu", section, 30, 3, std::nullopt, std::nullopt);
      o.timeline.pos.push_back(move(0, lift, 0, lift, 0, 0, 0, 1));
      s.other.push_back(std::move(o));
    }
    OtherEntry o = fourth();
    o.anim = "buff_baonu";
    s.other.push_back(std::move(o));
    out["buff_baonu"] = std::move(s);
  }
  for (const char* name : {"buff_bilei", "buff_jingjue"}) {
    SkillScript s = script(false);
    // The list order, with impact3 ahead of impact2, is the order in which the effects are written
    // to the script.
    for (const char* section : {"impact", "impact3", "impact2"})
      s.other.push_back(effect(name, section, 30, 0, std::nullopt, std::nullopt));
    OtherEntry o = fourth();
    o.anim = name;
    s.other.push_back(std::move(o));
    out[name] = std::move(s);
  }
  return out;
}

// ---- placeholder animations -----------------------------------------------------------------

struct SectionUse {
  // Grows to the longest use of the section by any script; 0 means that nothing has used it yet.
  int frames = 0;
  // The largest tick count among the strikes that play the section; it stays 0 for sections used
  // just as effects, which then get no damage anchors.
  int bao = 0;
  bool early = false;  // a strike shown for a few frames only: its ticks come at once
  json anchors = json::array();
};

// Derives the placeholder manifest from the finished scripts, so lengths and ticks follow from
// what is played. It works in passes that depend on their order: collect the uses, fill unused
// strike sections, add screen effects from the final lengths, then write the list.
json animations(const std::map<std::string, SkillScript>& skills, const std::map<std::string, SkillScript>& buffScripts) {
  std::map<std::string, std::map<std::string, SectionUse>> anims;  // name -> section -> use
  std::set<std::string> casters;
  for (const auto& [folder, names] : kFolders) {
    casters.insert(folder);
    // Indexing alone creates the entry, so a caster whose scripts play nothing of its own still
    // gets an animation.
    anims[folder];
  }
  for (const auto& [key, s] : skills) {
    const std::string folder = key.substr(0, key.find('/'));
    for (const AnimEntry& a : s.timeline.anim) {
      // "qianjin" is one of the shared sections of the battle_fighter set defined below, so it is
      // not listed for each caster.
      if (a.section == "qianjin" || a.section.empty()) continue;
      SectionUse& u = anims[folder][a.section];
      // The length is counted from the strike's own start: frames 5 to 143 need 138. An open end
      // (-1) counts as 40, and no strike section gets fewer than 4.
      int span = a.end < 0 ? 40 : a.end - a.start;
      u.frames = std::max(u.frames, std::max(span, 4));
      u.bao = std::max(u.bao, s.bloodNum > 0 ? s.bloodNum : 1);
      // The flag belongs to the section, not the script: once one script shows it this briefly,
      // the ticks move to frame 0 for the others that play it too.
      if (a.wait == 0 && span < 4) u.early = true;
    }
    for (const OtherEntry& o : s.other)
      for (const AnimEntry& a : o.timeline.anim) {
        // An effect may name a caster's animation, as kelgranz_skill2 does with "gongji2_1" of
        // kelgranz; the section then joins that caster's entry. Its end frame is included, so an
        // end of 74 needs 75 frames.
        SectionUse& u = anims[o.anim][a.section];
        u.frames = std::max(u.frames, a.end + 1);
      }
  }
  for (const auto& [name, s] : buffScripts)
    for (const OtherEntry& o : s.other)
      for (const AnimEntry& a : o.timeline.anim) {
        // Scripts that share a section are merged here: buff_blood and buff_blood_last both play
        // "impact" of buff_phlow to frame 33, which gives one section of 34 frames.
        SectionUse& u = anims[o.anim][a.section];
        u.frames = std::max(u.frames, a.end + 1);
      }
  // Every caster has the seven strike sections; those no script plays are of a middle length.
  for (const std::string& c : casters)
    for (int k = 1; k <= 7; ++k) {
      SectionUse& u = anims[c][fmt::format("gongji{}", k)];
      // This has to follow the loops over the scripts. Done earlier, the 24 frames would act as a
      // minimum and stretch the strikes of 20 or 21 frames.
      if (u.frames == 0) u.frames = 24, u.bao = 2;
    }
  // penxue is in none of the scripts and gets its 12 frames here; the other two already have
  // longer sections from the parry and dodge scripts and keep them.
  for (const char* fx : {"penxue", "buff_gedang", "buff_miss"}) anims[fx]["impact"].frames = std::max(anims[fx]["impact"].frames, 12);
  // Screen effects on a few strikes: a pair each of darkening, grab and camera, shakes and a flash.
  auto pairOn = [&](const std::string& animName, const std::string& section, json on, json off) {
    // The section should be one that is already recorded, because indexing an unknown name would
    // add a new, empty one. The lengths must be final by now, as the second anchor is placed from
    // the end: 134 frames in hadrune's "gongji6" put it at 132. The minimum of 2 keeps it behind
    // the first anchor.
    SectionUse& u = anims[animName][section];
    u.anchors.push_back({{"frame", 1}, {"event", std::move(on)}});
    u.anchors.push_back({{"frame", std::max(2, u.frames - 2)}, {"event", std::move(off)}});
  };
  pairOn("hadrune", "gongji6", {{"type", "heiping"}, {"mode", 1}}, {{"type", "heiping"}, {"mode", 0}});
  pairOn("ralcoth", "gongji3", {{"type", "bstart"}}, {{"type", "bend"}});
  pairOn("ibrevanvelkordazhan", "ibrevanvelkordazhan", {{"type", "camera"}, {"f", "start"}, {"m", 1}},
         {{"type", "camera"}, {"f", "end"}});
  pairOn("lodvin", "gongji4", {{"type", "camera"}, {"f", "start"}, {"m", 1}}, {{"type", "camera"}, {"f", "end"}});
  pairOn("kruskad", "gongji4", {{"type", "shock_screen"}}, {{"type", "baiping"}});
  pairOn("vorrakaiboss", "gongji2", {{"type", "shock_screen"}}, {{"type", "shock_screen"}});

  json list = json::array();
  // The map is sorted by name, so the written list has the same order on each run, whatever order
  // the scripts added their animations in.
  for (const auto& [name, sections] : anims) {
    json a = {{"name", name}};
    bool caster = casters.count(name) != 0;
    if (caster) {
      a["set"] = "battle_fighter";
      a["size"] = name == "vorrakaiboss" ? json::array({320, 320}) : json::array({160, 200});
    } else {
      a["size"] = {160, 160};
    }
    json secs = json::array();
    for (const auto& [section, u] : sections) {
      // At least one frame is written, even for a section with no recorded length.
      json s = {{"name", section}, {"frames", std::max(u.frames, 1)}};
      json anchors = u.anchors;
      if (caster && u.bao > 0) {
        for (int k = 0; k < u.bao; ++k) {
          // Spreads the ticks evenly and keeps them off both ends: 24 frames and 2 ticks give
          // frames 8 and 16. Multiplying before dividing keeps the rounding from adding up. They
          // are appended after the screen effects, so the anchor list is not sorted by frame.
          int f = u.early ? 0 : (k + 1) * u.frames / (u.bao + 1);
          anchors.push_back({{"frame", f}, {"event", {{"type", "bao"}}}});
        }
      }
      if (!anchors.empty()) s["anchors"] = anchors;
      secs.push_back(std::move(s));
    }
    a["sections"] = std::move(secs);
    list.push_back(std::move(a));
  }
  // A card form drawn over its animation's atlas.
  list.push_back({{"name", "hadrune2"}, {"atlas", "hadrune"}, {"size", {160, 200}}, {"set", "battle_fighter"},
                  {"sections", json::array({json{{"name", "gongji2"}, {"frames", 30}, {"bao", 6}}})}});
  // The sections that every animation with this set shares. "daiji" is an object because it brings
  // its own frame count; the others are bare names.
  json sets = {{"battle_fighter",
                {json{{"name", "daiji"}, {"frames", 16}}, "dengchang", "xuli", "siwang", "beiji1", "beiji2", "binsi",
                 "binsi2", "houtui", "qianjin", "qianjin2", "shengli", "yuandifei", "bianxing"}}};
  // nlohmann's default object sorts its keys, so the file holds "animations", "comment" and "sets"
  // in that order, not in the order given here.
  return {{"comment", "Written by tools/battle_scripts (battle_scripts_gen): the battle's fighters and script effects."},
          {"sets", sets},
          {"animations", list}};
}

// One field a line, one list entry a line: short files that read and diff well.
std::string text(const json& doc) {
  // Expects an object and lays out its top level only; deeper values are dumped on one line.
  std::string out = "{";
  bool firstKey = true;
  for (const auto& [key, value] : doc.items()) {
    out += firstKey ? "\n " : ",\n ";
    firstKey = false;
    out += json(key).dump() + ": ";
    // Only lists of lists or objects are split, judged by their first entry; a plain list such as
    // [2, 0, 0] stays on its line. The empty test has to come first, since reading entry 0 of an
    // empty constant list is undefined.
    if (value.is_array() && !value.empty() && (value[0].is_array() || value[0].is_object())) {
      out += "[";
      for (size_t i = 0; i < value.size(); ++i) out += (i ? ",\n  " : "\n  ") + value[i].dump();
      out += "\n ]";
    } else {
      out += value.dump();
    }
  }
  return out + "\n}\n";
}

void write(const fs::path& path, const json& doc) {
  // Creates the caster's folder on first use. This form throws when it cannot, which main()
  // reports like any other failure.
  fs::create_directories(path.parent_path());
  // Binary mode keeps the line ends as "\n" on each platform, so committed files do not differ by
  // the system they were written on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text(doc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: battle_scripts_gen <source root>\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    auto skills = catalogue();
    auto buffScripts = buffs();
    for (const auto& [key, s] : skills) {
      std::string error;
      // Reads each script back through the game's own parser before it is written, so one the
      // parser refuses stops the run with its key and reason. Scripts whose keys sort earlier are
      // on disk by then.
      if (!parseScript(scriptToJson(s), &error)) throw std::runtime_error(key + ": " + error);
      write(root / "res/skill" / (key + ".json"), scriptToJson(s));
    }
    for (const auto& [name, s] : buffScripts) write(root / "res/buff" / (name + ".json"), scriptToJson(s));
    // Comes from the same two maps that were just written, which keeps section lengths and tick
    // anchors in step with the scripts. Files of names since dropped from the tables are not
    // deleted by a run.
    write(root / "res/anim/manifest.d/battle_fighters.json", animations(skills, buffScripts));
    std::cout << fmt::format("battle_scripts_gen: {} skill and {} buff scripts\n", skills.size(), buffScripts.size());
  } catch (const std::exception& e) {
    std::cerr << "battle_scripts_gen: " << e.what() << "\n";
    // Status 1 stands for a failed run, while a wrong command line gives 2.
    return 1;
  }
  return 0;
}
