// A director running an empty scene: the set-up of tests about nodes in a running tree
// (actions, scheduled callbacks, enter and exit).
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace engine::testing {

struct RunningSceneTest : ::testing::Test {
  Director director;
  std::shared_ptr<Scene> scene = Scene::create();
  RunningSceneTest() { director.runWithScene(scene); }
  // A fresh node added to the running scene.
  NodePtr runningNode() {
    auto n = Node::create();
    scene->addChild(n);
    return n;
  }
  void steps(int n, float dt) {
    for (int i = 0; i < n; ++i) director.step(dt);
  }
};

}  // namespace engine::testing
