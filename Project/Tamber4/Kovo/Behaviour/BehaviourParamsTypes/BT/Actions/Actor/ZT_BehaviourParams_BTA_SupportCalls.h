#pragma once
// The records of the support calls: call artillery strike (1068) and call
// radio reinforcements (1067). Neither adds a field: both are exactly the
// action base record (u32 version 0, the tree-node record).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_CallArtilleryStrike final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1068;
    explicit ZT_BehaviourParams_BTA_CallArtilleryStrike(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
};

class ZT_BehaviourParams_BTA_CallRadioReinforcements final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1067;
    explicit ZT_BehaviourParams_BTA_CallRadioReinforcements(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
};
