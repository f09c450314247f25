#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerClipAnswers.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerOwner.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace tolva_animation_layer_handlersequence_test
{
using Handler = Tolva_Animation_Layer_Handler;
using System = Tolva_Animation_Layer_System;
using State = Tolva_Animation_Layer_State;
using Sequence = Tolva_Animation_Layer_SequenceGraph;
using FullBody = Tolva_Animation_Layer_FullBodyData;
using Condition = Tolva_Animation_Layer_ExitCondition;
using namespace Tolva_TestLayerGraphs;

constexpr unsigned int kuGuid = 611;
constexpr unsigned int kuX = 0x5801u;
constexpr unsigned int kuY = 0x5902u;

using SequenceOwner = Tolva_TestLayerOwner::PropertyOwner;

// Counts what the handler asks of it and answers restarts as told.
class RecordingManager final : public Tolva_Animation_Layer_SequenceManager
{
public:
    void Restart() override
    {
        ++m_iRestarts;
        Tolva_Animation_Layer_SequenceManager::Restart();
    }
    void Finish() override
    {
        ++m_iFinishes;
        Tolva_Animation_Layer_SequenceManager::Finish();
    }
    int m_iRestarts = 0;
    int m_iFinishes = 0;
};

// A start message as another machine sends it.
struct StartMessage
{
    StartMessage(unsigned int uHash, float fTime, unsigned int uSeed, std::vector<uint8_t> const& raucData = {})
    {
        Tolva_AnimLayer_StartSequencePayload xPayload;
        xPayload.m_uSequenceHash = uHash;
        xPayload.m_uClientID = 77;
        xPayload.m_uRandomSeed = uSeed;
        xPayload.m_uDataFlag = raucData.empty() ? 0 : 1;
        xPayload.m_puData = raucData.data();
        xPayload.m_uDataLength = static_cast<unsigned int>(raucData.size());
        m_aucBytes = Tolva_AnimLayer_Messages::WriteStartSequence(xPayload);
        m_xMessage.usMsgID = Tolva_AnimLayer_Messages::kusMsgStartSequence;
        m_xMessage.pData = m_aucBytes.data();
        m_xMessage.uDataSize = static_cast<unsigned int>(m_aucBytes.size());
        m_xMessage.fTime = fTime;
    }
    std::vector<uint8_t> m_aucBytes;
    Tolva_Message m_xMessage;
};

// A sequence graph of clip states with one exit condition per link.
Sequence MakeSequence(char const* pcName, std::vector<unsigned int> const& rauClips, std::vector<LinkSpec> const& raxLinks)
{
    Sequence xSequence;
    xSequence.m_xName = pcName;
    xSequence.m_uNameHash = Tolva_GetHashID(pcName);
    for (unsigned int uClip : rauClips)
    {
        State xState;
        xState.m_uContentHash = uClip;
        xState.m_uAnimationFlags = 0;   // plays once
        xSequence.m_xStates.PushBack(xState);
    }
    SetLinks(xSequence, raxLinks);
    for (unsigned int u = 0; u < xSequence.GetNumLinks(); ++u)
        xSequence.m_xExitConditions.PushBack(Condition());
    xSequence.m_uEntryState = 0;
    return xSequence;
}

// "Body": state 0 clip A, 1 sequence "SeqOne", 2 sequence "SeqTwo", linked
// both ways with 0. "SeqOne" plays clip B then clip C; "SeqTwo" clip C.
class Tolva_Animation_Layer_HandlerSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        for (char const* pcName : {"SeqClipA", "SeqClipB", "SeqClipC"})
            Tolva_TestLayerOwner::MakeClip(pcName, 1.0f);
        Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler, &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
        // The manager follows the clips the handler plays, as in the program.
        Tolva_Animation_Layer_HandlerClipAnswers::Install();
    }
    void TearDown() override
    {
        m_pxHandler.reset();
        m_pxAnimation.reset();
        Tolva_Animation_Layer_SequenceManager::Test_Reset();
        System::Shutdown();
        Tolva_Network::Shutdown();
        Tolva_Network::Test_Reset();
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    static unsigned int Hash(char const* pcName) { return Tolva_GetHashID(pcName); }
    // Registers the graphs and makes a primary handler on them.
    void Build(unsigned int uSeqOneCancelAction = 0, unsigned int uSeqOneRestartAction = 2)
    {
        ASSERT_TRUE(System::InitialiseArrays(1, 1, 2));
        Tolva_Animation_Layer_Graph xBody;
        xBody.m_xName = "Body";
        xBody.m_uNameHash = Hash("Body");
        unsigned int const auContent[] = {Hash("SeqClipA"), Hash("SeqOne"), Hash("SeqTwo")};
        for (unsigned int u = 0; u < 3; ++u)
        {
            State xState;
            xState.m_uKind = u ? State::KIND_SEQUENCE : State::KIND_ANIMATION;
            xState.m_uContentHash = auContent[u];
            xBody.m_xStates.PushBack(xState);
        }
        SetLinks(xBody, {{0, 1}, {1, 0}, {0, 2}, {2, 0}});
        System::s_xLayerList.PushBack(std::move(xBody));
        Sequence xOne = MakeSequence("SeqOne", {Hash("SeqClipB"), Hash("SeqClipC")}, {{0, 1}});
        xOne.m_uCancelAction = uSeqOneCancelAction;
        xOne.m_uRestartAction = uSeqOneRestartAction;
        System::s_xSequenceList.PushBack(std::move(xOne));
        System::s_xSequenceList.PushBack(MakeSequence("SeqTwo", {Hash("SeqClipC")}, {}));
        System::PostLoadInitialise();
        m_pxHandler.reset();
        m_pxAnimation = std::make_unique<Tolva_Animation>(&m_xSkin);
        m_pxHandler = std::make_unique<Handler>();
        m_pxHandler->GetFullBodyData().SetOwner(&m_xOwner);
        m_pxHandler->SetAnimation(m_pxAnimation.get(), 0);
        m_pxHandler->Initialise();
        Frame();
    }
    void Frame(float fTime = 0.0f)
    {
        m_pxHandler->Update();
        m_pxAnimation->UpdateTimers(fTime, true);
    }
    // Starts "SeqOne" at time 5 and plays frames until it is entered.
    void EnterSeqOne()
    {
        StartMessage xStart(Hash("SeqOne"), 5.0f, 1234u);
        ASSERT_TRUE(H().HandleMessage(&xStart.m_xMessage));
        ASSERT_TRUE(H().IsWaitingForSequence(Hash("SeqOne")));
        Frame(0.0f);   // the start ran this frame's update already
        ASSERT_FALSE(H().IsSequenceStatePlaying());
        Frame(0.01f);
        ASSERT_TRUE(H().IsSequenceStatePlaying());
        ASSERT_EQ(H().GetSequenceState(), 0);
    }
    Handler& H() { return *m_pxHandler; }
    FullBody& Body() { return m_pxHandler->GetFullBodyData(); }

    Tolva_TestSkin m_xSkin{3};
    SequenceOwner m_xOwner{kuGuid};
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
    std::unique_ptr<Handler> m_pxHandler;
};

// The generator every machine steps alike: seed 1 and one step, worked out
// by hand from the 32-bit wrapping rules.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, TheSequenceGeneratorSeedsAndStepsLikeEveryOtherMachine)
{
    Handler xHandler;
    xHandler.SeedSequenceGenerator(1u);
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorA(), 0xFFFE0000u);
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorB(), 0xFFFE0001u);
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorOutput(), 0xFFFE0000u);
    xHandler.StepSequenceGenerator();
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorA(), 0xFFFDFFFFu);
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorB(), 0xFFFC0000u);
    EXPECT_EQ(xHandler.GetFullBodyData().GetGeneratorOutput(), 0xFFFDFFFFu);
}

// Three links of equal priority that all match are tried from (output / 2)
// mod 3; a link of higher priority wins whenever it matches; a link whose
// exit window has not come is passed over unless it ignores the window.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, EqualLinksRotateWithTheGeneratorAndHigherPriorityWins)
{
    Handler xHandler;
    xHandler.GetFullBodyData().SetOwner(&m_xOwner);
    Sequence xSequence = MakeSequence("Rotate", {1, 2, 3, 4, 5}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    xSequence.m_xExitConditions[3].m_uPriority = 5;
    xSequence.m_xExitConditions[3].AddCriterion(kuX, 1, false);
    for (unsigned int u = 0; u < 3; ++u)
        xSequence.m_xExitConditions[u].m_uPriority = 2;
    struct Case
    {
        unsigned int uOutput;
        unsigned int uX;
        int iLink;
    };
    Case const axCases[] = {{0, 0, 0}, {2, 0, 1}, {4, 0, 2}, {5, 0, 2}, {6, 0, 0}, {0xFFFFFFFFu, 0, 0}, {7, 1, 3}, {0, 1, 3}};
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xValues[kuX] = rxCase.uX;
        xHandler.GetFullBodyData().SetGenerator(0, 0, rxCase.uOutput);
        Tolva_Animation_Layer_Link const* const pxLink = xHandler.FindBestLinkInSequence(xSequence, 0, 0.0f);
        ASSERT_NE(pxLink, nullptr) << rxCase.uOutput;
        EXPECT_EQ(pxLink - &xSequence.m_xLinks[0], rxCase.iLink) << rxCase.uOutput;
    }

    // Half a second left: the early-exit window of 0.2 s has not come.
    m_xOwner.m_xValues[kuX] = 0;
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 0, 0.5f), nullptr);
    xSequence.m_xExitConditions[1].m_bIgnoreExitWindow = true;
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 0, 0.5f), &xSequence.m_xLinks[1]);
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 0, 0.2f) - &xSequence.m_xLinks[0], 0);   // output 0
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 4, 0.0f), nullptr);                      // no links
}

// Criteria on one hash are alternatives, groups must all hold, and a
// negated criterion that matches fails the condition: (X = 1, X = 2, not
// Y = 0). A property nobody answers fails; no criteria always holds; a
// matched restart request is consumed by the link that takes it.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, CriteriaGroupsAreAlternativesAndNegationsVeto)
{
    Handler xHandler;
    xHandler.GetFullBodyData().SetOwner(&m_xOwner);
    Condition xCondition;
    xCondition.AddCriterion(kuX, 1, false);
    xCondition.AddCriterion(kuX, 2, false);
    xCondition.AddCriterion(kuY, 0, true);
    struct Case
    {
        unsigned int uX;
        unsigned int uY;
        bool bHolds;
    };
    Case const axCases[] = {{1, 1, true}, {2, 7, true}, {3, 1, false}, {0, 1, false}, {1, 0, false}, {2, 0, false}};
    bool bConsumed = true;
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xValues[kuX] = rxCase.uX;
        m_xOwner.m_xValues[kuY] = rxCase.uY;
        EXPECT_EQ(xHandler.DoLinkCriteriaMatch(xCondition, bConsumed), rxCase.bHolds) << rxCase.uX << " " << rxCase.uY;
        EXPECT_FALSE(bConsumed);
    }
    m_xOwner.m_xValues.erase(kuY);
    m_xOwner.m_xValues[kuX] = 1;
    EXPECT_FALSE(xHandler.DoLinkCriteriaMatch(xCondition, bConsumed));
    EXPECT_TRUE(xHandler.DoLinkCriteriaMatch(Condition(), bConsumed));

    Sequence xSequence = MakeSequence("Restart", {1, 2}, {{0, 1}});
    xSequence.m_xExitConditions[0].AddCriterion(Handler::kuCriterionRestartRequested, 1, false);
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 0, 0.0f), nullptr);
    FullBody& rxBody = xHandler.GetFullBodyData();
    rxBody.SetFlags(static_cast<uint8_t>(rxBody.GetFlags() | FullBody::FLAG_RESTART_REQUESTED | FullBody::FLAG_CANCEL_REQUESTED));
    EXPECT_EQ(xHandler.FindBestLinkInSequence(xSequence, 0, 0.0f), &xSequence.m_xLinks[0]);
    EXPECT_EQ(rxBody.GetFlags() & (FullBody::FLAG_RESTART_REQUESTED | FullBody::FLAG_CANCEL_REQUESTED), 0u);
}

// A time window from 0.3 to 0.2 lies across 1.0: it matches on every frame
// on which the clip wraps, and otherwise when the time passes 0.3 or has
// not yet left 0.2. A plain window 0.2..0.3 does not match a wrap past it.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, ATimeWindowAcrossOneMatchesOnWrapFrames)
{
    Build();
    EnterSeqOne();
    Tolva_AnimationController_Animation* const pxBest = H().GetBestAnimController();
    ASSERT_NE(pxBest, nullptr);
    Condition xAcross;
    xAcross.AddCriterion(Handler::kuCriterionTimeWindow, (300 << 16) | 200, false);
    Condition xPlain;
    xPlain.AddCriterion(Handler::kuCriterionTimeWindow, (200 << 16) | 300, false);
    struct Case
    {
        float fPrevious;
        float fCurrent;
        bool bAcross;
        bool bPlain;
    };
    Case const axCases[] = {
        {0.9f, 0.1f, true, false}, {0.95f, 0.25f, true, true}, {0.21f, 0.29f, false, true}, {0.25f, 0.35f, true, true},
        {0.1f, 0.15f, true, false}, {0.5f, 0.6f, true, false}, {0.32f, 0.9f, true, false},
    };
    bool bConsumed = false;
    for (Case const& rxCase : axCases)
    {
        pxBest->SetParametricTimer(rxCase.fPrevious, false);
        pxBest->SetParametricTimer(rxCase.fCurrent, true);
        EXPECT_EQ(H().DoLinkCriteriaMatch(xAcross, bConsumed), rxCase.bAcross) << rxCase.fPrevious << " " << rxCase.fCurrent;
        EXPECT_EQ(H().DoLinkCriteriaMatch(xPlain, bConsumed), rxCase.bPlain) << rxCase.fPrevious << " " << rxCase.fCurrent;
    }
}

// A start message plans the path into the sequence's state; the layer
// enters it, plays its states by their links and leaves it when no link
// applies, tweening out of it.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, AStartedSequenceIsEnteredPlayedThroughAndLeft)
{
    Build();
    StartMessage xStart(Hash("SeqOne"), 5.0f, 1u, {4, 5, 6});
    ASSERT_TRUE(H().HandleMessage(&xStart.m_xMessage));
    EXPECT_TRUE(H().IsWaitingForSequence(Hash("SeqOne")));
    EXPECT_FLOAT_EQ(Body().GetSequenceStartTime(), 5.0f);
    EXPECT_EQ(Body().GetGeneratorA(), 0xFFFE0000u);
    EXPECT_EQ(Body().GetSequenceData(), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_NE(Body().GetFlags() & FullBody::FLAG_SEQUENCE_DATA, 0);
    EXPECT_STREQ(H().GetSequenceName(), "SeqOne");

    Frame(0.0f);   // the start ran this frame's update already
    Frame(0.01f);
    EXPECT_EQ(H().GetLayerData().GetCurrent(), 1);
    ASSERT_TRUE(H().IsSequenceStatePlaying());
    EXPECT_NE(H().GetFlags() & Handler::FLAG_PLAYING_SEQUENCE_STATE, 0u);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("SeqClipB"));

    // Clip B plays out; its link's 0.2 s window lets clip C in early.
    Frame(0.7f);
    EXPECT_EQ(H().GetSequenceState(), 0);
    Frame(0.15f);
    Frame(0.0f);
    EXPECT_EQ(H().GetSequenceState(), 1);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("SeqClipC"));
    for (int i = 0; i < 12 && (H().GetFlags() & Handler::FLAG_IN_SEQUENCE); ++i)
        Frame(0.1f);
    EXPECT_FALSE(H().GetFlags() & Handler::FLAG_IN_SEQUENCE);
    EXPECT_EQ(H().GetSequenceHash(), 0u);
    EXPECT_EQ(H().GetSequenceState(), 0xFFFF);
    EXPECT_FLOAT_EQ(Body().GetSequenceStartTime(), -1.0f);
    EXPECT_TRUE(Body().GetSequenceData().empty());
    EXPECT_STREQ(H().GetSequenceName(), "<none>");
    // The layer goes back to its lookup state.
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(H().GetLayerData().GetCurrent(), 0);
}

// The end of a played sequence holds the layer's properties while the
// sequence blends out; once the layer rests in its lookup state (its path
// has arrived: the next state is the current one) they are read again, or
// the layer would never leave that state for a changed property.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, TheBlendOutOfASequenceEndsItsPropertyLock)
{
    Build();
    StartMessage xStart(Hash("SeqTwo"), 5.0f, 1u);
    ASSERT_TRUE(H().HandleMessage(&xStart.m_xMessage));
    Frame(0.0f);
    Frame(0.01f);
    ASSERT_TRUE(H().IsSequenceStatePlaying());
    for (int i = 0; i < 15 && (H().GetFlags() & Handler::FLAG_IN_SEQUENCE); ++i)
        Frame(0.1f);
    ASSERT_FALSE(H().GetFlags() & Handler::FLAG_IN_SEQUENCE);
    EXPECT_NE(Body().GetFlags() & FullBody::FLAG_TWEENING_OUT, 0);
    for (int i = 0; i < 10 && (Body().GetFlags() & FullBody::FLAG_TWEENING_OUT); ++i)
        Frame(0.1f);
    EXPECT_EQ(Body().GetFlags() & FullBody::FLAG_TWEENING_OUT, 0);
    EXPECT_EQ(H().GetLayerData().GetCurrent(), 0);
    EXPECT_EQ(H().GetLayerData().GetNext(), 0);
}

// Restart action 0 ends the running sequence and starts it again at once;
// action 2 lets it run on with the restart request set, the new data
// stored and the manager told to restart. A start older than the running
// sequence is ignored.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, RestartActionsAndOlderStarts)
{
    Build(0, 0);
    auto* pxManager = new RecordingManager();
    H().SetSequenceManager(pxManager);
    EnterSeqOne();
    StartMessage xAgain(Hash("SeqOne"), 6.0f, 99u);
    ASSERT_TRUE(H().HandleMessage(&xAgain.m_xMessage));
    EXPECT_EQ(pxManager->m_iFinishes, 1);
    EXPECT_TRUE(H().IsWaitingForSequence(Hash("SeqOne")));
    EXPECT_FLOAT_EQ(Body().GetSequenceStartTime(), 6.0f);
    EXPECT_EQ(pxManager->m_iRestarts, 0);

    Build(0, 2);
    pxManager = new RecordingManager();
    H().SetSequenceManager(pxManager);
    EnterSeqOne();
    StartMessage xOnceMore(Hash("SeqOne"), 6.0f, 99u, {1, 2});
    uint16_t const uState = H().GetSequenceState();
    ASSERT_TRUE(H().HandleMessage(&xOnceMore.m_xMessage));
    EXPECT_TRUE(H().IsSequenceStatePlaying());
    EXPECT_EQ(H().GetSequenceState(), uState);
    EXPECT_NE(Body().GetFlags() & FullBody::FLAG_RESTART_REQUESTED, 0);
    EXPECT_EQ(Body().GetSequenceData(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(pxManager->m_iRestarts, 1);
    EXPECT_FLOAT_EQ(Body().GetSequenceStartTime(), 5.0f);

    StartMessage xOlder(Hash("SeqTwo"), 4.0f, 5u);
    ASSERT_TRUE(H().HandleMessage(&xOlder.m_xMessage));
    EXPECT_EQ(H().GetSequenceHash(), Hash("SeqOne"));
    EXPECT_EQ(H().GetSequenceState(), uState);
    EXPECT_FALSE(Body().GetPendingSequence().IsPending());
}

// With cancel action 1 a start for another sequence leaves the running one
// alone and waits; it starts when the first ends within 1.0 s of its
// arrival, and is dropped after that.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, AStartForAnotherSequenceWaitsAtMostOneSecond)
{
    for (float fLater : {0.5f, 1.5f})
    {
        Build(1);
        EnterSeqOne();
        StartMessage xOther(Hash("SeqTwo"), 5.5f, 3u);
        ASSERT_TRUE(H().HandleMessage(&xOther.m_xMessage));
        EXPECT_EQ(H().GetSequenceHash(), Hash("SeqOne"));
        ASSERT_TRUE(Body().GetPendingSequence().IsPending());
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f + fLater);
        H().AbortSequence();
        EXPECT_FALSE(Body().GetPendingSequence().IsPending());
        EXPECT_EQ(H().IsWaitingForSequence(Hash("SeqTwo")), fLater < 1.0f) << fLater;
        if (fLater < 1.0f)
        {
            EXPECT_FLOAT_EQ(Body().GetSequenceStartTime(), 5.5f);
        }
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    }
}

// Cancel action 2 sets the request for the exit conditions; the default
// ends the sequence; a cancel for another sequence changes nothing.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, CancelMessagesFollowTheCancelAction)
{
    auto const Cancel = [this](unsigned int uHash) {
        std::vector<uint8_t> aucBytes = Tolva_AnimLayer_Messages::WriteCancelSequence({uHash, 77});
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_AnimLayer_Messages::kusMsgCancelSequence;
        xMessage.pData = aucBytes.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucBytes.size());
        EXPECT_TRUE(H().HandleMessage(&xMessage));
    };
    Build(2);
    EnterSeqOne();
    Cancel(Hash("SeqTwo"));
    EXPECT_EQ(Body().GetFlags() & FullBody::FLAG_CANCEL_REQUESTED, 0);
    Cancel(Hash("SeqOne"));
    EXPECT_TRUE(H().IsSequenceStatePlaying());
    EXPECT_NE(Body().GetFlags() & FullBody::FLAG_CANCEL_REQUESTED, 0);

    Build(0);
    EnterSeqOne();
    Cancel(Hash("SeqOne"));
    EXPECT_FALSE(H().GetFlags() & Handler::FLAG_IN_SEQUENCE);
}

// Moves are the layers' to play except the template move; messages cut
// short change nothing; an inactive handler handles nothing.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, MessagesTheHandlerTakesAndRefuses)
{
    Build();
    auto const Move = [this](unsigned int uMoveID, unsigned int uBytes) {
        uint8_t auBytes[8] = {};
        std::memcpy(auBytes, &uMoveID, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_AnimLayer_Messages::kusMsgMove;
        xMessage.pData = auBytes;
        xMessage.uDataSize = uBytes;
        return H().HandleMessage(&xMessage);
    };
    EXPECT_TRUE(Move(0x1234u, 8));
    EXPECT_FALSE(Move(Tolva_Move_AnimTemplateAnim::GetID(), 8));
    EXPECT_FALSE(Move(0x1234u, 3));
    EXPECT_FALSE(H().HandleMessage(nullptr));

    StartMessage xStart(Hash("SeqOne"), 5.0f, 1u);
    xStart.m_xMessage.uDataSize = Tolva_AnimLayer_Messages::kuStartSequenceFixedBytes - 1;
    EXPECT_TRUE(H().HandleMessage(&xStart.m_xMessage));
    EXPECT_FALSE(H().GetFlags() & Handler::FLAG_IN_SEQUENCE);
    StartMessage xUnknown(Hash("NoSuchSequence"), 5.0f, 1u);
    EXPECT_TRUE(H().HandleMessage(&xUnknown.m_xMessage));
    EXPECT_FALSE(H().GetFlags() & Handler::FLAG_IN_SEQUENCE);

    H().SetActiveForActor(false, 0.0f);
    StartMessage xInactive(Hash("SeqOne"), 5.0f, 1u);
    EXPECT_FALSE(H().HandleMessage(&xInactive.m_xMessage));
    EXPECT_FALSE(Move(0x1234u, 8));
}

// The sync record tells another machine where this one is in the sequence;
// a client keeps the records it is sent and plays faster or slower by the
// difference to the record of its own state; the machine running the
// server ignores them.
TEST_F(Tolva_Animation_Layer_HandlerSequenceTest, SyncRecordsNameTheRunningStateAndClientsKeepInStep)
{
    Build();
    Tolva_Animation_Layer_SeqSyncData xSync;
    H().GetSequenceSyncData(xSync);
    EXPECT_EQ(xSync.m_uSequenceHash, 0u);
    EXPECT_EQ(xSync.m_uState, 0xFFFF);
    auto* const pxManager = new RecordingManager();
    H().SetSequenceManager(pxManager);
    EnterSeqOne();
    H().GetSequenceSyncData(xSync);
    EXPECT_EQ(xSync.m_uSequenceHash, Hash("SeqOne"));
    EXPECT_EQ(xSync.m_uState, H().GetSequenceState());
    EXPECT_FLOAT_EQ(xSync.m_fStart, 10.0f);
    EXPECT_FLOAT_EQ(xSync.m_fEnd, 10.0f + pxManager->GetRemainingGameTimeIncludingLoops());

    Tolva_Network::SetProjectServerMessageHandler(&Tolva_TestNetwork::RecordServerHandler);
    H().ProcessSequenceSyncData(xSync);
    EXPECT_EQ(Body().GetSyncHistory()[FullBody::kuSyncRecords - 1].m_uSequenceHash, 0u);
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    H().ProcessSequenceSyncData(xSync);
    EXPECT_EQ(Body().GetSyncHistory()[FullBody::kuSyncRecords - 1].m_uSequenceHash, Hash("SeqOne"));
    EXPECT_FLOAT_EQ(pxManager->GetPlaybackRateFactor(), 1.0f);
    // The server ends this state 0.2 s sooner: this machine catches up.
    xSync.m_fEnd -= 0.2f;
    H().ProcessSequenceSyncData(xSync);
    EXPECT_FLOAT_EQ(pxManager->GetPlaybackRateFactor(), 0.7f);
    // A newer state of the sequence after a gap out of it: the old record
    // says nothing about where the server is now.
    H().ProcessSequenceSyncData(Tolva_Animation_Layer_SeqSyncData{});
    xSync.m_uState = 1;
    H().ProcessSequenceSyncData(xSync);
    EXPECT_FLOAT_EQ(pxManager->GetPlaybackRateFactor(), 1.0f);
}
}   // namespace tolva_animation_layer_handlersequence_test
