/*
 * Covers writing a list as bracketed text and the two ways of reading it back. ToJson joins the
 * elements' text forms with commas, quoted or bare, and escapes nothing. FromJson is strict and
 * logs an error for a piece it cannot read, while Load takes what it can from loose text and stays
 * silent. Tables of cases pin each function first, then the round-trip tests chain them to show
 * which lists survive and which do not. Log captures check the messages along with the lists.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/core/rect.h"
#include "engine/core/scene_object.h"
#include "engine/testing/headless_world.h"
#include "game/colour_kit/QuibraExtensions.h"

namespace {

using Texts = std::vector<std::string>;

// The error lines a capture holds, in the order they were logged.
Texts ErrorLines(const engine::LogCapture& capture) {
  Texts lines;
  for (const auto& record : capture.records()) {
    if (record.level == engine::LogLevel::Error) {
      lines.push_back(record.message);
    }
  }
  return lines;
}

// The piece is quoted as it was found, quotation marks and spaces included. For an empty piece the
// message therefore ends in the space after the prefix.
std::string Failed(const std::string& piece) { return "Failed to parse List<string> " + piece; }

}  // namespace

TEST(QuibraJsonToJson, WritesBothForms) {
  struct Case {
    Texts list;
    std::string quoted;
    std::string bare;
  };
  // The bare form is ambiguous: a list holding one empty string and an empty list both give [].
  // The quoted form keeps them apart.
  const std::vector<Case> cases = {
      {{}, "[]", "[]"},
      {{"a"}, R"(["a"])", "[a]"},
      {{"a", "b"}, R"(["a","b"])", "[a,b]"},
      {{"a", "b", "c"}, R"(["a","b","c"])", "[a,b,c]"},
      {{""}, R"([""])", "[]"},
      {{"", ""}, R"(["",""])", "[,]"},
      {{"hello world", " x "}, R"(["hello world"," x "])", "[hello world, x ]"},
      // Nothing is escaped: such lists are written as they stand.
      {{"a,b"}, R"(["a,b"])", "[a,b]"},
      {{R"(say "hi")", R"(back\slash)"}, R"(["say "hi"","back\slash"])", R"([say "hi",back\slash])"},
      {{"chat", "été"}, R"(["chat","été"])", "[chat,été]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    EXPECT_EQ(QuibraExtensions::ToJson(c.list), c.quoted) << "quotation marks are the default";
    EXPECT_EQ(QuibraExtensions::ToJson(c.list, true), c.quoted);
    EXPECT_EQ(QuibraExtensions::ToJson(c.list, false), c.bare);
  }
}

TEST(QuibraJsonToJson, WritesTheTextFormOfOtherElementTypes) {
  // Numbers are quoted as well by default, so they come out as JSON strings, not JSON numbers.
  EXPECT_EQ(QuibraExtensions::ToJson(std::vector<int>{1, -20, 300}), R"(["1","-20","300"])");
  EXPECT_EQ(QuibraExtensions::ToJson(std::vector<int>{1, -20}, false), "[1,-20]");
  EXPECT_EQ(QuibraExtensions::ToJson(std::vector<float>{0.5f, 2.0f}, false), "[0.5,2]");
  EXPECT_EQ(QuibraExtensions::ToJson(std::vector<const char*>{"a", nullptr, "c"}), R"(["a","","c"])")
      << "an absent element is empty text";
  // An empty optional is written like a null pointer, as empty text, so the elements after it keep
  // their positions.
  const std::vector<std::optional<std::string>> maybe = {std::nullopt, "b"};
  EXPECT_EQ(QuibraExtensions::ToJson(maybe, false), "[,b]");
}

TEST(QuibraJsonToJson, WritesAbsentObjectsAsEmptyTextAndSceneObjectsByName) {
  const engine::Rect rect{1, 2, 3, 4};
  const std::vector<const engine::Rect*> rects = {&rect, nullptr};
  // Pointers are followed: the text is that of the rectangle, not of its address.
  EXPECT_EQ(QuibraExtensions::ToJson(rects), "[\"" + ToString(rect) + "\",\"\"]");

  engine::testing::HeadlessWorld w;
  const std::vector<engine::SceneObject*> objects = {&w.Create("Cat"), nullptr, &w.Create("Fish")};
  EXPECT_EQ(QuibraExtensions::ToJson(objects), R"(["Cat","","Fish"])");
  EXPECT_EQ(QuibraExtensions::ToJson(objects, false), "[Cat,,Fish]");
}

TEST(QuibraJsonFromJson, ReadsQuotedPiecesAndLogsTheOthers) {
  struct Case {
    std::string json;
    Texts expected;
    Texts errors;
  };
  // The text must start with [ and end with ], or the list stays empty and nothing is logged.
  // Otherwise one bracket is taken off each end, the rest is cut at every comma, even inside
  // quotation marks, and a piece counts only if it both starts and ends with its own quotation
  // mark. So ["a", "b"] gives "a" and then a piece starting with a space, which is logged and
  // skipped.
  const std::vector<Case> cases = {
      {R"(["a","b"])", {"a", "b"}, {}},
      {R"(["a"])", {"a"}, {}},
      {R"([""])", {""}, {}},
      {R"(["",""])", {"", ""}, {}},
      {R"([" padded "])", {" padded "}, {}},
      {"[]", {}, {Failed("")}},
      {"[a,b]", {}, {Failed("a"), Failed("b")}},
      {R"(["a", "b"])", {"a"}, {Failed(R"( "b")")}},
      {R"(["a",,"b"])", {"a", "b"}, {Failed("")}},
      {R"(["a",b,"c"])", {"a", "c"}, {Failed("b")}},
      {R"(["a)", {}, {}},
      {R"(["a","b")", {}, {}},
      {R"("a","b"])", {}, {}},
      {R"( ["a"])", {}, {}},
      {R"(["a"] )", {}, {}},
      {"[", {}, {}},
      {"]", {}, {}},
      {"", {}, {}},
      // A lone quotation mark begins and ends with one but holds no text.
      {R"(["])", {}, {Failed(R"(")")}},
      {R"(["a",","b"])", {"a", "b"}, {Failed(R"(")")}},
      {R"(["a"b"])", {R"(a"b)"}, {}},
      {R"(["a\"b"])", {R"(a\"b)"}, {}},
      {R"(["a,b"])", {}, {Failed(R"("a)"), Failed(R"(b")")}},
      {R"(["a""])", {R"(a")"}, {}},
      {R"([["a"]])", {}, {Failed(R"(["a"])")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture capture;
    // Leftovers that have to be gone afterwards, even when the text is rejected outright.
    Texts list = {"left", "over"};
    QuibraExtensions::FromJson(list, c.json);
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(capture.messages(), c.errors) << "only the error lines, nothing else";
    // All messages and the error messages being the same list shows that nothing was logged at
    // another level.
    EXPECT_EQ(ErrorLines(capture), c.errors);
  }
}

TEST(QuibraJsonLoad, ReadsLooselyFormedText) {
  struct Case {
    std::string json;
    Texts expected;
  };
  // Brackets are trimmed from both ends of the whole text, however many and in whatever mix; the
  // rest is cut at commas, quotation marks are dropped anywhere, and empty pieces are left out. In
  // [a]b] the inner bracket is not at an end and stays. Spaces are kept, so [ ] gives one element.
  const std::vector<Case> cases = {
      {R"(["a","b"])", {"a", "b"}},
      {"[a,b]", {"a", "b"}},
      {"a,b", {"a", "b"}},
      {"[a,,b]", {"a", "b"}},
      {",a,", {"a"}},
      {"[a, b]", {"a", " b"}},
      {R"(["a", "b"])", {"a", " b"}},
      {"[[a,b]]", {"a", "b"}},
      {"][a][", {"a"}},
      {"[a]b]", {"a]b"}},
      {R"(a"b"c,"")", {"abc"}},
      {"[]", {}},
      {"[[]]", {}},
      {R"([""])", {}},
      {"", {}},
      {",,,", {}},
      {"[ ]", {" "}},
      {"[été,chat]", {"été", "chat"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture capture;
    Texts list = {"left", "over"};
    QuibraExtensions::Load(list, c.json);
    EXPECT_EQ(list, c.expected);
    EXPECT_TRUE(capture.messages().empty()) << "Load accepts any text";
  }
}

TEST(QuibraJsonReaders, ReadTextThatIsAnElementOfTheListTheyFill) {
  // Both empty the list first; the text must outlive that.
  Texts strict = {"x", R"(["a","long enough not to fit in a short string"])"};
  // The argument refers into the list being filled. Its text is too long for a short-string
  // buffer, so reading it after the list was emptied would touch freed memory.
  QuibraExtensions::FromJson(strict, strict[1]);
  EXPECT_EQ(strict, (Texts{"a", "long enough not to fit in a short string"}));

  Texts loose = {"[first,long enough not to fit in a short string]"};
  QuibraExtensions::Load(loose, loose.front());
  EXPECT_EQ(loose, (Texts{"first", "long enough not to fit in a short string"}));
}

TEST(QuibraJsonReaders, AbsentTextLeavesTheListEmpty) {
  const char* absent = nullptr;
  engine::LogCapture capture;
  Texts strict = {"left"};
  // A null pointer differs from the text []: it empties the list too, but logs nothing.
  QuibraExtensions::FromJson(strict, absent);
  EXPECT_TRUE(strict.empty());
  Texts loose = {"left"};
  QuibraExtensions::Load(loose, absent);
  EXPECT_TRUE(loose.empty());
  EXPECT_TRUE(capture.messages().empty());
  QuibraExtensions::FromJson(strict, R"(["a"])");
  EXPECT_EQ(strict, Texts{"a"}) << "present text is read as before";
}

TEST(QuibraJsonRoundTrip, ListsWithoutCommasOrQuotationMarksComeBackAsWritten) {
  struct Case {
    Texts list;
    bool isJson;  // no backslash or control character
  };
  // Commas are left out because both readers cut at them, quotation marks because Load drops them.
  // [mid] keeps its brackets only by standing in the middle: as the first element its opening
  // bracket would be trimmed by Load in the bare form.
  const std::vector<Case> cases = {
      {{"a"}, true},
      {{"a", "b"}, true},
      {{"one", "two", "three", "four"}, true},
      {{"hello world", " leading", "trailing "}, true},
      {{"x", "[mid]", "z"}, true},
      {{"chat", "été", "🐱"}, true},
      {{"back\\slash", "tab\there"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    engine::LogCapture capture;
    Texts strict;
    QuibraExtensions::FromJson(strict, QuibraExtensions::ToJson(c.list));
    EXPECT_EQ(strict, c.list);

    Texts loose;
    QuibraExtensions::Load(loose, QuibraExtensions::ToJson(c.list, true));
    EXPECT_EQ(loose, c.list);
    Texts looseBare;
    QuibraExtensions::Load(looseBare, QuibraExtensions::ToJson(c.list, false));
    EXPECT_EQ(looseBare, c.list);
    EXPECT_TRUE(capture.messages().empty());

    // A JSON parser would take the unescaped backslash as the start of an escape and refuse a raw
    // tab, so that case is tried with the two readers only.
    if (c.isJson) {
      EXPECT_EQ(nlohmann::json::parse(QuibraExtensions::ToJson(c.list)).get<Texts>(), c.list)
          << "the quoted form is JSON";
    }
  }
}

TEST(QuibraJsonRoundTrip, EmptyElementsSurviveOnlyTheStrictReader) {
  const Texts original = {"a", "", "b"};
  Texts strict;
  // The empty element is written as two quotation marks, which the strict reader accepts as a
  // quoted piece without text.
  QuibraExtensions::FromJson(strict, QuibraExtensions::ToJson(original));
  EXPECT_EQ(strict, original);

  Texts loose;
  QuibraExtensions::Load(loose, QuibraExtensions::ToJson(original));
  // Load drops the quotation marks first, and what is left of the middle piece is empty and so
  // skipped.
  EXPECT_EQ(loose, (Texts{"a", "b"}));

  engine::LogCapture capture;
  Texts empty = {"x"};
  QuibraExtensions::FromJson(empty, QuibraExtensions::ToJson(Texts{}));
  // The list itself comes back right; only the log tells this apart from a clean read.
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, Failed("")))
      << "an empty list is written [] and read back as one unreadable empty piece";
}
