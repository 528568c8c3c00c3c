#pragma once
// A level described in portable terms, as a plain value that serialises by
// field name. The game itself never makes or reads one.

#include <string>
#include <vector>

namespace Scriptables {

struct LevelData {
  int level = 0;
  // Names of the level's enemy kinds.
  std::vector<std::string> monsters;
  // Seconds.
  float duration = 0.0f;
  // Score thresholds of the stars.
  std::vector<int> stars;
  std::string note;
  int displayTuto = 0;

  template <class V>
  void Fields(V& v) {
    v("level", level);
    v("monsters", monsters);
    v("duration", duration);
    v("stars", stars);
    v("note", note);
    v("displayTuto", displayTuto);
  }

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace Scriptables
