// A vertical list of rows laid on an arc: a row bends away to the right the farther it stands
// from the view's middle, and the list settles with one row in the middle.
//
// The caller places the rows in the container (addRow keeps a row's place and remembers its x
// as the arc's base); each change of the offset moves every row right by kArcDepth times the
// square of its distance from the middle in half views. A drag reports "scrollBegin"; when the
// list comes to rest (after a release it slides the nearest row to the middle) it reports
// "scrollEnd" with the centred row. scrollToRow centres a row at once, without events.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/ui/scroll_view.h"

namespace host {

class OvalScrollView : public ScrollView {
 public:
  using Handler = std::function<void(std::string_view event, const engine::NodePtr& row)>;
  static constexpr float kSettleDuration = 0.2f;
  static constexpr float kArcDepth = 60.0f;

  static std::shared_ptr<OvalScrollView> create(engine::Size viewSize);
  OvalScrollView();

  void addRow(engine::NodePtr row);
  const std::vector<engine::NodePtr>& getRows() const { return rows_; }
  void setEventHandler(Handler handler) { handler_ = std::move(handler); }

  // The row nearest the view's middle now (null without rows).
  engine::NodePtr centredRow() const;
  engine::Vec2 offsetFor(const engine::NodePtr& row) const;
  // Centres the row with that tag; nothing when no row has it.
  void scrollToRow(int tag);

 protected:
  void onScrolled() override;
  void onDragStarted() override;
  bool onDragReleased(engine::Vec2 velocity) override;
  void onMotionFinished() override;

 private:
  void bend();

  std::vector<engine::NodePtr> rows_;
  std::vector<float> baseX_;
  Handler handler_;
  bool moving_ = false;
};

}  // namespace host
