/*
 * Adds a translation to a position on each request, pulling both inputs anew. Both fall back to a
 * default-constructed vector, and the sum is not kept, so a later request follows later input
 * values.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_TranslateVector.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"

unsigned int Tolva_FG2_Node_TranslateVector::GetInputContract(unsigned int uId) const
{
    return uId == kuDataSource || uId == kuDataTranslation ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_TranslateVector::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataResult ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_TranslateVector::FulfillContractForOutputConnector(unsigned int,
                                                                      Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // (1, 2, 3) moved by (10, 0, -3) gives (11, 2, 0).
    Tolva_FG2_Nodes_Local::Write(pxWrapper, PullInput<Tolva_Vector_3>(kuDataSource, Tolva_Vector_3()) +
                                                PullInput<Tolva_Vector_3>(kuDataTranslation, Tolva_Vector_3()));
}
