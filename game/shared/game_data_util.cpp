// The attribute rules: bonus arithmetic, card kinds at a level, the final attributes of an
// owned card, chains for attributes, battle masters, assistants, equipment with suits, the
// leader skill and portraits.
#include "game/shared/game_data_util.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/shared/game_data_util_call.h"

namespace game {

namespace cf = game_config_field;
using rules::element;
using rules::field;
using rules::IdText;
using rules::listSize;
using rules::num;
using rules::numField;
using rules::sameId;

// ---- attribute tables ----------------------------------------------------------------------

int attrIndexOf(std::string_view name) {
  for (int i = 0; i < 15; ++i) {
    if (CONFIG_TO_ATTRS_DICT[i] == name) return i + 1;
  }
  return 0;
}

bool AttrTable::has(std::string_view name) const {
  if (int i = attrIndexOf(name)) return hasIndex(i);
  for (const auto& e : extra_) {
    if (e.first == name) return true;
  }
  return false;
}

double AttrTable::get(std::string_view name) const {
  if (int i = attrIndexOf(name)) return getIndex(i);
  for (const auto& e : extra_) {
    if (e.first == name) return e.second;
  }
  return 0;
}

void AttrTable::set(std::string_view name, double value) {
  if (int i = attrIndexOf(name)) return setIndex(i, value);
  for (auto& e : extra_) {
    if (e.first == name) {
      e.second = value;
      return;
    }
  }
  extra_.emplace_back(std::string(name), value);
}

void AttrTable::add(std::string_view name, double value) {
  if (int i = attrIndexOf(name)) return addIndex(i, value);
  for (auto& e : extra_) {
    if (e.first == name) {
      e.second += value;
      return;
    }
  }
  extra_.emplace_back(std::string(name), value);
}

std::size_t AttrTable::size() const {
  return static_cast<std::size_t>(__builtin_popcount(present_)) + extra_.size();
}

AttrTable& AttrTable::addAll(const AttrTable& other) {
  for (int i = 1; i <= 15; ++i) {
    if (other.hasIndex(i)) addIndex(i, other.values_[i]);
  }
  for (const auto& [name, value] : other.extra_) add(name, value);
  return *this;
}

json AttrTable::toJson() const {
  json out = json::object();
  forEach([&](std::string_view name, double value) { out[std::string(name)] = value; });
  return out;
}

AttrTable AttrTable::fromJson(const json& object) {
  AttrTable t;
  if (!object.is_object()) return t;
  for (auto it = object.begin(); it != object.end(); ++it) {
    std::optional<double> n = engine::loose::toNumber(*it);
    if (n) t.set(it.key(), *n);
  }
  return t;
}

bool AttrTable::operator==(const AttrTable& other) const {
  if (present_ != other.present_ || extra_.size() != other.extra_.size()) return false;
  for (int i = 1; i <= 15; ++i) {
    if (hasIndex(i) && values_[i] != other.values_[i]) return false;
  }
  for (const auto& [name, value] : extra_) {
    if (!other.has(name) || other.get(name) != value) return false;
  }
  return true;
}

bool AttrBuff::has(int index) const {
  if (index >= 1 && index <= kMaxIndex) return (present_ >> index) & 1u;
  for (const auto& e : extra_) {
    if (e.first == index) return true;
  }
  return false;
}

double AttrBuff::get(int index) const {
  if (index >= 1 && index <= kMaxIndex) return has(index) ? values_[index] : 0;
  for (const auto& e : extra_) {
    if (e.first == index) return e.second;
  }
  return 0;
}

void AttrBuff::set(int index, double value) {
  if (index >= 1 && index <= kMaxIndex) {
    values_[index] = value;
    present_ |= 1u << index;
    return;
  }
  for (auto& e : extra_) {
    if (e.first == index) {
      e.second = value;
      return;
    }
  }
  extra_.emplace_back(index, value);
}

void AttrBuff::add(int index, double value) { set(index, get(index) + value); }

AttrBuff& AttrBuff::merge(const AttrBuff& other) {
  other.forEach([&](int index, double value) { add(index, value); });
  return *this;
}

std::size_t AttrBuff::size() const {
  return static_cast<std::size_t>(__builtin_popcount(present_)) + extra_.size();
}

json AttrBuff::toJson() const {
  json out = json::object();
  forEach([&](int index, double value) { out[std::to_string(index)] = value; });
  return out;
}

bool AttrBuff::operator==(const AttrBuff& other) const {
  if (size() != other.size()) return false;
  bool same = true;
  forEach([&](int index, double value) { same = same && other.has(index) && other.get(index) == value; });
  return same;
}

// ---- bonus arithmetic ----------------------------------------------------------------------

AttrBuff& GameDataUtil::updateBuff(const json& list, AttrBuff& buff) {
  if (!list.is_array()) return buff;
  for (const json& pair : list) {
    if (!pair.is_array() || pair.size() < 2) continue;
    int index = rules::wholeIndex(pair[0]);
    std::optional<double> value = pair[1].is_number() ? std::optional<double>(pair[1].get<double>())
                                                      : engine::loose::toNumber(pair[1]);
    if (index < 0 || !value) continue;
    buff.add(index, *value);
  }
  return buff;
}

AttrBuff GameDataUtil::updateBuff(const json& list) {
  AttrBuff buff;
  updateBuff(list, buff);
  return buff;
}

AttrTable& GameDataUtil::calcAttrsBuff(const AttrBuff& buff, AttrTable& table) {
  std::array<double, 4> percent{};  // atk, pdef, mdef, hp
  buff.forEach([&](int index, double value) {
    if (index >= 1 && index <= 15) {
      table.addIndex(index, value);
    } else if (index >= 16 && index <= 19) {
      percent[index - 16] += value;
    } else if (index == 20 || index == 21) {
      for (double& p : percent) p += value;
    }
  });
  for (int i = 0; i < 4; ++i) {
    table.setIndex(i + 1, std::floor(table.getIndex(i + 1) * (100 + percent[i]) / 100));
  }
  return table;
}

AttrTable GameDataUtil::calcAttrsBuff(const AttrBuff& buff) {
  AttrTable table;
  calcAttrsBuff(buff, table);
  return table;
}

AttrTable GameDataUtil::add_table(const AttrTable& a, const AttrTable& b) {
  AttrTable out = a;
  out.addAll(b);
  return out;
}

AttrTable& GameDataUtil::update_table(AttrTable& a, const AttrTable& b) { return a.addAll(b); }

bool GameDataUtil::compare_table(const QualityStarStep& a, const QualityStarStep& b) {
  for (int i = 0; i < 3; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return true;
}

// ---- the player state of one call ----------------------------------------------------------

GameDataUtil::GameDataUtil(AppContext& ctx) : ctx_(ctx) {}

namespace rules {

Call::Call(AppContext& ctx) : tables(ctx.config), data(ctx.game_data.get()) {
  if (!data) return;
  team = data->getTeamData();
  assistant = data->getAssistant();
  equipPos = data->getEquipPosData();
  cards = data->getTableCardsData();
  equips = data->getEquipData();
}

const std::vector<std::string>& Call::teamCharacters() {
  if (characters) return *characters;
  characters.emplace();
  if (team && team->is_array()) {
    for (const json& entry : *team) {
      const json* c = holdsCard(entry) ? card(entry) : nullptr;
      if (!c) continue;
      if (IdText id(characterIdOf(*c)); id) characters->push_back(id.str());
    }
  }
  return *characters;
}

const json* Call::card(const json& id) const {
  if (!cards || !cards->is_object()) return nullptr;
  IdText key(id);
  if (!key) return nullptr;
  auto it = cards->find(key.view());
  return it == cards->end() ? nullptr : &*it;
}

const json* Call::equip(const json& id) const {
  if (!equips || !equips->is_object()) return nullptr;
  IdText key(id);
  if (!key) return nullptr;
  auto it = equips->find(key.view());
  return it == equips->end() ? nullptr : &*it;
}

bool Call::holdsCard(const json& entry) {
  IdText id(entry);
  return id && id.view() != "0" && id.view() != "-1";
}

const json* Call::teamEntry(int position) const { return element(team.get(), position - 1); }

const json* Call::teamCard(int position) const {
  const json* e = teamEntry(position);
  return e && holdsCard(*e) ? card(*e) : nullptr;
}

const json* Call::slotsAt(std::string_view pos) const {
  if (!equipPos || !equipPos->is_object()) return nullptr;
  auto it = equipPos->find(pos);
  return it == equipPos->end() || !it->is_array() ? nullptr : &*it;
}

const json* Call::slotPiece(const json& slot) const {
  IdText id(slot);
  if (!id || id.view() == "0") return nullptr;
  return equip(slot);
}

const json* Call::detailOf(const json& card) { return tables.row(cf::character_detail, field(&card, "c_id")); }

const json* Call::characterIdOf(const json& card) {
  if (const json* c = field(&card, "character_id")) return c;
  return field(detailOf(card), "character_id");
}

const json* Call::equipRowOf(const json& piece) { return tables.row(cf::equip, field(&piece, "c_id")); }

const json* Call::familyOf(const json& piece) {
  if (const json* f = field(&piece, "equip_id")) return f;
  return field(equipRowOf(piece), "equip_id");
}

}  // namespace rules



// ---- card attributes -----------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 5> kBaseFields = {"base_atk", "base_pdef", "base_mdef",
                                                         "base_hp", "base_speed"};
constexpr std::array<std::string_view, 5> kGrowthFields = {
    "growth_atk", "growth_pdef", "growth_mdef", "growth_hp", "growth_speed"};

}  // namespace

AttrTable GameDataUtil::baseAttrs(Call& call, const json* cid, double level) const {
  const json* row = call.tables.row(cf::character_detail, cid);
  AttrTable t;
  for (std::size_t i = 0; i < BASE_ATTRS_LIST.size(); ++i) {
    t.set(BASE_ATTRS_LIST[i], numField(row, kBaseFields[i]) + numField(row, kGrowthFields[i]) * (level - 1));
  }
  for (std::string_view name : SECOND_ATTRS_LIST) t.set(name, numField(row, name));
  return t;
}

AttrTable GameDataUtil::getCardAttrsByCidAndLv(const Id& cid, double level) const {
  Call call(ctx_);
  json key = cid ? json(cid.str()) : json();
  return baseAttrs(call, &key, level);
}

AttrTable GameDataUtil::getCardAttrsById(const Id& cardId, const CardAttrsOverride& override) const {
  Call call(ctx_);
  const json* card = cardId ? call.card(json(cardId.str())) : nullptr;
  if (!card) return {};
  return cardAttrs(call, *card, override);
}

namespace {

// Base and cultivation: the card kind at its level, plus each trained bonus by name.
void addCultivation(const json& card, AttrTable& t) {
  const json* trained = field(&card, "strengthen_attrs");
  if (!trained || !trained->is_object()) return;
  for (auto it = trained->begin(); it != trained->end(); ++it) {
    if (std::optional<double> v = engine::loose::toNumber(*it)) t.add(it.key(), *v);
  }
}

}  // namespace

AttrTable GameDataUtil::cardAttrs(Call& call, const json& card,
                                  const CardAttrsOverride& override) const {
  // 1-2. Base at the (overridden) c_id and level, then cultivation.
  const json* cid = override.c_id ? &*override.c_id : field(&card, "c_id");
  double level = override.lv ? *override.lv : numField(&card, "level");
  AttrTable t = baseAttrs(call, cid, level);
  addCultivation(card, t);

  // 3. A card outside the alignment: base and cultivation only, unfloored.
  IdText pos(field(&card, "pos"));
  if (!pos || pos.view() == "-1") return t;

  // 4. Chains complete for attributes, summed into one buff.
  AttrBuff chains;
  for (const std::string& id : chainsAt(call, pos.view())) {
    updateBuff(rules::fieldOr(call.tables.row(cf::chain, id), "effect"), chains);
  }
  calcAttrsBuff(chains, t);

  // 5-7. Team battle master, assistants, equipment at the position.
  t.addAll(battleMasterAttrs(call));
  t.addAll(assistantBuff(call));
  t.addAll(equipAttrsAt(call, pos.view()));

  // 8. Leader skill and portraits scale everything gathered so far.
  AttrBuff last = updateBuff(leaderEffect(call));
  const json* character = call.characterIdOf(card);
  const json* info = call.tables.row(cf::character_info, character);
  const json* profession = field(info, "profession");
  last.merge(headBuff(call, profession ? std::optional<double>(num(*profession)) : std::nullopt));
  calcAttrsBuff(last, t);
  return t;
}

// ---- chains for attributes -----------------------------------------------------------------

std::vector<std::string> GameDataUtil::getCardChainByPos(std::string_view pos) const {
  Call call(ctx_);
  return chainsAt(call, pos);
}

namespace {
// The 1-based team entry of a position key ("0".."8"); 0, which names no entry, for any
// other number.
int teamNumber(double pos) { return engine::loose::wholeInt(pos, -1, 0, GameData::kTeamPositions - 1) + 1; }
}  // namespace

std::vector<std::string> GameDataUtil::chainsAt(Call& call, std::string_view pos) const {
  std::vector<std::string> complete;
  std::optional<double> p = engine::loose::toNumber(pos);
  if (!p) return complete;
  const json* card = call.teamCard(teamNumber(*p));
  if (!card) return complete;
  const json* info = call.tables.row(cf::character_info, call.characterIdOf(*card));
  const json* chainList = field(info, "chain");
  if (listSize(chainList) == 0) return complete;

  // Present characters: every card of the alignment, reserves included; not the assistants.
  const std::vector<std::string>& characters = call.teamCharacters();
  // Present equipment: the families worn at the card's position.
  std::vector<std::string> families;
  if (const json* slots = call.slotsAt(pos)) {
    for (const json& slot : *slots) {
      if (const json* piece = call.slotPiece(slot)) {
        if (IdText f(call.familyOf(*piece)); f) families.push_back(f.str());
      }
    }
  }
  auto present = [](const std::vector<std::string>& set, const json& id) {
    IdText t(id);
    if (!t) return false;
    for (const std::string& s : set) {
      if (s == t.view()) return true;
    }
    return false;
  };

  for (const json& chainId : *chainList) {
    IdText id(chainId);
    if (!id) continue;
    const json* chain = call.tables.row(cf::chain, id.view());
    const json* data = field(chain, "data");
    if (listSize(data) == 0) continue;
    double sort = numField(chain, "condition_sort", -1);
    const std::vector<std::string>* set = sort == 0 ? &characters : sort == 1 ? &families : nullptr;
    if (!set) continue;
    bool all = true;
    for (const json& member : *data) {
      if (!present(*set, member)) {
        all = false;
        break;
      }
    }
    if (!all) continue;
    if (std::find(complete.begin(), complete.end(), id.view()) == complete.end()) {
      complete.push_back(id.str());
    }
  }
  return complete;
}

// ---- battle masters ------------------------------------------------------------------------

json GameDataUtil::getBattleMasterAcheivement() const {
  Call call(ctx_);
  return battleMasters(call);
}

AttrTable GameDataUtil::getBattleMasterAttrs() const {
  Call call(ctx_);
  return battleMasterAttrs(call);
}

namespace {

QualityStarStep qualityStarStep(const json* row) {
  return {numField(row, "quality"), numField(row, "star"), numField(row, "step")};
}

}  // namespace

json GameDataUtil::battleMasters(Call& call) const {
  json achieved = json::array();
  if (!call.data) return achieved;
  if (JsonPtr hist = call.data->getBattleMasterHist(); hist && hist->is_array()) achieved = *hist;
  if (!call.team || !call.team->is_array()) return achieved;
  // An open position without a card: the history alone.
  for (const json& entry : *call.team) {
    if (sameId(entry, "0")) return achieved;
  }
  const json* rows = call.tables.table(cf::battle_master);
  if (!rows) return achieved;

  // The line-up's (quality, star, step) triples, once; a card that is not owned meets no row.
  std::vector<QualityStarStep> members;
  for (const json& entry : *call.team) {
    if (sameId(entry, "-1")) continue;
    const json* card = call.card(entry);
    if (!card) return achieved;
    members.push_back(qualityStarStep(call.detailOf(*card)));
  }
  auto inHistory = [&](double id) {
    for (std::size_t i = 0; i < achieved.size(); ++i) {
      if (engine::loose::toNumber(achieved[i]) == id) return true;
    }
    return false;
  };
  // Rows in key order; the ids met now follow the history, as numbers.
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    std::optional<double> id = engine::loose::toNumber(std::string_view(it.key()));
    if (!id || inHistory(*id)) continue;
    QualityStarStep need = qualityStarStep(&*it);
    bool all = true;
    for (const QualityStarStep& m : members) all = all && compare_table(m, need);
    if (!all) continue;
    if (*id == std::trunc(*id)) {
      achieved.push_back(engine::loose::wholeNumber(*id));
    } else {
      achieved.push_back(*id);
    }
  }
  return achieved;
}

AttrTable GameDataUtil::battleMasterAttrs(Call& call) const {
  if (call.battleMaster) return *call.battleMaster;
  AttrBuff buff;
  for (const json& id : battleMasters(call)) {
    updateBuff(rules::fieldOr(call.tables.row(cf::battle_master, id), "ability"), buff);
  }
  call.battleMaster = calcAttrsBuff(buff);
  return *call.battleMaster;
}

// ---- assistants ----------------------------------------------------------------------------

AttrTable GameDataUtil::getAssistantBuff() const {
  Call call(ctx_);
  return assistantBuff(call);
}

AttrTable GameDataUtil::assistantBuff(Call& call) const {
  if (call.assistants) return *call.assistants;
  AttrTable totals;
  JsonPtr active = call.data ? call.data->getAssisActiveData() : nullptr;
  for (int slot = 1; slot <= 9; ++slot) {
    const json* entry = element(call.assistant.get(), slot - 1);
    if (!entry || !Call::holdsCard(*entry)) continue;
    const json* on = element(active.get(), slot - 1);
    if (!on || !on->is_boolean() || !on->get<bool>()) continue;
    const json* card = call.card(*entry);
    if (!card) continue;
    // An assistant holds no alignment position: its own base and cultivation only.
    AttrTable own = baseAttrs(call, field(card, "c_id"), numField(card, "level"));
    addCultivation(*card, own);
    const json* ability = field(call.tables.row(cf::cheer_new, std::to_string(slot)), "ability");
    if (!ability || !ability->is_array()) continue;
    for (const json& pair : *ability) {
      if (!pair.is_array() || pair.size() < 2) continue;
      int index = rules::wholeIndex(pair[0]);
      if (index < 16 || index > 19) continue;
      std::string_view name = ASSISTANT_BUFF_ATTRS_DICT[index - 16];
      totals.set(name, std::floor(totals.get(name) + own.get(name) * num(pair[1]) / 100));
    }
  }
  call.assistants = totals;
  return totals;
}

// ---- leader and portraits ------------------------------------------------------------------

json GameDataUtil::getLeaderEffect() const {
  Call call(ctx_);
  return leaderEffect(call);
}

json GameDataUtil::leaderEffect(Call& call) const {
  if (call.leader) return *call.leader;
  json effect;
  if (call.data) {
    const std::optional<std::string>& leaderId = call.data->getLeaderIdData();
    const json* card = leaderId ? call.card(json(*leaderId)) : nullptr;
    const json* skill = card ? field(call.detailOf(*card), "leader_skill") : nullptr;
    if (skill && num(*skill) != 0) {
      if (const json* e = field(call.tables.row(cf::leader_skill, *skill), "effection")) effect = *e;
    }
  }
  call.leader = effect;
  return effect;
}

AttrBuff GameDataUtil::getHeadBuff(std::optional<double> profession) const {
  Call call(ctx_);
  return headBuff(call, profession);
}

AttrBuff GameDataUtil::headBuff(Call& call, std::optional<double> profession) const {
  AttrBuff buff;
  if (!call.data) return buff;
  JsonPtr status = call.data->getUserStatusData();
  const json* actived = field(status.get(), "actived_head_icon");
  if (actived && actived->is_array()) {
    for (const json& id : *actived) {
      updateBuff(rules::fieldOr(call.tables.row(cf::role_head_icon, id), "add_effection"), buff);
    }
  }
  if (!profession) return buff;
  const json* current = call.tables.row(cf::role_head_icon, field(status.get(), "head_icon"));
  for (int n = 1; n <= 3; ++n) {
    const json* career = field(current, fmt::format("select_effection{}_career", n));
    if (career && num(*career, NAN) == *profession) {
      updateBuff(rules::fieldOr(current, fmt::format("select_effection{}", n)), buff);
    }
  }
  return buff;
}

// ---- equipment -----------------------------------------------------------------------------

AttrBuff GameDataUtil::getEquipAttrsByCidAndLv(const Id& cid, double level) const {
  Call call(ctx_);
  return equipAttrs(call, cid ? call.tables.row(cf::equip, cid.str()) : nullptr, level);
}

AttrBuff GameDataUtil::getEquipAttrsById(const Id& equipId) const {
  Call call(ctx_);
  const json* piece = equipId ? call.equip(json(equipId.str())) : nullptr;
  if (!piece) return {};
  return equipAttrs(call, call.equipRowOf(*piece), numField(piece, "level"));
}

AttrBuff GameDataUtil::equipAttrs(Call& call, const json* row, double level) const {
  AttrBuff buff;
  if (!row) return buff;
  // 1. Each ability at the level; a repeated index keeps the later entry.
  if (const json* abilitys = field(row, "abilitys"); abilitys && abilitys->is_array()) {
    for (const json& a : *abilitys) {
      if (!a.is_array() || a.size() < 2) continue;
      int index = rules::wholeIndex(a[0]);
      if (index < 0) continue;
      double growth = a.size() > 2 ? num(a[2]) : 0;
      buff.set(index, num(a[1]) + growth * (level - 1));
    }
  }
  // 2. Extra abilities add their value.
  if (const json* extra = field(row, "extra_ability"); extra && extra->is_array()) {
    for (const json& e : *extra) {
      if (!e.is_array() || e.size() < 2) continue;
      int index = rules::wholeIndex(e[0]);
      if (index >= 0) buff.add(index, num(e[1]));
    }
  }
  // 3. Soldiers add the refinement row of their refine value and level.
  double sort = numField(call.tables.row(cf::equip_info, field(row, "equip_id")), "sort");
  if (sort == 5 || sort == 6) {
    std::string key = fmt::format("{}_{}", rules::wholeText(numField(row, "refine")),
                                  rules::wholeText(level));
    updateBuff(rules::fieldOr(call.tables.row(cf::QZ_ability, key), "ability"), buff);
  }
  return buff;
}

// The pieces worn at a position, each with its equip row, read once for all the position's
// rules.
struct GameDataUtil::Worn {
  struct Piece {
    const json* record;
    const json* row;
    const json* family;
  };
  std::vector<Piece> pieces;
  bool allSix = false;  // the six slots all hold an owned piece
};

GameDataUtil::Worn GameDataUtil::wornAt(Call& call, std::string_view pos) const {
  Worn worn;
  const json* slots = call.slotsAt(pos);
  if (!slots) return worn;
  worn.pieces.reserve(slots->size());
  for (const json& slot : *slots) {
    const json* piece = call.slotPiece(slot);
    if (piece) worn.pieces.push_back({piece, call.equipRowOf(*piece), call.familyOf(*piece)});
  }
  // An empty or unowned slot among the six: no equipment battle master.
  worn.allSix = slots->size() >= 6 && worn.pieces.size() >= 6;
  for (std::size_t i = 0; worn.allSix && i < 6; ++i) worn.allSix = call.slotPiece((*slots)[i]) != nullptr;
  return worn;
}

json GameDataUtil::getEquipBattleMasterAcheivementByPos(std::string_view pos) const {
  Call call(ctx_);
  return equipBattleMasters(call, wornAt(call, pos));
}

json GameDataUtil::equipBattleMasters(Call& call, const Worn& worn) const {
  json met = json::array();
  if (!worn.allSix) return met;
  std::vector<QualityStarStep> pieces;
  pieces.reserve(worn.pieces.size());
  for (const Worn::Piece& p : worn.pieces) pieces.push_back(qualityStarStep(p.row));
  const json* rows = call.tables.table(cf::equip_battle_master);
  if (!rows) return met;
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    QualityStarStep need = qualityStarStep(&*it);
    bool all = true;
    for (const QualityStarStep& p : pieces) all = all && compare_table(p, need);
    if (all) met.push_back(it.key());
  }
  return met;
}

std::vector<std::pair<std::string, int>> GameDataUtil::getEquipSuitEffectByPos(
    std::string_view pos) const {
  Call call(ctx_);
  return suitCounts(call, wornAt(call, pos));
}

std::vector<std::pair<std::string, int>> GameDataUtil::suitCounts(Call& call, const Worn& worn) const {
  std::vector<std::pair<std::string, int>> counts;
  // The suits of the worn pieces, in slot order.
  for (const Worn::Piece& p : worn.pieces) {
    IdText suit(field(p.row, "suit"));
    if (!suit || suit.view() == "0") continue;
    bool seen = false;
    for (const auto& c : counts) seen = seen || c.first == suit.view();
    if (!seen) counts.emplace_back(suit.str(), 0);
  }
  // A part counts when a worn piece has its family at exactly its quality.
  for (auto& [suit, count] : counts) {
    const json* parts = field(call.tables.row(cf::equip_suit, suit), "part");
    if (!parts || !parts->is_array()) continue;
    for (const json& part : *parts) {
      if (!part.is_array() || part.size() < 2) continue;
      const double quality = num(part[1], NAN);
      for (const Worn::Piece& p : worn.pieces) {
        if (p.family && sameId(*p.family, part[0]) && numField(p.row, "quality") == quality) {
          ++count;
          break;
        }
      }
    }
  }
  return counts;
}

AttrBuff GameDataUtil::getSuitAffectAttrsByPos(std::string_view pos) const {
  Call call(ctx_);
  return suitAttrs(call, wornAt(call, pos));
}

AttrBuff GameDataUtil::suitAttrs(Call& call, const Worn& worn) const {
  static constexpr std::array<std::string_view, 3> kEffects = {"effect_2", "effect_3", "effect_4"};
  AttrBuff buff;
  for (const auto& [suit, count] : suitCounts(call, worn)) {
    const json* row = call.tables.row(cf::equip_suit, suit);
    for (int n = 2; n <= 4 && n <= count; ++n) updateBuff(rules::fieldOr(row, kEffects[n - 2]), buff);
  }
  return buff;
}

AttrTable GameDataUtil::getEquipAttrsByPos(std::string_view pos) const {
  Call call(ctx_);
  return equipAttrsAt(call, pos);
}

AttrTable GameDataUtil::equipAttrsAt(Call& call, std::string_view pos) const {
  AttrTable total;
  const Worn worn = wornAt(call, pos);
  // 1. The card's star bonus on its equipment: the first star_pro pair, when it is index 21.
  AttrBuff star;
  if (std::optional<double> p = engine::loose::toNumber(pos)) {
    if (const json* card = call.teamCard(teamNumber(*p))) {
      const json* first = element(field(call.detailOf(*card), "star_pro"), 0);
      if (first && first->is_array() && first->size() >= 2 && rules::wholeIndex((*first)[0]) == 21) {
        star.set(21, num((*first)[1]));
      }
    }
  }
  // 2. The equipment battle master, flat.
  AttrBuff masterBuff;
  for (const json& key : equipBattleMasters(call, worn)) {
    updateBuff(rules::fieldOr(call.tables.row(cf::equip_battle_master, key), "ability"), masterBuff);
  }
  AttrTable master = calcAttrsBuff(masterBuff);
  // 3. Suits, merged into every filled slot's bonus.
  const AttrBuff suits = suitAttrs(call, worn);
  // 4. Each piece with the star bonus and the suits, percentages applied per piece.
  for (const Worn::Piece& p : worn.pieces) {
    AttrBuff buff = equipAttrs(call, p.row, numField(p.record, "level"));
    buff.merge(star).merge(suits);
    total.addAll(calcAttrsBuff(buff));
  }
  // 5. Plus the equipment battle master.
  total.addAll(master);
  return total;
}

}  // namespace game
