#pragma once
// What the HUD says about kills: a "+N" that rises from each enemy killed
// (the points it scored) and, when one gesture killed several, a callout
// such as "x3!" over where they stood. It only shows: the score is the
// level controller's.
//
// Sits on a full-screen object of the play panel, ahead of the HUD so the
// HUD draws over it. Each label is an instance of a template (its Texts
// fade together) made under this object and removed when it is done; they
// move on scaled time, so a pause holds them, and they hide with the panel.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class Template;
}  // namespace engine

namespace Game {

class Enemy;

class KillFeedback : public engine::Component {
public:
  const engine::Template* scorePopup = nullptr;
  const engine::Template* callout = nullptr;
  // Seconds on screen, and how far it rises in that time (canvas units).
  float popupSeconds = 0.8f;
  float popupRise = 70.0f;
  float calloutSeconds = 1.1f;
  float calloutRise = 30.0f;
  // World units above the enemy's feet where its label starts.
  float lift = 1.3f;

  template <class V>
  void Fields(V& v) {
    v("scorePopup", scorePopup);
    v("callout", callout);
    v("popupSeconds", popupSeconds);
    v("popupRise", popupRise);
    v("calloutSeconds", calloutSeconds);
    v("calloutRise", calloutRise);
    v("lift", lift);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // "+25"; "x3!".
  static std::string ScoreText(int points);
  static std::string CalloutText(int kills);

  struct Label {
    engine::Ref<engine::SceneObject> object;
    std::string text;
    // Canvas units from the panel's bottom-left corner, where it started.
    engine::Vec2 start{0.0f};
    float elapsed = 0.0f;
    float seconds = 1.0f;
    float rise = 0.0f;
  };
  // The labels on screen, oldest first.
  const std::vector<Label>& labels() const { return _labels; }

private:
  void Add(const engine::Template* of, const std::string& text, engine::Vec3 where, float seconds, float rise);
  void Place(Label& label);

  engine::Subscription _killed;
  engine::Subscription _severalKilled;
  std::vector<Label> _labels;
};

}  // namespace Game
