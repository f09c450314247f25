#pragma once
// Tolva_CSM_Culling: the cascades' box test. A world box meets a cascade
// unless one of up to 15 axes (the light basis, the world axes and their
// cross products) separates it from the cascade's oriented culling box; the
// intervals of every cascade on every axis are computed once a frame, so a
// test is a few dot products per axis. A box that meets a cascade but lies
// outside the camera's view must also touch the camera pyramid swept towards
// the light, or its shadow cannot be seen.
//
//   Tolva_CSM_Culling xCulling;
//   xCulling.Initialise(axBoxes, 4, xLightDir, 250.0f, rxCamera);
//   float fNear;
//   unsigned int uMask = xCulling.DoesAABBIntersect(c, e, fNear, 4);   // bit i: cascade i
//
// Threads: set up on one thread; then any number of threads may test.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"

class Tolva_CSM_Culling
{
public:
    static constexpr unsigned int kuMaxAxes = 15;
    static constexpr unsigned int kuMaxCascades = 4;

    // axBoxes: uCascades culling boxes sharing one basis (that of box 0).
    // xLightDir: the direction the light travels; the view is swept by
    // -xLightDir x fExtraDepth. rxCamera: its pyramid and its five planes.
    void Initialise(const Tolva_OBB* axBoxes, unsigned int uCascades, const Tolva_Vector_3& xLightDir, float fExtraDepth,
                    const Tolva_CameraData& rxCamera);
    // Bit i set for each cascade i below uCount the box (centre, half
    // extents) meets and whose shadow may be seen; 0 otherwise. For a
    // non-zero answer rfNearDepth is the box's nearest depth along the light.
    unsigned int DoesAABBIntersect(const Tolva_Vector_3& c, const Tolva_Vector_3& e, float& rfNearDepth,
                                   unsigned int uCount) const;
    // The separating-axis part alone.
    unsigned int IntersectsCascades(const Tolva_Vector_3& c, const Tolva_Vector_3& e, unsigned int uCount) const;
    // The swept-hull part alone (true when undecided).
    bool IntersectsSweptView(const Tolva_Vector_3& c, const Tolva_Vector_3& e) const;

    unsigned int GetAxisCount() const { return m_uNumAxes; }
    const Tolva_ConvexHull_SweptCameraFrustum& GetSweptHull() const { return m_xSweptHull; }

private:
    unsigned int m_uNumAxes = 0;
    unsigned int m_uNumCascades = 0;
    Tolva_Vector_3 m_axAxes[kuMaxAxes];
    Tolva_Vector_3 m_axAbsAxes[kuMaxAxes];
    // Per axis, the four cascades' intervals side by side (one vector compare).
    alignas(16) float m_aafMin[kuMaxAxes][kuMaxCascades] = {};
    alignas(16) float m_aafMax[kuMaxAxes][kuMaxCascades] = {};
    Tolva_Vector_3 m_xLightDir{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xAbsLightDir{0.0f, 0.0f, 1.0f};
    Tolva_Frustum_Planes m_xPlanes;
    Tolva_ConvexHull_SweptCameraFrustum m_xSweptHull;
};
