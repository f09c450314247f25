/*
 * Keeps the server's state for one player and reacts to messages about that player. HandleMessage
 * acts on a message itself, passes it on by a table, or leaves it to the base controller, while
 * Update advances the respawn, aiming, trap and fuse state. The player's body is a separate
 * entity, the puppet, held here by guid, so code that needs it looks it up again and copes with
 * finding none. Infos reach one another through s_xList, which the constructor joins and the
 * destructor leaves.
 */
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_FuseTargets.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ZT_ServerEntity_PlayerInfo_Local
{
namespace
{
constexpr unsigned int kuTaggingType = 0xA3B4CCB5u;
constexpr unsigned int kuTaggingBase = 0x002E06D1u;
constexpr unsigned int kuTaggingAdversarial = 0x7C21E93Au;
constexpr unsigned int kuFocusSkill = 0x526BFFA1u;
constexpr unsigned int kuDestroyed = 0x766B9619u;
constexpr unsigned int kuWeakSpot = 0x21338DFDu;
constexpr unsigned short kusMsgChangeContainerState = 106;
constexpr unsigned short kusMsgWeakSpotState = 0x8048;
constexpr unsigned int kuDefaultSkin = 0x4A8F8301u;
constexpr unsigned int kuClientSkin = 0x34356834u;
// The lives-used count in a player's project server data (the
// scoreboard reads it there to tell who has used up all lives).
constexpr unsigned int kuLivesUsedByte = 307;
// SetMultiplayerTeam takes a player with this team value as being on no scoreboard team, so it has
// nothing to remove before adding the new one.
constexpr unsigned int kuNoTeam = 2;

// Messages passed on unchanged: to a routing target (or the puppet), with
// this entity's guid, the message's own, or the message's first guid word.
struct Route
{
    enum Guid : unsigned char
    {
        GUID_OWN,
        // RouteMessage hands Forward TOLVA_GUID_NONE for this choice instead of a guid of its own.
        GUID_MESSAGE,
        GUID_FIRST_WORD,
    };
    unsigned short usFirst;
    unsigned short usLast;
    unsigned int uTarget;
    Guid eGuid;
    bool bFlagged;
};
// Pseudo targets of the table: the puppet, and the client half about the puppet.
constexpr unsigned int kuToPuppet = 0xFFFFFFF0u;
constexpr unsigned int kuToPuppetFromPuppet = 0xFFFFFFF1u;
// Searched from the top, and the first range that holds the message id wins. Both ends are
// inclusive: 0x807B lies in 0x807A to 0x807D and goes to the client entity under this player's
// guid. Keep ranges from overlapping, or the later row is never reached for the shared ids.
constexpr Route kaxRoutes[] = {
    {140, 140, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x8069, 0x806A, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x8070, 0x8070, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x807A, 0x807D, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x8080, 0x8081, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x8103, 0x8103, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x801D, 0x801E, TOLVA_MSGTARGET_CLIENT_ENTITY, Route::GUID_OWN, false},
    {0x8085, 0x8086, kuToPuppet, Route::GUID_OWN, true},
    {0x8027, 0x802A, kuToPuppetFromPuppet, Route::GUID_OWN, false},
    {0x8033, 0x8033, kuToPuppetFromPuppet, Route::GUID_OWN, false},
    {0x8037, 0x8037, kuToPuppetFromPuppet, Route::GUID_OWN, false},
    {0x802B, 0x802B, kuToPuppet, Route::GUID_MESSAGE, false},
    {0x8015, 0x8016, kuToPuppet, Route::GUID_MESSAGE, false},
    {0x8082, 0x8082, kuToPuppet, Route::GUID_MESSAGE, false},
    {0x80B0, 0x80B1, 11, Route::GUID_OWN, false},
    {0x80E8, 0x80E8, 11, Route::GUID_OWN, false},
    {0x810D, 0x810D, 11, Route::GUID_OWN, false},
    {0x80B8, 0x80B8, 11, Route::GUID_FIRST_WORD, true},
    {0x811B, 0x811B, 11, Route::GUID_FIRST_WORD, true},
};
// Damage requests and the other actor messages addressed to the player.
constexpr unsigned short kausToPuppet[] = {0x808D, 0x808E, 0x809D, 0x809E, 0x809F, 0x80A1, 0x80A2, 0x80A8,
                                           0x80AC, 0x80AD, 0x80C2, 27,     28,     173,    199,    200,    201};

bool IsAdversarial()
{
    return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
}

// The mode keeps respawn queues; last man standing only while it does not
// end on its last man.
bool IsInRespawnQueueMode()
{
    // A mode without a queue is turned away first. Any other queue mode passes at once, and only
    // last man standing has to look at GetLMSEndsOnLastMan as well.
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (!rxRules.UsesRespawnQueue())
        return false;
    return ZT_Settings::GetGameMode() != GAMEMODE_LAST_MAN_STANDING || !rxRules.GetLMSEndsOnLastMan();
}

// Reads the count in front of a list and prepares the vector; the caller still has to read the
// elements. uBytesEach is an element's size in the record, which need not be sizeof(T). On false
// the vector is left as it was.
template <class T>
bool ReadCounted(Tolva_RecordReader& rxIn, std::vector<T>& raxOut, unsigned int uBytesEach, char const* szWhat, unsigned int uGuid)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The count comes from the record, so it is checked against the bytes left before reserve uses
    // it. A count of 1000 at 12 bytes each needs 12000 bytes; with fewer left, the record is
    // marked failed and no memory is asked for.
    if (!rxIn.HasRoomFor(uCount, uBytesEach))
    {
        Tolva_CommandConsole::Printf("Player info %u: record claims %u %s, more than the record holds", uGuid, uCount, szWhat);
        rxIn.Fail();
        return false;
    }
    raxOut.clear();
    raxOut.reserve(uCount);
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_PlayerInfo_Local

Tolva_EntityHashTable<ZT_ServerEntity_PlayerInfo> ZT_ServerEntity_PlayerInfo::s_xList(16);

// Takes the next number from the running counter, so a default-constructed timer uses up an id
// even if it is never stored. RemoveExplosive finds timers by this id, not by their place in the
// list.
ZT_SatchelTimer::ZT_SatchelTimer() : m_uID(s_uNextID++) {}

ZT_ServerEntity_PlayerInfo::ZT_ServerEntity_PlayerInfo(unsigned int uGuid, bool bBot)
    : Tolva_ServerEntity_ActorController(kusClassID, uGuid), m_bBot(bBot)
{
    // PlaceExplosive refuses to go past kuMaxTimers, so with this reserve the list does not have
    // to reallocate while the player is in the game.
    m_axTimers.reserve(kuMaxTimers);
    s_xList.AddEntity(this);
    AddToUpdateableList();
    m_fFocusSkill = ReadFocusSkill();
}

// Frees the player's own rivalry list. The entries that other players hold about this player are
// not touched here; LeaveGame removes those through RemoveRivalryReferences.
ZT_ServerEntity_PlayerInfo::~ZT_ServerEntity_PlayerInfo()
{
    m_axEnemies.clear();
    s_xList.InternalErase(GetGuid(), this);
    CleanupOwnedTraps();
    if (ZT_ServerEntity_PlayerInfo_Local::IsAdversarial())
        CleanupOwnedTags();
    while (m_pxRivalries)
    {
        // The next pointer is read before the delete, because the node cannot be read afterwards.
        ZT_Rivalry* const pxNext = m_pxRivalries->GetNext();
        delete m_pxRivalries;
        m_pxRivalries = pxNext;
    }
    s_bPlayerRolesSetFromSaveGame = false;
}

// Picks the tagging blueprint by game mode and reads one parameter from it. Without the blueprint
// the result is 1.0, which is also the default passed for the parameter. The constructor reads it
// once, so a later change of mode does not alter m_fFocusSkill.
float ZT_ServerEntity_PlayerInfo::ReadFocusSkill()
{
    using namespace ZT_ServerEntity_PlayerInfo_Local;
    unsigned int const uBlueprint = IsAdversarial() ? kuTaggingAdversarial : kuTaggingBase;
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuTaggingType, uBlueprint);
    return pxBP ? pxBP->GetParameterAsFloat(kuFocusSkill, 1.0f) : 1.0f;
}

// Makes a bare info for a human player. Slot, team, rivalries and teleport registration are left
// out; the longer Create sets those up.
Tolva_Entity_Server* ZT_ServerEntity_PlayerInfo::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_PlayerInfo(uGuid, false);
}

// Finds or makes the info for a guid. An info that already exists keeps its slot, team and bot
// flag, whatever the arguments say, and only the teleport registration runs again. Returns null
// when the allocation fails.
ZT_ServerEntity_PlayerInfo* ZT_ServerEntity_PlayerInfo::Create(unsigned int uGuid, unsigned int uSlot, unsigned int uTeam,
                                                               bool bBot)
{
    ZT_ServerEntity_PlayerInfo* pxInfo = s_xList.FindEntity(uGuid, false);
    if (pxInfo == nullptr)
    {
        pxInfo = new (std::nothrow) ZT_ServerEntity_PlayerInfo(uGuid, bBot);
        if (pxInfo == nullptr)
            return nullptr;
        pxInfo->SetPlayerSlot(uSlot);
        pxInfo->SetMultiplayerTeam(uTeam);
        // This must follow the constructor, which has put the new info in s_xList, since the links
        // are made by walking that list.
        pxInfo->AddRivalryReferences();
    }
    if (ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()))
    {
        // In asymmetrical co-op the slot is the teleport index and just 0 and 1 are registered. In
        // the other modes the index comes from the number of infos, so the third player to be
        // created gets index 2.
        if (uSlot <= 1)
            Tolva_Teleport_System::RegisterPlayerGuid(uSlot, uGuid);
    }
    else
        Tolva_Teleport_System::RegisterPlayerGuid(s_xList.GetCount() - 1, uGuid);
    return pxInfo;
}

bool ZT_ServerEntity_PlayerInfo::IsPlayer(unsigned int uGuid)
{
    return s_xList.FindEntity(uGuid, false) != nullptr;
}

// Index 0 is the host's guid, given without looking at the list, so it comes back even if the host
// has no info. Higher indices count the other players in list order: with 7, the host and 9
// listed, index 1 gives 7 and index 2 gives 9. Past the end the result is TOLVA_GUID_NONE.
unsigned int ZT_ServerEntity_PlayerInfo::GetPlayerGuidByIndex(unsigned int uIndex)
{
    if (uIndex == 0)
        return kuHostGuid;
    unsigned int uSeen = 0;
    unsigned int uFound = TOLVA_GUID_NONE;
    s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // ForEach runs on to the end, so the test on uFound comes first to stop the counting and
        // keep the first hit.
        if (uFound == TOLVA_GUID_NONE && pxInfo->GetGuid() != kuHostGuid && ++uSeen == uIndex)
            uFound = pxInfo->GetGuid();
    });
    return uFound;
}

void ZT_ServerEntity_PlayerInfo::ResetMultiplayerInfoForAllPlayers()
{
    s_xList.ForEach([](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->m_bReadyToSpawn = true; });
}

void ZT_ServerEntity_PlayerInfo::ClearRelocationClearForAll()
{
    s_xList.ForEach([](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->m_bRelocationClear = false; });
}

void ZT_ServerEntity_PlayerInfo::SetPlayerLevelSkill(unsigned int uSkill, unsigned int uLevel)
{
    // An unknown skill index or a locked skill set leaves everything as it was, without a message.
    if (uSkill < kuSkills && !m_bSkillsLocked)
        m_aucSkills[uSkill] = static_cast<unsigned char>(uLevel);
}

// -- messages ------------------------------------------------------------------------

bool ZT_ServerEntity_PlayerInfo::IsFromOwnMachine(Tolva_Message const* pxMessage, unsigned int uPayloadSize) const
{
    // The size is tested before the sender because the handlers copy uPayloadSize bytes straight
    // out of pData once this returns true.
    if (pxMessage->pData == nullptr || pxMessage->uDataSize < uPayloadSize)
    {
        Tolva_CommandConsole::Printf("Player info %u: message 0x%X of %u bytes is too short; dropped", GetGuid(),
                                     pxMessage->usMsgID, pxMessage->uDataSize);
        return false;
    }
    unsigned int const uSender = pxMessage->uEntityGuid;
    if (uSender == GetGuid())
        return true;
    int const iOwn = Tolva_Network::GetMachineForPlayer(GetGuid(), true);
    // The sender may also be another entity that maps to the same machine. The test for a negative
    // result matters: without it, two guids that both have no machine could compare equal and
    // pass.
    if (iOwn >= 0 && iOwn == Tolva_Network::GetMachineForPlayer(uSender, true))
        return true;
    Tolva_CommandConsole::Printf("Player info %u: message 0x%X from %u, not this player's machine; dropped", GetGuid(),
                                 pxMessage->usMsgID, uSender);
    return false;
}

bool ZT_ServerEntity_PlayerInfo::ShouldForwardMessageToPuppet(Tolva_Message const* pxMessage) const
{
    using ZT_ServerEntity_PlayerInfo_Local::kausToPuppet;
    for (unsigned short const usID : kausToPuppet)
        if (pxMessage->usMsgID == usID)
            return true;
    // Ids not in the list are still decided by the base controller.
    return Tolva_ServerEntity_ActorController::ShouldForwardMessageToPuppet(pxMessage);
}

// Passes a message on by the first table row that holds its id. True means the message has been
// dealt with, so HandleMessage does not offer it to the base as well.
bool ZT_ServerEntity_PlayerInfo::RouteMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PlayerInfo_Local;
    for (Route const& rxRoute : kaxRoutes)
    {
        if (pxMessage->usMsgID < rxRoute.usFirst || pxMessage->usMsgID > rxRoute.usLast)
            continue;
        unsigned int uTarget = rxRoute.uTarget;
        unsigned int uGuid = GetGuid();
        if (rxRoute.eGuid == Route::GUID_MESSAGE)
            uGuid = TOLVA_GUID_NONE;
        else if (rxRoute.eGuid == Route::GUID_FIRST_WORD)
            uGuid = pxMessage->uTargetGuid; // this player: its machine receives it
        // Without a puppet the puppet's messages have nowhere to go.
        if ((uTarget == kuToPuppet || uTarget == kuToPuppetFromPuppet) && GetPuppetGuid() == TOLVA_GUID_NONE)
            return true;
        if (uTarget == kuToPuppet)
            uTarget = GetPuppetGuid();
        else if (uTarget == kuToPuppetFromPuppet)
        {
            // The puppet's guid replaces the player's, so the message reaches the client half as
            // one about the puppet.
            uTarget = TOLVA_MSGTARGET_CLIENT_ENTITY;
            uGuid = GetPuppetGuid();
        }
        Tolva_Network::Forward(pxMessage, uTarget, uGuid, rxRoute.bFlagged, true);
        return true;
    }
    return false;
}

bool ZT_ServerEntity_PlayerInfo::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDie:
    case kusMsgPlaceExplosive:
    case kusMsgRemoveExplosive:
    case kusMsgObjectiveMarker:
        return HandlePlayerMessage(pxMessage);
    case kusMsgRequestCreate:
        MakeCreateMessage(pxMessage->uEntityGuid, false);
        return true;
    case kusMsgDestroy:
        // LeaveGame runs before the base handles the message, as it still needs the puppet guid,
        // the team and the other players' lists to undo this player's part in the match.
        LeaveGame();
        return Tolva_ServerEntity_ActorController::HandleMessage(pxMessage);
    default:
        // The table is tried before the base, so a row added for an id takes that id away from the
        // base controller.
        return RouteMessage(pxMessage) || Tolva_ServerEntity_ActorController::HandleMessage(pxMessage);
    }
}

// These messages change the player's state, so each one must come from the player's own machine
// and carry its full payload. A message that fails the check still returns true: it is used up
// here and does not go on to the router or the base.
bool ZT_ServerEntity_PlayerInfo::HandlePlayerMessage(Tolva_Message const* pxMessage)
{
    switch (pxMessage->usMsgID)
    {
    case kusMsgDie:
        if (IsFromOwnMachine(pxMessage, 8))
            RequestOwnDeath(pxMessage);
        return true;
    case kusMsgPlaceExplosive:
        if (IsFromOwnMachine(pxMessage, 16))
            PlaceExplosive(pxMessage);
        return true;
    case kusMsgRemoveExplosive:
        if (IsFromOwnMachine(pxMessage, 4))
            RemoveExplosive(pxMessage);
        return true;
    case kusMsgObjectiveMarker:
        if (IsFromOwnMachine(pxMessage, 8))
        {
            unsigned int auWords[2] = {};
            std::memcpy(auWords, pxMessage->pData, sizeof(auWords));
            // The second word of the payload is kept as the priority objective, and the whole
            // message then goes on to the client halves.
            m_uPriorityObjective = auWords[1];
            Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        }
        return true;
    default:
        return false;
    }
}

// Turns the player's request to die into a forced, silent damage request against its own puppet,
// so the death goes through the damage system. The payload is the damage type hash in bytes 0 to 3
// and the damage as a float in bytes 4 to 7. Without a puppet nothing happens.
void ZT_ServerEntity_PlayerInfo::RequestOwnDeath(Tolva_Message const* pxMessage)
{
    ZT_ServerEntity_PhysicalObject const* const pxPuppet =
        GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(GetPuppetGuid());
    if (pxPuppet == nullptr)
        return;
    ZT_Message_Design_RequestDamage xAsk{};
    // The payload is copied out with memcpy because it is raw bytes with no promise of alignment.
    std::memcpy(&xAsk.m_uDamageBlueprintHash, pxMessage->pData, 4);
    std::memcpy(&xAsk.m_fValue, static_cast<unsigned char const*>(pxMessage->pData) + 4, 4);
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = xAsk.m_uDamageBlueprintHash;
    xRequest.m_fDamage = xAsk.m_fValue;
    xRequest.m_uVictimGuid = pxPuppet->GetGuid();
    xRequest.m_xPosition = pxPuppet->GetPosition();
    xRequest.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xRequest.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xRequest.m_bSilent = true;
    xRequest.m_bSoundMasked = true;
    xRequest.m_bFlag = true;
    xRequest.m_bForced = true;
    // The rest keep the request's defaults: no item, source or instigator,
    // no attack, no element or attachment hit, shot location and distance
    // not measured.
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, pxPuppet->GetGuid(), pxPuppet->GetGuid(), 0.0f, true, 0, true);
}

// Takes the player out of the flag, the respawn queue and the others' rivalries, then destroys the
// puppet. The flag is dropped while the puppet still exists and lives, because both IsFlagCarrier
// and DropFlag work on the puppet's guid.
void ZT_ServerEntity_PlayerInfo::LeaveGame()
{
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    ZT_ServerEntity_PhysicalObject* const pxPuppet =
        GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(GetPuppetGuid());
    if (pxPuppet && pxPuppet->GetHealth() > 0.0f && ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()) &&
        rxNeighbours.IsFlagCarrier(GetPuppetGuid()))
        rxNeighbours.DropFlag(GetPuppetGuid(), false, false);
    if (ZT_Settings::GetGameModeRules().UsesRespawnQueue())
        rxNeighbours.RemoveFromRespawnQueue(m_uTeam, GetGuid());
    RemoveRivalryReferences();
    // The player's actor goes with it.
    if (pxPuppet)
        pxPuppet->SetThisAndClientsAsDestroyed();
}

// Sends a copy of uSize raw bytes to the client halves as a guaranteed message. When a
// ZT_SatchelTimer is sent, its memory layout is the payload, so changing its fields changes the
// message too. If no message can be made, the call does nothing and the caller is not told.
void ZT_ServerEntity_PlayerInfo::SendTimerMessage(unsigned short usMsgID, void const* pData, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, GetClassID(), nullptr);
    if (pxMessage == nullptr)
        return;
    std::memcpy(pxMessage->pData, pData, uSize);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// The payload is the target's guid followed by three floats for the position, 16 bytes in all. The
// server sets the fuse time and the id itself, and clients learn both from the timer message.
void ZT_ServerEntity_PlayerInfo::PlaceExplosive(Tolva_Message const* pxMessage)
{
    // A full list adds nothing and tells the clients nothing.
    if (m_axTimers.size() >= kuMaxTimers)
        return;
    unsigned int uTarget = TOLVA_GUID_NONE;
    float afPosition[3] = {};
    std::memcpy(&uTarget, pxMessage->pData, 4);
    std::memcpy(afPosition, static_cast<unsigned char const*>(pxMessage->pData) + 4, 12);
    ZT_SatchelTimer xTimer;
    xTimer.m_fTime = kfFuseTime;
    xTimer.m_uTarget = uTarget;
    xTimer.m_xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    m_axTimers.push_back(xTimer);
    SendTimerMessage(kusMsgTimerAdded, &xTimer, sizeof(xTimer));
}

void ZT_ServerEntity_PlayerInfo::RemoveExplosive(Tolva_Message const* pxMessage)
{
    unsigned int uID = 0;
    std::memcpy(&uID, pxMessage->pData, 4);
    for (unsigned int u = 0; u < m_axTimers.size(); ++u)
    {
        if (m_axTimers[u].m_uID != uID)
            continue;
        // The request is passed to the clients before the timer is erased. A timer already marked
        // kfRemoved is erased without telling them.
        if (m_axTimers[u].m_fTime != ZT_SatchelTimer::kfRemoved)
            Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), false, true);
        RemoveTimer(u);
        return;
    }
}

// The later timers move down by one, so an index or reference held across this call no longer
// names the same timer. The caller must pass an index inside the list.
void ZT_ServerEntity_PlayerInfo::RemoveTimer(unsigned int uIndex)
{
    m_axTimers.erase(m_axTimers.begin() + uIndex);
}

// -- update --------------------------------------------------------------------------

void ZT_ServerEntity_PlayerInfo::Update()
{
    // The puppet is looked up once per update and handed to the steps below; it is null when there
    // is no puppet guid or its entity is gone.
    float const fStep = Tolva_Timers::GetFrameTime();
    ZT_ServerEntity_PhysicalObject const* const pxPuppet =
        GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(GetPuppetGuid());
    if (ZT_ServerEntity_PlayerInfo_Local::IsInRespawnQueueMode() && m_bHasSpawned)
        UpdateReadyToSpawn(pxPuppet);
    if (pxPuppet)
        UpdateAimingTimers(fStep);
    if (ZT_ServerEntity_PlayerInfo_Local::IsAdversarial())
        UpdateTrapCleanup(pxPuppet, fStep);
    UpdateAIStateManager(fStep);
    UpdatePlacedExplosiveTimer();
}

// The player is ready when the team may respawn, no living puppet is left and the player is next
// in the team's queue. The result is worked out afresh on each call, so readiness is lost again as
// soon as one of the three fails.
void ZT_ServerEntity_PlayerInfo::UpdateReadyToSpawn(ZT_ServerEntity_PhysicalObject const* pxPuppet)
{
    ZT_PlayerInfo_Neighbours const& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    bool const bReady = rxNeighbours.CanRespawn(m_uTeam) && (pxPuppet == nullptr || pxPuppet->GetHealth() <= 0.0f) &&
                        rxNeighbours.GetNextToRespawn(m_uTeam) == GetGuid();
    if (bReady)
        m_bRespawnOffered = false;
    m_bReadyToSpawn = bReady;
}

// Times how long the puppet has stayed in aiming state 2 or 3 without a break. Three updates of
// 0.1 in state 2 give 0.3, and one update in another state puts it back to 0. Play time grows here
// too, so it stands still while the player has no puppet.
void ZT_ServerEntity_PlayerInfo::UpdateAimingTimers(float fStep)
{
    unsigned int const uState = ZT_PlayerInfo_Neighbours::Get().GetAimingState(GetPuppetGuid());
    m_fAimingState2 = uState == 2 ? m_fAimingState2 + fStep : 0.0f;
    m_fAimingState3 = uState == 3 ? m_fAimingState3 + fStep : 0.0f;
    m_fPlayTime += fStep;
}

// Traps outlive their owner's death by kfTrapCleanupDelay. While the puppet lives the delay is set
// back to full, and once it is dead the delay runs down. A player with no puppet at all loses the
// traps without any delay.
void ZT_ServerEntity_PlayerInfo::UpdateTrapCleanup(ZT_ServerEntity_PhysicalObject const* pxPuppet, float fStep)
{
    if (pxPuppet == nullptr)
        CleanupOwnedTraps();
    else if (pxPuppet->GetHealth() > 0.0f)
        m_fTrapCleanupDelay = kfTrapCleanupDelay;
    else
    {
        m_fTrapCleanupDelay -= fStep;
        if (m_fTrapCleanupDelay < 0.0f)
            CleanupOwnedTraps();
    }
}

void ZT_ServerEntity_PlayerInfo::UpdatePlacedExplosiveTimer()
{
    float const fStep = Tolva_Timers::GetFrameTime();
    // Runs from the last timer to the first because RemoveTimer shifts the later ones down. If
    // timer 1 of 0, 1 and 2 is removed, the old timer 2 moves to place 1, but it has already had
    // its turn.
    for (unsigned int u = static_cast<unsigned int>(m_axTimers.size()); u-- > 0;)
    {
        if (!(m_axTimers[u].m_fTime > 0.0f))
            continue;
        ZT_PlayerInfo_FuseTargets::State const eState = ZT_PlayerInfo_FuseTargets::Classify(m_axTimers[u].m_uTarget);
        // A ghost target ends the timer without a message, while a destroyed one below also tells
        // the clients to drop it.
        if (eState == ZT_PlayerInfo_FuseTargets::STATE_GHOST)
        {
            RemoveTimer(u);
            continue;
        }
        if (eState == ZT_PlayerInfo_FuseTargets::STATE_DESTROYED)
        {
            // The id is copied first, as the timer is about to be erased. The message has the same
            // id and four-byte payload as a player's own remove request.
            unsigned int const uID = m_axTimers[u].m_uID;
            SendTimerMessage(kusMsgRemoveExplosive, &uID, sizeof(uID));
            RemoveTimer(u);
            continue;
        }
        m_axTimers[u].m_fTime -= fStep;
        // A fuse that lands on exactly 0 goes off too: the loop skips
        // timers at 0, so it would otherwise never finish.
        if (m_axTimers[u].m_fTime <= 0.0f)
        {
            // The timer must still be in the list here, since the target is read from it by index.
            OnExplosiveTimerFinished(u);
            RemoveTimer(u);
        }
    }
}

// Tells the target that its charge went off. A container gets a one-word state change sent in the
// player's name; any other target gets a two-word weak spot message sent in the puppet's name. If
// the target no longer exists nothing is sent, and the caller still removes the timer.
void ZT_ServerEntity_PlayerInfo::OnExplosiveTimerFinished(unsigned int uIndex)
{
    using namespace ZT_ServerEntity_PlayerInfo_Local;
    if (uIndex >= m_axTimers.size())
        return;
    Tolva_Entity_Server const* const pxTarget = Tolva_Entity_Server::s_xList.FindEntity(m_axTimers[uIndex].m_uTarget, true);
    if (pxTarget == nullptr)
        return;
    bool const bContainer = pxTarget->IsBaseOrDerivativeOf(83);
    // Both words are filled in either case, but a container's size of 4 bytes sends just the
    // first.
    unsigned int const auPayload[2] = {bContainer ? kuDestroyed : kuWeakSpot, kuDestroyed};
    unsigned int const uSize = bContainer ? 4u : 8u;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bContainer ? kusMsgChangeContainerState : kusMsgWeakSpotState,
                                                                  uSize, 0, nullptr);
    if (pxMessage == nullptr)
        return;
    std::memcpy(pxMessage->pData, auPayload, uSize);
    pxMessage->uTargetGuid = pxTarget->GetGuid();
    pxMessage->uEntityGuid = bContainer ? GetGuid() : GetPuppetGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// Moves the player to another puppet, or to none. The old puppet is dealt with partly before the
// base makes the change and partly after it, so the order of the steps matters. Asking for the
// puppet already held succeeds without side effects.
bool ZT_ServerEntity_PlayerInfo::ChangePuppetGuid(unsigned int uPuppetGuid)
{
    using namespace ZT_ServerEntity_PlayerInfo_Local;
    unsigned int const uOld = GetPuppetGuid();
    if (uPuppetGuid == uOld)
        return true;
    // An actor another controller holds is refused before the old puppet
    // is let go (the base says so on the console).
    Tolva_ServerEntity_ActorController const* const pxHolder = FindControllerOfPuppet(uPuppetGuid);
    // TOLVA_GUID_NONE is left out of this test, because giving up a puppet cannot clash with
    // another controller.
    if (uPuppetGuid != TOLVA_GUID_NONE && pxHolder != nullptr && pxHolder != this)
        return Tolva_ServerEntity_ActorController::ChangePuppetGuid(uPuppetGuid);
    m_fPuppetChangeTime = Tolva_Timers::GetServerAbsoluteTime();
    ZT_PlayerInfo_Neighbours& rxNeighbours = ZT_PlayerInfo_Neighbours::Get();
    bool const bOldExists = uOld != TOLVA_GUID_NONE && Tolva_Entity_Server::s_xList.FindEntity(uOld, true) != nullptr;
    if (bOldExists)
    {
        // The flag is dropped before DisconnectPlayer, while the old puppet is still tied to its
        // player.
        if (m_bSwappingTeam && ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()) && rxNeighbours.IsFlagCarrier(uOld))
            rxNeighbours.DropFlag(uOld, true, false);
        rxNeighbours.DisconnectPlayer(uOld);
    }
    if (uOld != TOLVA_GUID_NONE && IsAdversarial())
        CleanupOwnedTraps();
    if (!Tolva_ServerEntity_ActorController::ChangePuppetGuid(uPuppetGuid))
        return false;
    // The old puppet is made dead only after the base has accepted the change; a refused change
    // returns above and leaves it alive. bOldExists was worked out earlier because uOld is no
    // longer this player's puppet by now.
    if (bOldExists && m_bSwappingTeam)
        rxNeighbours.MakeDead(uOld);
    if (uPuppetGuid != TOLVA_GUID_NONE)
    {
        rxNeighbours.MakePlayer(uPuppetGuid, GetGuid());
        m_uCharacterSkin = ChooseCharacterSkin();
    }
    if (ZT_Settings::GetGameModeRules().UsesRespawnQueue() && m_bHasSpawned)
        LeaveRespawnQueueAfterSpawn();
    return true;
}

// Where the mode lets players choose, the lobby's choice counts and 0 stands for no choice.
// Otherwise the skin tells two sides apart: in asymmetrical co-op by the first value of the local
// project data, elsewhere by whether this machine is in a lobby it does not host.
unsigned int ZT_ServerEntity_PlayerInfo::ChooseCharacterSkin() const
{
    using namespace ZT_ServerEntity_PlayerInfo_Local;
    ZT_Settings_Neighbours const& rxLobby = ZT_Settings::Neighbours();
    if (ZT_Settings::GetGameModeRules().SupportsSkinSelection(GetGuid()))
    {
        unsigned int const uChosen = rxLobby.GetChosenSkin(GetGuid());
        return uChosen != 0 ? uChosen : kuDefaultSkin;
    }
    bool const bOtherSkin = ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode())
                                ? rxLobby.GetLocalProjectDataFirstValue() != 0
                                : rxLobby.HasLobby() && !rxLobby.IsLobbyHost();
    return bOtherSkin ? kuClientSkin : kuDefaultSkin;
}

void ZT_ServerEntity_PlayerInfo::LeaveRespawnQueueAfterSpawn()
{
    if (ZT_Settings::GetGameMode() == GAMEMODE_LAST_MAN_STANDING && !ZT_Settings::GetGameModeRules().GetLMSEndsOnLastMan())
    {
        // One more of the player's lives is used.
        ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
        unsigned char aucData[ZT_Settings_Neighbours::kuProjectServerDataBytes] = {};
        // The server data is read and written back as a whole block so that the other bytes keep
        // their values. If it cannot be read nothing is written, as the zeroed buffer would wipe
        // them.
        if (rxLobby.GetProjectServerData(GetGuid(), aucData))
        {
            ++aucData[ZT_ServerEntity_PlayerInfo_Local::kuLivesUsedByte];
            rxLobby.SetProjectServerData(GetGuid(), aucData);
        }
    }
    ZT_PlayerInfo_Neighbours::Get().RemoveFromRespawnQueue(m_uTeam, GetGuid());
}

void ZT_ServerEntity_PlayerInfo::SetMultiplayerTeam(unsigned int uTeam)
{
    if (ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
    {
        ZT_PlayerInfo_Neighbours& rxScoreBoard = ZT_PlayerInfo_Neighbours::Get();
        // The removal uses the old m_uTeam, so it has to come before the assignment at the end.
        // Modes without teams skip the scoreboard and just store the value.
        if (m_uTeam != ZT_ServerEntity_PlayerInfo_Local::kuNoTeam)
            rxScoreBoard.RemovePlayerFromScoreBoardTeam(m_uTeam, GetGuid());
        rxScoreBoard.AddPlayerToScoreBoardTeam(uTeam, GetGuid());
    }
    m_uTeam = uTeam;
}

bool ZT_ServerEntity_PlayerInfo::IsPlayerAlive() const
{
    ZT_ServerEntity_PhysicalObject const* const pxPuppet =
        GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(GetPuppetGuid());
    // A puppet that is not an actor counts as not alive, whatever its health.
    return pxPuppet && pxPuppet->IsBaseOrDerivativeOf(ZT_ServerEntity_Actor::kusClassID) && pxPuppet->GetHealth() > 0.0f;
}

void ZT_ServerEntity_PlayerInfo::CleanupOwnedTraps() { ZT_PlayerInfo_Neighbours::Get().DestroyOwnedTraps(GetGuid()); }

// Tags are stored on the tagged objects rather than here, so every physical object is asked to
// forget this player. Containers are handled by a separate call.
void ZT_ServerEntity_PlayerInfo::CleanupOwnedTags()
{
    unsigned int const uGuid = GetGuid();
    ZT_ServerEntity_PhysicalObject::s_xList.ForEach(
        [uGuid](ZT_ServerEntity_PhysicalObject* pxObject) { pxObject->RemoveTagOwner(uGuid); });
    ZT_PlayerInfo_Neighbours::Get().RemoveContainerTagOwner(uGuid);
}

// ChangePuppetGuid reads this flag: during a team swap the old puppet gives up the flag it carries
// and is made dead after the change.
void ZT_ServerEntity_PlayerInfo::SetSwappingTeam()
{
    m_bSwappingTeam = true;
    m_fTeamSwapTime = Tolva_Timers::GetServerAbsoluteTime();
}

// -- lists, enemy records, sniper timers ---------------------------------------------

bool ZT_ServerEntity_PlayerInfo::AddUniquePlayerKilled(unsigned int uGuid)
{
    if (std::find(m_auUniquePlayersKilled.begin(), m_auUniquePlayersKilled.end(), uGuid) != m_auUniquePlayersKilled.end())
        return false;
    m_auUniquePlayersKilled.push_back(uGuid);
    return true;
}

// Adds one attack's results to the player's totals. iHit has three meanings: below 0 the attack
// does not count for accuracy, 0 is a miss, and anything above 0 is a single hit, however large
// the number.
void ZT_ServerEntity_PlayerInfo::AddAttackStatistics(unsigned int uKills, unsigned int uUnseenKills,
                                                     unsigned int uExplosiveKills, float fDistance,
                                                     unsigned int uHeadShots, int iHit)
{
    m_usKills = static_cast<unsigned short>(m_usKills + uKills);
    m_usUnseenKills = static_cast<unsigned short>(m_usUnseenKills + uUnseenKills);
    m_usExplosiveKills = static_cast<unsigned short>(m_usExplosiveKills + uExplosiveKills);
    m_usHeadShots = static_cast<unsigned short>(m_usHeadShots + uHeadShots);
    if (fDistance > m_fLongestAttackDistance)
        m_fLongestAttackDistance = fDistance;
    if (iHit < 0)
        return;
    if (iHit > 0)
        ++m_usHits;
    else
        ++m_usMisses;
    unsigned int const uAttacks = static_cast<unsigned int>(m_usHits) + m_usMisses;
    // A whole percentage, rounded down: 2 hits and 1 miss give 200 / 3, stored as 66. The hits are
    // widened before the multiplication, and no attacks gives 0 instead of a division by zero.
    m_ucAccuracy = uAttacks ? static_cast<unsigned char>(static_cast<unsigned int>(m_usHits) * 100u / uAttacks) : 0u;
}

bool ZT_ServerEntity_PlayerInfo::CheckAndAddWeaponsUsed(unsigned int uHash)
{
    if (std::find(m_auWeaponsUsed.begin(), m_auWeaponsUsed.end(), uHash) != m_auWeaponsUsed.end())
        return false;
    m_auWeaponsUsed.push_back(uHash);
    return true;
}

ZT_ServerEntity_PlayerInfo::EnemyRecord* ZT_ServerEntity_PlayerInfo::FindEnemy(unsigned int uGuid)
{
    for (EnemyRecord& rxRecord : m_axEnemies)
        if (rxRecord.m_uGuid == uGuid)
            return &rxRecord;
    return nullptr;
}

ZT_ServerEntity_PlayerInfo::EnemyRecord const* ZT_ServerEntity_PlayerInfo::FindEnemy(unsigned int uGuid) const
{
    // Shares the search with the other overload, which changes nothing; the result is const again
    // when it is returned.
    return const_cast<ZT_ServerEntity_PlayerInfo*>(this)->FindEnemy(uGuid);
}

// Finds the enemy's record or adds an empty one. The reference points into the vector, so use it
// at once: the next record added or removed can make it invalid.
ZT_ServerEntity_PlayerInfo::EnemyRecord& ZT_ServerEntity_PlayerInfo::TouchEnemy(unsigned int uGuid)
{
    if (EnemyRecord* const pxRecord = FindEnemy(uGuid))
        return *pxRecord;
    m_axEnemies.push_back({uGuid, 0.0f, false});
    return m_axEnemies.back();
}

// Damage adds up over calls: 30 and then 20 on the same enemy is held as 50 until it is reset.
void ZT_ServerEntity_PlayerInfo::RecordEnemyDamaged(unsigned int uGuid, float fAmount) { TouchEnemy(uGuid).m_fDamage += fAmount; }
void ZT_ServerEntity_PlayerInfo::RecordEnemyTagged(unsigned int uGuid) { TouchEnemy(uGuid).m_bTagged = true; }

// Only the damage is cleared. The record stays, so HasEnemyEverBeenTagged keeps its answer, and an
// unknown enemy does not get a record.
void ZT_ServerEntity_PlayerInfo::ResetEnemyDamaged(unsigned int uGuid)
{
    if (EnemyRecord* const pxRecord = FindEnemy(uGuid))
        pxRecord->m_fDamage = 0.0f;
}

float ZT_ServerEntity_PlayerInfo::GetDamageDoneToEnemy(unsigned int uGuid) const
{
    EnemyRecord const* const pxRecord = FindEnemy(uGuid);
    return pxRecord ? pxRecord->m_fDamage : 0.0f;
}

bool ZT_ServerEntity_PlayerInfo::HasEnemyEverBeenTagged(unsigned int uGuid) const
{
    EnemyRecord const* const pxRecord = FindEnemy(uGuid);
    return pxRecord && pxRecord->m_bTagged;
}

// Drops the whole record, both damage and tag. If the same guid turns up again it starts from
// nothing.
void ZT_ServerEntity_PlayerInfo::RemoveEnemyData(unsigned int uGuid)
{
    std::erase_if(m_axEnemies, [uGuid](EnemyRecord const& rxRecord) { return rxRecord.m_uGuid == uGuid; });
}

// Keeps one value per enemy. A value of 1 or more ends the entry and a lower one is stored or
// replaces the old: 0.4 adds an entry, 0.7 overwrites it and 1.0 removes it.
void ZT_ServerEntity_PlayerInfo::SetSniperAcquiringTimer(unsigned int uEnemyGuid, float fValue)
{
    auto const it = std::find_if(m_axSniperTimers.begin(), m_axSniperTimers.end(),
                                 [uEnemyGuid](auto const& rxEntry) { return rxEntry.first == uEnemyGuid; });
    if (fValue >= 1.0f)
    {
        if (it != m_axSniperTimers.end())
            m_axSniperTimers.erase(it);
        return;
    }
    if (it != m_axSniperTimers.end())
        it->second = fValue;
    else
        m_axSniperTimers.emplace_back(uEnemyGuid, fValue);
}

// One entry at or below 0 empties the whole list, including enemies whose value is still above 0.
void ZT_ServerEntity_PlayerInfo::EmptySniperTimersWhenSpent()
{
    for (auto const& rxEntry : m_axSniperTimers)
        if (rxEntry.second <= 0.0f)
        {
            m_axSniperTimers.clear();
            // The loop has to end here, because clear has made its iterators invalid.
            return;
        }
}

// -- rivalries -----------------------------------------------------------------------

void ZT_ServerEntity_PlayerInfo::AddRivalryReferences()
{
    s_xList.ForEach([this](ZT_ServerEntity_PlayerInfo* pxOther) {
        if (pxOther != this && pxOther->GetRivalry(GetGuid()) == nullptr)
            pxOther->m_pxRivalries = new ZT_Rivalry(GetGuid(), pxOther->m_pxRivalries);
        if (GetRivalry(pxOther->GetGuid()) == nullptr)
            m_pxRivalries = new ZT_Rivalry(pxOther->GetGuid(), m_pxRivalries);
    });
}

// Clears this player from the others' lists. The player's own list is left for the destructor.
void ZT_ServerEntity_PlayerInfo::RemoveRivalryReferences()
{
    s_xList.ForEach([this](ZT_ServerEntity_PlayerInfo* pxOther) {
        if (pxOther != this)
            pxOther->DeleteRivalryFromList(GetGuid());
    });
}

// Unlinks the entry before deleting it, moving the head when it is the first one. The return
// straight after the delete is needed, since the loop's step would read the freed entry. An
// unknown guid changes nothing.
void ZT_ServerEntity_PlayerInfo::DeleteRivalryFromList(unsigned int uGuid)
{
    ZT_Rivalry* pxPrevious = nullptr;
    for (ZT_Rivalry* pxRivalry = m_pxRivalries; pxRivalry; pxPrevious = pxRivalry, pxRivalry = pxRivalry->GetNext())
        if (pxRivalry->GetRivalGuid() == uGuid)
        {
            if (pxPrevious)
                pxPrevious->SetNext(pxRivalry->GetNext());
            else
                m_pxRivalries = pxRivalry->GetNext();
            delete pxRivalry;
            return;
        }
}

ZT_Rivalry* ZT_ServerEntity_PlayerInfo::GetRivalry(unsigned int uGuid) const
{
    for (ZT_Rivalry* pxRivalry = m_pxRivalries; pxRivalry; pxRivalry = pxRivalry->GetNext())
        if (pxRivalry->GetRivalGuid() == uGuid)
            return pxRivalry;
    return nullptr;
}

// Compares the two entries the players hold about each other. If either is missing it returns
// before writing anything, so the caller must set both results beforehand. rbPunisher is written
// only when the rivalry is neither settled nor started.
void ZT_ServerEntity_PlayerInfo::UpdateRivalries(ZT_ServerEntity_PlayerInfo& rxOther, bool& rbPayback, bool& rbPunisher)
{
    ZT_Rivalry* const pxTheirs = rxOther.GetRivalry(GetGuid());
    ZT_Rivalry* const pxMine = GetRivalry(rxOther.GetGuid());
    if (pxTheirs == nullptr || pxMine == nullptr)
        return;
    m_bRivalrySettled = false;
    rbPayback = ZT_Rivalry::IsPaybackKill(pxTheirs, pxMine);
    // Settling is tested before starting, so one call sends at most one message: the flag is false
    // for settled and true for started.
    if (ZT_Rivalry::IsRivalrySettled(pxTheirs, pxMine))
    {
        m_bRivalrySettled = true;
        ZT_Rivalry::SendMessage(GetGuid(), rxOther.GetGuid(), false);
    }
    else if (!ZT_Rivalry::IsRivalryStarted(pxTheirs, pxMine))
    {
        ZT_Rivalry::CheckForRivalryAccumulationReset(pxTheirs, pxMine);
        rbPunisher = pxTheirs->IsPunisherKill();
    }
    else
        ZT_Rivalry::SendMessage(GetGuid(), rxOther.GetGuid(), true);
}
