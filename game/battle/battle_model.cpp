/*
 * Holds the state of one battle and applies its rules around the action resolution. `enter` seeds
 * the generator, picks the sides' data by battle kind into `data_` and lines up both camps;
 * `restartBattle` fields the same data again, and `initNextBattle` brings in the next wave.
 * `team_` holds the records to be fielded, `camps_` each side's bench and totals, and `page_` the
 * current wave, counted from 1. During the fight the model chooses who acts and with which skill,
 * and serves as the host of `startBattle`. `handleTestBattle` appends each action's frames to
 * `record_`, and `getPlayBattleData` takes them from its front.
 */
#include "game/battle/battle_model.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"

namespace game::battle {

namespace loose = engine::loose;

namespace {

int kindOf(const json& params) { return intNum(params, "battle_type", 0); }

// The plain values of the screen parameters; nested tables cannot be sent and are left out.
json plainParams(const json& params) {
  json out = json::object();
  if (!params.is_object()) return out;
  for (const auto& [k, v] : params.items()) {
    if (v.is_object() || v.is_array()) {
      engine::logFmt("battle: start parameter '{}' is a table and is not sent", k);
      continue;
    }
    // Null values are dropped silently, whereas tables are logged above.
    if (!v.is_null()) out[k] = v;
  }
  return out;
}

double hpOf(const json& record) { return num(loose::field(record, "attrs"), "hp", 0); }

// A record is a list of actions, an action a list of frames, and a frame an object with a text
// `flag`. One bad frame rejects the whole record; an empty list passes.
bool validRecord(const json& r) {
  if (!r.is_array()) return false;
  for (const auto& action : r) {
    if (!action.is_array()) return false;
    for (const auto& frame : action)
      if (!frame.is_object() || !loose::field(frame, "flag").is_string()) return false;
  }
  return true;
}

}  // namespace

// Maps the battle kind to the request that starts it. Kinds without a case here, such as 1 and 3,
// give nothing: their sides come from the config tables or from the screen parameters.
std::optional<BattleRequest> startRequest(const json& params) {
  BattleRequest r;
  switch (kindOf(params)) {
    case 0:
      r.key = "battle_start";
      r.params = plainParams(params);
      return r;
    case 2:
      r.key = "activity_battle";
      r.params = {{"active_id", loose::field(params, "active_id")}, {"chapter", loose::field(params, "chapter")}};
      return r;
    case 4:
      r.key = "activity_world_boss_perfight";
      r.params = {{"boss_id", loose::field(params, "boss_id")}};
      return r;
    case 5:
      r.key = "expedition_battle";
      // The screen's `stage_id` is sent under the name `stage`.
      r.params = {{"stage", loose::field(params, "stage_id")}};
      return r;
    case 6:
      r.key = "commander_rob";
      r.params = plainParams(params);
      return r;
    case kNationWarFight: {
      const json& url = loose::field(params, "url");
      // Without a url there is nowhere to send the request, so this also gives nothing, but it is
      // logged.
      if (!url.is_string() || url.get<std::string>().empty()) {
        engine::logFmt("battle: a nation-war fight without its url");
        return std::nullopt;
      }
      r.url = url.get<std::string>();
      r.params = plainParams(loose::field(params, "param"));
      return r;
    }
    default:
      return std::nullopt;
  }
}

BattleModel::BattleModel(std::shared_ptr<const BattleConfig> config, BattleSetup setup)
    : config_(std::move(config)), setup_(std::move(setup)) {
  // Made an object up front, because `enter` later indexes it by key.
  if (!setup_.params.is_object()) setup_.params = json::object();
  kind_ = kindOf(setup_.params);
  tag_ = loose::field(setup_.params, "tag");
}

// Clears what a line-up builds but leaves `data_` and the generator alone, so that a restart can
// field the same sides.
void BattleModel::resetState() {
  page_ = 1;
  team_ = json::object();
  record_ = json::array();
  skip_battle = false;
  camps_ = {Camp{}, Camp{}};
  superMap_ = json::object();
}

void BattleModel::enter(std::uint32_t seed) {
  // Seeding comes first so that a seed in the reply can replace it further down.
  rng_.seed(seed);
  resetState();
  if (kind_ == 1) {
    lineUpVelkor(false);
    return;
  }
  if (kind_ == 3) {
    data_ = {{"attacker", loose::field(setup_.params, "attacker")},
             {"defender", loose::field(setup_.params, "defender")}};
  } else if (kind_ == kNationWarFight) {
    // The low 32 bits of the reply's `seed` are used, so 4294967297 seeds with 1; a negative or
    // missing one leaves the first seed in place.
    data_ = {{"attacker", loose::field(setup_.reply, "attacker")}, {"defender", loose::field(setup_.reply, "defender")}};
    // The server's seed makes a watched fight repeat; without one the screen's seed stands.
    if (auto s = loose::toNumber(loose::field(setup_.reply, "seed")); s && *s >= 0)
      rng_.seed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(loose::wholeNumber(*s)) & 0xffffffffu));
  } else {
    // A `defender` given by the screen replaces the reply's own, but only when the reply is an
    // object.
    data_ = setup_.reply.is_object() ? setup_.reply : json::object();
    if (setup_.reply.is_object() && loose::truthy(loose::field(setup_.params, "defender")))
      data_["defender"] = setup_.params["defender"];
  }
  lineUp();
}

// The generator is not seeded again, so the new fight continues its sequence and may run
// differently from the first.
void BattleModel::restartBattle() {
  resetState();
  if (kind_ == 1) {
    lineUpVelkor(true);
    return;
  }
  lineUp();
}

void BattleModel::lineUp() {
  bool assistant = false;
  if (kind_ == 0) {
    if (auto fight = getFightInfo()) {
      double aid = num(*fight, "assistant_id", 0);
      if (aid > 0) {
        assistant = true;
        lineUpAssistant(idOf(loose::field(*fight, "assistant_id")));
      }
    }
  }
  // The attackers must be placed before `lineUpDefenders`, which compares its ids with theirs to
  // keep the two sides apart.
  if (kind_ == kNationWarFight) lineUpAttackerByPos();
  else if (!assistant) lineUpByTeam();
  lineUpDefenders();
  for (const auto& camp : camps_)
    if (camp.leader) superMap_[*camp.leader] = false;
}

// The player's team slots give the order, and the cards come from the `attacker` data when
// present, otherwise from the player's own. Slots 1 to 6 go on the field and 7 to 9 to the bench.
void BattleModel::lineUpByTeam() {
  const json* attacker = loose::find(data_, "attacker");
  const json& source = attacker && loose::truthy(*attacker) ? loose::field(*attacker, "cards")
                                                             : setup_.player.cards;
  Camp& camp = camps_[0];
  camp.bench = json::object();
  double total = 0;
  int count = 0;
  const json& slots = setup_.player.team;
  for (int p = 1; p <= 9; ++p) {
    // A team list shorter than 9 ends the loop early; an id without a card is skipped and not
    // counted.
    if (!slots.is_array() || p > static_cast<int>(slots.size())) break;
    std::string id = idOf(slots[p - 1]);
    if (id.empty() || !source.is_object() || !source.contains(id)) continue;
    const json& rec = source[id];
    if (p <= 6) {
      team_[id] = rec;
    } else {
      camp.bench[id] = rec;
    }
    // Bench cards are included, so the camp's count and HP total cover slots 1 to 9.
    ++count;
    total += hpOf(rec);
  }
  camp.total = total;
  camp.count = count;
  camp.leader.reset();
}

void BattleModel::lineUpAttackerByPos() {
  const json* attacker = loose::find(data_, "attacker");
  const json* cards = attacker ? loose::find(*attacker, "cards") : nullptr;
  static const json kNone;
  // Records are read from `cards` when it exists, otherwise from the attacker object itself. The
  // static null keeps the reference valid when there is neither.
  const json& records = cards ? *cards : (attacker ? *attacker : kNone);
  Camp& camp = camps_[0];
  camp.bench = json::object();
  double total = 0;
  int count = 0;
  skip_battle = false;
  team_ = json::object();
  if (records.is_object()) {
    for (auto& [key, r] : records.items()) {
      if (!r.is_object()) continue;
      json rec = r;
      rec["id"] = key;
      // The `defender` mark is what sets the other side apart in `team_`, so a sent record must
      // not bring one along on this side.
      rec.erase("defender");
      // A record without `pos` reads as 0 and goes on the field.
      if (num(rec, "pos", 0) < 6) team_[key] = std::move(rec);
      else camp.bench[key] = std::move(rec);
      ++count;
      // HP is read from `r`, because `rec` has already been moved away.
      total += hpOf(r);
    }
  }
  camp.total = total;
  camp.count = count;
  camp.leader.reset();
}

// Builds a ready-made team from an `assistant` row in place of the player's. Each of the six
// alternates needs a kind and a non-empty parameter list, whose first entry holds the numbers; an
// alternate lacking either is left out and its place stays empty.
void BattleModel::lineUpAssistant(const std::string& assistantId) {
  const json* row = config_->row("assistant", assistantId);
  if (!row) {
    engine::logFmt("battle: no assistant row {}", assistantId);
    return;
  }
  for (int i = 1; i <= 6; ++i) {
    const json& kindV = loose::field(*row, fmt::format("alternate{}", i));
    const json& param = loose::field(*row, fmt::format("alternate{}_parameter", i));
    std::string cardKind = idOf(kindV);
    if (cardKind.empty() || !param.is_array() || param.empty()) continue;
    const json& entry = param[0];
    if (!entry.is_array() || entry.empty()) continue;
    // A number that is missing or unreadable counts as 50, so a short entry still gives a complete
    // fighter.
    auto at = [&](std::size_t k) { return k < entry.size() ? loose::toNumber(entry[k]).value_or(50) : 50.0; };
    json rec = json::object();
    rec["c_id"] = kindV;
    // The place is part of the id, so the same kind can appear twice: kind 12 in places 1 and 4
    // gives "12-1" and "12-4".
    std::string id = cardKind + "-" + std::to_string(i);
    rec["id"] = id;
    rec["level"] = at(0);
    rec["hp"] = at(1);
    rec["patk"] = at(2);
    rec["matk"] = at(3);
    rec["pdef"] = at(4);
    rec["mdef"] = at(5);
    rec["speed"] = at(6);
    // The general attack is the larger of the physical and magic values: 80 and 120 give 120.
    rec["atk"] = std::max(at(2), at(3));
    rec["skills"] = json::array();
    if (const json* cd = config_->row("character_detail", cardKind)) rec["animation"] = loose::field(*cd, "animation");
    rec["pos"] = i - 1;
    team_[id] = std::move(rec);
  }
}

// Lines up the defenders of the current page. A list holds one team per wave, an object with
// `cards` holds a single team, and any other object is itself the team. A page past the list
// leaves the records null, so no defender is fielded.
void BattleModel::lineUpDefenders() {
  const json& defender = loose::field(data_, "defender");
  json records;
  if (defender.is_array()) {
    if (page_ >= 1 && page_ <= static_cast<int>(defender.size()))
      records = loose::field(defender[page_ - 1], "team");
  } else if (const json* cards = loose::find(defender, "cards")) {
    records = *cards;
  } else {
    records = defender;
  }
  Camp& camp = camps_[1];
  double total = 0;
  int count = 0;
  if (records.is_object()) {
    const json& attackerBench = camps_[0].bench;
    for (auto& [key, r] : records.items()) {
      if (!r.is_object()) continue;
      // Works on a copy, because `data_` must stay as received for a restart.
      json rec = r;
      // Two teams sent by one server may share ids; the attacker keeps its own.
      const std::string id = kind_ == kNationWarFight && (team_.contains(key) || attackerBench.contains(key)) ? "d-" + key : key;
      rec["id"] = id;
      rec["defender"] = true;
      if (num(rec, "pos", 0) < 6) {
        team_[id] = rec;
      } else if (hasDefenderBench()) {
        camp.bench[id] = rec;
      }
      ++count;
      total += hpOf(rec);
    }
  }
  camp.total = total;
  camp.count = count;
  camp.leader.reset();
}

// Sets up the scripted fight: both sides come from `intro_character` for the player's role, and
// the actions come from a recorded file instead of being computed. If that file is missing or
// malformed, `record_` stays empty and there is nothing to play.
void BattleModel::lineUpVelkor(bool restart) {
  int role = intNum(setup_.player.user_status, "role", 1);
  // A missing role already reads as 1; a stored 0 is treated the same.
  if (role == 0) role = 1;
  // Copies of the rows: a second line-up (a restart) fields the same sides again.
  for (const auto& [key, row] : config_->table("intro_character").items()) {
    if (num(row, "group", 0) != role) continue;
    json rec = row;
    double pos = num(rec, "pos", 0);
    // Positions from 6 up mean the defending side, so 8 becomes place 2 of the defenders.
    if (pos >= 6) {
      rec["pos"] = pos - 6;
      rec["defender"] = true;
    }
    rec["skills"] = json::array();
    team_[key] = std::move(rec);
  }
  // The record names the fighters by their `intro_character` keys, which differ by faction: the
  // faction's own record is read first (also at the first entry), the shared one without it.
  std::string name = fmt::format("ui/battle/velkor_battle_{}.txt", role);
  std::optional<std::string> body = setup_.readText ? setup_.readText(name) : std::nullopt;
  if (!body && !restart) {
    name = "ui/battle/velkor_battle.txt";
    body = setup_.readText ? setup_.readText(name) : std::nullopt;
  }
  if (!body) {
    engine::logFmt("battle: scripted record {} is missing", name);
    return;
  }
  json rec = json::parse(*body, nullptr, false);
  if (rec.is_discarded() || !validRecord(rec)) {
    engine::logFmt("battle: scripted record {} is not a list of action frame lists", name);
    return;
  }
  record_ = std::move(rec);
}

// Gives a camp's combiners in the order of `combiner_in_use`. Ids without a record are skipped,
// and each result is a copy with its id and animation filled in.
std::vector<json> BattleModel::getTorvaneData(int camp) const {
  std::vector<json> out;
  const json& part = loose::field(data_, camp == 1 ? "attacker" : "defender");
  const json& comb = loose::field(part, "combiner");
  const json& inUse = loose::field(comb, "combiner_in_use");
  const json& records = loose::field(comb, "combiner");
  if (!inUse.is_array() || !records.is_object()) return out;
  for (const auto& idv : inUse) {
    std::string id = idOf(idv);
    if (!records.contains(id)) continue;
    json rec = records[id];
    rec["c_id"] = id;
    if (const json* row = config_->row("combiner", id)) rec["animation"] = loose::field(*row, "animation");
    out.push_back(std::move(rec));
  }
  return out;
}

json BattleModel::getVelkorCombainerData(int side, const std::string& id) const {
  const json* row = config_->row("combiner", id);
  // Without a row the result holds little more than the id.
  json rec = row ? *row : json::object();
  rec["c_id"] = id;
  if (side == 1) rec["skill"] = json::array({"20203"});
  return rec;
}

// `page_` must advance before `lineUpDefenders`, which reads it to choose the wave. Afterwards
// `team_` holds only the newcomers; the attackers' camp keeps its totals and its remaining bench.
// Ask `hasMoreBattle` first.
void BattleModel::initNextBattle() {
  ++page_;
  skip_battle = false;
  team_ = json::object();
  lineUpDefenders();
}

bool BattleModel::hasMoreBattle() const {
  const json& d = loose::field(data_, "defender");
  int waves = d.is_array() ? static_cast<int>(d.size()) : 0;
  // With 3 waves this is true on pages 1 and 2 and false on 3; defenders not given as a list count
  // as 0 waves.
  return page_ < waves;
}

std::optional<std::pair<int, int>> BattleModel::getBattleStep() const {
  if (kind_ == 4) return std::nullopt;
  if (kind_ == 1) return std::make_pair(1, 1);
  const json& d = loose::field(data_, "defender");
  return std::make_pair(page_, d.is_array() ? static_cast<int>(d.size()) : 0);
}

void BattleModel::updateCampInfo(int camp, double total, int count, std::optional<std::string> leader) {
  // Camp 1 is the first entry and any other number the second. The bench is left as it is.
  Camp& c = camps_[camp == 1 ? 0 : 1];
  c.total = total;
  c.count = count;
  c.leader = std::move(leader);
}

// ---- turn and rules ------------------------------------------------------------------------

bool BattleModel::comparatorLess(const Fighter& a, const Fighter& b) {
  // Orders fighters from last to first to act. The speed slot decides first, then side 1 outranks
  // side -1, so real speed only matters between fighters of one side. After that the lower
  // position wins, then the smaller id, compared as text: "10" outranks "9".
  if (a.getSpeedSlot() != b.getSpeedSlot()) return a.getSpeedSlot() < b.getSpeedSlot();
  if (a.side() != b.side()) return a.side() < b.side();
  if (a.real(Stat::speed) != b.real(Stat::speed)) return a.real(Stat::speed) < b.real(Stat::speed);
  if (a.pos() != b.pos()) return a.pos() > b.pos();
  return a.id() > b.id();
}

Fighter* BattleModel::selectCastMember(FighterList& ready) const {
  if (ready.empty()) return nullptr;
  // Sorts the caller's list in place; the fighter to act is the last one.
  std::stable_sort(ready.begin(), ready.end(), [](Fighter* a, Fighter* b) { return comparatorLess(*a, *b); });
  return ready.back();
}

// Each ready skill gets one roll, from the last in the list to the first, until one passes. The
// number of draws therefore depends on the outcome, and changing this order changes everything
// drawn afterwards.
std::optional<SkillInfo> BattleModel::getReadySkillInfo(const Fighter& f) {
  for (const SkillInfo* s : readySkills(f.skills())) {
    int r = rng_.percent();
    // `detail` needs no check, since a skill without one is never ready.
    if (r <= s->detail->rate) return *s;
  }
  return std::nullopt;
}

// Runs the opening skills before the first turn, in the same priority as `selectCastMember`. The
// frames are joined into one list for the caller and, unlike in `handleTestBattle`, are not added
// to `record_`.
json BattleModel::handlePreWar(const FighterList& fighters) {
  json frames = json::array();
  FighterList order = fighters;
  std::stable_sort(order.begin(), order.end(), [](Fighter* a, Fighter* b) { return comparatorLess(*a, *b); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Fighter* f = *it;
    const SkillInfo* pre = preWarSkill(f->skills());
    if (!pre) continue;
    // A copy, so the pointer passed on below does not lead into the fighter's own skill list.
    SkillInfo skill = *pre;
    if (rng_.percent() <= skill.detail->rate) {
      ActionOutcome out = startBattle(&skill, *f, fighters, *this);
      for (auto& fr : out.recorder.data()) frames.push_back(std::move(fr));
    }
    // Reached whether or not the roll passed, so a failed roll uses up the opening skill too.
    f->removePrewarSkill(&skill);
  }
  return frames;
}

BattleModel::TestBattle BattleModel::handleTestBattle(Fighter& f, const FighterList& fighters,
                                                      const SkillInfo* skill) {
  ActionOutcome out = startBattle(skill, f, fighters, *this);
  TestBattle tb;
  tb.frames = std::move(out.recorder.data());
  tb.hit = out.hit;
  // Each action becomes one entry, even when it has no frames, so entries and actions stay in
  // step.
  record_.push_back(tb.frames);
  return tb;
}

// The fight ends when a side has nobody left or when the slowest fighter has reached the action
// limit. For equal speeds the first in the list is the one asked.
bool BattleModel::checkCombatOver(const FighterList& fighters) const {
  if (fighters.empty()) return true;
  bool left = false, right = false;
  const Fighter* slowest = nullptr;
  for (const Fighter* f : fighters) {
    (f->side() == 1 ? left : right) = true;
    if (!slowest || f->real(Stat::speed) < slowest->real(Stat::speed)) slowest = f;
  }
  if (!left || !right) return true;
  return slowest->round() >= kActionLimit;
}

bool BattleModel::getBattleResult(const FighterList& fighters) const {
  // A win means that no fighter of side -1 remains. A fight stopped by the action limit with
  // enemies standing is therefore lost, and an empty field counts as won.
  return std::none_of(fighters.begin(), fighters.end(), [](const Fighter* f) { return f->side() == -1; });
}

// Switches fighters to their super skill once its condition holds. Only ids in `superMap_` are
// considered, and a true entry means already switched, so it happens once per line-up. Fighters of
// both sides can switch, but the returned skill is that of the first one on side 1.
std::optional<SkillInfo> BattleModel::checkSuperStatus(const FighterList& fighters) {
  std::optional<SkillInfo> result;
  for (Fighter* f : fighters) {
    auto it = superMap_.find(f->id());
    if (it == superMap_.end() || it->get<bool>()) continue;
    const SkillInfo* super = f->superSkill();
    int logic = super && super->detail ? super->detail->trick_logic : 0;
    double p = super && super->detail ? super->detail->trick_param : 0;
    bool turns = false;
    switch (logic) {
      case 1: {
        double sum = 0;
        for (const Fighter* g : fighters)
          if (g->side() == f->side()) sum += g->real(Stat::hp);
        double total = getCampInfo(f->side()).total;
        // With a limit of 0.3 and a camp total of 1000, a remaining sum of 250 gives 0.25 and
        // switches. A total of 0 never does, which also avoids dividing by it.
        turns = total > 0 && sum / total <= p;
        break;
      }
      case 2: turns = p <= f->critCount(); break;
      case 3: turns = p <= f->parryCount(); break;
      case 4: turns = p <= getDeathManCount(*f, fighters); break;
      default: break;
    }
    // Past this point `super` is not null, because a fighter without one has logic 0 and cannot
    // turn.
    if (!turns) continue;
    f->swapSuperSkill();
    *it = true;
    if (f->side() == 1 && !result) result = *super;
  }
  return result;
}

std::optional<std::string> BattleModel::getSubstitutionId(const Fighter& dead) const {
  int p = dead.pos();
  // Places 1 to 3 and 4 to 6 share three lanes, and the bench records sit at `pos` 6 to 8. A death
  // at place 5 is lane 2 and looks for `pos` 7.
  int lane = p <= 3 ? p : p - 3;
  int wanted = lane + 5;
  for (const auto& [id, rec] : getCampInfo(dead.side()).bench.items())
    if (num(rec, "pos", -1) == wanted) return id;
  return std::nullopt;
}

std::optional<json> BattleModel::getSubstitutionMember(int side, const std::string& id) {
  json& bench = getCampInfo(side).bench;
  auto it = bench.find(id);
  if (it == bench.end()) return std::nullopt;
  json rec = *it;
  // Taking the record off the bench ensures that the same fighter cannot be sent in twice.
  bench.erase(it);
  return rec;
}

int BattleModel::getDeathManCount(const Fighter& f, const FighterList& fighters) const {
  int present = 0;
  for (const Fighter* g : fighters)
    if (g->side() == f.side()) ++present;
  // A camp counted as 5 with 3 still in the list gives 2.
  return getCampInfo(f.side()).count - present;
}

std::optional<std::string> BattleModel::currentFightId() const {
  const json& ids = loose::field(data_, "fight_ids");
  // `fight_ids` runs parallel to the waves, so the id changes with `page_`; a page beyond the list
  // has none.
  if (!ids.is_array() || page_ < 1 || page_ > static_cast<int>(ids.size())) return std::nullopt;
  std::string id = idOf(ids[page_ - 1]);
  if (id.empty()) return std::nullopt;
  return id;
}

std::optional<std::string> BattleModel::getDramaId(int moment) const {
  if (!hasDialogues()) return std::nullopt;
  auto fight = currentFightId();
  if (!fight) return std::nullopt;
  for (const auto& [key, row] : config_->table("drama").items()) {
    // Both the fight and the moment must match, and the first such row in the table's key order is
    // taken.
    if (text(row, "fightID") == *fight && num(row, "start_sort", -1) == moment) return key;
  }
  return std::nullopt;
}

std::optional<json> BattleModel::getPlayBattleData() {
  if (!record_.is_array() || record_.empty()) return std::nullopt;
  json first = std::move(record_[0]);
  // Entries come out in the order they were added, and each is handed out once; an empty record
  // gives nothing.
  record_.erase(record_.begin());
  return first;
}

int BattleModel::canShowFuncLayer() const {
  if (kind_ != 0) return 1;
  int level = intNum(setup_.player.user_status, "level", 0);
  // In kind 0, level 3 at step 845 gives 0, while level 4 or step 846 gives 4. A player without a
  // recorded step has -1 and falls under the first case at low levels.
  return level <= 3 && setup_.player.guideStep < 846 ? 0 : 4;
}

bool BattleModel::needGuideBattle() const {
  int s = setup_.player.guideStep;
  return s == 106 || (s >= 401 && s <= 499);
}

std::optional<json> BattleModel::getFightInfo() const {
  auto id = currentFightId();
  if (!id) return std::nullopt;
  const json* row = config_->row("chapter_battle_detail", *id);
  if (!row) return std::nullopt;
  return *row;
}

std::string BattleModel::getViewBg() const {
  // A fight row without a `background` gives an empty name; the defaults below apply only when
  // there is no row.
  if (auto fight = getFightInfo()) return text(*fight, "background");
  return kind_ == 4 ? "vorrakai_bg.jpg" : "back_velkordazhan.jpg";
}

std::optional<json> BattleModel::getStageInfo() const {
  switch (kind_) {
    case 0: {
      const json* chapter = config_->row("chapter", idOf(loose::field(setup_.params, "chapter")));
      if (!chapter) return std::nullopt;
      const json& stages = loose::field(*chapter, "stage_team");
      auto step = loose::toNumber(loose::field(setup_.params, "stage_step"));
      // The step counts from 0 and is checked against the list before the cast, so with 5 stages 0
      // to 4 are accepted and 2 picks the third.
      if (!stages.is_array() || !step || *step < 0 || *step >= static_cast<double>(stages.size()))
        return std::nullopt;
      const json* stage = config_->row("chapter_stage", idOf(stages[static_cast<std::size_t>(*step)]));
      if (!stage) return std::nullopt;
      return *stage;
    }
    case 1:
    case 2:
    case 3:
      // These kinds have no chapter lookup; the screen parameters themselves serve as the stage.
      return setup_.params;
    default:
      return std::nullopt;
  }
}

}  // namespace game::battle
