/*
 * Turns an expression's result into a choice between two flow outputs, evaluating and finishing
 * within the entry itself. Older record layouts can be read, but only the newest is written.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Condition.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_FG2_Node_Condition::GetOutputContract(unsigned int uId) const
{
    return uId == kuFlowTrue || uId == kuFlowFalse ? Tolva_FG2_Contract::kuFlow : 0;
}

void Tolva_FG2_Node_Condition::OnEnterNode()
{
    Tolva_Any_Type xResult;
    bool const bEvaluated = EvaluateExpression(xResult);
    // Failed evaluation, a result that is not a bool, and false all leave through the same output.
    bool const* pbHolds = xResult.GetValuePointer<bool>();
    Finish(bEvaluated && pbHolds && *pbHolds ? kuFlowTrue : kuFlowFalse);
}

bool Tolva_FG2_Node_Condition::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    if (iVersion >= 2)
        return ReadVarInputRecord(rxReader);
    if (!ReadNodeAndExpression(rxReader))
        return false;
    // Version 0 stops after the expression; version 1 has the extra parameters behind it.
    return iVersion < 1 || GetContext().m_xExtraParameters.ReadFromRecord(rxReader);
}

void Tolva_FG2_Node_Condition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteVarInputRecord(rxStream);
}
