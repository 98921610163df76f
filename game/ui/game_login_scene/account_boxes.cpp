/*
 * Builds edit boxes inside layout nodes and sends an account name and password to the master
 * server. Nothing is kept here between calls: the box is held by its node and by the caller's
 * pointer, and the request works through the pop's control and model. The reply first goes to the
 * parent screen, then the account name is stored, and last the control gets its own message 1.
 */
#include "game/ui/game_login_scene/account_boxes.h"

#include "engine/platform/preferences.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_login_scene {

std::shared_ptr<host::EditBox> addAccountBox(AppContext& ctx, host::LayoutNode& layout,
                                             const AccountBox& spec) {
  engine::NodePtr holder = layout.getMember(spec.node);
  if (!holder || !ctx.game_util) return nullptr;
  EditBoxParams params;
  params.bgFileName = spec.frame;
  params.size = holder->getContentSize();
  params.maxLength = spec.maxLength;
  params.placeHolder = spec.placeholder;
  params.fontSize = spec.fontSize;
  std::shared_ptr<host::EditBox> box = ctx.game_util->createEditBox(params);
  if (!box) return nullptr;
  if (spec.placeholderFont) box->setPlaceholderFontName(*spec.placeholderFont);
  if (spec.placeholderSize) box->setPlaceholderFontSize(*spec.placeholderSize);
  if (spec.password) box->setInputFlag(host::EditBoxInputFlag::Password);
  // The position is in the holder's own space, so half its size centres the box: a 200 by 40 node
  // puts it at (100, 20).
  const engine::Size size = holder->getContentSize();
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(size.width / 2, size.height / 2);
  holder->addChild(box);
  return box;
}

void sendAccountRequest(controlBase& control, dataBase& model, const std::string& key,
                        const std::string& account, const std::string& passwd) {
  AppContext& ctx = control.ctx();
  std::optional<std::string> url = urlForKey(ctx, key);
  if (!url) {
    cclog("account pop: no URL for", key);
    return;
  }
  // Held weakly, so the pending request does not itself keep a closed pop alive; a reply after
  // closing is dropped, and the account name is then not stored either.
  std::weak_ptr<controlBase> weak = control.weak_from_this();
  model.getNetData(
      *url, {{"passwd", passwd}, {"account", account}},
      [weak, key, account, passwd](TablePtr data) {
        auto self = weak.lock();
        if (!self || self->isDestroyed()) return;
        // The password goes on to the login screen, which sends it again when it makes the
        // account's player ("create_user").
        self->updateMsg(key, {{"data", data ? *data : json(nullptr)}, {"account", account}, {"passwd", passwd}},
                        "parent");
        engine::UserDefault& prefs = self->ctx().engine.prefs;
        prefs.setStringForKey("user_name", account);
        prefs.flush();
        self->updateMsg(1);
      },
      /*smallLoading=*/true, /*notifyOnError=*/false, "POST");
}

}  // namespace game::ui::game_login_scene
