// The formation screens' part in the tutorial of team 1: each screen looks its rules up in the
// step chain (game/guide/guide_chain.h) under its own view name, at the moments it names, and
// resolves the chain's targets to its own nodes through a `FormationGuide` it owns.
//
// A screen builds its stage once (`FormationGuide::make`, with a resolver that holds the view
// weakly) and keeps it for its life: a dialogue's continuation finds the stage through a weak
// handle, so a screen closed by then is left alone. A target the screen cannot resolve (a
// member missing from its layout, a picker cell that is not built) skips that pointer; the
// chain logs it.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "game/guide/guide_chain.h"

namespace game {
class AppContext;
class Gallery;
}  // namespace game

namespace game::formation {

class FormationGuide : public guide::GuideStage {
 public:
  using Resolve = std::function<engine::NodePtr(std::string_view target)>;
  using Condition = std::function<bool(std::string_view condition)>;

  static std::shared_ptr<FormationGuide> make(Resolve resolve, Condition condition = {});

  engine::NodePtr guideTarget(std::string_view target) override;
  bool guideCondition(std::string_view condition) override;

 private:
  Resolve resolve_;
  Condition condition_;
};

// The cell of a picker gallery by its index over the whole list (0 the first cell), when it is
// on the page shown; nullptr otherwise.
engine::NodePtr galleryCell(const std::shared_ptr<Gallery>& gallery, int index);

// "position_<n>" -> n (1 to 9), else 0.
int guidePosition(std::string_view target);

}  // namespace game::formation
