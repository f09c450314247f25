#pragma once
// Tolva_Physics_Solver_Data: the island solver's scratch block, one per
// thread, 0x20000 bytes aligned to 16 (an island that needs more is packed
// into a larger block of the same layout: Tolva_Physics_Solver::GetBlockSize). A 64-byte header is followed by five
// record arrays laid end to end, in this order:
//
//   solver bodies                       144 bytes each
//   pair contacts                       240
//   single-body contacts                160
//   cone-twist rows                     304
//   single-body constraint rows         240
//
// Each array starts where the one before it ends, so an array may only grow
// while every later array is still empty: the set-up fills them strictly in
// order. Every append refuses (null or false) a record that would break that
// order or that would not fit in the block; the three-quarter rule
// (Tolva_Physics_Solver::HasSpace) is the set-up's soft limit, the block's
// end the hard one.
//
//   pxData->Clear();
//   Tolva_Physics_Solver_Body* pxBody = pxData->FindSolverBody(pxInstance, true);
//   pxData->AddPairingContact(pxInstanceA, xOffsetA, pxInstanceB, xOffsetB, xNormal, fDepth);
//   Tolva_Physics_Solver_ConeTwistConstraint* pxRow = pxData->GetNextConeTwistConstraint();
//   if (pxRow && SetUpRow(*pxRow)) pxData->AcceptConeTwistConstraint();
//
// Velocities are per physics step, like the body states they come from. The
// records are flat: the rows' set-up code (constraints, ragdolls) writes
// their fields directly. Layouts are pinned (see the .cpp).
//
// Threads: a block belongs to the thread that took it.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_BodyState.h"
#include "Tolva/Independent/Physics/Tolva_Physics_KeyTable.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cstdint>

class Tolva_Physics_Ragdoll_CollisionObject;

// The solver's copy of one moving object.
struct alignas(16) Tolva_Physics_Solver_Body
{
    Tolva_AMatrix3x3 m_xWorldInvInertiaTensor;
    Tolva_AVector3 m_xLinearVelocity;
    Tolva_AVector3 m_xAngularVelocity;
    // Written only by the position pass; applied once by WriteBack.
    Tolva_AVector3 m_xCorrectionDisplacement;
    Tolva_AVector3 m_xCorrectionRotation;
    float m_fInvMass;   // 0: the body is not moved
    float m_fRestitution;
    float m_fFriction;
    Tolva_Physics_BodyState* m_pxSource;   // receives the results

    // From the instance's state; inverse mass 0 for a static or externally
    // controlled instance.
    void Initialise(Tolva_Physics_RigidBodyInstance* pxInstance);
    // Ragdoll objects enter with restitution 0 and friction 4.
    void Initialise(Tolva_Physics_Ragdoll_CollisionObject* pxObject);
    // The shared part of both: velocities and tensor from the state,
    // corrections zero.
    void Initialise(Tolva_Physics_BodyState* pxSource, float fInvMass, float fRestitution, float fFriction);
    // Velocities and the position correction into the source (nothing for
    // inverse mass 0). False, writing nothing, when the results are not
    // finite numbers: the body keeps its state from before the solve.
    bool WriteBack();
    // Whether the write-back would leave this moving body as it was.
    bool IsRefused() const;
};

// One contact point between solver bodies A and B; an impulse along +n goes
// to A and along -n to B. An effective mass is 1/K, or 0 when K is 0.
struct alignas(16) Tolva_Physics_Solver_PairingContact
{
    Tolva_AVector3 m_xRA;   // contact point - A's position
    Tolva_AVector3 m_xRB;
    Tolva_AVector3 m_xNormal;
    Tolva_AVector3 m_xT1;
    Tolva_AVector3 m_xT2;
    Tolva_AVector3 m_xAngularA_N;   // IA^-1 (rA x n)
    Tolva_AVector3 m_xAngularA_T1;
    Tolva_AVector3 m_xAngularA_T2;
    Tolva_AVector3 m_xAngularB_N;   // IB^-1 (rB x n)
    Tolva_AVector3 m_xAngularB_T1;
    Tolva_AVector3 m_xAngularB_T2;
    float m_fAccumulatedNormalImpulse;
    float m_fAccumulatedCorrectionImpulse;
    float m_fNormalEffectiveMass;
    float m_fAccumulatedT1Impulse;
    float m_fT1EffectiveMass;
    float m_fAccumulatedT2Impulse;
    float m_fT2EffectiveMass;
    float m_fPenetrationBias;
    float m_fBounceVelocity;
    // The rows' couplings (a later row's velocity change per unit impulse of
    // an earlier row), fixed for a solve: written by PrepareSolve into what
    // was padding, read by every iteration.
    float m_fCouplingN1;
    Tolva_Physics_Solver_Body* m_pxBodyA;
    Tolva_Physics_Solver_Body* m_pxBodyB;
    float m_fCouplingN2;
    float m_fCoupling12;

    // Before a solve's first iteration (Reference_SolveAllContacts does it):
    // what the iterations share.
    static void PrepareSolve(Tolva_Physics_Solver_PairingContact& rxContact);
    static void Solve_LowPenetration(Tolva_Physics_Solver_PairingContact& rxContact);
    static void Solve_Position(Tolva_Physics_Solver_PairingContact& rxContact);
};

// One contact point of a solver body against fixed geometry.
struct alignas(16) Tolva_Physics_Solver_SingleBodyContact
{
    static constexpr uint8_t ucFLAG_CLAMPED = 0x1;   // ragdoll object against the environment

    Tolva_AVector3 m_xR;
    Tolva_AVector3 m_xNormal;
    Tolva_AVector3 m_xT1;
    Tolva_AVector3 m_xT2;
    Tolva_AVector3 m_xAngular_N;   // I^-1 (r x n)
    Tolva_AVector3 m_xAngular_T1;
    Tolva_AVector3 m_xAngular_T2;
    float m_fAccumulatedNormalImpulse;
    float m_fAccumulatedCorrectionImpulse;
    float m_fNormalEffectiveMass;
    float m_fAccumulatedT1Impulse;
    float m_fT1EffectiveMass;
    float m_fAccumulatedT2Impulse;
    float m_fT2EffectiveMass;
    float m_fPenetrationBias;
    float m_fBounceVelocity;
    uint8_t m_ucFlags;
    Tolva_Physics_Solver_Body* m_pxBody;

    static void Solve_Clamped(Tolva_Physics_Solver_SingleBodyContact& rxContact);
    static void Solve_LowPenetration(Tolva_Physics_Solver_SingleBodyContact& rxContact);
    static void Solve_Position(Tolva_Physics_Solver_SingleBodyContact& rxContact);
};

// One angular row of a joint: error, accumulated impulse, effective mass.
struct Tolva_Physics_Solver_AngularRow
{
    float m_fError;
    float m_fAccumulatedImpulse;
    float m_fEffectiveMass;
};

// Indexes of the angular rows and their axes.
enum Tolva_Physics_Solver_AngularAxis : unsigned int
{
    SOLVER_AXIS_SWING_1 = 0,
    SOLVER_AXIS_SWING_2 = 1,
    SOLVER_AXIS_TWIST = 2,
};

// A joint between solver bodies A and B: a point row (the anchor) and up to
// three one-sided angular rows.
struct alignas(16) Tolva_Physics_Solver_ConeTwistConstraint
{
    static constexpr uint8_t ucFLAG_SWING_1_ACTIVE = 0x1;
    static constexpr uint8_t ucFLAG_SWING_2_ACTIVE = 0x2;
    static constexpr uint8_t ucFLAG_TWIST_ACTIVE = 0x4;
    static constexpr uint8_t ucFLAG_OWNED_BY_SETUP = 0x8;

    // Joint coefficients (the solve's beta and gamma).
    static inline float s_fAngularPositionCoefficient = 0.3f;
    static inline float s_fAngularVelocityCoefficient = 0.9f;
    static inline float s_fLinearPositionCoefficient = 0.9f;
    static inline float s_fLinearVelocityCoefficient = 0.9f;

    Tolva_AVector3 m_axAngularA[3];   // IA^-1 (rA x e_k), k = x, y, z
    Tolva_AVector3 m_axAngularB[3];
    Tolva_AMatrix3x3 m_xInvPointMass;   // inverse of the 3 x 3 point effective mass
    Tolva_AVector3 m_xRA;   // anchor - A's position (world)
    Tolva_AVector3 m_xRB;
    Tolva_AVector3 m_xLinearError;
    Tolva_AVector3 m_axAxes[3];   // swing 1, swing 2, twist (world unit vectors)
    Tolva_Physics_Solver_AngularRow m_axAngularRows[3];
    Tolva_Physics_Solver_Body* m_pxBodyA;
    Tolva_Physics_Solver_Body* m_pxBodyB;
    uint8_t m_ucFlags;

    void CalculateJacobians();
    static void Solve(Tolva_Physics_Solver_ConeTwistConstraint& rxRow);
};

// A joint of one solver body to a fixed world frame.
struct alignas(16) Tolva_Physics_Solver_SingleBodyConstraint
{
    static constexpr uint8_t ucFLAG_SWING_1_ACTIVE = 0x1;
    static constexpr uint8_t ucFLAG_SWING_2_ACTIVE = 0x2;
    static constexpr uint8_t ucFLAG_TWIST_ACTIVE = 0x4;
    // The twist row's accumulated impulse may go below zero.
    static constexpr uint8_t ucFLAG_TWIST_TWO_SIDED = 0x8;

    static inline float s_fAngularPositionCoefficient = 0.1f;
    static inline float s_fAngularVelocityCoefficient = 0.9f;
    static inline float s_fLinearPositionCoefficient = 0.9f;
    static inline float s_fLinearVelocityCoefficient = 0.9f;
    // Caps of the one-body set-up's errors.
    static inline float s_fMaxSwingError = 0.3f;
    static inline float s_fMaxTwistError = 1.0f;

    Tolva_AVector3 m_axAngular[3];   // I^-1 (r x e_k)
    Tolva_AMatrix3x3 m_xInvPointMass;
    Tolva_AVector3 m_xR;
    Tolva_AVector3 m_xLinearError;
    Tolva_AVector3 m_axAxes[3];
    Tolva_Physics_Solver_AngularRow m_axAngularRows[3];
    Tolva_Physics_Solver_Body* m_pxBody;
    uint8_t m_ucFlags;

    void CalculateJacobians();
    static void Solve(Tolva_Physics_Solver_SingleBodyConstraint& rxRow);
};

// The solver's copy of an object's state is found through the object's body
// state; one overload per kind of object that enters the solver.
inline Tolva_Physics_BodyState* Tolva_Physics_Solver_GetBodyState(Tolva_Physics_RigidBodyInstance* pxInstance)
{
    return &pxInstance->GetBodyState();
}
Tolva_Physics_BodyState* Tolva_Physics_Solver_GetBodyState(Tolva_Physics_Ragdoll_CollisionObject* pxObject);

class Tolva_Physics_Solver_Data;

// One thread's index of one block's bodies by source: rebuilt when the
// thread looks up in another block or the block was cleared since (its
// stamp changed), and extended by the bodies appended since the last
// lookup. Tolva_Physics_Solver_Data::FindSolverBodyBySource is its user.
class Tolva_Physics_Solver_BodyIndex
{
public:
    static constexpr uint32_t uNOT_IN_BLOCK = 0xFFFFFFFEu;
    static constexpr uint32_t uUNKNOWN = 0xFFFFFFFFu;   // no memory for the index
    // Blocks of at most this many bodies are searched, not indexed.
    static constexpr uint32_t uSEARCHED_BODIES = 32;

    // The index of the first body whose source is pxSource, uNOT_IN_BLOCK,
    // or uUNKNOWN.
    uint32_t Find(const Tolva_Physics_Solver_Data& rxBlock, const Tolva_Physics_BodyState* pxSource);

private:
    static uint64_t Key(const Tolva_Physics_BodyState* pxSource) { return reinterpret_cast<uintptr_t>(pxSource); }

    Tolva_Physics_KeyTable<uint32_t> m_xTable;   // source to body index + 1
    const Tolva_Physics_Solver_Data* m_pxBlock = nullptr;
    uint64_t m_uStamp = 0;
    uint32_t m_uIndexed = 0;   // bodies [0, m_uIndexed) are in the table
};

class alignas(16) Tolva_Physics_Solver_Data
{
public:
    static constexpr uint32_t uBUFFER_SIZE = 0x20000;
    static constexpr uint32_t uHEADER_SIZE = 64;
    static constexpr uint32_t uBODY_SIZE = 144;
    static constexpr uint32_t uPAIRING_CONTACT_SIZE = 240;
    static constexpr uint32_t uSINGLE_BODY_CONTACT_SIZE = 160;
    static constexpr uint32_t uCONE_TWIST_SIZE = 304;
    static constexpr uint32_t uSINGLE_BODY_CONSTRAINT_SIZE = 240;

    // The five counts to zero (the records stay as they were), and a new
    // lookup stamp: every thread's body index of the block is out of date.
    void Clear();

    // Bytes of records the counts describe (the header not included).
    uint32_t CalculateBytesUsed() const;

    // --- Bodies ---
    // The next body slot, uninitialised; null when it does not fit or a
    // later array has entries.
    Tolva_Physics_Solver_Body* AddBody();
    // The body whose source is the object's state (FindSolverBodyBySource);
    // when there is none and bAdd is set, a new body initialised from the
    // object (null when that cannot be added).
    template <class Object>
    Tolva_Physics_Solver_Body* FindSolverBody(Object* pxObject, bool bAdd);
    // The body whose source is the state (the first in body order); null
    // when none is, or for a null state. O(1): past a few bodies the calling
    // thread keeps an index of the block's sources
    // (Tolva_Physics_Solver_BodyIndex), brought up to date with the bodies
    // appended since its last lookup, so a body's source must be set before
    // the next lookup in the block. A block that was never cleared, or holds
    // a few bodies, is searched body by body.
    Tolva_Physics_Solver_Body* FindSolverBodyBySource(const Tolva_Physics_BodyState* pxSource);

    // --- Pair contacts ---
    // Sets up and appends one contact between two solver bodies (offsets
    // from each body's position, unit normal towards A, depth along it).
    // Null when it does not fit or a later array has entries.
    Tolva_Physics_Solver_PairingContact* AddPairingContact(Tolva_Physics_Solver_Body* pxA, const Tolva_AVector3& rxRA,
                                                           Tolva_Physics_Solver_Body* pxB, const Tolva_AVector3& rxRB,
                                                           const Tolva_AVector3& rxNormal, float fDepth);
    // The set-up alone, into a record of the caller's (the block is only
    // read): what AddPairingContact writes for the same arguments. Any
    // thread, while the block's bodies stay as they are.
    static void SetUpPairingContact(Tolva_Physics_Solver_PairingContact& rxContact, Tolva_Physics_Solver_Body* pxA,
                                    const Tolva_AVector3& rxRA, Tolva_Physics_Solver_Body* pxB,
                                    const Tolva_AVector3& rxRB, const Tolva_AVector3& rxNormal, float fDepth);
    // Appends a run of records set up by SetUpPairingContact for one pair
    // of this block's bodies, under AddPairingContact's rules, checked once
    // for the run: the leading records that fit go in (those that one by
    // one would); answers how many.
    uint32_t AppendPairingContacts(const Tolva_Physics_Solver_PairingContact* pxContacts, uint32_t uCount);
    // The same for two colliding objects, each found among the block's
    // bodies by its state. An object with no solver body in the block drops
    // the contact (false).
    template <class ObjectA, class ObjectB>
    bool AddPairingContact(ObjectA* pxA, const Tolva_AVector3& rxRA, ObjectB* pxB, const Tolva_AVector3& rxRB,
                           const Tolva_AVector3& rxNormal, float fDepth);

    // --- Single-body contacts ---
    // The next slot, to be filled by Tolva_Physics_Solver::AddContact; null
    // when it does not fit or a later array has entries.
    Tolva_Physics_Solver_SingleBodyContact* AddSingleBodyContact();

    // --- Rows ---
    // The next row slot (null when it does not fit or a later array has
    // entries); it counts only once accepted.
    Tolva_Physics_Solver_ConeTwistConstraint* GetNextConeTwistConstraint();
    void AcceptConeTwistConstraint();
    Tolva_Physics_Solver_SingleBodyConstraint* GetNextSingleBodyConstraint();
    void AcceptSingleBodyConstraint();

    // --- Arrays and header ---
    uint32_t GetNumBodies() const { return m_uNumBodies; }
    uint32_t GetNumPairingContacts() const { return m_uNumPairingContacts; }
    uint32_t GetNumSingleBodyContacts() const { return m_uNumSingleBodyContacts; }
    uint32_t GetNumConeTwistConstraints() const { return m_uNumConeTwistConstraints; }
    uint32_t GetNumSingleBodyConstraints() const { return m_uNumSingleBodyConstraints; }
    Tolva_Physics_Solver_Body* GetBodies();
    Tolva_Physics_Solver_PairingContact* GetPairingContacts();
    Tolva_Physics_Solver_SingleBodyContact* GetSingleBodyContacts();
    Tolva_Physics_Solver_ConeTwistConstraint* GetConeTwistConstraints();
    Tolva_Physics_Solver_SingleBodyConstraint* GetSingleBodyConstraints();

    // What a back end reads: written by the island and ragdoll solves just
    // before the solve call.
    uint32_t GetBytesUsed() const { return m_uBytesUsed; }
    bool IsRagdollOnly() const { return m_uRagdollOnly != 0; }
    float GetAngularPositionCoefficient() const { return m_fAngularPositionCoefficient; }
    float GetAngularVelocityCoefficient() const { return m_fAngularVelocityCoefficient; }
    float GetLinearPositionCoefficient() const { return m_fLinearPositionCoefficient; }
    float GetLinearVelocityCoefficient() const { return m_fLinearVelocityCoefficient; }
    Tolva_Physics_Solver_Body* GetFirstBody() const { return m_pxFirstBody; }
    uint64_t GetLookupStamp() const { return m_uLookupStamp; }
    // Bytes used and the first body from the current counts.
    void WriteHeader();
    void SetRagdollOnly(bool bRagdollOnly) { m_uRagdollOnly = bRagdollOnly ? 1u : 0u; }
    // The four cone-twist coefficients in force.
    void CopyConeTwistCoefficients();

private:
    friend struct Tolva_Physics_Solver_DataLayout;

    unsigned char* GetRecords() { return reinterpret_cast<unsigned char*>(this) + uHEADER_SIZE; }
    // Whether one more record of the size fits before the block's end.
    bool Fits(uint32_t uRecordSize) const;
    // The bytes left before the block's end.
    uint64_t BytesLeft() const;

    uint32_t m_uNumBodies;
    uint32_t m_uNumPairingContacts;
    uint32_t m_uNumSingleBodyContacts;
    uint32_t m_uNumConeTwistConstraints;
    uint32_t m_uNumSingleBodyConstraints;
    uint32_t m_uBytesUsed;
    uint32_t m_uRagdollOnly;
    float m_fAngularPositionCoefficient;
    float m_fAngularVelocityCoefficient;
    float m_fLinearPositionCoefficient;
    float m_fLinearVelocityCoefficient;
    Tolva_Physics_Solver_Body* m_pxFirstBody;
    // Unique to each Clear of any block (0: never cleared); a thread's body
    // index is good for the block while the stamps match.
    uint64_t m_uLookupStamp;
};

static_assert(sizeof(Tolva_Physics_Solver_Body) == Tolva_Physics_Solver_Data::uBODY_SIZE);
static_assert(sizeof(Tolva_Physics_Solver_PairingContact) == Tolva_Physics_Solver_Data::uPAIRING_CONTACT_SIZE);
static_assert(sizeof(Tolva_Physics_Solver_SingleBodyContact) == Tolva_Physics_Solver_Data::uSINGLE_BODY_CONTACT_SIZE);
static_assert(sizeof(Tolva_Physics_Solver_ConeTwistConstraint) == Tolva_Physics_Solver_Data::uCONE_TWIST_SIZE);
static_assert(sizeof(Tolva_Physics_Solver_SingleBodyConstraint) ==
              Tolva_Physics_Solver_Data::uSINGLE_BODY_CONSTRAINT_SIZE);
static_assert(sizeof(Tolva_Physics_Solver_Data) == Tolva_Physics_Solver_Data::uHEADER_SIZE);

template <class Object>
Tolva_Physics_Solver_Body* Tolva_Physics_Solver_Data::FindSolverBody(Object* pxObject, bool bAdd)
{
    if (pxObject == nullptr)
        return nullptr;
    Tolva_Physics_BodyState* pxSource = Tolva_Physics_Solver_GetBodyState(pxObject);
    if (Tolva_Physics_Solver_Body* pxBody = FindSolverBodyBySource(pxSource))
        return pxBody;
    if (!bAdd)
        return nullptr;
    Tolva_Physics_Solver_Body* pxBody = AddBody();
    if (pxBody != nullptr)
        pxBody->Initialise(pxObject);
    return pxBody;
}

template <class ObjectA, class ObjectB>
bool Tolva_Physics_Solver_Data::AddPairingContact(ObjectA* pxA, const Tolva_AVector3& rxRA, ObjectB* pxB,
                                                  const Tolva_AVector3& rxRB, const Tolva_AVector3& rxNormal,
                                                  float fDepth)
{
    Tolva_Physics_Solver_Body* pxBodyA = FindSolverBody(pxA, false);
    Tolva_Physics_Solver_Body* pxBodyB = FindSolverBody(pxB, false);
    if (pxBodyA == nullptr || pxBodyB == nullptr)
        return false;
    return AddPairingContact(pxBodyA, rxRA, pxBodyB, rxRB, rxNormal, fDepth) != nullptr;
}
