/*
 * Turns the JSON of a skill or buff script into a checked, shared `SkillScript`, and writes one
 * back as JSON. `ScriptLibrary` builds a relative path from a vetted name, looks in its cache,
 * then tries its roots in order; the text found goes through `parseScriptText` to `parseScript`.
 * Small readers check one value each and throw `Bad` at the first fault, which `parseScript` turns
 * into a null result and an error text. Reading therefore gives either a whole script or none.
 * Loaded scripts are const and shared between callers through the cache.
 */
#include "game/battle/script/skill_script.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"

namespace game::battle::script {

namespace {

// Carries the text of the first broken rule from any reader up to `parseScript`, which catches it.
// The readers must therefore run only beneath `parseScript`, or the throw would go uncaught here.
struct Bad {
  std::string what;
};

[[noreturn]] void bad(std::string what) { throw Bad{std::move(what)}; }

// The reference points into `doc`, so it is valid only while `doc` lives.
const json& need(const json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) bad(fmt::format("no \"{}\"", key));
  return *it;
}

double number(const json& v, const char* what) {
  if (!v.is_number()) bad(fmt::format("{} is not a number", what));
  double d = v.get<double>();
  if (!std::isfinite(d)) bad(fmt::format("{} is not finite", what));
  return d;
}

int frame(const json& v, const char* what, int lowest = 0) {
  double d = number(v, what);
  if (d != std::floor(d) || d < lowest || d > kScriptMaxFrame)
    bad(fmt::format("{} is not a frame from {} to {}", what, lowest, kScriptMaxFrame));
  // Converted only after the range check, so the value is already known to be whole and bounded.
  return engine::loose::wholeInt(d);
}

// The exact size check is what lets callers index `e[0]`, `e[1]` and so on: `operator[]` on a
// const json array does not check bounds.
const json& tuple(const json& v, size_t size, const char* what) {
  if (!v.is_array() || v.size() != size) bad(fmt::format("{} is not a list of {}", what, size));
  return v;
}

const json& list(const json& v, const char* what) {
  if (!v.is_array()) bad(fmt::format("{} is not a list", what));
  if (v.size() > kScriptMaxEntries) bad(fmt::format("{} has more than {} entries", what, kScriptMaxEntries));
  return v;
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) bad(fmt::format("{} is not a text", what));
  std::string s = v.get<std::string>();
  if (s.size() > kScriptMaxNameLength) bad(fmt::format("{} is too long", what));
  return s;
}

// The lists of one timeline, in time order: an entry never starts before the previous one of
// its list has ended (moves: after the previous start), so no deciding frame lies behind the
// counter.
Timeline readTimeline(const json& anim, const json& pos, const json& scale, const json& fade) {
  Timeline t;
  // Starting at -1 lets the first entry begin at frame 0 under the `start <= last` test; each list
  // resets it for the same reason.
  int last = -1;
  for (const json& e : list(anim, "anim_sequence")) {
    tuple(e, 5, "an anim entry");
    AnimEntry a;
    a.section = text(e[0], "a section");
    a.speed = number(e[1], "a speed");
    if (a.speed < 0) bad("a negative speed");
    a.start = frame(e[2], "an anim start");
    a.wait = frame(e[4], "an anim wait");
    // `wait` is read before `end` because it decides the lowest end allowed: -1 is accepted only
    // with a non-zero wait, otherwise the end must be 0 or more.
    a.end = frame(e[3], "an anim end", a.wait != 0 ? -1 : 0);
    if (a.end != -1 && a.end < a.start) bad("an anim entry ends before it starts");
    // An end of -1 also sets `last` back to -1, so the entry after it may start at frame 0 again.
    // Further down the list that would undo the time order.
    if (a.end == -1 && !t.anim.empty()) bad("only a first entry may end at -1");
    // The bound is strict: after an entry ending at frame 10 the next may start at 11, not at 10.
    if (a.start <= last) bad("anim entries out of time order");
    last = a.end;
    t.anim.push_back(std::move(a));
  }
  last = -1;
  for (const json& e : list(pos, "pos_sequence")) {
    tuple(e, 13, "a pos entry");
    PosEntry p;
    p.fromX = number(e[0], "from_x");
    p.fromY = number(e[1], "from_y");
    p.toX = number(e[2], "to_x");
    p.toY = number(e[3], "to_y");
    p.fromMode = frame(e[4], "from_mode");
    p.toMode = frame(e[5], "to_mode");
    p.start = frame(e[6], "a move start");
    p.end = frame(e[7], "a move end");
    if (p.end < p.start) bad("a move ends before it starts");
    if (p.start <= last) bad("moves out of time order");
    // Keeps the start, not the end as the other lists do, so moves may overlap in the script: 0 to
    // 20 followed by 5 to 30 passes, while two moves starting at 5 do not.
    last = p.start;
    for (int i = 8; i < 13; ++i) p.extra.push_back(number(e[i], "a move's further number"));
    t.pos.push_back(std::move(p));
  }
  last = -1;
  for (const json& e : list(scale, "scale_sequence")) {
    tuple(e, 7, "a scale entry");
    ScaleEntry s;
    s.from = number(e[0], "from_scale");
    s.from2 = number(e[1], "a scale");
    s.to = number(e[2], "to_scale");
    s.to2 = number(e[3], "a scale");
    s.start = frame(e[4], "a scale start");
    s.end = frame(e[5], "a scale end");
    s.last = number(e[6], "a scale's last number");
    if (s.end < s.start) bad("a scale entry ends before it starts");
    if (s.start <= last) bad("scale entries out of time order");
    if (std::fabs(s.from) > 100 || std::fabs(s.to) > 100) bad("a scale beyond 100");
    last = s.end;
    t.scale.push_back(s);
  }
  last = -1;
  for (const json& e : list(fade, "fade_sequence")) {
    tuple(e, 4, "a fade entry");
    FadeEntry f;
    f.a = number(e[0], "a fade value");
    f.b = number(e[1], "a fade value");
    f.start = frame(e[2], "a fade start");
    f.end = frame(e[3], "a fade end");
    if (f.end < f.start) bad("a fade entry ends before it starts");
    if (f.start <= last) bad("fade entries out of time order");
    last = f.end;
    t.fade.push_back(f);
  }
  return t;
}

// Whole values as integers, so files read 1 rather than 1.0.
json n(double v) {
  // Below 1e15 a double holds every whole number exactly, so the change to an integer loses
  // nothing; larger or fractional values stay doubles.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return engine::loose::wholeNumber(v);
  return v;
}

// Results come back through the four reference parameters, each replaced by a fresh array in the
// element order `readTimeline` expects; the returned json is just null.
json timelineJson(const Timeline& t, json& anim, json& pos, json& scale, json& fade) {
  anim = json::array();
  for (const AnimEntry& a : t.anim) anim.push_back({a.section, n(a.speed), a.start, a.end, a.wait});
  pos = json::array();
  for (const PosEntry& p : t.pos) {
    json e = {n(p.fromX), n(p.fromY), n(p.toX), n(p.toY), p.fromMode, p.toMode, p.start, p.end};
    for (double x : p.extra) e.push_back(n(x));
    pos.push_back(std::move(e));
  }
  scale = json::array();
  for (const ScaleEntry& s : t.scale)
    scale.push_back({n(s.from), n(s.from2), n(s.to), n(s.to2), s.start, s.end, n(s.last)});
  fade = json::array();
  for (const FadeEntry& f : t.fade) fade.push_back({n(f.a), n(f.b), f.start, f.end});
  return {};
}

// Fields the player does not read; kept as they stand.
constexpr std::array<const char*, 8> kExtraFields = {"flyAnim", "flyAnim_equence", "fly_v", "fly_h",
                                                     "par", "start_p", "end_p", "comment"};

// Indexed by the numeric value of `StartOp` in both directions, so the order must match the
// enumerators. A new operation needs its name at the same position.
constexpr std::array<const char*, 6> kStartOps = {"createNormalAttack", "createGroupAttack",
                                                  "createOrderOfAttack", "addBuffOnce",
                                                  "addBuffOnceCircel", "addBuffCircel"};

}  // namespace

// There is no bounds check: `op` must be a value that has an entry in the table.
const char* startOpName(StartOp op) { return kStartOps[static_cast<size_t>(op)]; }

std::optional<StartOp> startOpFromName(std::string_view name) {
  for (size_t i = 0; i < kStartOps.size(); ++i)
    if (name == kStartOps[i]) return static_cast<StartOp>(i);
  return std::nullopt;
}

// Gives null on any failure, with the reason in `error` when that is not null. Exceptions of the
// json library are caught as well, so neither kind of failure reaches the caller.
std::shared_ptr<const SkillScript> parseScript(const json& doc, std::string* error) {
  try {
    if (!doc.is_object()) bad("a script is not an object");
    auto s = std::make_shared<SkillScript>();
    double blood = number(need(doc, "bloodNum"), "bloodNum");
    if (blood != std::floor(blood) || blood < 0 || blood > kScriptMaxBloodNum)
      bad(fmt::format("bloodNum is not a whole number from 0 to {}", kScriptMaxBloodNum));
    s->bloodNum = engine::loose::wholeInt(blood);
    s->hurtAnim = text(need(doc, "hurtAnim"), "hurtAnim");
    const json& hurtSeq = list(need(doc, "hurtAnim_equence"), "hurtAnim_equence");
    if (hurtSeq.empty()) bad("hurtAnim_equence is empty");
    // Only the section name of the first entry is kept; later entries are neither checked nor
    // stored.
    const json& first = hurtSeq[0];
    if (!first.is_array() || first.empty()) bad("a hurtAnim_equence entry is not a list");
    s->hurtSection = text(first[0], "the hurt section");
    s->timeline = readTimeline(need(doc, "anim_sequence"), need(doc, "pos_sequence"),
                               need(doc, "scale_sequence"), need(doc, "fade_sequence"));
    for (const json& e : list(need(doc, "other_sequence"), "other_sequence")) {
      tuple(e, 10, "an effect entry");
      OtherEntry o;
      o.anim = text(e[0], "an effect animation");
      o.attach = frame(e[1], "an attach mode");
      o.start = frame(e[2], "an effect start");
      o.x = number(e[3], "an effect x");
      o.y = number(e[4], "an effect y");
      // Elements 5 to 8 are the effect's own four lists, held to the same rules as the top-level
      // ones.
      o.timeline = readTimeline(e[5], e[6], e[7], e[8]);
      o.last = number(e[9], "an effect's last number");
      // Equal starts are allowed, unlike in the timelines: 4, 4, 9 passes and 4, 3 is refused. The
      // `empty` test guards `back()`.
      if (!s->other.empty() && o.start < s->other.back().start) bad("effects out of time order");
      s->other.push_back(std::move(o));
    }
    auto op = startOpFromName(text(need(doc, "skillCallFunc"), "skillCallFunc"));
    if (!op) bad("skillCallFunc names no start operation");
    s->start = *op;
    s->attackType = text(need(doc, "attack_type"), "attack_type");
    for (const char* key : kExtraFields)
      if (auto it = doc.find(key); it != doc.end()) s->extra[key] = *it;
    return s;
  } catch (const Bad& b) {
    if (error) *error = b.what;
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

std::shared_ptr<const SkillScript> parseScriptText(std::string_view text, std::string* error) {
  auto doc = engine::jsonDecode(text);
  if (!doc) {
    if (error) *error = "not JSON";
    return nullptr;
  }
  return parseScript(*doc, error);
}

json scriptToJson(const SkillScript& s) {
  // Starts from the kept extra fields, then sets the known ones over them.
  json doc = s.extra;
  doc["bloodNum"] = s.bloodNum;
  doc["hurtAnim"] = s.hurtAnim;
  // The explicit `json::array` calls matter: in plain braces a list of text-first pairs becomes an
  // object, `{"hurt": 1}` instead of `[["hurt", 1]]`, and `parseScript` would refuse it.
  doc["hurtAnim_equence"] = json::array({json::array({s.hurtSection, 1})});
  // All four references into `doc` are taken before the call runs, so the object must keep earlier
  // ones valid while later keys are inserted, as a map-backed json object does.
  timelineJson(s.timeline, doc["anim_sequence"], doc["pos_sequence"], doc["scale_sequence"],
               doc["fade_sequence"]);
  json other = json::array();
  for (const OtherEntry& o : s.other) {
    json a, p, sc, f;
    timelineJson(o.timeline, a, p, sc, f);
    other.push_back({o.anim, o.attach, o.start, n(o.x), n(o.y), a, p, sc, f, n(o.last)});
  }
  doc["other_sequence"] = std::move(other);
  doc["attack_type"] = s.attackType;
  doc["skillCallFunc"] = startOpName(s.start);
  return doc;
}

// Dots and slashes are refused, so a name that passes stays a single path component inside its
// folder.
bool isScriptWord(std::string_view name) {
  if (name.empty() || name.size() > kScriptMaxNameLength) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The suffix is optional: "skill1" and "skill1.lua" both give "skill1". A bare ".lua" is not
// stripped and then fails on its dot, as does "a.b.lua" after stripping.
std::optional<std::string> skillStem(std::string_view name) {
  constexpr std::string_view kLua = ".lua";
  if (name.size() > kLua.size() && name.substr(name.size() - kLua.size()) == kLua)
    name.remove_suffix(kLua.size());
  if (!isScriptWord(name)) return std::nullopt;
  return std::string(name);
}

// Here the suffix is required: "burn.lua" gives "burn", while "burn" gives nothing.
std::optional<std::string> buffStem(std::string_view name) {
  constexpr std::string_view kLua = ".lua";
  if (name.size() <= kLua.size() || name.substr(name.size() - kLua.size()) != kLua) return std::nullopt;
  name.remove_suffix(kLua.size());
  if (!isScriptWord(name)) return std::nullopt;
  return std::string(name);
}

// The first root where the file opens decides. If its text does not parse, the failure is logged
// and later roots are not tried; a file found in no root gives null without a log line.
std::shared_ptr<const SkillScript> ScriptLibrary::load(const std::string& relative) {
  if (auto it = cache_.find(relative); it != cache_.end()) return it->second;
  std::shared_ptr<const SkillScript> script;
  for (const std::string& root : roots_) {
    std::ifstream in(root + "/" + relative, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    script = parseScriptText(text.str(), &error);
    if (!script) engine::logFmt("skill script {}: {}", relative, error);
    break;
  }
  // Null results are cached too, so a missing or broken script is not read or logged again while
  // its entry stays.
  cache_.emplace(relative, script);
  return script;
}

std::shared_ptr<const SkillScript> ScriptLibrary::skill(std::string_view animation, std::string_view name) {
  auto stem = skillStem(name);
  if (!isScriptWord(animation) || !stem) {
    engine::logFmt("skill script: refused name {}/{}", animation.substr(0, 80), name.substr(0, 80));
    return nullptr;
  }
  return load(fmt::format("skill/{}/{}.json", animation, *stem));
}

// A refused name gives null without logging, unlike in `skill`.
std::shared_ptr<const SkillScript> ScriptLibrary::buff(std::string_view name) {
  auto stem = buffStem(name);
  if (!stem) return nullptr;
  return load(fmt::format("buff/{}.json", *stem));
}

// True means the script was found and parsed, not merely that a file is there. The load fills the
// cache, so a following `buff` call reads no file.
bool ScriptLibrary::buffExists(std::string_view name) { return buff(name) != nullptr; }

// Falls back to "skill1" when the params are no object or the name is missing, empty or not a
// text. The name is returned unchecked; `ScriptLibrary::skill` vets it.
std::string skillScriptFor(const json& frameParams) {
  if (frameParams.is_object()) {
    auto it = frameParams.find("name");
    if (it != frameParams.end() && it->is_string() && !it->get<std::string>().empty())
      return it->get<std::string>();
  }
  return "skill1";
}

}  // namespace game::battle::script
