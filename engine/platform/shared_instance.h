// The default instance behind a process-wide service's shared() and resetShared(): one per
// service type, made on first use and replaced on reset. The service stays constructible on
// its own; the default is only the instance shared() hands out.
#pragma once
#include <memory>

namespace engine {

template <class T>
class SharedInstance {
 public:
  using Make = std::unique_ptr<T> (*)();
  static std::unique_ptr<T> makeDefault() { return std::make_unique<T>(); }

  // The instance, made by `make` on first use.
  static T& get(Make make = &makeDefault) {
    std::unique_ptr<T>& s = slot();
    if (!s) s = make();
    return *s;
  }
  // Puts an instance from `make` in the old one's place. The old one is destroyed once the
  // new one exists, or first with `dropOldFirst` (for what only one instance may hold at a
  // time: an audio device, a running scene).
  static void reset(Make make = &makeDefault, bool dropOldFirst = false) {
    std::unique_ptr<T>& s = slot();
    if (dropOldFirst) s.reset();
    s = make();
  }
  // Drops the instance; the next get() makes a new one.
  static void clear() { slot().reset(); }
  // The instance if one has been made, else null.
  static T* current() { return slot().get(); }

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace engine
