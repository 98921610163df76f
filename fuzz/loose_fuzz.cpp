// The loose number and id rules over any text, and over every value of a JSON document.
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include <cmath>

#include "fuzz/fuzz_support.h"

namespace {

void walk(const nlohmann::json& value, int budget) {
  (void)engine::loose::idText(value);
  if (std::optional<double> n = engine::loose::toNumber(value)) {
    (void)engine::loose::numberText(*n);
    (void)engine::loose::wholeNumber(*n);
    (void)engine::loose::wholeInt(*n);
  }
  if (budget <= 0 || !value.is_structured()) return;
  for (const auto& child : value) walk(child, budget - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = rc_fuzz::text(data, size);
  if (std::optional<double> n = engine::loose::toNumber(text)) {
    const std::string printed = engine::loose::numberText(*n);
    // The printed form reads back as a number (Lua's tostring / tonumber round trip).
    if (!std::isnan(*n) && !std::isinf(*n) && !engine::loose::toNumber(std::string_view(printed))) __builtin_trap();
  }
  if (std::optional<nlohmann::json> value = engine::jsonDecode(text)) walk(*value, 64);
  return 0;
}
