#pragma once
// Tolva_FG2_Node_InterpolateValues: start + (end - start) × alpha on request,
// for numbers or positions (the type is taken from the first linked input,
// else from the consumer, at the first request, and kept). Record: f32 alpha
// (version 1) before the node record.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"

class Tolva_FG2_Node_InterpolateValues final : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0xF62DF163u;
    static constexpr unsigned int kuVectorsTypeHash = 0xD5E47B6Fu;
    static constexpr int kiRecordVersion = 1;
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuDataStart = 0xA12652FAu;
    static constexpr unsigned int kuDataEnd = 0xCF6FBDF3u;
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    static constexpr unsigned int kuDataResult = 0x034A7744u;
    explicit Tolva_FG2_Node_InterpolateValues(unsigned int uTypeHash = kuTypeHash) : m_uTypeHash(uTypeHash) {}
    unsigned int GetTypeHash() const override { return m_uTypeHash; }
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }
    // The chosen value contract (0 until known).
    unsigned int GetValueContract() const { return m_uValueContract; }

private:
    unsigned int m_uTypeHash;
    float m_fAlpha = 0.5f;
    unsigned int m_uValueContract = 0;
};
