#pragma once
// How well the autoplayer plays. A skill is a set of human-like habits: how
// long it takes to react, how exactly it aims, how fast it draws, and how
// often its loops fall short of closing. "careful" plays the way a practised
// player does; "sloppy" the way a hurried beginner does, so that a level's
// balance can be judged against both.

#include <optional>
#include <string>
#include <string_view>

namespace Bot {

enum class Skill { Careful, Sloppy };

// "careful" or "sloppy".
std::string_view SkillName(Skill skill);
std::optional<Skill> ParseSkill(std::string_view name);

// Ranges are drawn uniformly, both ends included.
struct Range {
  float min = 0.0f;
  float max = 0.0f;
};

struct SkillSettings {
  // Seconds from the end of one stroke to the start of the next.
  Range reaction{0.2f, 0.35f};
  // Seconds between a control showing and the press on it.
  Range readingTime{0.4f, 0.8f};
  // Standard deviation of the aim, in pixels of a 1280 x 720 screen.
  float aimNoise = 3.0f;
  // Seconds a tap holds the pointer down.
  Range tapHold{0.06f, 0.12f};
  // Seconds a cut takes, and how far it runs on the ground before and after
  // the enemy (world units).
  Range cutDuration{0.08f, 0.14f};
  Range cutRunUp{1.2f, 1.6f};
  Range cutFollowThrough{0.8f, 1.4f};
  // Seconds a loop takes; its radius in pixels of a 1280 x 720 screen;
  // how far round it goes, in degrees (past 360 it crosses itself).
  Range loopDuration{0.55f, 0.8f};
  Range loopRadius{70.0f, 95.0f};
  Range loopSweep{385.0f, 420.0f};
  // Width over height of a loop.
  Range loopAspect{1.0f, 1.15f};
  // Radius wobble of a loop, as a fraction of its radius.
  float loopWobble = 0.04f;
  // Chance that a stroke is made with a gesture the enemy does not require.
  float wrongGestureChance = 0.0f;
};

SkillSettings SettingsFor(Skill skill);

}  // namespace Bot
