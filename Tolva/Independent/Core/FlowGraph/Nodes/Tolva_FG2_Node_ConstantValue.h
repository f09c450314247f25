#pragma once
// Tolva_FG2_Node_ConstantValue: a stored number on its data output. Record:
// f32 value.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_ConstantValue final : public Tolva_FG2_NodeType<0x5CD5544Du, 0>
{
public:
    static constexpr unsigned int kuDataConstant = 0x2969894Eu;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetValue(float fValue) { m_fValue = fValue; }

private:
    float m_fValue = 1.0f;
};
