#pragma once
// The records of the tactical position actions: route making (1009), the
// route's next entry (1010), the position behind a node (1013) and its lax
// form for the player search (1039), the emerge point choice (1014) and the
// squad targeting data (1015).
//
// Each record: u32 version, the action base record, its own fields. A
// version newer than the reader knows is refused with a console line and
// leaves the defaults; a record cut short leaves what the record held.
//
//   type  version  fields (older versions)
//   1009  6        meta start position, meta destination (both blackboard,
//                  unset, vector (0,0,0)), s32 route type (0) (0-5 alike)
//   1010  6        none (0-5 alike)
//   1013, 1039  6  meta node (blackboard, unset, guid 999), meta distance
//                  (literal 1.0), output blackboard reference (two u32)
//   1014  2        meta cover point (guid 999), meta threat position, then
//                  the outputs: emerge position, emerge orientation
//                  (quaternion), pop-out and pop-in animations (hash 0), all
//                  blackboard meta values (1: the four outputs as bare
//                  blackboard references, two u32 each; 0: the position and
//                  orientation references only)
//   1015  1        two meta values (unset blackboard references) (0: then a
//                  vector, dropped)
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"

class ZT_BehaviourParams_BTA_CreateTacticalRoute final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1009;
    static constexpr unsigned int kuVersion = 6;
    explicit ZT_BehaviourParams_BTA_CreateTacticalRoute(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xStartPosition;
    Kovo_MetaValue m_xDestination;
    int m_iRouteType = 0;
};

class ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1010;
    static constexpr unsigned int kuVersion = 6;
    explicit ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

// The two position-behind-node records share their layout.
class ZT_BehaviourParams_BTA_PositionBehindNode : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuVersion = 6;
    ZT_BehaviourParams_BTA_PositionBehindNode(unsigned int uTypeID, unsigned int uBehaviourTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xNode;
    Kovo_MetaValue m_xDistance;
    Tolva_Blackboard_Var_Ref m_xOutput;
};

class ZT_BehaviourParams_BTA_FindPositionBehindNode final : public ZT_BehaviourParams_BTA_PositionBehindNode
{
public:
    static constexpr unsigned int kuTypeID = 1013;
    explicit ZT_BehaviourParams_BTA_FindPositionBehindNode(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTA_PositionBehindNode(kuTypeID, uBehaviourTypeID)
    {
    }
};

class ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition final : public ZT_BehaviourParams_BTA_PositionBehindNode
{
public:
    static constexpr unsigned int kuTypeID = 1039;
    explicit ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTA_PositionBehindNode(kuTypeID, uBehaviourTypeID)
    {
    }
};

class ZT_BehaviourParams_BTA_SelectEmergePoint final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1014;
    static constexpr unsigned int kuVersion = 2;
    explicit ZT_BehaviourParams_BTA_SelectEmergePoint(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCoverPoint;
    Kovo_MetaValue m_xThreatPosition;
    Kovo_MetaValue m_xEmergePosition;
    Kovo_MetaValue m_xEmergeOrientation;
    Kovo_MetaValue m_xPopOutAnim;
    Kovo_MetaValue m_xPopInAnim;
};

class ZT_BehaviourParams_BTA_GetSquadTargetingData final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1015;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_GetSquadTargetingData(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Held, never read by the node.
    Kovo_MetaValue m_xFirst;
    Kovo_MetaValue m_xSecond;
};
