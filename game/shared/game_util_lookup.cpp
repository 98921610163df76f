/*
 * Resolves ids to config rows, reads and writes label text, and counts ids; ids are compared by
 * their text, so the number 7 and the string "7" are the same id.
 */
#include "game/shared/game_util_lookup.h"

#include <algorithm>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"

namespace game::toolkit {

Row configRow(AppContext& ctx, std::string_view table, const json& id) {
  std::optional<std::string> key = textOf(id);
  if (!key) return {};
  TablePtr t = ctx.config.getConfigTable(table);
  if (!t || !t->is_object()) return {};
  auto it = t->find(*key);
  if (it == t->end() || !it->is_object()) return {};
  // Moving the pointer does not move the table, so the iterator still points at a valid row. The
  // caller must hold the Row as long as it uses the reference.
  return {std::move(t), &*it};
}

void setLabelText(engine::Node* label, const std::string& text) {
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) {
    ttf->setString(text);
  } else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label)) {
    bm->setString(text);
  }
}

std::string labelText(const engine::Node* label) {
  if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(label)) return ttf->getString();
  if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(label)) return bm->getString();
  return {};
}

std::vector<std::pair<std::string, int>> countIds(const json& list) {
  std::vector<std::pair<std::string, int>> counts;
  if (!list.is_array()) return counts;
  for (const json& v : list) {
    std::optional<std::string> id = textOf(v);
    if (!id) continue;
    // The linear search keeps the order of first appearance, which a map would lose: [7, "7", 3]
    // gives 7 twice, then 3 once.
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == *id; });
    if (it == counts.end()) {
      counts.emplace_back(std::move(*id), 1);
    } else {
      ++it->second;
    }
  }
  return counts;
}

}  // namespace game::toolkit
