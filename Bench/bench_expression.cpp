// Expression evaluation: one 20-node arithmetic tree evaluated through
// Tolva_Any_Expression, next to the same arithmetic written directly in C++
// on the same three inputs. The tree reads x, y and z as extra parameters of
// its context and combines them with constants:
//   Abs(((((((((x + 1.5) * y) - 0.25) / z) + 3) * x) - 2) / y) + 7)
// (10 leaves, 9 operators and Abs). Both sides produce the value every
// iteration; the inputs pass through DoNotOptimize so nothing is folded.
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// One constant names a parameter both in the tree (Param) and in the context (AddParameter), so
// the lookup during evaluation matches by hash.
constexpr unsigned int kuX = Tolva_GetHashID("x");
constexpr unsigned int kuY = Tolva_GetHashID("y");
constexpr unsigned int kuZ = Tolva_GetHashID("z");

Tolva_Any_Expression_Node* Leaf(float fValue) { return new Tolva_Any_Expression_Constant(Tolva_Any_Type(fValue)); }
Tolva_Any_Expression_Node* Param(unsigned int uHash) { return new Tolva_Any_Expression_ExtraParameter(uHash); }

// Joins two finished subtrees under a new operator node and returns it. The left operand is linked
// first, which matters for Subtract and Divide, where swapped children would change the value.
template <class TKind>
Tolva_Any_Expression_Node* Op(Tolva_Any_Expression_Node* pxA, Tolva_Any_Expression_Node* pxB)
{
    Tolva_Any_Expression_Node* pxNode = new TKind();
    pxNode->LinkChild(pxA);
    pxNode->LinkChild(pxB);
    return pxNode;
}

// Counts the node itself, then adds the count of each child's subtree: a leaf gives 1, an operator
// over two leaves 3. pxNode is dereferenced at once, so it must not be null.
unsigned int CountNodes(Tolva_Any_Expression_Node const* pxNode)
{
    unsigned int uCount = 1;
    for (Tolva_Any_Expression_Node const* pxChild = pxNode->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        uCount += CountNodes(pxChild);
    return uCount;
}

// Grows the tree from the innermost bracket outwards, the tree so far becoming the left child of
// the next operator. The result is a chain 11 levels deep: Abs, nine operators and the innermost
// leaves. x and y occur twice and get a new node each time, since a node is linked to one parent.
void Build(Tolva_Any_Expression& rxExpression)
{
    Tolva_Any_Expression_Node* pxTree = Op<Tolva_Any_Expression_Add>(Param(kuX), Leaf(1.5f));
    pxTree = Op<Tolva_Any_Expression_Multiply>(pxTree, Param(kuY));
    pxTree = Op<Tolva_Any_Expression_Subtract>(pxTree, Leaf(0.25f));
    pxTree = Op<Tolva_Any_Expression_Divide>(pxTree, Param(kuZ));
    pxTree = Op<Tolva_Any_Expression_Add>(pxTree, Leaf(3.0f));
    pxTree = Op<Tolva_Any_Expression_Multiply>(pxTree, Param(kuX));
    pxTree = Op<Tolva_Any_Expression_Subtract>(pxTree, Leaf(2.0f));
    pxTree = Op<Tolva_Any_Expression_Divide>(pxTree, Param(kuY));
    pxTree = Op<Tolva_Any_Expression_Add>(pxTree, Leaf(7.0f));
    Tolva_Any_Expression_Node* pxRoot = new Tolva_Any_Expression_Abs();
    pxRoot->LinkChild(pxTree);
    rxExpression.SetRoot(pxRoot);
}

// Must keep the operation order of Build. For 1.25, -3.5 and 0.75 the steps give 2.75, -9.625,
// -9.875, -13.1667, -10.1667, -12.7083, -14.7083, 4.2024 and finally 11.2024.
float Direct(float x, float y, float z) { return std::fabs(((((x + 1.5f) * y - 0.25f) / z + 3.0f) * x - 2.0f) / y + 7.0f); }

void BM_ExpressionTree20(benchmark::State& state)
{
    Tolva_Any_Expression xExpression;
    Build(xExpression);
    // SkipWithError does not leave the function; it makes the timing loop below run no iterations.
    if (CountNodes(xExpression.GetRoot()) != 20)
        state.SkipWithError("the tree is not 20 nodes");
    Tolva_Any_Expression::Context xContext;
    xContext.m_xExtraParameters.AddParameter(kuX, Tolva_Any_Type(1.25f));
    xContext.m_xExtraParameters.AddParameter(kuY, Tolva_Any_Type(-3.5f));
    xContext.m_xExtraParameters.AddParameter(kuZ, Tolva_Any_Type(0.75f));
    Tolva_Any_Type xResult;
    for (auto _ : state)
    {
        // Passing the address lets the context escape, so its parameters have to be read again in
        // every iteration.
        benchmark::DoNotOptimize(&xContext);
        bool const bOk = xExpression.Evaluate(xResult, xContext);
        benchmark::DoNotOptimize(bOk);
        benchmark::DoNotOptimize(xResult.GetValuePointer<float>());
    }
    // Checks the value left by the last iteration, outside the timed loop. A null pointer counts
    // as disagreement too; the tolerance is about 100 float steps at 11.2.
    float const* pfResult = xResult.GetValuePointer<float>();
    if (!pfResult || std::fabs(*pfResult - Direct(1.25f, -3.5f, 0.75f)) > 1e-4f)
        state.SkipWithError("the tree and the direct form disagree");
}

void BM_DirectArithmetic20(benchmark::State& state)
{
    // The same inputs as the tree's context, to be changed together with it. They are not const,
    // so DoNotOptimize can treat each as modified.
    float x = 1.25f, y = -3.5f, z = 0.75f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(z);
        float const fResult = Direct(x, y, z);
        benchmark::DoNotOptimize(fResult);
    }
}
} // namespace

BENCHMARK(BM_ExpressionTree20);
BENCHMARK(BM_DirectArithmetic20);

BENCHMARK_MAIN();
