#pragma once
// Tolva_Physics_Constraint: a joint holding one rigid body to a fixed world
// frame (Tolva_Physics_Constraint_OneBody) or two rigid bodies to each other
// (Tolva_Physics_Constraint_TwoBody) at an anchor point, with optional swing
// and twist limits, optional breaking and a small linear slack.
//
// A record names its bodies by handle and resolves them on every use, so a
// handle that no longer resolves makes the operations that need the body do
// nothing. A bound record is in the constraint list of each body it names;
// when such a body is destroyed the record breaks and forgets that handle,
// so that a later body given the same handle is never joined by it.
//
// Life: a record starts unbound and asleep (state 0x04). Binding sets the
// bound bit; its owner clears the asleep bit, and body wake-ups clear it
// later. While bound and awake the constraint system updates it once per
// fixed step (island, waking, breaking) and sets the asleep bit again. The
// broken bit is final: the system erases the record at its next update.
// Records live in the constraint system's collections (see
// Tolva_Physics_Constraint_System.h, which also shows an owner's use).
//
// Stored form: every record starts with its own version word (0); a reader
// that meets another version, a record cut short or a value that is not a
// finite number keeps its current values for that record and answers false.
// The common record is the version, break threshold, strength, break
// threshold again (the copy read last is kept), reserved, slack, the three
// limits and the limit flags; a body side is the version, local frame (nine
// floats) and local anchor (three floats); a one-body record adds the
// version, its body side, the world position and the world orientation; a
// two-body record the version and both sides. Handles and state flags are
// not stored.
//
// Threads: the thread that runs the physics step, outside its parallel
// phases (owners on the main thread between steps); the island solve only
// reads records through the set-up calls.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Solver_Data;
struct Tolva_Physics_Solver_Body;
struct Tolva_Physics_Solver_ConeTwistConstraint;
struct Tolva_Physics_Solver_SingleBodyConstraint;
template <class Record>
class Tolva_Physics_Constraint_Collection;

// The common part: limits, breaking and state.
class Tolva_Physics_Constraint
{
public:
    // Limit flags.
    static constexpr uint32_t uLIMIT_BREAKABLE = 0x1;
    static constexpr uint32_t uLIMIT_SWING_1 = 0x2;
    static constexpr uint32_t uLIMIT_SWING_2 = 0x4;
    static constexpr uint32_t uLIMIT_TWIST = 0x8;
    // With both swing limits: one elliptical cone instead of two rows.
    static constexpr uint32_t uLIMIT_ELLIPTICAL_CONE = 0x10;
    // Over-stress wears the strength down instead of breaking at once.
    static constexpr uint32_t uLIMIT_STRENGTH_MODE = 0x20;
    // State flags.
    static constexpr uint8_t ucSTATE_BROKEN = 0x1;
    static constexpr uint8_t ucSTATE_BOUND = 0x2;
    static constexpr uint8_t ucSTATE_ASLEEP = 0x4;
    static constexpr uint8_t ucINITIAL_STATE = ucSTATE_ASLEEP;

    static constexpr uint32_t uRECORD_VERSION = 0;
    // Which record a constraint in a body's list is (there are no virtual
    // operations).
    enum class Kind : uint8_t
    {
        Common,
        OneBody,
        TwoBody,
    };
    // The float nearest pi: a limit of pi leaves the joint free.
    static constexpr float fFREE_LIMIT = 3.14159274f;

    Tolva_Physics_Constraint() = default;
    // Copies the eight values and state bits 0 to 2; each record keeps its
    // own kind.
    Tolva_Physics_Constraint(const Tolva_Physics_Constraint& rxOther)
        : Tolva_Physics_Constraint(rxOther, Kind::Common)
    {
    }
    Tolva_Physics_Constraint& operator=(const Tolva_Physics_Constraint& rxOther);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // Remaining strength in strength mode; setting a negative one breaks the
    // constraint at once. Not finite: ignored.
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float fStrength);
    // The anchor speed (per second) above which the constraint is
    // over-stressed. Not finite: ignored.
    float GetBreakThreshold() const { return m_fBreakThreshold; }
    void SetBreakThreshold(float fThreshold);
    float GetReserved() const { return m_fReserved; }
    // Anchor separation tolerated before the point constraint acts.
    float GetSlack() const { return m_fSlack; }
    void SetSlack(float fSlack);
    // Radians. Not finite: ignored.
    float GetSwingLimit1() const { return m_fSwingLimit1; }
    float GetSwingLimit2() const { return m_fSwingLimit2; }
    float GetTwistLimit() const { return m_fTwistLimit; }
    void SetLimits(float fSwingLimit1, float fSwingLimit2, float fTwistLimit);
    uint32_t GetLimitFlags() const { return m_uLimitFlags; }
    void SetLimitFlags(uint32_t uFlags) { m_uLimitFlags = uFlags; }

    uint8_t GetStateFlags() const { return m_ucStateFlags; }
    bool IsBroken() const { return (m_ucStateFlags & ucSTATE_BROKEN) != 0; }
    bool IsBound() const { return (m_ucStateFlags & ucSTATE_BOUND) != 0; }
    bool IsAsleep() const { return (m_ucStateFlags & ucSTATE_ASLEEP) != 0; }
    void SetAsleep(bool bAsleep);
    // The wake-up of a body: moves that hit a body wake it from parallel
    // tasks, so the bit is cleared with one atomic operation.
    void WakeFromBody();
    void Break() { m_ucStateFlags |= ucSTATE_BROKEN; }

    // A body this constraint names is being destroyed: the constraint
    // breaks and forgets the handle (the body's list is emptied by the
    // caller). The body's Destroy calls it.
    static void OnBodyDestroyed(Tolva_Physics_Constraint* pxConstraint, int iHandle);

protected:
    explicit Tolva_Physics_Constraint(Kind eKind) : m_eKind(eKind) {}
    Tolva_Physics_Constraint(const Tolva_Physics_Constraint& rxOther, Kind eKind);

    // The per-step stress test of anchor velocity u (per step): over-stressed
    // when |u|^2 / dt^2 > threshold^2; breaks, or wears the strength down in
    // strength mode.
    void ApplyStress(const Tolva_AVector3& rxAnchorVelocity);
    void SetBound(bool bBound);

private:
    float m_fStrength = 0.0f;
    float m_fBreakThreshold = 20.0f;
    float m_fReserved = 0.0f;
    float m_fSlack = 0.001f;
    float m_fSwingLimit1 = fFREE_LIMIT;
    float m_fSwingLimit2 = fFREE_LIMIT;
    float m_fTwistLimit = fFREE_LIMIT;
    uint32_t m_uLimitFlags = 0;
    uint8_t m_ucStateFlags = ucINITIAL_STATE;
    Kind m_eKind = Kind::Common;
};

// One body's side of a constraint: the joint frame and anchor in the body's
// axes (relative to its centre of mass) and the body's handle.
class Tolva_Physics_Constraint_RigidBodyData
{
public:
    Tolva_Physics_Constraint_RigidBodyData() = default;
    Tolva_Physics_Constraint_RigidBodyData(const Tolva_Physics_Constraint_RigidBodyData&) = default;
    Tolva_Physics_Constraint_RigidBodyData& operator=(const Tolva_Physics_Constraint_RigidBodyData&) = default;

    // Null for -1 or a handle that does not resolve.
    Tolva_Physics_RigidBodyInstance* FindRigidBodyInstance() const;
    // Stores the handle; when the body resolves, the world frame becomes the
    // local frame and anchor in its axes.
    void Initialise(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation, int iHandle);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // True for -1 or a stale handle, else the body's asleep flag.
    bool IsAsleep() const;
    // The bound body's constraint list; nothing when it does not resolve.
    void AddConstraint(Tolva_Physics_Constraint* pxConstraint) const;
    void RemoveConstraint(const Tolva_Physics_Constraint* pxConstraint) const;

    const Tolva_AMatrix3x3& GetLocalFrame() const { return m_xLocalFrame; }
    const Tolva_AVector3& GetLocalAnchor() const { return m_xLocalAnchor; }
    int GetHandle() const { return m_iHandle; }
    // The handle alone: frame, anchor and the bodies' lists untouched.
    void SetHandleOnly(int iHandle) { m_iHandle = iHandle; }
    // Frame and anchor given in the body's axes directly (a body that is not
    // a rigid body, found by its owner).
    void SetLocalFrameAndAnchor(const Tolva_AMatrix3x3& rxFrame, const Tolva_AVector3& rxAnchor)
    {
        m_xLocalFrame = rxFrame;
        m_xLocalAnchor = rxAnchor;
    }
    // The local frame's rows and the anchor turned into world axes of the
    // body's orientation (anchor offset from the centre of mass).
    static Tolva_AVector3 ToWorld(const Tolva_AMatrix3x3& rxOrientation, const Tolva_AVector3& rxLocal);

private:
    Tolva_AMatrix3x3 m_xLocalFrame;
    Tolva_AVector3 m_xLocalAnchor;
    int m_iHandle = -1;
};

// A body held to a fixed world frame.
class Tolva_Physics_Constraint_OneBody : public Tolva_Physics_Constraint
{
public:
    Tolva_Physics_Constraint_OneBody() : Tolva_Physics_Constraint(Kind::OneBody) {}
    Tolva_Physics_Constraint_OneBody(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation,
                                     int iHandle);
    // A copy is a constraint of its own on the same body (in its list too).
    Tolva_Physics_Constraint_OneBody(const Tolva_Physics_Constraint_OneBody& rxOther);
    Tolva_Physics_Constraint_OneBody& operator=(const Tolva_Physics_Constraint_OneBody& rxOther);
    ~Tolva_Physics_Constraint_OneBody();

    // Rebinds: out of the old body's list, the body side from the world
    // frame, into the new body's list; the frame becomes the fixed frame.
    // Bound = the handle is not -1. A frame that is not finite is refused
    // with a console line (nothing changes).
    void Initialise(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation, int iHandle);
    void SetWorldSpacePosAndOri(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation);
    void SetHandle(int iHandle);
    // Moves only the fixed frame: the body keeps its local frame and anchor.
    void Reposition(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static Tolva_Physics_Constraint_OneBody Create(Tolva_Chunk_Stream& rxStream);

    void AssignSameIsland();
    void Update();

    // The island solver's row for this joint (see Tolva_Physics_JointLimit
    // and Tolva_Physics_SetupConeTwistConstraint.h): the anchor held to the
    // fixed position beyond the slack, and the joint frame's rotation from
    // the fixed orientation held within the limits (errors capped at the
    // row's largest swing and twist errors). A missing body or one without
    // a state gives a row that acts on nothing.
    void SetupConeTwist(Tolva_Physics_Solver_SingleBodyConstraint& rxRow, Tolva_Physics_Solver_Body* pxBody) const;
    // A neutral row: unit responses, nothing else, no body.
    static void ResetConeTwistConstraint(Tolva_Physics_Solver_SingleBodyConstraint& rxRow);

    void DebugRender() const {}
    void DebugRenderConstraint(const Tolva_AVector3&, const Tolva_AMatrix3x3&, const Tolva_AVector3&) const {}

    const Tolva_Physics_Constraint_RigidBodyData& GetBody() const { return m_xBody; }
    const Tolva_AVector3& GetWorldPosition() const { return m_xWorldPosition; }
    const Tolva_AMatrix3x3& GetWorldOrientation() const { return m_xWorldOrientation; }

protected:
    // The body side, for records whose body is not a rigid body.
    void SetLocalFrameAndAnchor(const Tolva_AMatrix3x3& rxFrame, const Tolva_AVector3& rxAnchor)
    {
        m_xBody.SetLocalFrameAndAnchor(rxFrame, rxAnchor);
    }

private:
    friend class Tolva_Physics_Constraint;
    template <class Record>
    friend class Tolva_Physics_Constraint_Collection;
    // Drops the handle without touching any body (program exit).
    void ForgetBodies() { m_xBody.SetHandleOnly(-1); }

    Tolva_Physics_Constraint_RigidBodyData m_xBody;
    Tolva_AVector3 m_xWorldPosition;
    Tolva_AMatrix3x3 m_xWorldOrientation;
};

// Two bodies held to each other.
class Tolva_Physics_Constraint_TwoBody : public Tolva_Physics_Constraint
{
public:
    Tolva_Physics_Constraint_TwoBody() : Tolva_Physics_Constraint(Kind::TwoBody) {}
    Tolva_Physics_Constraint_TwoBody(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation,
                                     int iHandleA, int iHandleB);
    Tolva_Physics_Constraint_TwoBody(const Tolva_Physics_Constraint_TwoBody& rxOther);
    Tolva_Physics_Constraint_TwoBody& operator=(const Tolva_Physics_Constraint_TwoBody& rxOther);
    ~Tolva_Physics_Constraint_TwoBody();

    // Both sides from the one world frame, A then B, each moved between the
    // bodies' lists. Bound = both handles are not -1. A frame that is not
    // finite is refused with a console line.
    void Initialise(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation, int iHandleA,
                    int iHandleB);
    void SetWorldSpacePosAndOri(const Tolva_AVector3& rxWorldPosition, const Tolva_AMatrix3x3& rxWorldOrientation);
    // Another body on one side, keeping that side's local frame and anchor.
    void SetHandleA(int iHandle);
    void SetHandleB(int iHandle);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static Tolva_Physics_Constraint_TwoBody Create(Tolva_Chunk_Stream& rxStream);

    void AssignSameIsland();
    void Update();

    // The island solver's row for this joint, between the solver bodies the
    // block holds for A and B. False (no row) unless the record is bound,
    // both bodies resolve and both have a solver body in the block.
    bool SetupConeTwist(Tolva_Physics_Solver_ConeTwistConstraint& rxRow, Tolva_Physics_Solver_Data* pxBlock) const;

    void DebugRender() const {}

    const Tolva_Physics_Constraint_RigidBodyData& GetBodyA() const { return m_xBodyA; }
    const Tolva_Physics_Constraint_RigidBodyData& GetBodyB() const { return m_xBodyB; }
    // For owners that set a side's frame and anchor directly
    // (SetLocalFrameAndAnchor); the handles change only through SetHandleA/B.
    Tolva_Physics_Constraint_RigidBodyData& GetBodyA() { return m_xBodyA; }
    Tolva_Physics_Constraint_RigidBodyData& GetBodyB() { return m_xBodyB; }

private:
    friend class Tolva_Physics_Constraint;
    template <class Record>
    friend class Tolva_Physics_Constraint_Collection;
    void ForgetBodies()
    {
        m_xBodyA.SetHandleOnly(-1);
        m_xBodyB.SetHandleOnly(-1);
    }
    void UpdateBound();

    Tolva_Physics_Constraint_RigidBodyData m_xBodyA;
    Tolva_Physics_Constraint_RigidBodyData m_xBodyB;
};
