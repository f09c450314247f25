#pragma once
// Tolva_FG2_Node_Delay: finishes through FlowTrue once more than the delay
// (DataDelay, default the stored delay) of real time has passed since entry.
// Record: f32 delay.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

#include <cstdint>

class Tolva_FG2_Node_Delay final : public Tolva_FG2_NodeType<0x05B0B983u, 0>
{
public:
    static constexpr unsigned int kuFlowIn = 0xC28F9FC7u;
    static constexpr unsigned int kuDataDelay = 0xEA970419u;
    static constexpr unsigned int kuFlowTrue = 0x79062FBCu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetDelay(float fSeconds) { m_fDelay = fSeconds; }

private:
    float m_fDelay = 0.0f;
    float m_fCurrentDelay = 0.0f;
    int64_t m_iStartTicks = 0;
};
