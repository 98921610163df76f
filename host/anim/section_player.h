// Playback of one section of an animation timeline, driven by elapsed time.
//
// Timing: a section of N frames at frame rate F shows frame f during [f, f + 1) frame times of
// rhythm / F seconds each (the rhythm multiplies the frame time: 0.5 plays twice as fast, 2 half
// as fast; 0 holds the section where it is). The first step after play() shows frame 0 and
// consumes no time, so each frame is shown for at least one step and frame 0's anchors are
// never skipped. The step that reaches N frame times ends the section: the player stops and
// reports the end. A section without frames (also one the animation does not have) therefore
// ends on the first step after play(), whatever the rhythm.
//
// Events are delivered from step() only, never from play(), so a handler that plays again
// (the usual way to loop) starts the new play on the next step. A handler may call play() or
// stop(); the running step notices and delivers nothing more of the replaced play.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "host/anim/anim_data.h"

namespace host {

class SectionPlayer {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // A new frame is shown (also frame 0 of a new play).
    virtual void onFrameShown(int frame) {}
    virtual void onAnchor(const std::string& text) {}
    virtual void onSectionEnd(const std::string& section) {}
  };

  void setData(std::shared_ptr<const AnimData> data);
  const std::shared_ptr<const AnimData>& data() const { return data_; }

  // Starts the named section from its first frame, replacing the one playing.
  void play(std::string_view name);
  void stop();

  // Advances by dt seconds of the node's time and delivers what happened, in order: the
  // anchors of every frame passed (and the frame shown), then the end.
  void step(float dt, Listener& listener);

  bool isPlaying() const { return playing_; }
  // The section last played (kept after it ends); "" before the first play.
  const std::string& currentSectionName() const { return name_; }
  // The section's data, or null when the animation has no section of that name.
  const AnimSection* currentSection() const { return section_; }
  // The frame shown, or -1 when nothing is shown (no section, or one without frames).
  int currentFrame() const { return shown_; }

  void setRhythm(float rhythm) { rhythm_ = rhythm < 0 ? 0 : rhythm; }
  float rhythm() const { return rhythm_; }

 private:
  std::shared_ptr<const AnimData> data_;
  const AnimSection* section_ = nullptr;
  std::string name_;
  double progress_ = 0;   // frame times since the start of the section
  int shown_ = -1;
  int reported_ = -1;     // the last frame given to onFrameShown in this play
  int nextAnchor_ = 0;    // index of the first anchor not yet delivered
  float rhythm_ = 1;
  bool playing_ = false;
  bool started_ = false;  // the first step of this play has run
  unsigned generation_ = 0;
};

}  // namespace host
