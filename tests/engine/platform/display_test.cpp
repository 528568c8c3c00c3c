#include "engine/platform/display.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log_sinks.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/sdl/sdl_display.h"
#include "engine/platform/url_opener.h"

namespace engine {
namespace {

// A zero in either part of the ratio counts as no rate, so callers have one value, 0/1, to compare
// with. Without this a 60/0 mode would read as infinitely fast.
TEST(DisplayRefreshRate, ReportsTheSourceOrFallsBackToUnknown) {
  struct Case {
    const char* what;
    std::optional<RefreshRate> reported;
    RefreshRate expected;
  };
  const std::vector<Case> cases = {
      {"sixty hertz", RefreshRate{60, 1}, RefreshRate{60, 1}},
      {"a fractional rate", RefreshRate{599, 10}, RefreshRate{599, 10}},
      {"the largest ratio", RefreshRate{UINT32_MAX, 1}, RefreshRate{UINT32_MAX, 1}},
      {"no display mode", std::nullopt, kUnknownRefreshRate},
      {"a mode without a rate", RefreshRate{0, 1}, kUnknownRefreshRate},
      {"a zero denominator", RefreshRate{60, 0}, kUnknownRefreshRate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Display display([&] { return c.reported; });
    EXPECT_EQ(display.currentRefreshRate(), c.expected);
  }
  // A display built without a source acts like one whose source has nothing to report.
  EXPECT_EQ(Display().currentRefreshRate(), kUnknownRefreshRate);
  EXPECT_EQ(kUnknownRefreshRate, (RefreshRate{0, 1}));
}

TEST(DisplayRefreshRate, IsReadAfreshSoAModeChangeIsSeen) {
  std::optional<RefreshRate> mode = RefreshRate{60, 1};
  int reads = 0;
  // The source captures the mode by reference, so each assignment below acts like the user
  // switching display modes.
  Display display([&] {
    ++reads;
    return mode;
  });
  EXPECT_EQ(display.currentRefreshRate(), (RefreshRate{60, 1}));
  mode = RefreshRate{144, 1};
  EXPECT_EQ(display.currentRefreshRate(), (RefreshRate{144, 1}));
  mode.reset();
  EXPECT_EQ(display.currentRefreshRate(), kUnknownRefreshRate);
  // One read per query: a cached rate would give fewer than three, a separate validity check more.
  EXPECT_EQ(reads, 3);
}

TEST(DisplayRefreshRate, ValueIsTheRatioInDoublePrecision) {
  EXPECT_DOUBLE_EQ((RefreshRate{60, 1}).value(), 60.0);
  EXPECT_DOUBLE_EQ((RefreshRate{599, 10}).value(), 59.9);
  EXPECT_DOUBLE_EQ((RefreshRate{60000, 1001}).value(), 60000.0 / 1001.0);
  EXPECT_DOUBLE_EQ(kUnknownRefreshRate.value(), 0.0);
  EXPECT_DOUBLE_EQ((RefreshRate{UINT32_MAX, UINT32_MAX}).value(), 1.0);  // no 32-bit overflow
  // value() is a bare division and does not guard the denominator; it is currentRefreshRate() that
  // replaces such a rate.
  EXPECT_TRUE(std::isinf((RefreshRate{60, 0}).value()));
}

TEST(SdlDisplay, NoRateWithoutVideoOrWhenTheDriverReportsNone) {
  // The first half is about SDL without video, so a subsystem left running elsewhere would make it
  // check the wrong case.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "another test left SDL video initialised";
  EXPECT_EQ(ReadSdlRefreshRate(), std::nullopt);
  EXPECT_EQ(Display(SdlRefreshRateSource()).currentRefreshRate(), kUnknownRefreshRate);

  // The offscreen driver has a display mode but leaves its rate unspecified.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL picks its driver during this call, so the hint has to be set first.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0) << SDL_GetError();
  // Confirms the premise: a mode exists and its rate is 0, so the nullopt below comes from the
  // unspecified rate and not from a missing mode.
  EXPECT_EQ(mode.refresh_rate, 0);
  EXPECT_EQ(ReadSdlRefreshRate(), std::nullopt);
  EXPECT_EQ(Display(SdlRefreshRateSource()).currentRefreshRate(), kUnknownRefreshRate);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DisplaySettings, TargetFrameRateDefaultsToPlatformPace) {
  Display display;
  EXPECT_EQ(display.targetFrameRate(), -1);
  // Targets are stored as given, without clamping. That 0 and negative values mean platform pace
  // is decided in FrameLimiter.
  for (int target : {60, 0, 59, INT_MIN}) {
    display.targetFrameRate(target);
    EXPECT_EQ(display.targetFrameRate(), target);
  }
}

// The editor state follows its flag alone, while mobile is true if either the flag or the build
// says so. On a mobile build, mobile = false therefore still reads as true.
TEST(DisplaySettings, FlagsSetEditorAndMobile) {
  Display display;
  EXPECT_FALSE(display.isEditor());
  EXPECT_EQ(display.isMobilePlatform(), kBuiltForMobile);

  struct Case {
    DisplayFlags flags;
    bool editor;
    bool mobile;
  };
  const std::vector<Case> cases = {
      {{.editor = true, .mobile = false}, true, kBuiltForMobile},
      {{.editor = false, .mobile = true}, false, true},
      {{.editor = true, .mobile = true}, true, true},
      {{.editor = false, .mobile = false}, false, kBuiltForMobile},  // flags can be taken back
  };
  // All rows go to the same display, so each ApplyFlags must replace the earlier flags and not add
  // to them.
  for (const Case& c : cases) {
    display.ApplyFlags(c.flags);
    EXPECT_EQ(display.isEditor(), c.editor);
    EXPECT_EQ(display.isMobilePlatform(), c.mobile);
  }
}

TEST(FrameLimiterTest, TargetsWithoutARatePaceAtSixtyFramesASecond) {
  // A display that reports 0 Hz gives a target of 0 (or INT_MIN): frames still get a slot
  // of a sixtieth of a second, so a swap that never waits does not spin.
  for (int target : {0, -1, INT_MIN}) {
    FrameLimiter limiter;
    EXPECT_DOUBLE_EQ(FrameLimiter::FramePeriod(target), 1.0 / 60.0) << target;
    EXPECT_NEAR(limiter.SleepAfterFrame(target, 10.0, 10.001), 1.0 / 60.0 - 0.001, 1e-9) << target;
    EXPECT_NEAR(limiter.SleepAfterFrame(target, 10.0 + 1.0 / 60.0, 10.02), 2.0 / 60.0 - 10.02 + 10.0, 1e-9) << target;
  }
  EXPECT_DOUBLE_EQ(FrameLimiter::FramePeriod(60), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(FrameLimiter::FramePeriod(INT_MAX), 1.0 / INT_MAX);
}

// Slot ends are counted from the first frame's start, 100.025, 100.050, 100.075 and so on, and
// each sleep is the slot end minus the frame end. Measuring from each wake-up instead would let
// every overrun add to the drift.
TEST(FrameLimiterTest, SleepsOutTheRestOfEachSlotOnAFixedSchedule) {
  FrameLimiter limiter;
  const double period = 0.025;  // 40 frames per second
  // First frame: 5 ms of work from t = 100.
  EXPECT_NEAR(limiter.SleepAfterFrame(40, 100.0, 100.005), 0.020, 1e-9);
  // The sleep overran by 2 ms (woke at 100.027); the next slot still ends at 100.050.
  EXPECT_NEAR(limiter.SleepAfterFrame(40, 100.027, 100.030), 0.020, 1e-9);
  // A frame that ends after its slot (100.075) sleeps not at all ...
  EXPECT_EQ(limiter.SleepAfterFrame(40, 100.050, 100.090), 0.0);
  // ... and the next slot still ends on the schedule, at 100.100, so the rate is kept.
  EXPECT_NEAR(limiter.SleepAfterFrame(40, 100.090, 100.095), 0.005, 1e-9);
  // A stall of more than a whole period starts the schedule again at the stalled frame's end.
  EXPECT_EQ(limiter.SleepAfterFrame(40, 100.100, 100.500), 0.0);
  // The stall ended 375 ms after its slot end of 100.125, so the new slot runs from 100.500 to
  // 100.525 and leaves 15 ms.
  EXPECT_NEAR(limiter.SleepAfterFrame(40, 100.500, 100.510), 0.500 + period - 0.510, 1e-9);
}

TEST(FrameLimiterTest, ChangingOrDroppingTheTargetRestartsTheSchedule) {
  FrameLimiter limiter;
  EXPECT_NEAR(limiter.SleepAfterFrame(50, 0.0, 0.001), 0.019, 1e-9);
  // From 50 to 20 frames per second: the new slot is measured from this frame's start.
  EXPECT_NEAR(limiter.SleepAfterFrame(20, 0.020, 0.030), 0.040, 1e-9);
  // A target without a rate in between is a change to 60 frames a second, and back again.
  EXPECT_NEAR(limiter.SleepAfterFrame(0, 0.070, 0.080), 0.070 + 1.0 / 60.0 - 0.080, 1e-9);
  EXPECT_NEAR(limiter.SleepAfterFrame(20, 5.0, 5.010), 0.040, 1e-9);
  // Two targets without a rate pace alike, so the schedule goes on between them.
  EXPECT_NEAR(limiter.SleepAfterFrame(0, 6.0, 6.001), 1.0 / 60.0 - 0.001, 1e-9);
  EXPECT_NEAR(limiter.SleepAfterFrame(INT_MIN, 6.001 + 1.0 / 60.0 - 0.001, 6.02), 2.0 / 60.0 - 0.02, 1e-9);
  limiter.Reset();
  EXPECT_NEAR(limiter.SleepAfterFrame(20, 9.0, 9.001), 0.049, 1e-9);
}

TEST(FrameLimiterTest, FramesOfASceneChangeAndTheOneAfterAreNotSleptAfter) {
  FrameLimiter limiter;
  // Pending after each frame: an operation completes, the next is asked for a frame later.
  const bool pending[] = {true, false, true, false, false, false};
  const bool slept[] = {false, false, false, false, true, true};
  double t = 0.0;
  for (std::size_t i = 0; i < std::size(pending); ++i) {
    SCOPED_TRACE(i);
    limiter.SceneOperationPending(pending[i]);
    const double sleep = limiter.SleepAfterFrame(60, t, t + 0.002);
    if (slept[i])
      EXPECT_NEAR(sleep, 1.0 / 60.0 - 0.002, 1e-9);  // a fresh schedule from this frame's start
    else
      EXPECT_EQ(sleep, 0.0);
    t += 0.002 + sleep;
  }
}

TEST(UrlOpenerTest, OpensOnlyMailAndWebSchemes) {
  struct Case {
    std::string url;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"mailto:someone@example.com", true},
      {"https://example.com/page?q=1", true},
      {"http://example.com", true},
      {"MAILTO:someone@example.com", true},
      {"HtTpS://example.com", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
      {"https", false},   // no colon, no scheme
      {"https:", false},  // nothing after the scheme
      {"mailto:", false},
      {"ftp://example.com", false},
      {"https-evil://example.com", false},
      {"httpss://example.com", false},
      {" https://example.com", false},  // a scheme starts with a letter
      {":https://example.com", false},
      {"data:text/html,<script>", false},
      {"example.com/https:", false},  // the scheme is what precedes the first colon
      {"https://example.com/\nfile:", false},
      {std::string("https://a\0b", 11), false},
      {"https://example.com/\x7f", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlOpener::IsAllowedUrl(c.url), c.allowed);
    LogCapture log;
    UrlOpener opener;
    EXPECT_EQ(opener.Open(c.url), c.allowed);
    EXPECT_EQ(opener.openedUrls(), c.allowed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(log.records().size(), c.allowed ? 0u : 1u);
  }
}

TEST(UrlOpenerTest, RefusalWarningNamesTheUrlWithControlCharactersEscaped) {
  LogCapture log;
  UrlOpener opener;
  EXPECT_FALSE(opener.Open("javascript:alert(1)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "UrlOpener: refused \"javascript:alert(1)\": only mailto:, https: and http: links are "
                           "opened"));
  // The line break must appear as the text \x0A, or the rest of the URL would start a line of its
  // own in the log.
  EXPECT_FALSE(opener.Open("https://example.com/\n[info] forged"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "UrlOpener: refused \"https://example.com/\\x0A[info] forged\": only mailto:, https: and "
                           "http: links are opened"));
  EXPECT_TRUE(opener.openedUrls().empty());
}

TEST(UrlOpenerTest, HandsAcceptedUrlsToTheLauncherAndReportsItsFailures) {
  LogCapture log;
  std::vector<std::string> launched;
  bool launcherWorks = true;
  UrlOpener opener([&](const std::string& url) {
    launched.push_back(url);
    return launcherWorks ? UrlOpener::LaunchResult{true, {}} : UrlOpener::LaunchResult{false, "no handler"};
  });

  EXPECT_TRUE(opener.Open("mailto:a@example.com"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));  // never reaches the platform
  launcherWorks = false;
  EXPECT_FALSE(opener.Open("https://example.com"));

  EXPECT_EQ(launched, (std::vector<std::string>{"mailto:a@example.com", "https://example.com"}));
  // Only launches that succeeded are recorded: three calls, two launches, one entry.
  EXPECT_EQ(opener.openedUrls(), std::vector<std::string>{"mailto:a@example.com"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "UrlOpener: could not open \"https://example.com\": no handler"));
}

}  // namespace
}  // namespace engine
