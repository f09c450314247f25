#pragma once
// ZT_WaypointLOFData: which waypoints of the level can see (and so shoot at)
// each other. The relation is symmetric and kept as its upper triangle: each
// waypoint i holds a window of waypoints first(i) .. last(i) (inclusive;
// last = first - 1 is an empty window) with one bit each, bit k standing for
// waypoint first(i) + k. GetCanSeeWP(a, b) reads the bit of the higher
// identifier in the lower one's window; outside the window, for 0xFFFF and
// for identifiers at or past the count the answer is false.
//
// Record (the game's "navn" navigation record, from its version 6):
//   u32 version 1000; u32 count; per waypoint u16 first, u16 last and its
//   bit set; then f32 data size (read also when the count is 0).
//   Bit set: u32 10000 (format), u32 word count, u32 bit count, the words;
//   an older form has no format word and no bit count (the first word below
//   10000 is the word count; the set holds 32 bits a word). Words past the
//   window are read and dropped.
// Another version changes nothing. A record that is cut short, has a window
// with last below first - 1 or a count or word count past the bytes left is
// refused with a console line and the data held stays as it was; a sound
// record replaces the data whole (a count of 0 leaves none).
//
//   if (ZT_WaypointLOFData::GetInstance().GetCanSeeWP(uMine, uTheirs)) ...;
//
// Threads: read while the level loads (main thread); queried from the main
// thread and search and agent work, which only read, while a level runs.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_ServerEntity_PhysicalObject;

class ZT_WaypointLOFData
{
public:
    static constexpr uint32_t kuVersion = 1000;
    static constexpr uint32_t kuBitSetFormat = 10000;
    static constexpr uint16_t kusNoWaypoint = 0xFFFF;

    // The instance (made empty on first use).
    static ZT_WaypointLOFData& GetInstance();
    // Whether the instance exists (callers that must not make it).
    static ZT_WaypointLOFData* FindInstance() { return s_pxInstance; }
    // The instance when it holds data, else null.
    static ZT_WaypointLOFData const* FindLoaded() { return s_pxInstance && s_pxInstance->m_uCount ? s_pxInstance : nullptr; }
    // Destroys the data and the instance.
    static void Shutdown();

    bool GetCanSeeWP(unsigned int uA, unsigned int uB) const
    {
        if (uA == kusNoWaypoint || uB == kusNoWaypoint || uA >= m_uCount || uB >= m_uCount)
            return false;
        unsigned int const uLo = uA < uB ? uA : uB;
        unsigned int const uHi = uA < uB ? uB : uA;
        unsigned int const uFirst = m_xFirst[uLo];
        if (uHi < uFirst || uHi > m_xLast[uLo])
            return false;
        unsigned int const uBit = uHi - uFirst;
        return (m_xWords[m_xWordStart[uLo] + (uBit >> 5)] >> (uBit & 31u)) & 1u;
    }
    // The same on each object's current waypoint.
    bool GetCanSeeWP(Tolva_ServerEntity_PhysicalObject const* pxA, Tolva_ServerEntity_PhysicalObject const* pxB) const;
    // last - first as an unsigned 16-bit difference (0 without data for it).
    uint16_t GetVisibilityWidth(unsigned int uWaypoint) const
    {
        return uWaypoint < m_uCount ? static_cast<uint16_t>(m_xLast[uWaypoint] - m_xFirst[uWaypoint]) : uint16_t(0);
    }
    unsigned int GetCount() const { return m_uCount; }
    bool HasData() const { return m_uCount != 0; }

    // True when the record was taken or passed over (another version).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // Tools and tests: count waypoints with empty windows, then windows.
    void InitialiseData(unsigned int uCount);
    // A window of last - first + 1 bits (all clear); false for last below
    // first - 1 or a waypoint past the count.
    bool SetWindow(unsigned int uWaypoint, uint16_t usFirst, uint16_t usLast);
    void SetBit(unsigned int uWaypoint, unsigned int uBit, bool bSet);
    void DestroyData();

    // The record's data size word, as last read (kept for the writer).
    static float GetDataSize() { return s_fDataSize; }
    // Shuts the data down and forgets the data size.
    static void Test_Reset();

private:
    static inline float s_fDataSize = 0.0f;

    // Rebuilds the word starts from the windows (words are packed in order).
    void Pack(std::vector<std::vector<uint32_t>>& rxSets);

    unsigned int m_uCount = 0;
    std::vector<uint16_t> m_xFirst;
    std::vector<uint16_t> m_xLast;
    std::vector<uint32_t> m_xWordStart;
    std::vector<uint32_t> m_xWords;
    static inline ZT_WaypointLOFData* s_pxInstance = nullptr;
};
