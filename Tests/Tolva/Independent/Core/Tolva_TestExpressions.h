/*
 * Builds expression trees, turns records into bytes and back, and compares results, so that a test
 * can state a tree and its expected value in a line or two. Nodes travel as raw pointers: Op links
 * operands under a new parent, and the fixture's Evaluate hands the root to an expression.
 * ExpressionFixture supplies the context for that evaluation. The session property map and the
 * project callbacks outlive a single test, so its TearDown resets them.
 */
#pragma once
// Test support for expressions: tree builders (Const, Op), record helpers,
// fake property owners, and a fixture whose context sees the blackboard
// "Squad" (Ammo int 30, Speed float 1.5, Target guid 5000) through a flow
// graph's fetcher, with the extra parameter Range = 4.
//
// Threads: test main thread only.
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Walker.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tolva_TestExpressions
{
typedef Tolva_Any_Expression_Node Node;
typedef std::vector<unsigned char> Bytes;

constexpr unsigned int kuBoard = Tolva_GetHashID("Squad");
constexpr unsigned int kuAmmo = Tolva_GetHashID("Ammo");
constexpr unsigned int kuSpeed = Tolva_GetHashID("Speed");
constexpr unsigned int kuTarget = Tolva_GetHashID("Target");
constexpr unsigned int kuParam = Tolva_GetHashID("Range");
constexpr unsigned int kuHealth = Tolva_GetHashID("Health");
constexpr unsigned int kuLeader = Tolva_GetHashID("Leader");

// The C++ type of the argument picks the type of the value: Const(1) holds an int and Const(1.0f)
// a float, which Matches tells apart.
template <class T>
Node* Const(T const& xValue)
{
    return new Tolva_Any_Expression_Constant(Tolva_Any_Type(xValue));
}
inline Node* Empty() { return new Tolva_Any_Expression_Constant(); }

// Operands are linked in the order of the braces, which matters for kinds such as Subtract or
// Divide. Each operand must be a node that has no parent yet.
template <class TKind>
Node* Op(std::initializer_list<Node*> xOperands)
{
    Node* pxNode = new TKind();
    for (Node* pxOperand : xOperands)
        pxNode->LinkChild(pxOperand);
    return pxNode;
}

// The record of anything with a WriteToChunkStream (an expression, a graph).
template <class T>
Bytes Written(T const& xRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    // The stream position marks the end of what was written, so unused buffer space behind it
    // stays out of the record.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Returns only the reader's verdict. Bytes left over behind the record go unnoticed, which the
// padded records below depend on.
template <class T>
bool Read(Bytes const& xBytes, T& rxRecord)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return rxRecord.ReadFromChunkStream(xIn);
}

// A damaged record and a text its console error holds.
struct DamagedRecord
{
    char const* m_szName;
    std::function<void(Tolva_Chunk_Stream&)> m_fnWrite;
    char const* m_szError;
};

// Every cut of a whole record, and every damaged record, is refused by a
// fresh reader (fnMake); fnCheck then looks at the reader.
template <class T>
void ExpectCutsAndDamageRefused(Bytes const& xWhole, std::vector<DamagedRecord> const& xDamaged,
                                std::function<std::unique_ptr<T>()> const& fnMake,
                                std::function<void(T const&)> const& fnCheck)
{
    // Console output from the cuts is captured only to be dropped. This capture must end before
    // the next loop starts its own, because gtest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    // A record of 10 bytes is tried at lengths 0 to 9, so the whole record is never among the
    // cuts.
    for (size_t u = 0; u < xWhole.size(); ++u)
    {
        std::unique_ptr<T> pxRead = fnMake();
        EXPECT_FALSE(Read(Bytes(xWhole.begin(), xWhole.begin() + static_cast<long>(u)), *pxRead)) << u;
        fnCheck(*pxRead);
    }
    testing::internal::GetCapturedStdout();
    for (DamagedRecord const& xCase : xDamaged)
    {
        SCOPED_TRACE(xCase.m_szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xCase.m_fnWrite(xOut);
        // Room behind the damage, so that counts checked against the bytes
        // left pass and the reader meets the damage itself.
        xOut.WritePadding(64, 0);
        // A new reader for each case keeps what an earlier refusal left behind from hiding or
        // causing a failure in this one.
        std::unique_ptr<T> pxRead = fnMake();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Read(Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), *pxRead));
        // The error text must match too; otherwise a record refused for some other reason would
        // pass as proof of this check.
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(xCase.m_szError));
        fnCheck(*pxRead);
    }
}

// An entity whose properties are a map; sets are recorded.
class PropertyEntity : public Tolva_Entity_Server
{
public:
    // The list is given this object's own address, so the destructor has to take the entity out
    // again before the object is gone.
    explicit PropertyEntity(unsigned int uGuid) : Tolva_Entity_Server(uGuid) { s_xList.AddEntity(this); }
    ~PropertyEntity() override { s_xList.RemoveEntity(GetGuid()); }

    bool GetProperty(unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override
    {
        // Noted before the lookup, so a test can inspect the argument even when the property is
        // unknown and the call fails.
        m_xLastArgument = xArgument;
        auto xIt = m_xProperties.find(uHash);
        if (xIt == m_xProperties.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    bool SetProperty(unsigned int uHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&) override
    {
        // Only existing entries can be set, so a test has to put a property into m_xProperties
        // first. Without this check operator[] would quietly create it.
        if (!m_xProperties.count(uHash))
            return false;
        m_xProperties[uHash] = xValue;
        return true;
    }

    std::map<unsigned int, Tolva_Any_Type> m_xProperties;
    // Mutable because GetProperty is const and still has to record its argument.
    mutable Tolva_Any_Type m_xLastArgument;
};

// Owner 0's properties as the game would answer them.
inline std::map<unsigned int, Tolva_Any_Type> g_xSessionProperties;
inline bool GetSessionProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const&)
{
    // A foreign owner or an unknown hash gives false and leaves rxOut as it was.
    auto xIt = g_xSessionProperties.find(uHash);
    if (uOwner != 0 || xIt == g_xSessionProperties.end())
        return false;
    rxOut = xIt->second;
    return true;
}
inline bool SetSessionProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&)
{
    if (uOwner != 0 || !g_xSessionProperties.count(uHash))
        return false;
    g_xSessionProperties[uHash] = xValue;
    return true;
}

// A context whose blackboards come from a flow graph (the graph's fetcher)
// holding the blackboard "Squad": Ammo (int 30), Speed (float 1.5), Target
// (guid 5000).
class ExpressionFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blackboard* pxBoard = new Tolva_Blackboard();
        pxBoard->SetIdentity(kuBoard, "Squad", "");
        pxBoard->AddVariable(kuAmmo, 30);
        pxBoard->AddVariable(kuSpeed, 1.5f);
        Tolva_GuidAndUserData xTarget;
        xTarget.m_uGuid = 5000;
        pxBoard->AddVariable(kuTarget, xTarget);
        m_xGraph.SetBlackboard(pxBoard);
        m_xGraph.SetOwnerGuid(5000);
        // Taken once the blackboard and owner are set. The Range parameter has to follow, since
        // this assignment replaces whatever m_xContext held.
        m_xContext = m_xGraph.GetExpressionContext();
        m_xContext.m_xExtraParameters.AddParameter(kuParam, Tolva_Any_Type(4));
    }
    void TearDown() override
    {
        // Both are global state: left in place, they would let a later test resolve owner 0's
        // properties by accident.
        Tolva_Property_Interface::SetProjectCallbacks(nullptr, nullptr);
        g_xSessionProperties.clear();
    }

    // Looks up the live variable on the graph's blackboard, so a test can check what an assignment
    // expression wrote.
    Tolva_Blackboard::ValueAndName* Variable(unsigned int uHash) { return m_xGraph.GetBlackboard()->GetVariable(uHash); }

    // Evaluates a tree (taking it over).
    bool Evaluate(Node* pxRoot, Tolva_Any_Type& rxResult)
    {
        // The expression is local, so a tree serves one call only; evaluating again needs a
        // freshly built one.
        Tolva_Any_Expression xExpression;
        xExpression.SetRoot(pxRoot);
        return xExpression.Evaluate(rxResult, m_xContext);
    }

    // Declared before the context and so destroyed after it, which keeps the graph alive for as
    // long as the context taken from it.
    Tolva_FlowGraph m_xGraph{nullptr};
    Tolva_Any_Expression::Context m_xContext;
};

inline Tolva_Blackboard_Var_Ref Ref(unsigned int uVariable) { return Tolva_Blackboard_Var_Ref{kuBoard, uVariable}; }

// A value the table expects: empty for a failing case.
struct Expected
{
    bool m_bOk;
    Tolva_Any_Type m_xValue;
};
// As with Const, the argument's type matters: Gives(4) does not match a float result of 4.
template <class T>
Expected Gives(T const& xValue)
{
    return Expected{true, Tolva_Any_Type(xValue)};
}
inline Expected Fails() { return Expected{false, Tolva_Any_Type()}; }

inline ::testing::AssertionResult Matches(Tolva_Any_Type const& xActual, Tolva_Any_Type const& xExpected)
{
    // Types are compared first because the code below dereferences the expected value's pointer on
    // the strength of the actual value's type.
    if (xActual.GetType() != xExpected.GetType())
        return ::testing::AssertionFailure() << "type " << xActual.GetType() << ", expected " << xExpected.GetType();
    float const* pfActual = xActual.GetValuePointer<float>();
    if (pfActual)
    {
        float const fExpected = *xExpected.GetValuePointer<float>();
        // The tolerance is absolute: 1.00005 passes for 1, 1.001 does not. A NaN never passes, not
        // even against kfNaN, since comparisons with NaN are false.
        if (std::fabs(*pfActual - fExpected) <= 1e-4f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << *pfActual << " != " << fExpected;
    }
    if (Tolva_Vector_3 const* pxActual = xActual.GetValuePointer<Tolva_Vector_3>())
    {
        Tolva_Vector_3 const xDiff = *pxActual - *xExpected.GetValuePointer<Tolva_Vector_3>();
        // The length of the difference is tested, so small errors in x, y and z add up against a
        // single limit.
        if (xDiff.Magnitude() <= 1e-4f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << pxActual->x << ", " << pxActual->y << ", " << pxActual->z << ")";
    }
    // Values that are neither float nor vector must be exactly equal.
    if (xActual == xExpected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "values differ";
}

inline Tolva_Vector_3 const kxV123(1.0f, 2.0f, 3.0f);
inline Tolva_Vector_3 const kxZero;
inline float const kfNaN = std::numeric_limits<float>::quiet_NaN();

// A tree holding every kind at least once.
inline Node* EveryKind()
{
    Tolva_Any_Expression_Property* pxProperty = new Tolva_Any_Expression_Property();
    pxProperty->SetSource(0, 5000, Ref(kuTarget));
    // Links are filled by index: Leader is the first step from the Target variable and Health the
    // second.
    pxProperty->SetLink(0, kuLeader, 14);
    pxProperty->SetLink(1, kuHealth, 2);
    Node* pxVector = Op<Tolva_Any_Expression_Vector>(
        {Op<Tolva_Any_Expression_Abs>({Const(-1)}), Op<Tolva_Any_Expression_Random>({Const(2), Const(2)}),
         Op<Tolva_Any_Expression_Round>({Const(2.6f), Const(1)})});
    Node* pxGeometry = Op<Tolva_Any_Expression_Add>(
        {Op<Tolva_Any_Expression_Length>({Op<Tolva_Any_Expression_Normalise>({pxVector})}),
         Op<Tolva_Any_Expression_Distance>({Const(kxV123), Op<Tolva_Any_Expression_Cross>({Const(kxV123), Const(kxV123)})})});
    Node* pxMore = Op<Tolva_Any_Expression_Subtract>(
        {Op<Tolva_Any_Expression_Multiply>({Op<Tolva_Any_Expression_Angle>({Const(kxV123), Const(kxZero)}),
                                            Op<Tolva_Any_Expression_Component>({Op<Tolva_Any_Expression_Rotate>({Const(kxV123), Const(kxV123), Const(0)}), Const(1)})}),
         Op<Tolva_Any_Expression_Divide>({new Tolva_Any_Expression_ExtraParameter(kuParam), Const(2)})});
    // Const(1) beside Const(1.0f) puts an int and a float under one operator, so the tree also
    // holds operands of mixed types.
    Node* pxCondition = Op<Tolva_Any_Expression_AND>(
        {Op<Tolva_Any_Expression_OR>({Op<Tolva_Any_Expression_NOT>({Const(false)}),
                                      Op<Tolva_Any_Expression_Equivalence>({Const(1), Const(1.0f)})}),
         Op<Tolva_Any_Expression_Inequivalence>({Op<Tolva_Any_Expression_GreaterThan>({Const(1), Const(2)}),
                                                 Op<Tolva_Any_Expression_LessThanEquals>({Const(1), Const(2)})})});
    Node* pxChoice = Op<Tolva_Any_Expression_Ternary>(
        {pxCondition, Op<Tolva_Any_Expression_Add>({pxGeometry, pxMore}),
         Op<Tolva_Any_Expression_GreaterThanEquals>({new Tolva_Any_Expression_BPParam(Tolva_Blueprint_Param_Reference{1u, 2u, 3u}),
                                                     Op<Tolva_Any_Expression_LessThan>({new Tolva_Any_Expression_CurrentBPParam(kuParam), pxProperty})})});
    return Op<Tolva_Any_Expression_Assign>(
        {new Tolva_Any_Expression_BBDVar(Ref(kuSpeed)),
         Op<Tolva_Any_Expression_Ternary>({Const(true), pxChoice, new Tolva_Any_Expression_Blank()})});
}
} // namespace Tolva_TestExpressions
