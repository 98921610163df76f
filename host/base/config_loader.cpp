#include "host/base/config_loader.h"

#include <array>
#include <cstdint>

#include "engine/platform/file_utils.h"
#include "engine/platform/settings.h"

namespace host {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kDefaultTeaKey = "robot_cards";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kDecode = makeDecodeTable();

bool isTrailingBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::optional<std::string> readFirstCopy(const engine::FileUtils& files, std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path.front() != '/') {
    const std::string& writable = files.getWritablePath();
    if (!writable.empty()) {
      std::string candidate;
      candidate.reserve(writable.size() + path.size());
      candidate.append(writable).append(path);
      if (auto text = engine::readWholeFile(candidate)) return text;
    }
  }
  return files.readText(path);
}

}  // namespace

std::string configTeaKey() {
  std::string key = engine::Settings::shared().getString("config_tea_key");
  return key.empty() ? std::string(kDefaultTeaKey) : key;
}

std::string encodeConfigTea(std::string_view jsonText, std::string_view key) {
  std::string out;
  out.reserve(kConfigTeaHeader.size() + (jsonText.size() + 2) / 3 * 4);
  out.append(kConfigTeaHeader);
  const std::size_t klen = key.size();
  auto byteAt = [&](std::size_t i) -> std::uint32_t {
    auto b = static_cast<unsigned char>(jsonText[i]);
    if (klen != 0) b ^= static_cast<unsigned char>(key[i % klen]);
    return b;
  };
  const std::size_t n = jsonText.size();
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    std::uint32_t v = (byteAt(i) << 16) | (byteAt(i + 1) << 8) | byteAt(i + 2);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  if (n - i == 1) {
    std::uint32_t v = byteAt(i) << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.append("==");
  } else if (n - i == 2) {
    std::uint32_t v = (byteAt(i) << 16) | (byteAt(i + 1) << 8);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> decodeConfigTea(std::string_view fileText, std::string_view key) {
  if (fileText.substr(0, kConfigTeaHeader.size()) != kConfigTeaHeader) return std::nullopt;
  std::string_view body = fileText.substr(kConfigTeaHeader.size());
  while (!body.empty() && isTrailingBlank(body.back())) body.remove_suffix(1);
  if (body.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!body.empty() && body.back() == '=') {
    ++pad;
    if (body[body.size() - 2] == '=') ++pad;
  }
  std::string out;
  out.reserve(body.size() / 4 * 3);
  for (std::size_t i = 0; i < body.size(); i += 4) {
    const bool last = i + 4 == body.size();
    std::uint32_t v = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = body[i + j];
      int d;
      if (c == '=') {
        if (!last || j < 4 - pad) return std::nullopt;
        d = 0;
      } else {
        d = kDecode[static_cast<unsigned char>(c)];
        if (d < 0) return std::nullopt;
      }
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    if (!last || pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
    if (!last || pad < 1) out.push_back(static_cast<char>(v & 0xFF));
  }
  if (const std::size_t klen = key.size(); klen != 0) {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^
                                 static_cast<unsigned char>(key[i % klen]));
  }
  return out;
}

util_json getConfigByName(const engine::FileUtils& files, std::string_view path, bool flag) {
  std::optional<std::string> text = readFirstCopy(files, path);
  if (!text) return {};
  if (flag) {
    text = decodeConfigTea(*text, configTeaKey());
    if (!text) return {};
  }
  return util_json(*text);  // a null handle when the text is not JSON
}

util_json getConfigByName(std::string_view path, bool flag) {
  return getConfigByName(engine::FileUtils::shared(), path, flag);
}

}  // namespace host
