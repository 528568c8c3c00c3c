/*
 * Exercises the type registry: calling component methods by name, creating components, describing
 * fields, and turning enum members into names and back. Small structs between the tests list their
 * fields through a `Fields` template, which hands a visitor the name and a reference for each
 * field. Some of them break a rule on purpose, to show that a bad registration surfaces when a
 * database tries to load and makes it refuse.
 */
#include <gtest/gtest.h>

#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/core/log_sinks.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "test_types.h"

namespace {

using contenttest::Manager;

class Methods : public ::testing::Test {
protected:
  Methods() {
    contenttest::RegisterTestTypes(registry);
    // The component belongs to the object created in `w`; `manager` only points to it and is valid
    // no longer than `w`.
    manager = &w.Create("Managers").Attach<Manager>();
  }
  engine::Registry registry;
  engine::testing::HeadlessWorld w;
  Manager* manager = nullptr;
};

TEST_F(Methods, AreCalledByNameWithNoOrOneArgument) {
  EXPECT_TRUE(registry.Invoke(*manager, "TogglePause"));
  EXPECT_TRUE(manager->paused);
  EXPECT_TRUE(registry.Invoke(*manager, "SetVolume", 0.5f));
  EXPECT_FLOAT_EQ(manager->volume, 0.5f);
  // Conversion works one way: the int 2 arrives as 2.0, while 1.5 for an int parameter is refused
  // in the next test.
  EXPECT_TRUE(registry.Invoke(*manager, "SetVolume", 2));  // an int serves a float
  EXPECT_FLOAT_EQ(manager->volume, 2.0f);
  EXPECT_TRUE(registry.Invoke(*manager, "SetCount", 7));
  EXPECT_EQ(manager->count, 7);
  EXPECT_TRUE(registry.Invoke(*manager, "SetFlag", true));
  EXPECT_TRUE(manager->flag);
  EXPECT_TRUE(registry.Invoke(*manager, "SetLabel", std::string("hello")));
  EXPECT_EQ(manager->label, "hello");
  // `Invoke` reports whether the call was made; the method's own result is dropped.
  EXPECT_TRUE(registry.Invoke(*manager, "Count"));  // a const method with a result
  EXPECT_TRUE(w.log().messages().empty());
}

// An `argument` of `{}` stands for no argument given, which is distinct from a value of any type.
struct RefusedCall {
  const char* method;
  engine::MethodArgument argument;
  const char* error;
};

TEST_F(Methods, UnknownNamesAndUnfitArgumentsAreRefusedWithAnError) {
  const std::vector<RefusedCall> cases = {
      {"TogglePaus", {}, "Manager has no method \"TogglePaus\""},
      {"SetCount", 1.5f, "Manager.SetCount takes int, not float"},
      {"SetVolume", {}, "Manager.SetVolume takes float; none was given"},
      {"TogglePause", true, "Manager.TogglePause takes no argument, not bool"},
      {"SetLabel", 3, "Manager.SetLabel takes string, not int"},
  };
  for (const auto& c : cases) {
    w.log().Clear();
    EXPECT_FALSE(registry.Invoke(*manager, c.method, c.argument)) << c.method;
    EXPECT_EQ(w.log().messages(), std::vector<std::string>{c.error});
  }
  // A refused call must not have run the method: `TogglePause` with an unwanted `true` leaves
  // `paused` as it was.
  EXPECT_FALSE(manager->paused);
  EXPECT_EQ(manager->count, 0);

  w.log().Clear();
  // The base class itself isn't registered, so the call fails on the component's type before the
  // method name matters.
  auto& other = w.Create("Other").Attach<engine::Component>();
  EXPECT_FALSE(registry.Invoke(other, "TogglePause"));
  EXPECT_TRUE(
      w.log().Contains(engine::LogLevel::Error, "Can't call \"TogglePause\": the component's type is not registered"));
}

TEST(Registry, CreatesComponentsByNameAndKnowsTheirTypes) {
  engine::Registry registry;
  contenttest::RegisterTestTypes(registry);
  engine::testing::HeadlessWorld w;
  auto made = registry.CreateComponent("Gauge");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<contenttest::Gauge*>(made.get()), nullptr);
  EXPECT_EQ(registry.CreateComponent("Nothing"), nullptr);
  // Ownership moves to the object here, so `made` is empty afterwards and the component is reached
  // through `attached`.
  auto& attached = w.Create("G").Attach(std::move(made));
  ASSERT_NE(registry.TypeOf(attached), nullptr);
  EXPECT_EQ(registry.TypeOf(attached)->name(), "Gauge");
  EXPECT_EQ(registry.FindComponentType("Walker")->type(), std::type_index(typeid(contenttest::Walker)));
  EXPECT_EQ(registry.FindRecordType("Stats")->type(), std::type_index(typeid(contenttest::Stats)));
  EXPECT_EQ(registry.FindAssetKind("Clip")->folder(), "audio");
}

TEST(Registry, DescribesTheFieldsTheLoaderAccepts) {
  engine::Registry registry;
  contenttest::RegisterTestTypes(registry);
  const auto walker = registry.DescribeFields("Walker");
  ASSERT_TRUE(walker);
  std::vector<std::string> lines;
  for (const auto& f : *walker) lines.push_back(f.name + ": " + f.type);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "label: string",
                       "enemyStats: Stats record name",
                       "capturePattern: Pattern (\"Tap\", \"Circle\" or \"Cut\")",
                       "target: object path",
                       "gauge: object path to a Gauge component",
                       "waypoints: list of object path",
                   }));
  const auto sample = registry.DescribeFields("Sample");
  ASSERT_TRUE(sample);
  // Positions count the fields in the order `Sample` lists them, so inserting one ahead of these
  // shifts both indexes. A nested value is spelled out field by field inside braces.
  EXPECT_EQ(sample->at(12).type,
            "list of object {level: int, monsters: list of string, duration: float, stars: list of int, note: string}");
  EXPECT_EQ(sample->at(13).type, "Clip name (in audio/)");
  EXPECT_EQ(registry.DescribeFields("Buttonish")->at(0).type, "list of method call \"Object/Path:Type.Method\"");
  EXPECT_FALSE(registry.DescribeFields("Nothing"));
  EXPECT_TRUE(registry.Problems().empty());
}

struct Unregistered {};
// The pointer's target is registered neither as a record nor as an asset kind, so a name in
// content could not be resolved for it.
struct HoldsUnregistered {
  const Unregistered* what = nullptr;
  template <class V>
  void Fields(V& v) {
    v("what", what);
  }
};
// The same field would be valid in a component; the refusal comes from registering this type as a
// record.
struct HoldsObjectReference {
  engine::Ref<engine::SceneObject> target;
  template <class V>
  void Fields(V& v) {
    v("target", target);
  }
};
// With the name given twice, a key `a` in content would have two fields to fill.
struct ListsTwice {
  int a = 0;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("a", a);
  }
};

// A value that may hold more of itself, as a tree does.
struct Branch {
  std::string label;
  // A vector of the still incomplete `Branch` is allowed as a member since C++17.
  std::vector<Branch> branches;
  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("branches", branches);
  }
};
struct Tree {
  Branch root;
  template <class V>
  void Fields(V& v) {
    v("root", root);
  }
};

TEST(Registry, AValueThatHoldsItselfIsDescribedAndLoaded) {
  engine::Registry registry;
  registry.Record<Tree>("Tree");
  const auto fields = registry.DescribeFields("Tree");
  ASSERT_TRUE(fields);
  // `rfind` from position 0 gives 0 only if the text starts with this prefix. Just the start is
  // compared, as a type that contains itself can't be spelled out in full.
  EXPECT_EQ(fields->at(0).type.rfind("object {label: string, branches: list of object {label: string", 0), 0u);
  engine::testing::TempDir content{"content"};
  content.Write(
      "records/t.json",
      R"({"type": "Tree", "fields": {"root": {"label": "a", "branches": [{"label": "b", "branches": [{"label": "c"}]}]}}})");
  engine::ContentDatabase db(registry);
  ASSERT_TRUE(db.Load(content.path())) << db.error().Text();
  EXPECT_EQ(db.Find<Tree>("t")->root.branches.at(0).branches.at(0).label, "c");
}

struct ProblemCase {
  const char* what;
  // A plain function pointer, to which the lambdas in the table convert as long as they capture
  // nothing.
  void (*registerTypes)(engine::Registry&);
  const char* message;
};

// Each case gets its own registry, so that problems can't mix. The folder stays empty, so the
// refusal can only come from the registrations, and the log shows that `Load` is what reports
// them.
TEST(Registry, FaultsOfTheRegistrationsRefuseContent) {
  const std::vector<ProblemCase> cases = {
      {"name twice",
       [](engine::Registry& r) {
         r.Record<contenttest::Stats>("Stats");
         r.Record<contenttest::Level>("Stats");
       },
       "type registration: the name \"Stats\" is registered twice"},
      {"type twice",
       [](engine::Registry& r) {
         r.Component<contenttest::Gauge>("Gauge");
         r.Component<contenttest::Gauge>("Meter");
       },
       "type registration: component \"Meter\": its C++ type is already registered under another name"},
      {"name that cannot be written", [](engine::Registry& r) { r.Component<contenttest::Gauge>("UI.Gauge"); },
       "type registration: component name \"UI.Gauge\" can't be written in content (no ':', '.', '/' or spaces)"},
      {"pointer to an unregistered type", [](engine::Registry& r) { r.Record<HoldsUnregistered>("Holder"); },
       "type registration: Holder.what points to a type that is neither a registered record type nor an asset kind"},
      {"object reference in a record", [](engine::Registry& r) { r.Record<HoldsObjectReference>("Holder"); },
       "type registration: Holder.target is an object reference, which only components can hold"},
      {"field listed twice", [](engine::Registry& r) { r.Record<ListsTwice>("Twice"); },
       "type registration: Twice.a is listed twice"},
  };
  engine::testing::TempDir content{"content"};
  for (const auto& c : cases) {
    engine::Registry registry;
    c.registerTypes(registry);
    engine::ContentDatabase db(registry);
    engine::LogCapture log;
    EXPECT_FALSE(db.Load(content.path())) << c.what;
    EXPECT_EQ(log.messages(), std::vector<std::string>{c.message}) << c.what;
  }
}

// The values are spaced out and one is negative, so a lookup that used a value as an index into
// the names would fail.
enum class Spaced { First = 10, Second = 20, Third = -1 };

}  // namespace

// Stands at global scope, with the unnamed namespace closed before it and reopened after; `Spaced`
// is still visible here. The names are listed in another order than in the enum, so position must
// not matter.
ENGINE_ENUM_NAMES(Spaced, Third, First, Second);

namespace {

TEST(EnumNames, GiveEachMembersNameAndBack) {
  // This and the next check run while compiling, so both functions must stay usable in constant
  // expressions.
  static_assert(engine::EnumName(contenttest::Pattern::Circle) == "Circle");
  static_assert(engine::EnumTypeName<contenttest::SoundKind>() == "SoundKind");
  EXPECT_EQ(engine::EnumName(Spaced::Second), "Second");
  EXPECT_EQ(engine::EnumName(Spaced::Third), "Third");
  // The value 5 belongs to no member and gives an empty name. In the other direction an unmatched
  // name gives `nullopt`, and case matters: `first` isn't `First`.
  EXPECT_EQ(engine::EnumName(static_cast<Spaced>(5)), "");
  EXPECT_EQ(engine::EnumFromName<Spaced>("First"), Spaced::First);
  EXPECT_EQ(engine::EnumFromName<Spaced>("first"), std::nullopt);
  EXPECT_EQ(engine::EnumFromName<contenttest::SoundKind>("ENEMY_HIT"), contenttest::SoundKind::ENEMY_HIT);
  EXPECT_EQ(engine::EnumMembers<contenttest::SoundKind>().size(), 5u);
}

}  // namespace
