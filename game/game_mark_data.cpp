// The red-dot store.
//
// TipsStatus, by kind:
//   email        one value (count or flag)          alert notify
//   pack         card / equip: sets id -> 1          new cards and pieces of quality 4 and up
//   gacha        card / equip                        alerts free_card_gacha, free_equip_gacha
//   reward       "101".."104"                        server_daily_award_status, reward_once ids,
//                                                    reward_enegy
//   task         "101", "102"                        reward_once ids, reward_daily
//   active_show  activity id -> true                 active_show (first reply after init)
//   daily_sign   "101", "102"                        daily_award, coin_status
//   friend       action, apply                       friend_action_point, friend_apply
//   zhengzhan    one value (starts as an empty table) expedition_can_reset (first reply after init)
//   ronglian     card, equip: true                   the smelting rule
//   arena        one value, absent at start          rank_down
#include "game/game_mark_data.h"

#include "game/context.h"
#include "game/game_data/detail.h"
#include "game/shared/debug.h"
#include "game/shared/request_layer.h"
#include "host/base/util_json.h"

namespace game {

using engine::loose::field;
using engine::loose::find;

GameMarkData::GameMarkData(AppContext& ctx) : ctx_(ctx) {
  // The inner pair starts with a string, so json builds an object with the key "email" here, not
  // an array.
  data_ = {{"email", 0}};
  for (const char* kind : {"pack", "gacha", "reward", "task", "active_show", "daily_sign", "friend",
                           "zhengzhan", "ronglian"}) {
    // These kinds have to exist as tables from the start, because updateTipsStatus ignores a sub
    // key whose kind has no table.
    data_[kind] = json::object();
  }
}

namespace {

// An element counts when it is a table with an entry, true, or a number above 0.
bool counts(const json& v) {
  // A table counts by having entries, whatever they hold: [0] counts while {} does not. Text does
  // not count, not even "1".
  if (v.is_object() || v.is_array()) return !v.empty();
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() > 0;
  return false;
}

// The key under which a sub key is stored (text; nothing for nothing).
std::optional<std::string> subKey(const json& sub) { return engine::loose::idText(sub); }

// updateTipsStatus replaces or removes the whole value of these kinds and ignores the sub key.
bool singleValueKind(std::string_view kind) { return kind == "arena" || kind == "email"; }

}  // namespace

// Records how many pieces the player holds for each combiner not yet owned, as the baseline for
// checkTorvaneSubunits. It also raises the first-reply flag, so the next main page reply may write
// the alerts that are taken only once.
void GameMarkData::init(const json& items, const json& combiners) {
  TablePtr table = ctx_.config.getConfigTable("combiner");
  if (table && table->is_object()) {
    for (auto it = table->begin(); it != table->end(); ++it) {
      if (combiners.is_object() && combiners.contains(it.key())) continue;
      json entry = json::object();
      if (const json* members = find(*it, "num_id"); members && members->is_array()) {
        for (const json& m : *members) {
          if (!m.is_array() || m.size() < 2) continue;
          const std::string piece = gd::text(m[1]);
          const json* stacks = items.is_object() ? find(items, piece) : nullptr;
          // A piece the player does not hold is stored as [0], so that its first arrival later
          // shows up as a rise from zero.
          entry[piece] = stacks ? *stacks : json::array({0});
        }
      }
      pieces_[it.key()] = std::move(entry);
    }
  }
  firstMainPage_ = true;
  markRongLian();
}

void GameMarkData::markData(std::string_view kind, const json& record, const Id& id) {
  if (!id) return;
  if (kind == "card") markNewCard(id.str(), record);
  if (kind == "equip") markNewEquip(id.str(), record);
}

void GameMarkData::markNewCard(const std::string& id, const json& record) {
  const json* row = gd::row(ctx_.config.getConfigTable("character_detail"), field(record, "c_id"));
  // Quality comes from the config row, so a record with an unknown `c_id` marks nothing. Quality 3
  // is passed over and quality 4 is marked. Indexing creates the "card" set on the first mark, as
  // "pack" starts empty.
  if (row && gd::numField(*row, "quality") >= 4) data_["pack"]["card"][id] = 1;
}

void GameMarkData::markNewEquip(const std::string& id, const json& record) {
  const json* row = gd::row(ctx_.config.getConfigTable("equip"), field(record, "c_id"));
  if (row && gd::numField(*row, "quality") >= 4) data_["pack"]["equip"][id] = 1;
}

// With an id, only that entry leaves the set; without one the whole set is emptied. A set that was
// not created yet needs no work.
void GameMarkData::unMarkData(std::string_view kind, const Id& id) {
  json* pack = gd::member(data_, "pack");
  json* set = pack ? gd::member(*pack, kind) : nullptr;
  if (!set) return;
  if (!id) {
    *set = json::object();
  } else if (set->is_object()) {
    set->erase(id.str());
  }
}

void GameMarkData::markRongLian() {
  if (!ctx_.game_data) return;
  auto [cards2, cards3] = ctx_.game_data->getRongLianCardsCount();
  auto [equips2, equips3] = ctx_.game_data->getRongLianEquipsCount();
  json& ronglian = data_["ronglian"];
  if (!ronglian.is_object()) ronglian = json::object();
  // The two counts are tested separately and must exceed 10: counts of 10 and 10 set nothing, 11
  // and 0 set the flag. This method only sets flags; they go out through clearTipsStatus or
  // updateTipsStatus.
  if (cards2 > 10 || cards3 > 10) ronglian["card"] = true;
  if (equips2 > 10 || equips3 > 10) ronglian["equip"] = true;
}

// A null sub key asks about the kind as a whole, which is lit when any element counts. With pack
// holding an empty "card" set and an "equip" set with one id, the whole kind and "equip" give true
// and "card" gives false.
bool GameMarkData::getTipsStatus(std::string_view kind, const json& sub) const {
  const json* entry = find(data_, kind);
  if (!entry) return false;
  if (sub.is_null()) {
    if (entry->is_object() || entry->is_array()) {
      for (const json& element : *entry) {
        if (counts(element)) return true;
      }
      return false;
    }
    return counts(*entry);
  }
  std::optional<std::string> key = subKey(sub);
  const json* element = key ? find(*entry, *key) : nullptr;
  return element && counts(*element);
}

void GameMarkData::updateTipsStatus(std::string_view kind, const json& sub,
                                    std::optional<json> value) {
  if (kind.empty()) return;
  if (singleValueKind(kind)) {
    if (value && !value->is_null()) {
      data_[std::string(kind)] = std::move(*value);
    } else {
      data_.erase(std::string(kind));
    }
    return;
  }
  json* entry = gd::member(data_, kind);
  std::optional<std::string> key = subKey(sub);
  // An unknown kind is ignored here, not created, unlike the single-value kinds above.
  if (!entry || !entry->is_object() || !key) return;
  json* element = gd::member(*entry, *key);
  // When the element is itself a set, the value names the member to take out: kind "pack", sub
  // "card", value 77 removes card 77 from the new cards. Without a value the set stays as it is.
  if (element && element->is_object()) {
    if (value) {
      if (auto member = subKey(*value)) element->erase(*member);
    }
    return;
  }
  if (value && !value->is_null()) {
    (*entry)[*key] = std::move(*value);
  } else {
    entry->erase(*key);
  }
}

void GameMarkData::clearTipsStatus(std::string_view kind, const json& sub) {
  if (kind.empty()) return;
  json* entry = gd::member(data_, kind);
  if (sub.is_null()) {
    // A table is replaced by an empty table, not by 0, so that later updates by sub key still find
    // one to write into. Plain values, and kinds not present, become 0, which does not count.
    if (entry && (entry->is_object() || entry->is_array())) {
      *entry = json::object();
    } else {
      data_[std::string(kind)] = 0;
    }
    return;
  }
  std::optional<std::string> key = subKey(sub);
  if (entry && entry->is_object() && key) entry->erase(*key);
}

void GameMarkData::checkMainPageInfo() {
  std::optional<std::string> url = playerStateUrl(ctx_, "main_page");
  if (!url || !ctx_.network) {
    cclog("main_page has no URL or no request layer; the red dots stay as they are");
    return;
  }
  // The request does not keep the store alive: if it is gone when the reply arrives, the callback
  // does nothing. This needs the store to be owned by a shared pointer, or the weak pointer is
  // empty from the start.
  std::weak_ptr<GameMarkData> weak = weak_from_this();
  ctx_.network->sendHttpRequest(
      [weak](const std::string&, const host::util_json& reply, int code, const std::string&,
             const std::string&) {
        auto self = weak.lock();
        // A failed request or an empty reply leaves the dots, the stored page and the purchase
        // counts as they were.
        if (!self || code != kNetOk || !reply) return;
        self->onMainPageReply(reply.value());
      },
      *url, "GET", json(), "main_page", kLoadingNone, false);
}

void GameMarkData::onMainPageReply(const json& root) {
  const json* data = find(root, "data");
  if (!data) return;
  mainPage_ = *data;
  handleMainPageData(*mainPage_);
  handleBuyCountInfo(field(*mainPage_, "shop_record"));
  // The listener is told last, so the dots and purchase counts it may read already match this
  // page.
  if (auto listener = listener_.lock()) listener->updateDataByMainPage(*mainPage_);
}

// An alert that is missing or false leaves its dot unchanged, so a reply can put a dot out only by
// sending a value that does not count, such as 0.
void GameMarkData::handleMainPageData(const json& data) {
  const json* alerts = find(data, "alerts");
  if (alerts && alerts->is_object()) {
    // Present means: the key exists with any value but false (0 is present and writes 0).
    auto present = [alerts](std::string_view key) -> const json* {
      const json* v = find(*alerts, key);
      return v && !(v->is_boolean() && !v->get<bool>()) ? v : nullptr;
    };
    auto write = [this](std::string_view kind, std::string_view sub, const json& value) {
      json& entry = data_[std::string(kind)];
      // Writing a key into a plain number would throw, so an entry that is not a table is replaced
      // by an empty one first.
      if (!entry.is_object()) entry = json::object();
      entry[std::string(sub)] = value;
    };
    if (const json* v = present("rank_down")) data_["arena"] = *v;
    if (const json* v = present("free_card_gacha")) write("gacha", "card", *v);
    if (const json* v = present("free_equip_gacha")) write("gacha", "equip", *v);
    if (const json* v = present("reward_daily")) write("task", "102", *v);
    if (const json* v = present("server_daily_award_status")) write("reward", "101", *v);
    if (const json* v = present("reward_enegy")) write("reward", "104", *v);
    if (const json* ids = present("reward_once"); ids && ids->is_array()) {
      for (const json& id : *ids) {
        const double n = gd::num(id);
        // The id's range picks the dot: 1005 lights reward "102", 2300 reward "103" and 3001 task
        // "101". The id itself is stored as the value; a later id of the same range overwrites it,
        // and one is enough to light the dot.
        if (n >= 1000 && n < 2000) write("reward", "102", id);
        else if (n >= 2000 && n < 3000) write("reward", "103", id);
        else if (n > 3000) write("task", "101", id);
      }
    }
    if (const json* v = present("daily_award")) write("daily_sign", "101", *v);
    if (const json* v = present("coin_status")) write("daily_sign", "102", *v);
    if (const json* v = present("notify")) data_["email"] = *v;
    if (const json* v = present("friend_action_point")) write("friend", "action", *v);
    if (const json* v = present("friend_apply")) write("friend", "apply", *v);
    // Later replies skip these two, so a dot that has been cleared since does not come back with
    // the next main page.
    if (firstMainPage_) {
      if (const json* ids = present("active_show"); ids && ids->is_array()) {
        for (const json& id : *ids) write("active_show", gd::text(id), true);
      }
      if (const json* v = present("expedition_can_reset")) data_["zhengzhan"] = *v;
    }
  }
  // Dropped even when the reply carried no alerts; only init raises it again.
  firstMainPage_ = false;
}

std::pair<json, json> GameMarkData::checkTorvaneSubunits(const json& items) const {
  json changed = json::object();
  for (auto c = pieces_.begin(); c != pieces_.end(); ++c) {
    for (auto p = c->begin(); p != c->end(); ++p) {
      const json* now = items.is_object() ? find(items, p.key()) : nullptr;
      if (!now) continue;
      const double before = p->is_array() && !p->empty() ? gd::num((*p)[0]) : 0;
      const double current = now->is_array() && !now->empty() ? gd::num((*now)[0]) : 0;
      // Only a rise from zero is reported: [0] to [2] is, [1] to [3] is not. The baseline does not
      // move here, so the same piece is reported again until refreshTorvaneSubunits has run.
      if (before == 0 && current > before) changed[c.key()][p.key()] = *now;
    }
  }
  return {std::move(changed), pieces_};
}

void GameMarkData::refreshTorvaneSubunits(const json& items) {
  if (!items.is_object()) return;
  for (auto& entry : pieces_) {
    for (auto p = entry.begin(); p != entry.end(); ++p) {
      // Overwrites the counts of pieces already in the baseline and adds none. A piece missing
      // from the items keeps its old count.
      if (const json* now = find(items, p.key())) *p = *now;
    }
  }
}

void GameMarkData::handleBuyCountInfo(const json& record) {
  if (!record.is_object()) return;
  if (!boughtInfo_) boughtInfo_ = json::object();
  // Merges key by key: a shop row missing from this record keeps the count an earlier reply gave
  // it.
  for (auto it = record.begin(); it != record.end(); ++it) (*boughtInfo_)[it.key()] = *it;
}

}  // namespace game
