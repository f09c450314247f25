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
#include <string>
#include <vector>

namespace tolva_any_expression_test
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

template <class T>
Node* Const(T const& xValue)
{
    return new Tolva_Any_Expression_Constant(Tolva_Any_Type(xValue));
}
inline Node* Empty() { return new Tolva_Any_Expression_Constant(); }

template <class TKind>
Node* Op(std::initializer_list<Node*> xOperands)
{
    Node* pxNode = new TKind();
    for (Node* pxOperand : xOperands)
        pxNode->LinkChild(pxOperand);
    return pxNode;
}

Bytes Written(Tolva_Any_Expression const& xExpression)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xExpression.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Bytes const& xBytes, Tolva_Any_Expression& rxExpression)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return rxExpression.ReadFromChunkStream(xIn);
}

// An entity whose properties are a map; sets are recorded.
class PropertyEntity : public Tolva_Entity_Server
{
public:
    explicit PropertyEntity(unsigned int uGuid) : Tolva_Entity_Server(uGuid) { s_xList.AddEntity(this); }
    ~PropertyEntity() override { s_xList.RemoveEntity(GetGuid()); }

    bool GetProperty(unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override
    {
        m_xLastArgument = xArgument;
        auto xIt = m_xProperties.find(uHash);
        if (xIt == m_xProperties.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    bool SetProperty(unsigned int uHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&) override
    {
        if (!m_xProperties.count(uHash))
            return false;
        m_xProperties[uHash] = xValue;
        return true;
    }

    std::map<unsigned int, Tolva_Any_Type> m_xProperties;
    mutable Tolva_Any_Type m_xLastArgument;
};

// Owner 0's properties as the game would answer them.
std::map<unsigned int, Tolva_Any_Type> g_xSessionProperties;
bool GetSessionProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const&)
{
    auto xIt = g_xSessionProperties.find(uHash);
    if (uOwner != 0 || xIt == g_xSessionProperties.end())
        return false;
    rxOut = xIt->second;
    return true;
}
bool SetSessionProperty(unsigned int uOwner, unsigned int uHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&)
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
        m_xContext = m_xGraph.GetExpressionContext();
        m_xContext.m_xExtraParameters.AddParameter(kuParam, Tolva_Any_Type(4));
    }
    void TearDown() override
    {
        Tolva_Property_Interface::SetProjectCallbacks(nullptr, nullptr);
        g_xSessionProperties.clear();
    }

    Tolva_Any_Type* Variable(unsigned int uHash) { return &m_xGraph.GetBlackboard()->GetVariable(uHash)->m_xValue; }

    // Evaluates a tree (taking it over).
    bool Evaluate(Node* pxRoot, Tolva_Any_Type& rxResult)
    {
        Tolva_Any_Expression xExpression;
        xExpression.SetRoot(pxRoot);
        return xExpression.Evaluate(rxResult, m_xContext);
    }

    Tolva_FlowGraph m_xGraph{nullptr};
    Tolva_Any_Expression::Context m_xContext;
};

Tolva_Blackboard_Var_Ref Ref(unsigned int uVariable) { return Tolva_Blackboard_Var_Ref{kuBoard, uVariable}; }

// A value the table expects: empty for a failing case.
struct Expected
{
    bool m_bOk;
    Tolva_Any_Type m_xValue;
};
template <class T>
Expected Gives(T const& xValue)
{
    return Expected{true, Tolva_Any_Type(xValue)};
}
inline Expected Fails() { return Expected{false, Tolva_Any_Type()}; }

::testing::AssertionResult Matches(Tolva_Any_Type const& xActual, Tolva_Any_Type const& xExpected)
{
    if (xActual.GetType() != xExpected.GetType())
        return ::testing::AssertionFailure() << "type " << xActual.GetType() << ", expected " << xExpected.GetType();
    float const* pfActual = xActual.GetValuePointer<float>();
    if (pfActual)
    {
        float const fExpected = *xExpected.GetValuePointer<float>();
        if (std::fabs(*pfActual - fExpected) <= 1e-4f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << *pfActual << " != " << fExpected;
    }
    if (Tolva_Vector_3 const* pxActual = xActual.GetValuePointer<Tolva_Vector_3>())
    {
        Tolva_Vector_3 const xDiff = *pxActual - *xExpected.GetValuePointer<Tolva_Vector_3>();
        if (xDiff.Magnitude() <= 1e-4f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << pxActual->x << ", " << pxActual->y << ", " << pxActual->z << ")";
    }
    if (xActual == xExpected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "values differ";
}

Tolva_Vector_3 const kxV123(1.0f, 2.0f, 3.0f);
Tolva_Vector_3 const kxZero;
float const kfNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace tolva_any_expression_test

using Tolva_Any_ExpressionTest = tolva_any_expression_test::ExpressionFixture;

// Every kind on the values that matter, and its failures on operands of the
// wrong type.
TEST_F(Tolva_Any_ExpressionTest, EveryKindEvaluatesOnItsTableOfCases)
{
    using namespace tolva_any_expression_test;
    struct Case
    {
        char const* m_szName;
        std::function<Node*()> m_fnBuild;
        Expected m_xExpected;
    };
    Tolva_Vector_3 const xX(1, 0, 0), xY2(0, 2, 0);
    std::vector<Case> const xCases = {
        {"constant", [] { return Const(7); }, Gives(7)},
        {"abs float", [] { return Op<Tolva_Any_Expression_Abs>({Const(-2.5f)}); }, Gives(2.5f)},
        {"abs int is a float", [] { return Op<Tolva_Any_Expression_Abs>({Const(-3)}); }, Gives(3.0f)},
        {"abs of a vector", [] { return Op<Tolva_Any_Expression_Abs>({Const(kxV123)}); }, Fails()},
        {"length", [] { return Op<Tolva_Any_Expression_Length>({Const(Tolva_Vector_3(3, 4, 0))}); }, Gives(5.0f)},
        {"length of a float", [] { return Op<Tolva_Any_Expression_Length>({Const(2.0f)}); }, Fails()},
        {"not", [] { return Op<Tolva_Any_Expression_NOT>({Const(true)}); }, Gives(false)},
        {"not of an int", [] { return Op<Tolva_Any_Expression_NOT>({Const(1)}); }, Fails()},
        {"normalise", [] { return Op<Tolva_Any_Expression_Normalise>({Const(Tolva_Vector_3(0, 3, 4))}); },
         Gives(Tolva_Vector_3(0, 0.6f, 0.8f))},
        {"normalise zero", [] { return Op<Tolva_Any_Expression_Normalise>({Const(kxZero)}); }, Gives(kxZero)},
        {"normalise a float", [] { return Op<Tolva_Any_Expression_Normalise>({Const(1.0f)}); }, Fails()},
        {"distance", [] { return Op<Tolva_Any_Expression_Distance>({Const(Tolva_Vector_3(1, 1, 1)), Const(Tolva_Vector_3(4, 5, 1))}); },
         Gives(5.0f)},
        {"distance to a float", [] { return Op<Tolva_Any_Expression_Distance>({Const(kxV123), Const(1.0f)}); }, Fails()},
        {"angle", [=] { return Op<Tolva_Any_Expression_Angle>({Const(xX), Const(xY2)}); }, Gives(90.0f)},
        {"angle to zero", [=] { return Op<Tolva_Any_Expression_Angle>({Const(kxV123), Const(kxZero)}); }, Gives(90.0f)},
        {"angle opposite", [=] { return Op<Tolva_Any_Expression_Angle>({Const(xX), Const(xX * -3.0f)}); }, Gives(180.0f)},
        {"random of equal bounds", [] { return Op<Tolva_Any_Expression_Random>({Const(5), Const(5.0f)}); }, Gives(5.0f)},
        {"random of a bool", [] { return Op<Tolva_Any_Expression_Random>({Const(true), Const(5.0f)}); }, Fails()},
        {"cross", [=] { return Op<Tolva_Any_Expression_Cross>({Const(xX), Const(Tolva_Vector_3(0, 1, 0))}); },
         Gives(Tolva_Vector_3(0, 0, 1))},
        {"cross with a float", [=] { return Op<Tolva_Any_Expression_Cross>({Const(xX), Const(1.0f)}); }, Fails()},
        {"component by float index", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Const(2.9f)}); }, Gives(3.0f)},
        {"component 3", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Const(3)}); }, Fails()},
        {"component -1", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Const(-1)}); }, Fails()},
        {"component of huge index", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Const(3e9f)}); }, Fails()},
        {"component by empty index", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Empty()}); }, Gives(1.0f)},
        {"component by bool index", [] { return Op<Tolva_Any_Expression_Component>({Const(kxV123), Const(true)}); }, Gives(1.0f)},
        {"component of a float", [] { return Op<Tolva_Any_Expression_Component>({Const(1.0f), Const(0)}); }, Fails()},
        {"round half up", [] { return Op<Tolva_Any_Expression_Round>({Const(2.5f), Const(1)}); }, Gives(3)},
        {"round half down", [] { return Op<Tolva_Any_Expression_Round>({Const(-2.5f), Const(1)}); }, Gives(-3)},
        {"round to halves", [] { return Op<Tolva_Any_Expression_Round>({Const(2.24f), Const(0.5f)}); }, Gives(2)},
        {"round to quarters", [] { return Op<Tolva_Any_Expression_Round>({Const(2.3f), Const(0.25f)}); }, Gives(2.25f)},
        {"round step 0", [] { return Op<Tolva_Any_Expression_Round>({Const(1.3f), Const(0.0f)}); }, Gives(1.3f)},
        {"round of a vector counts 0", [] { return Op<Tolva_Any_Expression_Round>({Const(kxV123), Const(1)}); }, Gives(0)},
        {"round by a bool step counts 1", [] { return Op<Tolva_Any_Expression_Round>({Const(1.6f), Const(true)}); }, Gives(2)},
        {"round of huge stays a float", [] { return Op<Tolva_Any_Expression_Round>({Const(1e30f), Const(1)}); }, Gives(1e30f)},
        {"ternary true", [] { return Op<Tolva_Any_Expression_Ternary>({Const(true), Const(1), Const(2)}); }, Gives(1)},
        {"ternary false skips the true branch",
         [] { return Op<Tolva_Any_Expression_Ternary>({Const(false), new Tolva_Any_Expression_Blank(), Const(2)}); }, Gives(2)},
        {"ternary on an int", [] { return Op<Tolva_Any_Expression_Ternary>({Const(1), Const(1), Const(2)}); }, Fails()},
        {"vector", [] { return Op<Tolva_Any_Expression_Vector>({Const(1.0f), Const(2), Const(3)}); }, Gives(kxV123)},
        {"vector of a bool", [] { return Op<Tolva_Any_Expression_Vector>({Const(1.0f), Const(true), Const(3)}); }, Fails()},
        {"rotate", [=] { return Op<Tolva_Any_Expression_Rotate>({Const(xX), Const(Tolva_Vector_3(0, 0, 1)), Const(90)}); },
         Gives(Tolva_Vector_3(0, 1, 0))},
        {"rotate a float", [] { return Op<Tolva_Any_Expression_Rotate>({Const(1.0f), Const(kxV123), Const(90)}); }, Fails()},
        {"rotate about a float", [=] { return Op<Tolva_Any_Expression_Rotate>({Const(xX), Const(1.0f), Const(90)}); }, Fails()},
        {"add ints is a float", [] { return Op<Tolva_Any_Expression_Add>({Const(2), Const(3)}); }, Gives(5.0f)},
        {"add vectors", [] { return Op<Tolva_Any_Expression_Add>({Const(kxV123), Const(kxV123)}); }, Gives(kxV123 * 2.0f)},
        {"add a vector and an int", [] { return Op<Tolva_Any_Expression_Add>({Const(kxV123), Const(1)}); }, Fails()},
        {"add an empty operand", [] { return Op<Tolva_Any_Expression_Add>({Empty(), Const(1)}); }, Fails()},
        {"subtract", [] { return Op<Tolva_Any_Expression_Subtract>({Const(5), Const(1.5f)}); }, Gives(3.5f)},
        {"subtract vectors", [] { return Op<Tolva_Any_Expression_Subtract>({Const(kxV123), Const(kxV123)}); }, Gives(kxZero)},
        {"subtract a float from a vector", [] { return Op<Tolva_Any_Expression_Subtract>({Const(kxV123), Const(1.0f)}); }, Fails()},
        {"multiply", [] { return Op<Tolva_Any_Expression_Multiply>({Const(2), Const(3)}); }, Gives(6.0f)},
        {"multiply a vector", [] { return Op<Tolva_Any_Expression_Multiply>({Const(kxV123), Const(2)}); }, Gives(kxV123 * 2.0f)},
        {"multiply by a vector", [] { return Op<Tolva_Any_Expression_Multiply>({Const(2.0f), Const(kxV123)}); }, Gives(kxV123 * 2.0f)},
        {"multiply vectors is the dot product", [] { return Op<Tolva_Any_Expression_Multiply>({Const(kxV123), Const(kxV123)}); },
         Gives(14.0f)},
        {"multiply a bool", [] { return Op<Tolva_Any_Expression_Multiply>({Const(true), Const(1)}); }, Fails()},
        {"divide", [] { return Op<Tolva_Any_Expression_Divide>({Const(7), Const(2)}); }, Gives(3.5f)},
        {"divide by 0", [] { return Op<Tolva_Any_Expression_Divide>({Const(1), Const(0)}); }, Fails()},
        {"divide a vector", [] { return Op<Tolva_Any_Expression_Divide>({Const(Tolva_Vector_3(2, 4, 6)), Const(2)}); }, Gives(kxV123)},
        {"divide a vector by 0", [] { return Op<Tolva_Any_Expression_Divide>({Const(kxV123), Const(0.0f)}); }, Fails()},
        {"divide by a vector", [] { return Op<Tolva_Any_Expression_Divide>({Const(6), Const(kxV123)}); }, Fails()},
        {"and", [] { return Op<Tolva_Any_Expression_AND>({Const(true), Const(false)}); }, Gives(false)},
        {"and of an int", [] { return Op<Tolva_Any_Expression_AND>({Const(true), Const(1)}); }, Fails()},
        {"or", [] { return Op<Tolva_Any_Expression_OR>({Const(true), Const(false)}); }, Gives(true)},
        {"or of a failing operand", [] { return Op<Tolva_Any_Expression_OR>({Const(true), new Tolva_Any_Expression_Blank()}); }, Fails()},
        {"int and float are equivalent", [] { return Op<Tolva_Any_Expression_Equivalence>({Const(1), Const(1.0f)}); }, Gives(true)},
        {"float and int are equivalent", [] { return Op<Tolva_Any_Expression_Equivalence>({Const(2.0f), Const(2)}); }, Gives(true)},
        {"empties are equivalent", [] { return Op<Tolva_Any_Expression_Equivalence>({Empty(), Empty()}); }, Gives(true)},
        {"int and bool are not", [] { return Op<Tolva_Any_Expression_Equivalence>({Const(1), Const(true)}); }, Gives(false)},
        {"int and float are inequivalent", [] { return Op<Tolva_Any_Expression_Inequivalence>({Const(1), Const(1.0f)}); }, Gives(true)},
        {"equal ints are not inequivalent", [] { return Op<Tolva_Any_Expression_Inequivalence>({Const(2), Const(2)}); }, Gives(false)},
        {"greater", [] { return Op<Tolva_Any_Expression_GreaterThan>({Const(3.0f), Const(2)}); }, Gives(true)},
        {"greater of a vector", [] { return Op<Tolva_Any_Expression_GreaterThan>({Const(kxV123), Const(2)}); }, Fails()},
        {"greater or equal", [] { return Op<Tolva_Any_Expression_GreaterThanEquals>({Const(2), Const(2.0f)}); }, Gives(true)},
        {"less with NaN", [] { return Op<Tolva_Any_Expression_LessThan>({Const(kfNaN), Const(1)}); }, Gives(false)},
        {"less or equal", [] { return Op<Tolva_Any_Expression_LessThanEquals>({Const(3), Const(2)}); }, Gives(false)},
        {"blank", [] { return new Tolva_Any_Expression_Blank(); }, Fails()},
        {"missing operand", [] { return Op<Tolva_Any_Expression_Add>({Const(1)}); }, Fails()},
        {"extra parameter", [] { return new Tolva_Any_Expression_ExtraParameter(kuParam); }, Gives(4)},
        {"absent extra parameter", [] { return new Tolva_Any_Expression_ExtraParameter(kuAmmo); }, Fails()},
        {"blackboard variable", [] { return new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)); }, Gives(30)},
        {"absent variable", [] { return new Tolva_Any_Expression_BBDVar(Ref(kuHealth)); }, Fails()},
        {"absent blackboard", [] { return new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{1u, kuAmmo}); }, Fails()},
        {"arithmetic on a variable",
         [] { return Op<Tolva_Any_Expression_Multiply>({new Tolva_Any_Expression_BBDVar(Ref(kuSpeed)), Const(2)}); }, Gives(3.0f)},
    };
    for (Case const& xCase : xCases)
    {
        SCOPED_TRACE(xCase.m_szName);
        Tolva_Any_Type xResult;
        bool const bOk = Evaluate(xCase.m_fnBuild(), xResult);
        ASSERT_EQ(xCase.m_xExpected.m_bOk, bOk);
        if (bOk)
        {
            EXPECT_TRUE(Matches(xResult, xCase.m_xExpected.m_xValue));
        }
    }
}

TEST_F(Tolva_Any_ExpressionTest, RandomDrawsBetweenTheSmallerAndTheLargerBound)
{
    using namespace tolva_any_expression_test;
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    Tolva_Any_Type xResult;
    ASSERT_TRUE(Evaluate(Op<Tolva_Any_Expression_Random>({Const(3), Const(1.0f)}), xResult));
    double const dUnit = static_cast<double>(xCopy.Step() >> 1) / 2147483648.0;
    EXPECT_FLOAT_EQ(static_cast<float>(1.0 + 2.0 * dUnit), *xResult.GetValuePointer<float>());
    // The largest draw stays below the upper bound.
    Tolva_Random::s_xSharedGenerator.Seed(0u, 0xFFFFFFFFu);
    xCopy = Tolva_Random::s_xSharedGenerator;
    ASSERT_EQ(0xFFFFFFFFu, xCopy.Step());
    ASSERT_TRUE(Evaluate(Op<Tolva_Any_Expression_Random>({Const(0), Const(1)}), xResult));
    EXPECT_LT(*xResult.GetValuePointer<float>(), 1.0f + 1e-6f);
    Tolva_Random::s_xSharedGenerator = xSaved;
}

TEST_F(Tolva_Any_ExpressionTest, AssignStoresIntoVariablesOfTheirOwnType)
{
    using namespace tolva_any_expression_test;
    Tolva_Any_Type xUntouched(99);
    // A float into an int variable is truncated toward zero; the result is not written.
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(2.7f)}),
                         xUntouched));
    EXPECT_EQ(2, *Variable(kuAmmo)->GetValuePointer<int>());
    EXPECT_EQ(99, *xUntouched.GetValuePointer<int>());
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(-2.7f)}),
                         xUntouched));
    EXPECT_EQ(-2, *Variable(kuAmmo)->GetValuePointer<int>());
    // A vector does not fit and changes nothing; nor does a float target given an int.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(kxV123)}),
                          xUntouched));
    EXPECT_EQ(-2, *Variable(kuAmmo)->GetValuePointer<int>());
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuSpeed)), Const(3)}),
                          xUntouched));
    EXPECT_EQ(1.5f, *Variable(kuSpeed)->GetValuePointer<float>());
    // Targets other than variables and properties, and failing values, store nothing.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({Const(1), Const(2)}), xUntouched));
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)),
                                                           new Tolva_Any_Expression_Blank()}),
                          xUntouched));
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuHealth)), Const(1)}),
                          xUntouched));
}

TEST_F(Tolva_Any_ExpressionTest, PropertiesFollowTheirOwnerAndLinks)
{
    using namespace tolva_any_expression_test;
    PropertyEntity xSoldier(5000), xLeader(5001), xDestroyed(5002);
    Tolva_GuidAndUserData xLeaderGuid;
    xLeaderGuid.m_uGuid = 5001;
    xSoldier.m_xProperties[kuLeader] = Tolva_Any_Type(xLeaderGuid);
    xSoldier.m_xProperties[kuHealth] = Tolva_Any_Type(80);
    xLeader.m_xProperties[kuHealth] = Tolva_Any_Type(100);
    xDestroyed.m_xProperties[kuHealth] = Tolva_Any_Type(1);
    xDestroyed.SetDestroyed(true);
    Tolva_Property_Interface::SetProjectCallbacks(&GetSessionProperty, &SetSessionProperty);
    g_xSessionProperties[kuHealth] = Tolva_Any_Type(7);

    auto Property = [](unsigned int uKind, unsigned int uGuid, std::initializer_list<unsigned int> xLinks, int iType = 0)
    {
        Tolva_Any_Expression_Property* pxNode = new Tolva_Any_Expression_Property();
        pxNode->SetSource(uKind, uGuid, Ref(kuTarget));
        unsigned int u = 0;
        for (unsigned int uHash : xLinks)
            pxNode->SetLink(u++, uHash, iType);
        return pxNode;
    };
    struct Case
    {
        char const* m_szName;
        Tolva_Any_Expression_Property* m_pxNode;
        Expected m_xExpected;
        bool m_bValid;
    };
    Case const axCases[] = {
        {"guid source", Property(1, 5000, {kuHealth}), Gives(80), true},
        {"guid source, two links", Property(1, 5000, {kuLeader, kuHealth}), Gives(100), true},
        {"link through a non-guid", Property(1, 5000, {kuHealth, kuHealth}), Fails(), true},
        {"destroyed entity", Property(1, 5002, {kuHealth}), Fails(), true},
        {"guid 999", Property(1, 999, {kuHealth}), Fails(), false},
        {"blackboard source", Property(0, 0, {kuLeader, kuHealth}), Gives(100), true},
        {"context owner", Property(2, 0, {kuHealth}), Gives(80), true},
        {"special owner 0", Property(3, 0, {kuHealth}), Gives(7), true},
        {"special guid 0", Property(1, 0, {kuHealth}), Gives(7), true},
        {"special owner 3 without an entity 1000", Property(4, 0, {kuHealth}), Fails(), true},
        {"unknown source", Property(9, 5000, {kuHealth}), Fails(), false},
        {"no property", Property(1, 5000, {}), Fails(), false},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.m_szName);
        EXPECT_EQ(xCase.m_bValid, xCase.m_pxNode->IsValid(m_xContext));
        Tolva_Any_Type xResult;
        ASSERT_EQ(xCase.m_xExpected.m_bOk, Evaluate(xCase.m_pxNode, xResult));
        if (xCase.m_xExpected.m_bOk)
        {
            EXPECT_TRUE(Matches(xResult, xCase.m_xExpected.m_xValue));
        }
    }

    // Assignment through two links, the float truncated for an int link.
    Tolva_Any_Type xResult;
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(1, 5000, {kuLeader, kuHealth}, 2), Const(55.9f)}), xResult));
    EXPECT_EQ(55, *xLeader.m_xProperties[kuHealth].GetValuePointer<int>());
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(3, 0, {kuHealth}), Const(9)}), xResult));
    EXPECT_EQ(9, *g_xSessionProperties[kuHealth].GetValuePointer<int>());
    // An entity without the property refuses it.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(1, 5000, {kuSpeed}), Const(1)}), xResult));

    // Special owner 3 stands for the server entity of guid 1,000, as do guids 1,000 to 99,999.
    PropertyEntity xFirst(1000);
    xFirst.m_xProperties[kuHealth] = Tolva_Any_Type(5);
    ASSERT_TRUE(Evaluate(Property(4, 0, {kuHealth}), xResult));
    EXPECT_EQ(5, *xResult.GetValuePointer<int>());
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(1, 1000, {kuHealth}), Const(6)}), xResult));
    EXPECT_EQ(6, *xFirst.m_xProperties[kuHealth].GetValuePointer<int>());
    // Other special owners take nothing without the game's callback.
    Tolva_Property_Interface::SetProjectCallbacks(nullptr, nullptr);
    EXPECT_FALSE(Tolva_Property_Interface::SetProperty(0, kuHealth, Tolva_Any_Type(1), Tolva_Any_Type::s_xEmpty));
}

TEST_F(Tolva_Any_ExpressionTest, BlueprintParametersComeFromTheOwnerOrTheBlueprint)
{
    using namespace tolva_any_expression_test;
    constexpr unsigned int kuType = Tolva_GetHashID("Weapons");
    Tolva_Blueprint_System::Initialise();
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // One type with blueprint 7 (parameter Range = 45) and its child 8 (no entry of its own).
        xOut << 3u << 1 << kuType << 2;
        xOut << 7u << 12u << 7u << 0u << 1 << kuParam << 0 << 0u << 0 << 0 << 45;
        xOut << 8u << 12u << 8u << 7u << 0;
        xOut << 0u;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(Tolva_Blueprint_System::ReadFromChunkStream(xIn, false));
    }
    Tolva_Blueprint_Param_Reference const xRef{kuType, 8u, kuParam};
    Tolva_Any_Type xResult;
    m_xContext.m_uOwnerGuid = 999; // no entity: the blueprint answers, along its parent chain
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_BPParam(xRef), xResult));
    EXPECT_EQ(45, *xResult.GetValuePointer<int>());
    EXPECT_FALSE(Evaluate(new Tolva_Any_Expression_BPParam(Tolva_Blueprint_Param_Reference{kuType, 9u, kuParam}), xResult));

    m_xContext.m_uBlueprintTypeHash = kuType;
    m_xContext.m_uBlueprintHash = 7u;
    Tolva_Any_Expression_CurrentBPParam xCurrent(kuParam);
    EXPECT_TRUE(xCurrent.IsValid(m_xContext));
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_CurrentBPParam(kuParam), xResult));
    EXPECT_EQ(45, *xResult.GetValuePointer<int>());
    m_xContext.m_uBlueprintHash = 0;
    EXPECT_FALSE(xCurrent.IsValid(m_xContext));
    EXPECT_FALSE(Evaluate(new Tolva_Any_Expression_CurrentBPParam(kuParam), xResult));

    // A live owner entity is asked instead, with the reference as the argument.
    PropertyEntity xOwner(5000);
    xOwner.m_xProperties[Tolva_Any_Expression_BPParam::kuBlueprintParamPropertyHash] = Tolva_Any_Type(12.5f);
    m_xContext.m_uOwnerGuid = 5000;
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_BPParam(xRef), xResult));
    EXPECT_EQ(12.5f, *xResult.GetValuePointer<float>());
    EXPECT_EQ(Tolva_Any_Type(xRef), xOwner.m_xLastArgument);
    Tolva_Blueprint_System::Shutdown();
}

TEST(Tolva_Any_Expression, KindsCarryTheNameHashesOfTheirShortNames)
{
    EXPECT_EQ(Tolva_GetHashID("ExpressionAdd"), Tolva_Any_Expression_Add::kuTypeHash);
    EXPECT_EQ(Tolva_GetHashID("ExpressionNOT"), Tolva_Any_Expression_NOT::kuTypeHash);
    EXPECT_EQ(Tolva_GetHashID("ExpressionExtraParam"), Tolva_Any_Expression_ExtraParameter::kuTypeHash);
    EXPECT_EQ(Tolva_GetHashID("ExpressionBlank"), Tolva_Any_Expression_Blank::kuTypeHash);
}

TEST(Tolva_Any_Expression, EmptyAndBlankExpressions)
{
    Tolva_Any_Expression::Context const xContext;
    Tolva_Any_Expression xExpression;
    Tolva_Any_Type xResult;
    EXPECT_TRUE(xExpression.IsEmpty());
    EXPECT_FALSE(xExpression.IsValid(xContext));
    EXPECT_FALSE(xExpression.Evaluate(xResult, xContext));
    xExpression.SetRoot(new Tolva_Any_Expression_Blank());
    EXPECT_TRUE(xExpression.IsBlank());
    EXPECT_FALSE(xExpression.IsEmpty());
    EXPECT_FALSE(xExpression.IsValid(xContext));
    EXPECT_EQ(nullptr, xExpression.CreateTreeNode(0x12345678u));
}

TEST(Tolva_Any_Expression, ValidityFollowsTheOperands)
{
    using namespace tolva_any_expression_test;
    Tolva_Any_Expression::Context xContext;
    xContext.m_xExtraParameters.AddParameter(kuParam, Tolva_Any_Type(1));
    Tolva_Any_Expression xExpression;
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({new Tolva_Any_Expression_ExtraParameter(kuParam), Const(2)}));
    EXPECT_TRUE(xExpression.IsValid(xContext));
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({Empty(), Const(2)}));
    EXPECT_FALSE(xExpression.IsValid(xContext));
    xExpression.SetRoot(Op<Tolva_Any_Expression_Add>({new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{1u, 0u}), Const(2)}));
    EXPECT_FALSE(xExpression.IsValid(xContext));
}

namespace tolva_any_expression_test
{
// A tree holding every kind at least once.
Node* EveryKind()
{
    Tolva_Any_Expression_Property* pxProperty = new Tolva_Any_Expression_Property();
    pxProperty->SetSource(0, 5000, Ref(kuTarget));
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
} // namespace tolva_any_expression_test

TEST_F(Tolva_Any_ExpressionTest, RecordRoundTripsEveryKind)
{
    using namespace tolva_any_expression_test;
    Tolva_Any_Expression xOriginal;
    xOriginal.SetRoot(EveryKind());
    Bytes const xBytes = Written(xOriginal);
    Tolva_Any_Expression xRead;
    ASSERT_TRUE(Read(xBytes, xRead));
    EXPECT_EQ(xBytes, Written(xRead));

    // Both assign the same value.
    Tolva_Any_Type xResult;
    ASSERT_TRUE(xOriginal.Evaluate(xResult, m_xContext));
    float const fFirst = *Variable(kuSpeed)->GetValuePointer<float>();
    *Variable(kuSpeed) = 0.0f;
    ASSERT_TRUE(xRead.Evaluate(xResult, m_xContext));
    EXPECT_EQ(fFirst, *Variable(kuSpeed)->GetValuePointer<float>());
    EXPECT_NE(0.0f, fFirst);

    // A copy is independent of its source.
    Tolva_Any_Expression* pxSource = new Tolva_Any_Expression(xRead);
    Tolva_Any_Expression xCopy(*pxSource);
    delete pxSource;
    EXPECT_EQ(xBytes, Written(xCopy));
    Tolva_Any_Expression xAssigned;
    xAssigned = xCopy;
    EXPECT_EQ(xBytes, Written(xAssigned));
    xAssigned = Tolva_Any_Expression();
    EXPECT_TRUE(xAssigned.IsEmpty());
}

TEST(Tolva_Any_Expression, OldRecordVersionsReadToTheSameTree)
{
    using namespace tolva_any_expression_test;
    // Add(ExtraParameter, Constant 2): version 1 has two trailing words, version 0 one.
    auto Record = [](unsigned int uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << uVersion << true;
        xOut << Tolva_Any_Expression_Add::kuTypeHash << 0u << 2u;
        xOut << Tolva_Any_Expression_ExtraParameter::kuTypeHash << 0u << kuParam << 0u;
        xOut << Tolva_Any_Expression_Constant::kuTypeHash << 0u;
        Tolva_Any_Type(2).WriteToChunkStream(xOut);
        xOut << 0u << 0;
        if (uVersion >= 1)
            xOut << 0;
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    Tolva_Any_Expression xOld, xNew;
    ASSERT_TRUE(Read(Record(0), xOld));
    ASSERT_TRUE(Read(Record(1), xNew));
    EXPECT_EQ(Written(xOld), Written(xNew));
    EXPECT_EQ(Record(1), Written(xNew));

    // Version 2 is refused and leaves the expression as it was.
    Bytes xNewer = Record(1);
    xNewer[0] = 2;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Read(xNewer, xNew));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer"));
    EXPECT_EQ(Record(1), Written(xNew));
}

TEST(Tolva_Any_Expression, OldNodeRecordVersionsRead)
{
    using namespace tolva_any_expression_test;
    auto ReadNode = [](Node& rxNode, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        fnWrite(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        bool const bRead = rxNode.ReadFromChunkStream(xIn);
        return bRead && xIn.GetPosition() == xOut.GetPosition();
    };
    Tolva_Any_Expression::Context xContext;
    // Property version 0: one link, no count, no trailing word.
    Tolva_Any_Expression_Property xProperty;
    EXPECT_TRUE(ReadNode(xProperty, [](Tolva_Chunk_Stream& rxOut)
                         { rxOut << 0u << 1u << kuHealth << 5000u << 0u << kuBoard << kuAmmo << 2 << ""; }));
    EXPECT_TRUE(xProperty.IsValid(xContext));
    // Version 1: a count of two links, no trailing word.
    EXPECT_TRUE(ReadNode(xProperty, [](Tolva_Chunk_Stream& rxOut)
                         { rxOut << 1u << 2u << 1u << kuLeader << kuHealth << 5000u << 0u << 0u << 0u << 14 << 2 << "" << ""; }));
    // More than three links cannot be held.
    EXPECT_FALSE(ReadNode(xProperty, [](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 4u << 1u; }));
    EXPECT_FALSE(ReadNode(xProperty, [](Tolva_Chunk_Stream& rxOut) { rxOut << 3u; }));
    // CurrentBPParam version 0 and Blank version 0.
    Tolva_Any_Expression_CurrentBPParam xCurrent;
    EXPECT_TRUE(ReadNode(xCurrent, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << kuParam << 0; }));
    EXPECT_FALSE(ReadNode(xCurrent, [](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << kuParam << 0; }));
    Tolva_Any_Expression_Blank xBlank;
    EXPECT_TRUE(ReadNode(xBlank, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u; }));
    // BBDVar refuses other versions of itself and of its reference.
    Tolva_Any_Expression_BBDVar xVar;
    EXPECT_FALSE(ReadNode(xVar, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 0u << kuBoard << kuAmmo; }));
    EXPECT_FALSE(ReadNode(xVar, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 1u << kuBoard << kuAmmo; }));
    // Copying a node's own data goes through its record.
    Tolva_Any_Expression_Property xCopy;
    xCopy = xProperty;
    Tolva_Chunk_Memory_Stream xA(64u), xB(64u);
    xProperty.WriteToChunkStream(xA);
    xCopy.WriteToChunkStream(xB);
    EXPECT_EQ(Bytes(xA.GetBuffer(), xA.GetBuffer() + xA.GetPosition()), Bytes(xB.GetBuffer(), xB.GetBuffer() + xB.GetPosition()));
}

TEST(Tolva_Any_Expression, DamagedRecordsFailWithAnErrorAndAnEmptyExpression)
{
    using namespace tolva_any_expression_test;
    Tolva_Any_Expression xWhole;
    xWhole.SetRoot(EveryKind());
    Bytes const xBytes = Written(xWhole);

    testing::internal::CaptureStdout();
    // Every cut of the record fails cleanly.
    for (size_t u = 0; u < xBytes.size(); ++u)
    {
        Tolva_Any_Expression xRead;
        Bytes const xCut(xBytes.begin(), xBytes.begin() + static_cast<long>(u));
        EXPECT_FALSE(Read(xCut, xRead)) << u;
        EXPECT_TRUE(xRead.IsEmpty());
    }
    testing::internal::GetCapturedStdout();

    struct Case
    {
        char const* m_szName;
        std::function<void(Tolva_Chunk_Stream&)> m_fnWrite;
        char const* m_szError;
    };
    Case const axCases[] = {
        {"unknown kind", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << 0x12345678u << 0u << 0u << 0 << 0; },
         "no node kind 0x12345678"},
        {"nested without end",
         [](Tolva_Chunk_Stream& rxOut)
         {
             rxOut << 1u << true;
             for (unsigned int u = 0; u < 1000; ++u)
                 rxOut << Tolva_Any_Expression_NOT::kuTypeHash << 0u << 1u;
         },
         "nested deeper"},
        {"operand count beyond the bytes",
         [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << Tolva_Any_Expression_Add::kuTypeHash << 0u << 0xFFFFFFFFu; },
         "cut short"},
        {"damaged node", [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << true << Tolva_Any_Expression_BBDVar::kuTypeHash << 5u << 0u; },
         "damaged or of a newer version"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.m_szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xCase.m_fnWrite(xOut);
        Tolva_Any_Expression xRead;
        xRead.SetRoot(Const(1));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Read(Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), xRead));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(xCase.m_szError));
        EXPECT_TRUE(xRead.IsEmpty());
    }
}

TEST(Tolva_Any_Expression, ExtraParametersHoldFourInOrder)
{
    using namespace tolva_any_expression_test;
    typedef Tolva_Any_Expression::Context::ExtraParameters Parameters;
    Parameters xParameters;
    for (int i = 1; i <= 5; ++i)
        xParameters.AddParameter(static_cast<unsigned int>(i), Tolva_Any_Type(i * 10));
    EXPECT_EQ(4u, xParameters.GetCount());
    EXPECT_EQ(nullptr, xParameters.GetValue(5));
    EXPECT_EQ(Parameters::kuNotFound, xParameters.FindByHash(5));
    EXPECT_EQ(0xFFFFu, xParameters.FindByHash(77));
    xParameters.RemoveParameter(2);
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
    for (auto const& xBad : {std::pair<int, unsigned int>{1, 0u}, std::pair<int, unsigned int>{0, 5u}})
    {
        Tolva_Chunk_Memory_Stream xBadOut(64u);
        xBadOut << xBad.first << xBad.second;
        Tolva_Chunk_Memory_Stream xIn(xBadOut.GetBuffer(), xBadOut.GetPosition());
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(3u, xRead.GetCount());
    }
    testing::internal::GetCapturedStdout();
    // Version -1 reads like version 0.
    Tolva_Chunk_Memory_Stream xOlder(64u);
    xOlder << -1 << 0u;
    Tolva_Chunk_Memory_Stream xIn(xOlder.GetBuffer(), xOlder.GetPosition());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(0u, xRead.GetCount());
}

TEST(Tolva_Any_Expression, WalkersVisitInTextAndStackOrder)
{
    using namespace tolva_any_expression_test;
    Node* pxA = Const(1);
    Node* pxB = Const(2);
    Node* pxC = Const(3);
    Node* pxPlus = Op<Tolva_Any_Expression_Add>({pxA, pxB});
    Node* pxTimes = Op<Tolva_Any_Expression_Multiply>({pxPlus, pxC});
    Tolva_Any_Expression xExpression;
    xExpression.SetRoot(pxTimes);
    auto Walk = [&](Node* pxRoot, EXPRESSION_WALK_TYPE eType)
    {
        std::vector<Node*> xVisited;
        for (Tolva_Any_Expression_Walker xWalk(pxRoot, eType); !xWalk.IsDone();)
            xVisited.push_back(xWalk.GetCurrent(true));
        return xVisited;
    };
    EXPECT_EQ((std::vector<Node*>{pxA, pxPlus, pxB, pxTimes, pxC}), Walk(pxTimes, EXPRESSION_WALK_TYPE_IN_ORDER));
    EXPECT_EQ((std::vector<Node*>{pxTimes, pxC, pxPlus, pxB, pxA}), Walk(pxTimes, EXPRESSION_WALK_TYPE_STACK_ORDER));
    // A walk from an inner node stays inside it.
    EXPECT_EQ((std::vector<Node*>{pxA, pxPlus, pxB}), Walk(pxPlus, EXPRESSION_WALK_TYPE_IN_ORDER));

    // Call form: the function before its operands.
    Node* pxX = Const(1);
    Node* pxY = Const(2);
    Node* pxMax = Op<Tolva_Any_Expression_Random>({pxX, pxY});
    Node* pxSum = Op<Tolva_Any_Expression_Add>({pxMax, Const(4)});
    Tolva_Any_Expression xCall;
    xCall.SetRoot(pxSum);
    std::vector<Node*> const xInOrder = Walk(pxSum, EXPRESSION_WALK_TYPE_IN_ORDER);
    ASSERT_EQ(5u, xInOrder.size());
    EXPECT_EQ((std::vector<Node*>{pxMax, pxX, pxY, pxSum}), std::vector<Node*>(xInOrder.begin(), xInOrder.begin() + 4));

    // Skipping children.
    Tolva_Any_Expression_Walker xSkip(pxTimes, EXPRESSION_WALK_TYPE_STACK_ORDER);
    xSkip.Next(); // c
    xSkip.Next(); // +
    xSkip.Next_SkipChildren();
    EXPECT_TRUE(xSkip.IsDone());
    Tolva_Any_Expression_Walker xSkipInOrder(pxTimes, EXPRESSION_WALK_TYPE_IN_ORDER);
    xSkipInOrder.Next_SkipChildren(); // from a to +
    EXPECT_EQ(pxPlus, xSkipInOrder.GetCurrent(false));
}

TEST(Tolva_Any_Expression, TreeEditingKeepsOperandOrder)
{
    using namespace tolva_any_expression_test;
    Node* pxRoot = new Tolva_Any_Expression_Vector();
    Node* pxA = Const(1);
    Node* pxB = Const(2);
    Node* pxC = Const(3);
    pxRoot->LinkChild(pxB);
    pxRoot->LinkChildBefore(pxA, pxB);
    pxRoot->LinkChildAfter(pxC, pxB);
    EXPECT_EQ(pxA, pxRoot->GetOperand(0));
    EXPECT_EQ(pxB, pxRoot->GetOperand(1));
    EXPECT_EQ(pxC, pxRoot->GetOperand(2));
    EXPECT_EQ(nullptr, pxRoot->GetOperand(3));
    Node* pxD = Const(4);
    pxRoot->ReplaceChild(pxD, pxB);
    EXPECT_FALSE(pxB->HasParent());
    EXPECT_EQ(pxD, pxRoot->GetOperand(1));
    delete pxB;
    Tolva_Any_Type xResult;
    Tolva_Any_Expression::Context const xContext;
    ASSERT_TRUE(pxRoot->Evaluate(xResult, xContext));
    EXPECT_EQ(Tolva_Vector_3(1, 4, 3), *xResult.GetValuePointer<Tolva_Vector_3>());
    delete pxC; // unlinks itself
    EXPECT_EQ(nullptr, pxRoot->GetOperand(2));
    pxA->Unlink();
    EXPECT_EQ(pxD, pxRoot->GetOperand(0));
    delete pxA;
    delete pxRoot;
}
