// ZT_Camera_Handler's spectating (the shared target list, the search, the
// attachment), its two gameplay shakes and its console commands.
#include <algorithm>
#include <initializer_list>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Camera_Handler_Spectating_Local
{
namespace
{
// Stands for the local team while the owner's actor or player info cannot be found. ChooseTarget
// then counts the team as unpopulated and offers viewpoints alone, unless any team is allowed.
constexpr unsigned int kuNoTeam = 2;
constexpr unsigned int kuCameraStaticActor = CAMERA_STATIC_ACTOR;
constexpr unsigned int kuLobbyNameChars = 64;

// Stricter than AttachToEntity, which asks only that the actor exists: the search must not pick a
// dead or inactive one.
bool IsValidActor(unsigned int uGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f;
}

bool IsValidViewPoint(unsigned int uGuid)
{
    ZT_ClientEntity_ViewPoint const* const pxViewPoint = ZT_Camera_Neighbours::Get().FindViewPoint(uGuid);
    return pxViewPoint && pxViewPoint->IsEntityActive();
}

// Null without a local player, so the commands test the result before using it.
ZT_Camera_Handler* LocalHandler()
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
}

bool CmdCycleToNext(bool bHelp)
{
    if (!bHelp)
        if (ZT_Camera_Handler* const pxHandler = LocalHandler())
            pxHandler->CycleToNext();
    return true;
}

// Tries the focused guid as an actor first, then as a viewpoint. IsSpectating is not asked, so
// with the focus on the player's own actor that name is printed.
bool CmdSpectatedPlayerName(bool bHelp)
{
    ZT_Camera_Handler* const pxHandler = bHelp ? nullptr : LocalHandler();
    if (!pxHandler)
        return true;
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    unsigned int const uFocus = pxHandler->GetFocusedGuid();
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uFocus))
    {
        // The name is copied into a bounded buffer, always terminated.
        char acName[kuLobbyNameChars] = {};
        // A false answer prints nothing. The name goes through a %s format, so a percent sign in
        // it is not read as a format.
        if (rxNeighbours.GetLobbyName(*pxActor, acName, kuLobbyNameChars))
        {
            acName[kuLobbyNameChars - 1] = '\0';
            Tolva_CommandConsole::Printf("%s", acName);
        }
    }
    else if (rxNeighbours.FindViewPoint(uFocus))
    {
        if (wchar_t const* const wszCaption = rxNeighbours.GetViewPointCaption())
            Tolva_CommandConsole::Printf(L"%ls", wszCaption);
    }
    return true;
}

bool CmdIsPlayerSpectating(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "Is the local player in spectator camera?");
        return true;
    }
    // Without a handler nothing is printed, which a caller can tell apart from the 0 of a player
    // who is not spectating.
    if (ZT_Camera_Handler* const pxHandler = LocalHandler())
        Tolva_CommandConsole::Printf("%s", pxHandler->IsSpectating() ? "1" : "0");
    return true;
}
} // namespace
} // namespace ZT_Camera_Handler_Spectating_Local

// One list for all handlers, built on the first call so that it exists for whichever entity
// registers first. It holds guids and not pointers, in ascending order; ChooseTarget looks each
// one up again, so an entry whose entity is gone is just skipped.
std::vector<unsigned int>& ZT_Camera_Handler::TargetList()
{
    static std::vector<unsigned int> s_xList = [] {
        std::vector<unsigned int> xList;
        xList.reserve(12);
        return xList;
    }();
    return s_xList;
}

// Keeps the list sorted, which the binary search in RemoveFromTargetList and the larger-guid test
// in ChooseTarget both rely on.
void ZT_Camera_Handler::AddToTargetList(unsigned int uGuid)
{
    std::vector<unsigned int>& rxList = TargetList();
    // Room doubles when full: at a capacity of 12, the thirteenth guid reserves 24. This can move
    // the storage, so the insert position is looked up afterwards.
    if (rxList.size() == rxList.capacity())
        rxList.reserve(rxList.capacity() ? rxList.capacity() * 2 : 12);
    // A guid added twice is stored twice, side by side, and then needs two removals.
    rxList.insert(std::upper_bound(rxList.begin(), rxList.end(), uGuid), uGuid);
}

void ZT_Camera_Handler::RemoveFromTargetList(unsigned int uGuid)
{
    std::vector<unsigned int>& rxList = TargetList();
    // lower_bound gives the first entry not below the guid, which may be a larger one or the end,
    // hence the equality test. Removing an absent guid does nothing, as when a viewpoint that
    // already left the list is destroyed.
    auto const it = std::lower_bound(rxList.begin(), rxList.end(), uGuid);
    if (it != rxList.end() && *it == uGuid)
        rxList.erase(it);
}

// The focus must be something other than the owner and must still resolve to an actor, a viewpoint
// or a player info. A guid whose entity has gone therefore counts as not spectating.
bool ZT_Camera_Handler::IsSpectating() const
{
    if (m_uFocusedGuid == kuNoGuid || m_uFocusedGuid == m_uOwnerGuid)
        return false;
    return ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid) ||
           ZT_Camera_Neighbours::Get().FindViewPoint(m_uFocusedGuid) ||
           ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(m_uFocusedGuid, true);
}

bool ZT_Camera_Handler::IsSpectatingFlagZone() const
{
    ZT_ClientEntity_ViewPoint const* const pxViewPoint = ZT_Camera_Neighbours::Get().FindViewPoint(m_uFocusedGuid);
    return pxViewPoint && pxViewPoint->IsFlagZone();
}

bool ZT_Camera_Handler::AllowsSpectatorInput() const
{
    if (IsSpectating())
        return true;
    // Outside spectating, input is allowed when the owner has no actor, or when that actor has
    // requested the static actor camera, as UpdateFollowing does after moving the focus off it.
    ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientEntity_Actor::FindActor(m_uOwnerGuid);
    return !pxOwner || ZT_Camera_Neighbours::Get().GetRequestedCameraType(*pxOwner) ==
                           ZT_Camera_Handler_Spectating_Local::kuCameraStaticActor;
}

// Walks the sorted list once and returns the neighbour of the current focus, or kuNoGuid when
// nothing valid is listed. It changes no state; the callers attach. For player entries the result
// is the puppet's guid, not the listed one, because the focus is an actor.
unsigned int ZT_Camera_Handler::ChooseTarget(bool bPrevious, bool bNext, bool bAnyTeamOverride) const
{
    using namespace ZT_Camera_Handler_Spectating_Local;
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    unsigned int uLocalTeam = kuNoTeam;
    if (ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientEntity_Actor::FindActor(m_uOwnerGuid))
        if (ZT_ClientEntity_PlayerInfo const* const pxInfo =
                ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxOwner->GetPlayerInfoGuid(), true))
            uLocalTeam = pxInfo->GetMultiplayerTeam();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    bool const bAnyTeam =
        bAnyTeamOverride || ZT_GameMode::IsSurvival(uMode) || ZT_Settings::IsCampaignCOOPWithClient();
    // Team mates are offered only if the scoreboard counts enough players in the local team: one
    // in last man standing, two in other modes. This gate is skipped when any team is allowed.
    unsigned int const uNeeded = uMode == GAMEMODE_LAST_MAN_STANDING ? 1u : 2u;
    bool const bPopulated = uLocalTeam != kuNoTeam && rxNeighbours.GetScoreBoardTeamCount(uLocalTeam) >= uNeeded;

    // With valid viewpoints 10, 20 and 30 and the focus on 20, uBefore ends as 10, uAfter as 30,
    // uFirst as 10 and uLast as 30. With the focus on 25, entry 30 sets bPassed, giving 20 and 30
    // as neighbours.
    unsigned int uFirst = kuNoGuid, uLast = kuNoGuid, uAfter = kuNoGuid, uBefore = kuNoGuid;
    bool bPassed = false;
    for (unsigned int const uEntry : TargetList())
    {
        // A focus outside the list is passed at the first larger guid.
        if (uEntry > m_uFocusedGuid)
            bPassed = true;
        unsigned int uCandidate = kuNoGuid;
        bool bValid = false;
        if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uEntry, true);
            pxInfo && (bAnyTeam || bPopulated))
        {
            uCandidate = pxInfo->GetPuppetGuid();
            bValid = (bAnyTeam || pxInfo->GetMultiplayerTeam() == uLocalTeam) && IsValidActor(uCandidate);
        }
        else if (IsValidViewPoint(uEntry))
        {
            uCandidate = uEntry;
            bValid = true;
        }
        else
            uCandidate = uEntry;
        // Tested before invalid entries are skipped, so a focused player who has just died still
        // marks the place from which the next target is sought.
        if (uCandidate == m_uFocusedGuid)
            bPassed = true;
        if (!bValid)
            continue;
        if (uFirst == kuNoGuid)
            uFirst = uCandidate;
        uLast = uCandidate;
        if (!bPassed)
            uBefore = uCandidate;
        else if (uAfter == kuNoGuid && uCandidate != m_uFocusedGuid)
            uAfter = uCandidate;
    }
    // Both directions wrap: next from the last target gives the first, previous from the first
    // gives the last. If the focus is the sole valid target it is returned itself, and the callers
    // see no change.
    if (bNext)
        return uAfter != kuNoGuid ? uAfter : uFirst;
    if (bPrevious)
        return uBefore != kuNoGuid ? uBefore : uLast;
    return kuNoGuid;
}

bool ZT_Camera_Handler::UpdateTargetEntity(bool bPrevious, bool bNext)
{
    // Neither direction or both at once is no request.
    if (bPrevious == bNext)
        return false;
    unsigned int uChoice = ChooseTarget(bPrevious, bNext, false);
    // With no valid target the camera goes back to the owner, unlike CycleToNext, which keeps its
    // focus and closes the overlays.
    if (uChoice == kuNoGuid)
        uChoice = m_uOwnerGuid;
    if (uChoice == m_uFocusedGuid)
        return false;
    AttachToEntity(uChoice);
    return true;
}

bool ZT_Camera_Handler::CycleToNext()
{
    // The override admits players of any team, so the scoreboard count plays no part here.
    unsigned int const uChoice = ChooseTarget(false, true, true);
    if (uChoice == kuNoGuid)
    {
        ZT_Camera_Neighbours::Get().UpdateSpectatorOverlays(nullptr);
        return false;
    }
    if (uChoice == m_uFocusedGuid)
        return false;
    AttachToEntity(uChoice);
    return true;
}

void ZT_Camera_Handler::AttachToEntity(unsigned int uGuid)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    Camera_Type eType = CAMERA_STATIC_VIEWPOINT;
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        eType = static_cast<Camera_Type>(rxNeighbours.GetRequestedCameraType(*pxActor));
        rxNeighbours.UpdateSpectatorOverlays(pxActor);
    }
    else
    {
        // The overlays close even if the guid turns out to be no viewpoint; in that case the focus
        // and the camera stay as they were.
        rxNeighbours.UpdateSpectatorOverlays(nullptr);
        if (!rxNeighbours.FindViewPoint(uGuid))
            return;
    }
    m_uFocusedGuid = uGuid;
    Reset();
    BlendToCameraType(eType, true);
}

// Returns false only when a search ran and the focus is still neither an actor nor a viewpoint.
bool ZT_Camera_Handler::UpdateFollowing()
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    ZT_ClientEntity_Actor* pxActor = ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid);
    bool const bSpectating = IsSpectating();
    bool const bDead = pxActor && pxActor->GetHealth() <= 0.0f;
    // The delay runs down only while a spectated actor is dead. With 0.05 left and a frame time of
    // 0.03, the first frame leaves 0.02 and holds the view; the second leaves -0.01 and starts the
    // search.
    if (bDead && bSpectating)
        m_fSpectateDelay -= Tolva_Timers::GetFrameTime();
    bool bSearch = false;
    // The owner's own death: once the death camera has no phases left, the search starts although
    // nobody is being spectated yet.
    if (rxNeighbours.AllowsSpectatorCamera() && m_pxCurrent == &m_xDeath && m_xDeath.IsPhaseListEmpty())
        bSearch = true;
    else
        bSearch = !((pxActor && !bDead) || (bDead && m_fSpectateDelay > 0.0f) || !bSpectating ||
                    rxNeighbours.FindViewPoint(m_uFocusedGuid));
    if (bSearch)
    {
        // pxActor was fetched before the search, so the request goes to the actor just left, not
        // to the new focus.
        if (UpdateTargetEntity(false, true) && pxActor)
            rxNeighbours.RequestCameraType(*pxActor, CAMERA_STATIC_ACTOR);
        if (!ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid) && !rxNeighbours.FindViewPoint(m_uFocusedGuid))
            return false;
    }
    // In wave preparation owner and focus both become the local player's actor, which makes
    // IsSpectating false from here on.
    if (ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()) && IsSpectating() && rxNeighbours.IsWavePreparation())
        if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer(); pxPlayer && pxPlayer->GetActorGuid() != kuNoGuid)
            m_uOwnerGuid = m_uFocusedGuid = pxPlayer->GetActorGuid();
    return true;
}

void ZT_Camera_Handler::UpdateCameraShakes(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    bool const bWanted = rxActor.GetMovementSpeed() == 3 && !rxActor.IsInTraversal() && !rxNeighbours.IsSequenceActive(rxActor);
    // A negative handle means no shake is running. If the start fails and gives -1, the next
    // update tries again.
    if (bWanted && m_iMovementShake < 0 && rxNeighbours.HasShakeBlueprint(kuMovementShake))
        m_iMovementShake = rxNeighbours.StartShake(kuMovementShake, m_uFocusedGuid);
    else if (!bWanted && m_iMovementShake >= 0)
    {
        rxNeighbours.StopShake(m_iMovementShake);
        m_iMovementShake = -1;
    }
    float const fT = Tolva_Timers::GetServerAbsoluteTime();
    if (rxNeighbours.IsShakeStateFlagSet(rxActor))
    {
        // Minimum on and off times keep a flickering flag from switching the shake quickly.
        // Started at time 10, it runs until after 10 + kfConditionShakeMinOn even if the flag
        // clears at once; after a stop, a new start waits for m_fShakeRestartTime.
        if (m_iConditionShake < 0 && fT > m_fShakeRestartTime)
        {
            m_iConditionShake = rxNeighbours.StartShake(kuConditionShake, kuNoGuid);
            m_fShakeOffTime = fT + kfConditionShakeMinOn;
        }
    }
    else if (m_iConditionShake >= 0 && fT > m_fShakeOffTime)
    {
        rxNeighbours.StopShake(m_iConditionShake);
        m_iConditionShake = -1;
        m_fShakeRestartTime = fT + kfConditionShakeMinOff;
    }
}

// Stops both at once, without waiting for the minimum on time and without setting a restart time,
// so a later update may start them again immediately.
void ZT_Camera_Handler::StopCameraShakes()
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    for (int* piShake : {&m_iMovementShake, &m_iConditionShake})
    {
        if (*piShake >= 0)
            rxNeighbours.StopShake(*piShake);
        *piShake = -1;
    }
}

void ZT_Camera_Handler::AddConsoleCmdsAndVars()
{
    using namespace ZT_Camera_Handler_Spectating_Local;
    Tolva_CommandConsole::AddCmd(L"Player.Camera.CycleToNext", &CmdCycleToNext);
    Tolva_CommandConsole::AddCmd(L"Player.Camera.SpectatedPlayerName", &CmdSpectatedPlayerName);
    Tolva_CommandConsole::AddCmd(L"Player.Camera.IsPlayerSpectating", &CmdIsPlayerSpectating);
}

// The names must match those in AddConsoleCmdsAndVars.
void ZT_Camera_Handler::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"Player.Camera.CycleToNext");
    Tolva_CommandConsole::RemoveCmd(L"Player.Camera.SpectatedPlayerName");
    Tolva_CommandConsole::RemoveCmd(L"Player.Camera.IsPlayerSpectating");
}
