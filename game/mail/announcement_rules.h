// The announcement pop's rules, free of screens: which rows of config `adver` are shown at a
// server time and in which order, a title's font size, where each announcement's section stands
// in the one scrolling text, and the window the text scrolls to when a title is chosen.
//
// A row is shown from its `start_time` to its `end_time`, both strict; a start below 0 (or
// none) means no start, and an end below 0 (or none) means no end, so a row with a start and no
// end is shown from its start on. Shown rows are ordered by the number of `adver_type`; rows of
// one type keep the order of their ids by number (ids that are not numbers after them, as text).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::mail {

inline constexpr int kTitleBytes = 21;
inline constexpr float kTitleSize = 26;
inline constexpr float kLongTitleSize = 22;
// A section is its label's height and this much for its heading.
inline constexpr float kSectionExtra = 40;
inline constexpr float kHeadingGap = 20;

std::vector<std::string> shownAnnouncements(const nlohmann::json& adver, double now);

// 26, or 22 for a title longer than 21 bytes of UTF-8.
float titleFontSize(const std::string& title);

// The sections of the text, top down: the text's height and, per announcement, the heights
// of its section's top, its heading and its label's top above the text's bottom.
struct SectionPlace {
  float top = 0;
  float heading = 0;
  float labelTop = 0;
};
struct TextLayout {
  float height = 0;
  std::vector<SectionPlace> sections;
};
TextLayout textLayout(const std::vector<float>& labelHeights);

// The bottom of the window [t - h, t] a section at height t comes to in a view of height h,
// held to 0 (then the window is [0, h]).
float windowBottom(float t, float h);

}  // namespace game::mail
