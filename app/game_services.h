#pragma once
// The world's services for one run of the game, made in dependency order and
// taken down, after every object, in the reverse order.

#include <memory>

#include "app/options.h"
#include "engine/platform/quit_request.h"

namespace engine {
class AppSignals;
class AudioSystem;
class Display;
class PointerRouter;
class KeyValueStore;
class PhysicsWorld;
class PointerInputBridge;
class PointerInputSystem;
class PointerRecorder;
class PointerSource;
class ScriptedPointerSource;
class UrlOpener;
class Window;
class World;
}  // namespace engine

namespace Bot {
class Autoplayer;
}  // namespace Bot
namespace Game {
class GestureLog;
}  // namespace Game

namespace slicefield {

class GameServices {
public:
  // The audio system alone, ahead of the rest: the device's (the null one
  // with `device` false, as in headless runs), so content can decode its
  // sounds before the window is open.
  void StartAudio(engine::World& world, bool device);
  // `window` is null for headless runs. Returns false (having logged why)
  // when an input file is refused or a log file cannot be written. Starts
  // the audio too unless StartAudio did.
  bool Start(const AppOptions& options, engine::World& world, engine::Window* window, engine::KeyValueStore& store);
  GameServices();
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  engine::AudioSystem& audio() { return *audio_; }
  engine::Display& display() { return *display_; }
  // The bot of --autoplay, or null.
  const Bot::Autoplayer* autoplayer() const { return autoplayer_.get(); }
  // True once every event of the --input file has been delivered (false without one).
  bool inputFinished() const;
  engine::AppSignals& signals() { return *signals_; }
  // Set once the game asked the program to end.
  const engine::QuitRequest& quit() const { return quit_; }

private:
  engine::World* world_ = nullptr;
  std::unique_ptr<engine::Display> display_;
  std::unique_ptr<engine::AppSignals> signals_;
  std::unique_ptr<engine::UrlOpener> urls_;
  engine::QuitRequest quit_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::PointerInputSystem> input_;
  // The window's own pointer (mouse and touch), when it is the input.
  engine::PointerSource* windowPointer_ = nullptr;
  std::unique_ptr<engine::ScriptedPointerSource> scriptedPointer_;
  std::unique_ptr<Bot::Autoplayer> autoplayer_;
  std::unique_ptr<engine::PointerRecorder> recorder_;
  std::unique_ptr<engine::PointerRouter> ui_;
  std::unique_ptr<engine::PointerInputBridge> bridge_;
  std::unique_ptr<Game::GestureLog> gestureLog_;
};

}  // namespace slicefield
