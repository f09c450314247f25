/*
 * Assembles a position from three number inputs on request. Each axis has its own fallback in the
 * stored default, so links can drive some axes while the record sets the rest. The default follows
 * the node record and is written as x, y, z.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Vector.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_Vector::GetInputContract(unsigned int uId) const
{
    return uId == kuDataX || uId == kuDataY || uId == kuDataZ ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_Vector::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataVectorOut ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_Vector::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // With a default of (1, 2, 3) and an input that delivers 9 for y alone, the result is (1, 9,
    // 3).
    Tolva_Vector_3 const xValue(PullInput<float>(kuDataX, m_xValue.x), PullInput<float>(kuDataY, m_xValue.y),
                                PullInput<float>(kuDataZ, m_xValue.z));
    Tolva_FG2_Nodes_Local::Write(pxWrapper, xValue);
}

bool Tolva_FG2_Node_Vector::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return rxReader.Read(m_xValue) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_Vector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_xValue.x << m_xValue.y << m_xValue.z;
}
