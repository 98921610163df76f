/*
 * Maps a request key to a server and path through four constant tables, then builds the full URL
 * from that server's base address, the path and a shared query string. getUrlForKey is the main
 * route: it looks the key up, picks the base and appends the player, client and device parameters.
 * getNationWarForKey sends game-server keys to another base with the token alone. The table paths
 * begin with '/' and already contain '?', so bases are joined directly and further parameters
 * start with '&'. The device record is read on first need and then kept, while token and version
 * are read again for each URL.
 */
#include "game/game_url_config.h"

#include <array>
#include <unordered_map>

#include "engine/platform/loose.h"
#include "engine/platform/settings.h"
#include "game/context.h"
#include "game/game_version_config.h"
#include "game/shared/debug.h"
#include "host/base/url_encoding.h"
#include "host/base/util_system.h"

namespace game {

namespace {

// The game server. The first thirteen rows are the server's fixed contract; the others follow
// the same form, "/api/?method=" + module + "." + action, one method per key.
constexpr std::array kGameUrl = std::to_array<UrlRow>({
    {"cards_open", "/api/?method=cards.open"},
    {"chapter_info", "/api/?method=forward.get_record"},
    {"battle_start", "/api/?method=forward.pre_forward"},
    {"battle_end", "/api/?method=forward.forward"},
    {"card_level_up", "/api/?method=cards.level_up"},
    {"card_star_up", "/api/?method=cards.star_up"},
    {"card_step_up", "/api/?method=cards.step_up"},
    {"card_quality_up", "/api/?method=cards.quality_up"},
    {"card_set_alignment", "/api/?method=cards.set_alignment"},
    {"card_set_assistant", "/api/?method=cards.set_assistant"},
    {"combiner_synthesis_combiner", "/api/?method=combiner.synthesis_combiner"},
    {"combiner_set_combiner", "/api/?method=combiner.set_combiner"},
    {"combiner_engulf", "/api/?method=combiner.engulf"},

    {"active_buy", "/api/?method=active.buy"},
    {"active_index", "/api/?method=active.index"},
    {"active_mission", "/api/?method=active.mission"},
    {"activity_battle", "/api/?method=activity.battle"},
    {"activity_battle_end", "/api/?method=activity.battle_end"},
    {"activity_world_boss", "/api/?method=activity.world_boss"},
    {"activity_world_boss_fight", "/api/?method=activity.world_boss_fight"},
    {"activity_world_boss_perfight", "/api/?method=activity.world_boss_perfight"},
    {"activity_world_boss_relive", "/api/?method=activity.world_boss_relive"},
    {"arena_battle", "/api/?method=arena.battle"},
    {"arena_index", "/api/?method=arena.index"},
    {"arena_top", "/api/?method=arena.top"},
    {"buy_point", "/api/?method=user.buy_point"},
    {"cards_active_assistant", "/api/?method=cards.active_assistant"},
    {"cards_active_leader", "/api/?method=cards.active_leader"},
    {"cards_auto_level_up", "/api/?method=cards.auto_level_up"},
    {"cards_change_leader", "/api/?method=cards.change_leader"},
    {"cards_leader_evolution", "/api/?method=cards.leader_evolution"},
    {"cards_merge", "/api/?method=cards.merge"},
    {"cards_reborn", "/api/?method=cards.reborn"},
    {"cards_sell", "/api/?method=cards.sell"},
    {"cards_strengthen", "/api/?method=cards.strengthen"},
    {"code_index", "/api/?method=code.index"},
    {"code_use_code", "/api/?method=code.use_code"},
    {"combiner_leaguer_step_up", "/api/?method=combiner.leaguer_step_up"},
    {"combiner_quality_up", "/api/?method=combiner.quality_up"},
    {"commander_index", "/api/?method=commander.index"},
    {"commander_protect", "/api/?method=commander.protect"},
    {"commander_rob", "/api/?method=commander.rob"},
    {"commander_search", "/api/?method=commander.search"},
    {"commander_synthesis", "/api/?method=commander.synthesis"},
    {"daily_award_all_reward", "/api/?method=daily_award.all_reward"},
    {"equip_auto_level_up", "/api/?method=equip.auto_level_up"},
    {"equip_auto_put_on", "/api/?method=equip.auto_put_on"},
    {"equip_gacha_get_all_gacha", "/api/?method=equip_gacha.get_all_gacha"},
    {"equip_gacha_get_gacha", "/api/?method=equip_gacha.get_gacha"},
    {"equip_level_up", "/api/?method=equip.level_up"},
    {"equip_mix", "/api/?method=equip.mix"},
    {"equip_put_off", "/api/?method=equip.put_off"},
    {"equip_put_on", "/api/?method=equip.put_on"},
    {"equip_reborn", "/api/?method=equip.reborn"},
    {"equip_sell", "/api/?method=equip.sell"},
    {"equip_step_up", "/api/?method=equip.step_up"},
    {"expedition_battle", "/api/?method=expedition.battle"},
    {"expedition_complete", "/api/?method=expedition.complete"},
    {"expedition_index", "/api/?method=expedition.index"},
    {"expedition_reset", "/api/?method=expedition.reset"},
    {"forward_sweep", "/api/?method=forward.sweep"},
    {"friend_apply_friend", "/api/?method=friend.apply_friend"},
    {"friend_friends", "/api/?method=friend.friends"},
    {"friend_messages", "/api/?method=friend.messages"},
    {"friend_read_message", "/api/?method=friend.read_message"},
    {"friend_recommend", "/api/?method=friend.recommend"},
    {"friend_remove_friend", "/api/?method=friend.remove_friend"},
    {"friend_search", "/api/?method=friend.search"},
    {"friend_send_gift", "/api/?method=friend.send_gift"},
    {"friend_send_gift_toall", "/api/?method=friend.send_gift_toall"},
    {"gacha_get_all_gacha", "/api/?method=gacha.get_all_gacha"},
    {"gacha_get_gacha", "/api/?method=gacha.get_gacha"},
    {"get_coin_award", "/api/?method=reward.get_coin_award"},
    {"get_daily_reward", "/api/?method=reward.get_daily_reward"},
    {"get_gift_award", "/api/?method=reward.get_gift_award"},
    {"get_server_daily_award", "/api/?method=server_daily_award.get_award"},
    {"gift_award", "/api/?method=reward.gift_award"},
    {"guild_all", "/api/?method=guild.all"},
    {"guild_create", "/api/?method=guild.create"},
    {"guild_one", "/api/?method=guild.one"},
    {"guild_quit", "/api/?method=guild.quit"},
    {"item_exchange", "/api/?method=item.exchange"},
    {"item_sell", "/api/?method=item.sell"},
    {"item_use", "/api/?method=item.use"},
    {"item_view", "/api/?method=item.view"},
    {"main_page", "/api/?method=user.main_page"},
    {"misson_reward", "/api/?method=mission.reward"},
    {"notify_messages", "/api/?method=notify.messages"},
    {"notify_read", "/api/?method=notify.read"},
    {"open_like", "/api/?method=rank.open_like"},
    {"receive_clear_sweep", "/api/?method=forward.receive_clear_sweep"},
    {"receive_reward", "/api/?method=mission.receive_reward"},
    {"reward_daily_award", "/api/?method=reward.daily_award"},
    {"reward_index", "/api/?method=reward.index"},
    {"reward_once_award", "/api/?method=reward.once_award"},
    {"reward_once_index", "/api/?method=reward.once_index"},
    {"server_daily_award_index", "/api/?method=server_daily_award.index"},
    {"shop_open_pvp_shop", "/api/?method=shop.open_pvp_shop"},
    {"shop_open_stochastic_shop", "/api/?method=shop.open_stochastic_shop"},
    {"shop_pvp_shop_buy", "/api/?method=shop.pvp_shop_buy"},
    {"shop_refresh_pvp_shop", "/api/?method=shop.refresh_pvp_shop"},
    {"shop_refresh_stochastic_shop", "/api/?method=shop.refresh_stochastic_shop"},
    {"shop_shop_buy", "/api/?method=shop.shop_buy"},
    {"shop_shop_open", "/api/?method=shop.shop_open"},
    {"shop_stochastic_shop_buy", "/api/?method=shop.stochastic_shop_buy"},
    {"strengthen", "/api/?method=strengthen.strengthen"},
    {"strengthen_confirm", "/api/?method=strengthen.confirm"},
    {"strengthen_index", "/api/?method=strengthen.index"},
    {"top_rank", "/api/?method=rank.top_rank"},
    {"user_active_head", "/api/?method=user.active_head"},
    {"user_get_head_status", "/api/?method=user.get_head_status"},
    {"user_guide", "/api/?method=user.guide"},
    {"user_info", "/api/?method=user.info"},
    {"user_npc_info", "/api/?method=user.npc_info"},
    {"user_rename", "/api/?method=user.rename"},
    {"user_set_head", "/api/?method=user.set_head"},
    {"world_reward", "/api/?method=forward.world_reward"},
});

// Rows carry no server of their own; routes() ties this whole table to the master server, whatever
// the path's first part is. For example, all_config leads to MASTER_URL +
// "/config/?method=all_config".
constexpr std::array kLoginUrl = std::to_array<UrlRow>({
    {"clear_user", "/login/?method=clear_user"},
    {"get_server_list", "/login/?method=get_user_server_list"},
    {"register_user", "/login/?method=register"},
    {"login_user", "/login/?method=login"},
    {"create_user", "/login/?method=new_user"},
    {"loading_for_test", "/login/?method=loading_for_test"},
    {"all_config", "/config/?method=all_config"},
    {"get_vivo_order_id", "/pay/?method=get_vivo_order"},
    {"get_query_order", "/pay/?method=query_vivo_order"},
    {"get_jinli_order", "/pay/?method=get_jinli_order"},
    {"get_user_id", "/login/?method=platform_access"},
    {"pay_respon_url", "/pay/?method=get_notify_urls"},
});

// Keys for the one server whose base address is optional: getUrlForKey gives nothing for them
// until dataosha_url is set.
constexpr std::array kDataoshaUrl = std::to_array<UrlRow>({
    {"battle_royale_join_game", "/?method=join_game"},
    {"battle_royale_attack", "/?method=attack"},
    {"battle_royale_start", "/?method=start"},
});

// get_single_rank stands twice in the table as given; one row serves.
constexpr std::array kWorldWar = std::to_array<UrlRow>({
    {"city_info", "/api/?method=city_info"},
    {"get_single_reward", "/?method=get_single_reward"},
    {"get_citynum_reward", "/?method=get_citynum_reward"},
    {"get_citynum_data", "/?method=get_citynum_data"},
    {"get_feats", "/?method=get_feats"},
    {"get_city_reward", "/?method=get_city_reward"},
    {"get_single_rank", "/?method=get_single_rank"},
    {"get_official_reward", "/?method=get_official_reward"},
    {"closetimer", "/?method=assist"},
    {"assist", "/?method=assist"},
    {"get_arena_rank", "/?method=get_arena_rank"},
    {"get_city_win", "/?method=get_city_win"},
    {"challenge", "/?method=challenge"},
    {"watch_log", "/?method=watch_log"},
    {"retreat", "/?method=retreat"},
    {"assault", "/?method=assault"},
    {"whole_stop", "/?method=stop"},
    {"whole_map", "/?method=whole_map"},
    {"set_camp", "/api/?method=user.set_camp"},
    {"get_camp", "/api/?method=user.get_camp_num"},
    {"nation_go", "/?method=go"},
    {"nation_task", "/?method=get_country_task"},
    {"get_task_reward", "/?method=get_task_reward"},
    {"get_city_rank", "/?method=get_city_rank"},
});

using Route = std::pair<UrlServer, std::string_view>;

// Every key once, with the server of the first table that holds it. Built on first use from
// the constant tables above and never changed.
const std::unordered_map<std::string_view, Route>& routes() {
  // Built once, by the first caller, and never deleted, so the map stays usable even while other
  // static objects are being destroyed at exit. Keys and paths are views of the constant tables,
  // so no text is copied.
  static const auto* table = [] {
    auto* m = new std::unordered_map<std::string_view, Route>();
    auto add = [m](UrlServer server, std::span<const UrlRow> rows) {
      // try_emplace leaves an existing key alone, so the order of the add calls below decides
      // which server wins. Only keys have to be unique: closetimer and assist are two keys for the
      // same path.
      for (const UrlRow& row : rows) m->try_emplace(row.key, server, row.path);
    };
    // The game table has to stay first, because getNationWarForKey relies on a key from it being
    // routed to UrlServer::game.
    add(UrlServer::game, kGameUrl);
    add(UrlServer::master, kLoginUrl);
    add(UrlServer::battle_royale, kDataoshaUrl);
    add(UrlServer::nation_war, kWorldWar);
    return m;
  }();
  return *table;
}

// An empty value counts as not set, so a setting cannot be used to blank out a base address.
std::string setting(const engine::Settings& settings, std::string_view key,
                    std::string_view fallback) {
  std::string value = settings.getString(key);
  return value.empty() ? std::string(fallback) : value;
}

// A record field as text (numbers as the game prints them), or the fallback when absent.
std::string recordText(const nlohmann::json& record, std::string_view key,
                       std::string_view fallback) {
  // Only a field that yields no text takes the fallback. Unlike in setting above, an empty text
  // would be kept.
  std::optional<std::string> text = engine::loose::idText(engine::loose::field(record, key));
  return text ? *text : std::string(fallback);
}

// The separator goes in front of every pair but the first, so the result never starts or ends with
// '&': adding pt=a and then os=1 to an empty string gives "pt=a&os=1". Only the value is encoded;
// the name is written as it is and must already be fit for a URL.
void appendPair(std::string& out, std::string_view name, std::string_view value) {
  if (!out.empty()) out += '&';
  out += name;
  out += '=';
  out += host::urlEncoding(value);
}

}  // namespace

// These four spans view constant arrays that live as long as the program, so callers may keep
// them. They show the rows in table order, before routes() merges them.
std::span<const UrlRow> gameUrlTable() { return kGameUrl; }
std::span<const UrlRow> loginUrlTable() { return kLoginUrl; }
std::span<const UrlRow> dataoshaUrlTable() { return kDataoshaUrl; }
std::span<const UrlRow> worldWarTable() { return kWorldWar; }

// Stores the functions themselves, not their results: nothing is asked of the device until a URL
// needs it.
DeviceInfo DeviceInfo::host() {
  return DeviceInfo{host::util_system::getPlatformChannel, host::util_system::getTotalMemory};
}

// The settings are read here once, so later changes to them do not reach this object by
// themselves. The last two addresses share a default but have separate settings: setting only
// world_war_url leaves NATION_WAR_DEV_URL at the default.
GameUrl::GameUrl(const engine::Settings& settings, DeviceInfo device)
    : LOGIC_URL(setting(settings, "logic_url", kDefaultLogicUrl)),
      MASTER_URL(setting(settings, "master_url", kDefaultMasterUrl)),
      WORLD_WAR_URL(setting(settings, "world_war_url", kDefaultWorldWarUrl)),
      NATION_WAR_DEV_URL(setting(settings, "nation_war_dev_url", kDefaultWorldWarUrl)),
      device_(std::move(device)) {}

// Gives a copy of the route whose path still views the constant table, so it may be kept. An
// unknown key is an ordinary empty result and is not logged here; the callers do that.
std::optional<std::pair<UrlServer, std::string_view>> GameUrl::route(std::string_view key) {
  const auto& table = routes();
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// Fills BASEINFO_DIC on the first call and returns a reference into it. Callers can count on an
// object, possibly an empty one, and so can look up fields without checking its type.
const nlohmann::json& GameUrl::deviceRecord() {
  if (!BASEINFO_DIC) {
    nlohmann::json record = nlohmann::json::object();
    if (device_.platformChannel) {
      // With exceptions off, malformed text gives a discarded value instead of throwing. That
      // value, like valid JSON of another type such as "[1]", fails the object test, and the
      // record stays empty.
      nlohmann::json decoded =
          nlohmann::json::parse(device_.platformChannel(), nullptr, /*allow_exceptions=*/false);
      if (decoded.is_object()) record = std::move(decoded);
    }
    // Stored even when empty, so a failed read is not tried again on the next URL and the fallback
    // values stay in use.
    BASEINFO_DIC = std::move(record);
  }
  return *BASEINFO_DIC;
}

// Builds the parameters without a leading '&', which the caller adds. Not const, because the first
// call may fill the device record. Token and version are taken as they stand now, so a URL built
// before a new token arrives keeps the old one.
std::string GameUrl::CommonQueryParams() {
  const nlohmann::json& record = deviceRecord();
  std::string out;
  // Only an estimate to limit regrowth; a longer result is still correct.
  out.reserve(160 + USER_TOKEN.size());
  appendPair(out, "user_token", USER_TOKEN);
  appendPair(out, "luaver", CLIENT_VERSION);
  appendPair(out, "pt", platform_id);
  // From here on the values come from the device record, each with its own fallback. An empty
  // record gives appver 1.0, pt_chl unknown, os -1 and osver 0.0, while device and device_mark are
  // sent with empty values.
  appendPair(out, "appver", recordText(record, "appver", "1.0"));
  appendPair(out, "device", recordText(record, "device", ""));
  // The record's "pt" is sent as pt_chl, because the parameter pt above already carries
  // platform_id. Likewise the record's device_mk goes out as device_mark.
  appendPair(out, "pt_chl", recordText(record, "pt", "unknown"));
  appendPair(out, "os", recordText(record, "os", "-1"));
  appendPair(out, "osver", recordText(record, "osver", "0.0"));
  appendPair(out, "device_mark", recordText(record, "device_mk", ""));
  // Asked again for every URL, unlike the cached record. Without the function the parameter is
  // left out altogether, not sent empty.
  if (device_.totalMemory) appendPair(out, "device_mem", std::to_string(device_.totalMemory()));
  return out;
}

// Logs every lookup, found or not, before anything is built. An empty result means either an
// unknown key or a server without a base address; the log tells them apart, since only an unknown
// key is logged with a null path.
std::optional<std::string> GameUrl::getUrlForKey(std::string_view key) {
  std::optional<Route> found = route(key);
  if (found) {
    cclog(std::string(found->second), std::string(key));
  } else {
    cclog(nullptr, std::string(key));
    return std::nullopt;
  }
  // Points at the chosen member to avoid copying the address. It stays null when the server has no
  // address, and a server value without a case below would end the same way.
  const std::string* base = nullptr;
  switch (found->first) {
    case UrlServer::game: base = &LOGIC_URL; break;
    case UrlServer::master: base = &MASTER_URL; break;
    case UrlServer::battle_royale: base = dataosha_url ? &*dataosha_url : nullptr; break;
    case UrlServer::nation_war: base = &WORLD_WAR_URL; break;
  }
  if (!base) return std::nullopt;
  std::string url;
  std::string common = CommonQueryParams();
  // Exact size of the finished URL; the 1 is the '&' between path and parameters.
  url.reserve(base->size() + found->second.size() + 1 + common.size());
  url += *base;
  url += found->second;
  // The path has already opened the query, so this continues it: cards_open becomes LOGIC_URL +
  // "/api/?method=cards.open&user_token=..." and so on.
  url += '&';
  url += common;
  return url;
}

// Accepts game-server keys only, despite the table of nation war keys: cards_open gives a URL,
// whole_map gives nothing. The device record is not touched, which is why this can be const while
// getUrlForKey cannot.
std::optional<std::string> GameUrl::getNationWarForKey(std::string_view key) const {
  // The game-server table comes first in the lookup, so a key it holds always routes there.
  if (std::optional<Route> found = route(key); found && found->first == UrlServer::game) {
    std::string url = NATION_WAR_DEV_URL;
    url += found->second;
    // Written by hand because the token is the only parameter here; it still needs encoding, as
    // appendPair would do.
    url += "&user_token=";
    url += host::urlEncoding(USER_TOKEN);
    return url;
  }
  // Reached for unknown keys and for keys of the other three tables alike, so this message does
  // not prove that a key is missing.
  cclog("urliserror:::" + std::string(key));
  return std::nullopt;
}

// Without a game_url in the context the answer is empty, just as for an unknown key, and nothing
// is logged. Callers have to handle the empty case in either event.
std::optional<std::string> urlForKey(const AppContext& ctx, std::string_view key) {
  return ctx.game_url ? ctx.game_url->getUrlForKey(key) : std::nullopt;
}

}  // namespace game
