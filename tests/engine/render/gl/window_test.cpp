/*
 * Drives Window through SDL and checks what it reports about its size, drawable, swap mode,
 * fullscreen state, input and focus. Tests queue hand-made events with SDL_PushEvent and then call
 * PumpEvents, the step in which the window reads the queue and changes its state or raises
 * signals. The SDL queue and the static Screen size are shared by the process, so a check on them
 * means something only after the test's own pump or resize.
 */
#include "engine/platform/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app_signals.h"
#include "engine/core/screen.h"
#include "engine/input/pointer_source.h"
#include "engine/platform/display.h"
#include "engine/platform/sdl/window_surface_size.h"
#include "engine/render/texture.h"
#include "gl_test_context.h"

namespace engine {
namespace {

using gl::testing::OpenTestWindow;

// The event starts zeroed, so key.repeat is 0 and the press counts as a fresh one; the Escape test
// sets repeat by hand to get the other case.
SDL_Event KeyDown(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.state = SDL_PRESSED;
  return event;
}

TEST(Window, OpensWithTheTitleSizeAndFlagsAsked) {
  WindowOptions options;
  options.title = "Slicefield test";
  options.width = 120;
  options.height = 80;
  options.vsync = false;
  options.resizable = false;
  std::string error;
  auto window = Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->title(), "Slicefield test");
  EXPECT_EQ(window->width(), 120);
  EXPECT_EQ(window->height(), 80);
  EXPECT_FALSE(window->resizable());
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->swapMode(), SwapMode::Immediate);
  // Screen is compared with drawable pixels, not with the window's own points. A 120-point window
  // with 240 drawable pixels would have a density of 2.
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(Screen::height(), window->drawableHeight());
  EXPECT_FLOAT_EQ(window->pixelDensity(), static_cast<float>(window->drawableWidth()) / 120.0f);

  window->title("Renamed");
  EXPECT_EQ(window->title(), "Renamed");
}

TEST(Window, ResizingMovesTheDrawableAndTheScreenSize) {
  auto window = OpenTestWindow(100, 60);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->resizable());
  window->Resize(64, 48);
  EXPECT_EQ(window->width(), 64);
  EXPECT_EQ(window->height(), 48);
  // Expecting the same 64 by 48 for both window and drawable means the test needs a display with
  // one pixel per point.
  EXPECT_EQ(window->drawableWidth(), 64);
  EXPECT_EQ(window->drawableHeight(), 48);
  EXPECT_EQ(Screen::width(), 64);
  EXPECT_EQ(Screen::height(), 48);
  // Nonsense sizes are held to one point rather than refused by SDL.
  window->Resize(0, -5);
  // Each axis is held on its own: width 0 and height -5 both end as 1.
  EXPECT_EQ(window->width(), 1);
  EXPECT_EQ(window->height(), 1);
}

TEST(Window, IconNeedsReadablePixels) {
  auto window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  Texture icon(16, 16, TextureFormat::RGBA32, false);
  icon.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
  EXPECT_TRUE(window->SetIcon(icon));
  EXPECT_FALSE(window->SetIcon(Texture()));
  Texture compressed(8, 8, TextureFormat::ETC2_RGBA8, false);
  EXPECT_FALSE(window->SetIcon(compressed));
  Texture released(8, 8, TextureFormat::RGBA32, false);
  // Upload(true) leaves a texture whose pixels can no longer be read back, so SetIcon refuses it
  // although its format is the one accepted above.
  released.Upload(true);
  EXPECT_FALSE(window->SetIcon(released));
}

TEST(Window, PumpForwardsEventsTogglesFullscreenOnF11AndStopsOnQuit) {
  auto window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  int forwarded = 0;
  auto count = [&](const SDL_Event&) { ++forwarded; };

  SDL_Event f11 = KeyDown(SDLK_F11);
  SDL_PushEvent(&f11);
  EXPECT_TRUE(window->PumpEvents(count));
  EXPECT_TRUE(window->fullscreen());
  // At least one, not exactly one: SDL may queue window events of its own beside the key press.
  EXPECT_GE(forwarded, 1);
  // SDL_PushEvent copies the event into the queue, so the same f11 can be pushed again. No key
  // release is needed in between for the second press to toggle back.
  SDL_PushEvent(&f11);
  EXPECT_TRUE(window->PumpEvents(count));
  EXPECT_FALSE(window->fullscreen());

  SDL_Event other = KeyDown(SDLK_a);
  SDL_PushEvent(&other);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_FALSE(window->fullscreen());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // A false result is how PumpEvents tells the main loop to end; the key events above all returned
  // true.
  EXPECT_FALSE(window->PumpEvents(count));
}

TEST(Window, AnswersTheGamesFullscreenRequestsUntilItsSignalsAreTakenAway) {
  auto window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  AppSignals signals;
  signals.fullscreenToggleRequested.Raise();  // not yet listening
  EXPECT_FALSE(window->fullscreen());

  window->signals(&signals);
  signals.fullscreenToggleRequested.Raise();
  EXPECT_TRUE(window->fullscreen());
  signals.fullscreenToggleRequested.Raise();
  EXPECT_FALSE(window->fullscreen());

  // Null makes the window unsubscribe rather than just ignore the signal, which the subscriber
  // count of 0 below confirms.
  window->signals(nullptr);
  signals.fullscreenToggleRequested.Raise();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(signals.fullscreenToggleRequested.subscriberCount(), 0u);
}

// Pumps the window's events for `seconds` of the wall clock.
void PumpFor(Window& window, double seconds) {
  // The time is cut to whole milliseconds, so 0.8 becomes 800. Zero seconds pumps nothing, because
  // the clock is tested before the first round.
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
  while (SDL_GetTicks64() < end) {
    window.PumpEvents();
    window.Present();
    SDL_Delay(10);
  }
}

// On X11 without a window manager (SDL_VIDEODRIVER=x11 under a bare Xvfb),
// SDL reports the display's size for a fullscreen request that nobody
// carries out; on any driver, what the screen is told is what GL draws into.
TEST(Window, F11LeavesTheViewWholeWhateverTheWindowSystemDoes) {
  auto window = OpenTestWindow(320, 200);
  ASSERT_NE(window, nullptr);
  const std::string driver = SDL_GetCurrentVideoDriver();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  SDL_Event f11 = KeyDown(SDLK_F11);
  // Each round presses F11 once, so `on` is the state expected after that press: the first goes
  // into fullscreen, the second comes back to 320 by 200.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(driver + (on ? ": into fullscreen" : ": out of it"));
    SDL_PushEvent(&f11);
    // A window system may carry out the change some time after the request, with size events
    // arriving later, so a single pump could read a half-finished state.
    PumpFor(*window, 0.8);
    EXPECT_EQ(window->fullscreen(), on);
    // The surface size is asked of the current GL context, so this window's must be current first.
    // When no size can be had, the comparison is skipped.
    window->MakeCurrent();
    if (const auto surface = CurrentGlSurfaceSize()) {
      EXPECT_EQ(surface->x, Screen::width());
      EXPECT_EQ(surface->y, Screen::height());
    }
    if (driver == "x11") {
      // There the window itself covers the display, and SDL knows its size.
      EXPECT_EQ(Screen::width(), window->drawableWidth());
      EXPECT_EQ(Screen::height(), window->drawableHeight());
      EXPECT_EQ(window->width(), on ? display.w : 320);
      EXPECT_EQ(window->height(), on ? display.h : 200);
    }
  }
}

TEST(Window, FeedsItsPointerSourceOnceAskedForAndBuildsItsDisplay) {
  auto window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 10;
  press.button.y = 20;
  SDL_PushEvent(&press);
  EXPECT_TRUE(window->PumpEvents());  // nobody asked for the pointer yet: nothing is kept

  PointerSource& pointer = window->pointer();
  EXPECT_EQ(&pointer, &window->pointer());
  std::vector<RawPointerEvent> events;
  // The press pumped before the first call to pointer() must not turn up here. Only the one pushed
  // after that call is collected, which is why the later count is 1 and not 2.
  pointer.Collect(0.0, events);
  EXPECT_TRUE(events.empty());
  SDL_PushEvent(&press);
  EXPECT_TRUE(window->PumpEvents());
  pointer.Collect(0.0, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PointerActionType::Press);
  EXPECT_EQ(events[0].device, PointerDevice::Mouse);

  EXPECT_NE(window->MakeDisplay(), nullptr);
}

TEST(Window, EscapeGoesBackAndFocusChangesAreSignalled) {
  auto window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  AppSignals signals;
  int backs = 0, lost = 0, gained = 0;
  // The listeners capture the counters by reference. The counters are declared first, so they
  // outlive the subscriptions.
  const Subscription back = signals.ListenForBack([&] { ++backs; });
  const Subscription lostFocus = signals.focusLost.Subscribe([&] { ++lost; });
  const Subscription gainedFocus = signals.focusGained.Subscribe([&] { ++gained; });

  auto focus = [](Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    return event;
  };
  SDL_Event escape = KeyDown(SDLK_ESCAPE);
  SDL_Event repeat = KeyDown(SDLK_ESCAPE);
  repeat.key.repeat = 1;
  SDL_Event lose = focus(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event gain = focus(SDL_WINDOWEVENT_FOCUS_GAINED);

  // Without signals to raise, the window drops them.
  SDL_PushEvent(&escape);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_EQ(backs, 0);

  window->signals(&signals);
  // All four events go through a single pump. The Escape dropped earlier is not replayed once
  // signals are set, so backs ends at 1.
  for (SDL_Event* e : {&escape, &repeat, &lose, &gain}) SDL_PushEvent(e);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_EQ(backs, 1);  // a held key's repeats are not more presses
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(gained, 1);
}

TEST(Window, TheGameCannotBeShrunkBelowItsSmallestSize) {
  WindowOptions options;
  options.width = 400;
  options.height = 360;
  options.minWidth = 320;
  options.minHeight = 320;
  options.vsync = false;
  std::string error;
  auto window = Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  // Both axes are below the minimum and each is raised separately, giving 320 by 320. The larger
  // size asked for next passes unchanged, so the minimum does not act as a fixed size.
  window->Resize(200, 100);
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 320);
  window->Resize(720, 1560);
  EXPECT_EQ(window->width(), 720);
  EXPECT_EQ(window->height(), 1560);
}

TEST(Window, SwapModeNames) {
  EXPECT_EQ(EnumName(SwapMode::Immediate), "Immediate");
  EXPECT_EQ(EnumName(SwapMode::Vsync), "Vsync");
  EXPECT_EQ(EnumName(SwapMode::AdaptiveVsync), "AdaptiveVsync");
}

}  // namespace
}  // namespace engine
