// The paged grid of the shops and the bag tabs: 2 rows x 4 columns a page over a holder node,
// built with the toolkit's createGallery3, keeping the page the player last turned to across
// rebuilds (the gallery clamps it to the page count; the first build shows page 1).
//
// Each cell holds one layout (tag 10) centred in it; a recycled cell keeps its layout and is
// refilled for its new index. A tap that ends on a cell whose index is below the count reaches
// onTap; a long press reaches nothing. Each build removes what the holder held.
#pragma once
#include <functional>
#include <memory>

namespace engine {
class Node;
}
namespace host {
class LayoutNode;
}
namespace game {
class AppContext;
class Gallery;
}

namespace game::shop {

struct GridCells {
  std::function<std::shared_ptr<host::LayoutNode>()> make;       // a new cell layout
  std::function<void(host::LayoutNode& cell, int index)> fill;   // fills it for an index
  std::function<void(int index)> onTap;                          // a tap on a cell
};

class PagedGrid {
 public:
  static constexpr int kCellTag = 10;
  static constexpr int kRows = 2;
  static constexpr int kColumns = 4;

  std::shared_ptr<Gallery> build(AppContext& ctx, engine::Node& holder, int count, int touchPriority, GridCells cells);
  int page() const { return *page_; }
  std::shared_ptr<Gallery> gallery() const { return gallery_.lock(); }

 private:
  std::shared_ptr<int> page_ = std::make_shared<int>(1);
  std::weak_ptr<Gallery> gallery_;
};

}  // namespace game::shop
