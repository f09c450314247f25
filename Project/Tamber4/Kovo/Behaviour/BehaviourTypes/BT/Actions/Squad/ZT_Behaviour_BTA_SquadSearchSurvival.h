#pragma once
// ZT_Behaviour_BTA_SquadSearchSurvival (type 1075): the squad search of the
// survival mode. The same board as ZT_Behaviour_BTA_SquadSearch, but it
// never ends by itself (a team brain replaces it), and with no best threat
// the squad's assigned target stands in: its guid, and the target actor's
// position while it exists.
//
// Record: the squad search's.
//
// Threads: main thread (the squad brain's update).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"

class ZT_Behaviour_BTA_SquadSearchSurvival final : public ZT_Behaviour_BTA_SquadSearch
{
public:
    static constexpr unsigned int kuTypeID = 1075;

    explicit ZT_Behaviour_BTA_SquadSearchSurvival(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadSearch(rxBrain, kuTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadSearch::IsBaseOrDerivativeOf(uTypeID);
    }
    void Update(float fTimeStep) override;
    unsigned int GetBestThreatGuid() const override;
    Tolva_Vector_3 GetBestThreatPosition() const override;
};
