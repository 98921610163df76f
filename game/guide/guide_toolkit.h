// Interface helpers of the tutorial and story pops that the shared toolkit does not carry: the
// two-button alert of the forced-guide offers, the player's half-length portrait of the story
// dialogue, and the dark mask with a clear opening.
#pragma once
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"

#include <nlohmann/json.hpp>

namespace game {

class AppContext;

// The alert's fields.
struct AlertViewParams {
  std::string text;
  std::string title;
  std::string okBtnText;      // "" keeps the alert's own caption
  std::string cancelBtnText;  // "" keeps the alert's own caption
  std::function<void()> okBtnCallBack;
  std::function<void()> cancelBtnCallBack;
  bool onlyOneBtn = false;  // hides the cancel button
  bool closeFlag = false;   // a touch anywhere closes the alert
  bool btnUseTTF = true;    // the captions in the system font (the only kind the alert has)
};

// The view name the alert is opened under, so closeAlertView finds it again.
inline constexpr const char* kAlertViewName = "global_pop";

// Opens the alert ("global_pop") over the current screen. The buttons run their callback and
// then close the alert (a callback may close it first through closeAlertView).
void openAlertView(AppContext& ctx, const AlertViewParams& params);
// Closes every alert opened by openAlertView.
void closeAlertView(AppContext& ctx);

// The player's own figure for the story dialogue: the "role_detail" row of the player's role
// names the image; nothing when the player state, the row or the image is missing.
engine::NodePtr createOwnBigImgHalf(AppContext& ctx);
// The same figure of any role (a "role_detail" key); nothing when the row or the image is missing.
engine::NodePtr createRoleBigImgHalf(AppContext& ctx, const nlohmann::json& role);

// A node covering the screen in a dark layer except the rectangle (screen coordinates), which
// stays clear.
engine::NodePtr createMask(AppContext& ctx, float width, float height, engine::Vec2 position);

}  // namespace game
