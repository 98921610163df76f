// Small helpers the shop and bag screens share over their layouts: label text by member
// name, the control's model by its class, a button greyed and made deaf, the layout's button callback turned into screen
// messages by tag, and the title tab bar of the bag and the VIP scene.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/screen_message.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
class viewBase;
}

namespace game::shop {

// The control's model as the screen's own model class; nothing without either.
template <class M>
std::shared_ptr<M> modelOf(const controlBase* c) {
  return c ? std::dynamic_pointer_cast<M>(c->m_model) : nullptr;
}

// Sets the text of the TrueType or bitmap-font label of that member; nothing when absent.
void setText(host::LayoutNode& layout, std::string_view member, const std::string& text);
// The text of that member's label ("" when absent).
std::string textOf(const host::LayoutNode& layout, std::string_view member);
// Shows or hides a member.
void setShown(host::LayoutNode& layout, std::string_view member, bool shown);
// The parent of a member (its "box"), shown or hidden.
void setParentShown(host::LayoutNode& layout, std::string_view member, bool shown);
// A control button of that member: greyed and deaf, or normal and responsive.
void setButtonActive(host::LayoutNode& layout, std::string_view member, bool active);
// Every button of the layout with that callback name sends the view's control the message
// its tag maps to (a tag without a message sends its number).
void bindTags(host::LayoutNode& layout, const std::string& callback, viewBase& view,
              std::map<int, std::string> messages = {});

struct BagTab;
// The tab bar of the rows' titles in the layout's "title_node" (title font, tabs 171 x 69 a
// step of 138, buttons at vertical anchor `anchor`), the first row selected; a press selects
// its tab and sends its tag to the view's control. Nothing without the holder or the rows.
std::shared_ptr<VQTabBar> addTitleTabBar(viewBase& view, host::LayoutNode& layout, const std::vector<BagTab>& rows,
                                         float anchor);

}  // namespace game::shop
