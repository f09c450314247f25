/*
 * Blends two linked values by a stored alpha when the result is requested, for either numbers or
 * positions. The kind is settled late: a request looks at the links and stores a usable answer,
 * which the contract queries then report for both inputs and the result. The record puts alpha
 * ahead of the node record, and reading and writing have to keep that order.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_InterpolateValues.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_InterpolateValues::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataStart || uId == kuDataEnd ? m_uValueContract : 0;
}

unsigned int Tolva_FG2_Node_InterpolateValues::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataResult ? m_uValueContract : 0;
}

void Tolva_FG2_Node_InterpolateValues::FulfillContractForOutputConnector(unsigned int,
                                                                        Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    using namespace Tolva_FG2_Contract;
    // A contract other than number or position is not kept: this request then writes nothing and
    // the next one asks the links again.
    if (!m_uValueContract)
    {
        unsigned int uContract = GetLinkedOutputContract(kuDataStart);
        if (!uContract)
            uContract = GetLinkedOutputContract(kuDataEnd);
        if (!uContract)
            uContract = GetLinkedInputContract(kuDataResult);
        if (uContract == kuNumber || uContract == kuPosition)
            m_uValueContract = uContract;
    }
    if (m_uValueContract == kuNumber)
    {
        float const fStart = PullInput<float>(kuDataStart, 0.0f);
        float const fEnd = PullInput<float>(kuDataEnd, 0.0f);
        // Start 2, end 10 and alpha 0.25 give 2 + 8 × 0.25 = 4.
        Tolva_FG2_Nodes_Local::Write(pxWrapper, fStart + (fEnd - fStart) * m_fAlpha);
    }
    else if (m_uValueContract == kuPosition)
    {
        Tolva_Vector_3 const xStart = PullInput<Tolva_Vector_3>(kuDataStart, Tolva_Vector_3());
        Tolva_Vector_3 const xEnd = PullInput<Tolva_Vector_3>(kuDataEnd, Tolva_Vector_3());
        Tolva_FG2_Nodes_Local::Write(pxWrapper, xStart * (1.0f - m_fAlpha) + xEnd * m_fAlpha);
    }
}

bool Tolva_FG2_Node_InterpolateValues::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    // A version 0 record has no alpha, so the member keeps its value, 0.5 unless SetAlpha changed
    // it.
    if (iVersion >= 1 && !rxReader.Read(m_fAlpha))
        return Tolva_FG2_Nodes_Local::CutShort();
    return ReadBaseRecord(rxReader);
}

void Tolva_FG2_Node_InterpolateValues::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion << m_fAlpha;
    WriteBaseRecord(rxStream);
}
