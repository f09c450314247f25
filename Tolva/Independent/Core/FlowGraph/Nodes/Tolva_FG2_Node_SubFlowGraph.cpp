/*
 * Runs a whole embedded graph as one node of an outer graph. Entry resets and executes it, updates
 * drive it until it reports that it is finished, and pausing is passed through. Data crosses the
 * border on request in both directions: the inner start node asks this node's inputs, and this
 * node's outputs are answered from the inputs of the inner end node. The data connectors therefore
 * follow the links inside the embedded graph.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_SubFlowGraph.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Start.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_SubFlowGraph::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    Tolva_FG2_Node const* pxStart = m_xGraph.GetNode(Tolva_FG2::kiStartHandle);
    return pxStart ? pxStart->GetOutputContract(uId) : 0;
}

unsigned int Tolva_FG2_Node_SubFlowGraph::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowOut)
        return Tolva_FG2_Contract::kuFlow;
    Tolva_FG2_Node const* pxEnd = m_xGraph.GetNode(Tolva_FG2::kiEndHandle);
    return pxEnd ? pxEnd->GetInputContract(uId) : 0;
}

void Tolva_FG2_Node_SubFlowGraph::FulfillContractForOutputConnector(unsigned int uId,
                                                                   Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    if (Tolva_FG2_Node const* pxEnd = m_xGraph.GetNode(Tolva_FG2::kiEndHandle))
        pxEnd->GetInputContractData(uId, pxWrapper);
}

void Tolva_FG2_Node_SubFlowGraph::OnEnterNode()
{
    m_xGraph.Reset();
    m_xGraph.Execute();
}

void Tolva_FG2_Node_SubFlowGraph::OnUpdateNode()
{
    if (m_xGraph.IsExecuting())
        m_xGraph.Update();
    if (m_xGraph.IsFinished())
        Finish(0);
}

void Tolva_FG2_Node_SubFlowGraph::OnPauseNode(bool bPaused)
{
    if (bPaused)
        m_xGraph.Pause();
    else
        m_xGraph.Resume();
}

bool Tolva_FG2_Node_SubFlowGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // Factory and parent graph are handed over before the embedded record is read, so that they
    // are in place while it loads.
    if (Tolva_FG2* pxOuter = GetParentNodeGraph())
    {
        m_xGraph.SetFG2NodeFactory(pxOuter->GetFG2NodeFactory());
        m_xGraph.SetParentGraph(pxOuter);
    }
    bool const bRead = m_xGraph.ReadFromRecord(rxReader);
    Tolva_FG2_Node* pxStart = m_xGraph.GetNode(Tolva_FG2::kiStartHandle);
    // The handle alone does not prove the class, so the type hash is checked before the cast.
    if (pxStart && pxStart->GetTypeHash() == Tolva_FG2_Node_Start::kuTypeHash)
        static_cast<Tolva_FG2_Node_Start*>(pxStart)->SetContainingNode(this);
    return bRead;
}

void Tolva_FG2_Node_SubFlowGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    m_xGraph.WriteToChunkStream(rxStream);
}
