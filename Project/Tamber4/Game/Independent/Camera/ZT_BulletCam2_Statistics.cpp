/*
 * Decides whether a bullet camera section may show a given path node, by running the tests in the
 * section's requirements blueprint against the node, the actor it struck and the shot so far. Each
 * test feeds one Judge, which stops listening once an outcome settles the answer. The multi-kill
 * test reads a single shared statistics object instead of the camera passed in, so Initialise must
 * have counted the shot's path before validation. The overload without a camera finds the local
 * player's and forwards to the full one.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Statistics.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_BulletCam2_Statistics_Local
{
namespace
{
constexpr unsigned int kuOrganHit = Tolva_GetHashID("OrganHit");
constexpr unsigned int kuSkeletonParent = 0x5034F3CAu;

bool HasDamagedPart(ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uHash)
{
    // The cap of 10 bounds the read even when the node's count is larger, so parts past the tenth
    // are not seen.
    for (unsigned int u = 0; u < rxNode.m_uDamagedPartCount && u < 10; ++u)
        if (rxNode.m_auDamagedParts[u] == uHash)
            return true;
    return false;
}

bool HitsSkeleton(ZT_Ballistics_PathNodeExtended const& rxNode)
{
    // A part hash with no blueprint is skipped, and only the immediate parent is compared, so a
    // part further down the hierarchy does not count.
    for (unsigned int u = 0; u < rxNode.m_uDamagedPartCount && u < 10; ++u)
        if (Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(
                ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, rxNode.m_auDamagedParts[u]))
            if (pxPart->GetParentHashID() == kuSkeletonParent)
                return true;
    return false;
}

// Each test's outcome against what the requirements ask; the first that
// decides gives the answer.
struct Judge
{
    // True accepts on the first agreement, false refuses on the first disagreement. The outcomes
    // that don't decide leave bDecided false, and the caller must then supply the answer.
    bool bMatchAny;
    bool bDecided = false;
    bool bResult = false;
    void Test(bool bOutcome, bool bAsked)
    {
        if (bDecided)
            return;
        // "Agreement" is with the asked value, not with true. Under match any, a test asked to be
        // false validates the section when its outcome is false.
        if (bOutcome == bAsked && bMatchAny)
            bDecided = bResult = true;
        else if (bOutcome != bAsked && !bMatchAny)
        {
            bDecided = true;
            bResult = false;
        }
    }
};
} // namespace
} // namespace ZT_BulletCam2_Statistics_Local

void ZT_BulletCam2_Shot_Statistics::Initialise(ZT_BulletCam2 const* pxCamera)
{
    if (!pxCamera)
        return;
    // The count is added to, not replaced, so a second call without Reset counts the same kills
    // twice.
    for (unsigned int u = 0; u < pxCamera->GetPathNodeCount(); ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = *pxCamera->GetPathNode(u);
        // Both conditions are needed: a node with the kill flag but without the impact bit is not
        // counted.
        if ((rxNode.m_ucExtendedFlags & 1u) && (rxNode.m_usType & 0x0020))
            ++m_uCount;
    }
}

ZT_BulletCam2_Shot_Statistics& ZT_BulletCam2_Statistics::GetShotStatistics()
{
    // One object serves every caller, and the returned reference is how they reset and refill it.
    static ZT_BulletCam2_Shot_Statistics s_xShotStatistics;
    return s_xShotStatistics;
}

float ZT_BulletCam2_Statistics::GetDistanceSinceLastHit(ZT_BulletCam2 const& rxCamera, unsigned int uNodeIndex)
{
    ZT_Ballistics_PathNodeExtended const* const pxNode = rxCamera.GetPathNode(uNodeIndex);
    if (!pxNode)
        return 0.0f;
    // The unsigned countdown tests before it decrements, so the search starts at the node before
    // uNodeIndex and ends after node 0; for index 0 it does not run. With exits at 20 and 40 and
    // the node at 100, it stops at 40 and returns 60.
    for (unsigned int u = uNodeIndex; u-- > 0;)
        if (rxCamera.GetPathNode(u)->m_usType == 0x0044)
            return pxNode->m_fDistance - rxCamera.GetPathNode(u)->m_fDistance;
    return pxNode->m_fDistance;
}

bool ZT_BulletCam2_Statistics::ValidateSectionRequirements(Tolva_Blueprint const& rxSection, unsigned int uNodeIndex)
{
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    ZT_BulletCam2 const* const pxCamera = pxPlayer ? pxPlayer->GetBulletCam() : nullptr;
    return pxCamera && ValidateSectionRequirements(*pxCamera, rxSection, uNodeIndex);
}

bool ZT_BulletCam2_Statistics::ValidateSectionRequirements(ZT_BulletCam2 const& rxCamera, Tolva_Blueprint const& rxSection,
                                                           unsigned int uNodeIndex)
{
    using namespace ZT_BulletCam2_Statistics_Local;
    Tolva_Blueprint const* const pxRequirements = Tolva_Blueprint_System::GetBlueprintByHashID(
        kuRequirementsType, rxSection.GetParameterAsHash(Tolva_GetHashID("SectionRequirements"), 0));
    if (!pxRequirements)
        return true;
    ZT_Ballistics_PathNodeExtended const* const pxNode = rxCamera.GetPathNode(uNodeIndex);
    // Checked after the requirements, so a section that has none validates even for a node index
    // out of range.
    if (!pxNode)
        return false;
    Tolva_Blueprint const& rxR = *pxRequirements;
    // "OrganHit" does double duty: its value picks the matching mode for all the tests as well as
    // being a test itself. When absent it reads as false, which gives match all.
    Judge xJudge{rxR.GetParameterAsBool(kuOrganHit, false)};
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxNode->m_uEntityGuid);
    // A dead actor satisfies none of the body tests.
    bool const bLiving = !pxActor || pxActor->GetHealth() > 0.0f;
    bool const bParts = pxNode->m_uDamagedPartCount > 0;
    // Presence is tested apart from the value because false and absent differ: false refuses an
    // organ hit, absent skips the test.
    if (rxR.GetParameterValueByHashID(kuOrganHit))
    {
        bool const bLocation = pxNode->m_ucShotLocation >= 1 && pxNode->m_ucShotLocation <= 10;
        bool const bVehicle = ZT_BulletCam2_Neighbours::Get().IsVehicle(pxNode->m_uEntityGuid);
        xJudge.Test(bLiving && bParts && (bLocation || bVehicle), xJudge.bMatchAny);
    }
    // A part hash of 0 means the test is not asked for.
    if (unsigned int const uPart = rxR.GetParameterAsHash(0x272D15C6u, 0))
        xJudge.Test(bLiving && HasDamagedPart(*pxNode, uPart), true);
    if (rxR.GetParameterValueByHashID(Tolva_GetHashID("SkeletonHit")))
        xJudge.Test(bLiving && HitsSkeleton(*pxNode), rxR.GetParameterAsBool(Tolva_GetHashID("SkeletonHit"), false));
    if (unsigned int const uPart = rxR.GetParameterAsHash(0x7D8137BEu, 0))
        xJudge.Test(bLiving && HasDamagedPart(*pxNode, uPart), true);
    if (rxR.GetParameterValueByHashID(Tolva_GetHashID("IsMultikill")))
        xJudge.Test(GetShotStatistics().GetCount() >= 2, rxR.GetParameterAsBool(Tolva_GetHashID("IsMultikill"), false));
    // The parameter is a minimum, and a distance equal to it passes.
    if (rxR.GetParameterValueByHashID(0x6F9CCA91u))
        xJudge.Test(GetDistanceSinceLastHit(rxCamera, uNodeIndex) >= rxR.GetParameterAsFloat(0x6F9CCA91u, 0.0f), true);
    if (rxR.GetParameterValueByHashID(Tolva_GetHashID("ActorHit")))
        xJudge.Test(pxActor != nullptr, rxR.GetParameterAsBool(Tolva_GetHashID("ActorHit"), false));
    if (rxR.GetParameterValueByHashID(0x1BFAAD21u))
        xJudge.Test(ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowXRayBulletCam,
                    rxR.GetParameterAsBool(0x1BFAAD21u, false));
    // Undecided under match any means nothing agreed, so the section is refused; undecided under
    // match all means nothing disagreed, so it is accepted. A requirements blueprint with no
    // parameters therefore accepts.
    return xJudge.bDecided ? xJudge.bResult : !xJudge.bMatchAny;
}
