#pragma once
// Tolva_Apple_Profile_System: the game's numbered save slots, one file each
// in the documents root ("<base><NN>.save"), one operation at a time. Loads
// and deletes complete in the call; a save completes on the background queue
// and the next Update returns to idle and asks the cloud mirror for a sync
// (only after a save that succeeded).
//
// States: 0 not initialised, 1 idle, 3 loading, 4 saving, 5 deleting.
//
// Threads: main thread.

#include <atomic>

class Tolva_Apple_SaveData;

class Tolva_Apple_Profile_System
{
public:
    enum STATE : unsigned int
    {
        STATE_NOT_INITIALISED = 0,
        STATE_IDLE = 1,
        STATE_LOADING = 3,
        STATE_SAVING = 4,
        STATE_DELETING = 5,
    };

    static void Initialise(char const* szBaseFilename, unsigned int uNumSlots, unsigned int uFirstSlotCapacity,
                           unsigned int uOtherSlotCapacity);
    // Waits for a save in flight, then destroys the slots.
    static void Shutdown();
    static void Update();
    static void EnumerateSaveSlots();

    // Nothing unless idle and the slot exists.
    static void Save(unsigned int uSlot, void const* pSource, unsigned int uSize);
    static void Load(unsigned int uSlot, void* pDestination, unsigned int uSize);
    static void Delete(unsigned int uSlot);
    // True unless the slot's file is known to be missing.
    static bool SlotContainsData(unsigned int uSlot);

    static STATE GetState() { return s_eState; }
    // Whether the last operation that ended failed (its file could not be
    // written, read or removed); cleared when the next one starts.
    static bool HasLastOperationFailed() { return s_eLastError != 0; }
    static unsigned int GetNumSlots() { return s_uNumSlots; }
    static unsigned int GetCurrentOpSlot() { return s_uCurrentOpSlot; }
    static Tolva_Apple_SaveData* GetSlot(unsigned int uSlot);

private:
    static bool BeginOperation(unsigned int uSlot, STATE eState);
    static void EndOperationIfDone();

    static char const* s_szBaseFilename;
    static Tolva_Apple_SaveData** s_ppxSlots;
    static unsigned int s_uNumSlots;
    static unsigned int s_uCurrentOpSlot;
    static STATE s_eState;
    static int s_eLastError;
};
