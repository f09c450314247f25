// Ribbons, completed tags, explosive attachment hits and scoring distances.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cmath>

namespace ZT_StatTracker_Ribbons_Local
{
namespace
{
constexpr unsigned int kuRibbonEnabled = 0xA00F8B41u; // "Enabled"
constexpr unsigned int kuRibbonPrerequisites = 0x8DADF438u;
constexpr unsigned int kuRibbonFeed = 144;
constexpr unsigned int kuAttachmentKind = 0x3D6A3B0Du;

} // namespace
} // namespace ZT_StatTracker_Ribbons_Local

// Raises an event and pays out the XP its handling leaves in the shared state's m_iXPAwarded, as
// one sum under a single reward type and ID. The field acts as a return channel, so the event has
// to be handled immediately: the total is read on the very next line.
void ZT_StatTracker::RaiseEventForXP(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag, int iType,
                                     unsigned int uRewardID)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Cleared first so that XP left over from earlier handling isn't paid again under this reward.
    rxState.m_iXPAwarded = 0;
    Shared_StatTracker::HandleEventImmediate(uEvent, xValue, xBag);
    int iXP = rxState.m_iXPAwarded;
    rxState.m_iXPAwarded = 0;
    // A zero or negative total is dropped here and never reaches ModifyAndAddXP.
    if (iXP > 0)
        ZT_StatTracker::ModifyAndAddXP(iXP, iType, uRewardID);
}

void ZT_StatTracker::ApplyTagScore(TagMessage const& rxTag)
{
    float fDistance = 0.0f;
    // If no distance can be found, the tag still scores, with a distance of exactly 0 whatever the
    // call left in the variable.
    if (!ZT_StatTracker_Neighbours::Get().GetDistanceToActor(rxTag.m_uPlayerInfo, rxTag.m_uTaggedActor, fDistance))
        fDistance = 0.0f;
    Shared_StatTracker_EventAttributeData xBag(17u, fDistance);
    Tolva_Value xOne;
    xOne.SetValue(1);
    RaiseEventForXP(18u, xOne, xBag, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
}

void ZT_StatTracker::AwardRibbon(unsigned int uRibbon)
{
    using namespace ZT_StatTracker_Ribbons_Local;
    Tolva_Blueprint const* const pxRibbon = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, uRibbon);
    // A ribbon whose blueprint lacks the enabled parameter counts as disabled.
    if (!pxRibbon || !pxRibbon->GetParameterAsBool(kuRibbonEnabled, false) ||
        !Shared_StatTracker::CheckPrerequisites(pxRibbon, kuRibbonPrerequisites))
        return;
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    // Read before event 19 is raised, because the event's bag must already say whether this is the
    // first award.
    bool const bNew = Shared_StatTracker::GetTotalStatisticAsInt(uRibbon, 0) == 0;
    Shared_StatTracker_EventAttributeData xBag(15u, uRibbon);
    Tolva_Value xNew;
    xNew.SetValue(bNew);
    xBag.AddAttribute(29u, xNew, true);
    if (bNew)
        rxNeighbours.CountNewRibbon();
    Tolva_Value xValue;
    xValue.SetValue(1);
    Shared_StatTracker::HandleEventImmediate(19u, xValue, xBag);
    xValue.SetValue(uRibbon);
    // Here the ribbon's hash is the value and the bag is empty, whereas event 19 carries a value
    // of 1 and the hash as attribute 15.
    Shared_StatTracker::HandleEventImmediate(124u, xValue, Shared_StatTracker_EventAttributeData());
    int iXP = pxRibbon->GetParameterAsInt(Tolva_GetHashID("XP"), 0);
    // The feed entry is queued only if ModifyAndAddXP reports success; the events above have been
    // raised either way.
    if (ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_REWARD, uRibbon))
        rxNeighbours.QueuePlayerFeedNotification(kuRibbonFeed, uRibbon, 0, iXP);
}

void ZT_StatTracker::SetExplosiveAttachmentHitForScoreNode(unsigned int uShot, unsigned int uItemType)
{
    using namespace ZT_StatTracker_Ribbons_Local;
    ScoreNode* const pxNode = FindScoreNode(uShot);
    Tolva_Blueprint const* const pxItem =
        Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("ItemTypes"), uItemType);
    if (!pxNode || !pxItem)
        return;
    // An item without this parameter reads as 4, which falls to the default case and leaves the
    // node unchanged.
    switch (pxItem->GetParameterAsInt(kuAttachmentKind, 4))
    {
    // Kind 0 is recorded as a hit location, while the others set a shot flag.
    case 0:
        ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axHitLocations, ZT_SHOT_LOCATION_GRENADE);
        break;
    case 1:
        pxNode->m_uShotFlagsA |= 1u << 19;
        break;
    // Kinds and bits don't run in step: kind 2 sets bit 21 and kind 3 sets bit 20.
    case 2:
        pxNode->m_uShotFlagsA |= 1u << 21;
        break;
    case 3:
        pxNode->m_uShotFlagsA |= 1u << 20;
        break;
    default:
        break;
    }
}

// Measures in a straight line from the firing position stored in the attack's score node to the
// given point. Without a node it falls back to the request's own shot distance. For example,
// firing from (1, 2, 3) at (4, 6, 3) gives 9 + 16 + 0 = 25, so 5.
float ZT_StatTracker::FindScoringDistance(ZT_EntityDamage_RequestVictim const& rxRequest, float const (&afPoint)[3])
{
    ScoreNode const* const pxNode = FindScoreNode(rxRequest.m_uAttackID);
    if (!pxNode)
        return rxRequest.m_fShotDistance;
    float fSquare = 0.0f;
    for (int i = 0; i < 3; ++i)
        fSquare += (afPoint[i] - pxNode->m_afFiringPosition[i]) * (afPoint[i] - pxNode->m_afFiringPosition[i]);
    return std::sqrt(fSquare);
}
