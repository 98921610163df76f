/*
 * Draws the current frame of a timeline section as one textured quad per component and passes
 * playback events to the registered handlers. init loads the timeline data and resolves the atlas
 * frames, and the other methods rely on it having succeeded, so create returns null when it fails.
 * Each update steps the SectionPlayer, which reports to the private listener methods, while draw
 * only reads the player's section and frame. SortNode adds a z-order taken from the y position and
 * an optional matrix wrapped around the base visit.
 */
#include "host/anim/qx_anim_node.h"

#include <cmath>

#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_frame_cache.h"

namespace host {

std::shared_ptr<qxAnimNode> qxAnimNode::create(const std::string& timelineFile, int mode,
                                               const std::string& atlasFile) {
  std::shared_ptr<qxAnimNode> node(new qxAnimNode());
  if (!node->init(timelineFile, mode, atlasFile)) return nullptr;
  return node;
}

bool qxAnimNode::init(const std::string& timelineFile, int mode, const std::string& atlasFile) {
  std::string path = engine::FileUtils::shared().fullPathForFilename(timelineFile);
  if (path.empty()) {
    engine::logFmt("[anim] no timeline \"{}\"", timelineFile);
    return false;
  }
  std::shared_ptr<const AnimData> data = AnimDataCache::shared().load(path);
  if (!data) return false;
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  if (!frames.addSpriteFramesWithFile(atlasFile)) {
    engine::logFmt("[anim] no atlas \"{}\" for \"{}\"", atlasFile, timelineFile);
    return false;
  }
  // frames_ runs parallel to frameNames, because components refer to frames by index. A missing
  // frame is kept as null; leaving it out would shift each later index to the wrong image. draw
  // skips the nulls.
  frames_.reserve(data->frameNames.size());
  for (const std::string& name : data->frameNames) {
    frames_.push_back(frames.spriteFrameByName(name));
    if (!frames_.back()) engine::logFmt("[anim] \"{}\": atlas \"{}\" has no frame \"{}\"", timelineFile, atlasFile, name);
  }
  data_ = std::move(data);
  mode_ = mode;
  setContentSize(data_->size);
  setAnchorPoint({0.5f, 0.5f});
  player_.setData(data_);
  scheduleUpdate();
  return true;
}

// An unknown name is logged but still handed to the player, so a caller waiting for the end event
// is not left hanging.
void qxAnimNode::playSection(std::string_view name) {
  if (!data_->findSection(name))
    engine::logFmt("[anim] \"{}\" has no section \"{}\"", data_->path, name);
  player_.play(name);
}

std::string qxAnimNode::getActionName(int index) const {
  // Indices start at 1: with three sections, 1 and 3 give the first and last, while 0 and 4 give
  // an empty string.
  if (index < 1 || index > static_cast<int>(data_->sections.size())) return {};
  return data_->sections[index - 1].name;
}

// A name without a number replaces the followed component with a negative value, which turns
// reporting off.
void qxAnimNode::setComponentId(std::string_view name) {
  componentNumber_ = componentNumberFromName(name);
  if (componentNumber_ < 0) engine::logFmt("[anim] \"{}\" names no component", name);
}

void qxAnimNode::resetComponentId(std::string_view name) {
  if (componentNumberFromName(name) == componentNumber_) componentNumber_ = -1;
}

size_t qxAnimNode::removeAllUnusing() { return AnimDataCache::shared().removeUnused(); }

void qxAnimNode::update(float dt) {
  // Time that passes while paused is dropped, not saved up, so resume goes on from the same point.
  if (paused_) return;
  player_.step(dt, *this);
}

void qxAnimNode::onFrameShown(int frame) {
  if (componentNumber_ >= 0 && componentHandler_) reportComponent(frame);
}

void qxAnimNode::reportComponent(int frame) {
  const AnimSection* section = player_.currentSection();
  if (!section) return;
  const engine::Size size = getContentSize();
  // Only the first component with the followed number is reported. If the frame has none, the
  // handler is not called for it.
  for (const AnimComponent& c : section->frame(frame)) {
    if (c.id != componentNumber_) continue;
    engine::AffineTransform t = c.transform;
    // Reported in the node's space as drawn: a flip mirrors about the content's centre.
    if (isFlipX()) {
      // x is a*x + c*y + tx, so mirroring negates a and c and reflects tx: with a width of 100, a
      // tx of 30 becomes 70.
      t.a = -t.a;
      t.c = -t.c;
      t.tx = size.width - t.tx;
    }
    if (isFlipY()) {
      t.b = -t.b;
      t.d = -t.d;
      t.ty = size.height - t.ty;
    }
    ComponentHandler handler = componentHandler_;  // the handler may replace itself
    handler(*this, 0, c.id, t.tx, t.ty, t.a, t.b, t.c, t.d);
    return;
  }
}

void qxAnimNode::onAnchor(const std::string& text) {
  if (anchorHandler_) {
    // Called through a copy, since a handler that registers another one would otherwise destroy
    // the function being run. onSectionEnd does the same.
    AnchorHandler handler = anchorHandler_;
    handler(*this, 0, text);
  }
}

void qxAnimNode::onSectionEnd(const std::string& section) {
  if (sectionHandler_) {
    SectionHandler handler = sectionHandler_;
    handler(*this, 0, section);
  }
}

void qxAnimNode::draw(engine::Renderer& renderer, const engine::DrawState& state) {
  const AnimSection* section = player_.currentSection();
  const int frame = player_.currentFrame();
  if (!section || frame < 0 || state.opacity == 0) return;
  // Two triangles, 0-1-2 and 2-1-3, share the edge from corner 1 to corner 2. The corners in quad
  // are ordered with x changing fastest, then y.
  static constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
  const engine::BlendFunc blend = getBlendFunc();
  // Components are drawn in stored order, so later ones cover earlier ones.
  for (const AnimComponent& c : section->frame(frame)) {
    const engine::SpriteFrame* f = frames_[c.frameName].get();
    if (!f || c.opacity == 0) continue;
    // The frame's untrimmed image is centred on the component's origin; the trimmed part
    // sits at its offset from that centre.
    const float hw = f->rect.size.width / 2, hh = f->rect.size.height / 2;
    // A 40x20 frame with offset (5, -3) spans x from -15 to 25 and y from -13 to 7 around the
    // component's origin.
    const float ox = f->offset.x, oy = f->offset.y;
    // concat applies its first argument first: the component's own transform, then the node's.
    const engine::AffineTransform t = engine::AffineTransform::concat(c.transform, state.transform);
    // The two opacities multiply on a 0 to 255 scale, rounding down: 128 and 200 give 100.
    const uint8_t alpha = static_cast<uint8_t>(state.opacity * c.opacity / 255);
    const engine::Color4B colour{state.color.r, state.color.g, state.color.b, alpha};
    const engine::Vertex quad[4] = {
        {t.apply({ox - hw, oy - hh}), f->uvAt(0, 0), colour},
        {t.apply({ox + hw, oy - hh}), f->uvAt(1, 0), colour},
        {t.apply({ox - hw, oy + hh}), f->uvAt(0, 1), colour},
        {t.apply({ox + hw, oy + hh}), f->uvAt(1, 1), colour},
    };
    renderer.drawTriangles(f->texture.get(), quad, 4, kQuad, 6, blend, state.grey);
  }
}

// ---- SortNode ---------------------------------------------------------------------------

std::shared_ptr<SortNode> SortNode::create(const std::string& timelineFile, int mode,
                                           const std::string& atlasFile) {
  std::shared_ptr<SortNode> node(new SortNode());
  if (!node->init(timelineFile, mode, atlasFile)) return nullptr;
  return node;
}

// Turning sorting off leaves the current z alone, as applySortOrder returns early. Turning it on
// again updates z at once, unless setOffReorder still holds it; the two flags are independent.
void SortNode::disableSort(bool disable) {
  sortDisabled_ = disable;
  applySortOrder();
}

void SortNode::setOffReorder(bool off) {
  offReorder_ = off;
  applySortOrder();
}

void SortNode::setMatrixValue(float a, float b, float c, float d) {
  matrix_[0] = a;
  matrix_[1] = b;
  matrix_[2] = c;
  matrix_[3] = d;
  hasMatrix_ = true;
}

void SortNode::applySortOrder() {
  if (sortDisabled_ || offReorder_ || !getParent()) return;
  // A y of 120.6 gives z -121 and a y of 80 gives -80, so the lower figure has the higher z.
  const int z = -static_cast<int>(std::lround(getPositionY()));
  // This runs on every update, so z is set only when it has changed.
  if (z != getZOrder()) setZOrder(z);
}

void SortNode::onEnter() {
  qxAnimNode::onEnter();
  // Sets the order on entering, so it is already right before the first update.
  applySortOrder();
}

void SortNode::update(float dt) {
  // The base update comes first because its handlers may move the node; z then follows in the same
  // frame. Sorting goes on while playback is paused.
  qxAnimNode::update(dt);
  applySortOrder();
}

void SortNode::visit(engine::Renderer& renderer, const engine::DrawState& parent) {
  if (!hasMatrix_) {
    qxAnimNode::visit(renderer, parent);
    return;
  }
  // The node draws as parent * toParent * A, A being the matrix about the anchor point. The
  // base visit applies toParent itself, so hand it parent * toParent * A * toParent^-1.
  const engine::Vec2 p = getAnchorPointInPoints();
  const float a = matrix_[0], b = matrix_[1], c = matrix_[2], d = matrix_[3];
  // The translation keeps the anchor point fixed. With a = 2, c = 0 and p.x = 50 it is -50 in x,
  // so x 50 stays at 50 and x 60 moves to 70.
  const engine::AffineTransform about{a, b, c, d, p.x - (a * p.x + c * p.y), p.y - (b * p.x + d * p.y)};
  const engine::AffineTransform& toParent = nodeToParentTransform();
  // Changing a copy limits the matrix to this node and its children; the parent's state stays as
  // it was for the siblings.
  engine::DrawState state = parent;
  state.transform = engine::AffineTransform::concat(
      engine::AffineTransform::concat(engine::AffineTransform::concat(toParent.inverted(), about), toParent),
      parent.transform);
  qxAnimNode::visit(renderer, state);
}

}  // namespace host
