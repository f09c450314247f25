/*
 * Keeps a soldier defending from cover within the bounds of his squad's current goal. Each update
 * compares the goal volume with the one last seen before the base behaviour runs, and a change
 * goes through SwitchToState, which decides between finishing, a fresh cover search and the
 * remembered fallback cover. The cover tests and the cover search measure against the same squad
 * facts, which are fetched anew at each use, so the guids and the fallback flag are the only state
 * carried between updates.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

namespace ZT_Behaviour_BTA_SurvivalLocationDefend_Local
{
namespace
{
using World = ZT_LocationDefend_Neighbours;

struct Overwrite
{
    unsigned int uParam;
    float* pfTuning;
    float fDefault;
};
} // namespace
} // namespace ZT_Behaviour_BTA_SurvivalLocationDefend_Local

using namespace ZT_Behaviour_BTA_SurvivalLocationDefend_Local;

ZT_Behaviour_BTA_SurvivalLocationDefend::ZT_Behaviour_BTA_SurvivalLocationDefend(Kovo_Brain& rxBrain)
    : ZT_Behaviour_BTA_LocationDefend(rxBrain)
{
    World const& rxWorld = World::Get();
    if (!rxWorld.HasTuning(kuGameModeType, kuSurvivalName))
        return;
    // Each row points straight into the shared tuning, so the loop below writes the fields
    // themselves; the last value is what GetTuning is given as the default for that parameter.
    Overwrite const axParams[] = {
        {0xB5C0E5E6u, &EditTuning().fTimeToMoveMin, 4.0f},
        {0x4922B678u, &EditTuning().fTimeToMoveMax, 8.0f},
        {0x9D2E35E5u, &EditTuning().fInactionTimeMin, 1.0f},
        {0x9D2E34F7u, &EditTuning().fInactionTimeMax, 2.0f},
        {0x8C92DA19u, &EditTuning().fCoverMinDistanceFromThreat, 10.0f},
        {0x1631CD01u, &EditTuning().fCoverMinDistanceFromCoverPosition, 7.0f},
    };
    for (Overwrite const& rxParam : axParams)
        *rxParam.pfTuning = rxWorld.GetTuning(kuGameModeType, kuSurvivalName, rxParam.uParam, rxParam.fDefault);
}

void ZT_Behaviour_BTA_SurvivalLocationDefend::Update(float fTimeStep)
{
    if (Kovo_Project_Brain const* const pxBrain = GetProjectBrain(); pxBrain && !IsFinished())
    {
        World::Squad xSquad;
        unsigned int const uVolume =
            World::Get().GetSquad(*pxBrain, xSquad) && xSquad.bGoal && xSquad.bVolume ? xSquad.uVolumeGuid : kuNoGuid;
        // The first volume seen is only recorded, since kuNoGuid means nothing to compare with.
        // Going from none to volume 7 does nothing here, while 7 to 9, or 7 to none, de-escalates.
        // Storing the new guid afterwards makes one change count once.
        if (m_uGoalVolumeGuid != kuNoGuid && uVolume != m_uGoalVolumeGuid)
            SwitchToState(Deescalate);
        m_uGoalVolumeGuid = uVolume;
    }
    ZT_Behaviour_BTA_LocationDefend::Update(fTimeStep);
}

bool ZT_Behaviour_BTA_SurvivalLocationDefend::UpdateThreat()
{
    bool const bBase = ZT_Behaviour_BTA_LocationDefend::UpdateThreat();
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World::Squad xSquad;
    // A threat found by the base wins; the squad's target is looked at only when the base has
    // none.
    if ((bBase && m_uThreatGuid != kuNoGuid) || !pxBrain || !World::Get().GetSquad(*pxBrain, xSquad))
        return bBase;
    m_uThreatGuid = xSquad.uShadowTarget;
    World::Actor xTarget;
    if (m_uThreatGuid != kuNoGuid && World::Get().GetActor(*pxBrain, m_uThreatGuid, xTarget))
    {
        m_xThreatPosition = xTarget.xPosition;
        return true;
    }
    return bBase;
}

void ZT_Behaviour_BTA_SurvivalLocationDefend::SwitchToState(UpdateState eState)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    // Taken before the switch, so the guid is that of the cover he is about to walk to.
    if (eState == MoveToCover)
        m_uFallbackCoverGuid = CoverGuid();
    if (eState != Deescalate)
    {
        SwitchToStateBase(eState);
        return;
    }
    World::Squad xSquad;
    if (rxWorld.GetSquad(*pxBrain, xSquad) && xSquad.bGoal && xSquad.iGoalKind == kiFinishGoalKind)
    {
        SetFinished(true);
        SwitchToStateBase(Deescalate);
        return;
    }
    // De-escalation does not end this node, so the finished mark and the finish time are cleared
    // before defending goes on.
    rxWorld.SetMemberFinished(*pxBrain, false);
    m_fFinishTime = 0.0f;
    World::CoverResult xResult;
    rxWorld.GetCoverResult(*pxBrain, xResult);
    // The fallback is used only after a search that was really made and came back without a cover;
    // otherwise a new choice is started.
    if (!m_bCoverSearch || xResult.uCover != kuNoGuid)
    {
        m_bUsingFallbackCover = false;
        SwitchToStateBase(ChooseCover);
        return;
    }
    m_bUsingFallbackCover = true;
    if (m_uFallbackCoverGuid != kuNoGuid)
        rxWorld.RegisterCover(*pxBrain, m_uFallbackCoverGuid);
    World::Cover xCover;
    rxWorld.GetCover(*pxBrain, xCover);
    Tolva_Vector_3 xOwn;
    pxBrain->GetPosition(xOwn);
    // The distance is squared: beyond about 1.73 he walks to the cover, nearer than that he
    // defends from where he stands.
    SwitchToStateBase((xCover.xPosition - xOwn).MagnitudeSqd() > 3.0f ? MoveToCover : DefendCover);
}

void ZT_Behaviour_BTA_SurvivalLocationDefend::ChooseCoverPoint()
{
    ResetFunctors();
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World::Squad xSquad;
    bool const bSquad = World::Get().GetSquad(*pxBrain, xSquad);
    bool const bVolume = bSquad && xSquad.bGoal && xSquad.bVolume;
    Tolva_Vector_3 xCentre;
    pxBrain->GetPosition(xCentre);
    float fRadius = EditTuning().fCoverSearchRadius;
    if (bVolume)
    {
        xCentre = xSquad.xVolumeCentre;
        fRadius = xSquad.fVolumeRadius;
    }
    bool const bInside = IsCoverpointInGoalVolume();
    // Squared, like the distances it is meant for: a tuning value of 7 is passed as 49. It is 0
    // unless he stands at a cover inside the goal's bounds, so otherwise no cover is ruled out for
    // being close.
    float const fMinCover = bInside && IsAtCover() ? EditTuning().fCoverMinDistanceFromCoverPosition * EditTuning().fCoverMinDistanceFromCoverPosition : 0.0f;
    unsigned int uRestrict = kuNoGuid;
    unsigned int uCurrent = kuNoGuid;
    // At most one of the two guids is set, and neither when his cover lies outside the goal's
    // bounds.
    if (bInside && m_bUsingFallbackCover)
        uCurrent = CoverGuid();
    else if (bInside)
        uRestrict = bVolume ? xSquad.uVolumeGuid : kuNoGuid;
    StartCoverSearch(xCentre, fRadius, fMinCover, uCurrent, uRestrict);
}

bool ZT_Behaviour_BTA_SurvivalLocationDefend::IsCoverpointInGoalVolume() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World::Squad xSquad;
    World::Cover xCover;
    if (!pxBrain || !World::Get().GetSquad(*pxBrain, xSquad) || !xSquad.bGoal)
        return false;
    World::Get().GetCover(*pxBrain, xCover);
    if (!xCover.bRegistered)
        return false;
    if (xSquad.bVolume)
        return (xCover.xPosition - xSquad.xVolumeCentre).MagnitudeSqd() < xSquad.fVolumeRadius * xSquad.fVolumeRadius;
    // A goal without a volume is bounded by the search radius around the squad's position instead.
    return (xCover.xPosition - xSquad.xPosition).MagnitudeSqd() < EditTuning().fCoverSearchRadius * EditTuning().fCoverSearchRadius;
}

bool ZT_Behaviour_BTA_SurvivalLocationDefend::HasValidCoverpoint() const
{
    return ZT_Behaviour_BTA_LocationDefend::HasValidCoverpoint() && IsCoverpointInGoalVolume();
}

void ZT_Behaviour_BTA_SurvivalLocationDefend::PlayBehaviourDialogue()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    if (IsInAICombat())
    {
        rxWorld.Bark(*pxBrain, 55);
        return;
    }
    World::Squad xSquad;
    // While a squad mate is still fighting, the calm line is held back.
    if (rxWorld.GetSquad(*pxBrain, xSquad) && xSquad.bAnyMemberInCombat)
        return;
    rxWorld.Bark(*pxBrain, 3);
}
static_assert(sizeof(ZT_Behaviour_BTA_SurvivalLocationDefend) <= 1024, "a node fits one pool block");
