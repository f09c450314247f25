/*
 * Runs a soldier's fight against a second threat as a state machine that ends in cover. Update
 * polls the current state, while SwitchToState stores the next one and runs its entry step: a
 * cover search, a route or a walk whose result later updates wait for. The world is reached
 * through the ZT_CombatReaction_Neighbours singleton, so the node itself keeps just its state and
 * the engage timer. Finish(true) reports failure and Finish(false) success; an entry step may
 * finish the node too.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SecondaryThreat.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

using SecondaryWorld = ZT_CombatReaction_Neighbours;

Kovo_Project_Brain* ZT_Behaviour_BTA_SecondaryThreat::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_SecondaryThreat::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadVersionAndBase(rxStream, uVersion))
        return false;
    // ReadVersionAndBase has already taken the version and the base record, so another version
    // still loads as a node that keeps the state it had.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Secondary threat state of version %u: not read\n", uVersion);
        return true;
    }
    Tolva_RecordReader xIn(rxStream);
    int iState = 0;
    if (!xIn.Read(iState))
        return false;
    // Checked on the local before it reaches m_iState: 0 or 5 is refused and leaves the member as
    // it was.
    if (iState < kiEngaging || iState > kiMovingToCover)
    {
        Tolva_CommandConsole::Printf("Secondary threat state %d: unknown, not read\n", iState);
        return false;
    }
    m_iState = iState;
    return true;
}

void ZT_Behaviour_BTA_SecondaryThreat::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The field order must match ReadFromChunkStream. The engage timer is not written, so a newly
    // built node that reads this record has its full 10 s.
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_iState;
}

bool ZT_Behaviour_BTA_SecondaryThreat::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        SecondaryWorld& rxWorld = SecondaryWorld::Get();
        rxWorld.StopMovement(*pxBrain);
        rxWorld.Bark(*pxBrain, kuBark);
    }
    // Engaging is set without touching m_fEngageTimer, which is what lets a later activation go on
    // with the remaining time.
    m_iState = kiEngaging;
    return true;
}

void ZT_Behaviour_BTA_SecondaryThreat::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Kovo_Behaviour* const pxScene = GetChildWithType(this, kuGamesceneActorType, false);
    if (pxScene && !pxScene->IsFinished())
    {
        // The stop message is handed straight to the child scene and destroyed here, so this
        // method owns it from creation to the end. A scene that has finished gets none.
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusGamesceneStop, 0, 0, nullptr))
        {
            pxScene->HandleMessage(pxMessage);
            Tolva_Network::DestroyMessage(pxMessage);
        }
    }
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    // Undoes what the states may have left running, whichever one the node was in: firing, a
    // dressing, cover and open searches.
    rxWorld.StopFiring(*pxBrain);
    rxWorld.CancelDressing(*pxBrain);
    rxWorld.ExitCover(*pxBrain);
    rxWorld.ReleaseSearches(*pxBrain);
}

void ZT_Behaviour_BTA_SecondaryThreat::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    switch (m_iState)
    {
    case kiEngaging:
        UpdateEngaging(*pxBrain, fTimeStep);
        break;
    case kiChoosingCover:
        UpdateChoosingCover(*pxBrain);
        break;
    case kiRouteToCover:
    {
        // Without movement the route is not polled and the state simply waits.
        if (!rxWorld.HasMovement(*pxBrain))
            break;
        int iPoints = 0;
        int const iStatus = rxWorld.GetRouteStatus(*pxBrain, iPoints);
        // Status 0 fails the node. Status 1 is a route found, but the walk is held back and asked
        // about again on each update while the soldier is alerting; other values keep waiting.
        if (iStatus == 0)
            Finish(true);
        else if (iStatus == 1 && !rxWorld.IsAlerting(*pxBrain))
            SwitchToState(*pxBrain, kiMovingToCover);
        break;
    }
    case kiMovingToCover:
        if (rxWorld.IsMovementFinished(*pxBrain))
            Finish(false);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SecondaryThreat::UpdateEngaging(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    unsigned int const uTarget = rxWorld.GetSecondaryThreat(rxBrain);
    Tolva_Vector_3 xDirection;
    if (rxWorld.GetLookDirectionFor(rxBrain, uTarget, xDirection))
        rxWorld.LookAlong(rxBrain, xDirection);
    bool const bSeen = rxWorld.CanSee(rxBrain, uTarget, kfSeeBound);
    bool const bLine = rxWorld.HasFiringLine(rxBrain, uTarget);
    // Comes down to: in range, and either seen or with a line while time is left. With the timer
    // at 0, a target that is seen is still fired at, while one with a line but out of sight is
    // given up.
    if (rxWorld.IsInRange(rxBrain, uTarget) && ((bLine && (m_fEngageTimer > 0.0f || bSeen)) || (!bLine && bSeen)))
        rxWorld.StartFiring(rxBrain, false, uTarget);
    else if (m_fEngageTimer <= 0.0f)
    {
        rxWorld.StopFiring(rxBrain);
        rxWorld.InvalidatePeekState(rxBrain);
        SwitchToState(rxBrain, kiChoosingCover);
    }
    // Runs down while firing too, and may go below zero. With time left but no shot possible, the
    // soldier neither starts nor stops firing and just waits for this to run out.
    m_fEngageTimer -= fTimeStep;
}

void ZT_Behaviour_BTA_SecondaryThreat::UpdateChoosingCover(Kovo_Project_Brain& rxBrain)
{
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    unsigned int uCover = SecondaryWorld::kuNoGuid;
    int const iStatus = rxWorld.GetCoverSearch(rxBrain, uCover);
    // 1 is a result, 0 or less starts a new search, and any other value means the search is left
    // to run.
    if (iStatus == 1)
    {
        if (!rxWorld.IsCoverValid(uCover))
        {
            Finish(false);
            return;
        }
        // Registration must come before the switch: FindRouteToCover reads the cover back from the
        // world and fails the node when none is registered.
        rxWorld.RegisterCover(rxBrain, uCover);
        SwitchToState(rxBrain, kiRouteToCover);
    }
    else if (iStatus <= 0)
        ChooseCoverPoint(rxBrain);
}

void ZT_Behaviour_BTA_SecondaryThreat::SwitchToState(Kovo_Project_Brain& rxBrain, int iState)
{
    m_iState = iState;
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    switch (iState)
    {
    case kiChoosingCover:
        ChooseCoverPoint(rxBrain);
        break;
    case kiRouteToCover:
        FindRouteToCover(rxBrain);
        break;
    case kiMovingToCover:
    {
        SecondaryWorld::Cover xCover;
        // Reads the registered cover again for the stance argument: 2 for a cover with a linked
        // entity, 0 otherwise.
        rxWorld.GetCover(rxBrain, xCover);
        rxWorld.StartWalk(rxBrain, xCover.bRegistered && xCover.bLinkedEntity ? 2 : 0, -1.0f, -1.0f);
        rxWorld.CancelDressing(rxBrain);
        break;
    }
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SecondaryThreat::ChooseCoverPoint(Kovo_Project_Brain& rxBrain)
{
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    // Drops the previous search first, since this also runs for each retry.
    rxWorld.ReleaseSearches(rxBrain);
    SecondaryWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    SecondaryWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    // Taken before the reset below, which would otherwise lose the threat the search needs as its
    // second one.
    unsigned int const uSecondary = rxWorld.GetSecondaryThreat(rxBrain);
    rxWorld.ResetSecondaryThreat(rxBrain);
    ZT_SoldierSearches::CoverStart xStart;
    xStart.xCentre = xOwn.xPosition;
    xStart.xThreat = rxWorld.GetBestThreatPosition(rxBrain);
    xStart.fRadius = kfCoverRange;
    xStart.fMinThreatDistanceSq = kfMinThreatDistanceSq;
    // The present cover is named only when the soldier is registered and actually at it; a cover
    // he is merely heading for counts as none.
    xStart.uCurrentCover = xCover.bRegistered && xCover.bAtCover ? xCover.uGuid : SecondaryWorld::kuNoGuid;
    Tolva_Vector_3 xSecondary;
    // A second threat without a known position, or with one at the origin, is left out, and the
    // search then weighs the best threat alone.
    bool const bTwo = rxWorld.GetActorPosition(uSecondary, xSecondary) && xSecondary.MagnitudeSqd() > 0.0f;
    rxWorld.StartCoverSearch(rxBrain, xStart, bTwo ? &xSecondary : nullptr);
}

void ZT_Behaviour_BTA_SecondaryThreat::FindRouteToCover(Kovo_Project_Brain& rxBrain)
{
    SecondaryWorld& rxWorld = SecondaryWorld::Get();
    SecondaryWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    if (!rxWorld.HasMovement(rxBrain) || !xCover.bRegistered)
    {
        Finish(true);
        return;
    }
    rxWorld.ReleaseSearches(rxBrain);
    rxWorld.StartRouteToCover(rxBrain, xCover.uGuid);
}
