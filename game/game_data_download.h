// `game_data_download`: the post-login download (ctx.game_data_download). After login and the
// config download, `start` loads the player's whole state with one request, `cards_open`, and
// reports the outcome to the end handler; after a successful run it initialises the red dots.
//
// A reply without "data", or whose data lacks a member the store requires, is a failure: the
// end handler gets false (so the login road can offer its retry) and nothing is applied.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>


namespace host {
class util_json;
}

namespace game {

class AppContext;
using json = nlohmann::json;

class GameDataDownload : public std::enable_shared_from_this<GameDataDownload> {
 public:
  using EndCallback = std::function<void(bool ok)>;

  explicit GameDataDownload(AppContext& ctx) : ctx_(ctx) {}

  // init, then requests every download key ("cards_open" alone).
  void start(EndCallback endCallFunc);
  // Stores the end handler, pending count 0, outcome true.
  void init(EndCallback endCallFunc);
  // Sends the key's request. A key without a URL sends nothing and counts as a failed key.
  void downloadDataByKey(const std::string& key);
  // The end step: the end handler with the outcome; then, on success, game_data.init and the
  // red dots' init; last destroy.
  void downloadDataEnd();
  // Clears the run's fields.
  void destroy();
  // The player's record for the platform kit.
  json sendInfotoPlatform();

  // The reply handler of one key (the request layer's callback): `reply` is the reply root or
  // nothing, `code` the NetResultCode.
  void onReply(const std::string& key, const host::util_json& reply, int code);

  int pendingCount() const { return downloadRef_; }
  bool outcome() const { return returnFlag_; }
  const std::vector<std::string>& keys() const { return downloadKeyTable_; }

 private:
  // Applies a reply's data by key; false when the key's data is unusable.
  bool apply(const std::string& key, const json& data);
  void keyFailed(const std::string& key);

  AppContext& ctx_;
  EndCallback endCallFunc_;
  int downloadRef_ = 0;
  bool returnFlag_ = true;
  std::vector<std::string> downloadKeyTable_;
  json configVerTable_ = json::object();
  // Each start begins a new run; replies of an earlier run are not counted in this one.
  unsigned run_ = 0;
};

}  // namespace game
