#pragma once
// Tolva_FG2_Node_RandomValue: a uniform draw between the two bounds on every
// request. Record: f32 first and second bound.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_RandomValue final : public Tolva_FG2_NodeType<0xD7892E8Eu, 0>
{
public:
    static constexpr unsigned int kuDataFirst = 0x76293400u;
    static constexpr unsigned int kuDataSecond = 0x76293401u;
    static constexpr unsigned int kuDataRandomOut = 0xEB9FFF41u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetBounds(float fFirst, float fSecond)
    {
        m_fFirst = fFirst;
        m_fSecond = fSecond;
    }

private:
    float m_fFirst = 0.0f;
    float m_fSecond = 1.0f;
};
