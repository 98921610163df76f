/*
 * Covers a scroll view with a grid of fog sprites and swaps the frames of the cells that are
 * lifted. FogGrid does the geometry: it returns the tags a point or line touches and holds each
 * cell's gid, while mask_layer copies those gids onto the sprites. createLayer has to run before
 * unmask, since it makes both the grid and the sprites.
 */
#include "game/ui/thousandTower/thousandTower.h"

#include <fmt/format.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game::ui::thousandTower {

namespace cp = game::campaign;

engine::NodePtr mask_layer::createLayer(AppContext& ctx, float width, float height) {
  ctx_ = &ctx;
  ctx.engine.frames.addSpriteFramesWithFile("mask_fog/mask_fog.plist");
  grid_ = std::make_unique<cp::FogGrid>(width, height);
  auto layer = std::make_shared<engine::Node>();
  layer->setContentSize({width, height});
  batch_ = std::make_shared<engine::Node>();
  layer->addChild(batch_, 1, 999);
  // Rows and columns count from 1. Each sprite carries the grid's own tag, which lets show look up
  // the sprite and the grid cell by one number.
  for (int r = 1; r <= grid_->rows(); ++r) {
    for (int c = 1; c <= grid_->columns(); ++c) {
      auto cell = engine::Sprite::createWithSpriteFrameName("mask_cell_icon0.png");
      // A blank sprite takes the place of a missing frame, so the tag still finds a child that can
      // be given a frame later.
      if (!cell) cell = std::make_shared<engine::Sprite>();
      const auto [x, y] = cp::FogGrid::cellCentre(c, r);
      cell->setPosition(x, y);
      batch_->addChild(cell, 0, grid_->tag(c, r));
    }
  }
  return layer;
}

void mask_layer::show(const std::vector<int>& tags) {
  for (int tag : tags) {
    auto cell = std::dynamic_pointer_cast<engine::Sprite>(batch_->getChildByTag(tag));
    auto it = grid_->cells().find(tag);
    // The gid picks the frame: gid 3 shows "mask_cell_icon3.png". A tag unknown to the batch or
    // the grid is skipped.
    if (cell && it != grid_->cells().end()) cell->setDisplayFrameWithName(fmt::format("mask_cell_icon{}.png", it->second.gid));
  }
}

void mask_layer::unmask(const json& from, const json& points) {
  if (!grid_ || !points.is_array()) return;
  const bool line = from.is_array() && from.size() >= 2;
  for (const json& p : points) {
    // A malformed point is passed over and the rest of the list still counts.
    if (!p.is_array() || p.size() < 2) continue;
    const float x = static_cast<float>(cp::numOf(p[0])), y = static_cast<float>(cp::numOf(p[1]));
    show(line ? grid_->liftLine(static_cast<float>(cp::numOf(from[0])), static_cast<float>(cp::numOf(from[1])), x, y)
              : grid_->liftAround(x, y));
  }
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_thousandtower_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("fog tower button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  auto scroll = m_layout->getScrollView("scroll_node");
  if (!scroll) return;
  const engine::Size size = scroll->getViewSize();
  scroll->getContainer()->addChild(m_mask.createLayer(ctx(), size.width, size.height));
  // A null start lifts around the point. The last three calls chain their ends: (100, 100) to
  // (100, 500) to (300, 200) to (500, 600).
  m_mask.unmask(nullptr, json::array({json::array({100, 100})}));
  m_mask.unmask(nullptr, json::array({json::array({900, 500})}));
  m_mask.unmask(json::array({100, 100}), json::array({json::array({100, 500})}));
  m_mask.unmask(json::array({100, 500}), json::array({json::array({300, 200})}));
  m_mask.unmask(json::array({300, 200}), json::array({json::array({500, 600})}));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg.number()) goBack();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::thousandTower
