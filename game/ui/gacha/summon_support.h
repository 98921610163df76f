// What the summon screens share: the cached replies of the run (copy-on-absent), the free
// countdown ticker, the guaranteed-draw text and a draw request.
//
// The ticker is an entry of the engine scheduler that belongs to its view: one tick a second
// lowers the view's own count, shows it and writes it to the twin's countdown cache entry; at 0
// it writes 0 and stops. Starting it again stops the running one; the view stops it when it is
// destroyed, so a closed screen never writes the cache.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scheduler.h"
#include "game/gacha/gacha_rules.h"

namespace host {
class LayoutNode;
}

namespace game {
class AppContext;
class viewBase;
class dataBase;
}  // namespace game

namespace game::ui::gacha_support {

using json = nlohmann::json;
using ::game::gacha::TwinInfo;

// The cached reply under a key (an empty object when absent).
json cachedReply(AppContext& ctx, std::string_view key);
bool hasCached(AppContext& ctx, std::string_view key);
void cacheReply(AppContext& ctx, std::string_view key, const json& value);
// Copies `from` into `to` when `to` is absent.
void copyWhenAbsent(AppContext& ctx, std::string_view from, std::string_view to);
// The cached countdown seconds, when cached.
std::optional<double> cachedCountdown(AppContext& ctx, const TwinInfo& twin);
void cacheCountdown(AppContext& ctx, const TwinInfo& twin, std::optional<double> seconds);
// The row of a draw type in the twin's config table, or nullptr.
const json* drawRow(AppContext& ctx, const TwinInfo& twin, const std::string& type);
// coin of user_status and an owned item count.
double coinOwned(AppContext& ctx);
double itemOwned(AppContext& ctx, const std::string& item);

// Loads a layout into the view's root and binds the callback's buttons to send their tags.
std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callback);
void setLabel(host::LayoutNode& layout, std::string_view member, const std::string& text);
void setShown(host::LayoutNode& layout, std::string_view member, bool shown);

// The guaranteed-draw text of a format ("%d" left, "%s" the colour word, sizes 30).
std::string slotText(std::string_view format, int left, std::string_view colourWord);
// Sets the rich label with tag 100 of `holder` (made once at `at`, box 300 x 100, size 22).
void setSlotLabel(AppContext& ctx, const engine::NodePtr& holder, engine::Vec2 at, const std::string& text);

class CountdownTicker {
 public:
  explicit CountdownTicker(AppContext& ctx) : ctx_(ctx) {}
  ~CountdownTicker() { stop(); }
  CountdownTicker(const CountdownTicker&) = delete;
  CountdownTicker& operator=(const CountdownTicker&) = delete;
  // Starts from T (the remaining count is T - 1); `show` gets each new time text.
  void start(const TwinInfo& twin, double seconds, std::function<void(const std::string&)> show);
  void stop();
  bool running() const { return id_ != 0; }
  double remaining() const { return remaining_; }

 private:
  AppContext& ctx_;
  engine::TimerId id_ = 0;
  double remaining_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Sends the twin's draw request {gacha_type}; the callback gets the decoded data (a failed
// request does not reach it).
void sendDraw(dataBase& model, const TwinInfo& twin, const std::string& type, std::function<void(const json&)> onReply);

}  // namespace game::ui::gacha_support
