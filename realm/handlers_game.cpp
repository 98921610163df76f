// The game server (the realm the player chose: every feature): method name -> handler.
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace realm {
namespace {

// The post-login download: the player's whole state, with the player record at the root.
Reply cards_open(const Request& request, Player& player) {
  const auto it = player.data.find("cards_open");
  if (it == player.data.end() || !it->is_object()) {
    return Reply::error("error_no_player", "没有玩家数据");
  }
  guide_resumed_at_login(request, player);  // before user_status is copied into the reply
  Reply reply = Reply::ok(*it);
  if (auto status = player.data.find("user_status"); status != player.data.end()) {
    reply.user_status = *status;
  }
  return reply;
}

}  // namespace

HandlerTable game_handlers() {
  HandlerTable table = {
      {"ping", ping},
      {"cards.open", cards_open},
  };
  table.merge(shop_handlers());
  table.merge(formation_handlers());
  table.merge(town_handlers());
  table.merge(battle_result_handlers());
  table.merge(battle_handlers());
  table.merge(campaign_handlers());
  table.merge(tower_handlers());
  table.merge(guide_handlers());
  table.merge(account_handlers());
  table.merge(mission_handlers());
  table.merge(hero_handlers());
  table.merge(leader_handlers());
  table.merge(activity_handlers());
  table.merge(welfare_handlers());
  table.merge(sign_in_handlers());
  table.merge(equip_handlers());
  table.merge(soldier_handlers());
  table.merge(arena_handlers());
  table.merge(combiner_handlers());
  table.merge(gacha_handlers());
  table.merge(smelting_handlers());
  table.merge(social_handlers());
  table.merge(guild_handlers());
  return table;
}

}  // namespace realm
