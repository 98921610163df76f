/*
 * Runs A* over a grid. findpath takes a new search number, reads the start and end, moves a
 * blocked start through checkpoint, lets search expand cells until the end cell leaves the heap,
 * and has buildpath follow the parent links back. Scores and parents live in the grid's cells,
 * while list membership and heap positions live in states_, by cell index. The heap functions keep
 * an open cell's heapIndex equal to its place in open_, which search relies on when a score drops.
 */
#include "game/shared/astar/astar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/shared/debug.h"

namespace game {

std::optional<GridPath> astar::findpath(astargrid& grid, int heuristicType) {
  grid_ = &grid;
  heuristicType_ = heuristicType;
  open_.clear();
  expanded_ = 0;
  opened_ = 0;
  if (++searchId_ == 0) {  // the counter wrapped: forget every entry for real
    states_.assign(states_.size(), CellState{});
    searchId_ = 1;
  }
  // Added entries carry search 0, which searchId_ is not at this point, so they read as kNone.
  if (states_.size() < static_cast<size_t>(grid.cellCount())) states_.resize(grid.cellCount());

  endNode_ = grid.getEndNode();
  startNode_ = grid.getStartNode();
  if (!startNode_ || !endNode_) return std::nullopt;

  auto score = [this](GridNode* n) {
    n->g = 0;
    n->h = heuristic(*n);
    n->f = n->g + n->h;
  };
  score(startNode_);
  // Only the start is ever replaced. With a blocked end and a walkable start the search still runs
  // and finds no way, since blocked cells are not entered.
  if (!startNode_->walkable || !endNode_->walkable) {
    GridNode* replacement = checkpoint(startNode_);
    if (!replacement) return std::nullopt;
    if (replacement != startNode_) {
      startNode_ = replacement;
      // The replacement may carry the scores of an earlier search.
      score(startNode_);
    }
  }
  if (!search()) return std::nullopt;
  return buildpath();
}

GridNode* astar::checkpoint(GridNode* start) const {
  if (start->walkable) return start;
  const int minX = std::min(start->x, endNode_->x);
  const int minY = std::min(start->y, endNode_->y);
  int dx = std::abs(start->x - endNode_->x);
  int dy = std::abs(start->y - endNode_->y);
  const int n = std::max(dx, dy);
  // Start (5,3) and end (2,2) give dx = 3, dy = 1, so the probes are (4,2), (3,2) and (2,2).
  // Swapping start and end gives the same probes, as only the box counts.
  for (int k = 1; k <= n; ++k) {
    if (dx > 0) --dx;
    if (dy > 0) --dy;
    GridNode* candidate = grid_->getNode(minX + dx, minY + dy);
    if (candidate && candidate->walkable) return candidate;
  }
  return nullptr;
}

bool astar::search() {
  // This also catches a replacement start that landed on the end cell.
  if (startNode_->x == endNode_->x && startNode_->y == endNode_->y) return false;
  const int cols = grid_->getNumCols();
  const int rows = grid_->getNumRows();
  GridNode* node = startNode_;
  while (node != endNode_) {
    // Clamping the window to the grid means the getNode calls below cannot give null.
    const int x0 = std::max(1, node->x - 1), x1 = std::min(cols, node->x + 1);
    const int y0 = std::max(1, node->y - 1), y1 = std::min(rows, node->y + 1);
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        GridNode* test = grid_->getNode(x, y);
        if (test == node || !test->walkable) continue;
        // No corner cutting: both cells beside a diagonal step must be free.
        if (!grid_->getNode(node->x, y)->walkable || !grid_->getNode(x, node->y)->walkable) continue;
        double cost = (node->x == x || node->y == y) ? straightCost : diagCost;
        cost *= test->costMultiplier;
        const double g = node->g + cost;
        const double h = heuristic(*test);
        const double f = g + h;
        CellState& st = state(*test);
        if (st.list != kNone) {
          // The estimate of a cell is fixed during one search, so a lower f means a cheaper way to
          // it.
          if (f < test->f) {
            test->f = f;
            test->g = g;
            test->h = h;
            test->parent = node;
            // A closed cell keeps its place; an open one moves up the heap.
            if (st.list == kOpen) heapUp(st.heapIndex);
          }
        } else {
          test->f = f;
          test->g = g;
          test->h = h;
          test->parent = node;
          heapPush(test);
        }
      }
    }
    // The start never went through heapPush and gets its entry here. The list of the cell being
    // expanded is not read before this, because the loop skips that cell.
    CellState& cur = state(*node);
    cur.list = kClosed;
    cur.heapIndex = -1;
    ++expanded_;
    // This must come before heapPop, which reads the front of the heap without a check.
    if (open_.empty()) {
      cclog("no path found");
      return false;
    }
    // The end cell stops the loop before it is expanded, so after a success it is neither open nor
    // closed and is not counted in expanded_.
    node = heapPop();
  }
  return true;
}

GridPath astar::buildpath() const {
  GridPath path;
  GridNode* node = endNode_;
  path.push_back({node->x, node->y});
  // With positive step costs a parent has a smaller g than its child, even after later
  // improvements, so the links cannot loop and lead to the start at g = 0.
  while (node != startNode_) {
    node = node->parent;
    path.push_back({node->x, node->y});
  }
  return path;
}

bool astar::isOpen(const GridNode& node) const { return listOf(node) == kOpen; }
bool astar::isClose(const GridNode& node) const { return listOf(node) == kClosed; }

// Uses the grid of the last findpath through a plain pointer, so that grid must still exist.
uint8_t astar::listOf(const GridNode& node) const {
  if (!grid_) return kNone;
  const size_t i = grid_->indexOf(node);
  if (i >= states_.size() || states_[i].search != searchId_) return kNone;
  return states_[i].list;
}

astar::CellState& astar::state(const GridNode& node) {
  CellState& st = states_[grid_->indexOf(node)];
  // Stale entries are reset on first touch, which spares clearing the whole array before a search.
  if (st.search != searchId_) st = CellState{searchId_, kNone, -1, 0};
  return st;
}

double astar::heuristic(const GridNode& node) const {
  switch (heuristicType_) {
    case kManhattan: return manhattan(node);
    case kEuclidian: return euclidian(node);
    case kDiagonal: return diagonal(node);
    default: return 0;
  }
}

double astar::manhattan(const GridNode& node) const {
  return std::abs(node.x - endNode_->x) * straightCost + std::abs(node.y - endNode_->y) * straightCost;
}

double astar::euclidian(const GridNode& node) const {
  const double dx = node.x - endNode_->x, dy = node.y - endNode_->y;
  return std::sqrt(dx * dx + dy * dy) * straightCost;
}

double astar::diagonal(const GridNode& node) const {
  const double dx = std::abs(node.x - endNode_->x), dy = std::abs(node.y - endNode_->y);
  const double diag = std::min(dx, dy);
  // For dx = 3, dy = 1 this is one diagonal and two straight steps: 1.4 + 2 = 3.4.
  return diagCost * diag + straightCost * (dx + dy - 2 * diag);
}

// ---- the open list ----------------------------------------------------------------------------

bool astar::before(const GridNode* a, const GridNode* b) const {
  if (a->f != b->f) return a->f < b->f;
  if (a->h != b->h) return a->h < b->h;
  return states_[grid_->indexOf(*a)].openedAt < states_[grid_->indexOf(*b)].openedAt;
}

void astar::heapPush(GridNode* node) {
  CellState& st = state(*node);
  st.list = kOpen;
  // The opening number must be set before heapUp, since before() may need it to break a tie.
  st.openedAt = opened_++;
  st.heapIndex = static_cast<int>(open_.size());
  open_.push_back(node);
  heapUp(st.heapIndex);
}

GridNode* astar::heapPop() {
  GridNode* top = open_.front();
  GridNode* last = open_.back();
  open_.pop_back();
  // If top was the only cell, last is the same cell and there is nothing to move.
  if (!open_.empty()) {
    open_[0] = last;
    states_[grid_->indexOf(*last)].heapIndex = 0;
    heapDown(0);
  }
  CellState& st = states_[grid_->indexOf(*top)];
  st.list = kNone;  // neither open nor closed until it is expanded
  st.heapIndex = -1;
  return top;
}

// Lifts the cell out and slides worse parents down into the gap, then writes it once. Each moved
// cell gets its new heapIndex; a stale one would make a later heapUp start from the wrong place.
void astar::heapUp(int index) {
  GridNode* node = open_[index];
  while (index > 0) {
    const int parent = (index - 1) / 2;
    if (!before(node, open_[parent])) break;
    open_[index] = open_[parent];
    states_[grid_->indexOf(*open_[index])].heapIndex = index;
    index = parent;
  }
  open_[index] = node;
  states_[grid_->indexOf(*node)].heapIndex = index;
}

void astar::heapDown(int index) {
  const int size = static_cast<int>(open_.size());
  GridNode* node = open_[index];
  for (;;) {
    int child = 2 * index + 1;
    if (child >= size) break;
    // The better child has to move up, or it would end below its worse sibling. Index 1 has
    // children 3 and 4.
    if (child + 1 < size && before(open_[child + 1], open_[child])) ++child;
    if (!before(open_[child], node)) break;
    open_[index] = open_[child];
    states_[grid_->indexOf(*open_[index])].heapIndex = index;
    index = child;
  }
  open_[index] = node;
  states_[grid_->indexOf(*node)].heapIndex = index;
}

}  // namespace game
