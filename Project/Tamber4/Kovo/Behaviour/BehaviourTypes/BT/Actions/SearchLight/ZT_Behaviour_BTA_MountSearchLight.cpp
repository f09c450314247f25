/*
 * Brings a brain's owner to the search light it operates, has it man the light and later gives the
 * light up again. Activate finds the light and pauses its search; Update polls the world and calls
 * SwitchToState, which does the entry work of the new state. Both fetch the light afresh through
 * m_uLight, so a guid that no longer resolves ends the node as failed. Path, walk and look calls
 * need m_pxBrain, which Update tests before it goes on.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_MountSearchLight.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_MountSearchLight_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_MountSearchLight_Local
{
using Mount = ZT_MountSearchLight_Neighbours;
constexpr int kiPathReady = 1;
} // namespace ZT_MountSearchLight_Local

using namespace ZT_MountSearchLight_Local;

// The cast gives null for a brain that is not a Kovo_Project_Brain; Activate then marks the node
// failed and Update returns at once.
ZT_Behaviour_BTA_MountSearchLight::ZT_Behaviour_BTA_MountSearchLight(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

bool ZT_Behaviour_BTA_MountSearchLight::Activate()
{
    Kovo_Behaviour_BTA_Base::Activate();
    Mount& rxWorld = Mount::Get();
    m_uLight = m_pxBrain ? rxWorld.FindLightOperatedBy(GetBrain().GetOwnerGuid()) : kuNoGuid;
    if (m_uLight == kuNoGuid)
    {
        SetFailed(true);
        return true;
    }
    rxWorld.PauseLightSearch(m_uLight, true);
    m_iState = MOUNT_WAITING;
    // A node started afresh has nothing of a read one to work out.
    m_bResumeAfterRead = false;
    return true;
}

// Stops the aim move and the path work without looking at m_iState, so it also serves a node cut
// off halfway. The search is paused only when the light still resolves.
void ZT_Behaviour_BTA_MountSearchLight::Deactivate()
{
    Mount& rxWorld = Mount::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    rxWorld.CancelAimMove(uOwner);
    Mount::Light xLight;
    if (m_uLight != kuNoGuid && rxWorld.GetLight(m_uLight, xLight))
        rxWorld.PauseLightSearch(m_uLight, true);
    if (m_pxBrain)
        rxWorld.StopPathWork(*m_pxBrain);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// m_iState is set before the entry work because that work can switch again: a path ready at once
// goes from 1 to 2 inside the same call, and the outer call must not overwrite the 2 afterwards.
void ZT_Behaviour_BTA_MountSearchLight::SwitchToState(int iState)
{
    Mount& rxWorld = Mount::Get();
    Mount::Light xLight;
    if (!rxWorld.GetLight(m_uLight, xLight))
    {
        Finish(true);
        return;
    }
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    m_iState = iState;
    switch (iState)
    {
    case MOUNT_PATHING:
    {
        Tolva_Vector_3 xMount = xLight.xMount;
        rxWorld.FollowSurface(xMount, xLight.xOrientation.GetColumn(1));
        if (rxWorld.StartPath(*m_pxBrain, xMount) == kiPathReady)
            SwitchToState(MOUNT_WALKING);
        break;
    }
    case MOUNT_WALKING:
        rxWorld.StartTraversal(*m_pxBrain, xLight.xOrientation);
        break;
    case MOUNT_OPERATING:
        rxWorld.SetSquadSearchLightManned(uOwner, true);
        rxWorld.PlayAimMove(uOwner, kuOperatingAimMove);
        // Manned: the light's own search sweeps from here on (it was paused
        // from the activation on, and nothing else resumes it).
        rxWorld.PauseLightSearch(m_uLight, false);
        break;
    case MOUNT_LEAVING:
        // The light is given up and its sweep stopped before Finish, because Update returns early
        // on a finished node and would not get to it.
        rxWorld.ClearLightOperated(m_uLight);
        rxWorld.PauseLightSearch(m_uLight, true);
        rxWorld.SetSquadSearchLightManned(uOwner, false);
        rxWorld.CancelAimMove(uOwner);
        Finish(false);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_MountSearchLight::Update(float)
{
    if (IsFinished() || HasFailed() || !m_pxBrain)
        return;
    Mount& rxWorld = Mount::Get();
    Mount::Light xLight;
    if (!rxWorld.GetLight(m_uLight, xLight))
    {
        Finish(true);
        return;
    }
    // Done ahead of the switch so that the state found is acted on in this same update: a node put
    // back to waiting goes straight on to pathing if the client half is ready.
    if (m_bResumeAfterRead)
        ResumeAfterRead(xLight.bSearchRunning);
    switch (m_iState)
    {
    case MOUNT_WAITING:
        if (xLight.bClientReady)
            SwitchToState(MOUNT_PATHING);
        break;
    case MOUNT_PATHING:
        // Another result leaves the state alone, and the path is polled again at the next update.
        if (rxWorld.PollPath(*m_pxBrain) == kiPathReady)
            SwitchToState(MOUNT_WALKING);
        break;
    case MOUNT_WALKING:
        // Disturbance is tested before arrival, so a soldier who is both disturbed and standing
        // still leaves instead of manning the light.
        if (rxWorld.IsDisturbed(*m_pxBrain))
            SwitchToState(MOUNT_LEAVING);
        else if (rxWorld.HasStoppedMoving(*m_pxBrain))
            SwitchToState(MOUNT_OPERATING);
        break;
    case MOUNT_OPERATING:
        rxWorld.SetLookDirection(*m_pxBrain, xLight.xPointAt);
        if (rxWorld.IsPlayerOutOfRange(m_uLight))
            SwitchToState(MOUNT_LEAVING);
        break;
    default:
        break;
    }
}

// Sets m_iState directly instead of through SwitchToState, which would play the aim move a second
// time.
void ZT_Behaviour_BTA_MountSearchLight::ResumeAfterRead(bool bLightSearchRunning)
{
    m_bResumeAfterRead = false;
    // Only its operator at work lets the light sweep; waiting, pathing or
    // walking it was paused, and the node starts over from waiting.
    m_iState = bLightSearchRunning ? MOUNT_OPERATING : MOUNT_WAITING;
}

bool ZT_Behaviour_BTA_MountSearchLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuSaveVersion, uVersion);
    if (eStart == READ_SKIP)
    {
        Tolva_CommandConsole::Printf("Mount search light record: version %u is not read (at most %u)\n", uVersion, kuSaveVersion);
        return true;
    }
    if (eStart == READ_ON && uVersion < 2)
        return true;
    // Read into a local first, so a record cut short leaves m_uLight as it was.
    unsigned int uLight = kuNoGuid;
    Tolva_RecordReader xIn(rxStream);
    if (eStart != READ_ON || !xIn.Read(uLight))
    {
        Tolva_CommandConsole::Printf("Mount search light record: cut short\n");
        return false;
    }
    m_uLight = uLight;
    m_bResumeAfterRead = IsActive() && !IsFinished();
    return true;
}

// The order must match ReadFromChunkStream; a further field needs a higher kuSaveVersion and a
// branch there for the older records.
void ZT_Behaviour_BTA_MountSearchLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuSaveVersion);
    rxStream << m_uLight;
}
