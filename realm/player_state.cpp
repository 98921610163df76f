/*
 * Builds the cache deltas a reply carries and applies the matching changes to the player's kept
 * state. Each state function writes into the object given by player_state() and describes the same
 * change through a fresh CacheDelta. The named leaf setters go through update() or
 * updateAndRemove(), which overwrite what the leaf held, while merge() is the step that
 * accumulates. When merging, the other delta counts as the later one, so deltas have to be folded
 * in the order their changes were made.
 */
#include "realm/player_state.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace realm {

using nlohmann::json;

// Missing levels are created by operator[]. Just the "update" key is written, so a "remove"
// already in the leaf stays.
CacheDelta& CacheDelta::update(const char* part, const char* name, json value) {
  value_[part][name]["update"] = std::move(value);
  return *this;
}
// Both keys are written even when empty, and a second call on the same leaf discards the first
// one's lists. To report two changes of one record leaf, build two deltas and merge them.
CacheDelta& CacheDelta::updateAndRemove(const char* part, const char* name, json update,
                                        json remove) {
  json& l = value_[part][name];
  l["update"] = std::move(update);
  l["remove"] = std::move(remove);
  return *this;
}

CacheDelta& CacheDelta::cards(json update, json remove) {
  return updateAndRemove("cards", "cards", std::move(update), std::move(remove));
}
CacheDelta& CacheDelta::alignment(json list) {
  return update("cards", "alignment", std::move(list));
}
CacheDelta& CacheDelta::assistant(json list) {
  return update("cards", "assistant", std::move(list));
}
CacheDelta& CacheDelta::leader_card_id(std::string id) {
  return update("cards", "leader_card_id", std::move(id));
}
CacheDelta& CacheDelta::leader_info(json record) {
  return update("cards", "leader_info", std::move(record));
}
CacheDelta& CacheDelta::position_num(int n) {
  return update("cards", "position_num", n);
}
CacheDelta& CacheDelta::alternate_num(int n) {
  return update("cards", "alternate_num", n);
}
CacheDelta& CacheDelta::battle_master_hist(json list) {
  return update("cards", "battle_master_hist", std::move(list));
}
CacheDelta& CacheDelta::assis_active(json list) {
  return update("cards", "assis_active", std::move(list));
}
CacheDelta& CacheDelta::open_position(json value) {
  return update("cards", "open_position", std::move(value));
}
CacheDelta& CacheDelta::formation_own(json own) {
  return update("cards", "formation", json::object({{"own", std::move(own)}}));
}
CacheDelta& CacheDelta::equip(json update, json remove) {
  return updateAndRemove("equip", "_equip", std::move(update), std::move(remove));
}
CacheDelta& CacheDelta::equip_pos(json rows) {
  return update("equip", "equip_pos", std::move(rows));
}
CacheDelta& CacheDelta::items(json update, json remove) {
  return updateAndRemove("item", "items", std::move(update), std::move(remove));
}
CacheDelta& CacheDelta::combiner(json update, json remove) {
  return updateAndRemove("combiner", "_combiner", std::move(update), std::move(remove));
}
CacheDelta& CacheDelta::combiner_in_use(json list) {
  return update("combiner", "combiner_in_use", std::move(list));
}
namespace {

// The record leaves ("cards", "_equip", "items", "_combiner") of two deltas of one reply add
// up: records updated by either (a later record of an id replaces the earlier), ids removed by
// either. Replacing them whole would tell the client only the last change.
bool recordLeaf(const std::string& name) {
  return name == "cards" || name == "_equip" || name == "items" || name == "_combiner";
}

// Adds records in whichever of the two shapes both sides share. With lists, [a, b] plus [b', c]
// gives [a, b', c]: b' takes over slot 1 and c is appended as slot 2. If the shapes differ, or the
// target is still null because the leaf had no "update", the newer value is taken whole.
void addRecords(json& into, const json& more) {
  if (into.is_object() && more.is_object()) {
    for (auto it = more.begin(); it != more.end(); ++it) into[it.key()] = *it;
  } else if (into.is_array() && more.is_array()) {
    // By an index of the ids held, so that a grant of many records costs their number, not
    // its square.
    std::unordered_map<std::string, std::size_t> at;
    auto key = [](const json& record) -> std::optional<std::string> {
      if (!record.is_object()) return std::nullopt;
      const auto id = record.find("id");
      if (id == record.end()) return std::nullopt;
      // The dumped form keeps the type apart: the string "5" gives a key with quotes, the number 5
      // one without, so the two count as different records here. A record without an id has no key
      // and is appended.
      return id->dump();
    };
    for (std::size_t i = 0; i < into.size(); ++i)
      if (auto k = key(into[i])) at.try_emplace(*k, i);
    for (const json& record : more) {
      const std::optional<std::string> k = key(record);
      const auto same = k ? at.find(*k) : at.end();
      if (same != at.end()) {
        into[same->second] = record;
      } else {
        // Indexed before the push, while size() is still the slot the record is about to get. This
        // also lets a repeated id later in the same list replace the record instead of adding
        // another.
        if (k) at.emplace(*k, into.size());
        into.push_back(record);
      }
    }
  } else {
    into = more;
  }
}

// Appends the ids not yet listed, keeping the order. A target that is no list yet, such as a
// freshly created null "remove", becomes a copy of the newer value.
void addRemoved(json& into, const json& more) {
  if (!into.is_array() || !more.is_array()) {
    into = more;
    return;
  }
  for (const json& id : more) {
    if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
  }
}

// The id of a removed entry or of an updated record, as text ("" for neither).
std::string idText(const json& id) {
  // Unlike the key in addRecords, this makes the string "7" and the number 7 the same id, so a
  // removal matches its record whichever way either side wrote it.
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<long long>());
  return "";
}

// Takes the records of these ids out of an update leaf (an object by id, or a list of records).
void dropRecords(json& update, const std::set<std::string>& ids) {
  if (ids.empty()) return;
  if (update.is_object()) {
    for (const std::string& id : ids) update.erase(id);
  } else if (update.is_array()) {
    // The survivors are moved into a new list in their old order; the records left behind go away
    // when that list replaces the old one.
    json kept = json::array();
    for (json& record : update) {
      const bool gone = record.is_object() && record.contains("id") && ids.count(idText(record["id"]));
      if (!gone) kept.push_back(std::move(record));
    }
    update = std::move(kept);
  }
}

// Collects ids from either update shape: the keys of an object, or the "id" members of a list's
// records. Any other value yields an empty set.
std::set<std::string> updatedIds(const json& update) {
  std::set<std::string> ids;
  if (update.is_object()) {
    for (auto it = update.begin(); it != update.end(); ++it) ids.insert(it.key());
  } else if (update.is_array()) {
    for (const json& record : update)
      if (record.is_object() && record.contains("id")) ids.insert(idText(record["id"]));
  }
  return ids;
}

}  // namespace

CacheDelta& CacheDelta::merge(const CacheDelta& other) {
  for (auto part = other.value_.begin(); part != other.value_.end(); ++part) {
    for (auto l = part->begin(); l != part->end(); ++l) {
      // A leaf this delta lacks is created as null here, fails the is_object() test below and so
      // becomes a plain copy of the other's.
      json& mine = value_[part.key()][l.key()];
      if (!recordLeaf(l.key()) || !mine.is_object() || !l->is_object()) {
        mine = *l;
        continue;
      }
      // The client applies a leaf's updates before its removals, so one id must not stand in
      // both: the later change of the two wins (an item used up and then granted again is held).
      if (l->contains("update")) {
        // With remove ["5"] here and an update of "5" in the other, "5" leaves the removed list
        // before its record is added, or the client would delete what it had just been given.
        const std::set<std::string> ids = updatedIds((*l)["update"]);
        if (auto removed = mine.find("remove"); removed != mine.end() && removed->is_array()) {
          json kept = json::array();
          for (const json& id : *removed)
            if (!ids.count(idText(id))) kept.push_back(id);
          *removed = std::move(kept);
        }
        addRecords(mine["update"], (*l)["update"]);
      }
      // Runs after the updates were added, so an id that the other delta both updates and removes
      // ends as removed: its record is taken out again by dropRecords().
      if (l->contains("remove")) {
        std::set<std::string> ids;
        if ((*l)["remove"].is_array())
          for (const json& id : (*l)["remove"]) ids.insert(idText(id));
        if (auto updated = mine.find("update"); updated != mine.end()) dropRecords(*updated, ids);
        addRemoved(mine["remove"], (*l)["remove"]);
      }
    }
  }
  return *this;
}

// The reference points into player.data, so writes through it change the player directly. A value
// that is not an object is replaced by an empty one.
json& player_state(Player& player) {
  json& state = player.data["cards_open"];
  if (!state.is_object()) state = json::object();
  return state;
}

namespace {
json& object_member(json& parent, const char* name) {
  json& m = parent[name];
  if (!m.is_object()) m = json::object();
  return m;
}
}  // namespace

// The state keys cards by id while the delta carries a list. A record replaces the held one whole,
// with no merging of fields, and one without a string id is skipped in both places.
CacheDelta add_or_update_cards(Player& player, const json& records) {
  json& cards = object_member(player_state(player), "cards");
  json update = json::array();
  for (const json& record : records) {
    if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) continue;
    cards[record["id"].get<std::string>()] = record;
    update.push_back(record);
  }
  return CacheDelta().cards(std::move(update));
}

// The delta repeats the ids as given, so a card the state did not hold is still reported as
// removed.
CacheDelta remove_cards(Player& player, const json& ids) {
  json& cards = object_member(player_state(player), "cards");
  for (const json& id : ids) {
    if (id.is_string()) cards.erase(id.get<std::string>());
  }
  return CacheDelta().cards(json::array(), ids);
}

CacheDelta set_alignment(Player& player, const json& list) {
  player_state(player)["alignment"] = list;
  return CacheDelta().alignment(list);
}

CacheDelta set_assistant(Player& player, const json& list) {
  player_state(player)["assistant"] = list;
  return CacheDelta().assistant(list);
}

CacheDelta add_or_update_equips(Player& player, const json& records_by_id) {
  json& equips = object_member(player_state(player), "equip");
  for (auto it = records_by_id.begin(); it != records_by_id.end(); ++it) equips[it.key()] = *it;
  return CacheDelta().equip(records_by_id);
}

CacheDelta remove_equips(Player& player, const json& ids) {
  json& equips = object_member(player_state(player), "equip");
  for (const json& id : ids) {
    if (id.is_string()) equips.erase(id.get<std::string>());
  }
  return CacheDelta().equip(json::object(), ids);
}

// Rows not named keep their value, in the state as in the delta; nothing here takes a row away.
CacheDelta set_equip_pos_rows(Player& player, const json& rows) {
  json& pos = object_member(player_state(player), "equip_pos");
  for (auto it = rows.begin(); it != rows.end(); ++it) pos[it.key()] = *it;
  return CacheDelta().equip_pos(rows);
}

CacheDelta set_items(Player& player, const json& stacks_by_id) {
  json& items = object_member(player_state(player), "items");
  json update = json::object(), remove = json::array();
  for (auto it = stacks_by_id.begin(); it != stacks_by_id.end(); ++it) {
    // Given {"5": [stack], "7": []}, item 5 is stored and goes into update, while 7 is erased and
    // goes into remove as ["7"]. An id therefore lands in exactly one of the two.
    if (it->is_array() && it->empty()) {
      items.erase(it.key());
      remove.push_back(it.key());
    } else {
      items[it.key()] = *it;
      update[it.key()] = *it;
    }
  }
  return CacheDelta().items(std::move(update), std::move(remove));
}

}  // namespace realm
