// `ScreenMessage`: one entry of a control's queue. The message is a number (the tag of the
// layout button that was pressed, sent by the view) or a text naming the message; the data is
// any json value, null for nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace game {

class MsgKey {
 public:
  MsgKey(int64_t tag) : v_(tag) {}  // NOLINT: a button tag converts implicitly
  MsgKey(int tag) : v_(static_cast<int64_t>(tag)) {}
  MsgKey(std::string name) : v_(std::move(name)) {}
  MsgKey(std::string_view name) : v_(std::string(name)) {}
  MsgKey(const char* name) : v_(std::string(name)) {}

  bool isNumber() const { return std::holds_alternative<int64_t>(v_); }
  // The tag, or nothing for a named message.
  std::optional<int64_t> number() const {
    if (auto p = std::get_if<int64_t>(&v_)) return *p;
    return std::nullopt;
  }
  // The name, or nullptr for a tag.
  const std::string* text() const { return std::get_if<std::string>(&v_); }

  bool operator==(std::string_view name) const {
    auto p = text();
    return p && *p == name;
  }
  bool operator==(const char* name) const { return *this == std::string_view(name); }
  bool operator==(const std::string& name) const { return *this == std::string_view(name); }
  bool operator==(int64_t tag) const {
    auto p = std::get_if<int64_t>(&v_);
    return p && *p == tag;
  }
  bool operator==(int tag) const { return *this == static_cast<int64_t>(tag); }
  bool operator==(const MsgKey& o) const { return v_ == o.v_; }

  // The message as text, for logs.
  std::string str() const { return isNumber() ? std::to_string(*number()) : *text(); }

 private:
  std::variant<int64_t, std::string> v_;
};

struct ScreenMessage {
  MsgKey m_msg;
  nlohmann::json m_data;
};

}  // namespace game
