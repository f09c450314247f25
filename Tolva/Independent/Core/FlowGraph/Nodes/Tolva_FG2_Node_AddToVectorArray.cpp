/*
 * Collects positions in one member array that lives on between entries. The entry connector picks
 * the branch: one pulls a position and appends it, the other pulls a capacity and reserves room.
 * The output connector copies the array out on request, and loading a record can reserve it in
 * advance.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_AddToVectorArray.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

unsigned int Tolva_FG2_Node_AddToVectorArray::GetInputContract(unsigned int uId) const
{
    switch (uId)
    {
    case kuFlowAdd:
    case kuFlowReset:
        return Tolva_FG2_Contract::kuFlow;
    case kuDataInputElement:
        return Tolva_FG2_Contract::kuPosition;
    case kuDataCapacity:
        return Tolva_FG2_Contract::kuNumber;
    default:
        return 0;
    }
}

unsigned int Tolva_FG2_Node_AddToVectorArray::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowAddEnd || uId == kuFlowResetEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataResultArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_AddToVectorArray::OnEnterNode()
{
    if (GetEntryConnector() == kuFlowAdd)
    {
        Tolva_Vector_3 const xElement = PullInput<Tolva_Vector_3>(kuDataInputElement, Tolva_Vector_3());
        // Growing makes the room before the capacity test below. Without growing, a full array
        // drops the element: at count 4 and capacity 4 the fifth is lost, yet the flow still
        // finishes normally.
        if (m_bGrow)
            Tolva_FG2_Nodes_Local::EnsureRoomForOneMore(m_xArray);
        if (m_xArray.GetCount() < m_xArray.GetCapacity())
            m_xArray.PushBack(xElement);
        Finish(kuFlowAddEnd);
    }
    else if (GetEntryConnector() == kuFlowReset)
    {
        // Rounded to the nearest whole number, so 2.5 gives 3. The range is tested while the value
        // is still a float, because converting one that does not fit an unsigned int is undefined.
        float const fCapacity = std::round(PullInput<float>(kuDataCapacity, static_cast<float>(m_iInitialCapacity)));
        if (fCapacity > static_cast<float>(kiMaxCapacity))
            Tolva_CommandConsole::Printf("FG2: node %d: capacity %.0f refused", GetHandle(), fCapacity);
        else if (fCapacity >= 0.0f)
            m_xArray.Reserve(static_cast<unsigned int>(fCapacity));
        Finish(kuFlowResetEnd);
    }
}

void Tolva_FG2_Node_AddToVectorArray::FulfillContractForOutputConnector(unsigned int,
                                                                       Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // A target that is the node's own array is skipped, so it is never copied onto itself.
    if (Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr)
        if (pxTarget != &m_xArray)
            Tolva_FG2_Nodes_Local::CopyArray(*pxTarget, m_xArray);
}

bool Tolva_FG2_Node_AddToVectorArray::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    if (!rxReader.ReadBool(m_bGrow))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Version 0 ends here: the capacity member keeps its value and nothing is reserved.
    if (iVersion < 1)
        return true;
    if (!rxReader.Read(m_iInitialCapacity))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Checked before reserving, so a refused size never reaches the allocation.
    if (m_iInitialCapacity > kiMaxCapacity)
    {
        Tolva_CommandConsole::Printf("FG2: initial capacity %d refused", m_iInitialCapacity);
        return false;
    }
    // Zero and negative capacities load successfully but reserve nothing.
    if (m_iInitialCapacity > 0)
        m_xArray.Reserve(static_cast<unsigned int>(m_iInitialCapacity));
    return true;
}

void Tolva_FG2_Node_AddToVectorArray::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bGrow << m_iInitialCapacity;
}
