// The names of the config tables (`game_config_field`): field name to table name, each value
// equal to its own field name, so a table read through this map and by its literal name is the
// same table.
#pragma once
#include <array>
#include <string_view>

namespace game::game_config_field {

// The value becomes part of a path: ConfigStore asks for "config/active.config" first and for
// "config/active.configtea" if that gives nothing. The views point at string literals, so they
// stay valid for the whole run, and `inline` makes all source files that include this header share
// one object.
inline constexpr std::string_view active = "active";
// Names are matched whole, never by prefix: releasing "active" from the store leaves
// "active_chapter", "active_detail" and "active_show" cached.
inline constexpr std::string_view active_chapter = "active_chapter";
inline constexpr std::string_view active_detail = "active_detail";
inline constexpr std::string_view active_show = "active_show";
inline constexpr std::string_view adver = "adver";
inline constexpr std::string_view arena_award = "arena_award";
inline constexpr std::string_view assistant = "assistant";
inline constexpr std::string_view assistant_lv = "assistant_lv";
inline constexpr std::string_view banner_info = "banner_info";
inline constexpr std::string_view battle_master = "battle_master";
// Not interchangeable with `guide_button_open` or `guide_button_open_new`; the three names lead to
// three files.
inline constexpr std::string_view button_open = "button_open";
inline constexpr std::string_view chain = "chain";
inline constexpr std::string_view chapter = "chapter";
// Loading this table does not bring in `chapter_battle_detail`; a reader that needs both asks the
// store twice.
inline constexpr std::string_view chapter_battle = "chapter_battle";
inline constexpr std::string_view chapter_battle_detail = "chapter_battle_detail";
inline constexpr std::string_view chapter_stage = "chapter_stage";
inline constexpr std::string_view character_break = "character_break";
inline constexpr std::string_view character_detail = "character_detail";
inline constexpr std::string_view character_info = "character_info";
inline constexpr std::string_view character_mix = "character_mix";
// The suffix belongs to the table name. There is no constant without it, and cutting it off would
// ask for a different file.
inline constexpr std::string_view character_strengthen_new = "character_strengthen_new";
inline constexpr std::string_view character_strengthen_top = "character_strengthen_top";
// As with `character_strengthen_new`, the suffix is part of the name and no plain form is listed.
inline constexpr std::string_view cheer_new = "cheer_new";
inline constexpr std::string_view city_npc = "city_npc";
// One table name, not a path or a pair of names; the underscore has no meaning to the store.
inline constexpr std::string_view cityid_cityorderid = "cityid_cityorderid";
inline constexpr std::string_view code = "code";
inline constexpr std::string_view combat_base = "combat_base";
inline constexpr std::string_view combat_skill = "combat_skill";
// The longer names that begin with this word are tables of their own, each with its own cache
// entry.
inline constexpr std::string_view combiner = "combiner";
inline constexpr std::string_view combiner_advanced = "combiner_advanced";
inline constexpr std::string_view combiner_engulf = "combiner_engulf";
inline constexpr std::string_view combiner_engulf_item = "combiner_engulf_item";
inline constexpr std::string_view combiner_leaguer = "combiner_leaguer";
inline constexpr std::string_view commander_type = "commander_type";
inline constexpr std::string_view daily_award_loop = "daily_award_loop";
inline constexpr std::string_view daily_mission = "daily_mission";
inline constexpr std::string_view description = "description";
inline constexpr std::string_view drama = "drama";
inline constexpr std::string_view dynasty_castle = "dynasty_castle";
inline constexpr std::string_view dynasty_official = "dynasty_official";
inline constexpr std::string_view dynasty_siege_rank = "dynasty_siege_rank";
// `dynasty_task_reward` only shares the beginning of this name; dropping one from the store does
// not drop the other.
inline constexpr std::string_view dynasty_task = "dynasty_task";
inline constexpr std::string_view dynasty_task_reward = "dynasty_task_reward";
inline constexpr std::string_view dynasty_vs_rank = "dynasty_vs_rank";
inline constexpr std::string_view equip = "equip";
inline constexpr std::string_view equip_battle_master = "equip_battle_master";
// The copy of the older summon scene bears this name too, yet it draws from the `gacha` table.
// Passing this constant to the store reads "config/equip_gacha.config", not the rows that scene
// uses.
inline constexpr std::string_view equip_gacha = "equip_gacha";
inline constexpr std::string_view equip_gacha_box = "equip_gacha_box";
inline constexpr std::string_view equip_info = "equip_info";
inline constexpr std::string_view equip_level_up = "equip_level_up";
inline constexpr std::string_view equip_mix = "equip_mix";
inline constexpr std::string_view equip_step_up = "equip_step_up";
inline constexpr std::string_view equip_suit = "equip_suit";
inline constexpr std::string_view exchange = "exchange";
inline constexpr std::string_view fight_forever_buff = "fight_forever_buff";
inline constexpr std::string_view fight_forever_stage = "fight_forever_stage";
// The older summon scenes draw from this table, and checkPress in their rules takes a row of it.
// The kind of cost comes from the first `consume` tuple of that row, so the order of the tuples in
// the data matters.
inline constexpr std::string_view gacha = "gacha";
inline constexpr std::string_view gacha_box = "gacha_box";
inline constexpr std::string_view guide = "guide";
inline constexpr std::string_view guide_button_open = "guide_button_open";
// A separate table from `guide_button_open`. The store does not fall back from one to the other,
// so a caller has to choose.
inline constexpr std::string_view guide_button_open_new = "guide_button_open_new";
inline constexpr std::string_view guide_team = "guide_team";
inline constexpr std::string_view homepage = "homepage";
inline constexpr std::string_view integration_chapter = "integration_chapter";
inline constexpr std::string_view integration_world = "integration_world";
inline constexpr std::string_view intro_character = "intro_character";
// Short words such as this one are easily hidden by a local variable of the same name, so keep the
// namespace in front where the constant is used.
inline constexpr std::string_view item = "item";
inline constexpr std::string_view item_road = "item_road";
inline constexpr std::string_view leader_skill = "leader_skill";
inline constexpr std::string_view leader_step_up = "leader_step_up";
inline constexpr std::string_view leader_unlock = "leader_unlock";
// Without a prefix this is its own table, apart from `equip_level_up`.
inline constexpr std::string_view level_up = "level_up";
inline constexpr std::string_view main_city = "main_city";
inline constexpr std::string_view main_mission = "main_mission";
inline constexpr std::string_view map_main_story = "map_main_story";
// Stands outside the alphabetical order of its neighbours, here and in `all`. The array is
// therefore not sorted, and a lookup in it has to go through the entries one by one; a binary
// search could miss names.
inline constexpr std::string_view thessil_leader = "thessil_leader";
// Distinct from `main_mission` and `daily_mission`, which are loaded and released under their own
// names.
inline constexpr std::string_view mission = "mission";
inline constexpr std::string_view month_award_coin = "month_award_coin";
inline constexpr std::string_view pay = "pay";
inline constexpr std::string_view player_run = "player_run";
// Using the constant lets the compiler catch a slip in the spelling. A mistyped literal compiles
// and shows up only at run time, as a null handle and a log line from getConfig, or as a bare
// nullptr from getConfigTable.
inline constexpr std::string_view position_lv = "position_lv";
inline constexpr std::string_view profession_des = "profession_des";
// The capitals count: the cache maps compare names byte by byte, and the file name keeps the case,
// which matters on a file system that tells cases apart.
inline constexpr std::string_view QZ_ability = "QZ_ability";
inline constexpr std::string_view QZ_recipe = "QZ_recipe";
// First and last names are two tables, so building a full name from them takes two loads.
inline constexpr std::string_view random_first_name = "random_first_name";
inline constexpr std::string_view random_last_name = "random_last_name";
inline constexpr std::string_view reborn = "reborn";
inline constexpr std::string_view reward_gift = "reward_gift";
inline constexpr std::string_view role = "role";
// Shares no data with `role` inside the store: a change made to one cached table does not reach
// the other.
inline constexpr std::string_view role_detail = "role_detail";
inline constexpr std::string_view role_head_icon = "role_head_icon";
inline constexpr std::string_view server_daily_award = "server_daily_award";
inline constexpr std::string_view shop = "shop";
inline constexpr std::string_view skill_buff = "skill_buff";
inline constexpr std::string_view skill_detail = "skill_detail";
inline constexpr std::string_view skill_effect = "skill_effect";
inline constexpr std::string_view start_camp = "start_camp";
inline constexpr std::string_view step_show = "step_show";
// `equip_step_up` and `leader_step_up` are other tables; the prefix alone decides which file is
// read.
inline constexpr std::string_view step_up = "step_up";
// Not the same table as `equip_suit`.
inline constexpr std::string_view suit = "suit";
// A new constant also needs an entry in `all` and a higher count there. With the count raised but
// the entry forgotten, the array ends in an empty view, which getConfig logs as "nil" and
// getConfigTable answers with nullptr. With the entry added but the count left at 101, the header
// does not compile.
inline constexpr std::string_view vip = "vip";

// Every name above, in the order listed.
inline constexpr std::array<std::string_view, 101> all = {
    active,
    active_chapter,
    active_detail,
    active_show,
    adver,
    arena_award,
    assistant,
    assistant_lv,
    banner_info,
    battle_master,
    button_open,
    chain,
    chapter,
    chapter_battle,
    chapter_battle_detail,
    chapter_stage,
    character_break,
    character_detail,
    character_info,
    character_mix,
    character_strengthen_new,
    character_strengthen_top,
    cheer_new,
    city_npc,
    cityid_cityorderid,
    code,
    combat_base,
    combat_skill,
    combiner,
    combiner_advanced,
    combiner_engulf,
    combiner_engulf_item,
    combiner_leaguer,
    commander_type,
    daily_award_loop,
    daily_mission,
    description,
    drama,
    dynasty_castle,
    dynasty_official,
    dynasty_siege_rank,
    dynasty_task,
    dynasty_task_reward,
    dynasty_vs_rank,
    equip,
    equip_battle_master,
    equip_gacha,
    equip_gacha_box,
    equip_info,
    equip_level_up,
    equip_mix,
    equip_step_up,
    equip_suit,
    exchange,
    fight_forever_buff,
    fight_forever_stage,
    gacha,
    gacha_box,
    guide,
    guide_button_open,
    guide_button_open_new,
    guide_team,
    homepage,
    integration_chapter,
    integration_world,
    intro_character,
    item,
    item_road,
    leader_skill,
    leader_step_up,
    leader_unlock,
    level_up,
    main_city,
    main_mission,
    map_main_story,
    thessil_leader,
    mission,
    month_award_coin,
    pay,
    player_run,
    position_lv,
    profession_des,
    QZ_ability,
    QZ_recipe,
    random_first_name,
    random_last_name,
    reborn,
    reward_gift,
    role,
    role_detail,
    role_head_icon,
    server_daily_award,
    shop,
    skill_buff,
    skill_detail,
    skill_effect,
    start_camp,
    step_show,
    step_up,
    suit,
    vip,
};

}  // namespace game::game_config_field
