#pragma once
// ZT_LinkTraverser_Flinch (kind 6): the movement's first traverser. It
// claims the path while the actor flinches (the flinch dressing animation
// 22, or the client actor's own flinch) and, while it is current, while a
// stop is requested. When the flinch is over it decides whether the walk
// may go on: the point 5 m further along the path must exist (not past the
// end), lie within 75 degrees of the actor's facing, and the actor's box,
// widened by 0.35 m each side, raised 1 m at its bottom and stretched to
// that point, must be free. Then it lets go and the standard traverser
// resumes; otherwise the movement stops at its next update and the brain's
// cover peek helper is reset. A look-ahead point on the actor itself (no
// direction to test) stops it too.
//
// Threads: inside the owning movement behaviour's update (an AI worker).
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

class ZT_LinkTraverser_Flinch final : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 6;
    static constexpr int kiFlinchDressing = 22;
    static constexpr float kfLookAhead = 5.0f;
    static constexpr float kfLowering = 0.5f;
    static constexpr float kfMaxAngleCos = 0.2588191f; // cos 75 degrees
    static constexpr float kfWidening = 0.35f;
    static constexpr float kfRaise = 1.0f;
    static constexpr float kfNoDirectionSqd = 1e-8f;

    ZT_LinkTraverser_Flinch() : Kovo_LinkTraverser(kiKind) {}

    bool ShouldStart() override;
    void Start() override;
    void PerFrameUpdate(float fTimeStep) override;

    // Flinches this traverser has started since the last Test_Reset (the
    // run's per-second "Flinches:" line); brains update on the AI workers.
    static unsigned int GetNumStarts();
    static void Test_Reset();

    bool IsFlinching() const;
    static bool IsFlinching(Kovo_Project_Brain const& rxBrain);

    // What the decision after a flinch reads.
    struct PathFacts
    {
        bool bAhead = false;          // a point kfLookAhead along the path, before its end
        Tolva_Vector_3 xAhead;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing;
    };
    // Whether the walk may go on (false: stop); the box to test for room
    // ahead, when the answer rests on it.
    struct RoomBox
    {
        Tolva_Vector_3 xMin, xMax;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xAt;
    };
    enum EDecision : int
    {
        DECISION_STOP = 0,
        DECISION_TEST_ROOM = 1,
    };
    static EDecision Decide(PathFacts const& rxFacts, Tolva_Vector_3 const& rxBoxMin, Tolva_Vector_3 const& rxBoxMax, RoomBox& rxOut);

private:
    ZT_Behaviour_Movement* GetSEMovement() const { return m_xGameOwner.Get(GetOwner()); }
    mutable ZT_LinkTraverser_Links::GameOwner m_xGameOwner;
    void StopAfterFlinch(ZT_Behaviour_Movement& rxMovement);
};
