#pragma once
// Tolva_Sound_Event: one loaded sound event, and Tolva_Sound_Event_Storage,
// the store of events by name hash. So far an event carries only what the
// flow-graph nodes read: whether it plays without a position (no position is
// looked up or passed for it).
//
//   bool bExists = false;
//   Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Door.Open", bExists, 0);
//   Tolva_Sound_Event const* pxFound = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID("Door.Open"));
//
// Threads: main thread only (events are made while loading and looked up by
// flow graphs and network handlers).
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"

class Tolva_Sound_Event
{
public:
    explicit Tolva_Sound_Event(unsigned int uHash) : m_uHash(uHash) {}

    unsigned int GetHash() const { return m_uHash; }
    bool PlaysWithoutPosition() const { return m_bPlaysWithoutPosition; }
    void SetPlaysWithoutPosition(bool bWithout) { m_bPlaysWithoutPosition = bWithout; }

private:
    unsigned int m_uHash;
    bool m_bPlaysWithoutPosition = false;
};

class Tolva_Sound_Event_Storage
{
public:
    // The event of that hash (uHash 0: the name's hash), made when absent;
    // rbExists tells which. Null when no memory is left.
    static Tolva_Sound_Event* CreateEvent(char const* szName, bool& rbExists, unsigned int uHash);
    // The loaded event with that hash, or null.
    static Tolva_Sound_Event const* FindEvent(unsigned int uHash);
    // Destroys every event.
    static void Clear();

private:
    static Tolva_Collection_BinaryTree<unsigned int, Tolva_Sound_Event*> s_xEvents;
};
