#include <exception>
#include <string>

#include "engine/core/log.h"
#include "game/colour_kit/QuibraExtensions.h"

namespace {

// Calls take(piece) for every piece between commas, empty pieces included.
template <class Take>
void SplitAtCommas(std::string_view text, Take take) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      take(text.substr(start));
      return;
    }
    take(text.substr(start, comma - start));
    start = comma + 1;
  }
}

bool IsQuoted(std::string_view piece) {
  // A lone quotation mark begins and ends with one but encloses nothing: it is
  // not a quoted text.
  return piece.size() >= 2 && piece.front() == '"' && piece.back() == '"';
}

}  // namespace

void QuibraExtensions::FromJson(std::vector<std::string>& list, std::string_view source) {
  // The text may be an element of the list: emptying the list would free it.
  const std::string copy(source);
  const std::string_view json = copy;
  list.clear();
  if (json.empty() || json.front() != '[' || json.back() != ']') {
    return;
  }
  SplitAtCommas(json.substr(1, json.size() - 2), [&list](std::string_view piece) {
    if (IsQuoted(piece)) {
      list.emplace_back(piece.substr(1, piece.size() - 2));
    } else {
      engine::Log::Error("Failed to parse List<string> " + std::string(piece));
    }
  });
}

void QuibraExtensions::FromJson(std::vector<std::string>& list, const char* json) {
  if (json == nullptr) {
    list.clear();
    return;
  }
  FromJson(list, std::string_view(json));
}

void QuibraExtensions::Load(std::vector<std::string>& list, std::string_view source) {
  // The text may be an element of the list: emptying the list would free it.
  const std::string copy(source);
  const std::string_view json = copy;
  list.clear();
  if (json.empty()) {
    return;
  }
  try {
    const std::size_t first = json.find_first_not_of("[]");
    if (first == std::string_view::npos) {
      return;
    }
    const std::size_t last = json.find_last_not_of("[]");
    std::string text(json.substr(first, last - first + 1));
    std::erase(text, '"');
    SplitAtCommas(text, [&list](std::string_view piece) {
      if (!piece.empty()) {
        list.emplace_back(piece);
      }
    });
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

void QuibraExtensions::Load(std::vector<std::string>& list, const char* json) {
  if (json == nullptr) {
    list.clear();
    return;
  }
  Load(list, std::string_view(json));
}
