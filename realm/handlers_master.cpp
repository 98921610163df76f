// The master server (accounts, server list, config download): method name -> handler.
#include "realm/handlers.h"

namespace realm {

HandlerTable master_handlers() {
  return {
      {"ping", ping},
  };
}

}  // namespace realm
