#pragma once
// ZT_SaveGame: the save-slot model. Placeholder: the oldest autosave slot of
// the current mode (999 when the mode has none) and the slot saves asked of
// it, which it records in order so that callers can be checked. The slot
// model proper writes the slot's block (the game core's checkpoint block)
// to storage.
//
// Threads: main thread.
#include <vector>

class ZT_SaveGame
{
public:
    static constexpr unsigned int kuNoSlot = 999;

    static unsigned int GetOldestAutoSaveSlot() { return s_uOldestAutoSaveSlot; }
    static void SaveSlot(unsigned int uSlotID) { s_xSavedSlots.push_back(uSlotID); }

    // Placeholder controls.
    static void SetOldestAutoSaveSlot(unsigned int uSlotID) { s_uOldestAutoSaveSlot = uSlotID; }
    static std::vector<unsigned int> const& GetSavedSlots() { return s_xSavedSlots; }
    static void Test_Reset()
    {
        s_uOldestAutoSaveSlot = kuNoSlot;
        s_xSavedSlots.clear();
    }

private:
    static inline unsigned int s_uOldestAutoSaveSlot = kuNoSlot;
    static inline std::vector<unsigned int> s_xSavedSlots;
};
