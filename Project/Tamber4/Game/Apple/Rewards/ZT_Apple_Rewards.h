#pragma once
// ZT_Apple_Rewards: the game's achievements on this platform's game service.
// An achievement is unlocked by its identifier (the service's name for it);
// the list answers by index, 0 to kuNumRewards - 1. A reward's name is the
// localised string, on any loaded text page, whose id is the hash of the
// reward's identifier (null while no page holds it). Descriptions and icons
// come with the game's data: until that list is loaded, every index in range
// is available with no description (null) and icon hashes 0. Life cycle
// with the save system's platform half.
//
// Threads: main thread.

class ZT_Apple_Rewards
{
public:
    static constexpr unsigned int kuNumRewards = 85;

    static void Initialise() { s_bInitialised = true; }
    static void Update() {}
    static void Shutdown() { s_bInitialised = false; }
    static bool IsInitialised() { return s_bInitialised; }

    // Asks the game service to unlock it (with its banner when asked); false
    // for a null or empty identifier or when the service refuses.
    static bool UnlockReward(char const* szIdentifier, bool bShowBanner);
    static bool IsRewardAvailable(unsigned int uIndex) { return uIndex < kuNumRewards; }
    static wchar_t const* GetRewardName(unsigned int uIndex);
    static wchar_t const* GetRewardDescription(unsigned int) { return nullptr; }
    static unsigned int GetRewardIconHashID(unsigned int) { return 0; }
    static unsigned int GetRewardLockedIconHashID(unsigned int) { return 0; }

    // Forgets how many achievements the offline synchronisation reported.
    static void Test_ResetSynchronisation();

private:
    static inline bool s_bInitialised = false;
};
