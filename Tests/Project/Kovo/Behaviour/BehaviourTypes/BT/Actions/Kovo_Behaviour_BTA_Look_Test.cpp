#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Look.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovo_behaviour_bta_look_test
{
using namespace kovo_test_action_brain;

class Kovo_Behaviour_BTA_LookTest : public ActionFixture
{
protected:
    Kovo_Behaviour_BTA_LookAt* MakeLookAt(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit = true)
    {
        m_xLook.m_xTarget = Literal(Tolva_Any_Type(rxTarget));
        m_xLook.m_xTolerance = Literal(Tolva_Any_Type(fTolerance));
        m_xLook.m_bExitOnAlignment = bExit;
        return Make<Kovo_Behaviour_BTA_LookAt>(104, &m_xLook);
    }
    Kovo_Behaviour_BTA_TurnTo* MakeTurnTo(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit = true)
    {
        m_xTurn.m_xTarget = Literal(Tolva_Any_Type(rxTarget));
        m_xTurn.m_xTolerance = Literal(Tolva_Any_Type(fTolerance));
        m_xTurn.m_bExitOnAlignment = bExit;
        return Make<Kovo_Behaviour_BTA_TurnTo>(112, &m_xTurn);
    }
    Kovo_BehaviourParams_BTA_LookAt m_xLook;
    Kovo_BehaviourParams_BTA_TurnTo m_xTurn;
};

TEST_F(Kovo_Behaviour_BTA_LookTest, LookAtAimsAndFinishesWhenAligned)
{
    struct Case
    {
        Tolva_Vector_3 m_xTarget; // the eyes at the origin, looking along z
        float m_fTolerance;
        bool m_bAccepted, m_bExit, m_bFinished;
    };
    Case const axCases[] = {
        {{0, 0, 10}, 3.0f, true, true, true},
        {{10, 0, 0}, 3.0f, true, true, true}, // the look is turned first, then read back
        {{10, 0, 0}, 3.0f, false, true, false}, // a refused request leaves it unaligned
        {{0, 0, 10}, 3.0f, true, false, false}, // never finishes without exit on alignment
        // Straight above the eyes (up is -y): no flattened direction, the
        // dot is 0, aligned only beyond 90 degrees.
        {{0, -10, 0}, 80.0f, true, true, false},
        {{0, -10, 0}, 100.0f, true, true, true},
        // 200 degrees is not clamped: cos(200) < 0 holds for a dot of 0 too.
        {{0, -10, 0}, 200.0f, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xLook = {0.0f, 0.0f, 1.0f};
        m_xBrain.m_bAcceptsLook = rxCase.m_bAccepted;
        Kovo_Behaviour_BTA_LookAt* pxLook = MakeLookAt(rxCase.m_xTarget, rxCase.m_fTolerance, rxCase.m_bExit);
        EXPECT_TRUE(pxLook->Activate());
        EXPECT_EQ(rxCase.m_bFinished, pxLook->IsFinished())
            << rxCase.m_xTarget.x << "," << rxCase.m_xTarget.y << " tol " << rxCase.m_fTolerance;
        pxLook->ThreadedUpdate(0.1f);
        EXPECT_EQ(rxCase.m_bFinished, pxLook->IsFinished());
        EXPECT_FALSE(pxLook->HasFailed());
    }
    EXPECT_EQ(4u, m_xBrain.m_axLookContexts.back());
    // From the eyes, not the feet.
    m_xBrain.m_bAcceptsLook = true;
    m_xOwner.m_xEyes = {0.0f, -2.0f, 0.0f};
    MakeLookAt({0.0f, -2.0f, 5.0f}, 3.0f)->Activate();
    EXPECT_NEAR(0.0f, m_xOwner.m_xLook.y, 1e-6f);
}

TEST_F(Kovo_Behaviour_BTA_LookTest, OverridesAndMissingValues)
{
    // An override with x = 1e30 is none; any other x is used.
    Kovo_Behaviour_BTA_LookAt* pxLook = MakeLookAt({0, 0, 10}, 3.0f);
    Tolva_Vector_3 xAt;
    pxLook->SetTargetOverride({1.0e30f, 5.0f, 5.0f});
    ASSERT_TRUE(pxLook->GetLookAtPosition(xAt));
    EXPECT_EQ(10.0f, xAt.z);
    pxLook->SetTargetOverride({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pxLook->GetLookAtPosition(xAt));
    EXPECT_EQ(-3.0f, xAt.x);
    pxLook->SetToleranceOverride(45.0f);
    float fTolerance = 0.0f;
    ASSERT_TRUE(pxLook->GetTolerance(fTolerance));
    EXPECT_EQ(45.0f, fTolerance);
    // Overrides are saved, the exit cache too.
    bool bExit = false;
    ASSERT_TRUE(pxLook->GetExitOnAlignment(bExit));
    auto* pxBack = static_cast<Kovo_Behaviour_BTA_LookAt*>(Reload(*pxLook));
    ASSERT_NE(nullptr, pxBack);
    ASSERT_TRUE(pxBack->GetLookAtPosition(xAt));
    EXPECT_EQ(-3.0f, xAt.x);
    ASSERT_TRUE(pxBack->GetExitOnAlignment(bExit)); // the cache answers without a record
    EXPECT_TRUE(bExit);

    // Unresolved target: the activation fails unfinished; an update fails it.
    Kovo_BehaviourParams_BTA_LookAt xUnset;
    pxLook = Make<Kovo_Behaviour_BTA_LookAt>(104, &xUnset);
    EXPECT_FALSE(pxLook->Activate());
    EXPECT_FALSE(pxLook->IsFinished());
    pxLook->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxLook->IsFinished() && pxLook->HasFailed());
    Kovo_BehaviourParams_BTA_TurnTo xTurnUnset;
    Kovo_Behaviour_BTA_TurnTo* pxTurn = Make<Kovo_Behaviour_BTA_TurnTo>(112, &xTurnUnset);
    EXPECT_FALSE(pxTurn->Activate());
    pxTurn->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxTurn->IsFinished() && pxTurn->HasFailed());
    EXPECT_EQ(0u, m_xOwner.m_uOrientationSets);
}

TEST_F(Kovo_Behaviour_BTA_LookTest, TurnToTurnsAndFinishesOnTheNextUpdate)
{
    // The owner faces +z; the target lies along +x.
    Kovo_Behaviour_BTA_TurnTo* pxTurn = MakeTurnTo({10, 0, 0}, 3.0f);
    ASSERT_TRUE(pxTurn->Activate());
    EXPECT_FALSE(pxTurn->IsFinished()); // the alignment is of the orientation before the turn
    EXPECT_NEAR(1.0f, m_xOwner.m_xOrientation.GetColumn(2).x, 1e-5f);
    pxTurn->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxTurn->IsFinished());
    EXPECT_EQ(3u, m_xBrain.GetPosAndOriContext());

    // 200 degrees acts as 180: a target nearly behind (alignment above -1)
    // counts.
    struct Case
    {
        float m_fTolerance;
        bool m_bExit;
        bool m_bFinished;
    };
    Case const axCases[] = {{200.0f, true, true}, {180.0f, true, true}, {170.0f, true, false}, {200.0f, false, false}};
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xOrientation = Tolva_Matrix_3x3();
        pxTurn = MakeTurnTo({1, 0, -10}, rxCase.m_fTolerance, rxCase.m_bExit);
        ASSERT_TRUE(pxTurn->Activate());
        EXPECT_EQ(rxCase.m_bFinished, pxTurn->IsFinished()) << rxCase.m_fTolerance << " " << rxCase.m_bExit;
    }
    float fTolerance = 0.0f;
    pxTurn->SetToleranceOverride(-20.0f);
    ASSERT_TRUE(pxTurn->GetTolerance(fTolerance));
    EXPECT_EQ(0.0f, fTolerance);

    // A target at the owner's own position: nothing to face, the owner keeps
    // its orientation (and counts as aligned).
    m_xOwner.m_xOrientation = Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
    unsigned int const uSets = m_xOwner.m_uOrientationSets;
    pxTurn = MakeTurnTo({0, 0, 0}, 3.0f);
    ASSERT_TRUE(pxTurn->Activate());
    EXPECT_EQ(uSets, m_xOwner.m_uOrientationSets);
    EXPECT_TRUE(pxTurn->IsFinished());
    EXPECT_EQ(1.0f, m_xOwner.m_xOrientation(0, 2));
}

TEST_F(Kovo_Behaviour_BTA_LookTest, FlattenKeepsTheOwnersUp)
{
    // The owner stands upright; a target above and ahead keeps the turn
    // level when flattened, and tilts the forward axis otherwise.
    for (bool bFlatten : {true, false})
    {
        m_xOwner.m_xOrientation = Tolva_Matrix_3x3();
        m_xTurn.m_bFlattenToLocalSpace = bFlatten;
        Kovo_Behaviour_BTA_TurnTo* pxTurn = MakeTurnTo({0, -10, 10}, 3.0f);
        ASSERT_TRUE(pxTurn->Activate());
        Tolva_Vector_3 const xForward = m_xOwner.m_xOrientation.GetColumn(2);
        if (bFlatten)
            EXPECT_NEAR(0.0f, xForward.y, 1e-5f);
        else
            EXPECT_LT(xForward.y, -0.5f);
    }
}

TEST_F(Kovo_Behaviour_BTA_LookTest, RecordVersions)
{
    // Look at: version 1 looks at the target's position property; version 0
    // names a physical object by guid.
    Tolva_Chunk_Memory_Stream xOne(256u);
    WriteRecordStart(xOne, 104, 1);
    BoardVariable(5u, 6u).WriteToChunkStream(xOne);
    xOne << 77u;
    std::unique_ptr<Kovo_BehaviourParams> xOneRead = ReadRecord(104, xOne);
    ASSERT_TRUE(xOneRead);
    auto const& rxOne = static_cast<Kovo_BehaviourParams_BTA_LookAt const&>(*xOneRead);
    EXPECT_EQ(77u, rxOne.m_uResolveContext);
    ASSERT_EQ(1u, rxOne.m_xTarget.GetNumProperties());
    EXPECT_EQ(0x02A6AF24u, rxOne.m_xTarget.GetProperty(0));
    Tolva_Chunk_Memory_Stream xZero(256u);
    WriteRecordStart(xZero, 104, 0);
    xZero << 3000u << 78u << 0u;
    xZero << static_cast<unsigned char>(0);
    std::unique_ptr<Kovo_BehaviourParams> xZeroRead = ReadRecord(104, xZero);
    ASSERT_TRUE(xZeroRead);
    auto const& rxZero = static_cast<Kovo_BehaviourParams_BTA_LookAt const&>(*xZeroRead);
    EXPECT_EQ(Kovo_MetaValue::kuLiteral, rxZero.m_xTarget.GetMetaType());
    EXPECT_EQ(3000u, rxZero.m_xTarget.GetValue().GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid);
    EXPECT_EQ(78u, rxZero.m_uResolveContext);
    // Turn to: version 3 target and tolerance; 1 a dropped meta value; 0 a
    // blackboard reference.
    Tolva_Chunk_Memory_Stream xThree(256u);
    WriteRecordStart(xThree, 112, 3);
    Literal(Tolva_Any_Type(Tolva_Vector_3(1, 2, 3))).WriteToChunkStream(xThree);
    Literal(Tolva_Any_Type(9.0f)).WriteToChunkStream(xThree);
    std::unique_ptr<Kovo_BehaviourParams> xThreeRead = ReadRecord(112, xThree);
    ASSERT_TRUE(xThreeRead);
    auto const& rxThree = static_cast<Kovo_BehaviourParams_BTA_TurnTo const&>(*xThreeRead);
    EXPECT_EQ(9.0f, *rxThree.m_xTolerance.GetValue().GetValuePointer<float>());
    EXPECT_TRUE(rxThree.m_bExitOnAlignment && rxThree.m_bFlattenToLocalSpace);
    Tolva_Chunk_Memory_Stream xTurnOne(256u);
    WriteRecordStart(xTurnOne, 112, 1);
    Literal(Tolva_Any_Type(1.0f)).WriteToChunkStream(xTurnOne);
    EXPECT_TRUE(ReadRecord(112, xTurnOne));
    Tolva_Chunk_Memory_Stream xTurnZero(256u);
    WriteRecordStart(xTurnZero, 112, 0);
    xTurnZero << 5u << 6u;
    std::unique_ptr<Kovo_BehaviourParams> xTurnZeroRead = ReadRecord(112, xTurnZero);
    ASSERT_TRUE(xTurnZeroRead);
    EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable,
              static_cast<Kovo_BehaviourParams_BTA_TurnTo const&>(*xTurnZeroRead).m_xTarget.GetMetaType());

    // Saved nodes: look at 2 without the cache, 1 and 0 dropped; turn to 3
    // the two overrides, 0 one word.
    Tolva_Chunk_Memory_Stream xSaved(256u);
    WriteSavedStart(xSaved, 2);
    xSaved << 4.0f << 5.0f << 6.0f << 30.0f;
    auto* pxLook = static_cast<Kovo_Behaviour_BTA_LookAt*>(ReloadFrom(104, xSaved));
    ASSERT_NE(nullptr, pxLook);
    Tolva_Vector_3 xAt;
    ASSERT_TRUE(pxLook->GetLookAtPosition(xAt));
    EXPECT_EQ(6.0f, xAt.z);
    Tolva_Chunk_Memory_Stream xSavedOne(256u);
    WriteSavedStart(xSavedOne, 1);
    Literal(Tolva_Any_Type(1.0f)).WriteToChunkStream(xSavedOne);
    xSavedOne << 1u << 2u;
    EXPECT_NE(nullptr, ReloadFrom(104, xSavedOne));
    Tolva_Chunk_Memory_Stream xSavedTurn(256u);
    WriteSavedStart(xSavedTurn, 3);
    xSavedTurn << 1.0f << 2.0f << 3.0f << 10.0f;
    auto* pxTurn = static_cast<Kovo_Behaviour_BTA_TurnTo*>(ReloadFrom(112, xSavedTurn));
    ASSERT_NE(nullptr, pxTurn);
    float fTolerance = 0.0f;
    ASSERT_TRUE(pxTurn->GetTolerance(fTolerance));
    EXPECT_EQ(10.0f, fTolerance);
    Tolva_Chunk_Memory_Stream xSavedTurnZero(256u);
    WriteSavedStart(xSavedTurnZero, 0);
    xSavedTurnZero << 1u;
    EXPECT_NE(nullptr, ReloadFrom(112, xSavedTurnZero));
}

} // namespace kovo_behaviour_bta_look_test
