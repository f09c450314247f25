// The stretch section base: blueprint reading, the distance and view over
// stretch time, points of interest and their weights.
#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace ZT_BulletCam2_Stretch_Section_Local
{
namespace
{
// Drives the camera along the flight between two neighbouring guaranteed sections, from settings
// read out of blueprints. Initialise stores the camera and neighbours, reads the blueprint, then
// searches for actors near the flight line; the search needs both earlier steps. Time maps to path
// distance through GetDistanceFromTime, and UpdatePointOfInterestTracking compares that distance
// with the stored points to set m_fTrackingWeight. The field of view and time scale methods read
// that weight, so it has to be updated before they are asked. Sidedness and mirroring form a
// separate state that also steers the sign of the roll and yaw graphs.
constexpr float kfDegreesToRadians = 0.017453292f;
constexpr float kfTiny = 0.00001f;

// A NaN comes out as 0, because fmax returns its other operand when one is NaN.
float Clamp01(float f) { return std::fmin(std::fmax(f, 0.0f), 1.0f); }
// Eases with zero slope at both ends, so a weight starts and stops without a jerk: 0.25 gives
// 0.0625 * 2.5 = 0.156. The input must lie in 0 to 1, as the curve turns back outside it (2 gives
// -4), hence the Clamp01 at the call.
float SmoothStep(float x) { return x * x * (3.0f - 2.0f * x); }

// The numbered candidates "00", "01", ... of a set blueprint: each names a
// section blueprint, weighted by the same name followed by ".Weight".
class CandidateEnumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    static constexpr unsigned int kuCapacity = 32;
    explicit CandidateEnumerator(Tolva_Blueprint const& rxSet) : m_rxSet(rxSet) {}
    bool Enumerate(unsigned int, unsigned int uNameHash, Tolva_Value const& rxValue) override
    {
        // Entries that do not hold a hash are passed over, as are candidates once the arrays are
        // full.
        if (rxValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH || m_uCount >= kuCapacity)
            return true;
        unsigned int const uSection = rxValue.GetHash();
        // A hash that resolves to no blueprint takes no share of the total weight, so Draw cannot
        // pick a section that PhaseBlueprint would then fail to find.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, uSection))
            return true;
        m_auHashes[m_uCount] = uSection;
        m_afWeights[m_uCount] = m_rxSet.GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".Weight"), 0.0f);
        ++m_uCount;
        return true;
    }
    // One draw from the shared generator (which advances even with no
    // candidates); 0 when nothing is drawn.
    unsigned int Draw() const
    {
        float const fR = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        float fSum = 0.0f;
        for (unsigned int u = 0; u < m_uCount; ++u)
            fSum += m_afWeights[u];
        // Scales the draw to the weight total and walks down it. With weights 1 and 3 and a draw
        // of 0.5, fF starts at 2, is 1 after the first candidate and -2 after the second, which is
        // picked. Weights need not add up to 1; if they are all 0, the first candidate is picked.
        float fF = fR * fSum;
        for (unsigned int u = 0; u < m_uCount; ++u)
        {
            fF -= m_afWeights[u];
            if (fF <= 0.0f)
                return m_auHashes[u];
        }
        return 0;
    }

private:
    // Held by reference for the weight lookups, so the set blueprint must outlive the enumerator.
    Tolva_Blueprint const& m_rxSet;
    unsigned int m_uCount = 0;
    unsigned int m_auHashes[kuCapacity] = {};
    float m_afWeights[kuCapacity] = {};
};

// Zero means no blueprint, so a missing parameter or an empty draw can be passed straight in and
// the result tested for null.
Tolva_Blueprint const* PhaseBlueprint(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, uHash) : nullptr;
}

float Distance(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return (a - b).Magnitude(); }
} // namespace
} // namespace ZT_BulletCam2_Stretch_Section_Local

// The function-local static is built on first use, so a caller that runs during static
// initialisation still gets a constructed factory.
Tolva_AbstractClassFactory<ZT_BulletCam2_Stretch_Section>& ZT_BulletCam2_Stretch_Section::GetClassFactory()
{
    static Tolva_AbstractClassFactory<ZT_BulletCam2_Stretch_Section> ls_xFactory;
    return ls_xFactory;
}

// Picks the concrete class from the hash in the phase blueprint, under the same parameter key as
// the guaranteed sections. The result still needs Initialise, and the caller owns it. Null when
// the class is missing or the factory cannot build it.
ZT_BulletCam2_Stretch_Section* ZT_BulletCam2_Stretch_Section::Create(Tolva_Blueprint const& rxPhase)
{
    ZT_BulletCam2_Stretch_Section* pxSection = nullptr;
    unsigned int const uClass = rxPhase.GetParameterAsHash(ZT_BulletCam2_Guaranteed_Section::kuClassParameter, 0);
    if (!uClass || !GetClassFactory().Create(uClass, pxSection))
        return nullptr;
    return pxSection;
}

ZT_BulletCam2_Stretch_Section::~ZT_BulletCam2_Stretch_Section() = default;

// Null when the factory cannot build from this object, so the result has to be tested; a copy
// belongs to the caller.
ZT_BulletCam2_Stretch_Section* ZT_BulletCam2_Stretch_Section::Duplicate() const
{
    ZT_BulletCam2_Stretch_Section* pxCopy = nullptr;
    if (!GetClassFactory().CreateFromPrototype(*this, pxCopy))
        return nullptr;
    return pxCopy;
}

void ZT_BulletCam2_Stretch_Section::ReadBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_BulletCam2_Stretch_Section_Local;
    // The offsets and the duration keep their present values when the blueprint lacks them. The
    // final offset must be read before the two views, which fall back on it.
    m_fCameraOffsetInitial = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.Offset.Initial"), m_fCameraOffsetInitial);
    m_fCameraOffsetFinal = rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.Offset.Final"), m_fCameraOffsetFinal);
    // Data is expected to give both views; without them the final offset
    // read as degrees stands in.
    m_fFOVInitial =
        rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.FieldOfView.Initial"), m_fCameraOffsetFinal) * kfDegreesToRadians;
    m_fFOVFinal =
        rxBP.GetParameterAsFloat(Tolva_GetHashID("Camera.FieldOfView.Final"), m_fCameraOffsetFinal) * kfDegreesToRadians;
    m_fDuration = rxBP.GetParameterAsFloat(Tolva_GetHashID("Duration"), m_fDuration);
    m_uShake = rxBP.GetParameterAsHash(Tolva_GetHashID("Shake"), 0);

    if (Tolva_Blueprint const* pxSet = Tolva_Blueprint_System::GetBlueprintByHashID(
            ZT_BulletCam2_Neighbours::kuBulletCamType, rxBP.GetParameterAsHash(Tolva_GetHashID("POISet"), 0)))
    {
        // One candidate is drawn from the set at random, so two reads of the same blueprint can
        // end up with different points of interest settings. The draw moves the shared generator
        // on.
        CandidateEnumerator xCandidates(*pxSet);
        pxSet->EnumerateParameters(0u, 2, xCandidates);
        if (Tolva_Blueprint const* pxPOI = PhaseBlueprint(xCandidates.Draw()))
        {
            // Tracking is switched on here, once a drawn candidate has resolved; without a set or
            // a usable candidate, Initialise skips the actor search.
            m_bPOITracking = true;
            m_fRangeMax = pxPOI->GetParameterAsFloat(Tolva_GetHashID("RangeMax"), 0.0f);
            m_fRangeMin = pxPOI->GetParameterAsFloat(Tolva_GetHashID("RangeMin"), 0.0f);
            m_fStartOffset = pxPOI->GetParameterAsFloat(Tolva_GetHashID("StartOffset"), 0.0f);
            m_fStartSmoothOffset = pxPOI->GetParameterAsFloat(Tolva_GetHashID("StartSmoothOffset"), 0.0f);
            m_fEndPreOffset = pxPOI->GetParameterAsFloat(Tolva_GetHashID("EndPreOffset"), 0.0f);
            m_fEndOffset = pxPOI->GetParameterAsFloat(Tolva_GetHashID("EndOffset"), 0.0f);
            // Stays in degrees, unlike the initial and final views above; GetFieldOfView converts
            // it when blending.
            m_fTargetFOV = pxPOI->GetParameterAsFloat(Tolva_GetHashID("TargetFieldOfView"), 0.0f);
            m_fTargetTimeScale = pxPOI->GetParameterAsFloat(Tolva_GetHashID("TargetTimeScale"), 0.0f);
            m_fCameraOffsetDistance = pxPOI->GetParameterAsFloat(Tolva_GetHashID("CameraOffsetDistance"), 0.0f);
            // Multiplies the ramp in UpdatePointOfInterestTracking. At the default of 0 the
            // tracking weight stays 0, so the view and the time scale ignore the points that were
            // found.
            m_fWeightScale = pxPOI->GetParameterAsFloat(0x0C2409DBu, 0.0f);
        }
    }

    if (Tolva_Blueprint const* pxRicochet = PhaseBlueprint(rxBP.GetParameterAsHash(0xF58B7347u, 0)))
    {
        m_fRicochetStartOffset = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("StartOffset"), 0.0f);
        m_fRicochetStartSmoothOffset = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("StartSmoothOffset"), 0.0f);
        m_fRicochetEndOffset = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("EndOffset"), 0.0f);
        m_fRicochetEndPreOffset = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("EndPreOffset"), 0.0f);
        m_fRicochetTargetTimeScale = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("TargetTimeScale"), 0.0f);
        m_fRicochetCameraOffsetDistance = pxRicochet->GetParameterAsFloat(Tolva_GetHashID("CameraOffsetDistance"), 0.0f);
        m_uRicochetEffect = pxRicochet->GetParameterAsHash(Tolva_GetHashID("RicochetPFX"), 0);
    }
    // Zero stands for no graph on that axis, and UpdateRotationOffsetAtTime then leaves the axis
    // alone.
    m_uRollGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Roll"), 0);
    m_uPitchGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Pitch"), 0);
    m_uYawGraph = rxBP.GetParameterAsHash(Tolva_GetHashID("Camera.Offset.Yaw"), 0);
}

// The neighbours are kept as plain pointers and not owned. Their distances are read again at each
// GetDistanceFromTime call, so they must outlive this section, and their impact distances must be
// set by now for the actor search to cover the right stretch. Either may be null.
bool ZT_BulletCam2_Stretch_Section::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                               ZT_BulletCam2_Guaranteed_Section const* pxPrevious,
                                               ZT_BulletCam2_Guaranteed_Section const* pxNext, bool)
{
    m_pxCamera = pxCamera;
    m_uBlueprintHash = rxBP.GetHashID();
    m_pxPrevious = pxPrevious;
    m_pxNext = pxNext;
    ReadBlueprint(rxBP);
    if (m_bPOITracking)
        InitialisePointOfInterestTracking();
    return true;
}

void ZT_BulletCam2_Stretch_Section::InitialiseFSFX(unsigned int uHash, float fValue, float fFadeOut, float fFadeIn)
{
    m_uFSFX = uHash;
    m_fFSFXValue = fValue;
    m_fFSFXFadeOut = fFadeOut;
    m_fFSFXFadeIn = fFadeIn;
}

// Fades the effect to 0 over the stored fade-out time, or over 0 when immediate. A hash of 0 means
// no effect was set and nothing is sent. The hash is kept, so a further call sends the request
// again.
void ZT_BulletCam2_Stretch_Section::StopFSFX(bool bImmediate)
{
    if (m_uFSFX)
        ZT_Core::SetFSFXValue(m_uFSFX, 0.0f, bImmediate ? 0.0f : m_fFSFXFadeOut);
}

// Runs in a straight line from where the previous section ends to where the next one starts. With
// a start of 12, a next impact at 100 with start offset -8, and a duration of 2, time 0.5 gives 12
// + 80 * 0.5 / 2 = 32. Time is not clamped, so 3 gives 132, beyond the next section's start.
float ZT_BulletCam2_Stretch_Section::GetDistanceFromTime(float fTime) const
{
    float const fStart = m_pxPrevious ? m_pxPrevious->GetImpactDistance() + m_pxPrevious->GetEndOffset() : 0.0f;
    // Guards the division and the missing neighbour; in both cases the bullet stays at the start
    // distance.
    if (m_fDuration > ZT_BulletCam2_Stretch_Section_Local::kfTiny && m_pxNext)
        return fStart + (m_pxNext->GetImpactDistance() + m_pxNext->GetStartOffset() - fStart) * fTime / m_fDuration;
    return fStart;
}

float ZT_BulletCam2_Stretch_Section::GetFieldOfView(float fTime) const
{
    using namespace ZT_BulletCam2_Stretch_Section_Local;
    // Without a duration the view stays at its initial value.
    float fFOV = m_fFOVInitial;
    if (m_fDuration > kfTiny)
        fFOV += (m_fFOVFinal - m_fFOVInitial) * fTime / m_fDuration;
    // Pulls the timed view towards the target by the tracking weight, and weight 1 lands on the
    // target. Halfway from 60 to 40 degrees is 50; a target of 20 at weight 0.5 makes it 35. The
    // sums and the result are in radians.
    if (m_bPOITracking && m_fTrackingWeight > 0.0f)
        fFOV += (m_fTargetFOV * kfDegreesToRadians - fFOV) * m_fTrackingWeight;
    return fFOV;
}

// Blends from the section's own scale to the target: 1 towards 0.2 at weight 0.5 gives 0.6.
float ZT_BulletCam2_Stretch_Section::GetGameTimeScale() const
{
    if (m_bPOITracking && m_fTrackingWeight > 0.0f)
        return m_fTimeScale + (m_fTargetTimeScale - m_fTimeScale) * m_fTrackingWeight;
    return m_fTimeScale;
}

// The strict comparisons let the larger weight win, so at most one factor is applied and the two
// slowdowns do not multiply. A target of 0.2 at weight 0.5 scales the step by 1 - 0.8 * 0.5 = 0.6.
void ZT_BulletCam2_Stretch_Section::ScaleTimeIncrement(float& rfStep) const
{
    if (m_bPOITracking && m_fTrackingWeight > 0.0f && m_fTrackingWeight > m_fRicochetWeight)
        rfStep *= 1.0f + (m_fTargetTimeScale - 1.0f) * m_fTrackingWeight;
    if (m_fRicochetWeight > 0.0f && m_fRicochetWeight > m_fTrackingWeight)
        rfStep *= 1.0f + (m_fRicochetTargetTimeScale - 1.0f) * m_fRicochetWeight;
}

// Takes the point nearest to the bullet's distance and shapes a weight that rises, holds and falls
// around it. For a point at 100 with StartOffset 20, StartSmoothOffset 10, EndPreOffset 5 and
// EndOffset 10, it rises from 80 to 90, holds until 95 and is gone at 105. At 82.5 the ramp is
// 0.25, which a weight scale of 1 smooths to 0.156.
void ZT_BulletCam2_Stretch_Section::UpdatePointOfInterestTracking(float fTime)
{
    using namespace ZT_BulletCam2_Stretch_Section_Local;
    if (m_uNumPOIs == 0)
        return;
    float const fD = GetDistanceFromTime(fTime);
    unsigned int uBest = 0;
    // Strictly nearer wins, so on a tie the point stored first is kept.
    for (unsigned int u = 1; u < m_uNumPOIs; ++u)
        if (std::fabs(m_axPOIs[u].m_fDistance - fD) < std::fabs(m_axPOIs[uBest].m_fDistance - fD))
            uBest = u;
    ZT_BulletCam2_StretchPOI_Info const& rxPOI = m_axPOIs[uBest];
    m_xPOIPosition = rxPOI.m_xPosition;
    float const fS = rxPOI.m_fDistance - m_fStartOffset;
    float const fE = rxPOI.m_fDistance - m_fEndPreOffset;
    float fL = 0.0f;
    // This test must come first. It leaves the rising and falling branches reachable only when
    // their smoothing lengths are above 0, so neither division below can be by zero.
    if (fD <= fS || fD >= fE + m_fEndOffset)
        fL = 0.0f;
    else if (fD < fS + m_fStartSmoothOffset)
        fL = (fD - fS) / m_fStartSmoothOffset;
    else if (fD <= fE)
        fL = 1.0f;
    else
        fL = 1.0f - (fD - fE) / m_fEndOffset;
    // Scaling before the clamp lets a scale above 1 reach full weight early: at 2, a ramp of 0.5
    // already gives 1.
    m_fTrackingWeight = SmoothStep(Clamp01(m_fWeightScale * fL));
}

// Needs the neighbours, the duration and the range settings in place. It treats the flight between
// the two ends as a straight line, and leaves the list empty when there is no camera or either end
// has no trajectory point.
void ZT_BulletCam2_Stretch_Section::InitialisePointOfInterestTracking()
{
    using namespace ZT_BulletCam2_Stretch_Section_Local;
    m_uNumPOIs = 0;
    if (!m_pxCamera)
        return;
    Tolva_Vector_3 xA, xB;
    float const fStart = GetDistanceFromTime(0.0f);
    if (!m_pxCamera->GetTrajectoryPoint(fStart, xA, nullptr) ||
        !m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(m_fDuration), xB, nullptr))
        return;

    // Actors the shot itself hits fatally, and the firer, are no points of interest.
    unsigned int auIgnored[kuMaxIgnoredGuids];
    unsigned int uNumIgnored = 0;
    for (unsigned int u = 0; u < m_pxCamera->GetPathNodeCount() && uNumIgnored < kuMaxIgnoredGuids; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = *m_pxCamera->GetPathNode(u);
        if ((rxNode.m_usType & 0x000C) && rxNode.m_uEntityGuid != 0 && (rxNode.m_ucExtendedFlags & 3u))
            auIgnored[uNumIgnored++] = rxNode.m_uEntityGuid;
    }
    if (uNumIgnored < kuMaxIgnoredGuids)
        auIgnored[uNumIgnored++] = m_pxCamera->GetFirerGuid();

    // The box around the segment, half range-max sideways and up, turned
    // to the line; its enclosing axis-aligned box is searched.
    Tolva_Vector_3 const xMid = (xA + xB) * 0.5f;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xB - xA);
    Tolva_Vector_3 const xHalf(m_fRangeMax * 0.5f, m_fRangeMax * 0.5f, Distance(xB, xA) * 0.5f);
    Tolva_Vector_3 xExtent;
    // Adds up how far each turned half-axis reaches along the world axes. Half sizes of 5, 5 and
    // 20 on a level line along world x give extents of 20 in x and 5 in y and z.
    for (int i = 0; i < 3; ++i)
    {
        Tolva_Vector_3 const xAxis = xOrientation.GetColumn(i);
        float const fH = i == 0 ? xHalf.x : (i == 1 ? xHalf.y : xHalf.z);
        xExtent.x += std::fabs(xAxis.x) * fH;
        xExtent.y += std::fabs(xAxis.y) * fH;
        xExtent.z += std::fabs(xAxis.z) * fH;
    }
    Tolva_Bounding_Box const xSearch(xMid - xExtent, xMid + xExtent);

    // One length serves as the clearance from both ends of the segment and as the least gap
    // between two points.
    float const fSeparation = m_fStartOffset + m_fEndOffset;
    float const fLength = Distance(xB, xA);
    Tolva_Vector_3 const xLine = xB - xA;
    // The box is a coarse filter that can take in actors far from the line, so the callback
    // measures each candidate again.
    ZT_ClientEntity_Actor::GetActorBVH().QueryBox(xSearch, [&](ZT_ClientEntity_Actor& rxCandidate) {
        unsigned int const uGuid = rxCandidate.GetGuid();
        // The guid must lead back to this same object, which drops an entry whose guid now finds
        // another actor or none.
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
        if (pxActor != &rxCandidate || rxCandidate.GetClassID() != ZT_ClientEntity_Actor::kusClassID ||
            rxCandidate.IsDestroyed() || !rxCandidate.GetAnimation() || !rxCandidate.IsEntityActive() ||
            rxCandidate.GetHealth() <= 0.0f)
            return;
        for (unsigned int u = 0; u < uNumIgnored; ++u)
            if (auIgnored[u] == uGuid)
                return;
        Tolva_Vector_3 xC;
        rxCandidate.GetChestPosition(xC);
        // Projects the chest onto the segment as a fraction of its length. From (0,0,0) to
        // (40,0,0), a chest at (10,0,6) gives 400 / 1600 = 0.25, so the nearest point is (10,0,0),
        // 6 away. A segment of no length gives 0 instead of dividing by zero.
        float fT = fLength > 0.0f ? (xC - xA).Dot(xLine) / (fLength * fLength) : 0.0f;
        fT = Clamp01(fT);
        Tolva_Vector_3 const xN = xA + xLine * fT;
        Tolva_Bounding_Box xBox;
        rxCandidate.GetRenderAABB(xBox);
        // The line must pass at a height within the actor's render box, so shots well over or
        // under the actor do not count.
        if (xN.y < xBox.minY || xN.y > xBox.maxY)
            return;
        float const fApart = Distance(xN, xC);
        if (fApart < m_fRangeMin || fApart > m_fRangeMax)
            return;
        // Listed before the spacing tests, so while there is room an actor reported a second time
        // stops at the loop above.
        if (uNumIgnored < kuMaxIgnoredGuids)
            auIgnored[uNumIgnored++] = uGuid;
        float const fAlong = Distance(xN, xA);
        // Turned into distance along the whole path, the same measure GetDistanceFromTime returns,
        // so the update can compare the two directly.
        float const fW = fStart + fAlong;
        // Sign of the horizontal cross product; height plays no part. For a line along +z it is
        // true when the actor has the larger x, the same convention as InitialiseCameraSidedness.
        bool const bSide = (xB.z - xA.z) * (xC.x - xA.x) - (xB.x - xA.x) * (xC.z - xA.z) > 0.0f;
        // With a separation of 10 on a segment of 40, points from 10 to 30 along it are kept.
        if (fAlong - fSeparation < 0.0f || fAlong + fSeparation > fLength)
            return;
        // The point found first keeps its place, so which of two close actors remains depends on
        // the order the query reports them.
        for (unsigned int u = 0; u < m_uNumPOIs; ++u)
            if (std::fabs(m_axPOIs[u].m_fDistance - fW) < fSeparation)
                return;
        if (m_uNumPOIs < kuMaxPointsOfInterest)
            m_axPOIs[m_uNumPOIs++] = ZT_BulletCam2_StretchPOI_Info{fW, xC, xN, bSide};
    });
}

// Adds the graph values, given in degrees, to the orientation's Euler angles and writes the matrix
// back. With no graph it returns before the conversion, leaving the matrix exactly as it was.
void ZT_BulletCam2_Stretch_Section::UpdateRotationOffsetAtTime(Tolva_Matrix_3x3& rxOrientation, float fTime) const
{
    using namespace ZT_BulletCam2_Stretch_Section_Local;
    if (!m_uRollGraph && !m_uPitchGraph && !m_uYawGraph)
        return;
    float const fProgress = m_fDuration > 0.0f ? fTime / m_fDuration : 0.0f;
    unsigned int const uType = ZT_BulletCam2_Neighbours::kuPhaseType;
    // Mirroring swaps left and right, so roll and yaw change sign while pitch, being up and down,
    // does not.
    float const fSign = m_bMirrored ? -1.0f : 1.0f;
    Tolva_Euler_3 xE(rxOrientation);
    if (m_uRollGraph)
        xE.z += fSign * Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uType, m_uRollGraph, fProgress) *
                kfDegreesToRadians;
    if (m_uPitchGraph)
        xE.x += Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uType, m_uPitchGraph, fProgress) *
                kfDegreesToRadians;
    if (m_uYawGraph)
        xE.y += fSign * Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(uType, m_uYawGraph, fProgress) *
                kfDegreesToRadians;
    Tolva_Quat(xE).ToMatrix(rxOrientation);
}

// Samples the camera just inside both ends and takes the side from the sign of a horizontal cross
// product: flying along +z with the camera 2 towards +x gives 2, the right side. It calls
// UpdatePositions, so the section must be initialised first.
void ZT_BulletCam2_Stretch_Section::InitialiseCameraSidedness()
{
    float afSide[2] = {};
    float const afTimes[2] = {0.01f, m_fDuration - 0.01f};
    for (int i = 0; i < 2; ++i)
    {
        Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        UpdatePositions(afTimes[i], xBullet, xDirection, xCamera, xOrientation, xLook);
        afSide[i] = xDirection.z * (xCamera.x - xBullet.x) - xDirection.x * (xCamera.z - xBullet.z);
    }
    m_bStartRightSided = afSide[0] > 0.0f;
    m_bEndRightSided = afSide[1] > 0.0f;
    // With the camera practically on the flight line at both ends the sign would be noise, so both
    // ends count as right-sided.
    if (std::fabs(afSide[0]) < 0.001f && std::fabs(afSide[1]) < 0.001f)
        m_bStartRightSided = m_bEndRightSided = true;
}

// Flips the stored sides together with the mirror flag, so they stay true without sampling again,
// and a second call restores the first state. The result is true even when CanMirror refuses, so
// it does not tell whether anything changed.
bool ZT_BulletCam2_Stretch_Section::ToggleMirrorSection(bool)
{
    if (CanMirror())
    {
        m_bStartRightSided = !m_bStartRightSided;
        m_bEndRightSided = !m_bEndRightSided;
        m_bMirrored = !m_bMirrored;
    }
    return true;
}
