/*
 * Builds small expression trees out of nodes, evaluates them and compares the success flag and the
 * value with what is expected. Most checks go through a fixture that supplies a blackboard, an
 * extra parameter and an evaluation context, and several tests add entities, blueprint data or a
 * seeded random generator. Reads are covered first, then assignment into variables and entity
 * properties, then blueprint parameters, and finally type hashes and the binary records of nodes.
 * The random generator, the property callbacks and the blueprint system are shared state, so the
 * tests that change them put them back, clear them or shut them down at their end.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"

#include <limits>

namespace tolva_any_expression_elements_test
{
using Tolva_Any_Expression_ElementsTest = Tolva_TestExpressions::ExpressionFixture;

// Every kind on the values that matter, and its failures on operands of the
// wrong type.
TEST_F(Tolva_Any_Expression_ElementsTest, EveryKindEvaluatesOnItsTableOfCases)
{
    using namespace Tolva_TestExpressions;
    // One row of the table: a label, a way to make the tree, and either the value it must give or
    // the fact that it must fail.
    struct Case
    {
        char const* m_szName;
        // A builder rather than a finished node, so a tree is only allocated when its row is
        // reached. std::function lets lambdas that capture vectors share the table with those that
        // capture nothing.
        std::function<Node*()> m_fnBuild;
        Expected m_xExpected;
    };
    // xY2 has length 2, so the expected 90 degrees also shows that the angle does not depend on
    // the lengths of its operands. Lambdas that use either vector need the [=] capture.
    Tolva_Vector_3 const xX(1, 0, 0), xY2(0, 2, 0);
    // Some rows fix rules that are easy to break. Equivalence and Inequivalence are not opposites:
    // int 1 against float 1.0 gives true for both. OR fails if its second operand fails even when
    // the first is true, whereas Ternary never evaluates the branch it does not take. Component
    // truncates its index, so 2.9 selects element 2, which is 3. Round moves halves away from
    // zero, -2.5 to -3, and yields an int when the result is whole and fits: 2.24 by 0.5 is 4.48
    // steps, rounded to 4, giving 2.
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
        // Adds the row's label to any failure message, since all rows share the same assertions.
        SCOPED_TRACE(xCase.m_szName);
        Tolva_Any_Type xResult;
        bool const bOk = Evaluate(xCase.m_fnBuild(), xResult);
        // A mismatch here ends the whole test, so later rows are not run. Going on would risk
        // comparing a result that was never produced.
        ASSERT_EQ(xCase.m_xExpected.m_bOk, bOk);
        if (bOk)
        {
            // Reached only when evaluation succeeded; a failing row has no value to compare.
            EXPECT_TRUE(Matches(xResult, xCase.m_xExpected.m_xValue));
        }
    }
}

TEST_F(Tolva_Any_Expression_ElementsTest, RandomDrawsBetweenTheSmallerAndTheLargerBound)
{
    using namespace Tolva_TestExpressions;
    // The generator is shared by the whole program, so its state is kept here and put back on the
    // last line, leaving later random draws unaffected by the fixed seeds.
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
    // The copy must be taken after seeding and before evaluation. Its next Step then returns the
    // same number that the expression draws from the shared generator.
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    Tolva_Any_Type xResult;
    // The larger bound comes first and the two operands differ in type, so this also covers
    // swapping the bounds and mixing int with float.
    ASSERT_TRUE(Evaluate(Op<Tolva_Any_Expression_Random>({Const(3), Const(1.0f)}), xResult));
    // Dropping the lowest bit leaves 31 bits, and dividing by 2^31 maps them to a fraction from 0
    // up to but not including 1. With bounds 1 and 3 the value is 1 + 2 * fraction, so a fraction
    // of 0.25 would give 1.5.
    double const dUnit = static_cast<double>(xCopy.Step() >> 1) / 2147483648.0;
    EXPECT_FLOAT_EQ(static_cast<float>(1.0 + 2.0 * dUnit), *xResult.GetValuePointer<float>());
    // The largest draw stays below the upper bound.
    Tolva_Random::s_xSharedGenerator.Seed(0u, 0xFFFFFFFFu);
    // Copied again because the shared generator has just been reseeded; the earlier copy follows
    // the old sequence.
    xCopy = Tolva_Random::s_xSharedGenerator;
    // Confirms that this seed really makes the first draw the largest 32-bit number. Without it
    // the next check could pass on an ordinary draw and prove nothing about the upper end.
    ASSERT_EQ(0xFFFFFFFFu, xCopy.Step());
    ASSERT_TRUE(Evaluate(Op<Tolva_Any_Expression_Random>({Const(0), Const(1)}), xResult));
    // The largest fraction is 1 - 2^-31, which is closer to 1 than a float can express and rounds
    // to 1.0f. The small margin admits that rounding while still catching a result clearly above
    // the bound.
    EXPECT_LT(*xResult.GetValuePointer<float>(), 1.0f + 1e-6f);
    Tolva_Random::s_xSharedGenerator = xSaved;
}

TEST_F(Tolva_Any_Expression_ElementsTest, AssignStoresIntoVariablesOfTheirOwnType)
{
    using namespace Tolva_TestExpressions;
    // A marker value: if Assign wrote to the result, 99 would be replaced.
    Tolva_Any_Type xUntouched(99);
    // A float into an int variable is truncated toward zero; the result is not written.
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(2.7f)}),
                         xUntouched));
    // Read back from the blackboard itself, because the result does not carry the stored value.
    EXPECT_EQ(2, *Variable(kuAmmo)->GetValuePointer<int>());
    EXPECT_EQ(99, *xUntouched.GetValuePointer<int>());
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(-2.7f)}),
                         xUntouched));
    // Separates truncation from rounding down, which would give -3.
    EXPECT_EQ(-2, *Variable(kuAmmo)->GetValuePointer<int>());
    // A vector does not fit and changes nothing; nor does a float target given an int.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(kxV123)}),
                          xUntouched));
    // Still the -2 of the previous assignment, so the refused vector left both value and type
    // alone.
    EXPECT_EQ(-2, *Variable(kuAmmo)->GetValuePointer<int>());
    // Conversion goes one way only: a float may go into an int variable, but an int is refused by
    // a float variable even though 3 could be represented exactly.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuSpeed)), Const(3)}),
                          xUntouched));
    EXPECT_EQ(1.5f, *Variable(kuSpeed)->GetValuePointer<float>());
    // Targets other than variables and properties, and failing values, store nothing.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({Const(1), Const(2)}), xUntouched));
    // The target is good here and the value fails, so the assignment as a whole must report
    // failure.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)),
                                                           new Tolva_Any_Expression_Blank()}),
                          xUntouched));
    // The blackboard has no kuHealth variable. Assign does not create one, it fails.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(Ref(kuHealth)), Const(1)}),
                          xUntouched));
}

// In C++, converting a float that does not fit in an int is undefined behaviour, so the limits and
// NaN must be dealt with before the cast. The same table is run against both kinds of target,
// which must agree.
TEST_F(Tolva_Any_Expression_ElementsTest, AFloatStoredIntoAnIntTruncatesSaturatesAndTakesNaNAsZero)
{
    using namespace Tolva_TestExpressions;
    int const kiMax = std::numeric_limits<int>::max(), kiMin = std::numeric_limits<int>::min();
    struct Case
    {
        // The value assigned, also used as the trace label of the row.
        float m_fValue;
        int m_iStored;
    };
    // The edge rows use neighbouring floats. Just below 2^31 floats are 128 apart, so 2147483520
    // is 2^31 - 128; beyond it they are 256 apart, so -2147483904 is -2^31 - 256. The range is not
    // symmetric: -2^31 is itself an int, while 2^31 is one more than the largest. NaN compares
    // false with everything, so range comparisons alone would not catch it, and its sign must not
    // matter.
    Case const axCases[] = {
        {2.7f, 2},
        {-2.7f, -2},
        {-0.5f, 0},
        {2147483520.0f, 2147483520},   // the largest float below 2^31
        {-2147483648.0f, kiMin},       // -2^31 fits
        {2147483648.0f, kiMax},        // 2^31 does not
        {-2147483904.0f, kiMin},       // the float next below -2^31
        {3.0e9f, kiMax},
        {-3.0e9f, kiMin},
        {std::numeric_limits<float>::max(), kiMax},
        {std::numeric_limits<float>::infinity(), kiMax},
        {-std::numeric_limits<float>::infinity(), kiMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // While this object exists, property nodes can find it by guid 5000.
    PropertyEntity xSoldier(5000);
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.m_fValue);
        Tolva_Any_Type xResult;
        // Into a blackboard variable holding an int.
        EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>(
                                 {new Tolva_Any_Expression_BBDVar(Ref(kuAmmo)), Const(xCase.m_fValue)}),
                             xResult));
        EXPECT_EQ(xCase.m_iStored, *Variable(kuAmmo)->GetValuePointer<int>());
        // Into a property whose expected type is int.
        xSoldier.m_xProperties[kuHealth] = Tolva_Any_Type(1);
        // The property was just reset to int 1, so a value left by the previous row cannot satisfy
        // this one; several neighbouring rows expect the same limit.
        Tolva_Any_Expression_Property* pxProperty = new Tolva_Any_Expression_Property();
        pxProperty->SetSource(1, 5000, Ref(kuTarget));
        // The link carries the expected type, and that type is what makes the float be converted
        // before it reaches the entity.
        pxProperty->SetLink(0, kuHealth, Tolva_Any_Types::TYPE_INT);
        EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({pxProperty, Const(xCase.m_fValue)}), xResult));
        // The property must still hold an int after the assignment; a stored float would fail here
        // instead of being dereferenced as an int below.
        ASSERT_NE(nullptr, xSoldier.m_xProperties[kuHealth].GetValuePointer<int>());
        EXPECT_EQ(xCase.m_iStored, *xSoldier.m_xProperties[kuHealth].GetValuePointer<int>());
    }
}

TEST_F(Tolva_Any_Expression_ElementsTest, PropertiesFollowTheirOwnerAndLinks)
{
    using namespace Tolva_TestExpressions;
    // The soldier points to the leader through its kuLeader property, and both have a kuHealth
    // with different values, 80 and 100, so the number read tells which entity answered.
    PropertyEntity xSoldier(5000), xLeader(5001), xDestroyed(5002);
    Tolva_GuidAndUserData xLeaderGuid;
    xLeaderGuid.m_uGuid = 5001;
    xSoldier.m_xProperties[kuLeader] = Tolva_Any_Type(xLeaderGuid);
    xSoldier.m_xProperties[kuHealth] = Tolva_Any_Type(80);
    xLeader.m_xProperties[kuHealth] = Tolva_Any_Type(100);
    xDestroyed.m_xProperties[kuHealth] = Tolva_Any_Type(1);
    xDestroyed.SetDestroyed(true);
    // Property access on special owner 0 goes to these callbacks instead of an entity. They are
    // registered globally and are cleared at the end of the test.
    Tolva_Property_Interface::SetProjectCallbacks(&GetSessionProperty, &SetSessionProperty);
    g_xSessionProperties[kuHealth] = Tolva_Any_Type(7);

    // Makes a property node from a source kind, a guid and a chain of links. The kinds used below
    // are 0 for a blackboard variable, 1 for a guid, 2 for the context's owner, and 3 and 4 for
    // special owners 0 and 3. The blackboard reference is set in every case, though only kind 0 is
    // expected to follow it.
    auto Property = [](unsigned int uKind, unsigned int uGuid, std::initializer_list<unsigned int> xLinks, int iType = 0)
    {
        Tolva_Any_Expression_Property* pxNode = new Tolva_Any_Expression_Property();
        pxNode->SetSource(uKind, uGuid, Ref(kuTarget));
        unsigned int u = 0;
        // Links are numbered in list order: each one but the last must lead to another entity, and
        // the last names the property wanted. The same type is given to every link.
        for (unsigned int uHash : xLinks)
            pxNode->SetLink(u++, uHash, iType);
        return pxNode;
    };
    struct Case
    {
        char const* m_szName;
        Tolva_Any_Expression_Property* m_pxNode;
        Expected m_xExpected;
        // Validity is separate from success. A node can be valid and still fail to evaluate, as
        // with a destroyed entity or a link through an int.
        bool m_bValid;
    };
    // With two links, guid 5000 gives its kuLeader, which is guid 5001, whose kuHealth is 100. If
    // the first link is kuHealth instead, it yields the int 80, which names no entity, and the
    // chain breaks. A node without links is invalid because there is nothing to read.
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
        // Asked before Evaluate receives the node; the node is not used again afterwards.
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
    // Only the last link is written. The first is merely read to reach the leader, so the value
    // lands on guid 5001 and not on the soldier.
    EXPECT_EQ(55, *xLeader.m_xProperties[kuHealth].GetValuePointer<int>());
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(3, 0, {kuHealth}), Const(9)}), xResult));
    // The write to special owner 0 went through the setter callback, so it shows up in the session
    // properties.
    EXPECT_EQ(9, *g_xSessionProperties[kuHealth].GetValuePointer<int>());
    // An entity without the property refuses it.
    EXPECT_FALSE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(1, 5000, {kuSpeed}), Const(1)}), xResult));

    // Special owner 3 stands for the server entity of guid 1,000, as do guids 1,000 to 99,999.
    PropertyEntity xFirst(1000);
    xFirst.m_xProperties[kuHealth] = Tolva_Any_Type(5);
    // The same source failed in the table above; the only change is that an entity with guid 1000
    // now exists.
    ASSERT_TRUE(Evaluate(Property(4, 0, {kuHealth}), xResult));
    EXPECT_EQ(5, *xResult.GetValuePointer<int>());
    // Written through the plain guid this time, and seen on the same entity that the special owner
    // reached.
    EXPECT_TRUE(Evaluate(Op<Tolva_Any_Expression_Assign>({Property(1, 1000, {kuHealth}), Const(6)}), xResult));
    EXPECT_EQ(6, *xFirst.m_xProperties[kuHealth].GetValuePointer<int>());
    // Other special owners take nothing without the game's callback.
    Tolva_Property_Interface::SetProjectCallbacks(nullptr, nullptr);
    // With the callbacks gone, owner 0 has nobody to take the value, so the call must return
    // false.
    EXPECT_FALSE(Tolva_Property_Interface::SetProperty(0, kuHealth, Tolva_Any_Type(1), Tolva_Any_Type::s_xEmpty));
}

TEST_F(Tolva_Any_Expression_ElementsTest, BlueprintParametersComeFromTheOwnerOrTheBlueprint)
{
    using namespace Tolva_TestExpressions;
    constexpr unsigned int kuType = Tolva_GetHashID("Weapons");
    // Must come before the chunk is read and be matched by Shutdown at the end, as the loaded
    // blueprints live in this system and not in the fixture.
    Tolva_Blueprint_System::Initialise();
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // One type with blueprint 7 (parameter Range = 45) and its child 8 (no entry of its own).
        xOut << 3u << 1 << kuType << 2;
        xOut << 7u << 12u << 7u << 0u << 1 << kuParam << 0 << 0u << 0 << 0 << 45;
        // Blueprint 8 names 7 as its parent and lists no parameters, so a lookup on 8 can only
        // succeed by going on to 7.
        xOut << 8u << 12u << 8u << 7u << 0;
        xOut << 0u;
        // The reader is limited to the writer's position, which is the number of bytes written,
        // and not to the size of its buffer.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(Tolva_Blueprint_System::ReadFromChunkStream(xIn, false));
    }
    // Refers to the child, while the value is stored only on the parent.
    Tolva_Blueprint_Param_Reference const xRef{kuType, 8u, kuParam};
    Tolva_Any_Type xResult;
    m_xContext.m_uOwnerGuid = 999; // no entity: the blueprint answers, along its parent chain
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_BPParam(xRef), xResult));
    EXPECT_EQ(45, *xResult.GetValuePointer<int>());
    // Blueprint 9 was never loaded, so there is no parent chain to follow and evaluation fails.
    EXPECT_FALSE(Evaluate(new Tolva_Any_Expression_BPParam(Tolva_Blueprint_Param_Reference{kuType, 9u, kuParam}), xResult));

    // CurrentBPParam holds only the parameter; type and blueprint come from the context, so the
    // same node can give different answers as the context changes.
    m_xContext.m_uBlueprintTypeHash = kuType;
    m_xContext.m_uBlueprintHash = 7u;
    // Kept as a local so that IsValid can be asked again after the context changes; each
    // evaluation gets a node of its own.
    Tolva_Any_Expression_CurrentBPParam xCurrent(kuParam);
    EXPECT_TRUE(xCurrent.IsValid(m_xContext));
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_CurrentBPParam(kuParam), xResult));
    EXPECT_EQ(45, *xResult.GetValuePointer<int>());
    // A blueprint hash of 0 means there is no current blueprint, and that is enough to make the
    // node invalid although the type hash is still set.
    m_xContext.m_uBlueprintHash = 0;
    EXPECT_FALSE(xCurrent.IsValid(m_xContext));
    EXPECT_FALSE(Evaluate(new Tolva_Any_Expression_CurrentBPParam(kuParam), xResult));

    // A live owner entity is asked instead, with the reference as the argument.
    PropertyEntity xOwner(5000);
    // The owner answers every blueprint parameter through this one property, so the argument has
    // to say which is meant. The value 12.5 differs from the blueprint's 45 in both number and
    // type, which shows who answered.
    xOwner.m_xProperties[Tolva_Any_Expression_BPParam::kuBlueprintParamPropertyHash] = Tolva_Any_Type(12.5f);
    m_xContext.m_uOwnerGuid = 5000;
    EXPECT_TRUE(Evaluate(new Tolva_Any_Expression_BPParam(xRef), xResult));
    EXPECT_EQ(12.5f, *xResult.GetValuePointer<float>());
    // Checks that the whole reference reached the entity, naming blueprint 8 as asked and not the
    // parent 7 that defines the value.
    EXPECT_EQ(Tolva_Any_Type(xRef), xOwner.m_xLastArgument);
    Tolva_Blueprint_System::Shutdown();
}

TEST(Tolva_Any_Expression_Elements, KindsCarryTheNameHashesOfTheirShortNames)
{
    EXPECT_EQ(Tolva_GetHashID("ExpressionAdd"), Tolva_Any_Expression_Add::kuTypeHash);
    EXPECT_EQ(Tolva_GetHashID("ExpressionNOT"), Tolva_Any_Expression_NOT::kuTypeHash);
    // The hashed name is not always the class name's ending: here it is ExtraParam, not
    // ExtraParameter. Renaming a class must therefore leave its string alone.
    EXPECT_EQ(Tolva_GetHashID("ExpressionExtraParam"), Tolva_Any_Expression_ExtraParameter::kuTypeHash);
    EXPECT_EQ(Tolva_GetHashID("ExpressionBlank"), Tolva_Any_Expression_Blank::kuTypeHash);
}

TEST(Tolva_Any_Expression_Elements, OldNodeRecordVersionsRead)
{
    using namespace Tolva_TestExpressions;
    // Writes a record by hand and reads it into the node. It returns true only if the read
    // succeeds and also consumes exactly the bytes written, so a reader that skips a field or runs
    // past the end is caught as well.
    auto ReadNode = [](Node& rxNode, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        fnWrite(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        bool const bRead = rxNode.ReadFromChunkStream(xIn);
        return bRead && xIn.GetPosition() == xOut.GetPosition();
    };
    // A default context, and this test creates no entities. Validity of a property node therefore
    // depends on its own data and not on guid 5000 being found.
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
    // An unknown version is refused outright, because the layout that follows it cannot be known.
    EXPECT_FALSE(ReadNode(xProperty, [](Tolva_Chunk_Stream& rxOut) { rxOut << 3u; }));
    // CurrentBPParam version 0 and Blank version 0.
    Tolva_Any_Expression_CurrentBPParam xCurrent;
    EXPECT_TRUE(ReadNode(xCurrent, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << kuParam << 0; }));
    // The same fields as the accepted record above, so the version word alone decides the refusal.
    EXPECT_FALSE(ReadNode(xCurrent, [](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << kuParam << 0; }));
    Tolva_Any_Expression_Blank xBlank;
    EXPECT_TRUE(ReadNode(xBlank, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u; }));
    // BBDVar refuses other versions of itself and of its reference.
    Tolva_Any_Expression_BBDVar xVar;
    // The first word is the node's version and the second that of the reference inside it. Each of
    // these two lines sets one of them to 1 and leaves the other at 0, so both checks are tested
    // separately.
    EXPECT_FALSE(ReadNode(xVar, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 0u << kuBoard << kuAmmo; }));
    EXPECT_FALSE(ReadNode(xVar, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 1u << kuBoard << kuAmmo; }));
    // Copying a node's own data goes through its record.
    Tolva_Any_Expression_Property xCopy;
    // The source has been through several reads by now, some refused. What matters is only that
    // the copy ends up the same as the source, whatever it holds.
    xCopy = xProperty;
    Tolva_Chunk_Memory_Stream xA(64u), xB(64u);
    xProperty.WriteToChunkStream(xA);
    xCopy.WriteToChunkStream(xB);
    // Comparing the written bytes covers every field that is saved, without needing an accessor
    // for each. Only the part up to the write position counts; the rest of the buffer is ignored.
    EXPECT_EQ(Bytes(xA.GetBuffer(), xA.GetBuffer() + xA.GetPosition()), Bytes(xB.GetBuffer(), xB.GetBuffer() + xB.GetPosition()));
}
} // namespace tolva_any_expression_elements_test
