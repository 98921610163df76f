// A renderer that draws nothing and records what it was asked to draw.
#pragma once
#include <vector>

#include "engine/render/renderer.h"

namespace engine::testing {

class RecordingRenderer : public Renderer {
 public:
  // Copies the vertices and indices, so a call can be inspected after the caller's buffers are
  // gone. The texture is only a borrowed pointer.
  struct Call {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendFunc blend;
    bool grey;
  };

  // Reports the design size as the output size, so the two never differ here.
  Size outputSize() const override { return design_; }
  void setDesignSize(Size design) override { design_ = design; }
  Size designSize() const override { return design_; }
  // Drops the previous frame's calls. Tests that visit nodes without beginning a frame therefore
  // see calls add up across visits.
  void beginFrame(Color4B clear) override { ++frames; calls.clear(); }
  void endFrame() override { ++ended; }
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendFunc blend, bool grey) override {
    calls.push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount},
                     blend, grey});
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  bool drawsPixels() const override { return false; }
  void pushRenderTarget(Texture&, Color4B) override {}
  void popRenderTarget() override {}

  std::vector<Call> calls;
  int frames = 0;
  int ended = 0;
  Size design_;
};

}  // namespace engine::testing
