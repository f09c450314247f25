/*
 * Steps through its own copy of the input array, one element per entry. Starting pulls the array
 * and sets the index to 0, and each later entry raises the index, which the data output uses to
 * pick the element.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_ForEachLoop.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"

unsigned int Tolva_FG2_Node_ForEachLoop::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStartIteration || uId == kuFlowNextElementEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataInputArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

unsigned int Tolva_FG2_Node_ForEachLoop::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowNextElementStart || uId == kuFlowDone)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataElement ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_ForEachLoop::OnEnterNode()
{
    if (GetEntryConnector() == kuFlowStartIteration)
    {
        // Emptied first, so an input that delivers nothing leads straight to the done output.
        m_xArray.Clear();
        Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xWrapper(&m_xArray);
        GetInputContractData(kuDataInputArray, &xWrapper);
        m_bIterating = true;
        m_uIndex = 0;
    }
    else if (GetEntryConnector() == kuFlowNextElementEnd && m_bIterating)
        ++m_uIndex;
    // Never started (or reset since): treated as an empty array.
    bool const bMore = m_bIterating && m_uIndex < m_xArray.GetCount();
    // With two elements, the start gives index 0 and the next entry index 1, both going on to an
    // element; the entry after that gives 2 and is done.
    Finish(bMore ? kuFlowNextElementStart : kuFlowDone);
}

void Tolva_FG2_Node_ForEachLoop::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Before the start and past the end nothing is written to the wrapper.
    if (m_bIterating && m_uIndex < m_xArray.GetCount())
        Tolva_FG2_Nodes_Local::Write(pxWrapper, m_xArray[static_cast<unsigned int>(m_uIndex)]);
}
