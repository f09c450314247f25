#pragma once
// Tolva_FG2_Node_SubFlowGraph: runs an embedded graph (held by value, reset
// before every run). Record: the embedded graph's record after the node
// record.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_SubFlowGraph final : public Tolva_FG2_NodeType<0xAC7896A0u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuFlowOut = 0xA6EA564Cu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnPauseNode(bool bPaused) override;
    void OnResetNode() override { m_xGraph.Reset(); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_FG2& GetEmbeddedGraph() { return m_xGraph; }

private:
    Tolva_FG2 m_xGraph;
};
