// Neutral game hooks of the rewards: no rewards at all.
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// A count of zero leaves no valid reward index. The per-index hooks below agree with it by
// ignoring their argument and giving the same empty answer for any number.
TOLVA_NEUTRAL_HOOK unsigned Tolva_Rewards_System::Project_GetNumberOfRewards() { return 0; }
TOLVA_NEUTRAL_HOOK void Tolva_Rewards_System::Project_HandleEvent(unsigned, unsigned) {}
TOLVA_NEUTRAL_HOOK void Tolva_Rewards_System::Project_Platform_HandleEvent(unsigned, unsigned) {}
TOLVA_NEUTRAL_HOOK char const* Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(unsigned) { return nullptr; }
// No unlock is attempted, and false tells the caller so.
TOLVA_NEUTRAL_HOOK bool Tolva_Backend_Rewards_Apple::Project_UnlockReward(unsigned) { return false; }
TOLVA_NEUTRAL_HOOK void Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements() {}
// Unlocked and available are separate questions; both are answered false whatever the index.
TOLVA_NEUTRAL_HOOK bool Tolva_Backend_Rewards_Apple::Project_IsRewardUnlocked(unsigned) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Backend_Rewards_Apple::Project_IsRewardAvailable(unsigned) { return false; }
// Names and descriptions are null pointers, not empty texts, so test them before use as strings.
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Backend_Rewards_Apple::Project_GetRewardName(unsigned) { return nullptr; }
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Backend_Rewards_Apple::Project_GetRewardDescription(unsigned) { return nullptr; }
TOLVA_NEUTRAL_HOOK unsigned Tolva_Backend_Rewards_Apple::Project_GetRewardIconHashID(unsigned) { return 0; }
TOLVA_NEUTRAL_HOOK unsigned Tolva_Backend_Rewards_Apple::Project_GetRewardLockedIconHashID(unsigned) { return 0; }
