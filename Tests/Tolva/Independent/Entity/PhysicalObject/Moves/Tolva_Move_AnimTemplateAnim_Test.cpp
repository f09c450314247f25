/*
 * Checks how a template move turns a start message into pose control, with a fake template source
 * supplying the duration and the root motion. The fixture installs the fake as the static source
 * and builds the move on the shared test system; StartTemplate then writes a payload and delivers
 * it. The tests read the move's control modes and interpolations and what the fake recorded. The
 * source has to be in place before a start and has to outlast the Reset that aborts the move.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

namespace tolva_move_animtemplateanim_test
{
// One template of a given duration; playing always succeeds and records
// what the moves asked for.
class FakeTemplates final : public Tolva_MoveData_GS2AnimationTemplate::TemplateSource
{
public:
    bool GetTemplateDuration(unsigned int, unsigned int uTemplateID, float& rfDuration) override
    {
        rfDuration = m_fDuration;
        return uTemplateID == kuTemplate;
    }
    bool Play(unsigned int, unsigned int, float fTime, Tolva_Animation*, Tolva_MoveData_GS2AnimationTemplate&) override
    {
        m_afPlayedAt.push_back(fTime);
        return true;
    }
    bool Update(unsigned int, unsigned int, float fTime, Tolva_MoveData_GS2AnimationTemplate&) override { return fTime < m_fDuration; }
    // Refusing the offset here and the angular velocity below leaves the constant velocity of 1
    // along x as the sole root motion, which makes the distance moved easy to predict.
    bool GetMovementOffset(unsigned int, unsigned int, float, Tolva_Vector_3&, Tolva_Quat&) override { return false; }
    bool GetMovementVelocity(unsigned int, unsigned int, float, Tolva_Vector_3& rxVelocity) override
    {
        rxVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        return true;
    }
    bool GetAngularVelocity(unsigned int, unsigned int, float, Tolva_Vector_3&, float&) override { return false; }
    void StopLoopedAnims(unsigned int, unsigned int, Tolva_MoveData_GS2AnimationTemplate&) override {}
    void DestroyFidgets(unsigned int, unsigned int uTemplateID, float) override { m_auFidgetsDestroyed.push_back(uTemplateID); }

    static constexpr unsigned int kuTemplate = 0x7E3;
    float m_fDuration = 2.0f;
    std::vector<float> m_afPlayedAt;
    std::vector<unsigned int> m_auFidgetsDestroyed;
};

class Tolva_Move_AnimTemplateAnimTest : public Tolva_TestMoves::Fixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first because the move is built on m_pxSystem. Constructing the
        // move is enough to register it, as the GetMove check in IdentityAndSaving shows.
        Tolva_TestMoves::Fixture::SetUp();
        Tolva_MoveData_GS2AnimationTemplate::SetTemplateSource(&m_xTemplates);
        m_pxMove = new Tolva_Move_AnimTemplateAnim(*m_pxSystem);
    }
    void TearDown() override
    {
        // Reset comes before the source is cleared because aborting a template move still calls
        // DestroyFidgets on it. The source pointer is static while m_xTemplates dies with the
        // fixture, so it must not stay set for the next test.
        m_pxSystem->Reset();
        Tolva_MoveData_GS2AnimationTemplate::SetTemplateSource(nullptr);
        Tolva_TestMoves::Fixture::TearDown();
    }
    // Writes the full payload into a 64-byte message and lowers uDataSize afterwards, so a test
    // can present a short payload without leaving Write too little room. The result says whether
    // the system took the message, not whether the move started: AShortStartIsRefused gets true
    // and no current move.
    bool StartTemplate(float fStartTime, bool bHasTarget, bool bHold, unsigned int uBytes = Tolva_Msg_AnimTemplateMove::kuSentBytes)
    {
        Tolva_Message* const pxMessage =
            Tolva_TestMoves::MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, Tolva_Move_AnimTemplateAnim::GetID(), kuGuid, 0, 64);
        Tolva_Msg_AnimTemplateMove xStart;
        xStart.m_xHeader.m_uMoveID = Tolva_Move_AnimTemplateAnim::GetID();
        xStart.m_uTemplateID = FakeTemplates::kuTemplate;
        xStart.m_fStartTime = fStartTime;
        xStart.m_xTargetPosition = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
        xStart.m_bHasTarget = bHasTarget;
        xStart.m_bHold = bHold;
        xStart.Write(pxMessage->pData);
        pxMessage->uDataSize = uBytes;
        return Tolva_TestMoves::Deliver(*m_pxSystem, pxMessage);
    }
    FakeTemplates m_xTemplates;
    Tolva_Move_AnimTemplateAnim* m_pxMove = nullptr;
};

TEST_F(Tolva_Move_AnimTemplateAnimTest, IdentityAndSaving)
{
    EXPECT_EQ(Tolva_Move_AnimTemplateAnim::GetID(), 0x591CE83Du);
    EXPECT_STREQ(m_pxMove->GetName(), "Tolva_Move_AnimTemplateAnim");
    EXPECT_FALSE(m_pxMove->CanSave());
    EXPECT_FALSE(m_pxMove->ShouldStart());
    EXPECT_EQ(m_pxSystem->GetMove(Tolva_Move_AnimTemplateAnim::GetID()), m_pxMove);
}

// Interpolating onto the target takes what is left of the template, never
// less than 0.2 s (a 2 s template entered at 0.95 has 0.1 s left).
TEST_F(Tolva_Move_AnimTemplateAnimTest, InterpolationDurationHasAFloor)
{
    struct Case
    {
        float fStartTime;
        float fDuration;
    };
    // With the 2 s template the time left is (1 - start) * 2: 0.5 leaves 1 s, 1.0 leaves nothing
    // and 1.5 would give -1 s, so the last two rest on the floor.
    for (Case const& rxCase : {Case{0.5f, 1.0f}, Case{0.95f, 0.2f}, Case{1.0f, 0.2f}, Case{1.5f, 0.2f}})
    {
        ASSERT_TRUE(StartTemplate(rxCase.fStartTime, true, false));
        ASSERT_EQ(m_pxSystem->GetCurrentMove(), m_pxMove);
        ASSERT_NE(m_pxMove->GetPositionInterpolation(), nullptr);
        EXPECT_NEAR(m_pxMove->GetPositionInterpolation()->GetDuration(), rxCase.fDuration, 1e-6f) << rxCase.fStartTime;
        EXPECT_NEAR(m_pxMove->GetOrientationInterpolation()->GetDuration(), rxCase.fDuration, 1e-6f) << rxCase.fStartTime;
        EXPECT_EQ(m_pxMove->GetPositionInterpolation()->GetLocalSpaceMode(), 3u);
        EXPECT_EQ(m_pxMove->GetOrientationInterpolation()->GetPreferredAxis(), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(m_pxMove->GetPositionControl(), Tolva_Move::kuPositionControlled);
        ASSERT_NE(m_pxMove->GetTemplateData(), nullptr);
        EXPECT_EQ(m_pxMove->GetTemplateData()->GetTemplateTime(), rxCase.fStartTime);
        m_pxSystem->Reset();
    }
    EXPECT_EQ(m_xTemplates.m_auFidgetsDestroyed.size(), 4u) << "every abort lets the fidgets go";
}

// A zero-length template reads as finished, not 0/0.
TEST_F(Tolva_Move_AnimTemplateAnimTest, AZeroLengthTemplateIsAtItsEnd)
{
    m_xTemplates.m_fDuration = 0.0f;
    ASSERT_TRUE(StartTemplate(0.0f, true, false));
    ASSERT_NE(m_pxMove->GetTemplateData(), nullptr);
    EXPECT_EQ(m_pxMove->GetTemplateData()->GetParametricTimer(), 1.0f);
}

// Without target or hold the velocity drives the position; with both, the move controls the pose
// yet makes no position interpolation. A target without hold, which does interpolate, is covered
// by InterpolationDurationHasAFloor.
TEST_F(Tolva_Move_AnimTemplateAnimTest, TargetAndHoldChooseWhoControlsThePose)
{
    ASSERT_TRUE(StartTemplate(0.0f, false, false));
    EXPECT_EQ(m_pxMove->GetPositionControl(), Tolva_Move::kuPositionFromVelocity);
    EXPECT_EQ(m_pxMove->GetPositionInterpolation(), nullptr);
    // The template's root velocity moves the pose, which the owner does not report.
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    // The check is on the difference, so the owner's starting position does not matter: a velocity
    // of 1 over a 0.5 s frame gives 0.5 along x.
    Tolva_Vector_3 const xBefore = m_pxSystem->GetCurrentMovePosition();
    m_pxSystem->Update();
    EXPECT_TRUE(m_xTemplates.m_afPlayedAt.empty()) << "an owner without an animation plays nothing";
    EXPECT_NEAR(m_pxSystem->GetCurrentMovePosition().x - xBefore.x, 0.5f, 1e-5f);
    m_pxSystem->Reset();

    ASSERT_TRUE(StartTemplate(0.0f, true, true));
    EXPECT_EQ(m_pxMove->GetPositionControl(), Tolva_Move::kuPositionControlled);
    EXPECT_EQ(m_pxMove->GetOrientationControl(), Tolva_Move::kuOrientationControlled);
    EXPECT_EQ(m_pxMove->GetPositionInterpolation(), nullptr);
}

TEST_F(Tolva_Move_AnimTemplateAnimTest, AShortStartIsRefused)
{
    // Empties the console so that the one line counted below comes from the refused start.
    Tolva_CommandConsole_TestSupport::TakeLines();
    EXPECT_TRUE(StartTemplate(0.0f, true, false, Tolva_Msg_AnimTemplateMove::kuBytes - 1));
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    // Nothing starts it by itself either.
    EXPECT_FALSE(m_pxMove->Start(nullptr));
}
} // namespace tolva_move_animtemplateanim_test
