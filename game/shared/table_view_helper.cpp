/*
 * Builds grid views from optional parameters and runs paged galleries on top of them. A gallery
 * hears of a touch in two ways: the grid's click handler notes the pressed cell, while the layer's
 * own touch handler drags the content, times the long press and settles the release. A settled
 * swipe goes through decide to showPage, which moves the single view of an offset gallery or
 * replaces the view of a slide gallery. Pages count from 1 and cells from 0, and page_ must be
 * current before a view is made, since cell indexes are derived from it.
 */
#include "game/shared/table_view_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/shared/debug.h"
#include "game/shared/extern.h"
#include "game/shared/trackback.h"
#include "host/base/host_clock.h"

namespace game {

namespace {

constexpr const char* kDot = "public_point.png";
constexpr const char* kDotSelected = "public_pointSelect.png";
constexpr const char* kArrow = "btn_scroll_right.png";

// A recycled cell, else a new one holding a translucent blue 103 x 129 rectangle.
host::TableViewCellPtr placeholderCell(host::TableView& view, int) {
  host::TableViewCellPtr cell = view.dequeueCell();
  if (cell) return cell;
  cell = host::TableViewCell::create();
  auto rect = engine::LayerColor::create({0, 0, 125, 125}, 103, 129);
  rect->setPosition(5, 5);
  cell->addChild(rect, 1, 1);
  return cell;
}

void logClick(std::string_view event, int index, const host::TableViewCellPtr&) {
  cclog("TableViewHelper item click", event, index);
}

// A value that is present wins, even zero or false; an absent one is stored, so the caller can
// read back what was used.
template <class T>
T fill(std::optional<T>& field, T value) {
  if (!field) field = value;
  return *field;
}

}  // namespace

// ---- TableViewHelper -----------------------------------------------------------------------

TableViewHelper::TableViewHelper(AppContext& ctx)
    : TableViewHelper(ctx.engine.frames, ctx.engine.director.visibleSize()) {}

TableViewHelper::TableViewHelper(engine::SpriteFrameCache& frames, engine::Size size)
    : visibleSize(size), frames_(frames) {}

std::shared_ptr<host::TableView> TableViewHelper::create() const {
  GridListParams params;
  return create(params);
}

std::shared_ptr<host::TableView> TableViewHelper::create(GridListParams& params) const {
  const engine::Size viewSize = fill(params.viewSize, visibleSize);
  const int totalItem = fill(params.totalItem, 33);
  const int row = fill(params.row, 2);
  const int column = fill(params.column, 4);
  const host::ScrollViewDirection direction = fill(params.direction, host::ScrollViewDirection::Vertical);
  const int touchPriority = fill(params.touchPriority, 0);
  if (!params.newCell) params.newCell = placeholderCell;
  if (!params.itemOnClick) params.itemOnClick = logClick;

  auto view = host::TableView::create(viewSize);
  if (params.itemActionFlag) view->setItemActionFlag(*params.itemActionFlag);
  // Count, direction and layout go in before the cell provider, because setting the provider
  // already asks for cells by them.
  view->setNumberOfCellsInTableView(totalItem);
  view->setDirection(direction);
  view->setLayoutParams(row, column);
  view->registerOnClickScriptTapHandler(guarded("grid view click", params.itemOnClick));
  // Setting the provider loads the cells in view.
  view->registerScriptTapHandler(guarded("grid view cell", params.newCell));
  view->setDefaultTouchPriority(touchPriority);
  if (direction == host::ScrollViewDirection::Horizontal) view->setScrollBarVisible(false);
  return view;
}

std::shared_ptr<Gallery> TableViewHelper::createGallery3(GridListParams params) const {
  auto gallery = std::make_shared<Gallery>(*this, Gallery::Kind::slide, std::move(params));
  // Building is a separate step after make_shared: it calls shared_from_this, which works only
  // once a shared_ptr owns the gallery.
  gallery->build();
  return gallery;
}

std::shared_ptr<Gallery> TableViewHelper::createGallery2(GridListParams params) const {
  auto gallery = std::make_shared<Gallery>(*this, Gallery::Kind::offset, std::move(params));
  gallery->build();
  return gallery;
}

// The dots: one per page, centred on the node, the current page's selected. The first call
// (a node without children) makes them; later calls reset only the current page's neighbours
// and select the current one, so they expect the page to have moved by one step.
void TableViewHelper::setPageIndex(engine::Node* dots, int pages, int page) const {
  if (!dots || pages <= 0) return;
  engine::SpriteFramePtr normal = frames_.spriteFrameByName(kDot);
  engine::SpriteFramePtr selected = frames_.spriteFrameByName(kDotSelected);
  if (dots->getChildrenCount() == 0) {
    const engine::SpriteFramePtr& measure = normal ? normal : selected;
    if (!measure) return;
    const float s = 1.5f * measure->originalSize.width;
    for (int i = 1; i <= pages; ++i) {
      engine::SpritePtr dot = engine::Sprite::createWithSpriteFrame(i == page ? selected : normal);
      if (!dot) continue;
      // Spacing is one and a half dot widths, centred on x 0. With three pages and a dot 20 wide,
      // s is 30 and the dots stand at -30, 0 and 30.
      dot->setPosition(-s * static_cast<float>(pages - 1) / 2 + s * static_cast<float>(i - 1), 0);
      // The tag is the 1-based page number, by which later calls find the dot again.
      dots->addChild(dot, 1, i);
    }
    return;
  }
  auto show = [dots](int tag, const engine::SpriteFramePtr& frame) {
    if (!frame) return;
    if (auto* dot = dynamic_cast<engine::Sprite*>(dots->getChildByTag(tag).get())) dot->setDisplayFrame(frame);
  };
  // The neighbours wrap round at the ends. Of five pages, page 1 resets dots 2 and 5, page 5
  // resets 1 and 4, and page 3 resets 2 and 4.
  int a, b;
  if (page == 1) {
    a = std::min(pages, 2);
    b = pages;
  } else if (page == pages) {
    a = 1;
    b = pages - 1;
  } else {
    a = page - 1;
    b = page + 1;
  }
  show(a, normal);
  show(b, normal);
  // Selecting comes last because with a single page a and b are both 1, the current dot itself.
  show(page, selected);
}

// ---- Gallery -------------------------------------------------------------------------------

Gallery::Gallery(const TableViewHelper& helper, Kind kind, GridListParams params)
    : helper_(helper), kind_(kind), params_(std::move(params)) {
  // These three are filled in here because the rest of the class reads the size and calls both
  // functions without testing them.
  if (!params_.viewSize) params_.viewSize = helper_.visibleSize;
  if (!params_.newCell) params_.newCell = placeholderCell;
  if (!params_.itemOnClick) params_.itemOnClick = logClick;
}

std::shared_ptr<host::TableView> Gallery::getView() const { return view_; }

// A slide view holds just one page, so its index 0 is the page's first cell: on page 3 with 8
// cells per page, 16 is added. The offset view holds the whole list, so its indexes are already
// the caller's.
int Gallery::pageOffset() const { return kind_ == Kind::slide ? (page_ - 1) * perPage_ : 0; }

int Gallery::cellsOnPage() const {
  const int total = std::max(0, params_.totalItem.value_or(33));
  if (total == 0) return 0;
  // Only a last page that is not full is shorter: 33 cells at 8 per page leave 1 on page 5, while
  // 32 cells leave no remainder and page 4 has all 8.
  if (page_ == pages_ && total % perPage_ != 0) return total % perPage_;
  return perPage_;
}

void Gallery::build() {
  const int total = std::max(0, params_.totalItem.value_or(33));
  perPage_ = std::max(1, params_.row.value_or(2)) * std::max(1, params_.column.value_or(4));
  // Rounds up, so 33 cells at 8 per page give 40 / 8 = 5 pages; an empty list gives 0.
  pages_ = (total + perPage_ - 1) / perPage_;
  page_ = 1;
  // std::clamp needs a lower bound no greater than the upper one, so an empty list skips it and
  // page_ stays 1.
  if (params_.showPageIndex && pages_ >= 1) page_ = std::clamp(*params_.showPageIndex, 1, pages_);

  const engine::Size view = *params_.viewSize;
  const engine::Size visible = helper_.visibleSize;
  dots_ = engine::Node::create();
  dots_->setPosition(view.width * 0.5f,
                     kind_ == Kind::offset ? -0.025f * visible.height : 0.001f * visible.height);
  addChild(dots_, kDotsTag, kDotsTag);

  // Comes before the arrow lookup here and the dot lookups in showPage, so that both can find
  // frames from this atlas.
  if (kind_ == Kind::slide) helper_.frames().addSpriteFramesWithFile("public_res/public_res.plist");
  if (engine::SpriteFramePtr arrow = helper_.frames().spriteFrameByName(kArrow)) {
    const float margin = kind_ == Kind::slide ? 25.f : 10.f;
    left_ = engine::Sprite::createWithSpriteFrame(arrow);
    left_->setFlipX(true);
    left_->setPosition(-margin, view.height / 2);
    addChild(left_);
    right_ = engine::Sprite::createWithSpriteFrame(arrow);
    right_->setPosition(view.width + margin, view.height / 2);
    addChild(right_);
  }
  if (params_.showPoint && !*params_.showPoint) {
    dots_->setVisible(false);
    if (left_) left_->setVisible(false);
    if (right_) right_->setVisible(false);
  }

  // showPage uses view_ unchecked for this kind, so the view has to exist before the first page is
  // shown.
  if (kind_ == Kind::offset) {
    view_ = makeView(total);
    addChild(view_, kViewTag, kViewTag);
  }

  // The handler is stored in this layer; a shared_ptr in it would make the gallery own itself and
  // never be freed.
  std::weak_ptr<Gallery> weak = std::static_pointer_cast<Gallery>(shared_from_this());
  registerScriptTouchHandler(guarded("gallery touch",
                                     [weak](engine::TouchEvent event, float x, float y) {
                                       auto self = weak.lock();
                                       return self && self->onTouch(event, x, y);
                                     }),
                             false, params_.touchPriority.value_or(1), false);
  setTouchEnabled(true);
  // slide_ is still 0, so the first page appears in place. The page callback runs in here, before
  // the caller has received the gallery.
  showPage(false);
}

std::shared_ptr<host::TableView> Gallery::makeView(int totalItem) {
  GridListParams p;
  p.viewSize = params_.viewSize;
  p.row = params_.row;
  p.column = params_.column;
  p.touchPriority = params_.touchPriority;
  p.itemActionFlag = params_.itemActionFlag;
  p.direction = kind_ == Kind::offset ? host::ScrollViewDirection::Horizontal : params_.direction;
  p.totalItem = totalItem;
  std::weak_ptr<Gallery> weak = std::static_pointer_cast<Gallery>(shared_from_this());
  // The page offset is read at each call, not when the view is made, so an index follows the page
  // current at that moment.
  p.newCell = [weak](host::TableView& view, int index) -> host::TableViewCellPtr {
    auto self = weak.lock();
    if (!self) return nullptr;
    return self->params_.newCell(view, index + self->pageOffset());
  };
  p.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr& cell) {
    auto self = weak.lock();
    if (!self) return;
    const int mapped = index + self->pageOffset();
    if (event == "began") {
      // A "began" starts a new touch: a long press of an earlier touch is over.
      self->fired_ = false;
      self->pressedIndex_ = mapped;
      self->pressedCell_ = cell;
    } else if (self->kind_ == Kind::offset) {
      // For the offset kind, whatever event follows "began" ends the press, so a later long-press
      // check finds no cell. The slide kind drops the cell in onTouch at the release.
      self->forgetPressed();
    }
    if (!self->fired_) self->params_.itemOnClick(event, mapped, cell);
  };
  auto view = helper_.create(p);
  view->setMoveFlag(false);
  return view;
}

void Gallery::showPage(bool animated) {
  // Runs before the view changes: getPage already gives the new page, but getView still gives the
  // previous view, or null on a slide gallery's first page.
  if (params_.pageChangedCallFunc && pages_ >= 1) params_.pageChangedCallFunc(pages_, page_);
  const engine::Size size = *params_.viewSize;
  if (kind_ == Kind::offset) {
    helper_.setPageIndex(dots_.get(), pages_, page_);
    // Page 1 rests at x 0 and each further page one view width to the left: page 3 of a 640 wide
    // view rests at -1280.
    view_->setContentOffset({-size.width * static_cast<float>(page_ - 1), view_->getContentOffset().y},
                            animated);
    setArrows();
    return;
  }
  if (view_) view_->removeFromParentAndCleanup(true);
  view_ = makeView(cellsOnPage());
  view_->setScrollBarVisible(false);
  addChild(view_, kViewTag, kViewTag);
  const engine::NodePtr& content = view_->getContainer();
  // Read before the content is shifted for the slide-in; both the end of that move and the spring
  // back in decide use it.
  resting_ = content->getPosition();
  helper_.setPageIndex(dots_.get(), pages_, page_);
  if (slide_ != 0) {
    // The next page starts at x 300 and the previous one at -300, so it comes in from the side the
    // swipe uncovers.
    content->setPosition(kSlideIn * static_cast<float>(slide_), resting_.y);
    content->runAction(engine::MoveTo::create(kSlideTime, resting_));
  }
  setArrows();
}

// Works on opacity, not visibility, so arrows hidden by showPoint stay hidden. With one page or
// none both are transparent.
void Gallery::setArrows() {
  uint8_t left = 0, right = 0;
  if (pages_ > 1) {
    left = page_ == 1 ? 0 : 255;
    right = page_ == pages_ ? 0 : 255;
  }
  if (left_) left_->setOpacity(left);
  if (right_) right_->setOpacity(right);
}

void Gallery::forgetPressed() {
  pressedIndex_ = -1;
  pressedCell_.reset();
}

bool Gallery::onTouch(engine::TouchEvent event, float x, float y) {
  // Keep the gallery alive through callbacks that drop it.
  auto self = std::static_pointer_cast<Gallery>(shared_from_this());
  switch (event) {
    case engine::TouchEvent::Began: {
      // The view's box is in the gallery's coordinates, so the touch point is converted to them
      // first.
      if (!view_ || !view_->boundingBox().containsPoint(convertToNodeSpace({x, y}))) return false;
      start_ = last_ = {x, y};
      hasLast_ = true;
      startMs_ = host::getSystemTime();
      startContentX_ = view_->getContentOffset().x;
      moved_ = false;
      fired_ = false;
      std::weak_ptr<Gallery> weak = self;
      performOtherWithDelay(
          *this,
          [weak] {
            if (auto g = weak.lock()) g->longPress();
          },
          kLongPress);
      return true;
    }
    case engine::TouchEvent::Moved: {
      if (!hasLast_ || !view_) return false;
      if (!moved_) {
        moved_ = true;
        stopAllActions();  // the long-press check
      }
      const engine::Vec2 offset = view_->getContentOffset();
      const float candidate = offset.x + (x - last_.x);
      // The offset kind limits the distance from where the content stood when the touch began; the
      // slide kind limits the content position itself, around 0.
      const bool accept = kind_ == Kind::offset ? std::fabs(candidate - startContentX_) < kMaxDrag
                                                : candidate > -kMaxDrag && candidate < kMaxDrag;
      // A refused move leaves last_ alone, so the next step is measured from the last accepted
      // point. In a slide gallery with content at 80 and last_.x at 300, a move to 330 gives 110
      // and is refused, then one to 310 gives 90 and is taken.
      if (!accept) return false;
      if (kind_ == Kind::offset) {
        view_->setContentOffset({candidate, offset.y}, false);
      } else {
        view_->getContainer()->setPositionX(candidate);
      }
      last_ = {x, y};
      return false;
    }
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled: {
      // Ends the long-press check of a touch that never moved. A slide-in runs on the content
      // node, not on this layer, so it is not stopped.
      stopAllActions();
      if (hasLast_) {
        const float dx = x - start_.x;
        if (std::fabs(dx) > 1) decide(dx);
      }
      hasLast_ = false;
      startMs_ = 0;
      if (kind_ == Kind::slide) forgetPressed();
      return false;
    }
  }
  return false;
}

void Gallery::decide(float dx) {
  // The 0.1 s floor avoids a division by zero and tames short flicks: 15 px in 20 ms counts as 150
  // px per second, not 750, and turns no page. A drag of -90 px in 300 ms gives -300 and turns to
  // the next page.
  const double seconds = std::max(0.1, static_cast<double>(host::getSystemTime() - startMs_) / 1000.0);
  const double speed = dx / seconds;
  int next = page_, direction = 0;
  if (speed < -kTurnSpeed) {
    next = page_ + 1;
    direction = 1;
  } else if (speed > kTurnSpeed) {
    next = page_ - 1;
    direction = -1;
  }
  // A swipe past the first or last page fails this test and springs back below like a slow one.
  if (next != page_ && next >= 1 && next <= pages_) {
    // Both are set before showPage, which derives the cell count, the cell indexes and the
    // slide-in side from them.
    page_ = next;
    slide_ = direction;
    showPage(true);
    return;
  }
  if (!view_) return;
  if (kind_ == Kind::offset) {
    view_->setContentOffset({-params_.viewSize->width * static_cast<float>(page_ - 1), view_->getContentOffset().y},
                            true);
  } else {
    view_->setContentOffset(resting_, true);
  }
}

void Gallery::longPress() {
  const bool report = pressedCell_ && !fired_;
  // Set even when no cell is pressed, so click events still to come from this touch are held back
  // until the next "began".
  fired_ = true;
  if (!report) return;
  const int index = pressedIndex_;
  // The press is taken into locals and cleared before the callback, so the cell stays alive during
  // the call whatever the callback does to the gallery.
  host::TableViewCellPtr cell = std::move(pressedCell_);
  forgetPressed();
  params_.itemOnClick("longClick", index, cell);
}

}  // namespace game
