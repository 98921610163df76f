// The methods each server answers. A new method is one function and one line in the table of
// its server (handlers_master.cpp, handlers_game.cpp, handlers_nation.cpp).
#pragma once
#include <optional>

#include "realm/types.h"

namespace realm {
class CacheDelta;
}

namespace realm {

HandlerTable master_handlers();
HandlerTable game_handlers();
HandlerTable nation_handlers();
// The shops and the bag (handlers_shop.cpp, handlers_bag.cpp), merged into game_handlers().
HandlerTable shop_handlers();
// The formation methods (line-up, assistants, leader, a position's equipment), merged into
// game_handlers().
HandlerTable formation_handlers();
// The town's methods (handlers_town.cpp), part of the game server's table.
HandlerTable town_handlers();
// The battles' start methods (handlers_battle.cpp), merged into game_handlers(): each checks
// and opens the player's battle (battles/open_battle.h), which the end method pays once.
HandlerTable battle_handlers();
// The battles' end methods with what the result screens read (handlers_battle_results.cpp),
// merged into game_handlers() ahead of battle_handlers(), so their answers win.
HandlerTable battle_result_handlers();
// The campaign methods (handlers_campaign.cpp), merged into game_handlers().
HandlerTable campaign_handlers();
// A new player's campaign record: the faction's first chapter current, its first stage open on
// its first difficulty, no stars.
nlohmann::json new_campaign(const Request& request, int role);
// A stage battle's check, at its start and again at its end: the request's chapter, stage_step,
// diffculty_step (and page) read strictly, the stage in its chapter's list, the difficulty
// reached in the player's campaign record, an attempt left (max_sweep) and the stage's
// need_energy in hand; a refusal, or nothing with `named` = {chapter, stage, difficulty} (the
// open battle's fields) and `fightIds` the difficulty's chapter_battle fight_ids.
std::optional<Reply> campaign_battle_refusal(const Request& request, Player& player, nlohmann::json* named,
                                             nlohmann::json* fightIds = nullptr);
// A won stage battle, after campaign_battle_refusal passed: the stage's energy taken, the
// difficulty's attempt counted and its star lit, next_stage_id moved, the quest's objective met,
// and the stage's rows paid (handlers_campaign.cpp; `delta` gets the cards, pieces, items and
// line-up changes). Gives the reply's campaign part {map_info, next_stage_id, ...,
// enemy_reward, reward[, battle_rewards]}, or null when the request names no stage.
nlohmann::json campaign_battle_won(const Request& request, Player& player, CacheDelta& delta);
// What a new player's record gets beside its status, line-up and campaign (new_player.cpp): the
// missions part, the town's reward thresholds, the welcome mail, the starting energy blocks, and
// the level-bound parts settled to its level.
void add_new_player_parts(const Request& request, Player& player);
// The branch missions in progress whose stage of the faction's first chapter is won (mission
// 3000 + n: its n-th stage) turn claimable (handlers_missions.cpp).
void branch_missions_progress(const Request& request, Player& player);
// One more of what the branch chain `chain` (ids chain x 1000 + n) counts: its rows in progress
// move on one and turn claimable at their target (handlers_missions.cpp).
void branch_missions_counted(Player& player, long long chain);
// One more of what the daily missions of a kind count (the kind is an id's last three digits
// divided by 10: 0 stage battles, 1 arena fights, 9 line-up changes, as their "go" buttons
// lead): their rows in progress move on one and turn claimable at their target. The day is
// rolled first, so a count after midnight is one of the new day's.
void daily_missions_counted(const Request& request, Player& player, int kind);
// Every daily mission of the config's daily_mission in progress, none met ({id: [0, target, 0]}),
// as a new player and each new day start them.
nlohmann::json fresh_daily_missions(const Request& request);
// On the first request after the realm's midnight (the part's "daily_day" stamp, or the day the
// clock was made on for a record without one), the daily missions start again: fresh rows, no
// taken ids, the town's daily dot out. Nothing changes on the same day.
void roll_daily_missions(const Request& request, Player& player);
// The expedition tower's record methods (handlers_tower.cpp), merged into game_handlers().
HandlerTable tower_handlers();
// A tower battle's check, at its start and again at its end (stage read strictly): refused
// unless the stage follows the player's current one; else nothing, `named` = {stage}.
std::optional<Reply> tower_battle_refusal(const Request& request, Player& player, nlohmann::json* named = nullptr);
// A tower battle's end after its check: a win clears the stage. Gives the reply's tower part
// {compelete_stages, enemy_count, reward_all[, show_buff, show_attrs, stage_buff]}.
nlohmann::json tower_battle_done(const Request& request, Player& player, bool won);
// A tower stage's rewards (its fight_forever_stage row's `enemy.reward`, RewardTuples): what a
// win pays and adds to the run's `reward_all`.
const nlohmann::json& tower_stage_rewards(const Request& request, const std::string& stage);
// The arena and the rankings (handlers_arena.cpp), merged into game_handlers().
HandlerTable arena_handlers();
// An arena battle's end (rank of the request, read strictly: the opponent's): refused (null,
// with the reason) for a rank the last `arena.index` did not offer, with no challenges left or
// fuel below 2; else a challenge and 2 fuel are spent and a win over a better rank takes it.
// Gives {cur_rank, can_battle_times}.
nlohmann::json arena_battle_done(const Request& request, Player& player, bool won, std::string* refusal);
// Test hook: sets parts of the player's arena state now ({cmdr_energy, can_battle_times,
// award_expire, daily_award_expire, rank}, the times in seconds from now). Tests call it from a
// handler they install (Realm::set_handler); no method of the realm reaches it.
void arena_test_set(Player& player, const nlohmann::json& values);
// The sample player's battle team (the alignment's cards with their skills, two combiners), as
// the battles' start methods send it (handlers_battle.cpp).
nlohmann::json battle_attacker(const Request& request, const Player& player);
// The tutorial and story-quest methods, merged into game_handlers() (handlers_guide.cpp).
HandlerTable guide_handlers();

// At a login (the post-login download): a tutorial step whose guide row names a `resume_step`
// above it moves on to that step. Such a step is a dialogue that a login, resuming the tutorial
// from the last reported step, would play again with its task's pops, though the player saw
// them and went on to steps that are not reported; the resume step is where the chain picks
// the player up after them (handlers_guide.cpp).
void guide_resumed_at_login(const Request& request, Player& player);
// The current story quest as the client's progress record {"result": {id: [0, 0, status]}}
// (an empty "result" once the chain is over or before any quest).
nlohmann::json quest_record(Player& player);
// The story quest record of the main page: a player who never held a quest is handed the
// chain's first one once the tutorial's first lessons are over (handlers_guide.cpp), so the
// tutorial's task boards and the story never share the tracker; then quest_record.
nlohmann::json story_quest_record(const Request& request, Player& player);
// Marks the current quest's objective met when it is in progress and open at the player's level
// (status 0 -> 1): the campaign's win on the quest's objective stage.
void quest_objective_met(const Request& request, Player& player);
// After a stage win: a quest whose objective is met and that has no finish building is handed
// in at once (its reward granted, `delta` getting the state changes, the next quest offered).
// Gives {reward, mission} for the win's "_mission_award" (without "reward" when the quest grants
// nothing), or null when no quest was handed in.
nlohmann::json quest_handed_in_by_win(const Request& request, Player& player, CacheDelta& delta);
// The branch and daily missions (handlers_missions.cpp), merged into game_handlers().
HandlerTable mission_handlers();
// The friend methods: the list, the fuel gifts, the messages, the recommendations, the search,
// the request and the removal (handlers_social.cpp), merged into game_handlers().
HandlerTable social_handlers();
// The main page's friend alerts the player's messages decide: {friend_apply (a request waits),
// friend_action_point (a gift waits below today's limit)}.
nlohmann::json social_alerts(const Request& request, Player& player);
// The guild methods: listing, search and join, founding, leaving (handlers_guild.cpp), merged
// into game_handlers().
HandlerTable guild_handlers();
// Takes the player out of its guild (nothing outside one): its "guild" part goes, the guild
// counts one member less, and a guild left with nobody is removed.
void leave_guild(World& world, Player& player);
// The player's portraits (handlers_account.cpp), part of the game server's table.
HandlerTable account_handlers();
// The hero growth methods (level-up, step-up, cultivation), merged into game_handlers()
// (handlers_heroes.cpp).
HandlerTable hero_handlers();
// The leader-mode methods (activation, skin stage), merged into game_handlers(), and what the
// formation's and the hero methods hand over when the request names a captain or the leader-mode
// card (handlers_leader.cpp): nothing when it does not.
HandlerTable leader_handlers();
std::optional<Reply> leader_change_captain(const Request& request, Player& player);
std::optional<Reply> leader_step_up(const Request& request, Player& player);
// After a level-up of the card: the record's `leader_lv` follows the leader-mode card's level
// (an empty delta for any other card).
CacheDelta leader_card_levelled(Player& player, const std::string& cardId);
// The equipment growth methods (enhancement, step-up; a soldier steps up by the same rule),
// merged into game_handlers() (handlers_equip.cpp).
HandlerTable equip_handlers();

// Daily sign-in, mail and activation codes (handlers_sign_in.cpp), merged into game_handlers().
HandlerTable sign_in_handlers();
// The main page's alerts these records decide: {daily_award, coin_status, notify}.
nlohmann::json sign_in_alerts(Player& player);
// Test hook: records a recharge of `rmb`, which opens the luxury sign-in. No method reaches it.
void sign_in_test_recharge(Player& player, double rmb);

// The daily activities, the world boss and the welfare rewards (handlers_activity.cpp),
// merged into game_handlers().
HandlerTable activity_handlers();
// An activity battle's check, at its start and again at its end (chapter, active_id read
// strictly): a refusal for a chapter or difficulty not in config (the difficulty one of the
// chapter's), no attempt left today, or the player's level or energy short; else nothing, with
// `named` = {chapter, active_id} (the open battle's fields).
std::optional<Reply> activity_battle_refusal(const Request& request, Player& player, nlohmann::json* named = nullptr);
// An activity battle's end, after its check: the difficulty's energy taken, one attempt used;
// gives the attempts used today in the chapter.
long long activity_battle_done(const Request& request, Player& player);
// The world boss fight's check (boss_id read strictly): a refusal for another boss, while the
// player revives or once the boss is dead; else nothing, with `named` = {boss_id}.
std::optional<Reply> world_boss_refusal(const Request& request, Player& player, nlohmann::json* named = nullptr);
// The reported hurt read strictly, at most `bound` (the health of the defenders the fight fielded).
std::optional<Reply> world_boss_hurt_refusal(const Request& request, double bound, long long* hurt);
// A world boss fight's end: the hurt (at most the boss's health) taken from the boss, the
// player's damage and ranking raised, a revive started, the killer set at 0 hp. Gives the hurt
// applied.
long long world_boss_fight_done(Player& player, World& world, long long hurt);
// Ends the world boss (its health 0, the killer named), for tests.
void world_boss_defeat(World& world, const std::string& killer);

// The soldier workshop's methods (handlers_soldier.cpp), merged into game_handlers().
HandlerTable soldier_handlers();
// A rob's check, at its start and again at its end (item_id read strictly): refused unless the
// item is a module of a `QZ_recipe`, the target one of the player's last `commander.search` and
// the rob's 2 fuel in hand; else nothing, `named` = {item_id, target_uid}.
std::optional<Reply> rob_battle_refusal(const Request& request, Player& player, nlohmann::json* named = nullptr);
// The soldier refine: `equip.level_up` with {equip_id, materials = "a_b_c"}, the counts of the
// refine items 29, 31 and 32 fed to the soldier.
Reply soldier_refine(const Request& request, Player& player);
// A piece's `attr_abilitys` by its kind's config at a level: base + (level - 1) x growth per
// ability index (handlers_equip.cpp).
nlohmann::json config_attr_abilitys(const nlohmann::json& kind, double level);

// The combiner methods (synthesis, member and quality advance, line-up, engulf), merged into
// game_handlers() (handlers_combiners.cpp).
HandlerTable combiner_handlers();

// The summons of cards and equipment (handlers_gacha.cpp), merged into game_handlers().
HandlerTable gacha_handlers();
// Recombination and reborn of cards and equipment (handlers_smelting.cpp), merged into
// game_handlers().
HandlerTable smelting_handlers();

// The defenders' team of the tower and rob fights at a strength `scale`, which the nation war's
// fights also field (handlers_battle.cpp).
nlohmann::json bench_defenders(double scale);
// Test hooks of the nation server's clock (handlers_nation.cpp): moves it on by `seconds`
// (marches step one city every 4 s, battles fight a bout every 60 s), or fixes it at `seconds`.
void nation_war_advance(World& world, double seconds);
void nation_war_fix_clock(World& world, double seconds);
// The welfare rewards: the login gift, the free energy (handlers_welfare.cpp), merged into
// game_handlers().
HandlerTable welfare_handlers();
// Whether today's login gift may be claimed, and whether a free-energy window is open and not
// claimed (the main page's alerts).
bool login_gift_due(Player& player);
bool energy_gift_due(const Request& request, Player& player);
// The player's seconds online (handlers_town.cpp): "online_before" plus the time since the
// first status request of the realm's run.
long long online_seconds(Player& player);
// The online-time rewards in progress of a one-time reward table ({id: [cur, need, state]}) take
// the seconds online as their progress and turn claimable at their need.
void refresh_online_rows(Player& player, nlohmann::json& once);
// Test hook: sets the player's seconds online now.
void set_online_seconds(Player& player, long long seconds);

// "ping", on every server: proves the routing. data = {"server", "user_token", "name"}, the
// name being the player's "name" ("" when the player has none).
Reply ping(const Request& request, Player& player);

}  // namespace realm
