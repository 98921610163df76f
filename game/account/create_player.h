// What the character screens ("create_camp.create_character", "new_character") share: the
// "create_user" request that makes the player of the chosen faction on the chosen server, and
// the post-login download after it with its retry.
//
// createPlayer sends {account, server_name, role, show_name} (the name raw: the request layer
// encodes it) to the master server with the small loading pop, failures shown by the request
// layer only (the screen stays and can ask again); on a reply carrying a `uid` that id becomes
// USER_TOKEN and the control receives "ok" with the reply's data.
//
// downloadPlayer runs the post-login download; on success the engine's cache of resolved file
// paths is cleared and `onSuccess` runs; on failure the alert "global_pop" without title says
// "数据获取失败" with "确定", whose OK starts the download again (its cancel only closes it).
#pragma once
#include <functional>
#include <string>

namespace game {

class controlBase;

void createPlayer(controlBase& control, const std::string& account, const std::string& server,
                  int role, const std::string& name);
void downloadPlayer(controlBase& control, std::function<void(controlBase&)> onSuccess);

}  // namespace game
