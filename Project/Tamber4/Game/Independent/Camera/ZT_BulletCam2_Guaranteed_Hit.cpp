/*
 * Prepares a bullet's pass through a victim and plays it out in time order. Initialise reads the
 * parameters, estimates the wound's depth and finds the damaged parts; a derived section then adds
 * the wound points and the final path, which times the parts again. Begin starts the impact audio
 * and the x-ray. Update walks the stored times with one cursor each for internal parts, radial
 * parts and wounds, and none moves before the impact is processed. End and the destructor take
 * back what was attached. Impact, exit, part and wound times are local, counted from the end of
 * the stretch.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Instance.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"

namespace ZT_BulletCam2_Guaranteed_Hit_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;
constexpr float kfDegreesToRadians = kfPi / 180.0f;
constexpr float kfTiny = ZT_BulletCam2_Guaranteed_Section::kfTiny;
constexpr unsigned int kuStateDestroyed = Tolva_GetHashID("Destroyed");
constexpr unsigned int kuStateEntry = Tolva_GetHashID("Entry");
constexpr unsigned int kuStateExit = Tolva_GetHashID("Exit");
constexpr unsigned int kuStateOn = 0x0688A6ABu; // a container shown from the x-ray's start
constexpr unsigned int kuLocation = Tolva_GetHashID("Location");

// One NaN or infinite component is enough to fail. The methods below use this to tell a missing
// exit wound from a real one.
bool IsFinite(Tolva_Vector_3 const& rxV) { return std::isfinite(rxV.x) && std::isfinite(rxV.y) && std::isfinite(rxV.z); }
Tolva_Vector_3 NaNVector()
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    return Tolva_Vector_3(fNaN, fNaN, fNaN);
}

// These three counters are shared by all hit sections and grow until Test_Reset clears them
// together.
unsigned int s_uHitsSetUp = 0;
unsigned int s_uBodyPartsFound = 0;
unsigned int s_uXRaysBegun = 0;

Tolva_Blueprint const* BodyPartBlueprint(unsigned int uHash)
{
    // Hash 0 stands for no part and is answered with null without asking the blueprint system.
    // Callers must test for null, since an unknown hash may give it as well.
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, uHash)
                 : nullptr;
}

// rxV turned by fAngle about the vertical.
Tolva_Vector_3 TurnAboutVertical(Tolva_Vector_3 const& rxV, float fAngle)
{
    float const fC = std::cos(fAngle);
    float const fS = std::sin(fAngle);
    return Tolva_Vector_3(rxV.x * fC + rxV.z * fS, rxV.y, rxV.z * fC - rxV.x * fS);
}

// The object's forward on the ground, normalised ((0, 0, 1) when it has none).
Tolva_Vector_3 GroundFacing(Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Vector_3 xFacing = rxOrientation.GetColumn(2);
    xFacing.y = 0.0f;
    // A body whose forward points almost straight up or down leaves next to nothing on the ground,
    // and normalising that remnant would give a meaningless heading.
    if (xFacing.Magnitude() < 0.001f)
        return Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xFacing.Normalise();
    return xFacing;
}

// Whether the ray from rxOrigin along rxDirection meets the box.
bool RayMeetsBox(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, ZT_BulletCam2_BodyPartBox const& rxBox)
{
    // Works in the box's own axes: each axis limits the ray to the part between two opposite
    // faces, and the box is met only while all three parts overlap. fNear starts at 0, so a box
    // wholly behind the origin is missed; fFar starts unbounded, so the ray has no end.
    float fNear = 0.0f;
    float fFar = std::numeric_limits<float>::max();
    Tolva_Vector_3 const xToCentre = rxBox.m_xCentre - rxOrigin;
    float const afHalf[3] = {rxBox.m_xHalfExtents.x, rxBox.m_xHalfExtents.y, rxBox.m_xHalfExtents.z};
    for (int i = 0; i < 3; ++i)
    {
        Tolva_Vector_3 const xAxis = rxBox.m_xOrientation.GetColumn(i);
        float const fE = xAxis.Dot(xToCentre);
        float const fF = xAxis.Dot(rxDirection);
        // Along an axis on which the ray hardly moves the division would blow up. The origin must
        // then already lie between the two faces, or the box is missed.
        if (std::fabs(fF) > 1e-9f)
        {
            // For a centre 5 along the axis, a half extent of 1 and an fF of 1 these are 6 and 4;
            // swapped, they say the ray is between the faces from 4 to 6.
            float fT1 = (fE + afHalf[i]) / fF;
            float fT2 = (fE - afHalf[i]) / fF;
            if (fT1 > fT2)
                std::swap(fT1, fT2);
            fNear = std::fmax(fNear, fT1);
            fFar = std::fmin(fFar, fT2);
            if (fNear > fFar)
                return false;
        }
        else if (std::fabs(fE) > afHalf[i])
            return false;
    }
    return true;
}

// The squared distance from rxPoint to the segment rxA + rxDirection x [0, fLength].
float SegmentDistanceSqd(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxDirection, float fLength,
                         Tolva_Vector_3 const& rxPoint)
{
    // rxDirection must have unit length, or the dot product is no distance along the segment. On a
    // segment of length 4, a point 6 along is measured from the end at 4, and a negative length
    // shrinks the segment to its start.
    float const fT = Tolva_Maths::Clamp((rxPoint - rxA).Dot(rxDirection), 0.0f, std::fmax(fLength, 0.0f));
    return (rxA + rxDirection * fT - rxPoint).MagnitudeSqd();
}

// The leaf parts of a body-part group.
template <class F>
void ForEachLeafPart(unsigned int uGroup, F&& rxVisit)
{
    unsigned int const uType = ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumChildBlueprints(uType, uGroup, false);
    // A child that has children of its own is a group and is not visited, and its children are not
    // descended into. A missing child is skipped.
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetChildBlueprint(uType, uGroup, false, u))
            if (Tolva_Blueprint_System::GetNumChildBlueprints(uType, pxPart->GetHashID(), true) == 0)
                rxVisit(*pxPart);
}
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_Hit_Local

unsigned int ZT_BulletCam2_Guaranteed_Hit::GetNumHitsSetUp() { return ZT_BulletCam2_Guaranteed_Hit_Local::s_uHitsSetUp; }

unsigned int ZT_BulletCam2_Guaranteed_Hit::GetNumBodyPartsFound() { return ZT_BulletCam2_Guaranteed_Hit_Local::s_uBodyPartsFound; }

unsigned int ZT_BulletCam2_Guaranteed_Hit::GetNumXRaysBegun() { return ZT_BulletCam2_Guaranteed_Hit_Local::s_uXRaysBegun; }

void ZT_BulletCam2_Guaranteed_Hit::Test_Reset()
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    s_uHitsSetUp = s_uBodyPartsFound = s_uXRaysBegun = 0;
}

// Room for the most parts the list may hold, so filling it does not have to reallocate.
ZT_BulletCam2_Guaranteed_Hit::ZT_BulletCam2_Guaranteed_Hit() { m_xInternalParts.reserve(kuMaxInternalParts); }

ZT_BulletCam2_Guaranteed_Hit::~ZT_BulletCam2_Guaranteed_Hit()
{
    // Catches a section destroyed while its x-ray or containers are still in place. After an
    // earlier shutdown the lists are empty and the flags are down, so nothing is detached twice.
    ShutdownXRay();
    Tolva_Audio_PSA_System::DestroyInstance(m_pxPSA);
}

// Without this the copy's destructor would detach containers and end an x-ray that the copied
// section is still showing. The part lists themselves stay; only the marks of ownership are
// cleared.
void ZT_BulletCam2_Guaranteed_Hit::ResetOnCopy()
{
    // The original keeps (and detaches) what it attached, and ends its x-ray.
    for (ZT_BulletCam2_DamagedBodyPart& rxPart : m_xInternalParts)
        rxPart.m_uContainer = 0;
    for (ZT_BulletCam2_DamagedBodyPart& rxPart : m_xRadialParts)
        rxPart.m_uContainer = 0;
    m_pxExplosiveAttachmentBP = nullptr;
    m_pxPSA = nullptr;
    m_bBodyPartContainer = false;
    m_bXRayOn = false;
    m_uXRayVictim = kuNoVictim;
}

void ZT_BulletCam2_Guaranteed_Hit::DetachContainers()
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // Both lists are walked, and each identifier is zeroed once detached, so a second call finds
    // nothing to do.
    for (std::vector<ZT_BulletCam2_DamagedBodyPart>* pxList : {&m_xInternalParts, &m_xRadialParts})
        for (ZT_BulletCam2_DamagedBodyPart& rxPart : *pxList)
            if (rxPart.m_uContainer)
            {
                rxNeighbours.DetachBodyPartContainer(GetVictimGuid(), rxPart.m_uContainer);
                rxPart.m_uContainer = 0;
            }
}

void ZT_BulletCam2_Guaranteed_Hit::ReadHitParameters(Tolva_Blueprint const& rxBP)
{
    // The reads pass the member itself as the default, so a parameter missing from the blueprint
    // leaves the value as it was.
    m_fImpactTime = rxBP.GetParameterAsFloat(Tolva_GetHashID("Duration.ImpactTime"), m_fImpactTime);
    // An exit before the impact is taken at the impact.
    m_fExitTime = std::fmax(rxBP.GetParameterAsFloat(Tolva_GetHashID("Duration.ExitTime"), m_fExitTime), m_fImpactTime);
    m_fPostImpactTimeScale = rxBP.GetParameterAsFloat(0x1B1048A2u, m_fPostImpactTimeScale);
    m_fPathLead = rxBP.GetParameterAsFloat(0xAD947AD9u, m_fPathLead);
    m_bXRay = rxBP.GetParameterAsBool(0x92BD37C1u, m_bXRay);
    m_fVictimAnimationRate = Tolva_Maths::Clamp(
        rxBP.GetParameterAsFloat(0xD446DAC6u, m_fVictimAnimationRate), 0.0f, 100.0f);
    m_bDirectionFlag = rxBP.GetParameterAsBool(0x3FACB0EEu, m_bDirectionFlag);
    m_fDirectionValue = rxBP.GetParameterAsFloat(0x1743750Bu, m_fDirectionValue);
    m_uImpactSound = rxBP.GetParameterAsHash(0x4347BF02u, m_uImpactSound);
    m_bKeepImpactSoundHandle = rxBP.GetParameterAsBool(0x528DD77Au, m_bKeepImpactSoundHandle);
    m_uEntrySound = rxBP.GetParameterAsHash(Tolva_GetHashID("Sound.Impact.Entry"), m_uEntrySound);
    m_uExitSound = rxBP.GetParameterAsHash(Tolva_GetHashID("Sound.Impact.Exit"), m_uExitSound);
    m_uPartSound = rxBP.GetParameterAsHash(0xA76DD6B0u, m_uPartSound);
    m_uEntryWoundContainer = rxBP.GetParameterAsHash(0xF0BDD07Du, m_uEntryWoundContainer);
    m_uExitWoundContainer = rxBP.GetParameterAsHash(0x70DC7299u, m_uExitWoundContainer);
    m_uImpactPSA = rxBP.GetParameterAsHash(0xEC646429u, m_uImpactPSA);
    m_uQuietImpactPSA = rxBP.GetParameterAsHash(0x52FECC08u, m_uQuietImpactPSA);
    unsigned int const uGraph = rxBP.GetParameterAsHash(0x8EA9E37Du, 0);
    // A hash that names no graph data is stored as 0, so later code need only test for zero.
    m_uRadiusGraph = Tolva_Blueprint_System::GetGraphDataType(ZT_BulletCam2_Neighbours::kuPhaseType, uGraph) ? uGraph : 0;
    m_fSectionImpulseScale = rxBP.GetParameterAsFloat(0x4A7C7773u, m_fSectionImpulseScale);
}

bool ZT_BulletCam2_Guaranteed_Hit::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                              unsigned int uNodeIndex, bool)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    if (!ZT_BulletCam2_Guaranteed_Section::Initialise(pxCamera, rxBP, uNodeIndex, false) || !m_pxCamera)
        return false;
    ReadHitParameters(rxBP);
    // Flags and cursors start over together. A cursor left from an earlier run would skip the
    // first parts or wounds of this one.
    m_bImpactProcessed = m_bExitProcessed = m_bRagdolled = false;
    m_uNextInternal = m_uNextExternal = m_uNextRadial = 0;
    Tolva_Vector_3 const xExit = m_pxCamera->GetExitWoundPositionAfter(uNodeIndex);
    if (IsFinite(xExit))
    {
        Tolva_Vector_3 xAtEnd;
        m_pxCamera->GetTrajectoryPoint(m_fImpactDistance + m_fEndOffset, xAtEnd, nullptr);
        // Only a first measure: with a finite exit, GenerateBulletPathThroughDamage sets the
        // distance again, from entry to exit.
        m_fThroughDistance = (xExit - xAtEnd).Magnitude();
        if (m_fThroughDistance > m_fEndOffset)
            m_fEndOffset += m_fThroughDistance;
        // The bone's position is recorded now because GetExitBoneDisplacement later measures the
        // victim's movement from it.
        FindExitBone(xExit);
    }
    else
    {
        // Without an exit wound the depth is a share of the whole path. Offsets of -4 and 6 with
        // the impact at 1 of 5 seconds give 10 * 1 / 5 = 2.
        m_fThroughDistance = m_fDuration > kfTiny ? (m_fEndOffset - m_fStartOffset) * m_fImpactTime / m_fDuration : 0.0f;
        // The path has to end beyond the body: an end offset of 1 with a depth of 2 becomes 3.
        if (m_fEndOffset < m_fThroughDistance)
            m_fEndOffset += m_fThroughDistance;
    }
    if (m_pxCamera->GetPathNodeCount() >= 2)
    {
        Tolva_Vector_3 xPoint;
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(0.0f), xPoint, &m_xPreferredCameraDirection);
        m_xPreferredCameraDirection.Normalise();
    }
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (pxNode && ZT_ClientEntity_PhysicalObject::Find(pxNode->m_uEntityGuid))
    {
        // The trajectory's direction set above is only the fallback, and a finite preferred
        // direction replaces it. This has to happen before SetupBodyPartDamage, which may copy the
        // result into the parts.
        Tolva_Vector_3 const xPreferred = GetPreferredCameraDirection();
        if (IsFinite(xPreferred))
            m_xPreferredCameraDirection = xPreferred;
        if (!CheckHitAttachment(*pxNode))
            return false;
    }
    SetupBodyPartDamage();
    return true;
}

bool ZT_BulletCam2_Guaranteed_Hit::CheckHitAttachment(ZT_Ballistics_PathNodeExtended const& rxNode)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    // The attachment leads to a body-part blueprint in two steps, and either may come up empty.
    // The hit is then treated as an ordinary body hit and accepted.
    Tolva_Blueprint const* const pxAttachmentBP =
        rxNode.m_iAttachmentIndex != -1
            ? ZT_EntityDamage_IntakeNeighbours::Get().GetAttachmentBP(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex)
            : nullptr;
    Tolva_Blueprint const* const pxVictimBP =
        pxAttachmentBP ? BodyPartBlueprint(pxAttachmentBP->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0)) : nullptr;
    if (!pxVictimBP)
    {
        m_bThroughAttachment = false;
        return true;
    }
    // A helmet-like attachment is only shown hit from the front, within its angle.
    float const fLimit = pxVictimBP->GetParameterAsFloat(0x992AD69Bu, 0.0f) * kfDegreesToRadians;
    Tolva_Vector_3 xAxis;
    if (fLimit > 0.0f &&
        ZT_BulletCam2_Neighbours::Get().GetAttachmentFacing(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex, xAxis))
    {
        Tolva_Vector_3 xDirection = rxNode.m_xDirection;
        xDirection.Normalise();
        xAxis.Normalise();
        float const fH = xDirection.Dot(xAxis);
        // The bullet must fly against the attachment's facing. Dead on, the dot is -1 and the
        // angle 0; with a limit of 30 degrees, a shot 40 degrees off is refused. The clamp keeps
        // acos defined when rounding takes the dot slightly past -1.
        if (fH > 0.0f || kfPi - std::acos(Tolva_Maths::Clamp(fH, -1.0f, 1.0f)) > fLimit)
            return false;
    }
    m_bThroughAttachment = pxVictimBP->GetParameterAsBool(0x9ABFCA52u, false);
    // A shot that carries on through the attachment is shown only if the path has a next entity
    // node to carry on to.
    return !m_bThroughAttachment || GetNextEntityNodeForAttachmentNode(m_uImpactNodeIndex) != nullptr;
}

void ZT_BulletCam2_Guaranteed_Hit::SetSynchronisedDamagedBodyParts(unsigned int uCount, unsigned int const* puHashes)
{
    // A null array empties the list, and hashes beyond the capacity are dropped.
    // SetupBodyPartDamage reads the list during Initialise, so it has to be set before that to
    // choose the parts.
    m_uNumSynchronisedParts = puHashes ? (uCount < kuMaxSynchronisedParts ? uCount : kuMaxSynchronisedParts) : 0;
    for (unsigned int u = 0; u < m_uNumSynchronisedParts; ++u)
        m_auSynchronisedParts[u] = puHashes[u];
}

bool ZT_BulletCam2_Guaranteed_Hit::FillDamagedBodyPartOBB(ZT_BulletCam2_BodyPartBox& rxBox, Tolva_Blueprint const& rxPart,
                                                         unsigned int uEntityGuid, Tolva_Vector_3 const& rxOffset)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    rxBox.m_xHalfExtents = Tolva_Vector_3(rxPart.GetParameterAsFloat(0xF1543DD3u, 0.0f),
                                          rxPart.GetParameterAsFloat(0x263A7914u, 0.0f),
                                          rxPart.GetParameterAsFloat(0x5B20B455u, 0.0f));
    unsigned int const uMarker = rxPart.GetParameterAsHash(kuLocation, 0);
    Tolva_Vector_3 xPosition;
    // A part with no marker name, or whose marker the entity does not have, has no place in the
    // world. The half extents are already written by then, so the box may be used only after a
    // true result.
    if (!uMarker ||
        !ZT_BulletCam2_Neighbours::Get().GetEntityMarker(uEntityGuid, uMarker, xPosition, &rxBox.m_xOrientation))
        return false;
    rxBox.m_xCentre = xPosition + rxOffset;
    return true;
}

unsigned int ZT_BulletCam2_Guaranteed_Hit::ChooseBodyPartContainer(Tolva_Blueprint const& rxPart, unsigned int uVictimGuid)
{
    // The part's own container is the fallback. It is returned when there is no set, when the set
    // is empty, or when the picked entry is not a hash or is zero.
    unsigned int const uContainer = rxPart.GetParameterAsHash(Tolva_GetHashID("Container"), 0);
    Tolva_Blueprint const* const pxSet =
        ZT_BulletCam2_Guaranteed_Hit_Local::BodyPartBlueprint(rxPart.GetParameterAsHash(Tolva_GetHashID("ContainerSet"), 0));
    int const iCount = pxSet ? pxSet->GetNumParameters(false) : 0;
    if (iCount <= 0)
        return uContainer;
    // Every machine draws the same container for the same victim.
    Tolva_Random::s_xSharedGenerator.Seed(~uVictimGuid, uVictimGuid);
    // The pick runs from 0 to iCount - 1. Seeding has reset the shared generator, so later draws
    // from it carry on from this victim's seed.
    unsigned int const uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<unsigned int>(iCount));
    Tolva_Parameter const* const pxEntry = pxSet->GetParameterByIndex(static_cast<int>(uPick), false);
    if (pxEntry && pxEntry->m_xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH && pxEntry->m_xValue.GetHash())
        return pxEntry->m_xValue.GetHash();
    return uContainer;
}

void ZT_BulletCam2_Guaranteed_Hit::FindBodyPartsToDamage(Tolva_Vector_3 const& rxEntry, Tolva_Vector_3 const& rxDirection,
                                                         float fLength, Tolva_Vector_3 const& rxOffset)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    unsigned int const uVictim = GetVictimGuid();
    m_xInternalParts.clear();
    // A synchronised list replaces the search: its parts are taken in the order given, with no ray
    // test and no sorting. A part without a blueprint or a marker is left out.
    if (m_uNumSynchronisedParts)
    {
        for (unsigned int u = 0; u < m_uNumSynchronisedParts && m_xInternalParts.size() < kuMaxInternalParts; ++u)
        {
            ZT_BulletCam2_BodyPartBox xBox;
            Tolva_Blueprint const* const pxPart = BodyPartBlueprint(m_auSynchronisedParts[u]);
            if (pxPart && FillDamagedBodyPartOBB(xBox, *pxPart, uVictim, rxOffset))
                m_xInternalParts.push_back({pxPart->GetHashID(), xBox.m_xCentre, Tolva_Vector_3(), 0});
        }
        return;
    }
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uVictim);
    Tolva_Blueprint const* const pxVictimBP = pxObject ? pxObject->GetBlueprint() : nullptr;
    if (!pxVictimBP)
        return;
    // Runs parallel to m_xInternalParts, so an insertion or removal in the list has to be matched
    // here, or distances end up with the wrong parts.
    float afDistances[kuMaxInternalParts] = {};
    ForEachLeafPart(pxVictimBP->GetParameterAsHash(kuBodyPartGroupParameter, 0), [&](Tolva_Blueprint const& rxPart) {
        ZT_BulletCam2_BodyPartBox xBox;
        if (!FillDamagedBodyPartOBB(xBox, rxPart, uVictim, rxOffset) || !RayMeetsBox(rxEntry, rxDirection, xBox))
            return;
        // The first exclusive part the ray meets empties the list, and from then on only exclusive
        // parts are kept. Leaves met in the order plain, exclusive, plain leave just the second.
        bool const bExclusive = rxPart.GetParameterAsBool(0x7CFA60ABu, false);
        if (bExclusive && !m_bExclusivePartFound)
        {
            m_xInternalParts.clear();
            m_bExclusivePartFound = true;
        }
        if (m_bExclusivePartFound && !bExclusive)
            return;
        float const fDistance = SegmentDistanceSqd(rxEntry, rxDirection, fLength, xBox.m_xCentre);
        if (m_xInternalParts.size() >= kuMaxInternalParts)
        {
            unsigned int uSmallest = 0;
            for (unsigned int u = 1; u < kuMaxInternalParts; ++u)
                if (afDistances[u] < afDistances[uSmallest])
                    uSmallest = u;
            if (!(fDistance < afDistances[uSmallest]))
                return;
            m_xInternalParts.erase(m_xInternalParts.begin() + uSmallest);
            for (unsigned int u = uSmallest; u + 1 < kuMaxInternalParts; ++u)
                afDistances[u] = afDistances[u + 1];
        }
        // Path order: before the first stored part that lies ahead of it.
        unsigned int uAt = 0;
        // Parts at the same depth stay in the order they were visited, because a dot product of 0
        // moves past the stored one.
        while (uAt < m_xInternalParts.size() && (m_xInternalParts[uAt].m_xPosition - xBox.m_xCentre).Dot(rxDirection) <= 0.0f)
            ++uAt;
        m_xInternalParts.insert(m_xInternalParts.begin() + uAt, {rxPart.GetHashID(), xBox.m_xCentre, Tolva_Vector_3(), 0});
        // Shifts from the back, so no distance is overwritten before it has been moved up.
        for (unsigned int u = static_cast<unsigned int>(m_xInternalParts.size()) - 1; u > uAt; --u)
            afDistances[u] = afDistances[u - 1];
        afDistances[uAt] = fDistance;
    });
}

void ZT_BulletCam2_Guaranteed_Hit::SetupBodyPartDamage()
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    ZT_ClientEntity_PhysicalObject const* const pxObject =
        pxNode ? ZT_ClientEntity_PhysicalObject::Find(pxNode->m_uEntityGuid) : nullptr;
    if (!pxObject)
        return;
    Tolva_Vector_3 xOffset;
    // The shot was traced where the victim stood then, while markers are read where it stands now.
    // A victim hit at x = 10 and now at 12 gives -2, which moves the part boxes back to the shot.
    if (pxNode->m_pxEntityHit)
        xOffset = pxNode->m_pxEntityHit->m_xEntityPosition - pxObject->GetCurrentPosition();
    Tolva_Vector_3 const xExit = m_pxCamera->GetExitWoundPositionAfter(m_uImpactNodeIndex);
    Tolva_Vector_3 xEntryDirection;
    if (ZT_ClientEntity_Actor::FindActor(pxNode->m_uEntityGuid) && IsFinite(xExit))
    {
        xEntryDirection = xExit - pxNode->m_xPosition;
        float const fLength = xEntryDirection.Magnitude();
        xEntryDirection.Normalise();
        FindBodyPartsToDamage(pxNode->m_xPosition, xEntryDirection, fLength, xOffset);
    }
    else if (ZT_BulletCam2_Neighbours::Get().IsVehicle(pxNode->m_uEntityGuid))
    {
        // For a vehicle no ray is cast. The parts come from the synchronised list, or else from
        // the node's own record, of which at most ten are read.
        unsigned int const uCount = m_uNumSynchronisedParts ? m_uNumSynchronisedParts
                                                            : (pxNode->m_uDamagedPartCount < 10 ? pxNode->m_uDamagedPartCount : 10);
        for (unsigned int u = 0; u < uCount && m_xInternalParts.size() < kuMaxInternalParts; ++u)
        {
            unsigned int const uHash = m_uNumSynchronisedParts ? m_auSynchronisedParts[u] : pxNode->m_auDamagedParts[u];
            Tolva_Blueprint const* const pxPart = BodyPartBlueprint(uHash);
            if (!pxPart)
                continue;
            ZT_BulletCam2_BodyPartBox xBox;
            Tolva_Vector_3 xAt = pxNode->m_xPosition;
            // A recorded part sits at the impact point unless its blueprint asks for the marker
            // and the marker is found. A synchronised part needs the marker and is dropped without
            // it.
            if ((m_uNumSynchronisedParts || pxPart->GetParameterAsBool(0x435377EEu, false)) &&
                FillDamagedBodyPartOBB(xBox, *pxPart, pxNode->m_uEntityGuid, xOffset))
                xAt = xBox.m_xCentre;
            else if (m_uNumSynchronisedParts)
                continue;
            m_xInternalParts.push_back({uHash, xAt, Tolva_Vector_3(), 0});
        }
    }
    ++s_uHitsSetUp;
    s_uBodyPartsFound += static_cast<unsigned int>(m_xInternalParts.size());
    Tolva_Vector_3 const xFacing = GroundFacing(pxObject->GetCurrentOrientation());
    for (ZT_BulletCam2_DamagedBodyPart& rxPart : m_xInternalParts)
    {
        // The dereference is valid because each hash in the list came from a blueprint that was
        // found when the part was added. Any new way of filling the list has to keep that.
        Tolva_Blueprint const& rxBP = *BodyPartBlueprint(rxPart.m_uBodyPartHash);
        m_bAttachImmediatePart = m_bAttachImmediatePart || rxBP.GetParameterAsBool(0xF7CFB16Cu, false);
        m_fBodyPartImpulseScale = rxBP.GetParameterAsFloat(0x4A7C7773u, 1.0f);
        // By default the view direction is an angle about the victim's facing: 90 degrees from a
        // victim facing (0, 0, 1) gives (1, 0, 0). The flags below put in its place the level line
        // from the entity's recorded position to the wound, or else the section's own direction.
        Tolva_Vector_3 xDirection = TurnAboutVertical(xFacing, rxBP.GetParameterAsFloat(Tolva_GetHashID("PreferredAngle"), 0.0f) *
                                                                   kfDegreesToRadians);
        if (rxBP.GetParameterAsBool(0x1ECE064Bu, false) && pxNode->m_pxEntityHit)
        {
            xDirection = pxNode->m_xPosition - pxNode->m_pxEntityHit->m_xEntityPosition;
            xDirection.y = 0.0f;
            xDirection.Normalise();
        }
        else if (rxBP.GetParameterAsBool(0xFD5DD23Bu, false))
            xDirection = m_xPreferredCameraDirection;
        rxPart.m_xPreferredCameraDirection = xDirection;
    }
    // The radius has to be known before the radial search, which returns at once without one.
    SetupXRayParameters();
    FindRadialBodyPartsToDamage(pxNode, nullptr);
    // Only the actor branch fills xEntryDirection. For other victims it is still zero, so depth
    // along the path adds nothing and the parts share one time.
    TimeInternalParts(pxNode->m_xPosition, xEntryDirection);
}

void ZT_BulletCam2_Guaranteed_Hit::FindRadialBodyPartsToDamage(ZT_Ballistics_PathNodeExtended const* pxNode,
                                                               Tolva_Blueprint const* pxBlueprint)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    if (!m_bXRay || !(m_fXRayRadius > 0.0f) || !pxNode)
        return;
    // The old containers go before the list is cleared, since the list holds the identifiers
    // needed to detach them. This matters when TakeExplosiveAttachment searches a second time.
    DetachRadialContainers();
    m_xRadialParts.clear();
    m_xRadialParts.reserve(kuMaxRadialParts);
    m_uNextRadial = 0;
    int iMinimum = 0, iMaximum = 0;
    if (pxBlueprint)
    {
        iMinimum = pxBlueprint->GetParameterAsInt(0xF486D62Du, 0);
        iMaximum = pxBlueprint->GetParameterAsInt(0xF486D53Fu, 0);
    }
    else
    {
        // Without a blueprint, the damaged part with the highest minimum supplies both bounds. On
        // a tie the earlier part is kept, since only a greater minimum replaces it.
        bool bFound = false;
        for (unsigned int u = 0; u < pxNode->m_uDamagedPartCount && u < 10; ++u)
            if (Tolva_Blueprint const* const pxPart = BodyPartBlueprint(pxNode->m_auDamagedParts[u]))
            {
                int const iPartMinimum = pxPart->GetParameterAsInt(0xF486D62Du, 0);
                if (!bFound || iPartMinimum > iMinimum)
                {
                    iMinimum = iPartMinimum;
                    iMaximum = pxPart->GetParameterAsInt(0xF486D53Fu, 0);
                    bFound = true;
                }
            }
    }
    // Keeps the range below from going negative when the blueprint's maximum is under its minimum
    // or missing.
    iMaximum = std::max(iMaximum, iMinimum);
    if (iMaximum <= 0)
        return;
    unsigned int const uStep = Tolva_Random::s_xSharedGenerator.Step();
    unsigned int const uRange = static_cast<unsigned int>(iMaximum - iMinimum) + 1u;
    // With a minimum of 2 and a maximum of 4 the range is 3, so the count is 2 plus 0, 1 or 2. The
    // lowest bit of the draw is shifted out first.
    unsigned int uCount = static_cast<unsigned int>(std::max(iMinimum, 0)) + (uStep >> 1) % uRange;
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(pxNode->m_uEntityGuid);
    Tolva_Blueprint const* const pxVictimBP = pxObject ? pxObject->GetBlueprint() : nullptr;
    unsigned int const uGroup = pxVictimBP ? pxVictimBP->GetParameterAsHash(kuBodyPartGroupParameter, 0) : 0u;
    unsigned int const uChildren = uGroup ? Tolva_Blueprint_System::GetNumChildBlueprints(kuBodyPartType, uGroup, false) : 0u;
    // The count cannot exceed the children there are or the room for them, and without a group it
    // is 0.
    uCount = std::min({uCount, uChildren, kuMaxRadialParts});
    std::vector<float> afDistances;
    Tolva_PrimeSearch xOrder(static_cast<int>(uChildren));
    // The search stops once enough parts lie within the radius, so the visiting order decides
    // which are chosen. They are not the nearest ones of the group; they are only stored nearest
    // first.
    for (int i = xOrder.GetNext(); i != -1 && m_xRadialParts.size() < uCount; i = xOrder.GetNext())
    {
        Tolva_Blueprint const* const pxPart =
            Tolva_Blueprint_System::GetChildBlueprint(kuBodyPartType, uGroup, false, static_cast<unsigned int>(i));
        ZT_BulletCam2_BodyPartBox xBox;
        if (!pxPart || !FillDamagedBodyPartOBB(xBox, *pxPart, pxNode->m_uEntityGuid, Tolva_Vector_3()))
            continue;
        float const fDistance = (xBox.m_xCentre - pxNode->m_xPosition).Magnitude();
        if (fDistance > m_fXRayRadius)
            continue;
        // Nearest first matters to Update, whose cursor stops at the first radial part that is not
        // yet due. The times worked out below then rise with the index.
        unsigned int uAt = 0;
        while (uAt < afDistances.size() && afDistances[uAt] <= fDistance)
            ++uAt;
        afDistances.insert(afDistances.begin() + uAt, fDistance);
        m_xRadialParts.insert(m_xRadialParts.begin() + uAt, {pxPart->GetHashID(), xBox.m_xCentre, Tolva_Vector_3(), 0});
    }
    // Each starts as the x-ray's spread reaches it (at the impact without one).
    float const fSpread = m_xXRayValues.fRadialSpread;
    // With an impact at 1, a duration of 3, no lead, a spread of 2 and a radius of 1, a part 0.5
    // away starts at 1 + 2 * 0.5 / 2 = 1.5.
    for (unsigned int u = 0; u < m_xRadialParts.size(); ++u)
        m_afRadialPartTimes[u] = fSpread > 0.0f ? m_fImpactTime + (m_fDuration - m_fImpactTime) * (m_fPathLead + afDistances[u]) /
                                                                   (fSpread * m_fXRayRadius)
                                                : m_fImpactTime;
}

void ZT_BulletCam2_Guaranteed_Hit::DetachRadialContainers()
{
    // Leaves the internal parts' containers alone, so a new radial search does not disturb organs
    // already on show.
    for (ZT_BulletCam2_DamagedBodyPart& rxPart : m_xRadialParts)
        if (rxPart.m_uContainer)
        {
            ZT_BulletCam2_Neighbours::Get().DetachBodyPartContainer(GetVictimGuid(), rxPart.m_uContainer);
            rxPart.m_uContainer = 0;
        }
}

void ZT_BulletCam2_Guaranteed_Hit::SetupXRayParameters()
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    // A hit attachment's own part data, else the widest of the parts'.
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    // When the attachment has part data the method returns here, and the internal parts are not
    // consulted even if one of them has a wider radius.
    if (pxNode && pxNode->m_iAttachmentIndex != -1)
    {
        Tolva_Blueprint const* const pxAttachmentBP =
            ZT_EntityDamage_IntakeNeighbours::Get().GetAttachmentBP(pxNode->m_uEntityGuid, pxNode->m_iAttachmentIndex);
        if (Tolva_Blueprint const* const pxPartBP =
                pxAttachmentBP ? BodyPartBlueprint(pxAttachmentBP->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0)) : nullptr)
        {
            SetXRayParametersFromBlueprint(*pxPartBP);
            return;
        }
    }
    for (ZT_BulletCam2_DamagedBodyPart const& rxPart : m_xInternalParts)
        if (Tolva_Blueprint const* const pxPartBP = BodyPartBlueprint(rxPart.m_uBodyPartHash))
            SetXRayParametersFromBlueprint(*pxPartBP);
}

void ZT_BulletCam2_Guaranteed_Hit::SetXRayParametersFromBlueprint(Tolva_Blueprint const& rxBP)
{
    float const fRadius = rxBP.GetParameterAsFloat(0x46713247u, 0.0f);
    // The values are taken as a whole set from one blueprint, never mixed. From a radius of 1,
    // blueprints with radii 2, 5 and 3 leave everything as the one with 5 has it; an equal radius
    // changes nothing.
    if (!(fRadius > m_fXRayRadius))
        return;
    auto const Get = [&rxBP](unsigned int uName) { return rxBP.GetParameterAsFloat(uName, 0.0f); };
    ZT_BulletCam2_Neighbours::XRayValues& rxValues = m_xXRayValues;
    rxValues.bRead = true;
    rxValues.fRadius = m_fXRayRadius = fRadius;
    rxValues.fInnerRadius = m_fXRayRadiusInner = Get(Tolva_GetHashID("XRayRadiusInner"));
    rxValues.fMuscleRadius = Get(Tolva_GetHashID("XRayRadiusMuscle"));
    rxValues.fSkeletonRadius = Get(Tolva_GetHashID("XRayRadiusSkeleton"));
    rxValues.fInnerCapsuleFactor = Get(0x13329F58u);
    rxValues.fInnerSphereFadeOffset = Get(0xD0E01A80u);
    rxValues.fInnerSphereFadePower = Get(0xCD00E178u);
    rxValues.fInnerSphereFadeWidth = Get(0xCD608639u);
    rxValues.fSHCameraMultiplier = Get(0x6709572Du);
    rxValues.fSHMultiplier = Get(Tolva_GetHashID("XRaySHMultiplier"));
    rxValues.fSHOffset = Get(Tolva_GetHashID("XRaySHOffset"));
    rxValues.fStoredValue = Get(0x0E312EB9u);
    rxValues.fSphereFadeOffset = Get(0x2A26DA4Eu);
    rxValues.fSphereFadePower = Get(0xB71BEFEAu);
    rxValues.fSphereFadeWidth = Get(0xB77B94ABu);
    rxValues.fRadialSpread = Get(0xA9420D5Eu);
}

void ZT_BulletCam2_Guaranteed_Hit::InitialiseXRay(unsigned int uGuid)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    // m_uXRayVictim can remember only one victim, so a running x-ray is ended first. That also
    // empties both part lists.
    if (m_bXRayOn)
        ShutdownXRay();
    if (!m_pxCamera)
        return;
    // Guid 0 stands for the section's own victim. The guid used is stored, because the shutdown
    // has to undo the x-ray on that same entity.
    unsigned int const uVictim = uGuid ? uGuid : GetVictimGuid();
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 xStart;
    m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(0.0f), xStart, nullptr);
    if (!rxNeighbours.BeginXRay(uVictim, m_xXRayValues, xStart, m_pxCamera->GetBulletModel()))
        return;
    // Set only after BeginXRay has agreed, so ShutdownXRay does not end an x-ray that never began.
    m_bXRayOn = true;
    m_uXRayVictim = uVictim;
    rxNeighbours.SetXRaySkins(uVictim, true, m_pxCamera);
    ++s_uXRaysBegun;
    for (unsigned int u = 0; u < m_xInternalParts.size(); ++u)
    {
        Tolva_Blueprint const* const pxBP = BodyPartBlueprint(m_xInternalParts[u].m_uBodyPartHash);
        // Only parts with this flag are shown from the start; the others wait for their time in
        // TriggerInternalDamageEffect.
        if (!pxBP || !pxBP->GetParameterAsBool(0xF7CFB16Cu, false))
            continue;
        // With the container already on, TriggerInternalDamageEffect later only changes its state
        // and does not attach another.
        if (!m_xInternalParts[u].m_uContainer)
            AttachPartContainer(u, kuStateOn);
        // The numbered skin elements the part shows from the start.
        for (unsigned int uElement = 0; uElement < 100; ++uElement)
        {
            int const iElement = pxBP->GetParameterAsInt(Tolva_ConcatenateHashID(0x54C49B67u, uElement, 2), -2);
            // Elements are numbered from 0 without gaps, since -2 stands for a missing parameter
            // and ends the list. Any other negative value just holds its place and shows nothing.
            if (iElement == -2)
                break;
            if (iElement >= 0)
                rxNeighbours.SetSkinElementVisible(uVictim, iElement, true);
        }
    }
}

void ZT_BulletCam2_Guaranteed_Hit::ShutdownXRay()
{
    // Containers come off first, while the lists still hold their identifiers. Clearing the lists
    // before this would leave them on the victim.
    DetachContainers();
    if (m_bBodyPartContainer)
    {
        // A charge worn on the body itself marks the body around where it hung.
        if (!m_bThroughAttachment)
            ZT_BulletCam2_Neighbours::Get().ApplyDamageMapsNearContainer(GetVictimGuid(), kuBodyPartContainerIdentifier);
        // The damage maps above are placed near the container, so it has to stay attached until
        // they are done.
        ZT_BulletCam2_Neighbours::Get().DetachBodyPartContainer(GetVictimGuid(), kuBodyPartContainerIdentifier);
    }
    m_bBodyPartContainer = false;
    m_xInternalParts.clear();
    m_xRadialParts.clear();
    if (m_bXRayOn)
    {
        // InitialiseXRay may have been given another entity than the hit's victim, so the
        // remembered guid is used and reset only after both calls.
        ZT_BulletCam2_Neighbours::Get().SetXRaySkins(m_uXRayVictim, false, m_pxCamera);
        ZT_BulletCam2_Neighbours::Get().EndXRay(m_uXRayVictim);
    }
    m_bXRayOn = false;
    m_uXRayVictim = kuNoVictim;
}

bool ZT_BulletCam2_Guaranteed_Hit::AttachPartContainer(unsigned int uIndex, unsigned int uState, bool bRadial)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    // uIndex has to lie inside the list that bRadial selects. The reference is used to the end of
    // the method, so nothing here may change that list's size.
    ZT_BulletCam2_DamagedBodyPart& rxPart = bRadial ? m_xRadialParts[uIndex] : m_xInternalParts[uIndex];
    Tolva_Blueprint const* const pxBP = BodyPartBlueprint(rxPart.m_uBodyPartHash);
    unsigned int const uVictim = GetVictimGuid();
    if (!pxBP)
        return false;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // The skin the organ replaces is hidden, the element it names shown.
    for (unsigned int const uHide : {0x0F7091E0u, 0xF5939FA4u})
        if (int const iElement = pxBP->GetParameterAsInt(uHide, -1); iElement >= 0)
            rxNeighbours.SetSkinElementVisible(uVictim, iElement, false);
    if (int const iElement = pxBP->GetParameterAsInt(0x6BDA574Eu, -1); iElement >= 0)
        rxNeighbours.SetSkinElementVisible(uVictim, iElement, true);
    unsigned int const uMarker = pxBP->GetParameterAsHash(kuLocation, 0);
    unsigned int const uContainer = uMarker ? ChooseBodyPartContainer(*pxBP, uVictim) : 0u;
    // The identifier is a base plus the index, with a base of its own for each list. It is the
    // only link back to the container, so a part must not change its index between choosing the
    // identifier and storing it.
    unsigned int const uIdentifier = (bRadial ? kuRadialContainerIdentifierBase : kuContainerIdentifierBase) + uIndex;
    // On failure the skin elements switched above stay switched. Only m_uContainer keeps its old
    // value, so there is nothing for a later detach to remove.
    if (!uContainer || !rxNeighbours.AttachBodyPartContainer(uVictim, uContainer, uMarker, uState, uIdentifier))
        return false;
    rxPart.m_uContainer = uIdentifier;
    return true;
}

void ZT_BulletCam2_Guaranteed_Hit::TimeInternalParts(Tolva_Vector_3 const& rxEntry, Tolva_Vector_3 const& rxDirection)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    for (unsigned int u = 0; u < m_xInternalParts.size() && u < kuMaxPartTimes; ++u)
    {
        // No depth through the body: the part's effect starts at the impact.
        float fTime = m_fImpactTime;
        // With an impact at 1, an exit at 2, a depth of 0.4 and no lead, a part 0.1 along the path
        // opens at 1 + 0.1 / 0.4 = 1.25.
        if (m_fThroughDistance > kfTiny)
            fTime += (m_fExitTime - m_fImpactTime) *
                     (m_fPathLead + (m_xInternalParts[u].m_xPosition - rxEntry).Dot(rxDirection)) / m_fThroughDistance;
        // A part before the entry or beyond the exit is held to the nearer end. This relies on
        // ReadHitParameters keeping the exit no earlier than the impact.
        m_afInternalPartTimes[u] = Tolva_Maths::Clamp(fTime, m_fImpactTime, m_fExitTime);
    }
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit::GetDamagedBodyPartCentre(unsigned int uIndex) const
{
    // An index past the list gives NaN and not the origin, which could be taken for a real place.
    return uIndex < m_xInternalParts.size() ? m_xInternalParts[uIndex].m_xPosition
                                            : ZT_BulletCam2_Guaranteed_Hit_Local::NaNVector();
}

unsigned int ZT_BulletCam2_Guaranteed_Hit::GetVictimOrganHit() const
{
    // Needs an exclusive part, and even then gives 0 until that part's container has been
    // attached.
    return m_bExclusivePartFound && !m_xInternalParts.empty() ? m_xInternalParts[0].m_uContainer : 0;
}

Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit::GetOverallPreferredCamDirection() const
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    if (m_bCutaway)
        if (ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(GetVictimGuid()))
            if (Tolva_Blueprint const* const pxVictimBP = pxVictim->GetBlueprint())
                if (Tolva_Blueprint const* const pxBP = BodyPartBlueprint(pxVictimBP->GetParameterAsHash(0xAFE3E397u, 0)))
                    return TurnAboutVertical(GroundFacing(pxVictim->GetCurrentOrientation()),
                                             pxBP->GetParameterAsFloat(Tolva_GetHashID("PreferredAngle"), 0.0f));
    return m_xInternalParts.empty() ? m_xPreferredCameraDirection : m_xInternalParts[0].m_xPreferredCameraDirection;
}

ZT_ClientEntity_PhysicalObject* ZT_BulletCam2_Guaranteed_Hit::GetXRayVictim() const
{
    return m_uXRayVictim != kuNoVictim ? ZT_ClientEntity_PhysicalObject::Find(m_uXRayVictim) : nullptr;
}

float ZT_BulletCam2_Guaranteed_Hit::GetPSAParameter(float fTime) const
{
    // fTime is section time, so the stretch is part of the span. With an impact at 1.5 and a
    // stretch of 0.5, time 1 gives 0.5, and from time 2 on the value holds at 1.
    float const fSpan = m_fImpactTime + GetStretchDuration();
    return fSpan > 0.0f ? Tolva_Maths::Clamp(fTime / fSpan, 0.0f, 1.0f) : 0.0f;
}

void ZT_BulletCam2_Guaranteed_Hit::Begin()
{
    ZT_BulletCam2_Guaranteed_Section::Begin();
    // The impact PSA (a quiet shot's own when it has one) plays up to the
    // impact, its parameter rising with the section's time.
    unsigned int const uPSA = m_pxCamera && m_pxCamera->IsQuietShot() && m_uQuietImpactPSA ? m_uQuietImpactPSA : m_uImpactPSA;
    // If Begin runs again while an instance exists, that one is kept and only wound back to 0.
    if (uPSA && !m_pxPSA)
        m_pxPSA = Tolva_Audio_PSA_System::CreateInstance(uPSA);
    if (m_pxPSA)
        m_pxPSA->SetParameter(0.0f);
    if (m_bXRay)
        InitialiseXRay(0);
}

void ZT_BulletCam2_Guaranteed_Hit::End()
{
    ZT_BulletCam2_Guaranteed_Section::End();
    if (ZT_ClientEntity_Actor* const pxVictim = ZT_ClientEntity_Actor::FindActor(GetVictimGuid()))
    {
        pxVictim->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates, true);
        pxVictim->SetRoleFlag(0x02000000u, false);
    }
    // Without the x-ray switch, containers attached during the hit stay on the victim until the
    // destructor runs.
    if (m_bXRay)
        ShutdownXRay();
}

void ZT_BulletCam2_Guaranteed_Hit::GetXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2,
                                                    Tolva_Matrix_3x3& rxOrientation, float& rfRadius, float& rfRadius2) const
{
    // Callers give section time, while GetDefaultXRayPositions works in local time. During the
    // stretch the value passed on is therefore negative.
    GetDefaultXRayPositions(fTime - GetStretchDuration(), rxPos, rxPos2, rxOrientation, rfRadius, rfRadius2);
}

void ZT_BulletCam2_Guaranteed_Hit::GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                                        float& rfRadius) const
{
    // While the stretch plays the inner view stays where it is.
    if (m_pxStretch && fTime < GetStretchDuration())
        return;
    GetDefaultInnerXRayPosition(fTime - GetStretchDuration(), rxPos, rxOrientation, rfRadius);
}

float ZT_BulletCam2_Guaranteed_Hit::GetGameTimeScale(float fTime) const
{
    // A curve with points outranks both fixed scales, and processing the impact then makes no
    // difference to the result.
    if (m_xTimeScaleCurve.GetCount())
        return m_xTimeScaleCurve.Evaluate(fTime, m_fTimeScale);
    return m_bImpactProcessed ? m_fPostImpactTimeScale : m_fTimeScale;
}

void ZT_BulletCam2_Guaranteed_Hit::ReleaseMessagesForNode(ZT_Ballistics_PathNodeExtended const* pxNode) const
{
    // A null node releases up to the impact node's index. Otherwise a look-ahead index of 3 with a
    // message offset of 2 releases up to 5, and a look-ahead index of 0 gives -1.
    int iPosition = static_cast<int>(m_uImpactNodeIndex);
    if (pxNode)
        iPosition = pxNode->m_ucLookAheadIndex ? static_cast<int>(pxNode->m_ucLookAheadIndex + pxNode->m_uMessageOffset)
                                               : -1;
    ZT_BulletCam2_Neighbours::Get().ReleaseDeferredMessagesUpTo(iPosition, m_pxCamera->GetShotTicket());
}

void ZT_BulletCam2_Guaranteed_Hit::ProcessImpact(Tolva_Vector_3 const& rxBulletPosition)
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    unsigned int const uVictim = GetVictimGuid();
    // Update lets the parts, the wounds and the exit through only once this flag is up.
    m_bImpactProcessed = true;
    // The PSA belongs to the approach alone, so it ends before the impact sound starts.
    Tolva_Audio_PSA_System::DestroyInstance(m_pxPSA);
    if (m_bBodyPartContainer)
        rxNeighbours.SetBodyPartContainerState(uVictim, kuBodyPartContainerIdentifier,
                                               ZT_BulletCam2_Guaranteed_Hit_Local::kuStateDestroyed);
    // One of three sounds is played: the victim's own impact sound if it has one, else the entry
    // sound when parts were found, else the main impact sound.
    unsigned int const uOther = rxNeighbours.GetOtherEntityImpactSound(uVictim);
    if (uOther)
        m_pxCamera->PlayMainImpactSound(uOther, rxBulletPosition, false);
    else if (!m_xInternalParts.empty())
        m_pxCamera->PlayOtherImpactSound(m_uEntrySound, rxBulletPosition);
    else
        m_pxCamera->PlayMainImpactSound(m_uImpactSound, rxBulletPosition, m_bKeepImpactSoundHandle);
    // A victim actor the node marks as worth the camera shows the hit.
    if (pxNode && (pxNode->m_ucExtendedFlags & 0x10u) && !m_bThroughAttachment)
        if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uVictim))
            m_pxCamera->ActivateActorHitEffects(*pxActor, GetImpactNodeIndex());
    // When parts were found, the shake waits for the first internal part in
    // TriggerInternalDamageEffect, so it is not started here as well.
    if (m_xInternalParts.empty() && m_uShake)
        Tolva_Shake_System::StartShake(m_uShake, rxBulletPosition);
    if (pxNode && pxNode->m_iAttachmentIndex != -1)
        if (Tolva_Blueprint const* const pxAttachmentBP =
                ZT_EntityDamage_IntakeNeighbours::Get().GetAttachmentBP(uVictim, pxNode->m_iAttachmentIndex))
            if (pxAttachmentBP->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0))
                rxNeighbours.SetAttachmentState(uVictim, pxNode->m_iAttachmentIndex,
                                                ZT_BulletCam2_Guaranteed_Hit_Local::kuStateDestroyed);
    ReleaseMessagesForNode(pxNode);
}

void ZT_BulletCam2_Guaranteed_Hit::ProcessExit(Tolva_Vector_3 const& rxBulletPosition)
{
    m_bExitProcessed = true;
    // Opens all the wounds still waiting, including the exit wound that Update holds back until
    // this moment.
    TriggerExternalDamageEffects(m_uNumWoundPoints);
    m_pxCamera->PlayOtherImpactSound(m_uExitSound, rxBulletPosition);
    // Up to the last node from the impact on that hit the same entity.
    ZT_Ballistics_PathNodeExtended const* pxLast = GetImpactNode();
    // Nodes on other entities do not stop the walk. With the impact at node 2 and nodes 2 to 5 on
    // entities A, A, B, A, the last one is node 5.
    for (unsigned int u = m_uImpactNodeIndex; pxLast && u < m_pxCamera->GetPathNodeCount(); ++u)
        if (m_pxCamera->GetPathNode(u)->m_uEntityGuid == pxLast->m_uEntityGuid)
            pxLast = m_pxCamera->GetPathNode(u);
    ReleaseMessagesForNode(pxLast);
}

void ZT_BulletCam2_Guaranteed_Hit::FindExitBone(Tolva_Vector_3 const& rxExit)
{
    // Cleared first, so any early return leaves -1, which GetExitBoneDisplacement reads as no bone
    // to follow.
    m_iExitBone = -1;
    m_xExitBonePosition = Tolva_Vector_3();
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    ZT_ClientEntity_Actor const* const pxVictim = pxNode ? ZT_ClientEntity_Actor::FindActor(pxNode->m_uEntityGuid) : nullptr;
    Tolva_Animation const* const pxAnimation = pxVictim ? pxVictim->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    int const iBone = pxAnimation->GetClosestBone(rxExit);
    if (iBone < 0 || iBone > static_cast<int>(kuMaxBone))
        return;
    Tolva_Vector_3 xPosition;
    if (!pxAnimation->GetBoneLocation(iBone, &xPosition, nullptr, true))
        return;
    m_iExitBone = iBone;
    m_xExitBonePosition = xPosition;
}

float ZT_BulletCam2_Guaranteed_Hit::GetExitBoneDisplacement() const
{
    if (m_iExitBone < 0)
        return -1.0f;
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(GetVictimGuid());
    Tolva_Animation const* const pxAnimation = pxVictim ? pxVictim->GetAnimation() : nullptr;
    // The answer -1 for a dead or missing victim differs from 0, which is a live one whose bone
    // has not moved. BulletAt relies on this.
    if (!pxAnimation || !(pxVictim->GetHealth() > 0.0f))
        return -1.0f;
    Tolva_Vector_3 xPosition;
    if (!pxAnimation->GetBoneLocation(m_iExitBone, &xPosition, nullptr, true))
        return -1.0f;
    return (xPosition - m_xExitBonePosition).Magnitude();
}

void ZT_BulletCam2_Guaranteed_Hit::DropVictimIntoRagdoll()
{
    // Set even when the victim does not qualify below, so Update tries only once.
    m_bRagdolled = true;
    ZT_ClientEntity_Actor* const pxVictim = ZT_ClientEntity_Actor::FindActor(GetVictimGuid());
    // Only a dead actor is dropped, and only if it is not a ragdoll already and is not in a carry.
    // A living victim keeps its animation.
    if (pxVictim && !(pxVictim->GetHealth() > 0.0f) && !pxVictim->IsRagdoll() &&
        pxVictim->GetCarryState() == ZT_ClientEntity_Actor::kuCarryNone)
        pxVictim->MakeRagdollWithImpactBoneID(GetRagdollImpulseScale());
}

void ZT_BulletCam2_Guaranteed_Hit::TriggerInternalDamageEffect(float fTime, unsigned int uIndex, bool bRadial)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    ZT_BulletCam2_DamagedBodyPart& rxPart = bRadial ? m_xRadialParts[uIndex] : m_xInternalParts[uIndex];
    if (uIndex == 0 && !bRadial && m_uShake)
        Tolva_Shake_System::StartShake(m_uShake, rxPart.m_xPosition);
    Tolva_Blueprint const* const pxBP = BodyPartBlueprint(rxPart.m_uBodyPartHash);
    if (!pxBP)
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    unsigned int const uVictim = GetVictimGuid();
    // Entry is the default, and it stands when the path has fewer than two nodes or the part's
    // marker cannot be found.
    unsigned int uState = kuStateEntry;
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xMarkerOrientation;
    if (m_pxCamera->GetPathNodeCount() >= 2 &&
        rxNeighbours.GetEntityMarker(uVictim, pxBP->GetParameterAsHash(kuLocation, 0), xMarker, &xMarkerOrientation))
    {
        // The entry side faces the bullet; the exit side faces away from
        // where the bullet leaves the body.
        Tolva_Vector_3 xPoint, xDirection;
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(fTime), xPoint, &xDirection);
        if (bRadial)
        {
            ZT_Ballistics_PathNodeExtended const* const pxExit = GetExitNode();
            xDirection = xMarker - (pxExit ? pxExit->m_xPosition : xPoint);
        }
        // A marker axis of (0, 0, -1) met by a bullet flying along (0, 0, 1) gives -1, so the part
        // faces the bullet and shows its entry state. A dot of 0 counts as exit.
        uState = xMarkerOrientation.GetColumn(2).Dot(xDirection) < 0.0f ? kuStateEntry : kuStateExit;
    }
    if (rxPart.m_uContainer)
        rxNeighbours.SetBodyPartContainerState(uVictim, rxPart.m_uContainer, uState);
    else
        AttachPartContainer(uIndex, uState, bRadial);
    // The part's own sound comes first, and the section's part sound is only its default.
    unsigned int const uSound = pxBP->GetParameterAsHash(0x4347BF02u, m_uPartSound);
    rxNeighbours.PlayImpactSound(uSound, xMarker, uIndex == 0 && !bRadial && m_uImpactSound == 0xFFFFFFFFu, false);
    m_pxCamera->SetBulletTumbling(true);
    m_pxCamera->ProcessFirstActorHit();
}

void ZT_BulletCam2_Guaranteed_Hit::SetupExternalDamageEffects(bool bFromNodesOnly)
{
    m_uNumWoundPoints = 0;
    m_uNextExternal = 0;
    ZT_Ballistics_PathNodeExtended const* const pxImpact = GetImpactNode();
    if (!pxImpact)
        return;
    // Any index outside the range becomes -1, which TriggerExternalDamageEffects takes as a wound
    // with nowhere to hang and passes over.
    auto ValidBone = [](int iBone) { return iBone >= 0 && iBone <= static_cast<int>(kuMaxBone) ? iBone : -1; };
    auto Add = [this](Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, int iBone, int iAttachment, bool bExit) {
        ZT_BulletCam2_WoundPoint& rxPoint = m_axWoundPoints[m_uNumWoundPoints];
        rxPoint = ZT_BulletCam2_WoundPoint{rxPosition, rxNormal, iBone, iAttachment, bExit};
        // Wounds between entry and exit open as the bullet reaches them.
        float fTime = bExit && m_uNumWoundPoints ? m_fExitTime : m_fImpactTime;
        // A later wound's time follows its distance from the first. With an impact at 1, an exit
        // at 2 and a depth of 0.4, one 0.2 away opens at 1.5, and none opens after the exit time.
        // Without a depth, exits take the exit time and the rest the impact time.
        if (m_uNumWoundPoints && m_fThroughDistance > kfTiny)
            fTime = std::fmin(m_fImpactTime + (m_fExitTime - m_fImpactTime) *
                                                  (rxPosition - m_axWoundPoints[0].m_xPosition).Magnitude() / m_fThroughDistance,
                              m_fExitTime);
        m_afWoundPointTimes[m_uNumWoundPoints] = fTime;
        ++m_uNumWoundPoints;
    };
    // The entry has to be added first: the others are timed by their distance from point 0, and it
    // alone always takes the impact time.
    Add(pxImpact->m_xPosition, pxImpact->m_xNormal, ValidBone(pxImpact->m_iBoneIndex), -1, false);
    ZT_Ballistics_PathNodeExtended const* const pxExit = GetExitNode();
    if (!pxExit)
        return;
    int const iExitBone = ValidBone(pxExit->m_iBoneIndex);
    ZT_Ballistics_EntityHit const* const pxRecord = pxImpact->m_pxEntityHit;
    // Without a record, or when only nodes may be used, there are just two wounds, the entry and
    // the exit.
    if (bFromNodesOnly || !pxRecord)
    {
        Add(pxExit->m_xPosition, pxExit->m_xNormal, iExitBone, -1, true);
        return;
    }
    // The record's crossings of the body between entry and exit. The bone
    // of the two end points is their own node's (the record names surfaces,
    // not bones).
    ZT_Ballistics_IntersectionList const& rxCrossings = pxRecord->m_xBoneIntersections;
    ZT_Ballistics_SurfaceIntersection const* pxCrossing = rxCrossings.GetFirst();
    // The limit is a squared distance, so a first crossing within 0.001 of the entry counts as the
    // entry itself and is skipped, not opened twice.
    if (pxCrossing && (pxCrossing->m_xPosition - pxImpact->m_xPosition).MagnitudeSqd() < 0.000001f)
        pxCrossing = rxCrossings.GetNext(pxCrossing);
    else
        m_axWoundPoints[0].m_iAttachment = pxRecord->m_iAttachmentIndex;
    for (; pxCrossing && m_uNumWoundPoints < kuMaxWoundPoints; pxCrossing = rxCrossings.GetNext(pxCrossing))
        Add(pxCrossing->m_xPosition, pxCrossing->m_xNormal, iExitBone, -1, pxCrossing->m_bExit);
    ZT_Ballistics_SurfaceIntersection const* const pxLast = rxCrossings.GetLast();
    // The exit node is added only if there is room and the last crossing is not already within
    // 0.001 of it.
    if (m_uNumWoundPoints < kuMaxWoundPoints &&
        (!pxLast || (pxExit->m_xPosition - pxLast->m_xPosition).MagnitudeSqd() >= 0.000001f))
        Add(pxExit->m_xPosition, pxExit->m_xNormal, iExitBone, pxRecord->m_iFinalAttachmentBone, true);
}

void ZT_BulletCam2_Guaranteed_Hit::TriggerExternalDamageEffects(unsigned int uUpTo)
{
    // With nothing new due the method leaves before ProcessFirstActorHit, so Update can call it on
    // each step.
    if (m_uNextExternal >= uUpTo)
        return;
    // The wounds face the bullet where it enters and follow it out.
    Tolva_Vector_3 xDirection = m_xBulletDirection;
    xDirection.Normalise();
    unsigned int const uVictim = m_uXRayVictim != kuNoVictim ? m_uXRayVictim : GetVictimGuid();
    bool const bActor = ZT_ClientEntity_Actor::FindActor(uVictim) != nullptr;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (unsigned int u = m_uNextExternal; u < uUpTo && u < m_uNumWoundPoints; ++u)
    {
        ZT_BulletCam2_WoundPoint const& rxPoint = m_axWoundPoints[u];
        // A wound on an attachment or without a usable bone is skipped for good, since the cursor
        // moves to uUpTo regardless.
        if (rxPoint.m_iAttachment != -1 || rxPoint.m_iBone < 0 || rxPoint.m_iBone > static_cast<int>(kuMaxBone))
            continue;
        unsigned int const uModel = !bActor ? 0u
                                    : rxPoint.m_bExit ? ZT_ClientEntity_Actor::GetExitWoundFromBoneID(rxPoint.m_iBone)
                                                      : ZT_ClientEntity_Actor::GetEntryWoundFromBoneID(rxPoint.m_iBone);
        unsigned int const uContainer = rxPoint.m_bExit ? m_uExitWoundContainer : m_uEntryWoundContainer;
        // Only actors have wound models by bone, while the containers come from the section.
        // Either is enough to attach a wound; with neither there is nothing to show.
        if (!uModel && !uContainer)
            continue;
        Tolva_Matrix_3x3 xFacing;
        Tolva_Vector_3 const xAlong = rxPoint.m_bExit ? xDirection : -xDirection;
        if (xAlong.MagnitudeSqd() > 0.0f)
            Tolva_Maths::OrientationFromDirection(xFacing, xAlong, ZT_BulletCam2_Neighbours::kxUp);
        rxNeighbours.AttachWound(uVictim, uModel, uContainer, rxPoint.m_iBone, rxPoint.m_xPosition, xFacing);
    }
    m_uNextExternal = uUpTo;
    m_pxCamera->ProcessFirstActorHit();
}

bool ZT_BulletCam2_Guaranteed_Hit::Update(float fTime, float fStep)
{
    ZT_BulletCam2_Guaranteed_Section::Update(fTime, fStep);
    if (!m_pxCamera)
        return true;
    Tolva_Vector_3 xBullet;
    m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(fTime), xBullet, &m_xBulletDirection);
    float const fStretch = GetStretchDuration();
    float const fLocal = fTime - fStretch;
    unsigned int const uVictim = GetVictimGuid();
    // The flag is read before ProcessImpact can raise it below, so the victim's animation first
    // moves on the step after the impact.
    if (m_bImpactProcessed && !m_bThroughAttachment)
        ZT_BulletCam2_Neighbours::Get().AdvanceAnimation(uVictim, m_fVictimAnimationRate * fStep);
    // Comes before the loops that wait for its flag, so parts and wounds due in the same step open
    // at once and are not held over.
    if (!m_bImpactProcessed && fLocal > m_fImpactTime)
        ProcessImpact(xBullet);
    float fLast = m_fExitTime;
    unsigned int const uParts = static_cast<unsigned int>(m_xInternalParts.size());
    if (uParts && m_afInternalPartTimes[uParts - 1 < kuMaxPartTimes ? uParts - 1 : kuMaxPartTimes - 1] > m_fImpactTime)
        fLast = std::fmax(fLast, m_afInternalPartTimes[uParts - 1]);
    bool const bStretchPlaying = m_pxStretch && fTime < fStretch;
    // Looks one step ahead, so the victim drops on the step before fLast is passed: with fLast at
    // 2 and a step of 0.1, local time 1.95 already does it.
    if (!m_bRagdolled && fLocal + fStep > fLast && !m_bThroughAttachment && !bStretchPlaying)
        DropVictimIntoRagdoll();
    // A long step may open several parts in one go. The cursor stops at the first part that is not
    // due, so a late time would hold back all the parts after it.
    while (m_uNextInternal < uParts && m_uNextInternal < kuMaxPartTimes && m_afInternalPartTimes[m_uNextInternal] <= fLocal &&
           m_bImpactProcessed)
        TriggerInternalDamageEffect(fLocal, m_uNextInternal++);
    while (m_bXRay && m_bImpactProcessed && m_uNextRadial < m_xRadialParts.size() && m_afRadialPartTimes[m_uNextRadial] <= fLocal)
        TriggerInternalDamageEffect(fLocal, m_uNextRadial++, true);
    unsigned int uDue = m_uNextExternal;
    // The last wound (the exit) opens at the exit moment.
    while (uDue < m_uNumWoundPoints && (uDue + 1 < m_uNumWoundPoints || !m_axWoundPoints[uDue].m_bExit) &&
           m_afWoundPointTimes[uDue] <= fLocal && m_bImpactProcessed)
        ++uDue;
    TriggerExternalDamageEffects(uDue);
    // Lets through the step that crosses the exit time: with an exit at 2 and a step of 0.1, local
    // time 2.05 fits, since 1.95 < 2 <= 2.05.
    if (!m_bExitProcessed && m_bImpactProcessed && fLocal - fStep < m_fExitTime && m_fExitTime <= fLocal)
        ProcessExit(xBullet);
    if (m_pxPSA)
        m_pxPSA->SetParameter(GetPSAParameter(fTime));
    return true;
}

void ZT_BulletCam2_Guaranteed_Hit::TakeExplosiveAttachment(ZT_Ballistics_PathNodeExtended const& rxNode, Tolva_Vector_3 const& rxEntry,
                                                          Tolva_Vector_3 const& rxDirection)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    // At most one charge is taken for a section, and the stored blueprint stops any second
    // attempt.
    if (rxNode.m_iAttachmentIndex == -1 || m_pxExplosiveAttachmentBP)
        return;
    unsigned int const uVictim = rxNode.m_uEntityGuid;
    ZT_EntityDamage_IntakeNeighbours& rxDamage = ZT_EntityDamage_IntakeNeighbours::Get();
    Tolva_Blueprint const* const pxAttachment = rxDamage.GetAttachmentBP(uVictim, rxNode.m_iAttachmentIndex);
    ZT_EntityDamage_IntakeItemType xType;
    if (!pxAttachment || !rxDamage.FindAttachmentItemType(*pxAttachment, xType) ||
        !(xType.uTypeFlags & ZT_EntityDamage_IntakeItemType::kuFlagExplosive))
        return;
    // GenerateBulletPathThroughDamage reads this afterwards: with a charge, an x-ray hit is
    // accepted even when no body part was found.
    m_pxExplosiveAttachmentBP = pxAttachment;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    if (Tolva_Blueprint const* const pxPartBP = BodyPartBlueprint(pxAttachment->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0)))
    {
        SetXRayParametersFromBlueprint(*pxPartBP);
        // If the shot goes on through the attachment, the parts around the blast are sought on the
        // body behind it, not on the attachment's own node.
        ZT_Ballistics_PathNodeExtended const* const pxBody =
            m_bThroughAttachment ? GetNextEntityNodeForAttachmentNode(m_uImpactNodeIndex) : nullptr;
        FindRadialBodyPartsToDamage(pxBody ? pxBody : &rxNode, pxPartBP);
        // The charge's remains ride the victim where the attachment hung.
        if (unsigned int const uContainer = pxPartBP->GetParameterAsHash(Tolva_GetHashID("Container"), 0))
            m_bBodyPartContainer = rxNeighbours.AttachBodyPartContainer(uVictim, uContainer, pxPartBP->GetParameterAsHash(0x0E875596u, 0),
                                                                        kuStateOn, kuBodyPartContainerIdentifier);
    }
    // Onto the victim's explosive marker when it has one.
    Tolva_Vector_3 xMarker;
    if (rxNeighbours.GetEntityMarker(uVictim, 0x22D0E283u, xMarker, nullptr))
    {
        Tolva_Vector_3 const xTo = xMarker - rxEntry;
        // Only the sideways part of the step is kept. Flying along (0, 0, 1) with the marker at
        // (0.2, 0, 3) from the entry, the path shifts by (0.2, 0, 0), so positions along the
        // flight do not change.
        m_xPathOffset = xTo - rxDirection * xTo.Dot(rxDirection);
        m_xPathStart = m_xPathStart + m_xPathOffset;
        m_xPathEnd = m_xPathEnd + m_xPathOffset;
    }
    rxNeighbours.DestroyAttachment(uVictim, rxNode.m_iAttachmentIndex);
}

bool ZT_BulletCam2_Guaranteed_Hit::GenerateBulletPathThroughDamage(bool bAlongNodes)
{
    using namespace ZT_BulletCam2_Guaranteed_Hit_Local;
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (!pxNode)
        return false;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    Tolva_Vector_3 const xEntry = pxNode->m_xPosition;
    ZT_Ballistics_PathNodeExtended const* const pxPrevious =
        m_uImpactNodeIndex ? m_pxCamera->GetPathNode(m_uImpactNodeIndex - 1) : nullptr;
    Tolva_Vector_3 xPreviousDirection;
    if (pxPrevious)
    {
        xPreviousDirection = xEntry - pxPrevious->m_xPosition;
        xPreviousDirection.Normalise();
    }
    Tolva_Vector_3 xDirection;
    Tolva_Vector_3 const xExit = m_pxCamera->GetExitWoundPositionAfter(m_uImpactNodeIndex);
    if (IsFinite(xExit))
    {
        xDirection = xExit - xEntry;
        m_fThroughDistance = xDirection.Magnitude();
        xDirection.Normalise();
        // A wound far off the shot's line (past 45 degrees) is not followed.
        if (pxPrevious && (std::fabs(xDirection.Dot(xPreviousDirection)) < 0.70710677f || m_fThroughDistance < 0.001f))
            xDirection = xPreviousDirection;
    }
    else if (pxPrevious)
        xDirection = xPreviousDirection;
    else
    {
        // With neither an exit nor an earlier node, the trajectory at the impact is the only
        // direction left.
        Tolva_Vector_3 xPoint;
        m_pxCamera->GetTrajectoryPoint(m_fImpactDistance, xPoint, &xDirection);
    }
    xDirection.Normalise();
    if (m_fEndOffset < m_fThroughDistance)
        m_fEndOffset += m_fThroughDistance;
    // Each end is pulled in before an obstacle; one within half of it fails.
    unsigned int const uVictim = pxNode->m_uEntityGuid;
    for (float* pfOffset : {&m_fStartOffset, &m_fEndOffset})
    {
        // A clear fraction of 0.8 on an offset of 5 gives 5 * 0.9 * 0.8 = 3.6, a little short of
        // the obstacle. A fraction of 0.4 refuses the section, and 1 leaves the offset alone.
        float const fF = rxNeighbours.GetLineClearFraction(xEntry, xEntry + xDirection * *pfOffset, uVictim);
        if (fF < 1.0f)
        {
            if (fF < 0.5f)
                return false;
            *pfOffset *= 0.9f * fF;
        }
    }
    // Pulling the end in must not leave it inside the body, so the path reaches at least the exit.
    m_fEndOffset = std::fmax(m_fEndOffset, m_fThroughDistance);
    m_xPathStart = xEntry + xDirection * m_fStartOffset;
    m_xPathEnd = xEntry + xDirection * m_fEndOffset;
    // Initialise timed the parts with its first measure of the depth. The direction and depth are
    // settled only here, so the times are worked out again.
    TimeInternalParts(xEntry, xDirection);
    TakeExplosiveAttachment(*pxNode, xEntry, xDirection);
    // An x-ray needs something to show, so without parts and without a charge the section is
    // refused. A path along the nodes is exempt.
    if (m_bXRay && !m_pxExplosiveAttachmentBP && m_xInternalParts.empty() && !bAlongNodes)
        return false;
    if (m_bXRay && !m_xInternalParts.empty() && m_fThroughDistance > 0.0f && !m_bThroughAttachment)
    {
        // Onto the parts' line: the mean of their least offsets from the bullet's.
        Tolva_Vector_3 xMean;
        for (ZT_BulletCam2_DamagedBodyPart const& rxPart : m_xInternalParts)
        {
            Tolva_Vector_3 const xTo = rxPart.m_xPosition - xEntry;
            // Flying along (0, 0, 1), parts at (0.2, 0, 1) and (0, 0.4, 2) from the entry lie
            // (0.2, 0, 0) and (0, 0.4, 0) off the line, which makes the mean (0.1, 0.2, 0).
            xMean = xMean + (xTo - xDirection * xTo.Dot(xDirection));
        }
        m_xPathOffset = xMean * (1.0f / static_cast<float>(m_xInternalParts.size()));
        m_xPathStart = m_xPathStart + m_xPathOffset;
        m_xPathEnd = m_xPathEnd + m_xPathOffset;
        TimeInternalParts(xEntry + m_xPathOffset, xDirection);
    }
    float const fLength = m_fEndOffset - m_fStartOffset;
    Tolva_Vector_3 const xAlong = m_xPathEnd - m_xPathStart;
    // The points on the shifted path at offset 0 and at the body's depth. With offsets of -4 and 6
    // and a depth of 1, they lie at 0.4 and 0.5 of the way. A path of no length uses its two ends.
    m_xXRayEntry = fLength != 0.0f ? m_xPathStart + xAlong * (-m_fStartOffset / fLength) : m_xPathStart;
    m_xXRayExit = fLength != 0.0f ? m_xPathStart + xAlong * ((m_fThroughDistance - m_fStartOffset) / fLength) : m_xPathEnd;
    // Has to come last, because it ties the finished entry and exit points to the bones as they
    // are now.
    AnchorXRayPointsToBones();
    return true;
}

namespace ZT_BulletCam2_Guaranteed_Hit_Local
{
namespace
{
// The victim's animation while it is a live actor; null otherwise.
Tolva_Animation const* LiveVictimAnimation(unsigned int uGuid)
{
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxVictim && pxVictim->GetHealth() > 0.0f ? pxVictim->GetAnimation() : nullptr;
}
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_Hit_Local

void ZT_BulletCam2_Guaranteed_Hit::AnchorXRayPointsToBones()
{
    Tolva_Vector_3 const axPoints[2] = {m_xXRayEntry, m_xXRayExit};
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(GetVictimGuid());
    Tolva_Animation const* const pxAnimation = pxVictim ? pxVictim->GetAnimation() : nullptr;
    for (unsigned int u = 0; u < 2; ++u)
    {
        XRayBone& rxBone = m_axXRayBones[u];
        // Reset first, so a point that finds no usable bone does not keep one from an earlier
        // path.
        rxBone = XRayBone();
        int const iBone = pxAnimation ? pxAnimation->GetClosestBone(axPoints[u]) : -1;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (iBone < 0 || iBone > static_cast<int>(kuMaxBone) || !pxAnimation->GetBoneLocation(iBone, &xPosition, &xOrientation, true))
            continue;
        rxBone.iBone = iBone;
        // The offset is stored in the bone's own frame. GetBoneCarriedXRayPoints turns it back
        // with the bone's current orientation, so the point follows the bone's turning as well as
        // its movement.
        rxBone.xOffset = xOrientation.TransformByTranspose(axPoints[u] - xPosition);
    }
}

void ZT_BulletCam2_Guaranteed_Hit::GetBoneCarriedXRayPoints(Tolva_Vector_3& rxEntry, Tolva_Vector_3& rxExit) const
{
    // The fixed points are written first, so both outputs are valid even without a live victim or
    // a bone.
    rxEntry = m_xXRayEntry;
    rxExit = m_xXRayExit;
    Tolva_Animation const* const pxAnimation = ZT_BulletCam2_Guaranteed_Hit_Local::LiveVictimAnimation(GetVictimGuid());
    if (!pxAnimation)
        return;
    Tolva_Vector_3* const apxOut[2] = {&rxEntry, &rxExit};
    for (unsigned int u = 0; u < 2; ++u)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        // Each point is carried by itself: if only one of the two has a bone, the other stays at
        // its fixed place.
        if (m_axXRayBones[u].iBone >= 0 && pxAnimation->GetBoneLocation(m_axXRayBones[u].iBone, &xPosition, &xOrientation, true))
            *apxOut[u] = xPosition + xOrientation.Transform(m_axXRayBones[u].xOffset);
    }
}
