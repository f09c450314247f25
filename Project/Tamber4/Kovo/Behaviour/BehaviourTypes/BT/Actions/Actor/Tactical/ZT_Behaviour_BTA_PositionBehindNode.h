#pragma once
// The position a distance behind an oriented location node (against its
// facing, the node's Z axis turned by its orientation), written to a
// blackboard variable, done within the activation:
//   ZT_Behaviour_BTA_FindPositionBehindNode (1013) fails for an input of
//   the wrong type or a failed write, and succeeds writing nothing when the
//   guid names no node.
//   ZT_Behaviour_BTA_CalculateSearchForPlayerPosition (1039) keeps the
//   previous activation's node and distance for an input that does not
//   resolve, and fails only when a write fails, or when no node is found
//   after such an input.
//
// Runtime records: u32 version 1, the action base record (0 alike); a newer
// version reads nothing after its word.
//
// Threads: those of the brain's tree update.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_PositionBehindNode : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuNoNode = 999;
    static constexpr unsigned int kuVersion = 1;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadRecordWithoutFields(rxStream, kuVersion, 0); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
    // The node's position moved fDistance against its facing; false when
    // the guid names no live oriented node.
    static bool PositionBehind(unsigned int uNodeGuid, float fDistance, Tolva_Vector_3& rxOut);
    unsigned int GetNodeGuid() const { return m_uNodeGuid; }
    float GetDistance() const { return m_fDistance; }

protected:
    using Kovo_Behaviour_BTA_Base::Kovo_Behaviour_BTA_Base;
    // The record's output variable, written with the position.
    bool WriteOutput(Tolva_Vector_3 const& rxPosition);

    unsigned int m_uNodeGuid = kuNoNode;
    float m_fDistance = 0.0f;
};

class ZT_Behaviour_BTA_FindPositionBehindNode final : public ZT_Behaviour_BTA_PositionBehindNode
{
public:
    static constexpr unsigned int kuTypeID = 1013;
    explicit ZT_Behaviour_BTA_FindPositionBehindNode(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_PositionBehindNode(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
};

class ZT_Behaviour_BTA_CalculateSearchForPlayerPosition final : public ZT_Behaviour_BTA_PositionBehindNode
{
public:
    static constexpr unsigned int kuTypeID = 1039;
    explicit ZT_Behaviour_BTA_CalculateSearchForPlayerPosition(Kovo_Brain& rxBrain)
        : ZT_Behaviour_BTA_PositionBehindNode(kuTypeID, rxBrain)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
};
