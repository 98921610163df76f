// A layout document (docs/layout-format.md) through the layout loader, its timelines sampled.
#include "fuzz/fuzz_support.h"
#include "host/anim/layout_desc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::shared_ptr<host::LayoutDesc> desc =
      host::LayoutDesc::parseText(rc_fuzz::text(data, size), "fuzz.json", &error);
  // Text the loader refuses is an ordinary outcome, so the run ends without a trap.
  if (!desc) return 0;
  for (const host::LayoutNodeDesc& n : desc->nodes) {
    // Children are indices into desc->nodes: with 3 nodes only 0 to 2 pass, and -1 or 3 traps.
    for (int child : n.children) {
      if (child < 0 || static_cast<size_t>(child) >= desc->nodes.size()) __builtin_trap();
    }
  }
  for (const host::LayoutTimeline& t : desc->timelines) {
    (void)desc->findTimeline(t.name);
    for (const host::LayoutTrack& track : t.tracks) {
      // Samples before, at and past both ends; a duration of 2 gives -1, 0, 1, 2 and 3.
      for (float at : {-1.0f, 0.0f, t.duration / 2, t.duration, t.duration + 1})
        (void)host::sampleTrack(track, at);
    }
  }
  return 0;
}
