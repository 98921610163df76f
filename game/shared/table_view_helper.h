// `TableViewHelper` (module `shared/TableViewHelper`, ctx.table_view_helper): scrolling grid
// lists and paged galleries over the host's grid TableView.
//
// - create: one grid view of row x column cells per view over totalItem cells.
// - createGallery3: a paged gallery showing one page of row x column cells at a time; each
//   page is a fresh grid view that slides in. Swipes turn pages, two arrows and a row of page
//   dots show where the user is, a long press on a cell is reported.
// - createGallery2 (also createGallery): a paged gallery over one horizontal grid view of all
//   cells, paged by moving the view's content one view width per page.
//
// Cells belong to the caller: newCell returns the cell for a 0-based index (refilling a
// recycled cell when dequeueCell hands one back) and itemOnClick is told of touches on cells
// ("began", "ended", "cancelled", "refresh", and from the galleries "longClick"). The
// galleries map page indexes to indexes into the caller's whole list.
//
// Swipes: a release more than 1 px from where the touch began turns the page when its speed,
// measured on the millisecond clock (host::getSystemTime) over at least 0.1 s, is above 200 px
// per second (left: next page, right: previous page); otherwise the content springs back.
// Drags move the content by at most 100 px from where it rests. A touch held 1 s x the
// animation rhythm without moving is a long press: "longClick" for the pressed cell, and the
// rest of that touch reaches the caller no more.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/layer.h"
#include "engine/core/math.h"
#include "host/ui/table_view.h"

namespace engine {
class Sprite;
class SpriteFrameCache;
}  // namespace engine

namespace game {

class AppContext;

// `GridListParams`.
struct GridListParams {
  using NewCell = std::function<host::TableViewCellPtr(host::TableView& view, int index)>;
  using ItemOnClick =
      std::function<void(std::string_view event, int index, const host::TableViewCellPtr& cell)>;
  using PageChanged = std::function<void(int pages, int page)>;

  std::optional<engine::Size> viewSize;  // create: the visible size; the galleries need it
  std::optional<int> totalItem;          // 33
  std::optional<int> row;                // 2 rows per view (per page)
  std::optional<int> column;             // 4 columns per view (per page)
  std::optional<host::ScrollViewDirection> direction;  // vertical
  std::optional<int> touchPriority;      // 0 the grid view, 1 a gallery's touch layer
  std::optional<bool> itemActionFlag;    // absent: the view's own default
  NewCell newCell;                       // a placeholder cell
  ItemOnClick itemOnClick;               // logs the event and index
  std::optional<int> showPageIndex;      // galleries: the 1-based page shown first
  std::optional<bool> showPoint;         // galleries: false hides the dots and the arrows
  PageChanged pageChangedCallFunc;       // galleries: (pages, page) at every page shown
};

class Gallery;

class TableViewHelper {
 public:
  explicit TableViewHelper(AppContext& ctx);
  TableViewHelper(engine::SpriteFrameCache& frames, engine::Size visibleSize);

  // One grid view; the defaults are written into `params`.
  std::shared_ptr<host::TableView> create(GridListParams& params) const;
  std::shared_ptr<host::TableView> create() const;
  std::shared_ptr<Gallery> createGallery3(GridListParams params) const;
  std::shared_ptr<Gallery> createGallery2(GridListParams params) const;
  std::shared_ptr<Gallery> createGallery(GridListParams params) const {
    return createGallery2(std::move(params));
  }
  // The page dots of a gallery (see the .cpp for the rule).
  void setPageIndex(engine::Node* dots, int pages, int page) const;
  // Does nothing.
  void setIndex(int) const {}

  engine::SpriteFrameCache& frames() const { return frames_; }

  // The engine's visible size at creation (the default view size and the dot offsets).
  engine::Size visibleSize;

 private:
  engine::SpriteFrameCache& frames_;
};

// A paged gallery: an engine layer holding the grid view (z 10, tag 10), the page dots
// (z 20, tag 20) and the two arrows.
class Gallery : public engine::Layer {
 public:
  enum class Kind { offset, slide };  // createGallery2, createGallery3

  static constexpr int kViewTag = 10;
  static constexpr int kDotsTag = 20;
  static constexpr float kMaxDrag = 100;
  static constexpr float kTurnSpeed = 200;   // px per second
  static constexpr float kSlideIn = 300;     // px a new page starts away from its place
  static constexpr float kSlideTime = 0.2f;  // s
  static constexpr float kLongPress = 1.0f;  // s, times the animation rhythm

  Gallery(const TableViewHelper& helper, Kind kind, GridListParams params);

  int getPage() const { return page_; }
  int getPageCount() const { return pages_; }
  // The grid view shown now.
  std::shared_ptr<host::TableView> getView() const;
  engine::Node* getDots() const { return dots_.get(); }
  engine::Sprite* getLeftArrow() const { return left_.get(); }
  engine::Sprite* getRightArrow() const { return right_.get(); }

 private:
  friend class TableViewHelper;

  void build();
  void showPage(bool animated);
  void setArrows();
  // The index of the page's first cell in the caller's list.
  int pageOffset() const;
  int cellsOnPage() const;
  std::shared_ptr<host::TableView> makeView(int totalItem);
  bool onTouch(engine::TouchEvent event, float x, float y);
  void decide(float x);
  void longPress();
  void forgetPressed();

  TableViewHelper helper_;  // a copy: the gallery may outlive the context
  Kind kind_;
  GridListParams params_;
  int perPage_ = 1;
  int pages_ = 0;
  int page_ = 1;
  int slide_ = 0;                  // +1 next page, -1 previous page, 0 at creation
  engine::Vec2 resting_;           // slide gallery: the current page's resting content position
  std::shared_ptr<host::TableView> view_;
  engine::NodePtr dots_;
  std::shared_ptr<engine::Sprite> left_, right_;

  // The touch in progress.
  bool touching_ = false;
  engine::Vec2 start_, last_;
  bool hasLast_ = false;
  std::int64_t startMs_ = 0;
  float startContentX_ = 0;
  bool moved_ = false;
  bool fired_ = false;
  int pressedIndex_ = -1;
  host::TableViewCellPtr pressedCell_;
};

}  // namespace game
