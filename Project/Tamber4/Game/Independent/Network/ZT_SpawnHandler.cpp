/*
 * Drives a player from first spawn through death, respawn delay and spectating to a new request,
 * by polling once per Update rather than by reacting to events. Each Check function answers
 * whether the current state is finished; Update then calls Enter, which sets the state and
 * restarts both timers. The checks share one countdown, whose meaning depends on the state. World
 * facts and outgoing messages pass through the installed neighbours object, so the machine can run
 * against a substitute. It keeps no actor pointer and looks the actor up again by the info guid at
 * each check.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_SpawnHandler_Local
{
namespace
{
ZT_SpawnHandler_Neighbours g_xDefaultNeighbours;
ZT_SpawnHandler_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_SpawnHandler_Local

// The pointer is stored without taking ownership, so an installed object must outlive its use
// here. Null falls back to the default, which keeps Get from dereferencing null.
void ZT_SpawnHandler_Neighbours::Install(ZT_SpawnHandler_Neighbours* pxNeighbours)
{
    ZT_SpawnHandler_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_SpawnHandler_Local::g_xDefaultNeighbours;
}

ZT_SpawnHandler_Neighbours& ZT_SpawnHandler_Neighbours::Get() { return *ZT_SpawnHandler_Local::g_pxNeighbours; }

ZT_SpawnHandler_Neighbours::InfoFacts ZT_SpawnHandler_Neighbours::GetInfo(unsigned int uInfoGuid) const
{
    InfoFacts xFacts;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfoGuid, true);
    // An unknown guid yields the defaults, bFound false and actor 999, so callers test bFound
    // before trusting the flags.
    if (!pxInfo)
        return xFacts;
    xFacts.bFound = true;
    xFacts.uActorGuid = pxInfo->GetPuppetGuid();
    xFacts.bHasSpawned = pxInfo->HasSpawned();
    // The server's permission: the ready-to-spawn bit of its last update.
    xFacts.bRespawnAllowed = (pxInfo->GetLastUpdate().m_uFlags & ZT_Message_PlayerInfo_ClientUpdate::FLAG_READY_TO_SPAWN) != 0;
    return xFacts;
}

// A missing info entity, a missing actor and an inactive one all answer false, just like zero
// health; CheckSpawned therefore treats each of them as a death.
bool ZT_SpawnHandler_Neighbours::IsActorAlive(unsigned int uInfoGuid) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfoGuid, true);
    if (!pxInfo)
        return false;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    return pxActor && !pxActor->IsDestroyed() && pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f;
}

bool ZT_SpawnHandler_Neighbours::IsAdversarial() const { return ZT_Settings::GetGameModeRules().IsAdversarialMP(); }
bool ZT_SpawnHandler_Neighbours::UsesRespawnQueue() const { return ZT_Settings::GetGameModeRules().UsesRespawnQueue(); }
bool ZT_SpawnHandler_Neighbours::CanSpectateOnJoin() const { return ZT_Settings::GetGameModeRules().CanSpectateOnJoin(); }
bool ZT_SpawnHandler_Neighbours::IsGameEnding() const { return ZT_Settings::s_bGameEnding; }
unsigned int ZT_SpawnHandler_Neighbours::GetRespawnTimeSecs() const { return ZT_Settings::s_xGame.m_uRespawnTimeSecs; }
bool ZT_SpawnHandler_Neighbours::IsForceRespawn() const { return ZT_Settings::s_xGame.m_bForceRespawn; }
bool ZT_SpawnHandler_Neighbours::UsesRounds() const { return ZT_Settings::s_xGame.m_bUseRounds; }

bool ZT_SpawnHandler_Neighbours::HasInputHandler() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetInputHandler();
}

bool ZT_SpawnHandler_Neighbours::IsActionPressed(unsigned int uAction) const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler const* const pxInput = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    return pxInput && pxInput->GetControlMapValue(uAction) > 0.0f;
}

void ZT_SpawnHandler_Neighbours::SendPlayerHasSpawned(unsigned int uInfoGuid)
{
    ZT_SpawnSystem::SendPlayerHasSpawnedMessage(uInfoGuid);
}

void ZT_SpawnHandler_Neighbours::SendSpawnRequest(unsigned int uInfoGuid)
{
    ZT_SpawnSystem::SendSpawnPlayerMessage(uInfoGuid, false, false, false);
}

ZT_SpawnHandler::ZT_SpawnHandler(unsigned int uInfoGuid) : m_uInfoGuid(uInfoGuid)
{
    constexpr unsigned int kuType = Tolva_GetHashID("Player");
    constexpr unsigned int kuName = Tolva_GetHashID("Spawn");
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, kuName);
    // Without the blueprint the member initialisers stay in force; they hold the same numbers as
    // the per-parameter fallbacks below.
    if (!pxBlueprint)
        return;
    m_uForceSpawnDisplayTime = pxBlueprint->GetParameterAsUInt(Tolva_GetHashID("ForceSpawnDisplayTime"), 5);
    m_fSpawnedTime = pxBlueprint->GetParameterAsFloat(Tolva_GetHashID("SpawnedTime"), 5.0f);
    m_fForceSpawnCountdown = pxBlueprint->GetParameterAsFloat(Tolva_GetHashID("ForceSpawnCountdown"), 35.0f);
}

// Keeps the guid and the tuning. As the state returns to Entering, the has-spawned message is sent
// again once an actor is found.
void ZT_SpawnHandler::Reset()
{
    m_eState = STATE_ENTERING;
    m_fTimeInState = 0.0f;
    m_fCountdown = 0.0f;
}

bool ZT_SpawnHandler::AllowRespawnControls() const
{
    ZT_SpawnHandler_Neighbours const& rxN = ZT_SpawnHandler_Neighbours::Get();
    return !rxN.UsesRespawnQueue() && rxN.IsAdversarial();
}

void ZT_SpawnHandler::Enter(State eState, float fCountdown)
{
    m_eState = eState;
    m_fTimeInState = 0.0f;
    m_fCountdown = fCountdown;
}

void ZT_SpawnHandler::Update(float fFrameTime)
{
    // Separate ifs, not else-ifs, let a state entered here be checked in the same call. Requested
    // to Spawned comes last, so the new Spawned state is first checked on the next Update.
    if (m_eState == STATE_ENTERING && CheckEntering())
        Enter(STATE_SPAWNED, m_fSpawnedTime);
    if (m_eState == STATE_SPAWNED && CheckSpawned())
        Enter(STATE_BLOCKED, static_cast<float>(ZT_SpawnHandler_Neighbours::Get().GetRespawnTimeSecs()));
    if (m_eState == STATE_BLOCKED && CheckBlocked())
        Enter(STATE_WAITING, m_fForceSpawnCountdown);
    if (m_eState == STATE_WAITING && CheckWaiting())
        Enter(STATE_REQUESTED, 0.0f);
    if (m_eState == STATE_REQUESTED && CheckRequested())
        Enter(STATE_SPAWNED, 0.0f);
    // Timers advance after the checks, so a fresh countdown loses a frame at once: 3.0 with 0.5 s
    // frames ends this call at 2.5, reaches 0 in the sixth call and passes a check in the seventh.
    m_fTimeInState += fFrameTime;
    m_fCountdown -= fFrameTime;
    if (m_fCountdown < 0.0f)
        m_fCountdown = 0.0f;
}

bool ZT_SpawnHandler::CheckEntering()
{
    ZT_SpawnHandler_Neighbours& rxN = ZT_SpawnHandler_Neighbours::Get();
    ZT_SpawnHandler_Neighbours::InfoFacts const xInfo = rxN.GetInfo(m_uInfoGuid);
    if (xInfo.bFound && xInfo.uActorGuid != 999)
    {
        rxN.SendPlayerHasSpawned(m_uInfoGuid);
        return true;
    }
    // A joiner without an actor spectates at once (timers untouched).
    if (rxN.CanSpectateOnJoin())
        m_eState = STATE_WAITING;
    // False also after the switch to Waiting: true would make Update enter Spawned over it.
    return false;
}

bool ZT_SpawnHandler::CheckSpawned() const { return !ZT_SpawnHandler_Neighbours::Get().IsActorAlive(m_uInfoGuid); }

bool ZT_SpawnHandler::CheckBlocked() const
{
    ZT_SpawnHandler_Neighbours const& rxN = ZT_SpawnHandler_Neighbours::Get();
    if (rxN.IsGameEnding())
        return false;
    // A living actor also satisfies CheckWaiting and CheckRequested, so the same Update runs on to
    // Spawned without sending a request.
    if (rxN.IsActorAlive(m_uInfoGuid))
        return true;
    // These modes skip the delay here; with a respawn queue, the server's permission is tested in
    // CheckWaiting instead.
    if (!rxN.IsAdversarial() || rxN.UsesRespawnQueue())
        return true;
    ZT_SpawnHandler_Neighbours::InfoFacts const xInfo = rxN.GetInfo(m_uInfoGuid);
    if (!xInfo.bFound || !xInfo.bRespawnAllowed || m_fCountdown > 0.0f)
        return false;
    return !rxN.UsesRounds() || (!rxN.IsRoundOver() && !rxN.IsLocalPlayerOutOfLives());
}

bool ZT_SpawnHandler::CheckWaiting() const
{
    ZT_SpawnHandler_Neighbours& rxN = ZT_SpawnHandler_Neighbours::Get();
    if (rxN.IsActorAlive(m_uInfoGuid))
        return true;
    // Runs after the alive test, so the spectator camera is left alone once the player has an
    // actor.
    DriveSpectatorCamera();
    // Queue modes answer here, so neither forced respawn, the countdown nor the respawn action can
    // hurry them.
    if (rxN.UsesRespawnQueue())
    {
        ZT_SpawnHandler_Neighbours::InfoFacts const xInfo = rxN.GetInfo(m_uInfoGuid);
        return xInfo.bFound && xInfo.bHasSpawned && xInfo.bRespawnAllowed;
    }
    if (rxN.IsForceRespawn())
        return true;
    if (!rxN.IsAdversarial())
        return false;
    return m_fCountdown <= 0.0f || (rxN.HasInputHandler() && rxN.IsActionPressed(kuActionRespawn));
}

bool ZT_SpawnHandler::CheckRequested()
{
    ZT_SpawnHandler_Neighbours& rxN = ZT_SpawnHandler_Neighbours::Get();
    if (rxN.IsActorAlive(m_uInfoGuid))
        return true;
    // Enter left the countdown at 0, so the first request goes out in the Update that enters
    // Requested. With 0.25 s frames the next follows four Updates later.
    if (m_fCountdown <= 0.0f)
    {
        rxN.SendSpawnRequest(m_uInfoGuid);
        m_fCountdown = kfRequestRepeatSecs;
    }
    return false;
}
