#pragma once
// Tolva_Backend_Rewards_Apple: the rewards API of this platform, a thin
// shell: whether a reward is unlocked, its texts and icons come from the
// game (the Project_ hooks), and an unlock is reported to the game service
// by the game through the bridge (Tolva_Apple_GameCenter.h). Nothing here
// locks or resets a reward.
//
// Threads: main thread, and the game service's sign-in handler.
#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards_API.h"

class Tolva_Backend_Rewards_Apple : public Tolva_Backend_Rewards_API
{
public:
    // The backend's hash: the same hash selects both.
    static constexpr unsigned kuClassHash = Tolva_Backend::kuPlatformBackendHash;

    unsigned GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned uClassHash) const override { return uClassHash == kuClassHash; }
    bool Initialise() override { return true; }
    void Shutdown() override {}
    void Reset() override {}

    bool UnlockReward(unsigned uIndex) override { return Project_UnlockReward(uIndex); }
    void LockReward(unsigned) override {}
    void RewardProgress(unsigned, unsigned, unsigned) override {}
    bool IsRewardUnlocked(unsigned uIndex) override { return Project_IsRewardUnlocked(uIndex); }
    bool IsRewardAvailable(unsigned uIndex) override { return Project_IsRewardAvailable(uIndex); }
    wchar_t const* GetRewardName(unsigned uIndex) override { return Project_GetRewardName(uIndex); }
    wchar_t const* GetRewardDescription(unsigned uIndex) override { return Project_GetRewardDescription(uIndex); }
    unsigned GetRewardIconHashID(unsigned uIndex) override { return Project_GetRewardIconHashID(uIndex); }
    unsigned GetRewardLockedIconHashID(unsigned uIndex) override { return Project_GetRewardLockedIconHashID(uIndex); }

    bool IsSystemAvailable() override { return true; }
    bool IsInitComplete() override { return true; }
    bool IsReadyToUnlock() override { return true; }
    bool UseExternalGUI() override { return true; }
    // The front end opens the game service's views through the bridge.
    bool OpenExternalGUI() override { return true; }
    void SynchroniseOfflineAchievements() override { Project_SynchroniseOfflineAchievements(); }
    void HandleEvent(unsigned, unsigned) override {}

    bool UnlockReward(char const*) override { return false; }
    void LockReward(char const*) override {}
    void RewardProgress(char const*, unsigned, unsigned) override {}
    bool IsRewardUnlocked(char const*) override { return true; }
    bool IsRewardAvailable(char const*) override { return true; }
    wchar_t const* GetRewardName(char const*) override { return L""; }
    wchar_t const* GetRewardDescription(char const*) override { return L""; }
    unsigned GetRewardIconHashID(char const*) override { return 0; }
    unsigned GetRewardLockedIconHashID(char const*) override { return 0; }

    // Game hooks: the game's rewards glue.
    // Reports the reward's achievement (with the banner) and records it in
    // the player's profile; true when both succeeded.
    static bool Project_UnlockReward(unsigned uIndex);
    // Re-reports (without a banner) every unlocked achievement when the
    // profile holds more than at the last synchronisation.
    static void Project_SynchroniseOfflineAchievements();
    static bool Project_IsRewardUnlocked(unsigned uIndex);
    static bool Project_IsRewardAvailable(unsigned uIndex);
    static wchar_t const* Project_GetRewardName(unsigned uIndex);
    static wchar_t const* Project_GetRewardDescription(unsigned uIndex);
    static unsigned Project_GetRewardIconHashID(unsigned uIndex);
    static unsigned Project_GetRewardLockedIconHashID(unsigned uIndex);
};
