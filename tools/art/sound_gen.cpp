// Placeholder sound generator: writes, under the output folder, one short sound for every sound
// the game plays by name (game/sound/sound_names.h): each effect a soft tone of a fifth of a
// second with a fade in and out, as 16-bit mono PCM WAV (its pitch taken from its name, so that
// effects tell apart); each background track a second of silence as MPEG-1 layer III frames,
// since the tracks are loaded by their ".mp3" name and the mixer picks the decoder by that
// ending. Real sounds replace these files one by one under the same names.
//
// Usage: rc_sound_gen <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound/sound_names.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;

void put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

// A tone between 440 and 880 Hz chosen by the name, 0.2 s, faded in and out.
std::vector<char> toneWav(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  const double freq = 440.0 + static_cast<double>(h % 441);
  const int samples = kRate / 5;
  const int fade = kRate / 50;
  std::vector<char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + samples * 2);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, samples * 2);
  for (int i = 0; i < samples; ++i) {
    double gain = 0.25;
    if (i < fade) gain *= static_cast<double>(i) / fade;
    if (samples - i < fade) gain *= static_cast<double>(samples - i) / fade;
    const double v = gain * std::sin(2.0 * M_PI * freq * i / kRate);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return out;
}

// About a second of silence: MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, mono, no CRC, 417
// bytes each; side information and main data all zero decode as silence.
std::vector<char> silentMp3() {
  std::vector<char> frame(417, 0);
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(0xFB);
  frame[2] = static_cast<char>(0x90);
  frame[3] = static_cast<char>(0xC0);
  std::vector<char> out;
  for (int i = 0; i < 38; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

bool write(const fs::path& file, const std::vector<char>& bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "rc_sound_gen: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rc_sound_gen <output folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  bool ok = true;
  for (const auto& e : game::sound::kEffects) {
    ok = write(root / (std::string(e.path) + ".wav"), toneWav(e.path)) && ok;
  }
  const std::vector<char> silence = silentMp3();
  for (const auto& m : game::sound::kMusic) ok = write(root / (std::string(m.path) + ".mp3"), silence) && ok;
  return ok ? 0 : 1;
}
