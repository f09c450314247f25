#pragma once
// ZT_SaveGame: the save-slot model. Placeholder: the oldest autosave slot of
// the current mode (999 when the mode has none) and the slot saves asked of
// it, which it records in order so that callers can be checked, and how often
// the slots were rebuilt from storage (manual saves reset, storage
// enumerated). The slot model proper writes the slot's block (the game
// core's checkpoint block) to storage.
//
// Threads: main thread.
#include <vector>

class ZT_SaveGame
{
public:
    static constexpr unsigned int kuNoSlot = 999;

    static unsigned int GetOldestAutoSaveSlot() { return s_uOldestAutoSaveSlot; }
    static void SaveSlot(unsigned int uSlotID) { s_xSavedSlots.push_back(uSlotID); }
    static void ResetManualSaves() { ++s_uManualSaveResets; }
    static void EnumerateContentOnStorage() { ++s_uEnumerations; }

    // Placeholder controls.
    static void SetOldestAutoSaveSlot(unsigned int uSlotID) { s_uOldestAutoSaveSlot = uSlotID; }
    static std::vector<unsigned int> const& GetSavedSlots() { return s_xSavedSlots; }
    static unsigned int GetManualSaveResets() { return s_uManualSaveResets; }
    static unsigned int GetEnumerations() { return s_uEnumerations; }
    static void Test_Reset()
    {
        s_uOldestAutoSaveSlot = kuNoSlot;
        s_xSavedSlots.clear();
        s_uManualSaveResets = 0;
        s_uEnumerations = 0;
    }

private:
    static inline unsigned int s_uOldestAutoSaveSlot = kuNoSlot;
    static inline std::vector<unsigned int> s_xSavedSlots;
    static inline unsigned int s_uManualSaveResets = 0;
    static inline unsigned int s_uEnumerations = 0;
};
