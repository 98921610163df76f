// A section-animation document (docs/animation-format.md) through the timeline loader, with
// every frame of every parsed section walked the way a node showing it does.
#include "fuzz/fuzz_support.h"
#include "host/anim/anim_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::shared_ptr<host::AnimData> anim =
      host::AnimData::parseText(rc_fuzz::text(data, size), "fuzz.json", &error);
  if (!anim) return 0;
  for (const host::AnimSection& s : anim->sections) {
    if (anim->findSection(s.name) == nullptr) __builtin_trap();  // every section is found by name
    for (int f = 0; f < s.frameCount(); ++f) {
      for (const host::AnimComponent& c : s.frame(f)) {
        if (c.frameName >= anim->frameNames.size()) __builtin_trap();
      }
    }
  }
  return 0;
}
