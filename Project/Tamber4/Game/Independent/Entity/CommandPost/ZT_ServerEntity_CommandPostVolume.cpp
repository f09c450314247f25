/*
 * Runs the server half of a command post as a state machine driven by messages that the post sends
 * to itself. Each frame Update looks for a squad in the volume, asks for a start or an
 * interruption when the answer disagrees with the state, and moves the capture progress.
 * HandleMessage then changes the state, the effects, the container, the pickups and the
 * overlapping goal volumes. The capture counts are shared by all posts and go to the clients in
 * the update message. The pickup and volume lists are filled by PostLoadInitialise, so until then
 * the steps that use them reach nothing.
 */
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"

#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstddef>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_CommandPostVolume> ZT_ServerEntity_CommandPostVolume::s_xList(8);

namespace ZT_ServerEntity_CommandPostVolume_Local
{
namespace
{
typedef ZT_Message_CommandPost_ClientUpdate Update;
// Given to the message type before its fields are registered, so it has to match the number of
// registrations in RegisterFields.
constexpr unsigned int kuUpdateFields = 5;

// One pair of counts for all posts. Destroying a post does not take its captures back;
// UpdateStates clears them when the mode reports a stage or wave complete.
unsigned int s_uPostCapturesThisStage = 0;
unsigned int s_uPostCapturesThisWave = 0;

// The unnamed second parameter gives this the same signature as IsNextWave, so SendToPickups can
// take either.
bool IsFirstWave(unsigned int uWave, unsigned int) { return uWave == 1; }
// With wave 2 shown, pickups of wave 3 match. Wave 1 is excluded because activation shows it
// through IsFirstWave.
bool IsNextWave(unsigned int uWave, unsigned int uShown) { return uWave > 1 && uWave == uShown + 1; }
} // namespace
} // namespace ZT_ServerEntity_CommandPostVolume_Local

// ---------------------------------------------------------------------------
// Client update 168

bool ZT_Message_CommandPost_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_ServerEntity_CommandPostVolume_Local;
    if (usMsgID != Tolva_Entity_Server::kusMsgClientUpdate)
        return false;
    // A type that is already registered counts as success, so a repeated call makes no second one.
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, kuUpdateFields, sizeof(Update));
    if (!pxType)
        return false;
    constexpr Tolva_NetMsg_ThresholdType kAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    // The chain stops at the first field that fails, and EndRegistration runs either way. Progress
    // has 26 bits over 0 to 65535, a step of about 0.00098 and so just under the 0.001 threshold;
    // the state's 3 bits hold 0 to 7.
    bool const bOk =
        pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Update, fCaptureProgress), 32, 26, 0.0f,
                                       65535.0f, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.001f) &&
        pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(Update, iState), 32, 3, 1, kAny) &&
        pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(Update, ucCaptureAttempts), 8, 8, 1, kAny) &&
        pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, uCapturesThisStage), 32, 1, kAny, 0.0f) &&
        pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, uCapturesThisWave), 32, 1, kAny, 0.0f);
    pxType->EndRegistration();
    return bOk;
}

// ---------------------------------------------------------------------------
// Life

ZT_ServerEntity_CommandPostVolume::ZT_ServerEntity_CommandPostVolume(unsigned int uGuid) : ZT_ServerEntity_GoalVolume(kusClassID, uGuid)
{
    // The squad test and the capture countdown both live in Update, so the post has to take part
    // in updates.
    SetNeverUpdates(false);
    SetAlwaysUpdateClient(true);
    Tolva_Entity_ListMembership<ZT_ServerEntity_CommandPostVolume>::JoinTable(s_xList, this, "command post");
}

ZT_ServerEntity_CommandPostVolume::~ZT_ServerEntity_CommandPostVolume()
{
    // The static queries call through the entries of this table, so a post must leave it before it
    // is gone.
    Tolva_Entity_ListMembership<ZT_ServerEntity_CommandPostVolume>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_CommandPostVolume::Create(unsigned int uGuid)
{
    // Null when memory runs out. A post that is made has already joined s_xList in its
    // constructor.
    return new (std::nothrow) ZT_ServerEntity_CommandPostVolume(uGuid);
}

Tolva_Entity_Server* ZT_ServerEntity_CommandPostVolume::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerEntity_CommandPostVolume>(rxStream, uGuid);
}

unsigned int ZT_ServerEntity_CommandPostVolume::GetNumberOfCapturesThisStage()
{
    return ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisStage;
}

unsigned int ZT_ServerEntity_CommandPostVolume::GetNumberCapturesThisWave()
{
    return ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisWave;
}

bool ZT_ServerEntity_CommandPostVolume::AnyPostHolds(Tolva_Vector_3 const& rxPoint)
{
    bool bHeld = false;
    // ForEach visits each post; once one holds the point, the short circuit skips the remaining
    // containment tests.
    s_xList.ForEach([&](ZT_ServerEntity_CommandPostVolume* pxPost) { bHeld = bHeld || pxPost->Contains(rxPoint); });
    return bHeld;
}

bool ZT_ServerEntity_CommandPostVolume::IsUncapturedPostWithin(Tolva_Vector_3 const& rxPoint, float fDistance)
{
    bool bNear = false;
    s_xList.ForEach([&](ZT_ServerEntity_CommandPostVolume* pxPost) {
        Tolva_Vector_3 const xOffset = pxPost->GetShape().GetPosition() - rxPoint;
        // Squares are compared, so no root is needed, and the limit itself counts: an offset of
        // (3, 4, 0) gives 25, which is within a distance of 5.
        bNear = bNear || (pxPost->IsEntityActive() && pxPost->m_iState != kiCaptured &&
                          xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z <= fDistance * fDistance);
    });
    return bNear;
}

void ZT_ServerEntity_CommandPostVolume::Test_Reset()
{
    // The counts outlive the posts, so captures from one test would otherwise carry over into the
    // next.
    ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisStage = 0;
    ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisWave = 0;
}

void ZT_ServerEntity_CommandPostVolume::SetEffectGuid(unsigned int uIndex, unsigned int uGuid)
{
    // An index past the last slot is ignored, and the caller is not told.
    if (uIndex < kuNumEffects)
        m_auEffectGuids[uIndex] = uGuid;
}

void ZT_ServerEntity_CommandPostVolume::PostLoadInitialise()
{
    ShowOnly(kuEffectIdle);
    // Gathering has to come before hiding, because HideAllPickups sends only to the guids gathered
    // here.
    GatherPickups();
    HideAllPickups();
    GatherIntersectingGoalVolumes();
    ZT_ServerEntity_GoalVolume::PostLoadInitialise();
}

// ---------------------------------------------------------------------------
// Record

bool ZT_ServerEntity_CommandPostVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The goal volume's part lies first in the record, so the stream stands at the post's own
    // version number only after this call.
    if (!ZT_ServerEntity_GoalVolume::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Command post %u: record cut short before its version\n", GetGuid());
        return false;
    }
    // A version outside the known range still loads: the fields keep their values and nothing
    // after the version number is read.
    if (uVersion < 1 || uVersion > kuRecordVersion)
        return true;
    // The locals start from the present values, so a field that an older version lacks stays
    // unchanged. A version 3 record brings the effects and the stage but keeps the container guid;
    // a version 1 record brings none of them.
    unsigned int auEffects[kuNumEffects] = {m_auEffectGuids[0], m_auEffectGuids[1], m_auEffectGuids[2], m_auEffectGuids[3]};
    unsigned int uStage = m_uStageIndex, uContainer = m_uContainerGuid;
    bool bOk = true;
    for (unsigned int u = 0; bOk && uVersion >= 2 && u < kuNumEffects; ++u)
        bOk = xIn.Read(auEffects[u]);
    bOk = bOk && (uVersion < 3 || xIn.Read(uStage)) && (uVersion < 4 || xIn.Read(uContainer));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Command post %u: version %u record cut short; fields unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // The members are written only after all reads have succeeded, so a record cut short cannot
    // leave the post half changed.
    std::memcpy(m_auEffectGuids, auEffects, sizeof auEffects);
    m_uStageIndex = uStage;
    m_uContainerGuid = uContainer;
    return true;
}

void ZT_ServerEntity_CommandPostVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_ServerEntity_GoalVolume::WriteToChunkStream(rxStream);
    // The order has to match ReadFromChunkStream. A new field belongs at the end, with a higher
    // version and its own version test in the reader, or older records would be read past their
    // end.
    rxStream << kuRecordVersion;
    for (unsigned int uGuid : m_auEffectGuids)
        rxStream << uGuid;
    rxStream << m_uStageIndex << m_uContainerGuid;
}

void ZT_ServerEntity_CommandPostVolume::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_Vector_3 const& rxPosition = m_xShape.GetPosition();
    // The client reads this stream by position, without a version number, so both ends have to
    // change together.
    rxStream << m_fCaptureProgress << m_fLastUpdateTime << m_iState;
    for (unsigned int uGuid : m_auEffectGuids)
        rxStream << uGuid;
    rxStream << rxPosition.x << rxPosition.y << rxPosition.z;
}

// ---------------------------------------------------------------------------
// Client updates

void ZT_ServerEntity_CommandPostVolume::FillInUpdate(ZT_Message_CommandPost_ClientUpdate& rxOut) const
{
    // Starts from a fresh message, so nothing the caller had in rxOut survives. Both ways of
    // sending an update come through here and so carry the same fields.
    rxOut = ZT_Message_CommandPost_ClientUpdate();
    rxOut.fCaptureProgress = m_fCaptureProgress;
    rxOut.iState = m_iState;
    rxOut.ucCaptureAttempts = m_ucCaptureAttempts;
    rxOut.uCapturesThisStage = GetNumberOfCapturesThisStage();
    rxOut.uCapturesThisWave = GetNumberCapturesThisWave();
}

void ZT_ServerEntity_CommandPostVolume::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(ZT_Message_CommandPost_ClientUpdate), GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message without a data block cannot be filled or sent, so it has to be destroyed here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_Message_CommandPost_ClientUpdate xUpdate;
    FillInUpdate(xUpdate);
    std::memcpy(pxMessage->pData, &xUpdate, sizeof xUpdate);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerEntity_CommandPostVolume::CreateThreadedClientUpdateMessage()
{
    // Only sets the message aside. A failed creation stores null, which
    // FillThreadedClientUpdateMessage checks for.
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(kusMsgClientUpdate, sizeof(ZT_Message_CommandPost_ClientUpdate), GetClassID(), nullptr));
}

void ZT_ServerEntity_CommandPostVolume::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The size test keeps the copy below inside the data block. The values are read at this point,
    // so the update shows the post as it is now and not as it was when the message was created.
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(ZT_Message_CommandPost_ClientUpdate))
        return;
    ZT_Message_CommandPost_ClientUpdate xUpdate;
    FillInUpdate(xUpdate);
    std::memcpy(pxMessage->pData, &xUpdate, sizeof xUpdate);
}

// ---------------------------------------------------------------------------
// Messages

bool ZT_ServerEntity_CommandPostVolume::IsOwnDecision(Tolva_Message const& rxMessage) const
{
    // Both conditions are needed: the message has to come from this machine and name this post as
    // its source, which is how SendToSelf sends it.
    if (rxMessage.sFromMachine == Tolva_Message::kiThisMachine && rxMessage.uEntityGuid == GetGuid())
        return true;
    Tolva_CommandConsole::Printf("Command post %u: message 0x%X from entity %u, machine %d refused (only the post decides its captures)\n",
                                 GetGuid(), static_cast<unsigned>(rxMessage.usMsgID), rxMessage.uEntityGuid,
                                 static_cast<int>(rxMessage.sFromMachine));
    return false;
}

bool ZT_ServerEntity_CommandPostVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return ZT_ServerEntity_GoalVolume::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusMsgCaptureStarted:
    case kusMsgCaptured:
    case kusMsgCaptureInterrupted:
        // A refused message is still consumed, so neither the clients nor the goal volume gets it.
        if (!IsOwnDecision(*pxMessage))
            return true;
        ZT_CommandPost_Neighbours::Get().ForwardToClient(*pxMessage, GetGuid());
        if (pxMessage->usMsgID == kusMsgCaptureStarted)
            OnCaptureStarted();
        else if (pxMessage->usMsgID == kusMsgCaptured)
            OnCaptured();
        else
            OnCaptureInterrupted();
        return true;
    case kusMsgActivate:
        // Unlike the capture messages, activation and deactivation break out of the switch, so the
        // goal volume handles them after the post.
        OnActivate(*pxMessage);
        break;
    case kusMsgDeactivate:
        ZT_CommandPost_Neighbours::Get().ForwardToClient(*pxMessage, GetGuid());
        OnDeactivate();
        break;
    case kusMsgRequestData:
        RequestClientUpdate();
        return true;
    case kusMsgStageBegun:
        // Changes nothing on the server; the message is only passed on to the client half.
        ZT_CommandPost_Neighbours::Get().ForwardToClient(*pxMessage, GetGuid());
        return true;
    default:
        break;
    }
    return ZT_ServerEntity_GoalVolume::HandleMessage(pxMessage);
}

void ZT_ServerEntity_CommandPostVolume::OnCaptureStarted()
{
    ShowOnly(kuEffectBeingCaptured);
    m_iState = kiBeingCaptured;
    // The progress is not reset here. With a capture time of 10, a capture interrupted at 4 that
    // recovers to 7 goes on from 7 when it starts again.
    ++m_ucCaptureAttempts;
    ChangeContainerState(kuContainerCaptureStarted);
    RequestClientUpdate();
}

void ZT_ServerEntity_CommandPostVolume::OnCaptured()
{
    ShowOnly(kuEffectCaptured);
    SetPickupsNotToRespawn();
    m_iState = kiCaptured;
    // The countdown ends below zero, while the progress field of the update starts at 0.
    m_fCaptureProgress = 0.0f;
    ++ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisStage;
    ++ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisWave;
    ChangeContainerState(kuContainerCaptured);
    // The overlapping goal volumes are off while the post is available, and a capture turns them
    // on.
    EnableIntersectingVolumes();
    RequestClientUpdate();
}

void ZT_ServerEntity_CommandPostVolume::OnCaptureInterrupted()
{
    ShowOnly(kuEffectRecovering);
    // The progress stays where the capture stopped, and UpdateStates raises it from there.
    m_iState = kiRecovering;
    ChangeContainerState(kuContainerRecovering);
    RequestClientUpdate();
}

void ZT_ServerEntity_CommandPostVolume::OnActivate(Tolva_Message const& rxMessage)
{
    // A post of another stage ignores the activation: its state stays and the clients are not
    // told. The goal volume still gets the message.
    if (m_uStageIndex != ZT_CommandPost_Neighbours::Get().GetMode().uCurrentStage)
        return;
    ZT_CommandPost_Neighbours::Get().ForwardToClient(rxMessage, GetGuid());
    // Has to be tested before the state is overwritten below, or a captured post would show its
    // first wave pickups again.
    if (m_iState != kiCaptured)
        ShowOnActivePickups();
    m_iState = kiAvailable;
    ChangeContainerState(kuContainerNone);
    DisableIntersectingVolumes();
    RequestClientUpdate();
}

void ZT_ServerEntity_CommandPostVolume::OnDeactivate()
{
    // The old state decides what happens to the pickups, so it is read before it becomes disabled.
    // A post that is being captured or recovering takes neither branch and keeps its pickups and
    // container as they are.
    if (m_iState == kiCaptured)
        SetPickupsNotToRespawn();
    else if (m_iState == kiAvailable)
    {
        ChangeContainerState(kuContainerDisabledWhileAvailable);
        ShowLastWavePickups();
    }
    m_iState = kiDisabled;
    EnableIntersectingVolumes();
    RequestClientUpdate();
}

// ---------------------------------------------------------------------------
// Frame

void ZT_ServerEntity_CommandPostVolume::SendToSelf(unsigned short usMsgID) { ZT_CommandPost_Neighbours::Get().Send(usMsgID, GetGuid(), GetGuid()); }

void ZT_ServerEntity_CommandPostVolume::Update()
{
    bool const bInside = IsSquadInsideVolume();
    // Update only asks for the change; the state itself changes when HandleMessage gets the
    // message. Testing the state here stops the requests once that has happened.
    if (bInside && m_iState != kiBeingCaptured && m_iState != kiCaptured)
        SendToSelf(kusMsgCaptureStarted);
    else if (!bInside && m_iState == kiBeingCaptured)
        SendToSelf(kusMsgCaptureInterrupted);
    CutRecoveringEffect();
    UpdateStates();
}

void ZT_ServerEntity_CommandPostVolume::CutRecoveringEffect()
{
    // The recovering time is counted over the post's whole life.
    bool bActive = false;
    // A missing or inactive effect adds no time. Past the limit only the effects change; the post
    // stays in its recovering state.
    if (!ZT_CommandPost_Neighbours::Get().IsEffectActive(m_auEffectGuids[kuEffectRecovering], bActive) || !bActive)
        return;
    m_fRecoveringTime += ZT_CommandPost_Neighbours::Get().GetFrameTime();
    if (m_fRecoveringTime > kfRecoveringEffectLimit)
        ShowOnly(kuEffectIdle);
}

void ZT_ServerEntity_CommandPostVolume::UpdateStates()
{
    ZT_CommandPost_Neighbours const& rxWorld = ZT_CommandPost_Neighbours::Get();
    ZT_CommandPost_Neighbours::Mode const xMode = rxWorld.GetMode();
    float const fNow = rxWorld.GetServerTime();
    // Solo survival counts frame time, other modes the server clock since the last update: from
    // 20.0 to 20.5 is a step of 0.5.
    float const fElapsed = xMode.bSoloSurvival ? rxWorld.GetFrameTime() : fNow - m_fLastUpdateTime;
    if (m_iState == kiBeingCaptured)
    {
        m_fCaptureProgress -= fElapsed;
        // Strictly below zero: from 10 in steps of 0.5, the progress stands at 0 after 20 updates
        // and the capture is asked for at the 21st.
        if (m_fCaptureProgress < 0.0f)
            SendToSelf(kusMsgCaptured);
    }
    else if (m_iState == kiRecovering)
    {
        // The progress may overshoot for one update: with a capture time of 10, 9.8 and a step of
        // 0.5 give 10.3, and the next update cuts it to 10 and makes the post available.
        if (m_fCaptureProgress < xMode.fCaptureTime)
            m_fCaptureProgress += fElapsed;
        else
        {
            m_fCaptureProgress = xMode.fCaptureTime;
            m_iState = kiAvailable;
            RequestClientUpdate();
        }
    }
    else if (m_iState == kiAvailable)
        m_fCaptureProgress = xMode.fCaptureTime;
    // Written in every state. Otherwise the first step of a capture would contain all the time the
    // post had stood idle.
    m_fLastUpdateTime = fNow;
    if (xMode.bStageComplete)
        ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisStage = 0;
    else if (xMode.bWaveComplete)
        ZT_ServerEntity_CommandPostVolume_Local::s_uPostCapturesThisWave = 0;
}

bool ZT_ServerEntity_CommandPostVolume::IsSquadInsideVolume()
{
    // Without a volume group there is nothing to test against, so the answer rests on the squad
    // remembered last.
    Tolva_VolumeGroup const* const pxGroup = m_xShape.GetVolumeGroup();
    if (!pxGroup)
        return m_uSquadInsideGuid != kuNone;
    Tolva_Bounding_Box xBox;
    pxGroup->GetEncompassingAABB(xBox);
    std::vector<ZT_CommandPost_Neighbours::Actor> xActors;
    ZT_CommandPost_Neighbours::Get().CollectActors(xBox, xActors);
    unsigned int uCandidate = kuNone;
    bool bAssigned = false;
    for (ZT_CommandPost_Neighbours::Actor const& rxActor : xActors)
    {
        if (rxActor.fHealth <= 0.0f || rxActor.iStance == kiStanceIncapacitated || !pxGroup->Contains(rxActor.xPosition))
            continue;
        // Dropping kuNone here also means that a post without an assigned squad can never find a
        // match below.
        if (rxActor.uSquadGuid == kuNone || !ZT_CommandPost_Neighbours::Get().SquadExists(rxActor.uSquadGuid))
            continue;
        uCandidate = rxActor.uSquadGuid;
        // The assigned squad wins over others and ends the search. With squad 12 assigned and
        // actors of squads 7 and 12 inside, 7 is only a candidate until 12 is met. Without a
        // match, the last squad found stays.
        if (uCandidate == m_uAssignedSquadGuid)
        {
            bAssigned = true;
            break;
        }
    }
    // Holds only a squad that is not the assigned one. It is therefore kuNone while the assigned
    // squad is inside, although the method answers true.
    m_uSquadInsideGuid = bAssigned ? kuNone : uCandidate;
    return bAssigned || m_uSquadInsideGuid != kuNone;
}

bool ZT_ServerEntity_CommandPostVolume::AreAllSquadMembersDead(unsigned int uSquadGuid) const
{
    return ZT_CommandPost_Neighbours::Get().AreAllSquadMembersDead(uSquadGuid);
}

// ---------------------------------------------------------------------------
// Effects and container

void ZT_ServerEntity_CommandPostVolume::SendPFXActivateMessage(unsigned int uGuid)
{
    // An effect slot may be empty; kuNone marks that and nothing is sent.
    if (uGuid != kuNone)
        ZT_CommandPost_Neighbours::Get().Send(kusMsgActivate, uGuid, GetGuid());
}

void ZT_ServerEntity_CommandPostVolume::SendPFXDeactivateMessage(unsigned int uGuid)
{
    if (uGuid != kuNone)
        ZT_CommandPost_Neighbours::Get().Send(kusMsgDeactivate, uGuid, GetGuid());
}

void ZT_ServerEntity_CommandPostVolume::SetAllPFXInactive()
{
    for (unsigned int uGuid : m_auEffectGuids)
        SendPFXDeactivateMessage(uGuid);
}

void ZT_ServerEntity_CommandPostVolume::ShowOnly(unsigned int uEffect)
{
    // Everything goes off first, the wanted effect included, so the activation has to come last.
    // uEffect is used as an index without a check and must be below kuNumEffects.
    SetAllPFXInactive();
    SendPFXActivateMessage(m_auEffectGuids[uEffect]);
}

void ZT_ServerEntity_CommandPostVolume::ChangeContainerState(unsigned int uHash)
{
    if (m_uContainerGuid == kuNone || uHash == m_uContainerState)
        return;
    // The new state is remembered only if the container took it, so a failed change is tried again
    // at the next request instead of being skipped as already done.
    if (ZT_CommandPost_Neighbours::Get().ChangeContainerState(m_uContainerGuid, uHash))
        m_uContainerState = uHash;
}

// ---------------------------------------------------------------------------
// Pickups and neighbouring volumes

void ZT_ServerEntity_CommandPostVolume::ActivatePickupsForNextWave()
{
    if (m_iState == kiCaptured)
        return;
    // With the counter at 1 this shows the pickups of wave 2 and then moves to 2. At 0 nothing is
    // shown, but the counter still advances. A captured post does not get here, so its counter
    // stands still.
    ShowPickups(m_uNextPickupWave);
    ++m_uNextPickupWave;
}

void ZT_ServerEntity_CommandPostVolume::GatherPickups()
{
    m_xPickupGuids.clear();
    std::vector<ZT_CommandPost_Neighbours::Pickup> xPickups;
    ZT_CommandPost_Neighbours::Get().CollectPickups(xPickups);
    // Wave 0 marks a pickup that belongs to no wave. Guids are kept, not pointers, because a
    // pickup may be gone by the time it is needed.
    for (ZT_CommandPost_Neighbours::Pickup const& rxPickup : xPickups)
        if (rxPickup.uWave != 0 && Contains(rxPickup.xPosition))
            m_xPickupGuids.push_back(rxPickup.uGuid);
}

void ZT_ServerEntity_CommandPostVolume::SendToPickups(unsigned short usMsgID, bool (*pfnWanted)(unsigned int, unsigned int), unsigned int uArg)
{
    ZT_CommandPost_Neighbours& rxWorld = ZT_CommandPost_Neighbours::Get();
    for (unsigned int uGuid : m_xPickupGuids)
    {
        ZT_CommandPost_Neighbours::Pickup xPickup;
        // A pickup that no longer exists is skipped. Without a filter each one found gets the
        // message; with one, its wave and uArg decide.
        if (rxWorld.FindPickup(uGuid, xPickup) && (!pfnWanted || pfnWanted(xPickup.uWave, uArg)))
            rxWorld.Send(usMsgID, uGuid, GetGuid());
    }
}

void ZT_ServerEntity_CommandPostVolume::HideAllPickups() { SendToPickups(kusMsgHidePickup, nullptr, 0); }

void ZT_ServerEntity_CommandPostVolume::ShowOnActivePickups()
{
    SendToPickups(kusMsgShowPickup, &ZT_ServerEntity_CommandPostVolume_Local::IsFirstWave, 0);
}

void ZT_ServerEntity_CommandPostVolume::ShowPickups(unsigned int uWave)
{
    // Wave 0 means that nothing has been shown yet; the first wave is left to ShowOnActivePickups.
    if (uWave != 0)
        SendToPickups(kusMsgShowPickup, &ZT_ServerEntity_CommandPostVolume_Local::IsNextWave, uWave);
}

void ZT_ServerEntity_CommandPostVolume::ShowLastWavePickups()
{
    ZT_CommandPost_Neighbours& rxWorld = ZT_CommandPost_Neighbours::Get();
    for (unsigned int uGuid : m_xPickupGuids)
    {
        ZT_CommandPost_Neighbours::Pickup xPickup;
        if (!rxWorld.FindPickup(uGuid, xPickup))
            continue;
        // Respawning is stopped for pickups of each wave, while only those of the last wave are
        // shown.
        if (xPickup.iRespawnCount > 0)
            rxWorld.SetPickupRespawnCount(uGuid, 0);
        if (xPickup.uWave == kuLastWave)
            rxWorld.Send(kusMsgShowPickup, uGuid, GetGuid());
    }
}

void ZT_ServerEntity_CommandPostVolume::SetPickupsNotToRespawn()
{
    ZT_CommandPost_Neighbours& rxWorld = ZT_CommandPost_Neighbours::Get();
    for (unsigned int uGuid : m_xPickupGuids)
    {
        ZT_CommandPost_Neighbours::Pickup xPickup;
        // Inactive pickups keep their respawn count.
        if (rxWorld.FindPickup(uGuid, xPickup) && xPickup.bActive)
            rxWorld.SetPickupRespawnCount(uGuid, 0);
    }
}

void ZT_ServerEntity_CommandPostVolume::GatherIntersectingGoalVolumes()
{
    m_xIntersectingVolumeGuids.clear();
    Tolva_Vector_3 const& rxOwn = m_xShape.GetPosition();
    // The callback returns false for each volume so that FindFirst goes through the whole list
    // instead of stopping at a match.
    GetClassList().FindFirst([&](ZT_ServerEntity_GoalVolume const& rxOther) {
        // Volumes count as intersecting when one contains the other's position. Two that overlap
        // only at their edges are not listed.
        if (&rxOther != this && (rxOther.Contains(rxOwn) || Contains(rxOther.GetShape().GetPosition())))
            m_xIntersectingVolumeGuids.push_back(rxOther.GetGuid());
        return false;
    });
}

void ZT_ServerEntity_CommandPostVolume::EnableIntersectingVolumes()
{
    // The post names itself as source but keeps only guids, so volumes are reached by message and
    // never through a stored pointer.
    for (unsigned int uGuid : m_xIntersectingVolumeGuids)
        ZT_CommandPost_Neighbours::Get().Send(kusMsgActivate, uGuid, GetGuid());
}

void ZT_ServerEntity_CommandPostVolume::DisableIntersectingVolumes()
{
    // The counterpart of EnableIntersectingVolumes, used on activation; it reaches the same
    // volumes because both walk the same list.
    for (unsigned int uGuid : m_xIntersectingVolumeGuids)
        ZT_CommandPost_Neighbours::Get().Send(kusMsgDeactivate, uGuid, GetGuid());
}
