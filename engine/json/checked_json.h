#pragma once
// The one checked reader of JSON files, for content records, templates and
// scenes and for assets (materials, animator controllers, glTF): strict
// syntax (no comments), no NUL byte anywhere, no key given twice, nesting no
// deeper than kMaxJsonNesting, files no larger than kMaxJsonFileBytes, and
// every fault reported as a JsonError instead of an exception.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/json_error.h"

namespace engine {

// Arrays and objects inside each other; the top-level value is depth 1.
inline constexpr int kMaxJsonNesting = 64;
// These files are hand-made or small exports; anything larger is a mistake.
inline constexpr std::uintmax_t kMaxJsonFileBytes = 16u * 1024u * 1024u;

// `file` names the document in the error.
std::optional<nlohmann::json> ParseCheckedJson(std::string_view text, const std::string& file, JsonError& error);
std::optional<nlohmann::json> ReadCheckedJson(const std::filesystem::path& path, const std::string& file,
                                              JsonError& error);

}  // namespace engine
