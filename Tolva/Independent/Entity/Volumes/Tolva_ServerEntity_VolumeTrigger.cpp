/*
 * Evaluates the trigger condition ahead of time in ThreadedUpdate, and ShouldTrigger hands that
 * result to the main update or evaluates afresh when it was discarded. Firing sets the latch and
 * stores the occupier and an untrigger deadline; untriggering clears the latch and occupier and
 * may deactivate the entity. A volume with a parent is moved before the base update runs. The
 * deadline is a server clock time while running but a remaining time in records, and a flag tells
 * which of the two the field holds. Client-side triggers skip the update here and pass their state
 * changes to the client half.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_VolumeTrigger> Tolva_ServerEntity_VolumeTrigger::s_xList(128);

namespace Tolva_ServerEntity_VolumeTrigger_Local
{
namespace
{
// The client half of this guid learns of the server half's activation,
// deactivation and destruction.
void RelayToClient(Tolva_ServerEntity_VolumeTrigger const& rxTrigger, unsigned short usMsgID)
{
    if (!(rxTrigger.GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide))
        return;
    // When no message can be created, the relay is dropped and the caller carries on with its own
    // work.
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        rxTrigger.Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}
} // namespace
} // namespace Tolva_ServerEntity_VolumeTrigger_Local

Tolva_ServerEntity_VolumeTrigger::Tolva_ServerEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
    s_xList.AddEntity(this);
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

Tolva_ServerEntity_VolumeTrigger::~Tolva_ServerEntity_VolumeTrigger()
{
    // Leaves the lists in the reverse of the order in which the constructor joined them.
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    s_xList.InternalErase(GetGuid(), this);
}

bool Tolva_ServerEntity_VolumeTrigger::InternalShouldTrigger() const
{
    // The mission hook is tested for null before it is called, so without a hook this rule does
    // not apply.
    if (GetGuid() == kuCutsceneRuleGuid && Tolva_Render::GetNumCutscenesControllingCamera() != 0 &&
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash &&
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash() == kuCutsceneRuleMissionHash)
        return false;
    if (m_uFlags & kuFlagTriggered)
        return false;
    bool const bOccupied = GetOccupierGuid() != TOLVA_GUID_NONE;
    // With nobody inside, a normal trigger gives false and an inverted one true.
    return (m_uFlags & kuFlagInverted) ? !bOccupied : bOccupied;
}

void Tolva_ServerEntity_VolumeTrigger::ThreadedUpdate()
{
    m_ucThreadedBusy = 1;
    // Marked valid before the evaluation, not after it: an occupancy test may call
    // DiscardThreadedResult while it runs, and setting the mark later would undo that.
    m_ucThreadedValid = 1;
    m_ucThreadedResult = InternalShouldTrigger() ? 1 : 0;
    m_ucThreadedBusy = 0;
}

bool Tolva_ServerEntity_VolumeTrigger::ShouldTrigger()
{
    // Before the first threaded pass the mark is 0 as well, so the condition is evaluated
    // directly. That evaluation runs with the busy byte clear, which lets an occupancy test tell
    // it from the threaded pass.
    return m_ucThreadedValid ? m_ucThreadedResult != 0 : InternalShouldTrigger();
}

bool Tolva_ServerEntity_VolumeTrigger::ShouldUnTriggerNow(unsigned int uFlags, bool bOccupied, float fUnTriggerTime)
{
    if (!(uFlags & kuFlagTriggered))
        return false;
    // Take a deadline of 105. If the volume empties at 103, the trigger ends at once without bit
    // 5, but only after 105 with it. If it is still occupied at 106, it ends without bit 5 and
    // stays triggered with it. At exactly 105 the time is not yet up.
    bool const bLost = (uFlags & kuFlagInverted) ? bOccupied : !bOccupied;
    bool const bTimeUp = Tolva_Timers::GetServerAbsoluteTime() > fUnTriggerTime;
    return (uFlags & kuFlagDelayIsMinimum) ? bLost && bTimeUp : bLost || bTimeUp;
}

bool Tolva_ServerEntity_VolumeTrigger::ShouldUnTrigger()
{
    // Testing the latch first spares the occupancy query for a trigger that has not fired.
    return (m_uFlags & kuFlagTriggered) && ShouldUnTriggerNow(m_uFlags, GetOccupierGuid() != TOLVA_GUID_NONE, m_fUnTriggerTime);
}

void Tolva_ServerEntity_VolumeTrigger::StoreOccupancy()
{
    m_uOccupierGuid = GetOccupierGuid();
    // A negative delay means no time limit: the deadline is then so far off that only losing the
    // condition can end the trigger. A delay of 0 is up as soon as the clock has moved on.
    m_fUnTriggerTime = m_fUnTriggerDelay >= 0.0f ? Tolva_Timers::GetServerAbsoluteTime() + m_fUnTriggerDelay : kfNoTime;
    m_bUnTriggerTimeRelative = false;
}

void Tolva_ServerEntity_VolumeTrigger::OnTrigger()
{
    // The latch, occupier and deadline are set before the base class acts, so IsTriggered and
    // GetTriggeringEntity already answer for this firing. On an inverted trigger the stored
    // occupier is normally the none guid.
    m_uFlags |= kuFlagTriggered;
    StoreOccupancy();
    Tolva_ServerEntity_Trigger::OnTrigger();
}

void Tolva_ServerEntity_VolumeTrigger::OnUnTrigger()
{
    // The untrigger blocks still see the occupier as the triggering entity.
    Tolva_ServerEntity_Trigger::OnUnTrigger();
    // Read after the base call, so a flag changed by the untrigger blocks still counts.
    bool const bDeactivate = (m_uFlags & kuFlagDeactivateAfterUnTrigger) != 0;
    m_uFlags &= ~kuFlagTriggered;
    m_uOccupierGuid = TOLVA_GUID_NONE;
    // Comes last, so that whatever deactivation sets off finds the latch and occupier already
    // cleared.
    if (bDeactivate)
        SetEntityActive(false);
}

void Tolva_ServerEntity_VolumeTrigger::OnActivation()
{
    Tolva_ServerEntity_VolumeTrigger_Local::RelayToClient(*this, kusMsgActivate);
    Tolva_ServerEntity_Trigger::OnActivation();
}

void Tolva_ServerEntity_VolumeTrigger::OnDeactivation()
{
    Tolva_ServerEntity_VolumeTrigger_Local::RelayToClient(*this, kusMsgDeactivate);
    Tolva_ServerEntity_Trigger::OnDeactivation();
}

void Tolva_ServerEntity_VolumeTrigger::OnDestruction()
{
    Tolva_ServerEntity_VolumeTrigger_Local::RelayToClient(*this, kusMsgDestroy);
    Tolva_ServerEntity_Trigger::OnDestruction();
}

void Tolva_ServerEntity_VolumeTrigger::Update()
{
    // A client-side trigger neither follows its parent nor reaches the base update on this half.
    if (ShouldSkipUpdate())
        return;
    if (m_uParentGuid != TOLVA_GUID_NONE)
        UpdateRelativeToParent();
    Tolva_ServerEntity_Trigger::Update();
}

bool Tolva_ServerEntity_VolumeTrigger::FindParentPose(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    if (m_uParentGuid == TOLVA_GUID_NONE)
        return false;
    Tolva_VolumeEntity_Neighbours& rxWorld = Tolva_VolumeEntity_Neighbours::Get();
    Tolva_Matrix_3x3 xMatrix;
    // A physical object is tried first, then a container. Bit 4 decides only whether the object's
    // rotation is converted here; a container's orientation is returned either way, and
    // UpdateRelativeToParent passes the flag on for the move.
    if (rxWorld.GetPhysicalObjectPose(m_uParentGuid, rxPosition, xMatrix))
    {
        rxOrientation = (m_uFlags & kuFlagFollowOrientation) ? Tolva_Volume::QuatFromMatrix(xMatrix) : Tolva_Quat();
        return true;
    }
    return rxWorld.GetContainerPose(m_uParentGuid, rxPosition, rxOrientation);
}

void Tolva_ServerEntity_VolumeTrigger::UpdateRelativeToParent()
{
    m_xParentPose.FollowFound(*m_pxVolumes, (m_uFlags & kuFlagFollowOrientation) != 0,
                              [this](Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) { return FindParentPose(rxPosition, rxOrientation); });
}

void Tolva_ServerEntity_VolumeTrigger::UpdatePreviousParentObjectPosition()
{
    m_xParentPose.RememberFound([this](Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) { return FindParentPose(rxPosition, rxOrientation); });
}

bool Tolva_ServerEntity_VolumeTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    // Matches only the volume trigger's own id and the id this entity was made with; the id of a
    // class in between is not recognised.
    return usClassID == kusClassID || usClassID == GetClassID();
}

bool Tolva_ServerEntity_VolumeTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    switch (uNameHash)
    {
    // The number is asked for live, while the occupier below is the one stored at firing, so it is
    // the none guid again after untriggering.
    case kuPropNumOccupiers:
        rxOut = GetNumOccupiers();
        return true;
    case kuPropOccupier:
    {
        Tolva_GuidAndUserData xValue;
        xValue.m_uGuid = m_uOccupierGuid;
        xValue.m_iUserData = 2;
        rxOut = xValue;
        return true;
    }
    default:
        return Tolva_ServerEntity_Trigger::GetProperty(uNameHash, rxOut, xArgument);
    }
}

void Tolva_ServerEntity_VolumeTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    if (m_uFlags & kuFlagClientSide)
        Tolva_ServerEntity_Trigger::MakeCreateMessage(uMachine, bFlagged);
}

void Tolva_ServerEntity_VolumeTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToClientCreateStream(rxStream);
    // ReadClientCreateFields reads these in the same order: flags, target, delay, volumes.
    rxStream << m_uFlags << m_uTargetGuid << m_fUnTriggerDelay;
    m_pxVolumes->WriteToChunkStream(rxStream);
}

bool Tolva_ServerEntity_VolumeTrigger::ReadClientCreateFields(Tolva_Chunk_Stream& rxStream, unsigned int& ruFlags,
                                                              unsigned int& ruTarget, float& rfDelay, Tolva_VolumeGroup& rxGroup)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uFlags = 0, uTarget = 0;
    float fDelay = 0.0f;
    // Values go into locals first, so the three scalar outputs stay untouched on failure. The
    // group is read in place and has no such protection.
    if (!xIn.Read(uFlags) || !xIn.Read(uTarget) || !xIn.Read(fDelay) || !rxGroup.ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Volume trigger create data: damaged");
        return false;
    }
    ruFlags = uFlags;
    ruTarget = uTarget;
    rfDelay = fDelay;
    return true;
}

bool Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("Volume trigger record: cut short before its version");
        return false;
    }
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    xIn.Resynchronise();
    // These starting values stand in for fields an older record lacks. Version 3 reads the parent,
    // pose and occupier and skips one byte; version 4 has neither that byte nor the delay and time
    // left.
    unsigned int uFlags = 0, uTarget = 0, uParent = TOLVA_GUID_NONE, uOccupier = TOLVA_GUID_NONE;
    Tolva_VolumeParentPose xParentPose = m_xParentPose;
    float fDelay = m_fUnTriggerDelay, fTimeLeft = 0.0f;
    xIn.Read(uFlags);
    xIn.Read(uTarget);
    if (iVersion >= 1)
        xIn.Read(uParent);
    if (iVersion >= 2)
    {
        xIn.Read(xParentPose.xPosition);
        xIn.Read(xParentPose.xOrientation);
    }
    if (iVersion >= 3)
        xIn.Read(uOccupier);
    if (iVersion <= 3)
        xIn.Skip(1);
    if (iVersion >= 5)
    {
        xIn.Read(fDelay);
        xIn.Read(fTimeLeft);
    }
    // The single reads above are not checked one by one; this test catches their failure before
    // the volumes are read and before the members below are set.
    if (!xIn.IsOk() || !m_pxVolumes->ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Volume trigger record (version %d): damaged", iVersion);
        return false;
    }
    m_uFlags = uFlags;
    m_uTargetGuid = uTarget;
    m_uParentGuid = uParent;
    m_xParentPose = xParentPose;
    m_uOccupierGuid = uOccupier;
    m_fUnTriggerDelay = fDelay;
    if (iVersion >= 5)
    {
        // The value is still a remaining time, and the flag must go with it until
        // PlaceUnTriggerTime converts it.
        m_fUnTriggerTime = fTimeLeft;
        m_bUnTriggerTimeRelative = true;
        // A restore runs on the main thread and has no post-load step.
        if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
            PlaceUnTriggerTime();
    }
    return true;
}

void Tolva_ServerEntity_VolumeTrigger::PlaceUnTriggerTime()
{
    // Guards against adding the clock twice, since a restore places the time while reading and
    // PostLoadInitialise may follow. With 4 seconds left at clock 250 the deadline becomes 254.
    // The no-time value of 1e30 is unchanged by the addition, because a float that large cannot
    // register it.
    if (!m_bUnTriggerTimeRelative)
        return;
    m_fUnTriggerTime += Tolva_Timers::GetServerAbsoluteTime();
    m_bUnTriggerTimeRelative = false;
}

void Tolva_ServerEntity_VolumeTrigger::PostLoadInitialise()
{
    Tolva_ServerEntity_Trigger::PostLoadInitialise();
    PlaceUnTriggerTime();
}

void Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << m_uFlags << m_uTargetGuid << m_uParentGuid << m_xParentPose.xPosition;
    Tolva_Volume::WriteQuat(rxStream, m_xParentPose.xOrientation);
    // A deadline of 254 saved at clock 251 is written as 3. If it is still relative, no clock has
    // been added, so none is taken off. An overdue deadline gives a negative value and is still
    // overdue once placed.
    float const fTimeLeft = m_bUnTriggerTimeRelative ? m_fUnTriggerTime : m_fUnTriggerTime - Tolva_Timers::GetServerAbsoluteTime();
    rxStream << m_uOccupierGuid << m_fUnTriggerDelay << fTimeLeft;
    m_pxVolumes->WriteToChunkStream(rxStream);
}
