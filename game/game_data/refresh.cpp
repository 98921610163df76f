// The reply refresh (every reply that parsed, before its status is judged) and the full load of
// the post-login download.
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/game_data/refresh_members.h"
#include "game/shared/debug.h"
#include "host/base/util_json.h"

namespace game {

using engine::loose::field;
using engine::loose::find;

void GameData::responseGameData(const host::util_json& root) {
  static const json kNothing;
  responseGameData(root ? root.value() : kNothing);
}

namespace {
constexpr std::string_view kInreview = "inreview";  // the one member of data read below
}  // namespace

bool refreshReadsDataMember(std::string_view name) { return name == kInreview; }

void GameData::responseGameData(const json& root) {
  setLastRequestTime();
  const json* data = find(root, "data");
  if (!data) return;
  updateInreviewByJsonData(field(*data, kInreview));
  setUserStatusDataByJsonData(field(root, "user_status"));
  clientCacheUpdate(field(root, "_client_cache_update"));
}

namespace {

// The "update" of a leaf, or nothing.
const json& update(const json& leaf) { return field(leaf, "update"); }

// The "remove" list of a leaf when it holds at least one id, else nullptr. A leaf that lacks
// its required "remove" has nothing to remove.
const json* removals(const json& leaf) {
  const json* remove = find(leaf, "remove");
  return remove && remove->is_array() && !remove->empty() ? remove : nullptr;
}

// A single-value leaf must carry its "update"; without one the leaf is skipped (logged).
const json* requiredUpdate(const json& leaf, std::string_view name) {
  const json* u = find(leaf, "update");
  if (!u || u->is_null()) {
    cclog("_client_cache_update leaf without update is skipped:", std::string(name));
    return nullptr;
  }
  return u;
}

}  // namespace

void GameData::clientCacheUpdate(const json& delta) {
  if (!delta.is_object()) return;

  if (const json* part = find(delta, "cards"); part && part->is_object()) {
    if (const json* leaf = find(*part, "cards")) {
      // Cards are merged and re-sorted once, then removed (keeping the order of the rest).
      updateMoreCardDataByJsonData(update(*leaf));
      if (const json* remove = removals(*leaf)) removeMoreCardDataByIdTable(*remove);
      // These two travel with a card update only.
      if (const json* open = find(*part, "open_position")) {
        setOpenPositionDataByJsonData(update(*open));
      }
      if (const json* formation = find(*part, "formation")) {
        updateOwnFormationDataByJsonData(update(*formation));
      }
    }
    // Only the counts are raised; the remembered copies stay, so the formation alert can tell
    // that positions opened since login.
    for (std::string_view name : {"position_num", "alternate_num"}) {
      if (const json* leaf = find(*part, name)) {
        if (const json* u = requiredUpdate(*leaf, name)) {
          std::optional<double> n = engine::loose::toNumber(*u);
          battleCardNum_[std::string(name)] = engine::loose::wholeNumber(n.value_or(0));
        }
      }
    }
    if (const json* leaf = find(*part, "assistant")) setAssistantByJsonData(update(*leaf));
    if (const json* leaf = find(*part, "alignment")) setTeamByJsonData(update(*leaf));
    if (const json* leaf = find(*part, "leader_card_id")) {
      if (const json* u = requiredUpdate(*leaf, "leader_card_id")) {
        setLeaderIdByJsonData(gd::text(*u));
      }
    }
    if (const json* leaf = find(*part, "battle_master_hist")) {
      setBattleMasterHistByJsonData(update(*leaf));
    }
    if (const json* leaf = find(*part, "assis_active")) setAssisActiveByJsonData(update(*leaf));
    // The leader-mode record travels whole, after the leader-mode requests.
    if (const json* leaf = find(*part, "leader_info")) setLeaderInfoByJsonData(update(*leaf));
  }

  if (const json* part = find(delta, "equip"); part && part->is_object()) {
    if (const json* leaf = find(*part, "_equip")) {
      updateMoreEquipDataByJsonData(update(*leaf));
      if (const json* remove = removals(*leaf)) removeMoreEquipDataByIdTable(*remove);
    }
    if (const json* leaf = find(*part, "equip_pos")) {
      if (const json* u = requiredUpdate(*leaf, "equip_pos"); u && u->is_object()) {
        if (!equipPos_->is_object()) *equipPos_ = json::object();
        for (auto it = u->begin(); it != u->end(); ++it) {
          json row = *it;
          if (row.is_array() && row.size() > kEquipSlots) {
            row.erase(row.begin() + kEquipSlots, row.end());
          }
          (*equipPos_)[it.key()] = std::move(row);
        }
      }
    }
  }

  if (const json* part = find(delta, "item"); part && part->is_object()) {
    if (const json* leaf = find(*part, "items")) {
      updateMoreItemDataByJsonData(update(*leaf));
      if (const json* remove = removals(*leaf)) removeMoreItemDataById(*remove);
    }
  }

  if (const json* part = find(delta, "combiner"); part && part->is_object()) {
    if (const json* leaf = find(*part, "combiner_in_use")) {
      const json& u = update(*leaf);
      if (u.is_array() || u.is_object()) combinersInUse_ = std::make_shared<json>(u);
    }
    if (const json* leaf = find(*part, "_combiner")) updateCombinerData(*leaf);
  }
}

void GameData::updateCombinerData(const json& leaf) {
  if (!combiners_) combiners_ = std::make_shared<json>(json::object());
  if (const json* u = find(leaf, "update"); u && u->is_object()) {
    for (auto it = u->begin(); it != u->end(); ++it) (*combiners_)[it.key()] = *it;
  }
  if (const json* remove = find(leaf, "remove"); remove && remove->is_array()) {
    for (const json& id : *remove) {
      if (auto t = engine::loose::idText(id)) combiners_->erase(*t);
    }
  }
}

const std::array<std::string_view, 5>& GameData::cardsOpenRequiredMembers() {
  static const std::array<std::string_view, 5> kRequired = {
      "assistant", "alignment", "equip_pos", "leader_card_id", "assis_active"};
  return kRequired;
}

bool GameData::updateCardsOpenByJsonData(const json& data) {
  if (!data.is_object()) return false;
  for (std::string_view name : cardsOpenRequiredMembers()) {
    if (!data.contains(name) || data[std::string(name)].is_null()) {
      cclog("cards_open data lacks", std::string(name));
      return false;
    }
  }
  // The line-up and the assistants first (the card order groups by them), equip_pos before the
  // equipment (worn pieces sort first).
  setAssistantByJsonData(data["assistant"]);
  setTeamByJsonData(data["alignment"]);
  setEquipPosDataByJsonData(data["equip_pos"]);
  setEquipSortDataByJsonData(field(data, "equip_sort"));
  setFormationDataByJsonData(field(data, "formation"));
  setItemsDataByJsonData(field(data, "items"));
  setOpenPositionDataByJsonData(field(data, "open_position"));
  setLeaderSkillDataByJsonData(field(data, "leader_skill"));
  setAvailableSkillTreeDataByJsonData(field(data, "available_tree"));
  setAvailableSkillDataByJsonData(field(data, "available_skill"));
  setCardsByJsonData(field(data, "cards"));
  setEquipDataByJsonData(field(data, "equip"));
  setBattleCardNumByJsonData(field(data, "battle_card_num"));
  setCommanderAttrsByJsonData(field(data, "commander_attrs"));
  setCombinerByJsonData(field(data, "combiner"));
  setCombinerInUseByJsonData(field(data, "combiner_in_use"));
  setLeaderIdByJsonData(gd::text(data["leader_card_id"]));
  setBattleMasterHistByJsonData(field(data, "battle_master_hist"));
  setAssisActiveByJsonData(data["assis_active"]);
  setLeaderInfoByJsonData(field(data, "leader_info"));
  return true;
}

}  // namespace game
