#pragma once
// The tank movement's reads of the gamescene network and its direction
// maths, shared by its two source files (not a general interface).
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <algorithm>
#include <cmath>

namespace ZT_TankNetwork
{
constexpr unsigned int kuNone = 999;

inline Tolva_ServerNode_GS2Node* FindNode(unsigned int uGuid)
{
    return uGuid == kuNone ? nullptr : Tolva_ServerNode_GS2Node::s_xList.FindEntity(uGuid, true);
}
inline Tolva_ServerNode_GS2Spline* FindSpline(unsigned int uGuid)
{
    return uGuid == kuNone ? nullptr : dynamic_cast<Tolva_ServerNode_GS2Spline*>(Tolva_ServerEntity_Node::FindNode(uGuid));
}
// A node that exists and is not flagged disabled (bit 1).
inline bool IsOpenNode(unsigned int uGuid)
{
    Tolva_ServerNode_GS2Node const* const pxNode = FindNode(uGuid);
    return pxNode && !pxNode->IsOccupied();
}
inline Tolva_Vector_3 PointAt(Tolva_ServerNode_GS2Spline const& rxSpline, float fDistance)
{
    Tolva_Vector_3 xAt;
    Tolva_Quat xUnused;
    rxSpline.GetPositionFromDistance(fDistance, xAt, xUnused);
    return xAt;
}
inline Tolva_Vector_3 ForwardOf(Tolva_Matrix_3x3 const& rxOrientation) { return rxOrientation.GetColumn(2); }
inline Tolva_Vector_3 RightOf(Tolva_Matrix_3x3 const& rxOrientation) { return rxOrientation.GetColumn(0); }
inline Tolva_Vector_3 Flat(Tolva_Vector_3 xV)
{
    xV.y = 0.0f;
    return xV;
}
// The unit direction; zero for a zero-length vector (which never points anywhere).
inline Tolva_Vector_3 UnitOf(Tolva_Vector_3 xV)
{
    xV.Normalise();
    return xV;
}
inline bool IsZero(Tolva_Vector_3 const& rxV) { return rxV.MagnitudeSqd() == 0.0f; }
// The angle between two unit directions, its cosine clamped to [-1, 1].
inline float AngleBetween(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fDot = rxA.Dot(rxB);
    return std::acos(std::isfinite(fDot) ? std::clamp(fDot, -1.0f, 1.0f) : 1.0f);
}
// The direction turned about the axis by the angle.
inline Tolva_Vector_3 Rotated(Tolva_Vector_3 const& rxV, Tolva_Vector_3 const& rxAxis, float fAngle)
{
    return Tolva_Quat::FromAxisAngle(rxAxis, fAngle).Rotate(rxV);
}
// The facing turned towards the target by a fraction of the angle between
// them, about their common perpendicular (the vehicle's vertical axis when
// they are parallel).
inline Tolva_Vector_3 TurnedTowards(Tolva_Vector_3 const& rxFacing, Tolva_Vector_3 const& rxTarget, float fFraction,
                                    Tolva_Vector_3 const& rxVertical)
{
    Tolva_Vector_3 xAxis = UnitOf(rxFacing.Cross(rxTarget));
    if (IsZero(xAxis))
        xAxis = rxVertical;
    return Rotated(rxFacing, xAxis, fFraction * AngleBetween(rxFacing, rxTarget));
}
}  // namespace ZT_TankNetwork
