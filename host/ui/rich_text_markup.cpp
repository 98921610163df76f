#include "host/ui/rich_text_markup.h"

#include "engine/platform/loose.h"

namespace host {
namespace {

enum class TagKind { None, OpenColor, CloseColor, OpenSize, CloseSize };

struct Tag {
  TagKind kind = TagKind::None;
  size_t length = 0;  // bytes of the whole tag
  engine::Color4B color;
  int size = 0;
};

// Reads a tag starting at s[0] == '['; kind None when it is not a well-formed tag.
Tag readTag(std::string_view s) {
  Tag t;
  auto close = s.find(']');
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

class Builder {
 public:
  void text(std::string_view s) {
    if (s.empty()) return;
    std::optional<engine::Color4B> color;
    std::optional<int> size;
    for (const auto& sp : stack_) {
      if (sp.isColor) color = sp.color;
      else size = sp.size;
    }
    if (!runs_.empty() && runs_.back().color == color && runs_.back().size == size) {
      runs_.back().text.append(s);
    } else {
      runs_.push_back({std::string(s), color, size});
    }
  }
  void open(const Span& sp) { stack_.push_back(sp); }
  // Closes the innermost span of the kind; false when none is open.
  bool close(bool isColor) {
    for (size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i].isColor == isColor) {
        stack_.resize(i);
        return true;
      }
    }
    return false;
  }
  std::vector<RichTextRun> take() { return std::move(runs_); }

 private:
  std::vector<Span> stack_;
  std::vector<RichTextRun> runs_;
};

}  // namespace

std::vector<RichTextRun> parseRichTextMarkup(std::string_view text) {
  Builder b;
  size_t plainStart = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    Tag tag = readTag(text.substr(i));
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
  return b.take();
}

std::string stripRichTextMarkup(std::string_view text) {
  std::string out;
  for (const auto& r : parseRichTextMarkup(text)) out += r.text;
  return out;
}

}  // namespace host
