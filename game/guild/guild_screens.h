// What the guild screens share: the view names, a request URL by key, labels and the guild
// portrait filled into layout members, and the 20-character text box the list and the founding
// pop put in their "content_node".
//
// The portrait is `getProfileIcon` of the row's icon (1 when absent) at scale 0.3, centred in
// its holder, replacing what the holder showed; a portrait that cannot be built leaves the
// holder empty. A missing member is skipped.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {
class AppContext;
}
namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game::guild {

inline constexpr const char* kUnionView = "game_union";
inline constexpr const char* kApplyView = "game_union.apply_union";
inline constexpr const char* kCreateView = "game_union.create_union";
inline constexpr const char* kIconView = "game_union.create_union.replace_icon";
inline constexpr const char* kMainView = "game_union.main_union";
inline constexpr const char* kManageView = "game_union.main_union.main_manage_union";
inline constexpr const char* kLeaveView = "game_union.main_union.leave_union";
inline constexpr float kPortraitScale = 0.3f;

// The URL of a request key, "" when the key is unknown.
std::string urlOf(AppContext& cx, std::string_view key);
// Sets a TrueType or bitmap label member's text.
void setLabel(host::LayoutNode& layout, std::string_view member, const std::string& text);
// The guild portrait of `row` in the member `holder`.
void putPortrait(AppContext& cx, host::LayoutNode& layout, std::string_view holder, const nlohmann::json& row);
// The text box in `holder`: frame "youxiang_bg_textbox.png" of "chat_resource/chat_resource.plist",
// the holder's size, at most 20 characters, the placeholder at its size; centred in the holder.
std::shared_ptr<host::EditBox> makeTextBox(AppContext& cx, host::LayoutNode& layout, std::string_view holder,
                                           const char* placeholder, float placeholderSize);

}  // namespace game::guild
