// A server reply body through the request layer's judgement (refresh of the player state,
// status, pop-ups) over a fresh player state, and the same body as the post-login download's
// reply; the members of its "data" cut out of the text as the config download writes them
// must each be a JSON value. The context is built once; every input gets new red dots, player
// state and download.
// The alert screen is left unregistered (the framework logs that it has none): building its
// layout and labels would take most of each run, and its text is bounded by the label itself.
#include "engine/platform/http_client.h"
#include "engine/platform/json.h"
#include "fuzz/fuzz_support.h"
#include "game/game_data.h"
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

  // The members of "data" cut out of a valid reply's text are each one JSON value.
  if (engine::jsonDecode(body)) {
    if (std::optional<engine::JsonMemberTexts> members = engine::jsonMemberTexts(body, "data")) {
      for (const auto& [name, text] : *members)
        if (!engine::jsonDecode(text)) __builtin_trap();
    }
  }

  ctx.game_data_download->init([](bool) {});
  ctx.game_data_download->onReply("cards_open", host::util_json(body), game::kNetOk);
  // What a successful download does next: the store's own set-up over what was applied.
  ctx.game_data->init();
  eng.director.step(1.0f / 60.0f);
  return 0;
}
