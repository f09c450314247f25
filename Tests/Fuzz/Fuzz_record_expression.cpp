// Expression records (Tolva_Any_Expression), bare and framed in a chunk; the
// first byte picks the reader: bit 0 set reads an extra-parameters record.
// A tree that reads is also evaluated, checked, walked both ways and copied;
// the copy must be as valid as the tree read and save as it does.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Walker.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_RecordExpression
{
unsigned int g_uMode = 0;

void Walk(Tolva_Any_Expression_Node* pxRoot, EXPRESSION_WALK_TYPE eType)
{
    for (Tolva_Any_Expression_Walker xWalk(pxRoot, eType); !xWalk.IsDone(); xWalk.Next())
    {
    }
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    if (g_uMode & 1)
    {
        Tolva_Any_Expression::Context::ExtraParameters xParameters;
        return xParameters.ReadFromChunkStream(rxStream);
    }
    Tolva_Any_Expression xExpression;
    if (!xExpression.ReadFromChunkStream(rxStream))
        return false;
    // A graph with a blackboard gives blackboard nodes something to find:
    // "Script" with the int "Count", into which an assignment converts a float.
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_Blackboard* pxBoard = new Tolva_Blackboard();
    pxBoard->SetIdentity(Tolva_GetHashID("Script"), "Script", "");
    pxBoard->AddVariable(Tolva_GetHashID("Count"), 0);
    xGraph.SetBlackboard(pxBoard);
    Tolva_Any_Expression::Context xContext = xGraph.GetExpressionContext();
    xContext.m_xExtraParameters.AddParameter(0u, Tolva_Any_Type(1.5f));
    Tolva_Any_Type xResult;
    xExpression.IsValid(xContext);
    xExpression.Evaluate(xResult, xContext);
    Walk(xExpression.GetRoot(), EXPRESSION_WALK_TYPE_IN_ORDER);
    Walk(xExpression.GetRoot(), EXPRESSION_WALK_TYPE_STACK_ORDER);
    Tolva_Any_Expression const xCopy(xExpression);
    // A copy is as valid as its source.
    if (xCopy.IsValid(xContext) != xExpression.IsValid(xContext))
        std::abort();
    // What reads saves as it copies: the copy writes the very bytes.
    Tolva_Chunk_Memory_Stream xRead(64u), xCopied(64u);
    xExpression.WriteToChunkStream(xRead);
    xCopy.WriteToChunkStream(xCopied);
    if (xRead.GetPosition() != xCopied.GetPosition() ||
        std::memcmp(xRead.GetBuffer(), xCopied.GetBuffer(), xRead.GetPosition()) != 0)
        std::abort();
    return !xCopy.IsEmpty() || xExpression.IsEmpty();
}
} // namespace Tolva_Fuzz_RecordExpression

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_RecordExpression::g_uMode = pData[0];
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_RecordExpression::Read);
    return 0;
}
