// Reading XML property lists (the plist files of sprite packers and of the particle editor):
// the root <dict>, a dict's value by key, and the text, numbers, truth and geometry strings
// ("{{x,y},{w,h}}", "{x,y}") of its values. The document itself is tinyxml2's; these helpers
// only walk it, and every one takes null (a missing value) and gives the empty reading.
#pragma once
#include <tinyxml2.h>

#include <string>

#include "engine/core/math.h"

namespace engine::plist {

// The <dict> under the document's <plist>, else null.
const tinyxml2::XMLElement* rootDict(const tinyxml2::XMLDocument& doc);

// The value element following <key>name</key> in a dict, else null.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* name);

// Whether the element is a value of that kind (<dict>, <array>, <string>, ...).
bool isA(const tinyxml2::XMLElement* e, const char* kind);

// The element's text; null when it has none.
const char* textOf(const tinyxml2::XMLElement* e);

// A number value (<real>, <integer>, or text holding one), as strtod reads it; `fallback` for a
// missing value or one with no number in front.
double numberOf(const tinyxml2::XMLElement* e, double fallback = 0);

// Whether the value is <true/>.
bool boolOf(const tinyxml2::XMLElement* e);

// The numbers of a geometry string such as "{{1,2},{3,4}}", in order; how many were read.
int parseNumbers(const char* text, float* out, int max);
Rect rectOf(const tinyxml2::XMLElement* e);
Vec2 pointOf(const tinyxml2::XMLElement* e);

}  // namespace engine::plist
