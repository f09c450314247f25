// The server player info's save record and its messages to the clients.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_FuseTargets.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Damage.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_PlayerInfo_Record_Local
{
namespace
{
// Both hashes are compared with a container's first input state. kuDestroyedState is also looked
// for among the state machine's outputs, and kuGhostState is compared with a vehicle's satchel
// spot as well.
constexpr unsigned int kuGhostState = 0x05DC6A8Fu;
constexpr unsigned int kuDestroyedState = 0x766B9619u;
// A state that counts as destroyed once a hit has broken a part.
constexpr unsigned int kuBrokenByHitState = 0x4D48E03Du;

// Tests in a fixed order: ghost, then destroyed by input state, then destroyed by what the state
// machine makes of that state at the present health. Whatever matches none of these is standing,
// including a container with no root.
ZT_PlayerInfo_FuseTargets::State ClassifyContainer(ZT_ServerEntity_Container& rxContainer)
{
    using Targets = ZT_PlayerInfo_FuseTargets;
    unsigned int const uState = rxContainer.GetInputState().GetHash(0);
    if (uState == kuGhostState)
        return Targets::STATE_GHOST;
    // kuBrokenByHitState is not enough by itself. Without this flag the container goes on to the
    // state machine below, which can still find it destroyed.
    bool const bPartBroken = (rxContainer.GetGameState().uFlags & ZT_ServerContainer_GameState::kuFlagPartStateChanged) != 0;
    if (uState == kuDestroyedState || (uState == kuBrokenByHitState && bPartBroken))
        return Targets::STATE_DESTROYED;
    // The state its machine gives at its present health.
    Tolva_ServerContainerInstance const* const pxRoot = rxContainer.GetRoot();
    // dynamic_cast gives null when the root's definition is not a collection, so the single test
    // below covers both a missing root and a root that has no such state machine.
    auto const* const pxMachine = pxRoot ? dynamic_cast<Tolva_Container_Collection const*>(&pxRoot->GetDefinition()) : nullptr;
    if (!pxMachine)
        return Targets::STATE_STANDING;
    Tolva_Container_OutputState xOut;
    // The outcome depends on health as well as on the input state, so a container can count as
    // destroyed here although its input state is not kuDestroyedState.
    pxMachine->GetStateMachine().ConvertState(rxContainer.GetInputState(), rxContainer.GetHealthPercent(pxRoot->GetUniqueID()), xOut);
    // The machine can give several output states; one destroyed state among them is enough.
    for (unsigned int u = 0; u < xOut.GetCount(); ++u)
        if (xOut.GetOutputStateHash(u) == kuDestroyedState)
            return Targets::STATE_DESTROYED;
    return Targets::STATE_STANDING;
}
} // namespace
} // namespace ZT_ServerEntity_PlayerInfo_Record_Local

// Looks the guid up as a container first and as a vehicle second. There is an answer for every
// guid, since one that neither lookup knows falls through to the last return.
ZT_PlayerInfo_FuseTargets::State ZT_PlayerInfo_FuseTargets::Classify(unsigned int uTargetGuid)
{
    // Once set, this function answers for every target and none of the lookups below run.
    if (s_pfnClassify)
        return s_pfnClassify(uTargetGuid);
    if (ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uTargetGuid))
        return ZT_ServerEntity_PlayerInfo_Record_Local::ClassifyContainer(*pxContainer);
    // A vehicle by its satchel weak spot's state (no such spot reads as
    // state 0, a destroyed one); any other target counts as destroyed.
    if (ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uTargetGuid))
    {
        // Only the satchel spot is looked at, not the vehicle's health or its other spots. As with
        // containers, the ghost state is tested ahead of the destroyed states.
        unsigned int const uState = ZT_Vehicle_Damage::GetWeakSpotContainerState(*pxVehicle, ZT_ServerEntity_Vehicle::kuWeakSpotSatchel);
        if (uState == ZT_ServerEntity_PlayerInfo_Record_Local::kuGhostState)
            return STATE_GHOST;
        return ZT_Vehicle_Damage::IsWeakSpotDestroyedState(uState) ? STATE_DESTROYED : STATE_STANDING;
    }
    return STATE_DESTROYED;
}

// Stores the fields in the order ReadFromChunkStream takes them: version, base class, then the
// body that ReadRecordBody works through. Nothing in the record names its fields, so one that is
// added, dropped or moved here needs a new version and a matching branch in the reader; otherwise
// everything after it is read out of step.
void ZT_ServerEntity_PlayerInfo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_ActorController::WriteToChunkStream(rxStream);
    rxStream << m_uSlot << m_bSeen << m_fHealthLost;
    m_xLoadout.WriteToChunkStream(rxStream);
    // The count goes ahead of the levels so that a reader with a different kuSkills still consumes
    // the right number of bytes.
    rxStream << kuSkills;
    for (unsigned char const ucSkill : m_aucSkills)
        rxStream << ucSkill;
    rxStream << m_uPriorityObjective << m_bSpawnedOnce;
    rxStream << m_xLastKnownPosition.x << m_xLastKnownPosition.y << m_xLastKnownPosition.z;
    // The cast fixes the stored count at the one 32-bit word that ReadLists reads, whatever the
    // width of size_t on the platform.
    rxStream << static_cast<unsigned int>(m_auSpecialItems.size());
    for (unsigned int const uItem : m_auSpecialItems)
        rxStream << uItem;
    rxStream << static_cast<unsigned int>(m_axTimers.size());
    // A timer is six four-byte values, 24 bytes, which is the size ReadLists checks for from
    // version 15 on.
    for (ZT_SatchelTimer const& rxTimer : m_axTimers)
        rxStream << rxTimer.m_fTime << rxTimer.m_uTarget << rxTimer.m_uID << rxTimer.m_xPosition.x << rxTimer.m_xPosition.y
                 << rxTimer.m_xPosition.z;
    // Two readers share this run: m_fFocusSkill is taken at the end of ReadLists, and
    // ReadStatistics starts at m_ucAccuracy.
    rxStream << m_fFocusSkill << m_ucAccuracy << m_usHits << m_usMisses << m_usKills << m_usUnseenKills << m_uXP
             << m_usHeadShots << m_usExplosiveKills << m_fLongestAttackDistance << m_fPlayTime << m_bHealingItemUsed
             << m_uCharacterSkin;
    rxStream << static_cast<unsigned int>(m_auWeaponsUsed.size());
    for (unsigned int const uHash : m_auWeaponsUsed)
        rxStream << uHash;
    rxStream << m_fPuppetChangeTime;
    // These come last because ReadSpawnAndDetection is the last step of the body. It refuses the
    // record if the detection values are out of range.
    rxStream << m_bHasSpawned << m_bRelocationRequired << m_aiDetection[0] << m_aiDetection[1] << m_fDetectionFraction;
}

// Reads the version, lets the base class read its part straight from the stream and hands the rest
// to ReadRecordBody. False means the record could not be read. A record that reads well but
// belongs to a player who is not in the game still gives true, with the entity marked as
// destroyed.
bool ZT_ServerEntity_PlayerInfo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Player info %u: record cut short", GetGuid());
        return false;
    }
    s_bPlayerRolesSetFromSaveGame = true;
    if (!Tolva_ServerEntity_ActorController::ReadFromChunkStream(rxStream))
        return false;
    // The base class has moved the stream on without going through xIn, so the reader has to catch
    // up before it takes the body.
    xIn.Resync();
    // A version above kuRecordVersion is read with the newest layout known here. If
    // kuRecordVersion were 23, a record marked 25 would be read as 23, while the message below
    // would still print 25.
    if (!ReadRecordBody(xIn, uVersion > kuRecordVersion ? kuRecordVersion : uVersion))
    {
        Tolva_CommandConsole::Printf("Player info %u: record of version %u cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    // This has to follow the body, because that is where m_uSlot is read. In other game modes the
    // lobby's slot is left alone.
    if (ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()))
        WriteSavedSlotToLobby();
    // A player no longer in the game is not kept as a stale player.
    if (!IsSavedPlayerInGame())
    {
        Tolva_CommandConsole::Printf("Player info %u: saved player is not in the game; removed", GetGuid());
        SetThisAndClientsAsDestroyed();
    }
    return true;
}

// Acts only when this player is the lobby's host and the lobby holds a slot other than the saved
// one. The lookup is tested first, so xPlayer is not examined for a guid the lobby does not know.
void ZT_ServerEntity_PlayerInfo::WriteSavedSlotToLobby() const
{
    // The host keeps the role it was saved with.
    ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    if (rxLobby.FindLobbyPlayer(GetGuid(), xPlayer) && xPlayer.bHost && xPlayer.uSlot != m_uSlot)
        rxLobby.SetLocalProjectDataSlot(m_uSlot);
}

bool ZT_ServerEntity_PlayerInfo::IsSavedPlayerInGame() const
{
    ZT_Settings_Neighbours const& rxLobby = ZT_Settings::Neighbours();
    // Without a lobby there is no list of players to search, so only the local player counts as
    // present, or a record that carries no guid.
    if (!rxLobby.HasLobby())
        return GetGuid() == TOLVA_GUID_NONE || ZT_Game_Core::IsLocalPlayer(GetGuid());
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    // Being listed in the lobby is not enough; the entry must also be marked as in the game.
    return rxLobby.FindLobbyPlayer(GetGuid(), xPlayer) && xPlayer.bInGame;
}

// Each version test marks a point where the layout changed, and the steps must stay in stream
// order. Members that an older version does not store keep the value they had. For version 8, for
// example, the slot, seen flag, health lost, loadout, skills and priority objective are read, and
// all later steps are passed over.
bool ZT_ServerEntity_PlayerInfo::ReadRecordBody(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Versions 0, 2 and 3 have four bytes here and version 1 has eight, none of which is kept. For
    // versions 0 to 2 that is the whole body, so the next test ends the read.
    if (uVersion <= 3 && !rxIn.Skip(uVersion == 1 ? 8u : 4u))
        return false;
    if (uVersion == 1 || uVersion == 0 || uVersion == 2)
        return true;
    if (uVersion >= 5 && !rxIn.Read(m_uSlot))
        return false;
    if (uVersion >= 6 && (!rxIn.ReadBool(m_bSeen) || !rxIn.Read(m_fHealthLost)))
        return false;
    if (!m_xLoadout.ReadFromRecord(rxIn))
        return false;
    // Records of versions 3 to 6 end with the loadout.
    if (uVersion < 7)
        return rxIn.IsOk();
    unsigned int uSkills = 0;
    if (!rxIn.Read(uSkills))
        return false;
    // Checked before the loop so that a damaged count, say four billion, is refused at once with
    // its own message.
    if (!rxIn.HasRoomFor(uSkills, 1))
    {
        Tolva_CommandConsole::Printf("Player info %u: record claims %u skills, more than it holds", GetGuid(), uSkills);
        return false;
    }
    for (unsigned int u = 0; u < uSkills; ++u)
    {
        unsigned char ucLevel = 0;
        if (!rxIn.Read(ucLevel))
            return false;
        // Levels beyond kuSkills are read but dropped, which keeps the stream in step. If kuSkills
        // were 10 and the record held 12, the last two bytes would be consumed here and the next
        // field would start in the right place. When fewer are stored, the remaining skills keep
        // their values.
        if (u < kuSkills)
            m_aucSkills[u] = ucLevel;
    }
    // Reached only from version 7 on; older records hold no skill levels and leave the lock as it
    // was.
    m_bSkillsLocked = true;
    if (uVersion >= 8 && !rxIn.Read(m_uPriorityObjective))
        return false;
    if (uVersion >= 9 && !rxIn.ReadBool(m_bSpawnedOnce))
        return false;
    // Versions 10 to 12 hold eight bytes here that are no longer used. In 11 and 12 the position
    // follows directly, so without the skip it would be read eight bytes too early.
    if (uVersion >= 10 && uVersion <= 12 && !rxIn.Skip(8))
        return false;
    if (uVersion >= 11 && !rxIn.Read(m_xLastKnownPosition))
        return false;
    // The && operators run the steps from left to right, as the stream order demands, and stop at
    // the first failure. Each step returns true without reading when the record is older than its
    // fields.
    return ReadLists(rxIn, uVersion) && ReadStatistics(rxIn, uVersion) && ReadPuppetChangeTime(rxIn, uVersion) &&
           ReadSpawnAndDetection(rxIn, uVersion);
}

// Reads into locals and checks them before any member changes, so refused values never reach the
// spawn flags or the detection state.
bool ZT_ServerEntity_PlayerInfo::ReadSpawnAndDetection(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion < 23)
        return true;
    bool bSpawned = false, bRelocation = false;
    int aiDetection[2] = {};
    float fFraction = 0.0f;
    if (!rxIn.ReadBool(bSpawned) || !rxIn.ReadBool(bRelocation) || !rxIn.Read(aiDetection[0]) || !rxIn.Read(aiDetection[1]) ||
        !rxIn.Read(fFraction))
        return false;
    bool const bPercents = aiDetection[0] >= 0 && aiDetection[0] <= 100 && aiDetection[1] >= 0 && aiDetection[1] <= 100;
    // The range test is negated as a whole so that NaN, which fails both comparisons, is refused
    // too.
    if (!bPercents || !(fFraction >= 0.0f && fFraction <= 1.0f))
    {
        Tolva_CommandConsole::Printf("Player info %u: record with detection %d%%, %d%% and ratio %g refused (0 to 100, 0 to 1)", GetGuid(),
                                     aiDetection[0], aiDetection[1], static_cast<double>(fFraction));
        return false;
    }
    m_bHasSpawned = bSpawned;
    m_bRelocationRequired = bRelocation;
    SetDetectionValues(aiDetection[0], aiDetection[1], fFraction);
    return true;
}

bool ZT_ServerEntity_PlayerInfo::ReadPuppetChangeTime(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion < 22)
        return true;
    float fTime = 0.0f;
    if (!rxIn.Read(fTime))
        return false;
    // NaN and positive infinity would pass a plain test for negative values, hence isfinite. A
    // time of 0 is accepted.
    if (!std::isfinite(fTime) || fTime < 0.0f)
    {
        Tolva_CommandConsole::Printf("Player info %u: record with puppet change time %g refused", GetGuid(), static_cast<double>(fTime));
        return false;
    }
    m_fPuppetChangeTime = fTime;
    return true;
}

// Reads the special items, then the timers from version 13 and the focus skill from version 14. A
// list is cleared only after its count has been accepted, and the stored entries replace the old
// ones instead of adding to them.
bool ZT_ServerEntity_PlayerInfo::ReadLists(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion < 12)
        return true;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    m_auSpecialItems.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uItem = 0;
        if (!rxIn.Read(uItem))
            return false;
        // Zero entries are dropped, so the list can end up shorter than the stored count.
        if (uItem != 0)
            m_auSpecialItems.push_back(uItem);
    }
    if (uVersion < 13)
        return true;
    // Time, target and id make 12 bytes; version 15 added a position of three floats, which makes
    // 24. A count of 3 therefore needs 36 bytes at version 14 and 72 at version 15.
    unsigned int const uTimerBytes = uVersion >= 15 ? 24u : 12u;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uTimerBytes))
        return false;
    m_axTimers.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_SatchelTimer xTimer;
        if (!rxIn.Read(xTimer.m_fTime) || !rxIn.Read(xTimer.m_uTarget) || !rxIn.Read(xTimer.m_uID))
            return false;
        if (uVersion >= 15 && !rxIn.Read(xTimer.m_xPosition))
            return false;
        // The list holds ten; a record with more keeps the first ten.
        if (m_axTimers.size() < kuMaxTimers)
            m_axTimers.push_back(xTimer);
    }
    return uVersion < 14 || rxIn.Read(m_fFocusSkill);
}

bool ZT_ServerEntity_PlayerInfo::ReadStatistics(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion < 16)
        return true;
    if (!rxIn.Read(m_ucAccuracy) || !rxIn.Read(m_usHits) || !rxIn.Read(m_usMisses) || !rxIn.Read(m_usKills) ||
        !rxIn.Read(m_usUnseenKills))
        return false;
    // Versions 16 and 17 have a two-byte value where m_uXP now stands. It is stepped over and
    // m_uXP keeps its value.
    if (uVersion >= 18 ? !rxIn.Read(m_uXP) : !rxIn.Skip(2))
        return false;
    if (!rxIn.Read(m_usHeadShots) || !rxIn.Read(m_usExplosiveKills) || !rxIn.Read(m_fLongestAttackDistance))
        return false;
    if (uVersion >= 17 && !rxIn.Read(m_fPlayTime))
        return false;
    if (uVersion >= 19 && !rxIn.ReadBool(m_bHealingItemUsed))
        return false;
    if (uVersion >= 20 && !rxIn.Read(m_uCharacterSkin))
        return false;
    if (uVersion < 21)
        return true;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    m_auWeaponsUsed.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!rxIn.Read(uHash))
            return false;
        // Unlike the special items above, zero entries are kept here.
        m_auWeaponsUsed.push_back(uHash);
    }
    return true;
}

// -- client messages -----------------------------------------------------------------

void ZT_ServerEntity_PlayerInfo::FillUpdateData(ZT_PlayerInfo_UpdatePayload& rxPayload)
{
    // The payload must be filled before the timers are cleared below, since it takes the sniper
    // from that list. PeekUpdateData only copies; this function adds the effects of sending, so it
    // belongs to building a message and not to merely looking at the data.
    PeekUpdateData(rxPayload);
    // The ready flag travels in this payload, so in modes with a respawn queue the offer counts as
    // made from here on.
    if (m_bReadyToSpawn && ZT_Settings::GetGameModeRules().UsesRespawnQueue())
        m_bRespawnOffered = true;
    // A sniper that has acquired the player is sent once.
    if (rxPayload.m_fLowestSniperTimer <= 0.0f)
        m_axSniperTimers.clear();
}

// Takes a snapshot without changing the entity, so it can be called any number of times between
// messages.
void ZT_ServerEntity_PlayerInfo::PeekUpdateData(ZT_PlayerInfo_UpdatePayload& rxPayload) const
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    rxPayload.m_uPuppetGuid = GetPuppetGuid();
    rxPayload.m_ucAccuracy = m_ucAccuracy;
    rxPayload.m_usKills = m_usKills;
    rxPayload.m_usUnseenKills = m_usUnseenKills;
    rxPayload.m_usHeadShots = m_usHeadShots;
    rxPayload.m_usExplosiveKills = m_usExplosiveKills;
    Update::SetCurrentPlayTime(rxPayload, m_fPlayTime);
    rxPayload.m_uXP = m_uXP;
    rxPayload.m_fLongestAttackDistance = m_fLongestAttackDistance;
    unsigned int uFlags = 0;
    uFlags |= m_bReadyToSpawn ? Update::FLAG_READY_TO_SPAWN : 0u;
    uFlags |= m_bPaused ? Update::FLAG_PAUSED : 0u;
    uFlags |= ZT_Game_Core::DoesCheckpointSaveExist() ? Update::FLAG_CHECKPOINT_SAVE_EXISTS : 0u;
    uFlags |= m_bMoviePause ? Update::FLAG_MOVIE_PAUSE : 0u;
    uFlags |= m_bReadyToResume ? Update::FLAG_READY_TO_RESUME : 0u;
    uFlags |= m_bRelocationClear ? Update::FLAG_RELOCATION_CLEAR : 0u;
    uFlags |= m_bSeen ? Update::FLAG_SEEN : 0u;
    uFlags |= m_bRelocationRequired ? Update::FLAG_RELOCATION_REQUIRED : 0u;
    uFlags |= m_bHasSpawned ? Update::FLAG_HAS_SPAWNED : 0u;
    uFlags |= m_bHealingItemUsed ? Update::FLAG_HEALING_ITEM_USED : 0u;
    rxPayload.m_uFlags = uFlags;
    rxPayload.m_uMovieID = m_uMovieID;
    rxPayload.m_fPuppetChangeTime = m_fPuppetChangeTime;
    rxPayload.m_xLastKnownPosition = m_xLastKnownPosition;
    rxPayload.m_fHealthLost = m_fHealthLost;
    rxPayload.m_iDetectionFirst = m_aiDetection[0];
    rxPayload.m_iDetectionLevel = m_aiDetection[1];
    rxPayload.m_fDetectionFraction = m_fDetectionFraction;
    rxPayload.m_fFocusSkill = m_fFocusSkill;
    rxPayload.m_uCharacterSkin = m_uCharacterSkin;
    // Starts at 1 as a ceiling: timers above it are passed over, and if none is at or below it the
    // guid stays TOLVA_GUID_NONE. Because the test is <=, the last of several equal timers wins,
    // so 0.6, 0.3, 0.3 sends the third entry.
    rxPayload.m_fLowestSniperTimer = 1.0f;
    rxPayload.m_uAcquiringSniper = TOLVA_GUID_NONE;
    for (auto const& rxEntry : m_axSniperTimers)
        if (rxEntry.second <= rxPayload.m_fLowestSniperTimer)
        {
            rxPayload.m_fLowestSniperTimer = rxEntry.second;
            rxPayload.m_uAcquiringSniper = rxEntry.first;
        }
}

void ZT_ServerEntity_PlayerInfo::FillCreateData(ZT_PlayerInfo_CreatePayload& rxPayload)
{
    // Uses FillUpdateData and not PeekUpdateData, so a create message has the same effects on the
    // respawn offer and the spent sniper timers as an update.
    FillUpdateData(rxPayload.m_xUpdate);
    ZT_Message_PlayerInfo_ClientCreate::Fill(rxPayload, *this);
}

void ZT_ServerEntity_PlayerInfo::MakeClientUpdateMessage()
{
    ZT_PlayerInfo_UpdatePayload xPayload;
    FillUpdateData(xPayload);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Message_PlayerInfo_ClientUpdate::kusMsgID,
                                                                  sizeof(xPayload), GetClassID(), nullptr);
    if (pxMessage == nullptr)
        return;
    // The payload travels as raw bytes, so it must stay a plain struct with no pointers or owning
    // members.
    std::memcpy(pxMessage->pData, &xPayload, sizeof(xPayload));
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Only reserves the message and stores it as pending; FillThreadedClientUpdateMessage puts the
// data in later. Creation can fail, which is why that function tests for null.
void ZT_ServerEntity_PlayerInfo::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(ZT_Message_PlayerInfo_ClientUpdate::kusMsgID,
                                                               ZT_Message_PlayerInfo_ClientUpdate::kuPayloadSize,
                                                               GetClassID(), nullptr));
}

void ZT_ServerEntity_PlayerInfo::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // These checks come before FillUpdateData because that call changes the entity. Returning here
    // leaves spent sniper timers in the list for a later message.
    if (pxMessage == nullptr || pxMessage->pData == nullptr || pxMessage->uDataSize < sizeof(ZT_PlayerInfo_UpdatePayload))
        return;
    ZT_PlayerInfo_UpdatePayload xPayload;
    FillUpdateData(xPayload);
    std::memcpy(pxMessage->pData, &xPayload, sizeof(xPayload));
}

void ZT_ServerEntity_PlayerInfo::MakeCreateMessage(unsigned int uMachineGuid, bool bFlagged)
{
    ZT_PlayerInfo_CreatePayload xPayload;
    FillCreateData(xPayload);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Message_PlayerInfo_ClientCreate::kusMsgID,
                                                                  sizeof(xPayload), GetClassID(), nullptr);
    if (pxMessage != nullptr)
    {
        std::memcpy(pxMessage->pData, &xPayload, sizeof(xPayload));
        // This message goes to one machine through SendToSpecificMachine and not through Send, so
        // its target, entity guid and guaranteed flag are filled in by hand, before it is handed
        // over.
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        pxMessage->uEntityGuid = GetGuid();
        pxMessage->bGuaranteed = bFlagged;
        Tolva_Network::SendToSpecificMachine(pxMessage, uMachineGuid, true);
    }
    EmptySniperTimersWhenSpent();
}
