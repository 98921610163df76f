// Touches on a screen's paged gallery (the pickers' grids of eight cells a page): finding the
// gallery (or a list's table view, or a shown cell layout), swiping it to the page of a cell,
// and tapping the cell as a player would.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/director.h"
#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace journey {

// The gallery under the root view of `view` (the last one found), or null.
inline game::Gallery* galleryOf(Journey& j, std::string_view view) {
  game::ControlPtr c = j.control(view);
  game::Gallery* found = nullptr;
  if (!c || !c->m_view) return nullptr;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (auto g = dynamic_cast<game::Gallery*>(n.get())) found = g;
    for (auto& ch : n->getChildren()) walk(ch);
  };
  walk(c->m_view->getRootView());
  return found;
}

// The first table view under the root view of `view` (a picker's or a list's rows), or null.
inline host::TableView* tableViewOf(Journey& j, std::string_view view) {
  game::ControlPtr c = j.control(view);
  host::TableView* found = nullptr;
  if (!c || !c->m_view) return nullptr;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (auto t = dynamic_cast<host::TableView*>(n.get()); t && !found) found = t;
    for (auto& ch : n->getChildren()) walk(ch);
  };
  walk(c->m_view->getRootView());
  return found;
}

// The first shown layout under the root view of `view`, depth first, that passes `test` (a
// shop's or a list's cell), or null.
inline std::shared_ptr<host::LayoutNode> layoutWhere(Journey& j, std::string_view view,
                                                     const std::function<bool(host::LayoutNode&)>& test) {
  game::ControlPtr c = j.control(view);
  if (!c || !c->m_view) return nullptr;
  std::shared_ptr<host::LayoutNode> found;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (found || !n || !n->isVisible()) return;
    if (auto layout = std::dynamic_pointer_cast<host::LayoutNode>(n); layout && test(*layout)) {
      found = layout;
      return;
    }
    for (const auto& child : n->getChildren()) walk(child);
  };
  walk(c->m_view->getRootView());
  return found;
}

// Swipes the gallery of `view` leftwards, a page at a time, until it shows the page of cell
// `index`; false when the view has no gallery (or loses it on the way).
inline bool swipeGalleryToCell(Journey& j, std::string_view view, int index) {
  game::Gallery* g = galleryOf(j, view);
  if (!g) return false;
  auto& touches = j.ctx().engine.director.getTouchDispatcher();
  const int page = index / 8 + 1;
  for (int guard = 0; g->getPage() < page && guard < 10; ++guard) {
    auto v = g->getView();
    engine::Vec2 c = v->convertToWorldSpace({v->getContentSize().width / 2, v->getContentSize().height / 2});
    touches.touchBegan(2, c);
    // A little downwards too: the grid takes a touch that never passes its vertical drag
    // threshold for a tap on the cell it began on.
    for (int s = 1; s <= 5; ++s) {
      touches.touchMoved(2, {c.x - 40.0f * s, c.y - 3.0f * s});
      j.frame();
    }
    touches.touchEnded(2, {c.x - 200, c.y - 15});
    for (int f = 0; f < 30; ++f) j.frame();
    g = galleryOf(j, view);
    if (!g) return false;
  }
  return true;
}

// Swipes the gallery of `view` to the page of cell `index` and taps that cell, then lets four
// frames run; false when there is no gallery or the page shows no such cell.
inline bool tapGalleryCell(Journey& j, std::string_view view, int index) {
  if (!swipeGalleryToCell(j, view, index)) return false;
  auto v = galleryOf(j, view)->getView();
  auto& touches = j.ctx().engine.director.getTouchDispatcher();
  for (const auto& child : v->getContainer()->getChildren()) {
    auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
    if (!cell || cell->getIdx() != index % 8) continue;
    engine::Vec2 at = cell->convertToWorldSpace({v->getContentSize().width / 8, v->getContentSize().height / 4});
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
    for (int f = 0; f < 4; ++f) j.frame();
    return true;
  }
  return false;
}

}  // namespace journey
