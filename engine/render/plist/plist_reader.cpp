/*
 * Looks up elements of a parsed property list by key and turns their text into numbers, rectangles
 * and points. A lookup runs from rootDict through dictValue to a typed reader, and null passes
 * down that chain. Returned elements and strings belong to the document and live no longer than
 * it.
 */
#include "engine/render/plist/plist_reader.h"

#include <cstdlib>
#include <cstring>

namespace engine::plist {

const tinyxml2::XMLElement* rootDict(const tinyxml2::XMLDocument& doc) {
  const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
  return root ? root->FirstChildElement("dict") : nullptr;
}

const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* name) {
  if (!dict) return nullptr;
  for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    const char* t = k->GetText();
    // A value is simply the next sibling element after its key, whatever its kind; of duplicate
    // keys the first wins.
    if (t && std::strcmp(t, name) == 0) return k->NextSiblingElement();
  }
  return nullptr;
}

bool isA(const tinyxml2::XMLElement* e, const char* kind) { return e && std::strcmp(e->Name(), kind) == 0; }

const char* textOf(const tinyxml2::XMLElement* e) { return e ? e->GetText() : nullptr; }

double numberOf(const tinyxml2::XMLElement* e, double fallback) {
  const char* t = textOf(e);
  if (!t) return fallback;
  char* end = nullptr;
  const double v = std::strtod(t, &end);
  // An unmoved end means no number was read: "12px" gives 12, "px" the fallback.
  return end == t ? fallback : v;
}

bool boolOf(const tinyxml2::XMLElement* e) { return isA(e, "true"); }

int parseNumbers(const char* text, float* out, int max) {
  int n = 0;
  if (!text) return 0;
  const char* p = text;
  while (*p && n < max) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float v = std::strtof(p, &end);
      // A lone sign or dot reaches here; stepping over it keeps the loop moving.
      if (end == p) {
        ++p;
        continue;
      }
      out[n++] = v;
      p = end;
    } else {
      ++p;
    }
  }
  return n;
}

Rect rectOf(const tinyxml2::XMLElement* e) {
  float v[4] = {0, 0, 0, 0};
  parseNumbers(textOf(e), v, 4);
  return {v[0], v[1], v[2], v[3]};
}

Vec2 pointOf(const tinyxml2::XMLElement* e) {
  float v[2] = {0, 0};
  parseNumbers(textOf(e), v, 2);
  return {v[0], v[1]};
}

}  // namespace engine::plist
