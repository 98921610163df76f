/*
 * Ties a tutorial stage to a formation screen through two functions the screen supplies, and
 * offers two helpers that turn a picker index into a built cell and a target name into a position
 * number.
 */
#include "game/formation/formation_guide.h"

#include <charconv>

#include "game/shared/table_view_helper.h"
#include "host/ui/table_view.h"

namespace game::formation {

std::shared_ptr<FormationGuide> FormationGuide::make(Resolve resolve, Condition condition) {
  auto stage = std::make_shared<FormationGuide>();
  stage->resolve_ = std::move(resolve);
  stage->condition_ = std::move(condition);
  return stage;
}

engine::NodePtr FormationGuide::guideTarget(std::string_view target) {
  return resolve_ ? resolve_(target) : nullptr;
}

bool FormationGuide::guideCondition(std::string_view condition) {
  // An empty condition holds even without a condition function, while a named one then fails.
  if (condition.empty()) return true;
  return condition_ && condition_(condition);
}

engine::NodePtr galleryCell(const std::shared_ptr<Gallery>& gallery, int index) {
  // The pickers' galleries start on their first page, where the list's index is the view's.
  if (!gallery || gallery->getPage() > 1 || index < 0) return nullptr;
  std::shared_ptr<host::TableView> view = gallery->getView();
  return view ? view->cellAtIndex(index) : nullptr;
}

int guidePosition(std::string_view target) {
  constexpr std::string_view prefix = "position_";
  if (!target.starts_with(prefix)) return 0;
  target.remove_prefix(prefix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(target.data(), target.data() + target.size(), n);
  // The rest of the name must be one whole number: "position_3" gives 3, while "position_",
  // "position_3a", "position_0" and "position_12" give 0.
  if (ec != std::errc() || end != target.data() + target.size() || n < 1 || n > 9) return 0;
  return n;
}

}  // namespace game::formation
