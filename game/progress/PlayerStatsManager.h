#pragma once
// The player's progress: star balance, owned and equipped trail skins, each
// level's collected stars and best score. One instance lives across scenes.
// It loads the key-value store when created and afterwards memory is the
// truth: every change writes the whole state back to the store.
//
// One user action, one transaction: a change made during a frame is flushed
// once, at the end of that frame, together with every other change of the
// frame. A level's end (best score, balance, star flags) or a purchase
// (balance, owned skins) therefore reaches storage whole or not at all, however
// many operations the action calls. A change made outside a frame is flushed
// at once. The first flush that fails puts up a SaveFailureNotice.
//
// Persisted keys ("<i>" is the level's index in `levels`, in decimal):
//   "Stars"                   int   the balance; its presence marks a used store
//   "CurrentSkin"             text  skinName of the equipped skin, empty if none
//   "OwnedSkins"              text  owned skinNames joined with ","
//   "LevelStarsCollected_<i>" text  one "1"/"0" per star, e.g. "110"
//   "LevelBestScore_<i>"      int   best score of level i
//   "MasterVolume"            int   master volume in hundredths (kept by MasterVolume)

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/gestures/SkinScheme.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace Global {

class PlayerStatsManager : public engine::Component {
public:
  // Entry k is true once star k+1 of the level has been earned.
  using StarFlags = std::array<bool, 3>;

  static engine::Ref<PlayerStatsManager> instance;

  // The balance of a first run; afterwards the stored balance.
  int stars = 0;
  // Every skin the game offers, in shop order.
  std::vector<const SkinScheme*> availableSkins;
  const LevelSet* levels = nullptr;
  // Not persisted: the menu sets it before opening the level scene.
  const LevelComposition* currentLevelToPlay = nullptr;

  template <class V>
  void Fields(V& v) {
    v("stars", stars);
    v("availableSkins", availableSkins);
    v("levels", levels);
    v("currentLevelToPlay", currentLevelToPlay);
  }

  // The skin owned from the first run, made by the game rather than content:
  // "Default", white trail fading out, width 0.05. It lives as long as the
  // program, like any record.
  static const SkinScheme& BuiltInDefaultSkin();

  void OnCreate() override;
  // Flushes a change still waiting for its frame's end.
  void OnRemoved() override;

  int GetStars() const { return stars; }
  void SetStars(int newStars);

  const std::vector<const SkinScheme*>& GetAvailableSkins() const { return availableSkins; }
  // A copy, in order of acquisition.
  std::vector<const SkinScheme*> GetOwnedSkins() const { return _ownedSkins; }
  // Adds the first available skin of that name unless one is owned already.
  void AddOwnedSkin(std::string_view skinName);
  // Buys the first available skin of that name: lowers the balance by its
  // price and adds it to the owned skins in one save, so neither change can
  // be stored without the other. Refused with a warning, changing nothing,
  // for a skin already owned, not offered, or dearer than the balance.
  bool PurchaseSkin(std::string_view skinName);
  // Equips the first owned skin of that name; an unowned name changes nothing.
  void SetCurrentSkin(std::string_view skinName);
  // Null when no skin is equipped (a stored skin withdrawn from the content).
  const SkinScheme* GetCurrentSkin() const { return _currentSkin; }

  // The live flags of the level. A level index with no progress (-1 from
  // GetCurrentLevelIndex, or past the end) gives three false flags that
  // belong to no level.
  const StarFlags& GetLevelStarsCollected(int levelIndex) const;
  // Decimal threshold of the next star: scoreForStar1 for 0 stars collected,
  // scoreForStar2 for 1, scoreForStar3 for 2; "0" otherwise.
  std::string GetLevelScoreToReach(int levelIndex, int starsCount) const;
  // Decimal text; "0" for an index with no progress.
  std::string GetLevelBestScore(int levelIndex) const;
  // Null for an index outside the level set.
  const LevelComposition* GetLevelByIndex(int levelIndex) const;
  // Position of currentLevelToPlay in the level set, or -1.
  int GetCurrentLevelIndex() const;

  // Stores the score without comparing; the caller decides it is a best.
  void UpdateLevelBestScore(int currentLevelIndex, int finalScore);
  // Sets the first `starsEarned` flags (at most 3); flags are never cleared.
  void UpdateLevelStarsCollected(int currentLevelIndex, int starsEarned);
  // Credits the stars earned beyond those already collected on the level and
  // marks them collected, in one save, so the balance and the flags can never
  // be stored apart. Returns the stars credited; calling it again with the
  // same result credits nothing.
  int CreditLevelStars(int currentLevelIndex, int starsEarned);

private:
  void LoadStats();
  void LoadOwnedSkins(const std::string& ownedNames);
  void KeepStoreWithoutBalance();
  void BuildFirstRunDefaults();
  // Writes the whole state to the store and flushes it, now or at the end of
  // the current frame.
  void SaveStats();
  void FlushStore();
  // False, with a warning, for an index that has no progress entries.
  bool HasLevelProgress(int levelIndex) const;
  int LevelCount() const;

  engine::KeyValueStore* _store = nullptr;
  // The end-of-frame flush; 0 until the instance is claimed.
  engine::Subscription _frameEndFlush;
  bool _flushDue = false;
  bool _failureShown = false;
  std::vector<const SkinScheme*> _ownedSkins;
  // Stored owned names this content does not offer, written back as they were.
  std::vector<std::string> _unknownOwnedNames;
  const SkinScheme* _currentSkin = nullptr;
  std::vector<StarFlags> LevelsStarsCollected;
  std::vector<int> _levelsBestScores;
};

}  // namespace Global
