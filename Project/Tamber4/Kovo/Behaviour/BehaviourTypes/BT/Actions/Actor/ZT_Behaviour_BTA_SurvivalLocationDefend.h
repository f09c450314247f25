#pragma once
// ZT_Behaviour_BTA_SurvivalLocationDefend (1072; its type reads 1056): location
// defend in survival mode. Its cover stays inside the squad goal's volume;
// when a search finds nothing it falls back to the cover point it last
// walked to; a change of the goal's volume de-escalates, and de-escalation
// goes straight back to cover selection unless the goal is of kind 30 (then
// the node finishes with success). It never hides and skips the back-in-
// cover de-escalation check; without a threat of its own it defends against
// the squad's shadowing target.
//
// Construction overwrites the shared tuning from the "Survival" game-mode
// blueprint when there is one, for every location-defend node.
//
// Saves and loads exactly the location-defend record (the fallback and goal
// volume are not kept). Threads: as location defend.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationDefend.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class ZT_Behaviour_BTA_SurvivalLocationDefend final : public ZT_Behaviour_BTA_LocationDefend
{
public:
    static constexpr unsigned int kuSurvivalTypeID = 1072;
    static constexpr int kiFinishGoalKind = 30;

    explicit ZT_Behaviour_BTA_SurvivalLocationDefend(Kovo_Brain& rxBrain);

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuSurvivalTypeID || ZT_Behaviour_BTA_LocationDefend::IsBaseOrDerivativeOf(uTypeID);
    }
    void Update(float fTimeStep) override;
    bool UpdateThreat() override;
    void CheckShouldDeescalateToFinish() override {}
    void SwitchToState(UpdateState eState) override;
    void ChooseCoverPoint() override;
    void PlayBehaviourDialogue() override;
    bool IsHiding() const override { return false; }
    bool HasValidCoverpoint() const override;

    bool IsCoverpointInGoalVolume() const;
    bool IsUsingFallbackCover() const { return m_bUsingFallbackCover; }
    unsigned int GetFallbackCoverGuid() const { return m_uFallbackCoverGuid; }

    // The "GameMode" / "Survival" blueprint.
    static constexpr unsigned int kuGameModeType = Tolva_GetHashID("GameMode");
    static constexpr unsigned int kuSurvivalName = Tolva_GetHashID("Survival");

private:
    bool m_bUsingFallbackCover = false;
    unsigned int m_uFallbackCoverGuid = kuNoGuid;
    unsigned int m_uGoalVolumeGuid = kuNoGuid;
};
