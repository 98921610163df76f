/*
 * Formats amounts and times, computes item and scroll positions, and builds progress bars,
 * countdowns and rolling numbers. The plain calculations keep no state, whereas the builders take
 * frames from the context's frame cache and, for experience, the maximum from the role table. The
 * two bar methods differ only in what they feed to makeBar. The builders that take a params struct
 * write their defaults back into it, so the caller's struct changes with the call.
 */
#include "game/shared/game_util_numbers.h"

#include <cmath>
#include <cstdio>

#include "engine/core/node.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/game_config_field.h"
#include "game/shared/trackback.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/number_labels.h"
#include "host/ui/scroll_view.h"

namespace game {

namespace {

const std::string kArialBold(game_config::TYPE_FACE_TABLE.Arial_BoldMT);

std::string printDouble(const char* format, double v) {
  char buf[64];
  // snprintf stops at the buffer size and always terminates the text, so a huge value is cut short
  // instead of overrunning.
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

double numberField(const json& record, std::string_view key) {
  return engine::loose::toNumber(engine::loose::field(record, key)).value_or(0);
}

// "%d/%d" of two amounts (whole parts).
std::string fraction(double value, double maximum) {
  return fmt::format("{}/{}", engine::loose::wholeNumber(value), engine::loose::wholeNumber(maximum));
}

}  // namespace

ShortAmount GameUtilNumbers::formatValueToString(const json& value, bool joined) {
  ShortAmount out{"0", ""};
  // Zero, negative amounts and values that are no number all stay "0" without a unit.
  if (auto v = engine::loose::toNumber(value); v && *v > 0) {
    const double n = *v;
    if (n < 10000) {
      out.text = engine::loose::numberText(n);
    } else if (n < 100000000) {
      // The fraction is rounded away: 9999 stays "9999", 16000 becomes "2" and 123456 becomes
      // "12", each in units of ten thousand. From a hundred million up two decimals are kept, so
      // 250000000 gives "2.50".
      out = {printDouble("%.0f", n * 0.0001), "万"};
    } else {
      out = {printDouble("%.2f", n * 1e-8), "亿"};
    }
  }
  if (joined) {
    out.text += out.unit;
    out.unit.clear();
  }
  return out;
}

TimeSplit GameUtilNumbers::judgeTime(double s) {
  if (s >= 3600) {
    const double h = std::floor(s / 3600);
    const double m = std::floor((s - 3600 * h) / 60);
    // From an hour up the seconds keep their fraction, while the shorter branches floor them:
    // 3725.5 gives 1, 2 and 5.5, but 125.5 gives 0, 2 and 5.
    return {h, m, s - 3600 * h - 60 * m};
  }
  if (s >= 60) {
    const double m = std::floor(s / 60);
    return {0, m, std::floor(s - 60 * m)};
  }
  return {0, 0, std::floor(s)};
}

size_t GameUtilNumbers::getTableLen(const json& t) {
  // The type test matters because size() of a json number or string is 1, not 0.
  return t.is_array() || t.is_object() ? t.size() : 0;
}

std::optional<std::vector<float>> GameUtilNumbers::getSplitPoint(engine::Size size, int n,
                                                                 float itemWidth, float margin) {
  // Two kinds of refusal: a negative margin gives no value at all, while an n outside 1 to 5 gives
  // an empty list.
  if (margin < 0) return std::nullopt;
  std::vector<float> xs;
  if (n == 1) {
    xs.push_back(size.width / 2 + margin);
  } else if (n >= 2 && n <= 5) {
    // Spreads the items so that the outer ones touch the margins. Width 640, three items of 100
    // and margin 20 leave a gap of (640 - 40 - 300) / 2 = 150, with centres at 70, 320 and 570.
    // Items too wide for the space make the gap negative and overlap.
    const float gap = (size.width - 2 * margin - n * itemWidth) / (n - 1);
    xs.reserve(n);
    for (int i = 1; i <= n; ++i) xs.push_back(itemWidth / 2 + margin + (i - 1) * (itemWidth + gap));
  }
  return xs;
}

engine::ProgressTimerPtr GameUtilNumbers::createProgressTimer(ProgressTimerParams& p) const {
  // Only unset options are filled, and they stay filled in the caller's struct even when the frame
  // is missing and null is returned. A struct used again therefore carries these values along.
  if (!p.fileName) p.fileName = "o_public_skillExpAdd.png";
  if (!p.percentage) p.percentage = 0;
  if (!p.midpoint) p.midpoint = engine::Vec2{0, 0};
  if (!p.barChangeRate) p.barChangeRate = engine::Vec2{1, 0};
  if (!p.type) p.type = engine::ProgressTimer::Type::Bar;
  engine::SpriteFramePtr frame = ctx_.engine.frames.spriteFrameByName(*p.fileName);
  if (!frame) return nullptr;
  auto timer = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrame(frame));
  timer->setType(*p.type);
  timer->setMidpoint(*p.midpoint);
  timer->setBarChangeRate(*p.barChangeRate);
  timer->setPercentage(*p.percentage);
  return timer;
}

namespace {

// A bar from two frames with its icon and "value/maximum" label; the label may be missing.
std::pair<std::shared_ptr<host::ExtProgressTime>, engine::LabelBMFontPtr> makeBar(
    engine::SpriteFrameCache& frames, const char* slot, const char* fill, const char* icon,
    double value, double maximum) {
  auto slotFrame = frames.spriteFrameByName(slot);
  auto fillFrame = frames.spriteFrameByName(fill);
  // The slot and fill frames are both required, and without either the whole result is empty. The
  // icon and the label are extras whose absence still leaves a usable bar, so callers must test
  // the label on its own.
  if (!slotFrame || !fillFrame) return {};
  auto bar = host::ExtProgressTime::create(slotFrame, fillFrame);
  if (!bar) return {};
  bar->setMaxValue(static_cast<float>(maximum));
  bar->setCurValue(static_cast<float>(value), false);
  if (auto iconFrame = frames.spriteFrameByName(icon)) {
    auto sprite = engine::Sprite::createWithSpriteFrame(iconFrame);
    sprite->setPosition(50, 22);
    bar->addChild(sprite);
  }
  auto label = engine::LabelBMFont::create(fraction(value, maximum), "font/comm_num_small.fnt");
  if (label) {
    label->setPosition(130, 12);
    bar->addChild(label);
  }
  return {bar, label};
}

}  // namespace

std::pair<std::shared_ptr<host::ExtProgressTime>, engine::LabelBMFontPtr>
GameUtilNumbers::createExpProgress(const json& status) const {
  auto level = engine::loose::idText(engine::loose::field(status, "level"));
  TablePtr roles = ctx_.config.getConfigTable(game_config_field::role);
  if (!level || !roles) return {};
  // The player's level picks the row whose exp is the maximum: level 12 with exp 340 and a row
  // "12" with exp 1000 shows "340/1000". The roles pointer must stay in scope while row is read,
  // since row points into that table.
  const json* row = engine::loose::find(*roles, *level);
  if (!row) return {};
  return makeBar(ctx_.engine.frames, "progress_bar_slot_exp.png", "progress_bar_exp.png", "exp_0.png",
                 numberField(status, "exp"), numberField(*row, "exp"));
}

std::shared_ptr<host::ExtProgressTime> GameUtilNumbers::createEngProgress(const json& status) const {
  return makeBar(ctx_.engine.frames, "progress_bar_slot_eng.png", "progress_bar_eng.png", "eng_0.png",
                 numberField(status, "action_point"), numberField(status, "action_point_max"))
      .first;
}

std::shared_ptr<host::CountdownLabel> GameUtilNumbers::createCountdownLabel(
    double seconds, std::function<void(host::CountdownLabel&)> onEnd, float /*size*/, int style) const {
  auto label = host::CountdownLabel::create(seconds, 1, style);
  label->setAnchorPoint({0.5f, 0.5f});
  // The test has to precede the move, which leaves onEnd in an unspecified state.
  if (onEnd) label->setEndHandler(guarded("createCountdownLabel end", std::move(onEnd)));
  return label;
}

std::shared_ptr<host::NumberChangeLabel> GameUtilNumbers::createExtNumberChangeNode(
    NumberChangeParams& p) const {
  if (!p.labelType) p.labelType = 1;
  if (!p.value) p.value = 0;
  std::shared_ptr<host::NumberChangeLabel> label;
  // Type 1 makes a TrueType label and any other value a bitmap-font one. Only the chosen branch
  // fills in its default, so the other font option stays unset in the caller's struct.
  if (*p.labelType == 1) {
    if (!p.fontSize) p.fontSize = 12;
    label = host::NumberChangeLabel::createTTF(*p.value, kArialBold, *p.fontSize);
  } else {
    if (!p.fnt) p.fnt = "font/comm_literal.fnt";
    label = host::NumberChangeLabel::createBMFont(*p.value, *p.fnt);
  }
  if (label && p.callBackFunc) label->setRollEndHandler(guarded("createExtNumberChangeNode", p.callBackFunc));
  return label;
}

void GameUtilNumbers::setTableViewIndex(double index, engine::Node* parent, int tag, double count) {
  // Acts only when index has reached the last row, count - 1. The negated comparisons also reject
  // NaN, and a positive count keeps the row height division valid.
  if (!parent || !(count > 0) || !(index >= count - 1)) return;
  auto table = std::dynamic_pointer_cast<host::ScrollView>(parent->getChildByTag(tag));
  if (!table) return;
  const float rowHeight = static_cast<float>(parent->getContentSize().height / count);
  const float viewHeight = table->getViewSize().height;
  const float contentHeight = table->getContainerSize().height;
  if (viewHeight <= contentHeight) {
    // Starts at view height minus content height, goes up one row height per index and stops at 0.
    // With a parent 400 high, 10 rows, a view of 400 and content of 1000, index 9 gives 400 - 1000
    // + 9 x 40 = -240.
    const float y = std::min(viewHeight - contentHeight + static_cast<float>(index) * rowHeight, 0.0f);
    table->setContentOffset({0, y}, false);
  }
}

void GameUtilNumbers::tableScrollToSpecIndex(host::ScrollView* tableView, double total,
                                             std::optional<double> index, engine::Size cellSize,
                                             bool horizontal) {
  if (!tableView) return;
  const double k = index.value_or(1);
  const engine::Size content = tableView->getContainerSize();
  const engine::Size view = tableView->getViewSize();
  if (horizontal) {
    const float offset = static_cast<float>(k * cellSize.width);
    // Close to the far end the view is aligned with the content's end instead. With cells of 100,
    // content 1000 and view 300, index 2 scrolls to -200, while index 8 is only 200 from the end
    // and gives 300 - 1000 = -700.
    if (std::abs(offset - content.width) > view.width) {
      tableView->setContentOffset({-offset, 0}, true);
    } else {
      tableView->setContentOffset({view.width - content.width, 0}, true);
    }
  } else {
    // Vertical offsets count from the last row, hence total - k. With 10 cells of 50 and a view of
    // 200, index 7 scrolls to -150, and index 2 lies within a view of the top and gives 200 - 500
    // = -300.
    const float offset = static_cast<float>((total - k) * cellSize.height);
    if (std::abs(offset - content.height) > view.height) {
      tableView->setContentOffset({0, -offset}, true);
    } else {
      tableView->setContentOffset({0, view.height - content.height}, true);
    }
  }
}

void GameUtilNumbers::scrollviewMoveToSpecialPos(host::ScrollView* scrollView, float x) {
  if (!scrollView) return;
  const engine::Vec2 current = scrollView->getContentOffset();
  const float view = scrollView->getViewSize().width;
  const float content = scrollView->getContainerSize().width;
  // Shifts the content so that the point x, measured from the view's left edge, lands in the
  // middle. View 400, offset -100 and x 350 give -100 - (350 - 200) = -250.
  float offset = current.x - (x - view / 2);
  // The next two tests keep the offset between view - content and 0, so no blank space shows
  // beyond content wider than the view: with content 1000 and view 400 it stays within -600 to 0.
  if (offset > 0) offset = 0;
  if (std::abs(offset) >= content - view) offset = view - content;
  scrollView->setContentOffset({offset, current.y}, true);
}

}  // namespace game
