// The older summon scenes' reply readers and the town-map prototype's NPC rows over any JSON:
// the draw types keep every key, numbers first in ascending order; the buttons read inside the
// list; the diamond buttons are left alone only for an empty offer; the guarantee count is never
// negative; a press draws only on a cost of its own kind; NPC rows have an id other than 0 and
// an image stays a plain file inside the map's folder.
#include <cmath>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/gacha/old_summon_rules.h"
#include "game/town/prototype_map.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace old = game::gacha::old_summon;
  namespace proto = game::town::prototype;
  std::optional<nlohmann::json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const nlohmann::json& all = engine::loose::field(*value, "gacha_all");
  const std::vector<std::string> types = old::sortedDrawTypes(all);
  if (all.is_object() && types.size() != all.size()) __builtin_trap();
  bool textSeen = false;
  double last = -INFINITY;
  for (const std::string& t : types) {
    std::optional<double> n = engine::loose::toNumber(std::string_view(t));
    if (!n) {
      textSeen = true;
    } else if (textSeen || *n < last) {
      __builtin_trap();
    } else {
      last = *n;
    }
  }
  for (int button = old::kItemButton; button <= old::kTenButton; ++button) {
    const std::string t = old::typeOfButton(types, button);
    if (!t.empty() && t != types[static_cast<size_t>(button - old::kItemButton)]) __builtin_trap();
  }
  if (old::diamondButtonsOn(all).has_value() != (all.is_object() && !all.empty())) __builtin_trap();
  const double slot = engine::loose::toNumber(engine::loose::field(*value, "energy_slot")).value_or(static_cast<double>(size));
  if (old::guaranteeCount(slot) < 0) __builtin_trap();
  if (old::countdownText(slot).empty()) __builtin_trap();
  if (value->is_object()) {
    for (auto it = value->begin(); it != value->end(); ++it) {
      const int kind = old::costKind(*it);
      for (int button = old::kItemButton; button <= old::kTenButton; ++button) {
        const old::PressCheck c = old::checkPress(button, &*it, slot, slot, slot, old::kCardSceneTips);
        const int own = button == old::kItemButton ? 3 : 5;
        if (c.outcome != old::Press::Nothing && kind != own) __builtin_trap();
      }
    }
  }
  for (const proto::NpcEntry& npc : proto::npcList(engine::loose::field(*value, "main_city"))) {
    if (npc.id.empty() || engine::loose::toNumber(std::string_view(npc.id)).value_or(0) == 0) __builtin_trap();
    const std::string image = proto::npcImage(engine::loose::field(*value, "city_npc"), npc.id);
    if (!image.empty() && (!image.starts_with(proto::kFolder) || image.find("..") != std::string::npos ||
                           image.find('/', proto::kFolder.size()) != std::string::npos)) {
      __builtin_trap();
    }
  }
  return 0;
}
