// The attribute and combat rules of game/rules/ over the client's player store and config
// store: each operation makes one rule call (playerCall) and runs the rule over it.
#include "game/shared/game_data_util.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/rules/card_attrs.h"
#include "game/rules/combat.h"
#include "game/shared/game_data_util_call.h"

namespace game {

namespace cf = game_config_field;
using rules::Call;
using rules::numField;
using rules::playerCall;

namespace rules {

// The returned function holds the store by reference, so the store must outlive it. A table is
// looked up by name each time the function is called, not when it is made.
TableSource configSource(ConfigStore& store) {
  return [&store](std::string_view name) { return store.getConfigTable(name); };
}

// Gathers what the rules read about the player. Each operation below builds its own call, so its
// result follows the store at that moment and no result is kept here between operations.
Call playerCall(AppContext& ctx) {
  const GameData* data = ctx.game_data.get();
  // Without game data the call gets null records but still has the config source.
  if (!data) return Call(configSource(ctx.config), nullptr);
  PlayerRecords records;
  records.team = data->getTeamData();
  records.assistant = data->getAssistant();
  records.equipPos = data->getEquipPosData();
  records.cards = data->getTableCardsData();
  records.equips = data->getEquipData();
  records.battleMasterHist = data->getBattleMasterHist();
  records.assisActive = data->getAssisActiveData();
  records.userStatus = data->getUserStatusData();
  records.combiners = data->getCombinersData();
  records.combinersInUse = data->getCombinersInUseData();
  records.leaderId = data->getLeaderIdData();
  return Call(configSource(ctx.config), &records);
}

}  // namespace rules

// Keeps only a reference, so the context must outlive this object.
GameDataUtil::GameDataUtil(AppContext& ctx) : ctx_(ctx) {}

// Works from the given config id and level alone, without looking up a card the player owns;
// getCardAttrsById does that.
AttrTable GameDataUtil::getCardAttrsByCidAndLv(const Id& cid, double level) const {
  Call call = playerCall(ctx_);
  // An id that tests false is passed on as a null key, not as an empty text.
  json key = cid ? json(cid.str()) : json();
  return rules::baseAttrs(call, &key, level);
}

AttrTable GameDataUtil::getCardAttrsById(const Id& cardId, const CardAttrsOverride& override) const {
  Call call = playerCall(ctx_);
  const json* card = cardId ? call.card(json(cardId.str())) : nullptr;
  // An id that tests false and an id with no matching card both end here with an empty table.
  if (!card) return {};
  return rules::cardAttrs(call, *card, override);
}

// ---- chains for attributes -----------------------------------------------------------------

std::vector<std::string> GameDataUtil::getCardChainByPos(std::string_view pos) const {
  Call call = playerCall(ctx_);
  // The position is handed on unchecked, so the rule decides what an unknown one gives.
  return rules::chainsAt(call, pos);
}

// ---- battle masters ------------------------------------------------------------------------

json GameDataUtil::getBattleMasterAcheivement() const {
  Call call = playerCall(ctx_);
  return rules::battleMasters(call);
}

AttrTable GameDataUtil::getBattleMasterAttrs() const {
  Call call = playerCall(ctx_);
  // Returns the attributes, where getBattleMasterAcheivement returns the json result of
  // battleMasters.
  return rules::battleMasterAttrs(call);
}

// ---- assistants ----------------------------------------------------------------------------

AttrTable GameDataUtil::getAssistantBuff() const {
  Call call = playerCall(ctx_);
  return rules::assistantBuff(call);
}

// ---- leader and portraits ------------------------------------------------------------------

json GameDataUtil::getLeaderEffect() const {
  Call call = playerCall(ctx_);
  return rules::leaderEffect(call);
}

AttrBuff GameDataUtil::getHeadBuff(std::optional<double> profession) const {
  Call call = playerCall(ctx_);
  // An absent profession is passed on as absent and is not replaced by a default number.
  return rules::headBuff(call, profession);
}

// ---- equipment -----------------------------------------------------------------------------

AttrBuff GameDataUtil::getEquipAttrsByCidAndLv(const Id& cid, double level) const {
  Call call = playerCall(ctx_);
  // When the id tests false, the rule still runs, with a null row. getEquipAttrsById instead
  // returns early when it finds no piece.
  return rules::equipAttrs(call, cid ? call.tables.row(cf::equip, cid.str()) : nullptr, level);
}

AttrBuff GameDataUtil::getEquipAttrsById(const Id& equipId) const {
  Call call = playerCall(ctx_);
  const json* piece = equipId ? call.equip(json(equipId.str())) : nullptr;
  if (!piece) return {};
  // Applies the same rule as getEquipAttrsByCidAndLv, but takes both the config row and the level
  // from the player's own piece.
  return rules::equipAttrs(call, call.equipRowOf(*piece), numField(piece, "level"));
}

json GameDataUtil::getEquipBattleMasterAcheivementByPos(std::string_view pos) const {
  Call call = playerCall(ctx_);
  // wornAt finds the pieces at the position using the same call as the rule, so both steps work on
  // one set of records. The two suit methods below follow this pattern.
  return rules::equipBattleMasters(call, rules::wornAt(call, pos));
}

std::vector<std::pair<std::string, int>> GameDataUtil::getEquipSuitEffectByPos(
    std::string_view pos) const {
  Call call = playerCall(ctx_);
  return rules::suitCounts(call, rules::wornAt(call, pos));
}

AttrBuff GameDataUtil::getSuitAffectAttrsByPos(std::string_view pos) const {
  Call call = playerCall(ctx_);
  return rules::suitAttrs(call, rules::wornAt(call, pos));
}

AttrTable GameDataUtil::getEquipAttrsByPos(std::string_view pos) const {
  Call call = playerCall(ctx_);
  // Takes the position itself, so unlike the three methods above it needs no wornAt step here.
  return rules::equipAttrsAt(call, pos);
}
// ---- combat value --------------------------------------------------------------------------

std::int64_t GameDataUtil::getCardCombatById(const Id& id, int kind, double multiplier) const {
  // Checked before the call is built, so an unknown kind such as 3 returns 0 without gathering any
  // records.
  if (kind != 1 && kind != 2) return 0;
  Call call = playerCall(ctx_);
  if (!id) return 0;
  // Kind 2 passes the id to the combiner rule; kind 1 treats it as a card id and continues below.
  if (kind == 2) return rules::combinerCombat(call, json(id.str()), multiplier);
  const json* card = call.card(json(id.str()));
  // The empty override leaves the card's attributes to its own record. The multiplier is applied
  // by cardCombatValue, after the attributes are worked out, and a card that is not found counts
  // as 0.
  return card ? rules::cardCombatValue(rules::cardAttrs(call, *card, {}), multiplier) : 0;
}

std::int64_t GameDataUtil::getTotalCombat() const {
  Call call = playerCall(ctx_);
  // Takes no id or position, so the total depends only on the player's records and the config
  // tables.
  return rules::totalCombat(call);
}

}  // namespace game
