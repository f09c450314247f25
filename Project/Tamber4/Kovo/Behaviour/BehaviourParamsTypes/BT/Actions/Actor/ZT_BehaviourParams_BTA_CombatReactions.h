#pragma once
// The records of the combat reactions: charge (record 1075, node 1076),
// alert dismount (1076, node 1077), combat minor reaction (1059), secondary
// threat (1071) and surprise (1005). None adds a field:
//   charge, alert dismount  u32 version 3, the action base record; versions
//                           0-3 read the base, newer ones nothing (a console
//                           line says so)
//   secondary threat        u32 version 0, the action base record; any
//                           other version reads nothing
//   minor reaction, surprise exactly the action base record
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

// A reaction record of its own version word followed by the action base.
template <unsigned int TYPE, unsigned int BEHAVIOUR, unsigned int VERSION>
class ZT_BehaviourParams_BTA_VersionedReaction : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    static constexpr unsigned int kuVersion = VERSION;
    explicit ZT_BehaviourParams_BTA_VersionedReaction(unsigned int uBehaviourTypeID = BEHAVIOUR)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
        if (eStart == READ_SKIP)
            ReportNewer(TYPE, uVersion, kuVersion);
        return eStart == READ_ON || StartAnswer(eStart);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }

private:
    static void ReportNewer(unsigned int uType, unsigned int uVersion, unsigned int uNewest);
};

using ZT_BehaviourParams_BTA_ChargeReaction = ZT_BehaviourParams_BTA_VersionedReaction<1075, 1076, 3>;
using ZT_BehaviourParams_BTA_AlertDismount = ZT_BehaviourParams_BTA_VersionedReaction<1076, 1077, 3>;
using ZT_BehaviourParams_BTA_SecondaryThreat = ZT_BehaviourParams_BTA_VersionedReaction<1071, 1071, 0>;
// The vehicle avoidance's record (1082, node 1083) is written and read the same way.
using ZT_BehaviourParams_BTA_VehicleAvoidance = ZT_BehaviourParams_BTA_VersionedReaction<1082, 1083, 0>;
// The explosive reactions: heard TNT (record 1077, node 1078) and react to
// satchel (1081, node 1082), u32 version 0 then the action base record.
using ZT_BehaviourParams_BTA_HeardTNT = ZT_BehaviourParams_BTA_VersionedReaction<1077, 1078, 0>;
using ZT_BehaviourParams_BTA_ReactToSatchel = ZT_BehaviourParams_BTA_VersionedReaction<1081, 1082, 0>;
using ZT_BehaviourParams_BTA_CombatMinorReaction = Kovo_BehaviourParams_BTA_Plain<1059, false>;
using ZT_BehaviourParams_BTA_Surprise = Kovo_BehaviourParams_BTA_Plain<1005, false>;
