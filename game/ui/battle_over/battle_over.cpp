/*
 * Takes the end reply of a battle, merges it into the cached game data and opens the result screen
 * that fits the battle kind and outcome. The model reads the parameters into its fields; the
 * control then routes by those fields, so the model has to be filled first.
 */
#include "game/ui/battle_over/battle_over.h"

#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::battle_over {

namespace results = battle::results;
namespace loose = engine::loose;

void Model::onEnter() {
  const json& params = m_params ? m_params->data : json::object();
  const json& data = loose::field(params, "data");
  // A reply that is not an object leaves `m_reply` as the empty object, so later lookups still
  // work on an object.
  if (data.is_object()) m_reply = data;
  m_tag = loose::field(params, "tag");
  const std::optional<double> type = loose::toNumber(loose::field(params, "battle_type"));
  m_battleType = type ? loose::wholeInt(*type) : -1;
  if (ctx().game_data) {
    results::mergeReplyIntoCache(*ctx().game_data, m_battleType, m_reply, loose::field(params, "chapter"), m_tag);
  }
}

// The second half of the pair is a reference, to the model's reply or to the static empty object,
// so it must not outlive the model.
std::pair<bool, const json&> Control::getBattleResult() const {
  static const json empty = json::object();
  auto* model = static_cast<Model*>(m_model.get());
  const json& reply = model ? model->m_reply : empty;
  return {results::isWin(reply), reply};
}

void Control::onEnter() {
  auto* model = static_cast<Model*>(m_model.get());
  if (!model) return;
  const auto [won, reply] = getBattleResult();
  std::optional<results::Route> route = results::routeResult(model->m_battleType, won);
  if (!route) {
    engine::logLine(fmt::format("[battle_over] battle_type {}: no result screen", model->m_battleType));
    return;
  }
  ScreenParamsPtr params;
  // Wrapped puts the reply under a "data" key, while Data makes the reply itself the parameters.
  // For other values `params` stays null.
  if (route->params == results::RouteParams::Wrapped) params = makeParams(json{{"data", reply}});
  if (route->params == results::RouteParams::Data) params = makeParams(reply);
  openView(route->view, std::move(params));
}

void View::onCreate() {
  // Frees the animation data of the fight before the result screen builds its own.
  host::qxAnimNode::removeAllUnusing();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over
