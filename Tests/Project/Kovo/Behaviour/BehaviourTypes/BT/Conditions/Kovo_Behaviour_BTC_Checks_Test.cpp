/*
 * Runs health, range, look-direction, comparison and expression conditions on a Kovo_Brain and
 * checks whether they pass. A test fills in a parameter record and, where the condition asks about
 * the owner, the stub owner too; the fixture's Check then builds a node of the given type, hands
 * it the record and turns CanRun into a bool. Owner and record must be set before Check, since the
 * answer is taken inside it. Other tests write records word by word in several versions and read
 * them back through Kovo_BehaviourParams::Create, comparing both the fields and the stream
 * position where reading stopped.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Checks.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Checks.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kovo_behaviour_btc_checks_test
{

// An owner whose health, position and look direction a test sets.
class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    bool GetHealth(float& rfHealth, float& rfMaxHealth) const override
    {
        // Both numbers are written even when the method returns false. A test can therefore
        // withhold health while the values still look usable, and the condition has to go by the
        // return value.
        rfHealth = m_fHealth;
        rfMaxHealth = m_fMax;
        return m_bHasHealth;
    }
    // The unsigned argument is ignored, so the owner reports one position whatever it is asked
    // for. It is not changed by these tests, which leaves targets measured from the default
    // position.
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void GetLookDirection(Tolva_Vector_3& rxDirection) const override { rxDirection = m_xLook; }

    bool m_bHasHealth = true;
    float m_fHealth = 30.0f;
    float m_fMax = 60.0f;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xLook{0.0f, 0.0f, 1.0f};
};

// Wraps a value so that it carries itself. Conditions can then be tested without filling a
// blackboard, and a record left at its defaults stands for the unresolved case.
Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral);
}

class Kovo_Behaviour_BTC_ChecksTest : public testing::Test
{
protected:
    void SetUp() override { Kovo_BehaviourParams_BTC_Base::RegisterCreators(); }
    // Runs before the fixture's members are destroyed, so the last node goes back to a brain that
    // still exists.
    void TearDown() override { m_xBrain.DestroyBehaviour(m_pxNode); }
    // Replaces the fixture's node with a new one of type uType and reports whether it passes with
    // this record. Callers also hand in temporaries, so the node can outlive its record; after
    // this returns the node is only destroyed, not run again. Any CanRun result other than
    // CANRUN_PASS counts as false.
    bool Check(unsigned int uType, Kovo_BehaviourParams const& rxRecord)
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(uType);
        EXPECT_NE(nullptr, m_pxNode) << uType;
        // EXPECT_NE records the failure but lets the code go on, so this return keeps a null node
        // from being used. ASSERT_NE would not compile here, because it returns nothing from a
        // function that must return a bool.
        if (!m_pxNode)
            return false;
        m_pxNode->HandleParams(&rxRecord);
        return m_pxNode->CanRun() == Kovo_Behaviour::CANRUN_PASS;
    }

    // Declared before the brain, which takes its address. Members are destroyed in reverse order,
    // so the owner also outlives the brain.
    Owner m_xOwner;
    Kovo_Brain m_xBrain{&m_xOwner};
    Kovo_Behaviour* m_pxNode = nullptr;
};

TEST_F(Kovo_Behaviour_BTC_ChecksTest, HealthAgainstThePercentages)
{
    struct Case
    {
        // Mode 0 asks for below, 2 for above and 1 for between. With the record's default
        // percentages 20/60 = 33% is below, 40/60 = 67% is both above and between, and 60/60 =
        // 100% is no longer between. A maximum of 0 or less fails: 1/-5 would come out as -20% and
        // wrongly count as below. Mode 7 fails although 1/60 is very low.
        int m_iMode;
        float m_fHealth, m_fMax;
        bool m_bHolds;
    };
    // 50% is neither below nor above 50; between is strict.
    Case const axCases[] = {
        {0, 20.0f, 60.0f, true},  {0, 30.0f, 60.0f, false}, {2, 30.0f, 60.0f, false}, {2, 40.0f, 60.0f, true},
        {1, 40.0f, 60.0f, true},  {1, 60.0f, 60.0f, false}, {1, 30.0f, 60.0f, false}, {0, 1.0f, 0.0f, false},
        {0, 1.0f, -5.0f, false},  {7, 1.0f, 60.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_HealthCheck xRecord;
        xRecord.m_iMode = rxCase.m_iMode;
        m_xOwner.m_fHealth = rxCase.m_fHealth;
        m_xOwner.m_fMax = rxCase.m_fMax;
        EXPECT_EQ(rxCase.m_bHolds, Check(903, xRecord)) << rxCase.m_iMode << " " << rxCase.m_fHealth << "/" << rxCase.m_fMax;
    }
    // The last case left the health at 1 and the maximum is set to 60, so the numbers alone would
    // satisfy a below-50 test. Only the owner's refusal is left to make the check fail.
    m_xOwner.m_bHasHealth = false;
    m_xOwner.m_fMax = 60.0f;
    EXPECT_FALSE(Check(903, Kovo_BehaviourParams_BTC_HealthCheck()));
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, RangeInsideBetweenOutside)
{
    struct Case
    {
        Tolva_Vector_3 m_xTarget; // from the origin; ranges 10, vertical 2, outer 20, outer vertical 4
        // Comparison 0 is inside, 1 between, 2 outside, and 3 matches nothing. Inside and outside
        // are strict, so exactly 10 is neither, while between includes both 10 and 20. Without the
        // separate flag the full length counts: (9, 9, 0) is about 12.7 away and so not inside 10.
        int m_iSeparate, m_iComparison;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {{5, 0, 0}, 0, 0, true},   {{10, 0, 0}, 0, 0, false}, {{10, 0, 0}, 0, 1, true},  {{20, 0, 0}, 0, 1, true},
        {{21, 0, 0}, 0, 1, false}, {{11, 0, 0}, 0, 2, true},  {{10, 0, 0}, 0, 2, false}, {{5, 0, 0}, 0, 3, false},
        // Separately: the vertical coordinate is the second one.
        {{5, 3, 0}, 1, 0, false},  {{5, 1, 5}, 1, 0, true},   {{5, 3, 0}, 1, 2, true},   {{5, 3, 0}, 1, 1, true},
        {{5, 1, 0}, 1, 1, false},  {{15, 1, 0}, 1, 1, true},  {{15, 5, 0}, 1, 1, false}, {{9, 9, 0}, 0, 0, false},
    };
    // With the flag set, inside needs both parts within their limits and outside needs just one
    // beyond. For (5, 3, 0) the horizontal 5 is within 10 but the vertical 3 exceeds 2, so it is
    // outside, and also between because 3 is within the outer 4. For (15, 5, 0) the vertical 5
    // passes the outer 4, which ends between. (5, 1, 5) is about 7.1 away horizontally, so x and z
    // are combined.
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_RangeCheck xRecord;
        xRecord.m_xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3()));
        xRecord.m_xTargetPosition = Literal(Tolva_Any_Type(rxCase.m_xTarget));
        xRecord.m_xRange = Literal(Tolva_Any_Type(10.0f));
        xRecord.m_xVerticalRange = Literal(Tolva_Any_Type(2.0f));
        xRecord.m_xOuterRange = Literal(Tolva_Any_Type(20.0f));
        xRecord.m_xOuterVerticalRange = Literal(Tolva_Any_Type(4.0f));
        xRecord.m_iSeparateVertical = rxCase.m_iSeparate;
        xRecord.m_iComparison = rxCase.m_iComparison;
        EXPECT_EQ(rxCase.m_bHolds, Check(904, xRecord))
            << rxCase.m_xTarget.x << "," << rxCase.m_xTarget.y << " sep " << rxCase.m_iSeparate << " cmp "
            << rxCase.m_iComparison;
    }
    // Unset variables (the defaults) never resolve: false.
    EXPECT_FALSE(Check(904, Kovo_BehaviourParams_BTC_RangeCheck()));
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, RangeRecordVersions)
{
    // Versions 0 to 3 are layouts the reader accepts, and 4 stands for a newer one. Each pass
    // writes the bytes by hand, because the record's own writer takes no version to write.
    for (unsigned int uVersion = 0; uVersion <= 4; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        // The version, then the condition record: its version 2, the tree-node record, keep running, period.
        xOut << uVersion << 2u;
        Kovo_BehaviourParams_BT_Base(904u, 904u).WriteToChunkStream(xOut);
        xOut << false;
        Literal(Tolva_Any_Type(-1.0f)).WriteToChunkStream(xOut);
        Kovo_MetaValue const xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)));
        // Version 0 has a single word where later versions have positions, then the comparison and
        // two plain floats. The type of each value picks what the stream writes, so the u and f
        // suffixes are part of the layout.
        if (uVersion == 0)
            xOut << 77u << 2 << 3.0f << 4.0f;
        else if (uVersion <= 4)
        {
            // Shared order for the later layouts: position, the separate flag in version 3,
            // comparison, ranges, second position. Version 4 gets a body as well, laid out like
            // version 2, so that there is something the reader could wrongly pick up.
            xPosition.WriteToChunkStream(xOut);
            if (uVersion == 3)
                xOut << 1;
            xOut << 2;
            if (uVersion == 1)
                xOut << 3.0f << 4.0f;
            else
            {
                // Version 3 interleaves the vertical limits: 3, 6, 4, 7. As the values all differ,
                // a reader that took both horizontal ranges first would end up with 6 as the outer
                // range and fail the check for 4 below.
                Literal(Tolva_Any_Type(3.0f)).WriteToChunkStream(xOut);
                if (uVersion == 3)
                    Literal(Tolva_Any_Type(6.0f)).WriteToChunkStream(xOut);
                Literal(Tolva_Any_Type(4.0f)).WriteToChunkStream(xOut);
                if (uVersion == 3)
                    Literal(Tolva_Any_Type(7.0f)).WriteToChunkStream(xOut);
            }
            xPosition.WriteToChunkStream(xOut);
        }
        std::unique_ptr<Kovo_BehaviourParams> xRead(Kovo_BehaviourParams::Create(904u, 904u));
        ASSERT_TRUE(xRead);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead->ReadFromChunkStream(xIn)) << uVersion;
        auto const& rxRecord = static_cast<Kovo_BehaviourParams_BTC_RangeCheck const&>(*xRead);
        // A newer version is not an error. The read succeeds, stops after the four bytes of the
        // version word, and leaves the comparison at 0 although a 2 was written.
        if (uVersion == 4)
        {
            // (The bytes after the version word are not read.)
            // Newer: nothing read, the defaults stay.
            EXPECT_EQ(4u, xIn.GetPosition());
            EXPECT_EQ(0, rxRecord.m_iComparison);
            continue;
        }
        // Stopping exactly at the end shows that the reader consumed the whole layout of that
        // version. A field skipped or read twice would shift this position even where the values
        // happen to match.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << uVersion;
        EXPECT_EQ(2, rxRecord.m_iComparison) << uVersion;
        EXPECT_EQ(uVersion == 3 ? 1 : 0, rxRecord.m_iSeparateVertical);
        // Versions 0 and 1 stored bare floats, so the reader must have wrapped them in meta values
        // holding a float for this access to work on all four versions.
        EXPECT_FLOAT_EQ(3.0f, *rxRecord.m_xRange.GetValue().GetValuePointer<float>()) << uVersion;
        EXPECT_FLOAT_EQ(4.0f, *rxRecord.m_xOuterRange.GetValue().GetValuePointer<float>()) << uVersion;
        if (uVersion == 0)
        {
            // Version 0 has no target position of its own. The reader turns it into an entity
            // property whose first property is the position hash, and leaves the other position as
            // the default blackboard variable.
            EXPECT_EQ(Kovo_MetaValue::kuEntityProperty, rxRecord.m_xTargetPosition.GetMetaType());
            EXPECT_EQ(Kovo_BehaviourParams_BTC_RangeCheck::kuPositionPropertyHash, rxRecord.m_xTargetPosition.GetProperty(0));
            EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, rxRecord.m_xPosition.GetMetaType());
        }
        else
            EXPECT_EQ(Kovo_MetaValue::kuLiteral, rxRecord.m_xTargetPosition.GetMetaType());
    }
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, LookDirectionWithinTheAngle)
{
    // The angle lies between the look direction and the direction to the target. (10, 0, 10) is 45
    // degrees off +z, so 44 fails and 46 holds. A target straight behind is 180 degrees off and
    // must fail even with 500, and a negative angle fails even for a target dead ahead. A zero
    // look or a target at the owner's own position gives no direction, so both fail.
    struct Case
    {
        Tolva_Vector_3 m_xLook, m_xTarget;
        float m_fAngle;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {{0, 0, 1}, {0, 0, 10}, 1.0f, true},   {{0, 0, 1}, {10, 0, 10}, 44.0f, false},
        {{0, 0, 1}, {10, 0, 10}, 46.0f, true}, {{0, 0, 1}, {0, 0, -10}, 500.0f, false},
        {{0, 0, 1}, {0, 0, 10}, -5.0f, false}, {{0, 0, 0}, {0, 0, 10}, 90.0f, false},
        {{0, 0, 1}, {0, 0, 0}, 90.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xLook = rxCase.m_xLook;
        Kovo_BehaviourParams_BTC_LookDirectionCheck xRecord;
        xRecord.m_xTargetPosition = Literal(Tolva_Any_Type(rxCase.m_xTarget));
        xRecord.m_xAngle = Literal(Tolva_Any_Type(rxCase.m_fAngle));
        EXPECT_EQ(rxCase.m_bHolds, Check(918, xRecord)) << rxCase.m_xTarget.x << " " << rxCase.m_fAngle;
    }
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, CompareOperators)
{
    // Left at its defaults, this value counts as unset: operator 1 fails on it and operator 2
    // holds. The one with guid 12 counts as set.
    Tolva_GuidAndUserData xNobody;
    Tolva_GuidAndUserData xSomebody;
    xSomebody.m_uGuid = 12u;
    struct Case
    {
        Tolva_Any_Type m_xFirst;
        // Operator 0 fails on equal values, 1 is set, 2 unset, 3 true and 4 false; an integer 2 is
        // not taken as true. Operators 5, 6, 8 and 9 order numbers, 7 is equal and 10 not equal,
        // with int and float compared by value, so 3 equals 3.0. Vectors can be equal but have no
        // order, and a vector is unequal to an integer. -1 and 11 lie outside the operators and
        // fail.
        int m_iComparison;
        Tolva_Any_Type m_xSecond;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {Tolva_Any_Type(3), 0, Tolva_Any_Type(3), false},
        {Tolva_Any_Type(xSomebody), 1, Tolva_Any_Type(), true},
        {Tolva_Any_Type(xNobody), 1, Tolva_Any_Type(), false},
        {Tolva_Any_Type(xNobody), 2, Tolva_Any_Type(), true},
        {Tolva_Any_Type(true), 3, Tolva_Any_Type(), true},
        {Tolva_Any_Type(true), 4, Tolva_Any_Type(), false},
        {Tolva_Any_Type(2), 3, Tolva_Any_Type(), false},
        {Tolva_Any_Type(2), 5, Tolva_Any_Type(2.5f), true},
        {Tolva_Any_Type(2.5f), 6, Tolva_Any_Type(2.5f), true},
        {Tolva_Any_Type(3), 7, Tolva_Any_Type(3.0f), true},
        {Tolva_Any_Type(3), 8, Tolva_Any_Type(4), false},
        {Tolva_Any_Type(5.0f), 9, Tolva_Any_Type(4), true},
        {Tolva_Any_Type(5.0f), 10, Tolva_Any_Type(5), false},
        {Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), 7, Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), true},
        {Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), 5, Tolva_Any_Type(Tolva_Vector_3(2, 2, 3)), false},
        {Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), 10, Tolva_Any_Type(2), true},
        {Tolva_Any_Type(3), 11, Tolva_Any_Type(3), false},
        {Tolva_Any_Type(3), -1, Tolva_Any_Type(3), false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_Condition xRecord;
        xRecord.m_xOperand = Literal(rxCase.m_xFirst);
        xRecord.m_iComparison = rxCase.m_iComparison;
        xRecord.m_xSecondOperand = Literal(rxCase.m_xSecond);
        EXPECT_EQ(rxCase.m_bHolds, Check(907, xRecord)) << "operator " << rxCase.m_iComparison;
    }
    // An unset variable does not resolve: unset holds, everything else fails.
    Kovo_BehaviourParams_BTC_Condition xUnset;
    xUnset.m_iComparison = 2;
    EXPECT_TRUE(Check(907, xUnset));
    // Not equal held above for a vector against an integer, but an operand that does not resolve
    // is no value to compare, so here it fails.
    xUnset.m_iComparison = 10;
    EXPECT_FALSE(Check(907, xUnset));
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, CompareRecordVersions)
{
    for (unsigned int uVersion : {0u, 2u, 3u, 4u, 5u})
    {
        // The flag is written only in version 2. The other versions run twice with the same bytes
        // and must give the same result both times.
        for (bool bSecondIsVariable : {false, true})
        {
            Tolva_Chunk_Memory_Stream xOut(512u);
            xOut << uVersion << 2u;
            Kovo_BehaviourParams_BT_Base(907u, 907u).WriteToChunkStream(xOut);
            xOut << false;
            Literal(Tolva_Any_Type(-1.0f)).WriteToChunkStream(xOut);
            Tolva_Blackboard_Var_Ref xRef;
            xRef.m_uBlackboardHash = 0x60u;
            xRef.m_uVariableHash = 0x61u;
            if (uVersion == 2)
            {
                // Version 2 spells both operands out as words: blackboard, variable and property
                // of the first, the comparison, then the flag and three words for the second. The
                // literal 9 follows in either case, so the reader has to consume it even when the
                // flag selects the variable.
                xOut << 0x60u << 0x61u << 0x62u << 7 << bSecondIsVariable << 0x70u << 0x71u << 0u;
                xOut << Tolva_Any_Type(9);
            }
            else if (uVersion == 3)
            {
                Kovo_MetaValue::MakeBlackboardVariable(xRef).WriteToChunkStream(xOut);
                Literal(Tolva_Any_Type(9)).WriteToChunkStream(xOut);
                // Version 3 holds both meta values and then the older fields again. From these the
                // reader needs the property 0x62, which the operand written above lacks, and the
                // comparison 7. The flag says variable and the value is 1.0, yet the second
                // operand must remain the literal 9 read before.
                xOut << 1u << 2u << 0x62u << 7 << true << 3u << 4u << 5u << Tolva_Any_Type(1.0f);
            }
            else if (uVersion == 4)
            {
                Kovo_MetaValue xOperand = Kovo_MetaValue::MakeBlackboardVariable(xRef);
                // In version 4 the property travels inside the operand itself, so no loose words
                // follow the two operands.
                xOperand.SetOnlyProperty(0x62u);
                xOperand.WriteToChunkStream(xOut);
                xOut << 7;
                Literal(Tolva_Any_Type(9)).WriteToChunkStream(xOut);
            }
            std::unique_ptr<Kovo_BehaviourParams> xRead(Kovo_BehaviourParams::Create(907u, 907u));
            ASSERT_TRUE(xRead);
            Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
            ASSERT_TRUE(xRead->ReadFromChunkStream(xIn)) << uVersion;
            auto const& rxRecord = static_cast<Kovo_BehaviourParams_BTC_Condition const&>(*xRead);
            if (uVersion == 0 || uVersion == 5)
            {
                // Version 0 contributes nothing beyond the condition record, which is still read
                // to its end. Version 5 is newer and stops after the version word, at byte 4. Both
                // leave the comparison at its default.
                EXPECT_EQ(uVersion == 0 ? xOut.GetPosition() : 4u, xIn.GetPosition());
                EXPECT_EQ(0, rxRecord.m_iComparison);
                continue;
            }
            EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << uVersion;
            EXPECT_EQ(7, rxRecord.m_iComparison) << uVersion;
            EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, rxRecord.m_xOperand.GetMetaType());
            EXPECT_EQ(0x61u, rxRecord.m_xOperand.GetValue().GetValuePointer<Tolva_Blackboard_Var_Ref>()->m_uVariableHash);
            EXPECT_EQ(1u, rxRecord.m_xOperand.GetNumProperties()) << uVersion;
            EXPECT_EQ(0x62u, rxRecord.m_xOperand.GetProperty(0)) << uVersion;
            bool const bVariable = uVersion == 2 && bSecondIsVariable;
            EXPECT_EQ(bVariable ? Kovo_MetaValue::kuBlackboardVariable : Kovo_MetaValue::kuLiteral,
                      rxRecord.m_xSecondOperand.GetMetaType())
                << uVersion << " " << bSecondIsVariable;
            if (!bVariable)
            {
                EXPECT_EQ(9, *rxRecord.m_xSecondOperand.GetValue().GetValuePointer<int>());
            }
        }
    }
}

// A comparison outside 0-10 names no evaluator: the record keeps 0.
TEST_F(Kovo_Behaviour_BTC_ChecksTest, CompareRecordOutOfRangeComparisonReadsAsNone)
{
    struct Case
    {
        int m_iStored;
        int m_iRead;
    };
    // -1 and 11 are the nearest values on either side of the range and 10 is the largest one kept.
    // The very large value shows that the limit is not just a check for the next number up.
    for (Case const& rxCase : {Case{-1, 0}, Case{11, 0}, Case{0x7FFFFFFF, 0}, Case{10, 10}, Case{5, 5}})
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << 4u << 2u;
        Kovo_BehaviourParams_BT_Base(907u, 907u).WriteToChunkStream(xOut);
        xOut << false;
        Literal(Tolva_Any_Type(-1.0f)).WriteToChunkStream(xOut);
        Literal(Tolva_Any_Type(1)).WriteToChunkStream(xOut);
        xOut << rxCase.m_iStored;
        Literal(Tolva_Any_Type(9)).WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRead(Kovo_BehaviourParams::Create(907u, 907u));
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead->ReadFromChunkStream(xIn)) << rxCase.m_iStored;
        EXPECT_EQ(rxCase.m_iRead, static_cast<Kovo_BehaviourParams_BTC_Condition const&>(*xRead).m_iComparison)
            << rxCase.m_iStored;
    }
}

TEST_F(Kovo_Behaviour_BTC_ChecksTest, ExpressionDecides)
{
    using Tolva_TestExpressions::Const;
    using Tolva_TestExpressions::Op;
    struct Case
    {
        // The trees are built once in the table, and each goes into exactly one record. Const(5)
        // gives a number, not a bool, and counts as not holding, as does an empty expression.
        Tolva_Any_Expression_Node* m_pxRoot; // null: empty
        bool m_bHolds;
    };
    Case const axCases[] = {
        {Op<Tolva_Any_Expression_LessThan>({Const(2), Const(3)}), true},
        {Op<Tolva_Any_Expression_LessThan>({Const(3), Const(2)}), false},
        {Const(5), false},
        {Const(true), true},
        {nullptr, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_ExprCondition xRecord;
        xRecord.m_xExpression.SetRoot(rxCase.m_pxRoot);
        // Through the record: written, then read by the factory's record.
        Tolva_Chunk_Memory_Stream xOut(256u);
        xRecord.WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRead(Kovo_BehaviourParams::Create(920u, 920u));
        ASSERT_TRUE(xRead);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead->ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        // The check uses the record that was read back, so the expression has to survive writing
        // and reading, the empty one included. The root pointer is merely compared with null for
        // the message, since the tree was handed to xRecord.
        EXPECT_EQ(rxCase.m_bHolds, Check(920, *xRead)) << (rxCase.m_pxRoot != nullptr);
    }
}

} // namespace kovo_behaviour_btc_checks_test
