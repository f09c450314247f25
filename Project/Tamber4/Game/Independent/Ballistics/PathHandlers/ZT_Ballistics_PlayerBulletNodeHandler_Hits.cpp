// The player's bullet node handler: what a bullet struck (shot location,
// damaged parts, damage and kill), whizz-bys, and the shooting range's marks.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cmath>

namespace ZT_PlayerBulletNodeHandler_Hits
{
using N = ZT_Ballistics_PlayerHit_Neighbours;
using H = ZT_Ballistics_PlayerBulletNodeHandler;

constexpr float kfSurvivalIncapacitation = 0.3f;
// The cosine of about 8.1 degrees, the widest angle between the bullet's path and the reversed
// scope direction that still counts as a shot through the scope.
constexpr float kfScopeCosine = 0.99f;
constexpr unsigned int kuScopeBone = 0x06833E54u;
// The order matters: ApplyWeakSpot adds the index to SHOT_WEAKSPOT_1, giving locations 14, 15 and
// 16. A fourth entry would run into SHOT_DRIVER, which is 17.
constexpr unsigned int kuWeakSpots[3] = {0x504BF1ACu, 0x504BF1ADu, 0x504BF1AEu};
constexpr unsigned int kuDriverBone = 0x49877048u;
constexpr unsigned int kuKnowledgeType = 0xF9288956u;
constexpr unsigned int kuHearing = 0x2F6DDB34u;
constexpr unsigned int kuHearingSize = 0xBE1BE106u;
// Size of the stack arrays handed to the candidate searches. Each caller also clamps the returned
// count to it, so a larger count cannot take the loops past the array.
constexpr unsigned int kuMaxCandidates = 16;
// Bounds the candidates considered for one node; SelectDamagedParts then keeps no more than three
// of them.
constexpr unsigned int kuMaxParts = 16;

// Animation sequences during which an actor cannot be incapacitated.
constexpr unsigned int kuCarryBody = 0x924B824Fu;
constexpr unsigned int kuLeap = 0x3FABD716u;
constexpr unsigned int kuDropDown = 0xD1D8F4BFu;
// The two AI sequences are tested only for AI actors and kuOtherSequence only for other actors,
// while the three sequences above apply to both.
constexpr unsigned int kuAISequenceA = 0x80020F63u;
constexpr unsigned int kuAISequenceB = 0x659E590Bu;
constexpr unsigned int kuOtherSequence = 0x58B19E3Cu;

// A part's shot location when its blueprint gives none.
static int ShotLocationFromPartName(unsigned int uPart)
{
    // Reached only when the candidate gave a negative location or no candidate matched the part.
    // The positive values returned here take effect only with ammunition kind 2; -1 means the name
    // gives no location either.
    if (uPart == Tolva_GetHashID("Kidney_L") || uPart == Tolva_GetHashID("Kidney_R"))
        return 5;
    if (uPart == Tolva_GetHashID("Liver_1"))
        return 6;
    if (uPart == Tolva_GetHashID("Intestine"))
        return 7;
    return -1;
}

// A vector no longer than 1e-6 is not divided by its length; a default-constructed vector comes
// back instead.
static Tolva_Vector_3 Normalised(Tolva_Vector_3 const& rxV)
{
    float const fLength = std::sqrt(rxV.Dot(rxV));
    return fLength > 1e-6f ? rxV * (1.0f / fLength) : Tolva_Vector_3();
}

// The nearest point of the segment to a point, and its squared distance.
static float SegmentDistanceSquared(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxPoint)
{
    // Projects the point onto the segment as a fraction of its length and measures from there.
    // From (0,0,0) to (10,0,0) with the point (12,3,0), the fraction 1.2 is clamped to 1, the
    // offset is (-2,-3,0) and the result 13. The result stays squared, so callers compare it with
    // a squared range.
    Tolva_Vector_3 const xSegment = rxTo - rxFrom;
    float const fLengthSquared = xSegment.Dot(xSegment);
    // A segment of zero length would divide by zero, so the fraction becomes 0 and the distance is
    // taken from rxFrom.
    float fT = fLengthSquared > 0.0f ? (rxPoint - rxFrom).Dot(xSegment) / fLengthSquared : 0.0f;
    // Without the clamp, points before the start or past the end would be measured against the
    // endless line and seem nearer than they are.
    fT = std::clamp(fT, 0.0f, 1.0f);
    Tolva_Vector_3 const xOffset = rxFrom + xSegment * fT - rxPoint;
    return xOffset.Dot(xOffset);
}
} // namespace ZT_PlayerBulletNodeHandler_Hits

// Draws first, then rules out actors that cannot be put into that state. A true result only makes
// SHOT_STUN possible; HandleEntityHit still needs a fitting part or bone and
// m_bCanGoIncapacitated.
bool ZT_Ballistics_PlayerBulletNodeHandler::IsIncapacitatingShot(ZT_Ballistics_HitVictim const& rxVictim)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    // Drawn before any look at the victim, so each call advances the generator exactly once,
    // whatever the victim turns out to be.
    float const fDraw = m_xGenerator.GetUnitFloat();
    float const fChance = ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()) ? kfSurvivalIncapacitation
                                                                               : N::Get().IncapacitationChance(m_pxFirearmType);
    // Written as a negated comparison so that a chance that is not a number also fails.
    if (!(fDraw < fChance))
        return false;
    // HandleEntityHit lets non-actors in only when they support weak spots. For them the draw
    // alone decides, as the checks below concern actors.
    if (!rxVictim.m_bActor)
        return true;
    // kuNoGuid (999) marks an empty link slot, so an actor with either link in use is ruled out.
    // An incapacitation value of exactly 0 rules the actor out as well.
    if (rxVictim.m_fIncapacitationValue == 0.0f || rxVictim.m_bBlocking || rxVictim.m_bPlayer || rxVictim.m_auLinkGuids[0] != kuNoGuid ||
        rxVictim.m_auLinkGuids[1] != kuNoGuid || rxVictim.m_bLinkObject || rxVictim.m_bStateBit2)
        return false;
    // The active sequence is consulted only while the layer handler is active; otherwise its value
    // is ignored and the actor passes.
    if (rxVictim.m_bLayerHandlerActive)
    {
        unsigned int const uSequence = rxVictim.m_uActiveSequence;
        bool const bBySequence = rxVictim.m_bAIActor ? (uSequence == kuAISequenceA || uSequence == kuAISequenceB)
                                                     : uSequence == kuOtherSequence;
        if (bBySequence || uSequence == kuCarryBody || uSequence == kuLeap || uSequence == kuDropDown)
            return false;
    }
    return true;
}

// Goes through the candidates once, then overwrites the node's part list with the result, so
// nothing from an earlier call is kept. With no candidates the node ends up with a count of 0. The
// priority flag is only ever set here, never cleared.
void ZT_Ballistics_PlayerBulletNodeHandler::SelectDamagedParts(ZT_Ballistics_PathNodeExtended& rxNode,
                                                               ZT_Ballistics_BodyPartCandidate const* pxParts,
                                                               unsigned int uCount)
{
    ZT_Ballistics_BodyPartCandidate axHeld[kuMaxDamagedParts];
    unsigned int uHeld = 0;
    bool bPriority = false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_Ballistics_BodyPartCandidate const& rxPart = pxParts[u];
        if (rxPart.m_bIsolate && !bPriority)
        {
            // The first priority part: only priority parts from here on.
            bPriority = true;
            // Drops the ordinary parts collected so far. For candidates ordinary, ordinary,
            // priority, ordinary, the first two are discarded here and the last is skipped,
            // leaving the priority part alone.
            uHeld = 0;
            rxNode.m_ucExtendedFlags |= kucPriorityPart;
        }
        else if (bPriority && !rxPart.m_bIsolate)
            continue;
        if (uHeld < kuMaxDamagedParts)
        {
            axHeld[uHeld++] = rxPart;
            continue;
        }
        unsigned int uNearest = 0;
        for (unsigned int h = 1; h < uHeld; ++h)
            if (axHeld[h].m_fLineDistance < axHeld[uNearest].m_fLineDistance)
                uNearest = h;
        if (rxPart.m_fLineDistance < axHeld[uNearest].m_fLineDistance)
            axHeld[uNearest] = rxPart;
    }
    // HandleEntityHit reads the parts in this order and takes the first one that yields a shot
    // location, so the sort also affects the location. Parts equally far along keep their relative
    // order.
    std::stable_sort(axHeld, axHeld + uHeld, [](auto const& rxA, auto const& rxB) { return rxA.m_fAlong < rxB.m_fAlong; });
    rxNode.m_uDamagedPartCount = uHeld;
    for (unsigned int u = 0; u < uHeld; ++u)
    {
        rxNode.m_auDamagedParts[u] = axHeld[u].m_uBlueprint;
        rxNode.m_axDamagedPartPoints[u] = axHeld[u].m_xPoint;
    }
}

// A non-zero hash from the neighbour replaces the whole part list with that one part, placed at
// the node's own position. On zero the node is left untouched and the caller has to search for
// itself.
bool ZT_Ballistics_PlayerBulletNodeHandler::FindForcedDamagedBodyPart(ZT_Ballistics_PathNodeExtended& rxNode, unsigned int uGuid)
{
    unsigned int const uPart = ZT_Ballistics_PlayerHit_Neighbours::Get().ForcedDamagedBodyPart(uGuid, rxNode.m_iAttachmentIndex);
    if (!uPart)
        return false;
    rxNode.m_uDamagedPartCount = 1;
    rxNode.m_auDamagedParts[0] = uPart;
    rxNode.m_axDamagedPartPoints[0] = rxNode.m_xPosition;
    rxNode.m_ucExtendedFlags |= kucPriorityPart;
    return true;
}

// Fills the damaged parts without touching the shot location. HandleEntityHit repeats these steps
// itself because it needs the candidate array afterwards to read each part's location.
void ZT_Ballistics_PlayerBulletNodeHandler::FindBodyPartsToDamage(ZT_Ballistics_PathNodeExtended& rxNode,
                                                                  Tolva_Vector_3 const& rxRayStart,
                                                                  Tolva_Vector_3 const& rxDirection)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    // A forced part wins outright; searching as well would overwrite it.
    if (FindForcedDamagedBodyPart(rxNode, rxNode.m_uEntityGuid))
        return;
    ZT_Ballistics_BodyPartCandidate axParts[kuMaxParts];
    unsigned int const uFound =
        std::min(N::Get().FindBodyParts(rxNode.m_uEntityGuid, rxRayStart, rxDirection, axParts, kuMaxParts), kuMaxParts);
    SelectDamagedParts(rxNode, axParts, uFound);
}

// Settles the shot location in stages, where a later stage can replace an earlier one: parts, then
// bones if the parts gave nothing, then the scope, then weak spots. Damage comes last because it
// depends on the final location.
void ZT_Ballistics_PlayerBulletNodeHandler::HandleEntityHit(ZT_Ballistics_PathNodeExtended& rxNode,
                                                            ZT_Ballistics_HitVictim const& rxVictim, Tolva_Vector_3 const&,
                                                            ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    N& rxN = N::Get();
    // 1. The ray for the parts runs from the entity to the node.
    Tolva_Vector_3 const xOffset = rxNode.m_xPosition - rxVictim.m_xPosition;
    // 2. The incapacitating draw.
    bool bIncapacitating = false;
    // Shots not owned by the player make no draw, so they can never stun and leave the generator
    // where it was.
    if ((rxVictim.m_bActor || rxVictim.m_bSupportsWeakSpots) && (m_uStateFlags & STATE_PLAYER_OWNED))
        bIncapacitating = IsIncapacitatingShot(rxVictim);
    // 3. The damaged parts and what they give.
    unsigned int uLocation = SHOT_NONE;
    // For other shots the part search is skipped entirely and the node keeps whatever part list it
    // came in with.
    if (bIncapacitating || (m_uStateFlags & STATE_AMMO_KIND_2))
    {
        ZT_Ballistics_BodyPartCandidate axParts[kuMaxParts];
        // Stays 0 when a part is forced. No candidate can then match, and the location can come
        // only from the part's name.
        unsigned int uFound = 0;
        if (!FindForcedDamagedBodyPart(rxNode, rxNode.m_uEntityGuid))
        {
            uFound = std::min(rxN.FindBodyParts(rxNode.m_uEntityGuid, rxVictim.m_xPosition, xOffset, axParts, kuMaxParts),
                              kuMaxParts);
            SelectDamagedParts(rxNode, axParts, uFound);
        }
        // Stops at the first part that gives a location, so a part nearer the start of the path
        // takes precedence over those behind it.
        for (unsigned int p = 0; p < rxNode.m_uDamagedPartCount && uLocation == SHOT_NONE; ++p)
        {
            ZT_Ballistics_BodyPartCandidate const* pxPart = nullptr;
            // The node stores only each part's hash and point, so the candidate is looked up again
            // for its location. If two candidates share a hash, the first one found supplies the
            // value.
            for (unsigned int c = 0; c < uFound && !pxPart; ++c)
                if (axParts[c].m_uBlueprint == rxNode.m_auDamagedParts[p])
                    pxPart = &axParts[c];
            int iValue = pxPart ? pxPart->m_iShotLocation : -1;
            if (iValue < 0)
                iValue = ShotLocationFromPartName(rxNode.m_auDamagedParts[p]);
            // Location 8 applies to male victims only; others get 9 in its place.
            if (iValue == 8 && !rxVictim.m_bMale)
                iValue = 9;
            // The value 0 stands for the stun location and counts only after a successful draw;
            // positive values count only with ammunition kind 2. With kind 2 and parts giving 0
            // and then 6, a failed draw skips the 0 and yields 6, while a successful draw stops at
            // the first part with SHOT_STUN.
            if ((m_uStateFlags & STATE_AMMO_KIND_2) && iValue > 0)
                uLocation = static_cast<unsigned int>(iValue);
            else if (bIncapacitating && iValue == 0)
                uLocation = SHOT_STUN;
        }
    }
    // 4. Head, eye and stun bones of actors.
    if (rxVictim.m_bActor && uLocation == SHOT_NONE)
    {
        auto const& rxValues = rxTest.GetValues();
        // The bone buffer may be absent or shorter than the bone number asked for; both cases read
        // as not hit.
        auto const BoneHit = [&rxValues](unsigned int uBone) {
            return rxValues.m_pucBoneBuffer && uBone < rxValues.m_uBoneBufferSize && rxValues.m_pucBoneBuffer[uBone] != 0;
        };
        // When the detailed test hit, its bone buffer decides, and it can report several bones at
        // once. Otherwise only the node's single bone index is available, and that path never
        // yields a stun.
        if (rxValues.m_bHit)
        {
            // The eye bones are tested before the head bone, so a bullet that touched both counts
            // as an eye shot.
            if (BoneHit(117) || BoneHit(126))
                uLocation = SHOT_EYE;
            else if (BoneHit(19))
                uLocation = SHOT_HEAD;
            else if (bIncapacitating && (BoneHit(2) || BoneHit(1) || BoneHit(5) || BoneHit(4)))
                uLocation = SHOT_STUN;
        }
        else if (rxNode.m_iBoneIndex == 19)
            uLocation = SHOT_HEAD;
        else if (rxNode.m_iBoneIndex == 117 || rxNode.m_iBoneIndex == 126)
            uLocation = SHOT_EYE;
    }
    // 5. Through the scope of a victim aiming down its sights.
    Tolva_Vector_3 xScope;
    // The order of the conditions matters: ScopeMarkerDirection has to fill xScope before the last
    // condition reads it. The scope direction is negated because the bullet must travel against
    // it; a shot exactly down the scope gives 1. A match replaces even a head or eye location.
    if ((m_uStateFlags & STATE_AMMO_KIND_2) && rxNode.m_iAttachmentIndex >= 0 && rxVictim.m_bAimingDownSights &&
        rxN.AttachmentSkinBone(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex) == kuScopeBone &&
        rxN.ScopeMarkerDirection(rxNode.m_uEntityGuid, xScope) &&
        Normalised(rxNode.m_xDirection).Dot(Normalised(xScope) * -1.0f) >= kfScopeCosine)
        uLocation = SHOT_ENEMY_SCOPE;
    // 6.
    if (uLocation == SHOT_STUN && !rxVictim.m_bCanGoIncapacitated)
        uLocation = SHOT_NONE;
    // Has to be stored before the next two calls: ApplyWeakSpot may replace it, and
    // ApplyDamageAndKill reads it from the node. SHOT_NONE is 255, so it survives the narrowing to
    // one byte.
    rxNode.m_ucShotLocation = static_cast<unsigned char>(uLocation);
    // 7-9.
    ApplyWeakSpot(rxNode, rxVictim);
    // Computes damage from the location as ApplyWeakSpot left it, so swapping the two calls would
    // compute it for the wrong location.
    ApplyDamageAndKill(rxNode, rxVictim);
}

// Shared by entity and attachment hits. It recognises a weak spot by the skin bone of the
// attachment struck and changes the location only on a match; otherwise the earlier location
// stands.
void ZT_Ballistics_PlayerBulletNodeHandler::ApplyWeakSpot(ZT_Ballistics_PathNodeExtended& rxNode,
                                                          ZT_Ballistics_HitVictim const& rxVictim)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    unsigned int const uBoth = STATE_PLAYER_OWNED | STATE_AMMO_KIND_2;
    // Both state bits are required, hence the comparison with the full mask instead of a test for
    // non-zero. A negative attachment index has no skin bone to look up.
    if (!rxVictim.m_bSupportsWeakSpots || (m_uStateFlags & uBoth) != uBoth || rxNode.m_iAttachmentIndex < 0)
        return;
    N& rxN = N::Get();
    unsigned int const uBone = rxN.AttachmentSkinBone(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex);
    for (unsigned int u = 0; u < 3; ++u)
        if (uBone == kuWeakSpots[u])
        {
            rxNode.m_ucShotLocation = static_cast<unsigned char>(SHOT_WEAKSPOT_1 + u);
            return;
        }
    // The driver location also refills the damaged parts, using the ray from the vehicle's
    // position to the node. With the switch off, the same bone falls through to the vulnerability
    // test and may become SHOT_FUEL_CAP.
    if (uBone == kuDriverBone && rxVictim.m_bSpecialSwitch)
    {
        rxNode.m_ucShotLocation = SHOT_DRIVER;
        FindBodyPartsToDamage(rxNode, rxVictim.m_xPosition, rxNode.m_xPosition - rxVictim.m_xPosition);
    }
    else if (rxN.IsWeakSpotVulnerable(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex))
        rxNode.m_ucShotLocation = SHOT_FUEL_CAP;
}

// Sets the node's damage, kill flag and final location. The shot-wide list m_auKilled links the
// nodes: a guid killed by one node is not put through the fatal test again by a later one.
void ZT_Ballistics_PlayerBulletNodeHandler::ApplyDamageAndKill(ZT_Ballistics_PathNodeExtended& rxNode,
                                                               ZT_Ballistics_HitVictim const& rxVictim)
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    // A scope shot takes the fixed 1000 and skips ComputeDamage, so range and ammunition play no
    // part in it.
    float const fDamage =
        rxNode.m_ucShotLocation == SHOT_ENEMY_SCOPE ? kfEnemyScopeDamage : rxN.ComputeDamage(rxNode, rxNode.m_ucShotLocation, m_pxItem, m_pxFirearmType, m_pxAmmoType);
    // Zero, negative or not-a-number damage ends here, leaving the node's damage, flags and
    // location as they were.
    if (!(fDamage > 0.0f))
        return;
    unsigned int const uGuid = rxNode.m_uEntityGuid;
    bool const bKilledBefore = std::find(m_auKilled, m_auKilled + m_uKilledCount, uGuid) != m_auKilled + m_uKilledCount;
    // Plain health arithmetic comes first and applies to non-actors too: health 80 with damage 80
    // sets the kill flag, while damage 79 does not. Only in the second case is a living actor
    // handed to IsDamageFatal, which can still declare the hit fatal.
    if (rxVictim.m_fHealth - fDamage <= 0.0f)
        rxNode.m_ucExtendedFlags |= kucKill;
    else if (rxVictim.m_bActor && rxVictim.IsAlive() && !bKilledBefore && rxN.IsDamageFatal(uGuid, m_uOwnerGuid, rxNode, fDamage, m_pxItem, m_pxAmmoType))
    {
        rxNode.m_ucExtendedFlags |= kucKill;
        m_uStateFlags |= STATE_FATAL_CONFIRMED;
    }
    // Each guid enters the list once, and the bound keeps the array from overflowing.
    if ((rxNode.m_ucExtendedFlags & kucKill) && !bKilledBefore && m_uKilledCount < kuMaxNodes)
        m_auKilled[m_uKilledCount++] = uGuid;
    // A stun makes no sense on a victim that dies. The state flag belongs to the whole shot, so
    // once a fatal hit is confirmed, later nodes lose their stun as well, even on another victim.
    // The damage already computed for the stun location is kept.
    if (rxNode.m_ucShotLocation == SHOT_STUN && ((rxNode.m_ucExtendedFlags & kucKill) || (m_uStateFlags & STATE_FATAL_CONFIRMED)))
        rxNode.m_ucShotLocation = SHOT_NONE;
    rxNode.m_fDamage = fDamage;
}

// Settles the attachment index first, because the explosive test, the weak spot lookup and the
// damage all depend on it. Unlike an entity hit, the damage here never sets the kill flag; only
// the explosive case can do that.
void ZT_Ballistics_PlayerBulletNodeHandler::HandleAttachmentHit(ZT_Ballistics_PathNodeExtended& rxNode,
                                                                ZT_Ballistics_HitVictim const& rxVictim, Tolva_Vector_3 const&,
                                                                ZT_Ballistics_DetailedLOSTest const& rxTest,
                                                                ZT_Ballistics_PathNodeExtended const*)
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    auto const& rxValues = rxTest.GetValues();
    // The detailed test's entry replaces the node's index only when it names an attachment, so a
    // negative value cannot wipe out a valid one.
    if (rxValues.m_pxInitialAttachmentEntry && rxValues.m_pxInitialAttachmentEntry->m_iAttachmentIndex >= 0)
        rxNode.m_iAttachmentIndex = rxValues.m_pxInitialAttachmentEntry->m_iAttachmentIndex;
    if (rxNode.m_iAttachmentIndex >= 0 && rxN.IsAttachmentExplosive(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex))
    {
        // Cleared here too because the evaluation may return early without touching the node. Its
        // result is not needed: the weak spot and damage steps follow either way, and
        // ApplyWeakSpot may set a new location.
        rxNode.m_ucShotLocation = SHOT_NONE;
        EvaluateExplosiveAttachmentHit(rxNode, rxVictim, rxTest, rxN.GetShooterFacts(m_rxSystem).m_bActor);
    }
    ApplyWeakSpot(rxNode, rxVictim);
    float const fDamage =
        rxNode.m_ucShotLocation == SHOT_ENEMY_SCOPE ? kfEnemyScopeDamage : rxN.ComputeDamage(rxNode, rxNode.m_ucShotLocation, m_pxItem, m_pxFirearmType, m_pxAmmoType);
    if (fDamage > 0.0f)
        rxNode.m_fDamage = fDamage;
}

// Marks the hit as a kill without computing any damage. When it returns false, it has changed
// neither the node's location nor its kill flag.
bool ZT_Ballistics_PlayerBulletNodeHandler::EvaluateExplosiveAttachmentHit(ZT_Ballistics_PathNodeExtended& rxNode,
                                                                           ZT_Ballistics_HitVictim const& rxVictim,
                                                                           ZT_Ballistics_DetailedLOSTest const& rxTest,
                                                                           bool bFiringActor)
{
    // A shooter that is an actor needs OfferDamage to return true and the victim to be alive. Any
    // other shooter passes straight through, and OfferDamage is not called.
    if (bFiringActor && (!ZT_Ballistics_PlayerHit_Neighbours::Get().OfferDamage(rxNode.m_uEntityGuid, m_uOwnerGuid, rxNode) ||
                         !rxVictim.IsAlive()))
        return false;
    // The firing item type's attachment shot location keeps its constructed
    // value (none).
    rxNode.m_ucShotLocation = SHOT_NONE;
    auto const& rxValues = rxTest.GetValues();
    ZT_Ballistics_SurfaceIntersection const* const pxEntry =
        rxValues.m_pxInitialAttachmentEntry ? rxValues.m_pxInitialAttachmentEntry : rxValues.m_pxBodyEntry;
    // Takes the entry's attachment index if it has one, else its bone index, and -1 with no entry
    // at all. An entry with attachment -1 and bone 12 therefore gives 12.
    rxNode.m_iAttachmentIndex = !pxEntry ? -1 : pxEntry->m_iAttachmentIndex >= 0 ? pxEntry->m_iAttachmentIndex : pxEntry->m_iBoneIndex;
    rxNode.m_ucExtendedFlags |= kucKill;
    m_uStateFlags |= STATE_FATAL_CONFIRMED;
    return true;
}

// ---------------------------------------------------------------------------
// Victim counts.

float ZT_Ballistics_PlayerBulletNodeHandler::GetBlastDamageAt(float fDistance, float fInner, float fOuter, float fDamage)
{
    // With inner 2, outer 6 and damage 100, a distance of 3 gives 75 and a distance of 5 gives 25.
    // Testing the inner radius first also covers equal radii: everything up to the radius takes
    // full damage, the rest takes none, and no division by zero can occur.
    if (fDistance <= fInner)
        return fDamage;
    if (fDistance >= fOuter)
        return 0.0f;
    // Here fInner < fDistance < fOuter, so the span is positive.
    return fDamage * (fOuter - fDistance) / (fOuter - fInner);
}

namespace ZT_PlayerBulletNodeHandler_Hits
{
// The blast rule shared by traps and projectiles.
static unsigned int CountBlastVictims(Tolva_Vector_3 const& rxCentre, float fInner, float fOuter, float fDamage,
                                      bool bProjectile)
{
    ZT_Ballistics_BlastCandidate axCandidates[kuMaxCandidates];
    unsigned int const uFound =
        std::min(N::Get().FindBlastCandidates(rxCentre, fOuter, axCandidates, kuMaxCandidates), kuMaxCandidates);
    unsigned int uVictims = 0;
    for (unsigned int u = 0; u < uFound; ++u)
    {
        ZT_Ballistics_BlastCandidate const& rxVictim = axCandidates[u];
        // The player's team is left out for both kinds of blast. Dead, frozen and player
        // candidates are left out only for traps.
        if (rxVictim.m_bOnPlayerTeam || (!bProjectile && (!rxVictim.m_bAlive || rxVictim.m_bFrozen || rxVictim.m_bPlayer)))
            continue;
        Tolva_Vector_3 const xOffset = rxVictim.m_xPosition - rxCentre;
        float const fDistance = std::sqrt(xOffset.Dot(xOffset));
        // Applies the margin to distance as well: with an outer radius of 10, candidates beyond
        // about 9.52 are not counted.
        if (fDistance * H::kfVictimMargin > fOuter)
            continue;
        float fTaken = H::GetBlastDamageAt(fDistance, fInner, fOuter, fDamage);
        // The reduction for a blocked victim applies to projectiles only; a trap's damage ignores
        // m_bBlocked.
        if (bProjectile && rxVictim.m_bBlocked)
            fTaken *= rxVictim.m_fBlockedScale;
        // Strictly greater, so a victim with a lethal damage of 100 counts only above 105, and a
        // candidate that takes no damage never does.
        if (fTaken > H::kfVictimMargin * rxVictim.m_fLethalDamage)
            ++uVictims;
    }
    return uVictims;
}
} // namespace ZT_PlayerBulletNodeHandler_Hits

unsigned int ZT_Ballistics_PlayerBulletNodeHandler::GetTrapVictimCount(Tolva_Vector_3 const& rxTrap, float fInner, float fOuter,
                                                                      float fDamage)
{
    return ZT_PlayerBulletNodeHandler_Hits::CountBlastVictims(rxTrap, fInner, fOuter, fDamage, false);
}

unsigned int ZT_Ballistics_PlayerBulletNodeHandler::GetProjectileVictimCount(Tolva_Vector_3 const& rxBlast, float fInner,
                                                                            float fOuter, float fDamage)
{
    return ZT_PlayerBulletNodeHandler_Hits::CountBlastVictims(rxBlast, fInner, fOuter, fDamage, true);
}

// Counts the victims one force reaches. The exclusion list is both input and output: passing the
// same list from force to force keeps someone reached by two of them from being counted twice.
unsigned int ZT_Ballistics_PlayerBulletNodeHandler::GetVictimCountFromForce(Tolva_Vector_3 const& rxPosition,
                                                                           Tolva_Matrix_3x3 const& rxOrientation, float fRadius,
                                                                           Tolva_VolumeGroup const* pxShape, unsigned int* puExcluded,
                                                                           unsigned int& ruExcluded, unsigned int uMaxExcluded)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    ZT_Ballistics_BlastCandidate axCandidates[kuMaxCandidates];
    unsigned int const uFound =
        std::min(N::Get().FindBlastCandidates(rxPosition, fRadius, axCandidates, kuMaxCandidates), kuMaxCandidates);
    unsigned int uVictims = 0;
    for (unsigned int u = 0; u < uFound; ++u)
    {
        ZT_Ballistics_BlastCandidate const& rxVictim = axCandidates[u];
        if (!rxVictim.m_bAlive || rxVictim.m_bFrozen || rxVictim.m_bPlayer || rxVictim.m_bOnPlayerTeam ||
            std::find(puExcluded, puExcluded + ruExcluded, rxVictim.m_uGuid) != puExcluded + ruExcluded)
            continue;
        // An actor counts only if at least one of two six-bit groups, bits 0 to 5 or bits 6 to 11,
        // is completely set. A word of 0x0FC0 passes; 0x0F80 does not. Non-actors skip this test.
        unsigned short const usState = rxVictim.m_usStateWord;
        if (rxVictim.m_bActor && (usState & 0x0FC0u) != 0x0FC0u && (usState & 0x003Fu) != 0x003Fu)
            continue;
        Tolva_Vector_3 const xOffset = rxVictim.m_xPosition - rxPosition;
        // The transposed orientation turns the offset into the force's own frame, where the
        // volumes are tested. A candidate whose body already meets the shape counts without that
        // test. With no shape, a candidate exactly at the radius is included.
        bool const bCounts = pxShape ? rxVictim.m_bInShape || pxShape->Contains(rxOrientation.TransformByTranspose(xOffset))
                                     : xOffset.Dot(xOffset) <= fRadius * fRadius;
        if (!bCounts)
            continue;
        ++uVictims;
        // Recording stops when the list is full, so it cannot be overrun; the count itself goes
        // on.
        if (ruExcluded < uMaxExcluded)
            puExcluded[ruExcluded++] = rxVictim.m_uGuid;
    }
    return uVictims;
}

// Adds up the victims of each force part. The shot's exclusions pass through every call, so later
// parts and later containers skip anyone already recorded.
unsigned int ZT_Ballistics_PlayerBulletNodeHandler::GetContainerVictimCount(unsigned int uContainer, ZT_Ballistics_ShotVictims& rxShot)
{
    static constexpr unsigned int kuForceType = 0xB45FD2E8u;
    static constexpr unsigned int kuForceRange = 0xD321C6E6u; // range.far
    static constexpr unsigned int kuMaxForces = 10;
    ZT_BulletCam2_Neighbours::DamageContainer axForces[kuMaxForces];
    unsigned int uForces = 0;
    if (!ZT_BulletCam2_Neighbours::Get().GetDamageContainers(uContainer, axForces, kuMaxForces, uForces))
        return 0;
    unsigned int uVictims = 0;
    // Bounded by the array size as well, in case the reported number of parts exceeds it.
    for (unsigned int u = 0; u < uForces && u < kuMaxForces; ++u)
    {
        Tolva_Blueprint const* const pxForce = Tolva_Blueprint_System::GetBlueprintByHashID(kuForceType, axForces[u].uBlueprint);
        float const fRange = pxForce ? pxForce->GetParameterAsFloat(kuForceRange, 0.0f) : 0.0f;
        // A part with a shape is evaluated whatever its range. A part without one needs a finite
        // range above 0, and a missing blueprint gives 0, so that part is skipped.
        if (axForces[u].pxShape || (fRange > 0.0f && std::isfinite(fRange)))
            uVictims += GetVictimCountFromForce(axForces[u].xPosition, axForces[u].xOrientation, fRange, axForces[u].pxShape, rxShot.m_auExcluded, rxShot.m_uExcluded,
                                                ZT_Ballistics_ShotVictims::kuMaxListed);
    }
    return uVictims;
}

// Each check returns 0 as soon as a condition fails; the damaged parts are counted only when this
// node's damage is enough to destroy the weak spot.
unsigned int ZT_Ballistics_PlayerBulletNodeHandler::GetWeakSpotVictimCount(ZT_Ballistics_PathNodeExtended const& rxNode,
                                                                          ZT_Ballistics_WeakSpotFacts const& rxWeakSpot)
{
    static constexpr unsigned int kauPaired[2] = {0x55ECC479u, 0x4D155E0Au};
    static constexpr unsigned int kuVictimType = 0xF6388455u;
    if (!rxWeakSpot.m_bVehicleAlive || !rxWeakSpot.m_bExists || rxWeakSpot.m_bDestroyed)
        return 0;
    // Damage equal to the remaining health is enough: 50 against 50 goes on, 49 does not. The
    // negated tests also reject values that are not numbers.
    if (!(rxNode.m_fDamage > 0.0f) || !(rxWeakSpot.m_fHealth > 0.0f) || rxNode.m_fDamage < rxWeakSpot.m_fHealth)
        return 0;
    // These two hashes form a pair: destroying one brings victims only if the other is already
    // destroyed.
    if ((rxWeakSpot.m_uHash == kauPaired[0] || rxWeakSpot.m_uHash == kauPaired[1]) && !rxWeakSpot.m_bPairedOtherDestroyed)
        return 0;
    if (rxWeakSpot.m_bMarkerCheck)
    {
        // Without a recorded hit the current position stands in, which makes the displacement zero
        // and lets the movement test pass.
        Tolva_Vector_3 const xRecorded = rxNode.m_pxEntityHit ? rxNode.m_pxEntityHit->m_xEntityPosition : rxWeakSpot.m_xVehiclePosition;
        Tolva_Vector_3 const xMoved = rxWeakSpot.m_xVehiclePosition - xRecorded;
        // The limit is on the squared distance, so a shift of 0.001 units or more rejects the hit.
        // With m_bServerMessageHandler set, movement is accepted and the displacement goes into
        // the marker point below.
        if (!rxWeakSpot.m_bServerMessageHandler && !(xMoved.Dot(xMoved) < 1e-6f))
            return 0;
        Tolva_Vector_3 const xOffset = rxNode.m_xPosition - (rxWeakSpot.m_xMarkerPoint + xMoved);
        if (!(xOffset.Dot(xOffset) <= rxWeakSpot.m_fRadius * rxWeakSpot.m_fRadius))
            return 0;
    }
    unsigned int uVictims = 0;
    // A part counts only if its hash finds a blueprint of the victim type; the other damaged parts
    // add nothing.
    for (unsigned int u = 0; u < rxNode.m_uDamagedPartCount && u < 10; ++u)
        if (Tolva_Blueprint_System::GetBlueprintByHashID(kuVictimType, rxNode.m_auDamagedParts[u]))
            ++uVictims;
    return uVictims;
}

// ---------------------------------------------------------------------------
// Whizz-bys.

float ZT_Ballistics_PlayerBulletNodeHandler::GetWhizzByHalfWidth()
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuKnowledgeType, kuHearing);
    // A blueprint lacking the size falls back to 2, which halves to the same 1 used when the
    // blueprint is missing.
    return pxBP ? 0.5f * pxBP->GetParameterAsFloat(kuHearingSize, 2.0f) : 1.0f;
}

// If no message could be created, nothing is sent and the actor simply gets no warning.
void ZT_Ballistics_PlayerHit_Neighbours::SendWhizzBy(unsigned int uActor, unsigned int uFirer, float fTime)
{
    if (Tolva_Message* const pxMessage = ZT_EntityDamage_Messages::CreateEngineMessage(
            static_cast<unsigned short>(ZT_Ballistics_PlayerBulletNodeHandler::kuWhizzByMessage), nullptr, 0, uActor, uFirer))
        ZT_MessageBuffer::Send(pxMessage, 0, fTime, 0, false);
}

// Works in two steps: a world-aligned box around the segment gathers candidates, then the exact
// distance from the segment to chest and head decides. The caller has to pass the same exclusion
// list for each segment of a path, or an actor near several segments is warned more than once.
void ZT_Ballistics_PlayerBulletNodeHandler::TestForWhizzBy(unsigned int uFirerGuid, unsigned int* puExcluded,
                                                           unsigned int& ruExcluded, unsigned int uMaxExcluded,
                                                           Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fTime)
{
    using namespace ZT_PlayerBulletNodeHandler_Hits;
    N& rxN = N::Get();
    float const fHalfWidth = GetWhizzByHalfWidth();
    Tolva_Vector_3 const xSegment = rxTo - rxFrom;
    float const fHalfLength = 0.5f * std::sqrt(xSegment.Dot(xSegment));
    Tolva_Vector_3 const xAxis = Normalised(xSegment);
    Tolva_Vector_3 const xMid = rxFrom + xSegment * 0.5f;
    // The box along the segment, enclosed axis by axis: its two cross axes
    // add at most hw x sqrt(2 (1 - a^2)) along a world axis of cosine a.
    float afExtent[3];
    float const afAxis[3] = {xAxis.x, xAxis.y, xAxis.z};
    // For a segment of length 20 along x and a half width of 1, the extents are 10 in x and about
    // 1.41 in y and z. The max guards the square root against a slightly negative value when
    // rounding pushes a cosine just past 1.
    for (unsigned int u = 0; u < 3; ++u)
        afExtent[u] = std::fabs(afAxis[u]) * fHalfLength +
                      fHalfWidth * std::sqrt(std::max(0.0f, 2.0f * (1.0f - afAxis[u] * afAxis[u])));
    // A segment without length has no direction to build the box from, so a cube of the half width
    // around the point is used.
    if (fHalfLength <= 0.0f)
        afExtent[0] = afExtent[1] = afExtent[2] = fHalfWidth;
    Tolva_Vector_3 const xExtent(afExtent[0], afExtent[1], afExtent[2]);
    ZT_Ballistics_WhizzByCandidate axCandidates[kuMaxCandidates];
    unsigned int const uFound =
        std::min(rxN.FindWhizzByCandidates(xMid - xExtent, xMid + xExtent, axCandidates, kuMaxCandidates), kuMaxCandidates);
    for (unsigned int u = 0; u < uFound; ++u)
    {
        ZT_Ballistics_WhizzByCandidate const& rxActor = axCandidates[u];
        // Only actors with AI data and a brain can be warned, and those already in the exclusion
        // list are passed over.
        if (!rxActor.m_bHasAIData || !rxActor.m_bHasBrain || rxActor.m_bIgnore ||
            std::find(puExcluded, puExcluded + ruExcluded, rxActor.m_uGuid) != puExcluded + ruExcluded)
            continue;
        bool const bChest = SegmentDistanceSquared(rxFrom, rxTo, rxActor.m_xChest) <= rxActor.m_fChestRange * rxActor.m_fChestRange;
        // The head is tested only when the chest is out of range, so an actor near on both counts
        // still gets a single warning.
        bool const bHead = !bChest && rxActor.m_bHasHead &&
                           SegmentDistanceSquared(rxFrom, rxTo, rxActor.m_xHead) <= rxActor.m_fHeadRange * rxActor.m_fHeadRange;
        if (!bChest && !bHead)
            continue;
        rxN.SendWhizzBy(rxActor.m_uGuid, uFirerGuid, fTime);
        // The shot's tag data is filled only for shots fired by the local player; whizz-bys of
        // other firers send the message alone.
        if (rxN.IsLocalPlayer(uFirerGuid))
            rxN.AddGuidToShotTagData(rxActor.m_uGuid);
        // An actor warned when the list is already full is not recorded, so a later segment may
        // warn it again.
        if (ruExcluded < uMaxExcluded)
            puExcluded[ruExcluded++] = rxActor.m_uGuid;
    }
}

// ---------------------------------------------------------------------------
// The shooting range.

bool ZT_Ballistics_ShootingRangeNodeHandler::CountsForRange(unsigned int uRangeType, unsigned int uCategory)
{
    switch (uRangeType)
    {
    case 0:
        return uCategory == 2;
    case 1:
        return uCategory == 3 || uCategory == 5;
    case 2:
        return uCategory == 4;
    case 3:
        return true;
    // An unknown range type puts no marks on the widget; the shot is still completed as a player
    // shot.
    default:
        return false;
    }
}

void ZT_Ballistics_ShootingRangeNodeHandler::CompleteShot(ZT_Ballistics_Model const& rxModel, unsigned int uValue)
{
    // A missing item type or a category that does not count skips only the marks. The base class
    // completes the shot in either case.
    if (m_pxItemType && CountsForRange(ZT_StatTracker::GetShootingRangeType(), m_pxItemType->GetCategory()))
        MarkShot();
    ZT_Ballistics_PlayerBulletNodeHandler::CompleteShot(rxModel, uValue);
}

// Puts a scoring mark on the widget for every scoring target struck. If none scored, a single
// non-scoring mark is placed for the first target struck, and if no target was found, nothing is
// drawn.
void ZT_Ballistics_ShootingRangeNodeHandler::MarkShot()
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    bool bHit = false;
    bool bFirst = false;
    Tolva_Vector_3 xFirstPoint, xFirstPosition;
    Tolva_Matrix_3x3 xFirstOrientation;
    for (unsigned int u = 0; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        unsigned short const usType = rxNode.m_usType;
        // An impact needs the entity or attachment bit beside it, while a ricochet counts alone.
        // Since the next test also demands the attachment bit, only attachments that were hit or
        // ricocheted off get through.
        bool const bStruck = ((usType & ZT_PATHNODE_IMPACT) && (usType & (ZT_PATHNODE_ENTITY | ZT_PATHNODE_ATTACHMENT))) ||
                             (usType & ZT_PATHNODE_RICOCHET);
        if (!(usType & ZT_PATHNODE_ATTACHMENT) || !bStruck)
            continue;
        Tolva_Vector_3 xPosition, xVelocity;
        Tolva_Matrix_3x3 xOrientation;
        bool bScores = false;
        if (!rxN.FindRangeTarget(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex, xPosition, xOrientation, xVelocity, bScores))
            continue;
        // Where the target was when the bullet reached it.
        Tolva_Vector_3 const xPoint = rxNode.m_xPosition - xVelocity * rxNode.m_fTime;
        // Remembers the first target found, scoring or not, because whether a non-scoring mark is
        // needed is known only after the last node.
        if (!bFirst)
        {
            bFirst = true;
            xFirstPoint = xPoint;
            xFirstPosition = xPosition;
            xFirstOrientation = xOrientation;
        }
        if (bScores)
        {
            rxN.AddPointOnShootingRangeWidget(xPoint, xPosition, xOrientation, true);
            bHit = true;
        }
    }
    if (!bHit && bFirst)
        rxN.AddPointOnShootingRangeWidget(xFirstPoint, xFirstPosition, xFirstOrientation, false);
}

// Passes the node's distance, modifier, bone and attachment to the bullet instance's damage
// computation and returns only the damage from its results.
float ZT_Ballistics_PlayerHit_Neighbours::ComputeDamage(ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uShotLocation,
                                                        ZT_ActiveItem const* pxItem, ZT_ActiveType_Firearm const* pxFirearmType,
                                                        ZT_AmmoType const* pxAmmoType)
{
    ZT_Bullet_ComputeDamageResults xResults;
    // A location above kiMaxShotLocation is passed on as -1, so it never reaches the computation
    // as an out-of-range number.
    int const iLocation = uShotLocation <= static_cast<unsigned int>(ZT_ItemInstance_Bullet::kiMaxShotLocation)
                              ? static_cast<int>(uShotLocation)
                              : -1;
    ZT_ItemInstance_Bullet::ComputeDamage(xResults, rxNode.m_uEntityGuid, rxNode.m_iBoneIndex, rxNode.m_iAttachmentIndex, iLocation,
                                          rxNode.m_fDistance, rxNode.m_fModifier, pxItem, pxFirearmType, pxAmmoType);
    return xResults.m_fDamage;
}
