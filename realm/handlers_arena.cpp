// The arena and the rankings on the game server.
//
// Arena state per player (player.data["arena"]): `rank`, `point`, the challenges left today
// (10 a day, counted on the realm's day), and the two award deadlines on the realm's clock (the
// daily one at the day's end, the periodic one every 7200 s; each period that passes adds the
// rank's `per_point` of config `arena_award` to the points).
//  - `arena.index`: the standing, the award times, the player's own team (the battle's
//    attacker, from the sample line-up) and five opponents drawn with the world's seeded
//    generator among the ranks just above the player's (below it for the top five), each with
//    a team of its own (cards keyed by id with `pos` 0 to 8 and `attrs`, combiners).
//  - `arena.battle` (answered in handlers_battle_results.cpp through arena_battle_done): refused
//    for a rank the last index did not offer, with no challenges left or fuel below 2; else a
//    challenge counts, fuel falls by 2, and a win over a better rank takes that rank. The offer
//    stays while the player's rank stands (a later index shows the same opponents).
//  - `arena.top` {page}: the ranking of 45 in pages of 20, 20 and 5 (the sample player in his
//    place; some guilds empty); later pages are empty.
//  - `user.info` {uid}: the line-up of a ranked player, a board's player or the sample
//    player (cards with `img`, `quality`, `level`, `name`, `attrs`; alignment and assistants
//    with "-1", "0" and card ids); an unknown uid is refused.
//  - `rank.top_rank` {sort, page}: the eight boards (90, 15, 40, 20, 7, 12, 25 and 3 rows, the
//    player on each: on the combat board at the place its combat value earns among the others'
//    falling figures, elsewhere third) in pages of 20, with the player's `like_times` today.
//  - `rank.open_like` {rank_key, sort}: 10 likes a day, the eleventh refused, and one like a day
//    of a row (its like mark shows); each grants a little money and an item through the reply's
//    deltas.
// Numbers the client sends are read by the request number rule; a bad page or an unknown sort is
// refused.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/request/params.h"
#include "realm/rules/combat.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr int kRanked = 45;
constexpr int kPage = 20;
constexpr double kDay = 86400;
constexpr double kPeriod = 7200;
constexpr int kChallenges = 10;
constexpr int kLikes = 10;
constexpr int kOpponents = 5;
constexpr int kFirstRankedUid = 20100;

const char* const kNames[] = {"钢铁之心", "雷霆战将", "星际游侠", "暗影猎手", "烈焰骑士", "寒冰机甲", "风暴之眼",
                              "破晓先锋", "银翼守卫", "深空舰长", "赤焰狂徒", "幽蓝幻影", "重装堡垒", "疾风刃"};
const char* const kGuilds[] = {"铁血联盟", "", "星辰公会", "机甲之魂", "", "破晓军团"};
// The kinds an opponent's line-up is made of (character_detail ids).
const int kKinds[] = {1011, 1020, 1030, 1041, 1050, 1060, 1070, 1080, 1090, 1100, 1110, 1120};

double now_seconds(const Player& player) {
  if (auto it = player.data.find("realm_clock"); it != player.data.end() && it->is_number()) return it->get<double>();
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

const std::string& uid_of(Player& player) {
  static const std::string none;
  const json& v = field(user_status(player), "uid");
  return v.is_string() ? v.get_ref<const std::string&>() : none;
}

// The record, rolled to the current day and period.
json& arena_of(const Request& request, Player& player) {
  json& a = player.data["arena"];
  const double now = now_seconds(player);
  if (!a.is_object()) {
    a = {{"rank", 30}, {"point", 1200}, {"times", kChallenges}, {"day", std::floor(now / kDay)},
         {"daily_at", (std::floor(now / kDay) + 1) * kDay}, {"award_at", (std::floor(now / kPeriod) + 1) * kPeriod}};
  }
  if (const double day = std::floor(now / kDay); number(a["day"]) != day) {
    a["day"] = day;
    a["times"] = kChallenges;
    a["likes"] = 0;
    a["liked"] = json::array();  // the like marks are the day's
  }
  while (number(a["daily_at"]) <= now) a["daily_at"] = number(a["daily_at"]) + kDay;
  const json* row = nullptr;
  for (const auto& r : config(request, "arena_award")) {
    if (number(field(r, "start_rank")) <= number(a["rank"]) && number(a["rank"]) <= number(field(r, "end_rank"))) {
      row = &r;
      break;
    }
  }
  while (number(a["award_at"]) <= now) {
    a["award_at"] = number(a["award_at"]) + kPeriod;
    if (row) a["point"] = number(a["point"]) + number(field(*row, "per_point"));
  }
  return a;
}

// A ranked player other than the sample player: name, guild, portrait and combat by rank.
json ranked_entry(int rank) {
  const int n = rank - 1;
  return {{"uid", std::to_string(kFirstRankedUid + rank)},
          {"rank", rank},
          {"name", std::string(kNames[n % std::size(kNames)]) + std::to_string(rank)},
          {"guild_name", kGuilds[n % std::size(kGuilds)]},
          {"combat", 60000 - rank * 900},
          {"head_icon", 1 + n % 5},
          {"level", 40 - rank / 3}};
}

json own_entry(Player& player, double rank) {
  const json& us = user_status(player);
  return {{"uid", uid_of(player)},       {"rank", rank}, {"name", field(us, "show_name")},
          {"guild_name", ""},            {"combat", field(us, "combat")},
          {"head_icon", field(us, "head_icon")}, {"level", field(us, "level")}};
}

json entry_at(const Request& request, Player& player, int rank) {
  if (number(arena_of(request, player)["rank"]) == rank) return own_entry(player, rank);
  return ranked_entry(rank);
}

// The line-up of a synthetic player: six cards at positions 0 to 5 (and one reserve), its
// strength a share of the sample player's so that the sample fights stay winnable.
json opponent_team(const Request& request, Player& player, int rank) {
  const json mine = battle_attacker(request, player);
  const json& cards = field(mine, "cards");
  json team = json::object();
  int pos = 0;
  const double share = 0.35 + 0.01 * std::max(0, 45 - rank) / 5.0;
  for (const auto& [id, card] : cards.items()) {
    if (pos > 6) break;
    json rec = card;
    for (auto& [key, value] : rec["attrs"].items())
      if (key == "hp" || key == "atk" || key == "pdef" || key == "mdef") value = std::round(number(value) * share);
    rec["pos"] = pos;
    rec["id"] = "arena-" + std::to_string(rank) + "-" + std::to_string(pos);
    team[rec["id"].get<std::string>()] = rec;
    ++pos;
  }
  return {{"cards", team},
          {"combiner",
           {{"combiner_in_use", {"1"}},
            {"combiner", {{"1", {{"attrs", {{"atk", 600}, {"speed", 100}, {"hp", 12000}}}, {"skill", {9001, 9002}}}}}}}}};
}

Reply arena_index(const Request& request, Player& player) {
  json& a = arena_of(request, player);
  const int rank = record_numbers::whole_int(a["rank"]);
  const double now = now_seconds(player);
  // Five distinct ranks just above the player's, or below it near the top. They stay offered
  // (the battle takes only these) until the player's rank moves, so a later index (the points
  // countdown asks again) shows the same opponents.
  std::vector<int> pool;
  const json& offer = field(a, "offer");
  if (number(field(offer, "rank")) == rank && field(offer, "ranks").is_array()) {
    for (const json& r : offer["ranks"]) pool.push_back(record_numbers::whole_int(r));
  } else {
    for (int r = std::max(1, rank - 15); r < rank; ++r) pool.push_back(r);
    for (int r = rank + 1; static_cast<int>(pool.size()) < kOpponents * 2 && r <= rank + 15; ++r) pool.push_back(r);
    std::shuffle(pool.begin(), pool.end(), request.world->rng);
    pool.resize(std::min<size_t>(pool.size(), kOpponents));
    std::sort(pool.begin(), pool.end());
    a["offer"] = {{"rank", rank}, {"ranks", pool}};
  }
  json opponents = json::array();
  for (int r : pool) {
    json entry = ranked_entry(r);
    entry["attacker"] = opponent_team(request, player, r);
    opponents.push_back(std::move(entry));
  }
  json data = {{"combat", field(user_status(player), "combat")},
               {"point", a["point"]},
               {"rank", rank},
               {"daily_award_expire", number(a["daily_at"]) - now},
               {"award_expire", number(a["award_at"]) - now},
               {"can_battle_times", a["times"]},
               {"front_user", opponents},
               {"log", json::array()},
               {"attacker", battle_attacker(request, player)}};
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = user_status(player);
  return reply;
}

// The request's page by the request number rule, or its refusal.
std::optional<int> page_of(const Request& request, std::optional<Reply>* refusal) {
  request_params::Numbers n(request);
  const long long page = n.whole("page", 0, 1000);
  *refusal = n.refusal();
  if (*refusal) return std::nullopt;
  return static_cast<int>(page);
}

Reply arena_top(const Request& request, Player& player) {
  std::optional<Reply> refused;
  const std::optional<int> page = page_of(request, &refused);
  if (!page) return *refused;
  json top = json::array();
  for (int r = *page * kPage + 1; r <= std::min(kRanked, (*page + 1) * kPage); ++r) top.push_back(entry_at(request, player, r));
  return Reply::ok({{"top", top}});
}

// ---- The leaderboards ----

struct BoardSize {
  const char* sort;
  int rows;
};
constexpr BoardSize kBoards[] = {{"combat", 90},     {"level", 15},      {"world_boss_hurt", 40}, {"combiner", 20},
                                 {"stage_star", 7},  {"money", 12},      {"legend_card", 25},     {"elite_card", 3}};
// The player's row on the boards other than the combat board.
constexpr int kOwnBoardPlace = 3;
// The combat board's other players: the i-th best shows kTopOtherCombat - i x kOtherCombatStep.
constexpr double kTopOtherCombat = 180000, kOtherCombatStep = 2000;

const BoardSize* board_of(const std::string& sort) {
  for (const BoardSize& b : kBoards)
    if (sort == b.sort) return &b;
  return nullptr;
}

std::string board_uid(int place) { return std::to_string(30000 + place); }

double other_combat(int other) { return kTopOtherCombat - other * kOtherCombatStep; }

// Where the player's own row stands: on the combat board the place its combat value earns among
// the others' figures (ahead of an equal one), on every other board kOwnBoardPlace.
int own_place(Player& player, const BoardSize& board) {
  if (std::string(board.sort) != "combat") return kOwnBoardPlace;
  const double own = number(field(user_status(player), "combat"));
  int place = 1;
  while (place < board.rows && other_combat(place) > own) ++place;
  return place;
}

// The row at a place: the player's own, or the other player that place falls to (numbered
// without the player's row, so each keeps its uid and figure wherever the player stands). Every
// row shows its player's own combat value.
json board_entry(Player& player, const BoardSize& board, int place) {
  const int own = own_place(player, board);
  json e;
  if (place == own) {
    e = own_entry(player, place);
  } else {
    const int other = place < own ? place : place - 1;
    e = ranked_entry(((other - 1) % kRanked) + 1);
    e["uid"] = board_uid(other);
    e["rank"] = place;
    if (std::string(board.sort) == "combat") e["combat"] = other_combat(other);
  }
  const std::string sort = board.sort;
  if (sort != "combat" && sort != "level") e["score"] = (board.rows - place + 1) * 1000;
  if (sort == "legend_card" || sort == "elite_card") e["config_id"] = kKinds[place % std::size(kKinds)];
  e["parise_flag"] = false;
  return e;
}

json& likes_of(const Request& request, Player& player) {
  json& a = arena_of(request, player);
  if (!a.contains("likes")) a["likes"] = 0;
  if (!a.contains("liked") || !a["liked"].is_array()) a["liked"] = json::array();
  return a;
}

Reply top_rank(const Request& request, Player& player) {
  const BoardSize* board = board_of(request.param("sort"));
  std::optional<Reply> refused;
  const std::optional<int> page = page_of(request, &refused);
  if (!page) return *refused;
  if (!board) return Reply::error("error_sort", "排行榜不存在");
  json& likes = likes_of(request, player);
  std::set<std::string> liked;
  for (const json& k : likes["liked"]) liked.insert(text(k));
  json top = json::array();
  for (int p = *page * kPage + 1; p <= std::min(board->rows, (*page + 1) * kPage); ++p) {
    json e = board_entry(player, *board, p);
    e["parise_flag"] = liked.count(std::string(board->sort) + ":" + text(e["uid"])) > 0;
    top.push_back(std::move(e));
  }
  return Reply::ok({{"top", top}, {"like_times", likes["likes"]}});
}

Reply open_like(const Request& request, Player& player) {
  const BoardSize* board = board_of(request.param("sort"));
  if (!board) return Reply::error("error_sort", "排行榜不存在");
  const std::string key = request.param("rank_key");
  bool found = false;
  for (int p = 1; p <= board->rows && !found; ++p) found = text(board_entry(player, *board, p)["uid"]) == key;
  if (!found) return Reply::error("error_rank_key", "玩家不在榜上");
  json& likes = likes_of(request, player);
  if (number(likes["likes"]) >= kLikes) return Reply::error("error_like_times", "今日点赞次数已用完");
  // A row liked today shows its like mark: a second like of it is refused.
  const std::string likedKey = std::string(board->sort) + ":" + key;
  for (const json& k : likes["liked"])
    if (text(k) == likedKey) return Reply::error("error_liked", "今日已点赞");
  likes["likes"] = number(likes["likes"]) + 1;
  likes["liked"].push_back(std::string(board->sort) + ":" + key);
  Grant grant;
  grant.money(player, 500);
  grant.delta.merge(add_items(player, "101", 1));
  grant.bundle["item"] = json::array({"101"});
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

// ---- A player's line-up ----

json card_view(const Request& request, const std::string& cid, const json& level, const json& attrs) {
  const json& detail = field(config(request, "character_detail"), cid);
  const json& info = field(config(request, "character_info"), text(field(detail, "character_id")));
  return {{"img", field(detail, "img")}, {"quality", field(detail, "quality")}, {"level", level},
          {"name", field(info, "name")}, {"attrs", attrs}};
}

json own_lineup(const Request& request, Player& player) {
  const json& open = player_state(player);
  json cards = json::object();
  for (const char* list : {"alignment", "assistant"}) {
    for (const json& idv : field(open, list)) {
      const std::string id = text(idv);
      const json& card = field(field(open, "cards"), id);
      if (!card.is_object()) continue;
      // The attributes the client's own card pop shows for it, in whole numbers.
      cards[id] = card_view(request, text(field(card, "c_id")), field(card, "level"),
                            shown_card_attrs(player, request.configs, id));
    }
  }
  const json& us = user_status(player);
  return {{"user", {{"head_icon", field(us, "head_icon")}, {"name", field(us, "show_name")}}},
          {"cards", cards},
          {"alignment", field(open, "alignment")},
          {"assistant", field(open, "assistant")}};
}

// A synthetic player's line-up: six cards, two open slots and a locked one; assistants on
// every other uid.
json other_lineup(const Request& request, const json& entry, int seed) {
  json cards = json::object();
  json alignment = json::array();
  json assistant = json::array();
  for (int i = 0; i < 9; ++i) {
    if (i < 6) {
      const std::string id = "u" + text(entry["uid"]) + "-" + std::to_string(i);
      const int cid = kKinds[(seed + i) % std::size(kKinds)];
      const double base = 2000 + 50 * ((seed + i) % 7);
      cards[id] = card_view(request, std::to_string(cid), 20 + i,
                            {{"hp", base * 5},
                             {"atk", std::floor(base / 4)},
                             {"pdef", std::floor(base / 8)},
                             {"mdef", std::floor(base / 9)},
                             {"speed", 90 + i}});
      alignment.push_back(id);
    } else {
      alignment.push_back(i == 8 ? "-1" : "0");
    }
  }
  for (int i = 0; i < 9; ++i) {
    if (i == 1 && seed % 2 == 0) {
      const std::string id = "u" + text(entry["uid"]) + "-a";
      cards[id] = card_view(request, std::to_string(kKinds[(seed + 7) % std::size(kKinds)]), 18,
                            {{"hp", 7000}, {"atk", 480}, {"pdef", 210}, {"mdef", 190}, {"speed", 97}});
      assistant.push_back(id);
    } else {
      assistant.push_back(i < 3 ? "0" : "-1");
    }
  }
  return {{"user", {{"head_icon", entry["head_icon"]}, {"name", entry["name"]}}},
          {"cards", cards},
          {"alignment", alignment},
          {"assistant", assistant}};
}

Reply user_info(const Request& request, Player& player) {
  const std::string uid = request.param("uid");
  if (!uid.empty() && uid == uid_of(player)) return Reply::ok(own_lineup(request, player));
  const std::optional<long long> n = request_params::whole_text(uid, 1, 999999999999LL);
  if (n && *n > kFirstRankedUid && *n <= kFirstRankedUid + kRanked)
    return Reply::ok(other_lineup(request, ranked_entry(static_cast<int>(*n - kFirstRankedUid)), static_cast<int>(*n)));
  if (n && *n > 30000 && *n <= 30000 + 90) {
    json entry = ranked_entry(static_cast<int>((*n - 30001) % kRanked) + 1);
    entry["uid"] = uid;
    return Reply::ok(other_lineup(request, entry, static_cast<int>(*n)));
  }
  return Reply::error("error_uid", "玩家不存在");
}

}  // namespace

json arena_battle_done(const Request& request, Player& player, bool won, std::string* refusal) {
  request_params::Numbers n(request);
  const long long target = n.whole("rank", 1, kRanked);
  if (n.refusal()) {
    if (refusal) *refusal = n.refusal()->msg;
    return nullptr;
  }
  json& a = arena_of(request, player);
  json& us = user_status(player);
  bool offered = false;
  for (const json& r : field(field(a, "offer"), "ranks")) offered = offered || number(r) == static_cast<double>(target);
  if (!offered) {
    if (refusal) *refusal = "对手不存在";
    return nullptr;
  }
  if (number(a["times"]) <= 0) {
    if (refusal) *refusal = "当天挑战次数已经使用完";
    return nullptr;
  }
  if (number(field(us, "cmdr_energy")) < 2) {
    if (refusal) *refusal = "燃料不足";
    return nullptr;
  }
  a["times"] = number(a["times"]) - 1;
  us["cmdr_energy"] = number(field(us, "cmdr_energy")) - 2;
  if (won && target < number(a["rank"])) a["rank"] = target;
  return {{"cur_rank", a["rank"]}, {"can_battle_times", a["times"]}};
}

void arena_test_set(Player& player, const json& values) {
  const Request none;
  const double now = now_seconds(player);
  // The record is made with its defaults first; the values replace parts of it.
  json& record = arena_of(none, player);
  if (values.contains("cmdr_energy")) user_status(player)["cmdr_energy"] = values["cmdr_energy"];
  if (values.contains("can_battle_times")) record["times"] = values["can_battle_times"];
  if (values.contains("award_expire")) record["award_at"] = now + number(values["award_expire"]);
  if (values.contains("daily_award_expire")) record["daily_at"] = now + number(values["daily_award_expire"]);
  if (values.contains("rank")) record["rank"] = values["rank"];
}

HandlerTable arena_handlers() {
  return {
      {"arena.index", arena_index},
      {"arena.top", arena_top},
      {"user.info", user_info},
      {"rank.top_rank", top_rank},
      {"rank.open_like", open_like},
  };
}

}  // namespace realm
