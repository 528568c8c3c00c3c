/*
 * Reads the refresh rate anew from the source at each call, treating unusable rates as unknown,
 * and stores the command-line flags.
 */
#include "engine/platform/display.h"

namespace engine {

RefreshRate Display::currentRefreshRate() const {
  if (!source_) return kUnknownRefreshRate;
  const std::optional<RefreshRate> rate = source_();
  if (!rate || rate->numerator == 0 || rate->denominator == 0) return kUnknownRefreshRate;
  return *rate;
}

void Display::ApplyFlags(const DisplayFlags& flags) {
  editor_ = flags.editor;
  mobile_ = kBuiltForMobile || flags.mobile;
}

}  // namespace engine
