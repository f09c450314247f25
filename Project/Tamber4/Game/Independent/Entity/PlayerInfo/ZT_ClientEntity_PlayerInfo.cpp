/*
 * Keeps a client's copy of one player up to date from network messages and passes its changes on
 * to the puppet's actor, the HUD, the camera and the game core. HandleMessage receives the
 * messages: create and update payloads go through ProcessClientUpdate, which may swap the puppet,
 * while progress and HUD messages act just for the local player. Update runs each frame to follow
 * the lobby's team and count down explosive fuses. The instances share s_xList, which the
 * constructor fills and the destructor empties, and SetPaused reads it to combine the pauses of
 * the other players.
 */
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

namespace ZT_ClientEntity_PlayerInfo_Local
{
namespace
{
constexpr unsigned short kusMsgTimerAdded = 0x813F;
constexpr unsigned short kusMsgRemoveExplosive = 0x814E;
constexpr unsigned short kusMsgObjectiveMarker = 0x8148;
constexpr unsigned short kusMsgSniperSting = 0x8103;
// The identifiers from here down to kusMsgSetStatisticLock are the ones HandleLocalPlayerMessage
// consumes; the four above are handled directly in HandleMessage.
constexpr unsigned short kusMsgForwardToClient = 140;
constexpr unsigned short kusMsgAddTutorialPrompt = 0x801D;
constexpr unsigned short kusMsgRemoveTutorialPrompt = 0x801E;
constexpr unsigned short kusMsgUnlockWeapon = 0x8069;
constexpr unsigned short kusMsgUnlockCharacterSkin = 0x806A;
constexpr unsigned short kusMsgGrantAchievement = 0x8070;
constexpr unsigned short kusMsgShootingRangeSessionInfo = 0x807A;
constexpr unsigned short kusMsgShootingRangeTargetRemoved = 0x807B;
constexpr unsigned short kusMsgShootingRangeVolumeEntered = 0x807C;
constexpr unsigned short kusMsgShootingRangeVolumeLeft = 0x807D;
constexpr unsigned short kusMsgShootingRangeLoadout = 0x8080;
constexpr unsigned short kusMsgSetStatisticLock = 0x8081;
constexpr unsigned int kuStatsBlueprintType = 0x068AC49Fu;
constexpr unsigned int kuAchievementIDParameter = 0x07C38C8Au;
constexpr unsigned int kuSpecialItemNotification = 143;
// The statistics of a placed explosive gone off.
constexpr unsigned int kuExplosiveEvent = 111;
constexpr unsigned int kuAttributeContainerType = 108;
constexpr int kiExplosiveContainerType = 3;
constexpr unsigned int kuAttributeVehicleDestroyed = 119;
constexpr unsigned short kusContainerClassID = 83;
// Equal to m_uTeam's initial value. The destructor reads it as "never put in a team", so there is
// no scoreboard entry to remove.
constexpr unsigned int kuNoTeam = 2;

// Reads the 4-byte word at position uIndex, so index 1 covers bytes 4 to 7. Nothing is checked
// here: the caller must have made sure that pData is set and holds at least 4 * uIndex + 4 bytes.
// The memcpy keeps the read valid when the payload is not aligned.
unsigned int Word(Tolva_Message const* pxMessage, unsigned int uIndex)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, static_cast<unsigned char const*>(pxMessage->pData) + 4 * uIndex, 4);
    return uWord;
}

// Copies a payload record out of the message: false when it is too short.
template <class T>
bool ReadPayload(Tolva_Message const* pxMessage, T& rxOut)
{
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, sizeof(T)))
        return false;
    // A raw byte copy, so T must be a plain record laid out exactly as the payload. On failure
    // rxOut is left as the caller initialised it.
    std::memcpy(static_cast<void*>(&rxOut), pxMessage->pData, sizeof(T));
    return true;
}

void GrantAchievement(unsigned int uBlueprintHash)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsBlueprintType, uBlueprintHash);
    int const iPlatformIndex = ZT_Blueprint_Helpers::GetParameterAsInt(pxBlueprint, kuAchievementIDParameter, -1);
    // The default of -1 marks a blueprint that carries no platform index; nothing is granted for
    // it, nor for a reward the platform already reports as unlocked, so repeated messages do no
    // harm.
    if (iPlatformIndex != -1 && !Tolva_Rewards_System::Platform_IsRewardUnlocked(static_cast<unsigned int>(iPlatformIndex)))
        ZT_StatTracker::GrantAchievement(pxBlueprint, true);
}
} // namespace
} // namespace ZT_ClientEntity_PlayerInfo_Local

Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> ZT_ClientEntity_PlayerInfo::s_xList(8);

ZT_ClientEntity_PlayerInfo::ZT_ClientEntity_PlayerInfo(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_ActorController(kusClassID, uGuid)
{
    // AddPlacedExplosiveTimer stops at the same number, so the list does not reallocate after
    // this.
    m_axTimers.reserve(kuMaxTimers);
    // A placeholder name, such as Player7 for guid 7, until InitialisePlayerData sets another. The
    // size passed counts the closing NUL.
    std::swprintf(m_awcName, kuNameChars + 1, L"Player%u", uGuid);
    AddToUpdateableList();
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    // Without teams everyone is listed under team 0. In a team mode nothing is added here, because
    // the team is still unknown and m_uTeam stands at 2.
    if (!ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
        rxNeighbours.AddPlayerToScoreBoardTeam(0, uGuid);
    // A player info outlives every freeze of the world around it.
    SetFreezable(false);
    s_xList.AddEntity(this);
    rxNeighbours.AddToCameraTargetList(uGuid);
    // The server's figure replaces it with the first update.
    m_xUpdate.m_fFocusSkill = ZT_ServerEntity_PlayerInfo::ReadFocusSkill();
}

ZT_ClientEntity_PlayerInfo::~ZT_ClientEntity_PlayerInfo()
{
    // A paused player that leaves holds no one's pause any longer.
    SetPaused(false);
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    // Mirrors the constructor: team 0 without teams, otherwise the team held now. A player whose
    // team was never set is skipped.
    if (!ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
        rxNeighbours.RemovePlayerFromScoreBoardTeam(0, GetGuid());
    else if (m_uTeam != ZT_ClientEntity_PlayerInfo_Local::kuNoTeam)
        rxNeighbours.RemovePlayerFromScoreBoardTeam(m_uTeam, GetGuid());
    m_axTimers.clear();
    RemoveFromUpdateableList();
    rxNeighbours.RemoveFromCameraTargetList(GetGuid());
    s_xList.InternalErase(GetGuid(), this);
}

// Builds the entity from the message's guid and then feeds it the same message, so the create
// payload takes the normal path through HandleMessage. The handler's result is not looked at;
// IsCreated tells whether create data was taken. Returns null without a message or when the
// allocation fails.
ZT_ClientEntity_PlayerInfo* ZT_ClientEntity_PlayerInfo::Create(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return nullptr;
    auto* const pxInfo = new (std::nothrow) ZT_ClientEntity_PlayerInfo(pxMessage->uEntityGuid);
    if (pxInfo)
        pxInfo->HandleMessage(pxMessage);
    return pxInfo;
}

// Counts the entries as the table visits them and keeps the position of the first match. With
// guids 7, 4 and 9 visited in that order, 9 gives 2 and 5 gives -1. The position is no lasting
// identifier, since a player who joins or leaves can shift it.
int ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(unsigned int uGuid)
{
    if (uGuid == 1000)
        return 0;
    if (uGuid == 999)
        return -1;
    int iIndex = 0;
    int iFound = -1;
    // The walk does not stop at a match; the test on iFound keeps a later entry from replacing the
    // first one.
    s_xList.ForEach([&](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (iFound < 0 && pxInfo->GetGuid() == uGuid)
            iFound = iIndex;
        ++iIndex;
    });
    return iFound;
}

void ZT_ClientEntity_PlayerInfo::InitialisePlayerData(wchar_t const* wszName)
{
    std::wcsncpy(m_awcName, wszName ? wszName : L"", kuNameChars);
    // wcsncpy writes no terminator when the name fills all kuNameChars characters, so the extra
    // last element is set by hand. A null name becomes an empty one.
    m_awcName[kuNameChars] = L'\0';
}

bool ZT_ClientEntity_PlayerInfo::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    if (pxMessage == nullptr)
        return false;
    // A message without data counts as size 0, so the size tests below also guard against a null
    // pData.
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0;
    switch (pxMessage->usMsgID)
    {
    // Goes straight to the base class, so a destroy message for the player info is not offered to
    // the puppet's actor as in the default case.
    case kusMsgDestroy:
        return Tolva_ClientEntity_ActorController::HandleMessage(pxMessage);
    case ZT_Message_PlayerInfo_ClientUpdate::kusMsgID:
        // A longer payload is accepted and its extra bytes are ignored. A short one is still
        // reported as handled, so it does not travel on to the puppet or the base class.
        if (uSize >= sizeof(ZT_PlayerInfo_UpdatePayload))
        {
            ZT_PlayerInfo_UpdatePayload xUpdate;
            std::memcpy(&xUpdate, pxMessage->pData, sizeof(xUpdate));
            ProcessClientUpdate(xUpdate, pxMessage->fTime);
        }
        else
            Tolva_CommandConsole::Printf("Player info %u: update of %u bytes is too short; ignored", GetGuid(), uSize);
        return true;
    case ZT_Message_PlayerInfo_ClientCreate::kusMsgID:
        // Just the first complete create counts. A repeated one would otherwise run the set-up
        // again over newer state.
        if (m_bCreated)
            return true;
        if (uSize >= sizeof(ZT_PlayerInfo_CreatePayload))
        {
            // The record is deleted as soon as ProcessClientCreate returns, so nothing called from
            // there may keep a pointer or reference into it.
            auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
            std::memcpy(static_cast<void*>(pxCreate), pxMessage->pData, sizeof(*pxCreate));
            ProcessClientCreate(*pxCreate, pxMessage->fTime);
            delete pxCreate;
            // Comes after the create data has been applied, so the role selection is refreshed
            // with this player already filled in.
            if (ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()))
                ZT_Settings::Neighbours().UpdateRoleSelection();
        }
        else
            Tolva_CommandConsole::Printf("Player info %u: create of %u bytes is too short; ignored", GetGuid(), uSize);
        return true;
    case kusMsgTimerAdded:
        if (uSize >= sizeof(ZT_SatchelTimer))
        {
            ZT_SatchelTimer xTimer;
            std::memcpy(static_cast<void*>(&xTimer), pxMessage->pData, sizeof(xTimer));
            AddPlacedExplosiveTimer(xTimer);
        }
        return true;
    case kusMsgRemoveExplosive:
        if (uSize >= 4)
        {
            unsigned int uID = 0;
            std::memcpy(&uID, pxMessage->pData, 4);
            RemoveTimerByID(uID);
        }
        return true;
    case kusMsgSniperSting:
        if (uSize >= 4)
        {
            unsigned int uActor = 999;
            std::memcpy(&uActor, pxMessage->pData, 4);
            PlaySniperAudioSting(uActor);
        }
        return true;
    case ZT_Msg_SynchronisedBulletCam::kusMsgID:
        // Another player's first-generation bullet camera, shared: the local
        // player's camera replays it (a refused payload says why on the console).
        if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
            if (ZT_Bullet_Camera* const pxCamera = pxPlayer->GetPhaseBulletCam())
                pxCamera->InitialiseFromMessage(pxPlayer->GetCameraHandler(), pxMessage);
        return true;
    case kusMsgObjectiveMarker:
        // Payload layout: the first guid in bytes 0 to 3, the objective in bytes 4 to 7, the make
        // flag in byte 8. Eight bytes are enough to store the objective, for the local player too;
        // the marker needs the ninth byte and a player who is not local.
        if (uSize >= 8)
        {
            m_uPriorityObjective = Word(pxMessage, 1);
            // The make flag follows the two guids: a payload cut before it
            // changes no marker.
            if (uSize > 8 && !ZT_Game_Core::IsLocalPlayer(GetGuid()))
                ZT_PlayerInfo_Neighbours::Get().SetPriorityObjectiveMarker(
                    Word(pxMessage, 0), m_uPriorityObjective, static_cast<unsigned char const*>(pxMessage->pData)[8] != 0);
        }
        return true;
    default:
        // The order matters: the local player's messages are taken first, then the puppet's actor
        // gets its chance, and the base class sees what is left.
        if (HandleLocalPlayerMessage(pxMessage))
            return true;
        // The puppet's client actor may take what the player info does not.
        if (GetPuppetGuid() != TOLVA_GUID_NONE &&
            ZT_PlayerInfo_Neighbours::Get().OfferMessageToClientActor(GetPuppetGuid(), pxMessage))
            return true;
        return Tolva_ClientEntity_ActorController::HandleMessage(pxMessage);
    }
}

// Returns true for each identifier listed, even if the player is not local or the payload is
// short, so that such a message goes no further. False means the identifier is not in the list.
bool ZT_ClientEntity_PlayerInfo::HandleLocalPlayerMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    switch (pxMessage->usMsgID)
    {
    case kusMsgForwardToClient:
    case kusMsgAddTutorialPrompt:
    case kusMsgRemoveTutorialPrompt:
    case kusMsgUnlockWeapon:
    case kusMsgUnlockCharacterSkin:
    case kusMsgGrantAchievement:
    case kusMsgShootingRangeSessionInfo:
    case kusMsgShootingRangeTargetRemoved:
    case kusMsgShootingRangeVolumeEntered:
    case kusMsgShootingRangeVolumeLeft:
    case kusMsgShootingRangeLoadout:
    case kusMsgSetStatisticLock:
        // Another player's messages are that player's machine's business.
        if (ZT_Game_Core::IsLocalPlayer(GetGuid()) && !HandleProgressMessage(pxMessage) && !HandleHUDMessage(pxMessage))
            Tolva_CommandConsole::Printf("Player info %u: message 0x%X of %u bytes is too short; ignored", GetGuid(),
                                         pxMessage->usMsgID, pxMessage->pData ? pxMessage->uDataSize : 0u);
        return true;
    default:
        return false;
    }
}

// False has two meanings, an identifier that belongs to HandleHUDMessage or a payload too short to
// read; the caller tells them apart by trying the other handler.
bool ZT_ClientEntity_PlayerInfo::HandleProgressMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    ZT_PlayerProfile_PlayerProgress& rxProgress = ZT_Player::s_xPlayerProfile.GetPlayerProgress();
    ZT_Message_WordV1 xWord{};
    ZT_Message_SetStatisticLockStatus xLock{};
    switch (pxMessage->usMsgID)
    {
    case kusMsgUnlockWeapon:
        if (!ReadPayload(pxMessage, xWord))
            return false;
        rxProgress.UpdateItemStatus(xWord.m_uValue, ZT_PlayerProfile_PlayerProgress::kuStatusUnlocked, true);
        return true;
    case kusMsgUnlockCharacterSkin:
        if (!ReadPayload(pxMessage, xWord))
            return false;
        rxProgress.AddUnlockedSkin(xWord.m_uValue);
        return true;
    case kusMsgGrantAchievement:
        if (!ReadPayload(pxMessage, xWord))
            return false;
        GrantAchievement(xWord.m_uValue);
        return true;
    // The whole message is handed over unread, so no size is checked at this point.
    case kusMsgShootingRangeSessionInfo:
        ZT_StatTracker::HandleMessage(pxMessage);
        return true;
    case kusMsgSetStatisticLock:
        if (!ReadPayload(pxMessage, xLock))
            return false;
        Shared_StatTracker::SetStatisticLocked(xLock.m_bLocked, xLock.m_uStatisticHash);
        return true;
    default:
        return false;
    }
}

bool ZT_ClientEntity_PlayerInfo::HandleHUDMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    ZT_PlayerInfo_Neighbours& rxHUD = ZT_PlayerInfo_Neighbours::Get();
    ZT_Message_Add_Tutorial_Prompt xAdd{};
    ZT_Message_Remove_Tutorial_Prompt xRemove{};
    ZT_Message_WordV1 xWord{};
    switch (pxMessage->usMsgID)
    {
    case kusMsgForwardToClient:
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT, TOLVA_GUID_NONE, false, true);
        return true;
    case kusMsgAddTutorialPrompt:
        if (!ReadPayload(pxMessage, xAdd))
            return false;
        rxHUD.RequestTutorial(xAdd);
        return true;
    case kusMsgRemoveTutorialPrompt:
        if (!ReadPayload(pxMessage, xRemove))
            return false;
        rxHUD.RemoveHUDNotification(xRemove.GetEnumValue());
        return true;
    case kusMsgShootingRangeTargetRemoved:
        rxHUD.ShootingRangeTargetRemoved();
        return true;
    case kusMsgShootingRangeVolumeEntered:
        if (!ReadPayload(pxMessage, xWord))
            return false;
        // The volume's value is the payload's first byte.
        rxHUD.ShootingRangeDisplayVolume(true, xWord.m_uValue & 0xFFu);
        return true;
    case kusMsgShootingRangeVolumeLeft:
        rxHUD.ShootingRangeDisplayVolume(false, 0);
        return true;
    case kusMsgShootingRangeLoadout:
        if (!ReadPayload(pxMessage, xWord))
            return false;
        // Kept as well as passed on, so that GetShootingRangeLoadout can return the last request
        // later.
        m_uShootingRangeLoadout = xWord.m_uValue;
        rxHUD.RequestShootingRangeLoadout(xWord.m_uValue);
        return true;
    default:
        return false;
    }
}

// All three conditions must hold: a mode that is not adversarial, no campaign co-op with a client,
// and settings that allow pausing. ProcessClientUpdate uses the answer to decide whether to read
// the pause flag, and SetPaused hands it to the game core.
bool ZT_ClientEntity_PlayerInfo::IsPauseFromServer()
{
    return !ZT_Settings::GetGameModeRules().IsAdversarialMP() && !ZT_Settings::IsCampaignCOOPWithClient() && ZT_Settings::IsPausableCOOP();
}

void ZT_ClientEntity_PlayerInfo::SetPaused(bool bPaused)
{
    // Updates repeat the flag, so an unchanged value stops here and the game core hears of changes
    // alone.
    if (m_bPaused == bPaused)
        return;
    m_bPaused = bPaused;
    if (ZT_Game_Core::IsLocalPlayer(GetGuid()))
    {
        ZT_Game_Core::SetLocalPlayerPaused(bPaused, IsPauseFromServer());
        return;
    }
    // The game core gets one answer for all the other players together. If two of them are paused
    // and one resumes, the result is still true; it turns false when the last one resumes.
    // m_bPaused was written above, so this player's entry already counts with its new value.
    bool bOtherPaused = false;
    s_xList.ForEach([&bOtherPaused](ZT_ClientEntity_PlayerInfo* pxInfo) {
        bOtherPaused = bOtherPaused || (pxInfo->m_bPaused && !ZT_Game_Core::IsLocalPlayer(pxInfo->GetGuid()));
    });
    ZT_Game_Core::SetOtherPlayerPaused(bOtherPaused);
}

void ZT_ClientEntity_PlayerInfo::ProcessClientUpdate(ZT_PlayerInfo_UpdatePayload const& rxUpdate, float)
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    // Age is judged by the time of the puppet change, not by the message time, so an update from
    // before the last change cannot bring the old puppet back. With 12.0 taken last, 11.9995 is
    // still accepted and 11.99 is dropped whole, flags included.
    if (rxUpdate.m_fPuppetChangeTime < m_fLastPuppetChangeTime - kfSameTime)
        return;
    m_fLastPuppetChangeTime = rxUpdate.m_fPuppetChangeTime;
    // Must come before the flags below, which are passed to the puppet held by then. If TakePuppet
    // refuses the new actor, the held guid stays at none, so it still differs here and the next
    // update tries again. That covers an actor that appears after its player's update.
    if (rxUpdate.m_uPuppetGuid != GetPuppetGuid())
        ChangePuppetGuid(rxUpdate.m_uPuppetGuid);
    m_xUpdate = rxUpdate;
    // Both marks are latches: nothing in this class clears them once set. A level of 100 with a
    // fraction of 0.6 sets just the first; the second also needs a fraction of at least 1.
    if (rxUpdate.m_iDetectionLevel == 100)
    {
        m_bDetectionReached100 = true;
        if (rxUpdate.m_fDetectionFraction >= 1.0f)
            m_bDetectionComplete = true;
    }
    // Where the server does not carry the pause, the flag is ignored; reading it would overwrite
    // the pause recorded on this machine.
    if (IsPauseFromServer())
        SetPaused((rxUpdate.m_uFlags & Update::FLAG_PAUSED) != 0);
    SetPlayerHasSpawned((rxUpdate.m_uFlags & Update::FLAG_HAS_SPAWNED) != 0);
    bool const bRelocation = (rxUpdate.m_uFlags & Update::FLAG_RELOCATION_REQUIRED) != 0;
    // The actor is told when the flag changes, not with each update.
    if (bRelocation != m_bRelocationRequired)
    {
        m_bRelocationRequired = bRelocation;
        if (GetPuppetGuid() != TOLVA_GUID_NONE)
            ZT_PlayerInfo_Neighbours::Get().ProcessRelocationRequiredMessage(GetPuppetGuid(), bRelocation);
    }
}

void ZT_ClientEntity_PlayerInfo::SetPlayerHasSpawned(bool bSpawned)
{
    m_bHasSpawned = bSpawned;
    // The actor counts as spawned whatever the flag says.
    if (GetPuppetGuid() != TOLVA_GUID_NONE)
        ZT_PlayerInfo_Neighbours::Get().SetClientActorPlayerHasSpawned(GetPuppetGuid(), true);
}

// Starts a swap that ends in two steps: the next puppet change sets m_bTeamChangeSeen, and the
// following UpdateTeamChange clears both marks.
void ZT_ClientEntity_PlayerInfo::SetSwappingTeam()
{
    m_bSwappingTeam = true;
    m_fTeamSwapTime = Tolva_Timers::GetServerAbsoluteTime();
}

// Moves the player from one actor to another: the local player object is told first, then the old
// actor is released, then the new one taken. The same guid again does nothing.
void ZT_ClientEntity_PlayerInfo::ChangePuppetGuid(unsigned int uPuppetGuid)
{
    unsigned int const uOld = GetPuppetGuid();
    if (uPuppetGuid == uOld)
        return;
    if (uPuppetGuid != TOLVA_GUID_NONE)
        m_uPreviousPuppet = uOld;
    if (ZT_Game_Core::IsLocalPlayer(GetGuid()))
    {
        if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        {
            // Sent before SetPuppetGuid, while the player object still holds its old puppet.
            pxPlayer->SendLoadoutConfirmMessage(true);
            pxPlayer->SetPuppetGuid(uPuppetGuid);
        }
        if (uPuppetGuid != TOLVA_GUID_NONE && ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
            ZT_Game_Core::CullObsoleteRagdolls(true);
    }
    // Releasing first leaves the player without a puppet in between, and that is how it stays if
    // TakePuppet turns the new actor down.
    ReleasePuppet(uOld, uPuppetGuid);
    TakePuppet(uPuppetGuid);
    if (m_bSwappingTeam)
        m_bTeamChangeSeen = true;
}

void ZT_ClientEntity_PlayerInfo::ReleasePuppet(unsigned int uOld, unsigned int uNew)
{
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    if (uOld != TOLVA_GUID_NONE && rxNeighbours.ClientActorExists(uOld))
        rxNeighbours.ClientDisconnectPlayer(uOld);
    // The class name is needed here: an unqualified call would reach this class's override, which
    // calls ReleasePuppet again without end.
    Tolva_ClientEntity_ActorController::ChangePuppetGuid(TOLVA_GUID_NONE);
    // A spectating camera that followed another player's old actor follows
    // the new one.
    if (uOld != TOLVA_GUID_NONE && !ZT_Game_Core::IsLocalPlayer(GetGuid()) && rxNeighbours.GetLocalCameraTarget() == uOld)
        rxNeighbours.AttachLocalCameraTo(uNew);
}

void ZT_ClientEntity_PlayerInfo::TakePuppet(unsigned int uNew)
{
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    // Returning here leaves the puppet at none, as ReleasePuppet set it. A ragdoll is refused just
    // like an actor that does not exist yet.
    if (uNew == TOLVA_GUID_NONE || !rxNeighbours.ClientActorExists(uNew) || rxNeighbours.IsClientActorRagdoll(uNew))
        return;
    rxNeighbours.ClientMakePlayer(uNew, GetGuid());
    rxNeighbours.SetClientActorPlayerHasSpawned(uNew, m_bHasSpawned);
    Tolva_ClientEntity_ActorController::ChangePuppetGuid(uNew);
}

void ZT_ClientEntity_PlayerInfo::ProcessClientCreate(ZT_PlayerInfo_CreatePayload const& rxCreate, float fTime)
{
    // Comes first because it takes the puppet that the steps below address.
    ProcessClientUpdate(rxCreate.m_xUpdate, fTime);
    ZT_Message_PlayerInfo_ClientCreate::Extract(rxCreate, *this);
    if (GetPuppetGuid() != TOLVA_GUID_NONE)
    {
        ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
        // SetPlayerHasSpawned has just marked the actor as spawned whatever the flag said; this
        // puts the player's own flag in its place.
        rxNeighbours.SetClientActorPlayerHasSpawned(GetPuppetGuid(), m_bHasSpawned);
        rxNeighbours.InitialiseCharacterSkillTreePerks(GetPuppetGuid());
    }
    // Set last; from here on HandleMessage ignores further create messages.
    m_bCreated = true;
}

// The team step runs in team modes alone, while the fuses count down in every mode.
void ZT_ClientEntity_PlayerInfo::Update()
{
    Tolva_ClientEntity_ActorController::Update();
    if (ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
        UpdateTeamChange();
    UpdatePlacedExplosiveTimer();
}

void ZT_ClientEntity_PlayerInfo::UpdateTeamChange()
{
    // Settled before the lobby is asked. FollowLobbyTeam may start a new swap for the local player
    // below, and clearing the marks after that would wipe it out at once.
    if (m_bSwappingTeam && m_bTeamChangeSeen)
    {
        m_bSwappingTeam = false;
        m_bTeamChangeSeen = false;
    }
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    // The lobby decides the team. FollowLobbyTeam stores it in m_uTeam, so this branch runs once
    // for each change; a player not found in the lobby keeps the present team.
    if (ZT_Settings::Neighbours().FindLobbyPlayer(GetGuid(), xPlayer) && xPlayer.uTeam != m_uTeam)
        FollowLobbyTeam(xPlayer.uTeam);
}

void ZT_ClientEntity_PlayerInfo::FollowLobbyTeam(unsigned int uTeam)
{
    SetMultiplayerTeam(uTeam);
    ZT_Settings::s_iRequestedMultiplayerTeam = static_cast<int>(uTeam);
    // The rest concerns this machine's own player: lobby statistics, voice channels and the spawn
    // request.
    if (!ZT_Game_Core::IsLocalPlayer(GetGuid()))
        return;
    ZT_PlayerInfo_Neighbours& rxMatch = ZT_PlayerInfo_Neighbours::Get();
    rxMatch.ResetLocalPlayerLobbyStats();
    rxMatch.SetupVoiceChatChannels();
    // The request left by SetPendingSpawnRequest is sent once and then cleared, so a later team
    // change does not repeat it.
    if (m_bPendingSpawnRequest)
    {
        rxMatch.SendSpawnPlayerMessage(GetGuid(), true, false, true);
        m_bPendingSpawnRequest = false;
    }
    SetSwappingTeam();
}

void ZT_ClientEntity_PlayerInfo::AddPlacedExplosiveTimer(ZT_SatchelTimer const& rxTimer)
{
    // A full list drops the new timer rather than the oldest: with 10 running, the eleventh is
    // lost. Identifiers are not compared, so two timers may share one.
    if (m_axTimers.size() >= kuMaxTimers || rxTimer.m_uTarget == 999)
        return;
    m_axTimers.push_back(rxTimer);
}

void ZT_ClientEntity_PlayerInfo::RemoveTimerByID(unsigned int uID)
{
    // Removes all timers with this identifier, and does nothing when there is none. No statistics
    // are recorded, unlike for a fuse that runs out.
    std::erase_if(m_axTimers, [uID](ZT_SatchelTimer const& rxTimer) { return rxTimer.m_uID == uID; });
}

void ZT_ClientEntity_PlayerInfo::UpdatePlacedExplosiveTimer()
{
    float const fStep = Tolva_Timers::GetFrameTime();
    // Walks from the back because erase moves the entries behind the erased one, and those have
    // been visited already. Going forwards would skip the entry after each erased one.
    for (unsigned int u = static_cast<unsigned int>(m_axTimers.size()); u-- > 0;)
    {
        // A timer that arrived at 0 or below was never running: it is not counted down or
        // recorded, and it stays in the list until RemoveTimerByID takes it out.
        if (!(m_axTimers[u].m_fTime > 0.0f))
            continue;
        // With 0.030 left and frames of 0.016 seconds, the first frame leaves 0.014 and the second
        // goes below 0, which ends the fuse.
        m_axTimers[u].m_fTime -= fStep;
        if (m_axTimers[u].m_fTime > 0.0f)   // as on the server: 0 ends the fuse
            continue;
        // Each client counts down its copy, but just the owner's machine records the statistics.
        // This must come before the erase, as the target is read from the entry.
        if (ZT_Game_Core::IsLocalPlayer(GetGuid()))
            RecordExplosiveGoneOff(m_axTimers[u].m_uTarget);
        m_axTimers.erase(m_axTimers.begin() + u);
    }
}

void ZT_ClientEntity_PlayerInfo::RecordExplosiveGoneOff(unsigned int uTarget)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    Tolva_Entity_Client const* const pxTarget = Tolva_Entity_Client::s_xList.FindEntity(uTarget, true);
    // False for a target that is a container and also for one that can no longer be found, so a
    // missing target is recorded in the same way as a container.
    bool const bNotContainer = pxTarget && !pxTarget->IsBaseOrDerivativeOf(kusContainerClassID);
    Shared_StatTracker_EventAttributeData xBag(kuAttributeVehicleDestroyed, bNotContainer);
    Tolva_Value xType;
    xType.SetValue(kiExplosiveContainerType);
    // The container type is attached with the same value whatever the target was.
    xBag.AddAttribute(kuAttributeContainerType, xType, true);
    Shared_StatTracker::HandleEvent(kuExplosiveEvent, 1, xBag);
}

void ZT_ClientEntity_PlayerInfo::AddSpecialItem(unsigned int uHash, bool bNotify)
{
    // A hash already held leaves early, so it is neither stored twice nor announced again.
    if (std::find(m_auSpecialItems.begin(), m_auSpecialItems.end(), uHash) != m_auSpecialItems.end())
        return;
    // Room for the usual few, not a limit: the list grows past 4 when needed.
    if (m_auSpecialItems.empty())
        m_auSpecialItems.reserve(4);
    m_auSpecialItems.push_back(uHash);
    if (bNotify && ZT_Game_Core::IsLocalPlayer(GetGuid()))
        ZT_PlayerInfo_Neighbours::Get().QueueHUDNotification(ZT_ClientEntity_PlayerInfo_Local::kuSpecialItemNotification, uHash);
}

void ZT_ClientEntity_PlayerInfo::PlaySniperAudioSting(unsigned int uActorGuid)
{
    if (!ZT_Game_Core::IsLocalPlayer(GetGuid()))
        return;
    Tolva_ClientEntity_PhysicalObject const* const pxActor = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uActorGuid, true);
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(kuSniperSting);
    if (pxActor == nullptr || pxEvent == nullptr)
        return;
    // The position is taken once, when the sound starts, from where the actor stands at that
    // moment. The sniper value passed with it comes from the last update taken.
    Tolva_Vector_3 const xPosition = pxActor->GetCurrentPosition();
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, m_xUpdate.m_uAcquiringSniper, 1.0f);
}
