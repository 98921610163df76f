// The town's model: the other players of "user_npc_info" and the three config rows of the map.
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/shared/debug.h"
#include "game/ui/game_main_scene/game_main_scene.h"

namespace game::ui::game_main_scene {

namespace {

// The row "1" of a config table, an empty object when the table or the row is missing.
json firstRow(AppContext& ctx, std::string_view table) {
  TablePtr t = ctx.config.getConfigTable(table);
  if (!t || !t->is_object()) return json::object();
  const json* row = engine::loose::find(*t, "1");
  return row && row->is_object() ? *row : json::object();
}

}  // namespace

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "user_npc_info");
  if (!url) {
    cclog("town: no request for user_npc_info");
    getData();
    return;
  }
  getData(*url);
}

void Model::onEnter() {
  if (!m_data || !m_data->is_object()) m_data = std::make_shared<json>(json::object());
  m_targetBuilding.reset();
  m_blockedCells.clear();
  m_cityNpc = firstRow(ctx(), "city_npc");
  m_mainCity = firstRow(ctx(), "main_city");
  m_playerRun = firstRow(ctx(), "player_run");
  m_walkTo.reset();
  if (m_params) {
    if (std::optional<double> id = engine::loose::toNumber(m_params->get("id"))) m_walkTo = engine::loose::wholeInt(*id);
  }
}

int Model::openingLevel(int building) const {
  const json* entry = engine::loose::find(m_mainCity, "n" + std::to_string(building));
  if (!entry || !entry->is_array() || entry->size() < 4) return 0;
  return engine::loose::wholeInt(engine::loose::toNumber((*entry)[3]).value_or(0));
}

const json& Model::npcs() const {
  static const json kNone = json::array();
  if (!m_data) return kNone;
  const json* list = engine::loose::find(*m_data, "npcs");
  return list && list->is_array() ? *list : kNone;
}

}  // namespace game::ui::game_main_scene
