#pragma once
// What the game may ask of the display and the platform it runs on: the refresh rate, the
// frame rate it wants, and whether it runs in development mode or on a phone. The app makes
// one, fills it from its flags and registers it as a world service.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

struct RefreshRate {
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;

  // In double precision, as the division gives it: a zero denominator gives infinity (or NaN
  // for 0/0), which callers that truncate to an integer must expect.
  double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }

  friend bool operator==(const RefreshRate&, const RefreshRate&) = default;
};

// What a platform that reports no refresh rate reads as: 0/1, a rate of 0. Used as a target
// frame rate it leaves the pace to the run loop, which then keeps 60 frames a second
// (FrameLimiter): a swap that waits for the display paces no faster than that anyway, and
// one that never waits (offscreen, some drivers) would otherwise spin.
inline constexpr RefreshRate kUnknownRefreshRate{0, 1};

// Phones and tablets, known when the program is built.
#if defined(__ANDROID__)
inline constexpr bool kBuiltForMobile = true;
#elif defined(__APPLE__)
inline constexpr bool kBuiltForMobile = TARGET_OS_IPHONE != 0;
#else
inline constexpr bool kBuiltForMobile = false;
#endif

// The flags of the command line that the display reports.
struct DisplayFlags {
  bool editor = false;  // --editor: development mode
  bool mobile = false;  // --mobile: behave as on a phone
};

class Display {
public:
  // Asked at every read, so a changed display mode is seen; nullopt when the platform has
  // no rate to give.
  using RefreshRateSource = std::function<std::optional<RefreshRate>()>;

  // Without a source (headless runs) the refresh rate is kUnknownRefreshRate.
  explicit Display(RefreshRateSource source = {}) : source_(std::move(source)) {}

  // The current refresh rate, or kUnknownRefreshRate when none is reported (no source, no
  // display mode, or a mode without a rate, including a zero denominator).
  RefreshRate currentRefreshRate() const;

  // Frames per second the game wants; 0 or below: no rate of its own (paced at 60). Default -1.
  int targetFrameRate() const { return targetFrameRate_; }
  void targetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  bool isEditor() const { return editor_; }
  bool isMobilePlatform() const { return mobile_; }
  // A build for phones always counts as mobile; --mobile makes any other build count too.
  void ApplyFlags(const DisplayFlags& flags);

private:
  RefreshRateSource source_;
  int targetFrameRate_ = -1;
  bool editor_ = false;
  bool mobile_ = kBuiltForMobile;
};

}  // namespace engine
