// Small helpers the shop and bag screens share over their layouts: label text by member
// name, a button greyed and made deaf, the layout's button callback turned into screen
// messages by tag.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/like_oo/screen_message.h"

namespace host {
class LayoutNode;
}
namespace game {
class viewBase;
}

namespace game::shop {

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

}  // namespace game::shop
