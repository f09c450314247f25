#pragma once
// ZT_Behaviour_Animal_Movement (type 5 of the animal brain): the framework's
// movement with the standard traverser alone (the gamescene one is taken
// off again at construction) and none of the soldier's additions: a start
// or a stop is carried out at once or refused, and the animal brain asks
// again on a later update.
//
//   pxMove->AsynchFindPathTo(xTarget, false);
//   ... once GetSearchStatus() is done ...
//   pxMove->StartPathTraversal();   // true even when refused; clears finished
//
// A start is refused while a path search runs or the current traverser
// cannot be paused; a stop only in the latter case. Arrival needs the
// remaining path within the arrival range (0.25), no current traverser, the
// animal at rest (speed squared below 1e-6) and its movement value 0; it
// never clears the flag. A stop resets the arrival range to 0.25, clears
// the wanted speed and traversal state, and (away from the destination)
// zeroes the animal's movement value.
//
// Record: u32 version 0, the framework movement record, i32 traversal
// state, f32 wanted speed. Another version is passed over (nothing else
// read); a record cut short is refused with a console line.
//
// Threads: ThreadedUpdate on the brain storage's worker; start and stop
// where the animal brain calls them.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"

class ZT_Brain_Animal;

class ZT_Behaviour_Animal_Movement final : public Kovo_Behaviour_Movement_Framework
{
public:
    static constexpr unsigned int kuSaveVersion = 0;
    static constexpr float kfArrivalRange = 0.25f;
    static constexpr float kfRestSpeedSquared = 1.0e-6f;

    explicit ZT_Behaviour_Animal_Movement(Kovo_Brain& rxBrain);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override { return Kovo_Behaviour::Activate(); }
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool StartPathTraversal() override;
    bool StopPathTraversal() override;
    void SetSpeed(float fSpeed) override { m_fWantedSpeed = fSpeed; }
    void CalculateIsAtFinalDestination() override;

    void AttemptStartPathTraversal();
    void AttemptStopPathTraversal();
    // The last point of the found path (bFound) or of the walked one; zero
    // when that path is empty.
    void GetDestinationPosition(Tolva_Vector_3& rxPosition, bool bFound) const;
    ZT_Brain_Animal* GetAnimalBrain() const;
    int GetTraversalState() const { return m_iTraversalState; }
    float GetWantedSpeed() const { return m_fWantedSpeed; }

private:
    bool CurrentTraverserIsUnpausable() const;

    int m_iTraversalState = 0;
    float m_fWantedSpeed = 0.0f;
};

// What the animal movement reads of and sets on the animal entity: its
// movement value. Installable; tests install their own.
class ZT_AnimalMovement_Neighbours
{
public:
    virtual ~ZT_AnimalMovement_Neighbours() = default;
    virtual int GetMovementValue(unsigned int uAnimalGuid) const;
    virtual void SetMovementValue(unsigned int uAnimalGuid, int iValue);

    static void Install(ZT_AnimalMovement_Neighbours* pxNeighbours);
    static ZT_AnimalMovement_Neighbours& Get();
};
