// TabNode: the base of the tab nodes and panels that the older scenes (the old hero detail
// scene, the old equipment scenes, the soldier upgrade scene) show one at a time in a container
// member of their layout. `card_base_node` and `equip_base_node` are this class; the soldier
// panels derive from it too.
//
// A node is made with the scene's control and an index and draws nothing until createNode.
// createNode(parent) loads the node's own layout (TabNodeLayout: file, callback name, placement)
// into the parent and runs the onCreate hook; updateContent(data, kind) runs onUpdateContent;
// isCreated tells whether the layout exists; destroy removes it and then runs onDestroy (only
// when it was created, so a second destroy does nothing). A scene switching tabs destroys the
// shown node and builds the chosen one afresh, so every hook sees fresh state.
//
// Buttons: every button of the node's layout whose callback is the layout's callback name goes
// to btnPressed(tag); a node that does not take the tag (btnPressed gives false, the default)
// has it queued on the scene's control as a numeric message.
//
// Ownership: the scene's view owns its nodes (shared pointers); a node holds its control weakly
// and its layout strongly, and the layout's button handler holds the node weakly, so a node
// freed with its layout still in a parent is never called. A node whose control is gone does
// nothing on a press. Nodes are made with TabNode::make<T>(...) (enable_shared_from_this).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace host {
class LayoutNode;
}

namespace game {

class controlBase;
using json = nlohmann::json;

struct TabNodeLayout {
  enum class Place { centre, bottomMiddle };
  std::string file;                         // the layout file, e.g. "ccb/ui_hero_function_1_new.ccbi"
  std::string callback = "funcBtnPressed";  // the layout callback name of its buttons
  Place place = Place::centre;
  int z = 1;
  // The tab's tag in the parent (index + 300 for the scenes' tabs): a parent that already holds
  // a child of that tag is left as it is. 0: no tag and no such check.
  int tag = 0;
  // Whether every other child of the parent (of its container when the parent is a scroll
  // view) is removed first, so that only one tab shows.
  bool clearParent = true;
};

class TabNode : public std::enable_shared_from_this<TabNode> {
 public:
  TabNode(std::weak_ptr<controlBase> control, int index) : m_control(std::move(control)), m_index(index) {}
  virtual ~TabNode();
  TabNode(const TabNode&) = delete;
  TabNode& operator=(const TabNode&) = delete;

  template <class T, class... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
  }

  // Loads the layout into `parent` (nothing without a parent, without a layout file, or while
  // the parent holds the tab's tag) and runs onCreate(parent). Gives whether it built the node.
  bool createNode(const engine::NodePtr& parent);
  void updateContent(const json& data = nullptr, std::string_view kind = {});
  const std::shared_ptr<host::LayoutNode>& getContentNode() const { return m_ccb_node; }
  bool isCreated() const { return m_ccb_node != nullptr; }
  // Removes the layout from its parent with clean-up, forgets it, then runs onDestroy.
  void destroy();

  int index() const { return m_index; }
  // The scene's control, or nothing once it is gone.
  std::shared_ptr<controlBase> control() const { return m_control.lock(); }

 protected:
  virtual TabNodeLayout layout() const = 0;
  virtual void onCreate(const engine::NodePtr& parent) {}
  virtual void onUpdateContent(const json& data, std::string_view kind) {}
  virtual void onDestroy() {}
  // A press of one of the layout's buttons; false hands the tag to the scene's control.
  virtual bool btnPressed(int tag) { return false; }

  std::weak_ptr<controlBase> m_control;
  int m_index;
  std::shared_ptr<host::LayoutNode> m_ccb_node;

 private:
  void pressed(int tag);
};

}  // namespace game
