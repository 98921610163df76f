#include "host/anim/section_player.h"

#include <cmath>

namespace host {

namespace {
// Frame times gathered from many float steps drift a little; a frame boundary reached within
// this fraction of a frame counts as reached.
constexpr double kFrameEpsilon = 1e-4;
}  // namespace

void SectionPlayer::setData(std::shared_ptr<const AnimData> data) {
  data_ = std::move(data);
  stop();
  section_ = nullptr;
  name_.clear();
}

void SectionPlayer::play(std::string_view name) {
  ++generation_;
  name_.assign(name);
  section_ = data_ ? data_->findSection(name) : nullptr;
  progress_ = 0;
  nextAnchor_ = 0;
  playing_ = true;
  started_ = false;
  shown_ = section_ && section_->frameCount() > 0 ? 0 : -1;
  reported_ = -1;
}

void SectionPlayer::stop() {
  ++generation_;
  playing_ = false;
}

void SectionPlayer::step(float dt, Listener& listener) {
  if (!playing_) return;
  const unsigned generation = generation_;
  const int frames = section_ ? section_->frameCount() : 0;
  if (!started_) {
    started_ = true;
  } else if (frames > 0 && rhythm_ > 0 && dt > 0) {
    progress_ += static_cast<double>(dt) * section_->frameRate / rhythm_;
  }
  const bool ended = progress_ + kFrameEpsilon >= frames;
  if (frames > 0) {
    int target = ended ? frames - 1 : static_cast<int>(std::floor(progress_ + kFrameEpsilon));
    shown_ = target;  // anchor handlers see the frame their anchor belongs to
    const auto& anchors = section_->anchors;
    if (nextAnchor_ < static_cast<int>(anchors.size()) && anchors[nextAnchor_].frame <= target) {
      // A handler may replace the play or even the data; keep the texts alive meanwhile.
      std::shared_ptr<const AnimData> keep = data_;
      while (nextAnchor_ < static_cast<int>(anchors.size()) && anchors[nextAnchor_].frame <= target) {
        listener.onAnchor(anchors[nextAnchor_++].text);
        if (generation != generation_) return;
      }
    }
    if (target != reported_) {
      reported_ = target;
      listener.onFrameShown(target);
      if (generation != generation_) return;
    }
  }
  if (ended) {
    playing_ = false;
    std::string section = name_;
    listener.onSectionEnd(section);
  }
}

}  // namespace host
