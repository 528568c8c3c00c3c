/*
 * Holds one flat set of shared asset pointers, lists and colours for the cat code, and describes
 * them by name to a visitor. Members start null, empty or at a built-in colour, and a visitor
 * passed to Fields can then write them in place. Readers get the registry as a pointer to const
 * from Instance and take public members directly, or go through the index-checked lookups for the
 * shape, zone and thought-bubble lists. An asset pointer may still be null when a reader meets it,
 * so check it before use.
 */
#pragma once
// The creature kit's one registry of shared assets: colours, coat pattern and
// zone textures, icons, materials, thought-bubble images, particle effects
// and object templates. It is a content record, records/Interface.json, found
// at run time by its resource name "Interface" (see Instance). Apart from
// loading itself it only offers three lookups that check their index.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/Cat/Scripts/Models/CatEnums.h"

namespace engine {
// Forward declarations are enough because the members are only pointers or vectors of pointers.
// Code that looks inside an asset has to include that asset's own header. Sprite is declared as a
// struct here and in the neighbouring headers, so keep the keyword the same everywhere.
class Material;
struct Sprite;
class Template;
class Texture;
}  // namespace engine

// The asset pointers are raw and the class declares no destructor, so destroying a registry frees
// none of the assets. Copying one copies the addresses, and both copies then refer to the same
// assets, which must outlive them.
class Interface {
public:
  // The resource name the registry is found by.
  static constexpr std::string_view kResourceName = "Interface";

  // The registry of the running world's content, looked up by its resource
  // name on every access (the content owns it for the run, so two accesses
  // give the same registry); null when the content has no such record.
  static const Interface* Instance();
  // Client code may set it; nothing here reads it.
  static inline const engine::Sprite* customSprite = nullptr;

  // The element at the shape's index, or null with the error
  // "GetTextureShape out of range SHAPE".
  const engine::Texture* GetShapeTexture(CAT_SHAPE shape) const;
  // The same on zoneTextureList ("GetTextureZone out of range ZONE").
  const engine::Texture* GetZoneTexture(CAT_ZONE zone) const;
  // The same on bulleList, the miss logged as information ("GetBulle BULLE").
  const engine::Sprite* GetBulle(SPRITE_BULLE bulle) const;

  // Unlike the pointers, the three colours have usable values from construction. They stay in
  // force unless a visitor overwrites them through Fields.
  engine::Color colorRed{1.0f, 0.52f, 0.47f, 1.0f};
  engine::Color colorBack{0.12f, 0.34f, 0.5f, 0.4f};
  engine::Color colorCyan{0.0f, 0.84f, 0.86f, 1.0f};

  // Indexed by CAT_SHAPE.
  std::vector<const engine::Texture*> shapeTextureList;
  // This list has no lookup in the class, so a reader indexing it must check the size first. With
  // four entries the valid indexes are 0 to 3, and operator[] with 4 is undefined behaviour.
  std::vector<const engine::Sprite*> shapeIconList;
  // Indexed by CAT_ZONE.
  std::vector<const engine::Texture*> zoneTextureList;
  // A separate list from shapeTextureList with the same element type, so the compiler cannot tell
  // if the two are mixed up. GetShapeTexture does not cover this one.
  std::vector<const engine::Texture*> ShapeList;

  // Pointer to const, like the other materials here: code that wants to change a material's
  // settings must work on its own copy, since every reader of the registry sees this one.
  const engine::Material* spriteMaterial = nullptr;

  const engine::Sprite* diamondIcon = nullptr;
  const engine::Sprite* goldIcon = nullptr;
  const engine::Sprite* money1Icon = nullptr;
  const engine::Sprite* money2Icon = nullptr;
  const engine::Sprite* money3Icon = nullptr;
  const engine::Sprite* money4Icon = nullptr;
  const engine::Sprite* hutchIcon = nullptr;
  const engine::Sprite* carrotIcon = nullptr;
  const engine::Sprite* speedUpIcon = nullptr;
  const engine::Sprite* noMosaicIcon = nullptr;

  // Materials and icons are mixed in this group, but their pointer types differ, so assigning one
  // kind to the other fails to compile.
  const engine::Material* carrotMaterial = nullptr;
  const engine::Sprite* candyIcon = nullptr;
  const engine::Sprite* couponIcon = nullptr;
  const engine::Sprite* couponLegendaireIcon = nullptr;
  const engine::Material* mushroomMaterial = nullptr;
  const engine::Material* candyMaterial = nullptr;
  const engine::Material* couponMaterial = nullptr;

  // A cat's icon.
  const engine::Sprite* rabbitIcon = nullptr;
  const engine::Sprite* giftIcon = nullptr;
  // The base of the 3D coat material.
  const engine::Material* rabbitMaterial = nullptr;
  // The base of the flat coat material.
  const engine::Material* rabbit2DMaterial = nullptr;
  const engine::Material* earMaterial = nullptr;
  const engine::Material* transparentMaterial = nullptr;

  // The one consumable icon that is public; the others sit in the private section and can't be
  // read from outside.
  const engine::Sprite* consumableIconBasket = nullptr;
  const engine::Sprite* noneSprite = nullptr;
  const engine::Material* voidMat = nullptr;

  // A list despite its singular name. It starts empty, so test its size before taking an element.
  std::vector<const engine::Sprite*> permanentIcon;

  // These point at shared templates, not at running effects. The pointers are to const, so a
  // caller cannot alter a template for later users through them.
  const engine::Template* psHeal = nullptr;
  const engine::Template* psHoly = nullptr;
  const engine::Template* psShiny = nullptr;
  const engine::Template* psCoin = nullptr;
  const engine::Template* psHeartExpose = nullptr;
  const engine::Template* psHeartEmit = nullptr;
  const engine::Template* psSleeping = nullptr;
  const engine::Template* psExplode = nullptr;
  const engine::Template* psReadyForSex = nullptr;
  const engine::Template* psZombieDirt = nullptr;
  const engine::Template* psSickEffect = nullptr;
  const engine::Template* psShitSmoke = nullptr;
  const engine::Template* psVomit = nullptr;
  const engine::Template* psBloodGrowing = nullptr;
  const engine::Template* psSmoke = nullptr;
  const engine::Template* psCarrotSlpatWide = nullptr;
  const engine::Template* psWash = nullptr;
  const engine::Template* psMagicCharge = nullptr;
  const engine::Template* psNukeColored = nullptr;
  const engine::Template* psConfettiBlast = nullptr;
  const engine::Template* psConfettiBlastBlue = nullptr;
  const engine::Template* psSmokeExplosionWhite = nullptr;
  const engine::Template* psCartoonyBodySlam = nullptr;
  const engine::Template* psMagicMissilesSoftBlue = nullptr;
  const engine::Template* psCandyWin = nullptr;
  const engine::Template* psCandyLose = nullptr;
  const engine::Template* psNovaLightningBlue = nullptr;
  const engine::Template* psHitFox = nullptr;

  const engine::Template* shitPrefab = nullptr;
  const engine::Template* coinPrefab = nullptr;
  // A cat's object, with its CatModel.
  const engine::Template* catPrefab = nullptr;
  const engine::Template* wings = nullptr;
  const engine::Template* torus = nullptr;

  // Empty until filled, and without a checked lookup, so the caller has to guard the index.
  std::vector<const engine::Sprite*> sexPositions;
  const engine::Template* king = nullptr;
  const engine::Template* star = nullptr;
  const engine::Template* vortex = nullptr;

  // Calls v once per non-static data member, private ones included, with the member's name and a
  // reference to it. The visitor must accept colours, pointers to sprites, materials and
  // templates, and vectors of sprite and texture pointers. The function is not const, so it can't
  // be called through the pointer Instance returns. A new member needs its own line here or
  // visitors never see it, and renaming a key breaks the match with data stored under the old
  // name. The static customSprite is not visited.
  template <class V>
  void Fields(V& v) {
    v("colorRed", colorRed);
    v("colorBack", colorBack);
    v("colorCyan", colorCyan);
    v("shapeTextureList", shapeTextureList);
    v("shapeIconList", shapeIconList);
    v("zoneTextureList", zoneTextureList);
    v("ShapeList", ShapeList);
    v("spriteMaterial", spriteMaterial);
    v("diamondIcon", diamondIcon);
    v("goldIcon", goldIcon);
    v("money1Icon", money1Icon);
    v("money2Icon", money2Icon);
    v("money3Icon", money3Icon);
    v("money4Icon", money4Icon);
    v("hutchIcon", hutchIcon);
    v("carrotIcon", carrotIcon);
    v("speedUpIcon", speedUpIcon);
    v("noMosaicIcon", noMosaicIcon);
    v("carrotMaterial", carrotMaterial);
    v("candyIcon", candyIcon);
    v("couponIcon", couponIcon);
    v("couponLegendaireIcon", couponLegendaireIcon);
    v("mushroomMaterial", mushroomMaterial);
    v("candyMaterial", candyMaterial);
    v("couponMaterial", couponMaterial);
    v("rabbitIcon", rabbitIcon);
    v("giftIcon", giftIcon);
    v("rabbitMaterial", rabbitMaterial);
    v("rabbit2DMaterial", rabbit2DMaterial);
    v("earMaterial", earMaterial);
    v("transparentMaterial", transparentMaterial);
    // From here some members are private; the calls compile because Fields belongs to the class,
    // and the visitor needs no friendship, as it only receives references.
    v("consumableIconSoap", consumableIconSoap);
    v("consumableIconViagra", consumableIconViagra);
    v("consumableIconHeal", consumableIconHeal);
    v("consumableIconFood", consumableIconFood);
    v("consumableIconInverso", consumableIconInverso);
    v("consumableIconCoffee", consumableIconCoffee);
    v("consumableIconChilliPepper", consumableIconChilliPepper);
    v("consumableIconDrug", consumableIconDrug);
    v("consumableIconPoison", consumableIconPoison);
    v("consumableIconZombie", consumableIconZombie);
    v("consumableIconBasket", consumableIconBasket);
    v("noneSprite", noneSprite);
    v("voidMat", voidMat);
    v("setIconBed", setIconBed);
    v("setIconCarpet", setIconCarpet);
    v("setIconPlant", setIconPlant);
    v("setIconFrame", setIconFrame);
    v("setIconWall", setIconWall);
    v("setIconDresser", setIconDresser);
    v("setIconGround", setIconGround);
    v("setIconLamp", setIconLamp);
    v("spriteTomate", spriteTomate);
    v("spriteRose", spriteRose);
    v("spriteJaune", spriteJaune);
    v("spriteBleu", spriteBleu);
    v("spriteBlanc", spriteBlanc);
    v("spritePhoto", spritePhoto);
    v("spriteColor", spriteColor);
    v("permanentIcon", permanentIcon);
    // Element order matters here, because GetBulle picks by position. Dropping the element at
    // index 2 would make the one from index 3 answer for value 2, with no error logged.
    v("bulleList", bulleList);
    v("psHeal", psHeal);
    v("psHoly", psHoly);
    v("psShiny", psShiny);
    v("psCoin", psCoin);
    v("psHeartExpose", psHeartExpose);
    v("psHeartEmit", psHeartEmit);
    v("psSleeping", psSleeping);
    v("psExplode", psExplode);
    v("psReadyForSex", psReadyForSex);
    v("psZombieDirt", psZombieDirt);
    v("psSickEffect", psSickEffect);
    v("psShitSmoke", psShitSmoke);
    v("psVomit", psVomit);
    v("psBloodGrowing", psBloodGrowing);
    v("psSmoke", psSmoke);
    v("psCarrotSlpatWide", psCarrotSlpatWide);
    v("psWash", psWash);
    v("psMagicCharge", psMagicCharge);
    v("psNukeColored", psNukeColored);
    v("psConfettiBlast", psConfettiBlast);
    v("psConfettiBlastBlue", psConfettiBlastBlue);
    v("psSmokeExplosionWhite", psSmokeExplosionWhite);
    v("psCartoonyBodySlam", psCartoonyBodySlam);
    v("psMagicMissilesSoftBlue", psMagicMissilesSoftBlue);
    v("psCandyWin", psCandyWin);
    v("psCandyLose", psCandyLose);
    v("psNovaLightningBlue", psNovaLightningBlue);
    v("psHitFox", psHitFox);
    v("shitPrefab", shitPrefab);
    v("coinPrefab", coinPrefab);
    v("catPrefab", catPrefab);
    v("wings", wings);
    v("torus", torus);
    v("sexPositions", sexPositions);
    v("king", king);
    v("star", star);
    v("vortex", vortex);
  }

private:
  // No accessor is declared for these icons, so outside code reaches them only by passing a
  // visitor to Fields on a non-const registry.
  const engine::Sprite* consumableIconSoap = nullptr;
  const engine::Sprite* consumableIconViagra = nullptr;
  const engine::Sprite* consumableIconHeal = nullptr;
  const engine::Sprite* consumableIconFood = nullptr;
  const engine::Sprite* consumableIconInverso = nullptr;
  const engine::Sprite* consumableIconCoffee = nullptr;
  const engine::Sprite* consumableIconChilliPepper = nullptr;
  const engine::Sprite* consumableIconDrug = nullptr;
  const engine::Sprite* consumableIconPoison = nullptr;
  const engine::Sprite* consumableIconZombie = nullptr;

  // One per decoration group.
  const engine::Sprite* setIconBed = nullptr;
  const engine::Sprite* setIconCarpet = nullptr;
  const engine::Sprite* setIconPlant = nullptr;
  const engine::Sprite* setIconFrame = nullptr;
  const engine::Sprite* setIconWall = nullptr;
  const engine::Sprite* setIconDresser = nullptr;
  const engine::Sprite* setIconGround = nullptr;
  const engine::Sprite* setIconLamp = nullptr;

  // Separate named members, not a list, so there is no index to check, only a possible null.
  const engine::Sprite* spriteTomate = nullptr;
  const engine::Sprite* spriteRose = nullptr;
  const engine::Sprite* spriteJaune = nullptr;
  const engine::Sprite* spriteBleu = nullptr;
  const engine::Sprite* spriteBlanc = nullptr;
  const engine::Sprite* spritePhoto = nullptr;
  const engine::Sprite* spriteColor = nullptr;

  // Indexed by SPRITE_BULLE.
  std::vector<const engine::Sprite*> bulleList;
};
