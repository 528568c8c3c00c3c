#pragma once
// The statistics of one kind of enemy, shared by every enemy template of that
// kind. A record left at its defaults makes an enemy of scale 0 that never
// moves, dies at the first matching hit and scores nothing.

#include <string>

struct EnemyStats {
  int scoreValue = 0;
  float size = 0.0f;
  // A label for designers; the game never reads it.
  std::string name;
  float speed = 0.0f;
  // Matching hits survived, plus one: 1 or less dies at the first.
  int health = 0;

  template <class V>
  void Fields(V& v) {
    v("scoreValue", scoreValue);
    v("size", size);
    v("name", name);
    v("speed", speed);
    v("health", health);
  }
};
