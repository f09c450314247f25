#pragma once
// ZT_PlayerProfile_Neighbours: the systems the player profile reaches that
// are not built yet: the statistics store and the shared modules (each
// writes and reads its own profile section); the default answers as if
// neither existed: their sections are empty. Statistics events go to the
// statistics store, an item's slot and category come from the item store and
// a save request is the game core's. The game installs its own when those
// systems start; tests install recording ones.
//
// Threads: main thread.

class Tolva_Chunk_Stream;

class ZT_PlayerProfile_Neighbours
{
public:
    struct Attribute
    {
        unsigned int m_uID;
        unsigned int m_uValue;
    };

    virtual ~ZT_PlayerProfile_Neighbours() = default;

    // The shared modules' and the statistics store's sections: each writes
    // its body, reads it back (false: damaged) and resets to its defaults.
    virtual void WriteSharedModules(Tolva_Chunk_Stream&) {}
    virtual bool ReadSharedModules(Tolva_Chunk_Stream&, int /*iVersion*/) { return true; }
    virtual void ResetSharedModules() {}
    virtual int GetSharedModulesVersion() const { return 0; }
    virtual void WriteStatistics(Tolva_Chunk_Stream&) {}
    virtual bool ReadStatistics(Tolva_Chunk_Stream&, int /*iVersion*/) { return true; }
    virtual void ResetStatistics() {}
    virtual int GetStatisticsVersion() const { return 0; }
    // After a profile was read (the statistics layer's post-load set-up).
    virtual void PostLoadInitialise() {}

    // The statistics store handles the event (value 1) with the attributes.
    virtual void RaiseStatisticsEvent(unsigned int uEvent, Attribute const* axAttributes, unsigned int uCount);
    // The item's inventory slot and category; false when the item store does not know it.
    virtual bool GetItemSlotAndCategory(unsigned int uItem, unsigned int& ruSlot, unsigned int& ruCategory);
    // Asks for the profile to be saved (the achievements' request): the game
    // core's profile-save request.
    virtual void RequestProfileSave();

    // Null restores the defaults.
    static void Set(ZT_PlayerProfile_Neighbours* pxNeighbours);
    static ZT_PlayerProfile_Neighbours& Get();
};
