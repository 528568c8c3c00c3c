#include "game/progress/PlayerStatsManager.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/platform/key_value_store.h"
#include "game/progress/SaveFailureNotice.h"

namespace Global {

namespace {

constexpr std::string_view kStarsKey = "Stars";
constexpr std::string_view kCurrentSkinKey = "CurrentSkin";
constexpr std::string_view kOwnedSkinsKey = "OwnedSkins";
constexpr std::string_view kDefaultSkinName = "Default";

std::string LevelStarsKey(std::size_t levelIndex) { return fmt::format("LevelStarsCollected_{}", levelIndex); }
std::string LevelBestScoreKey(std::size_t levelIndex) { return fmt::format("LevelBestScore_{}", levelIndex); }

// Keeps empty pieces: "" is one empty name, "a,,b" three names.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      names.push_back(text.substr(start));
      return names;
    }
    names.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// Only "1" is an earned star; missing characters are not; past the third is ignored.
PlayerStatsManager::StarFlags ParseStarFlags(const std::string& text) {
  PlayerStatsManager::StarFlags flags{};
  for (std::size_t k = 0; k < flags.size(); ++k) flags[k] = text.size() > k && text[k] == '1';
  return flags;
}

std::string FormatStarFlags(const PlayerStatsManager::StarFlags& flags) {
  std::string text;
  for (bool earned : flags) text += earned ? '1' : '0';
  return text;
}

int CountEarned(const PlayerStatsManager::StarFlags& flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

void MarkEarned(PlayerStatsManager::StarFlags& flags, int starsEarned) {
  const int marked = std::min(starsEarned, static_cast<int>(flags.size()));
  for (int k = 0; k < marked; ++k) flags[static_cast<std::size_t>(k)] = true;
}

const PlayerStatsManager::StarFlags kNoStars{};

// A stored value of the other kind reads as the default and is replaced by
// the next save; the player's data is worth a word before that happens.
std::string Shown(std::string text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return fmt::format("{:?}", text);
}

int ReadStoredInt(const engine::KeyValueStore& store, std::string_view key) {
  if (store.HoldsInt(key) == false)
    engine::Log::Warning(fmt::format(
        "PlayerStatsManager: the stored \"{}\" is the text {} where a number belongs; it reads as 0 and the next "
        "save replaces it",
        key, Shown(store.GetString(key))));
  return store.GetInt(key);
}

std::string ReadStoredText(const engine::KeyValueStore& store, std::string_view key) {
  if (store.HoldsInt(key) == true)
    engine::Log::Warning(fmt::format(
        "PlayerStatsManager: the stored \"{}\" is the number {} where a text belongs; it reads as empty and the "
        "next save replaces it",
        key, store.GetInt(key)));
  return store.GetString(key);
}

}  // namespace

engine::Ref<PlayerStatsManager> PlayerStatsManager::instance;

const SkinScheme& PlayerStatsManager::BuiltInDefaultSkin() {
  static const SkinScheme skin = [] {
    SkinScheme s;
    s.skinName = std::string(kDefaultSkinName);
    // 255 rather than 1 per channel, as the shipped game has always drawn it.
    s.skinStartColor = engine::Color(255.0f, 255.0f, 255.0f, 255.0f);
    s.skinEndColor = engine::Color(255.0f, 255.0f, 255.0f, 0.0f);
    s.trailWidth = 0.05f;
    s.price = 0;
    return s;
  }();
  return skin;
}

void PlayerStatsManager::OnCreate() {
  // A copy that loses the claim is already on its way out and must not load,
  // let alone save over the instance's progress.
  if (!engine::ClaimSingleInstance(instance, *this)) return;
  world().KeepAcrossScenes(object());
  _store = world().Service<engine::KeyValueStore>();
  if (!_store) engine::Log::Warning("PlayerStatsManager: no key-value store, progress is kept in memory only");
  // A store that can never save (a read-only folder) is told at once, not
  // at the first change the player makes.
  if (_store && !_store->canSave()) {
    _failureShown = true;
    SaveFailureNotice::Show(world());
  }
  // The last stage of the frame, so every change of the frame is in by then.
  _frameEndFlush = world().AddStageHook(engine::FrameStage::SceneOperations, [this] {
    if (_flushDue) FlushStore();
  });
  LoadStats();
}

void PlayerStatsManager::OnRemoved() {
  if (!_frameEndFlush.active()) return;
  _frameEndFlush.Reset();
  // The game is closing: the exit status tells of a failure, not a banner.
  _failureShown = true;
  if (_flushDue) FlushStore();
}

void PlayerStatsManager::LoadStats() {
  if (!_store || !_store->HasKey(kStarsKey)) {
    if (_store && _store->size() > 0) KeepStoreWithoutBalance();
    BuildFirstRunDefaults();
    SaveStats();
    return;
  }
  stars = ReadStoredInt(*_store, kStarsKey);
  if (stars < 0)
    engine::Log::Warning(
        fmt::format("PlayerStatsManager: the stored balance is negative ({}); it is kept as it is", stars));
  LoadOwnedSkins(ReadStoredText(*_store, kOwnedSkinsKey));
  if (_ownedSkins.empty()) {
    // Nothing stored is offered any more; the game needs an owned, equipped skin.
    engine::Log::Warning("PlayerStatsManager: no stored skin is available, the default skin is owned and equipped");
    _ownedSkins.push_back(&BuiltInDefaultSkin());
    _currentSkin = &BuiltInDefaultSkin();
  } else {
    const std::string current = ReadStoredText(*_store, kCurrentSkinKey);
    auto it = std::find_if(_ownedSkins.begin(), _ownedSkins.end(),
                           [&](const SkinScheme* skin) { return skin->skinName == current; });
    _currentSkin = it != _ownedSkins.end() ? *it : nullptr;
  }
  const int count = LevelCount();
  LevelsStarsCollected.assign(static_cast<std::size_t>(count), StarFlags{});
  _levelsBestScores.assign(static_cast<std::size_t>(count), 0);
  for (std::size_t i = 0; i < LevelsStarsCollected.size(); ++i) {
    LevelsStarsCollected[i] = ParseStarFlags(ReadStoredText(*_store, LevelStarsKey(i)));
    _levelsBestScores[i] = ReadStoredInt(*_store, LevelBestScoreKey(i));
    if (_levelsBestScores[i] < 0)
      engine::Log::Warning(
          fmt::format("PlayerStatsManager: the stored best score of level {} is negative ({}); it is kept as it is", i,
                      _levelsBestScores[i]));
  }
}

// A store with progress but no balance is taken as a first run, whose save
// would write over its skins and stars: a copy is kept beside it first.
void PlayerStatsManager::KeepStoreWithoutBalance() {
  if (!_store->canSave()) {
    engine::Log::Warning(fmt::format(
        "PlayerStatsManager: the store holds {} keys but no \"Stars\", so it is taken as a first run; it cannot be "
        "written, so it stays as it is",
        _store->size()));
    return;
  }
  std::string reason;
  if (const auto copy = _store->KeepCopyAside("damaged", reason))
    engine::Log::Warning(fmt::format(
        "PlayerStatsManager: the store holds {} keys but no \"Stars\", so it is taken as a first run; a copy of it "
        "as it was is kept at {}",
        _store->size(), copy->string()));
  else
    engine::Log::Error(fmt::format(
        "PlayerStatsManager: the store holds {} keys but no \"Stars\", so it is taken as a first run, and no copy of "
        "it could be kept ({})",
        _store->size(), reason));
}

// Each name is matched against the available skins in order; "Default" stands
// for the built-in skin unless the first available skin is itself "Default".
// A name this content does not offer (a skin of a newer version or of a mod)
// is not owned in play, but is kept for the list written back, so the stars
// paid for it are not lost with it.
void PlayerStatsManager::LoadOwnedSkins(const std::string& ownedNames) {
  _ownedSkins.clear();
  _unknownOwnedNames.clear();
  for (const std::string& name : SplitNames(ownedNames)) {
    bool found = false;
    for (const SkinScheme* skin : availableSkins) {
      if (!skin) continue;
      if (skin->skinName == name) {
        _ownedSkins.push_back(skin);
        found = true;
        break;
      }
      if (name == kDefaultSkinName) {
        _ownedSkins.push_back(&BuiltInDefaultSkin());
        found = true;
        break;
      }
    }
    // "Default" is always the game's own; an empty piece is no name.
    if (!found && !name.empty() && name != kDefaultSkinName) _unknownOwnedNames.push_back(name);
  }
  if (_unknownOwnedNames.empty()) return;
  std::string listed;
  for (const std::string& name : _unknownOwnedNames) listed += (listed.empty() ? "" : ", ") + Shown(name);
  engine::Log::Warning(fmt::format(
      "PlayerStatsManager: the owned skins {} are not offered by this content; they cannot be used and are kept in "
      "the save",
      listed));
}

void PlayerStatsManager::BuildFirstRunDefaults() {
  _ownedSkins.assign(1, &BuiltInDefaultSkin());
  _currentSkin = &BuiltInDefaultSkin();
  const auto count = static_cast<std::size_t>(LevelCount());
  LevelsStarsCollected.assign(count, StarFlags{});
  _levelsBestScores.assign(count, 0);
}

void PlayerStatsManager::SaveStats() {
  if (!_store) return;
  _store->SetInt(kStarsKey, stars);
  _store->SetString(kCurrentSkinKey, _currentSkin ? _currentSkin->skinName : std::string());
  std::string owned;
  for (std::size_t i = 0; i < _ownedSkins.size(); ++i) {
    if (i > 0) owned += ',';
    owned += _ownedSkins[i]->skinName;
  }
  for (const std::string& name : _unknownOwnedNames) {
    if (!owned.empty()) owned += ',';
    owned += name;
  }
  _store->SetString(kOwnedSkinsKey, owned);
  for (std::size_t i = 0; i < LevelsStarsCollected.size(); ++i)
    _store->SetString(LevelStarsKey(i), FormatStarFlags(LevelsStarsCollected[i]));
  for (std::size_t i = 0; i < _levelsBestScores.size(); ++i) _store->SetInt(LevelBestScoreKey(i), _levelsBestScores[i]);
  if (world().inFrame() && _frameEndFlush.active())
    _flushDue = true;
  else
    FlushStore();
}

void PlayerStatsManager::FlushStore() {
  _flushDue = false;
  // A failed flush is logged by the store, which keeps the changes for the
  // next one; the player hears of it once.
  if (!_store || _store->Flush() || _failureShown) return;
  _failureShown = true;
  SaveFailureNotice::Show(world());
}

void PlayerStatsManager::SetStars(int newStars) {
  stars = newStars;
  SaveStats();
}

void PlayerStatsManager::AddOwnedSkin(std::string_view skinName) {
  const bool owned = std::any_of(_ownedSkins.begin(), _ownedSkins.end(),
                                 [&](const SkinScheme* skin) { return skin->skinName == skinName; });
  if (!owned) {
    auto it = std::find_if(availableSkins.begin(), availableSkins.end(),
                           [&](const SkinScheme* skin) { return skin && skin->skinName == skinName; });
    if (it != availableSkins.end()) _ownedSkins.push_back(*it);
  }
  SaveStats();
}

bool PlayerStatsManager::PurchaseSkin(std::string_view skinName) {
  const auto named = [&](const SkinScheme* skin) { return skin && skin->skinName == skinName; };
  if (std::any_of(_ownedSkins.begin(), _ownedSkins.end(), named)) {
    engine::Log::Warning(
        fmt::format("PlayerStatsManager: the skin \"{}\" is owned already, nothing is bought", skinName));
    return false;
  }
  auto offered = std::find_if(availableSkins.begin(), availableSkins.end(), named);
  if (offered == availableSkins.end()) {
    engine::Log::Warning(fmt::format("PlayerStatsManager: no skin \"{}\" is offered, nothing is bought", skinName));
    return false;
  }
  if (stars < (*offered)->price) {
    engine::Log::Warning(fmt::format("PlayerStatsManager: {} stars cannot pay for the skin \"{}\" at {}", stars,
                                     skinName, (*offered)->price));
    return false;
  }
  stars -= (*offered)->price;
  _ownedSkins.push_back(*offered);
  SaveStats();
  return true;
}

void PlayerStatsManager::SetCurrentSkin(std::string_view skinName) {
  auto it = std::find_if(_ownedSkins.begin(), _ownedSkins.end(),
                         [&](const SkinScheme* skin) { return skin->skinName == skinName; });
  if (it != _ownedSkins.end()) _currentSkin = *it;
  SaveStats();
}

int PlayerStatsManager::LevelCount() const { return levels ? static_cast<int>(levels->levels.size()) : 0; }

bool PlayerStatsManager::HasLevelProgress(int levelIndex) const {
  if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < LevelsStarsCollected.size()) return true;
  engine::Log::Warning(fmt::format("PlayerStatsManager: level index {} is not in the level set", levelIndex));
  return false;
}

const PlayerStatsManager::StarFlags& PlayerStatsManager::GetLevelStarsCollected(int levelIndex) const {
  if (!HasLevelProgress(levelIndex)) return kNoStars;
  return LevelsStarsCollected[static_cast<std::size_t>(levelIndex)];
}

std::string PlayerStatsManager::GetLevelScoreToReach(int levelIndex, int starsCount) const {
  const LevelComposition* level = GetLevelByIndex(levelIndex);
  if (!level) return "0";
  switch (starsCount) {
    case 0: return std::to_string(level->scoreForStar1);
    case 1: return std::to_string(level->scoreForStar2);
    case 2: return std::to_string(level->scoreForStar3);
    default: return "0";
  }
}

std::string PlayerStatsManager::GetLevelBestScore(int levelIndex) const {
  if (!HasLevelProgress(levelIndex)) return "0";
  return std::to_string(_levelsBestScores[static_cast<std::size_t>(levelIndex)]);
}

const LevelComposition* PlayerStatsManager::GetLevelByIndex(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= LevelCount()) {
    engine::Log::Warning(fmt::format("PlayerStatsManager: level index {} is not in the level set", levelIndex));
    return nullptr;
  }
  return levels->levels[static_cast<std::size_t>(levelIndex)];
}

int PlayerStatsManager::GetCurrentLevelIndex() const {
  if (!currentLevelToPlay) return -1;
  for (int i = 0; i < LevelCount(); ++i)
    if (levels->levels[static_cast<std::size_t>(i)] == currentLevelToPlay) return i;
  return -1;
}

void PlayerStatsManager::UpdateLevelBestScore(int currentLevelIndex, int finalScore) {
  if (!HasLevelProgress(currentLevelIndex)) return;
  _levelsBestScores[static_cast<std::size_t>(currentLevelIndex)] = finalScore;
  SaveStats();
}

void PlayerStatsManager::UpdateLevelStarsCollected(int currentLevelIndex, int starsEarned) {
  if (!HasLevelProgress(currentLevelIndex)) return;
  MarkEarned(LevelsStarsCollected[static_cast<std::size_t>(currentLevelIndex)], starsEarned);
  SaveStats();
}

int PlayerStatsManager::CreditLevelStars(int currentLevelIndex, int starsEarned) {
  if (!HasLevelProgress(currentLevelIndex)) return 0;
  StarFlags& flags = LevelsStarsCollected[static_cast<std::size_t>(currentLevelIndex)];
  const int earned = std::min(starsEarned, static_cast<int>(flags.size()));
  const int credited = std::max(0, earned - CountEarned(flags));
  if (credited > 0) {
    // A balance at the top of its range stays there.
    stars = stars > std::numeric_limits<int>::max() - credited ? std::numeric_limits<int>::max() : stars + credited;
    MarkEarned(flags, earned);
  }
  SaveStats();
  return credited;
}

}  // namespace Global
