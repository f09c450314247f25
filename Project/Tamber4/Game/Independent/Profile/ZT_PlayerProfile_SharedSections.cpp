/*
 * Connects the profile's shared-module and statistics sections to the static stores that own the
 * data. Writing passes the stream straight on, while reading checks the section version first and
 * then lets the store parse its block. PostLoadInitialise works from the loaded statistics, so it
 * belongs after ReadStatistics.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_SharedSections.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_PlayerProfile_SharedSections_Local
{
namespace
{
// Version 0: nothing stored; newer than ours: refused.
bool CheckVersion(int iVersion, char const* szSection)
{
    // Zero and negative versions pass here too; the read methods then skip the store.
    if (iVersion <= ZT_PlayerProfile_SharedSections::kiSectionVersion)
        return true;
    Tolva_CommandConsole::Printf("Profile: the %s section's version %d is newer than %d; not read\n", szSection, iVersion,
                                 ZT_PlayerProfile_SharedSections::kiSectionVersion);
    return false;
}
} // namespace
} // namespace ZT_PlayerProfile_SharedSections_Local

ZT_PlayerProfile_SharedSections& ZT_PlayerProfile_SharedSections::Get()
{
    // Built on the first call and shared by all callers afterwards.
    static ZT_PlayerProfile_SharedSections s_xSections;
    return s_xSections;
}

void ZT_PlayerProfile_SharedSections::WriteSharedModules(Tolva_Chunk_Stream& rxStream)
{
    Shared_Modules::WriteToChunkStream(rxStream);
}

bool ZT_PlayerProfile_SharedSections::ReadSharedModules(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace ZT_PlayerProfile_SharedSections_Local;
    // Checked before the stream is touched, so a refused section consumes nothing.
    if (!CheckVersion(iVersion, "shared modules"))
        return false;
    // Version 0 succeeds without reading; version 1 returns the store's own verdict.
    return iVersion <= 0 || Shared_Modules::ReadFromChunkStream(rxStream);
}

void ZT_PlayerProfile_SharedSections::WriteStatistics(Tolva_Chunk_Stream& rxStream)
{
    Shared_StatTracker::WriteToChunkStream(rxStream);
}

bool ZT_PlayerProfile_SharedSections::ReadStatistics(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace ZT_PlayerProfile_SharedSections_Local;
    if (!CheckVersion(iVersion, "statistics"))
        return false;
    // The or stops early for version 0, which leaves the tracker's current statistics as they are.
    return iVersion <= 0 || Shared_StatTracker::ReadFromChunkStream(rxStream);
}

void ZT_PlayerProfile_SharedSections::PostLoadInitialise() { ZT_StatTracker::PostLoadInitialise(); }
