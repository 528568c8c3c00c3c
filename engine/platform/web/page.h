#pragma once
// What the game tells the page it runs in (web/shell.js listens).

#include <string>

namespace engine::web {

// The first frame is about to be drawn: the page takes its loading text away.
void SayStarted();
// The first frame is on the page (the log says so, for the start's benchmark).
void SayFirstFrame();
// A frame with another active scene is on the page (the log says so too).
void SaySceneShown(const std::string& scene);
// The run has stopped (the bot finished, or a frame count ran out).
void SayStopped();

}  // namespace engine::web
