/*
 * Console test command that turns one line of text into the same request a character would send to
 * create a projectile. Register binds Run to the command name and Remove unbinds it. Run parses
 * the words, checks that the character exists, fills and serializes the request, then hands a
 * network message to the send queue. A failure at any stage prints a console line and leaves
 * nothing sent.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_SampleCommand.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdio>
#include <cstring>

void ZT_Projectile_SampleCommand::Register()
{
    // Removing the name first lets Register run again without adding a second entry for it.
    Tolva_CommandConsole::RemoveCmd(kwszName);
    Tolva_CommandConsole::AddCmd(kwszName, &ZT_Projectile_SampleCommand::Run);
}

void ZT_Projectile_SampleCommand::Remove() { Tolva_CommandConsole::RemoveCmd(kwszName); }

bool ZT_Projectile_SampleCommand::Run(char const* szArgument, bool bNoArgument, bool bHelp)
{
    // Asking for help or giving no words prints the usage and counts as success, not as a failed
    // command.
    if (bHelp || bNoArgument || !szArgument)
    {
        Tolva_CommandConsole::Printf("Sample.Launch <character guid> <blueprint> <x> <y> <z> <vx> <vy> <vz>: the character asks for "
                                     "a projectile of the blueprint, launched from the position with the velocity");
        return true;
    }
    unsigned int uGuid = 0;
    char acBlueprint[64] = {};
    float af[6] = {};
    int iEnd = 0;
    // %63s leaves room for the terminator in the 64 bytes. %n is not counted in the result, so a
    // full parse gives 8, and the space before it skips trailing blanks. "7 rock 0 1 2 0 0 5 x"
    // also reads 8, but iEnd then stops at the x and the line is refused.
    int const iRead = std::sscanf(szArgument, "%u %63s %f %f %f %f %f %f %n", &uGuid, acBlueprint, &af[0], &af[1], &af[2], &af[3],
                                  &af[4], &af[5], &iEnd);
    if (iRead != 8 || szArgument[iEnd] != '\0')
    {
        Tolva_CommandConsole::Printf("Sample.Launch: \"%s\" is not <character guid> <blueprint> <x> <y> <z> <vx> <vy> <vz>", szArgument);
        return false;
    }
    if (!ZT_ServerEntity_Actor::FindActor(uGuid))
    {
        Tolva_CommandConsole::Printf("Sample.Launch: %u is not a character", uGuid);
        return false;
    }
    ZT_Message_CreateGenericProjectile xRequest;
    xRequest.m_xPosition = Tolva_Vector_3(af[0], af[1], af[2]);
    xRequest.m_xVisualStartPosition = xRequest.m_xPosition;
    xRequest.m_xVelocity = Tolva_Vector_3(af[3], af[4], af[5]);
    xRequest.m_uBlueprintHash = Tolva_GetHashID(acBlueprint);
    xRequest.m_bLaunchNow = true;
    unsigned char aucBytes[ZT_Message_CreateGenericProjectile::kuBytes];
    xRequest.Write(aucBytes);
    // The payload is copied: the message may be delivered after this returns.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_ServerEntity_Actor::kusMsgProjectileCreate, sizeof aucBytes, 0, nullptr);
    // A message can come back without a data block; it is still owned here and has to be destroyed
    // before leaving.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        Tolva_CommandConsole::Printf("Sample.Launch: no message to send");
        return false;
    }
    std::memcpy(pxMessage->pData, aucBytes, sizeof aucBytes);
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
    Tolva_CommandConsole::Printf("Sample.Launch: character %u asks for %s from (%.2f, %.2f, %.2f) at (%.2f, %.2f, %.2f)", uGuid, acBlueprint,
                                 af[0], af[1], af[2], af[3], af[4], af[5]);
    // True means that the request was sent, not that a projectile exists.
    return true;
}
