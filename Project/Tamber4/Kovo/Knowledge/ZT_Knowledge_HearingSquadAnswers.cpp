// What hearing's passing of sounds asks of the squads, answered from the
// frame snapshot the knowledge workers read (the squads themselves change
// only on the main thread).
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

namespace ZT_Knowledge_HearingSquadAnswers_Local
{
namespace
{
using Snapshot = ZT_Knowledge_RelocationNeighbours::SquadSnapshot;

Snapshot const* SquadOf(unsigned int uNPC)
{
    for (Snapshot const& rxSquad : ZT_Knowledge_RelocationNeighbours::GetFrameSnapshot().axSquads)
        for (auto const& rxMember : rxSquad.axActorMembers)
            if (rxMember.first == uNPC)
                return &rxSquad;
    return nullptr;
}
} // namespace
} // namespace ZT_Knowledge_HearingSquadAnswers_Local

void ZT_Knowledge_HearingNeighbours::GetPropagatingSquadMembers(unsigned int uNPC, std::vector<unsigned int>& rauMembers)
{
    using namespace ZT_Knowledge_HearingSquadAnswers_Local;
    Snapshot const* const pxSquad = SquadOf(uNPC);
    if (!pxSquad || !(pxSquad->uFlags & ZT_ServerEntity_Squad::kuFlagEscalated))
        return;
    for (auto const& rxMember : pxSquad->axActorMembers)
        if (rxMember.first != uNPC)
            rauMembers.push_back(rxMember.first);
}

unsigned int ZT_Knowledge_HearingNeighbours::GetSquadTarget(unsigned int uNPC)
{
    using namespace ZT_Knowledge_HearingSquadAnswers_Local;
    Snapshot const* const pxSquad = SquadOf(uNPC);
    return pxSquad ? pxSquad->uBestThreatGuid : ZT_Knowledge_Hearing::kuNoGuid;
}

void ZT_Knowledge_HearingNeighbours::GetOtherSquads(unsigned int uNPC, std::vector<NearbySquad>& raxSquads)
{
    using namespace ZT_Knowledge_HearingSquadAnswers_Local;
    Snapshot const* const pxOwn = SquadOf(uNPC);
    if (!pxOwn)
        return;
    for (Snapshot const& rxSquad : ZT_Knowledge_RelocationNeighbours::GetFrameSnapshot().axSquads)
    {
        if (&rxSquad == pxOwn || !rxSquad.xFacts.bLive || rxSquad.uAllegiance != pxOwn->uAllegiance)
            continue;
        NearbySquad xNearby;
        xNearby.xPosition = rxSquad.xFacts.xPosition;
        xNearby.axMembers = rxSquad.axActorMembers;
        raxSquads.push_back(std::move(xNearby));
    }
}
