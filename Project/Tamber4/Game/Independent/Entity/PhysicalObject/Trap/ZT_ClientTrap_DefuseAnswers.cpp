// What the local player's defuse system reads of the client traps and asks
// of them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"

namespace ZT_ClientTrap_DefuseAnswers_Local
{
namespace
{
// Looks the trap up afresh for each question, so a caller can hold a guid after the trap has gone:
// the answer is then null and the methods below fall back to a default.
ZT_ClientEntity_Trap* TrapOf(unsigned int uTrap)
{
    return uTrap == ZT_ClientEntity_Trap::kuNoGuid ? nullptr : ZT_ClientEntity_Trap::Find(uTrap);
}
}  // namespace
}  // namespace ZT_ClientTrap_DefuseAnswers_Local

using ZT_ClientTrap_DefuseAnswers_Local::TrapOf;

bool ZT_ClientActor_DefuseNeighbours::TrapExists(unsigned int uTrap) const { return TrapOf(uTrap) != nullptr; }

// A trap that no longer exists counts as not hidden; TrapExists tells the two apart.
bool ZT_ClientActor_DefuseNeighbours::TrapHidden(unsigned int uTrap) const
{
    ZT_ClientEntity_Trap const* const pxTrap = TrapOf(uTrap);
    return pxTrap && pxTrap->IsChained();
}

unsigned int ZT_ClientActor_DefuseNeighbours::GetTrapTeam(unsigned int uTrap) const
{
    ZT_ClientEntity_Trap const* const pxTrap = TrapOf(uTrap);
    // 2 is also what GetActorTeam answers for an actor without player info, so equal teams alone
    // do not prove that both exist.
    return pxTrap ? pxTrap->GetTeam() : 2u;
}

unsigned int ZT_ClientActor_DefuseNeighbours::GetTrapDefuser(unsigned int uTrap) const
{
    ZT_ClientEntity_Trap const* const pxTrap = TrapOf(uTrap);
    // Set as soon as a start is requested, so it may name an actor the server has not yet
    // confirmed.
    return pxTrap ? pxTrap->GetDefusingActorGuid() : 0u;
}

bool ZT_ClientActor_DefuseNeighbours::TrapRequestPending(unsigned int uTrap) const
{
    ZT_ClientEntity_Trap const* const pxTrap = TrapOf(uTrap);
    // True from the request until the trap handles the matching answer.
    return pxTrap && (pxTrap->IsStartRequested() || pxTrap->IsCompleteRequested());
}

unsigned int ZT_ClientActor_DefuseNeighbours::GetTrapItem(unsigned int uTrap) const
{
    ZT_ClientEntity_Trap const* const pxTrap = TrapOf(uTrap);
    return pxTrap ? pxTrap->GetBlueprintHash() : 0u;
}

// A missing trap makes this a no-op, and the trap itself ignores a null actor or a second start.
void ZT_ClientActor_DefuseNeighbours::RequestDefuseStart(unsigned int uTrap, unsigned int uActor)
{
    if (ZT_ClientEntity_Trap* const pxTrap = TrapOf(uTrap))
        pxTrap->RequestDefuseStart(Own(uActor));
}

// The trap drops this unless uActor is its recorded defuser, so a start must come first.
void ZT_ClientActor_DefuseNeighbours::RequestDefuseComplete(unsigned int uTrap, unsigned int uActor, bool bCompleted)
{
    if (ZT_ClientEntity_Trap* const pxTrap = TrapOf(uTrap))
        pxTrap->RequestDefuseComplete(Own(uActor), bCompleted);
}

void ZT_ClientActor_DefuseNeighbours::RequestDestroyByDefuse(unsigned int uTrap, unsigned int uActor)
{
    if (ZT_ClientEntity_Trap* const pxTrap = TrapOf(uTrap))
        pxTrap->RequestDestroyByDefuse(Own(uActor));
}

// Asked through Get, so an installed replacement answers here as well.
unsigned int ZT_ClientActor_DefuseNeighbours::GetActorTeam(unsigned int uActor) const
{
    return ZT_ClientTrap_Neighbours::Get().GetActorTeam(uActor);
}

bool ZT_ClientActor_DefuseNeighbours::IsTeamGame() const { return ZT_ClientTrap_Neighbours::Get().IsTeamBased(); }
