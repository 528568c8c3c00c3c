#include "game/bot/BotSkill.h"

namespace Bot {

std::string_view SkillName(Skill skill) { return skill == Skill::Sloppy ? "sloppy" : "careful"; }

std::optional<Skill> ParseSkill(std::string_view name) {
  for (Skill skill : {Skill::Careful, Skill::Sloppy})
    if (SkillName(skill) == name) return skill;
  return std::nullopt;
}

SkillSettings SettingsFor(Skill skill) {
  SkillSettings s;
  if (skill == Skill::Careful) return s;
  s.reaction = {0.35f, 0.7f};
  s.readingTime = {0.8f, 1.5f};
  s.aimNoise = 9.0f;
  s.tapHold = {0.05f, 0.16f};
  // Cuts are flicks, as the tutorial asks ("Swipe fast"): a slow drag does not cut.
  s.cutDuration = {0.11f, 0.18f};
  s.cutRunUp = {0.9f, 1.6f};
  s.cutFollowThrough = {0.5f, 1.4f};
  s.loopDuration = {0.6f, 1.2f};
  s.loopRadius = {60.0f, 110.0f};
  // Some loops stop short of their start: read (or not) as unclosed circles.
  s.loopSweep = {320.0f, 400.0f};
  s.loopAspect = {0.85f, 1.3f};
  s.loopWobble = 0.08f;
  s.wrongGestureChance = 0.1f;
  return s;
}

}  // namespace Bot
