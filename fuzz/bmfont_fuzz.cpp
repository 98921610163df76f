// A bitmap font (AngelCode .fnt, text form) from outside: read through the font cache the way a
// label asks for it (its page "t.png" is a real image beside it), then a label over it laid out
// with plain, Chinese, multi-line and unknown characters, every alignment and letter spacing.
// The bounds of BMFont::parse hold: glyph pages index the font's pages, and the page list stays
// within kBMFontMaxPages.
#include <filesystem>

#include "engine/render/font_cache.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/texture_cache.h"
#include "fuzz/fuzz_support.h"
#include "rc_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static const std::string fnt = [] {
    std::error_code ec;
    std::filesystem::create_directories(rc_fuzz::scratch() / "bmfont", ec);
    std::filesystem::copy_file(std::string(RC_RES_DIR) + "/test_zhucheng_resource/tu_1.png",
                               rc_fuzz::scratch() / "bmfont/t.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    return (rc_fuzz::scratch() / "bmfont/f.fnt").string();
  }();
  rc_fuzz::writeScratch("bmfont/f.fnt", rc_fuzz::text(data, size));
  engine::FontCache& fonts = engine::FontCache::shared();
  fonts.purgeBMFonts();
  engine::BMFontPtr font = fonts.bmfont(fnt);
  if (!font) return 0;
  if (font->pages.empty() || font->pages.size() > size_t(engine::kBMFontMaxPages)) __builtin_trap();
  for (const auto& [code, glyph] : font->glyphs) {
    if (code > engine::kBMFontMaxCharId) __builtin_trap();
    if (glyph.page < 0 || size_t(glyph.page) >= font->pages.size()) __builtin_trap();
  }
  auto label = engine::LabelBMFont::create("AB 12\n\xe5\xa4\xa9x\xef\xbf\xbd", fnt);
  if (!label) __builtin_trap();
  for (auto align : {engine::TextHAlignment::Center, engine::TextHAlignment::Right}) {
    label->setAlignment(align);
    label->setLetterSpacing(-3);
    label->setString("0123456789\n\n:/+-%");
  }
  label->setLetterSpacing(2.5f);
  label->setString(std::string(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64)));
  return 0;
}
