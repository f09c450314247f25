#pragma once
// ZT_BehaviourParams_BTA_SquadSearch (record type 1008) and its survival
// form ZT_BehaviourParams_BTA_SquadSearchSurvival (record type 1074, whose
// node is type 1075): records without fields of their own (version 0 and
// the action base record).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_SquadSearch : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1008;

    explicit ZT_BehaviourParams_BTA_SquadSearch(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTA_SquadSearch(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }

protected:
    ZT_BehaviourParams_BTA_SquadSearch(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BTA_Base(uTypeID, uBehaviourTypeID)
    {
    }
};

class ZT_BehaviourParams_BTA_SquadSearchSurvival final : public ZT_BehaviourParams_BTA_SquadSearch
{
public:
    static constexpr unsigned int kuTypeID = 1074;

    explicit ZT_BehaviourParams_BTA_SquadSearchSurvival(unsigned int uBehaviourTypeID = 1075)
        : ZT_BehaviourParams_BTA_SquadSearch(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_BehaviourParams_BTA_SquadSearch::IsBaseOrDerivativeOf(uTypeID);
    }
};
