#pragma once
// Tolva_FG2_Node_Expression: evaluates its expression on entry and keeps the
// result, offered on DataOutput as a number (result type 3) or a position (6).
// Record: i32 result type, then the variable-input record (older versions:
// node and expression; 1 adds extra parameters; 2 then the result type).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node_AnyTypeVarInput.h"

class Tolva_FG2_Node_Expression final : public Tolva_FG2_Node_AnyTypeVarInput
{
public:
    static constexpr unsigned int kuTypeHash = 0x94FB9298u;
    static constexpr int kiRecordVersion = 3;
    static constexpr unsigned int kuFlowOut = 0xA2DF00FCu;
    static constexpr unsigned int kuDataOutput = 0x7BF4212Bu;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetResultType(int iType) { m_iResultType = iType; }

private:
    int m_iResultType = 3;
    Tolva_Any_Type m_xResult;
};
