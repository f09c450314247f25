/*
 * Keeps a running number that changes on entry or reset but not on request, so consumers between
 * two entries read the same value. The recorded start and step serve as fallbacks for the two data
 * inputs. Each entry updates the number before it finishes, so whatever runs next sees the new
 * value.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_StepValue.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_StepValue::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataInit || uId == kuDataStep ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_StepValue::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataValueOut ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_StepValue::OnEnterNode()
{
    // Start 5 and step 2 give 5, 7 and 9 on three entries; the step input is not pulled on the
    // first.
    if (!m_bStarted)
    {
        m_fCurrent = PullInput<float>(kuDataInit, m_fStart);
        m_bStarted = true;
    }
    else
        m_fCurrent += PullInput<float>(kuDataStep, m_fStep);
    Finish(0);
}

void Tolva_FG2_Node_StepValue::OnResetNode()
{
    m_bStarted = false;
    m_fCurrent = m_fStart;
}

void Tolva_FG2_Node_StepValue::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_Nodes_Local::Write(pxWrapper, m_fCurrent);
}

bool Tolva_FG2_Node_StepValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return (rxReader.Read(m_fStart) && rxReader.Read(m_fStep)) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_StepValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fStart << m_fStep;
}
