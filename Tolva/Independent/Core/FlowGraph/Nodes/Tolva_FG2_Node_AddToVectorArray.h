#pragma once
// Tolva_FG2_Node_AddToVectorArray: collects positions: FlowAdd appends
// DataInputElement, FlowReset makes room for the capacity input. Record: bool
// grow, i32 initial capacity (version 1; at most kiMaxCapacity).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_AddToVectorArray final : public Tolva_FG2_NodeType<0x58CEDE9Au, 1>
{
public:
    static constexpr unsigned int kuFlowAdd = 0xD25AC0B3u;
    static constexpr unsigned int kuFlowReset = 0xA79DA8E1u;
    static constexpr unsigned int kuDataInputElement = 0x55B8109Cu;
    static constexpr unsigned int kuDataCapacity = 0x4736BA64u;
    static constexpr unsigned int kuFlowAddEnd = 0x2F002748u;
    static constexpr unsigned int kuFlowResetEnd = 0xA409285Au;
    static constexpr unsigned int kuDataResultArray = 0x8C85B672u;
    // Larger capacities (stored or pulled) are refused: no authored array
    // comes near it, and damaged data must not size an allocation.
    // [Limit: capacity <= 65536]
    static constexpr int kiMaxCapacity = 65536;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override { m_xArray.Release(); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetGrow(bool bGrow, int iInitialCapacity)
    {
        m_bGrow = bGrow;
        m_iInitialCapacity = iInitialCapacity;
    }
    Tolva_FG2_PositionArray const& GetArray() const { return m_xArray; }

private:
    bool m_bGrow = true;
    int m_iInitialCapacity = 1;
    Tolva_FG2_PositionArray m_xArray;
};
