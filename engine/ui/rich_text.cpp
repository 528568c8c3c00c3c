/*
 * Splits marked-up text into runs of uniform style in a single pass from left to right.
 * ParseRichText keeps the effect of the open tags in a Style and gives each stretch of text to
 * Builder, which begins a new run when the style differs from the last one and gathers the text of
 * links. Input is never refused: a tag that is unknown, or whose colour cannot be read, comes out
 * as literal text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char can hold for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The size test keeps a lone quote from serving as both its own opening and closing mark. Quotes
  // that do not match are left in place.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bold and italic are depths, so nested tags need as many closings; colours are a stack whose last
// entry applies. Links do not nest: link is an index into RichText::links, or -1 outside a link.
struct Style {
  int bold = 0;
  int italic = 0;
  std::vector<Color> colors;
  int link = -1;
};

class Builder {
public:
  void Append(std::string_view text, const Style& style) {
    // Empty text must not start a run: "a<b></b>b" stays a single run, "ab".
    if (text.empty()) return;
    const std::optional<Color> color = style.colors.empty() ? std::nullopt : std::optional<Color>(style.colors.back());
    const bool bold = style.bold > 0;
    const bool italic = style.italic > 0;
    if (out.runs.empty() || out.runs.back().bold != bold || out.runs.back().italic != italic ||
        out.runs.back().color != color || out.runs.back().link != style.link)
      out.runs.push_back({std::string(), bold, italic, color, style.link});
    out.runs.back().text.append(text);
    // A link's text is collected across runs, so bold text inside a link splits the run but not
    // the link's text.
    if (style.link >= 0) out.links[static_cast<std::size_t>(style.link)].text.append(text);
  }
  RichText out;
};

}  // namespace

std::optional<Color> ParseColorValue(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  if (value.front() != '#') {
    static const std::array<std::pair<std::string_view, Color>, 10> kNames{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.627f, 0.125f, 0.941f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    const std::string name = Lower(value);
    for (const auto& [n, c] : kNames)
      if (n == name) return c;
    return std::nullopt;
  }
  const std::string_view hex = value.substr(1);
  std::vector<int> digits;
  for (char c : hex) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    digits.push_back(d);
  }
  // Alpha starts at 1, so the forms with three or six digits come out opaque.
  Color c{0, 0, 0, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // Multiplying by 17 doubles the digit, as f becomes ff: "#f80" gives 255, 136 and 0, or about
    // 1, 0.53 and 0.
    for (std::size_t i = 0; i < digits.size(); ++i)
      c[static_cast<int>(i)] = static_cast<float>(digits[i] * 17) / 255.0f;
    return c;
  }
  if (digits.size() == 6 || digits.size() == 8) {
    for (std::size_t i = 0; i < digits.size() / 2; ++i)
      c[static_cast<int>(i)] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    return c;
  }
  return std::nullopt;
}

RichText ParseRichText(std::string_view source, bool richText) {
  Builder b;
  Style style;
  if (!richText) {
    b.Append(source, style);
    // b.out is a member, not a local variable, so without std::move the return would copy it.
    return std::move(b.out);
  }
  std::size_t i = 0;
  while (i < source.size()) {
    const std::size_t open = source.find('<', i);
    if (open == std::string_view::npos) {
      b.Append(source.substr(i), style);
      break;
    }
    b.Append(source.substr(i, open - i), style);
    const std::size_t close = source.find('>', open + 1);
    const std::size_t nextOpen = source.find('<', open + 1);
    // A '<' with no '>' before the next '<' is plain text. Scanning resumes right behind it, so in
    // "a < b <b>c</b>" the first '<' is shown and the bold tag still works.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      b.Append(source.substr(open, 1), style);
      i = open + 1;
      continue;
    }
    const std::string_view body = source.substr(open + 1, close - open - 1);
    const std::string_view whole = source.substr(open, close - open + 1);
    // Moved past the tag before it is interpreted, so the branches below can continue without
    // reading it again.
    i = close + 1;

    if (!body.empty() && body.front() == '/') {
      // A closing tag with nothing open is swallowed without effect, and tags may close in any
      // order, as the styles are tracked separately.
      const std::string name = Lower(body.substr(1));
      if (name == "b")
        style.bold = std::max(0, style.bold - 1);
      else if (name == "i")
        style.italic = std::max(0, style.italic - 1);
      else if (name == "color") {
        if (!style.colors.empty()) style.colors.pop_back();
      } else if (name == "link")
        style.link = -1;
      else
        b.Append(whole, style);
      continue;
    }

    const std::size_t eq = body.find('=');
    // Without '=' the whole body is the name. Case is ignored but spaces are not trimmed, so "<B>"
    // is bold while "<b >" is shown as text.
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    if (eq == std::string_view::npos && name == "b")
      ++style.bold;
    else if (eq == std::string_view::npos && name == "i")
      ++style.italic;
    else if (eq == std::string_view::npos && (name == "br" || name == "br/"))
      b.Append("\n", style);
    else if (eq != std::string_view::npos && name == "color") {
      if (auto c = ParseColorValue(value))
        style.colors.push_back(*c);
      else
        b.Append(whole, style);
    } else if (eq != std::string_view::npos && name == "link") {
      // The index is taken before push_back, so it is that of the entry about to be added. A link
      // tag inside an open link replaces it.
      style.link = static_cast<int>(b.out.links.size());
      b.out.links.push_back({std::string(Unquote(value)), std::string()});
    } else {
      b.Append(whole, style);
    }
  }
  return std::move(b.out);
}

}  // namespace engine
