/*
 * Decides how a star reward row shows, sends a claim to the server and copies the claimed lists of
 * a chapter reply into the cached record, from which the row statuses can then be worked out
 * again.
 */
#include "game/campaign/star_rewards.h"

#include "engine/platform/loose.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_dataBase.h"

namespace game::campaign {

RewardCellStatus listRowStatus(const json& claimed, const std::string& id, double stars, double top) {
  // Tested first, so a claimed reward stays claimed whatever the star count.
  if (listHas(claimed, numOf(json(id)))) return RewardCellStatus::Claimed;
  return stars >= top ? RewardCellStatus::Claimable : RewardCellStatus::OutOfReach;
}

void mergeChapterClaim(json& record, const std::string& chapterId, const json& reply) {
  if (!record.is_object()) return;
  const json& claimed = engine::loose::field(engine::loose::field(engine::loose::field(reply, "map_info"), chapterId), "reward");
  // Indexing adds a missing chapter as null; the object test below then leaves it without a
  // reward.
  json& entry = record["map_info"][chapterId];
  if (claimed.is_array() && entry.is_object()) entry["reward"] = claimed;
  const json& all = engine::loose::field(reply, "chapter_reward");
  if (all.is_array()) record["chapter_reward"] = all;
}

void claimReward(dataBase& model, const std::string& key, const std::string& rewardId,
                 std::function<void(const json& reply)> done) {
  AppContext& ctx = model.ctx();
  std::optional<std::string> url = urlForKey(ctx, key);
  if (!url) return;
  // `done` runs only when a reply table arrives; with no url for the key nothing is sent and it is
  // not called.
  model.getNetData(*url, {{"reward_id", rewardId}}, [done = std::move(done)](TablePtr reply) {
    if (reply && done) done(*reply);
  }, true);
}

}  // namespace game::campaign
