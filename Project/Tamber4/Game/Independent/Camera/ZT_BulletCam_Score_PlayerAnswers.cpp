// ZT_BulletCam_Score_Neighbours' answers from the players: a distance's
// long-shot rank (the local player's), whether another player is busy
// (the other players' client actors) and whether every lobby player allows
// a shared camera (their project client data).
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_BulletCam_Score_PlayerAnswers_Local
{
// Interaction flags bit 11: a trap being picked up.
constexpr unsigned int kuInteractTrapPickUp = 1u << 11;
// Interact states of a corpse search and a crate search.
constexpr unsigned int kuInteractCorpseSearch = 2;
constexpr unsigned int kuInteractCrateSearch = 10;
// Seconds of unscaled time a hit keeps a player busy.
constexpr float kfDamageMemory = 5.0f;

// The layer plays the sequence (false without a layer handler).
static bool IsPlaying(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence)
{
    unsigned int uRunning = 0;
    bool bValid = false;
    return ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, uRunning, bValid) && uRunning == uSequence;
}

// Aiming, a throwable held ready (binoculars aim too), a pick-up or search,
// melee requested or under way, the corpse-search sequence or a defuse,
// falling, dropping, entering a traversal, using an item, downed, or hit
// lately.
static bool IsBusy(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    if (rxHands.Exists() && (rxHands.CurrentAimingState() != 0 || rxHands.IsCurrentHeldForThrow() || rxHands.IsCurrentBeingUsed()))
        return true;
    unsigned int const uInteract = rxActor.GetInteractState();
    if (uInteract == kuInteractCorpseSearch || uInteract == kuInteractCrateSearch || (rxActor.GetInteractionFlags() & kuInteractTrapPickUp))
        return true;
    if (rxActor.IsMeleeUnderWay() ||
        IsPlaying(rxActor, ZT_ClientEntity_Actor::kuSequenceMelee) || IsPlaying(rxActor, ZT_ClientEntity_Actor::kuSequenceCorpseSearch) ||
        rxActor.IsDefusing())
        return true;
    if (rxActor.IsFalling() || rxActor.IsDropping() || rxActor.IsInTraversalEntry() || rxActor.IsUsingItem() || rxActor.IsIncapacitated())
        return true;
    float const fHit = rxActor.GetDamageState().fLastDamageTime;
    return fHit >= 0.0f && Tolva_Timers::GetLocalUnscaledTime() - fHit < kfDamageMemory;
}
} // namespace ZT_BulletCam_Score_PlayerAnswers_Local

unsigned int ZT_BulletCam_Score_Neighbours::GetLongShotRank(float fDistance) { return ZT_Player::GetLongShotRank(fDistance); }

bool ZT_BulletCam_Score_Neighbours::IsAnotherPlayerBusy()
{
    using namespace ZT_BulletCam_Score_PlayerAnswers_Local;
    bool bBusy = false;
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach([&bBusy](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (bBusy)
            return;
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
        bBusy = pxActor && !pxActor->IsLocalPlayer() && IsBusy(*pxActor);
    });
    return bBusy;
}

bool ZT_BulletCam_Score_Neighbours::AllLobbyPlayersAllowSharing()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return false;
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        if (!pxPlayer)
            continue;
        ZT_Lobby_Player_Data const xData =
            ZT_Lobby_Player_Data::FromBytes(pxPlayer->GetData().aucClientData, sizeof(pxPlayer->GetData().aucClientData));
        if ((xData.m_uFlags & ZT_Lobby_Player_Data::kuFlagKillCamOption) == 0)
            return false;
    }
    return true;
}
