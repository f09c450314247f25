/*
 * Runs the attractor search and the attractor reservation for one character from the console. Run
 * answers a help request first, then resolves the guid to an actor, passes its position to both
 * calls and prints what the search found. Register and Remove attach and detach the command by its
 * name.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_SampleCommand.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_Attractors_SampleCommand::Register()
{
    // Removing first makes a repeated Register leave a single entry.
    Tolva_CommandConsole::RemoveCmd(kwszName);
    Tolva_CommandConsole::AddCmd(kwszName, &ZT_Attractors_SampleCommand::Run);
}

void ZT_Attractors_SampleCommand::Remove() { Tolva_CommandConsole::RemoveCmd(kwszName); }

bool ZT_Attractors_SampleCommand::Run(unsigned int uGuid, bool bNoArgument, bool bHelp)
{
    using namespace ZT_Attractors_System_AI;
    if (bHelp || bNoArgument)
    {
        Tolva_CommandConsole::Printf("Sample.Attractors <character guid>: the best vault or ledge to cross from the character, and its "
                                     "landing points reserved");
        return true;
    }
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
    {
        Tolva_CommandConsole::Printf("Sample.Attractors: %u is not a character", uGuid);
        return false;
    }
    Tolva_Vector_3 const xAt = pxActor->GetPosition();
    ZT_Attractors_AICallbackData xSearch;
    // The zero vector accepts any approach direction. The search runs before the locks are placed,
    // so its answer reflects the lock space as it was.
    xSearch.CollectAttractors(uGuid, xAt, Tolva_Vector_3(0.0f, 0.0f, 0.0f), kfSearchRadius);
    ZT_Attractors_AICallbackLockingData xLocking;
    // Here a zero direction means from the character towards each attractor's start.
    xLocking.LockAttractors(uGuid, xAt, Tolva_Vector_3(0.0f, 0.0f, 0.0f), kfLockRadius);
    ZT_Attractors_AICallbackOutputData xOut;
    xOut.Set(xSearch);
    if (xOut.m_uFoundType != 0)
        Tolva_CommandConsole::Printf("Sample.Attractors: character %u lands past attractor type 0x%08X at (%.2f, %.2f, %.2f)", uGuid,
                                     xOut.m_uFoundType, xOut.m_xPosition.x, xOut.m_xPosition.y, xOut.m_xPosition.z);
    else
        Tolva_CommandConsole::Printf("Sample.Attractors: character %u finds no attractor to cross%s", uGuid,
                                     xOut.HasFoundAttractor(true) ? " (a locked one seen)" : "");
    return true;
}
