/*
 * Supplies the types the content tests load from JSON and the function that registers them. A type
 * lists its members in a Fields template, which passes a name and a reference to whatever visitor
 * it is given; Manager lists its callable methods the same way in Methods. RegisterTestTypes binds
 * the types to the names used in the JSON and adds the scene requirements and the Clip loader.
 * Components derived from Journaled write their hooks to one shared static journal, so their
 * relative order can be compared.
 */
#pragma once
// Records, components, enumerations and an asset kind standing in for what
// the game and the other engine layers register.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/method_call.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace contenttest {

enum class Pattern { Tap = 0, Circle = 1, Cut = 2 };
// The real sounds are 0 to 2, so COUNT equals how many there are. INVALID lies below the range at
// -1, which means the values can't all serve as indexes.
enum class SoundKind { BUTTON_CLICK = 0, ENEMY_DESTROYED = 1, ENEMY_HIT = 2, COUNT = 3, INVALID = -1 };

}  // namespace contenttest

// Used outside contenttest with qualified names, which is why the namespace closes above and opens
// again below. The names are listed by hand, so a new enumerator has to be added here as well.
ENGINE_ENUM_NAMES(contenttest::Pattern, Tap, Circle, Cut);
ENGINE_ENUM_NAMES(contenttest::SoundKind, BUTTON_CLICK, ENEMY_DESTROYED, ENEMY_HIT, COUNT, INVALID);

namespace contenttest {

// An asset kind: the file's text.
struct Clip {
  std::string text;
};

// The strings in Fields are the keys the JSON uses, so renaming one changes the file format while
// renaming the member alone does not. Members are passed by reference, which lets a visitor write
// them as well as read them.
struct Stats {
  int scoreValue = 0;
  float size = 0.0f;
  std::string name;
  float speed = 0.0f;
  int health = 0;
  template <class V>
  void Fields(V& v) {
    v("scoreValue", scoreValue);
    v("size", size);
    v("name", name);
    v("speed", speed);
    v("health", health);
  }
};

struct Level {
  int levelIndex = 0;
  float TimeBeforeEnd = 30.0f;
  // Raw pointers that this record doesn't own; the templates have to outlive it.
  std::vector<const engine::Template*> EnemiesPrefabs;
  int displayTuto = 0;
  template <class V>
  void Fields(V& v) {
    v("levelIndex", levelIndex);
    v("TimeBeforeEnd", TimeBeforeEnd);
    v("EnemiesPrefabs", EnemiesPrefabs);
    v("displayTuto", displayTuto);
  }
};

struct LevelList {
  // Points at other records without owning them, so the list is only good for as long as those
  // Level objects exist.
  std::vector<const Level*> levels;
  template <class V>
  void Fields(V& v) {
    v("levels", levels);
  }
};

// A plain nested value, as a field of another record.
struct LevelData {
  int level = 0;
  std::vector<std::string> monsters;
  float duration = 0.0f;
  std::vector<int> stars;
  std::string note;
  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("monsters", monsters);
    v("duration", duration);
    v("stars", stars);
    v("note", note);
  }
};

// Every plain value type at once.
struct Sample {
  bool flag = false;
  int count = 0;
  double precise = 0.0;
  engine::Vec2 at2{0.0f};
  engine::Vec3 at3{0.0f};
  engine::Color tint{0.0f};
  engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Pattern pattern = Pattern::Tap;
  SoundKind sound = SoundKind::BUTTON_CLICK;
  // std::vector<bool> hands out proxy objects instead of bool&, so visitor code that binds a
  // reference to an element needs a separate path for it.
  std::vector<bool> switches;
  std::vector<Pattern> patterns;
  // LevelData isn't registered under a name in RegisterTestTypes; here it comes in only as a value
  // nested in Sample, once alone and once in a list.
  LevelData data;
  std::vector<LevelData> history;
  const Clip* clip = nullptr;
  const Stats* stats = nullptr;
  template <class V>
  void Fields(V& v) {
    v("flag", flag);
    v("count", count);
    v("precise", precise);
    v("at2", at2);
    v("at3", at3);
    v("tint", tint);
    v("turn", turn);
    v("pattern", pattern);
    v("sound", sound);
    v("switches", switches);
    v("patterns", patterns);
    v("data", data);
    v("history", history);
    v("clip", clip);
    v("stats", stats);
  }
};

// Writes what it sees at each hook into a shared journal.
class Journaled : public engine::Component {
public:
  // Shared by all journaled components and not owned. While it is null nothing is recorded;
  // otherwise the vector it points to must outlive the components that write to it.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label;
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }

protected:
  // Joins the label and the hook with a colon, so a Gauge labelled "time" records "time:start".
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};

class Gauge : public Journaled {
public:
  float value = 0.0f;
  template <class V>
  void Fields(V& v) {
    // This Fields hides the inherited one, and a member template can't be virtual, so without this
    // call the label would never be visited.
    Journaled::Fields(v);
    v("value", value);
  }
  void OnCreate() override { Note("create"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
};

// Another component type, which a Ref<Gauge> must not take.
class Marker : public engine::Component {};

class Walker : public Journaled {
public:
  const Stats* enemyStats = nullptr;
  Pattern capturePattern = Pattern::Tap;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Gauge> gauge;
  std::vector<engine::Ref<engine::SceneObject>> waypoints;
  template <class V>
  void Fields(V& v) {
    Journaled::Fields(v);
    v("enemyStats", enemyStats);
    v("capturePattern", capturePattern);
    v("target", target);
    v("gauge", gauge);
    v("waypoints", waypoints);
  }
  // Records whether its references were already set when creation ran.
  void OnCreate() override {
    // Unset references are written as "none". std::to_string gives six decimals, hence entries
    // such as "early:create target=Body gauge=TimeBar x=0.000000".
    Note(std::string("create target=") + (target ? target->name() : "none") +
         " gauge=" + (gauge ? gauge->object().name() : "none") + " x=" + std::to_string(node().position().x));
  }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
};

// The methods cover a call without an argument and calls taking a float, an int, a bool and a
// string, plus a const one that returns a value. Only timeBar is a field; the other members change
// through the methods.
class Manager : public engine::Component {
public:
  bool paused = false;
  float volume = 0.0f;
  int count = 0;
  bool flag = false;
  std::string label;
  engine::Ref<engine::SceneObject> timeBar;
  void TogglePause() { paused = !paused; }
  void SetVolume(float v) { volume = v; }
  void SetCount(int c) { count = c; }
  void SetFlag(bool f) { flag = f; }
  void SetLabel(const std::string& l) { label = l; }
  int Count() const { return count; }
  template <class V>
  void Fields(V& v) {
    v("timeBar", timeBar);
  }
  template <class V>
  void Methods(V& v) {
    v("TogglePause", &Manager::TogglePause);
    v("SetVolume", &Manager::SetVolume);
    v("SetCount", &Manager::SetCount);
    v("SetFlag", &Manager::SetFlag);
    v("SetLabel", &Manager::SetLabel);
    v("Count", &Manager::Count);
  }
  // The scene must give it a time bar.
  static bool Validate(const engine::SceneObject& object, std::string& error) {
    // Validate is static and receives the object, so it has to look up the component itself. It
    // supplies only the end of the message; the file, the type and the object's path are put in
    // front by the caller.
    const auto* self = object.Find<Manager>();
    if (self && self->timeBar) return true;
    error = "its timeBar is not set";
    return false;
  }
};

class Buttonish : public engine::Component {
public:
  std::vector<engine::MethodCall> onClick;
  template <class V>
  void Fields(V& v) {
    v("onClick", onClick);
  }
  void Click() {
    // The calls run in list order and their results are ignored, so one whose target is gone
    // doesn't keep the later ones from running.
    for (const auto& call : onClick) call.Invoke();
  }
};

// Needs a tagged panel in its scene.
class PanelUser : public engine::Component {};
// Needs an object at a path in its scene.
class PathUser : public engine::Component {};

inline void RegisterTestTypes(engine::Registry& r) {
  r.Record<Stats>("Stats");
  r.Record<Level>("Level");
  r.Record<LevelList>("LevelList");
  r.Record<Sample>("Sample");
  r.Component<Gauge>("Gauge");
  r.Component<Marker>("Marker");
  r.Component<Walker>("Walker");
  r.Component<Manager>("Manager");
  r.Component<Buttonish>("Buttonish");
  // The class itself is empty. Its requirement exists only through this registration, as does that
  // of PathUser below.
  r.Component<PanelUser>("PanelUser").RequiresTag("CanvasPause");
  r.Component<PathUser>("PathUser").RequiresObject("Canvas/TimeBar");
  r.Asset<Clip>("Clip", "audio",
                [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Clip> {
                  std::ifstream in(file);
                  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                  // rfind with position 0 can match only at the very start, so this is a prefix
                  // test: "broken data" is refused, while "not broken" loads.
                  if (text.rfind("broken", 0) == 0) {
                    error = "not a clip";
                    // A refusal is a null result together with a filled error string.
                    return nullptr;
                  }
                  return std::make_unique<Clip>(Clip{text});
                },
                {".wav"});
}

}  // namespace contenttest
