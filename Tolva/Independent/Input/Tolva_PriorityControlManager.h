#pragma once
// Tolva_PriorityControlManager: decides which control maps are live.
//
// Every owner of a control map registers it once with a priority number (a
// smaller number takes precedence) and an exclusive flag, and afterwards
// only requests activation or deactivation. Once per frame Update applies
// the requests in priority order: an active exclusive map shuts out every
// map with a larger number (maps of its own number still run); a shut-out
// map keeps its request and comes back once the blocker goes inactive.
// Every registered map is updated each frame, active or not, so inactive
// maps disarm their mappings.
//
//   Tolva_PriorityControlManager::AddControlMap(10, true, &xMenuMap);
//   Tolva_PriorityControlManager::RequestActivation(&xMenuMap);   // from the next Update
//
// At most 32 maps; the maps are not owned.
//
// Threads: main thread only.

class Tolva_ControlMap;

class Tolva_PriorityControlManager
{
public:
    static constexpr unsigned int kuMaxEntries = 32;

    struct PriorityListEntry
    {
        unsigned int m_uPriority = 0;
        Tolva_ControlMap* m_pxMap = nullptr;
        bool m_bRequestedActive = false;
        bool m_bExclusive = false;
    };

    static void Initialise() {}
    static void Reset() {}
    // Empties the list (the maps are not touched).
    static void Shutdown();

    // Registers the map, not requested active, ahead of every map of an equal
    // or larger number. False for null, a full list or a map already there.
    static bool AddControlMap(unsigned int uPriority, bool bExclusive, Tolva_ControlMap* pxMap);
    // False when the map is not registered; its activation does not change.
    static bool RemoveControlMap(Tolva_ControlMap* pxMap);
    // Take effect at the next Update; false when the map is not registered.
    static bool RequestActivation(Tolva_ControlMap* pxMap) { return SetRequested(pxMap, true); }
    static bool RequestDeactivation(Tolva_ControlMap* pxMap) { return SetRequested(pxMap, false); }
    // The entry's position in the list; GetNumEntries() when absent.
    static unsigned int FindPriorityListEntry(Tolva_ControlMap const* pxMap);

    // The frame step: applies the requests and updates every map.
    static void Update();

    static unsigned int GetNumEntries() { return s_uNumEntries; }
    static PriorityListEntry const& GetEntry(unsigned int uIndex) { return s_xPriorityList[uIndex]; }

private:
    static bool SetRequested(Tolva_ControlMap const* pxMap, bool bActive);

    // Sorted by priority, ascending.
    static PriorityListEntry s_xPriorityList[kuMaxEntries];
    static unsigned int s_uNumEntries;
};
