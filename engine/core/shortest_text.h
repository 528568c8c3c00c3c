#pragma once
// The shortest text that reads back as the same number. std::to_chars
// where the standard library has it for floating point; the browser
// build's library has not, and there fmt's shortest form is used (the same
// digits; a very large or small number may be written out rather than with
// an exponent, and reads back the same).

#include <charconv>
#include <string>

#include <fmt/format.h>

namespace engine {

template <class T>
void AppendShortest(std::string& out, T value) {
#if defined(__cpp_lib_to_chars)
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
#else
  fmt::format_to(std::back_inserter(out), "{}", value);
#endif
}

template <class T>
std::string ShortestText(T value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}

}  // namespace engine
