/*
 * Finds where a camera can circle a point without losing sight of it or bumping into anything.
 * Analyse runs one sweep for each requested turning direction; Analyse_Internal samples positions
 * from Sweep, checks each with DoLOSTest and MoveBlocked, and joins neighbouring usable samples
 * into heap-allocated ranges. PickBestRotationRangesList then compares the two static lists, and
 * GetGreatestValidRange reads the chosen one. Because that state is static, results of repeated
 * calls are compared together until Shutdown frees them.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

// The lists own their ranges through raw pointers, so a pointer obtained from
// GetGreatestValidRange dangles after Shutdown.
ZT_Rotating_Camera_Analyser::RangeList ZT_Rotating_Camera_Analyser::s_xPositiveRotationRangesList;
ZT_Rotating_Camera_Analyser::RangeList ZT_Rotating_Camera_Analyser::s_xNegativeRotationRangesList;

namespace ZT_Rotating_Camera_Analyser_Local
{
namespace
{
// The y axis points down here, which is why a positive height has to be applied along negative y.
Tolva_Vector_3 const kxDown(0.0f, 1.0f, 0.0f);
Tolva_Vector_3 const kxUp(0.0f, -1.0f, 0.0f);

// The camera's place at sweep angle w (a magnitude; s the turning sign).
struct Sweep
{
    Tolva_Vector_3 xCentre;
    // Turned but not normalised in Position, so the distances hold as given only when this vector
    // has length 1.
    Tolva_Vector_3 xOffsetDirection;
    float fTotal, fSign, fStartDistance, fEndDistance, fStartHeight, fEndHeight;

    // Guards the division for a sweep of zero angle, which then stays at the start distance and
    // height. With a total of 2.0 and distances 3 to 4, w = 1.0 gives 0.5 and a distance of 3.5.
    float Fraction(float w) const { return fTotal > 1e-6f ? w / fTotal : 0.0f; }
    float Distance(float w) const { return fStartDistance + (fEndDistance - fStartDistance) * Fraction(w); }
    Tolva_Vector_3 Position(float w) const
    {
        float const f = Fraction(w);
        float const d = fStartDistance + (fEndDistance - fStartDistance) * f;
        float const h = fStartHeight + (fEndHeight - fStartHeight) * f;
        Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(kxDown, fSign * w);
        return xCentre + xTurn.Rotate(xOffsetDirection) * d + kxUp * h;
    }
};

// What the probe moves must not collide with: the hit object's body, the
// client half's own or, when it has none, its server half's; a hit
// container's first body. Movement queries pass over rigid-body instances,
// so the handle is the instance's.
int HandleToIgnore(unsigned int uIgnoreGuid)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uIgnoreGuid);
    // A guid that is not a physical object may still be a container. On either path -1 comes back
    // when there is no body or the body has no instance.
    if (!pxObject)
    {
        ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uIgnoreGuid);
        Tolva_Container_PhysicsBlock const* const pxFirst = pxContainer ? pxContainer->GetPhysicsBlocks().GetFirstPhysicsBlock() : nullptr;
        Tolva_Physics_Object const* const pxBody = pxFirst ? pxFirst->GetPhysics() : nullptr;
        return pxBody && pxBody->GetInstance() ? pxBody->GetInstanceHandle() : -1;
    }
    Tolva_Physics_Object const* pxBody = pxObject->GetOwnPhysicsObject();
    if (!pxBody)
    {
        Tolva_ServerEntity_PhysicalObject const* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uIgnoreGuid, true);
        pxBody = pxServer ? pxServer->GetPhysicsObject() : nullptr;
    }
    return pxBody && pxBody->GetInstance() ? pxBody->GetInstanceHandle() : -1;
}

// Whether the probe cannot make the whole move from its query's start.
bool MoveBlocked(Tolva_Physics_MovementQuery& rxQuery, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxMove)
{
    // Start and displacement are overwritten on each call, so one query object serves the whole
    // sweep while its shape, flags and ignored handle stay as built.
    rxQuery.SetStartPosition(Tolva_AVector3(rxFrom));
    rxQuery.SetDisplacement(Tolva_AVector3(rxMove));
    Tolva_Vector_3 const xTravelled = ZT_Rotating_Camera_Analyser::s_pfnMove(rxQuery);
    // Squared lengths are compared to avoid square roots, and the small tolerance keeps rounding
    // in a completed move from counting as an obstacle.
    return xTravelled.MagnitudeSqd() < rxMove.MagnitudeSqd() - 1e-6f;
}
} // namespace
} // namespace ZT_Rotating_Camera_Analyser_Local

Tolva_Vector_3 ZT_Rotating_Camera_Analyser::DefaultMove(Tolva_Physics_MovementQuery const& rxQuery)
{
    Tolva_Physics_MovementQuery_Results const xResults(rxQuery);
    return Tolva_Vector_3(xResults.m_xMovement);
}

void ZT_Rotating_Camera_Analyser::Analyse(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxOffsetDirection,
                                          float fTotalAngle, float fStartDistance, float fEndDistance,
                                          float fStartHeight, float fEndHeight, unsigned int uIgnoreGuid,
                                          bool bAnalysePositive, bool bAnalyseNegative)
{
    // A sweep past a full turn (or one of no number) would never end.
    float fMagnitude = std::isnan(fTotalAngle) ? 0.0f : std::fabs(fTotalAngle);
    // This also catches an infinite angle. The sign was dropped above, so the two flags alone
    // decide which directions are swept.
    if (fMagnitude > kfMaxAngle)
        fMagnitude = kfMaxAngle;
    if (bAnalysePositive)
        Analyse_Internal(rxCentre, rxOffsetDirection, fMagnitude, fStartDistance, fEndDistance, fStartHeight,
                         fEndHeight, uIgnoreGuid);
    if (bAnalyseNegative)
        Analyse_Internal(rxCentre, rxOffsetDirection, -fMagnitude, fStartDistance, fEndDistance, fStartHeight,
                         fEndHeight, uIgnoreGuid);
    // Runs after both sweeps because it compares totals over the whole lists, including ranges
    // kept from earlier calls.
    PickBestRotationRangesList();
}

void ZT_Rotating_Camera_Analyser::Analyse_Internal(Tolva_Vector_3 const& rxCentre,
                                                   Tolva_Vector_3 const& rxOffsetDirection, float fTotalAngle,
                                                   float fStartDistance, float fEndDistance, float fStartHeight,
                                                   float fEndHeight, unsigned int uIgnoreGuid)
{
    using namespace ZT_Rotating_Camera_Analyser_Local;
    float const fTotal = std::fabs(fTotalAngle);
    float const fSign = fTotalAngle > 0.0f ? 1.0f : (fTotalAngle < 0.0f ? -1.0f : 0.0f);
    // The sign of the angle selects the list as well as the turn; the ranges themselves store w,
    // which never goes negative.
    RangeList& rxList = fTotalAngle >= 0.0f ? s_xPositiveRotationRangesList : s_xNegativeRotationRangesList;
    Sweep const xSweep{rxCentre, rxOffsetDirection, fTotal, fSign, fStartDistance, fEndDistance, fStartHeight,
                       fEndHeight};

    Tolva_OBB xProbe;
    xProbe.halfExtents = Tolva_AVector3(kfProbeHalfSize, kfProbeHalfSize, kfProbeHalfSize);
    // The centre and the zero displacement are only initial values, replaced by MoveBlocked before
    // the query is run. The probe is a cube 0.16 on a side.
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxCentre), Tolva_AVector3(), xProbe,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_OBB,
                                       Tolva_Physics_MovementQuery::kusFACE_RENDER_MESH, true, true, true, true, true,
                                       true, 0xFFFFFFFFu, 0xFFFFFFFFu);
    xQuery.SetHandleToIgnore(HandleToIgnore(uIgnoreGuid));

    // Starting as broken forces the first usable step to create a range, so pxCurrent is set
    // before it is dereferenced.
    bool bBroken = true;
    ZT_Rotating_Camera_Range* pxCurrent = nullptr;
    bool bLastMoveBlocked = false;
    // Samples fall on multiples of the step, not necessarily on the end angle: a total of 0.12
    // samples about 0, 0.05 and 0.10. A total of 0 still samples once, at the start position.
    for (float w = 0.0f; w <= fTotal; w += kfStep)
    {
        float const d = xSweep.Distance(w);
        Tolva_Vector_3 const xP = xSweep.Position(w);
        Tolva_Vector_3 const xToCamera = xP - rxCentre;
        float const fLength = xToCamera.Magnitude();
        // A camera exactly on the centre has no direction, so the zero vector is kept instead of
        // dividing by zero.
        Tolva_Vector_3 const xU = fLength != 0.0f ? xToCamera / fLength : xToCamera;
        // Sight must be clear both ways; one obstructed direction is enough to end the current
        // range.
        if (!DoLOSTest(rxCentre, xU, fLength, uIgnoreGuid) || !DoLOSTest(xP, -xU, fLength, uIgnoreGuid))
        {
            bBroken = true;
            continue;
        }
        // The last move is cut off at the end angle, so with a total of 0.12 the step at 0.10
        // probes only as far as 0.12.
        float const fNext = w + kfStep < fTotal ? w + kfStep : fTotal;
        Tolva_Vector_3 const xQ = xSweep.Position(fNext);
        Tolva_Vector_3 const xMove = xQ - xP;
        // A move of no length, as when w lands exactly on the end angle, tells nothing new, so the
        // previous step's verdict stands. Otherwise the probe must get through forwards and
        // backwards.
        if (xMove.MagnitudeSqd() > 0.0f)
            bLastMoveBlocked = MoveBlocked(xQuery, xP, xMove) || MoveBlocked(xQuery, xQ, -xMove);
        if (bLastMoveBlocked)
        {
            bBroken = true;
            continue;
        }
        if (bBroken)
        {
            // The count starts at 1 and is raised below for this same step, so a range covering
            // three steps ends with 4.
            ZT_Rotating_Camera_Range* const pxRange = new ZT_Rotating_Camera_Range{w, w, d, d, 1};
            // The list has not taken the range when this fails, so it is freed here and the sweep
            // stops; ranges gathered earlier stay in the list.
            if (!rxList.PushBack(pxRange))
            {
                delete pxRange;
                return;
            }
            pxCurrent = pxRange;
            bBroken = false;
        }
        // The range ends at the angle that was tested, not at the end of the probed move, so a
        // range of a single step has width 0.
        pxCurrent->m_fEndAngle = w;
        pxCurrent->m_fEndDistance = d;
        ++pxCurrent->m_uClearCount;
    }
}

void ZT_Rotating_Camera_Analyser::PickBestRotationRangesList()
{
    unsigned int const uPositive = GetTotalClearLSInList(s_xPositiveRotationRangesList);
    unsigned int const uNegative = GetTotalClearLSInList(s_xNegativeRotationRangesList);
    // A tie includes two empty lists; the draw then picks an empty one and GetGreatestValidRange
    // returns null. The shared generator advances only on a tie.
    if (uPositive > uNegative)
        s_pxBestRotationRangesList = &s_xPositiveRotationRangesList;
    else if (uNegative > uPositive)
        s_pxBestRotationRangesList = &s_xNegativeRotationRangesList;
    else
        s_pxBestRotationRangesList = (Tolva_Random::s_xSharedGenerator.Step() & 2u) ? &s_xNegativeRotationRangesList
                                                                                    : &s_xPositiveRotationRangesList;
}

bool ZT_Rotating_Camera_Analyser::DoLOSTest(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                            float fLength, unsigned int uIgnoreGuid)
{
    Tolva_LOS_InputData xInput;
    xInput.Initialise(rxFrom, rxDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xInput, &xOutput);
    // Clear means that neither an entity nor the environment was hit within fLength, with
    // uIgnoreGuid handed to the test as the entity to leave out.
    return xOutput.uHitGuid == 0 && !xOutput.ucEnvironmentHit;
}

ZT_Rotating_Camera_Range const* ZT_Rotating_Camera_Analyser::GetGreatestValidRange()
{
    if (!s_pxBestRotationRangesList)
        return nullptr;
    ZT_Rotating_Camera_Range const* pxBest = nullptr;
    // Starting below zero lets a single-step range of width 0 win when nothing wider exists. The
    // strict comparison keeps the earlier of two equal widths.
    float fBestWidth = -1.0f;
    for (ZT_Rotating_Camera_Range const* pxRange : *s_pxBestRotationRangesList)
    {
        float const fWidth = std::fabs(pxRange->m_fEndAngle - pxRange->m_fStartAngle);
        if (fWidth > fBestWidth)
        {
            fBestWidth = fWidth;
            pxBest = pxRange;
        }
    }
    return pxBest;
}

void ZT_Rotating_Camera_Analyser::Shutdown()
{
    // The ranges must be deleted before the pointers to them are cleared. The best-list pointer
    // may stay set, since it refers to a static list that is now empty and so yields null.
    for (RangeList* pxList : {&s_xPositiveRotationRangesList, &s_xNegativeRotationRangesList})
    {
        for (ZT_Rotating_Camera_Range* pxRange : *pxList)
            delete pxRange;
        pxList->Clear();
    }
}

float ZT_Rotating_Camera_Analyser::GetEndAngle(RangeList const& rxList)
{
    // Within one sweep ranges are added in rising angle, so the last one holds the furthest usable
    // angle. The count check also keeps uCount - 1 from wrapping on an empty list.
    unsigned int const uCount = rxList.GetCount();
    return uCount ? rxList[uCount - 1]->m_fEndAngle : 0.0f;
}

unsigned int ZT_Rotating_Camera_Analyser::GetTotalClearLSInList(RangeList const& rxList)
{
    unsigned int uTotal = 0;
    for (ZT_Rotating_Camera_Range const* pxRange : rxList)
        uTotal += pxRange->m_uClearCount;
    return uTotal;
}
