/*
 * Keys the screen factories by slash-separated folder path, converting the name both when storing
 * and when looking up, so either spelling reaches the same entry.
 */
#include "game/like_oo/screen_registry.h"

#include <algorithm>

namespace game {

std::string ScreenRegistry::folderOf(std::string_view viewName) {
  std::string s(viewName);
  std::replace(s.begin(), s.end(), '.', '/');
  return s;
}

void ScreenRegistry::add(std::string_view folder, ScreenFactory factory) {
  screens_.insert_or_assign(folderOf(folder), std::move(factory));
}

const ScreenFactory* ScreenRegistry::find(std::string_view viewName) const {
  auto it = screens_.find(folderOf(viewName));
  return it == screens_.end() ? nullptr : &it->second;
}

}  // namespace game
