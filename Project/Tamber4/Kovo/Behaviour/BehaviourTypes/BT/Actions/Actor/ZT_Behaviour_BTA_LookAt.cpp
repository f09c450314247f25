/*
 * Aims the owner's look at a target, once on activation and again on each threaded update, both
 * through LookStep. A step takes the position, tolerance and exit flag from the framework class,
 * lets the proximity test swap a position that is too close, and passes the result to
 * UpdateLookDirection. The avoiding flag and the two stored targets carry a swap from one step to
 * the next and into saved games.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookAt.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_LookAt) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_LookAt::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    m_bPushedPhysicsType = GetBrain().PushOwnerPhysicsObjectType(kiPhysicsObjectType);
    // Cleared before the first step, which would otherwise reuse an offset left by an earlier run.
    m_bAvoiding = false;
    m_xRequestedTarget = Tolva_Vector_3();
    m_xOffsetTarget = Tolva_Vector_3();
    LookStep();
    return true;
}

void ZT_Behaviour_BTA_LookAt::Deactivate()
{
    // Only the type this node pushed comes off.
    if (m_bPushedPhysicsType)
        GetBrain().PopOwnerPhysicsObjectType();
    // With the flag down, a second Deactivate pops nothing.
    m_bPushedPhysicsType = false;
    Kovo_Behaviour_BTA_LookAt::Deactivate();
}

void ZT_Behaviour_BTA_LookAt::ThreadedUpdate(float) { LookStep(); }

void ZT_Behaviour_BTA_LookAt::LookStep()
{
    Tolva_Vector_3 xPosition;
    float fTolerance = 0.0f;
    bool bExit = false;
    // The proximity test comes last because it reads and may change the position fetched first;
    // any false ends the node as failed.
    if (GetLookAtPosition(xPosition) && GetTolerance(fTolerance) && GetExitOnAlignment(bExit) && TestLookAtPositionForProximity(xPosition))
        UpdateLookDirection(xPosition, fTolerance, bExit);
    else
        Finish(true);
}

bool ZT_Behaviour_BTA_LookAt::TestNewTarget(Tolva_Vector_3& rxPosition, Tolva_Vector_3 const& rxReference)
{
    Tolva_Vector_3 xAcross = rxPosition - rxReference;
    // Height is dropped, so a target straight above or below the reference counts as being at it.
    xAcross.y = 0.0f;
    float const fDistanceSqd = xAcross.MagnitudeSqd();
    if (fDistanceSqd >= kfNearSqd)
    {
        m_bAvoiding = false;
        m_xRequestedTarget = Tolva_Vector_3();
        m_xOffsetTarget = Tolva_Vector_3();
        return true;
    }
    m_xRequestedTarget = rxPosition;
    // Under 1 mm there is no usable direction, and a zero distance would divide by zero below.
    if (fDistanceSqd < kfAtEyesSqd)
        return false;
    // The 2 m are added to the target's own distance: one 0.3 m out moves to 2.3 m, at its old
    // height.
    m_xOffsetTarget = rxPosition + xAcross * (kfAvoidDistance / std::sqrt(fDistanceSqd));
    m_bAvoiding = true;
    rxPosition = m_xOffsetTarget;
    return true;
}

bool ZT_Behaviour_BTA_LookAt::TestLookAtPositionForProximity(Tolva_Vector_3& rxPosition)
{
    // A target that has stayed within 1 mm of the requested one keeps its stored offset, without a
    // new look at the reference point.
    if (m_bAvoiding && (rxPosition - m_xRequestedTarget).MagnitudeSqd() < kfAtEyesSqd)
    {
        rxPosition = m_xOffsetTarget;
        return true;
    }
    Tolva_Vector_3 xReference;
    ZT_FrameworkForms_Neighbours::Get().GetLookReference(GetBrain(), xReference);
    return TestNewTarget(rxPosition, xReference);
}

bool ZT_Behaviour_BTA_LookAt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Peeked, not read, so the framework's reader still finds this word as the start of its own
    // record.
    if (static_cast<unsigned int>(rxStream.PeekInt()) <= 999u)
        return Kovo_Behaviour_BTA_LookAt::ReadFromChunkStream(rxStream);
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion))
        return false;
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf("Saved look at: game version %u is not read\n", uVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_LookAt::ReadFromChunkStream(rxStream))
        return false;
    // Read into locals first, so a short record leaves these three members unchanged.
    bool bAvoiding = false;
    Tolva_Vector_3 xRequested, xOffset;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.ReadBool(bAvoiding) || !xIn.Read(xRequested) || !xIn.Read(xOffset))
        return false;
    m_bAvoiding = bAvoiding;
    m_xRequestedTarget = xRequested;
    m_xOffsetTarget = xOffset;
    return true;
}

void ZT_Behaviour_BTA_LookAt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_Behaviour_BTA_LookAt::WriteToChunkStream(rxStream);
    rxStream << m_bAvoiding << m_xRequestedTarget.x << m_xRequestedTarget.y << m_xRequestedTarget.z << m_xOffsetTarget.x
             << m_xOffsetTarget.y << m_xOffsetTarget.z;
}
