/*
 * Evaluates once per entry and keeps the result, so later data requests are served from it without
 * evaluating again. The declared result type decides both the contract of the data output and the
 * type looked for in the result. Several older record layouts can be read, and the newest is
 * written.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Expression.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_Expression::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowOut)
        return Tolva_FG2_Contract::kuFlow;
    if (uId != kuDataOutput)
        return 0;
    if (m_iResultType == Tolva_Any_Types::TYPE_FLOAT)
        return Tolva_FG2_Contract::kuNumber;
    // Any other result type leaves the data output without a contract.
    return m_iResultType == Tolva_Any_Types::TYPE_VECTOR3 ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_Expression::OnEnterNode()
{
    // Emptied before evaluating so that an old value cannot survive, and again on failure in case
    // evaluation left something behind.
    m_xResult = Tolva_Any_Type();
    if (!EvaluateExpression(m_xResult))
        m_xResult = Tolva_Any_Type();
    Finish(0);
}

void Tolva_FG2_Node_Expression::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    if (m_iResultType == Tolva_Any_Types::TYPE_FLOAT)
    {
        // When the result does not hold the declared type, nothing is written to the wrapper.
        if (float const* pfValue = m_xResult.GetValuePointer<float>())
            Tolva_FG2_Nodes_Local::Write(pxWrapper, *pfValue);
    }
    else if (m_iResultType == Tolva_Any_Types::TYPE_VECTOR3)
    {
        if (Tolva_Vector_3 const* pxValue = m_xResult.GetValuePointer<Tolva_Vector_3>())
            Tolva_FG2_Nodes_Local::Write(pxWrapper, *pxValue);
    }
}

bool Tolva_FG2_Node_Expression::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    // The result type comes first from version 3 on but last in version 2, so the two layouts need
    // separate paths.
    if (iVersion >= 3)
        return rxReader.Read(m_iResultType) ? ReadVarInputRecord(rxReader) : Tolva_FG2_Nodes_Local::CutShort();
    if (!ReadNodeAndExpression(rxReader))
        return false;
    if (iVersion >= 1 && !GetContext().m_xExtraParameters.ReadFromRecord(rxReader))
        return false;
    if (iVersion >= 2 && !rxReader.Read(m_iResultType))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Versions 0 and 1 store no result type, so the member keeps the one it has.
    return true;
}

void Tolva_FG2_Node_Expression::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion << m_iResultType;
    WriteVarInputRecord(rxStream);
}
