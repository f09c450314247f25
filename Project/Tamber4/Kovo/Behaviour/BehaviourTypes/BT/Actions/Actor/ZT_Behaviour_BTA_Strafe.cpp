/*
 * Picks a spot beside or behind the soldier and walks him there. Activate resolves the target, has
 * ChooseStrafePosition test and score the candidate spots, and asks for a path; ThreadedUpdate
 * then follows the search and the walk. The strafe state links the two: kiNone means there is
 * nothing to follow, and an update that finds it fails the node. The target must be resolved
 * before any spot is worked out, since both the directions and the scores are measured from it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Strafe.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Strafe.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// Null when the brain is of another kind, so callers test the result before using it.
Kovo_Project_Brain* ZT_Behaviour_BTA_Strafe::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_Strafe::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Strafe state of version %u: not read\n", uVersion);
        // Returns true with the members untouched, so an unread version does not fail the load.
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_xTargetPosition) || !xIn.Read(m_xStrafePosition) || !xIn.Read(m_iStrafeState))
        return false;
    // The state steers ThreadedUpdate, so a value outside the enumeration is refused. The two
    // positions have been overwritten by then; only the state is put back.
    if (m_iStrafeState < kiNone || m_iStrafeState > kiMoving)
    {
        Tolva_CommandConsole::Printf("Strafe state %d: unknown, not read\n", m_iStrafeState);
        m_iStrafeState = kiNone;
        return false;
    }
    return true;
}

void ZT_Behaviour_BTA_Strafe::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The order must match ReadFromChunkStream: target x, y, z, then strafe position x, y, z, then
    // state.
    rxStream << m_xTargetPosition.x << m_xTargetPosition.y << m_xTargetPosition.z << m_xStrafePosition.x << m_xStrafePosition.y
             << m_xStrafePosition.z << m_iStrafeState;
}

bool ZT_Behaviour_BTA_Strafe::CalculateStrafeToPosition(int iDirection, Tolva_Vector_3& rxOut) const
{
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_Strafe>();
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    float fStrafe = 0.0f, fSweep = 0.0f;
    if (!pxRecord || !pxBrain || !Resolve(pxRecord->m_xStrafeDistance, fStrafe) || !Resolve(pxRecord->m_xSweepDistance, fSweep))
        return false;
    ZT_Strafe_Neighbours const& rxWorld = ZT_Strafe_Neighbours::Get();
    Tolva_Vector_3 const xChest = rxWorld.GetChest(*pxBrain);
    Tolva_Vector_3 xAway(xChest.x - m_xTargetPosition.x, 0.0f, xChest.z - m_xTargetPosition.z);
    float const fAway = xAway.Magnitude();
    // The guard avoids a division by zero when the chest is straight above or below the target.
    xAway = fAway > 0.0f ? xAway * (1.0f / fAway) : Tolva_Vector_3();
    // The sides are the away direction turned a quarter circle either way in the ground plane.
    // With away (1, 0, 0) the first side is (0, 0, -1) and the second (0, 0, 1).
    Tolva_Vector_3 const xDirection = iDirection == kiFirstSide    ? Tolva_Vector_3(xAway.z, 0.0f, -xAway.x)
                                      : iDirection == kiSecondSide ? Tolva_Vector_3(-xAway.z, 0.0f, xAway.x)
                                                                   : xAway;
    // With a strafe of 2 and a sweep of 3, a result of 1.8 rejects the direction and 2 or more
    // lets it through.
    if (rxWorld.SweepBox(*pxBrain, xChest, xDirection * fSweep) < fStrafe)
        return false;
    Tolva_Vector_3 const xSpot = xChest + xDirection * fStrafe;
    Tolva_Vector_3 xResolved = xSpot;
    if (!rxWorld.ResolveToValidPosition(*pxBrain, xResolved))
        return false;
    // Height is left out, because the spot is at chest level and the resolved position may not be.
    // An offset of 0.3 on both axes gives 0.18 and passes; 0.4 on both gives 0.32 and fails. The
    // negated test also rejects a result that is not a number.
    float const fX = xResolved.x - xSpot.x, fZ = xResolved.z - xSpot.z;
    if (!(fX * fX + fZ * fZ < kfSnapToleranceSq))
        return false;
    // Written on success only, so a failed away attempt leaves m_xStrafePosition unchanged.
    rxOut = xResolved;
    return true;
}

int ZT_Behaviour_BTA_Strafe::ScoreTargetPosition(Tolva_Vector_3 const& rxAt) const
{
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return 2;
    ZT_Strafe_Neighbours const& rxWorld = ZT_Strafe_Neighbours::Get();
    // Cover is tested before the line, so a covered spot scores 2 even when its line is also
    // blocked.
    if (rxWorld.HasWaypointCover(*pxBrain, rxAt, m_xTargetPosition))
        return 2;
    // Up is -y: the line leaves from a metre above the spot.
    return rxWorld.IsLineBlocked(*pxBrain, rxAt - Tolva_Vector_3(0.0f, 1.0f, 0.0f), m_xTargetPosition) ? 1 : 0;
}

bool ZT_Behaviour_BTA_Strafe::ChooseStrafePosition(bool bTryAwayFirst)
{
    // A usable away spot is taken at once and is never scored against the sides.
    if (bTryAwayFirst && CalculateStrafeToPosition(kiAway, m_xStrafePosition))
        return true;
    Tolva_Vector_3 xFirst, xSecond;
    bool const bFirst = CalculateStrafeToPosition(kiFirstSide, xFirst);
    bool const bSecond = CalculateStrafeToPosition(kiSecondSide, xSecond);
    if (!bFirst && !bSecond)
        return false;
    // Just one side is usable, so it wins whatever its score would be.
    if (bFirst != bSecond)
    {
        m_xStrafePosition = bFirst ? xFirst : xSecond;
        return true;
    }
    int const iFirst = ScoreTargetPosition(xFirst), iSecond = ScoreTargetPosition(xSecond);
    bool bTakeFirst = iFirst < iSecond;
    // The generator is stepped on a tie only, so other choices do not advance it. The shifted
    // value is scaled by 2 to the power -31: a step of 0x40000000 becomes 0.25 and takes the first
    // side.
    if (iFirst == iSecond)
        bTakeFirst = static_cast<float>(GetBrain().GetRandomGenerator().Step() >> 1) * (1.0f / 2147483648.0f) < 0.5f;
    m_xStrafePosition = bTakeFirst ? xFirst : xSecond;
    return true;
}

bool ZT_Behaviour_BTA_Strafe::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    m_iStrafeState = kiNone;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_Strafe>();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    bool bTryAwayFirst = false;
    // Leaving here does not finish the node; the state is still kiNone, so the next ThreadedUpdate
    // fails it.
    if (!pxRecord || !pxBrain || !Resolve(pxRecord->m_xTargetPosition, m_xTargetPosition) ||
        !Resolve(pxRecord->m_xTryAwayFirst, bTryAwayFirst) || !ChooseStrafePosition(bTryAwayFirst))
        return bActivated;
    ZT_Strafe_Neighbours& rxWorld = ZT_Strafe_Neighbours::Get();
    // 0 means no path, 1 a path ready now, and any other value a search still running. A soldier
    // without movement counts as 0.
    int const iSearch = rxWorld.HasMovement(*pxBrain) ? rxWorld.FindPathTo(*pxBrain, m_xStrafePosition) : 0;
    if (iSearch == 0)
        Finish(true);
    else if (iSearch == 1)
    {
        m_iStrafeState = kiMoving;
        if (!rxWorld.StartTraversal(*pxBrain))
            Finish(true);
    }
    else
        m_iStrafeState = kiSearching;
    return bActivated;
}

void ZT_Behaviour_BTA_Strafe::Deactivate()
{
    // Clears the state so that a later update cannot go on following the old path.
    m_iStrafeState = kiNone;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_Strafe::ThreadedUpdate(float /*fTimeStep*/)
{
    if (IsFinished())
        return;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    ZT_Strafe_Neighbours& rxWorld = ZT_Strafe_Neighbours::Get();
    if (!pxBrain || !rxWorld.HasMovement(*pxBrain) || m_iStrafeState == kiNone)
    {
        Finish(true);
        return;
    }
    if (m_iStrafeState == kiSearching)
    {
        // A status other than 0 or 1 keeps the node waiting.
        if (int const iStatus = rxWorld.GetSearchStatus(*pxBrain); iStatus == 1)
        {
            rxWorld.StartTraversal(*pxBrain);
            m_iStrafeState = kiMoving;
        }
        else if (iStatus == 0)
            Finish(true);
        return;
    }
    bool const bFailed = rxWorld.HasMovementFailed(*pxBrain);
    // The failed flag is set before the finished one, so the result is in place once the node
    // counts as finished.
    SetFailed(bFailed);
    if (bFailed || rxWorld.IsMovementFinished(*pxBrain))
        SetFinished(true);
}
static_assert(sizeof(ZT_Behaviour_BTA_Strafe) <= 1024, "a node fits one pool block");
