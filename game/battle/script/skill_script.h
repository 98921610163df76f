// Skill and buff scripts: the timeline of one skill or buff as the battle plays it, its file
// form, and the lookup of a frame's script by name.
//
// A script (`SkillScript`) says which sections the mover plays and when (`AnimEntry`), where it
// moves (`PosEntry`), how it is scaled (`ScaleEntry`), which marks keep the timeline alive
// (`FadeEntry`), which effect animations appear with their own nested timelines (`OtherEntry`)
// and in how many damage ticks (`bloodNum`) the amounts of the frame are shown. Frames count the
// script player's ticks from 0. The file form is JSON: res/skill/<animation>/<name>.json for the
// skills of one caster animation, res/buff/<name>.json for buff effects; the fields the player
// does not read are kept as they stand (`extra`) so a file round-trips. See
// docs/skill-scripts.md.
//
// Names: an animation name, a skill script name and a buff script name must match
// [A-Za-z0-9_]+, a script name with an optional ".lua" ending (the config tables name scripts
// with it). Any other name is refused before anything is looked up, and a refused name is a
// missing script: no path is ever built from it. A skill script resolves with or without the
// ending; a buff script only with it (a buff name without the ending is missing).
//
// Loading: only the shipped resources are read (the application's res/ folder, never the
// writable folder, so a downloaded file can never replace a script), each file is parsed once
// and the record is shared by every play of it (`ScriptLibrary`). A file that does not parse, or
// breaks the limits below, is logged once and counts as missing. Limits (`kScript*`): list
// lengths, frame numbers and the nesting are bounded so a bad file cannot make a play that never
// ends or allocates without bound; entries keep the time order the player relies on (a frame
// never lies behind the previous entry's), else the file is refused.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::battle::script {

using json = nlohmann::json;

inline constexpr int kScriptMaxFrame = 4000;     // highest frame number an entry may name
inline constexpr size_t kScriptMaxEntries = 64;  // entries in one list
inline constexpr int kScriptMaxBloodNum = 64;    // damage ticks of one script
inline constexpr size_t kScriptMaxNameLength = 64;

// How a point of a move becomes a position.
enum class PosMode { self = 0, target = 1, screen = 2 };  // any other value: the raw numbers

// Where an effect's node is put.
enum class AttachMode { mover = 0, nowhere = 1, front = 2, behind_mover = 3, behind_layer = 4 };

struct AnimEntry {
  std::string section;  // "" is the idle section "daiji"
  double speed = 1;
  int start = 0;
  int end = 0;  // -1 with wait: ends as soon as the section has finished
  int wait = 0;
};

struct PosEntry {
  double fromX = 0, fromY = 0, toX = 0, toY = 0;
  int fromMode = 0, toMode = 0;
  int start = 0, end = 0;
  std::vector<double> extra;  // five numbers the player does not read
};

struct ScaleEntry {
  double from = 1, from2 = 1, to = 1, to2 = 1;
  int start = 0, end = 0;
  double last = 1;
};

struct FadeEntry {
  double a = 0, b = 0;
  int start = 0, end = 0;
};

// One effect animation's timeline (the four lists); also the record of a nested play.
struct Timeline {
  std::vector<AnimEntry> anim;
  std::vector<PosEntry> pos;
  std::vector<ScaleEntry> scale;
  std::vector<FadeEntry> fade;
};

struct OtherEntry {
  std::string anim;  // the effect animation's name
  int attach = 0;    // an AttachMode; any other value is treated as 0
  int start = 0;
  double x = 0, y = 0;
  Timeline timeline;
  double last = 0;
};

// How the script's entry starts a play.
enum class StartOp { createNormalAttack, createGroupAttack, createOrderOfAttack, addBuffOnce,
                     addBuffOnceCircel, addBuffCircel };
const char* startOpName(StartOp op);
std::optional<StartOp> startOpFromName(std::string_view name);
// A lasting buff (its first effect to end stays on the target).
inline bool isLasting(StartOp op) { return op == StartOp::addBuffCircel; }
inline bool isBuffStart(StartOp op) { return op >= StartOp::addBuffOnce; }

struct SkillScript {
  int bloodNum = 0;
  std::string hurtAnim = "penxue";
  std::string hurtSection = "impact";  // first section of `hurtAnim_equence`
  Timeline timeline;                    // anim_sequence, pos_sequence, scale_sequence, fade_sequence
  std::vector<OtherEntry> other;        // other_sequence
  StartOp start = StartOp::createNormalAttack;  // what `skillCallFunc` calls
  std::string attackType = "yuangong";
  // The fields the player does not read, as they stand in the file (flyAnim, fly_v, ...).
  json extra = json::object();
};

// Parses a script document. On a malformed one (wrong types, a list out of time order, a limit
// passed) returns null and puts the reason into `error`.
std::shared_ptr<const SkillScript> parseScript(const json& doc, std::string* error);
std::shared_ptr<const SkillScript> parseScriptText(std::string_view text, std::string* error);
// The file form of a script (what parseScript reads back to the same record).
json scriptToJson(const SkillScript& s);

// ---- names ---------------------------------------------------------------------------------
// [A-Za-z0-9_]+, at most kScriptMaxNameLength long.
bool isScriptWord(std::string_view name);
// A script name: a word with an optional ".lua"; gives the word, nothing when refused.
std::optional<std::string> skillStem(std::string_view name);
// A buff name must carry the ".lua" ending; gives the word, nothing when refused or without it.
std::optional<std::string> buffStem(std::string_view name);

// The scripts of the shipped resources, parsed once each and shared.
class ScriptLibrary {
 public:
  // `roots`: the shipped resource folders (FileUtils::getResourcePaths(), never the writable
  // folder), searched in order for skill/ and buff/.
  explicit ScriptLibrary(std::vector<std::string> roots) : roots_(std::move(roots)) {}

  // The script of a skill frame: the caster's animation and the frame's name ("skill1" when
  // empty is the caller's rule, see `skillScriptFor`). Null when either name is refused or no
  // such script exists.
  std::shared_ptr<const SkillScript> skill(std::string_view animation, std::string_view name);
  // The script of a buff frame; null when the name is refused, lacks ".lua" or has no file.
  std::shared_ptr<const SkillScript> buff(std::string_view name);
  // The file test of a buff frame (same rules as buff()).
  bool buffExists(std::string_view name);

  const std::vector<std::string>& roots() const { return roots_; }
  size_t loaded() const { return cache_.size(); }

 private:
  std::shared_ptr<const SkillScript> load(const std::string& relative);

  std::vector<std::string> roots_;
  // Keyed by relative path; a null entry remembers a missing or broken file.
  std::map<std::string, std::shared_ptr<const SkillScript>, std::less<>> cache_;
};

// The script name a "skl" frame plays: its `name`, "skill1" when missing or empty.
std::string skillScriptFor(const json& frameParams);

}  // namespace game::battle::script
