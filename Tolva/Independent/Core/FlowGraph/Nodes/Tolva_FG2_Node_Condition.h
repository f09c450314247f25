#pragma once
// Tolva_FG2_Node_Condition: evaluates its expression with the variable inputs;
// finishes through FlowTrue when it yields the bool true, else through
// FlowFalse. Versions 0 and 1 (no variable inputs; 1 with stored extra
// parameters) are read.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node_AnyTypeVarInput.h"

class Tolva_FG2_Node_Condition final : public Tolva_FG2_Node_AnyTypeVarInput
{
public:
    static constexpr unsigned int kuTypeHash = 0xCCA96D1Bu;
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuFlowTrue = 0x79062FBCu;
    static constexpr unsigned int kuFlowFalse = 0xA6F2A4B5u;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    unsigned int GetOutputContract(unsigned int uId) const override;
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
