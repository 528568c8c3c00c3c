/*
 * Writes content trees with a fault in them to a temporary folder and checks that the database
 * refuses the whole tree with one exact message. The table in `Cases` drives the main test: a
 * case's files are laid over `kBase`, the result is written out and loaded, then the error, the
 * log and the lookups are compared. A separate test proves that `kBase` loads by itself, so a
 * refusal comes from what the case changed. The last tests cut and damage a richer scene, where
 * loading must end in success or a proper error, and try a folder that doesn't exist.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/core/log_sinks.h"
#include "engine/testing/temp_dir.h"
#include "test_types.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A small valid tree; each case replaces or adds files.
const Files kBase = {
    {"records/enemies/blob.json", R"({"type": "Stats", "fields": {"scoreValue": 10, "speed": 1.5}})"},
    {"records/levels/one.json", R"({"type": "Level", "fields": {"EnemiesPrefabs": ["enemies/blob"]}})"},
    {"templates/enemies/blob.json",
     R"({"name": "Blob", "components": [{"type": "Walker", "fields": {"enemyStats": "enemies/blob"}}]})"},
    {"scenes/Game.json", R"({"objects": [
        {"name": "Canvas", "tag": "CanvasPause", "children": [{"name": "TimeBar", "components": [{"type": "Gauge"}]}]},
        {"name": "Managers", "components": [{"type": "Manager", "fields": {"timeBar": "Canvas/TimeBar"}}]}
     ]})"},
};

// `what` also becomes the test's name, so it has to stay unique once punctuation is flattened.
// Paths in `files` are relative to the content folder; one already in `kBase` replaces that file,
// a new one adds a file. `message` is the complete error text with file and position, so rewording
// an error in the loader means changing it here too.
struct Case {
  const char* what;
  Files files;
  std::string message;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of `Case`. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Gives `depth` arrays one inside the other, the innermost empty: 3 gives `[[[]]]`. As the value
// of a record's field the first array is already at level 3, below the record and its `fields`. So
// `Nested(62)` reaches level 64, which is accepted, and is then refused for not being a string.
// `Nested(63)` reaches level 65, and the position of that array is `/fields/name` followed by 62
// times `/0`.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A scene whose third root object is `third`.
std::string SceneWith(const std::string& third) {
  // The two fixed objects take positions 0 and 1, so `third` is `/objects/2` in the expected
  // messages; another object before it would shift them. They are there to be pointed at: `Canvas`
  // has no component itself but a child `TimeBar` with a `Gauge`, and `Managers` carries the
  // `Manager`. `third` must be one JSON object without a trailing comma, as the list is closed
  // right after it.
  return R"({"objects": [
      {"name": "Canvas", "children": [{"name": "TimeBar", "components": [{"type": "Gauge"}]}]},
      {"name": "Managers", "components": [{"type": "Manager", "fields": {"timeBar": "Canvas/TimeBar"}}]},
      )" +
         third + "]}";
}
// `fields` is a whole JSON object, braces included; errors in it are reported below
// `/objects/2/components/0/fields`. `Walker` has reference fields of several kinds: `target` takes
// an object, `gauge` a `Gauge` component, `waypoints` a list. With `{"gauge": "Canvas"}` the
// object is found, but the gauge sits on its child, so the message says that `Canvas` has no Gauge
// component.
std::string WalkerInScene(const std::string& fields) {
  return SceneWith(R"({"name": "W", "components": [{"type": "Walker", "fields": )" + fields + "}]}");
}
// `call` is the raw JSON of one `onClick` entry, in either accepted form: a quoted string such as
// `"Managers:Manager.SetVolume"`, or an object with `call` and `argument`. The form decides the
// position in the message: a fault in the string is reported at `/onClick/0` itself, one in the
// object at its `/call` or `/argument` key.
std::string ClickInScene(const std::string& call) {
  return SceneWith(R"({"name": "B", "components": [{"type": "Buttonish", "fields": {"onClick": [)" + call + "]}}]}");
}
// `fields` is a JSON object with its braces. Cases write the record to `records/bad.json`, a path
// `kBase` doesn't use, so the rest of the tree stays valid.
std::string SampleRecord(const std::string& fields) { return R"({"type": "Sample", "fields": )" + fields + "}"; }

// Text that can't be parsed is located by line and column, parsed text by the keys and list
// indexes leading to the value: `/fields/patterns/1` is the second entry of `patterns`. A missing
// key has no place of its own, so it is reported at the object that lacks it, without a path when
// that is the whole document. Some messages list the fields or methods of a test type, so adding a
// field to `Stats` or `Walker` changes texts here.
const std::vector<Case>& Cases() {
  // Several inputs sit past a numeric limit: `3000000000` exceeds the largest 32-bit int,
  // 2147483647; `1e39` fits a double but not a float, which ends near 3.4e38; `1e400` doesn't even
  // fit a double, so it fails while the text is read and gets a line and column. In the syntax
  // error, column 25 is the `s` of `fast`, the first byte that departs from `false`; for the
  // number, column 35 is where `1e400` starts.
  static const std::vector<Case> cases = {
      // Syntax and shape of the text.
      {"syntax error",
       {{"records/bad.json", "{\n  \"type\": \"Stats\",\n  \"fields\": {\"speed\": fast}\n}"}},
       "records/bad.json: JSON syntax error at line 3, column 25: syntax error while parsing value - invalid "
       "literal; last read: '\"speed\": fas'"},
      {"empty file",
       {{"records/bad.json", ""}},
       "records/bad.json: JSON syntax error at line 1, column 1: syntax error while parsing value - unexpected end "
       "of input; expected '[', '{', or a literal"},
      {"ill-formed UTF-8",
       {{"records/bad.json", "{\"type\": \"St\xff\"}"}},
       "records/bad.json: JSON syntax error at line 1, column 13: syntax error while parsing value - invalid "
       "string: ill-formed UTF-8 byte; last read: '\"St\xff'"},
      {"number too large to read",
       {{"records/bad.json", R"({"type":"Stats","fields":{"speed":1e400}})"}},
       "records/bad.json: JSON number out of range at line 1, column 35: number overflow parsing '1e400'"},
      {"nesting deeper than the limit",
       {{"records/bad.json", R"({"type": "Stats", "fields": {"name": )" + Nested(63) + "}}"}},
       "records/bad.json at /fields/name" +
           [] {
             std::string zeros;
             for (int i = 0; i < 62; ++i) zeros += "/0";
             return zeros;
           }() +
           ": nesting deeper than 64 levels"},
      {"nesting at the limit is read (and then judged)",
       {{"records/bad.json", R"({"type": "Stats", "fields": {"name": )" + Nested(62) + "}}"}},
       "records/bad.json at /fields/name: expected string, found array of 1"},
      {"duplicate key",
       {{"records/bad.json", R"({"type": "Stats", "fields": {"speed": 1, "speed": 2}})"}},
       "records/bad.json at /fields/speed: duplicate key \"speed\""},

      // Records.
      {"record is not an object",
       {{"records/bad.json", "[1, 2]"}},
       "records/bad.json: expected record {\"type\": ..., \"fields\": {...}}, found array of 2"},
      {"record without type",
       {{"records/bad.json", R"({"fields": {}})"}},
       "records/bad.json: missing required key \"type\""},
      {"unknown record type",
       {{"records/bad.json", R"({"type": "Statz"})"}},
       "records/bad.json at /type: unknown record type \"Statz\""},
      {"unknown key of a record",
       {{"records/bad.json", R"({"type": "Stats", "feilds": {}})"}},
       "records/bad.json at /feilds: unknown key \"feilds\" of a record (keys: type, fields)"},
      {"unknown field",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"sped": 2}})"}},
       "records/enemies/blob.json at /fields/sped: unknown field \"sped\" of Stats (fields: scoreValue, size, name, "
       "speed, health)"},
      {"string for a float",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"speed": "fast"}})"}},
       "records/enemies/blob.json at /fields/speed: expected float, found string \"fast\""},
      {"fraction for an int",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"health": 2.5}})"}},
       "records/enemies/blob.json at /fields/health: expected int, found number 2.5"},
      {"int out of range",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"health": 3000000000}})"}},
       "records/enemies/blob.json at /fields/health: expected int, found number 3000000000 (out of range)"},
      {"float out of range",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"speed": 1e39}})"}},
       "records/enemies/blob.json at /fields/speed: expected float, found number 1e+39 (out of range)"},
      {"null for an int",
       {{"records/enemies/blob.json", R"({"type": "Stats", "fields": {"health": null}})"}},
       "records/enemies/blob.json at /fields/health: expected int, found null"},
      {"dangling template in a list",
       {{"records/levels/one.json",
         R"({"type": "Level", "fields": {"EnemiesPrefabs": ["enemies/blob", "enemies/ghost"]}})"}},
       "records/levels/one.json at /fields/EnemiesPrefabs/1: no template named \"enemies/ghost\""},
      {"list where one value is expected",
       {{"records/bad.json", SampleRecord(R"({"count": [1]})")}},
       "records/bad.json at /fields/count: expected int, found array of 1"},
      {"enum member that does not exist",
       {{"records/bad.json", SampleRecord(R"({"patterns": ["Tap", "Swipe"]})")}},
       "records/bad.json at /fields/patterns/1: expected Pattern (\"Tap\", \"Circle\" or \"Cut\"), found string "
       "\"Swipe\""},
      {"enum written as its number",
       {{"records/bad.json", SampleRecord(R"({"pattern": 1})")}},
       "records/bad.json at /fields/pattern: expected Pattern (\"Tap\", \"Circle\" or \"Cut\"), found number 1"},
      {"bad hex colour",
       {{"records/bad.json", SampleRecord(R"({"tint": "#12345"})")}},
       "records/bad.json at /fields/tint: expected colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\", "
       "found string \"#12345\""},
      {"colour digits that are not hex",
       {{"records/bad.json", SampleRecord(R"({"tint": "#GG0000"})")}},
       "records/bad.json at /fields/tint: expected colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\", "
       "found string \"#GG0000\""},
      {"vector of the wrong length",
       {{"records/bad.json", SampleRecord(R"({"at3": [1, 2]})")}},
       "records/bad.json at /fields/at3: expected Vec3 [x, y, z], found array of 2"},
      {"vector element that is not a number",
       {{"records/bad.json", SampleRecord(R"({"at3": [1, "a", 3]})")}},
       "records/bad.json at /fields/at3/1: expected number, found string \"a\""},
      {"unknown field of a nested value",
       {{"records/bad.json", SampleRecord(R"({"history": [{"level": 1}, {"levle": 2}]})")}},
       "records/bad.json at /fields/history/1/levle: unknown field \"levle\" (fields: level, monsters, duration, "
       "stars, note)"},
      {"missing asset",
       {{"records/bad.json", SampleRecord(R"({"clip": "boom"})")}},
       "records/bad.json at /fields/clip: no Clip \"boom\" in audio/"},
      {"asset name leaving its folder",
       {{"records/bad.json", SampleRecord(R"({"clip": "../records/enemies/blob.json"})")}},
       "records/bad.json at /fields/clip: asset name \"../records/enemies/blob.json\" must be a relative path inside "
       "audio/"},
      {"asset the loader refuses",
       {{"audio/bad.wav", "broken bytes"}, {"records/bad.json", SampleRecord(R"({"clip": "bad"})")}},
       "records/bad.json at /fields/clip: Clip \"bad\" couldn't be loaded: not a clip"},
      {"record of the wrong type",
       {{"records/bad.json", SampleRecord(R"({"stats": "levels/one"})")}},
       "records/bad.json at /fields/stats: record \"levels/one\" is a Level, not a Stats"},

      // Templates.
      {"dangling record in a template",
       {{"templates/enemies/blob.json",
         R"({"name": "Blob", "components": [{"type": "Walker", "fields": {"enemyStats": "enemies/blobby"}}]})"}},
       "templates/enemies/blob.json at /components/0/fields/enemyStats: no Stats record named \"enemies/blobby\""},
      {"unknown component type",
       {{"templates/enemies/blob.json", R"({"name": "Blob", "components": [{"type": "Walkr"}]})"}},
       "templates/enemies/blob.json at /components/0/type: unknown component type \"Walkr\""},
      {"unknown field of a component",
       {{"templates/enemies/blob.json",
         R"({"name": "Blob", "components": [{"type": "Walker", "fields": {"speed": 1}}]})"}},
       "templates/enemies/blob.json at /components/0/fields/speed: unknown field \"speed\" of Walker (fields: label, "
       "enemyStats, capturePattern, target, gauge, waypoints)"},
      {"fields that are not an object",
       {{"templates/enemies/blob.json", R"({"name": "Blob", "components": [{"type": "Walker", "fields": []}]})"}},
       "templates/enemies/blob.json at /components/0/fields: expected object of fields, found array of 0"},
      {"path outside the template",
       {{"templates/enemies/blob.json",
         R"({"name": "Blob", "components": [{"type": "Walker", "fields": {"target": "Canvas"}}]})"}},
       "templates/enemies/blob.json at /components/0/fields/target: no object \"Canvas\" in this template: the root "
       "has no child \"Canvas\""},
      {"template containing itself through another",
       {{"templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})"},
        {"templates/b.json", R"({"name": "B", "children": [{"name": "Holder", "children": [{"template": "a"}]}]})"}},
       "templates/b.json at /children/0/children/0: template \"a\" contains itself: a -> b -> a"},
      {"template containing itself",
       {{"templates/self.json", R"({"name": "S", "children": [{"template": "self"}]})"}},
       "templates/self.json at /children/0: template \"self\" contains itself: self -> self"},

      // Scenes.
      {"scene without objects", {{"scenes/Game.json", "{}"}}, "scenes/Game.json: missing required key \"objects\""},
      {"object without a name",
       {{"scenes/Game.json", R"({"objects": [{"components": []}]})"}},
       "scenes/Game.json at /objects/0: missing required key \"name\" (or \"template\" for an instance)"},
      {"unknown key of an object",
       {{"scenes/Game.json", R"({"objects": [{"name": "X", "colour": 1}]})"}},
       "scenes/Game.json at /objects/0/colour: unknown key \"colour\" of an object (keys: name, template, tag, "
       "layer, active, position, rotation, scale, components, children, overrides)"},
      {"layer out of range",
       {{"scenes/Game.json", R"({"objects": [{"name": "X", "layer": 40}]})"}},
       "scenes/Game.json at /objects/0/layer: expected layer 0..31, found number 40"},
      {"dangling template instance",
       {{"scenes/Game.json", SceneWith(R"({"template": "enemies/ghost"})")}},
       "scenes/Game.json at /objects/2/template: no template named \"enemies/ghost\""},
      {"no such root object",
       {{"scenes/Game.json", R"({"objects": [{"name": "Canvas"},
           {"name": "M", "components": [{"type": "Manager", "fields": {"timeBar": "Canvass/TimeBar"}}]}]})"}},
       "scenes/Game.json at /objects/1/components/0/fields/timeBar: no object \"Canvass/TimeBar\" in this scene: no "
       "root object \"Canvass\""},
      {"no such child",
       {{"scenes/Game.json", R"({"objects": [{"name": "Canvas"},
           {"name": "M", "components": [{"type": "Manager", "fields": {"timeBar": "Canvas/TimeBr"}}]}]})"}},
       "scenes/Game.json at /objects/1/components/0/fields/timeBar: no object \"Canvas/TimeBr\" in this scene: "
       "\"Canvas\" has no child \"TimeBr\""},
      {"malformed path",
       {{"scenes/Game.json", WalkerInScene(R"({"target": "Canvas//TimeBar"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/target: malformed object path \"Canvas//TimeBar\""},
      {"template root in a scene path",
       {{"scenes/Game.json", WalkerInScene(R"({"target": "."})")}},
       "scenes/Game.json at /objects/2/components/0/fields/target: \".\" names a template's root; paths in this "
       "scene start with a root object's name"},
      {"object reference with a component type",
       {{"scenes/Game.json", WalkerInScene(R"({"target": "Canvas/TimeBar:Gauge"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/target: expected object path without a component type, "
       "found string \"Canvas/TimeBar:Gauge\""},
      {"object without the component a field holds",
       {{"scenes/Game.json", WalkerInScene(R"({"gauge": "Canvas"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/gauge: object \"Canvas\" has no Gauge component"},
      {"named component of another type than the field holds",
       {{"scenes/Game.json", WalkerInScene(R"({"gauge": "Managers:Manager"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/gauge: this field holds Gauge components, not Manager"},
      {"named component the object lacks",
       {{"scenes/Game.json", WalkerInScene(R"({"gauge": "Canvas:Gauge"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/gauge: object \"Canvas\" has no Gauge component"},
      {"unknown component type in a path",
       {{"scenes/Game.json", WalkerInScene(R"({"gauge": "Canvas/TimeBar:Gauj"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/gauge: unknown component type \"Gauj\""},
      {"dangling path in a list",
       {{"scenes/Game.json", WalkerInScene(R"({"waypoints": ["Canvas", "Left/0"]})")}},
       "scenes/Game.json at /objects/2/components/0/fields/waypoints/1: no object \"Left/0\" in this scene: no root "
       "object \"Left\""},
      {"override of an object the instance lacks",
       {{"scenes/Game.json",
         SceneWith(R"({"template": "enemies/blob", "overrides": [{"target": "Body:Gauge", "fields": {}}]})")}},
       "scenes/Game.json at /objects/2/overrides/0/target: no object \"Body\" in this instance of \"enemies/blob\": "
       "the root has no child \"Body\""},
      {"override of a component the instance lacks",
       {{"scenes/Game.json",
         SceneWith(R"({"template": "enemies/blob", "overrides": [{"target": ":Gauge", "fields": {}}]})")}},
       "scenes/Game.json at /objects/2/overrides/0/target: the root of this instance of \"enemies/blob\" has no Gauge "
       "component"},
      {"override fields without a component",
       {{"scenes/Game.json",
         SceneWith(R"({"template": "enemies/blob", "overrides": [{"target": "", "fields": {}}]})")}},
       "scenes/Game.json at /objects/2/overrides/0/fields: a component override needs its type in \"target\", as "
       "\"Path:Type\""},
      {"override with a wrong field",
       {{"scenes/Game.json",
         SceneWith(
             R"({"template": "enemies/blob", "overrides": [{"target": ":Walker", "fields": {"capturePattern": "Swipe"}}]})")}},
       "scenes/Game.json at /objects/2/overrides/0/fields/capturePattern: expected Pattern (\"Tap\", \"Circle\" or "
       "\"Cut\"), found string \"Swipe\""},
      {"overrides on an object that is no instance",
       {{"scenes/Game.json", SceneWith(R"({"name": "X", "overrides": []})")}},
       "scenes/Game.json at /objects/2/overrides: only a template instance (an object with \"template\") takes "
       "overrides"},
      {"method the type does not have",
       {{"scenes/Game.json", ClickInScene(R"("Managers:Manager.TogglePaus")")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0: Manager has no method \"TogglePaus\" (methods: "
       "TogglePause, SetVolume, SetCount, SetFlag, SetLabel, Count)"},
      {"method call that is not one",
       {{"scenes/Game.json", ClickInScene(R"("Managers.TogglePause")")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0: expected method call "
       "\"Object/Path:Type.Method\", found string \"Managers.TogglePause\""},
      {"method argument of the wrong kind",
       {{"scenes/Game.json", ClickInScene(R"({"call": "Managers:Manager.SetVolume", "argument": "loud"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0/argument: Manager.SetVolume takes float, not "
       "string"},
      {"method argument missing",
       {{"scenes/Game.json", ClickInScene(R"("Managers:Manager.SetVolume")")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0: Manager.SetVolume takes float; give it as "
       "\"argument\""},
      {"argument for a method that takes none",
       {{"scenes/Game.json", ClickInScene(R"({"call": "Managers:Manager.TogglePause", "argument": 1})")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0/argument: Manager.TogglePause takes no argument"},
      {"method call on an object without that component",
       {{"scenes/Game.json", ClickInScene(R"({"call": "Canvas:Manager.TogglePause"})")}},
       "scenes/Game.json at /objects/2/components/0/fields/onClick/0/call: object \"Canvas\" has no Manager component"},
  };
  return cases;
}

// The fixture holds nothing: the test body builds folder, registry and database afresh, so no case
// sees the files or content of another.
class MalformedContent : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedContent, IsRefusedWithOneExactMessage) {
  const Case& c = GetParam();
  engine::testing::TempDir content{"content"};
  // A map keeps one text per path, so laying a case over the base can't leave two versions of a
  // file.
  std::map<std::string, std::string> files(kBase.begin(), kBase.end());
  // A case may bring several files. In the template cycle `a.json` and `b.json` contain each
  // other, and the message is placed in `b.json`, at the child where the chain a -> b -> a closes.
  for (const auto& [path, text] : c.files) files[path] = text;
  for (const auto& [path, text] : files) content.Write(path, text);

  engine::Registry registry;
  contenttest::RegisterTestTypes(registry);
  // The registry is declared first and so outlives the database. The types have to be registered
  // before `Load`, which looks up the type names found in the content.
  engine::ContentDatabase db(registry);
  engine::LogCapture log;
  EXPECT_FALSE(db.Load(content.path()));
  EXPECT_EQ(db.error().Text(), c.message);
  // Comparing the whole list instead of searching it makes the test fail if the loader carries on
  // after the first fault and logs a second message.
  EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
  // `messages()` gives the text without its severity, so the level is checked separately.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
  // Nothing of refused content is kept.
  EXPECT_FALSE(db.loaded());
  // Where a case leaves `enemies/blob` alone, that record is valid by itself. It still must not be
  // found, because one bad file refuses the whole tree.
  EXPECT_EQ(db.Find<contenttest::Stats>("enemies/blob"), nullptr);
  EXPECT_FALSE(db.HasScene("Game"));
}

// Each table entry becomes a test of its own. GoogleTest wants these names unique and free of
// spaces and punctuation, so whatever isn't a letter or digit becomes an underscore: `ill-formed
// UTF-8` gives `ill_formed_UTF_8`. Two labels that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Table, MalformedContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& tested) {
                           std::string name;
                           // `isalnum` is undefined for negative values other than EOF, hence the
                           // cast to `unsigned char` on platforms where `char` is signed.
                           for (const char* p = tested.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Guards the table: if `kBase` were broken, a refusal could come from it and not from the case's
// own files.
TEST(ContentBase, TheBaseTreeOfTheTableLoads) {
  engine::testing::TempDir content{"content"};
  for (const auto& [path, text] : kBase) content.Write(path, text);
  engine::Registry registry;
  contenttest::RegisterTestTypes(registry);
  engine::ContentDatabase db(registry);
  ASSERT_TRUE(db.Load(content.path())) << db.error().Text();
}

// Every prefix of a valid scene, and the scene with any one byte replaced,
// is either loaded or refused with a message naming the file; none crashes.
TEST(ContentRobustness, CutAndDamagedDocumentsNeverCrash) {
  // Uses more features than the scene in `kBase`, so that damage reaches more of the loader:
  // vectors, an object path, a template instance with an override, a method call with an argument.
  // It has to be valid as it stands, because the last attempt loads it whole.
  const std::string scene = R"({"objects": [
      {"name": "Canvas", "tag": "CanvasPause", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "children": [{"name": "TimeBar", "components": [{"type": "Gauge", "fields": {"value": 0.5}}]}]},
      {"name": "Managers", "components": [{"type": "Manager", "fields": {"timeBar": "Canvas/TimeBar"}}]},
      {"template": "enemies/blob", "overrides": [{"target": ":Walker", "fields": {"capturePattern": "Cut"}}]},
      {"name": "B", "components": [{"type": "Buttonish", "fields": {"onClick": [
          {"call": "Managers:Manager.SetVolume", "argument": 0.5}]}}]}
  ]})";
  engine::Registry registry;
  contenttest::RegisterTestTypes(registry);
  int loaded = 0;
  // Folder and database are new for each call, because a database that has loaded content refuses
  // another `Load`. The registry is set up once and shared.
  auto attempt = [&](const std::string& text) {
    engine::testing::TempDir content{"content"};
    for (const auto& [path, body] : kBase) content.Write(path, body);
    // Comes after the loop, as `kBase` has a `scenes/Game.json` of its own that would otherwise
    // overwrite this one.
    content.Write("scenes/Game.json", text);
    engine::ContentDatabase db(registry);
    engine::LogCapture log;
    if (db.Load(content.path())) {
      ++loaded;
    } else {
      // The other files are the valid ones of `kBase`, so the scene is the one file that can be
      // blamed. The wording is left open, as it depends on where the damage falls.
      EXPECT_EQ(db.error().file, "scenes/Game.json") << db.error().Text();
      EXPECT_FALSE(db.error().message.empty());
    }
  };
  // Tries the first 0, 3, 6 and so on bytes. Length 0 is an empty file; the full length isn't
  // reached here, as `n` stays below the size.
  for (std::size_t n = 0; n < scene.size(); n += 3) attempt(scene.substr(0, n));
  // Takes offsets 0, 5, 10 and so on, with four replacements at each. A quote, brace or colon
  // tends to break the structure, while `0` can leave valid JSON with a changed name or number,
  // which exercises the checks after parsing.
  for (std::size_t i = 0; i < scene.size(); i += 5)
    for (char replacement : {'"', '}', '0', ':'}) {
      std::string damaged = scene;
      damaged[i] = replacement;
      attempt(damaged);
    }
  attempt(scene);
  // Keeps the test from passing when everything is refused. The intact scene accounts for one
  // success; how many damaged ones also load isn't fixed, since a replacement may equal the byte
  // it replaces.
  EXPECT_GE(loaded, 1);
}

// No types are registered, as there is no content to read. There is no file to blame either, so
// the message names the folder.
TEST(ContentFolder, MissingFolderIsRefused) {
  engine::Registry registry;
  engine::ContentDatabase db(registry);
  engine::LogCapture log;
  EXPECT_FALSE(db.Load("/nonexistent/slicefield-content"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "content folder \"/nonexistent/slicefield-content\" doesn't exist"));
}

}  // namespace
