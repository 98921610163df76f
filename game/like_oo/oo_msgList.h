// The screen framework's two small containers: `msgList`, a first-in-first-out queue (a
// control's messages), and `stack`, a last-in-first-out one (the back stack of full screens).
// "Nothing" is not stored: adding an empty value appends nothing.
#pragma once
#include <deque>
#include <optional>
#include <utility>

namespace game {

namespace detail {
template <class T>
bool isNothing(const T& v) {
  if constexpr (requires { static_cast<bool>(v); }) {
    return !static_cast<bool>(v);
  } else {
    return false;
  }
}
}  // namespace detail

template <class T>
class msgList {
 public:
  // Appends the entry (nothing for nothing).
  void addMsg(T entry) {
    if (detail::isNothing(entry)) return;
    items_.push_back(std::move(entry));
  }
  // The oldest entry, removed; nothing when empty.
  std::optional<T> pop() {
    if (items_.empty()) return std::nullopt;
    T v = std::move(items_.front());
    items_.pop_front();
    return v;
  }
  bool hasData() const { return !items_.empty(); }
  void cleanAll() { items_.clear(); }
  size_t size() const { return items_.size(); }

 protected:
  std::deque<T> items_;  // oldest at the front
};

template <class T>
class stack : public msgList<T> {
 public:
  // Pushes the entry in front, so pop gives the newest (nothing for nothing).
  void addData(T entry) {
    if (detail::isNothing(entry)) return;
    this->items_.push_front(std::move(entry));
  }
  // The entries, newest first.
  const std::deque<T>& entries() const { return this->items_; }
};

}  // namespace game
