#pragma once
// ZT_Behaviour_BTA_Aggressive_SurvivalSearch (type 1074): the aggressive
// search of the survival mode. It follows the survival squad search (1075)
// and never gives up: where the search form runs out of positions it starts
// over. Its threat is the squad's (the squad's second target while the
// squad has none); it needs no vision record, locks no cover points at
// activation, always queries within the travel limit round the board's
// search root (no goal volume) and walks at half speed, stopping to look
// 15 m ahead. Record 1073; saved state: the search form's.
//
// Threads: those of the search form.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"

class ZT_Behaviour_BTA_Aggressive_SurvivalSearch final : public ZT_Behaviour_BTA_Aggressive_Search
{
public:
    static constexpr unsigned int kuTypeID = 1074;

    explicit ZT_Behaviour_BTA_Aggressive_SurvivalSearch(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_Aggressive_Search(rxBrain, kuTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_Aggressive_Search::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;
    unsigned int GetBestThreatGuid() const override;
    Tolva_Vector_3 GetBestThreatPosition() const override;
    ZT_Behaviour_BTA_SquadSearch* GetSquadTrackedBehaviour() const override;
    void SwitchToState(AGGRESSIVE_SEARCH_STATES eState) override;
    void FindSearchPosition_Init() override;
    void BeginPathTraversal() override;
};
