// The sample player's state as the game server keeps it (the record's "cards_open" member, the
// same shape the post-login download sends), and the `_client_cache_update` deltas a handler
// attaches to its reply after changing that state.
//
// A handler changes the player through the functions below; each returns the delta that tells
// the client exactly that change, ready for Reply::client_cache_update (several deltas of one
// reply merge with CacheDelta::merge).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "realm/types.h"

namespace realm {

// Builds one `_client_cache_update` object: {"cards": {...}, "equip": {...}, "item": {...},
// "combiner": {...}}, each leaf {"update", "remove"} as the client reads it.
class CacheDelta {
 public:
  // Card records (a list) updated and card ids removed.
  CacheDelta& cards(nlohmann::json update, nlohmann::json remove = nlohmann::json::array());
  CacheDelta& alignment(nlohmann::json list);
  CacheDelta& assistant(nlohmann::json list);
  CacheDelta& leader_card_id(std::string id);
  // The leader-mode record, whole.
  CacheDelta& leader_info(nlohmann::json record);
  CacheDelta& position_num(int n);
  CacheDelta& alternate_num(int n);
  CacheDelta& battle_master_hist(nlohmann::json list);
  CacheDelta& assis_active(nlohmann::json list);
  // Sent beside a card update only (the client applies them under the "cards" leaf).
  CacheDelta& open_position(nlohmann::json value);
  CacheDelta& formation_own(nlohmann::json own);
  // Equipment records by id updated and ids removed ("remove" is always sent).
  CacheDelta& equip(nlohmann::json update, nlohmann::json remove = nlohmann::json::array());
  // Rows of equip_pos by position key "0".."8".
  CacheDelta& equip_pos(nlohmann::json rows);
  // Item stacks by id updated and ids removed ("remove" is always sent).
  CacheDelta& items(nlohmann::json update, nlohmann::json remove = nlohmann::json::array());
  CacheDelta& combiner(nlohmann::json update, nlohmann::json remove = nlohmann::json::array());
  CacheDelta& combiner_in_use(nlohmann::json list);
  // Folds another delta in: leaves of the other replace leaves of this one, except the record
  // leaves, whose updated records and removed ids add up. An id keeps only its later change:
  // a record updated after its removal is no longer removed, one removed after an update is no
  // longer updated (the client applies the updates of a leaf before its removals).
  CacheDelta& merge(const CacheDelta& other);

  bool empty() const { return value_.empty(); }
  const nlohmann::json& value() const { return value_; }

 private:
  // Sets the leaf's "update" (and "remove").
  CacheDelta& update(const char* part, const char* name, nlohmann::json value);
  CacheDelta& updateAndRemove(const char* part, const char* name, nlohmann::json update,
                              nlohmann::json remove);
  nlohmann::json value_ = nlohmann::json::object();
};

// The player's kept state (player.data["cards_open"]), created empty when absent.
nlohmann::json& player_state(Player& player);

// State changes, each returning its delta.
CacheDelta add_or_update_cards(Player& player, const nlohmann::json& records);
CacheDelta remove_cards(Player& player, const nlohmann::json& ids);
CacheDelta set_alignment(Player& player, const nlohmann::json& list);
CacheDelta set_assistant(Player& player, const nlohmann::json& list);
CacheDelta add_or_update_equips(Player& player, const nlohmann::json& records_by_id);
CacheDelta remove_equips(Player& player, const nlohmann::json& ids);
CacheDelta set_equip_pos_rows(Player& player, const nlohmann::json& rows);
// Sets each item's stacks; an empty stack list removes the item.
CacheDelta set_items(Player& player, const nlohmann::json& stacks_by_id);

}  // namespace realm
