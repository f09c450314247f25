#pragma once
// ZT_SaveGame: the save-slot model. Placeholder for the slot model and its
// menus: it owns the slots (0 and 1 the profile, 2 to 13 checkpoints, of
// which 2, 3 and 10 are autosaves), hands the slot saves, loads and deletes
// asked of it to the save-game system once that runs, and records the
// saves asked in order so that callers can be checked. The oldest autosave
// slot of the current mode (999 when the mode has none) is set from outside,
// and how often the slots were rebuilt from storage is counted (manual saves
// reset, storage enumerated). Whether the front end is loading the profile
// is set from outside too, until the front end's states are built.
//
// Threads: main thread.
#include <vector>

class ZT_SaveGame_Slot;

class ZT_SaveGame
{
public:
    static constexpr unsigned int kuNoSlot = 999;
    static constexpr unsigned int kuNumSlots = 14;

    // The slot with that id, null for none.
    static ZT_SaveGame_Slot* GetSlot(unsigned int uSlotID);

    static unsigned int GetOldestAutoSaveSlot() { return s_uOldestAutoSaveSlot; }
    static void SaveSlot(unsigned int uSlotID);
    static void LoadSlot(unsigned int uSlotID);
    static void DeleteSlot(unsigned int uSlotID);
    static void ResetManualSaves() { ++s_uManualSaveResets; }
    static void EnumerateContentOnStorage() { ++s_uEnumerations; }
    // Storage is ready (the save-game system set up its slots): the profile
    // is loaded from slot 0, or written there first on a device without one.
    static void LoadOrCreateProfile();
    static bool IsFrontEndLoadingProfile() { return s_bFrontEndLoadingProfile; }

    // Placeholder controls.
    static void SetOldestAutoSaveSlot(unsigned int uSlotID) { s_uOldestAutoSaveSlot = uSlotID; }
    static void SetFrontEndLoadingProfile(bool bLoading) { s_bFrontEndLoadingProfile = bLoading; }
    static std::vector<unsigned int> const& GetSavedSlots() { return s_xSavedSlots; }
    static unsigned int GetManualSaveResets() { return s_uManualSaveResets; }
    static unsigned int GetEnumerations() { return s_uEnumerations; }
    // Placeholder state back to its start; every slot not busy, no error, no summary.
    static void Test_Reset();

private:
    static inline unsigned int s_uOldestAutoSaveSlot = kuNoSlot;
    static inline std::vector<unsigned int> s_xSavedSlots;
    static inline unsigned int s_uManualSaveResets = 0;
    static inline unsigned int s_uEnumerations = 0;
    static inline bool s_bFrontEndLoadingProfile = false;
};
