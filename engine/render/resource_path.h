// Where the render services find their files: a resource name ("public_res/public_res.plist",
// "font/title_font.fnt") becomes a readable path through the shared file utils' search paths
// (writable folder, shipped resources, generated art). Empty when nothing is found.
#pragma once
#include <string>

namespace engine {

std::string resolveResourcePath(const std::string& name);

}  // namespace engine
