// The screens the framework can open, by folder path below ui/.
//
// A screen is one folder game/ui/<folder>/ with its model, control and view. It is registered
// under its folder path with "/" between levels; a view name reaches it with either "." or "/"
// as separator ("pops.global_pop" and "pops/global_pop" find the same screen). Everywhere else
// the view name stays exactly as spelt.
//
// The built-in screens are listed in game/ui/screen_list.h, one line per screen; the context
// registers them all when it is made. Tests register screens of their own with add().
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class dataBase;
class controlBase;
class viewBase;

struct ScreenFactory {
  std::function<std::shared_ptr<dataBase>()> model;
  std::function<std::shared_ptr<controlBase>()> control;
  std::function<std::shared_ptr<viewBase>()> view;
};

class ScreenRegistry {
 public:
  // Registers (or replaces) the screen of a folder path ("." and "/" both accepted).
  void add(std::string_view folder, ScreenFactory factory);
  // The screen of a view name, or nullptr when its folder holds none.
  const ScreenFactory* find(std::string_view viewName) const;

  // The folder path of a view name: every "." replaced by "/".
  static std::string folderOf(std::string_view viewName);

 private:
  std::unordered_map<std::string, ScreenFactory> screens_;
};

}  // namespace game
