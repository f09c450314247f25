// Sample.Incapacitate: an AI character goes down the way a wounding hit
// puts him down.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_SampleCommand.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>

// Checks the guid and the actor's state, then hands the guid to the damage intake's neighbours
// object, which is asked to bring the character down; no setter of the actor is called here. A
// help request counts as success, a refusal as failure.
bool ZT_PhysicalObject_SampleCommand::RunIncapacitate(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szArgument)
    {
        Tolva_CommandConsole::Printf("Sample.Incapacitate <character guid>: the AI character goes down, wounded");
        return true;
    }
    unsigned int uGuid = 0;
    int iEnd = 0;
    // For "42 now" iEnd is 3, at the n, so the text is refused. When no number is read, the count
    // alone decides and iEnd is not used.
    if (std::sscanf(szArgument, "%u %n", &uGuid, &iEnd) != 1 || szArgument[iEnd] != '\0')
    {
        Tolva_CommandConsole::Printf("Sample.Incapacitate: \"%s\" is not <character guid>", szArgument);
        return false;
    }
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    // The health test is written as not greater than zero so that a NaN health is refused too.
    if (!pxActor || !pxActor->IsAIActor() || !(pxActor->GetHealth() > 0.0f) ||
        pxActor->GetCurrentStance() == ZT_ACTORSTANCE_INCAPACITATED)
    {
        Tolva_CommandConsole::Printf("Sample.Incapacitate: %u is not an AI character on his feet", uGuid);
        return false;
    }
    ZT_EntityDamage_IntakeNeighbours::Get().IncapacitateAIActor(uGuid);
    Tolva_CommandConsole::Printf("Sample.Incapacitate: character %u goes down", uGuid);
    return true;
}
