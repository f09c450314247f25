/*
 * Adds and removes the sample console commands and runs the one that sets health. Run answers a
 * help request first, then checks the words and finds the actor, and changes health only when all
 * of that has succeeded.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_SampleCommand.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>

void ZT_PhysicalObject_SampleCommand::Register()
{
    // Removing first keeps a repeated Register from adding a name on top of its earlier entry.
    Tolva_CommandConsole::RemoveCmd(kwszName);
    Tolva_CommandConsole::AddCmd(kwszName, &ZT_PhysicalObject_SampleCommand::Run);
    Tolva_CommandConsole::RemoveCmd(kwszIncapacitateName);
    Tolva_CommandConsole::AddCmd(kwszIncapacitateName, &ZT_PhysicalObject_SampleCommand::RunIncapacitate);
}

void ZT_PhysicalObject_SampleCommand::Remove()
{
    Tolva_CommandConsole::RemoveCmd(kwszName);
    Tolva_CommandConsole::RemoveCmd(kwszIncapacitateName);
}

bool ZT_PhysicalObject_SampleCommand::Run(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szArgument)
    {
        Tolva_CommandConsole::Printf("Sample.SetHealth <character guid> <fraction>: the character's health becomes that fraction "
                                     "of its maximum");
        return true;
    }
    unsigned int uGuid = 0;
    float fFraction = 0.0f;
    int iEnd = 0;
    int const iRead = std::sscanf(szArgument, "%u %f %n", &uGuid, &fFraction, &iEnd);
    // For "12 0.5 x" iEnd is 7, at the x, so trailing words are refused while trailing blanks
    // pass. The count is tested first because iEnd is set only after both reads. %f can read nan,
    // which would slip past both range comparisons, hence isfinite.
    if (iRead != 2 || szArgument[iEnd] != '\0' || !std::isfinite(fFraction) || fFraction < 0.0f || fFraction > 1.0f)
    {
        Tolva_CommandConsole::Printf("Sample.SetHealth: \"%s\" is not <character guid> <fraction from 0 to 1>", szArgument);
        return false;
    }
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
    {
        Tolva_CommandConsole::Printf("Sample.SetHealth: %u is not a character", uGuid);
        return false;
    }
    // A fraction of 0.25 with a maximum of 200 gives 50.
    pxActor->SetHealth(fFraction * pxActor->GetMaxHealth());
    Tolva_CommandConsole::Printf("Sample.SetHealth: character %u to %.2f of its maximum health", uGuid, static_cast<double>(fFraction));
    return true;
}
