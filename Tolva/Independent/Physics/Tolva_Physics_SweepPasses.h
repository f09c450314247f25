#pragma once
// The pieces that the sweep passes of the movement query and of actor
// movement share: the walk of an environment cache's faces that keeps the
// earliest hit, the sweep against one primitive body, and the rule that
// picks the most relevant contact among a body's parts and triangles.
//
//   Tolva_Physics_SweepHit xHit;
//   const uint32_t uFace = Tolva_Physics_SweepPasses::SweepCachedFaces(xShapeAtEnd, rxCache, true, xMove, true, xHit);
//
// Every sweep takes the moving shape at its end; fractions in the hit record
// are travelled fractions (1 - the test's back-off).
//
// Threads: values only; the environment and the cache are read, never written.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <cstdint>

namespace Tolva_Physics_SweepPasses
{
// A face or triangle hit counts only when its normal opposes the unit sweep
// by more than this; a body hit only when it opposes the sweep vector itself
// by more than kfBODY_CULL.
constexpr float kfFACE_CULL = -1e-4f;
constexpr float kfBODY_CULL = -1e-5f;

// Puts the shape's centre at rxCentre; a union shape's frame moves with it.
template <class S>
void MoveCentreTo(S& rxShape, const Tolva_Vector_3& rxCentre)
{
    if constexpr (requires { rxShape.origin; })
        rxShape.origin += Tolva_AVector3(rxCentre - rxShape.centre);
    rxShape.centre = rxCentre;
}

// The entry swept test, or the plain one when bAccurate is false.
template <class A, class B>
bool Sweep(const A& rxShape, const B& rxObstacle, const Tolva_Vector_3& rxMove, bool bAccurate,
           Tolva_Vector_3& rxNormal, float& rfBackOff, float& rfDepth)
{
    if (bAccurate)
        return Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, rxObstacle, rxMove, rxNormal, rfBackOff, rfDepth);
    return Tolva_ConvexHull::SweptIntersects(rxShape, rxObstacle, rxMove, rxNormal, rfBackOff, rfDepth);
}

// The faces of the cache, in list order, against the shape (at its end)
// swept by rxSweep. With culling, faces whose winding normal points along
// the sweep are skipped untested and hits whose normal does not oppose it
// are dropped. A face must be strictly earlier than what rxHit holds to
// replace it; each better hit shortens the sweep the later faces are tested
// with, and a hit at the start ends the walk. Writes the fraction, normal,
// face, flags 0 and no edge contact of a better hit; answers the face of the
// last one written (kuNO_FACE when none was).
template <class S>
uint32_t SweepCachedFaces(const S& rxShape, const Tolva_Physics_EnvironmentCache& rxCache, bool bCulling,
                          const Tolva_Vector_3& rxSweep, bool bAccurate, Tolva_Physics_SweepHit& rxHit)
{
    const float e = rxSweep.Magnitude();
    const Tolva_Vector_3 dir = e > 0.0f ? rxSweep / e : rxSweep;
    const Tolva_Vector_3 xStart = rxShape.centre - rxSweep;
    S xCopy = rxShape;
    Tolva_Vector_3 V = rxSweep;
    float t = e;
    uint32_t uHitFace = Tolva_Physics_SweepHit::kuNO_FACE;
    for (const Tolva_Physics_EnvironmentCache_Face* pxNode = rxCache.GetFirstFace(); pxNode; pxNode = pxNode->m_pxNext)
    {
        const uint32_t uFace = pxNode->m_uFace;
        const Tolva_ConvexHull_Triangle xTriangle = Tolva_Physics_Tri(uFace).GetConvexHullTriangle();
        if (bCulling && (xTriangle.p1 - xTriangle.p0).Cross(xTriangle.p2 - xTriangle.p0).Dot(rxSweep) > 0.0f)
            continue;
        Tolva_Vector_3 xNormal;
        float fBackOff = 0.0f;
        float fDepth = 0.0f;
        if (!Sweep(xCopy, xTriangle, V, bAccurate, xNormal, fBackOff, fDepth))
            continue;
        if (bCulling && xNormal.Dot(dir) >= kfFACE_CULL)
            continue;
        const float fFree = t * (1.0f - fBackOff);
        const float fFraction = e > 0.0f ? fFree / e : 0.0f;
        if (fFraction < rxHit.m_fTravelledFraction)
        {
            V = dir * fFree;
            MoveCentreTo(xCopy, xStart + V);
            rxHit.m_fTravelledFraction = fFraction;
            rxHit.m_xContactNormal = Tolva_AVector3(xNormal);
            rxHit.m_uFlags = 0;
            rxHit.m_uFaceIndex = uFace;
            rxHit.m_bEdgeContact = false;
            uHitFace = uFace;
            t = fFree;
        }
        if (fFraction == 0.0f)
            break;
    }
    return uHitFace;
}

// One entry sweep against a primitive body; the candidate's hit is the
// result, with its normal, back-off and depth on a hit.
template <class A, class B>
void SweepPrimitive(const A& rxShape, const B& rxBody, const Tolva_Vector_3& rxMove,
                    Tolva_Physics_CandidateHit& rxCandidate)
{
    Tolva_Vector_3 xNormal;
    float fBackOff = 0.0f;
    float fDepth = 0.0f;
    rxCandidate.m_bHit =
        Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, rxBody, rxMove, xNormal, fBackOff, fDepth);
    if (!rxCandidate.m_bHit)
        return;
    rxCandidate.m_xContactNormal = xNormal;
    rxCandidate.m_fBackOff = fBackOff;
    rxCandidate.m_fDepth = fDepth;
}

// Entry sweep of the shape against one part or triangle of a body: true when
// it hits and is more relevant than what the candidate holds (anything beats
// no hit; else a greater back-off, the earlier contact, or an equal one whose
// normal opposes the sweep more) and, with bCulling, its normal opposes the
// unit sweep. Writes the test's outputs; the candidate is left alone.
template <class A, class T>
bool SweepMoreRelevant(const A& rxShape, const T& rxObstacle, const Tolva_Vector_3& M,
                       const Tolva_Physics_CandidateHit& rxCandidate, bool bCulling, Tolva_Vector_3& rxNormal,
                       float& rfBackOff, float& rfDepth)
{
    if (!Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, rxObstacle, M, rxNormal, rfBackOff, rfDepth))
        return false;
    if (rxCandidate.m_bHit)
    {
        const float b0 = rxCandidate.m_fBackOff;
        if (rfBackOff < b0 || (rfBackOff == b0 && (rxNormal - rxCandidate.m_xContactNormal).Dot(M) >= 0.0f))
            return false;
    }
    if (bCulling)
    {
        const float fLength = M.Magnitude();
        const Tolva_Vector_3 m = fLength > 0.0f ? M / fLength : M;
        if (rxNormal.Dot(m) >= kfFACE_CULL)
            return false;
    }
    return true;
}

// Stores a part's contact in the candidate (flags 0, not a triangle).
inline void KeepPartHit(Tolva_Physics_CandidateHit& rxCandidate, const Tolva_Vector_3& rxNormal, float fBackOff,
                        float fDepth)
{
    rxCandidate.m_xContactNormal = rxNormal;
    rxCandidate.m_uFlags = 0;
    rxCandidate.m_fDepth = fDepth;
    rxCandidate.m_fBackOff = fBackOff;
    rxCandidate.m_bHit = true;
    rxCandidate.m_bTriangleHit = false;
}
} // namespace Tolva_Physics_SweepPasses
