/*
 * Implements the bullet camera phase that follows a shot through its victim. SetupBodyPartDamage
 * and SetupExternalDamageEffects collect the internal parts and the surface wounds;
 * GenerateBulletPathThroughDamage then turns those lists into a bullet segment, entry and exit
 * points and one trigger time per effect, so it has to run after both. During the phase, Update
 * drains the two lists through a pair of cursors that Prepare rewinds. The first internal hit sets
 * m_bHit, which the time scale, the victim's animation and the organ focus all read. The x-ray
 * state is held as a victim id, with 999 meaning none.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_KillPhase.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_BulletCam_KillPhase_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// Whether the segment from rxA to rxB crosses the part's box (slabs in the
// box's axes).
bool SegmentCrossesBox(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB,
                       ZT_BulletCam_KillPhase::DamagedBodyPart const& rxPart)
{
    // Rotating into the box's axes lets each axis be tested on its own against plus or minus its
    // half extent.
    Tolva_Vector_3 const xFrom = rxPart.xAxes.TransformByTranspose(rxA - rxPart.xPosition);
    Tolva_Vector_3 const xMove = rxPart.xAxes.TransformByTranspose(rxB - rxA);
    // Starting from 0 and 1 limits the test to the segment itself, so a box beyond either end of
    // it is missed.
    float fEnter = 0.0f;
    float fLeave = 1.0f;
    float const afFrom[3] = {xFrom.x, xFrom.y, xFrom.z};
    float const afMove[3] = {xMove.x, xMove.y, xMove.z};
    float const afHalf[3] = {rxPart.xHalfExtents.x, rxPart.xHalfExtents.y, rxPart.xHalfExtents.z};
    for (int i = 0; i < 3; ++i)
    {
        // A segment parallel to this pair of faces would divide by almost zero. It can only cross
        // if it already lies between them, and then this axis puts no limit on the range.
        if (std::fabs(afMove[i]) < 1e-9f)
        {
            if (std::fabs(afFrom[i]) > afHalf[i])
                return false;
            continue;
        }
        // Fractions of the segment at which it meets the two faces. With a half extent of 0.1, a
        // start of -0.5 and a move of 1.0 they are 0.4 and 0.6.
        float fT0 = (-afHalf[i] - afFrom[i]) / afMove[i];
        float fT1 = (afHalf[i] - afFrom[i]) / afMove[i];
        if (fT0 > fT1)
            std::swap(fT0, fT1);
        fEnter = std::fmax(fEnter, fT0);
        fLeave = std::fmin(fLeave, fT1);
        // The ranges of all axes must overlap; once entry passes exit, no single point lies inside
        // every slab.
        if (fEnter > fLeave)
            return false;
    }
    return true;
}

// The distance from a point to the line through rxA along the unit rxDir,
// and how far along it the point lies.
float LineDistance(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxDir, float& rfAlong)
{
    Tolva_Vector_3 const xTo = rxPoint - rxA;
    // Signed, so a point behind rxA gives a negative value. Both results are true distances only
    // while rxDir has unit length.
    rfAlong = xTo.Dot(rxDir);
    return (xTo - rxDir * rfAlong).Magnitude();
}
} // namespace
} // namespace ZT_BulletCam_KillPhase_Local

// Searches after uFirst up to and including uLast, stopping early at the node limit. Returns -1
// when nothing matches or pxNodes is null, so callers must check the sign before indexing.
int ZT_BulletCam_KillPhase::FindVictimNodeAfter(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                                unsigned int uLast)
{
    for (unsigned int u = uFirst + 1; pxNodes && u <= uLast && u < ZT_Ballistics_PathNode::kuMaxNodes; ++u)
        if (pxNodes[u].IsEntityEntry() && (pxNodes[u].m_ucHitDetail & 0x10u))
            return static_cast<int>(u);
    return -1;
}

ZT_BulletCam_KillPhase::~ZT_BulletCam_KillPhase() { ShutdownXRay(); }

void ZT_BulletCam_KillPhase::InitialiseFromMainBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_BulletCam_Phase::InitialiseFromMainBlueprint(rxBP);
    m_uPhaseBlueprint = rxBP.GetHashID();
    SetImpactAndExitTimes(rxBP.GetParameterAsFloat(0xE750C9ADu, 0.0f), rxBP.GetParameterAsFloat(0x1A8BF805u, 0.0f));
    m_fPostHitTimeScale = rxBP.GetParameterAsFloat(0x1B1048A2u, 0.0f);
    // The second key is read only as the default for the first, so a blueprint with neither ends
    // up with 0. The final offset works the same way.
    m_fBulletOffsetInitial = rxBP.GetParameterAsFloat(0x431CA205u, rxBP.GetParameterAsFloat(0xD90817D5u, 0.0f));
    m_fBulletOffsetFinal = rxBP.GetParameterAsFloat(0x18EFC877u, rxBP.GetParameterAsFloat(0xD00FA441u, 0.0f));
    m_fDamageTimingOffset = rxBP.GetParameterAsFloat(0xAD947AD9u, 0.0f);
    m_bHandlesBodyPartDamage = rxBP.GetParameterAsBool(0x92BD37C1u, false);
    float const fSpeed = rxBP.GetParameterAsFloat(0xD446DAC6u, 1.0f);
    // A non-finite speed becomes 1, and a finite one is held between 0 and 100, so the animation
    // step in Update can't run backwards.
    m_fVictimAnimTimeScale = std::isfinite(fSpeed) ? std::fmin(std::fmax(fSpeed, 0.0f), 100.0f) : 1.0f;
    m_bOrganFocus = rxBP.GetParameterAsBool(0x3FACB0EEu, false);
    m_fOrganLerpTime = rxBP.GetParameterAsFloat(0x1743750Bu, 0.0f);
    m_uExitWoundEffect = rxBP.GetParameterAsHash(0x70DC7299u, 0);
    m_uEntryWoundEffect = rxBP.GetParameterAsHash(0xF0BDD07Du, 0);
}

// Trims this phase's offsets to fit its neighbours: the start is raised to the previous phase's
// end and the finish lowered to the next one's start. An initial offset of 0.2 after a phase
// ending at 0.5 becomes 0.5. A null neighbour leaves that side alone.
// GenerateBulletPathThroughDamage reads the results, so this comes first.
void ZT_BulletCam_KillPhase::InitialiseFromSequence(ZT_BulletCam_Phase* pxPrevious, ZT_BulletCam_Phase* pxNext)
{
    if (pxPrevious)
        m_fBulletOffsetInitial = std::fmax(m_fBulletOffsetInitial, pxPrevious->GetFinalBulletOffset());
    if (pxNext)
        m_fBulletOffsetFinal = std::fmin(m_fBulletOffsetFinal, pxNext->GetInitialBulletOffset());
}

void ZT_BulletCam_KillPhase::Prepare()
{
    m_uNextInternal = 0;
    m_uNextExternal = 0;
    Tolva_Vector_3 xExit;
    // Without an exit wound the time spent inside the victim collapses to nothing:
    // GetTimeAlongWound then returns the impact time for any distance.
    if (m_pxCamera && m_pxCamera->GetVictimExitWoundPosition(xExit))
        m_fExitWoundDistance = (xExit - m_pxCamera->GetCurrentSplineEndPos()).Magnitude();
    else
        m_fExitTime = m_fImpactTime;
}

// InitialiseXRay walks the part list, so the parts must already be set up by the time the phase
// begins.
void ZT_BulletCam_KillPhase::BeginPhase()
{
    m_fHitTime = -1.0f;
    m_bHit = false;
    if (m_bHandlesBodyPartDamage && m_pxCamera)
        InitialiseXRay(m_pxCamera->GetCurrentVictimGuid());
}

void ZT_BulletCam_KillPhase::EndPhase()
{
    if (m_bLast && m_pxCamera)
        ZT_Bullet_Camera_Neighbours::Get().SetBulletCamAnimUpdates(m_pxCamera->GetCurrentVictimGuid(), true);
    if (m_bHandlesBodyPartDamage)
        ShutdownXRay();
}

void ZT_BulletCam_KillPhase::Update(float fTime, float fStep, bool)
{
    // Runs before the effects are fired, so a hit triggered in this update first moves the
    // animation in the next one.
    if (m_bHit && m_pxCamera)
        ZT_Bullet_Camera_Neighbours::Get().AdvanceAnimation(m_pxCamera->GetCurrentVictimGuid(),
                                                             fStep * m_fVictimAnimTimeScale);
    if (m_bLast && fTime > m_fExitTime)
        FireDueEffects(fTime);
}

void ZT_BulletCam_KillPhase::FireDueEffects(float fTime)
{
    while (m_uNextInternal < m_uNumParts && fTime >= m_afInternalTimes[m_uNextInternal])
        TriggerInternalDamageEffect(m_uNextInternal++);
    while (m_uNextExternal < m_uNumExternal && fTime >= m_afExternalTimes[m_uNextExternal])
        PlayExternalEffect(m_uNextExternal++);
}

float ZT_BulletCam_KillPhase::GetGameTimeScale(float fTime) const
{
    // A curve with any points overrides both fixed scales; m_fTimeScale is only handed to it as an
    // argument.
    if (m_xTimeScaleCurve.GetCount())
        return m_xTimeScaleCurve.Evaluate(fTime, m_fTimeScale);
    return m_bLast && m_bHit ? m_fPostHitTimeScale : m_fTimeScale;
}

void ZT_BulletCam_KillPhase::InitialiseXRay(unsigned int uVictim)
{
    // Ends any x-ray still open, since only one victim id is remembered and the earlier one would
    // otherwise never be closed.
    ShutdownXRay();
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    if (!rxNeighbours.IsPhysicalObject(uVictim) || !rxNeighbours.BeginXRay(uVictim))
        return;
    // Recorded only after BeginXRay succeeds, so EndXRay is called just for an x-ray that really
    // began.
    m_uXRayVictim = uVictim;
    for (unsigned int u = 0; u < m_uNumParts; ++u)
    {
        Tolva_Blueprint const* const pxPart =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuBodyPartType, m_axParts[u].uBlueprint);
        // Parts with this flag are damaged as soon as the x-ray starts instead of waiting for
        // their trigger time. Setting uContainer also meets one of the conditions for the organ
        // focus.
        if (pxPart && pxPart->GetParameterAsBool(0xF7CFB16Cu, false))
        {
            rxNeighbours.DamageBodyPartContainer(uVictim, m_axParts[u].uBlueprint);
            m_axParts[u].uContainer = m_axParts[u].uBlueprint;
        }
    }
}

void ZT_BulletCam_KillPhase::ShutdownXRay()
{
    // Makes repeated calls harmless, which matters because EndPhase, InitialiseXRay and the
    // destructor all come through here.
    if (m_uXRayVictim == 999)
        return;
    ZT_Bullet_Camera_Neighbours::Get().EndXRay(m_uXRayVictim);
    m_uXRayVictim = 999;
}

// Pulls a position towards the first part in the list, or returns it untouched until focus is
// enabled, that part's container is damaged and a hit has registered.
Tolva_Vector_3 ZT_BulletCam_KillPhase::LerpToOrganPosition(float fTime, Tolva_Vector_3 const& rxPosition) const
{
    if (!m_bOrganFocus || !m_uNumParts || !m_axParts[0].uContainer || !m_bHit)
        return rxPosition;
    // A lerp time of kfTiny or less skips the division and jumps straight to the organ.
    float f = m_fOrganLerpTime > kfTiny ? (fTime - m_fHitTime) / m_fOrganLerpTime : 1.0f;
    f = std::fmin(std::fmax(f, 0.0f), 1.0f);
    return rxPosition + (m_axParts[0].xPosition - rxPosition) * f;
}

void ZT_BulletCam_KillPhase::GetXRayPositions(float fTime, Tolva_Vector_3& rxOuter, Tolva_Vector_3& rxInner,
                                              Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
{
    GetDefaultXRayPositions(fTime, rxOuter, rxInner, rxOrientation, rfRadius);
    // Both centres go through the same blend, so they converge on the organ together while
    // orientation and radius keep their defaults.
    rxOuter = LerpToOrganPosition(fTime, rxOuter);
    rxInner = LerpToOrganPosition(fTime, rxInner);
}

void ZT_BulletCam_KillPhase::GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                                                  float& rfRadius) const
{
    GetDefaultInnerXRayPosition(fTime, rxPos, rxOrientation, rfRadius);
    rxPos = LerpToOrganPosition(fTime, rxPos);
}

// Fills the id, exclusive flag and half extents before looking up the marker, so they are valid
// even when this returns false. FindBodyPartsToDamage drops such a part, while the synchronised
// path in SetupBodyPartDamage keeps it with bHasCentre false.
bool ZT_BulletCam_KillPhase::FillDamagedBodyPartOBB(unsigned int uVictim, Tolva_Blueprint const& rxPart,
                                                    DamagedBodyPart& rxOut) const
{
    unsigned int const uLocation = rxPart.GetParameterAsHash(0x714F9FB5u, 0);
    rxOut.uBlueprint = rxPart.GetHashID();
    rxOut.bExclusive = rxPart.GetParameterAsBool(0x7CFA60ABu, false);
    rxOut.xHalfExtents = Tolva_Vector_3(rxPart.GetParameterAsFloat(0xF1543DD3u, 0.0f),
                                        rxPart.GetParameterAsFloat(0x263A7914u, 0.0f),
                                        rxPart.GetParameterAsFloat(0x5B20B455u, 0.0f));
    // A location of 0 short-circuits the lookup, leaving the position and axes as they were.
    rxOut.bHasCentre = uLocation &&
                       ZT_BulletCam2_Neighbours::Get().GetEntityMarker(uVictim, uLocation, rxOut.xPosition, &rxOut.xAxes);
    return rxOut.bHasCentre;
}

// Adds a part to a bounded list sorted by fAlong. The first exclusive part throws out everything
// gathered so far, and from then on only exclusive parts are accepted, so the outcome doesn't
// depend on whether ordinary parts were offered before or after it.
void ZT_BulletCam_KillPhase::OfferBodyPart(DamagedBodyPart const& rxPart)
{
    if (m_bExclusiveHeld && !rxPart.bExclusive)
        return;
    if (rxPart.bExclusive && !m_bExclusiveHeld)
    {
        m_uNumParts = 0;
        m_bExclusiveHeld = true;
    }
    if (m_uNumParts == kuMaxDamagedParts)
    {
        unsigned int uFarthest = 0;
        for (unsigned int u = 1; u < m_uNumParts; ++u)
            if (m_axParts[u].fLineDistance > m_axParts[uFarthest].fLineDistance)
                uFarthest = u;
        // When the list is full, a newcomer must be strictly nearer the bullet's line than the
        // farthest entry; a tie keeps the existing part. The negated form also turns away a NaN
        // distance.
        if (!(rxPart.fLineDistance < m_axParts[uFarthest].fLineDistance))
            return;
        // Closes the gap by shifting down instead of swapping in the last entry, because the
        // insertion below relies on the list still being sorted.
        for (unsigned int u = uFarthest; u + 1 < m_uNumParts; ++u)
            m_axParts[u] = m_axParts[u + 1];
        --m_uNumParts;
    }
    // Kept in order along the bullet.
    unsigned int uAt = m_uNumParts;
    // Entries farther along move up one place to make room: 0.2 offered to 0.1 and 0.4 lands
    // between them. Equal values keep the order in which they were offered.
    while (uAt > 0 && m_axParts[uAt - 1].fAlong > rxPart.fAlong)
    {
        m_axParts[uAt] = m_axParts[uAt - 1];
        --uAt;
    }
    m_axParts[uAt] = rxPart;
    ++m_uNumParts;
}

void ZT_BulletCam_KillPhase::FindBodyPartsToDamage(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd)
{
    using namespace ZT_BulletCam_KillPhase_Local;
    // Cleared before any early return, so a failed search leaves an empty list and not the
    // previous shot's parts.
    m_uNumParts = 0;
    m_bExclusiveHeld = false;
    if (!m_pxCamera)
        return;
    unsigned int const uVictim = m_pxCamera->GetCurrentVictimGuid();
    unsigned int const uRoot = ZT_Bullet_Camera_Neighbours::Get().GetBodyPartRoot(uVictim);
    Tolva_Vector_3 xDirection = rxEnd - rxStart;
    // A zero-length segment has no direction to measure along, so nothing is collected.
    if (!uRoot || xDirection.Normalise() <= 0.0f)
        return;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumChildBlueprints(kuBodyPartType, uRoot, false);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetChildBlueprint(kuBodyPartType, uRoot, false, u);
        // Parts with child blueprints of their own are passed over; only those without children
        // are tested against the shot.
        if (!pxPart || Tolva_Blueprint_System::GetNumChildBlueprints(kuBodyPartType, pxPart->GetHashID(), true))
            continue;
        DamagedBodyPart xPart;
        if (!FillDamagedBodyPartOBB(uVictim, *pxPart, xPart) || !SegmentCrossesBox(rxStart, rxEnd, xPart))
            continue;
        // The box test uses the segment, but the distance is taken from the part's centre to the
        // whole line. It also fills fAlong, which OfferBodyPart sorts by.
        xPart.fLineDistance = LineDistance(xPart.xPosition, rxStart, xDirection, xPart.fAlong);
        OfferBodyPart(xPart);
    }
}

// Builds the part list, either from synchronised data or by tracing the shot, then gives each part
// a camera direction. Returns the bullet camera requested by the first part, or 0 when there is
// none or the data was synchronised.
unsigned int ZT_BulletCam_KillPhase::SetupBodyPartDamage(ZT_SynchronisedBulletCam_Data const* pxSync)
{
    using namespace ZT_BulletCam_KillPhase_Local;
    m_uRequestedBulletCam = 0;
    if (!m_pxCamera || m_pxCamera->GetCurrentVictimGuid() == 999)
        return 0;
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    unsigned int const uVictim = m_pxCamera->GetCurrentVictimGuid();
    if (!rxNeighbours.IsPhysicalObject(uVictim))
        return 0;
    if (pxSync)
    {
        m_uNumParts = 0;
        // Synchronised parts are taken in the order received, with no box test or sorting. An id
        // whose blueprint isn't found still takes its slot, so indices match the sender's.
        for (unsigned int u = 0; u < pxSync->uNumBodyParts && m_uNumParts < kuMaxDamagedParts; ++u)
        {
            DamagedBodyPart xPart;
            xPart.uBlueprint = pxSync->auBodyParts[u];
            if (Tolva_Blueprint const* pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(kuBodyPartType, xPart.uBlueprint))
                FillDamagedBodyPartOBB(uVictim, *pxPart, xPart);
            m_axParts[m_uNumParts++] = xPart;
        }
    }
    else
    {
        Tolva_Vector_3 xExit;
        int const iVictimNode = m_pxCamera->GetVictimNodeIndex();
        // The node index is checked for a negative value here because it is used to index the node
        // array on the next line.
        if (rxNeighbours.IsActor(uVictim) && iVictimNode >= 0 && m_pxCamera->GetVictimExitWoundPosition(xExit))
            FindBodyPartsToDamage(m_pxCamera->GetNodes()[iVictimNode].m_xPosition, xExit);
    }
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xPose;
    Tolva_Vector_3 xFacing(0.0f, 0.0f, 1.0f);
    if (rxNeighbours.GetEntityPose(uVictim, xPosition, xPose))
        xFacing = xPose.GetColumn(2);
    // Flattened so that the per-part angles turn about the vertical from a level heading. A victim
    // facing almost straight up or down has no usable heading left, so +Z stands in before
    // normalising.
    xFacing.y = 0.0f;
    if (xFacing.MagnitudeSqd() < 1e-12f)
        xFacing = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xFacing.Normalise();
    m_bAttachImmediate = false;
    for (unsigned int u = 0; u < m_uNumParts; ++u)
    {
        Tolva_Blueprint const* const pxPart =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuBodyPartType, m_axParts[u].uBlueprint);
        // The camera's own direction is the default. It stays for a part with no blueprint or with
        // the flag below set; otherwise the blueprint's angle, in degrees, is turned from the
        // victim's facing, 90 becoming about 1.5708 radians.
        m_axParts[u].xPreferredDirection = m_pxCamera->GetPreferredDirection();
        if (!pxPart)
            continue;
        if (!pxPart->GetParameterAsBool(0xFD5DD23Bu, false))
        {
            m_axParts[u].xPreferredDirection =
                TurnAboutVertical(xFacing, pxPart->GetParameterAsFloat(0x9C5414F2u, 0.0f) * kfDegreesToRadians);
        }
        // Set if at least one part carries the same flag that makes InitialiseXRay damage it at
        // the start.
        m_bAttachImmediate = m_bAttachImmediate || pxPart->GetParameterAsBool(0xF7CFB16Cu, false);
    }
    if (!pxSync && m_uNumParts)
        if (Tolva_Blueprint const* pxFirst =
                Tolva_Blueprint_System::GetBlueprintByHashID(kuBodyPartType, m_axParts[0].uBlueprint))
            m_uRequestedBulletCam = pxFirst->GetParameterAsHash(0x3C3875A6u, 0);
    return m_uRequestedBulletCam;
}

// Writes the ids in list order, the form SetupBodyPartDamage reads back. Parts beyond the
// message's capacity are left out.
void ZT_BulletCam_KillPhase::FillDamagedBodyParts(ZT_SynchronisedBulletCam_Data& rxSync) const
{
    rxSync.uNumBodyParts = 0;
    for (unsigned int u = 0; u < m_uNumParts && u < ZT_SynchronisedBulletCam_Data::kuMaxBodyParts; ++u)
        rxSync.auBodyParts[rxSync.uNumBodyParts++] = m_axParts[u].uBlueprint;
}

// Maps a distance along the wound linearly onto the time between impact and exit. With impact 1.0,
// exit 1.4, a wound length of 0.5 and no timing offset, a distance of 0.25 gives 1.2. The offset
// is a distance, not a time: 0.05 would make that 1.24. Nothing is clamped, so distances outside
// the wound give times outside the range.
float ZT_BulletCam_KillPhase::GetTimeAlongWound(float fDistance) const
{
    // Covers a missing exit wound, where the length is 0, and a NaN length as well.
    if (!(m_fWoundLength > kfTiny))
        return m_fImpactTime;
    float const fTime = m_fImpactTime + (m_fExitTime - m_fImpactTime) * (m_fDamageTimingOffset + fDistance) / m_fWoundLength;
    return std::isfinite(fTime) ? fTime : m_fImpactTime;
}

void ZT_BulletCam_KillPhase::GenerateBulletPathThroughDamage()
{
    using namespace ZT_BulletCam_KillPhase_Local;
    if (!m_pxCamera)
        return;
    Tolva_Vector_3 const xSplineEnd = m_pxCamera->GetCurrentSplineEndPos();
    Tolva_Vector_3 xExit;
    bool const bExit = m_pxCamera->GetVictimExitWoundPosition(xExit);
    // With no exit wound the line follows the bullet's approach to the spline end. If either
    // difference has no length, the camera's overall direction replaces it, so the points below
    // still have a line to lie on.
    Tolva_Vector_3 xDirection = bExit ? xExit - xSplineEnd : xSplineEnd - m_pxCamera->GetBulletPosition();
    m_fWoundLength = bExit ? xDirection.Magnitude() : 0.0f;
    if (xDirection.Normalise() <= 0.0f)
        xDirection = m_pxCamera->GetOverallBulletDirection();
    m_xWoundDirection = xDirection;
    // Both offsets are measured from the spline end along the wound direction, so a negative one
    // lies before the impact.
    m_xBulletStart = xSplineEnd + xDirection * m_fBulletOffsetInitial;
    m_xBulletFinish = xSplineEnd + xDirection * m_fBulletOffsetFinal;
    for (unsigned int u = 0; u < m_uNumExternal; ++u)
    {
        float fAlong = 0.0f;
        LineDistance(m_axExternal[u].xPosition, xSplineEnd, xDirection, fAlong);
        // The first wound is pinned to the impact time wherever it lies; later ones are timed by
        // how far along the line they are.
        m_afExternalTimes[u] = u == 0 ? m_fImpactTime : GetTimeAlongWound(fAlong);
    }
    if (m_bHandlesBodyPartDamage && m_uNumParts && bExit && m_fWoundLength > kfTiny)
    {
        // The bullet passes through the parts' mean offset from its line.
        Tolva_Vector_3 xShift;
        for (unsigned int u = 0; u < m_uNumParts; ++u)
        {
            float fAlong = 0.0f;
            Tolva_Vector_3 const xTo = m_axParts[u].xPosition - xSplineEnd;
            LineDistance(m_axParts[u].xPosition, xSplineEnd, xDirection, fAlong);
            // Removing the part along the line leaves only the sideways offset, so the shift moves
            // the path across without sliding it forwards or back.
            if (m_axParts[u].bHasCentre)
                xShift = xShift + (xTo - xDirection * fAlong) * (1.0f / static_cast<float>(m_uNumParts));
            m_afInternalTimes[u] = m_axParts[u].bHasCentre ? GetTimeAlongWound(fAlong) : m_fImpactTime;
        }
        // Both ends move by the same amount, which keeps the path parallel to the wound direction.
        m_xBulletStart = m_xBulletStart + xShift;
        m_xBulletFinish = m_xBulletFinish + xShift;
    }
    else
        for (unsigned int u = 0; u < m_uNumParts; ++u)
            m_afInternalTimes[u] = m_fImpactTime;
    // Equal offsets give no segment to interpolate along: both points sit at its start.
    float const fSpan = m_fBulletOffsetFinal - m_fBulletOffsetInitial;
    // Converts a distance from the spline end into a point on the shifted path. With offsets of
    // -0.5 and 1.5, distance 0 is a quarter of the way along. Distances beyond the offsets
    // extrapolate.
    auto PointAt = [&](float fDistance) {
        if (std::fabs(fSpan) <= kfTiny)
            return m_xBulletStart;
        return m_xBulletStart + (m_xBulletFinish - m_xBulletStart) * ((fDistance - m_fBulletOffsetInitial) / fSpan);
    };
    m_xEntryPoint = PointAt(0.0f);
    // Without an exit wound the length is 0, so this is the same point as the entry.
    m_xExitPoint = PointAt(m_fWoundLength);
    m_iEntryBone = m_uNumExternal ? m_axExternal[0].iBone : -1;
    // A wound without a usable bone borrows from its nearest neighbour in the list, one step only;
    // if that has none either, the result stays -1.
    if (m_iEntryBone < 0 && m_uNumExternal >= 2)
        m_iEntryBone = m_axExternal[1].iBone;
    m_iExitBone = m_uNumExternal ? m_axExternal[m_uNumExternal - 1].iBone : -1;
    if (m_iExitBone < 0 && m_uNumExternal >= 2)
        m_iExitBone = m_axExternal[m_uNumExternal - 2].iBone;
}

// Gathers the victim's entry and exit nodes in path order, starting at the victim's node, or at
// the first node when that index is negative. Nodes past the list's capacity are ignored.
void ZT_BulletCam_KillPhase::SetupExternalDamageEffects(unsigned int uVictim, ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                        unsigned int uCount)
{
    m_uNumExternal = 0;
    m_uNextExternal = 0;
    if (!pxNodes || !m_pxCamera)
        return;
    int const iEntry = m_pxCamera->GetVictimNodeIndex();
    for (unsigned int u = iEntry > 0 ? static_cast<unsigned int>(iEntry) : 0u; u < uCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = pxNodes[u];
        bool const bExit = rxNode.m_usType == 0x44;
        if (rxNode.m_uEntityGuid != uVictim || !(bExit || rxNode.IsEntityEntry()) || m_uNumExternal == kuMaxExternalEffects)
            continue;
        ExternalEffect& rxEffect = m_axExternal[m_uNumExternal];
        // A provisional time that GenerateBulletPathThroughDamage later overwrites.
        m_afExternalTimes[m_uNumExternal++] = m_fImpactTime;
        rxEffect.xPosition = rxNode.m_xPosition;
        rxEffect.xDirection = rxNode.m_xDirection;
        // Bone indices outside the accepted range become -1, the value the entry and exit bone
        // fallback tests for.
        rxEffect.iBone = rxNode.m_iBoneIndex >= 0 && rxNode.m_iBoneIndex < kiMaxEffectBone ? rxNode.m_iBoneIndex : -1;
        rxEffect.bExit = bExit;
    }
}

void ZT_BulletCam_KillPhase::TriggerInternalDamageEffect(unsigned int uIndex)
{
    if (uIndex >= m_uNumParts || !m_pxCamera)
        return;
    ZT_Bullet_Camera_Neighbours::Get().DamageBodyPartContainer(m_pxCamera->GetCurrentVictimGuid(),
                                                               m_axParts[uIndex].uBlueprint);
    m_axParts[uIndex].uContainer = m_axParts[uIndex].uBlueprint;
    // Only the first part may play the main impact sound, and only while it isn't held; otherwise
    // the secondary sound is used.
    if (uIndex == 0 && !m_pxCamera->IsMainImpactHeld())
        m_pxCamera->PlayMainImpactSound();
    else
        m_pxCamera->PlayOtherImpactSound(kuOtherImpactSound);
    // From here on Update advances the victim's animation, and GetGameTimeScale may switch to the
    // post-hit scale.
    m_bHit = true;
    m_pxCamera->ProcessFirstActorHit();
}

void ZT_BulletCam_KillPhase::PlayExternalEffect(unsigned int uIndex)
{
    if (!m_pxCamera || uIndex >= m_uNumExternal)
        return;
    ExternalEffect const& rxEffect = m_axExternal[uIndex];
    ZT_Bullet_Camera_Neighbours::Get().PlayWoundEffect(m_pxCamera->GetCurrentVictimGuid(),
                                                        rxEffect.bExit ? m_uExitWoundEffect : m_uEntryWoundEffect,
                                                        rxEffect.iBone, rxEffect.xPosition, rxEffect.bExit);
}

// Plays the wounds from uFrom onwards at once, ignoring their times, then moves the cursor to the
// end so FireDueEffects doesn't play them again.
void ZT_BulletCam_KillPhase::TriggerExternalDamageEffects(unsigned int uFrom)
{
    for (unsigned int u = uFrom; u < m_uNumExternal; ++u)
        PlayExternalEffect(u);
    if (uFrom < m_uNumExternal)
        m_uNextExternal = m_uNumExternal;
}

// Flips each preferred direction to the other side of the shot. Column 0 must be unit length for a
// true reflection: with side (1, 0, 0), (0.6, 0, 0.8) becomes (-0.6, 0, 0.8). A second call with
// the same orientation undoes the first, and SetupBodyPartDamage overwrites the result.
void ZT_BulletCam_KillPhase::MirrorBodyPartDirection(Tolva_Matrix_3x3 const& rxOrientation)
{
    // Reflected through the plane of the shot's forward and up axes.
    Tolva_Vector_3 const xSide = rxOrientation.GetColumn(0);
    for (unsigned int u = 0; u < m_uNumParts; ++u)
    {
        Tolva_Vector_3& rxDir = m_axParts[u].xPreferredDirection;
        rxDir = rxDir - xSide * (2.0f * rxDir.Dot(xSide));
    }
}

// The first part decides, then the camera, and with neither a fixed -Z, so callers get a direction
// even without a camera.
Tolva_Vector_3 ZT_BulletCam_KillPhase::GetOverallPreferredCamDirection() const
{
    if (m_uNumParts)
        return m_axParts[0].xPreferredDirection;
    return m_pxCamera ? m_pxCamera->GetPreferredDirection() : Tolva_Vector_3(0.0f, 0.0f, -1.0f);
}
