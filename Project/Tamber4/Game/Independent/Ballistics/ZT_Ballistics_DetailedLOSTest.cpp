/*
 * Tests a bullet's ray against one entity at a time and keeps the nearest result across calls. The
 * typed ExecuteTest overloads turn an entity into a Target, and the shared one leads it for
 * motion, then either walks its bones and attachments or falls back to the ordinary test. The walk
 * gathers entry and exit records in a list, which is pruned to the body's outer surfaces and at
 * most one attachment pair on each side. The engine's hit fields in the base class and the
 * detailed values are kept side by side, and both take part in deciding what is nearer.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_AnimationBody.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Ballistics_DetailedLOSTest_Local
{
namespace
{
using Values = ZT_Ballistics_DetailedLOSTest::ZT_Ballistics_DetailedLOSTest_Values;
using Record = ZT_Ballistics_SurfaceIntersection;

// A hit's surface type: its material's when the material is known (the
// material system's default when it has none), else the entity's.
unsigned int SurfaceOf(unsigned int uMaterial, unsigned int uEntitySurface)
{
    // Hash 0 means no material, so the entity's surface is used without a lookup.
    Tolva_MaterialResponse const* pxMaterial = uMaterial ? Tolva_MaterialResponse_System::GetMaterial(uMaterial) : nullptr;
    return pxMaterial ? Tolva_MaterialResponse_System::GetSurfaceTypeHash(pxMaterial) : uEntitySurface;
}


ZT_Ballistics_Neighbours s_xDefaultNeighbours;
ZT_Ballistics_Neighbours* s_pxNeighbours = nullptr;

bool OrdinaryPhysicalObjectTest(void const* pEntity, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // The target carries its entity as an untyped const pointer, so this function must be paired
    // with an entity stored as exactly this type. The qualified call runs the base class's test
    // even where a derived class overrides it.
    auto* pxObject = const_cast<ZT_ClientEntity_PhysicalObject*>(static_cast<ZT_ClientEntity_PhysicalObject const*>(pEntity));
    return pxObject->Tolva_ClientEntity_PhysicalObject::LOSTest(pxInput, pxOutput);
}

bool OrdinaryContainerTest(void const* pEntity, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    auto* pxContainer = const_cast<ZT_ClientEntity_Container*>(static_cast<ZT_ClientEntity_Container const*>(pEntity));
    if (!pxContainer->Tolva_ClientEntity_Container::LOSTest(pxInput, pxOutput))
        return false;
    // The container's test names the part struck in the first part slot; to
    // the round that part is the attachment it hit, the one its damage goes
    // to (left as a bone, the round's damage named no part and was lost).
    if (pxOutput && pxOutput->aiPartIndex[1] < 0 && pxOutput->aiPartIndex[0] >= 0)
    {
        pxOutput->aiPartIndex[1] = pxOutput->aiPartIndex[0];
        pxOutput->aiPartIndex[0] = -1;
    }
    return true;
}
} // namespace
} // namespace ZT_Ballistics_DetailedLOSTest_Local

ZT_Ballistics_Neighbours& ZT_Ballistics_Neighbours::Get()
{
    using namespace ZT_Ballistics_DetailedLOSTest_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

void ZT_Ballistics_Neighbours::Set(ZT_Ballistics_Neighbours* pxNeighbours)
{
    // The pointer is kept, not owned, so the object must live until it is replaced. Passing null
    // brings back the built-in default.
    ZT_Ballistics_DetailedLOSTest_Local::s_pxNeighbours = pxNeighbours;
}

// ---- Values ----------------------------------------------------------------

ZT_Ballistics_DetailedLOSTest::ZT_Ballistics_DetailedLOSTest_Values&
ZT_Ballistics_DetailedLOSTest::ZT_Ballistics_DetailedLOSTest_Values::operator=(
    ZT_Ballistics_DetailedLOSTest_Values const& rxOther)
{
    // Needed for more than speed: clearing the list below would also empty the source if both were
    // the same object.
    if (this == &rxOther)
        return *this;
    m_bHit = rxOther.m_bHit;
    m_fBestDistance = rxOther.m_fBestDistance;
    m_xEntityPosition = rxOther.m_xEntityPosition;
    // The buffer is kept when the sizes match, so repeated copies between bodies with equally many
    // bones do not allocate.
    if (m_uBoneBufferSize != rxOther.m_uBoneBufferSize || !m_pucBoneBuffer)
    {
        m_uBoneBufferSize = rxOther.m_uBoneBufferSize;
        m_pucBoneBuffer.reset(m_uBoneBufferSize ? new unsigned char[m_uBoneBufferSize] : nullptr);
    }
    if (m_uBoneBufferSize && rxOther.m_pucBoneBuffer)
        std::memcpy(m_pucBoneBuffer.get(), rxOther.m_pucBoneBuffer.get(), m_uBoneBufferSize);
    m_xIntersections.Clear();
    // The six role pointers point into their own object's list, so copying them directly would
    // leave them aimed at the source's records. These two arrays list the roles in the same order,
    // so that index i means the same role in both.
    ZT_Ballistics_SurfaceIntersection** const appxMine[] = {&m_pxInitialAttachmentEntry, &m_pxInitialAttachmentExit,
                                                            &m_pxBodyEntry, &m_pxBodyExit,
                                                            &m_pxFinalAttachmentEntry, &m_pxFinalAttachmentExit};
    ZT_Ballistics_SurfaceIntersection* const apxTheirs[] = {rxOther.m_pxInitialAttachmentEntry, rxOther.m_pxInitialAttachmentExit,
                                                            rxOther.m_pxBodyEntry, rxOther.m_pxBodyExit,
                                                            rxOther.m_pxFinalAttachmentEntry, rxOther.m_pxFinalAttachmentExit};
    for (ZT_Ballistics_SurfaceIntersection** ppx : appxMine)
        *ppx = nullptr;
    for (ZT_Ballistics_SurfaceIntersection const& rxRecord : rxOther.m_xIntersections)
    {
        ZT_Ballistics_SurfaceIntersection* pxCopy = m_xIntersections.InsertAfter(m_xIntersections.GetLast(), rxRecord);
        // Each copied record is matched by address against the source's roles. The loop does not
        // stop at the first match, since one record may fill several roles. A role that was null
        // in the source stays null.
        for (unsigned int i = 0; i < 6; ++i)
            if (apxTheirs[i] == &rxRecord)
                *appxMine[i] = pxCopy;
    }
    return *this;
}

// Prepares the values for a new target. fDistance becomes the distance a hit has to beat, and the
// bone buffer gets one zeroed byte per bone; a size of 0 leaves no buffer at all.
void ZT_Ballistics_DetailedLOSTest::ZT_Ballistics_DetailedLOSTest_Values::Reset(unsigned int uBufferSize, float fDistance)
{
    m_bHit = false;
    m_fBestDistance = fDistance;
    m_xEntityPosition = Tolva_Vector_3();
    if (uBufferSize != m_uBoneBufferSize || (uBufferSize && !m_pucBoneBuffer))
    {
        m_uBoneBufferSize = uBufferSize;
        m_pucBoneBuffer.reset(uBufferSize ? new unsigned char[uBufferSize] : nullptr);
    }
    if (m_uBoneBufferSize)
        std::memset(m_pucBoneBuffer.get(), 0, m_uBoneBufferSize);
    m_xIntersections.Clear();
    // The records these pointed to went with the list, so the roles must be cleared along with it.
    m_pxInitialAttachmentEntry = m_pxInitialAttachmentExit = nullptr;
    m_pxBodyEntry = m_pxBodyExit = nullptr;
    m_pxFinalAttachmentEntry = m_pxFinalAttachmentExit = nullptr;
}

// ---- The test object ------------------------------------------------------------

ZT_Ballistics_DetailedLOSTest::ZT_Ballistics_DetailedLOSTest(bool bDetailedSwitch, bool bAnimatedPose,
                                                             Tolva_Vector_3 const& rxOrigin, float fBulletSpeed)
    : m_bDetailedSwitch(bDetailedSwitch), m_bAnimatedPose(bAnimatedPose), m_xOrigin(rxOrigin), m_fBulletSpeed(fBulletSpeed)
{
}

// Replaces the engine's hit fields only. The origin, the bullet speed and the detailed values stay
// as they were.
ZT_Ballistics_DetailedLOSTest& ZT_Ballistics_DetailedLOSTest::operator=(Tolva_LOS_OutputData const& rxOutput)
{
    Tolva_LOS_OutputData::operator=(rxOutput);
    return *this;
}

ZT_Ballistics_DetailedLOSTest& ZT_Ballistics_DetailedLOSTest::operator=(ZT_Ballistics_DetailedLOSTest const& rxOther)
{
    if (this == &rxOther)
        return *this;
    Tolva_LOS_OutputData::operator=(rxOther);
    m_bDetailedSwitch = rxOther.m_bDetailedSwitch;
    m_bAnimatedPose = rxOther.m_bAnimatedPose;
    m_xOrigin = rxOther.m_xOrigin;
    m_fBulletSpeed = rxOther.m_fBulletSpeed;
    m_xValues = rxOther.m_xValues;
    return *this;
}

// How far the target moves while the bullet flies, worked out from its present distance to the
// shot's origin. At 100 units with a bullet speed of 500 the flight takes 0.2, so a target moving
// at 5 is led by 1 unit. Without the request flag, or with no health left, the offset is zero.
Tolva_Vector_3 ZT_Ballistics_DetailedLOSTest::MotionOffset(Tolva_LOS_InputData const& rxRequest, Target const& rxTarget) const
{
    // A bullet speed of 0 would divide the lead: nothing is led then.
    if (!(rxRequest.uFlags & Tolva_LOS_InputData::kuFlagMotionCompensation) || !(rxTarget.fHealth > 0.0f) ||
        !(m_fBulletSpeed > 0.0f))
        return Tolva_Vector_3();
    float const fFlightTime = (rxTarget.xPosition - m_xOrigin).Magnitude() / m_fBulletSpeed;
    return rxTarget.xVelocity * fFlightTime;
}

bool ZT_Ballistics_DetailedLOSTest::AcceptNearest(ZT_Ballistics_DetailedLOSTest_Values& rxLocal, unsigned int uGuid)
{
    // Strictly nearer wins, so on a tie the earlier entity stays: against a best of 12, a new 12
    // is refused and 11.5 is taken. A target that was missed still has the full reach as its
    // distance, and as the best is never above the reach by then, it fails here too.
    if (!(m_xValues.m_fBestDistance > rxLocal.m_fBestDistance))
        return false;
    // A deep copy: the caller's values live on its stack, so the records and role pointers have to
    // be rebuilt in this object.
    m_xValues = rxLocal;
    uHitGuid = uGuid;
    return true;
}

bool ZT_Ballistics_DetailedLOSTest::ExecuteTest(Tolva_LOS_InputData const* pxInput, ZT_ClientEntity_PhysicalObject* pxEntity)
{
    if (!pxInput || !pxEntity)
        return false;
    Target xTarget;
    xTarget.uGuid = pxEntity->GetGuid();
    xTarget.xPosition = pxEntity->GetCurrentPosition();
    pxEntity->GetCurrentVelocity(xTarget.xVelocity);
    xTarget.fHealth = pxEntity->GetHealth();
    xTarget.uSurfaceTypeHash = pxEntity->GetSurfaceTypeHash();
    // A body supplied by the neighbours comes first. If there is none and the animation has no
    // bones either, pxBody stays empty and the shared test uses the ordinary function instead.
    xTarget.pxBody = ZT_Ballistics_Neighbours::Get().GetDetailedBody(*pxEntity);
    xTarget.pfnOrdinaryTest = &ZT_Ballistics_DetailedLOSTest_Local::OrdinaryPhysicalObjectTest;
    xTarget.pEntity = pxEntity;
    // Without a body of the neighbours', the entity's animation is walked.
    Tolva_Animation const* const pxAnimation = pxEntity->GetAnimation();
    // Owns the temporary body, while the target holds only a bare pointer to it. It must stay in
    // this scope until the shared test has returned.
    std::unique_ptr<ZT_Ballistics_AnimationBody> pxAnimationBody;
    if (!xTarget.pxBody && pxAnimation && pxAnimation->GetBoneCount() > 0)
    {
        pxAnimationBody = std::make_unique<ZT_Ballistics_AnimationBody>(*pxAnimation, pxEntity);
        xTarget.pxBody = pxAnimationBody.get();
    }
    return ExecuteTest(pxInput, xTarget);
}

bool ZT_Ballistics_DetailedLOSTest::ExecuteTest(Tolva_LOS_InputData const* pxInput, ZT_ClientEntity_Container* pxContainer)
{
    if (!pxInput || !pxContainer)
        return false;
    Target xTarget;
    xTarget.uGuid = pxContainer->GetGuid();
    xTarget.xPosition = pxContainer->GetLastReportedPosition();
    pxContainer->GetCurrentVelocity(xTarget.xVelocity);
    // Containers have no health of their own to ask: a moving one is led.
    xTarget.fHealth = 1.0f;
    // No body is set, so a container goes through its ordinary test and produces no entry or exit
    // records.
    xTarget.pfnOrdinaryTest = &ZT_Ballistics_DetailedLOSTest_Local::OrdinaryContainerTest;
    xTarget.pEntity = pxContainer;
    return ExecuteTest(pxInput, xTarget);
}

bool ZT_Ballistics_DetailedLOSTest::ExecuteTest(Tolva_LOS_InputData const* pxInput, Target const& rxTarget)
{
    // An ignore GUID of 0 means nobody is ignored, so a target whose own GUID is 0 is still
    // tested.
    if (!pxInput || (pxInput->uIgnoreGuid != 0 && pxInput->uIgnoreGuid == rxTarget.uGuid))
        return false;
    Tolva_Vector_3 const xOffset = MotionOffset(*pxInput, rxTarget);
    // The best distance carries over from entities tested earlier; it is only lowered to this
    // request's reach, never raised.
    m_xValues.m_fBestDistance = std::min(m_xValues.m_fBestDistance, pxInput->fReach);
    ZT_Ballistics_DetailedLOSTest_Values xLocal;
    xLocal.Reset(0, pxInput->fReach);
    if (rxTarget.pxBody && rxTarget.pxBody->GetBoneCount() > 0)
    {
        bool const bHit = ExecuteTestForSkinnedModel(pxInput, rxTarget, xOffset, xLocal);
        // The position is stored with the lead added, so it agrees with the intersection points,
        // which are also moved by the offset.
        xLocal.m_xEntityPosition = bHit ? rxTarget.xPosition + xOffset : rxTarget.xPosition;
    }
    else
    {
        if (!rxTarget.pfnOrdinaryTest)
            return false;
        Tolva_LOS_InputData xMoved = *pxInput;
        // Moving the ray back by the offset gives the same distances as moving the target forward,
        // and leaves the entity untouched. The lead is now in the origin, so the motion flag is
        // cleared below to avoid asking for it a second time.
        xMoved.origin = pxInput->origin - xOffset;
        xMoved.uFlags &= ~(Tolva_LOS_InputData::kuFlagDetailed | Tolva_LOS_InputData::kuFlagMotionCompensation);
        xMoved.uFlags |= Tolva_LOS_InputData::kuFlagBallistic;
        // The ordinary test writes straight into this object's hit fields, which is why the
        // distance is read back from fHitDistance. It leaves m_bHit false in the local values:
        // that flag is set by the skinned path alone.
        if (rxTarget.pfnOrdinaryTest(rxTarget.pEntity, &xMoved, this))
        {
            xLocal.m_xEntityPosition = rxTarget.xPosition + xOffset;
            xLocal.m_fBestDistance = fHitDistance;
        }
    }
    return AcceptNearest(xLocal, rxTarget.uGuid);
}

// A cheap check that spares the bone tests for a body the ray cannot reach first. The direction
// must have unit length, or the projected distance is wrong.
bool ZT_Ballistics_DetailedLOSTest::CheckLOSIntersectsSphere(Tolva_LOS_InputData const& rxRequest,
                                                             Tolva_Vector_3 const& rxOffset,
                                                             Tolva_Vector_3 const& rxCentre, float fRadius) const
{
    Tolva_Vector_3 const xStart = rxRequest.origin - rxOffset;
    Tolva_Vector_3 const xToCentre = rxCentre - xStart;
    float const fAlong = xToCentre.Dot(rxRequest.direction);
    // Pythagoras gives the squared distance from the centre to the ray's line. For a centre 10
    // ahead and 3 to the side, that is 109 - 100 = 9. With radius 5 the half chord is 4, so the
    // ray enters at 6.
    float const fMissSqd = xToCentre.MagnitudeSqd() - fAlong * fAlong;
    float const fRadiusSqd = fRadius * fRadius;
    if (fMissSqd > fRadiusSqd)
        return false;
    float const fHalfChord = std::sqrt(std::max(0.0f, fRadiusSqd - fMissSqd));
    float fEnter = fAlong - fHalfChord;
    if (fEnter < 0.0f)
    {
        if (fAlong + fHalfChord < 0.0f)
            return false; // behind the start
        fEnter = 0.0f;    // the start lies inside
    }
    // fHitDistance is the nearest hit so far, so a sphere entered at 6 is skipped once something
    // has been hit at 5.
    return fEnter < fHitDistance;
}

// Runs in a fixed order: collect the raw records, reduce the body's, pair the attachments', drop
// the rest, then take the distance from the first record left. The later steps rely on the list
// being in order along the ray.
bool ZT_Ballistics_DetailedLOSTest::ExecuteTestForSkinnedModel(Tolva_LOS_InputData const* pxInput,
                                                               Target const& rxTarget, Tolva_Vector_3 const& rxOffset,
                                                               ZT_Ballistics_DetailedLOSTest_Values& rxValues)
{
    Body* const pxBody = rxTarget.pxBody;
    if (!pxInput || !pxBody)
        return false;
    unsigned int const uBones = pxBody->GetBoneCount();
    Tolva_Vector_3 xCentre;
    float fRadius = 0.0f;
    if (uBones == 0 || !pxBody->GetBoundingSphere(xCentre, fRadius) ||
        !CheckLOSIntersectsSphere(*pxInput, rxOffset, xCentre, fRadius))
        return false;
    Tolva_LOS_InputData xRequest = *pxInput;
    xRequest.origin = pxInput->origin - rxOffset;
    // The ray is lengthened by the sphere's radius so that a bone entered just short of the reach
    // can still have its exit found beyond it. Bone entries are still held to the original reach,
    // through the best distance set by Reset below.
    xRequest.fReach = pxInput->fReach + fRadius;
    xRequest.uFlags |= Tolva_LOS_InputData::kuFlagBallistic;
    rxValues.Reset(uBones, pxInput->fReach);
    // The skin chosen here has to be released after the tests. There is no return between the two
    // calls, and one added there would leave the skin switched.
    if (m_bAnimatedPose)
        pxBody->SetDetailedLOSSkin();
    bool bHit = false;
    // All bones are tested, not just up to the first hit, because the exit of the whole body may
    // belong to a different bone than its entry.
    for (unsigned int j = 0; j < uBones; ++j)
        if (ExecuteTestWithBone(xRequest, rxTarget, j, rxOffset, rxValues))
            bHit = true;
    bool const bAttachments = !(pxInput->uFlags & Tolva_LOS_InputData::kuFlagSkipAttachments);
    if (bAttachments)
        for (unsigned int a = 0; a < pxBody->GetAttachmentCount(); ++a)
            if (ExecuteTestWithAttachment(xRequest, rxTarget, a, rxOffset, rxValues))
                bHit = true;
    // The body's records are reduced first, so that the attachment searches meet only its outer
    // surfaces. The final pair is sought after the initial one because it is compared with it, and
    // the last step needs both to know which records to keep.
    PruneAndFindEntityEntryAndExit(rxValues);
    if (bAttachments)
    {
        FindAttachmentInitialEntryAndExit(rxValues, pxInput->direction);
        FindAttachmentFinalEntryAndExit(rxValues, pxInput->direction);
        PruneAttachmentIntersections(rxValues);
    }
    // The nearest surface may belong to an attachment in front of the body, so the distance comes
    // from the list's first record, not from the body entry.
    if (ZT_Ballistics_SurfaceIntersection const* pxFirst = rxValues.m_xIntersections.GetFirst())
        rxValues.m_fBestDistance = pxFirst->m_fDistance;
    if (m_bAnimatedPose)
        pxBody->UnsetDetailedLOSSkin();
    if (bHit)
        rxValues.m_bHit = true;
    return bHit;
}

bool ZT_Ballistics_DetailedLOSTest::ExecuteTestWithBone(Tolva_LOS_InputData const& rxRequest, Target const& rxTarget,
                                                        unsigned int uBone, Tolva_Vector_3 const& rxOffset,
                                                        ZT_Ballistics_DetailedLOSTest_Values& rxValues)
{
    using namespace ZT_Ballistics_DetailedLOSTest_Local;
    Body::RayHit xHit;
    // The bone must be entered strictly before the best distance, which is the request's reach
    // here and does not shrink from bone to bone. A bone behind another one is therefore recorded
    // as well.
    if (!rxTarget.pxBody->TestBone(uBone, rxRequest.origin, rxRequest.direction, rxRequest.fReach, xHit) ||
        !(xHit.fDistance < rxValues.m_fBestDistance))
        return false;
    if (uBone < rxValues.m_uBoneBufferSize)
        rxValues.m_pucBoneBuffer[uBone] = 1;
    Record xEntry;
    xEntry.m_fDistance = xHit.fDistance;
    // The ray was moved back by the lead, so the offset is added again to put the point where the
    // led target is.
    xEntry.m_xPosition = rxRequest.origin + rxOffset + rxRequest.direction * xHit.fDistance;
    xEntry.m_xNormal = xHit.xNormal;
    // A box has no surface data of its own: its flags are 0 and its surface type is the entity's.
    xEntry.m_usSurfaceFlags = xHit.bMesh ? xHit.usSurfaceFlags : 0;
    xEntry.m_uSurfaceTypeHash = xHit.bMesh ? SurfaceOf(xHit.uMaterialHash, rxTarget.uSurfaceTypeHash) : rxTarget.uSurfaceTypeHash;
    xEntry.m_iBoneIndex = static_cast<int>(uBone);
    xEntry.m_bAttachment = false;
    xEntry.m_bExit = false;
    // The record is kept in any case, but the engine's hit fields change only for a nearer hit. A
    // part index of -1 in the second slot says that no attachment was struck.
    if (xHit.fDistance < fHitDistance)
    {
        fHitDistance = xHit.fDistance;
        normal = xHit.xNormal;
        aiPartIndex[0] = static_cast<int>(uBone);
        aiPartIndex[1] = -1;
        uHitGuid = rxTarget.uGuid;
        uSurfaceID = xHit.bMesh ? xHit.uMaterialHash : 0;
        uSurfaceFlags = xHit.bMesh ? xHit.usSurfaceFlags : 0;
        ucEnvironmentHit = 0;
    }
    // The exit is found by shooting back from the far end. With a length of 50 and a backward hit
    // at 38, the bone is left at 50 - 38 = 12.
    Tolva_Vector_3 const xFarEnd = rxRequest.origin + rxRequest.direction * rxRequest.fReach;
    Body::RayHit xBack;
    Record xExit = xEntry;
    xExit.m_bExit = true;
    if (rxTarget.pxBody->TestBone(uBone, xFarEnd, -rxRequest.direction, rxRequest.fReach, xBack))
    {
        xExit.m_fDistance = rxRequest.fReach - xBack.fDistance;
        xExit.m_xPosition = xFarEnd - rxRequest.direction * xBack.fDistance + rxOffset;
        xExit.m_xNormal = xBack.xNormal;
        xExit.m_usSurfaceFlags = xBack.bMesh ? xBack.usSurfaceFlags : 0;
        xExit.m_uSurfaceTypeHash = xBack.bMesh ? SurfaceOf(xBack.uMaterialHash, rxTarget.uSurfaceTypeHash) : rxTarget.uSurfaceTypeHash;
    }
    else
        xExit.m_xNormal = -xEntry.m_xNormal; // a closed pair at one point
    // Entry and exit are added as a pair, even when no exit was found. The depth counts in the
    // pruning step depend on it.
    rxValues.m_xIntersections.AddIntersection(xEntry);
    rxValues.m_xIntersections.AddIntersection(xExit);
    return true;
}

bool ZT_Ballistics_DetailedLOSTest::ExecuteTestWithAttachment(Tolva_LOS_InputData const& rxRequest,
                                                              Target const& rxTarget, unsigned int uAttachment,
                                                              Tolva_Vector_3 const& rxOffset,
                                                              ZT_Ballistics_DetailedLOSTest_Values& rxValues)
{
    using namespace ZT_Ballistics_DetailedLOSTest_Local;
    Body const& rxBody = *rxTarget.pxBody;
    int const iBone = rxBody.GetAttachmentBone(uAttachment);
    Tolva_Vector_3 const xFarEnd = rxRequest.origin + rxRequest.direction * rxRequest.fReach;
    float s = 0.0f;
    bool bHit = false;
    // An attachment can be entered more than once along the ray, so it is tested again from beyond
    // each entry, up to a fixed number of passes.
    for (unsigned int uPass = 0; uPass < kuMaxAttachmentPasses; ++uPass)
    {
        // After the first pass the ray starts a step past the last entry,
        // so it does not find that surface again.
        float const fStart = uPass ? s + 0.001f : s;
        // With no length left there is nothing to test, and the remaining length passed below
        // would be zero or negative.
        if (!(fStart < rxRequest.fReach))
            break;
        Body::RayHit xHit;
        if (!rxBody.TestAttachment(uAttachment, rxRequest.origin + rxRequest.direction * fStart, rxRequest.direction,
                                   rxRequest.fReach - fStart, xHit))
            break;
        // The hit distance is measured from this pass's start, so the start is added back. After
        // an entry at 2.0 the next pass starts at 2.001, and a hit 0.5 further on lies at 2.501.
        s = fStart + xHit.fDistance;
        bHit = true;
        Record xEntry;
        xEntry.m_fDistance = s;
        xEntry.m_xPosition = rxRequest.origin + rxOffset + rxRequest.direction * s;
        xEntry.m_xNormal = xHit.xNormal;
        xEntry.m_usSurfaceFlags = xHit.usSurfaceFlags;
        xEntry.m_uSurfaceTypeHash = SurfaceOf(xHit.uMaterialHash, rxTarget.uSurfaceTypeHash);
        xEntry.m_iBoneIndex = iBone;
        // The part comes from the hit itself, not from uAttachment, which is only the place in the
        // body's list.
        xEntry.m_iAttachmentIndex = xHit.iPart;
        xEntry.m_bAttachment = true;
        xEntry.m_bExit = false;
        if (s < fHitDistance)
        {
            fHitDistance = s;
            normal = xHit.xNormal;
            aiPartIndex[0] = iBone;
            aiPartIndex[1] = xHit.iPart;
            uHitGuid = rxTarget.uGuid;
            uSurfaceID = xHit.uMaterialHash;
            uSurfaceFlags = xHit.usSurfaceFlags;
            ucEnvironmentHit = 0;
        }
        Record xExit = xEntry;
        xExit.m_bExit = true;
        Body::RayHit xBack;
        // The backward ray is the same in each pass, so every entry is paired with the
        // attachment's last surface along the ray.
        if (rxBody.TestAttachment(uAttachment, xFarEnd, -rxRequest.direction, rxRequest.fReach, xBack))
        {
            xExit.m_fDistance = rxRequest.fReach - xBack.fDistance;
            xExit.m_xPosition = xFarEnd - rxRequest.direction * xBack.fDistance + rxOffset;
            xExit.m_xNormal = xBack.xNormal;
            xExit.m_usSurfaceFlags = xBack.usSurfaceFlags;
            xExit.m_uSurfaceTypeHash = SurfaceOf(xBack.uMaterialHash, rxTarget.uSurfaceTypeHash);
            xExit.m_iAttachmentIndex = xBack.iPart;
        }
        else
            xExit.m_xNormal = -xEntry.m_xNormal;
        rxValues.m_xIntersections.AddIntersection(xEntry);
        rxValues.m_xIntersections.AddIntersection(xExit);
        // Stops once an entry is not in front of its exit. That covers the case without a backward
        // hit, where the exit is a copy at the entry's own distance.
        if (!(xEntry.m_fDistance < xExit.m_fDistance))
            break;
    }
    return bHit;
}

// Merges overlapping bones into one outer surface by counting how deep the ray is. Entries at 1
// and 2 with exits at 3 and 4 leave 1 and 4: the second entry and the first exit are inside and
// go. Attachment records are passed over.
void ZT_Ballistics_DetailedLOSTest::PruneAndFindEntityEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues)
{
    ZT_Ballistics_IntersectionList& rxList = rxValues.m_xIntersections;
    rxValues.m_pxBodyEntry = rxValues.m_pxBodyExit = nullptr;
    unsigned int uDepth = 0;
    for (ZT_Ballistics_SurfaceIntersection* pxRecord = rxList.GetFirst(); pxRecord;)
    {
        // Fetched before the record can be removed, since a removed record cannot be used to go
        // on.
        ZT_Ballistics_SurfaceIntersection* const pxNext = rxList.GetNext(pxRecord);
        if (!pxRecord->m_bAttachment)
        {
            // The first body record is always kept by the rules below, so this pointer stays
            // valid.
            if (!rxValues.m_pxBodyEntry)
                rxValues.m_pxBodyEntry = pxRecord;
            if (!pxRecord->m_bExit)
            {
                if (uDepth == 0)
                    uDepth = 1;
                else
                {
                    rxList.RemoveIntersection(pxRecord);
                    ++uDepth;
                }
            }
            else if (uDepth >= 2)
            {
                rxList.RemoveIntersection(pxRecord);
                --uDepth;
            }
            else
            {
                uDepth = 0;
                // Overwritten at each outer exit, so it ends on the last one. If the ray leaves
                // the body and enters it again, the inner gap's records stay in the list between
                // entry and exit.
                rxValues.m_pxBodyExit = pxRecord;
            }
        }
        pxRecord = pxNext;
    }
}

// Looks for an attachment lying in front of the body, which is the case only when the list starts
// with an attachment record. Otherwise both roles stay null.
void ZT_Ballistics_DetailedLOSTest::FindAttachmentInitialEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues,
                                                                      Tolva_Vector_3 const& rxDirection)
{
    ZT_Ballistics_IntersectionList& rxList = rxValues.m_xIntersections;
    rxValues.m_pxInitialAttachmentEntry = rxValues.m_pxInitialAttachmentExit = nullptr;
    ZT_Ballistics_SurfaceIntersection* const pxFirst = rxList.GetFirst();
    if (!pxFirst || !pxFirst->m_bAttachment)
        return;
    rxValues.m_pxInitialAttachmentEntry = pxFirst;
    // The first record counts as depth 1; nested attachments raise the depth and exits lower it.
    // Entries at 1 and 2 with exits at 3 and 4 put the initial exit at 4.
    unsigned int uDepth = 1;
    for (ZT_Ballistics_SurfaceIntersection* pxRecord = rxList.GetNext(pxFirst); pxRecord; pxRecord = rxList.GetNext(pxRecord))
    {
        if (!pxRecord->m_bAttachment)
        {
            // The attachment's exit lies inside the body: it ends just
            // before the body begins.
            ZT_Ballistics_SurfaceIntersection xExit = *pxFirst;
            // For a body entered at 1.2 the made-up exit lies kfSyntheticOffset before 1.2, so the
            // attachment and the body do not share a point. The rest is copied from the
            // attachment's entry, with the normal turned round.
            xExit.m_fDistance = pxRecord->m_fDistance - kfSyntheticOffset;
            xExit.m_xPosition = pxRecord->m_xPosition - rxDirection * kfSyntheticOffset;
            xExit.m_xNormal = -pxFirst->m_xNormal;
            xExit.m_bExit = true;
            xExit.m_bAttachment = true;
            rxValues.m_pxInitialAttachmentExit = rxList.InsertBefore(pxRecord, xExit);
            return;
        }
        if (pxRecord->m_bExit)
            uDepth = uDepth ? uDepth - 1 : 0;
        else
            ++uDepth;
        if (uDepth == 0)
        {
            rxValues.m_pxInitialAttachmentExit = pxRecord;
            return;
        }
    }
}

// The same search from the far end, for an attachment behind the body. Walking backwards, an exit
// goes deeper and an entry comes back out.
void ZT_Ballistics_DetailedLOSTest::FindAttachmentFinalEntryAndExit(ZT_Ballistics_DetailedLOSTest_Values& rxValues,
                                                                    Tolva_Vector_3 const& rxDirection)
{
    ZT_Ballistics_IntersectionList& rxList = rxValues.m_xIntersections;
    rxValues.m_pxFinalAttachmentEntry = rxValues.m_pxFinalAttachmentExit = nullptr;
    ZT_Ballistics_SurfaceIntersection* const pxLast = rxList.GetLast();
    if (!pxLast || !pxLast->m_bAttachment)
        return;
    rxValues.m_pxFinalAttachmentExit = pxLast;
    unsigned int uDepth = 1;
    for (ZT_Ballistics_SurfaceIntersection* pxRecord = rxList.GetPrev(pxLast); pxRecord; pxRecord = rxList.GetPrev(pxRecord))
    {
        if (!pxRecord->m_bAttachment)
        {
            ZT_Ballistics_SurfaceIntersection xEntry = *pxLast;
            // The attachment began inside the body, so its entry is placed just past the last body
            // record, and the other data comes from its exit.
            xEntry.m_fDistance = pxRecord->m_fDistance + kfSyntheticOffset;
            xEntry.m_xPosition = pxRecord->m_xPosition + rxDirection * kfSyntheticOffset;
            xEntry.m_xNormal = -pxLast->m_xNormal;
            xEntry.m_bExit = false;
            xEntry.m_bAttachment = true;
            rxValues.m_pxFinalAttachmentEntry = rxList.InsertAfter(pxRecord, xEntry);
            break;
        }
        if (pxRecord->m_bExit)
            ++uDepth;
        else
            uDepth = uDepth ? uDepth - 1 : 0;
        if (uDepth == 0)
        {
            rxValues.m_pxFinalAttachmentEntry = pxRecord;
            break;
        }
    }
    // With no body in between, both searches can arrive at the same pair: an attachment alone,
    // entered at 1 and left at 1.2, is found from either end. It then counts as the initial pair
    // only, so that it is not handled twice.
    if ((rxValues.m_pxFinalAttachmentEntry && rxValues.m_pxFinalAttachmentEntry == rxValues.m_pxInitialAttachmentEntry) ||
        (rxValues.m_pxFinalAttachmentExit && rxValues.m_pxFinalAttachmentExit == rxValues.m_pxInitialAttachmentExit))
        rxValues.m_pxFinalAttachmentEntry = rxValues.m_pxFinalAttachmentExit = nullptr;
}

// Removes the attachment records that hold none of the four roles, so it must run after both
// searches. Body records are left alone.
void ZT_Ballistics_DetailedLOSTest::PruneAttachmentIntersections(ZT_Ballistics_DetailedLOSTest_Values& rxValues)
{
    ZT_Ballistics_IntersectionList& rxList = rxValues.m_xIntersections;
    for (ZT_Ballistics_SurfaceIntersection* pxRecord = rxList.GetFirst(); pxRecord;)
    {
        ZT_Ballistics_SurfaceIntersection* const pxNext = rxList.GetNext(pxRecord);
        if (pxRecord->m_bAttachment && pxRecord != rxValues.m_pxInitialAttachmentEntry &&
            pxRecord != rxValues.m_pxInitialAttachmentExit && pxRecord != rxValues.m_pxFinalAttachmentEntry &&
            pxRecord != rxValues.m_pxFinalAttachmentExit)
            rxList.RemoveIntersection(pxRecord);
        pxRecord = pxNext;
    }
}

// ---- Entity hit -------------------------------------------------------------------

ZT_Ballistics_EntityHit& ZT_Ballistics_EntityHit::operator=(ZT_Ballistics_EntityHit const& rxOther)
{
    // Clearing the list below would empty the source as well in a self-assignment.
    if (this == &rxOther)
        return *this;
    m_xEntityPosition = rxOther.m_xEntityPosition;
    m_uBodyEntrySurface = rxOther.m_uBodyEntrySurface;
    m_uBodyExitSurface = rxOther.m_uBodyExitSurface;
    m_uNodeSurface = rxOther.m_uNodeSurface;
    m_uNodeSurfaceAgain = rxOther.m_uNodeSurfaceAgain;
    m_iAttachmentIndex = rxOther.m_iAttachmentIndex;
    m_iFinalAttachmentBone = rxOther.m_iFinalAttachmentBone;
    m_xBoneIntersections.Clear();
    m_xBoneIntersections.CopyFrom(rxOther.m_xBoneIntersections);
    return *this;
}

// Takes the records of the nearest accepted entity, so it belongs after the tests have run. The
// role pointers are not copied, and after an ordinary hit the list is empty.
void ZT_Ballistics_EntityHit::CopyBoneIntersections(ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    m_xBoneIntersections.Clear();
    m_xBoneIntersections.CopyFrom(rxTest.GetValues().m_xIntersections);
}
