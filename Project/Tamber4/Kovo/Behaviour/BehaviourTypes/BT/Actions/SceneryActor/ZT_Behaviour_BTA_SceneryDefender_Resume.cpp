// A read defender: its record keeps no state, so it is found again from the
// world the load brought back (the owner's place and the cover points'
// occupied marks).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"

#include <vector>

void ZT_Behaviour_BTA_SceneryDefender::TakeSettings()
{
    if (ZT_BehaviourParams_BTA_SceneryDefender const* const pxParams = GetParamsAs<ZT_BehaviourParams_BTA_SceneryDefender>())
        m_bHoldPosition = pxParams->m_bHoldPosition;
    float const fRange = ZT_Scenery_Neighbours::Get().GetBlueprintFloat(GetBrain().GetOwnerGuid(), kuRangeParameter, kfDefaultRange);
    m_fRangeSq = fRange * fRange;
}

bool ZT_Behaviour_BTA_SceneryDefender::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_Behaviour_BTA_SceneryBase::ReadFromChunkStream(rxStream))
        return false;
    m_bResumeAfterRead = IsActive() && !IsFinished();
    return true;
}

void ZT_Behaviour_BTA_SceneryDefender::ResumeAfterRead()
{
    m_bResumeAfterRead = false;
    TakeSettings();
    if (!m_pxBrain)
        return;
    // The point it holds is occupied and under its feet (it is in cover
    // within the cover distance, as a walk to it ends).
    std::vector<ZT_Scenery_Neighbours::CoverPoint> axCover;
    ZT_Scenery_Neighbours::Get().GetVolumeCoverPoints(m_uVolume, axCover);
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    ZT_Scenery_Neighbours::CoverPoint const* pxHeld = nullptr;
    float fNearest = kfCoverDistanceSq;
    for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
    {
        Tolva_Vector_3 xOff = rxCover.xPosition - xAt;
        xOff.y = 0.0f;
        float const fDistanceSq = xOff.MagnitudeSqd();
        if (rxCover.bOccupied && !rxCover.bDisabled && fDistanceSq < fNearest)
        {
            pxHeld = &rxCover;
            fNearest = fDistanceSq;
        }
    }
    if (!pxHeld)
    {
        // Taking cover afresh: a claim the record could not say is ours
        // must not bar the point.
        unsigned int const uOwner = GetBrain().GetOwnerGuid();
        for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
            if (rxCover.bOccupied && !rxCover.bDisabled && !ZT_Scenery_Neighbours::Get().IsCoverHeldByAnother(rxCover.uGuid, uOwner))
                m_auUnheldClaims.push_back(rxCover.uGuid);
        return;
    }
    ClaimCover(*pxHeld);
    // From the walk's state: defending starts as it does on arrival (no
    // placing on the point).
    m_iState = 1;
    SwitchToState(2);
}
