// The developer view of a rigid body: the shapes it would draw, prepared in
// world space. The draw calls themselves do nothing.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionMesh_Iterator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tolva_Physics_RigidBodyInstance_Debug_Local
{
namespace
{
// Bodies further than this from the camera (squared: 50 units) are not shown.
constexpr float fVIEW_DISTANCE_SQUARED = 2500.0f;
// The rows run from pole to pole inclusive, so five rows span four steps. The divisor 4.0f in
// RenderEllipsoid is this count less one, written out, and must change together with it.
constexpr unsigned int uLATITUDES = 5;
constexpr unsigned int uLONGITUDES = 8;
constexpr unsigned int uCOLOUR = 0xFF00FF00u;

// These three have empty bodies, so the points and matrices worked out for them are dropped. What
// DebuggingRender leaves behind is the camera selection, the rendering position and, in its
// default case, the world vertices.
void DrawPoints(const Tolva_AVector3*, unsigned int, unsigned int) {}
void DrawTriangle(const Tolva_AVector3&, const Tolva_AVector3&, const Tolva_AVector3&, unsigned int) {}
void DrawOrientedPart(const Tolva_AVector3&, const Tolva_AMatrix3x3&, unsigned int) {}

// Forty points: five latitudes (from +y down, a quarter turn apart) by eight
// longitudes, radius fRadiusA across the local y axis and fRadiusB along it.
void RenderEllipsoid(const Tolva_AVector3& rxCentre, float fRadiusA, float fRadiusB, unsigned int uColour,
                     const Tolva_AMatrix3x3* pxOrientation)
{
    Tolva_AVector3 axPoints[uLATITUDES * uLONGITUDES];
    for (unsigned int i = 0; i < uLATITUDES; ++i)
    {
        // The angle is measured from +y: row 0 is the +y pole, row 2 the equator and row 4 the -y
        // pole. With both radii 2, row 1 lies about 1.41 across and 1.41 along.
        const float fLatitude = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
        const float fAcross = fRadiusA * std::sin(fLatitude);
        const float fAlong = fRadiusB * std::cos(fLatitude);
        for (unsigned int j = 0; j < uLONGITUDES; ++j)
        {
            const float fLongitude = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / uLONGITUDES;
            // The point is built about the origin in the local frame, because the turn must come
            // before the centre is added; otherwise the centre itself would be rotated. Without an
            // orientation the local axes are the world's.
            Tolva_AVector3 xPoint(fAcross * std::cos(fLongitude), fAlong, fAcross * std::sin(fLongitude));
            if (pxOrientation)
                xPoint = pxOrientation->Transform(xPoint);
            // Row by row: i = 2, j = 3 fills slot 19, and the last point, i = 4, j = 7, fills slot
            // 39.
            axPoints[i * uLONGITUDES + j] = rxCentre + xPoint;
        }
    }
    DrawPoints(axPoints, uLATITUDES * uLONGITUDES, uColour);
}

// Clamping gives the nearest point of the box, so a point inside is at distance 0. A point 3
// beyond one face and 4 beyond a neighbouring one gives 9 + 16 = 25. std::clamp needs min <= max
// on each axis, which the caller checks first.
float SquaredDistanceToBox(const Tolva_Bounding_Box& rxBox, const Tolva_Vector_3& rxPoint)
{
    const float fX = rxPoint.x - std::clamp(rxPoint.x, rxBox.minX, rxBox.maxX);
    const float fY = rxPoint.y - std::clamp(rxPoint.y, rxBox.minY, rxBox.maxY);
    const float fZ = rxPoint.z - std::clamp(rxPoint.z, rxBox.minZ, rxBox.maxZ);
    return fX * fX + fY * fY + fZ * fZ;
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Debug_Local

// The cheap rejections come first, so a body that is out of view costs no vertex or matrix work.
// The collision test box is used as last stored; it is not rebuilt from the current pose here.
void Tolva_Physics_RigidBodyInstance::DebuggingRender()
{
    using namespace Tolva_Physics_RigidBodyInstance_Debug_Local;
    if (!m_pxDefinition)
        return;
    // This comes before the camera reference is taken, so both view tests read camera 0. The
    // former selection is not put back on return.
    if (Tolva_Camera::GetCameraIndex() != 0)
        Tolva_Camera::SelectCamera(0);
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    const Tolva_Bounding_Box& rxBox = m_xCollisionTestAABB;
    // Written as a negated "all in order" so that a bound that is not a number also returns. A box
    // of zero thickness passes.
    if (!(rxBox.minX <= rxBox.maxX && rxBox.minY <= rxBox.maxY && rxBox.minZ <= rxBox.maxZ))
        return;
    if (rxCamera.m_xFrustumPlanes.IsBoxOutside(rxBox.GetCentre(), rxBox.GetHalfExtents()))
        return;
    // Measured to the nearest point of the box, not its centre, so a long body shows while its
    // near end is within range. Exactly 50 units still shows; a distance that is not a number does
    // not.
    if (!(SquaredDistanceToBox(rxBox, rxCamera.m_xPosition) <= fVIEW_DISTANCE_SQUARED))
        return;

    // Must precede the switch: the mesh, compound and default cases place local points by
    // m_xPosition, while the sphere, capsule and cylinder cases stand at the centre of mass.
    CalculateRenderingPosition();
    const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    switch (m_eCollisionProxy)
    {
    case COLLISION_PROXY_SPHERE:
    {
        const Tolva_AVector3 xHalf = m_pxDefinition->GetHalfExtents();
        // The same radius ProcessConvexHull gives a sphere body: half extents 1, 2, 3 make a
        // radius of 3.
        const float fRadius = std::max({xHalf.x, xHalf.y, xHalf.z});
        RenderEllipsoid(m_xState.m_xCentreOfMass, fRadius, fRadius, uCOLOUR, nullptr);
        break;
    }
    case COLLISION_PROXY_CAPSULE:
    case COLLISION_PROXY_CYLINDER:
    {
        // The stack's two end spheres.
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        GetWorldSphereStackInfo(xAxis, fRadius);
        RenderEllipsoid(m_xState.m_xCentreOfMass + xAxis, fRadius, fRadius, uCOLOUR, &rxOrientation);
        RenderEllipsoid(m_xState.m_xCentreOfMass - xAxis, fRadius, fRadius, uCOLOUR, &rxOrientation);
        break;
    }
    case COLLISION_PROXY_COLLISION_MESH:
    {
        Tolva_Physics_CollisionMesh_Iterator xIt(m_pxDefinition->GetCollisionMesh());
        Tolva_Physics_Tri xTri;
        // GetCurrentTri both fills xTri and ends the loop by returning false. The corners are in
        // the body's frame and need placing.
        for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xTri); xIt.AccessNextTri())
            DrawTriangle(m_xPosition + rxOrientation.Transform(xTri.corners[0]),
                         m_xPosition + rxOrientation.Transform(xTri.corners[1]),
                         m_xPosition + rxOrientation.Transform(xTri.corners[2]), uCOLOUR);
        break;
    }
    case COLLISION_PROXY_COMPOUND_PROXY:
        // Without a proxy nothing is drawn, whereas ProcessConvexHull hands over a box for such a
        // body.
        if (const Tolva_Collision_CompoundProxy* const pxProxy = m_pxDefinition->GetCompoundProxy())
        {
            for (unsigned int u = 0; u < pxProxy->GetSphereCount(); ++u)
            {
                const Tolva_Collision_CompoundProxy::SpherePart& rxSphere = pxProxy->GetSpheres()[u];
                RenderEllipsoid(m_xPosition + rxOrientation.Transform(Tolva_AVector3(rxSphere.centre)),
                                rxSphere.radius, rxSphere.radius, uCOLOUR, &rxOrientation);
            }
            for (unsigned int u = 0; u < pxProxy->GetBoxCount(); ++u)
            {
                const Tolva_Collision_CompoundProxy::BoxPart& rxPart = pxProxy->GetBoxes()[u];
                // An orientation's rows are the local axes in world space, so the part's own turn
                // stands on the left and is applied before the body's.
                DrawOrientedPart(m_xPosition + rxOrientation.Transform(Tolva_AVector3(rxPart.centre)),
                                 Tolva_AMatrix3x3::FromMatrix3x3(rxPart.orientation) * rxOrientation, uCOLOUR);
            }
            for (unsigned int u = 0; u < pxProxy->GetCylinderCount(); ++u)
            {
                const Tolva_Collision_CompoundProxy::CylinderPart& rxPart = pxProxy->GetCylinders()[u];
                DrawOrientedPart(m_xPosition + rxOrientation.Transform(Tolva_AVector3(rxPart.centre)), rxOrientation,
                                 uCOLOUR);
            }
        }
        break;
    default:
        if (const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition->GetObjectMesh();
            pxMesh && m_pxWorldVertices)
        {
            // This overwrites the buffer the contact passes read, by the same formula as
            // TestForNewContacts. The previous world vertices, from which those passes take each
            // corner's move, are left alone.
            for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
                m_pxWorldVertices[u] = m_xPosition + rxOrientation.Transform(pxMesh->m_pxVertices[u]);
            DrawPoints(m_pxWorldVertices, pxMesh->m_uNumVertices, uCOLOUR);
        }
        break;
    }
}
