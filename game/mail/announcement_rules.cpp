/*
 * Picks the announcements to show and computes where their text stands. Rows are filtered by time,
 * then sorted, and just their ids are returned; label heights measured elsewhere become section
 * places, and a section's height becomes the bottom of the scroll window. No state is kept between
 * calls.
 */
#include "game/mail/announcement_rules.h"

#include <algorithm>
#include <optional>

#include "engine/platform/loose.h"

namespace game::mail {

namespace loose = engine::loose;
using json = nlohmann::json;

namespace {

// A missing or non-numeric time becomes -1, which the tests below read as no bound.
double timeOf(const json& row, std::string_view key) { return loose::toNumber(loose::field(row, key)).value_or(-1); }

}  // namespace

std::vector<std::string> shownAnnouncements(const json& adver, double now) {
  struct Shown {
    std::string id;
    std::optional<double> number;
    double type;
  };
  std::vector<Shown> kept;
  if (!adver.is_object()) return {};
  for (auto it = adver.begin(); it != adver.end(); ++it) {
    const double s = timeOf(it.value(), "start_time");
    const double e = timeOf(it.value(), "end_time");
    const bool shown = s < 0 || (s < now && (e < 0 || now < e));
    if (!shown) continue;
    kept.push_back({it.key(), loose::toNumber(std::string_view(it.key())),
                    loose::toNumber(loose::field(it.value(), "adver_type")).value_or(0)});
  }
  std::sort(kept.begin(), kept.end(), [](const Shown& a, const Shown& b) {
    if (a.type != b.type) return a.type < b.type;
    // Numeric ids compare by value, so "2" comes before "10"; ids of equal value, such as "1" and
    // "01", fall through to the text comparison.
    if (a.number && b.number && *a.number != *b.number) return *a.number < *b.number;
    if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
    return a.id < b.id;
  });
  std::vector<std::string> ids;
  ids.reserve(kept.size());
  for (Shown& s : kept) ids.push_back(std::move(s.id));
  return ids;
}

float titleFontSize(const std::string& title) {
  return title.size() > static_cast<size_t>(kTitleBytes) ? kLongTitleSize : kTitleSize;
}

TextLayout textLayout(const std::vector<float>& labelHeights) {
  TextLayout layout;
  for (float h : labelHeights) layout.height += h + kSectionExtra;
  // Places are counted down from the full height. Labels of 100 and 50 give 140 + 90 = 230: the
  // first section has top 230, heading 210, label 190; the second 90, 70, 50, and its label ends
  // at 0.
  float y = layout.height;
  for (float h : labelHeights) {
    SectionPlace place;
    place.top = y;
    place.heading = y - kHeadingGap;
    place.labelTop = y - 2 * kHeadingGap;
    layout.sections.push_back(place);
    y = place.labelTop - h;
  }
  return layout;
}

float windowBottom(float t, float h) { return std::max(0.0f, t - h); }

}  // namespace game::mail
