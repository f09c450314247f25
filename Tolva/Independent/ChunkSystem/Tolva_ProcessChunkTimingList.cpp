/*
 * Measures bracketed stretches of work with a stack of start ticks and keeps the longest duration
 * per identifier in a hash tree. EndTiming pops the newest start and hands the elapsed seconds to
 * RecordTiming, so an outer bracket's time includes the brackets nested in it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ProcessChunkTimingList.h"

#include "Tolva/Independent/Collections/Tolva_TemplateTree.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"


namespace Tolva_ProcessChunkTimingList_Local
{
namespace
{
int64_t g_aiStartTicks[Tolva_ProcessChunkTimingList::kuMaxNesting];
unsigned int g_uDepth = 0;
Tolva_TemplateHashTree<float> g_xDurationTree(true);
} // namespace
} // namespace Tolva_ProcessChunkTimingList_Local

void Tolva_ProcessChunkTimingList::BeginTiming()
{
    using namespace Tolva_ProcessChunkTimingList_Local;
    if (g_uDepth < kuMaxNesting)
        g_aiStartTicks[g_uDepth] = Tolva_Timers::Platform_GetCurTicks();
    // Counted even when no slot was free, so that each EndTiming still meets its own start: the
    // 65th level stores nothing, and its EndTiming brings the depth back to 64 and returns.
    ++g_uDepth;
}

void Tolva_ProcessChunkTimingList::EndTiming(TOLVA_CHUNKID uID)
{
    using namespace Tolva_ProcessChunkTimingList_Local;
    if (!g_uDepth)
        return;
    --g_uDepth;
    if (g_uDepth >= kuMaxNesting)
        return;
    RecordTiming(uID, Tolva_Timers::Platform_TicksToSeconds(Tolva_Timers::Platform_GetElapsedTicks(g_aiStartTicks[g_uDepth])));
}

void Tolva_ProcessChunkTimingList::RecordTiming(TOLVA_CHUNKID uID, float fSeconds)
{
    using namespace Tolva_ProcessChunkTimingList_Local;
    // The first time for an identifier is stored as it is. If AddNode gives no node, the time is
    // dropped.
    if (float* pfHeld = g_xDurationTree.Find(uID))
    {
        if (fSeconds > *pfHeld)
            *pfHeld = fSeconds;
    }
    else if (float* pfNew = g_xDurationTree.AddNode(uID))
        *pfNew = fSeconds;
}

bool Tolva_ProcessChunkTimingList::GetLongestTiming(TOLVA_CHUNKID uID, float& rfSeconds)
{
    float* pfHeld = Tolva_ProcessChunkTimingList_Local::g_xDurationTree.Find(uID);
    if (!pfHeld)
        return false;
    rfSeconds = *pfHeld;
    return true;
}

unsigned int Tolva_ProcessChunkTimingList::GetNumChunkKinds()
{
    return Tolva_ProcessChunkTimingList_Local::g_xDurationTree.GetCount();
}

// Leaves g_uDepth and the start ticks alone, so brackets open at this moment still end correctly.
void Tolva_ProcessChunkTimingList::Clear() { Tolva_ProcessChunkTimingList_Local::g_xDurationTree.FreeAll(); }
