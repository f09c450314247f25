/*
 * Works out, one ray a run, whether an owner sees its target and which point it should shoot at.
 * Execute takes the next usable test from m_uCurrentTest, has BuildRay supply the end points,
 * casts, and stores the outcome: tests 0 to 5 in m_axResults, the aim point in m_xShootingTarget.
 * HasLOSPassed and GetVisionDistanceToTarget read those stored results, so one answer can combine
 * tests made in different runs. The aim point also carries over: a later firing-line test uses it
 * while the owner cannot see the target. SetGuids has to come before the first run, since both
 * records are found by guid.
 */
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"

#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Agent_LOS_Local
{
namespace
{
using Record = ZT_ProxyEntityData;

// y is down: raising by h takes h off y.
Tolva_Vector_3 Raised(Tolva_Vector_3 xPosition, float fHeight)
{
    xPosition.y -= fHeight;
    return xPosition;
}

Tolva_Vector_3 Normalised(Tolva_Vector_3 xVector)
{
    xVector.Normalise();   // a zero vector stays as it is
    return xVector;
}

// The first active viewpoint (0, else 1, else 2; 0 when none is).
Record::Viewpoint const& FirstActiveViewpoint(Record const& rxRecord)
{
    for (Record::Viewpoint const& rxViewpoint : rxRecord.m_axViewpoints)
        if (rxViewpoint.m_bActive)
            return rxViewpoint;
    return rxRecord.m_axViewpoints[0];
}

Tolva_Vector_3 ForwardAxis(Tolva_Matrix_3x3 const& rxOrientation)
{
    return Tolva_Vector_3(rxOrientation[2], rxOrientation[5], rxOrientation[8]);
}

bool HasFlag(Record const& rxRecord, unsigned int uFlag) { return (rxRecord.m_uFlags & uFlag) != 0; }
} // namespace
} // namespace ZT_Agent_LOS_Local

ZT_Agent_LOS::ZT_Agent_LOS(unsigned short usOwnerClass) : ZT_Agent(true), m_usOwnerClass(usOwnerClass)
{
    m_xLastRay.Reset(kfMaxRayLength);
}

void ZT_Agent_LOS::SetGuids(unsigned int uOwnerGuid, unsigned int uTargetGuid)
{
    m_uOwnerGuid = uOwnerGuid;
    m_uTargetGuid = uTargetGuid;
    // The shared generator would be drawn by every worker at once, in an
    // order that changes with their number: each job has its own.
    m_xRandom.Seed(uOwnerGuid * 0x9E3779B1u + 1u, uTargetGuid ^ 0x5542u);
}

// Looks at the owner only. Conditions on the target, such as its last-known-position state for the
// aim point, are left to BuildRay, so a valid test can still cast nothing.
bool ZT_Agent_LOS::IsLOSTestValid(unsigned int uTest, ZT_ProxyEntityData const* pxOwner, unsigned short usOwnerClass)
{
    if (!pxOwner)
        return false;
    switch (uTest)
    {
    case kuTestEyesToEyes:
    case kuTestEyesToChest:
        return pxOwner->m_axViewpoints[0].m_bActive;
    case kuTestFiringLine:
        return pxOwner->m_uNumWeaponLines >= 1;
    case kuTestSecondWeapon:
        return pxOwner->m_uNumWeaponLines >= 2;
    case kuTestViewpoint1:
        return pxOwner->m_axViewpoints[1].m_bActive;
    case kuTestViewpoint2:
        return pxOwner->m_axViewpoints[2].m_bActive;
    case kuTestAimPoint:
        return usOwnerClass == kusActorClass;
    default:
        return false;
    }
}

// True for an actor out of combat whose target's state is below 3, the same states for which
// BuildRay refuses the aim point. Execute uses it to cut the cycle short after test 2.
bool ZT_Agent_LOS::CanSkipCombatLOSTests() const
{
    using namespace ZT_Agent_LOS_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    Record const* pxOwner = rxTable.Find(m_uOwnerGuid);
    Record const* pxTarget = rxTable.Find(m_uTargetGuid);
    return pxOwner && pxTarget && m_usOwnerClass == kusActorClass && !HasFlag(*pxOwner, Record::kuFlagInCombat) &&
           pxTarget->m_ucLKPState < 3;
}

bool ZT_Agent_LOS::TestAIVisionRestrictionVolumes() const
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* pxOwner = rxTable.Find(m_uOwnerGuid);
    ZT_ProxyEntityData const* pxTarget = rxTable.Find(m_uTargetGuid);
    if (!pxOwner || !pxTarget || pxTarget->m_uStance == 2)
        return false;
    Tolva_Vector_3 const xFrom = pxTarget->m_xChestPosition;
    // The segment starts at the target's chest and runs 5 units towards the owner's first
    // viewpoint, so it finds restrictions close to the target, not those near a distant owner.
    Tolva_Vector_3 xTowards = pxOwner->m_axViewpoints[0].m_xPosition - xFrom;
    xTowards.Normalise();
    return Kovo_Project_Neighbours::Get().CrossesVisionRestriction(xFrom, xFrom + xTowards * 5.0f);
}

bool ZT_Agent_LOS::GetShootingTargetPosition(Tolva_Vector_3& rxPosition) const
{
    using namespace ZT_Agent_LOS_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    Record const* pxOwner = rxTable.Find(m_uOwnerGuid);
    // Lowering is +y: y is down.
    float const fLower = pxOwner && pxOwner->m_uItemCategory == 2 ? 0.05f : 0.2f;
    // An owner that cannot see the target, or has no record, falls back on the point the last aim
    // test reached; otherwise the target's current record is used. The negative height lowers the
    // point: with 0.2, a chest at y -1.4 gives -1.2. On false, rxPosition is left untouched.
    if (!pxOwner || !HasFlag(*pxOwner, Record::kuFlagCanSee))
    {
        if (!m_bShootingTargetValid)
            return false;
        rxPosition = Raised(m_xShootingTarget, -fLower);
        return true;
    }
    Record const* pxTarget = rxTable.Find(m_uTargetGuid);
    if (!pxTarget)
        return false;
    rxPosition = pxOwner->m_ucEnemyType == 1 ? FirstActiveViewpoint(*pxTarget).m_xPosition
                                             : Raised(pxTarget->m_xChestPosition, -fLower);
    return true;
}

bool ZT_Agent_LOS::HasLOSPassed(unsigned int uVisionType) const
{
    switch (uVisionType)
    {
    case 0:
        return m_axResults[kuTestEyesToChest].bVisible || (m_bTargetAimingVisibly && m_axResults[kuTestEyesToEyes].bVisible);
    case 1:
        return m_axResults[kuTestViewpoint1].bVisible;
    case 2:
        return m_axResults[kuTestViewpoint2].bVisible;
    default:
        return false;
    }
}

float ZT_Agent_LOS::GetVisionDistanceToTarget(unsigned int uVisionType) const
{
    auto const Distance = [this](unsigned int uTest) {
        return m_axResults[uTest].bVisible ? m_axResults[uTest].fDistance : kfNotSeen;
    };
    switch (uVisionType)
    {
    case 0:
        // Eyes come first here whether or not the target is aiming visibly, while HasLOSPassed(0)
        // counts them only when it is. A distance below kfNotSeen therefore does not imply that
        // HasLOSPassed(0) is true.
        return m_axResults[kuTestEyesToEyes].bVisible ? m_axResults[kuTestEyesToEyes].fDistance : Distance(kuTestEyesToChest);
    case 1:
        return Distance(kuTestViewpoint1);
    case 2:
        return Distance(kuTestViewpoint2);
    default:
        return kfNotSeen;
    }
}

bool ZT_Agent_LOS::BuildRay(unsigned int uTest, ZT_ProxyEntityData const& rxOwner, ZT_ProxyEntityData const& rxTarget,
                            Tolva_Vector_3& rxStart, Tolva_Vector_3& rxEnd)
{
    using namespace ZT_Agent_LOS_Local;
    switch (uTest)
    {
    case kuTestEyesToEyes:
        rxStart = rxOwner.m_axViewpoints[0].m_xPosition;
        rxEnd = rxTarget.m_axViewpoints[0].m_xPosition;
        return true;
    case kuTestEyesToChest:
        rxStart = rxOwner.m_axViewpoints[0].m_xPosition;
        rxEnd = rxTarget.m_xChestPosition;
        return true;
    case kuTestFiringLine:
        rxStart = rxOwner.m_xPrimaryMarkerPosition;
        if (HasFlag(rxOwner, Record::kuFlagCanSee))
        {
            bool const bEyes = !rxOwner.IsPlayer() || rxOwner.m_ucEnemyType == 1;
            rxEnd = bEyes ? rxTarget.m_axViewpoints[0].m_xPosition : rxTarget.m_xChestPosition;
            return true;
        }
        rxEnd = m_xShootingTarget;
        return m_bShootingTargetValid || CanSkipCombatLOSTests();
    case kuTestSecondWeapon:
        rxStart = rxOwner.m_xSecondMarkerPosition;
        rxEnd = rxTarget.m_xChestPosition;
        return true;
    case kuTestViewpoint1:
    case kuTestViewpoint2:
        // Maps test 4 to viewpoint 1 and test 5 to viewpoint 2; viewpoint 0 belongs to the eye
        // tests.
        rxStart = rxOwner.m_axViewpoints[uTest - kuTestViewpoint1 + 1].m_xPosition;
        rxEnd = rxTarget.m_xChestPosition;
        return true;
    default:
        break;
    }
    // The aim point.
    if (rxTarget.m_ucLKPState <= 2)
        return false;
    // On a path the ray starts at the movement destination, so the test tells what the owner could
    // hit from where it is going, not from where it stands.
    bool const bOnPath = HasFlag(rxOwner, Record::kuFlagWalkingAPath) && HasFlag(rxOwner, Record::kuFlagPathFlag);
    if (bOnPath)
        rxStart = rxOwner.m_uStance == 0 ? Raised(rxOwner.m_xMovementDestination, 1.75f) : rxOwner.m_xMovementDestination;
    else
        rxStart = Raised(rxOwner.m_xPosition, rxOwner.m_uStance == 0 ? 1.35f : rxOwner.m_uStance == 2 ? 2.0f : 0.25f);
    Tolva_Vector_3 const xSample = rxTarget.m_xLastKnownPosition;
    // A sample near zero counts as not taken yet. The comparison is with the position used at the
    // last draw, so slow drift adds up until it passes 0.5 units (0.25 squared). Zeroing the
    // spread forces a new draw below.
    if (m_xAimSample.MagnitudeSqd() < 1e-6f || (m_xAimSample - xSample).MagnitudeSqd() > 0.25f)
        m_fAimSpread = 0.0f;
    if (!m_bShootingTargetValid || m_fAimSpread == 0.0f)
    {
        // A point that was reached is kept; each failure widens the search by 0.05, up to 1.25.
        // With a spread of 0.4 and draws of 0.25, lateral is 0.4 * (1 - 0.5) = 0.2 and height
        // 0.75, or 0.25 for stance 1. Lateral must be drawn before height, or the same seed gives
        // other points.
        m_fAimSpread = m_fAimSpread + 0.05f < 1.25f ? m_fAimSpread + 0.05f : 1.25f;
        m_fAimLateral = m_fAimSpread * (1.0f - 2.0f * m_xRandom.GetUnitFloat());
        m_fAimHeight = 0.5f + m_xRandom.GetUnitFloat();
        if (rxTarget.m_uStanceAtDetection == 1)
            m_fAimHeight -= 0.5f;
        m_xAimSample = xSample;
    }
    Tolva_Vector_3 const xDirection =
        Normalised(rxTarget.m_xChestPosition - rxOwner.m_axViewpoints[0].m_xPosition);
    // Horizontal and at right angles to the view direction: (0, 0, 1) gives (1, 0, 0). For a steep
    // direction it is shorter than one, which shrinks the lateral offset.
    Tolva_Vector_3 const xSideways(xDirection.z, 0.0f, -xDirection.x);
    rxEnd = Raised(m_xAimSample + xSideways * m_fAimLateral, m_fAimHeight);
    return true;
}

void ZT_Agent_LOS::Execute()
{
    using namespace ZT_Agent_LOS_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    Record const* pxOwner = rxTable.Find(m_uOwnerGuid);
    Record const* pxTarget = rxTable.Find(m_uTargetGuid);
    // Without both records the run changes nothing: earlier results and the current test stay for
    // the next run.
    if (!pxOwner || !pxTarget)
        return;
    Kovo_Project_Neighbours& rxNeighbours = Kovo_Project_Neighbours::Get();
    m_bTargetAimingVisibly = HasFlag(*pxTarget, Record::kuFlagAimingVisibly) && pxTarget->m_uItemCategory != 1;

    Record::Viewpoint const& rxView = FirstActiveViewpoint(*pxOwner);
    m_fFacingCosine = Normalised(ForwardAxis(rxView.m_xOrientation)).Dot(Normalised(pxTarget->m_xChestPosition - rxView.m_xPosition));

    unsigned int uTest = m_uCurrentTest % kuNumTests;
    unsigned int uTried = 0;
    // Unusable tests are passed over within the same run, so they cost no turn. From test 3, an
    // actor with one weapon line and viewpoints 1 and 2 inactive goes straight to test 6. uTried
    // bounds the loop, because uTest wraps round.
    while (uTried < kuNumTests && !IsLOSTestValid(uTest, pxOwner, m_usOwnerClass))
    {
        uTest = (uTest + 1) % kuNumTests;
        ++uTried;
    }
    if (uTried == kuNumTests)
        return;

    Tolva_Vector_3 xStart, xEnd;
    bool bCast = BuildRay(uTest, *pxOwner, *pxTarget, xStart, xEnd);
    Tolva_Vector_3 xDirection = xEnd - xStart;
    float const fLength = xDirection.Normalise();
    // A ray of no length has no direction to cast along.
    if (fLength >= kfMaxRayLength || fLength <= 0.0f || (pxTarget->IsPlayer() && rxNeighbours.IsCutsceneCameraControlling()))
        bCast = false;
    m_xLastRay.Reset(fLength);
    if (bCast)
    {
        Tolva_LOS_InputData xRay;
        xRay.Initialise(xStart, xDirection, m_uOwnerGuid, fLength, false);
        xRay.uFlags = 1;
        xRay.uExcludeMask |= 0x8000u;
        Tolva_LOS::TestAgainstEverything(&xRay, &m_xLastRay);
        ++m_uRaysCast;
        if (m_xLastRay.uHitGuid != 0)
        {
            // A hit on something linked to an actor counts as a hit on that actor, so it can match
            // the target guid below; 999 means no link.
            unsigned int const uLinked = rxNeighbours.GetLinkedActorGuid(m_xLastRay.uHitGuid);
            if (uLinked != 999)
                m_xLastRay.uHitGuid = uLinked;
        }
    }
    // A ray that meets nothing counts as seeing the target, as it ran its full length to the end
    // point. The environment or a third entity in the way makes it false, and so does a ray that
    // was not cast.
    bool const bVisible = bCast && !m_xLastRay.ucEnvironmentHit &&
                          (m_xLastRay.uHitGuid == 0 || m_xLastRay.uHitGuid == m_uTargetGuid);
    if (uTest < kuTestAimPoint)
    {
        Result& rxResult = m_axResults[uTest];
        rxResult.uFrame = Tolva_Timers::GetFrameNumber();
        rxResult.bVisible = bVisible;
        rxResult.fDistance = bVisible ? (m_xLastRay.uHitGuid == 0 ? fLength : m_xLastRay.fHitDistance) : kfNotSeen;
        // Only one of the two eye tests updates the restriction: eyes to eyes for a target aiming
        // visibly, eyes to chest otherwise. The other would repeat the same volume check.
        bool const bDecides = bVisible && ((uTest == kuTestEyesToEyes && m_bTargetAimingVisibly) ||
                                           (uTest == kuTestEyesToChest && !m_bTargetAimingVisibly));
        if (bDecides)
        {
            m_bVisionRestricted = TestAIVisionRestrictionVolumes();
            m_fVisionScale = m_bVisionRestricted ? Kovo_Project_System::GetLowVisibilityBlueprintScale() : 1.0f;
        }
    }
    else
    {
        // Failure clears the point and makes the next aim test draw a new one with a wider spread.
        m_bShootingTargetValid = bVisible;
        m_xShootingTarget = bVisible ? xEnd : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }
    // Checked after every test that runs. With an ignore time of 0.5 and a target last still at
    // 10.0, the restriction holds at 10.3 and is lifted at 10.6 if it is still moving.
    if (m_bVisionRestricted && pxTarget->m_uMovementSpeed != 0 &&
        !(Tolva_Timers::GetLocalScaledTime() - pxTarget->m_fLastStillTime < rxNeighbours.GetIgnoreNudgeTime()))
        m_bVisionRestricted = false;

    m_uCurrentTest = (uTest + 1) % kuNumTests;
    // Test 2 leaves 3 here, so an owner that may skip the combat tests cycles through 0, 1 and 2.
    if (m_uCurrentTest >= 3 && CanSkipCombatLOSTests())
        m_uCurrentTest = 0;
}
