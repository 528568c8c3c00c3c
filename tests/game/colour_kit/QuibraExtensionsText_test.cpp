/*
 * Checks how Capitalize and FirstCharToUpper turn text into an upper-case first character followed
 * by lower case, and that the two agree. The fixture pins LC_ALL to a neutral UTF-8 locale before
 * each test, and single tests switch it to see which case rules apply. Inputs run from null and
 * empty text through multi-byte letters to broken UTF-8.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Sets LC_ALL for one test and puts the environment back afterwards.
class QuibraCasingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer getenv returned. An
    // empty optional means the variable was unset, which TearDown must tell apart from a variable
    // set to empty text.
    if (const char* value = std::getenv("LC_ALL")) saved_ = value;
    UseLocale("C.UTF-8");
  }
  void TearDown() override {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  static void UseLocale(const char* name) { setenv("LC_ALL", name, 1); }

  static void ExpectBoth(const std::string& input, const std::string& expected) {
    EXPECT_EQ(QuibraExtensions::Capitalize(input), expected) << "Capitalize(" << input << ")";
    EXPECT_EQ(QuibraExtensions::FirstCharToUpper(input), expected) << "FirstCharToUpper(" << input << ")";
  }

private:
  std::optional<std::string> saved_;
};

TEST_F(QuibraCasingTest, AbsentTextStaysAbsent) {
  const char* absent = nullptr;
  EXPECT_EQ(QuibraExtensions::FirstCharToUpper(absent), std::nullopt);
  EXPECT_EQ(QuibraExtensions::Capitalize(absent), std::nullopt);
  const char* present = "hELLO";
  EXPECT_EQ(QuibraExtensions::FirstCharToUpper(present), std::optional<std::string>("Hello"));
  EXPECT_EQ(QuibraExtensions::Capitalize(present), std::optional<std::string>("Hello"));
}

TEST_F(QuibraCasingTest, FirstCharacterUpperRestLower) {
  const std::pair<const char*, const char*> cases[] = {
      {"hELLO", "Hello"},
      {"", ""},
      {"a", "A"},
      {"Z", "Z"},
      {"1ST PLACE", "1st place"},
      {"éLAN", "Élan"},
      {"ÇA", "Ça"},
      {"ça VA, ÉTÉ", "Ça va, été"},
      {"é", "É"},
      {"ÿES", "Ÿes"},            // U+00FF upper-cases to U+0178, in another block
      {"ıSTANBUL", "Istanbul"},  // a two-byte letter whose capital takes one byte
      {"пРИВЕТ", "Привет"},
      {"ΣΟΦΊΑ", "Σοφία"},
      {"😀ABC", "😀abc"},  // a four-byte character that has no case
  };
  for (const auto& [input, expected] : cases) ExpectBoth(input, expected);
}

TEST_F(QuibraCasingTest, InvalidUtf8BytesAreKeptAsTheyAre) {
  // Some literals are split because a hex escape swallows every hex digit after it: without the
  // break, the E of ELLO would become part of the escape.
  const std::pair<std::string, std::string> cases[] = {
      {"h\xFF"
       "ELLO",
       "H\xFF"
       "ello"},
      {"\xE9LAN", "\xE9lan"},  // Latin-1 text: the stray byte counts as the first character
      {"\xC3", "\xC3"},        // a sequence cut short
      {"A\xC3", "A\xC3"},
      {"\xC3\xA9\xC3", "\xC3\x89\xC3"},  // é, then half of another
      {"\xC0\xAF"
       "AB",
       "\xC0\xAF"
       "ab"},  // an overlong '/'
      {"\xED\xA0\x80"
       "AB",
       "\xED\xA0\x80"
       "ab"},                                      // an encoded surrogate
      {"\xF4\x90\x80\x80Z", "\xF4\x90\x80\x80z"},  // past U+10FFFF
      {"\x80\x80X", "\x80\x80x"},
  };
  for (const auto& [input, expected] : cases) ExpectBoth(input, expected);
}

TEST_F(QuibraCasingTest, AUserWithoutALanguageGetsTheNeutralUnicodeRules) {
  // The last name is made up, so it tests the fallback for a locale that cannot be loaded.
  for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
    UseLocale(name);
    ExpectBoth("éLAN", "Élan");
    ExpectBoth("hELLO", "Hello");
  }
}

TEST_F(QuibraCasingTest, TheUsersLocaleDecides) {
  try {
    // The constructor throws runtime_error for a locale the system lacks, which turns a failure
    // into a skip.
    std::locale probe("tr_TR.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "no Turkish locale installed";
  }
  UseLocale("tr_TR.UTF-8");
  ExpectBoth("istanbul", "İstanbul");
  ExpectBoth("AIR", "Aır");
  // Switching back within one process shows that later calls follow the new LC_ALL: i gave İ under
  // Turkish rules and must now give I.
  UseLocale("C.UTF-8");
  ExpectBoth("istanbul", "Istanbul");
  ExpectBoth("AIR", "Air");
}

}  // namespace
