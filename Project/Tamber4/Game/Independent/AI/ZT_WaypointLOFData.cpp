/*
 * Loads, writes and edits the table of which waypoints see each other. Each waypoint's window
 * gives its bit count, and the bits of all windows lie in one packed word array found through a
 * start index per waypoint. Loading and SetWindow work on one word list per waypoint and hand them
 * to Pack, which rebuilds the array and the starts. Windows, starts and words must therefore
 * change together, as the queries index by all three.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_WaypointLOFData_Local
{
namespace
{
// Widened before the addition, so 0 to 65535 gives 65536 and the empty window 1 to 0 gives 0.
// Callers must have ruled out a last below first - 1, which would wrap.
unsigned int WindowBits(uint16_t usFirst, uint16_t usLast)
{
    return static_cast<unsigned int>(usLast) + 1u - usFirst;
}

// Rounds up to whole words: 0 bits need 0 words, 32 need 1 and 33 need 2.
unsigned int WordsFor(unsigned int uBits)
{
    return (uBits + 31u) / 32u;
}

// One bit set record into rxWords (sized for the window); false when cut
// short or when its words cannot fit the bytes left.
bool ReadBitSet(Tolva_RecordReader& rxIn, std::vector<uint32_t>& rxWords)
{
    uint32_t uFirst = 0, uWords = 0;
    if (!rxIn.Read(uFirst))
        return false;
    if (uFirst >= ZT_WaypointLOFData::kuBitSetFormat)
    {
        // Read only to move past it; the window, not this count, decides how many words are kept.
        uint32_t uBits = 0;
        if (!rxIn.Read(uWords) || !rxIn.Read(uBits))
            return false;
    }
    else
        uWords = uFirst;
    // Checked before the loop, so a word count larger than the record can hold is refused at once.
    if (!rxIn.HasRoomFor(uWords, 4))
    {
        rxIn.Fail(); // the record is unusable even if bytes enough for the rest follow
        return false;
    }
    for (uint32_t u = 0; u < uWords; ++u)
    {
        uint32_t uWord = 0;
        if (!rxIn.Read(uWord))
            return false;
        // Surplus words are still read so that the next waypoint starts at the right place. For a
        // 40-bit window (2 words), a third word is dropped, while a record with only one leaves
        // bits 32 to 39 clear, as the caller zeroed them.
        if (u < rxWords.size())
            rxWords[u] = uWord;
    }
    return true;
}
} // namespace
} // namespace ZT_WaypointLOFData_Local
using namespace ZT_WaypointLOFData_Local;

// A reference from here is valid only until Shutdown; the next call then makes a new, empty
// instance.
ZT_WaypointLOFData& ZT_WaypointLOFData::GetInstance()
{
    if (!s_pxInstance)
        s_pxInstance = new ZT_WaypointLOFData();
    return *s_pxInstance;
}

void ZT_WaypointLOFData::Test_Reset()
{
    Shutdown();
    // The data size is static and outlives the instance, so Shutdown alone does not clear it.
    s_fDataSize = 0.0f;
}

void ZT_WaypointLOFData::Shutdown()
{
    delete s_pxInstance;
    s_pxInstance = nullptr;
}

bool ZT_WaypointLOFData::GetCanSeeWP(Tolva_ServerEntity_PhysicalObject const* pxA, Tolva_ServerEntity_PhysicalObject const* pxB) const
{
    return pxA && pxB && GetCanSeeWP(pxA->GetCurrentWaypoint(), pxB->GetCurrentWaypoint());
}

bool ZT_WaypointLOFData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Waypoint line-of-fire data: cut short before its version; not loaded");
        return false;
    }
    if (uVersion != kuVersion)
        return true;
    // Each waypoint needs its window and at least a word count.
    if (!xIn.Read(uCount) || uCount > 0x10000u || !xIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Waypoint line-of-fire data: count does not fit the record; not loaded");
        return false;
    }
    // Everything is read into locals, so a refusal further down leaves the held data untouched.
    // The count was bounded above before it sizes these.
    std::vector<uint16_t> xFirst(uCount), xLast(uCount);
    std::vector<std::vector<uint32_t>> xSets(uCount);
    for (uint32_t u = 0; u < uCount; ++u)
    {
        if (!xIn.Read(xFirst[u]) || !xIn.Read(xLast[u]))
            break;
        if (static_cast<unsigned int>(xLast[u]) + 1u < xFirst[u])
        {
            Tolva_CommandConsole::Printf("Waypoint line-of-fire data: waypoint %u's window ends before it starts; not loaded", u);
            return false;
        }
        xSets[u].assign(WordsFor(WindowBits(xFirst[u], xLast[u])), 0u);
        if (!ReadBitSet(xIn, xSets[u]))
            break;
    }
    float fDataSize = 0.0f;
    // The breaks in the loop arrive here. ReadBitSet marks the reader as failed for an oversized
    // word count, so this one test covers that case and a short read.
    if (!xIn.IsOk() || !xIn.Read(fDataSize))
    {
        Tolva_CommandConsole::Printf("Waypoint line-of-fire data: cut short or a bit set past the record; not loaded");
        return false;
    }
    m_xFirst.swap(xFirst);
    m_xLast.swap(xLast);
    // Must be set before Pack, which loops over m_uCount.
    m_uCount = uCount;
    Pack(xSets);
    s_fDataSize = fDataSize;
    return true;
}

// Writes the form with format word and bit count, even if the data was read from the older form.
void ZT_WaypointLOFData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << static_cast<uint32_t>(m_uCount);
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        unsigned int const uBits = WindowBits(m_xFirst[u], m_xLast[u]);
        unsigned int const uWords = WordsFor(uBits);
        rxStream << m_xFirst[u] << m_xLast[u] << kuBitSetFormat << static_cast<uint32_t>(uWords) << static_cast<uint32_t>(uBits);
        for (unsigned int w = 0; w < uWords; ++w)
            rxStream << m_xWords[m_xWordStart[u] + w];
    }
    rxStream << s_fDataSize;
}

// Needs one set per waypoint. Sets of 2, 0 and 1 words start at 0, 2 and 2: an empty window shares
// its start with the next one, but no query reads through it.
void ZT_WaypointLOFData::Pack(std::vector<std::vector<uint32_t>>& rxSets)
{
    m_xWordStart.assign(m_uCount, 0u);
    size_t uTotal = 0;
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        m_xWordStart[u] = static_cast<uint32_t>(uTotal);
        uTotal += rxSets[u].size();
    }
    std::vector<uint32_t> xWords;
    xWords.reserve(uTotal);
    for (std::vector<uint32_t> const& rxSet : rxSets)
        xWords.insert(xWords.end(), rxSet.begin(), rxSet.end());
    m_xWords.swap(xWords);
}

void ZT_WaypointLOFData::InitialiseData(unsigned int uCount)
{
    m_uCount = uCount;
    m_xFirst.assign(uCount, 1u);
    m_xLast.assign(uCount, 0u);
    m_xWordStart.assign(uCount, 0u);
    m_xWords.clear();
}

bool ZT_WaypointLOFData::SetWindow(unsigned int uWaypoint, uint16_t usFirst, uint16_t usLast)
{
    if (uWaypoint >= m_uCount || static_cast<unsigned int>(usLast) + 1u < usFirst)
        return false;
    // Unpacks with the old windows, so this must come before the new window is stored. Other
    // waypoints keep their bits; the changed one starts clear.
    std::vector<std::vector<uint32_t>> xSets(m_uCount);
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        unsigned int const uWords = WordsFor(WindowBits(m_xFirst[u], m_xLast[u]));
        xSets[u].assign(m_xWords.begin() + m_xWordStart[u], m_xWords.begin() + m_xWordStart[u] + uWords);
    }
    m_xFirst[uWaypoint] = usFirst;
    m_xLast[uWaypoint] = usLast;
    xSets[uWaypoint].assign(WordsFor(WindowBits(usFirst, usLast)), 0u);
    Pack(xSets);
    return true;
}

// The bit is an offset into the window, not a waypoint: with first at 10, bit 35 means waypoint 45
// and lands in word 1, bit 3. A waypoint or bit out of range is ignored.
void ZT_WaypointLOFData::SetBit(unsigned int uWaypoint, unsigned int uBit, bool bSet)
{
    if (uWaypoint >= m_uCount || uBit >= WindowBits(m_xFirst[uWaypoint], m_xLast[uWaypoint]))
        return;
    uint32_t& ruWord = m_xWords[m_xWordStart[uWaypoint] + (uBit >> 5)];
    uint32_t const uMask = 1u << (uBit & 31u);
    ruWord = bSet ? (ruWord | uMask) : (ruWord & ~uMask);
}

// Empties the table but keeps the instance and the data size.
void ZT_WaypointLOFData::DestroyData()
{
    InitialiseData(0);
}
