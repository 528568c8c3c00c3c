#pragma once
// The kit's static utility class: stateless helpers on lists, texts and the
// world's random generator. Every draw goes through engine::CurrentRandom(), so
// these picks interleave with every other draw in the program and are repeatable
// under a seed; the class never seeds the generator itself.
//
// List helpers are templates over std::vector<T>; "the default value of T" is
// T{} (null for pointers, 0 for numbers and enumerations).

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

// A rectangle as the engine exposes it: xMin, yMin, width and height accessors.
template <class R>
concept QuibraRect = requires(const R& rect) {
  { rect.xMin() } -> std::convertible_to<float>;
  { rect.yMin() } -> std::convertible_to<float>;
  { rect.width() } -> std::convertible_to<float>;
  { rect.height() } -> std::convertible_to<float>;
};

class QuibraExtensions {
public:
  QuibraExtensions() = delete;

  // Lists

  template <class T>
  static void AddIfNotExist(std::vector<T>& list, const std::type_identity_t<T>& elem);

  // For each element of listToRemove, in order, removes the first equal element of list.
  template <class T>
  static void RemoveRange(std::vector<T>& list, const std::vector<T>& listToRemove);

  // Random picks and shuffles

  // T{} on an empty list, else the element at a uniformly drawn index.
  template <class T>
  static T Random(const std::vector<T>& list);

  // count < 0: nullopt. count >= size: a copy in present order. Otherwise count
  // elements from distinct positions, in random order.
  template <class T>
  static std::optional<std::vector<T>> Random(const std::vector<T>& list, int count);

  // Element i of n has weight n - i; probaFirst adds that much extra chance to element 0.
  template <class T>
  static T RandomPow(const std::vector<T>& list, float probaFirst = 0.0f);

  template <class T>
  static T RandomRemove(std::vector<T>& list);

  // In-place shuffle from the back; every order is equally likely.
  template <class T>
  static void Randomize(std::vector<T>& list);

  // Uniform in [min, max).
  static int NextInt(int min, int max);

  // A uniform point of the rectangle, both ends of each axis included.
  template <QuibraRect R>
  static engine::Vec2 Random(const R& rect);

  // String-list text: "[a,b]" or, with quotation marks, "[\"a\",\"b\"]". Nothing is
  // escaped; an element's text form is written as it is (absent elements as empty text).
  template <class T>
  static std::string ToJson(const std::vector<T>& list, bool withQuotationMarks = true);

  // Empties list, then reads a strictly quoted string-list text; every piece that
  // is not a quoted text is logged as an error and skipped.
  static void FromJson(std::vector<std::string>& list, std::string_view json);

  // Empties list, then reads a loosely formed string-list text: brackets trimmed
  // from both ends, quotation marks dropped, empty pieces skipped.
  static void Load(std::vector<std::string>& list, std::string_view json);

  // Texts

  // How many bytes of text equal c.
  static int Count(std::string_view text, char c);
  // How many characters of the UTF-8 text equal c; 0 for a value that is no character.
  static int Count(std::string_view text, char32_t c);

private:
  static int RandomIndex(std::size_t size);
  // The weighted index of RandomPow for a list of n >= 1 elements.
  static std::size_t RandomPowIndex(std::size_t n, float probaFirst);

  template <class T>
  static void AppendText(std::string& out, const T& value);
};

template <class T>
void QuibraExtensions::AddIfNotExist(std::vector<T>& list, const std::type_identity_t<T>& elem) {
  if (std::find(list.begin(), list.end(), elem) == list.end()) {
    list.push_back(elem);
  }
}

template <class T>
void QuibraExtensions::RemoveRange(std::vector<T>& list, const std::vector<T>& listToRemove) {
  // Removing a list from itself would walk a list being erased; every occurrence
  // matches at least itself, so the result is an empty list.
  if (&list == &listToRemove) {
    list.clear();
    return;
  }
  for (const T& elem : listToRemove) {
    auto found = std::find(list.begin(), list.end(), elem);
    if (found != list.end()) {
      list.erase(found);
    }
  }
}

template <class T>
T QuibraExtensions::Random(const std::vector<T>& list) {
  if (list.empty()) {
    return T{};
  }
  return list[static_cast<std::size_t>(RandomIndex(list.size()))];
}

template <class T>
std::optional<std::vector<T>> QuibraExtensions::Random(const std::vector<T>& list, int count) {
  if (count < 0) {
    return std::nullopt;
  }
  const auto wanted = static_cast<std::size_t>(count);
  if (wanted >= list.size()) {
    return list;
  }
  std::vector<T> copy = list;
  auto& rng = engine::CurrentRandom();
  const int size = static_cast<int>(copy.size());
  for (int i = 0; i < count; ++i) {
    const int j = rng.Range(i, size);
    if (j != i) {
      using std::swap;
      swap(copy[static_cast<std::size_t>(i)], copy[static_cast<std::size_t>(j)]);
    }
  }
  copy.resize(wanted);
  return copy;
}

template <class T>
T QuibraExtensions::RandomPow(const std::vector<T>& list, float probaFirst) {
  if (list.empty()) {
    return T{};
  }
  return list[RandomPowIndex(list.size(), probaFirst)];
}

template <class T>
T QuibraExtensions::RandomRemove(std::vector<T>& list) {
  if (list.empty()) {
    return T{};
  }
  const auto index = static_cast<std::ptrdiff_t>(RandomIndex(list.size()));
  T removed = std::move(list[static_cast<std::size_t>(index)]);
  list.erase(list.begin() + index);
  return removed;
}

template <class T>
void QuibraExtensions::Randomize(std::vector<T>& list) {
  auto& rng = engine::CurrentRandom();
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = rng.Range(0, n);
    --n;
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

template <QuibraRect R>
engine::Vec2 QuibraExtensions::Random(const R& rect) {
  auto& rng = engine::CurrentRandom();
  const float xMin = static_cast<float>(rect.xMin());
  const float yMin = static_cast<float>(rect.yMin());
  const float x = rng.Range(xMin, xMin + static_cast<float>(rect.width()));
  const float y = rng.Range(yMin, yMin + static_cast<float>(rect.height()));
  return {x, y};
}

template <class T>
std::string QuibraExtensions::ToJson(const std::vector<T>& list, bool withQuotationMarks) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (withQuotationMarks) {
      out += i == 0 ? "\"" : "\",\"";
    } else if (i > 0) {
      out += ',';
    }
    AppendText(out, list[i]);
  }
  if (withQuotationMarks && !list.empty()) {
    out += '"';
  }
  out += ']';
  return out;
}

// The text form of one element: texts as they are, numbers in their shortest
// form, absent values (null pointers, empty optionals) as empty text, and any
// other type through a ToString found next to it.
template <class T>
void QuibraExtensions::AppendText(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, char>) {
    out += value;
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value != nullptr) {
      out += value;
    }
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    out += fmt::format("{}", value);
  } else if constexpr (requires { value.has_value(); *value; }) {
    if (value.has_value()) {
      AppendText(out, *value);
    }
  } else {
    out += ToString(value);
  }
}
