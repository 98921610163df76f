/*
 * Gives the summon screens their access to cached replies, config rows and layouts, and runs the
 * free-draw countdown. The cache in game_data is the shared state: the ticker writes its count
 * there each second and cachedCountdown reads it back. Without game_data, reads find nothing and
 * writes are dropped, so callers need no check of their own.
 */
#include "game/ui/gacha/summon_support.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"

namespace game::ui::gacha_support {

namespace loose = engine::loose;

// setSlotLabel finds its label again by this tag. Another child of the holder using it would fail
// the cast, and each call would add a new label.
constexpr int kSlotLabelTag = 100;

json cachedReply(AppContext& ctx, std::string_view key) {
  if (!ctx.game_data) return json::object();
  auto v = ctx.game_data->getCacheNetData(std::string(key));
  return v && v->is_object() ? *v : json::object();
}

// Tests presence alone: a cached number counts here, although cachedReply gives an empty object
// for it.
bool hasCached(AppContext& ctx, std::string_view key) {
  return ctx.game_data && ctx.game_data->getCacheNetData(std::string(key)) != nullptr;
}

void cacheReply(AppContext& ctx, std::string_view key, const json& value) {
  if (ctx.game_data) ctx.game_data->cacaheNetData(std::string(key), std::make_shared<json>(value));
}

// When `from` is absent too, an empty object is stored, and `to` then counts as present for later
// calls.
void copyWhenAbsent(AppContext& ctx, std::string_view from, std::string_view to) {
  if (!hasCached(ctx, to)) cacheReply(ctx, to, cachedReply(ctx, from));
}

// A stored 0 comes back as 0, so a finished countdown differs from one that was never cached.
std::optional<double> cachedCountdown(AppContext& ctx, const TwinInfo& twin) {
  if (!ctx.game_data) return std::nullopt;
  auto v = ctx.game_data->getCacheNetData(std::string(twin.freeCache));
  if (!v) return std::nullopt;
  return loose::toNumber(*v);
}

void cacheCountdown(AppContext& ctx, const TwinInfo& twin, std::optional<double> seconds) {
  if (!ctx.game_data) return;
  if (seconds) {
    ctx.game_data->cacaheNetData(std::string(twin.freeCache), std::make_shared<json>(*seconds));
  } else {
    ctx.game_data->clearCacheNetData(std::string(twin.freeCache));
  }
}

// The row belongs to the config table, so use it at once and do not keep the pointer.
const json* drawRow(AppContext& ctx, const TwinInfo& twin, const std::string& type) {
  if (type.empty()) return nullptr;
  TablePtr table = ctx.config.getConfigTable(twin.configTable);
  if (!table) return nullptr;
  const json* row = loose::find(*table, type);
  return row && row->is_object() ? row : nullptr;
}

double coinOwned(AppContext& ctx) {
  return ctx.game_data ? loose::toNumber(ctx.game_data->getUserStatusDataByKey("coin")).value_or(0) : 0;
}

double itemOwned(AppContext& ctx, const std::string& item) {
  return ctx.game_data && !item.empty() ? ctx.game_data->getItemCountByCid(item) : 0;
}

std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file, const std::string& callback) {
  auto layout = host::LayoutNode::create(file);
  if (!layout) return nullptr;
  view.getRootView()->addChild(layout);
  shop::bindTags(*layout, callback, view);
  return layout;
}

void setLabel(host::LayoutNode& layout, std::string_view member, const std::string& text) {
  shop::setText(layout, member, text);
}

void setShown(host::LayoutNode& layout, std::string_view member, bool shown) { shop::setShown(layout, member, shown); }

std::string slotText(std::string_view format, int left, std::string_view colourWord) {
  char buf[512];
  const std::string f(format);
  const std::string w(colourWord);
  // The format must take %d, %d, %d and %s in this order: "[%d]%d[%d]%s" with 3 left and "red"
  // gives "[30]3[30]red". Text beyond 511 bytes is cut off.
  std::snprintf(buf, sizeof buf, f.c_str(), 30, left, 30, w.c_str());
  return buf;
}

void setSlotLabel(AppContext& ctx, const engine::NodePtr& holder, engine::Vec2 at, const std::string& text) {
  if (!holder || !ctx.game_util) return;
  auto label = std::dynamic_pointer_cast<host::RichLabelTTF>(holder->getChildByTag(kSlotLabelTag));
  if (!label) {
    RichLabelParams p;
    p.text = text;
    p.fontSize = 22;
    p.dimensions = engine::Size{300, 100};
    p.textAlignment = engine::TextHAlignment::Left;
    label = ctx.game_util->createRichLabelTTF(p);
    if (!label) return;
    label->setPosition(at);
    holder->addChild(label, 0, kSlotLabelTag);
  }
  label->setString(text);
}

void CountdownTicker::start(const TwinInfo& twin, double seconds, std::function<void(const std::string&)> show) {
  // id_ holds a single timer; overwriting it while one runs would leave that one with no way to
  // cancel it.
  stop();
  remaining_ = seconds - 1;
  AppContext* cx = &ctx_;
  // The timer keeps this pointer, so `twin` must outlive it.
  const TwinInfo* tw = &twin;
  std::weak_ptr<bool> alive = alive_;
  id_ = ctx_.engine.director.getScheduler().schedule(
      guarded("summon countdown", [this, cx, tw, alive, show](float) {
        // The tick holds a bare `this`. alive_ expires with the ticker, so this test has to come
        // before any member is used.
        if (alive.expired()) return;
        ::game::gacha::CountdownTick tick = ::game::gacha::tickCountdown(remaining_);
        cacheCountdown(*cx, *tw, tick.write);
        if (tick.label && show) show(*tick.label);
        if (tick.stop) stop();
      }),
      1.0f);
}

void CountdownTicker::stop() {
  if (id_ == 0) return;
  ctx_.engine.director.getScheduler().unschedule(id_);
  id_ = 0;
}

void sendDraw(dataBase& model, const TwinInfo& twin, const std::string& type, std::function<void(const json&)> onReply) {
  // With no type or no address for the request, onReply is never called, so a caller must not wait
  // for it.
  if (type.empty()) return;
  AppContext& cx = model.ctx();
  std::optional<std::string> url = urlForKey(cx, std::string(twin.drawRequest));
  if (!url) return;
  model.getNetData(
      *url, {{"gacha_type", type}},
      [onReply](TablePtr data) {
        if (data && onReply) onReply(*data);
      },
      true, false);
}

}  // namespace game::ui::gacha_support
