// The config tables a battle reads, parsed once into typed rows.
//
// `BattleConfig` holds the tables by name (`skill_detail`, `skill_effect`, `skill_buff`,
// `character_detail`, `chapter_battle_detail`, `assistant`, `combiner`, `drama`,
// `intro_character`, `chapter`, `chapter_stage`) as shared JSON tables, and parses the three the
// fight reads on every action (skills, effects, buffs) into rows with their numbers read by the
// game's loose rules (numeric text counts as a number, a missing number as 0). Rows are looked
// up by id as text; a missing id gives nothing, and the readers leave such a skill, buff or
// effect out. The rows live as long as the config object, so fighters hold plain pointers to
// them; a config must outlive every battle built over it.
//
// `SkillInfo` is one skill as a fighter holds it: its id, its turn counter, its cooldown and its
// row. The list builders (`memberSkills`, `memberSkillBack`, `superSkill`, `combinerSkills`) and
// the pickers (`readySkills`, `preWarSkill`, `passiveSkill`, `deathSkill`) are the skill rules
// of the action resolution.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
class ConfigStore;
}

namespace game::battle {

using json = nlohmann::json;

// Reading helpers with the game's loose rules.
double num(const json& object, std::string_view key, double fallback = 0);
std::optional<double> optNum(const json& object, std::string_view key);
// A whole number (a code, a kind, a place) truncated toward zero; the fallback for a value with
// no int value (nan, infinities, beyond the int range), which a cast would make undefined.
int intNum(const json& object, std::string_view key, int fallback = 0);
std::string text(const json& object, std::string_view key);
// The id text of a value ("40" for 40 or "40"), "" for nothing.
std::string idOf(const json& value);
// A list of id texts from a list (or one id); ids of 0 or below are kept (callers filter).
std::vector<std::string> idList(const json& value);

// Skill kinds of `skill_type`.
enum SkillType {
  kSkillDeath = 4,
  kSkillPreWar = 6,
  kSkillAfterParry = 9,
  kSkillAfterDodge = 10,
  kSkillAfterCrit = 12,
};

struct SkillRow {
  std::string id;
  double cd = 0;
  double pre_cd = 0;
  int skill_type = 0;
  double rate = 0;
  double spell_speed = 0;
  double need_anger = 0;
  std::vector<std::string> buffs;
  std::vector<std::string> effects;
  std::string sprite_lua;
  int trick_logic = 0;
  double trick_param = 0;
  json raw;  // the whole row, for the display fields
};

struct EffectRow {
  std::string id;
  int logic = 0;
  int target = 0;
  double param1 = 0, param2 = 0, param3 = 0;
  int def_type = 0;
};

struct BuffRow {
  std::string id;
  int logic = 0;
  double value_type = 0;
  double param = 0;
  double rounds = 0;
  int target = 0;
  double rate = 0;
  int condition = 0;
  std::optional<std::string> group;  // none: never held
  double max_level = 1;
  std::string buff_lua;
  std::string buff_each_lua;
};

// One skill as a fighter holds it.
struct SkillInfo {
  std::string id;
  double counter = 0;  // turns of its owner since it was last used; starts at cd - pre_cd
  double cd = 0;
  const SkillRow* detail = nullptr;

  bool active() const {
    return detail && (detail->skill_type == 1 || detail->skill_type == 7 || detail->skill_type == 8);
  }
  bool ready() const { return active() && counter >= cd; }
};

class BattleConfig {
 public:
  // Tables by name; missing tables are empty.
  explicit BattleConfig(std::map<std::string, json> tables);
  // Reads every battle table through the game's config store.
  static std::shared_ptr<BattleConfig> fromStore(ConfigStore& store);
  // Reads every "<name>.config" of a folder (missing files give empty tables); throws
  // std::runtime_error naming the file when one does not decode as a JSON object.
  static std::shared_ptr<BattleConfig> fromFolder(const std::string& folder);
  // The names of the tables a battle reads.
  static const std::vector<std::string>& tableNames();

  const json& table(std::string_view name) const;
  // The row of a table by id, or nullptr.
  const json* row(std::string_view table, std::string_view id) const;

  const SkillRow* skill(std::string_view id) const;
  const EffectRow* effect(std::string_view id) const;
  const BuffRow* buff(std::string_view id) const;

  // `createSkillInfo`: a new SkillInfo of the id, or nothing without a row.
  std::optional<SkillInfo> createSkillInfo(std::string_view id) const;
  // `getMemberSkills1`: the record's `skills` in order, ids missing, <= 0 or without a row left out.
  std::vector<SkillInfo> memberSkills(const json& record) const;
  // `getMemberSkillBack`: `skill_back` when above 0 and with a row.
  std::optional<SkillInfo> memberSkillBack(const json& record) const;
  // `getSuperSkill`: the `skill_trick` of the kind's `character_detail` row; a list there
  // (the form the hero screens read) gives nothing.
  std::optional<SkillInfo> superSkill(std::string_view cardKind) const;
  // `getTorvaneSkills`: a combiner's skill ids (a list or one id), ids without a row left out.
  std::vector<SkillInfo> combinerSkills(const json& ids) const;

 private:
  std::map<std::string, json, std::less<>> tables_;
  std::unordered_map<std::string, SkillRow> skills_;
  std::unordered_map<std::string, EffectRow> effects_;
  std::unordered_map<std::string, BuffRow> buffs_;
};

// `getReadySkill`: index >= 0: that skill when ready, else nothing (logged); index -1: every
// ready skill, from the last of the list to the first.
std::vector<const SkillInfo*> readySkills(const std::vector<SkillInfo>& skills, int index = -1);
// `getPreWarSkill`, `getPassiveSkls` (0 dodge, 1 parry, 2 crit), `getDeathSkls`: the first match.
const SkillInfo* preWarSkill(const std::vector<SkillInfo>& skills);
const SkillInfo* passiveSkill(const std::vector<SkillInfo>& skills, int kind);
const SkillInfo* deathSkill(const std::vector<SkillInfo>& skills);

}  // namespace game::battle
