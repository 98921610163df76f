/*
 * Turns plain parameters into interface pieces for guides. The alert helpers translate an options
 * struct into the JSON and named callbacks that the view framework takes, and one shared view name
 * ties opening to closing. The figure helpers go from a role to a config row, an image name and a
 * texture, and give null as soon as a step yields nothing.
 */
#include "game/guide/guide_toolkit.h"

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util_anim.h"
#include "game/shared/game_util_icons.h"

namespace game {

using json = nlohmann::json;

void openAlertView(AppContext& ctx, const AlertViewParams& p) {
  json data = {{"text", p.text}, {"title", p.title}};
  if (!p.okBtnText.empty()) data["ok_text"] = p.okBtnText;
  if (!p.cancelBtnText.empty()) data["cancel_text"] = p.cancelBtnText;
  if (p.onlyOneBtn) data["cancel_btn"] = false;
  if (p.closeFlag) {
    data["can_touch"] = true;
    data["can_close"] = true;
  }
  auto params = makeParams(std::move(data));
  // The captured copy stays callable after p is gone. An empty function is not registered, since
  // calling an empty std::function throws.
  if (p.okBtnCallBack) params->callbacks["onOkCall"] = [fn = p.okBtnCallBack](const json&) { fn(); };
  if (p.cancelBtnCallBack) params->callbacks["onCancelCall"] = [fn = p.cancelBtnCallBack](const json&) { fn(); };
  ctx.framework.openView(kAlertViewName, std::move(params));
}

void closeAlertView(AppContext& ctx) {
  if (ctx.framework.static_rootControl) ctx.framework.static_rootControl->closeView(kAlertViewName);
}

engine::NodePtr createOwnBigImgHalf(AppContext& ctx) {
  if (!ctx.game_data) return nullptr;
  return createRoleBigImgHalf(ctx, ctx.game_data->getUserStatusDataByKey("role"));
}

engine::NodePtr createRoleBigImgHalf(AppContext& ctx, const json& role) {
  auto roleId = engine::loose::idText(role);
  TablePtr table = ctx.config.getConfigTable("role_detail");
  if (!roleId || !table) return nullptr;
  const json& row = engine::loose::field(*table, *roleId);
  const std::string name = GameUtilIcons::getResName(engine::loose::field(row, "img"));
  // The name comes from config data and becomes part of a path, so it is checked before the file
  // name is built.
  if (name.empty() || !GameUtilAnim::isSafeResourceName(name)) return nullptr;
  const std::string file = "humen/" + name + ".png";
  engine::TexturePtr texture = ctx.engine.textures.addImage(file);
  return texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
}

engine::NodePtr createMask(AppContext& ctx, float width, float height, engine::Vec2 position) {
  // Four dark bands around the opening: below, above, left and right of it.
  const engine::Size win = ctx.engine.director.winSize();
  const engine::Color4B dark{0, 0, 0, 150};
  auto root = std::make_shared<engine::Node>();
  auto band = [&](float x, float y, float w, float h) {
    // An opening that touches or passes a screen edge leaves a band of zero or negative size,
    // which is left out.
    if (w <= 0 || h <= 0) return;
    auto layer = engine::LayerColor::create(dark, w, h);
    layer->setPosition(x, y);
    root->addChild(layer);
  };
  const float top = position.y + height;
  const float right = position.x + width;
  // In a 960 x 640 window, a 200 x 100 opening at (300, 200) gives 960 x 200 below, 960 x 340 from
  // y 300, 300 x 100 on the left and 460 x 100 from x 500. The side bands span just the opening's
  // height, since overlapping translucent layers would look darker.
  band(0, 0, win.width, position.y);
  band(0, top, win.width, win.height - top);
  band(0, position.y, position.x, height);
  band(right, position.y, win.width - right, height);
  return root;
}

}  // namespace game
