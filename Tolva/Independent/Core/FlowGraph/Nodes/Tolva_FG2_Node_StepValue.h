#pragma once
// Tolva_FG2_Node_StepValue: counts: the first entry after a reset takes
// DataInit, each later one adds DataStep. Not made by the FG2 factory. Record:
// f32 start, f32 step.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_StepValue final : public Tolva_FG2_NodeType<0x5166EA25u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuDataInit = 0x6AAC6FBAu;
    static constexpr unsigned int kuDataStep = 0x6AB11176u;
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    static constexpr unsigned int kuDataValueOut = 0xF73481E7u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetStartAndStep(float fStart, float fStep)
    {
        m_fStart = fStart;
        m_fStep = fStep;
    }

private:
    float m_fStart = 0.0f;
    float m_fStep = 1.0f;
    float m_fCurrent = 0.0f;
    bool m_bStarted = false;
};
