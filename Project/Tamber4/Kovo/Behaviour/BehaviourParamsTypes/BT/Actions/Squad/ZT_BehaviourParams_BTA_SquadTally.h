#pragma once
// The records of the squad actions that keep a tally of their members:
// squad defend (record and node type 1004), squad surprise (1007), squad
// validation of the last known position (1046) and squad advance (record
// type 1050, whose node is type 1011). None has fields of its own: each
// reads and writes the action base record alone.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

template <unsigned int TypeID, unsigned int DefaultBehaviourTypeID = TypeID>
class ZT_BehaviourParams_BTA_SquadTally final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TypeID;

    explicit ZT_BehaviourParams_BTA_SquadTally(unsigned int uBehaviourTypeID = DefaultBehaviourTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
};

using ZT_BehaviourParams_BTA_SquadLocationDefend = ZT_BehaviourParams_BTA_SquadTally<1004>;
using ZT_BehaviourParams_BTA_SquadSurprise = ZT_BehaviourParams_BTA_SquadTally<1007>;
using ZT_BehaviourParams_BTA_SquadValidateLKP = ZT_BehaviourParams_BTA_SquadTally<1046>;
using ZT_BehaviourParams_BTA_SquadAdvance = ZT_BehaviourParams_BTA_SquadTally<1050, 1011>;
