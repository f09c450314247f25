/*
 * Drives an animal along its path by wrapping the start, stop and arrival steps of the base
 * movement and adding a traversal state, a wanted speed and a movement value kept per owner guid.
 * That value is reached through a replaceable neighbours object. A current traverser that cannot
 * be paused blocks both starting and stopping, and only Deactivate drops it. Saving writes a
 * version, the base record and the two own fields, and loading reads them in that order.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Animal/ZT_Behaviour_Animal_Movement.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Behaviour_Animal_Movement_Local
{
namespace
{
// No animal entity keeps a movement value yet: the default answers 0 and
// keeps nothing.
ZT_AnimalMovement_Neighbours s_xDefaultAnimalWorld;
// Never null, because Install swaps null for the default, so Get dereferences it without a test.
// An installed object is borrowed and must outlive its use here.
ZT_AnimalMovement_Neighbours* s_pxAnimalWorld = &s_xDefaultAnimalWorld;

bool RefuseAnimalRecord(char const* szWhere)
{
    Tolva_CommandConsole::Printf("Animal movement record: cut short in %s\n", szWhere);
    return false;
}
} // namespace
} // namespace ZT_Behaviour_Animal_Movement_Local

int ZT_AnimalMovement_Neighbours::GetMovementValue(unsigned int) const { return 0; }
void ZT_AnimalMovement_Neighbours::SetMovementValue(unsigned int, int) {}

void ZT_AnimalMovement_Neighbours::Install(ZT_AnimalMovement_Neighbours* pxNeighbours)
{
    using namespace ZT_Behaviour_Animal_Movement_Local;
    s_pxAnimalWorld = pxNeighbours ? pxNeighbours : &s_xDefaultAnimalWorld;
}

ZT_AnimalMovement_Neighbours& ZT_AnimalMovement_Neighbours::Get()
{
    return *ZT_Behaviour_Animal_Movement_Local::s_pxAnimalWorld;
}

ZT_Behaviour_Animal_Movement::ZT_Behaviour_Animal_Movement(Kovo_Brain& rxBrain) : Kovo_Behaviour_Movement_Framework(rxBrain)
{
    UnregisterTraverser(&m_xGS2Traverser);
    // AttemptStopPathTraversal sets this same range again, so a different range set by a caller
    // lasts only until the next stop that goes through.
    SetArrivalRange(kfArrivalRange);
}

// Null when the brain is of another type, so test the result.
ZT_Brain_Animal* ZT_Behaviour_Animal_Movement::GetAnimalBrain() const { return dynamic_cast<ZT_Brain_Animal*>(&GetBrain()); }

bool ZT_Behaviour_Animal_Movement::CurrentTraverserIsUnpausable() const
{
    Kovo_LinkTraverser const* pxCurrent = GetCurrentTraverser();
    return pxCurrent && !pxCurrent->CanBePaused();
}

// The traverser is fetched after the base update, so one that the base changed or ended in this
// step is not updated through an old pointer. Naming Kovo_Behaviour_Movement bypasses any override
// in the framework class.
void ZT_Behaviour_Animal_Movement::ThreadedUpdate(float fTimeStep)
{
    Kovo_Behaviour_Movement::ThreadedUpdate(fTimeStep);
    if (Kovo_LinkTraverser* pxCurrent = GetCurrentTraverser())
        pxCurrent->Update(fTimeStep);
}

// Returns true and clears the finished flag even when the attempt was refused, so the result does
// not show that traversal began.
bool ZT_Behaviour_Animal_Movement::StartPathTraversal()
{
    AttemptStartPathTraversal();
    SetFinished(false);
    return true;
}

bool ZT_Behaviour_Animal_Movement::StopPathTraversal()
{
    AttemptStopPathTraversal();
    return true;
}

void ZT_Behaviour_Animal_Movement::AttemptStartPathTraversal()
{
    // Besides an unpausable traverser, any async state other than idle refuses the start, and
    // nothing is changed in that case.
    if (CurrentTraverserIsUnpausable() || GetAsyncState() != kiStateIdle)
        return;
    m_iTraversalState = 1;
    SetTraversalWanted(true);
    Kovo_Behaviour_Movement::StartPathTraversal();
}

// The finished flag is set in here and not in StopPathTraversal, so a stop refused by an
// unpausable traverser leaves the flag, speed and route as they were.
void ZT_Behaviour_Animal_Movement::AttemptStopPathTraversal()
{
    if (CurrentTraverserIsUnpausable())
        return;
    Kovo_Behaviour_Movement::StopPathTraversal();
    // CalculateIsAtFinalDestination sets the arrival flag only when the movement value is 0, so
    // the reset is for an animal stopped on its way.
    if (!IsAtFinalDestination())
        ZT_AnimalMovement_Neighbours::Get().SetMovementValue(GetBrain().GetOwnerGuid(), 0);
    SetTraversalWanted(false);
    m_fWantedSpeed = 0.0f;
    SetArrivalRange(kfArrivalRange);
    SetFinished(true);
    m_iTraversalState = 0;
    ClearRoute();
}

void ZT_Behaviour_Animal_Movement::Deactivate()
{
    // An unpausable traverser would make AttemptStopPathTraversal return at once, so it is dropped
    // before the base shuts down. A pausable one is left to the base.
    if (CurrentTraverserIsUnpausable())
        DropCurrentTraverser();
    Kovo_Behaviour_Movement::Deactivate();
}

// Only ever sets the arrival flag; a failed test returns without clearing it. A remaining length
// equal to the range passes: with a range of 2, 2.0 left goes on and 2.1 returns.
void ZT_Behaviour_Animal_Movement::CalculateIsAtFinalDestination()
{
    if (GetPathRemainingLength() > GetArrivalRange() || GetCurrentTraverser())
        return;
    Tolva_Vector_3 xVelocity;
    if (Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface())
        pxOwner->GetVelocity(xVelocity);
    // Compares squares to avoid a root, so kfRestSpeedSquared must hold a squared speed. An animal
    // exactly at the limit still counts as moving.
    if (xVelocity.MagnitudeSqd() >= kfRestSpeedSquared)
        return;
    if (ZT_AnimalMovement_Neighbours::Get().GetMovementValue(GetBrain().GetOwnerGuid()) != 0)
        return;
    SetMovementFlag(kuFlagAtFinalDestination, true);
}

// An empty path gives a default vector with no sign of failure, so check that the chosen path has
// elements first.
void ZT_Behaviour_Animal_Movement::GetDestinationPosition(Tolva_Vector_3& rxPosition, bool bFound) const
{
    Tolva_Navigation::Path const& rxPath = bFound ? GetRefinedPath() : GetRoute();
    Tolva_Navigation::PathElt const* pxLast = rxPath.GetTail();
    rxPosition = pxLast ? pxLast->m_xData.m_xPosition : Tolva_Vector_3{};
}

void ZT_Behaviour_Animal_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream accepts only this exact version, so raise it whenever the fields or
    // their order change.
    rxStream << kuSaveVersion;
    Kovo_Behaviour_Movement::WriteToChunkStream(rxStream);
    rxStream << m_iTraversalState << m_fWantedSpeed;
}

bool ZT_Behaviour_Animal_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Behaviour_Animal_Movement_Local;
    unsigned int uVersion = 0;
    {
        // The inner block ends this reader before the base class reads from the same stream; a new
        // one is made afterwards for the own fields.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return RefuseAnimalRecord("its version");
    }
    if (uVersion != kuSaveVersion)
    {
        Tolva_CommandConsole::Printf("Animal movement record: version %u is not read (only %u)\n", uVersion,
                                     kuSaveVersion);
        return true;
    }
    if (!Kovo_Behaviour_Movement::ReadFromChunkStream(rxStream))
        return RefuseAnimalRecord("the movement record");
    // Both values are read into locals first, so a record cut between them changes neither member,
    // though the base part has already been loaded.
    int iState = 0;
    float fSpeed = 0.0f;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(iState) || !xIn.Read(fSpeed))
        return RefuseAnimalRecord("its own fields");
    m_iTraversalState = iState;
    m_fWantedSpeed = fSpeed;
    return true;
}
