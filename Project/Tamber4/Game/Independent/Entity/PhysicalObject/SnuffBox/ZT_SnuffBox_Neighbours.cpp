/*
 * Answers the snuff box's questions about the game and carries out its requests by forwarding them
 * to the engine and game systems. Callers reach it through Get, which returns either the built-in
 * default object or the one last given to Install. Players, lobby members and containers are
 * handed over as plain values and guids, never as entity pointers, and entities are looked up
 * again on each call. When a mode, lobby, container or strike is absent, the call yields an empty
 * or 999 result or does nothing.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_SnuffBox_Neighbours_Local
{
namespace
{
ZT_SnuffBox_Neighbours g_xDefaultSnuffBoxNeighbours;
// Starts at the default object and is never set to null, which is why Get can dereference it
// without a test.
ZT_SnuffBox_Neighbours* g_pxSnuffBoxNeighbours = &g_xDefaultSnuffBoxNeighbours;

constexpr unsigned int kuSnuffBoxReconCategory = 1;
constexpr unsigned int kuArtilleryBlueprint = 0x831756C3u;

// Shared by CreateContainer and ChangeContainerState so that both give the container the same
// shape: two hashes, uFirst at index 0 and uSecond at index 1.
Tolva_Container_InputState SnuffBoxContainerState(unsigned int uFirst, unsigned int uSecond)
{
    Tolva_Container_InputState xState;
    xState.SetCount(2);
    xState.SetHash(0, uFirst);
    xState.SetHash(1, uSecond);
    return xState;
}
} // namespace
} // namespace ZT_SnuffBox_Neighbours_Local

ZT_SnuffBox_Neighbours& ZT_SnuffBox_Neighbours::Get() { return *ZT_SnuffBox_Neighbours_Local::g_pxSnuffBoxNeighbours; }

// Only the pointer is kept and nothing is deleted, so the caller owns the object and must install
// another, or nullptr, before destroying it.
void ZT_SnuffBox_Neighbours::Install(ZT_SnuffBox_Neighbours* pxNeighbours)
{
    using namespace ZT_SnuffBox_Neighbours_Local;
    g_pxSnuffBoxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultSnuffBoxNeighbours;
}

// A player info without an actor is still listed, with bActor false and the defaults for the
// actor's fields. Its health of 0 and position at the origin then mean nothing, so test bActor
// before using them.
void ZT_SnuffBox_Neighbours::GetPlayers(std::vector<ZT_SnuffBox_Player>& raxOut) const
{
    raxOut.clear();
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // Leaves the lambda for this entry only; ForEach goes on with the next one.
        if (pxInfo->IsDestroyed())
            return;
        ZT_SnuffBox_Player xPlayer;
        xPlayer.uPlayerInfoGuid = pxInfo->GetGuid();
        xPlayer.uTeam = pxInfo->GetMultiplayerTeam();
        xPlayer.iMachine = Tolva_Network::GetMachineForPlayer(pxInfo->GetGuid(), true);
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()))
        {
            xPlayer.bActor = true;
            xPlayer.fHealth = pxActor->GetHealth();
            xPlayer.bSpawnExcluded = (pxActor->GetFlags2() & ZT_ServerEntity_Actor::kuFlag2NoFlagDrop) != 0;
            xPlayer.iStance = pxActor->GetCurrentStance();
            xPlayer.xPosition = pxActor->GetPosition();
        }
        raxOut.push_back(xPlayer);
    });
}

// Not virtual, but it searches what the virtual GetPlayers returns, so an override of that serves
// this too. By default a destroyed player info is therefore not found. rxOut is untouched when the
// result is false. Each call builds the whole list, so for several lookups fetch it once with
// GetPlayers.
bool ZT_SnuffBox_Neighbours::FindPlayer(unsigned int uPlayerInfoGuid, ZT_SnuffBox_Player& rxOut) const
{
    std::vector<ZT_SnuffBox_Player> axPlayers;
    GetPlayers(axPlayers);
    for (ZT_SnuffBox_Player const& rxPlayer : axPlayers)
        if (rxPlayer.uPlayerInfoGuid == uPlayerInfoGuid)
        {
            rxOut = rxPlayer;
            return true;
        }
    return false;
}

// Advances the generator that other code shares; an added or dropped call shifts the values
// everyone after it receives.
unsigned int ZT_SnuffBox_Neighbours::NextRandom() { return Tolva_Random::s_xSharedGenerator.Step(); }

bool ZT_SnuffBox_Neighbours::AnyClientSnuffBox() const { return ZT_ClientEntity_SnuffBox::GetList().GetCount() != 0; }

void ZT_SnuffBox_Neighbours::ReportSpawned(Tolva_Vector_3 const& rxPosition)
{
    Tolva_Recon::Report(ZT_Recon_Event::xSNUFFBOX_SPAWNED, ZT_SnuffBox_Neighbours_Local::kuSnuffBoxReconCategory,
                        [&](Tolva_Recon_Report& rxReport) { rxReport.AddVector(ZT_Recon_Param::xSNUFFBOX_POS, rxPosition); });
}

// The rules are fetched anew on each call, so a change of game mode shows in the next answer.
bool ZT_SnuffBox_Neighbours::IsTeamBased() const { return ZT_Settings::GetGameModeRules().IsTeamBased(); }
bool ZT_SnuffBox_Neighbours::IsRoundBased() const { return ZT_Settings::GetGameModeRules().IsRoundBased(); }

// Without an object for the current game mode the request is dropped, not kept for a later mode.
void ZT_SnuffBox_Neighbours::SetHoldMatchEnd(bool bHold)
{
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()))
        pxMode->SetHoldMatchEnd(bHold);
}

void ZT_SnuffBox_Neighbours::GetLobbyPlayers(std::vector<unsigned int>& rauOut) const
{
    // Cleared before the early returns, so a missing lobby or missing game mode neighbours gives
    // an empty list and not the caller's old contents.
    rauOut.clear();
    ZT_Settings_Neighbours const& rxSettings = ZT_Settings::Neighbours();
    if (!rxSettings.HasLobby())
        return;
    ZT_GameMode_Neighbours const* const pxModes = ZT_GameMode::GetNeighbours();
    if (!pxModes)
        return;
    unsigned int const uCount = rxSettings.GetNumLobbyPlayers();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        int iScore = 0;
        unsigned int uGuid = 999;
        // Used for the guid; the score is discarded. Slots that give no answer are skipped, so
        // positions in rauOut are not lobby slots: with three slots and no answer for slot 1, slot
        // 2's guid lands at index 1.
        if (pxModes->GetLobbyPlayerScore(u, iScore, uGuid))
            rauOut.push_back(uGuid);
    }
}

// No length is passed along, so pucData must have room for kuLobbyDataBytes (336) bytes.
bool ZT_SnuffBox_Neighbours::GetLobbyData(unsigned int uPlayerGuid, unsigned char* pucData) const
{
    return ZT_Settings::Neighbours().GetProjectServerData(uPlayerGuid, pucData);
}

void ZT_SnuffBox_Neighbours::SetLobbyData(unsigned int uPlayerGuid, unsigned char const* pucData)
{
    ZT_Settings::Neighbours().SetProjectServerData(uPlayerGuid, pucData);
}

unsigned int ZT_SnuffBox_Neighbours::CreateContainer(unsigned int uBlueprintHash, unsigned int uFirst, unsigned int uSecond,
                                                     Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
{
    Tolva_ServerEntity_Container* const pxContainer = Tolva_ServerEntity_Container::Create(
        uBlueprintHash, ZT_SnuffBox_Neighbours_Local::SnuffBoxContainerState(uFirst, uSecond), rxPosition, rxOrientation);
    return pxContainer ? pxContainer->GetGuid() : 999u;
}

// The container is looked up by guid each time, so one that has gone since the box stored its guid
// is simply ignored.
void ZT_SnuffBox_Neighbours::ChangeContainerState(unsigned int uGuid, unsigned int uFirst, unsigned int uSecond)
{
    if (ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uGuid))
        pxContainer->ChangeState(ZT_SnuffBox_Neighbours_Local::SnuffBoxContainerState(uFirst, uSecond), false);
}

void ZT_SnuffBox_Neighbours::DestroyContainer(unsigned int uGuid)
{
    if (ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uGuid))
        pxContainer->SetThisAndClientsAsDestroyed();
}

void ZT_SnuffBox_Neighbours::Send(Tolva_Message* pxMessage) { Tolva_Network::Send(pxMessage, true, true); }

// Apply runs on a copy because the request arrives const; whatever it changes in the request stays
// out of the caller's.
void ZT_SnuffBox_Neighbours::ApplyBlast(ZT_EntityDamage_RequestRadial const& rxBlast)
{
    ZT_EntityDamage_RequestRadial xBlast(rxBlast);
    xBlast.Apply();
}

// Builds the strike in a fixed order: create under a fresh guid, find it, set its blueprint,
// initialise, then announce it. If the entity can't be found after Create, the call ends with no
// strike and no message.
void ZT_SnuffBox_Neighbours::CallArtillery(Tolva_Vector_3 const& rxTarget, int iSeed, unsigned int uOwner)
{
    unsigned int const uGuid = Tolva_Entity_System::GetCreatedByGameGuid();
    ZT_ServerEntity_ArtilleryStrike::Create(uGuid);
    ZT_ServerEntity_ArtilleryStrike* const pxStrike = ZT_ServerEntity_ArtilleryStrike::GetList().FindEntity(uGuid, true);
    if (!pxStrike)
        return;
    // The blueprint must be set before InitFromBlueprint, which works from it.
    pxStrike->SetBlueprint(ZT_ServerEntity_ArtilleryStrike::kuBlueprintType, ZT_SnuffBox_Neighbours_Local::kuArtilleryBlueprint);
    pxStrike->InitFromBlueprint();
    // The same point is passed for both positions, and the current local scaled time goes in as
    // the strike's time.
    pxStrike->Initialise(iSeed, rxTarget, rxTarget, Tolva_Timers::GetLocalScaledTime(), uOwner);
    pxStrike->PostLoadInitialise();
    // Sent last, after every initialisation step, so the strike is fully set up when its create
    // message is made.
    pxStrike->SendCreateMessage(ZT_ServerEntity_ArtilleryStrike::kuNoMachine, true);
}
