// The backend that draws nothing: for unit tests and headless logic runs. Its output is the
// design size; render targets and clips are accepted and ignored.
#pragma once
#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  Size outputSize() const override { return design_; }
  void setDesignSize(Size design) override { design_ = design; }
  Size designSize() const override { return design_; }
  void beginFrame(Color4B) override {}
  void endFrame() override {}
  void drawTriangles(const Texture*, const Vertex*, int, const int*, int, BlendFunc,
                     bool) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}
  bool drawsPixels() const override { return false; }
  void pushRenderTarget(Texture&, Color4B) override {}
  void popRenderTarget() override {}

 private:
  Size design_{960, 640};
};

}  // namespace engine
