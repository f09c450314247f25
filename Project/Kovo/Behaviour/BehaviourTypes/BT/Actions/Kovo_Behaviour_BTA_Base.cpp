/*
 * Runs the simple leaf actions of a behaviour tree and holds the record and message helpers they
 * share. An action normally starts in Activate: the base has to accept first, then the params
 * record is fetched and its meta values are resolved, and the result goes to the brain as a call
 * or a message. What lasts longer than that call is polled from ThreadedUpdate or PerFrameUpdate,
 * which set the finished flag. Saving and restoring nest the records, a version word outside and
 * the base record inside, so readers and writers must keep the same order. A table at the top maps
 * type numbers to sizes and constructors for code that builds actions in memory it supplies.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_FollowActor.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Look.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_PlayMove.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_UseNodes.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <new>

namespace Kovo_Behaviour_BTA_Base_Local
{
namespace
{
// Message numbers and payloads belong together: take-link carries a link guid, leave-node carries
// nothing, and exit carries one byte that is 0 or 1.
constexpr unsigned short kusTakeLink = 99;
constexpr unsigned short kusLeaveNode = 100;
constexpr unsigned short kusExitGamescene = 101;
// Pushed on the owner by play animation and popped again in StopAndRelease; each push needs
// exactly one pop.
constexpr int kiExternallyControlled = 3;

// One row per action kind: its type, size and placement maker.
struct Kind
{
    unsigned int m_uType;
    unsigned int m_uSize;
    Kovo_Behaviour* (*m_pfnCreate)(Kovo_Brain& rxBrain, void* pMemory);
};

// Builds a T in the caller's memory, which must hold at least sizeof(T) bytes at T's alignment.
// Nothing is allocated here, so the memory stays the caller's to release after the destructor has
// run.
template <class T>
Kovo_Behaviour* Make(Kovo_Brain& rxBrain, void* pMemory)
{
    return new (pMemory) T(rxBrain);
}

// Takes number, size and maker from the same T, so a row cannot mix two classes. T must be a
// complete type here, which is why the headers of the look, movement, follow, move and use-node
// actions are included.
template <class T>
constexpr Kind Row()
{
    return Kind{T::kuTypeID, static_cast<unsigned int>(sizeof(T)), &Make<T>};
}

// An action is known to IsActionType, GetSize and CreateHere only through its row. The number
// comes from T::kuTypeID, so a class that does not define or inherit one of its own would be
// entered under the base's 100.
constexpr Kind kaxKinds[] = {
    Row<Kovo_Behaviour_BTA_Idle>(),          Row<Kovo_Behaviour_BTA_Dbg_Breakpoint>(),
    Row<Kovo_Behaviour_BTA_Dbg_OutputToActor>(), Row<Kovo_Behaviour_BTA_Dbg_OutputToLog>(),
    Row<Kovo_Behaviour_BTA_ExitGamescene>(), Row<Kovo_Behaviour_BTA_LeaveGS2Node>(),
    Row<Kovo_Behaviour_BTA_PlayAnim>(),      Row<Kovo_Behaviour_BTA_PlayDialogue>(),
    Row<Kovo_Behaviour_BTA_PlaySoundEvent>(), Row<Kovo_Behaviour_BTA_SetVariable>(),
    Row<Kovo_Behaviour_BTA_ExprSetVariable>(), Row<Kovo_Behaviour_BTA_TeleportTo>(),
    Row<Kovo_Behaviour_BTA_LookAt>(),        Row<Kovo_Behaviour_BTA_TurnTo>(),
    Row<Kovo_Behaviour_BTA_UseCoverpoint>(), Row<Kovo_Behaviour_BTA_UseGS2>(),
    Row<Kovo_Behaviour_BTA_UseGuardZone>(),  Row<Kovo_Behaviour_BTA_MoveTo>(),
    Row<Kovo_Behaviour_BTA_MoveAwayFrom>(),  Row<Kovo_Behaviour_BTA_Wander>(),
    Row<Kovo_Behaviour_BTA_FollowActor>(),   Row<Kovo_Behaviour_BTA_PlayMove>(),
};

// Linear search where the first match wins, so type numbers must stay unique. An unknown number
// gives null, which the three public functions turn into false, 0 or null.
Kind const* FindKind(unsigned int uType)
{
    for (Kind const& rxKind : kaxKinds)
        if (rxKind.m_uType == uType)
            return &rxKind;
    return nullptr;
}
} // namespace
} // namespace Kovo_Behaviour_BTA_Base_Local

// ---------------------------------------------------------------------------
// The base.

bool Kovo_Behaviour_BTA_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader's scope closes before the base reads from the same stream, so no reader stays
        // open across bytes it did not read itself.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // A version above 0 counts as success with nothing read after the word; only version 0 goes on
    // to the tree-node record.
    return uVersion > 0 || Kovo_Behaviour_BT_Base::ReadFromChunkStream(rxStream);
}

void Kovo_Behaviour_BTA_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The u suffix matters: it makes the word an unsigned int, the type the reader takes back.
    rxStream << 0u;
    Kovo_Behaviour_BT_Base::WriteToChunkStream(rxStream);
}

// Sorts a record into three cases. With uNewest 4, a word of 5 gives READ_SKIP and the caller
// reports success without touching its fields; a word of 2 reads the base and gives READ_ON; a
// stream that ends early gives READ_CUT, which callers return as false.
Kovo_Behaviour_BTA_Base::ReadStart Kovo_Behaviour_BTA_Base::StartActionRecord(Tolva_Chunk_Stream& rxStream,
                                                                              unsigned int uNewest, unsigned int& ruVersion)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(ruVersion))
            return READ_CUT;
    }
    if (ruVersion > uNewest)
        return READ_SKIP;
    // The qualified name switches off virtual dispatch. A plain call would land in the derived
    // override that called this helper and recurse without end.
    return Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream) ? READ_ON : READ_CUT;
}

// Unlike StartActionRecord this makes no judgement on the version, so the caller must compare
// ruVersion itself before it reads fields.
bool Kovo_Behaviour_BTA_Base::ReadVersionAndBase(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(ruVersion))
            return false;
    }
    return Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

void Kovo_Behaviour_BTA_Base::WriteActionRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion) const
{
    rxStream << uVersion;
    // Qualified for the same reason as in reading: derived writers call this helper from their own
    // override.
    Kovo_Behaviour_BTA_Base::WriteToChunkStream(rxStream);
}

// Idle shows the cases with uNewest 1 and uDroppedBytes 8: version 1 ends after the base, version
// 0 skips 8 more bytes, and version 2 succeeds straight after its word. With uNewest 0 no older
// version exists, so the skip is never reached.
bool Kovo_Behaviour_BTA_Base::ReadRecordWithoutFields(Tolva_Chunk_Stream& rxStream, unsigned int uNewest,
                                                      unsigned int uDroppedBytes)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, uNewest, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    return uVersion == uNewest || xIn.Skip(uDroppedBytes);
}

// The message is created, handled and destroyed before this returns, so the handler runs inside
// the caller's Activate. True means that the message was made and handed over, not that the brain
// acted on it.
bool Kovo_Behaviour_BTA_Base::SendToBrain(unsigned short usMsgID, void const* pPayload, unsigned int uSize)
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, pPayload);
    if (!pxMessage)
        return false;
    GetBrain().DoHandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    return true;
}

// ---------------------------------------------------------------------------
// Gamescene exits.

bool Kovo_Behaviour_BTA_ExitGamescene::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_ExitGamescene>();
    if (!pxRecord)
        return false;
    // The flag is narrowed to a byte of exactly 0 or 1, so the payload size of 1 does not depend
    // on how the record stores it.
    unsigned char const ucKeepMomentum = pxRecord->m_bKeepMomentum ? 1 : 0;
    return SendToBrain(Kovo_Behaviour_BTA_Base_Local::kusExitGamescene, &ucKeepMomentum, 1);
}

bool Kovo_Behaviour_BTA_LeaveGS2Node::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_LeaveGS2Node>();
    if (!pxRecord)
        return false;
    // Starts true because naming no link is not a failure; only a link message that could not be
    // made turns it false.
    bool bAllMade = true;
    Tolva_GuidAndUserData xLink;
    // A link that does not resolve and one that resolves to the empty guid are treated alike: the
    // node is left without a preference.
    if (Resolve(pxRecord->m_xLinkToTake, xLink) && xLink.m_uGuid != TOLVA_GUID_NONE)
    {
        Kovo_Msg_GS2_Take_Link const xPayload{xLink.m_uGuid};
        // Sent before the leave request, so the brain has already handled the preferred link when
        // message 100 arrives. If this one fails and the leave succeeds, Activate still returns
        // false.
        bAllMade = SendToBrain(Kovo_Behaviour_BTA_Base_Local::kusTakeLink, &xPayload, sizeof xPayload);
    }
    // The leave request goes even when the preferred link could not.
    bool const bLeaveMade = SendToBrain(Kovo_Behaviour_BTA_Base_Local::kusLeaveNode, nullptr, 0);
    return bAllMade && bLeaveMade;
}

// ---------------------------------------------------------------------------
// Teleport.

bool Kovo_Behaviour_BTA_TeleportTo::GetTeleportToPosition(Tolva_Vector_3& rxPosition) const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TeleportTo>();
    return pxRecord && Resolve(pxRecord->m_xPosition, rxPosition);
}

// Tries the owner first, unless the record asks for its own orientation. An owner that is not
// found as a physical object falls through to the record's quaternion, so the flag being off does
// not rule the quaternion out.
bool Kovo_Behaviour_BTA_TeleportTo::GetTeleportToOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TeleportTo>();
    if (!pxRecord)
        return false;
    if (!pxRecord->m_bUseGivenOrientation)
    {
        if (Tolva_ServerEntity_PhysicalObject const* pxOwner =
                Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(GetBrain().GetOwnerGuid(), true))
        {
            rxOrientation = pxOwner->GetOrientation();
            return true;
        }
    }
    Tolva_Quat xQ;
    if (!Resolve(pxRecord->m_xOrientation, xQ))
        return false;
    float const x = xQ.x, y = xQ.y, z = xQ.z, w = xQ.w;
    // Standard quaternion to matrix formula, which assumes unit length. For x = y = 0 and z = w =
    // 0.7071 the arguments come out as 0, -1, 0, then 1, 0, 0, then 0, 0, 1: a quarter turn about
    // z.
    rxOrientation = Tolva_Matrix_3x3(1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * w, 2 * x * z + 2 * y * w,
                                     2 * x * y + 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * w,
                                     2 * x * z - 2 * y * w, 2 * y * z + 2 * x * w, 1 - 2 * x * x - 2 * y * y);
    return true;
}

void Kovo_Behaviour_BTA_TeleportTo::Teleport(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    GetBrain().TeleportTo(rxPosition, rxOrientation, true);
}

bool Kovo_Behaviour_BTA_TeleportTo::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // A half of the pose that is not given keeps the owner's own, so a
    // missing value never throws the owner to the origin or lays it flat.
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Both halves are tried before anything moves, and the two results are kept because they
    // decide the fallbacks below as well as the return value.
    bool const bPosition = GetTeleportToPosition(xPosition);
    bool const bOrientation = GetTeleportToOrientation(xOrientation);
    if (!bPosition)
        GetBrain().GetPosition(xPosition, 0);
    if (!bOrientation)
        GetBrain().GetOrientation(xOrientation);
    Teleport(xPosition, xOrientation);
    SetFinished(true);
    // The teleport has happened and the node is finished by now; false only reports that at least
    // one half came from the fallback.
    return bPosition && bOrientation;
}

// ---------------------------------------------------------------------------
// Debug actions.

bool Kovo_Behaviour_BTA_Dbg_Breakpoint::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    SetFinished(true);
    return true;
}

void Kovo_Behaviour_BTA_Dbg_Breakpoint::PerFrameUpdate(float)
{
    SetFinished(true);
}

bool Kovo_Behaviour_BTA_Dbg_OutputToActor::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // The timer is 0 unless a restored record brought one, so a fresh node finishes here. A
    // restored 0.05 also ends at once, while 2.0 leaves the ending to PerFrameUpdate.
    if (std::fabs(m_fTimer) < 0.1f)
        SetFinished(true);
    return true;
}

void Kovo_Behaviour_BTA_Dbg_OutputToActor::PerFrameUpdate(float fTimeStep)
{
    // Without a running timer there is nothing to count. From 0.5 with steps of 0.2 the timer goes
    // to 0.3, 0.1 and then -0.1, and the third update finishes the node.
    if (m_fTimer <= 0.0f)
        return;
    m_fTimer -= fTimeStep;
    if (m_fTimer <= 0.0f)
        SetFinished(true);
}

bool Kovo_Behaviour_BTA_Dbg_OutputToActor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 1, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    // Version 0 saved no timer, so the member keeps the value it has.
    return uVersion == 0 || xIn.Read(m_fTimer);
}

void Kovo_Behaviour_BTA_Dbg_OutputToActor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, 1);
    rxStream << m_fTimer;
}

void Kovo_Behaviour_BTA_Dbg_OutputToLog::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTA_Base::HandleParams(pxParams);
    // The text is kept in the node because it is part of the runtime record. Params of another
    // type leave the present text alone.
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_Dbg_OutputToLog>())
        m_xText = pxRecord->m_xText;
}

bool Kovo_Behaviour_BTA_Dbg_OutputToLog::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    SetFinished(true);
    return true;
}

bool Kovo_Behaviour_BTA_Dbg_OutputToLog::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadString(m_xText);
}

void Kovo_Behaviour_BTA_Dbg_OutputToLog::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, 0);
    rxStream.WriteString(m_xText);
}

// ---------------------------------------------------------------------------
// Play animation.

void Kovo_Behaviour_BTA_PlayAnim::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTA_Base::HandleParams(pxParams);
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_PlayAnim>())
    {
        // Both values are held in the node, so polling and saving work from the members without
        // going back to the params.
        m_uTemplateHash = pxRecord->m_uTemplateHash;
        m_bWaitForCompletion = pxRecord->m_bWaitForCompletion;
    }
}

bool Kovo_Behaviour_BTA_PlayAnim::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // Cleared on each activation; a leftover true would let the first poll take a template that
    // has not begun yet for one that has ended.
    m_bStarted = false;
    Kovo_Brain& rxBrain = GetBrain();
    // The type is pushed before the template starts, and the flag set next records that a pop is
    // owed.
    rxBrain.PushOwnerPhysicsObjectType(Kovo_Behaviour_BTA_Base_Local::kiExternallyControlled);
    m_bHoldsPhysicsType = true;
    float const fUnset = Kovo_Brain::kfUnsetPosition;
    // All three axes carry the brain's unset marker in place of a real position.
    rxBrain.PlayAnimTemplate(m_uTemplateHash, true, Tolva_Vector_3(fUnset, fUnset, fUnset), Tolva_Matrix_3x3());
    if (!m_bWaitForCompletion)
        SetFinished(true);
    return true;
}

// The tests run from left to right: a null handler ends them first, and the current data is looked
// at only while something plays. Another template playing gives false.
bool Kovo_Behaviour_BTA_PlayAnim::IsHandlerPlayingThisTemplate() const
{
    Kovo_GS2_AnimTemplateData_Handler const* pxHandler = GetBrain().GetAnimTemplateHander();
    return pxHandler && pxHandler->IsPlayingAnimTemplate() && pxHandler->GetCurrentData().m_uTemplateID == m_uTemplateHash;
}

// Ends in one of two ways: the brain reports the template finished, or the handler was seen
// playing it and no longer is. Polls of not playing, playing, playing, not playing finish on the
// fourth; without m_bStarted the first would already do so.
void Kovo_Behaviour_BTA_PlayAnim::ThreadedUpdate(float)
{
    if (GetBrain().AnimTemplateIsFinished(m_uTemplateHash))
    {
        SetFinished(true);
        return;
    }
    bool const bPlaying = IsHandlerPlayingThisTemplate();
    if (!m_bStarted)
        m_bStarted = bPlaying; // a template that has not started yet is waited for
    else if (!bPlaying)
        SetFinished(true);
}

// May be called twice in a row. After a pause, Deactivate stops the template again, but the
// cleared flag keeps it from popping a second time.
void Kovo_Behaviour_BTA_PlayAnim::StopAndRelease()
{
    GetBrain().StopCurrentAnimTemplate();
    if (m_bHoldsPhysicsType)
        GetBrain().PopOwnerPhysicsObjectType();
    m_bHoldsPhysicsType = false;
}

void Kovo_Behaviour_BTA_PlayAnim::Deactivate()
{
    StopAndRelease();
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void Kovo_Behaviour_BTA_PlayAnim::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    // An inactive node has nothing to stop, and must not be marked failed by a pause of the tree.
    if (!IsActive())
        return;
    StopAndRelease();
    Finish(true);
}

void Kovo_Behaviour_BTA_PlayAnim::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    // Pushes only when the node is active and holds nothing, so push and pop stay paired however
    // often pause and unpause alternate.
    if (IsActive() && !m_bHoldsPhysicsType)
    {
        GetBrain().PushOwnerPhysicsObjectType(Kovo_Behaviour_BTA_Base_Local::kiExternallyControlled);
        m_bHoldsPhysicsType = true;
    }
}

bool Kovo_Behaviour_BTA_PlayAnim::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_uTemplateHash))
        return false;
    // Version 0 held only the hash, so both flags keep their current values. Restoring m_bStarted
    // lets a node that was under way treat a template that no longer plays as done.
    return uVersion == 0 || (xIn.ReadBool(m_bWaitForCompletion) && xIn.ReadBool(m_bStarted));
}

void Kovo_Behaviour_BTA_PlayAnim::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_uTemplateHash << m_bWaitForCompletion << m_bStarted;
}

// ---------------------------------------------------------------------------
// Dialogue and sound events.

bool Kovo_Behaviour_BTA_PlayDialogue::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_PlayDialogue>();
    if (!pxRecord)
        return false;
    Tolva_Hash_ID_Wrapper xEvent;
    if (!Resolve(pxRecord->m_xEvent, xEvent))
    {
        // An event that cannot be resolved ends the node as failed, so the tree does not wait for
        // a dialogue that never began.
        Finish(true);
        return false;
    }
    m_uEventHash = xEvent.m_uHash;
    GetBrain().PlayDialogueEvent(m_uEventHash);
    // Only the lowest bit asks for waiting: 3 waits, 2 does not.
    if ((pxRecord->m_uWaitForCompletion & 1u) == 0)
        SetFinished(true);
    return true;
}

void Kovo_Behaviour_BTA_PlayDialogue::ThreadedUpdate(float)
{
    // Hash 0 means that no event was started, so there is nothing to wait for and the brain is not
    // asked.
    SetFinished(m_uEventHash == 0 || !GetBrain().IsPlayingDialogueEvent(m_uEventHash));
}

bool Kovo_Behaviour_BTA_PlayDialogue::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 1, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 1)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xDropped;
    // Version 0 stored the event's meta value and a 4-byte word. The value has to be parsed to
    // find its end, although the result is thrown away.
    return xDropped.ReadFromRecord(xIn) && xIn.Skip(4);
}

bool Kovo_Behaviour_BTA_PlaySoundEvent::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_PlaySoundEvent>();
    Tolva_Hash_ID_Wrapper xEvent;
    if (!pxRecord || !Resolve(pxRecord->m_xEvent, xEvent))
        return false;
    m_uEventHash = xEvent.m_uHash;
    GetBrain().PlaySoundEvent(m_uEventHash);
    // Assigned both ways: a record that asks to wait also clears the finished flag.
    SetFinished(!pxRecord->m_bWaitForCompletion);
    return true;
}

void Kovo_Behaviour_BTA_PlaySoundEvent::ThreadedUpdate(float)
{
    SetFinished(m_uEventHash == 0 || !GetBrain().IsPlayingSoundEvent(m_uEventHash));
}

// ---------------------------------------------------------------------------
// Variables.

bool Kovo_Behaviour_BTA_SetVariable::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // Set before anything can fail, so every return below leaves a finished node. The write takes
    // effect within this one call.
    SetFinished(true);
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_SetVariable>();
    if (!pxRecord)
        return false;
    Tolva_Any_Type xValue;
    // The source is resolved first, and a failure there skips the write, so the target keeps its
    // old value.
    if (!pxRecord->m_xSource.ResolveToValue(*this, xValue, Tolva_Any_Type()) ||
        !pxRecord->m_xTarget.SetValue(*this, xValue, Tolva_Any_Type()))
    {
        SetFailed(true);
        return false;
    }
    return true;
}

// Older versions held fields that now come from the params, so they are only read past. Version 3
// has two meta values; versions 1 and 2 start with 16 bytes, followed by a variant in version 1 or
// one meta value in version 2. Versions 0 and 4 have nothing after the base.
bool Kovo_Behaviour_BTA_SetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 4, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 0 || uVersion == 4)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xDropped;
    if (uVersion == 3)
        return xDropped.ReadFromRecord(xIn) && xDropped.ReadFromRecord(xIn);
    if (!xIn.Skip(16)) // two blackboard references
        return false;
    if (uVersion == 2)
        return xDropped.ReadFromRecord(xIn);
    Tolva_Any_Type xValue;
    return xValue.ReadFromRecord(xIn);
}

bool Kovo_Behaviour_BTA_ExprSetVariable::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    SetFinished(true);
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_ExprSetVariable>();
    if (!pxRecord)
        return false;
    // The fetcher is made from this node, so the expression's variables are looked up from the
    // node's place in the tree.
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(this));
    Tolva_Any_Expression::Context const xContext(GetBrain().GetOwnerGuid(), xFetcher, 0, 0);
    // The expression does its work by assigning; only its success counts.
    Tolva_Any_Type xResult;
    bool const bEvaluated = pxRecord->m_xExpression.Evaluate(xResult, xContext);
    // Assigned both ways, so a successful run clears a failure left by an earlier one.
    SetFailed(!bEvaluated);
    return bEvaluated;
}

bool Kovo_Behaviour_BTA_ExprSetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 1, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 1)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Any_Expression xDropped;
    // Parsed only to move past the old expression; the one that is evaluated comes from the
    // params.
    return xDropped.ReadFromRecord(xIn);
}

// ---------------------------------------------------------------------------
// The framework's action kinds.

namespace Kovo_Behaviour_BTA_Actions
{

bool IsActionType(unsigned int uType)
{
    return Kovo_Behaviour_BTA_Base_Local::FindKind(uType) != nullptr;
}

// Gives the bytes CreateHere needs for the same uType. 0 marks an unknown type, so test for it
// before allocating.
unsigned int GetSize(unsigned int uType)
{
    Kovo_Behaviour_BTA_Base_Local::Kind const* pxKind = Kovo_Behaviour_BTA_Base_Local::FindKind(uType);
    return pxKind ? pxKind->m_uSize : 0u;
}

// For an unknown type this returns null and leaves pMemory untouched, so the caller still has to
// release it.
Kovo_Behaviour* CreateHere(unsigned int uType, Kovo_Brain& rxBrain, void* pMemory)
{
    Kovo_Behaviour_BTA_Base_Local::Kind const* pxKind = Kovo_Behaviour_BTA_Base_Local::FindKind(uType);
    return pxKind ? pxKind->m_pfnCreate(rxBrain, pMemory) : nullptr;
}
} // namespace Kovo_Behaviour_BTA_Actions
