// The announcements' time filter and order, title sizes, section places and scroll windows.
#include <gtest/gtest.h>

#include "game/mail/announcement_rules.h"

namespace {

using namespace game::mail;
using nlohmann::json;

// Both ends are exclusive: with now at 1000, a start or an end of exactly 1000 hides the row. A
// start below 0 shows it whatever the end says, and an end that is missing or below 0 leaves only
// the start to check.
TEST(AnnouncementFilter, StartAndEndAgainstNow) {
  const double now = 1000;
  struct Case {
    const char* what;
    json row;
    bool shown;
  };
  const Case cases[] = {
      {"no start, no end", json::object(), true},
      {"start below 0 with an ended end", {{"start_time", -1}, {"end_time", 10}}, true},
      {"inside the window", {{"start_time", 900}, {"end_time", 1100}}, true},
      {"now equal to start", {{"start_time", 1000}, {"end_time", 1100}}, false},
      {"now equal to end", {{"start_time", 900}, {"end_time", 1000}}, false},
      {"ended", {{"start_time", 100}, {"end_time", 200}}, false},
      {"not begun", {{"start_time", 1100}, {"end_time", 1200}}, false},
      {"a start and no end (mended: no end)", {{"start_time", 900}}, true},
      {"a start and an end below 0 (mended: no end)", {{"start_time", 0}, {"end_time", -1}}, true},
      {"a start and no end, not begun", {{"start_time", 1100}}, false},
  };
  for (const Case& c : cases) {
    json row = c.row;
    row["adver_type"] = 1;
    EXPECT_EQ(shownAnnouncements({{"1", row}}, now).size(), c.shown ? 1u : 0u) << c.what;
  }
  EXPECT_TRUE(shownAnnouncements(json::object(), now).empty());
}

// The type goes first, so "20" of type 1 leads and "3" of type 3 comes last. Within type 2 the ids
// compare as numbers, 9 before 10, where text order would reverse them; "x" is no number and
// follows.
TEST(AnnouncementFilter, ByTypeThenIdNumber) {
  const json adver = {{"10", {{"adver_type", 2}}}, {"9", {{"adver_type", 2}}}, {"3", {{"adver_type", 3}}},
                      {"20", {{"adver_type", 1}}}, {"x", {{"adver_type", 2}}}};
  EXPECT_EQ(shownAnnouncements(adver, 5), (std::vector<std::string>{"20", "9", "10", "x", "3"}));
}

TEST(AnnouncementText, TitleSizesSectionsAndScroll) {
  EXPECT_EQ(titleFontSize("一二三四五六七"), kTitleSize) << "21 bytes";
  EXPECT_EQ(titleFontSize("一二三四五六七八"), kLongTitleSize) << "24 bytes";
  EXPECT_EQ(titleFontSize("Zyntrel"), kTitleSize);

  // Each section takes 40 above its label, and places are measured upwards from the bottom. From
  // 570 the next top is 570 - 40 - 100 = 430, then 430 - 40 - 300 = 90.
  const TextLayout layout = textLayout({100, 300, 50});
  EXPECT_EQ(layout.height, 100 + 300 + 50 + 3 * 40);
  ASSERT_EQ(layout.sections.size(), 3u);
  EXPECT_EQ(layout.sections[0].top, 570);
  EXPECT_EQ(layout.sections[0].heading, 550);
  EXPECT_EQ(layout.sections[0].labelTop, 530);
  EXPECT_EQ(layout.sections[1].top, 430);
  EXPECT_EQ(layout.sections[2].top, 90);
  EXPECT_EQ(layout.sections[2].labelTop - 50, 0) << "the last label ends at the bottom";
  EXPECT_TRUE(textLayout({}).sections.empty());

  // The window's bottom is the section's top less the window height, but never below 0.
  EXPECT_EQ(windowBottom(570, 400), 170) << "the first section: the text's top";
  EXPECT_EQ(windowBottom(430, 400), 30);
  EXPECT_EQ(windowBottom(90, 400), 0) << "t - h below 0: the window [0, h]";
}

}  // namespace
