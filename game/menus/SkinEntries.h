#pragma once
// What the shop and the customisation panel share: entries made from a
// template into a content area laid out in rows of three, 200 units high,
// each showing a skin's preview, and destroyed when the panel closes.

#include <cstddef>

namespace engine {
class Image;
class SceneObject;
class Template;
class Texture;
}  // namespace engine

struct SkinScheme;

namespace Menu {

class SkinEntry;

inline constexpr int kSkinsPerRow = 3;
inline constexpr float kSkinRowHeight = 200.0f;

// An entry made from `entryTemplate` as the last child of `area`, its Button
// clicking through the scene's UIButtonAudio; null (with the error logged)
// when the template cannot be made.
engine::SceneObject* MakeSkinEntry(const engine::Template& entryTemplate, engine::SceneObject& area);

// Gives the entry its skin and shows it: on the preview Image the skin's icon
// (or, for a skin without one, `iconOfItsOwn` when given), untinted, or with
// no icon a plain area of its start colour; on the entry's child "Name", when
// it has one, the skin's name.
void ShowSkin(SkinEntry& entry, engine::Image& preview, const SkinScheme& skin,
              const engine::Texture* iconOfItsOwn = nullptr);

// Rows of three, 200 units each: the area's height, its width unchanged.
void FitSkinRows(engine::SceneObject& area, std::size_t entries);

// Destroys every child of the area.
void ClearSkinEntries(engine::SceneObject& area);

}  // namespace Menu
