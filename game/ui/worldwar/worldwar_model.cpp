/*
 * Gets the map's data, from the back stack or from the server, and opens the screen when a state
 * can be built from it. Both ways go through openState before callBack, so control and view find
 * the state filled. A failure skips callBack.
 */
#include <fmt/format.h>

#include "game/shared/debug.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/framework.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "game/ui/worldwar/worldwar.h"

namespace game::ui::worldwar {

// Integer division gives the row: tile 7 has r = 6 / 4 = 1 and c = 7 - 4 = 3, so "guozhan13.png";
// tile 16 gives "guozhan34.png".
std::string tileFile(int i) {
  const int r = (i - 1) / kTilesAcross;
  const int c = i - kTilesAcross * r;
  return fmt::format("world_war/world_map/guozhan{}{}.png", r, c);
}

// Without game data or address data the field stays an empty text.
OwnIdentity Model::identity() const {
  OwnIdentity me;
  if (ctx().game_data) me.uid = engine::loose::idText(ctx().game_data->getUserStatusDataByKey("uid")).value_or("");
  if (ctx().game_url) me.token = ctx().game_url->USER_TOKEN;
  return me;
}

bool Model::openState(const json& data) {
  TablePtr castle = ctx().config.getConfigTable("dynasty_castle");
  return state.open(data, identity(), castle.get());
}

void Model::onCreate() {
  // The reply callback holds this strong pointer, so the model lives until the answer has come.
  ModelPtr self = shared_from_this();
  // A failed opening leaves the screen before; a model restored from the back stack goes back
  // onto it, as any failed reload does.
  auto failed = [self]() {
    if (self->m_type == kModelRestored) self->ctx().framework.static_pageList.addData(self);
  };
  // Data already present means no request is sent.
  if (m_data) {
    if (openState(*m_data)) {
      callBack(m_data);
    } else {
      failed();
    }
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "whole_map");
  RequestLayer* network = m_netWork();
  if (!url || !network) {
    cclog("worldwar: no nation server to ask");
    failed();
    return;
  }
  network->sendHttpRequest(
      guarded("reply of the nation map",
              [self, failed](const std::string&, const host::util_json& reply, int code, const std::string&,
                             const std::string&) {
                if (code != kNetOk) {
                  failed();
                  return;
                }
                host::util_json data = reply.getNodeWithKey("data");
                // Shared, because the same table is handed on to callBack once the state is built.
                auto table = std::make_shared<json>(data ? data.value() : json());
                auto& model = static_cast<Model&>(*self);
                if (!model.openState(*table)) {
                  // Without the player's own record there is no nation and no city to stand in.
                  cclog("worldwar: the map reply holds no record of the player; the map stays closed");
                  failed();
                  return;
                }
                model.callBack(std::move(table));
              }),
      *url, "GET", json::object(), *url, kLoadingFull, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar
