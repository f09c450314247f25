/*
 * Runs a mission objective on the server, from its saved record and level messages to the state
 * and values its clients receive. Messages request a state directly. A challenge is also fed by
 * player reports: they pass the checks here, gather in the statistic manager, are folded into one
 * value by Update, and are turned into a decision by Update or OnEndGame. An objective may have no
 * manager, so its users test for null first. Post-load initialisation has to come after the set-up
 * or record that sets the challenge flag, because it acts on that flag.
 */
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

// The constructor enters each objective here and the destructor takes it out, so an entry never
// outlives its entity.
Tolva_EntityHashTable<ZT_ServerEntity_Objective> ZT_ServerEntity_Objective::s_xList(16);

namespace ZT_ServerEntity_Objective_Local
{
namespace
{
constexpr char kszName[] = "Objective";
// Counts array elements, not Register calls. The eight calls in RegisterFields add up to 1 + 1 + 1
// + 3 + 1 + 1 + 1 + 2 = 11, and a new field has to raise this number as well.
constexpr unsigned int kuNumFields = 11;

typedef ZT_Message_Objective_ClientUpdate Update;

ZT_Objective_Neighbours s_xDefaultNeighbours;
// Never null, since Install puts the default back for a null argument; Get can therefore
// dereference it without a test. An installed object is not owned here and must live until another
// one replaces it.
ZT_Objective_Neighbours* s_pxNeighbours = &s_xDefaultNeighbours;
} // namespace
} // namespace ZT_ServerEntity_Objective_Local

unsigned int ZT_Objective_Neighbours::GetLobbyPlayerCount() const
{
    // The count is a bound that keys must stay below. With 0 players no key would pass, so 1 is
    // returned and key 0 remains usable.
    unsigned int const uPlayers = Tolva_Network::GetNumberOfPlayers();
    return uPlayers ? uPlayers : 1u;
}

void ZT_Objective_Neighbours::Install(ZT_Objective_Neighbours* pxNeighbours)
{
    ZT_ServerEntity_Objective_Local::s_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_ServerEntity_Objective_Local::s_xDefaultNeighbours;
}

ZT_Objective_Neighbours& ZT_Objective_Neighbours::Get() { return *ZT_ServerEntity_Objective_Local::s_pxNeighbours; }

// ---------------------------------------------------------------------------
// Client update 168

bool ZT_Message_Objective_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_ServerEntity_Objective_Local;
    if (usMsgID != Tolva_Entity_Server::kusMsgClientUpdate)
        return false;
    // A repeated call for the same message and class succeeds here, before a second type is
    // allocated.
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, kuNumFields, sizeof(Update));
    if (!pxType)
        return false;
    // The engine's offsets are relative to its own struct, so the position of that struct inside
    // the update is added to each of them.
    constexpr unsigned int kuBase = offsetof(Update, m_xObjective);
    typedef Tolva_Message_Objective_ClientUpdate Engine;
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, kuBase + offsetof(Engine, m_uState), 32, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, kuBase + offsetof(Engine, m_uValue), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT8, kuBase + offsetof(Engine, m_ucTimerRunning), 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                          0.0f);
    // One call covers three floats in a row: the end time and the two that follow it in the
    // engine's struct. They must stay adjacent there.
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, kuBase + offsetof(Engine, m_fEndTime), 32, 3, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, m_uBlueprintHash), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Update, m_ucHidden), 8, 1, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Update, m_ucNoNotification), 8, 1, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    // The count of 2 takes in the save-away value, which lies right behind the current value
    // (bytes 32 and 36 of the 40). Putting a member between them would replicate the wrong bytes.
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(Update, m_fCurrentValue), 32, 2, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    return true;
}

void ZT_Message_Objective_ClientUpdate::FillInObjective(ZT_ServerEntity_Objective const& rxObjective)
{
    ZT_Objective_Statistic_Manager const* const pxManager = rxObjective.GetStatisticManager();
    m_uBlueprintHash = rxObjective.GetBlueprintHash();
    m_ucHidden = rxObjective.IsHidden() ? 1 : 0;
    m_ucNoNotification = rxObjective.HasNoNotification() ? 1 : 0;
    // The padding is not a registered field; clearing it keeps leftover memory out of the record.
    m_aucPadding[0] = m_aucPadding[1] = 0;
    m_fCurrentValue = pxManager ? pxManager->GetCurrentValue() : 0.0f;
    // Zero stands both for a total of zero and for an objective that has no save-away statistic.
    m_fSaveawayValue = pxManager && pxManager->HasFlag(ZT_Objective_Statistic_Manager::kHasSaveawayStatistic) ? pxManager->GetSaveawayValue() : 0.0f;
    m_xObjective.FillInObjective(rxObjective);
}

// ---------------------------------------------------------------------------
// Server half

ZT_ServerEntity_Objective::ZT_ServerEntity_Objective(unsigned int uGuid) : Tolva_ServerEntity_Objective(kusClassID, uGuid)
{
    // Objectives start without per-frame updates. For a challenge, PostLoadInitialise or
    // RequestObjectiveState turns them on.
    SetNeverUpdates(true);
    SetAlwaysUpdateClient(false);
    Tolva_Entity_ListMembership<ZT_ServerEntity_Objective>::JoinTable(s_xList, this, "game objective");
}

ZT_ServerEntity_Objective::~ZT_ServerEntity_Objective() { Tolva_Entity_ListMembership<ZT_ServerEntity_Objective>::LeaveTable(s_xList, this); }

// Null when memory runs out, because the allocation does not throw.
Tolva_Entity_Server* ZT_ServerEntity_Objective::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_Objective(uGuid); }

Tolva_Entity_Server* ZT_ServerEntity_Objective::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerEntity_Objective>(rxStream, uGuid);
}

Tolva_Blueprint* ZT_ServerEntity_Objective::FindObjectiveBlueprint(unsigned int uHash)
{
    // Hash 0 means no blueprint and is answered without a lookup.
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectiveBlueprintType, uHash) : nullptr;
}

void ZT_ServerEntity_Objective::InitialiseStatisticManager()
{
    // Replaces an existing manager and drops its totals. If the allocation fails the objective is
    // left without statistics, and reports to it are then ignored.
    m_pxStatisticManager.reset(new (std::nothrow) ZT_Objective_Statistic_Manager);
    if (m_pxStatisticManager)
        m_pxStatisticManager->InitialiseFromBlueprint(FindObjectiveBlueprint(GetBlueprintHash()));
}

void ZT_ServerEntity_Objective::RequestObjectiveState(unsigned int uState)
{
    // The engine's request goes first so that the line after it has the last word: whatever the
    // request does to updating, a challenge goes on being updated and its reports go on being
    // aggregated.
    Tolva_ServerEntity_Objective::RequestObjectiveState(uState);
    if (m_bIsChallenge)
        SetNeverUpdates(false);
}

bool ZT_ServerEntity_Objective::IsCountingState() const
{
    // Only the broad choice is made here. Whether a report still counts once the objective is
    // complete or failed is up to the manager's flags.
    unsigned int const uState = GetState();
    return uState == TOLVA_OBJECTIVE_STATE_READY || uState == TOLVA_OBJECTIVE_STATE_COMPLETE || uState == TOLVA_OBJECTIVE_STATE_FAILED;
}

bool ZT_ServerEntity_Objective::IsUsableReport(float fValue, uint32_t uKey, char const* szKind) const
{
    // The key is the reporting player's index in the lobby (0 without one).
    unsigned int const uPlayers = ZT_Objective_Neighbours::Get().GetLobbyPlayerCount();
    // With two players, keys 0 and 1 pass and key 2 is refused. A NaN must not get in: added to a
    // running total it would stay there for good, and the saved statistics would be rejected as
    // damaged on loading.
    if (std::isfinite(fValue) && uKey < uPlayers)
        return true;
    Tolva_CommandConsole::Printf("%s %u: %s report for player %u (of %u) with value %g refused", ZT_ServerEntity_Objective_Local::kszName,
                                 GetGuid(), szKind, uKey, uPlayers, static_cast<double>(fValue));
    return false;
}

void ZT_ServerEntity_Objective::UpdateStatisticsValue(float fValue, uint32_t uKey)
{
    // The state is tested before the report, so a report arriving in a state that does not count
    // is dropped without a console line.
    if (!m_pxStatisticManager || !IsCountingState() || !IsUsableReport(fValue, uKey, "statistic"))
        return;
    // Only the player's total changes here. The single value that the target is compared with
    // follows at the next Update.
    m_pxStatisticManager->UpdateStatsValues(fValue, uKey, GetState());
}

void ZT_ServerEntity_Objective::UpdateStatisticsSaveawayValue(float fValue, uint32_t uKey)
{
    if (!m_pxStatisticManager || !m_pxStatisticManager->HasFlag(ZT_Objective_Statistic_Manager::kHasSaveawayStatistic) || !IsCountingState() ||
        !IsUsableReport(fValue, uKey, "save-away statistic"))
        return;
    m_pxStatisticManager->UpdateSaveawayValues(fValue, uKey, GetState());
}

void ZT_ServerEntity_Objective::OnEndGame()
{
    // The decisions send the objectives' event messages, whose receivers may
    // make or destroy entities: the walk only gathers the guids.
    std::vector<unsigned int> xGuids;
    {
        // The inner block ends the iterator before the first decision, so no walk is open when a
        // receiver changes the table.
        Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Objective> xIt(s_xList, true);
        for (; xIt.GetCurrent(); xIt.Next())
            xGuids.push_back(xIt.GetCurrent()->GetGuid());
    }
    for (unsigned int const uGuid : xGuids)
    {
        // Looked up again by guid because an earlier decision in this loop may have destroyed the
        // objective.
        ZT_ServerEntity_Objective* const pxObjective = s_xList.FindEntity(uGuid, true);
        if (!pxObjective)
            continue;
        unsigned int const uState = pxObjective->GetState();
        // A state already reached is kept. Every other state goes on to the decision, not just
        // ready.
        if (!pxObjective->m_bIsChallenge || !pxObjective->m_pxStatisticManager || uState == TOLVA_OBJECTIVE_STATE_COMPLETE ||
            uState == TOLVA_OBJECTIVE_STATE_FAILED)
            continue;
        pxObjective->RequestObjectiveState(pxObjective->m_pxStatisticManager->CalculateState(true));
    }
}

void ZT_ServerEntity_Objective::SendChallengeStatisticResetMessage() const
{
    if (!m_pxStatisticManager || m_pxStatisticManager->GetStatisticHash() == 0)
        return;
    // Twelve bytes are the three 32-bit words filled in below.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgChallengeStatisticReset, 12, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // Nothing is sent on this path, so the message is given back here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    Tolva_Blueprint const* const pxBlueprint = FindObjectiveBlueprint(GetBlueprintHash());
    uint32_t* const puWords = static_cast<uint32_t*>(pxMessage->pData);
    // The order of the words is the message's layout: the statistic, the blueprint's reset
    // statistic, the save-away statistic. A 0 in either of the last two means there is none.
    puWords[0] = m_pxStatisticManager->GetStatisticHash();
    puWords[1] = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamResetStatistic, 0) : 0u;
    puWords[2] = m_pxStatisticManager->HasFlag(ZT_Objective_Statistic_Manager::kHasSaveawayStatistic) ? m_pxStatisticManager->GetSaveawayStatisticHash()
                                                                                                      : 0u;
    Send(pxMessage, TOLVA_MSGTARGET_ALL_PLAYERS);
}

bool ZT_ServerEntity_Objective::HandleObjectiveMessage(Tolva_Message const& rxMessage)
{
    // The state change needs no payload and comes before it is read, so the reset message of a
    // ready challenge uses the statistics held at that moment.
    switch (rxMessage.usMsgID)
    {
    case kusMsgFail:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_FAILED);
        break;
    case kusMsgComplete:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_COMPLETE);
        break;
    case kusMsgReady:
        SetEntityActive(true);
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_READY);
        if (m_bIsChallenge)
            SendChallengeStatisticResetMessage();
        break;
    default:
        break;
    }
    if (!rxMessage.pData || rxMessage.uDataSize == 0)
        return true;
    ZT_Message_Objective xPayload;
    if (!Tolva_TriggerMessagePayload::Read(rxMessage, xPayload, ZT_ServerEntity_Objective_Local::kszName))
        return true;
    // Null for hash 0 or an unknown hash. The blueprint and texts then stay, but the flags below
    // are still taken.
    Tolva_Blueprint const* const pxBlueprint = FindObjectiveBlueprint(xPayload.m_uValue);
    if (pxBlueprint)
    {
        SetBlueprint(kuObjectiveBlueprintType, xPayload.m_uValue);
        SetText(pxBlueprint->GetParameterAsHash(kuParamTitle, 0), pxBlueprint->GetParameterAsHash(kuParamDescription, 0));
    }
    if (rxMessage.usMsgID == kusMsgRefresh && xPayload.m_uValue == 0 && !xPayload.m_abFlags[0])
    {
        if (Tolva_Message* const pxNotice = Tolva_Network::CreateMessage(kusMsgRefreshNotice, 0, GetClassID(), nullptr))
            Send(pxNotice, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
    // Both flags are overwritten by every readable payload, so a sender that only wants to change
    // the blueprint has to repeat them.
    m_bHidden = xPayload.m_abFlags[0];
    m_bNoNotification = xPayload.m_abFlags[1];
    if (IsEntityActive())
        RequestClientUpdate();
    return true;
}

bool ZT_ServerEntity_Objective::HandleMessage(Tolva_Message const* pxMessage)
{
    // Relies on the four ids being consecutive, 0x8064 to 0x8067. An id added inside that range
    // would be consumed here and never reach the engine objective.
    if (pxMessage && pxMessage->usMsgID >= kusMsgReady && pxMessage->usMsgID <= kusMsgFail)
        return HandleObjectiveMessage(*pxMessage);
    return Tolva_ServerEntity_Objective::HandleMessage(pxMessage);
}

void ZT_ServerEntity_Objective::Update()
{
    if (m_bIsChallenge && m_pxStatisticManager)
    {
        ZT_Objective_Statistic_Manager& rxManager = *m_pxStatisticManager;
        // Aggregated first because the target test below reads the result. This goes on after the
        // decision too, so clients still see later reports.
        rxManager.UpdateCurrentValue();
        if (rxManager.HasFlag(ZT_Objective_Statistic_Manager::kHasSaveawayStatistic))
            rxManager.UpdateSaveawayValue();
        // Only a ready objective is decided, which keeps the decision from repeating each frame.
        // The list must hold a report, so nothing is decided before a player has reported,
        // whatever the target. Totals of 3 and 4 against a target of 7 reach it when summed (7 >=
        // 7), but not when the largest counts (4).
        if (GetState() == TOLVA_OBJECTIVE_STATE_READY && rxManager.HasFlag(ZT_Objective_Statistic_Manager::kResolveOnTarget) &&
            !rxManager.GetCurrentValues().empty() && rxManager.GetCurrentValue() >= rxManager.GetTargetValue())
        {
            RequestClientUpdate();
            RequestObjectiveState(rxManager.HasFlag(ZT_Objective_Statistic_Manager::kSucceedOnTarget) ? TOLVA_OBJECTIVE_STATE_COMPLETE
                                                                                                     : TOLVA_OBJECTIVE_STATE_FAILED);
        }
    }
    // Goes past the engine objective's Update straight to the entity's; calling the direct base
    // would bring the engine's timer in.
    Tolva_Entity_Server::Update();
}

void ZT_ServerEntity_Objective::PostLoadInitialise()
{
    if (m_bIsChallenge)
    {
        // A manager already read from the record holds the players' totals, and making a new one
        // would lose them.
        if (!m_pxStatisticManager)
            InitialiseStatisticManager();
        SetAlwaysUpdateClient(true);
        SetNeverUpdates(false);
    }
    Tolva_ServerEntity_Objective::PostLoadInitialise();
}

bool ZT_ServerEntity_Objective::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Objective %u: game record cut short before its version", GetGuid());
        return false;
    }
    if (!Tolva_ServerEntity_Objective::ReadFromChunkStream(rxStream))
        return false;
    // The engine's part was read from the stream directly, behind the reader's back, so the reader
    // has to catch up before it reads on.
    xIn.Resynchronise();
    if (!ReadGameFields(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Objective %u (game version %u): record cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    return true;
}

bool ZT_ServerEntity_Objective::ReadGameFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // The fields are tested in stream order, not by version: the challenge flag of version 2 lies
    // before the slot mode of version 1. A version 3 record yields hidden, challenge, no
    // notification and slot mode, then stops at the test for less than 8. Fields a record lacks
    // keep the values they had.
    if (!rxIn.ReadBool(m_bHidden))
        return false;
    if (uVersion >= 2 && !rxIn.ReadBool(m_bIsChallenge))
        return false;
    if (uVersion >= 3 && !rxIn.ReadBool(m_bNoNotification))
        return false;
    if (uVersion >= 1 && !rxIn.Read(m_iPlayerSlotMode))
        return false;
    if (uVersion >= 5 && !rxIn.Read(m_iStatisticEventValue))
        return false;
    if (uVersion >= 6 && !rxIn.ReadBool(m_bMarkerDisplayFlag))
        return false;
    if (uVersion >= 7 && !rxIn.ReadBool(m_bNotifyWhenHidden))
        return false;
    if (uVersion < 8)
        return true;
    bool bHasStatistics = false;
    if (!rxIn.ReadBool(bHasStatistics))
        return false;
    if (!bHasStatistics)
        return true;
    // A fresh manager comes first because its record appends to the lists; reading into a used one
    // would add to the old entries.
    InitialiseStatisticManager();
    if (!m_pxStatisticManager || !m_pxStatisticManager->ReadFromChunkStream(rxIn.GetStream()))
        return false;
    rxIn.Resynchronise();
    return rxIn.IsOk();
}

void ZT_ServerEntity_Objective::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Objective::WriteToChunkStream(rxStream);
    // Must match the order in ReadGameFields. The last value tells the reader whether a statistics
    // record follows, so it has to be written even when there is none.
    rxStream << m_bHidden << m_bIsChallenge << m_bNoNotification << m_iPlayerSlotMode << m_iStatisticEventValue << m_bMarkerDisplayFlag
             << m_bNotifyWhenHidden << (m_pxStatisticManager != nullptr);
    if (m_pxStatisticManager)
        m_pxStatisticManager->WriteToChunkStream(rxStream);
}

void ZT_ServerEntity_Objective::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_Objective::WriteToClientCreateStream(rxStream);
    ZT_Objective_Statistic_Manager const* const pxManager = m_pxStatisticManager.get();
    rxStream << m_bHidden << m_bIsChallenge << m_bNoNotification << m_bNotifyWhenHidden;
    // Without a manager the client gets no statistic, target 0 and display type 4, which is also
    // the manager's own default. The type is widened from 8 to 32 bits for the stream. The running
    // values are not written here; they travel in the client update.
    rxStream << (pxManager ? pxManager->GetStatisticHash() : 0u) << (pxManager ? pxManager->GetTargetValue() : 0.0f)
             << static_cast<int32_t>(pxManager ? pxManager->GetDisplayType() : 4) << (pxManager ? pxManager->GetSaveawayStatisticHash() : 0u);
    rxStream << m_iPlayerSlotMode << m_iStatisticEventValue << m_bMarkerDisplayFlag;
}

Tolva_Message* ZT_ServerEntity_Objective::CreateFilledClientUpdate() const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(ZT_Message_Objective_ClientUpdate), GetClassID(), nullptr);
    if (pxMessage && pxMessage->pData)
        static_cast<ZT_Message_Objective_ClientUpdate*>(pxMessage->pData)->FillInObjective(*this);
    // Can be null or unfilled when the message could not be made, so the caller has to check it.
    return pxMessage;
}

void ZT_ServerEntity_Objective::CreateThreadedClientUpdateMessage()
{
    // First of two steps: the message is allocated here and parked as pending, and
    // FillThreadedClientUpdateMessage writes into it later.
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(ZT_Message_Objective_ClientUpdate), GetClassID(), nullptr));
}

void ZT_ServerEntity_Objective::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // Runs on a worker and reads the flags and statistic values without a lock, so the main thread
    // must not change the objective meanwhile. The size is checked because the full 40 bytes are
    // written.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= sizeof(ZT_Message_Objective_ClientUpdate))
        static_cast<ZT_Message_Objective_ClientUpdate*>(pxMessage->pData)->FillInObjective(*this);
}
