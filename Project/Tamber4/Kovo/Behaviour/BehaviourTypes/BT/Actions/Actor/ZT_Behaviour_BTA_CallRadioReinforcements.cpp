/*
 * Runs one radio call for a soldier as a small state machine. Activate picks the relay tower and
 * fixes the talk time, Update polls the soldier on each tick, and SwitchToState carries out what
 * entering a state demands and then stores that state. Deactivate undoes the claim on the tower
 * and the voice, whether or not the call got through. The world is reached through the RadioWorld
 * singleton, and the two file-level counters outlive the nodes.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallRadioReinforcements.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

using RadioWorld = ZT_SupportCall_Neighbours;

namespace ZT_Behaviour_BTA_CallRadioReinforcements_Local
{
namespace
{
// Brain updates run on the main thread only.
unsigned int s_uRadioCallsStarted = 0;
// Goes up when the request is sent, so it stays behind the started count when a call ends early or
// its tower is gone by the end of the talk.
unsigned int s_uRadioCallsThrough = 0;
} // namespace
} // namespace ZT_Behaviour_BTA_CallRadioReinforcements_Local

unsigned int ZT_Behaviour_BTA_CallRadioReinforcements::GetNumCallsStarted()
{
    return ZT_Behaviour_BTA_CallRadioReinforcements_Local::s_uRadioCallsStarted;
}

unsigned int ZT_Behaviour_BTA_CallRadioReinforcements::GetNumCallsThrough()
{
    return ZT_Behaviour_BTA_CallRadioReinforcements_Local::s_uRadioCallsThrough;
}

Kovo_Project_Brain* ZT_Behaviour_BTA_CallRadioReinforcements::ProjectBrain() const
{
    // Casting the address gives null, not an exception, when the brain is of another type.
    // Activate, Deactivate and Update each test for it.
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

bool ZT_Behaviour_BTA_CallRadioReinforcements::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart != READ_ON || uVersion == 0)
    {
        // Version 0 arrives here as READ_ON, so it needs its own test beside READ_SKIP to get the
        // console line.
        if (eStart == READ_SKIP || (eStart == READ_ON && uVersion == 0))
            Tolva_CommandConsole::Printf("Radio call state of version %u: not read\n", uVersion);
        // Only a cut stream counts as a failed read. A skipped version or version 0 returns true
        // and leaves this class's own members as they were.
        return eStart != READ_CUT;
    }
    Tolva_RecordReader xIn(rxStream);
    int iSavedHandle = -1;
    // Version 1 carries no state, so m_iState keeps its present value, which is kiGettingReady in
    // a new node.
    if (uVersion == 1)
        return xIn.Read(m_uRelayTowerGuid) && xIn.Read(m_fRadioTime);
    // The saved handle named a voice of the saved session: never reused.
    if (!xIn.Read(m_iState) || !xIn.Read(m_uRelayTowerGuid) || !xIn.Read(m_fRadioTime) || !xIn.Read(iSavedHandle))
        return false;
    // Update has no case for a number outside 0 to 3, so a node loaded with one would never move
    // on or finish.
    if (m_iState < kiGettingReady || m_iState > kiDone)
    {
        Tolva_CommandConsole::Printf("Radio call state %d: unknown, not read\n", m_iState);
        return false;
    }
    return true;
}

void ZT_Behaviour_BTA_CallRadioReinforcements::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The order must match the version 2 reads above. The handle is written although loading drops
    // it, because the reader expects its four bytes.
    rxStream << m_iState << m_uRelayTowerGuid << m_fRadioTime << m_iSoundHandle;
}

bool ZT_Behaviour_BTA_CallRadioReinforcements::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return bActivated;
    RadioWorld& rxWorld = RadioWorld::Get();
    RadioWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    // The position is used only when the soldier exists. Without him the search is left out and
    // the call is treated as having no tower.
    unsigned int const uTower = xOwn.bExists ? rxWorld.FindRelayTower(xOwn.xPosition) : RadioWorld::kuNoGuid;
    if (uTower == RadioWorld::kuNoGuid)
    {
        // The argument of Finish marks failure. The node still counts as activated, but nothing is
        // sent to a tower and the started count stays put.
        Finish(true);
        return bActivated;
    }
    m_fRadioTime = rxWorld.GetRadioTime();
    m_uRelayTowerGuid = uTower;
    rxWorld.Send(uTower, pxBrain->GetOwnerGuid(), kusMsgRadioInUse);
    rxWorld.StopFiring(*pxBrain);
    // A node can run more than once, so the voice and state of an earlier run are cleared before
    // the first Update.
    m_iSoundHandle = -1;
    m_iState = kiGettingReady;
    ++ZT_Behaviour_BTA_CallRadioReinforcements_Local::s_uRadioCallsStarted;
    return bActivated;
}

void ZT_Behaviour_BTA_CallRadioReinforcements::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        RadioWorld& rxWorld = RadioWorld::Get();
        unsigned int const uOwner = pxBrain->GetOwnerGuid();
        // The tower can vanish during the call, so it is looked up again before the release is
        // sent. The soldier gets his own release either way.
        if (m_uRelayTowerGuid != RadioWorld::kuNoGuid && rxWorld.RelayTowerExists(m_uRelayTowerGuid))
            rxWorld.Send(m_uRelayTowerGuid, uOwner, kusMsgRadioReleased);
        rxWorld.Send(uOwner, uOwner, kusMsgRadioReleased);
        rxWorld.CancelDressing(*pxBrain);
    }
    // Outside the brain test, so a playing voice is stopped even when the brain is of another
    // type.
    StopSound();
}

void ZT_Behaviour_BTA_CallRadioReinforcements::StopSound()
{
    // -1 means no voice. Resetting it makes a second call harmless: kiDone stops the sound and
    // Deactivate then calls this again.
    if (m_iSoundHandle != -1)
        RadioWorld::Get().StopSound(m_iSoundHandle);
    m_iSoundHandle = -1;
}

void ZT_Behaviour_BTA_CallRadioReinforcements::SwitchToState(Kovo_Project_Brain& rxBrain, int iState)
{
    RadioWorld& rxWorld = RadioWorld::Get();
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    switch (iState)
    {
    case kiStartingAnimation:
        // Leaving before m_iState is stored keeps the node in kiGettingReady, so the next Update
        // tries again. The bark comes after this test, so refused tries stay silent.
        if (!rxWorld.PlayDressing(rxBrain, kiRadioDressing))
            return;
        rxWorld.Bark(rxBrain, kuRadioBark);
        break;
    case kiTalking:
    {
        RadioWorld::Soldier xOwn;
        rxWorld.GetSoldier(rxBrain, xOwn);
        m_iSoundHandle = rxWorld.PlayRadioSound(xOwn.xPosition);
        break;
    }
    case kiDone:
        rxWorld.Send(uOwner, uOwner, kusMsgRadioInUse);
        // With the tower gone the state still becomes kiDone and the node ends normally, but no
        // request is sent or counted.
        if (rxWorld.RelayTowerExists(m_uRelayTowerGuid))
        {
            rxWorld.Send(m_uRelayTowerGuid, uOwner, kusMsgRequestReinforcements);
            ++ZT_Behaviour_BTA_CallRadioReinforcements_Local::s_uRadioCallsThrough;
        }
        rxWorld.SetRecordedDressing(rxBrain, kiRadioDoneDressing);
        StopSound();
        break;
    default:
        break;
    }
    m_iState = iState;
}

void ZT_Behaviour_BTA_CallRadioReinforcements::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    // The IsFinished test matters after a failed Activate: the state may still be kiGettingReady,
    // and the switch below would start the animation.
    if (!pxBrain || IsFinished())
        return;
    RadioWorld& rxWorld = RadioWorld::Get();
    switch (m_iState)
    {
    case kiGettingReady:
    {
        RadioWorld::Soldier xOwn;
        rxWorld.GetSoldier(*pxBrain, xOwn);
        // Cancelling the aim move uses up this update. The start is looked at on a later one, when
        // the soldier no longer reports the move.
        if (xOwn.bAimMove)
            rxWorld.CancelAimMove(*pxBrain);
        else if (!rxWorld.IsStartPending(*pxBrain))
            SwitchToState(*pxBrain, kiStartingAnimation);
        break;
    }
    case kiStartingAnimation:
        // A running sequence starts the talk, a starting sequence or pending dressing means wait,
        // and any other answer ends the node as failed.
        if (int const iStart = rxWorld.GetRadioStart(*pxBrain); iStart == RadioWorld::kiSequenceRunning)
            SwitchToState(*pxBrain, kiTalking);
        else if (iStart != RadioWorld::kiSequenceStarting && iStart != RadioWorld::kiDressingPending)
            Finish(true);
        break;
    case kiTalking:
        // The test is strictly below zero. With 5 s and steps of 0.5 s the tenth update leaves
        // exactly 0 and stays here; the eleventh gives -0.5 and moves to kiDone.
        m_fRadioTime -= fTimeStep;
        if (m_fRadioTime < 0.0f)
            SwitchToState(*pxBrain, kiDone);
        break;
    case kiDone:
    {
        RadioWorld::Soldier xOwn;
        if (!m_bKillCameraStarted && rxWorld.GetSoldier(*pxBrain, xOwn) && xOwn.bClient)
            rxWorld.StartKillCamera(pxBrain->GetOwnerGuid(), kuKillCameraMelee);
        // Set whether or not the camera started, so the client test is made on the first kiDone
        // update and not repeated while the dressing plays out.
        m_bKillCameraStarted = true;
        if (!rxWorld.IsDressingPlaying(*pxBrain))
            Finish(false);
        break;
    }
    default:
        break;
    }
}
static_assert(sizeof(ZT_Behaviour_BTA_CallRadioReinforcements) <= 1024, "a node fits one pool block");
