// What the login screen's manual pops share: their edit boxes, sized to a layout node, and the
// account request with its reply sent on to the login screen.
//
// A box is made by the toolkit's createEditBox over a nine-slice of a sprite frame, fills the
// layout node it is put in (anchored at the node's centre) and counts its maximum length in
// code points. A password box hides what is typed.
//
// The account request ("login_user" or "register_user") goes to the master server as a POST,
// so the password travels in the body and never in a URL (the request layer hides "passwd" in
// its log). It shows the small loading pop and leaves failures to the request layer's error
// pop: the pop stays open with its inputs. On a reply the login screen gets {data, account,
// passwd} under the key's name (it makes the account's player with the password), the account
// (never the password) is stored as "user_name" and flushed, and the pop closes on its next
// tick.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game {
class AppContext;
class controlBase;
class dataBase;
}  // namespace game

namespace game::ui::game_login_scene {

struct AccountBox {
  std::string node;   // the layout node the box fills
  std::string frame;  // the background frame
  int maxLength = 0;
  std::optional<std::string> placeholder;
  std::optional<std::string> placeholderFont;
  std::optional<float> placeholderSize;
  std::optional<float> fontSize;
  bool password = false;
};

// The box in its layout node, or nothing when the node or the frame is missing.
std::shared_ptr<host::EditBox> addAccountBox(AppContext& ctx, host::LayoutNode& layout,
                                             const AccountBox& spec);

// The account request of a manual pop (see above); the control's message 1 closes the pop.
void sendAccountRequest(controlBase& control, dataBase& model, const std::string& key,
                        const std::string& account, const std::string& passwd);

// The frame shared by the account boxes.
inline constexpr const char* kAccountBoxFrame = "public_9_32X32.png";

}  // namespace game::ui::game_login_scene
