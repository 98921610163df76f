#include "host/ui/rich_text_markup.h"

#include "engine/platform/loose.h"

namespace host {
namespace {

enum class TagKind { None, OpenColor, CloseColor, OpenSize, CloseSize };

// The longest well-formed tag, "[color=AARRGGBB]": a tag's closing bracket is looked for no
// further than this, so a text full of "[" without "]" parses in linear time.
constexpr size_t kMaxTagLength = 16;

struct Tag {
  TagKind kind = TagKind::None;
  size_t length = 0;  // bytes of the whole tag
  engine::Color4B color;
  int size = 0;
};

// Reads a tag starting at s[0] == '['; kind None when it is not a well-formed tag. `work`
// counts the bytes looked at.
Tag readTag(std::string_view s, size_t& work) {
  Tag t;
  const std::string_view window = s.substr(0, kMaxTagLength);
  auto close = window.find(']');
  work += close == std::string_view::npos ? window.size() : close + 1;
  if (close == std::string_view::npos) return t;
  std::string_view body = s.substr(1, close - 1);
  t.length = close + 1;
  if (body == "/color") {
    t.kind = TagKind::CloseColor;
  } else if (body == "/size") {
    t.kind = TagKind::CloseSize;
  } else if (body.starts_with("color=")) {
    std::string_view hex = body.substr(6);
    if (hex.size() != 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
      v[i] = engine::loose::hexDigit(hex[i]);
      if (v[i] < 0) return {};
    }
    auto byte = [&](int i) { return static_cast<uint8_t>(v[i] * 16 + v[i + 1]); };
    t.color = {byte(2), byte(4), byte(6), byte(0)};
    t.kind = TagKind::OpenColor;
  } else if (body.starts_with("size=")) {
    std::string_view num = body.substr(5);
    if (num.empty() || num.size() > 4) return {};
    int n = 0;
    for (char c : num) {
      if (c < '0' || c > '9') return {};
      n = n * 10 + (c - '0');
    }
    if (n <= 0) return {};
    t.size = n;
    t.kind = TagKind::OpenSize;
  }
  return t;
}

struct Span {
  bool isColor;
  engine::Color4B color;
  int size;
};

// Open spans as a stack whose every level also holds the style in force there and where the
// nearest span of each kind stands, so text, opening and closing are constant time whatever
// the nesting (a text of many unclosed spans parses in linear time).
class Builder {
 public:
  explicit Builder(size_t& work) : work_(work) {}

  void text(std::string_view s) {
    if (s.empty()) return;
    work_ += s.size();
    std::optional<engine::Color4B> color;
    std::optional<int> size;
    if (!stack_.empty()) {
      color = stack_.back().color;
      size = stack_.back().size;
    }
    if (!runs_.empty() && runs_.back().color == color && runs_.back().size == size) {
      runs_.back().text.append(s);
    } else {
      runs_.push_back({std::string(s), color, size});
    }
  }
  void open(const Span& sp) {
    Level level;
    if (!stack_.empty()) level = stack_.back();
    const size_t index = stack_.size();
    if (sp.isColor) {
      level.color = sp.color;
      level.colorAt = index;
    } else {
      level.size = sp.size;
      level.sizeAt = index;
    }
    stack_.push_back(level);
  }
  // Closes the innermost span of the kind (and the spans opened inside it); false when none is
  // open.
  bool close(bool isColor) {
    if (stack_.empty()) return false;
    const size_t at = isColor ? stack_.back().colorAt : stack_.back().sizeAt;
    if (at == kNone) return false;
    work_ += stack_.size() - at;
    stack_.resize(at);
    return true;
  }
  std::vector<RichTextRun> take() { return std::move(runs_); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Level {
    std::optional<engine::Color4B> color;  // the style in force at this level
    std::optional<int> size;
    size_t colorAt = kNone;  // index of the innermost colour span at or below this level
    size_t sizeAt = kNone;
  };
  std::vector<Level> stack_;
  std::vector<RichTextRun> runs_;
  size_t& work_;
};

}  // namespace

std::vector<RichTextRun> parseRichTextMarkup(std::string_view text, RichTextParseWork* work) {
  size_t units = 0;
  Builder b(units);
  size_t plainStart = 0, i = 0;
  while (i < text.size()) {
    ++units;
    if (text[i] != '[') {
      ++i;
      continue;
    }
    Tag tag = readTag(text.substr(i), units);
    bool consumed = false;
    switch (tag.kind) {
      case TagKind::OpenColor:
      case TagKind::OpenSize:
        b.text(text.substr(plainStart, i - plainStart));
        b.open({tag.kind == TagKind::OpenColor, tag.color, tag.size});
        consumed = true;
        break;
      case TagKind::CloseColor:
      case TagKind::CloseSize:
        b.text(text.substr(plainStart, i - plainStart));
        consumed = b.close(tag.kind == TagKind::CloseColor);
        if (!consumed) {
          // A stray closing tag is text: keep it in the pending plain text.
          ++i;
          plainStart = i - 1;
          continue;
        }
        break;
      case TagKind::None:
        break;
    }
    if (consumed) {
      i += tag.length;
      plainStart = i;
    } else {
      ++i;
    }
  }
  b.text(text.substr(plainStart));
  if (work) work->units += units;
  return b.take();
}

std::string stripRichTextMarkup(std::string_view text) {
  std::string out;
  for (const auto& r : parseRichTextMarkup(text)) out += r.text;
  return out;
}

}  // namespace host
