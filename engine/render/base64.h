#pragma once
// Standard base64 (RFC 4648, '+' and '/'), as data URIs carry it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Accepts padded or unpadded text with no other characters (no whitespace);
// nullopt for anything else.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace engine
