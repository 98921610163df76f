/*
 * Resolves a resource name through the shared file utils; an empty name gives an empty path.
 */
#include "engine/render/resource_path.h"

#include "engine/platform/file_utils.h"

namespace engine {

std::string resolveResourcePath(const std::string& name) {
  if (name.empty()) return {};
  return FileUtils::shared().fullPathForFilename(name);
}

}  // namespace engine
