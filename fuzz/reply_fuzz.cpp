// A server reply body through the request layer's judgement (refresh of the player state,
// status, pop-ups) over a fresh player state, and the same body as the post-login download's
// reply; the members of its "data" cut out of the text as the config download writes them
// must each be a JSON value, the one the decoded reply holds, and the download's one decode
// must agree with the whole one. The context is built once; every
// input gets new red dots, player state and download.
// The alert screen is left unregistered (the framework logs that it has none): building its
// layout and labels would take most of each run, and its text is bounded by the label itself.
#include <map>
#include <string_view>

#include "engine/platform/http_client.h"
#include "engine/platform/json.h"
#include "engine/platform/json_members.h"
#include "engine/platform/loose.h"
#include "fuzz/fuzz_support.h"
#include "game/game_data.h"
#include "game/game_data/refresh_members.h"
#include "game/game_data_download.h"
#include "game/shared/network.h"
#include "host/base/util_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static rc_fuzz::Engine eng;
  static game::AppContext ctx(eng.services());
  static std::shared_ptr<game::Network> network = std::dynamic_pointer_cast<game::Network>(ctx.network);
  if (!network) __builtin_trap();  // the context is built with the real request layer
  static const bool quietAlerts = [] {
    ctx.framework.registry.add("global_pop", game::ScreenFactory{});
    return true;
  }();
  (void)quietAlerts;
  game::installPlayerState(ctx);
  const std::string body(rc_fuzz::text(data, size));

  engine::HttpResponse response;
  response.succeed = true;
  response.responseCode = 200;
  response.body = body;
  network->httpRequestCallback(1, std::move(response));

  // The members of "data" cut out of a valid reply's text are each one JSON value, and the last
  // of each name decodes to the member the decoded reply holds (of a "data" named twice, the
  // last one's).
  if (const std::optional<nlohmann::json> tree = engine::jsonDecode(body)) {
    if (std::optional<engine::JsonMemberTexts> members = engine::jsonMemberTexts(body, "data")) {
      const nlohmann::json* kept = engine::loose::find(*tree, "data");
      if (!kept || !kept->is_object()) __builtin_trap();
      std::map<std::string_view, std::string_view> last;
      for (const auto& [name, text] : *members) {
        if (!engine::jsonDecode(text)) __builtin_trap();
        last[name] = text;
      }
      if (last.size() != kept->size()) __builtin_trap();
      for (const auto& [name, text] : last) {
        const nlohmann::json* member = engine::loose::find(*kept, name);
        if (!member || engine::jsonDecode(text) != *member) __builtin_trap();
      }
    }
  }

  // The one decode of the config download's requests takes no text the whole decode refuses,
  // and agrees with it: the same tree but for the arrays and objects of "data" (null unless
  // the refresh reads them), and the same texts as the cut above.
  engine::JsonMemberTexts leftTexts;
  if (const std::optional<nlohmann::json> left =
          engine::jsonDecodeLeavingMembers(body, "data", game::refreshReadsDataMember, leftTexts)) {
    std::optional<nlohmann::json> whole = engine::jsonDecode(body);
    if (!whole || !whole->is_object() || !whole->contains("data")) __builtin_trap();
    for (auto& [name, member] : (*whole)["data"].items()) {
      if (member.is_structured() && !game::refreshReadsDataMember(name)) member = nullptr;
    }
    if (*left != *whole || leftTexts != engine::jsonMemberTexts(body, "data")) __builtin_trap();
  }

  ctx.game_data_download->init([](bool) {});
  ctx.game_data_download->onReply("cards_open", host::util_json(body), game::kNetOk);
  // What a successful download does next: the store's own set-up over what was applied.
  ctx.game_data->init();
  eng.director.step(1.0f / 60.0f);
  return 0;
}
