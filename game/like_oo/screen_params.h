// The parameters a screen is opened with: json data plus named callbacks (for example the ok
// and cancel callbacks of "global_pop"). "Nothing" for a screen opened without parameters is a
// null ScreenParamsPtr.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace game {

using ScreenCallback = std::function<void(const nlohmann::json& arg)>;

struct ScreenParams {
  nlohmann::json data = nlohmann::json::object();
  std::map<std::string, ScreenCallback, std::less<>> callbacks;
  // Engine nodes handed to the screen (for example the node "pops/tip_node_pop" floats); the
  // screen takes them over.
  std::map<std::string, std::shared_ptr<engine::Node>, std::less<>> nodes;

  ScreenParams() = default;
  explicit ScreenParams(nlohmann::json d) : data(std::move(d)) {}

  // The value of a data field, or a null value when absent.
  const nlohmann::json& get(std::string_view key) const;
  bool hasCallback(std::string_view name) const { return callbacks.count(name) != 0; }
  // Runs the named callback (guarded: an exception is printed, not thrown on); false when there
  // is no such callback.
  bool call(std::string_view name, const nlohmann::json& arg = nullptr) const;
};

using ScreenParamsPtr = std::shared_ptr<ScreenParams>;

// A parameter table with data only.
inline ScreenParamsPtr makeParams(nlohmann::json data = nlohmann::json::object()) {
  return std::make_shared<ScreenParams>(std::move(data));
}

}  // namespace game
