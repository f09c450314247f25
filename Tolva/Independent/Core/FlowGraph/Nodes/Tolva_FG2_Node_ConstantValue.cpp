/*
 * Answers data requests with a stored float, which is saved and loaded behind the base record.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_ConstantValue.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_ConstantValue::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataConstant ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_ConstantValue::FulfillContractForOutputConnector(unsigned int,
                                                                    Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The connector id is ignored because the node offers a single data output.
    Tolva_FG2_Nodes_Local::Write(pxWrapper, m_fValue);
}

bool Tolva_FG2_Node_ConstantValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // CutShort supplies the return value when the record ends before the float.
    return rxReader.Read(m_fValue) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_ConstantValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order has to match ReadFromRecord: version, base record, value.
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fValue;
}
