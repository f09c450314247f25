// ZT_SpawnSystem: making a player's actor, the five messages and the
// presentation variables.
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
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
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

namespace ZT_SpawnSystemSpawn_Local
{
namespace
{
// Parameter and type names are hashed at compile time. Actor and Stance are read from a start
// point's blueprint, ActorBP from a chosen character's, and both routes end in a blueprint of type
// actor.
constexpr unsigned int kuParamActor = Tolva_GetHashID("Actor");
constexpr unsigned int kuParamStance = Tolva_GetHashID("Stance");
constexpr unsigned int kuActorBlueprintType = Tolva_GetHashID("actor");
constexpr unsigned int kuParamActorBP = Tolva_GetHashID("ActorBP");

// The comparison is exact, and ChoosePlace takes a zero vector to mean that no position was
// passed. A caller therefore cannot ask for the exact origin, while (0, 0.001, 0) counts as a real
// position.
bool IsZeroVector(Tolva_Vector_3 const& rx) { return rx.x == 0.0f && rx.y == 0.0f && rx.z == 0.0f; }

// Compares bytes against a default-constructed matrix, so the match is stricter than a numeric
// one: a -0.0f where the default holds 0.0f makes the result false. ChoosePlace reads true as "no
// orientation passed".
bool IsIdentity(Tolva_Matrix_3x3 const& rx)
{
    Tolva_Matrix_3x3 const xIdentity;
    return std::memcmp(rx.m, xIdentity.m, sizeof rx.m) == 0;
}

// Folds "no such actor" and "already marked destroyed" into null, so callers need one test. Live
// does not mean healthy here: an actor with zero health is still returned, and HandleExistingActor
// checks health itself.
ZT_ServerEntity_Actor* FindLiveActor(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor && !pxActor->IsDestroyed() ? pxActor : nullptr;
}

// Start point entities take precedence over the environment's own list and the two are never added
// up: 3 entities and 8 listed positions give 3. Without either source the result is 0.
unsigned int StartPointCount()
{
    unsigned int const uEntities = Tolva_ServerEntity_StartPoint::s_xList.GetCount();
    if (uEntities)
        return uEntities;
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    return pxEnvironment ? static_cast<unsigned int>(pxEnvironment->m_xStartPositions.size()) : 0u;
}

// A living actor is kept unless a respawn or team swap asks for a
// new one; with the respawn flag the old one goes.
enum class KeepResult
{
    // SpawnPlayer reports success at once and creates nothing.
    Kept,
    // Also the answer when the player has no actor at all, as on a first spawn.
    Replace,
};
KeepResult HandleExistingActor(ZT_ServerEntity_PlayerInfo& rxInfo, bool bRespawn)
{
    // The old actor is reached through the info's puppet guid, so this must run before SpawnPlayer
    // points that guid at the new actor.
    ZT_ServerEntity_Actor* const pxOld = FindLiveActor(rxInfo.GetPuppetGuid());
    if (!pxOld)
        return KeepResult::Replace;
    // All four conditions must hold to keep the actor. A ragdoll or one at zero health is replaced
    // even when neither a respawn nor a team swap was asked for.
    if (!pxOld->IsRagdoll() && pxOld->GetHealth() > 0.0f && !rxInfo.IsSwappingTeam() && !bRespawn)
        return KeepResult::Kept;
    // Without the flag the old actor is left in the world, for example a ragdoll or the actor of a
    // player swapping team; the player merely stops being tied to it.
    if (bRespawn)
        pxOld->SetThisAndClientsAsDestroyed();
    return KeepResult::Replace;
}

// In a mode that lets players pick their character, the chosen
// character's blueprint names the actor blueprint (the default player's
// when it names none, as the client half reads it); 0 without a choice.
unsigned int ChosenCharacterActorBlueprint(ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    // Returning 0 tells SetUpActor to keep the blueprint it has already picked.
    if (!ZT_Settings::GetGameModeRules().SupportsSkinSelection(rxInfo.GetGuid()))
        return 0;
    unsigned int const uCharacter = ZT_Settings::Neighbours().GetChosenSkin(rxInfo.GetGuid());
    Tolva_Blueprint const* const pxCharacter =
        uCharacter ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_SpawnSystem::kuCharacterBlueprintType, uCharacter) : nullptr;
    // Two different fallbacks: a character blueprint without the parameter yields the default
    // player's actor, whereas a character that was not chosen or not found yields 0.
    return pxCharacter ? pxCharacter->GetParameterAsHash(kuParamActorBP, ZT_Player_Manager::kuDefaultActorBlueprint) : 0u;
}

// The actor's blueprint (the adversarial player's or the start point's, a
// chosen character's over either) and stance, the actor set up from it, its
// inventory filled from the player's loadout and its equipment made.
void SetUpActor(ZT_ServerEntity_Actor& rxActor, ZT_ServerEntity_PlayerInfo& rxInfo, int iStartIndex)
{
    bool const bAdversarial = ZT_Settings::GetGameModeRules().IsAdversarialMP();
    unsigned int uActorBlueprint = 0;
    // Stance 2 is the default twice over: here when no blueprint is found, and below when the
    // blueprint has no Stance parameter.
    int iStance = 2;
    if (bAdversarial)
        uActorBlueprint = ZT_SpawnSystem::kuPlayerAMPBlueprint;
    else
    {
        // A negative index means no start point was chosen; the lookup is skipped and the base
        // start point blueprint below supplies the actor and stance.
        Tolva_ServerEntity_StartPoint const* const pxStart =
            iStartIndex >= 0 ? Tolva_Environment::GetStartPointEntity<Tolva_ServerEntity_StartPoint>(static_cast<unsigned int>(iStartIndex))
                             : nullptr;
        Tolva_Blueprint const* pxBlueprint =
            pxStart && pxStart->GetBlueprintHash()
                ? Tolva_Blueprint_System::GetBlueprintByHashID(pxStart->GetBlueprintTypeHash(), pxStart->GetBlueprintHash())
                : nullptr;
        // Covers a missing start point, one without a blueprint hash and one whose blueprint
        // cannot be found.
        if (!pxBlueprint)
            pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_SpawnSystem::kuStartPointType, ZT_SpawnSystem::kuStartPointBase);
        if (pxBlueprint)
        {
            uActorBlueprint = pxBlueprint->GetParameterAsHash(kuParamActor, 0);
            iStance = static_cast<int>(pxBlueprint->GetParameterAsUInt(kuParamStance, 2));
        }
    }
    // Replaces the actor blueprint alone. Outside adversarial play the stance still comes from the
    // start point, so a chosen character starts in the stance the level asks for.
    if (unsigned int const uChosen = ChosenCharacterActorBlueprint(rxInfo))
        uActorBlueprint = uChosen;
    // The hash is set only if it resolves to a blueprint; otherwise the actor goes on with the
    // blueprint hashes it had when created.
    if (uActorBlueprint && Tolva_Blueprint_System::GetBlueprintByHashID(kuActorBlueprintType, uActorBlueprint))
        rxActor.SetBlueprintHashes(kuActorBlueprintType, uActorBlueprint);
    if (!bAdversarial)
        rxActor.SetStance(iStance, false, false);
    rxActor.InitialiseCharacterSkillTreePerks();
    rxActor.GetInventory().CreateNew(rxActor, false, true);
    rxActor.InitFromBlueprint();
    // A multiplier, so 1.0 leaves the loadout's ammunition unscaled. The game setting changes it
    // in adversarial play only, and the same value is passed for both ammunition arguments.
    float fAmmo = 1.0f;
    if (bAdversarial)
        fAmmo = ZT_Settings::GetPercentSettingAsMultiplier(ZT_Settings::s_xGame.m_uAmmoCount);
    rxActor.GetInventory().InitialiseFromLoadout(rxInfo.GetLoadout(), fAmmo, fAmmo, 0);
    // Fills the slots that have no equipment yet and leaves existing ones alone. It runs after the
    // loadout step because each new piece is handed the actor's inventory.
    for (unsigned int u = 0; u < rxActor.GetEquipmentCount(); ++u)
        if (!rxActor.GetEquipment(u).Exists())
            rxActor.GetEquipment(u).CreateNew(rxActor, rxActor.GetInventory(), u);
    rxActor.PostLoadInitialise();
}
} // namespace
} // namespace ZT_SpawnSystemSpawn_Local

// The place. Teammates already in a campaign co-op level (restored
// from a save, or anyone for a joiner) give theirs; a position argument
// replaces it; otherwise the chosen start point's placement.
void ZT_SpawnSystem::ChoosePlace(ZT_ServerEntity_PlayerInfo const& rxInfo, unsigned int uNewActor, bool bJoinInProgress,
                                 Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, int& riStartIndex)
{
    // The position and orientation parameters carry the caller's request in and the result out, so
    // the request is copied before they are reset.
    Tolva_Vector_3 const xArgPosition = rxPosition;
    Tolva_Matrix_3x3 const xArgOrientation = rxOrientation;
    rxPosition = Tolva_Vector_3();
    rxOrientation = Tolva_Matrix_3x3();
    // Slot 0's start point is the default and stands in single player, or when there is at most
    // one start point to choose from.
    riStartIndex = ChooseStartPointPlayerSlot(0);
    bool bPlaceGiven = false;
    if (ZT_Settings::IsCampaignCoop())
        for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
             xIt.Next())
        {
            ZT_ServerEntity_PlayerInfo const* const pxOther = xIt.GetCurrent();
            if (pxOther == &rxInfo)
                continue;
            ZT_ServerEntity_Actor const* const pxActor = ZT_SpawnSystemSpawn_Local::FindLiveActor(pxOther->GetPuppetGuid());
            // Passes over players without a live actor, and the actor being spawned, which has no
            // useful place yet. The last test lets a joiner use any teammate, while otherwise only
            // one restored from a save counts.
            if (!pxActor || pxActor->GetGuid() == uNewActor || !(pxOther->IsRestoredFromSave() || bJoinInProgress))
                continue;
            // The teammate's nearest spawn location is preferred to the teammate's own position,
            // which serves only when no such vertex is found.
            Tolva_AI_NavVertex const* const pxVertex = pxActor->GetNearestSpawnLocation(true);
            rxPosition = pxVertex ? Tolva_Vector_3(pxVertex->m_afPosition[0], pxVertex->m_afPosition[1], pxVertex->m_afPosition[2])
                                  : pxActor->GetPosition();
            rxOrientation = pxActor->GetOrientation();
            // The loop does not stop here, so with several suitable teammates the last one visited
            // decides the place.
            bPlaceGiven = true;
        }
    // Overrides the teammate's position but leaves the teammate's orientation, unless an
    // orientation was passed as well.
    if (!ZT_SpawnSystemSpawn_Local::IsZeroVector(xArgPosition))
    {
        rxPosition = xArgPosition;
        bPlaceGiven = true;
    }
    // This does not mark the place as given. With neither a position argument nor a teammate, the
    // start point supplies both position and orientation.
    if (!ZT_SpawnSystemSpawn_Local::IsIdentity(xArgOrientation))
        rxOrientation = xArgOrientation;
    // The index is chosen even when the place is already settled, because SetUpActor still takes
    // the actor blueprint and stance from that start point.
    if (!ZT_Settings::s_bIsSinglePlayer)
    {
        unsigned int const uCount = ZT_SpawnSystemSpawn_Local::StartPointCount();
        if (uCount > 1)
            riStartIndex = ZT_Settings::IsCoop() ? ChooseStartPointCoop(&rxInfo, uCount) : ChooseStartPointAMP(&rxInfo, uCount);
    }
    if (!bPlaceGiven)
    {
        // A negative index is read as 0 for the placement only. riStartIndex itself stays
        // negative, which SetUpActor treats as having no start point.
        unsigned int const uIndex = riStartIndex < 0 ? 0u : static_cast<unsigned int>(riStartIndex);
        rxPosition = GetStartPosition(uIndex);
        rxOrientation = GetStartOrientation(uIndex);
    }
}

// Works on the server only and returns false elsewhere, for an unknown player or without an
// environment. True means the player has an actor, either the one kept or a new one.
bool ZT_SpawnSystem::SpawnPlayer(unsigned int uInfoGuid, bool bRespawn, bool bJoinInProgress, Tolva_Vector_3 const& xPosition,
                                 Tolva_Matrix_3x3 const& xOrientation)
{
    ZT_ServerEntity_PlayerInfo* const pxInfo = IsServer() ? ZT_ServerEntity_PlayerInfo::Find(uInfoGuid) : nullptr;
    if (!pxInfo || !Tolva_Environment_System::s_pxCurrentEnvironment)
        return false;
    if (ZT_SpawnSystemSpawn_Local::HandleExistingActor(*pxInfo, bRespawn) == ZT_SpawnSystemSpawn_Local::KeepResult::Kept)
        return true;
    // The guid is reserved first, then used to create the actor and to look it up again, since the
    // result of Create is not used.
    unsigned int const uNewGuid = Tolva_Entity_System::GetCreatedByGameGuid();
    ZT_ServerEntity_Actor::Create(uNewGuid);
    ZT_ServerEntity_Actor* const pxActor = ZT_SpawnSystemSpawn_Local::FindLiveActor(uNewGuid);
    if (!pxActor)
        return false;
    // Working copies, because ChoosePlace overwrites its arguments and the caller's values are
    // const.
    Tolva_Vector_3 xPlace = xPosition;
    Tolva_Matrix_3x3 xFacing = xOrientation;
    int iStartIndex = -1;
    ChoosePlace(*pxInfo, uNewGuid, bJoinInProgress, xPlace, xFacing, iStartIndex);
    // The set-up's initialisation switches the actor on, which sends its
    // client halves' create: by then the actor stands at its place and is
    // named its player's, so every machine's copy is made as that player's.
    pxActor->SetPosition(xPlace);
    pxActor->SetOrientation(xFacing);
    pxActor->SetSpawnPosition(xPlace);
    pxActor->NamePlayer(uInfoGuid);
    ZT_SpawnSystemSpawn_Local::SetUpActor(*pxActor, *pxInfo, iStartIndex);
    pxActor->MakePlayer(uInfoGuid);
    // From here on a lookup through the player's info finds the new actor, including the next
    // call's HandleExistingActor.
    pxInfo->ChangePuppetGuid(uNewGuid);
    pxActor->SetEntityActive(true);
    ApplyHandRule(*pxInfo, *pxActor, bJoinInProgress);
    // Cleared only after the replacement is in place. Were the flag to stay set, the next call
    // would replace a healthy actor instead of keeping it.
    pxInfo->ClearSwappingTeam();
    pxInfo->SetSpawnedOnce(true);
    pxInfo->SetHasSpawned(true);
    pxInfo->SetJoinInProgress(bJoinInProgress);
    return true;
}

// Common path of the five messages. False means the message could not be created; true means it
// was handed to the network, not that the server has received or acted on it.
bool ZT_SpawnSystem::SendSimple(unsigned short usMsgID, unsigned int uTargetGuid, unsigned char const* pucPayload, unsigned int uSize,
                                bool bFlag)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
    if (!pxMessage)
        return false;
    // Messages without a payload pass a null pointer, which must not reach memcpy even with a size
    // of zero.
    if (uSize)
        std::memcpy(pxMessage->pData, pucPayload, uSize);
    // The recipient is always the server. The uTargetGuid parameter names the entity the message
    // is about and goes into uEntityGuid, not into the field that shares its name.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = uTargetGuid;
    pxMessage->bGuaranteed = bFlag;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

// The unnamed second argument is ignored. The respawn flag travels as a single byte, 1 or 0, and
// the caller decides whether delivery is guaranteed.
bool ZT_SpawnSystem::SendSpawnPlayerMessage(unsigned int uInfoGuid, bool, bool bRespawn, bool bGuaranteed)
{
    unsigned char const ucRespawn = bRespawn ? 1 : 0;
    return SendSimple(kusMsgSpawnPlayer, uInfoGuid, &ucRespawn, 1, bGuaranteed);
}

bool ZT_SpawnSystem::SendRespawnAllPlayersMessage(bool bRespawn)
{
    unsigned char const ucRespawn = bRespawn ? 1 : 0;
    return SendSimple(kusMsgRespawnAllPlayers, kuNoGuid, &ucRespawn, 1, true);
}

bool ZT_SpawnSystem::SendRevivePlayerMessage(unsigned int uInfoGuid)
{
    // A revive is addressed to the player's actor rather than to the player info, so the guid is
    // translated here. For an unknown player the message still goes out, carrying kuNoGuid.
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uInfoGuid);
    return SendSimple(kusMsgRevivePlayer, pxInfo ? pxInfo->GetPuppetGuid() : kuNoGuid, nullptr, 0, true);
}

bool ZT_SpawnSystem::SendReviveAllPlayersMessage() { return SendSimple(kusMsgReviveAllPlayers, kuNoGuid, nullptr, 0, true); }

bool ZT_SpawnSystem::SendPlayerHasSpawnedMessage(unsigned int uInfoGuid)
{
    // The local client half is marked at once, without waiting for the server. If there is none,
    // the message is sent all the same.
    if (ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfoGuid, true))
        pxInfo->SetPlayerHasSpawned(true);
    return SendSimple(kusMsgPlayerHasSpawned, uInfoGuid, nullptr, 0, true);
}

// Derives the presentation variables from the local player's spawn handler. Without a local player
// they keep their previous values.
void ZT_SpawnSystem::Update()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return;
    ZT_SpawnHandler const& rxHandler = pxPlayer->GetSpawnHandler();
    ZT_SpawnHandler_Neighbours const& rxN = ZT_SpawnHandler_Neighbours::Get();
    ZT_SpawnHandler::State const eState = rxHandler.GetState();
    float const fCountdown = rxHandler.GetCountdown();
    // Rounded up so a display shows whole seconds and reaches 0 only when the time is up: 2.1
    // gives 3, 0.2 gives 1.
    unsigned int const uRoundedUp = static_cast<unsigned int>(std::ceil(fCountdown));
    s_bIsAwaitingSpawn = eState != ZT_SpawnHandler::STATE_SPAWNED;
    s_bFirstTimeIntoGame = eState == ZT_SpawnHandler::STATE_ENTERING;
    s_bDisplaySpectatorPrompt = eState == ZT_SpawnHandler::STATE_WAITING && rxHandler.CanShowSpectatorPrompt();
    // The handler's one countdown has a different meaning in each state, so it is taken as the
    // just-spawned time only while spawned and is 0 otherwise.
    s_fJustSpawnedTime = eState == ZT_SpawnHandler::STATE_SPAWNED ? fCountdown : 0.0f;
    s_fSpawnLifeTime = s_fJustSpawnedTime;
    // Both the respawn timer and the respawn message need an adversarial mode without a respawn
    // queue.
    bool const bE = rxN.IsAdversarial() && !rxN.UsesRespawnQueue();
    s_bDisplayRespawnTimer = eState == ZT_SpawnHandler::STATE_BLOCKED && bE;
    // The timer and the message exclude each other. This branch switches off everything belonging
    // to the message before it returns, so nothing lingers from the waiting state.
    if (s_bDisplayRespawnTimer)
    {
        s_uRespawnTimerDisplayTime = uRoundedUp;
        s_bDisplayRespawnMessage = false;
        s_uForceSpawnCountdownDisplay = 0;
        s_bDisplayForceSpawnTimer = false;
        return;
    }
    s_uRespawnTimerDisplayTime = 0;
    s_bDisplayRespawnMessage = eState == ZT_SpawnHandler::STATE_WAITING && bE;
    s_uForceSpawnCountdownDisplay = s_bDisplayRespawnMessage ? uRoundedUp : 0;
    // The forced spawn timer appears only near the end of the wait. With a display time of 5, a
    // countdown of 5.3 rounds to 6 and shows just the message; at 4.8 it rounds to 5 and the timer
    // joins it.
    s_bDisplayForceSpawnTimer = s_bDisplayRespawnMessage && uRoundedUp <= rxHandler.GetForceSpawnDisplayTime();
}

void ZT_SpawnSystem::AddConsoleCmdsAndVars()
{
    // The console is given the addresses of the static members, so what Update writes is what a
    // reader of the variable sees. A name added here also needs an entry in
    // RemoveConsoleCmdsAndVars.
    Tolva_CommandConsole::AddVar(L"Player.DisplayRespawnMessage", &s_bDisplayRespawnMessage);
    Tolva_CommandConsole::AddVar(L"Player.DisplayRespawnTimer", &s_bDisplayRespawnTimer);
    Tolva_CommandConsole::AddVar(L"Player.RespawnTimer", &s_uRespawnTimerDisplayTime, 0, 9999);
    Tolva_CommandConsole::AddVar(L"Player.DisplaySpectatorPrompt", &s_bDisplaySpectatorPrompt);
    Tolva_CommandConsole::AddVar(L"Player.AwaitingSpawn", &s_bIsAwaitingSpawn);
    Tolva_CommandConsole::AddVar(L"Player.DisplayForceSpawnTimer", &s_bDisplayForceSpawnTimer);
    Tolva_CommandConsole::AddVar(L"Player.ForceSpawnCountdown", &s_uForceSpawnCountdownDisplay, 0, 9999);
    Tolva_CommandConsole::AddVar(L"Player.JustSpawnedTime", &s_fJustSpawnedTime, 0.0f, 100.0f);
    Tolva_CommandConsole::AddVar(L"Player.SpawnLifeTime", &s_fSpawnLifeTime, 0.0f, 9999.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.InGame.IsFirstTimeIntoGame", &s_bFirstTimeIntoGame);
}

void ZT_SpawnSystem::RemoveConsoleCmdsAndVars()
{
    // Removal goes by name, so these strings must match the ones registered in
    // AddConsoleCmdsAndVars exactly.
    for (wchar_t const* wsz : {L"Player.DisplayRespawnMessage", L"Player.DisplayRespawnTimer", L"Player.RespawnTimer",
                               L"Player.DisplaySpectatorPrompt", L"Player.AwaitingSpawn", L"Player.DisplayForceSpawnTimer",
                               L"Player.ForceSpawnCountdown", L"Player.JustSpawnedTime", L"Player.SpawnLifeTime",
                               L"Frontend.InGame.IsFirstTimeIntoGame"})
        Tolva_CommandConsole::RemoveVar(wsz);
}

void ZT_SpawnSystem::Test_Reset()
{
    // The round number is cleared too, although Update never writes it. Console registrations are
    // untouched, so the variables stay bound and simply read as zero or false.
    s_uRoundNumber = 0;
    s_bDisplayRespawnMessage = false;
    s_bDisplayRespawnTimer = false;
    s_uRespawnTimerDisplayTime = 0;
    s_bDisplaySpectatorPrompt = false;
    s_bIsAwaitingSpawn = false;
    s_bDisplayForceSpawnTimer = false;
    s_uForceSpawnCountdownDisplay = 0;
    s_fJustSpawnedTime = 0.0f;
    s_fSpawnLifeTime = 0.0f;
    s_bFirstTimeIntoGame = false;
}
