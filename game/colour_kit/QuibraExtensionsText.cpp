/*
 * Turns UTF-8 text into a form with its first character in upper case and the rest in lower case,
 * by the rules of the user's locale. FirstUpperRestLower decodes one character at a time, maps it
 * through Casing and encodes it again. Bytes that do not decode are copied through as they are, so
 * malformed text is kept and not rejected. UserLocale supplies the locale and keeps it between
 * calls.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <climits>
#include <cstdlib>
#include <cwchar>
#include <locale>
#include <optional>
#include <stdexcept>

namespace {

constexpr char32_t kMaxScalar = 0x10FFFF;

// The range D800 to DFFF is reserved for UTF-16 surrogates, which are not characters and must not
// appear in UTF-8.
bool IsScalarValue(char32_t c) { return c <= kMaxScalar && !(c >= 0xD800 && c <= 0xDFFF); }

// The length of the well-formed UTF-8 sequence at text[i] (its value in `out`),
// or 0 when the bytes there are not one: stray continuation bytes, truncated,
// overlong or surrogate sequences, values past U+10FFFF.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& out) {
  // Plain char may be signed, and a byte such as 0xC3 would then turn negative and fail the mask
  // tests. The caller must pass i below text.size().
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    // The least value that needs this many bytes; anything smaller is an overlong form and is
    // refused below.
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // Subtracting from the size avoids the overflow that i + length could have.
  if (text.size() - i < length) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      return 0;
    }
    // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < smallest || !IsScalarValue(value)) {
    return 0;
  }
  out = value;
  return length;
}

// The inverse of DecodeUtf8: 0xE9 becomes C3 A9. It does not check c, so callers must pass a
// scalar value.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The locale whose character classes the user chose, by the POSIX order of
// precedence for LC_CTYPE.
std::string EnvironmentCtypeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to an empty text counts as unset, and the next one is tried.
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "C";
}

// The std::locale constructor throws runtime_error for a name the system does not know; here that
// becomes an empty result, so the caller can try another.
std::optional<std::locale> TryLocale(const std::string& name) {
  try {
    return std::locale(name.c_str());
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// The plain C locale cases ASCII only; a user who chose no language gets the
// language-neutral Unicode rules of C.UTF-8 instead, and so does one whose
// locale is not installed.
std::locale LocaleNamed(const std::string& name) {
  if (name != "C" && name != "POSIX") {
    if (auto chosen = TryLocale(name)) {
      return *chosen;
    }
  }
  if (auto neutral = TryLocale("C.UTF-8")) {
    return *neutral;
  }
  return std::locale::classic();
}

// Built again only when the environment names another locale.
const std::locale& UserLocale() {
  static std::string cachedName;
  static std::optional<std::locale> cached;
  const std::string name = EnvironmentCtypeName();
  // The caller gets a reference to the cached object, so a later call that sees another name
  // replaces the locale behind it.
  if (!cached || name != cachedName) {
    cached = LocaleNamed(name);
    cachedName = name;
  }
  return *cached;
}

// Maps single characters between cases with a locale's wide character facet. It keeps only a
// reference to the facet, so the locale must outlive it. Each character maps to exactly one, so a
// letter whose upper case takes two characters cannot expand.
class Casing {
public:
  explicit Casing(const std::locale& locale) : ctype_(std::use_facet<std::ctype<wchar_t>>(locale)) {}

  char32_t Upper(char32_t c) const { return Map(c, true); }
  char32_t Lower(char32_t c) const { return Map(c, false); }

private:
  char32_t Map(char32_t c, bool upper) const {
    // Where wchar_t has 16 bits, characters beyond its range cannot be passed to the facet and
    // stay unchanged.
    if (c > static_cast<char32_t>(WCHAR_MAX)) {
      return c;
    }
    const wchar_t wide = static_cast<wchar_t>(c);
    const wchar_t mapped = upper ? ctype_.toupper(wide) : ctype_.tolower(wide);
    const auto result = static_cast<char32_t>(mapped);
    // A negative or non-scalar result could not be encoded, so the original character is kept.
    return static_cast<long long>(mapped) >= 0 && IsScalarValue(result) ? result : c;
  }

  const std::ctype<wchar_t>& ctype_;
};

std::string FirstUpperRestLower(std::string_view text) {
  std::string out;
  if (text.empty()) {
    return out;
  }
  out.reserve(text.size());
  const Casing casing(UserLocale());
  bool first = true;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, c);
    // Skipping just one byte lets decoding pick up again at the next valid sequence.
    if (length == 0) {
      out += text[i];
      ++i;
    } else {
      AppendUtf8(out, first ? casing.Upper(c) : casing.Lower(c));
      i += length;
    }
    // Cleared after any first unit, even a digit or a malformed byte: "1ABC" becomes "1abc", with
    // no later letter raised.
    first = false;
  }
  return out;
}

}  // namespace

std::string QuibraExtensions::FirstCharToUpper(std::string_view text) { return FirstUpperRestLower(text); }

std::string QuibraExtensions::Capitalize(std::string_view str) { return FirstUpperRestLower(str); }

std::optional<std::string> QuibraExtensions::FirstCharToUpper(const char* text) {
  // Null gives no value, while an empty text gives an empty string, so callers can tell the two
  // apart.
  if (text == nullptr) {
    return std::nullopt;
  }
  return FirstUpperRestLower(text);
}

std::optional<std::string> QuibraExtensions::Capitalize(const char* str) {
  if (str == nullptr) {
    return std::nullopt;
  }
  return FirstUpperRestLower(str);
}
