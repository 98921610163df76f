// Section playback timing and event delivery, without nodes.
#include "host/anim/section_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

constexpr float kFrame = 1.0f / 24;

// "hit": 4 frames at 24 fps with a sound at frame 0 and two damage ticks at frame 2;
// "none": no frames; "slow": 2 frames at 12 fps.
constexpr const char* kTimeline = R"({
  "size": [100, 80],
  "frameRate": 24,
  "sections": [
    {"name": "hit",
     "frames": [[{"id": 1, "frame": "a.swf1.png"}], [{"id": 1, "frame": "a.swf1.png"}],
                [{"id": 1, "frame": "a.swf1.png"}], [{"id": 1, "frame": "a.swf1.png"}]],
     "anchors": [{"frame": 2, "event": {"type": "bao"}},
                 {"frame": 0, "event": {"type": "wav", "res": "hit_1"}},
                 {"frame": 2, "event": {"mode": 2, "type": "bao"}}]},
    {"name": "none"},
    {"name": "slow", "frameRate": 12, "frames": [[], []]}
  ]
})";

std::shared_ptr<const AnimData> timeline() {
  std::string error;
  auto data = AnimData::parseText(kTimeline, "test.swf.sam", &error);
  EXPECT_TRUE(data) << error;
  return data;
}

// Records every event as a line: "frame 0", "anchor {...}", "end hit".
struct Recorder : SectionPlayer::Listener {
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEnd;
  std::function<void(const std::string&)> onAnchorHook;
  void onFrameShown(int frame) override { events.push_back("frame " + std::to_string(frame)); }
  void onAnchor(const std::string& text) override {
    events.push_back("anchor " + text);
    if (onAnchorHook) onAnchorHook(text);
  }
  void onSectionEnd(const std::string& section) override {
    events.push_back("end " + section);
    if (onEnd) onEnd(section);
  }
  int count(const std::string& line) const { return static_cast<int>(std::count(events.begin(), events.end(), line)); }
};

TEST(SectionPlayer, PlaysFramesAnchorsAndOneEndInOrder) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  player.play("hit");
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.currentFrame(), 0);
  EXPECT_TRUE(rec.events.empty());  // nothing is delivered from play()

  for (int i = 0; i < 10; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.events, (std::vector<std::string>{
                            R"(anchor {"res":"hit_1","type":"wav"})", "frame 0", "frame 1",
                            R"(anchor {"type":"bao"})", R"(anchor {"mode":2,"type":"bao"})",
                            "frame 2", "frame 3", "end hit"}));
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.currentSectionName(), "hit");
  EXPECT_EQ(player.currentFrame(), 3);  // the last frame stays shown
}

TEST(SectionPlayer, EndComesOnTheStepAfterTheLastFrameTime) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  player.play("hit");
  // First step shows frame 0 without consuming time; four frame times follow.
  for (int i = 0; i < 4; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.count("end hit"), 0);
  player.step(kFrame, rec);
  EXPECT_EQ(rec.count("end hit"), 1);
}

TEST(SectionPlayer, SectionWithoutFramesOrUnknownEndsOnNextStep) {
  for (const char* name : {"none", "no_such_section"}) {
    SCOPED_TRACE(name);
    SectionPlayer player;
    player.setData(timeline());
    player.setRhythm(0);  // even a frozen node reports an empty section's end
    Recorder rec;
    player.play(name);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentFrame(), -1);
    EXPECT_TRUE(rec.events.empty());
    player.step(kFrame, rec);
    EXPECT_EQ(rec.events, std::vector<std::string>{std::string("end ") + name});
    for (int i = 0; i < 5; ++i) player.step(kFrame, rec);
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_FALSE(player.isPlaying());
  }
}

TEST(SectionPlayer, RhythmMultipliesTheFrameTime) {
  struct Case {
    float rhythm;
    const char* section;
    int stepsToEnd;  // steps of 1/24 s until the end is delivered; 0 for never
  };
  const Case cases[] = {
      {1, "hit", 5},    // 1 + 4 frame times
      {2, "hit", 9},    // each frame twice as long
      {0.5f, "hit", 3}, // twice as fast
      {1, "slow", 5},   // 12 fps: each frame two steps
      {0, "hit", 0},    // frozen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << " at rhythm " << c.rhythm);
    SectionPlayer player;
    player.setData(timeline());
    player.setRhythm(c.rhythm);
    Recorder rec;
    player.play(c.section);
    int steps = 0;
    while (player.isPlaying() && steps < 200) {
      player.step(kFrame, rec);
      ++steps;
    }
    if (c.stepsToEnd == 0) {
      EXPECT_TRUE(player.isPlaying());
      EXPECT_EQ(player.currentFrame(), 0);
      EXPECT_EQ(rec.count("end hit"), 0);
    } else {
      EXPECT_EQ(steps, c.stepsToEnd);
      EXPECT_EQ(rec.count(std::string("end ") + c.section), 1);
    }
  }
}

TEST(SectionPlayer, FreezingMidSectionHoldsTheFrameAndResumes) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  player.play("hit");
  player.step(kFrame, rec);
  player.step(kFrame, rec);
  EXPECT_EQ(player.currentFrame(), 1);
  player.setRhythm(0);
  for (int i = 0; i < 50; ++i) player.step(kFrame, rec);
  EXPECT_EQ(player.currentFrame(), 1);
  EXPECT_EQ(rec.count(R"(anchor {"type":"bao"})"), 0);
  player.setRhythm(1);
  player.step(kFrame, rec);
  EXPECT_EQ(player.currentFrame(), 2);
  EXPECT_EQ(rec.count(R"(anchor {"type":"bao"})"), 1);
}

TEST(SectionPlayer, ReplayFromEndHandlerStartsOnTheNextStep) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  int plays = 1;
  rec.onEnd = [&](const std::string& s) {
    ++plays;
    player.play(s);
  };
  player.play("hit");
  for (int i = 0; i < 5; ++i) player.step(kFrame, rec);
  ASSERT_EQ(rec.events.back(), "end hit");
  size_t before = rec.events.size();
  EXPECT_TRUE(player.isPlaying());  // replayed inside the handler
  player.step(kFrame, rec);
  // The new play shows frame 0 (and its anchor) on the step after the end, not within it.
  EXPECT_EQ(std::vector<std::string>(rec.events.begin() + before, rec.events.end()),
            (std::vector<std::string>{R"(anchor {"res":"hit_1","type":"wav"})", "frame 0"}));
  // Every play takes five steps: 35 steps in all give seven ends.
  for (int i = 0; i < 35 - 6; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.count("end hit"), 7);
  EXPECT_EQ(plays, 8);
}

TEST(SectionPlayer, EmptySectionLoopEndsOncePerStep) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  rec.onEnd = [&](const std::string& s) { player.play(s); };
  player.play("none");
  for (int i = 0; i < 6; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.count("end none"), 6);  // never more than one per step: no re-entrant loop
}

TEST(SectionPlayer, PlayFromAnchorHandlerDropsTheRestOfTheOldPlay) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  rec.onAnchorHook = [&](const std::string& text) {
    if (text == R"({"type":"bao"})") player.play("slow");
  };
  player.play("hit");
  for (int i = 0; i < 3; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.count(R"(anchor {"mode":2,"type":"bao"})"), 0);
  EXPECT_EQ(rec.count("frame 2"), 0);
  EXPECT_EQ(player.currentSectionName(), "slow");
  for (int i = 0; i < 10; ++i) player.step(kFrame, rec);
  EXPECT_EQ(rec.count("end hit"), 0);
  EXPECT_EQ(rec.count("end slow"), 1);
}

TEST(SectionPlayer, LongStepDeliversEverySkippedAnchorThenTheEnd) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  player.play("hit");
  player.step(kFrame, rec);
  player.step(1.0f, rec);
  EXPECT_EQ(rec.events, (std::vector<std::string>{
                            R"(anchor {"res":"hit_1","type":"wav"})", "frame 0",
                            R"(anchor {"type":"bao"})", R"(anchor {"mode":2,"type":"bao"})",
                            "frame 3", "end hit"}));
}

TEST(SectionPlayer, StopDeliversNothingMore) {
  SectionPlayer player;
  player.setData(timeline());
  Recorder rec;
  player.play("none");
  player.stop();
  player.step(kFrame, rec);
  EXPECT_TRUE(rec.events.empty());
  EXPECT_FALSE(player.isPlaying());
}

}  // namespace
}  // namespace host
