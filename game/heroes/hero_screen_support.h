// What the hero screens share: their layouts with tag buttons, the card's idle model, the
// experience a card's level requires, and a tutorial stage that resolves targets to layout
// members.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/guide/guide_chain.h"

namespace host {
class ExtProgressTime;
class LayoutNode;
}  // namespace host

namespace game {
class AppContext;
class viewBase;
}  // namespace game

namespace game::heroes {

using json = nlohmann::json;

// Loads the layout and binds the callback `callbackName` of its buttons to send the button's
// tag to the view's control; nothing when the file does not load.
std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callbackName);

// Rebuilds the card's idle model in `holder` (under `tag`): the character_detail animation
// playing "daiji" again after every section, rhythm 1, at the anchor, scale 1.5, at the
// holder's horizontal centre and `heightShare` of its height. Nothing for a card not owned or a
// kind without animation names.
void rebuildHeroModel(AppContext& ctx, const engine::NodePtr& holder, const std::string& cardId, int tag,
                      engine::Vec2 anchor, float heightShare);

// A host progress bar from two frames of the context's frame cache; nothing when one is missing.
std::shared_ptr<host::ExtProgressTime> makeBar(AppContext& ctx, const std::string& slotFrame, const std::string& fillFrame);

// The experience the card's present level requires (levelRequirement for its kind).
double cardLevelRequirement(AppContext& ctx, const json& detail, double level);

// A tutorial stage whose targets are members of a layout, by an alias table first
// ("material_slot_1" -> "m_material_node_1") and then by name; `other` runs Open and Message
// actions.
class LayoutGuideStage : public guide::GuideStage {
 public:
  LayoutGuideStage(std::weak_ptr<host::LayoutNode> layout, std::map<std::string, std::string, std::less<>> aliases,
                   std::function<void(const guide::GuideAction&)> other = {})
      : layout_(std::move(layout)), aliases_(std::move(aliases)), other_(std::move(other)) {}
  engine::NodePtr guideTarget(std::string_view target) override;
  void guideOther(const guide::GuideAction& action) override {
    if (other_) other_(action);
  }

 private:
  std::weak_ptr<host::LayoutNode> layout_;
  std::map<std::string, std::string, std::less<>> aliases_;
  std::function<void(const guide::GuideAction&)> other_;
};

}  // namespace game::heroes
