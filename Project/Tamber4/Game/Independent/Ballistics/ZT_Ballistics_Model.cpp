/*
 * Walks a shot from its muzzle to its end and reports the path as a row of nodes to a handler.
 * InitShot stores the parameters, CorrectShotVectors may then move the origins, and ModelShot runs
 * the flight, so they must be called in that order. Each pass of ModelShot takes the next impact
 * from a ray, moves there, fills a node, then either bounces the bullet or tries to carry it out
 * through the far side. All steps share one working-values struct, and power, distance and
 * direction carry over in it from node to node. HandleNode decides after each node whether the
 * path is finished.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_Ballistics_Model_Local
{
namespace
{
// Fallback surface types for entity hits whose material is unknown: attachments count as metal,
// anything else as body.
constexpr unsigned int kuMetalHash = Tolva_GetHashID("metal");
constexpr unsigned int kuBodyHash = Tolva_GetHashID("body");
constexpr float kfPi = 3.14159265358979f;
// A range walked in equal segments lands a rounding short of its end: the
// path ends within this part of the range of it.
constexpr float kfRangeSlack = 1e-5f;

// Totals over all models in the process, hence atomic. They are plain statistics: no other data is
// published through them, so relaxed increments are enough.
std::atomic<unsigned int> s_uShotsModelled{0};
std::atomic<unsigned int> s_uNodesProduced{0};

// One NaN or infinite component would spread through every later position and direction, so both
// InitShot and CorrectShotVectors test their input with this.
bool IsFinite(Tolva_Vector_3 const& rxValue)
{
    return std::isfinite(rxValue.x) && std::isfinite(rxValue.y) && std::isfinite(rxValue.z);
}

// Ricochet decisions and scatter draw from the same shared generator, so adding or removing a draw
// shifts the results of those that follow.
float Random() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

// The surface type of a material (the material system's default when it
// has none); bKnown false when the material itself is unknown.
unsigned int SurfaceTypeOfMaterial(unsigned int uMaterial, bool& rbKnown)
{
    // A material hash of 0 means no material and skips the lookup, so it is reported as unknown
    // just like a hash that isn't found.
    Tolva_MaterialResponse const* pxMaterial = uMaterial ? Tolva_MaterialResponse_System::GetMaterial(uMaterial) : nullptr;
    rbKnown = pxMaterial != nullptr;
    return pxMaterial ? Tolva_MaterialResponse_System::GetSurfaceTypeHash(pxMaterial) : 0u;
}

// Keeps an unknown material apart from a known one: the former takes the default record and never
// looks up the placeholder surface hash 0.
ZT_Ballistics_SurfaceResistance const& ResistanceOfMaterial(unsigned int uMaterial)
{
    bool bKnown = false;
    unsigned int const uSurface = SurfaceTypeOfMaterial(uMaterial, bKnown);
    return bKnown ? ZT_Ballistics_SurfaceResistance::GetResistance(uSurface)
                  : ZT_Ballistics_SurfaceResistance::GetDefaultResistance();
}

// Null for stage 0 and for a stage whose pair is absent, so callers must check the result. The
// pair is tested as a whole: an entry without its exit isn't handed out.
ZT_Ballistics_SurfaceIntersection const* StageEntry(ZT_Ballistics_DetailedLOSTest const& rxTest, unsigned int uStage)
{
    auto const& v = rxTest.GetValues();
    switch (uStage)
    {
    case 1: return v.HasInitialPair() ? v.m_pxInitialAttachmentEntry : nullptr;
    case 2: return v.HasBodyPair() ? v.m_pxBodyEntry : nullptr;
    case 3: return v.HasFinalPair() ? v.m_pxFinalAttachmentEntry : nullptr;
    default: return nullptr;
    }
}

ZT_Ballistics_SurfaceIntersection const* StageExit(ZT_Ballistics_DetailedLOSTest const& rxTest, unsigned int uStage)
{
    auto const& v = rxTest.GetValues();
    switch (uStage)
    {
    case 1: return v.HasInitialPair() ? v.m_pxInitialAttachmentExit : nullptr;
    case 2: return v.HasBodyPair() ? v.m_pxBodyExit : nullptr;
    case 3: return v.HasFinalPair() ? v.m_pxFinalAttachmentExit : nullptr;
    default: return nullptr;
    }
}
} // namespace
} // namespace ZT_Ballistics_Model_Local

// State of one ModelShot call. It lives on that call's stack and is passed by reference through
// all steps. pxResistance may point at xCombined in the same struct, so a copy taken mid-flight
// would still refer to the original.
struct ZT_Ballistics_Model::ZT_ModelWorkingValues
{
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xDirection;
    float fSpeed = 0.0f;
    // Length of the current ray. FindImpact shortens it near the end of the range, and
    // MoveToImpact divides by it.
    float fSegmentLength = 0.0f;
    // Recomputed at each node from the initial power, the power curve and fPrimarySum, not counted
    // down from its last value.
    float fPower = 0.0f;
    Tolva_Vector_3 xStartVelocity;
    Tolva_Vector_3 xEndVelocity;
    // Where the current ray starts. It stays put while the later pairs of a detailed ray are used,
    // because their distances are measured from here.
    Tolva_Vector_3 xSegmentStart;
    Tolva_Vector_3 xAverageDirection;
    unsigned int uStage = 0; // 0 ray result, 1 initial attachment, 2 body, 3 final attachment
    // Set once the first ray has been cast; RicochetTest refuses to decide before that.
    bool bImpactFound = false;
    ZT_Ballistics_DetailedLOSTest xTest;
    // Record of the surface being dealt with: set for the impact, and replaced by GenerateExit if
    // an exit follows.
    ZT_Ballistics_SurfaceResistance const* pxResistance = nullptr;
    // Surface data of a probed exit. ProbeExit writes it and FillExitNode reads the material of an
    // environment exit from it.
    Tolva_LOS_OutputData xExitOutput;
    float fTime = 0.0f;
    float fDistance = 0.0f;
    // Distance and time at the start of the current ray: the later pairs
    // of one detailed ray are measured from its start like the first.
    float fSegmentStartDistance = 0.0f;
    float fSegmentStartTime = 0.0f;
    // Cost of the current node alone, cleared before each impact and each exit. DeflectAndReduce
    // moves it into the sums below, which last for the whole flight.
    float fPrimaryReduction = 0.0f;
    float fSecondaryReduction = 0.0f;
    float fPrimarySum = 0.0f;
    float fSecondarySum = 0.0f;
    bool bDone = false;
    bool bRicocheted = false;
    bool bExitGenerated = false;
    bool bFlightOver = false; // the power is spent
    ZT_Ballistics_SurfaceResistance xCombined;
    ZT_ClientEntity_PhysicalObject* pxHitObject = nullptr;
};

ZT_Ballistics_Model::ZT_Ballistics_Model() = default;

unsigned int ZT_Ballistics_Model::GetShotsModelled() { return ZT_Ballistics_Model_Local::s_uShotsModelled.load(); }
unsigned int ZT_Ballistics_Model::GetNodesProduced() { return ZT_Ballistics_Model_Local::s_uNodesProduced.load(); }

// Checks the vectors for finite values but takes the scalars as they come; ModelShot deals with a
// range or speed that isn't above zero. The handler and the power curve are kept as plain
// pointers, so both must outlive the ModelShot call that uses them.
bool ZT_Ballistics_Model::InitShot(ZT_Ballistics_NodeHandler* pxHandler, unsigned int uFirerGuid,
                                   Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxShotOrigin,
                                   Tolva_Vector_3 const& rxPathOrigin, bool bFullSimulation, bool bSegmented,
                                   bool bWind, bool bRicochets, bool bDetailed, float fMuzzleSpeed, float fRange,
                                   float fInitialPower, Tolva_Graph<float> const* pxPowerCurve, float fGravity,
                                   float fWindFactor, float fRicochetMinimumDistance, unsigned char ucNodeLimit)
{
    using namespace ZT_Ballistics_Model_Local;
    m_ucCurrentNode = 0;
    if (!IsFinite(rxDirection) || !IsFinite(rxShotOrigin) || !IsFinite(rxPathOrigin))
    {
        Tolva_CommandConsole::Printf("Shot model: a shot with a non-finite direction or origin is refused\n");
        m_pxNodeHandler = nullptr;
        // Makes ModelShot and CorrectShotVectors do nothing until a later InitShot succeeds. The
        // other fields keep the values of the previous shot.
        m_bRefused = true;
        return false;
    }
    m_bRefused = false;
    m_pxNodeHandler = pxHandler;
    m_uFirerGuid = uFirerGuid;
    m_xDirection = rxDirection;
    m_xShotOrigin = rxShotOrigin;
    m_xPathOrigin = rxPathOrigin;
    m_ucSwitches = static_cast<unsigned char>((bFullSimulation ? SWITCH_FULL_SIMULATION : 0) |
                                              (bSegmented ? SWITCH_SEGMENTED : 0) | (bWind ? SWITCH_WIND : 0) |
                                              (bRicochets ? SWITCH_RICOCHETS : 0) | (bDetailed ? SWITCH_DETAILED : 0));
    m_fMuzzleSpeed = fMuzzleSpeed;
    m_fRange = fRange;
    m_fInitialPower = fInitialPower;
    m_pxPowerCurve = pxPowerCurve;
    m_fGravity = fGravity;
    m_fWindFactor = fWindFactor;
    m_fRicochetMinimumDistance = fRicochetMinimumDistance;
    // A limit of 0 would divide the range by 0.
    m_ucNodeLimit = static_cast<unsigned char>(std::clamp<unsigned int>(ucNodeLimit, 1u, kuMaxNodes));
    return true;
}

// Runs the whole flight in one call. Node 0 is the muzzle; each further pass adds an impact,
// ricochet or end node and, where the bullet gets through, an exit node straight after the impact.
void ZT_Ballistics_Model::ModelShot()
{
    using namespace ZT_Ballistics_Model_Local;
    m_ucCurrentNode = 0;
    if (m_bRefused)
        return;
    ZT_ModelWorkingValues xWork;
    // A range of 300 with a limit of 10 gives segments of 30. Unsegmented shots use one ray over
    // the full range.
    xWork.fSegmentLength = Has(SWITCH_SEGMENTED) ? m_fRange / float(m_ucNodeLimit) : m_fRange;
    xWork.xPosition = m_xShotOrigin;
    xWork.xDirection = m_xDirection;
    xWork.fSpeed = m_fMuzzleSpeed;
    xWork.fPower = m_fInitialPower;
    xWork.xTest = ZT_Ballistics_DetailedLOSTest(Has(SWITCH_DETAILED), true, m_xShotOrigin, m_fMuzzleSpeed);
    xWork.xTest.Reset(xWork.fSegmentLength);

    // Written before the handler check, so the muzzle node is filled in even when there is nobody
    // to report it to.
    ZT_Ballistics_PathNode& rxMuzzle = m_axNodes[0];
    rxMuzzle = ZT_Ballistics_PathNode();
    rxMuzzle.m_usType = ZT_PATHNODE_MUZZLE;
    rxMuzzle.m_xPosition = m_xShotOrigin;
    rxMuzzle.m_xDirection = m_xDirection;
    rxMuzzle.m_fPower = m_fInitialPower;
    rxMuzzle.m_ucMarks = ZT_Ballistics_PathNode::kucMarkMuzzle;
    if (!m_pxNodeHandler)
        return;
    s_uShotsModelled.fetch_add(1, std::memory_order_relaxed);
    // Without a range or a speed there is no flight to cut into segments
    // (the lookups would be 0 / 0 and the times infinite): the muzzle is
    // the whole path.
    bool const bNoFlight = !(m_fRange > 0.0f) || !(m_fMuzzleSpeed > 0.0f);
    // Makes HandleNode report the muzzle as the last node when there is no flight. The tests above
    // are written as negated comparisons, so a NaN range or speed lands here too.
    xWork.bFlightOver = bNoFlight;
    m_pxNodeHandler->StartHandling();
    HandleNode(xWork, rxMuzzle);
    // The result of HandleNode for the muzzle isn't looked at here: a shot without full simulation
    // is flagged done at once but still gets its one pass.
    while (!bNoFlight && m_ucCurrentNode < m_ucNodeLimit)
    {
        // These belong to one pass. A ricochet flag left over from the last pass would keep
        // HandleNode from ending the path at a plain impact.
        xWork.fPrimaryReduction = 0.0f;
        xWork.fSecondaryReduction = 0.0f;
        xWork.bRicocheted = false;
        xWork.bExitGenerated = false;
        FindImpact(xWork);
        MoveToImpact(xWork);
        ZT_Ballistics_PathNode& rxNode = m_axNodes[m_ucCurrentNode];
        FillImpactNode(xWork, rxNode);
        if (RicochetTest(xWork, rxNode))
        {
            // Must come before DeflectAndReduce, which reads the ricochet type and the power cost
            // that this sets.
            Ricochet(xWork, rxNode);
            DeflectAndReduce(xWork, rxNode);
            HandleNode(xWork, rxNode);
        }
        else
        {
            // A segment that met nothing records its average direction, but
            // the flight goes on along the velocity at its end: carrying the
            // average on would bend the path by half the gravity and wind.
            Tolva_Vector_3 const xArrival = xWork.xDirection;
            DeflectAndReduce(xWork, rxNode);
            Tolva_Vector_3 const xBend = xWork.xEndVelocity - xWork.xStartVelocity;
            bool const bBent = xBend.x != 0.0f || xBend.y != 0.0f || xBend.z != 0.0f;
            if (rxNode.m_usType == ZT_PATHNODE_END && xWork.uStage == 0 && bBent)
                xWork.xDirection = xArrival;
            // At this point an impact counts as the end of the path, since no exit exists yet. If
            // GenerateExit succeeds below, the HandleNode call for the exit works the done flag
            // out again and the loop can go on.
            HandleNode(xWork, rxNode);
            // The index has just moved on and may equal kuMaxNodes, so it must be checked before
            // the reference to the exit slot is formed.
            if (m_ucCurrentNode < kuMaxNodes && !(rxNode.m_usType & ZT_PATHNODE_END) && !xWork.bFlightOver)
            {
                ZT_Ballistics_PathNode& rxExit = m_axNodes[m_ucCurrentNode];
                // The impact's costs are already in the sums; without this reset they could be
                // charged again at the exit.
                xWork.fPrimaryReduction = 0.0f;
                xWork.fSecondaryReduction = 0.0f;
                if (GenerateExit(xWork, rxNode, rxExit))
                {
                    xWork.bExitGenerated = true;
                    DeflectAndReduce(xWork, rxExit);
                    HandleNode(xWork, rxExit);
                }
            }
        }
        if (xWork.bDone)
            break;
    }
    m_pxNodeHandler->EndHandling();
}

// Either steps to the next pair of the ray already cast or casts a new one. When it steps on, the
// segment start, velocities and length are left alone, because MoveToImpact still needs the values
// of that ray.
void ZT_Ballistics_Model::FindImpact(ZT_ModelWorkingValues& rxWork)
{
    using namespace ZT_Ballistics_Model_Local;
    // The pairs of one detailed ray are used one after the other first.
    auto const& rxValues = rxWork.xTest.GetValues();
    if (rxWork.uStage == 1 && (rxValues.HasBodyPair() || rxValues.HasFinalPair()))
    {
        rxWork.uStage = rxValues.HasBodyPair() ? 2u : 3u;
        return;
    }
    if (rxWork.uStage == 2 && rxValues.HasFinalPair())
    {
        rxWork.uStage = 3;
        return;
    }
    // The last segment is cut to what is left of the range: with a range of 100, segments of 30
    // and 90 covered, min(30, 10) gives a ray of 10.
    if (Has(SWITCH_FULL_SIMULATION))
        rxWork.fSegmentLength = std::min(rxWork.fSegmentLength, m_fRange - rxWork.fDistance);
    else
        rxWork.fSegmentLength = m_fRange;
    rxWork.xStartVelocity = rxWork.xDirection * rxWork.fSpeed;
    rxWork.xEndVelocity = rxWork.xStartVelocity;
    rxWork.xSegmentStart = rxWork.xPosition;
    rxWork.fSegmentStartDistance = rxWork.fDistance;
    rxWork.fSegmentStartTime = rxWork.fTime;
    if (rxWork.fSpeed > 0.0f)
    {
        // Wind and gravity change the velocity by acceleration times this. A speed of 800 over a
        // segment of 80 gives 0.1, so a gravity of -10 adds -1 along the up vector.
        float const fSegmentTime = rxWork.fSegmentLength / rxWork.fSpeed;
        if (Has(SWITCH_WIND) && ZT_Settings::IsWindEnabled())
        {
            Tolva_Vector_3 const xWind = ZT_Ballistics_Neighbours::Get().GetWindVelocity(rxWork.xPosition);
            // Horizontal vector square to the flight. Wind pushes the bullet sideways along it and
            // its head or tail part is dropped: flying along (0, 0, 1) the side is (1, 0, 0), and
            // a wind of (3, 0, 5) counts as 3.
            Tolva_Vector_3 xSide(rxWork.xDirection.z, 0.0f, -rxWork.xDirection.x);
            xSide.Normalise();
            rxWork.xEndVelocity += xSide * (xSide.Dot(xWind) * m_fWindFactor * 10.0f * fSegmentTime);
        }
        if (Has(SWITCH_SEGMENTED) && ZT_Settings::s_xGame.m_bBulletDrop &&
            ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY))
            // The gravity is an acceleration along the world's up (negative
            // pulls down); the world's y axis points down.
            rxWork.xEndVelocity += Tolva_Maths::UpVector3 * (m_fGravity * fSegmentTime);
        // Under constant acceleration the straight line from start to end of a segment runs along
        // the mean of the two velocities, so one straight ray ends on the curved path.
        rxWork.xAverageDirection = ((rxWork.xStartVelocity + rxWork.xEndVelocity) * 0.5f).GetNormalised();
    }
    else
        rxWork.xAverageDirection = rxWork.xDirection.GetNormalised();

    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxWork.xSegmentStart, rxWork.xAverageDirection, m_uFirerGuid, rxWork.fSegmentLength);
    xRay.uFlags |= Tolva_LOS_InputData::kuFlagBallistic;
    // Detailed pairs are asked for when both switches are set. Without the pairs, the later steps
    // work from the plain ray result of stage 0.
    if (Has(SWITCH_FULL_SIMULATION) && Has(SWITCH_DETAILED))
        xRay.uFlags |= Tolva_LOS_InputData::kuFlagDetailed | Tolva_LOS_InputData::kuFlagMotionCompensation;
    // Clears the pairs of the previous ray. rxValues was bound at the top and is read again after
    // the test, so it has to refer to the test's live values and not to a copy.
    rxWork.xTest.ResetValues();
    Tolva_LOS::TestAgainstEverything(&xRay, &rxWork.xTest);
    // Picks the first pair along the ray: initial attachment, then body, then final attachment.
    // FindImpact takes any later ones on the following passes without a new ray.
    if (!rxValues.m_bHit)
        rxWork.uStage = 0;
    else if (rxValues.HasInitialPair())
        rxWork.uStage = 1;
    else if (rxValues.HasBodyPair())
        rxWork.uStage = 2;
    else if (rxValues.HasFinalPair())
        rxWork.uStage = 3;
    rxWork.bImpactFound = true;
}

// Places the bullet at the hit on the straight ray, but takes speed and direction from the curved
// flight by blending the start and end velocity. With a segment of 30 and a hit at 12, f is 0.4:
// 60 percent start velocity, 40 percent end velocity.
void ZT_Ballistics_Model::MoveToImpact(ZT_ModelWorkingValues& rxWork)
{
    using namespace ZT_Ballistics_Model_Local;
    float fHit = 0.0f;
    if (rxWork.uStage == 0)
        fHit = rxWork.xTest.fHitDistance;
    else if (ZT_Ballistics_SurfaceIntersection const* pxEntry = StageEntry(rxWork.xTest, rxWork.uStage))
        fHit = pxEntry->m_fDistance;
    // A segment of zero length counts as its own start instead of dividing by 0.
    float const f = rxWork.fSegmentLength > 0.0f ? fHit / rxWork.fSegmentLength : 0.0f;
    Tolva_Vector_3 const xVelocity = rxWork.xStartVelocity * (1.0f - f) + rxWork.xEndVelocity * f;
    float const fSpeed = xVelocity.Magnitude();
    // At zero speed there is no direction to derive and no time to compute, so the old values
    // stay. Position and distance are still updated below.
    if (fSpeed > 0.0f)
    {
        rxWork.fSpeed = fSpeed;
        rxWork.xDirection = xVelocity * (1.0f / fSpeed);
        rxWork.fTime = rxWork.fSegmentStartTime + fHit / fSpeed;
    }
    rxWork.xPosition = rxWork.xSegmentStart + rxWork.xAverageDirection * fHit;
    // d is measured from the ray's start, also for a second or third pair
    // of the same ray: adding it to the distance so far would count the
    // stretch up to the earlier pair twice.
    rxWork.fDistance = rxWork.fSegmentStartDistance + fHit;
}

// Turns the ray result or the current pair into a node and sets the resistance record and hit
// object that the next steps use. The order of the tests matters: environment wins over
// attachment, and attachment over entity.
void ZT_Ballistics_Model::FillImpactNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode)
{
    using namespace ZT_Ballistics_Model_Local;
    rxNode = ZT_Ballistics_PathNode();
    rxNode.m_xPosition = rxWork.xPosition;
    rxNode.m_ucIndex = m_ucCurrentNode;
    rxNode.m_ucLookAheadIndex = m_ucCurrentNode;
    rxNode.m_fDistance = rxWork.fDistance;
    // Flight time is reported under full simulation; otherwise the node says 0.
    rxNode.m_fTime = Has(SWITCH_FULL_SIMULATION) ? rxWork.fTime : 0.0f;
    rxWork.pxHitObject = nullptr;
    ZT_Ballistics_DetailedLOSTest const& rxTest = rxWork.xTest;
    if (rxWork.uStage == 0)
    {
        rxNode.m_xNormal = rxTest.normal;
        rxNode.m_usSurfaceFlags = rxTest.uSurfaceFlags;
        rxNode.m_uMaterialHash = rxTest.uSurfaceID;
        rxWork.pxResistance = &ResistanceOfMaterial(rxTest.uSurfaceID);
        bool bEntity = false;
        // A hit with neither environment, attachment nor entity is a segment that met nothing: it
        // becomes an end node with its material cleared.
        if (rxTest.ucEnvironmentHit)
            rxNode.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT;
        else if (rxTest.aiPartIndex[1] >= 0)
        {
            rxNode.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT;
            rxNode.m_iAttachmentIndex = rxTest.aiPartIndex[1];
            bEntity = true;
        }
        else if (rxTest.uHitGuid != 0)
        {
            rxNode.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY;
            bEntity = true;
        }
        else
        {
            rxNode.m_usType = ZT_PATHNODE_END;
            rxNode.m_uMaterialHash = 0;
        }
        if (bEntity)
        {
            rxNode.m_iBoneIndex = rxTest.aiPartIndex[0];
            rxNode.m_uEntityGuid = rxTest.uHitGuid;
            bool bKnown = false;
            unsigned int const uSurface = SurfaceTypeOfMaterial(rxTest.uSurfaceID, bKnown);
            // Relies on the attachment index having been set in the branches above.
            rxNode.m_uSurfaceTypeHash = bKnown ? uSurface : (rxNode.m_iAttachmentIndex >= 0 ? kuMetalHash : kuBodyHash);
            rxWork.pxHitObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid);
        }
    }
    else
    {
        ZT_Ballistics_SurfaceIntersection const* pxEntry = StageEntry(rxTest, rxWork.uStage);
        // A stage without its pair gives an end node. The default record keeps pxResistance
        // non-null.
        if (!pxEntry)
        {
            rxNode.m_usType = ZT_PATHNODE_END;
            rxWork.pxResistance = &ZT_Ballistics_SurfaceResistance::GetDefaultResistance();
        }
        else
        {
            rxNode.m_xNormal = pxEntry->m_xNormal;
            rxNode.m_usSurfaceFlags = pxEntry->m_usSurfaceFlags;
            rxWork.pxResistance = &ZT_Ballistics_SurfaceResistance::GetResistance(pxEntry->m_uSurfaceTypeHash);
            if (pxEntry->m_bAttachment)
            {
                rxNode.m_usType = static_cast<unsigned short>(ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT |
                                                              (rxWork.uStage == 3 ? ZT_PATHNODE_FINAL_ATTACHMENT : 0));
                // Some records name the attachment by its bone index alone. The node's own bone
                // index is then set to -1, so that the number isn't taken for a body part.
                rxNode.m_iAttachmentIndex = pxEntry->m_iAttachmentIndex >= 0 ? pxEntry->m_iAttachmentIndex : pxEntry->m_iBoneIndex;
                rxNode.m_iBoneIndex = -1;
            }
            else if (rxTest.uHitGuid == 0)
                rxNode.m_usType = ZT_PATHNODE_END;
            else
            {
                rxNode.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY;
                rxNode.m_iBoneIndex = pxEntry->m_iBoneIndex;
            }
            if (rxNode.m_usType != ZT_PATHNODE_END)
            {
                rxNode.m_uSurfaceTypeHash = pxEntry->m_uSurfaceTypeHash;
                rxNode.m_uEntityGuid = rxTest.uHitGuid;
                // All pairs of one ray share the material and entity of the ray result; the
                // surface type comes from the pair itself.
                rxNode.m_uMaterialHash = rxTest.uSurfaceID;
                rxWork.pxHitObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid);
            }
        }
    }
    // The line of the ray, not the slightly different arrival direction that MoveToImpact left in
    // the working values. RicochetTest measures its angle against this one.
    rxNode.m_xDirection = rxWork.xAverageDirection;
}

// Decides by power or by angle, depending on the record. Each way has a certain zone at both ends
// and a random draw in between. The early returns at both limits also mean that equal limits never
// reach the division.
bool ZT_Ballistics_Model::RicochetTest(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxNode)
{
    using namespace ZT_Ballistics_Model_Local;
    if (!rxWork.bImpactFound || !Has(SWITCH_FULL_SIMULATION) || !Has(SWITCH_RICOCHETS) || !rxWork.pxResistance ||
        !(rxNode.m_usType & ZT_PATHNODE_IMPACT))
        return false;
    ZT_Ballistics_SurfaceResistance const& rxRecord = *rxWork.pxResistance;
    if (rxRecord.IsPowerBasedRicochet())
    {
        // The minimum distance applies to power-based ricochets; the angle test below doesn't use
        // it.
        if (!(rxNode.m_fDistance > m_fRicochetMinimumDistance))
            return false;
        float const p = rxWork.fPower;
        // The two limits swap roles between the modes: here B is the lower and A the upper, while
        // for angles A is the minimum and B the maximum.
        float const fLower = rxRecord.GetRicochetLimitB();
        float const fUpper = rxRecord.GetRicochetLimitA();
        if (p <= fLower)
            return true;
        if (p >= fUpper)
            return false;
        // Weak bullets bounce more often: with limits 20 and 60, a power of 30 gives a chance of 1
        // - 10 / 40 = 0.75.
        return Random() < 1.0f - (p - fLower) / (fUpper - fLower);
    }
    float const fDot = rxNode.m_xDirection.Dot(rxNode.m_xNormal);
    // A face that points along the flight can't throw the bullet back.
    if (!(fDot < 0.0f))
        return false;
    // Angle in radians from a head-on hit: 0 is straight on, about 1.57 is grazing. Rounding can
    // push the dot product just past 1, where acos would give NaN, hence the clamp.
    float const a = std::acos(std::clamp(-fDot, -1.0f, 1.0f));
    float const fMinimum = rxRecord.GetRicochetLimitA();
    float const fMaximum = rxRecord.GetRicochetLimitB();
    if (a >= fMaximum)
        return true;
    if (a <= fMinimum)
        return false;
    // Shallow hits bounce more often: with limits 1.0 and 1.5, an angle of 1.2 gives a chance of
    // 0.4.
    return Random() < (a - fMinimum) / (fMaximum - fMinimum);
}

// Call it after RicochetTest has returned true, since it uses pxResistance without a check. d and
// n refer into the node, so everything derived from them is computed before the node is changed.
void ZT_Ballistics_Model::Ricochet(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode)
{
    Tolva_Vector_3 const& d = rxNode.m_xDirection;
    Tolva_Vector_3 const& n = rxNode.m_xNormal;
    float const fDot = d.Dot(n);
    Tolva_Vector_3 const xReflected = (d - n * (2.0f * fDot)).GetNormalised();
    rxWork.xDirection = xReflected;
    // The cost grows as the hit gets more direct: at a dot product of -0.5 half of the record's
    // reduction is charged, and a grazing hit costs almost nothing.
    rxWork.fPrimaryReduction = rxWork.pxResistance->GetRicochetStrengthReduction() * -fDot;
    if (rxNode.m_iAttachmentIndex >= 0)
        rxNode.m_usType = ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ATTACHMENT;
    else if (rxNode.m_uEntityGuid == kuNoGuid)
    {
        rxNode.m_usType = ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENVIRONMENT;
        // DeflectAndReduce takes the node's direction as its starting point, so the reflection has
        // to be stored here.
        rxNode.m_xDirection = xReflected;
    }
    else
        rxNode.m_usType = ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENTITY;
    rxWork.fSecondarySum += rxWork.pxResistance->GetRicochetDamageReduction();
    rxWork.bRicocheted = true;
}

// Scatters the direction, charges the costs of the node and works out the new power and speed.
// Call it once per node, after the node's type is final and before HandleNode, as it fills in the
// node's power and modifier.
void ZT_Ballistics_Model::DeflectAndReduce(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode)
{
    using namespace ZT_Ballistics_Model_Local;
    unsigned short const usType = rxNode.m_usType;
    // Exits from entities and attachments keep their direction; exits from the environment scatter
    // like impacts do.
    bool const bDeflects = (usType & (ZT_PATHNODE_IMPACT | ZT_PATHNODE_RICOCHET)) ||
                           ((usType & ZT_PATHNODE_EXIT) && (usType & ZT_PATHNODE_ENVIRONMENT));
    if (bDeflects && rxWork.pxResistance && rxWork.pxResistance->GetDeflectionStrength() > 0.0f)
    {
        // A uniform height and a uniform angle around the axis give points spread evenly over the
        // unit sphere, with no bunching at the poles.
        float const z = 2.0f * Random() - 1.0f;
        float const fAngle = 2.0f * kfPi * Random();
        float const s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Tolva_Vector_3 v(s * std::sin(fAngle), s * std::cos(fAngle), z);
        // Flips the random vector to the outer side of the surface for a ricochet, or to the
        // forward side otherwise.
        Tolva_Vector_3 const& rxReference = (usType & ZT_PATHNODE_RICOCHET) ? rxNode.m_xNormal : rxNode.m_xDirection;
        if (v.Dot(rxReference) < 0.0f)
            v = -v;
        // The world's y axis points down, so a negative y is upward scatter, which is cut to a
        // tenth.
        if (v.y < 0.0f)
            v.y *= 0.1f;
        // Weighted by the power before this node's cost is taken off, so strong bullets turn less:
        // power 100 against strength 10 bends the path by about 6 degrees at most.
        rxNode.m_xDirection = rxNode.m_xDirection * rxWork.fPower + v * rxWork.pxResistance->GetDeflectionStrength();
    }
    rxNode.m_xDirection.Normalise();
    rxWork.xDirection = rxNode.m_xDirection;

    rxWork.fPrimarySum -= rxWork.fPrimaryReduction;
    rxWork.fSecondarySum -= rxWork.fSecondaryReduction;
    float const fCurve = m_pxPowerCurve && m_fRange > 0.0f ? m_pxPowerCurve->GetValueAtTime(rxWork.fDistance / m_fRange) : 1.0f;
    // The curve gives the loss over distance and the sum the loss to objects: an initial power of
    // 100 at a curve value of 0.8 with 30 already lost leaves 50.
    rxWork.fPower = m_fInitialPower * fCurve + rxWork.fPrimarySum;
    // The floor keeps the speed positive when the cost is larger than the power left: power 20 and
    // cost 30 would give a factor of -0.5.
    if (rxWork.fPower > 0.0f)
        rxWork.fSpeed = std::max(rxWork.fSpeed * (rxWork.fPower - rxWork.fPrimaryReduction) / rxWork.fPower, kfMinimumSpeed);
    else
        rxWork.bFlightOver = true; // nothing left to divide the speed by: the flight ends here
    rxNode.m_fPower = rxWork.fPower;
    // The running total over the whole flight, not the share of this node.
    rxNode.m_fModifier = rxWork.fSecondarySum;
}

// Reports one node and moves on to the next slot. The node must be complete, because the handler
// receives it here, together with the done flag that ModelShot checks to leave its loop.
void ZT_Ballistics_Model::HandleNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode)
{
    using namespace ZT_Ballistics_Model_Local;
    unsigned int const uIndex = m_ucCurrentNode;
    // The path ends at the node limit, at the end of the range, with the power spent, or at an
    // impact that led to no ricochet or exit. With a range of 300 the slack lets it end from
    // 299.997.
    if (Has(SWITCH_FULL_SIMULATION))
        rxWork.bDone = uIndex + 1 >= m_ucNodeLimit || rxNode.m_fDistance >= m_fRange * (1.0f - kfRangeSlack) ||
                       !(rxWork.fPower > 0.0f) ||
                       ((rxNode.m_usType & ZT_PATHNODE_IMPACT) && !rxWork.bRicocheted && !rxWork.bExitGenerated);
    else
        rxWork.bDone = true;
    if (rxWork.bFlightOver)
        rxWork.bDone = true;
    auto const& rxValues = rxWork.xTest.GetValues();
    if ((rxNode.m_usType & ZT_PATHNODE_ATTACHMENT) && !(rxNode.m_usType & ZT_PATHNODE_RICOCHET) && rxValues.m_bHit)
    {
        // Points an attachment node at the last node expected from this object: one more for its
        // own exit, two more for the entry and exit of the body. An attachment hit at index 1
        // gives 1 + 1 + 2 = 4 and its exit at index 2 gives 2 + 2 = 4, both the body's exit. It is
        // a forecast, as the bullet may stop earlier.
        unsigned int uLookAhead = uIndex;
        if (rxNode.m_usType & ZT_PATHNODE_IMPACT)
            uLookAhead += 1;
        if (rxValues.HasBodyPair() && !(rxNode.m_usType & ZT_PATHNODE_FINAL_ATTACHMENT))
            uLookAhead += 2;
        uLookAhead = std::max(uLookAhead, uIndex);
        uLookAhead = std::min(uLookAhead, static_cast<unsigned int>(m_ucNodeLimit) - 1u);
        rxNode.m_ucLookAheadIndex = static_cast<unsigned char>(uLookAhead);
    }
    else
        rxNode.m_ucLookAheadIndex = rxNode.m_ucIndex;
    m_pxNodeHandler->HandleNode(rxNode, rxWork.bDone, uIndex, rxWork.xPosition, rxWork.xTest);
    s_uNodesProduced.fetch_add(1, std::memory_order_relaxed);
    // Stops at the limit, which lets ModelShot and GenerateExit detect a full path by comparing
    // the two.
    if (m_ucCurrentNode < m_ucNodeLimit)
        ++m_ucCurrentNode;
}

// Where a penetrating bullet leaves what it struck, and what resists it on
// the way through.
struct ZT_Ballistics_Model::ExitGeometry
{
    Tolva_Vector_3 xPoint;
    Tolva_Vector_3 xNormal;
    unsigned short usFlags = 0;
    // Multiplies the per-metre values of the record, so it adds to both power and damage loss.
    float fThickness = 0.0f;
    ZT_Ballistics_SurfaceIntersection const* pxIntersection = nullptr; // the staged exit, null when probed
    ZT_Ballistics_SurfaceResistance const* pxResistance = nullptr;
};

// Finds the far side for stage 0, where the ray gave no exit of its own, by sending a second ray
// on through the struck object. Returns false when the bullet stays inside. The geometry is
// complete only on true.
bool ZT_Ballistics_Model::ProbeExit(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact, ExitGeometry& rxOut)
{
    using namespace ZT_Ballistics_Model_Local;
    ZT_Ballistics_DetailedLOSTest const& rxTest = rxWork.xTest;
    ZT_Ballistics_SurfaceResistance const* pxRecord = rxWork.pxResistance;
    Tolva_LOS_OutputData& rxExitData = rxWork.xExitOutput;
    bool const bOnEntity = rxImpact.m_uEntityGuid != kuNoGuid;
    if (!pxRecord)
        return false;
    float const fStrength = pxRecord->GetMaterialStrength();
    // The impact's own data, facing out: what an entity exit reports.
    rxExitData = rxTest;
    rxExitData.normal = -rxTest.normal;
    // A thin surface has no inside: the bullet leaves where it entered, and the cost is the
    // material strength alone.
    if (rxImpact.m_usSurfaceFlags & Tolva_LOS_OutputData::kuSurfaceThin)
    {
        rxOut.xPoint = rxImpact.m_xPosition;
        rxOut.fThickness = 0.0f;
    }
    else
    {
        if (rxWork.fPower <= fStrength * 0.5f)
            return false;
        float fDepth = rxWork.fSegmentLength;
        // Limits the probe to the depth the power can pay for: power 100, strength 20 and 300 per
        // metre give (100 - 40) / 300 = 0.2. At a power of 40 or less nothing is left and the
        // bullet stops.
        if (pxRecord->GetStrengthPerMetre() > 0.0f)
            fDepth = std::min(fDepth, (rxWork.fPower - 2.0f * fStrength) / pxRecord->GetStrengthPerMetre());
        if (!(fDepth > 0.0f))
            return false;
        Tolva_LOS_InputData xProbe;
        // Starts a small step past the entry so that the ray doesn't meet the struck face again.
        // Distances it returns lack that step, which is why it is added back for the exit points
        // below.
        xProbe.Initialise(rxImpact.m_xPosition + rxWork.xDirection * kfExitStep, rxWork.xDirection, m_uFirerGuid, fDepth);
        xProbe.ucOptions |= Tolva_LOS_InputData::kucOptionBothFaces;
        xProbe.uFlags |= Tolva_LOS_InputData::kuFlagBallistic | Tolva_LOS_InputData::kuFlagBackFaceProbe;
        Tolva_LOS_OutputData xProbeHit;
        Tolva_LOS::TestAgainstEverything(&xProbe, &xProbeHit);
        // A distance below the length of the ray is what marks a hit.
        bool const bHitSomething = xProbeHit.fHitDistance < fDepth;
        if (bHitSomething && xProbeHit.uHitGuid != 0)
            return false; // another entity stops the bullet
        // Nothing behind the entity within reach: the full probe depth is taken as its thickness.
        if (!bHitSomething && bOnEntity)
        {
            rxOut.fThickness = fDepth;
            rxOut.xPoint = rxImpact.m_xPosition + rxWork.xDirection * fDepth;
        }
        else if (bHitSomething && xProbeHit.ucEnvironmentHit && bOnEntity)
        {
            rxOut.fThickness = xProbeHit.fHitDistance;
            rxOut.xPoint = rxImpact.m_xPosition + rxWork.xDirection * (kfExitStep + xProbeHit.fHitDistance);
            rxExitData.normal = xProbeHit.normal;
        }
        else if (bHitSomething && xProbeHit.ucEnvironmentHit && (rxImpact.m_usType & ZT_PATHNODE_ENVIRONMENT) &&
                 ((xProbeHit.uSurfaceFlags & Tolva_LOS_OutputData::kuSurfaceThin) || xProbeHit.normal.Dot(rxWork.xDirection) > 0.0f))
        {
            bool bKnown = false;
            unsigned int const uSurface = SurfaceTypeOfMaterial(xProbeHit.uSurfaceID, bKnown);
            if (!bKnown)
                return false;
            // Entry and exit face may differ in material, so both records are merged. The result
            // is kept in the working values because pxResistance goes on pointing at it after this
            // call.
            rxWork.xCombined.Combine(*pxRecord, ZT_Ballistics_SurfaceResistance::GetResistance(uSurface));
            pxRecord = &rxWork.xCombined;
            rxOut.fThickness = xProbeHit.fHitDistance;
            rxOut.xPoint = rxImpact.m_xPosition + rxWork.xDirection * (kfExitStep + xProbeHit.fHitDistance);
            rxExitData = xProbeHit;
        }
        else
            return false;
    }
    rxOut.xNormal = rxExitData.normal;
    rxOut.usFlags = rxExitData.uSurfaceFlags;
    rxOut.pxResistance = pxRecord;
    return true;
}

// Fills the node from the exit pair if there is one, otherwise from the impact it belongs to.
// Needs the distance in the working values to be still that of the impact.
void ZT_Ballistics_Model::FillExitNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact,
                                       ExitGeometry const& rxGeometry, ZT_Ballistics_PathNode& rxExit) const
{
    ZT_Ballistics_DetailedLOSTest const& rxTest = rxWork.xTest;
    ZT_Ballistics_SurfaceIntersection const* const pxExitRecord = rxGeometry.pxIntersection;
    rxExit = ZT_Ballistics_PathNode();
    rxExit.m_ucIndex = m_ucCurrentNode;
    rxExit.m_ucLookAheadIndex = m_ucCurrentNode;
    // The way through takes no time: the exit carries the same time as its impact.
    rxExit.m_fTime = rxWork.fTime;
    rxExit.m_xPosition = rxGeometry.xPoint;
    rxExit.m_xDirection = rxWork.xDirection;
    rxExit.m_fDistance = rxWork.fDistance + rxGeometry.fThickness;
    rxExit.m_xNormal = rxGeometry.xNormal;
    rxExit.m_usSurfaceFlags = rxGeometry.usFlags;
    if (pxExitRecord)
    {
        if (pxExitRecord->m_bAttachment)
        {
            rxExit.m_usType = static_cast<unsigned short>(ZT_PATHNODE_EXIT | ZT_PATHNODE_ATTACHMENT |
                                                          (rxWork.uStage == 3 ? ZT_PATHNODE_FINAL_ATTACHMENT : 0));
            rxExit.m_iAttachmentIndex = pxExitRecord->m_iAttachmentIndex >= 0 ? pxExitRecord->m_iAttachmentIndex : pxExitRecord->m_iBoneIndex;
            rxExit.m_iBoneIndex = -1;
        }
        else
        {
            rxExit.m_usType = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENTITY;
            rxExit.m_iBoneIndex = pxExitRecord->m_iBoneIndex;
        }
        rxExit.m_uSurfaceTypeHash = pxExitRecord->m_uSurfaceTypeHash;
        rxExit.m_uEntityGuid = rxTest.uHitGuid;
        rxExit.m_uMaterialHash = rxTest.uSurfaceID;
        rxWork.pxHitObject = ZT_ClientEntity_PhysicalObject::Find(rxExit.m_uEntityGuid);
    }
    else if (rxTest.aiPartIndex[1] >= 0)
    {
        rxExit.m_usType = ZT_PATHNODE_EXIT | ZT_PATHNODE_ATTACHMENT;
        rxExit.m_uEntityGuid = rxImpact.m_uEntityGuid;
        rxExit.m_iBoneIndex = rxImpact.m_iBoneIndex;
        rxExit.m_iAttachmentIndex = rxImpact.m_iAttachmentIndex;
    }
    else if (rxImpact.m_uEntityGuid != kuNoGuid)
    {
        rxExit.m_usType = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENTITY;
        rxExit.m_uEntityGuid = rxImpact.m_uEntityGuid;
        rxExit.m_iBoneIndex = rxImpact.m_iBoneIndex;
    }
    else
    {
        rxExit.m_usType = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENVIRONMENT;
        // ProbeExit has put the exit face's material here, which may differ from the material at
        // the entry.
        rxExit.m_uMaterialHash = rxWork.xExitOutput.uSurfaceID;
    }
}

// Gets the exit from the current pair or from ProbeExit, then checks whether the power covers the
// way through. On false the node slot, position and distance stay as they were, and the path ends
// at the impact.
bool ZT_Ballistics_Model::GenerateExit(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact,
                                       ZT_Ballistics_PathNode& rxExit)
{
    using namespace ZT_Ballistics_Model_Local;
    if (!Has(SWITCH_FULL_SIMULATION) || m_ucCurrentNode >= m_ucNodeLimit)
        return false;
    ExitGeometry xGeometry;
    if (rxWork.uStage != 0)
    {
        ZT_Ballistics_SurfaceIntersection const* pxEntry = StageEntry(rxWork.xTest, rxWork.uStage);
        xGeometry.pxIntersection = StageExit(rxWork.xTest, rxWork.uStage);
        xGeometry.pxResistance = rxWork.pxResistance;
        if (!pxEntry || !xGeometry.pxIntersection || !xGeometry.pxResistance)
            return false;
        xGeometry.fThickness = (xGeometry.pxIntersection->m_xPosition - pxEntry->m_xPosition).Magnitude();
        xGeometry.xPoint = xGeometry.pxIntersection->m_xPosition;
        xGeometry.xNormal = xGeometry.pxIntersection->m_xNormal;
        xGeometry.usFlags = xGeometry.pxIntersection->m_usSurfaceFlags;
    }
    else if (!ProbeExit(rxWork, rxImpact, xGeometry))
        return false;
    ZT_Ballistics_SurfaceResistance const* const pxRecord = xGeometry.pxResistance;
    float const fPrimary = pxRecord->GetMaterialStrength() + pxRecord->GetStrengthPerMetre() * xGeometry.fThickness;
    float const fSecondary = pxRecord->GetDamageReduction() + pxRecord->GetDamageReductionPerMetre() * xGeometry.fThickness;
    // The power must exceed the cost, not just match it. Strength 20 with 300 per metre over 0.05
    // costs about 35: a power of 30 stops inside, 40 gets through.
    if (!(fPrimary < rxWork.fPower))
        return false;
    rxWork.fPrimaryReduction = fPrimary;
    rxWork.fSecondaryReduction = fSecondary;
    // DeflectAndReduce scatters environment exits by this record, which may be the merged one.
    rxWork.pxResistance = pxRecord;
    // Puts the start of the next ray just outside the surface. The node itself keeps the exact
    // exit point.
    rxWork.xPosition = xGeometry.xPoint + rxWork.xDirection * kfExitStep;
    FillExitNode(rxWork, rxImpact, xGeometry, rxExit);
    // The flight goes on from the exit: the way through counts towards the
    // range, or a shot through several objects would fly past it.
    rxWork.fDistance = rxExit.m_fDistance + kfExitStep;
    return true;
}

// Keeps a shot from starting behind something that stands between the view point and the path
// origin. Use it between InitShot, which overwrites both origins, and ModelShot, which reads them.
// The direction of the shot isn't changed.
void ZT_Ballistics_Model::CorrectShotVectors(Tolva_Vector_3 const& rxViewPoint)
{
    if (m_bRefused || !ZT_Ballistics_Model_Local::IsFinite(rxViewPoint))
        return;
    Tolva_Vector_3 const xToPath = m_xPathOrigin - rxViewPoint;
    float const fDistance = xToPath.Magnitude();
    // With both points in the same place there is no direction to test along.
    if (!(fDistance > 0.0f))
        return;
    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxViewPoint, xToPath * (1.0f / fDistance), m_uFirerGuid, fDistance);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xRay, &xHit);
    if (!(xHit.fHitDistance < fDistance))
        return;
    Tolva_Vector_3 const xPoint = rxViewPoint + xRay.direction * xHit.fHitDistance;
    // Both origins move to the obstacle: with the path origin 2 away and a wall at 0.5, the shot
    // starts at the wall.
    m_xShotOrigin = xPoint;
    m_xPathOrigin = xPoint;
}
