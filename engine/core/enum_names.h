#pragma once
// The one list of names of an enumeration, for content, files, logs and
// messages. Content writes an enumeration value as its member name ("Tap",
// "BUTTON_CLICK").
//
// Declare the names once, at global scope, next to the enumeration:
//   ENGINE_ENUM_NAMES(Game::PatternType, Tap, Circle, Cut);
// List every member, in any order; explicit values are fine. Where files
// write other words than the members' names, give each pair:
//   ENGINE_ENUM_NAME_TABLE(engine::LogLevel, {Info, "info"}, {Warning, "warning"}, {Error, "error"});
// EnumName and EnumFromName read either; nothing else lists the names again.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

// Specialised by ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Members();
  EnumNames<E>::typeName;
};

namespace enum_detail {

constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Pairs each value with its name taken from the macro's stringified list.
template <class E, std::size_t N>
constexpr std::array<EnumMember<E>, N> Zip(const E (&values)[N], std::string_view names) {
  std::array<EnumMember<E>, N> out{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = names.find(',', at);
    const std::size_t end = comma == std::string_view::npos ? names.size() : comma;
    out[i] = EnumMember<E>{values[i], Trim(names.substr(at, end - at))};
    at = end + 1;
  }
  return out;
}

constexpr std::string_view ShortTypeName(std::string_view qualified) {
  const std::size_t colon = qualified.rfind(':');
  return Trim(colon == std::string_view::npos ? qualified : qualified.substr(colon + 1));
}

}  // namespace enum_detail

template <NamedEnum E>
constexpr auto EnumMembers() {
  return EnumNames<E>::Members();
}

// The enumeration's own name without its namespace ("PatternType").
// How many members the enumeration names: the size of a table kept per member.
template <NamedEnum E>
constexpr std::size_t EnumCount() {
  return EnumMembers<E>().size();
}

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
  return enum_detail::ShortTypeName(EnumNames<E>::typeName);
}

// Empty for a value that is not a listed member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& m : EnumMembers<E>())
    if (m.value == value) return m.name;
  return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& m : EnumMembers<E>())
    if (m.name == name) return m.value;
  return std::nullopt;
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                              \
  template <>                                                  \
  struct engine::EnumNames<E> {                                \
    static constexpr std::string_view typeName = #E;           \
    static constexpr auto Members() {                          \
      using enum E;                                            \
      constexpr E values[] = {__VA_ARGS__};                    \
      return ::engine::enum_detail::Zip(values, #__VA_ARGS__); \
    }                                                          \
  }

#define ENGINE_ENUM_NAME_TABLE(E, ...)                              \
  template <>                                                       \
  struct engine::EnumNames<E> {                                     \
    static constexpr std::string_view typeName = #E;                \
    static constexpr auto Members() {                               \
      using enum E;                                                 \
      return std::to_array<::engine::EnumMember<E>>({__VA_ARGS__}); \
    }                                                               \
  }
