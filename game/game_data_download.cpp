/*
 * Runs a download as a set of keys, each with its own GET request, and turns their replies into
 * one outcome. A reply or failure lowers the shared pending count, and any failure clears the
 * outcome flag. When the count reaches zero, the end handler is told the outcome, and after a
 * success the store and the red dots are initialised. A run number ties replies to the start that
 * sent them, so a retry can begin from inside the handler.
 */
#include "game/game_data_download.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_custom_config.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_data/detail.h"
#include "game/shared/debug.h"
#include "game/shared/request_layer.h"
#include "host/base/util_json.h"

namespace game {

void GameDataDownload::start(EndCallback endCallFunc) {
  init(std::move(endCallFunc));
  // Each request remembers the number current when it was sent, so raising it here makes late
  // replies of the previous run be dropped.
  ++run_;
  downloadKeyTable_ = {"cards_open"};
  // The full count is set before the first request. Counting up key by key would let an immediate
  // failure reach zero and end the run while keys were still waiting.
  downloadRef_ = static_cast<int>(downloadKeyTable_.size());
  // A copy: a key's failure may end the run (and clear the list) before the loop is done.
  const std::vector<std::string> keys = downloadKeyTable_;
  for (const std::string& key : keys) downloadDataByKey(key);
}

void GameDataDownload::init(EndCallback endCallFunc) {
  endCallFunc_ = std::move(endCallFunc);
  downloadRef_ = 0;
  returnFlag_ = true;
}

void GameDataDownload::downloadDataByKey(const std::string& key) {
  std::optional<std::string> url = playerStateUrl(ctx_, key);
  if (!url || !ctx_.network) {
    // No request goes out, so no reply would ever end the run: the key fails at once.
    cclog("no URL for download key", key);
    keyFailed(key);
    return;
  }
  json params = json::object();
  if (key == "cards_open") {
    params["tel"] = ctx_.game_data ? ctx_.game_data->getPhoneNum() : std::string();
  }
  // A weak pointer lets the object go while a request is under way. The object must be owned by a
  // shared_ptr, otherwise lock gives nothing and replies are ignored.
  std::weak_ptr<GameDataDownload> weak = weak_from_this();
  const unsigned run = run_;
  ctx_.network->sendHttpRequest(
      [weak, run](const std::string& tag, const host::util_json& reply, int code,
                  const std::string&, const std::string&) {
        auto self = weak.lock();
        if (!self || self->run_ != run) return;  // gone, or a reply of an earlier run
        self->onReply(tag, reply, code);
      },
      *url, "GET", params, key, kLoadingFull, true);
}

void GameDataDownload::onReply(const std::string& key, const host::util_json& reply, int code) {
  if (code != kNetOk || !reply) {
    keyFailed(key);
    return;
  }
  // The key is counted off here, so an unusable reply sets the flag directly; calling keyFailed as
  // well would count it twice.
  --downloadRef_;
  const json* data = engine::loose::find(reply.value(), "data");
  if (!data || !apply(key, *data)) {
    // A reply without what the download needs is a failure, not a success.
    cclog("download reply unusable", key);
    returnFlag_ = false;
  }
  if (downloadRef_ == 0) downloadDataEnd();
}

void GameDataDownload::keyFailed(const std::string& key) {
  --downloadRef_;
  cclog("download failed", key);
  returnFlag_ = false;
  if (downloadRef_ == 0) downloadDataEnd();
}

// Only "cards_open" lets the store reject the data. For other keys the answer is true once a store
// exists, even when no branch matches.
bool GameDataDownload::apply(const std::string& key, const json& data) {
  GameData* store = ctx_.game_data.get();
  if (!store) return false;
  if (key == "cards_open") return store->updateCardsOpenByJsonData(data);
  if (key == "school_open") store->setSchoolDataByJsonData(data);
  if (key == "leader_skill_open") store->setHarborDataByJsonData(data);
  if (key == "laboratory_open") store->setLaboratoryDataByJsonData(data);
  if (key == "factory_factory_all") store->setFactoryDataByJsonData(data);
  if (key == "user_main_page") store->updateMainPageByJsonData(data);
  if (key == "daily_award_all_reward") store->setDailyAwardDataByJsonData(data);
  return true;
}

void GameDataDownload::downloadDataEnd() {
  // Taken before the handler runs, because a retry started there resets returnFlag_ through init.
  const bool ok = returnFlag_;
  cclog("download end", ok);
  const unsigned run = run_;
  // Keep this object alive through the handler (which may start a retry).
  std::shared_ptr<GameDataDownload> keep = shared_from_this();
  // Calls a copy, since a retry replaces endCallFunc_ while the handler is still executing.
  EndCallback handler = endCallFunc_;
  if (handler) handler(ok);
  if (run_ != run) return;  // the handler started a new run: its fields are not ours to clear
  if (ok && ctx_.game_data) {
    // The store is initialised first because the red dots are then given its item and combiner
    // data.
    ctx_.game_data->init();
    if (ctx_.game_mark_data) {
      ctx_.game_mark_data->init(*ctx_.game_data->getItemsData(),
                                *ctx_.game_data->getCombinersData());
    }
  }
  destroy();
}

// Resets the outcome to true, so the result has to be taken from the handler's argument rather
// than from outcome() afterwards. The run number and the end handler are kept.
void GameDataDownload::destroy() {
  downloadRef_ = 0;
  returnFlag_ = true;
  downloadKeyTable_.clear();
  configVerTable_ = json::object();
}

json GameDataDownload::sendInfotoPlatform() {
  json out = json::object();
  const json* server = nullptr;
  if (ctx_.game_data) server = ctx_.game_data->getServer().first;
  out["serverID"] = server ? engine::loose::field(*server, "server") : json("");
  out["serverName"] = server ? engine::loose::field(*server, "server_name") : json("");
  json status = ctx_.game_data ? *ctx_.game_data->getUserStatusData() : json::object();
  out["userName"] = engine::loose::field(status, "show_name");
  const json& uid = engine::loose::field(status, "uid");
  // A missing uid is sent as an empty string and a missing level as 1, so neither goes out as
  // null.
  out["userId"] = uid.is_null() ? json("") : uid;
  const json& level = engine::loose::field(status, "level");
  out["userLevel"] = level.is_null() ? json(1) : level;
  out["sdkToken"] = std::string(GAMECONFIG.sdkToken);
  out["openname"] = std::string(GAMECONFIG.openname);
  out["sdkuserid"] = std::string(GAMECONFIG.sdkuserid);
  out["username"] = std::string(GAMECONFIG.username);
  out["code"] = std::string(GAMECONFIG.code);
  return out;
}

}  // namespace game
