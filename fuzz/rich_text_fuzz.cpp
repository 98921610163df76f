// Rich-text markup through the markup parser, and the same bytes through the UTF-8 helpers
// the edit box edits its text with (walk, count, cut to a length, delete backwards).
#include "fuzz/fuzz_support.h"
#include "host/ui/rich_text_markup.h"
#include "host/ui/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = rc_fuzz::text(data, size);

  std::vector<host::RichTextRun> runs = host::parseRichTextMarkup(text);
  std::string joined;
  for (const host::RichTextRun& run : runs) {
    if (run.text.empty()) __builtin_trap();  // empty runs are dropped
    if (run.size && *run.size <= 0) __builtin_trap();
    joined += run.text;
  }
  if (joined != host::stripRichTextMarkup(text)) __builtin_trap();
  if (joined.size() > text.size()) __builtin_trap();  // markup only ever removes bytes

  const size_t length = host::utf8::length(text);
  size_t steps = 0;
  for (size_t i = 0; i < text.size(); i = host::utf8::next(text, i)) {
    (void)host::utf8::decode(text, i);
    ++steps;
  }
  if (steps != length) __builtin_trap();
  std::string_view cut = host::utf8::prefix(text, length / 2);
  if (host::utf8::length(cut) > length / 2 + 1) __builtin_trap();
  std::string edited(text);
  for (size_t n = 0; n < 4 && !edited.empty(); ++n) host::utf8::popBack(edited);
  return 0;
}
