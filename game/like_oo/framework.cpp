/*
 * Opens screens for one application context and closes them with it: openView finds the factory by
 * name, makes a model and starts its create, and makeControl later supplies that model's control.
 */
#include "game/like_oo/framework.h"

#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"

namespace game {

Framework::~Framework() {
  // The front-layer pop-ups and the current full screen (which closes its pop-ups).
  auto ghosts = std::move(static_ghostChildren);
  // Walks the moved-out map, because each destroy looks itself up in static_ghostChildren and
  // could otherwise erase the entry this loop stands on.
  for (auto& [name, c] : ghosts) {
    if (c) c->destroy();
  }
  if (auto root = std::move(static_rootControl)) root->destroy();
  static_pageList.cleanAll();
}

void Framework::openView(std::string_view name, ScreenParamsPtr params, std::optional<int> alias) {
  const ScreenFactory* factory = registry.find(name);
  if (!factory || !factory->model) {
    cclog(fmt::format("-------------- not find {}", name));
    return;
  }
  std::shared_ptr<dataBase> model = factory->model();
  // Context and factory are set before create, since makeControl reads the factory back from the
  // model.
  model->ctx_ = &ctx_;
  model->factory_ = factory;
  model->create(std::string(name), std::move(params), alias);
}

std::shared_ptr<controlBase> Framework::makeControl(dataBase& model) {
  const ScreenFactory* factory = model.factory_;
  if (!factory || !factory->control) return nullptr;
  std::shared_ptr<controlBase> control = factory->control();
  control->ctx_ = &ctx_;
  control->factory_ = factory;
  return control;
}

}  // namespace game
