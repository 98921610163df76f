/*
 * Loads the battle's tables and turns loosely typed JSON into rows the fight can read quickly.
 * Both loaders, `fromStore` and `fromFolder`, build a name-to-table map and pass it to the
 * constructor, which normalises the tables and then parses skills, effects and buffs. The lookups
 * return pointers into that storage, and `createSkillInfo` puts such a pointer into the
 * `SkillInfo` a fighter holds. The free functions at the end pick skills from a fighter's list by
 * readiness or by type.
 */
#include "game/battle/battle_config.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "game/game_config.h"

namespace game::battle {

namespace loose = engine::loose;

double num(const json& object, std::string_view key, double fallback) {
  auto v = loose::toNumber(loose::field(object, key));
  return v ? *v : fallback;
}

int intNum(const json& object, std::string_view key, int fallback) {
  auto v = loose::toNumber(loose::field(object, key));
  // The bounds are those that truncation still brings into the int range: 2147483647.9 becomes
  // 2147483647, while 2147483648 gives the fallback. The negated test also catches nan, for which
  // both comparisons are false.
  if (!v || !(*v > -2147483649.0 && *v < 2147483648.0)) return fallback;
  return loose::wholeInt(*v);
}

std::optional<double> optNum(const json& object, std::string_view key) {
  return loose::toNumber(loose::field(object, key));
}

std::string text(const json& object, std::string_view key) {
  const json& v = loose::field(object, key);
  if (v.is_string()) return v.get<std::string>();
  auto id = loose::idText(v);
  return id ? *id : std::string();
}

std::string idOf(const json& value) {
  auto id = loose::idText(value);
  return id ? *id : std::string();
}

// Entries without an id text are dropped, so an index in the result need not match the index in
// the source list.
std::vector<std::string> idList(const json& value) {
  std::vector<std::string> out;
  if (value.is_array()) {
    for (const auto& v : value) {
      auto id = loose::idText(v);
      if (id) out.push_back(*id);
    }
  } else if (auto id = loose::idText(value)) {
    out.push_back(*id);
  }
  return out;
}

namespace {

SkillRow parseSkill(const std::string& id, const json& row) {
  SkillRow s;
  s.id = id;
  s.cd = num(row, "cd");
  s.pre_cd = num(row, "pre_cd");
  s.skill_type = intNum(row, "skill_type");
  s.rate = num(row, "rate");
  s.spell_speed = num(row, "spell_speed");
  s.need_anger = num(row, "need_anger");
  s.buffs = idList(loose::field(row, "buffs"));
  s.effects = idList(loose::field(row, "effects"));
  s.sprite_lua = text(row, "sprite_lua");
  s.trick_logic = intNum(row, "trick_logic");
  s.trick_param = num(row, "trick_param");
  s.raw = row;
  return s;
}

EffectRow parseEffect(const std::string& id, const json& row) {
  EffectRow e;
  e.id = id;
  e.logic = intNum(row, "effect_logic");
  e.target = intNum(row, "effect_target");
  e.param1 = num(row, "effect_param1");
  e.param2 = num(row, "effect_param2");
  e.param3 = num(row, "effect_param3");
  e.def_type = intNum(row, "def_type");
  return e;
}

BuffRow parseBuff(const std::string& id, const json& row) {
  BuffRow b;
  b.id = id;
  b.logic = intNum(row, "buff_logic");
  b.value_type = num(row, "value_type");
  b.param = num(row, "buff_param");
  b.rounds = num(row, "buff_rounds");
  b.target = intNum(row, "buff_target");
  b.rate = num(row, "buff_rate");
  b.condition = intNum(row, "buff_condition");
  // The group stays unset when the row has no usable `group_id`, which differs from holding an
  // empty text.
  if (auto g = loose::idText(loose::field(row, "group_id"))) b.group = *g;
  b.max_level = num(row, "max_level", 1);
  b.buff_lua = text(row, "buff_lua");
  b.buff_each_lua = text(row, "buff_each_lua");
  return b;
}

// A static object, so that `table` can return a reference to it that stays valid after the call.
const json& emptyTable() {
  static const json empty = json::object();
  return empty;
}

}  // namespace

BattleConfig::BattleConfig(std::map<std::string, json> tables) {
  // The tables must be stored before the three loops below, which read them back through `table`.
  // A table that is not an object becomes an empty one, so `items` and `find` work on whatever
  // `table` returns.
  for (auto& [name, t] : tables) tables_.emplace(name, t.is_object() ? std::move(t) : json::object());
  for (const auto& [id, row] : table("skill_detail").items()) skills_.emplace(id, parseSkill(id, row));
  for (const auto& [id, row] : table("skill_effect").items()) effects_.emplace(id, parseEffect(id, row));
  for (const auto& [id, row] : table("skill_buff").items()) buffs_.emplace(id, parseBuff(id, row));
}

const std::vector<std::string>& BattleConfig::tableNames() {
  static const std::vector<std::string> names = {
      "skill_detail", "skill_effect", "skill_buff", "character_detail", "chapter_battle_detail",
      "assistant", "combiner", "drama", "intro_character", "chapter", "chapter_stage"};
  return names;
}

std::shared_ptr<BattleConfig> BattleConfig::fromStore(ConfigStore& store) {
  std::map<std::string, json> tables;
  for (const auto& name : tableNames()) {
    auto t = store.getConfigTable(name);
    // A table the store does not give becomes an empty one, so its lookups find nothing.
    tables[name] = t ? *t : json::object();
  }
  return std::make_shared<BattleConfig>(std::move(tables));
}

std::shared_ptr<BattleConfig> BattleConfig::fromFolder(const std::string& folder) {
  std::map<std::string, json> tables;
  for (const auto& name : tableNames()) {
    std::string path = folder + "/" + name + ".config";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      tables[name] = json::object();
      continue;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing runs without exceptions and yields a discarded value on bad text, so the error
    // thrown next can name the path. A file that cannot be opened is tolerated above; one with
    // wrong content is not.
    json t = json::parse(ss.str(), nullptr, false);
    if (t.is_discarded() || !t.is_object()) throw std::runtime_error("not a config table: " + path);
    tables[name] = std::move(t);
  }
  return std::make_shared<BattleConfig>(std::move(tables));
}

const json& BattleConfig::table(std::string_view name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? emptyTable() : it->second;
}

const json* BattleConfig::row(std::string_view tableName, std::string_view id) const {
  const json& t = table(tableName);
  auto it = t.find(std::string(id));
  return it == t.end() ? nullptr : &*it;
}

const SkillRow* BattleConfig::skill(std::string_view id) const {
  // The map has no lookup by string view, so the id is copied into a string first.
  auto it = skills_.find(std::string(id));
  return it == skills_.end() ? nullptr : &it->second;
}
const EffectRow* BattleConfig::effect(std::string_view id) const {
  auto it = effects_.find(std::string(id));
  return it == effects_.end() ? nullptr : &it->second;
}
const BuffRow* BattleConfig::buff(std::string_view id) const {
  auto it = buffs_.find(std::string(id));
  return it == buffs_.end() ? nullptr : &it->second;
}

std::optional<SkillInfo> BattleConfig::createSkillInfo(std::string_view id) const {
  const SkillRow* row = skill(id);
  if (!row) return std::nullopt;
  SkillInfo s;
  s.id = std::string(id);
  s.cd = row->cd;
  // With cd 3 and pre_cd 1 the counter starts at 2, one short of ready; with pre_cd 0 it starts at
  // 3 and an active skill is ready at once.
  s.counter = row->cd - row->pre_cd;
  // Points into this config's own rows; an unordered map keeps its elements in place, so the
  // pointer stays good while the config lives.
  s.detail = row;
  return s;
}

std::vector<SkillInfo> BattleConfig::memberSkills(const json& record) const {
  std::vector<SkillInfo> out;
  const json& list = loose::field(record, "skills");
  if (!list.is_array()) return out;
  for (const auto& v : list) {
    auto n = loose::toNumber(v);
    // Values that are not numbers or not above 0 are skipped before the row lookup, so an empty
    // slot written as 0 adds no skill.
    if (!n || *n <= 0) continue;
    if (auto s = createSkillInfo(idOf(v))) out.push_back(std::move(*s));
  }
  return out;
}

std::optional<SkillInfo> BattleConfig::memberSkillBack(const json& record) const {
  const json& v = loose::field(record, "skill_back");
  auto n = loose::toNumber(v);
  if (!n || *n <= 0) return std::nullopt;
  return createSkillInfo(idOf(v));
}

std::optional<SkillInfo> BattleConfig::superSkill(std::string_view cardKind) const {
  const json* r = row("character_detail", cardKind);
  if (!r) return std::nullopt;
  const json& trick = loose::field(*r, "skill_trick");
  if (!trick.is_number() && !trick.is_string()) return std::nullopt;  // a list: no super skill
  return createSkillInfo(idOf(trick));
}

std::vector<SkillInfo> BattleConfig::combinerSkills(const json& ids) const {
  std::vector<SkillInfo> out;
  // There is no test for ids above 0 here, unlike in `memberSkills`; the row lookup alone decides.
  for (const auto& id : idList(ids)) {
    if (auto s = createSkillInfo(id)) out.push_back(std::move(*s));
  }
  return out;
}

// The pointers lead into the caller's vector and must not be used after it changes. `index` counts
// from 0, while the log message counts from 1; an index past the end is logged like a skill that
// is not ready.
std::vector<const SkillInfo*> readySkills(const std::vector<SkillInfo>& skills, int index) {
  std::vector<const SkillInfo*> out;
  if (index >= 0) {
    if (index < static_cast<int>(skills.size()) && skills[index].ready()) {
      out.push_back(&skills[index]);
    } else {
      engine::logFmt("getReadySkill: skill {} is not ready", index + 1);
    }
    return out;
  }
  // Walking backwards gives the later skills priority: `getReadySkillInfo` rolls in this order and
  // takes the first that passes.
  for (auto it = skills.rbegin(); it != skills.rend(); ++it) {
    if (it->ready()) out.push_back(&*it);
  }
  return out;
}

namespace {
const SkillInfo* firstOfType(const std::vector<SkillInfo>& skills, int type) {
  for (const auto& s : skills) {
    // A skill without a row is passed over, so a pointer returned from here has a `detail` that
    // can be read.
    if (s.detail && s.detail->skill_type == type) return &s;
  }
  return nullptr;
}
}  // namespace

const SkillInfo* preWarSkill(const std::vector<SkillInfo>& skills) {
  return firstOfType(skills, kSkillPreWar);
}
const SkillInfo* passiveSkill(const std::vector<SkillInfo>& skills, int kind) {
  // The order must match the `kind` codes: 0 dodge, 1 parry, 2 crit.
  static const int types[] = {kSkillAfterDodge, kSkillAfterParry, kSkillAfterCrit};
  if (kind < 0 || kind > 2) return nullptr;
  return firstOfType(skills, types[kind]);
}
const SkillInfo* deathSkill(const std::vector<SkillInfo>& skills) {
  return firstOfType(skills, kSkillDeath);
}

}  // namespace game::battle
