// What the two description formats (timelines, layouts) share: the fault a parse throws and
// how it reaches the caller, parsing a JSON text, and the load step of their caches (look the
// path up, else read the file, parse it and keep the result by path).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"

namespace host {

// A fault in a description: the parse stops and reports `what`.
struct DescriptionError {
  std::string what;
};

[[noreturn]] inline void failDescription(std::string what) {
  throw DescriptionError{std::move(what)};
}

// Called from a catch (...) around a parse: puts the fault's message into *error (when
// given) and returns null; anything other than a description fault or a JSON exception goes on
// up.
inline std::nullptr_t descriptionFault(std::string* error) {
  try {
    throw;
  } catch (const DescriptionError& e) {
    if (error) *error = e.what;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
  }
  return nullptr;
}

// T::parse of the JSON document in `text`; null with "not valid JSON" when it does not parse,
// "nested too deep" past engine::kJsonMaxDepth.
template <typename T>
std::shared_ptr<T> parseDescriptionText(std::string_view text, std::string path,
                                        std::string* error) {
  if (!engine::jsonDepthWithin(text)) {
    if (error) *error = "nested too deep";
    return nullptr;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  return T::parse(doc, std::move(path), error);
}

template <typename T>
using DescriptionMap = std::unordered_map<std::string, std::shared_ptr<const T>>;

// The cached entry for `fullPath`, or the file read and parsed now (T::parseText) and cached.
// Null when the file cannot be read or parsed; either is logged as "[<logTag>] ..." and
// nothing is cached. `kind` names what the file should hold, for the log ("a timeline").
template <typename T>
std::shared_ptr<const T> loadDescriptionFile(DescriptionMap<T>& entries,
                                             const std::string& fullPath, std::string_view logTag,
                                             std::string_view kind) {
  if (auto it = entries.find(fullPath); it != entries.end()) return it->second;
  std::optional<std::string> text = engine::readWholeFile(fullPath);
  if (!text) {
    engine::logFmt("[{}] cannot read \"{}\"", logTag, fullPath);
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const T> parsed = T::parseText(*text, fullPath, &error);
  if (!parsed) {
    engine::logFmt("[{}] \"{}\" is not {}: {}", logTag, fullPath, kind, error);
    return nullptr;
  }
  entries.emplace(fullPath, parsed);
  return parsed;
}

}  // namespace host
