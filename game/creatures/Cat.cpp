/*
 * Creates cats and turns colour values into display colours. A new cat draws its identity and then
 * its place from the current random generator. The GetColor overloads for body, eyes and nose all
 * go through one bounds-checked palette lookup, while the overload taking text searches the colour
 * names instead.
 */
#include "game/creatures/Cat.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/colour_kit/QBColor.h"

namespace {

// The enumeration value is the index, so the entries must stay in the order of CAT_COLOR:
// GOLDEN_PEACH is 2 and gives "#D9A767".
constexpr std::array<const char*, 20> kBodyPalette{
    "#FFFFFF", "#5D6A72", "#D9A767", "#FFEFBA", "#9F3F14", "#D1DEDF", "#FF994B", "#3E4258", "#65DBE2", "#FFB4CF",
    "#FFFA76", "#00BAFF", "#E43037", "#2A962B", "#134F9F", "#FA6FF5", "#AFC752", "#27194E", "#998221", "#000000"};
constexpr std::array<const char*, 8> kTruffePalette{"#EA83B4", "#C0687F", "#E6726C", "#F27358",
                                                    "#CB7969", "#855146", "#634C52", "#242121"};
constexpr std::array<const char*, 6> kEyesPalette{"#D1CB74", "#E5C167", "#C98151", "#739ABD", "#789757", "#92DCE5"};

template <std::size_t N, class E>
engine::Color FromPalette(const std::array<const char*, N>& palette, E value) {
  const int index = static_cast<int>(value);
  // COUNT and INVALID land here too: an eye colour of 6 or 1000 is outside the six entries and
  // gives white.
  if (index < 0 || index >= static_cast<int>(N)) return engine::Color(1.0f);
  return QBColor::HexToColor(palette[static_cast<std::size_t>(index)]);
}

}  // namespace

Cat::Cat(const ::Apparence& apparence, double age) : Item(Placement::Cat), Apparence(apparence) {
  (void)age;
  auto& rng = engine::CurrentRandom();
  _id = rng.Guid().substr(0, 16);
  // Changing the order of these draws gives different cats from the same random sequence.
  const float x = rng.Range(0.2f, 0.8f);
  const float y = rng.Range(0.1f, 0.9f);
  position = {x, y};
}

std::shared_ptr<Cat> Cat::CreateNewLegendary(CAT_COLOR legendaryType, double age) {
  if (static_cast<int>(legendaryType) <= static_cast<int>(CAT_COLOR::COUNT)) {
    engine::Log::Error("legendaryType out of bound " + KitName(legendaryType));
    return nullptr;
  }
  return std::make_shared<Cat>(::Apparence(legendaryType), age);
}

engine::Color Cat::GetColor(CAT_COLOR color) { return FromPalette(kBodyPalette, color); }
engine::Color Cat::GetColor(CAT_EYES_COLOR color) { return FromPalette(kEyesPalette, color); }
engine::Color Cat::GetColor(CAT_TRUFFE_COLOR color) { return FromPalette(kTruffePalette, color); }

CAT_COLOR Cat::GetColor(std::string_view name) {
  // The loop stops before COUNT, so the texts "COUNT" and "INVALID" match nothing and give
  // INVALID.
  for (int i = 0; i < static_cast<int>(CAT_COLOR::COUNT); ++i) {
    const auto c = KitEnum<CAT_COLOR>(i);
    if (engine::EnumName(c) == name) return c;
  }
  return CAT_COLOR::INVALID;
}
