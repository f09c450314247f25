#pragma once
// Tolva_Physics_Ragdoll_CollisionObject: one simulated body of a ragdoll, a
// sphere or a capsule (its description record says which), with its own
// state block, integrator, drag, swept box, environment cache and the
// contact clusters it found against the static environment this step.
//
//   xObject.SetRecord(&rxDescObject);            // shape, mass, inertia
//   xObject.Integrate(xGravityStep);             // once per physics step
//   xObject.FindEnvironmentContacts(pxRagdoll);  // clusters for the solver
//
// Velocities are per physics step. Integration keeps retention^t of them (t
// the game time scale), adds gravity, slows anything faster than 5 per step
// to 5 and stops a spin faster than 8 radians per step. At a time scale
// other than 1 only t of what the solver changed since the last integration
// is kept (unless ucFLAG_UNSCALED_VELOCITIES).
//
// Capsule: axis = the third orientation row, radius = dimensions.x, segment
// half length max(z, x) - x (so z <= x collides as a sphere).
//
// Threads: an object is its ragdoll's; the ragdoll's update runs on one
// worker at a time, the solver reads and writes the state later in the step.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_BodyState.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <cstdint>

class Tolva_Physics_Ragdoll;
class Tolva_Physics_Solver_Data;
struct Tolva_Physics_Ragdoll_Desc_CollisionObject;

class Tolva_Physics_Ragdoll_CollisionObject
{
public:
    static constexpr uint8_t ucFLAG_NO_RIGID_BODY_CONTACTS = 0x1;
    static constexpr uint8_t ucFLAG_NO_ENVIRONMENT_CONTACTS = 0x2;
    static constexpr uint8_t ucFLAG_UNSCALED_VELOCITIES = 0x4;
    static constexpr float kfMaxSpeed = 5.0f;
    static constexpr float kfMaxSpin = 8.0f;
    // The swept box grows by this much before the environment cache is asked.
    static constexpr float kfEnvironmentMargin = 0.1f;

    Tolva_Physics_Ragdoll_CollisionObject();
    ~Tolva_Physics_Ragdoll_CollisionObject();
    Tolva_Physics_Ragdoll_CollisionObject(const Tolva_Physics_Ragdoll_CollisionObject&) = delete;
    Tolva_Physics_Ragdoll_CollisionObject& operator=(const Tolva_Physics_Ragdoll_CollisionObject&) = delete;

    void SetRecord(const Tolva_Physics_Ragdoll_Desc_CollisionObject* pxRecord) { m_pxRecord = pxRecord; }
    const Tolva_Physics_Ragdoll_Desc_CollisionObject* GetRecord() const { return m_pxRecord; }

    // One step of motion; gravityStep is a velocity change per step.
    void Integrate(const Tolva_AVector3& rxGravityStep);
    // World tensor from the orientation and the record's inverse inertia
    // diagonal.
    void CalculateWorldInvInertiaTensor();
    // Rebuilds the contact clusters against the static environment.
    void FindEnvironmentContacts(Tolva_Physics_Ragdoll* pxRagdoll);
    template <class Hull>
    void FindEnvironmentContacts_Callback(Hull& rxHull, Tolva_Physics_Ragdoll* pxRagdoll);

    // Pair contacts of this object against the ragdoll's nearby bodies, into
    // the solver block (wakes, touch flag, impacts and rest frames as found).
    void FindObjectContacts(Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Solver_Data* pxBlock);
    // The pair contact of two objects (of one ragdoll or of two), A first;
    // nothing of either ragdoll changes.
    static void FindRagdollCollisionContacts(Tolva_Physics_Ragdoll_CollisionObject& rxA,
                                             Tolva_Physics_Ragdoll_CollisionObject& rxB,
                                             Tolva_Physics_Solver_Data* pxBlock);
    // Hands the object's hull (Tolva_ConvexHull_Sphere or _Capsule, where
    // the object stands) to rxFunctor.Execute.
    template <class Functor>
    void ProcessConvexHull(Functor& rxFunctor) const
    {
        if (IsSphere())
        {
            Tolva_ConvexHull_Sphere xHull;
            xHull.centre = Tolva_Vector_3(m_xState.m_xCentreOfMass);
            xHull.fRadius = GetRadius();
            rxFunctor.Execute(xHull);
            return;
        }
        Tolva_ConvexHull_Capsule xHull;
        xHull.centre = Tolva_Vector_3(m_xState.m_xCentreOfMass);
        xHull.axis = Tolva_Vector_3(m_xState.m_xOrientation.row[2]);
        xHull.fRadius = GetRadius();
        xHull.fHalfLength = GetHalfLength();
        rxFunctor.Execute(xHull);
    }

    // The hull's point least along the unit direction.
    Tolva_AVector3 GetSupportPoint(const Tolva_AVector3& rxDirection) const;
    bool IsSphere() const;
    float GetRadius() const;
    float GetHalfLength() const;

    // Per-step retention of velocity at time scale 1, and its value raised to
    // the current game time scale.
    void SetDrag(float fRetention);
    void UpdateGameTimeScaledDrag();
    // The retention for time scale 1, cached as such (a new object).
    void ResetDrag(float fRetention)
    {
        m_fRetention = fRetention;
        m_fScaledRetention = fRetention;
        m_fCachedTimeScale = 1.0f;
    }
    float GetRetention() const { return m_fRetention; }
    float GetScaledRetention() const { return m_fScaledRetention; }
    float GetCachedTimeScale() const { return m_fCachedTimeScale; }

    void ZeroMomentum();
    // A velocity change queued for after the next integration.
    void QueueImpulse(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular);
    // Adds the queued changes to the velocities and the last-step velocities.
    void ApplyPendingImpulses();
    const Tolva_AVector3& GetPendingLinearImpulse() const { return m_xPendingLinearImpulse; }
    const Tolva_AVector3& GetPendingAngularImpulse() const { return m_xPendingAngularImpulse; }
    void SetPendingImpulses(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular)
    {
        m_xPendingLinearImpulse = rxLinear;
        m_xPendingAngularImpulse = rxAngular;
    }

    Tolva_Physics_BodyState& GetState() { return m_xState; }
    const Tolva_Physics_BodyState& GetState() const { return m_xState; }
    const Tolva_AVector3& GetPosition() const { return m_xState.m_xCentreOfMass; }
    // Sets the velocities and the last-step velocities together.
    void SetVelocities(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular);
    const Tolva_AVector3& GetLastLinearVelocity() const { return m_xLastLinearVelocity; }
    const Tolva_AVector3& GetLastAngularVelocity() const { return m_xLastAngularVelocity; }
    // The last-step velocities alone (a restored object's).
    void SetLastVelocities(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular)
    {
        m_xLastLinearVelocity = rxLinear;
        m_xLastAngularVelocity = rxAngular;
    }

    Tolva_Physics_ContactCluster* GetContactClusters() const { return m_xContactClusters.m_pxHead; }
    Tolva_Physics_ContactCluster_List& GetContactClusterList() { return m_xContactClusters; }
    void DestroyContactClusters() { m_xContactClusters.DestroyAll(); }
    Tolva_Physics_EnvironmentCache& GetEnvironmentCache() { return m_xEnvironmentCache; }

    const Tolva_Bounding_Box& GetSweptBox() const { return m_xSweptBox; }
    // Recomputes the swept box from the previous and present positions.
    void UpdateSweptBox();
    void TranslateSweptBox(const Tolva_Vector_3& rxOffset) { m_xSweptBox.Translate(rxOffset); }

    uint8_t GetObjectFlags() const { return m_ucObjectFlags; }
    void SetObjectFlags(uint8_t ucFlags) { m_ucObjectFlags = ucFlags; }

private:
    Tolva_AVector3 m_xPendingLinearImpulse;
    Tolva_AVector3 m_xPendingAngularImpulse;
    Tolva_Physics_BodyState m_xState;
    Tolva_AVector3 m_xLastLinearVelocity;
    Tolva_AVector3 m_xLastAngularVelocity;
    Tolva_Physics_ContactCluster_List m_xContactClusters;
    Tolva_Physics_EnvironmentCache m_xEnvironmentCache;
    Tolva_Bounding_Box m_xSweptBox;
    float m_fRetention = 0.0f;
    float m_fCachedTimeScale = 1.0f;
    float m_fScaledRetention = 0.0f;
    const Tolva_Physics_Ragdoll_Desc_CollisionObject* m_pxRecord = nullptr;
    uint8_t m_ucObjectFlags = 0;
};
