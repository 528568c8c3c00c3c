/*
 * Filters links by scheme before they reach the platform's launcher. Open runs IsAllowedUrl first,
 * then the launcher if one is set, and records the URL only once nothing has failed. Both failure
 * paths log the URL through Printable and leave the record as it was.
 */
#include "engine/platform/url_opener.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes{"mailto", "https", "http"};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsControl(char c) {
  // Where plain char is signed, bytes from 0x80 up (UTF-8 text) are negative and would pass as
  // below 0x20 without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}
char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

bool IsSchemeSyntax(std::string_view scheme) {
  if (scheme.empty() || !IsAsciiLetter(scheme.front())) return false;
  for (char c : scheme)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// A newline, for example, comes out as the four characters \x0A; bytes from 0x80 up pass
// unchanged.
std::string Printable(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    if (IsControl(c))
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

}  // namespace

bool UrlOpener::IsAllowedUrl(std::string_view url) {
  for (char c : url)
    if (IsControl(c)) return false;
  const std::size_t colon = url.find(':');
  // A bare "mailto:" has its colon at 6 and size 7, so it is refused as having nothing after the
  // scheme.
  if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (!IsSchemeSyntax(scheme)) return false;
  for (std::string_view allowed : kAllowedSchemes)
    if (EqualsIgnoringAsciiCase(scheme, allowed)) return true;
  return false;
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    Log::Warning(
        fmt::format("UrlOpener: refused \"{}\": only mailto:, https: and http: links are opened", Printable(url)));
    return false;
  }
  // The launcher only reads this copy, so it can still be moved into the record afterwards.
  std::string accepted(url);
  if (launcher_) {
    const LaunchResult result = launcher_(accepted);
    if (!result.opened) {
      std::string message = fmt::format("UrlOpener: could not open \"{}\"", Printable(url));
      if (!result.error.empty()) message += ": " + result.error;
      Log::Warning(message);
      return false;
    }
  }
  openedUrls_.push_back(std::move(accepted));
  return true;
}

}  // namespace engine
