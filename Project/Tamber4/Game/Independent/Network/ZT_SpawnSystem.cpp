/*
 * Answers the spawn messages, respawns and revives players, and works out where a player starts
 * and as which actor. MessageHandler checks the sender, then passes the work to methods that look
 * players up by player-info guid. ChooseStartPointPlayerSlot turns a player slot into a start
 * point index, from which GetActorBPForPlayer finds the actor blueprint, while GetStartPosition
 * and GetStartOrientation turn an index into a placement. Changes to players happen only on the
 * server: ReviveAllPlayers has no check of its own and relies on the one in RevivePlayer.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include <cmath>
#include <cstring>

namespace ZT_SpawnSystem_Local
{
namespace
{
constexpr unsigned int kuParamPlayer = Tolva_GetHashID("Player");
constexpr unsigned int kuParamActor = Tolva_GetHashID("Actor");
constexpr float kfDefaultStartY = -0.2f;

// A start point's blueprint, or StartPoint/Base standing in.
Tolva_Blueprint const* StartPointBlueprint(Tolva_ServerEntity_StartPoint const* pxStart)
{
    // The fallback is taken in three cases: no start point, a start point without a blueprint
    // hash, and a hash that finds no blueprint. The result can still be null if StartPoint/Base is
    // not found either.
    Tolva_Blueprint const* pxBlueprint = nullptr;
    if (pxStart && pxStart->GetBlueprintHash())
        pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(pxStart->GetBlueprintTypeHash(), pxStart->GetBlueprintHash());
    if (!pxBlueprint)
        pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_SpawnSystem::kuStartPointType, ZT_SpawnSystem::kuStartPointBase);
    return pxBlueprint;
}

ZT_ServerEntity_Actor* FindLiveServerActor(unsigned int uGuid)
{
    // A destroyed actor that can still be found counts as no actor, so the caller needs only a
    // null test.
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor && !pxActor->IsDestroyed() ? pxActor : nullptr;
}
} // namespace
} // namespace ZT_SpawnSystem_Local

bool ZT_SpawnSystem::IsServer() { return ZT_Server_Neighbours::Get().IsServer(); }

// A message made in this process may act for anyone; one from another
// machine only for a player who plays there.
bool ZT_SpawnSystem::IsSenderAllowedFor(Tolva_Message const& rxMessage, unsigned int uInfoGuid)
{
    // Local messages pass before the player lookup, so the server's own requests are neither
    // refused nor logged.
    if (rxMessage.sFromMachine == Tolva_Message::kiThisMachine)
        return true;
    if (ZT_Server_Neighbours::Get().IsPlayerOnSendersMachine(rxMessage, uInfoGuid))
        return true;
    Tolva_CommandConsole::Printf("ZT_SpawnSystem: message 0x%04X refused: player %u does not play on machine %d\n",
                                 rxMessage.usMsgID, uInfoGuid, rxMessage.sFromMachine);
    return false;
}

// True means the message was consumed, not that it had an effect: a refused sender or a missing
// payload byte also answers true. Only a null message or an id not listed here answers false.
bool ZT_SpawnSystem::MessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    Tolva_Message const& rx = *pxMessage;
    // The target guid routes the message to the server; the player-info
    // guid it is about is its entity guid.
    bool const bHasByte = rx.pData && rx.uDataSize >= 1;
    bool const bFromHere = rx.sFromMachine == Tolva_Message::kiThisMachine;
    switch (rx.usMsgID)
    {
    case kusMsgSpawnPlayer:
        // The size test comes first and guards the read of the payload byte below. Any nonzero
        // byte means a respawn.
        if (bHasByte && IsSenderAllowedFor(rx, rx.uEntityGuid))
        {
            SpawnPlayer(rx.uEntityGuid, *static_cast<unsigned char const*>(rx.pData) != 0, false, Tolva_Vector_3(), Tolva_Matrix_3x3());
            SetPlayerHasSpawned(rx.uEntityGuid);
        }
        return true;
    case kusMsgRespawnAllPlayers:
        // The two failures differ: a message from another machine is refused with a console line,
        // while a local one without its byte is dropped silently.
        if (bHasByte && bFromHere)
            RespawnAllPlayers(*static_cast<unsigned char const*>(rx.pData) != 0);
        else if (!bFromHere)
            Tolva_CommandConsole::Printf("ZT_SpawnSystem: respawn of every player from machine %d refused\n", rx.sFromMachine);
        return true;
    case kusMsgReviveAllPlayers:
        if (bFromHere)
            ReviveAllPlayers();
        else
            Tolva_CommandConsole::Printf("ZT_SpawnSystem: revival of every player from machine %d refused\n", rx.sFromMachine);
        return true;
    case kusMsgPlayerHasSpawned:
        if (IsSenderAllowedFor(rx, rx.uEntityGuid))
            SetPlayerHasSpawned(rx.uEntityGuid);
        return true;
    default:
        return false;
    }
}

void ZT_SpawnSystem::SetPlayerHasSpawned(unsigned int uInfoGuid)
{
    if (!IsServer())
        return;
    // A guid without a player info is ignored.
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uInfoGuid))
        pxInfo->SetHasSpawned(true);
}

bool ZT_SpawnSystem::RespawnAllPlayers(bool bRespawn)
{
    if (!IsServer())
        return false;
    // The guids are copied before the first spawn, so the player-info list is not being walked
    // while SpawnPlayer runs. True means only that this is the server; the results of the single
    // spawns are not looked at.
    std::vector<unsigned int> auGuids;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
        auGuids.push_back(xIt.GetCurrent()->GetGuid());
    for (unsigned int const uGuid : auGuids)
        SpawnPlayer(uGuid, bRespawn, false, Tolva_Vector_3(), Tolva_Matrix_3x3());
    return true;
}

int ZT_SpawnSystem::ReviveAllPlayers()
{
    // As in RespawnAllPlayers, the guids are gathered first and the list walk is over before any
    // player is changed.
    std::vector<unsigned int> auGuids;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
        auGuids.push_back(xIt.GetCurrent()->GetGuid());
    for (unsigned int const uGuid : auGuids)
        RevivePlayer(uGuid);
    return 0;
}

// Brings one player back to strength. The answer is 0 on every path, so a caller cannot tell a
// revival from a missing player.
int ZT_SpawnSystem::RevivePlayer(unsigned int uInfoGuid)
{
    if (!IsServer())
        return 0;
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uInfoGuid);
    ZT_ServerEntity_Actor* const pxActor = pxInfo ? ZT_SpawnSystem_Local::FindLiveServerActor(pxInfo->GetPuppetGuid()) : nullptr;
    if (!pxActor)
        return 0;
    constexpr int kiStanceIncapacitated = 3;
    // An incapacitated actor has to leave that stance, which is left to the actor's own revival.
    // In any other stance the health is simply filled to its maximum.
    if (pxActor->GetCurrentStance() == kiStanceIncapacitated)
        pxActor->RevivePlayer(false);
    else
        pxActor->SetHealth(pxActor->GetMaxHealth());
    return 0;
}

// Walks the start points in list order and takes the first whose "Player" parameter equals the
// slot. With parameters 0, 1, 1, slot 1 gives index 1, and slot 3, which nobody has, gives index
// 0.
int ZT_SpawnSystem::ChooseStartPointPlayerSlot(unsigned int uSlot)
{
    unsigned int const uCount = Tolva_ServerEntity_StartPoint::s_xList.GetCount();
    if (uCount == 0)
        return -1;
    unsigned int uIndex = 0;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_StartPoint> xIt(Tolva_ServerEntity_StartPoint::s_xList, false);
         xIt.GetCurrent(); xIt.Next(), ++uIndex)
    {
        Tolva_ServerEntity_StartPoint const* const pxStart = xIt.GetCurrent();
        Tolva_Blueprint const* const pxBlueprint =
            pxStart->GetBlueprintHash()
                ? Tolva_Blueprint_System::GetBlueprintByHashID(pxStart->GetBlueprintTypeHash(), pxStart->GetBlueprintHash())
                : nullptr;
        // A start point without a blueprint or without the parameter counts as slot 0, so it can
        // be picked for the first player.
        int const iSlot = pxBlueprint ? pxBlueprint->GetParameterAsInt(ZT_SpawnSystem_Local::kuParamPlayer, 0) : 0;
        if (iSlot == static_cast<int>(uSlot))
            return uIndex < uCount ? static_cast<int>(uIndex) : 0;
    }
    return 0;
}

unsigned int ZT_SpawnSystem::GetActorBPForPlayer(unsigned int uSlot)
{
    // 0 stands for no actor blueprint: it is returned off the server, without a current
    // environment, and when no blueprint names an actor.
    if (!IsServer() || !Tolva_Environment_System::s_pxCurrentEnvironment)
        return 0;
    int const iIndex = ChooseStartPointPlayerSlot(uSlot);
    Tolva_ServerEntity_StartPoint const* const pxStart =
        iIndex >= 0 ? Tolva_Environment::GetStartPointEntity<Tolva_ServerEntity_StartPoint>(static_cast<unsigned int>(iIndex)) : nullptr;
    // With no start point at all the null passes through, and StartPoint/Base can still supply the
    // actor.
    Tolva_Blueprint const* const pxBlueprint = ZT_SpawnSystem_Local::StartPointBlueprint(pxStart);
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(ZT_SpawnSystem_Local::kuParamActor, 0) : 0;
}

// Tries three sources in order: the start point entity, the environment's start list, then the
// fixed default. The server asks for the server entity and a client for its client counterpart,
// since each side looks only at its own kind.
Tolva_Vector_3 ZT_SpawnSystem::GetStartPosition(unsigned int uIndex)
{
    bool const bServer = IsServer();
    if (bServer)
    {
        if (auto const* const pxStart = Tolva_Environment::GetStartPointEntity<Tolva_ServerEntity_StartPoint>(uIndex))
            return pxStart->GetPosition();
    }
    else if (auto const* const pxStart = Tolva_Environment::GetStartPointEntity<Tolva_ClientEntity_StartPoint>(uIndex))
        return pxStart->GetPosition();
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    // The index is checked against the list's size, so one past the end falls through to the
    // default position.
    if (pxEnvironment && uIndex < pxEnvironment->m_xStartPositions.size())
    {
        float const* const af = pxEnvironment->m_xStartPositions[uIndex].m_afPosition;
        return Tolva_Vector_3(af[0], af[1], af[2]);
    }
    return Tolva_Vector_3(0.0f, ZT_SpawnSystem_Local::kfDefaultStartY, 0.0f);
}

// Uses the same order of sources as GetStartPosition, so one index gives a position and a facing
// that belong together. Change the two methods together.
Tolva_Matrix_3x3 ZT_SpawnSystem::GetStartOrientation(unsigned int uIndex)
{
    if (IsServer())
    {
        if (auto const* const pxStart = Tolva_Environment::GetStartPointEntity<Tolva_ServerEntity_StartPoint>(uIndex))
            return pxStart->GetOrientation();
    }
    else if (auto const* const pxStart = Tolva_Environment::GetStartPointEntity<Tolva_ClientEntity_StartPoint>(uIndex))
        return pxStart->GetOrientation();
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    Tolva_Matrix_3x3 xOrientation;
    // Copies nine floats straight over the matrix, which relies on Tolva_Matrix_3x3 holding its
    // elements as nine consecutive floats. With no entry for the index, the matrix is returned as
    // constructed.
    if (pxEnvironment && uIndex < pxEnvironment->m_xStartPositions.size())
        std::memcpy(&xOrientation, pxEnvironment->m_xStartPositions[uIndex].m_afOrientation, sizeof(float) * 9);
    return xOrientation;
}
