// The nation server (the nation war): method name -> handler.
#include "realm/handlers.h"

namespace realm {

HandlerTable nation_handlers() {
  return {
      {"ping", ping},
  };
}

}  // namespace realm
