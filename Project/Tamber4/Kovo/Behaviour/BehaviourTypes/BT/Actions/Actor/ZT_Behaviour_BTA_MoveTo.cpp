/*
 * Fills in what the framework's move-to leaves to the game: which movement behaviour walks, how
 * the actor faces on arrival and in which stance it ends. Activate copies the record's values into
 * members, and FindAndStartRoute later hands those members to the movement, so it never looks at
 * the record itself. The saved state carries the same members, which lets a loaded action search
 * again without a new activation.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_MoveTo) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

Kovo_Behaviour_Movement* ZT_Behaviour_BTA_MoveTo::GetMovementBehaviour() const { return ZT_FrameworkForms::BrainMovement(GetBrain()); }

// Both flags are cleared first, so a second activation inherits nothing from the first. When the
// record sets both m_bUseOrientation and m_bUseNormal, the normal is taken last and wins, yet an
// orientation that failed still makes the answer false.
bool ZT_Behaviour_BTA_MoveTo::TakeRecordFields()
{
    m_bHasOrientation = false;
    m_bUseEndStance = false;
    ZT_BehaviourParams_BTA_MoveTo const* const pxRecord = dynamic_cast<ZT_BehaviourParams_BTA_MoveTo const*>(GetParams());
    if (!pxRecord)
        return true;
    bool bResolved = true;
    if (pxRecord->m_bUseOrientation)
    {
        Tolva_Quat xOrientation;
        bResolved = Resolve(pxRecord->m_xOrientation, xOrientation);
        if (bResolved)
        {
            m_xOrientation = xOrientation;
            m_bHasOrientation = true;
        }
    }
    if (pxRecord->m_bUseNormal)
    {
        Tolva_Vector_3 xNormal;
        // The limit is on the squared length, so a normal shorter than about 1e-6 has no usable
        // direction and counts as unresolved.
        if (Resolve(pxRecord->m_xNormal, xNormal) && xNormal.MagnitudeSqd() > 1e-12f)
        {
            Tolva_Matrix_3x3 xFacing;
            Tolva_Maths::OrientationFromNormal(xFacing, xNormal, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
            m_xOrientation = Tolva_Quat(xFacing);
            m_bHasOrientation = true;
        }
        else
            bResolved = false;
    }
    // The record holds only actor stances (its reader refuses others).
    m_iEndStance = pxRecord->m_xEndStance.iValue;
    m_bUseEndStance = pxRecord->m_bUseEndStance;
    return bResolved;
}

bool ZT_Behaviour_BTA_MoveTo::Activate()
{
    bool const bResolved = TakeRecordFields();
    // The fields are taken before this call so that a route search begun during it already sees
    // them. The base activates even when they did not resolve; only the answer changes.
    bool const bActive = Kovo_Behaviour_BTA_MoveTo::Activate();
    return bActive && bResolved;
}

void ZT_Behaviour_BTA_MoveTo::FindAndStartRoute()
{
    ZT_Behaviour_Movement* const pxMove = dynamic_cast<ZT_Behaviour_Movement*>(GetMovementBehaviour());
    if (!pxMove)
    {
        Finish(true);
        return;
    }
    int iResult = 0;
    if (m_bHasOrientation)
    {
        Tolva_Matrix_3x3 xFacing;
        m_xOrientation.ToMatrix(xFacing);
        iResult = pxMove->AsynchFindPathToWithOri(GetDestination(), xFacing, false);
    }
    else
        iResult = pxMove->AsynchFindPathTo(GetDestination(), false);
    // The stance goes to the movement after the search is asked for and before StartPathTraversal.
    // Result 2 then waits in state 1, result 1 walks at once in state 2, and any other result
    // finishes the action.
    if (m_bUseEndStance)
        pxMove->SetEndStance(m_iEndStance);
    if (iResult == 2)
        SetState(1);
    else if (iResult == 1)
    {
        pxMove->StartPathTraversal();
        SetState(2);
    }
    else
        Finish(true);
}

void ZT_Behaviour_BTA_MoveTo::Unpause()
{
    Kovo_Behaviour_BTA_MoveTo::Unpause();
    Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(&GetBrain());
    if (pxBrain && (pxBrain->GetBrainFlags() & 1u))
        FindAndStartRoute();
}

bool ZT_Behaviour_BTA_MoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // PeekInt leaves the word in the stream for the framework to read as its own.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < kuFirstGameVersion)
        return Kovo_Behaviour_BTA_MoveTo::ReadFromChunkStream(rxStream);
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion))
        return false;
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Saved move to: game version %u is not read (at most %u)\n", uVersion, kuVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_MoveTo::ReadFromChunkStream(rxStream))
        return false;
    // Locals hold the values until every check has passed, so a refused record leaves these four
    // members as they were. A version 1000 record reads neither pair and ends with both flags
    // false.
    bool bHasOrientation = false, bUseEndStance = false;
    Tolva_Quat xOrientation = m_xOrientation;
    int iEndStance = m_iEndStance;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 1001 && (!xIn.ReadBool(bHasOrientation) || !xIn.Read(xOrientation)))
        return false;
    if (uVersion >= 1002 && (!xIn.Read(iEndStance) || !xIn.ReadBool(bUseEndStance)))
        return false;
    if (!std::isfinite(xOrientation.x) || !std::isfinite(xOrientation.y) || !std::isfinite(xOrientation.z) || !std::isfinite(xOrientation.w))
    {
        Tolva_CommandConsole::Printf("Saved move to: the orientation is not a number, the record is refused\n");
        return false;
    }
    if (bUseEndStance && (iEndStance < 0 || iEndStance > 3))
    {
        Tolva_CommandConsole::Printf("Saved move to: end stance %d is not an actor stance, the record is refused\n", iEndStance);
        return false;
    }
    m_bHasOrientation = bHasOrientation;
    m_xOrientation = xOrientation;
    m_iEndStance = iEndStance;
    m_bUseEndStance = bUseEndStance;
    return true;
}

void ZT_Behaviour_BTA_MoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here must match ReadFromChunkStream: version, framework record, orientation,
    // stance. A new field goes at the end, under a higher version.
    rxStream << kuVersion;
    Kovo_Behaviour_BTA_MoveTo::WriteToChunkStream(rxStream);
    rxStream << m_bHasOrientation << m_xOrientation.x << m_xOrientation.y << m_xOrientation.z << m_xOrientation.w << m_iEndStance
             << m_bUseEndStance;
}
