/*
 * Checks expression trees from three sides: whether they are valid and evaluate against a context,
 * whether their byte records survive writing and reading, and whether nodes can be relinked by
 * hand. Trees are built from raw nodes with helpers from the shared test header and handed to an
 * expression through SetRoot. Most comparisons of trees go through Written, so equal bytes stand
 * for equal trees. Reads that must fail are fed hand-built bytes, and then the state left in the
 * target is checked.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"

namespace tolva_any_expression_test
{
using Tolva_Any_ExpressionTest = Tolva_TestExpressions::ExpressionFixture;

TEST(Tolva_Any_Expression, EmptyAndBlankExpressions)
{
    Tolva_Any_Expression::Context const xContext;
    Tolva_Any_Expression xExpression;
    Tolva_Any_Type xResult;
    EXPECT_TRUE(xExpression.IsEmpty());
    EXPECT_FALSE(xExpression.IsValid(xContext));
    EXPECT_FALSE(xExpression.Evaluate(xResult, xContext));
    // The test has no delete for this node, because the expression takes it over here. A blank
    // root counts as content, so IsEmpty turns false while IsValid stays false.
    xExpression.SetRoot(new Tolva_Any_Expression_Blank());
    EXPECT_TRUE(xExpression.IsBlank());
    EXPECT_FALSE(xExpression.IsEmpty());
    EXPECT_FALSE(xExpression.IsValid(xContext));
    // A kind hash that belongs to no node type gives null, so callers have to test the result
    // before linking it.
    EXPECT_EQ(nullptr, xExpression.CreateTreeNode(0x12345678u));
}

TEST(Tolva_Any_Expression, ValidityFollowsTheOperands)
{
    using namespace Tolva_TestExpressions;
    Tolva_Any_Expression::Context xContext;
    // Validity is judged against a context, so the parameter has to be present before IsValid is
    // asked about a node that refers to it.
    xContext.m_xExtraParameters.AddParameter(kuParam, Tolva_Any_Type(1));
    Tolva_Any_Expression xExpression;
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({new Tolva_Any_Expression_ExtraParameter(kuParam), Const(2)}));
    EXPECT_TRUE(xExpression.IsValid(xContext));
    // One operand from Empty() is enough to make the whole Add invalid, although the constant
    // beside it is fine.
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({Empty(), Const(2)}));
    EXPECT_FALSE(xExpression.IsValid(xContext));
    // The context was given an extra parameter and nothing else, so a reference to a blackboard
    // variable cannot be resolved in it.
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{1u, 0u}), Const(2)}));
    EXPECT_FALSE(xExpression.IsValid(xContext));
}

TEST_F(Tolva_Any_ExpressionTest, RecordRoundTripsEveryKind)
{
    using namespace Tolva_TestExpressions;
    Tolva_Any_Expression xOriginal;
    xOriginal.SetRoot(EveryKind());
    Bytes const xBytes = Written(xOriginal);
    Tolva_Any_Expression xRead;
    ASSERT_TRUE(Read(xBytes, xRead));
    EXPECT_EQ(xBytes, Written(xRead));

    // Both assign the same value.
    Tolva_Any_Type xResult;
    ASSERT_TRUE(xOriginal.Evaluate(xResult, m_xContext));
    // Evaluating this tree has a side effect on the speed variable, and that stored value is what
    // the two trees are compared by.
    float const fFirst = *Variable(kuSpeed)->GetValuePointer<float>();
    // Without this reset the value left by the first tree would satisfy the comparison even if the
    // second tree assigned nothing.
    Variable(kuSpeed)->SetValue(0.0f);
    ASSERT_TRUE(xRead.Evaluate(xResult, m_xContext));
    EXPECT_EQ(fFirst, *Variable(kuSpeed)->GetValuePointer<float>());
    // If the tree assigned 0, the reset above could not be told from a real assignment, so the
    // value must differ from 0.
    EXPECT_NE(0.0f, fFirst);

    // A copy is independent of its source.
    Tolva_Any_Expression* pxSource = new Tolva_Any_Expression(xRead);
    Tolva_Any_Expression xCopy(*pxSource);
    // Deleting the source before the copy is written would expose any node the two still shared.
    delete pxSource;
    EXPECT_EQ(xBytes, Written(xCopy));
    Tolva_Any_Expression xAssigned;
    xAssigned = xCopy;
    EXPECT_EQ(xBytes, Written(xAssigned));
    // Assigning an empty expression has to drop the nodes held before, not merely skip the copy.
    xAssigned = Tolva_Any_Expression();
    EXPECT_TRUE(xAssigned.IsEmpty());
}

TEST(Tolva_Any_Expression, OldRecordVersionsReadToTheSameTree)
{
    using namespace Tolva_TestExpressions;
    // Add(ExtraParameter, Constant 2): version 1 has two trailing words, version 0 one.
    auto Record = [](unsigned int uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << uVersion << true;
        // A node is stored as its kind hash, a word that is 0 here, its own payload, its operand
        // count and then the operands themselves. Add has no payload, so its count of 2 comes
        // straight after the 0.
        xOut << Tolva_Any_Expression_Add::kuTypeHash << 0u << 2u;
        // The payload is the parameter hash, and the final 0 says that this leaf has no operands.
        xOut << Tolva_Any_Expression_ExtraParameter::kuTypeHash << 0u << kuParam << 0u;
        xOut << Tolva_Any_Expression_Constant::kuTypeHash << 0u;
        Tolva_Any_Type(2).WriteToChunkStream(xOut);
        // The first 0 is the constant's operand count and still belongs to the tree. The second is
        // the trailing word that both versions have.
        xOut << 0u << 0;
        if (uVersion >= 1)
            xOut << 0;
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    Tolva_Any_Expression xOld, xNew;
    ASSERT_TRUE(Read(Record(0), xOld));
    ASSERT_TRUE(Read(Record(1), xNew));
    EXPECT_EQ(Written(xOld), Written(xNew));
    // Comparing with the hand-built bytes pins the layout itself, which a plain round trip would
    // not do if writer and reader changed together.
    EXPECT_EQ(Record(1), Written(xNew));

    // Version 2 is refused and leaves the expression as it was.
    Bytes xNewer = Record(1);
    // Words are stored low byte first, so changing byte 0 turns version 1 into version 2.
    xNewer[0] = 2;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Read(xNewer, xNew));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer"));
    EXPECT_EQ(Record(1), Written(xNew));
}

// Each case gives a label, a writer for the bad bytes and a piece of the error text to expect. The
// two closing lambdas supply the expression to read into and the check that it is empty. This
// differs from a record of a newer version, which leaves the old tree in place.
TEST(Tolva_Any_Expression, DamagedRecordsFailWithAnErrorAndAnEmptyExpression)
{
    using namespace Tolva_TestExpressions;
    Tolva_Any_Expression xWhole;
    xWhole.SetRoot(EveryKind());
    ExpectCutsAndDamageRefused<Tolva_Any_Expression>(
        Written(xWhole),
        {
        {"unknown kind", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << 0x12345678u << 0u << 0u << 0 << 0; },
         "no node kind 0x12345678"},
        {"nested without end",
         [](Tolva_Chunk_Stream& rxOut)
         {
             // Each NOT announces one operand, which is the next NOT, so the reader descends a
             // level per node. The depth limit has to stop it before the 1000 levels or the bytes
             // run out.
             rxOut << 1u << true;
             for (unsigned int u = 0; u < 1000; ++u)
                 rxOut << Tolva_Any_Expression_NOT::kuTypeHash << 0u << 1u;
         },
         "nested deeper"},
        {"operand count beyond the bytes",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << Tolva_Any_Expression_Add::kuTypeHash << 0u << 0xFFFFFFFFu; },
         "cannot fit"},
        {"damaged node", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << Tolva_Any_Expression_BBDVar::kuTypeHash << 5u << 0u; },
         "damaged or of a newer version"},
        // A node must have its kind's operand count, whatever the bytes hold.
        {"an operator without operands",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << Tolva_Any_Expression_Add::kuTypeHash << 0u << 0u << 0 << 0; },
         "stored with 0 operands, its kind has 2"},
        {"a unary operator with two",
         [](Tolva_Chunk_Stream& rxOut)
         {
             // Two complete constants and both trailing words follow, so nothing but the count of
             // 2 is wrong with this record.
             rxOut << 1u << true << Tolva_Any_Expression_NOT::kuTypeHash << 0u << 2u;
             for (int i = 0; i < 2; ++i)
             {
                 rxOut << Tolva_Any_Expression_Constant::kuTypeHash << 0u;
                 Tolva_Any_Type(true).WriteToChunkStream(rxOut);
                 rxOut << 0u;
             }
             rxOut << 0 << 0;
         },
         "stored with 2 operands, its kind has 1"},
        {"a leaf with an operand",
         [](Tolva_Chunk_Stream& rxOut)
         {
             rxOut << 1u << true << Tolva_Any_Expression_Constant::kuTypeHash << 0u;
             Tolva_Any_Type(1).WriteToChunkStream(rxOut);
             // The leading 1 is the operand count of the outer constant, where a proper leaf has
             // 0. A whole constant follows, so the bytes do match the count.
             rxOut << 1u << Tolva_Any_Expression_Constant::kuTypeHash << 0u;
             Tolva_Any_Type(2).WriteToChunkStream(rxOut);
             rxOut << 0u << 0 << 0;
         },
         "stored with 1 operands, its kind has 0"},
    },
        [] { return std::make_unique<Tolva_Any_Expression>(); },
        [](Tolva_Any_Expression const& xRead) { EXPECT_TRUE(xRead.IsEmpty()); });
}

TEST(Tolva_Any_Expression, ExtraParametersHoldFourInOrder)
{
    using namespace Tolva_TestExpressions;
    typedef Tolva_Any_Expression::Context::ExtraParameters Parameters;
    Parameters xParameters;
    // The fifth call finds the store full and is dropped without an error, so a caller learns of
    // it only by looking the hash up.
    for (int i = 1; i <= 5; ++i)
        xParameters.AddParameter(static_cast<unsigned int>(i), Tolva_Any_Type(i * 10));
    EXPECT_EQ(4u, xParameters.GetCount());
    EXPECT_EQ(nullptr, xParameters.GetValue(5));
    EXPECT_EQ(Parameters::kuNotFound, xParameters.FindByHash(5));
    // FindByHash returns an index, and this fixes the value that means no match at 0xFFFF.
    EXPECT_EQ(0xFFFFu, xParameters.FindByHash(77));
    // Removal closes the gap and keeps the order: hashes 1, 2, 3, 4 become 1, 3, 4, so index 1 now
    // holds hash 3.
    xParameters.RemoveParameter(2);
    // Removing a hash that is not held changes nothing, and the count stays 3.
    xParameters.RemoveParameter(77);
    ASSERT_EQ(3u, xParameters.GetCount());
    EXPECT_EQ(1u, xParameters.GetParameterByIndex(0)->m_uHash);
    EXPECT_EQ(3u, xParameters.GetParameterByIndex(1)->m_uHash);
    EXPECT_EQ(30, *xParameters.GetValue(3)->GetValuePointer<int>());
    EXPECT_EQ(nullptr, xParameters.GetParameterByIndex(3));

    // Record round trip; a newer version and more than four entries are refused.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xParameters.WriteToChunkStream(xOut);
    Parameters xRead;
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    }
    ASSERT_EQ(3u, xRead.GetCount());
    EXPECT_EQ(40, *xRead.GetValue(4)->GetValuePointer<int>());
    Parameters const xCopy(xRead);
    EXPECT_EQ(3u, xCopy.GetParameterByIndex(1)->m_uHash);
    testing::internal::CaptureStdout();
    // The pairs are a version and a count: version 1 is too new even with no entries, and a count
    // of 5 exceeds the room for four.
    for (auto const& xBad : {std::pair<int, unsigned int>{1, 0u}, std::pair<int, unsigned int>{0, 5u}})
    {
        Tolva_Chunk_Memory_Stream xBadOut(64u);
        xBadOut << xBad.first << xBad.second;
        Tolva_Chunk_Memory_Stream xIn(xBadOut.GetBuffer(), xBadOut.GetPosition());
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn));
        // A refused read keeps the entries read earlier, unlike a damaged expression record, which
        // empties its target.
        EXPECT_EQ(3u, xRead.GetCount());
    }
    testing::internal::GetCapturedStdout();
    // Version -1 reads like version 0.
    Tolva_Chunk_Memory_Stream xOlder(64u);
    // The version is a signed word. Compared as unsigned, -1 would be the largest value and would
    // be refused as newer.
    xOlder << -1 << 0u;
    Tolva_Chunk_Memory_Stream xIn(xOlder.GetBuffer(), xOlder.GetPosition());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(0u, xRead.GetCount());
}

TEST(Tolva_Any_Expression, TreeEditingKeepsOperandOrder)
{
    using namespace Tolva_TestExpressions;
    // No expression holds this tree, so the test itself has to delete the root and any node it
    // detaches.
    Node* pxRoot = new Tolva_Any_Expression_Vector();
    Node* pxA = Const(1);
    Node* pxB = Const(2);
    Node* pxC = Const(3);
    pxRoot->LinkChild(pxB);
    // The new node is the first argument and the existing child the second. The order grows from B
    // to A, B and then to A, B, C.
    pxRoot->LinkChildBefore(pxA, pxB);
    pxRoot->LinkChildAfter(pxC, pxB);
    EXPECT_EQ(pxA, pxRoot->GetOperand(0));
    EXPECT_EQ(pxB, pxRoot->GetOperand(1));
    EXPECT_EQ(pxC, pxRoot->GetOperand(2));
    EXPECT_EQ(nullptr, pxRoot->GetOperand(3));
    Node* pxD = Const(4);
    // D takes B's index, and B is detached but not destroyed, which is why it is deleted
    // separately below.
    pxRoot->ReplaceChild(pxD, pxB);
    EXPECT_FALSE(pxB->HasParent());
    EXPECT_EQ(pxD, pxRoot->GetOperand(1));
    delete pxB;
    Tolva_Any_Type xResult;
    Tolva_Any_Expression::Context const xContext;
    ASSERT_TRUE(pxRoot->Evaluate(xResult, xContext));
    // Operands 0, 1 and 2 supply x, y and z, so the integer constants 1, 4 and 3 come out as the
    // vector (1, 4, 3).
    EXPECT_EQ(Tolva_Vector_3(1, 4, 3), *xResult.GetValuePointer<Tolva_Vector_3>());
    delete pxC; // unlinks itself
    EXPECT_EQ(nullptr, pxRoot->GetOperand(2));
    // Unlink detaches A without freeing it, and D moves from index 1 to index 0.
    pxA->Unlink();
    EXPECT_EQ(pxD, pxRoot->GetOperand(0));
    delete pxA;
    // D is still linked and gets no delete of its own, unlike A and B, which had been detached.
    delete pxRoot;
}
} // namespace tolva_any_expression_test
