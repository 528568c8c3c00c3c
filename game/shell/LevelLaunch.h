#pragma once
// Starting a level as the menu's play action does: the chosen level becomes
// the progress store's level to play, and the game changes to the level scene.

// False, with an error logged, when there is no progress store or transition
// manager, or no level at that index of the level set.
bool LaunchLevel(int levelIndex);
