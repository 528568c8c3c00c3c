#pragma once
// Rich-text markup as labels understand it:
//   <b>…</b>            bold
//   <i>…</i>            italic
//   <color=#RRGGBB>…</color>, also #RGB, #RGBA, #RRGGBBAA and a few names
//                       (black, white, red, green, blue, yellow, orange, purple, grey)
//   <link="id">…</link> a link, found again by its index or id; <link=id> too
//   <br>                a line break
// Tag names are not case-sensitive and stand right after the '<'; quotes
// around values are optional. Text
// that is not one of these tags, well formed, is kept as it stands. Links do
// not nest: a new <link> ends the one open.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  int link = -1;  // index into RichText::links, or -1
};

struct TextLinkInfo {
  std::string id;
  std::string text;  // the visible text of the link
};

struct RichText {
  std::vector<TextRun> runs;
  std::vector<TextLinkInfo> links;
};

// With richText false the whole source is one plain run.
RichText ParseRichText(std::string_view source, bool richText = true);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or one of the names above.
std::optional<Color> ParseColorValue(std::string_view value);

}  // namespace engine
