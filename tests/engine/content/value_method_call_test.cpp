/*
 * Covers calls a widget makes when its value changes. A scene lists them as JSON, loading binds
 * them to Manager's methods, and Change then offers the new value to each one.
 */
#include <gtest/gtest.h>

#include "content_world_fixture.h"

namespace {

using contenttest::Manager;

// A widget whose value-change calls may leave their argument to its value.
class Slidish : public engine::Component {
public:
  std::vector<engine::ValueMethodCall> onValueChanged;
  template <class V>
  void Fields(V& v) {
    v("onValueChanged", onValueChanged);
  }
  void Change(float value) {
    // The value only fills in for an argument the scene left out, so a call with its own argument
    // ignores it.
    for (const auto& call : onValueChanged) call.Invoke(engine::MethodArgument(value));
  }
};

class ValueCalls : public contenttest::ContentWorld {
protected:
  void WriteScene(const std::string& calls) {
    // Has to come before the database loads, because the scene written here names this type.
    registry.Component<Slidish>("Slidish");
    content.Write("scenes/Settings.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "Manager", "fields": {"timeBar": "Bar"}}]},
        {"name": "Bar"},
        {"name": "Volume", "components": [{"type": "Slidish", "fields": {"onValueChanged": )" +
                                              calls + "}}]}]}");
  }
};

TEST_F(ValueCalls, UnboundArgumentTakesTheWidgetValueAndABoundOneStays) {
  // One change to 0.25 shows three outcomes: SetVolume takes the value, SetCount keeps its 7, and
  // TogglePause runs without an argument.
  WriteScene(R"(["Managers:Manager.SetVolume", {"call": "Managers:Manager.SetCount", "argument": 7},
                 "Managers:Manager.TogglePause"])");
  Load();
  Await(w.world().BeginLoadScene("Settings"));
  auto* slider = w.world().Find("Volume")->Find<Slidish>();
  auto* manager = w.world().Find("Managers")->Find<Manager>();
  slider->Change(0.25f);
  EXPECT_FLOAT_EQ(manager->volume, 0.25f);
  EXPECT_EQ(manager->count, 7);
  EXPECT_TRUE(manager->paused);
}

TEST_F(ValueCalls, AStringMethodStillNeedsItsArgument) {
  // The widget's value is a float and can't stand in for a string, so the content is refused at
  // load.
  WriteScene(R"(["Managers:Manager.SetLabel"])");
  EXPECT_FALSE(db.Load(content.path()));
  EXPECT_NE(db.error().Text().find("Manager.SetLabel takes string; give it as \"argument\""), std::string::npos)
      << db.error().Text();
}

}  // namespace
