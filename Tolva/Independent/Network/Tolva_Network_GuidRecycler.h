#pragma once
// Tolva_Network_GuidRecycler: player guids of machines that left, kept in the
// order they were freed so the server can hand them to joining players again.
// Only guids up to kuHighestRecycledGuid are kept, at most kuMaxEntries of
// them; a guid is handed out again only kuReuseDelayMs after it was freed,
// oldest first. Times are the engine's milliseconds since start, given by the
// caller.
//
// Threads: main thread only.

class Tolva_Network_GuidRecycler
{
public:
    static constexpr unsigned int kuMaxEntries = 32;
    static constexpr unsigned int kuHighestRecycledGuid = 1031;
    static constexpr unsigned int kuReuseDelayMs = 30000;
    static constexpr unsigned int kuNoGuid = 999;

    // False (nothing kept) for a guid above the highest recycled one or when
    // the recycler is full.
    bool Put(unsigned int uGuid, unsigned int uFreedAtMs);
    // The oldest guid when it was freed at least kuReuseDelayMs before
    // uNowMs (and removes it), else kuNoGuid.
    unsigned int Get(unsigned int uNowMs);
    unsigned int GetCount() const { return m_uCount; }
    void Clear() { m_uCount = 0; }

private:
    struct Entry
    {
        unsigned int uGuid;
        unsigned int uFreedAtMs;
    };
    Entry m_axEntries[kuMaxEntries] = {};
    unsigned int m_uCount = 0;
};
