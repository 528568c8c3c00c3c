#include "engine/platform/web/page.h"

#include <emscripten/emscripten.h>

namespace engine::web {

namespace {
// JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, web_page_say, (const char* what), {
  var name = UTF8ToString(what);
  if (Module["onGame"]) Module["onGame"](name);
});
// clang-format on
}  // namespace

void SayStarted() { web_page_say("started"); }
void SayFirstFrame() { web_page_say("first frame"); }
void SaySceneShown(const std::string& scene) { web_page_say(("scene " + scene).c_str()); }
void SayStopped() { web_page_say("stopped"); }

}  // namespace engine::web
