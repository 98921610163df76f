/*
 * Collects the player's team, cards, status and tutorial step into one `PlayerView`, either from
 * the running game or from a stored record. Parts that are absent keep the view's defaults, so the
 * battle model needs no knowledge of the source.
 */
#include "game/battle/battle_inputs.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"

namespace game::battle {

namespace loose = engine::loose;

namespace {
int stepOf(const json& guide) {
  return intNum(guide, "1", -1);
}
}  // namespace

PlayerView playerViewOf(const AppContext& ctx) {
  PlayerView p;
  if (ctx.game_data) {
    if (auto team = ctx.game_data->getTeamData()) p.team = *team;
    if (auto cards = ctx.game_data->getTableCardsData()) p.cards = *cards;
    if (auto status = ctx.game_data->getUserStatusData()) p.user_status = *status;
  }
  int server = stepOf(loose::field(p.user_status, "guide"));
  int device = stepOf(ctx.game_guide_controller.localSteps());
  // A missing step reads as -1, so the recorded one wins: -1 and 106 give 106.
  p.guideStep = std::max(server, device);
  return p;
}

PlayerView playerViewOfRecord(const json& record) {
  PlayerView p;
  const json& status = loose::field(record, "user_status");
  if (status.is_object()) p.user_status = status;
  const json& open = loose::field(record, "cards_open");
  const json& team = loose::field(open, "alignment");
  // A value of the wrong type is ignored and the default stays.
  if (team.is_array()) p.team = team;
  const json& cards = loose::field(open, "cards");
  if (cards.is_object()) p.cards = cards;
  p.guideStep = stepOf(loose::field(p.user_status, "guide"));
  return p;
}

}  // namespace game::battle
