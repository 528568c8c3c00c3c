#pragma once
// Opens links in the system's handler (browser, mail program). Only mailto:, https: and http:
// links are opened; anything else is refused with a warning, so content or a crafted label
// can never start a program or reach a local file.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class UrlOpener {
public:
  struct LaunchResult {
    bool opened = false;
    std::string error;  // why not, when the platform says
  };
  // Hands an accepted URL to the platform.
  using Launcher = std::function<LaunchResult(const std::string& url)>;

  // Without a launcher (headless runs and tests) accepted URLs are recorded, not opened.
  explicit UrlOpener(Launcher launcher = {}) : launcher_(std::move(launcher)) {}

  // True when the URL was accepted and opened (or recorded). A refused URL logs the warning
  // "UrlOpener: refused \"URL\": only mailto:, https: and http: links are opened"; one the
  // platform fails to open logs "UrlOpener: could not open \"URL\"" followed by ": " and the
  // platform's reason when it gives one. Control characters of the URL are written as \xNN in
  // these lines, so a URL cannot forge log lines.
  bool Open(std::string_view url);

  // Every URL opened (or recorded), oldest first.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // The scheme (letters, digits, '+', '-', '.' before the first ':', starting with a letter) is
  // one of mailto, https, http in any case, something follows the colon, and the URL holds
  // no control character.
  static bool IsAllowedUrl(std::string_view url);

private:
  Launcher launcher_;
  std::vector<std::string> openedUrls_;
};

}  // namespace engine
