#pragma once
// ZT_Behaviour_BTA_SearchDeadBody (1001): the soldier walks to the dead
// body the investigation manager assigned to him, holding a standard lock
// on the standing place beside it, and examines it: the close animation
// (8) within 1.5 m of the body, the far one (18) otherwise, after a stop
// that keeps 15 m of view.
//   1 route to the body, 2 walk, 3 search animation.
// A route of less than 2 m succeeds at once without an animation; a failed
// route or walk fails. A soldier without an assignment (or a body without
// a record) fails: he has no route to follow. Deactivation lets the lock
// go and marks the body investigated, whether or not he reached it.
//
// Runtime record: u32 version 1, the action base record, i32 state, vector
// body position, u32 lock identifier; 0 the base only; a newer version
// reads nothing after its word.
//
// Threads: main thread only.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_SearchDeadBody final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1001;
    static constexpr unsigned int kuRecordVersion = 1;
    enum UpdateState : int
    {
        kiIdle = 0,
        kiRouteToBody = 1,
        kiWalkToBody = 2,
        kiSearchAnimation = 3,
    };
    static constexpr int kiCloseSearchDressing = 8;
    static constexpr int kiFarSearchDressing = 18;
    static constexpr float kfCloseEnoughForAnim = 1.5f;
    static constexpr float kfMinPathLength = 2.0f;
    static constexpr float kfStopViewDistance = 15.0f;
    static constexpr float kfNoBody = 1e30f;

    explicit ZT_Behaviour_BTA_SearchDeadBody(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    // Read by tests.
    int GetState() const { return m_iState; }
    Tolva_Vector_3 const& GetBodyPosition() const { return m_xBodyPosition; }
    unsigned int GetLock() const { return m_uLock; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void SwitchToState(Kovo_Project_Brain& rxBrain, int iState);
    // The distance from the standing place to the body (1e30 without one)
    // and the direction to it (left as it was without one).
    float GetDistAndDirToBody(Tolva_Vector_3& rxDirection) const;

    int m_iState = kiIdle;
    Tolva_Vector_3 m_xBodyPosition;
    unsigned int m_uLock = 0;
};
