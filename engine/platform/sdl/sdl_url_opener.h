#pragma once
// The launcher that opens URLs through SDL (the system's browser or mail program).

#include "engine/platform/url_opener.h"

namespace engine {

UrlOpener::Launcher SdlUrlLauncher();

}  // namespace engine
