// The star reward claims shared by the chest pop, the chapter star list and the world star list:
// the request, the merge of its reply into the cached campaign record, and the row statuses.
//
// A chapter claim ("receive_reward" {reward_id}) takes the reply's `map_info[chapter].reward`
// into the cached chapter entry and its `chapter_reward` into the record; a world claim
// ("world_reward" {reward_id}) takes `world_reward`. Both go through the small loading pop; a
// failure is reported by the request layer and reaches no caller, so the record stays.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/game_list_helper.h"

namespace game {
class dataBase;
}

namespace game::campaign {

using json = nlohmann::json;

// The row status of a chapter or world list: 1 claimed, 0 reached (at the threshold too), -1
// ahead.
RewardCellStatus listRowStatus(const json& claimed, const std::string& id, double stars, double top);

// Patches the record with a chapter claim's reply.
void mergeChapterClaim(json& record, const std::string& chapterId, const json& reply);

// Sends the claim of `key` ("receive_reward" or "world_reward"); `done` gets the reply data.
void claimReward(dataBase& model, const std::string& key, const std::string& rewardId,
                 std::function<void(const json& reply)> done);

}  // namespace game::campaign
