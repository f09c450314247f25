/*
 * Runs mission objectives on the server and mirrors them on clients. Messages to the server half
 * change its state, value and timer, with state changes going through RequestObjectiveState; a
 * running timer is advanced in Update. The result travels as a create stream first and as 168
 * updates later. Clients get an end time and a speed and work out the remaining time themselves,
 * so a steady timer needs no traffic. The client half reports changes through callbacks and keeps
 * a list sorted by number, from which the console commands at the end read.
 */
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_CollectionHelper_Serialisation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_Objective> Tolva_ServerEntity_Objective::s_xList(16);
Tolva_EntityHashTable<Tolva_ClientEntity_Objective> Tolva_ClientEntity_Objective::s_xList(16);
// Holds plain pointers to client objectives in ascending number order. Each objective remembers
// its own node, so it can leave without a search.
Tolva_List<Tolva_ClientEntity_Objective> Tolva_ClientEntity_Objective::s_xSortedList;

namespace Tolva_Objective_Local
{
namespace
{
// These names are handed to the payload readers to tell which half was reading.
constexpr char kszServerName[] = "Objective";
constexpr char kszClientName[] = "Objective (client)";
// The most timed entries a record may hold (a count beyond it is damage).
constexpr unsigned int kuMaxTimedEntries = 4096;
// Smallest stored timed entry: hash, time, block index, flags.
constexpr unsigned int kuTimedEntryBytes = 4 + 4 + 2 + 2;

// A speed or a limit below 0 would keep the timer from ever running out.
float NonNegative(float fValue) { return fValue > 0.0f ? fValue : 0.0f; }

// Pausing counts as a scale of 0, so the timer code has one value to test for standing still.
float EffectiveGameTimeScale() { return Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale(); }

// A timer value from a message, or a console line and false.
bool ReadTime(Tolva_Message const& rxMessage, float& rfSeconds)
{
    Tolva_StaticMessage_SingleValue<float> xPayload;
    // On failure rfSeconds is left as it was, and the callers then skip the change.
    if (!Tolva_TriggerMessagePayload::Read(rxMessage, xPayload, kszServerName) ||
        !Tolva_TriggerMessagePayload::IsUsableTime(xPayload.m_xValue, rxMessage, kszServerName))
        return false;
    rfSeconds = xPayload.m_xValue;
    return true;
}

// Infinity and NaN count as damage, since either would upset the timer comparisons. The value has
// already been written when the test fails, so callers read into a local.
bool ReadFinite(Tolva_RecordReader& rxIn, float& rfValue) { return rxIn.Read(rfValue) && std::isfinite(rfValue); }
} // namespace
} // namespace Tolva_Objective_Local

// ---------------------------------------------------------------------------
// Client update 168

bool Tolva_Message_Objective_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    // A second registration for the same message and class succeeds without doing anything.
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, 6, sizeof(Tolva_Message_Objective_ClientUpdate));
    if (!pxType)
        return false;
    typedef Tolva_Message_Objective_ClientUpdate Record;
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Record, m_uState), 32, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Record, m_uValue), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT8, offsetof(Record, m_ucTimerRunning), 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(Record, m_fEndTime), 32, 3, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    return true;
}

// Copies the cached end time and speed as they are. They are right only if CalculateClientTimer
// ran after the last change to the timer.
void Tolva_Message_Objective_ClientUpdate::FillInObjective(Tolva_ServerEntity_Objective const& rxObjective)
{
    m_uState = rxObjective.GetState();
    m_uValue = rxObjective.GetValue();
    m_ucTimerRunning = rxObjective.IsTimerRunning() ? 1 : 0;
    // Cleared so that no indeterminate bytes go out with the message.
    m_aucPadding[0] = m_aucPadding[1] = m_aucPadding[2] = 0;
    m_fEndTime = rxObjective.GetEndTime();
    m_fEffectiveSpeed = rxObjective.GetEffectiveSpeed();
    m_fTimeLimit = rxObjective.GetTimeLimit();
}

// The order matters: starting the timer sets the current time from the previous limit, and
// SetObjectiveTime, coming last, replaces it with the limit from this message.
void Tolva_Message_Objective_ClientUpdate::FillOutObjective(Tolva_ClientEntity_Objective& rxObjective) const
{
    rxObjective.SetStatus(m_uState);
    rxObjective.SetValue(m_uValue);
    rxObjective.SetTimerRunning(m_ucTimerRunning != 0);
    rxObjective.SetEndTime(m_fEndTime, m_fEffectiveSpeed);
    rxObjective.SetObjectiveTime(m_fTimeLimit);
}

// ---------------------------------------------------------------------------
// Server half

Tolva_ServerEntity_Objective::Tolva_ServerEntity_Objective(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    // An objective needs per-frame updates just while its timer runs, so it starts without them.
    // Starting the timer, or loading a running one, turns them on.
    SetNeverUpdates(true);
    SetAlwaysUpdateClient(false);
    Tolva_Entity_ListMembership<Tolva_ServerEntity_Objective>::JoinTable(s_xList, this, "objective");
}

Tolva_ServerEntity_Objective::~Tolva_ServerEntity_Objective()
{
    Tolva_Entity_ListMembership<Tolva_ServerEntity_Objective>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Objective::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Objective(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_Objective::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_Objective>(rxStream, Tolva_ServerEntity_Objective::kusClassID, uGuid);
}

void Tolva_ServerEntity_Objective::RegisterClass()
{
    // Create is overloaded, and the cast picks the form that takes a GUID alone.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create),
                                                           &Tolva_Message_Objective_ClientUpdate::RegisterFields);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr, &Tolva_ClientEntity_Objective::CreateFromCreateMessage,
                                                           nullptr, true);
}

// Keeps the limit finite and at least 0: both -5 and NaN become 0.
void Tolva_ServerEntity_Objective::SetTimeLimit(float fSeconds)
{
    m_fTimeLimit = std::isfinite(fSeconds) ? Tolva_Objective_Local::NonNegative(fSeconds) : 0.0f;
}

// Takes a copy, so the caller keeps its array. That array must not be the one held here, because
// reset frees the old entries before the copy starts. A count of 0 just releases them.
void Tolva_ServerEntity_Objective::SetTimedEntries(unsigned int uCount, Tolva_Objective_MessageBlock const* pxEntries)
{
    m_pxTimedEntries.reset(uCount ? new Tolva_Objective_MessageBlock[uCount] : nullptr);
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxTimedEntries[u] = pxEntries[u];
    m_uNumTimedEntries = uCount;
}

// The one gate for state changes in play. Pending can become ready, pending or ready can finish as
// complete, failed or skipped, and any other state can be reset to pending. Requests outside these
// steps are ignored without an error.
void Tolva_ServerEntity_Objective::RequestObjectiveState(unsigned int uState)
{
    switch (uState)
    {
    case TOLVA_OBJECTIVE_STATE_PENDING:
        if (m_uState == TOLVA_OBJECTIVE_STATE_PENDING)
            return;
        break;
    case TOLVA_OBJECTIVE_STATE_READY:
        if (m_uState != TOLVA_OBJECTIVE_STATE_PENDING)
            return;
        m_uState = TOLVA_OBJECTIVE_STATE_READY;
        // When kusMsgStartTimer asks for this state, it has already set m_bTimerRunning, and the
        // updates it turned on must stay on.
        if (!m_bTimerRunning)
            SetNeverUpdates(true);
        if (IsEntityActive())
            RequestClientUpdate();
        return;
    case TOLVA_OBJECTIVE_STATE_COMPLETE:
    case TOLVA_OBJECTIVE_STATE_FAILED:
    case TOLVA_OBJECTIVE_STATE_SKIPPED:
        // Relies on the finished states being numbered above ready. A finished objective cannot
        // finish again, so its event messages are not repeated unless it is reset first.
        if (m_uState > TOLVA_OBJECTIVE_STATE_READY)
            return;
        // The messages go out before m_uState changes. Skipping sends none.
        if (uState == TOLVA_OBJECTIVE_STATE_COMPLETE)
            SendMessagesForEvent(kiEventCompleted);
        else if (uState == TOLVA_OBJECTIVE_STATE_FAILED)
            SendMessagesForEvent(kiEventFailed);
        break;
    default:
        return;
    }
    // Finishing and resetting both stop the timer and the per-frame updates. A reset leaves the
    // value and the remaining time as they were.
    m_uState = uState;
    m_bTimerRunning = false;
    SetNeverUpdates(true);
    // An inactive objective asks for nothing here: OnEntityActivateMessage requests the update
    // when it becomes active.
    if (IsEntityActive())
        RequestClientUpdate();
}

// With a target of 3, the step from 2 to 3 completes a ready objective, and RequestObjectiveState
// asks for the update. In any other state the value still counts up but completes nothing.
void Tolva_ServerEntity_Objective::IncrementValue()
{
    ++m_uValue;
    if (m_uState == TOLVA_OBJECTIVE_STATE_READY && m_uValue >= m_uTargetValue)
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_COMPLETE);
    else
        RequestClientUpdate();
}

// Turns the remaining time into a server time at which it runs out. At server time 100 with 30
// seconds left and an effective speed of 2, the end time is 115. With a speed of 0 there is no
// such moment, so m_fEndTime holds the remaining 30 itself. GetUpdatedTime on the client reverses
// both cases.
void Tolva_ServerEntity_Objective::CalculateClientTimer()
{
    m_fEffectiveSpeed = Tolva_Objective_Local::EffectiveGameTimeScale() * m_fTimerSpeed;
    m_fEndTime = m_fEffectiveSpeed != 0.0f ? Tolva_Timers::GetServerAbsoluteTime() + m_fRemainingTime / m_fEffectiveSpeed : m_fRemainingTime;
}

// Returns null when no message could be made. It does not refresh the timer values, so callers
// that changed the timer go through UpdateClientTimer.
Tolva_Message* Tolva_ServerEntity_Objective::CreateFilledClientUpdate() const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(Tolva_Message_Objective_ClientUpdate), GetClassID(), nullptr);
    if (pxMessage && pxMessage->pData)
        static_cast<Tolva_Message_Objective_ClientUpdate*>(pxMessage->pData)->FillInObjective(*this);
    return pxMessage;
}

void Tolva_ServerEntity_Objective::UpdateClientTimer()
{
    CalculateClientTimer();
    Tolva_Message* const pxMessage = CreateFilledClientUpdate();
    if (!pxMessage)
        return;
    // The client goes on counting from the last end time it was given, so losing this message
    // would leave its clock wrong until another update came.
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Sends the timer values as last calculated, without marking the message guaranteed.
void Tolva_ServerEntity_Objective::MakeClientUpdateMessage()
{
    if (Tolva_Message* const pxMessage = CreateFilledClientUpdate())
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// The threaded path has two steps: the message is made and stored as pending here, then filled by
// FillThreadedClientUpdateMessage.
void Tolva_ServerEntity_Objective::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(
        Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(Tolva_Message_Objective_ClientUpdate), GetClassID(), nullptr));
}

void Tolva_ServerEntity_Objective::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // There may be no pending message, or one without enough room, in which case nothing is
    // written.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_Objective_ClientUpdate))
        static_cast<Tolva_Message_Objective_ClientUpdate*>(pxMessage->pData)->FillInObjective(*this);
}

bool Tolva_ServerEntity_Objective::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Objective_Local;
    if (!pxMessage)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    float fSeconds = 0.0f;
    switch (pxMessage->usMsgID)
    {
    case kusMsgReady:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_READY);
        return true;
    case kusMsgComplete:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_COMPLETE);
        return true;
    case kusMsgFail:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_FAILED);
        return true;
    case kusMsgSkip:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_SKIPPED);
        return true;
    case kusMsgReset:
        RequestObjectiveState(TOLVA_OBJECTIVE_STATE_PENDING);
        return true;
    case kusMsgIncrementValue:
        IncrementValue();
        return true;
    case kusMsgStartTimer:
        // A finished objective swallows the message, so its timer cannot start until it is reset.
        if (m_uState >= TOLVA_OBJECTIVE_STATE_COMPLETE)
            return true;
        // Starting again while the timer runs begins afresh from the full limit. The running flag
        // must be set before the state request below, which would otherwise turn the updates off.
        m_fRemainingTime = m_fTimeLimit;
        CalculateClientTimer();
        m_bTimerRunning = true;
        SetNeverUpdates(false);
        if (m_uState == TOLVA_OBJECTIVE_STATE_PENDING)
            RequestObjectiveState(TOLVA_OBJECTIVE_STATE_READY);
        else
            RequestClientUpdate();
        return true;
    case kusMsgAdjustTimer:
        // The payload is read first, so an unusable one is reported even when the timer is
        // stopped. The adjustment itself needs a running timer.
        if (ReadTime(*pxMessage, fSeconds) && m_bTimerRunning)
        {
            m_fRemainingTime += fSeconds;
            UpdateClientTimer();
        }
        return true;
    case kusMsgSetTimerSpeed:
        // Nothing is sent from here. While the timer runs, Update sees that the effective speed no
        // longer matches and sends it. A speed of 0 holds the timer still.
        if (ReadTime(*pxMessage, fSeconds))
            m_fTimerSpeed = NonNegative(fSeconds);
        return true;
    case kusMsgAdjustTimeLimit:
        if (ReadTime(*pxMessage, fSeconds))
        {
            float const fOldLimit = m_fTimeLimit;
            // The limit stops at 0, so it may move by less than was asked. With a limit of 20, 15
            // left and a change of -30, the limit falls by 20 and the remaining time becomes -5,
            // which expires in the next Update.
            SetTimeLimit(m_fTimeLimit + fSeconds);
            if (m_bTimerRunning)
            {
                // The remaining time moves by what the limit really moved.
                m_fRemainingTime += m_fTimeLimit - fOldLimit;
                UpdateClientTimer();
            }
        }
        return true;
    case kusMsgUpdateText:
    {
        Tolva_Message_Objective_UpdateText xPayload;
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszServerName))
        {
            // The first hash is the page and the second the string. Both are stored, so that saves
            // and later create streams have the new text, and the same message is passed on to the
            // clients.
            m_uPageHash = xPayload.m_uFirstHash;
            m_uStringHash = xPayload.m_uSecondHash;
            Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        }
        return true;
    }
    case kusMsgRequestClientUpdate:
        // The entity system's create request has this identifier too: a
        // client without the objective (after a load) asks for it, and only
        // the create message can make its half; an update would find none.
        if (pxMessage->usEntityClassification == GetClassID() && GetHasCreateMessage())
            return Tolva_Entity_Server::HandleMessage(pxMessage);
        MakeClientUpdateMessage();
        return true;
    default:
        break;
    }
    return Tolva_Entity_Server::HandleMessage(pxMessage);
}

// Counts the timer down, sends the timed entries whose moment was passed, then handles expiry.
// While paused it does none of this, but still checks whether the clients need a new speed.
void Tolva_ServerEntity_Objective::Update()
{
    float const fScale = Tolva_Objective_Local::EffectiveGameTimeScale();
    if (fScale != 0.0f)
    {
        float const fOld = m_fRemainingTime;
        m_fRemainingTime -= Tolva_Timers::GetGameTime() * m_fTimerSpeed;
        for (unsigned int u = 0; u < m_uNumTimedEntries; ++u)
        {
            Tolva_Objective_MessageBlock const& rxEntry = m_pxTimedEntries[u];
            // An entry's time is either time left or time gone. With a limit of 60 and an entry at
            // 10, the flagged form fires with 10 seconds left and the other with 50 left.
            float const fAt = (rxEntry.usFlags & Tolva_Objective_MessageBlock::kusFlagRemainingTime) ? rxEntry.fTime : m_fTimeLimit - rxEntry.fTime;
            // The moment must lie between the new time, included, and the old one, excluded, so
            // each crossing fires in one update. Going from 10.2 to 9.9 fires an entry at 10; in
            // the next update 10 is no longer below the old time of 9.9.
            if (m_fRemainingTime <= fAt && fAt < fOld)
                rxEntry.xBlock.SendMessages(GetGuid(), 0.0f);
        }
        // Expiry comes after the loop, so an entry set for 0 seconds left is sent before the
        // objective ends.
        if (m_fRemainingTime <= 0.0f)
            RequestObjectiveState(m_bCompleteOnExpiry ? TOLVA_OBJECTIVE_STATE_COMPLETE : TOLVA_OBJECTIVE_STATE_FAILED);
        // Added time cannot take the timer past its limit: 55 plus 20 under a limit of 60 is cut
        // to 60.
        if (m_fRemainingTime > m_fTimeLimit)
            m_fRemainingTime = m_fTimeLimit;
    }
    // Stands outside the pause test on purpose. Pausing takes the effective speed to 0, resuming
    // brings it back, and both differ from the cached value and must reach the clients.
    if (fScale * m_fTimerSpeed != m_fEffectiveSpeed)
        UpdateClientTimer();
    Tolva_Entity::Update();
}

// The record brings back the running flag and the remaining time. The end time depends on the
// present server time, so it has to be worked out anew.
void Tolva_ServerEntity_Objective::PostLoadInitialise()
{
    if (m_bTimerRunning)
    {
        SetNeverUpdates(false);
        CalculateClientTimer();
    }
    Tolva_Entity_Server::PostLoadInitialise();
}

// State changes made while the objective was inactive asked for no update, so the clients catch up
// here.
void Tolva_ServerEntity_Objective::OnEntityActivateMessage()
{
    RequestClientUpdate();
    Tolva_Entity_Server::OnEntityActivateMessage();
}

void Tolva_ServerEntity_Objective::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // The current values serve as the fallback, so a parameter the blueprint lacks changes
    // nothing.
    m_uStringHash = rxBlueprint.GetParameterAsHash(Tolva_GetHashID("Text"), m_uStringHash);
    m_uPageHash = rxBlueprint.GetParameterAsHash(kuParamPageHash, m_uPageHash);
    // -1 stands for a missing number, and any negative number is ignored.
    int const iNumber = rxBlueprint.GetParameterAsInt(Tolva_GetHashID("Number"), -1);
    if (iNumber >= 0)
        m_uNumber = static_cast<unsigned int>(iNumber);
    m_uTargetValue = static_cast<unsigned int>(rxBlueprint.GetParameterAsInt(Tolva_GetHashID("TargetValue"), static_cast<int>(m_uTargetValue)));
}

// Markers that cannot be found are passed over, so the answer depends on which of them exist at
// the time of the call.
bool Tolva_ServerEntity_Objective::HasBreadcrumbs() const
{
    for (unsigned int uGuid : m_xMarkers)
    {
        Tolva_ServerEntity_ObjectiveMarker const* const pxMarker = Tolva_ServerEntity_ObjectiveMarker::s_xList.FindEntity(uGuid, true);
        if (pxMarker && pxMarker->IsBreadcrumb())
            return true;
    }
    return false;
}

// Reads the version, the base record and then the fields. A version above the known one succeeds
// with nothing more read, and the objective keeps what it had.
bool Tolva_ServerEntity_Objective::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Objective %u: record cut short before its version", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class read from the stream directly, behind this reader's back, so the reader must
    // pick up the new position first.
    xIn.Resynchronise();
    if (!ReadRecordFields(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Objective %u (version %u): record cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    return true;
}

// The tests follow the order in the stream, so the version numbers do not rise steadily. A field
// the record is too old for keeps its present value. On failure, the fields already read stay
// changed.
bool Tolva_ServerEntity_Objective::ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using Tolva_Objective_Local::ReadFinite;
    unsigned int uState = 0, uStringHash = 0;
    if (!rxIn.Read(uState) || !rxIn.Read(uStringHash))
        return false;
    m_uState = uState;
    m_uStringHash = uStringHash;
    if (uVersion >= 2 && !rxIn.Read(m_uPageHash))
        return false;
    if (!rxIn.Read(m_uNumber))
        return false;
    if (uVersion >= 3 && (!rxIn.Read(m_uValue) || !rxIn.Read(m_uTargetValue)))
        return false;
    if (uVersion >= 4)
    {
        float fLimit = 0.0f;
        if (!ReadFinite(rxIn, fLimit) || !rxIn.ReadBool(m_bCountUpDisplay))
            return false;
        // Has to come before the remaining time at the end, which is limited by this value.
        SetTimeLimit(fLimit);
    }
    if (uVersion >= 6 && !rxIn.ReadBool(m_bCompleteOnExpiry))
        return false;
    // A save read over a loaded objective replaces its markers.
    m_xMarkers.Clear();
    if (uVersion >= 1 && !Tolva_CollectionHelper_Serialisation::Read(rxIn, m_xMarkers))
        return false;
    if (uVersion >= 5 && (!rxIn.ReadBool(m_bDisplayFlagA) || !rxIn.ReadBool(m_bDisplayFlagB)))
        return false;
    if (uVersion >= 8 && !rxIn.ReadBool(m_bHidden))
        return false;
    if (uVersion >= 6)
    {
        float fSpeed = 1.0f;
        if (!ReadFinite(rxIn, fSpeed))
            return false;
        m_fTimerSpeed = Tolva_Objective_Local::NonNegative(fSpeed);
    }
    if (uVersion >= 9 && !rxIn.ReadBool(m_bSecondary))
        return false;
    if (uVersion >= 7)
    {
        unsigned int uCount = 0;
        // The count is checked before memory is taken for it, first against the maximum and then
        // against the bytes left. At 12 bytes for the smallest entry, 100 entries need at least
        // 1200.
        if (!rxIn.Read(uCount) || uCount > Tolva_Objective_Local::kuMaxTimedEntries ||
            !rxIn.HasRoomFor(uCount, Tolva_Objective_Local::kuTimedEntryBytes))
            return false;
        // Entries are built in a separate array and handed over once they have all been read, so a
        // record damaged among them leaves the old entries and their count intact.
        std::unique_ptr<Tolva_Objective_MessageBlock[]> pxEntries(uCount ? new (std::nothrow) Tolva_Objective_MessageBlock[uCount] : nullptr);
        if (uCount && !pxEntries)
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Tolva_Objective_MessageBlock& rxEntry = pxEntries[u];
            if (!rxIn.Read(rxEntry.uNameHash) || !ReadFinite(rxIn, rxEntry.fTime) || !rxEntry.xBlock.ReadFromRecord(rxIn, false) ||
                !rxIn.Read(rxEntry.usFlags))
                return false;
        }
        // The writer puts a false in this place. It is not used, but must be read to keep the
        // following fields in step.
        bool bIgnored = false;
        if (!rxIn.ReadBool(bIgnored))
            return false;
        m_pxTimedEntries = std::move(pxEntries);
        m_uNumTimedEntries = uCount;
    }
    if (uVersion >= 10)
    {
        float fRemaining = 0.0f;
        if (!rxIn.ReadBool(m_bTimerRunning) || !ReadFinite(rxIn, fRemaining))
            return false;
        // Limited from above alone. A value of 0 or less with the timer running expires in the
        // first unpaused Update.
        m_fRemainingTime = fRemaining > m_fTimeLimit ? m_fTimeLimit : fRemaining;
    }
    return rxIn.IsOk();
}

// Writes the newest layout, and its order must match ReadRecordFields. The end time and the
// effective speed are left out because PostLoadInitialise works them out again for a running
// timer.
void Tolva_ServerEntity_Objective::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uState << m_uStringHash << m_uPageHash << m_uNumber << m_uValue << m_uTargetValue << m_fTimeLimit << m_bCountUpDisplay
             << m_bCompleteOnExpiry;
    Tolva_CollectionHelper_Serialisation::Write(rxStream, m_xMarkers);
    rxStream << m_bDisplayFlagA << m_bDisplayFlagB << m_bHidden << m_fTimerSpeed << m_bSecondary << m_uNumTimedEntries;
    for (unsigned int u = 0; u < m_uNumTimedEntries; ++u)
    {
        Tolva_Objective_MessageBlock const& rxEntry = m_pxTimedEntries[u];
        rxStream << rxEntry.uNameHash << rxEntry.fTime;
        rxEntry.xBlock.WriteToChunkStream(rxStream);
        rxStream << rxEntry.usFlags;
    }
    rxStream << false << m_bTimerRunning << m_fRemainingTime;
}

// ReadFromClientCreateStream must take these fields in the same order. The state is sent as a
// single byte. The running timer is not part of this stream: its flag, end time and speed come
// with the 168 update.
void Tolva_ServerEntity_Objective::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    rxStream << GetBlueprintHash() << GetBlueprintTypeHash() << static_cast<unsigned char>(m_uState) << m_uStringHash << m_uPageHash
             << m_uNumber << m_uValue << m_uTargetValue << m_fTimeLimit << m_bCountUpDisplay;
    Tolva_CollectionHelper_Serialisation::Write(rxStream, m_xMarkers);
    // The server works out the breadcrumb flag from its own markers, so the client can use it
    // without looking for its marker entities.
    rxStream << m_bDisplayFlagA << m_bDisplayFlagB << m_bHidden << m_bSecondary << HasBreadcrumbs();
}

// ---------------------------------------------------------------------------
// Client half

Tolva_ClientEntity_Objective::Tolva_ClientEntity_Objective(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
    Tolva_Entity_ListMembership<Tolva_ClientEntity_Objective>::JoinTable(s_xList, this, "client objective");
}

Tolva_ClientEntity_Objective::~Tolva_ClientEntity_Objective()
{
    // The sorted list holds a plain pointer to this object, so the node must go before the object
    // does.
    RemoveFromSortedList();
    Tolva_Entity_ListMembership<Tolva_ClientEntity_Objective>::LeaveTable(s_xList, this);
}

// Builds the client half from either kind of create message and returns null for others or when
// memory runs out. An objective whose stream was damaged is still returned.
Tolva_Entity* Tolva_ClientEntity_Objective::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload && pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateFromChunkData))
        return nullptr;
    Tolva_ClientEntity_Objective* const pxObjective = new (std::nothrow) Tolva_ClientEntity_Objective(kusClassID, TOLVA_GUID_NONE);
    if (!pxObjective)
        return nullptr;
    pxObjective->SetInvisibleFlag(true);
    // The payload is read before OnCreate, so the created notice carries the state and value that
    // arrived with it.
    pxObjective->HandleMessage(pxMessage);
    pxObjective->OnCreate();
    return pxObjective;
}

// Call it after the new values are stored: they are taken from the members, and the caller
// supplies the old ones.
void Tolva_ClientEntity_Objective::NotifyChange(bool bCreated, unsigned int uOldState, unsigned int uOldValue)
{
    if (s_pfnChangeCallbackFunction)
        s_pfnChangeCallbackFunction(this, bCreated, m_uState, uOldState, m_uValue, uOldValue);
}

// Update is there to choose a breadcrumb marker, so the objective is on the updateable list just
// while it is ready and has breadcrumbs. Testing the membership first makes repeated calls
// harmless.
void Tolva_ClientEntity_Objective::UpdateBreadcrumbMembership()
{
    bool const bWanted = m_uState == TOLVA_OBJECTIVE_STATE_READY && m_bHasBreadcrumbs;
    if (bWanted && !IsOnUpdateableList())
        AddToUpdateableList();
    else if (!bWanted && IsOnUpdateableList())
        RemoveFromUpdateableList();
}

bool Tolva_ClientEntity_Objective::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Objective_Local;
    if (!pxMessage)
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case Tolva_ServerEntity_Objective::kusMsgUpdateText:
    {
        Tolva_Message_Objective_UpdateText xPayload;
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszClientName))
        {
            SetText(xPayload.m_uSecondHash, xPayload.m_uFirstHash);
            // A text change passes the present state and value as the old ones, so the callback
            // sees no difference in either.
            NotifyChange(false, m_uState, m_uValue);
        }
        return true;
    }
    case Tolva_Entity_Server::kusMsgClientUpdate:
    {
        Tolva_Message_Objective_ClientUpdate xPayload;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszClientName))
            return true;
        // Taken before the payload overwrites them, for the comparison and the callback below. An
        // update that changes just the timer gives no notice here; SetTimerRunning has its own
        // callback.
        unsigned int const uOldState = m_uState, uOldValue = m_uValue;
        xPayload.FillOutObjective(*this);
        if (m_bCreated && (uOldState != m_uState || uOldValue != m_uValue))
            NotifyChange(false, uOldState, uOldValue);
        UpdateBreadcrumbMembership();
        return true;
    }
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // A message without data becomes an empty stream, which then fails to read and is
        // reported.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (!ReadFromClientCreateStream(xStream, pxMessage->fTime))
            Tolva_CommandConsole::Printf("Objective %u: create stream cut short or damaged", GetGuid());
        return true;
    }
    default:
        break;
    }
    return Tolva_Entity_Renderable::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_Objective::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float)
{
    Tolva_RecordReader xIn(rxStream);
    // The first group goes into locals, so a stream cut short within it leaves the objective
    // unchanged. The fields after it are read straight into the members.
    unsigned int uBlueprintHash = 0, uBlueprintTypeHash = 0, uStringHash = 0, uPageHash = 0, uNumber = 0, uValue = 0, uTarget = 0;
    unsigned char ucState = 0;
    float fLimit = 0.0f;
    bool bCountUp = false;
    if (!xIn.Read(uBlueprintHash) || !xIn.Read(uBlueprintTypeHash) || !xIn.Read(ucState) || !xIn.Read(uStringHash) ||
        !xIn.Read(uPageHash) || !xIn.Read(uNumber) || !xIn.Read(uValue) || !xIn.Read(uTarget) || !xIn.Read(fLimit) ||
        !xIn.ReadBool(bCountUp))
        return false;
    // The stream has the blueprint hash before its type hash, while SetBlueprint takes the type
    // first.
    SetBlueprint(uBlueprintTypeHash, uBlueprintHash);
    SetStatus(ucState);
    SetText(uStringHash, uPageHash);
    SetObjectiveNumber(uNumber);
    m_uValue = uValue;
    m_uTargetValue = uTarget;
    m_fTimeLimit = fLimit;
    m_bCountUpDisplay = bCountUp;
    m_xMarkers.Clear();
    if (!Tolva_CollectionHelper_Serialisation::Read(xIn, m_xMarkers) || !xIn.ReadBool(m_bDisplayFlagA) || !xIn.ReadBool(m_bDisplayFlagB) ||
        !xIn.ReadBool(m_bHidden) || !xIn.ReadBool(m_bSecondary))
        return false;
    // SetObjectiveNumber ran before the hidden flag was known and may have put the objective in
    // the list, so a hidden one is taken out again.
    if (m_bHidden)
        RemoveFromSortedList();
    return xIn.ReadBool(m_bHasBreadcrumbs);
}

void Tolva_ClientEntity_Objective::PostCreateInitialise()
{
    Tolva_Entity_Renderable::PostCreateInitialise();
    if (m_bHasBreadcrumbs && m_uState == TOLVA_OBJECTIVE_STATE_READY && !IsOnUpdateableList())
        AddToUpdateableList();
}

// Being hidden keeps an objective out of the sorted list, but the notice is sent either way.
void Tolva_ClientEntity_Objective::OnEntityActivate()
{
    Tolva_Entity_Renderable::OnEntityActivate();
    if (!m_bHidden)
        InsertIntoSortedList();
    NotifyChange(false, m_uState, m_uValue);
}

void Tolva_ClientEntity_Objective::OnEntityDeactivate()
{
    Tolva_Entity_Renderable::OnEntityDeactivate();
    RemoveFromSortedList();
}

void Tolva_ClientEntity_Objective::OnCreate()
{
    // From here on, 168 updates that change the state or the value are reported too.
    m_bCreated = true;
    NotifyChange(true, m_uState, m_uValue);
}

// The list is ordered by number, so the objective is taken out and put back at its new place. The
// number must be stored before the insertion compares it. An unchanged number leaves the list
// alone.
void Tolva_ClientEntity_Objective::SetObjectiveNumber(unsigned int uNumber)
{
    if (uNumber == m_uNumber)
        return;
    m_uNumber = uNumber;
    RemoveFromSortedList();
    if (!m_bHidden)
        InsertIntoSortedList();
}

void Tolva_ClientEntity_Objective::InsertIntoSortedList()
{
    // Removing first means that a repeated call moves the objective and does not list it twice.
    RemoveFromSortedList();
    // Before the first objective numbered the same or higher: a newcomer
    // goes ahead of those with its number.
    Tolva_ListNode<Tolva_ClientEntity_Objective>* pxBefore = s_xSortedList.GetHead();
    // In a list numbered 1, 2, 2, 4 a new 2 stops at the first 2 and goes in right after the 1.
    while (pxBefore && pxBefore->pxData && pxBefore->pxData->m_uNumber < m_uNumber)
        pxBefore = pxBefore->pxNext;
    m_pxSortedNode = s_xSortedList.InsertBeforeNode(pxBefore, this);
}

void Tolva_ClientEntity_Objective::RemoveFromSortedList()
{
    if (!m_pxSortedNode)
        return;
    s_xSortedList.RemoveNodeFromList(m_pxSortedNode);
    // A null node marks the objective as not listed, which makes a second removal do nothing.
    m_pxSortedNode = nullptr;
}

// Walks from the head, so the cost grows with the index. An index at or past the count gives null.
Tolva_ClientEntity_Objective* Tolva_ClientEntity_Objective::GetSortedObjective(unsigned int uIndex)
{
    if (uIndex >= s_xSortedList.GetCount())
        return nullptr;
    Tolva_ListNode<Tolva_ClientEntity_Objective>* pxNode = s_xSortedList.GetHead();
    for (unsigned int u = 0; pxNode && u < uIndex; ++u)
        pxNode = pxNode->pxNext;
    return pxNode ? pxNode->pxData : nullptr;
}

wchar_t const* Tolva_ClientEntity_Objective::GetObjectiveText() const { return Tolva_HashedLocalisedText::GetString(m_uPageHash, m_uStringHash); }

// Acts on a real change alone, so repeated updates do not call back again. A timer that starts
// shows the full limit until GetUpdatedTime is called.
void Tolva_ClientEntity_Objective::SetTimerRunning(bool bRunning)
{
    if (bRunning == m_bTimerRunning)
        return;
    m_bTimerRunning = bRunning;
    if (bRunning)
        m_fCurrentTime = m_fTimeLimit;
    if (s_pfnTimerChangeCallback)
        s_pfnTimerChangeCallback(this, bRunning);
}

void Tolva_ClientEntity_Objective::SetObjectiveTime(float fSeconds)
{
    m_fTimeLimit = fSeconds;
    if (m_bTimerRunning)
        m_fCurrentTime = fSeconds;
}

// Reverses the server's CalculateClientTimer. With an end time of 115, a speed of 2 and a server
// time of 105, 20 seconds remain; counting up under a limit of 30 shows 10. A speed of 0 means the
// end time already is the remaining time. m_fCurrentTime keeps the raw value, and just the
// returned one is held between 0 and the limit.
float Tolva_ClientEntity_Objective::GetUpdatedTime()
{
    float const fRemaining = m_fEffectiveSpeed == 0.0f ? m_fEndTime : m_fEffectiveSpeed * (m_fEndTime - Tolva_Timers::GetServerAbsoluteTime());
    m_fCurrentTime = fRemaining;
    float const fShown = m_bCountUpDisplay ? m_fTimeLimit - fRemaining : fRemaining;
    // Written as a negated test so that NaN gives 0 as well.
    if (!(fShown > 0.0f))
        return 0.0f;
    return fShown > m_fTimeLimit ? m_fTimeLimit : fShown;
}

// Chooses the farthest active breadcrumb marker that accepts the position from the callback. The
// choice is made afresh each time, so the GUID is TOLVA_GUID_NONE when there is no callback or no
// marker qualifies.
void Tolva_ClientEntity_Objective::Update()
{
    m_uBreadcrumbMarkerGuid = TOLVA_GUID_NONE;
    if (s_pfnGetPositionCallback)
    {
        Tolva_Vector_3 xPosition;
        s_pfnGetPositionCallback(xPosition);
        // Starts below any squared distance, so a marker exactly at the position, at 0, can still
        // be chosen. With equal distances the earlier marker stays.
        float fFarthest = -1.0f;
        for (unsigned int uGuid : m_xMarkers)
        {
            Tolva_ClientEntity_ObjectiveMarker const* const pxMarker = Tolva_ClientEntity_ObjectiveMarker::s_xList.FindEntity(uGuid, true);
            if (!pxMarker || !pxMarker->IsEntityActive() || !pxMarker->IsBreadcrumb() || !pxMarker->CanActivateFromVolume(xPosition))
                continue;
            Tolva_Vector_3 const xOffset = pxMarker->GetCurrentPosition() - xPosition;
            // The squared distance is enough for comparing and saves the root: an offset of 3, 4,
            // 0 counts as 25.
            float const fDistance = xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z;
            if (fDistance > fFarthest)
            {
                fFarthest = fDistance;
                m_uBreadcrumbMarkerGuid = uGuid;
            }
        }
    }
    Tolva_Entity_Renderable::Update();
}

// ---------------------------------------------------------------------------
// Console commands

namespace Tolva_Objective_Local
{
namespace
{
typedef void (*PrintFn)(Tolva_ClientEntity_Objective const& rxObjective);

// The argument is the place in the sorted list; either command flag answers
// true at once, a place without an objective answers false.
template <PrintFn PRINT>
bool Command(unsigned int uIndex, bool bFlagA, bool bFlagB)
{
    if (bFlagA || bFlagB)
        return true;
    Tolva_ClientEntity_Objective const* const pxObjective = Tolva_ClientEntity_Objective::GetSortedObjective(uIndex);
    if (!pxObjective)
        return false;
    PRINT(*pxObjective);
    return true;
}

void PrintNumber(Tolva_ClientEntity_Objective const& rxObjective) { Tolva_CommandConsole::Printf("%u", rxObjective.GetNumber()); }
void PrintText(Tolva_ClientEntity_Objective const& rxObjective)
{
    // Missing text prints as an empty string. A target of 0 leaves out the counter, while a value
    // of 2 with a target of 5 adds (2 / 5).
    wchar_t const* pwszText = rxObjective.GetObjectiveText();
    if (!pwszText)
        pwszText = L"";
    if (rxObjective.GetTargetValue() != 0)
        Tolva_CommandConsole::Printf(L"%s (%u / %u)", pwszText, rxObjective.GetValue(), rxObjective.GetTargetValue());
    else
        Tolva_CommandConsole::Printf(L"%s", pwszText);
}
void PrintValue(Tolva_ClientEntity_Objective const& rxObjective) { Tolva_CommandConsole::Printf("%u", rxObjective.GetValue()); }
void PrintTarget(Tolva_ClientEntity_Objective const& rxObjective) { Tolva_CommandConsole::Printf("%u", rxObjective.GetTargetValue()); }
// The state is a template argument, so each of the state commands gets a function of its own with
// the signature Command needs. It prints 1 or 0.
template <unsigned int STATE>
void PrintIsState(Tolva_ClientEntity_Objective const& rxObjective)
{
    Tolva_CommandConsole::Printf("%u", rxObjective.GetState() == STATE ? 1u : 0u);
}

struct CommandRow
{
    wchar_t const* wszName;
    bool (*pfnCommand)(unsigned int, bool, bool);
};

// Adding and removing both walk this table, so a command entered here is covered by both.
constexpr CommandRow kaxCommands[] = {
    {L"Objective.GetNumber", &Command<&PrintNumber>},
    {L"Objective.GetText", &Command<&PrintText>},
    {L"Objective.PrintCurrentValue", &Command<&PrintValue>},
    {L"Objective.PrintTargetValue", &Command<&PrintTarget>},
    {L"Objective.IsPending", &Command<&PrintIsState<TOLVA_OBJECTIVE_STATE_PENDING>>},
    {L"Objective.IsReady", &Command<&PrintIsState<TOLVA_OBJECTIVE_STATE_READY>>},
    {L"Objective.IsComplete", &Command<&PrintIsState<TOLVA_OBJECTIVE_STATE_COMPLETE>>},
    {L"Objective.IsFailed", &Command<&PrintIsState<TOLVA_OBJECTIVE_STATE_FAILED>>},
    {L"Objective.IsSkipped", &Command<&PrintIsState<TOLVA_OBJECTIVE_STATE_SKIPPED>>},
};
} // namespace
} // namespace Tolva_Objective_Local

void Tolva_ClientEntity_Objective::AddConsoleCommands()
{
    // Menus read objectives through these: they carry restriction flags 4.
    Tolva_CommandConsole_Restrictions const xRestrictions(uTOLVA_CONSOLE_RESTRICT_CLASS4);
    for (Tolva_Objective_Local::CommandRow const& rxRow : Tolva_Objective_Local::kaxCommands)
        Tolva_CommandConsole::AddCmd(rxRow.wszName, rxRow.pfnCommand);
}

// Removes by name, using the same rows AddConsoleCommands added.
void Tolva_ClientEntity_Objective::RemoveConsoleCommands()
{
    for (Tolva_Objective_Local::CommandRow const& rxRow : Tolva_Objective_Local::kaxCommands)
        Tolva_CommandConsole::RemoveCmd(rxRow.wszName);
}
