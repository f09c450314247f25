// Vehicle orientation: how a vehicle actor settles on the ground and turns
// after its move.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_VehicleQuery.h"

#include <cmath>

namespace Tolva_Physics_RigidBodyInstance_Vehicle_Local
{
namespace
{
using Query = Tolva_Physics_VehicleQuery;
using Results = Tolva_Physics_VehicleQuery_Results;

// The ground query: lifted this much against gravity, then swept this far
// along it. Clearance of the whole sweep means nothing is below.
constexpr float fQUERY_LIFT = 0.01f;
constexpr float fQUERY_DROP = 0.05f;
// The box is made this much shorter along its length, so that its front and
// back do not catch what is ahead and behind, but never shorter than this.
constexpr float fLENGTH_SHORTENING = 0.005f;
constexpr float fLEAST_HALF_LENGTH = 0.01f;
// Closer than this to the ground, a vehicle that reacts to the environment
// registers the ground as a contact.
constexpr float fGROUND_CONTACT = 0.015f;
// Trial turn per step at game time scale 1; the large step is ten times as
// much, and a turn that helped is tried again at three times.
constexpr float fANGLE_STEP = 0.005f;
constexpr float fLARGE_ANGLE_STEP_FACTOR = 10.0f;
constexpr float fRETRY_FACTOR = 3.0f;
// The older settling: the push down per pass (times the larger horizontal
// half extent), the speed it is given, the tilt left alone and what is kept
// of the tilting speed per pass.
constexpr float fPUSH_DOWN = 0.026f;
constexpr float fPUSH_DOWN_SPEED = 0.005f;
constexpr float fTILT_DEAD_ZONE = 0.0005f;
constexpr float fTILT_KEPT = 0.8f;

Query::TOLVA_PMQ_COLLISION_PROXY QueryProxyOf(uint32_t eProxy)
{
    switch (eProxy)
    {
    case COLLISION_PROXY_SPHERE:
    case COLLISION_PROXY_CAPSULE:
        return Query::PMQ_PROXY_CAPSULE;
    case COLLISION_PROXY_CYLINDER:
        return Query::PMQ_PROXY_CYLINDER;
    default:
        return Query::PMQ_PROXY_OBB;
    }
}

// A trial turn about the vehicle's own x (uAxis 0) or z (2) axis.
Tolva_Euler_3 TurnAbout(unsigned int uAxis, float fAngle)
{
    return uAxis == 0 ? Tolva_Euler_3(fAngle, 0.0f, 0.0f) : Tolva_Euler_3(0.0f, 0.0f, fAngle);
}

// The vehicle's orientation and centre of mass as the trials settle them,
// and the query that scores them.
class Settling
{
public:
    Settling(Query& rxQuery, Tolva_AMatrix3x3& rxOrientation, Tolva_AVector3& rxCentreOfMass, float fClearance)
        : m_rxQuery(rxQuery), m_rxOrientation(rxOrientation), m_rxCentreOfMass(rxCentreOfMass), m_fBest(fClearance)
    {
    }

    // The clearance below the vehicle turned by the angles; the turned
    // orientation and the centre offset it needs go to the outputs.
    float Score(const Tolva_Euler_3& rxAngles, Tolva_AMatrix3x3& rxTurned, Tolva_AVector3& rxOffset)
    {
        rxTurned = m_rxOrientation;
        rxOffset = m_rxQuery.AdjustOrientation(rxTurned, rxAngles);
        return Results(m_rxQuery, Results::FromPhysicsStep()).m_fDistance;
    }
    void Adopt(const Tolva_AMatrix3x3& rxTurned, const Tolva_AVector3& rxOffset, float fClearance)
    {
        m_rxOrientation = rxTurned;
        m_rxCentreOfMass += rxOffset;
        m_rxQuery.Recentre(rxTurned, rxOffset);
        m_fBest = fClearance;
    }
    // Back to the orientation kept, after trials that were not adopted.
    void Keep() { m_rxQuery.Recentre(m_rxOrientation, Tolva_AVector3()); }

    // Both ways about the axis; answers the sign adopted (0: neither).
    // Ties between the two go to the positive turn.
    int TryBothWays(unsigned int uAxis, float e)
    {
        Tolva_AMatrix3x3 xPlus, xMinus;
        Tolva_AVector3 xPlusOffset, xMinusOffset;
        const float fPlus = Score(TurnAbout(uAxis, e), xPlus, xPlusOffset);
        const float fMinus = Score(TurnAbout(uAxis, -e), xMinus, xMinusOffset);
        if (fPlus > m_fBest && fPlus >= fMinus)
        {
            Adopt(xPlus, xPlusOffset, fPlus);
            return 1;
        }
        if (fMinus > m_fBest)
        {
            Adopt(xMinus, xMinusOffset, fMinus);
            return -1;
        }
        Keep();
        return 0;
    }
    // One way about the axis, adopted only when it gives more clearance.
    void TryOneWay(unsigned int uAxis, float fAngle)
    {
        Tolva_AMatrix3x3 xTurned;
        Tolva_AVector3 xOffset;
        const float fClearance = Score(TurnAbout(uAxis, fAngle), xTurned, xOffset);
        if (fClearance > m_fBest)
            Adopt(xTurned, xOffset, fClearance);
        else
            Keep();
    }
    float GetBest() const { return m_fBest; }

private:
    Query& m_rxQuery;
    Tolva_AMatrix3x3& m_rxOrientation;
    Tolva_AVector3& m_rxCentreOfMass;
    float m_fBest;
};
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Vehicle_Local

Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::UpdateVehicleOrientation()
{
    UpdateVehicleOrientationBy(Tolva_Physics_System::GetUseNewVehicleMethod());
    return this;
}

void Tolva_Physics_RigidBodyInstance::UpdateVehicleOrientationBy(bool bNewMethod)
{
    const Tolva_AVector3& rxSpin = m_xState.m_xAngularVelocity;
    if (!std::isfinite(rxSpin.x) || !std::isfinite(rxSpin.y) || !std::isfinite(rxSpin.z))
    {
        // Turned by it, the orientation would be lost for good.
        Tolva_CommandConsole::Printf("Physics vehicle %d: angular velocity is not a finite number; it is dropped\n",
                                     m_iHandle);
        m_xState.m_xAngularVelocity = Tolva_AVector3();
    }
    UpdateGameTimeScaledDrag();
    if (bNewMethod)
        UpdateVehicleOrientation_NewMethod();
    else
        UpdateVehicleOrientation_OldMethod();
    HandleOrientationConstraints();
    CalculateWorldInvInertiaTensor();
    m_bRenderingPositionValid = false;
}

void Tolva_Physics_RigidBodyInstance::UpdateVehicleOrientation_NewMethod()
{
    using namespace Tolva_Physics_RigidBodyInstance_Vehicle_Local;
    const float n = Tolva_Physics_System::GetActorTimeDelta();
    const float s = Tolva_Physics_System::GetGameTimeScale();
    const Tolva_AVector3 g = GetGravityDirection();
    const Tolva_AVector3 h = GetHalfExtents();
    Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;

    const float c = std::fmax(h.z - fLENGTH_SHORTENING, fLEAST_HALF_LENGTH);
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(h.x, h.y, c);
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = rxOrientation.row[i];
    Query xQuery(m_xState.m_xCentreOfMass - g * fQUERY_LIFT, g * fQUERY_DROP, xBox, QueryProxyOf(m_eCollisionProxy),
                 m_xEnvironmentCache, m_uCollisionGroups, m_uCollisionGroupsToCollideWith);
    xQuery.SetRotationPivot(Tolva_AVector3(0.0f, 0.0f, 0.5f * c));
    const Results xGround(xQuery, Results::FromPhysicsStep());
    const float d0 = xGround.m_fDistance;
    if (d0 < fQUERY_DROP)
    {
        const bool bLargeStep = (m_uReactionFlags & uREACT_LARGE_VEHICLE_ANGLE_STEP) != 0;
        const float e = n * s * (bLargeStep ? fLARGE_ANGLE_STEP_FACTOR : 1.0f) * fANGLE_STEP;
        if (d0 > 0.0f && d0 < fGROUND_CONTACT && (m_uReactionFlags & uREACT_TO_ENVIRONMENT))
            RegisterCollision(xGround.m_xCollisionNormal);

        Settling xSettling(xQuery, rxOrientation, m_xState.m_xCentreOfMass, d0);
        const int iAboutX = xSettling.TryBothWays(0, e);
        const int iAboutZ = xSettling.TryBothWays(2, e);
        const bool bTurned = iAboutX != 0 || iAboutZ != 0;
        if (bLargeStep)
        {
            // The large step lasts while the vehicle is still settling.
            if (!bTurned)
                m_uReactionFlags &= ~uREACT_LARGE_VEHICLE_ANGLE_STEP;
        }
        else if (bTurned && xSettling.GetBest() < fQUERY_DROP)
        {
            if (iAboutX != 0)
                xSettling.TryOneWay(0, static_cast<float>(iAboutX) * fRETRY_FACTOR * e);
            if (iAboutZ != 0)
                xSettling.TryOneWay(2, static_cast<float>(iAboutZ) * fRETRY_FACTOR * e);
        }
    }
    TurnByRotationVector(m_xState.m_xAngularVelocity * (n * s));
    m_xState.m_xAngularVelocity = Tolva_AVector3();
}

void Tolva_Physics_RigidBodyInstance::UpdateVehicleOrientation_OldMethod()
{
    using namespace Tolva_Physics_RigidBodyInstance_Vehicle_Local;
    const float n = Tolva_Physics_System::GetActorTimeDelta();
    const float s = Tolva_Physics_System::GetGameTimeScale();
    const Tolva_AVector3 g = GetGravityDirection();
    const Tolva_AVector3 h = GetHalfExtents();
    const float r = std::fmax(h.x, h.z);
    const float fTiltScale = std::fmax(r * r, Tolva_Physics_System::GetActorVehicleMaxSquareExtent());
    const float fRise = s * Tolva_Physics_System::GetActorVehicleGroundTestDistanceDelta();
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;

    // Turning about gravity is the vehicle's own; tilt comes from the ground.
    Tolva_AVector3 xAboutGravity = g * m_xState.m_xAngularVelocity.Dot(g);
    TurnByRotationVector(xAboutGravity * (n * s));
    Tolva_AVector3 xTilting;
    const long lPasses = std::lround(n);
    for (long lPass = 0; lPass < (lPasses > 1 ? lPasses : 1); ++lPass)
    {
        // Pushed into the ground, the contacts there answer with impulses.
        m_xState.m_xLinearVelocity = g * fPUSH_DOWN_SPEED;
        m_xState.m_xCentreOfMass += g * (fPUSH_DOWN * r);
        m_bRenderingPositionValid = false;
        SetCollisionTestAABB(true);
        if (pxMesh && m_pxWorldVertices)
        {
            CalculateRenderingPosition();
            for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
                m_pxWorldVertices[u] = m_xPosition + m_xState.m_xOrientation.Transform(pxMesh->m_pxVertices[u]);
        }
        TestForNewContacts_ObjectVertices();
        TestForNewContacts_EnvironmentVertices();
        TestForNewContacts_Edges();
        CalculateAllCollisionResponses(false);
        DestroyContactClusters();
        m_xState.m_xCentreOfMass -= g * (fPUSH_DOWN * r + fRise);
        m_bRenderingPositionValid = false;

        xTilting = m_xState.m_xAngularVelocity - g * g.Dot(m_xState.m_xAngularVelocity);
        const float fTilting = xTilting.Magnitude();
        if (fTilting - fTILT_DEAD_ZONE > 0.0f)
            TurnByRotationVector(xTilting * ((fTilting - fTILT_DEAD_ZONE) * fTiltScale / fTilting));
        xTilting = xTilting * fTILT_KEPT;
        m_xState.m_xAngularVelocity = xTilting;
        xAboutGravity = xAboutGravity * m_fScaledAngularDragFactor;
    }
    m_xState.m_xAngularVelocity = xAboutGravity + xTilting;
}
