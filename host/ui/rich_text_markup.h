// The inline markup of rich labels: "[color=AARRGGBB]...[/color]" spans (eight hex digits,
// alpha first, either letter case) and "[size=N]...[/size]" spans, nested.
//
// The parser turns a text into runs of plain text, each with the colour and size of the spans
// that enclose it (none for text outside spans, which takes the label's own). A tag that is not
// exactly one of the four forms, or a closing tag without an open span of its kind, is text.
// A closing tag closes the innermost open span of its kind together with the spans opened
// inside it; spans still open at the end run to the end.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace host {

struct RichTextRun {
  std::string text;
  std::optional<engine::Color4B> color;
  std::optional<int> size;
  bool operator==(const RichTextRun&) const = default;
};

// The work a parse did, in units that do not depend on the machine: bytes looked at (by the
// scan and by each tag's read), bytes copied into runs, and spans closed. The parse is linear:
// at most kRichTextWorkPerByte units for every byte of the input.
struct RichTextParseWork {
  size_t units = 0;
};
inline constexpr size_t kRichTextWorkPerByte = 20;

// Neighbouring runs with the same style are merged; empty runs are dropped. `work`, when given,
// gets the parse's work added to it.
std::vector<RichTextRun> parseRichTextMarkup(std::string_view text, RichTextParseWork* work = nullptr);

// The text without its tags (malformed tags kept as text).
std::string stripRichTextMarkup(std::string_view text);

}  // namespace host
