/*
 * Fixes which text the base64 decoder accepts, with or without padding, and that it gives no value
 * for the rest.
 */
#include "engine/render/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

std::optional<std::string> Decode(std::string_view text) {
  auto bytes = DecodeBase64(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

TEST(Base64, DecodesPaddedAndUnpaddedText) {
  EXPECT_EQ(Decode(""), "");
  EXPECT_EQ(Decode("Zg=="), "f");
  EXPECT_EQ(Decode("Zg"), "f");
  EXPECT_EQ(Decode("Zm8="), "fo");
  EXPECT_EQ(Decode("Zm9v"), "foo");
  EXPECT_EQ(Decode("Zm9vYmFy"), "foobar");
  EXPECT_EQ(Decode("+/8="), std::string("\xfb\xff", 2));
}

TEST(Base64, RefusesAnythingElse) {
  // "Z" holds only 6 bits, too few for a byte, and "Z-8_" uses characters from the URL-safe
  // alphabet.
  for (const char* bad : {"Z", "Zm9vY", "Zm9v=", "Zg=a", "Zm 9v", "Zm9v\n", "Zg===", "Z-8_"})
    EXPECT_EQ(Decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace engine
