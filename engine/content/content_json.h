#pragma once
// Reading content files as JSON: strict syntax (no comments), no duplicate
// keys, nesting no deeper than kMaxContentNesting, and every fault reported
// as a ContentError instead of an exception.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine {

// Arrays and objects inside each other; the top-level value is depth 1.
inline constexpr int kMaxContentNesting = 64;
// Content files are hand-made; anything larger is a mistake, not content.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16u * 1024u * 1024u;

// `file` names the document in the error.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentError& error);
std::optional<nlohmann::json> ReadContentJson(const std::filesystem::path& path, const std::string& file,
                                              ContentError& error);

}  // namespace engine
