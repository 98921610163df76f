// The root of a running tree: spans the design size, placed by its origin.
#pragma once
#include <memory>

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
  Scene();
};

}  // namespace engine
