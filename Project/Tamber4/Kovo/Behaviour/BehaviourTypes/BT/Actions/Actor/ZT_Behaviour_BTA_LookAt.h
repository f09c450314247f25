#pragma once
// ZT_Behaviour_BTA_LookAt (type 104): the game's look-at, the framework's
// action (Kovo_Behaviour_BTA_LookAt) holding the owner's physics object
// type 1 while it runs and keeping its look off targets too close to the
// eyes: a target within 0.5 m of the look's reference point (horizontally)
// is replaced by a point 2 m further out along the same horizontal
// direction until the target moves out of that range again; a target at
// the reference point itself fails the node, as does one the record does
// not give.
//
// Runtime record: u32 version 1000, the framework's record, bool avoiding,
// three-vector requested target, three-vector offset target. A first word
// up to 999 is the framework's record alone; another version reads nothing
// after its word.
//
// Threads: ThreadedUpdate on the brain's worker; Activate and Deactivate on
// the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Look.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_BTA_LookAt final : public Kovo_Behaviour_BTA_LookAt
{
public:
    static constexpr unsigned int kuVersion = 1000;
    static constexpr float kfNearSqd = 0.25f;
    static constexpr float kfAtEyesSqd = 1e-6f;
    static constexpr float kfAvoidDistance = 2.0f;
    static constexpr int kiPhysicsObjectType = 1;

    explicit ZT_Behaviour_BTA_LookAt(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_LookAt(rxBrain) {}

    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Accepts the position, or moves it 2 m out from a reference point it
    // is too close to; false for a position at the reference point.
    bool TestLookAtPositionForProximity(Tolva_Vector_3& rxPosition);

    bool IsAvoiding() const { return m_bAvoiding; }
    Tolva_Vector_3 const& GetRequestedTarget() const { return m_xRequestedTarget; }
    Tolva_Vector_3 const& GetOffsetTarget() const { return m_xOffsetTarget; }

private:
    void LookStep();
    // Step 2 of the test for a new requested position.
    bool TestNewTarget(Tolva_Vector_3& rxPosition, Tolva_Vector_3 const& rxReference);

    bool m_bAvoiding = false;
    Tolva_Vector_3 m_xRequestedTarget;
    Tolva_Vector_3 m_xOffsetTarget;
    bool m_bPushedPhysicsType = false;
};
