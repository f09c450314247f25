#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerOwner.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace tolva_animation_layer_handlerupdate_test
{
using Handler = Tolva_Animation_Layer_Handler;
using System = Tolva_Animation_Layer_System;
using State = Tolva_Animation_Layer_State;
using Link = Tolva_Animation_Layer_Link;
using Controller = Tolva_AnimationController_Animation;
using namespace Tolva_TestLayerGraphs;

constexpr unsigned int kuGuid = 501;
constexpr unsigned int kuBodyKey = 0x100;
constexpr unsigned int kuArmsKey = 0x200;
constexpr unsigned int kuTimeProperty = 0x300;
constexpr unsigned int kuMoveID = 4242;

using Tolva_TestLayerOwner::PropertyOwner;

// Keeps the move starts the owner's movement system hears.
class MoveRecorder final : public Tolva_Movement_System
{
public:
    explicit MoveRecorder(Tolva_ClientEntity_PhysicalObject* pxOwner) : Tolva_Movement_System(pxOwner) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        Tolva_Msg_Move xMove;
        EXPECT_TRUE(Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xMove));
        float fTween = 0.0f;
        std::memcpy(&fTween, static_cast<uint8_t const*>(pxMessage->pData) + 8, 4);
        m_axMoves.push_back({pxMessage->uEntityGuid, xMove.m_uMoveID, fTween});
        return true;
    }
    struct Move
    {
        unsigned int m_uOwnerGuid;
        unsigned int m_uMoveID;
        float m_fTweenTime;
    };
    std::vector<Move> m_axMoves;
};

// "Body": one key (0..4) whose value v picks cell v. States: 0 clip A, 1
// clip B, 2 a move, 3 and 4 unset, 5 clip C, 6 clip A again. Links 0<->1,
// 0<->2, 0->3->4->5->0, 0<->6. With synced arms, a secondary graph "Arms"
// (one key, state 0 clip D) is synced to it.
class Tolva_Animation_Layer_HandlerUpdateTest : public ::testing::Test
{
protected:
    // A handler made anew over the fixture's skin and owner, as a load makes
    // one before it takes a record back; shut down as it goes.
    struct FreshHandler
    {
        explicit FreshHandler(Tolva_Animation_Layer_HandlerUpdateTest& rxTest) : xAnimation(&rxTest.m_xSkin)
        {
            xHandler.GetFullBodyData().SetOwner(&rxTest.m_xOwner);
            xHandler.SetAnimation(&xAnimation, 0);
            xHandler.Initialise();
        }
        ~FreshHandler() { xHandler.Shutdown(); }
        Tolva_Animation xAnimation;
        Handler xHandler;
    };
    // The body graph built and played: state 0, then 0.6 s of state 1.
    void PlayIntoStateOne()
    {
        Build(BodyGraph());
        Frame(0);
        for (unsigned int u = 0; u < 6; ++u)
            Frame(1, 0.1f);
    }

    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        for (char const* pcName : {"LayerClipA", "LayerClipB", "LayerClipC", "LayerClipD"})
            Clip(pcName, 1.0f);
        Clip("LayerClipE", 2.0f);
        Clip("LayerClipLong", 2.5f);
        Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler, &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
        m_pxMoves = new MoveRecorder(&m_xOwner);
        m_xOwner.SetMovementSystem(m_pxMoves);
    }
    void TearDown() override
    {
        m_pxHandler.reset();
        m_pxAnimation.reset();
        m_xOwner.SetMovementSystem(nullptr);
        System::Shutdown();
        Tolva_Network::Shutdown();
        Tolva_Network::Test_Reset();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    static void Clip(char const* pcName, float fDuration) { Tolva_TestLayerOwner::MakeClip(pcName, fDuration); }
    static unsigned int Hash(char const* pcName) { return Tolva_GetHashID(pcName); }
    static void Name(Tolva_Animation_Layer_Graph& rxGraph, char const* pcName)
    {
        rxGraph.m_xName = pcName;
        rxGraph.m_uNameHash = Hash(pcName);
    }

    Tolva_Animation_Layer_Graph BodyGraph()
    {
        Tolva_Animation_Layer_Graph xBody;
        Name(xBody, "Body");
        unsigned int const auClips[] = {Hash("LayerClipA"), Hash("LayerClipB"), kuMoveID, 0, 0, Hash("LayerClipC"), Hash("LayerClipA")};
        for (unsigned int u = 0; u < 7; ++u)
        {
            State xState;
            xState.m_uKind = u == 2 ? State::KIND_MOVE : State::KIND_ANIMATION;
            xState.m_uContentHash = auClips[u];
            xBody.m_xStates.PushBack(xState);
        }
        SetLinks(xBody, {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 6}, {6, 0}});
        for (Link& rxLink : xBody.m_xLinks)
            rxLink.m_fBlendTime = 0.25f;
        xBody.m_xLookupTable.m_xKeys.PushBack({kuBodyKey, 0, 4});
        xBody.m_xLookupTable.m_xIndices.PushBack({kuBodyKey, 0, 0});
        xBody.m_xLookupTable.m_xStorage.CreateTable(5, false);
        uint16_t const auCells[] = {0, 1, 2, 5, 6};
        for (unsigned int u = 0; u < 5; ++u)
            xBody.m_xLookupTable.m_xStorage.SetTableState(u, auCells[u]);
        return xBody;
    }
    // Builds the registry and a primary handler on it, owned by m_xOwner.
    void Build(Tolva_Animation_Layer_Graph xBody, bool bSyncedArms = false, bool bOwnArms = false)
    {
        bool const bArms = bSyncedArms || bOwnArms;
        ASSERT_TRUE(System::InitialiseArrays(1, bArms ? 2 : 1, 0));
        if (bArms)
        {
            xBody.m_xSecondaries.PushBack({1, bSyncedArms ? Tolva_Animation_Layer_Secondary::FLAG_SYNCED : 0u});
            xBody.m_xLookupTable.m_xIndices.PushBack({kuArmsKey, 1, 0});
        }
        System::s_xLayerList.PushBack(std::move(xBody));
        if (bArms)
        {
            Tolva_Animation_Layer_Graph xArms;
            Name(xArms, "Arms");
            AddStates(xArms, 1);
            xArms.m_xStates[0].m_uContentHash = Hash("LayerClipD");
            xArms.m_xLookupTable.m_xKeys.PushBack({kuArmsKey, 0, 0});
            xArms.m_xLookupTable.m_xStorage.CreateTable(1, false);
            xArms.m_xLookupTable.m_xStorage.SetTableState(0, 0);
            System::s_xLayerList.PushBack(std::move(xArms));
        }
        System::PostLoadInitialise();
        m_pxHandler.reset();
        m_pxAnimation = std::make_unique<Tolva_Animation>(&m_xSkin);
        m_pxHandler = std::make_unique<Handler>();
        m_pxHandler->GetFullBodyData().SetOwner(&m_xOwner);
        m_pxHandler->SetAnimation(m_pxAnimation.get(), 0);
        m_pxHandler->Initialise();
    }
    void Frame(unsigned int uBodyValue, float fTime = 0.0f)
    {
        m_xOwner.m_xValues[kuBodyKey] = uBodyValue;
        m_pxHandler->Update();
        m_pxAnimation->UpdateTimers(fTime, true);
    }
    // The animation controllers of a group, first child first.
    static std::vector<Controller*> Clips(Tolva_AnimationController_Group const* pxGroup)
    {
        std::vector<Controller*> apxClips;
        for (Tolva_AnimationController* pxChild = pxGroup ? pxGroup->GetFirstChild() : nullptr; pxChild; pxChild = pxChild->GetNextController())
            if (pxChild->IsAnimController())
                apxClips.push_back(static_cast<Controller*>(pxChild));
        return apxClips;
    }
    Handler& H() { return *m_pxHandler; }
    uint16_t Current() { return H().GetLayerData().GetCurrent(); }

    Tolva_TestSkin m_xSkin{3};
    PropertyOwner m_xOwner{kuGuid};
    MoveRecorder* m_pxMoves = nullptr;   // the owner's
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
    std::unique_ptr<Handler> m_pxHandler;
};

// The first update plays the lookup table's state without a link; a new
// property value plans a path and the change blends the next state in
// through its link while the old one blends out.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, TheFirstUpdatePlaysTheLookupStateAndChangesBlendAlongTheLink)
{
    Build(BodyGraph());
    Frame(0);
    EXPECT_EQ(Current(), 0);
    std::vector<Controller*> apxClips = Clips(H().FindLayerGroup());
    ASSERT_EQ(apxClips.size(), 1u);
    EXPECT_EQ(apxClips[0]->GetClipHash(), Hash("LayerClipA"));
    EXPECT_EQ(apxClips[0]->GetOrderKey(), Handler::s_uAnimPriority);
    EXPECT_EQ(apxClips[0]->GetPreviousBlend(), nullptr);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipA"));
    EXPECT_EQ(H().GetPlaybackRecord().m_uBestControllerID, apxClips[0]->GetID());

    Frame(1, 0.05f);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(H().GetLayerData().m_auStates[0], 0);   // blending out
    EXPECT_EQ(H().GetLayerData().GetDesired(), 1);
    apxClips = Clips(H().FindLayerGroup());
    ASSERT_EQ(apxClips.size(), 2u);
    Controller const* const pxNew = apxClips[0]->GetClipHash() == Hash("LayerClipB") ? apxClips[0] : apxClips[1];
    EXPECT_EQ(pxNew->GetClipHash(), Hash("LayerClipB"));
    ASSERT_NE(pxNew->GetPreviousBlend(), nullptr);
    ASSERT_TRUE(pxNew->GetPreviousBlend()->IsTween());
    EXPECT_FLOAT_EQ(static_cast<Tolva_AnimationBlend_Tween const*>(pxNew->GetPreviousBlend())->GetTweenInDuration(), 0.25f);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipB"));
}

// A rebuilt handler given the record of a settled one plays the recorded
// state at once (not the lookup's entry), its clip at the recorded time, and
// its next update keeps it; records of another graph or with states outside
// the graph leave a fresh handler to start from its entry.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, ARebuiltHandlerTakesUpTheRecordedStateAndClipTime)
{
    PlayIntoStateOne();
    ASSERT_EQ(Current(), 1);
    ASSERT_EQ(H().GetLayerData().m_auStates[0], 0xFFFF);
    Tolva_Animation_Layer_StateRecord xRecord;
    xRecord.SetData(H());
    ASSERT_EQ(xRecord.m_axLayers.size(), 1u);
    ASSERT_TRUE(xRecord.m_axLayers[0].bTimed);
    float const fTimer = xRecord.m_axLayers[0].fTimer;
    EXPECT_GT(fTimer, 0.2f);

    struct Case
    {
        char const* pcWhat;
        unsigned int uGraphIndex;
        uint16_t uCurrent;
        bool bRestored;
    };
    for (Case const& rxCase : {Case{"as recorded", 0u, 1, true}, Case{"another graph", 3u, 1, false}, Case{"a state past the graph", 0u, 40, false}})
    {
        SCOPED_TRACE(rxCase.pcWhat);
        Tolva_Animation_Layer_StateRecord xCase = xRecord;
        xCase.m_axLayers[0].uGraphIndex = rxCase.uGraphIndex;
        xCase.m_axLayers[0].auStates[1] = rxCase.uCurrent;
        FreshHandler xFresh(*this);
        Handler& xHandler = xFresh.xHandler;
        EXPECT_EQ(xCase.Restore(xHandler), rxCase.bRestored ? 1u : 0u);
        std::vector<Controller*> apxClips = Clips(xHandler.FindLayerGroup());
        if (!rxCase.bRestored)
        {
            EXPECT_EQ(xHandler.GetLayerData().GetCurrent(), 0xFFFF);
            EXPECT_TRUE(apxClips.empty());
            continue;
        }
        EXPECT_EQ(xHandler.GetLayerData().GetCurrent(), 1);
        ASSERT_EQ(apxClips.size(), 1u);
        EXPECT_EQ(apxClips[0]->GetClipHash(), Hash("LayerClipB"));
        EXPECT_EQ(apxClips[0]->GetPreviousBlend(), nullptr);
        EXPECT_FLOAT_EQ(apxClips[0]->GetParametricTimer(), fTimer);
        m_xOwner.m_xValues[kuBodyKey] = 1;
        xHandler.Update();
        EXPECT_EQ(xHandler.GetLayerData().GetCurrent(), 1);
        EXPECT_EQ(Clips(xHandler.FindLayerGroup()).size(), 1u);
    }
}

// A handler recorded blending from one state's clip to the next comes back
// blending: the clip blending out at its recorded time, the current one over
// it along the link with its tween as far on, and both go on as the
// recorded handler's do. When the state blending out now plays another clip
// than the recorded one, the current state plays at once.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, ARebuiltHandlerBlendsOnFromTheRecordedBlendOut)
{
    Build(BodyGraph());
    Frame(0);
    for (unsigned int u = 0; u < 3; ++u)
        Frame(0, 0.1f);
    Frame(1, 0.05f);
    ASSERT_EQ(H().GetLayerData().m_auStates[0], 0);
    Tolva_Animation_Layer_StateRecord xRecord;
    xRecord.SetData(H());
    ASSERT_EQ(xRecord.m_axLayers.size(), 1u);
    Tolva_Animation_Layer_StateRecord::Layer const& rxLayer = xRecord.m_axLayers[0];
    ASSERT_TRUE(rxLayer.bBlendOut);
    EXPECT_EQ(rxLayer.uBlendOutClipHash, Hash("LayerClipA"));
    EXPECT_GT(rxLayer.fBlendOutTimer, 0.1f);
    EXPECT_FLOAT_EQ(rxLayer.fTweenElapsed, 0.05f);
    std::vector<Controller*> const apxRecorded = Clips(H().FindLayerGroup());
    ASSERT_EQ(apxRecorded.size(), 2u);

    for (bool bSameClip : {true, false})
    {
        SCOPED_TRACE(bSameClip ? "the recorded clip blending out" : "another clip blending out");
        Tolva_Animation_Layer_StateRecord xCase = xRecord;
        if (!bSameClip)
            xCase.m_axLayers[0].uBlendOutClipHash = Hash("LayerClipB");
        FreshHandler xFresh(*this);
        Handler& xHandler = xFresh.xHandler;
        EXPECT_EQ(xCase.Restore(xHandler), 1u);
        std::vector<Controller*> apxClips = Clips(xHandler.FindLayerGroup());
        ASSERT_FALSE(apxClips.empty());
        EXPECT_EQ(apxClips.back()->GetClipHash(), Hash("LayerClipB"));
        EXPECT_FLOAT_EQ(apxClips.back()->GetParametricTimer(), rxLayer.fTimer);
        if (!bSameClip)
        {
            EXPECT_EQ(xHandler.GetLayerData().m_auStates[0], 0xFFFF);
            continue;
        }
        EXPECT_EQ(xHandler.GetLayerData().m_auStates[0], 0);
        EXPECT_EQ(xHandler.GetLayerData().GetCurrent(), 1);
        ASSERT_EQ(apxClips.size(), 2u);
        EXPECT_EQ(apxClips[0]->GetClipHash(), Hash("LayerClipA"));
        EXPECT_FLOAT_EQ(apxClips[0]->GetParametricTimer(), rxLayer.fBlendOutTimer);
        ASSERT_NE(apxClips[1]->GetPreviousBlend(), nullptr);
        ASSERT_TRUE(apxClips[1]->GetPreviousBlend()->IsTween());
        auto const* const pxTween = static_cast<Tolva_AnimationBlend_Tween const*>(apxClips[1]->GetPreviousBlend());
        auto const* const pxRecordedTween = static_cast<Tolva_AnimationBlend_Tween const*>(apxRecorded[1]->GetPreviousBlend());
        EXPECT_FLOAT_EQ(pxTween->GetElapsed(), pxRecordedTween->GetElapsed());
        EXPECT_FLOAT_EQ(pxTween->GetWeight(), pxRecordedTween->GetWeight());
        // Both go on alike.
        Frame(1, 0.1f);
        xHandler.Update();
        xFresh.xAnimation.UpdateTimers(0.1f, true);
        std::vector<Controller*> const apxOn = Clips(H().FindLayerGroup());
        apxClips = Clips(xHandler.FindLayerGroup());
        ASSERT_EQ(apxClips.size(), apxOn.size());
        for (size_t u = 0; u < apxOn.size(); ++u)
        {
            EXPECT_EQ(apxClips[u]->GetClipHash(), apxOn[u]->GetClipHash());
            EXPECT_FLOAT_EQ(apxClips[u]->GetParametricTimer(), apxOn[u]->GetParametricTimer());
        }
    }
}

// A layer in a sequence keeps its states, but its clip takes the recorded
// time when it is the recorded clip (a sequence's own record holds the time
// only roughly); another clip, or a record without the clip's hash (an
// older record), leaves the clip's time alone.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, ALayerInASequenceTakesTheRecordedTimeOfItsClip)
{
    PlayIntoStateOne();
    Tolva_Animation_Layer_StateRecord xRecord;
    xRecord.SetData(H());
    ASSERT_EQ(xRecord.m_axLayers.size(), 1u);
    ASSERT_TRUE(xRecord.m_axLayers[0].bTimed);
    EXPECT_EQ(xRecord.m_axLayers[0].uClipHash, Hash("LayerClipB"));
    float const fTimer = xRecord.m_axLayers[0].fTimer;
    constexpr float kfRough = 0.125f;

    struct Case
    {
        char const* pcWhat;
        unsigned int uClipHash;
        bool bTaken;
    };
    for (Case const& rxCase : {Case{"the recorded clip", Hash("LayerClipB"), true}, Case{"another clip", Hash("LayerClipA"), false},
                               Case{"no clip hash", 0u, false}})
    {
        SCOPED_TRACE(rxCase.pcWhat);
        FreshHandler xFresh(*this);
        Handler& xHandler = xFresh.xHandler;
        // Played as its sequence's record put it: the clip at a rough time.
        ASSERT_EQ(xRecord.Restore(xHandler), 1u);
        std::vector<Controller*> apxClips = Clips(xHandler.FindLayerGroup());
        ASSERT_EQ(apxClips.size(), 1u);
        apxClips[0]->SetParametricTimer(kfRough, false);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, 1);
        xHandler.GetLayerData().m_auStates[1] = 2;
        Tolva_Animation_Layer_StateRecord xCase = xRecord;
        xCase.m_axLayers[0].uClipHash = rxCase.uClipHash;
        EXPECT_EQ(xCase.Restore(xHandler), rxCase.bTaken ? 1u : 0u);
        EXPECT_FLOAT_EQ(apxClips[0]->GetParametricTimer(), rxCase.bTaken ? fTimer : kfRough);
        EXPECT_EQ(xHandler.GetLayerData().m_auStates[1], 2u);
    }
}

// A rebuilt clip that is the recorded one plays with the recorded play
// flags (a clip its state kept from a sequence plays once where the state's
// own loops); a record without them, or of another clip, leaves the state's.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, ARebuiltClipPlaysWithTheRecordedPlayFlags)
{
    PlayIntoStateOne();
    Tolva_Animation_Layer_StateRecord xRecord;
    xRecord.SetData(H());
    ASSERT_EQ(xRecord.m_axLayers.size(), 1u);
    ASSERT_TRUE(xRecord.m_axLayers[0].bPlayFlags);
    unsigned int const uStateFlags = xRecord.m_axLayers[0].uPlayFlags;
    unsigned int const uOnce = uStateFlags ^ Controller::kuFlagLoop;
    struct Case
    {
        char const* pcWhat;
        bool bPlayFlags;
        unsigned int uClipHash;
        unsigned int uExpected;
    };
    for (Case const& rxCase : {Case{"recorded, the same clip", true, Hash("LayerClipB"), uOnce}, Case{"not recorded", false, Hash("LayerClipB"), uStateFlags},
                               Case{"another clip", true, Hash("LayerClipA"), uStateFlags}})
    {
        SCOPED_TRACE(rxCase.pcWhat);
        Tolva_Animation_Layer_StateRecord xCase = xRecord;
        xCase.m_axLayers[0].bPlayFlags = rxCase.bPlayFlags;
        xCase.m_axLayers[0].uPlayFlags = uOnce;
        xCase.m_axLayers[0].uClipHash = rxCase.uClipHash;
        FreshHandler xFresh(*this);
        Handler& xHandler = xFresh.xHandler;
        ASSERT_EQ(xCase.Restore(xHandler), 1u);
        std::vector<Controller*> apxClips = Clips(xHandler.FindLayerGroup());
        ASSERT_EQ(apxClips.size(), 1u);
        EXPECT_EQ(apxClips[0]->GetControllerFlags() & Tolva_Animation_Layer_StateRecord::kuPlayFlags, rxCase.uExpected);
    }
}

// Unset states on the way are passed over in one change; a state playing
// what the record holds only ends the blend-out; a full group waits.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, UnsetStatesAreSkippedSameContentMakesNothingAndAFullGroupWaits)
{
    Build(BodyGraph());
    Frame(0);
    Frame(3);
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(H().GetLayerData().GetNext(), 5);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipC"));

    Build(BodyGraph());
    Frame(0);
    size_t const uBefore = Clips(H().FindLayerGroup()).size();
    Frame(4);
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(Clips(H().FindLayerGroup()).size(), uBefore);
    EXPECT_EQ(H().GetLayerData().m_auStates[0], 0xFFFF);

    Build(BodyGraph());
    Frame(0);
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    for (int i = 0; i < 3; ++i)
        rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, 5, Handler::s_uAnimPriority, false,
                                           new Tolva_AnimationBlend(1.0f), H().FindLayerGroup(), m_pxAnimation.get());
    ASSERT_EQ(H().CountLayerControllers(), 4u);
    Frame(1);
    EXPECT_EQ(Current(), 0);   // waits for the group to empty
}

// A state that must finish is left through a link with the early-exit bit
// once no more than the link's blend time of its clip remains.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, AMustFinishStateLeavesByAnEarlyExitLinkOnlyInItsLastBlendTime)
{
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uAnimationFlags = State::kuMustFinish;
    xBody.m_xLinks[xBody.m_xStates[0].m_uFirstLink].m_fBlendTime = 0.3f;   // 0 -> 1
    Build(std::move(xBody));
    Frame(0, 0.0f);
    EXPECT_NE(H().GetFlags() & Handler::FLAG_MUST_FINISH, 0u);
    m_pxAnimation->UpdateTimers(0.5f, true);
    Frame(1, 0.1f);
    EXPECT_EQ(Current(), 0);   // 0.5 s left
    Frame(1, 0.15f);
    EXPECT_EQ(Current(), 0);   // 0.4 s left
    m_pxAnimation->UpdateTimers(0.15f, true);
    Frame(1);
    EXPECT_EQ(Current(), 1);   // 0.25 s left
}

// A move state starts the move for the owner and plays nothing itself.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, AMoveStateStartsTheOwnersMove)
{
    Build(BodyGraph());
    Frame(0);
    Frame(2);
    EXPECT_EQ(Current(), 2);
    ASSERT_EQ(m_pxMoves->m_axMoves.size(), 1u);
    EXPECT_EQ(m_pxMoves->m_axMoves[0].m_uOwnerGuid, kuGuid);
    EXPECT_EQ(m_pxMoves->m_axMoves[0].m_uMoveID, kuMoveID);
    EXPECT_FLOAT_EQ(m_pxMoves->m_axMoves[0].m_fTweenTime, 0.25f);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, 0u);
    EXPECT_EQ(H().GetPlaybackRecord().m_uBestControllerID, 0u);
}

// With synced layers the full-body clip plays in its own sub-group, and the
// synced layer's clip joins it there.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, SyncedLayersPlayInsideTheFullBodySubGroup)
{
    Build(BodyGraph(), true);
    m_xOwner.m_xValues[kuArmsKey] = 0;
    Frame(0);
    Tolva_AnimationController_Group const* const pxSynced = m_pxAnimation->GetControllerData().FindControllerGroup(Handler::kuSyncedGroupID);
    ASSERT_NE(pxSynced, nullptr);
    EXPECT_EQ(pxSynced->GetParentID(), H().GetLayerGroupID());
    std::vector<Controller*> const apxClips = Clips(pxSynced);
    ASSERT_EQ(apxClips.size(), 2u);
    std::vector<unsigned int> auHashes = {apxClips[0]->GetClipHash(), apxClips[1]->GetClipHash()};
    std::sort(auHashes.begin(), auHashes.end());
    std::vector<unsigned int> auExpected = {Hash("LayerClipA"), Hash("LayerClipD")};
    std::sort(auExpected.begin(), auExpected.end());
    EXPECT_EQ(auHashes, auExpected);
    Handler const* const pxArms = H().GetNextSyncedHandler();
    ASSERT_NE(pxArms, nullptr);
    EXPECT_EQ(pxArms->GetLayerGroupID(), Handler::kuSyncedGroupID);
    EXPECT_EQ(pxArms->GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipD"));
}

// A parametric-time state holds its clip at the property's value and
// follows it every frame.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, AParametricTimeStateFollowsItsProperty)
{
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uParametricTimeProperty = kuTimeProperty;
    Build(std::move(xBody));
    m_xOwner.m_xFloats[kuTimeProperty] = 0.4f;
    Frame(0);
    Controller const* const pxClip = H().GetBestAnimController();
    ASSERT_NE(pxClip, nullptr);
    EXPECT_FLOAT_EQ(pxClip->GetParametricTimer(), 0.4f);
    EXPECT_FLOAT_EQ(pxClip->GetParametricStartTime(), 0.4f);
    EXPECT_FLOAT_EQ(pxClip->GetParametricEndTime(), 0.4f);
    m_xOwner.m_xFloats[kuTimeProperty] = 0.7f;
    Frame(0);
    EXPECT_FLOAT_EQ(H().GetBestAnimController()->GetParametricTimer(), 0.7f);
    float fRemaining = 5.0f;
    EXPECT_TRUE(H().HasAnimFinishedPlaying(fRemaining));
    EXPECT_EQ(fRemaining, 0.0f);
}

// The owner's properties as the layer system reads them.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, PropertyValuesComeFromTheOwner)
{
    Build(BodyGraph());
    m_xOwner.m_xValues[77] = 3;
    m_xOwner.m_xFloats[78] = 0.5f;
    int iValue = -1;
    EXPECT_TRUE(System::GetPropertyValue(&H(), 77, iValue));
    EXPECT_EQ(iValue, 3);
    EXPECT_FALSE(System::GetPropertyValue(&H(), 79, iValue));
    EXPECT_EQ(iValue, 0);
    float fValue = 0.0f;
    EXPECT_TRUE(System::GetPropertyValue(&H(), 78, fValue));
    EXPECT_EQ(fValue, 0.5f);
    EXPECT_FALSE(System::GetPropertyValue(nullptr, 77, iValue));
    Handler xOrphan;
    EXPECT_FALSE(System::GetPropertyValue(&xOrphan, 77, iValue));
}

// The layer system's frame update runs the handlers it was given.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, TheLayerSystemsUpdateRunsTheHandlers)
{
    Tolva_Task_System::InitialiseForHardwareThreads(3);
    Build(BodyGraph());
    m_xOwner.m_xValues[kuBodyKey] = 1;
    System::AddToUpdateList(&H());
    System::Update();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipB"));
    m_pxHandler.reset();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

// A blend pair weighs its second clip by the owner's property; the heavier
// clip is the best controller (0.5 goes to the second) and both clips run
// at their durations mixed by the weight.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, BlendPairsFollowTheirWeightProperty)
{
    constexpr unsigned int kuWeight = 0x400;
    auto* const pxPair = static_cast<Tolva_CompoundAnimation_BlendPair*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendPair::kuClassHash, Hash("LayerPair")));
    ASSERT_NE(pxPair, nullptr);
    pxPair->Set(Hash("LayerClipA"), Hash("LayerClipE"), kuWeight);
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uKind = State::KIND_COMPOUND;
    xBody.m_xStates[0].m_uContentHash = Hash("LayerPair");
    Build(std::move(xBody));
    struct Case
    {
        float m_fWeight;
        unsigned int m_uBest;   // 0 first, 1 second
        float m_fDuration;
    } const axCases[] = {{0.25f, 0, 1.25f}, {0.49f, 0, 1.49f}, {0.5f, 1, 1.5f}, {1.0f, 1, 2.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_xFloats[kuWeight] = rxCase.m_fWeight;
        Frame(0);
        Tolva_Animation_Layer_PlaybackRecord const& rxRecord = H().GetPlaybackRecord();
        EXPECT_NE(H().GetFlags() & Handler::FLAG_BLEND_COMPOUND, 0u);
        EXPECT_EQ(rxRecord.m_uPlayedCompoundHash, Hash("LayerPair"));
        EXPECT_EQ(rxRecord.m_uBestControllerID, rxRecord.m_xBlend.m_auControllerIDs[rxCase.m_uBest]) << rxCase.m_fWeight;
        Controller const* const pxFirst = m_pxAnimation->GetControllerData().FindControllerAnimation(rxRecord.m_xBlend.m_auControllerIDs[0]);
        Controller const* const pxSecond = m_pxAnimation->GetControllerData().FindControllerAnimation(rxRecord.m_xBlend.m_auControllerIDs[1]);
        ASSERT_TRUE(pxFirst && pxSecond);
        EXPECT_FLOAT_EQ(pxSecond->GetPreviousBlend()->GetWeight(), rxCase.m_fWeight);
        EXPECT_FLOAT_EQ(pxFirst->GetDuration(), rxCase.m_fDuration) << rxCase.m_fWeight;
        EXPECT_FLOAT_EQ(pxSecond->GetDuration(), rxCase.m_fDuration) << rxCase.m_fWeight;
    }
}

// A compound missing from the library plays nothing and leaves the record
// empty, so that the next change starts over.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, AMissingCompoundPlaysNothing)
{
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uKind = State::KIND_COMPOUND;
    xBody.m_xStates[0].m_uContentHash = Hash("NoSuchCompound");
    Build(std::move(xBody));
    Frame(0);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedCompoundHash, 0u);
    EXPECT_EQ(H().FindLayerGroup()->GetNumChildren(), 0u);
}

// A phase-locked secondary clip moves toward the full body's phase by at
// most one frame's step; clips more than twice as long are left alone.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, PhaseLockPullsByStepsAndIgnoresFarRatios)
{
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    Build(std::move(xBody), false, true);
    m_xOwner.m_xValues[kuArmsKey] = 0;
    Frame(0);
    Handler* const pxArms = H().GetNextHandler();
    ASSERT_NE(pxArms, nullptr);
    Controller* const pxBody = H().GetBestAnimController();
    Controller* const pxOwn = pxArms->GetBestAnimController();
    ASSERT_TRUE(pxBody && pxOwn);
    struct Case
    {
        float m_fOwnDuration, m_fBody, m_fOwn, m_fStep, m_fExpected;
    } const axCases[] = {
        {1.0f, 0.5f, 0.4f, 0.05f, 0.45f},     // the correction is capped at one step
        {1.0f, 0.5f, 0.48f, 0.05f, 0.5f},     // the whole error
        {1.0f, 0.5f, 0.4995f, 0.05f, 0.4995f}, // inside the dead zone
        {2.5f, 0.5f, 0.1f, 0.05f, 0.1f},      // ratio 0.4: no lock
    };
    for (Case const& rxCase : axCases)
    {
        pxOwn->SetDuration(rxCase.m_fOwnDuration);
        pxBody->SetParametricTimer(rxCase.m_fBody, false);
        pxOwn->SetParametricTimer(rxCase.m_fOwn, false);
        pxArms->SyncParametricTimeWithFullBody(rxCase.m_fStep);
        EXPECT_NEAR(pxOwn->GetParametricTimer(), rxCase.m_fExpected, 1e-5f) << rxCase.m_fOwn;
    }
}

// Overrides play in their own group over the state's content; clip 0 fades
// the override out with a null. Secondary animations lie on top.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, OverrideAndSecondaryAnimationsHaveGroupsAndPrioritiesOfTheirOwn)
{
    Build(BodyGraph());
    Frame(0);
    unsigned int const uID = H().PlayOverrideAnimation(Hash("LayerClipB"), 0.2f, 0.3f, true, false, false);
    ASSERT_NE(uID, 0u);
    unsigned int uGroupID = 0;
    Tolva_AnimationController_Group* const pxOverride = H().GetOverrideGroup(false, uGroupID);
    ASSERT_NE(pxOverride, nullptr);
    EXPECT_EQ(uGroupID, Tolva_ConcatenateHashID(H().GetLayerGroupID(), "_OR"));
    EXPECT_EQ(pxOverride->GetOrderKey(), Handler::s_uOverrideAnimPriority);
    EXPECT_EQ(pxOverride->GetParentID(), H().GetLayerGroupID());
    ASSERT_EQ(pxOverride->GetNumChildren(), 2u);
    EXPECT_TRUE(pxOverride->GetFirstChild()->IsNullController());
    EXPECT_EQ(H().GetPlaybackRecord().m_uBestControllerID, uID);
    EXPECT_NE(H().PlayOverrideAnimation(0, 0.2f, 0.3f, true, false, false), 0u);
    EXPECT_EQ(pxOverride->GetNumChildren(), 3u);
    EXPECT_TRUE(pxOverride->GetLastChild()->IsNullController());
    unsigned int uDeltaID = 0;
    EXPECT_EQ(H().GetOverrideGroup(true, uDeltaID), nullptr);
    EXPECT_EQ(uDeltaID, Tolva_ConcatenateHashID(H().GetLayerGroupID(), "_ORD"));

    EXPECT_FALSE(H().AreSecondaryAnimationsPlaying());
    ASSERT_TRUE(H().PlaySecondaryAnimation(Hash("LayerClipC"), 0.1f, 0.1f, false, true, false));
    EXPECT_TRUE(H().AreSecondaryAnimationsPlaying());
    Controller const* const pxSecondary = H().GetBestAnimController();
    ASSERT_NE(pxSecondary, nullptr);
    EXPECT_EQ(pxSecondary->GetOrderKey(), Handler::s_uSecondaryAnimPriority);
    EXPECT_NE(pxSecondary->GetFlags() & Controller::kuFlagExtractMovementOffset, 0u);
    H().StopSecondaryAnimations();
    EXPECT_EQ(H().GetPlaybackRecord().m_uBestControllerID, 0u);
    EXPECT_EQ(pxSecondary->GetPendingState(), Controller::STATE_FINISHED);
    EXPECT_FALSE(H().PlaySecondaryAnimation(Hash("NoSuchClip"), 0.1f, 0.1f, false, false, false));
}

// Switching an actor's layers off forgets what they played; switching them
// on starts over from the lookup table and tweens out, over the given time,
// what was mixed in after the layer group meanwhile.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, AnActorsLayersSwitchOffAndStartOverWhenSwitchedOn)
{
    Build(BodyGraph());
    Frame(1);
    ASSERT_EQ(Current(), 1);
    H().SetActiveForActor(false, 0.3f);
    EXPECT_FALSE(H().IsActive());
    EXPECT_EQ(Current(), 0xFFFF);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, 0u);
    Frame(0);
    EXPECT_EQ(Current(), 0xFFFF);   // an inactive primary does nothing

    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    auto* const pxCover = new Tolva_AnimationBlend_Tween(0u, 0.1f, 0.0f, 1.0f, 0.0f);
    ASSERT_NE(rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, 5, 0x100, false, pxCover, rxControllers.GetRootGroup(),
                                                 m_pxAnimation.get()),
              nullptr);
    ASSERT_EQ(H().FindLayerGroup()->GetNextBlend(), pxCover);
    H().SetActiveForActor(true, 0.3f);
    EXPECT_TRUE(H().IsActive());
    EXPECT_NE(H().GetFlags() & Handler::FLAG_FORCE_CHANGE, 0u);
    EXPECT_FLOAT_EQ(pxCover->GetTweenOutDuration(), 0.3f);
    EXPECT_NE(pxCover->GetTweenWord() & Tolva_AnimationBlend_Tween::kuWordTweenOutOnHold, 0u);
    Frame(0);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(H().GetPlaybackRecord().m_uPlayedAnimHash, Hash("LayerClipA"));
}

// A directional template: inside one segment the weight follows the angle
// at no more than 5 per second; a new segment of the region tweens in over
// at most 0.1 s, another region over the template's own tween time.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, DirectionalBlendsFollowTheAngleWithBoundedWeightsAndTweens)
{
    constexpr unsigned int kuAngle = 0x500;
    auto* const pxTemplate = static_cast<Tolva_CompoundAnimation_BlendTemplate*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendTemplate::kuClassHash, Hash("LayerDirections")));
    ASSERT_NE(pxTemplate, nullptr);
    pxTemplate->SetTweenTime(0.3f);
    pxTemplate->SetAngularPropertyHash(kuAngle);
    auto* const pxNear = new Tolva_CompoundAnimation_BlendTemplate_Region(0.0f, 2.0f);
    for (auto const& rxSwept : {std::pair{0.0f, "LayerClipA"}, std::pair{1.0f, "LayerClipB"}, std::pair{2.0f, "LayerClipC"}})
        pxNear->m_xSweptAnims.PushBack({rxSwept.first, Hash(rxSwept.second)});
    auto* const pxFar = new Tolva_CompoundAnimation_BlendTemplate_Region(3.0f, 4.0f);
    pxFar->m_xSweptAnims.PushBack({3.0f, Hash("LayerClipD")});
    pxFar->m_xSweptAnims.PushBack({4.0f, Hash("LayerClipE")});
    ASSERT_TRUE(pxTemplate->AddRegion(pxNear));
    ASSERT_TRUE(pxTemplate->AddRegion(pxFar));
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uKind = State::KIND_COMPOUND;
    xBody.m_xStates[0].m_uContentHash = Hash("LayerDirections");
    Build(std::move(xBody));

    m_xOwner.m_xFloats[kuAngle] = 0.5f;
    Frame(0);
    Tolva_Animation_Layer_BlendAnimData const& rxBlend = H().GetPlaybackRecord().m_xBlend;
    EXPECT_EQ(rxBlend.m_iRegion, 0);
    EXPECT_EQ(rxBlend.m_iSegment, 0);
    EXPECT_NEAR(rxBlend.m_fBlendWeight, 0.5f, 1e-5f);
    Tolva_AnimationController_Group const* const pxCompound =
        m_pxAnimation->GetControllerData().FindControllerGroup(H().GetPlaybackRecord().m_uCompoundGroupID);
    ASSERT_NE(pxCompound, nullptr);
    auto const NewestTween = [&]() {
        Tolva_AnimationController const* const pxNewest = pxCompound->GetLastChild();
        Tolva_AnimationBlend const* const pxBlend = pxNewest ? pxNewest->GetPreviousBlend() : nullptr;
        return pxBlend && pxBlend->IsTween() ? static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->GetTweenInDuration() : -1.0f;
    };
    unsigned int const uGroups = pxCompound->GetNumChildren();

    H().UpdateAnimBlends(*pxTemplate, true, true, 0.9f, 0.02f);
    EXPECT_NEAR(rxBlend.m_fBlendWeight, 0.6f, 1e-5f);   // 5 x 0.02 at most
    EXPECT_EQ(pxCompound->GetNumChildren(), uGroups);

    H().UpdateAnimBlends(*pxTemplate, true, true, 1.5f, 0.02f);
    EXPECT_EQ(rxBlend.m_iSegment, 1);
    EXPECT_EQ(pxCompound->GetNumChildren(), uGroups + 1);
    EXPECT_FLOAT_EQ(NewestTween(), 0.1f);
    Controller const* const pxB = m_pxAnimation->GetControllerData().FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
    ASSERT_NE(pxB, nullptr);
    EXPECT_EQ(pxB->GetClipHash(), Hash("LayerClipB"));

    H().UpdateAnimBlends(*pxTemplate, true, true, 3.25f, 0.02f);
    EXPECT_EQ(rxBlend.m_iRegion, 1);
    EXPECT_EQ(rxBlend.m_iPreviousRegion, 0);
    EXPECT_FLOAT_EQ(NewestTween(), 0.3f);
    EXPECT_NEAR(rxBlend.m_fBlendWeight, 0.25f, 1e-5f);
    EXPECT_EQ(rxBlend.m_uDominantControllerID, rxBlend.m_auControllerIDs[0]);
    // Both clips run at their durations mixed by the weight: 1 and 2 s at 0.25.
    Controller const* const pxD = m_pxAnimation->GetControllerData().FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
    ASSERT_NE(pxD, nullptr);
    EXPECT_FLOAT_EQ(pxD->GetDuration(), 1.25f);
}

// A directional template of one region (0..2) over the given swept clips
// at angles 0, 1 and 2, read from the angle property.
constexpr unsigned int kuDirectionAngle = 0x500;
Tolva_CompoundAnimation_BlendTemplate* MakeDirections(char const* pcName, std::vector<char const*> const& rapcClips)
{
    auto* const pxTemplate = static_cast<Tolva_CompoundAnimation_BlendTemplate*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendTemplate::kuClassHash, Tolva_GetHashID(pcName)));
    if (!pxTemplate)
        return nullptr;
    pxTemplate->SetTweenTime(0.3f);
    pxTemplate->SetAngularPropertyHash(kuDirectionAngle);
    auto* const pxRegion = new Tolva_CompoundAnimation_BlendTemplate_Region(0.0f, 2.0f);
    for (unsigned int u = 0; u < rapcClips.size(); ++u)
        pxRegion->m_xSweptAnims.PushBack({static_cast<float>(u), Tolva_GetHashID(rapcClips[u])});
    if (!pxTemplate->AddRegion(pxRegion))
        delete pxRegion;
    return pxTemplate;
}

// The body graph with compounds in states 0 and 1.
void BuildCompoundStatesInto(Tolva_Animation_Layer_Graph& rxBody, char const* pcFirst, char const* pcSecond)
{
    for (unsigned int u = 0; u < 2; ++u)
    {
        rxBody.m_xStates[u].m_uKind = State::KIND_COMPOUND;
        rxBody.m_xStates[u].m_uContentHash = Tolva_GetHashID(u ? pcSecond : pcFirst);
    }
}

// Entered from a state that played a directional group, a directional
// state keeps the group it replaces in step while a new one fades in: the
// old first clip runs at its own length mixed toward the new group's by
// the fade, its partner keeps its ratio to it, and the new clips take the
// mixed length. Without that entry the old group is left as it was.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, APreviousDirectionalGroupStaysInPhaseWhileTheNextFadesIn)
{
    // A 1.0 s, Long 2.5 s, E 2.0 s: at weight 0.5 segment 0 runs 1.75 s,
    // segment 1 runs 2.25 s.
    Tolva_CompoundAnimation_BlendTemplate* const pxFirst = MakeDirections("LayerPhaseFirst", {"LayerClipA", "LayerClipLong", "LayerClipE"});
    Tolva_CompoundAnimation_BlendTemplate* const pxSecond = MakeDirections("LayerPhaseSecond", {"LayerClipA", "LayerClipLong", "LayerClipE"});
    ASSERT_NE(pxFirst, nullptr);
    ASSERT_NE(pxSecond, nullptr);
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    BuildCompoundStatesInto(xBody, "LayerPhaseFirst", "LayerPhaseSecond");
    Build(std::move(xBody));
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_Animation_Layer_BlendAnimData const& rxBlend = H().GetPlaybackRecord().m_xBlend;
    auto const Clip = [&](unsigned int uSlot) { return rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[uSlot]); };

    m_xOwner.m_xFloats[kuDirectionAngle] = 0.5f;
    Frame(0);
    ASSERT_EQ(H().GetFlags() & Handler::FLAG_DIRECTIONAL_REGION, 0u);
    Controller* const pxOldA = Clip(0);
    ASSERT_NE(pxOldA, nullptr);
    EXPECT_FLOAT_EQ(pxOldA->GetDuration(), 1.75f);
    H().UpdateAnimBlends(*pxFirst, true, true, 1.5f, 0.02f);
    ASSERT_EQ(rxBlend.m_iSegment, 1);
    EXPECT_FLOAT_EQ(pxOldA->GetDuration(), 1.75f);
    EXPECT_FLOAT_EQ(Clip(0)->GetDuration(), 2.25f);

    // Into the second state while a directional group plays.
    Frame(1);
    ASSERT_EQ(H().GetPlaybackRecord().m_uPlayedCompoundHash, Hash("LayerPhaseSecond"));
    ASSERT_NE(H().GetFlags() & Handler::FLAG_DIRECTIONAL_REGION, 0u);
    ASSERT_EQ(rxBlend.m_iSegment, 0);
    Controller* const pxA = Clip(0);
    Controller* const pxLong = Clip(1);
    ASSERT_NE(pxA, nullptr);
    ASSERT_NE(pxLong, nullptr);
    EXPECT_FLOAT_EQ(pxA->GetDuration(), 1.75f);   // the first group of a state mixes plainly

    H().UpdateAnimBlends(*pxSecond, true, true, 1.5f, 0.02f);
    ASSERT_EQ(rxBlend.m_iSegment, 1);
    Tolva_AnimationController_Group const* const pxCompound = rxControllers.FindControllerGroup(H().GetPlaybackRecord().m_uCompoundGroupID);
    ASSERT_NE(pxCompound, nullptr);
    auto const* const pxFade = static_cast<Tolva_AnimationBlend_Tween const*>(pxCompound->GetLastChild()->GetPreviousBlend());
    ASSERT_TRUE(pxFade->IsTween());
    // Not faded in at all yet: everything runs at the old first clip's own length.
    EXPECT_FLOAT_EQ(pxA->GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(pxLong->GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(Clip(0)->GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(Clip(1)->GetDuration(), 1.0f);

    m_pxAnimation->UpdateTimers(0.05f, true);
    ASSERT_TRUE(pxFade->IsTweeningIn(true));
    float const fFade = pxFade->GetEffectiveWeight();
    ASSERT_GT(fFade, 0.0f);
    ASSERT_LT(fFade, 1.0f);
    float const fLongBefore = pxLong->GetDuration();
    float const fABefore = pxA->GetDuration();
    H().UpdateAnimBlends(*pxSecond, true, true, 1.5f, 0.02f);
    float const fMixed = 1.0f * (1.0f - fFade) + 2.25f * fFade;
    EXPECT_FLOAT_EQ(pxA->GetDuration(), fMixed);
    EXPECT_FLOAT_EQ(pxLong->GetDuration(), fLongBefore * fMixed / fABefore);
    EXPECT_FLOAT_EQ(Clip(0)->GetDuration(), fMixed);
    EXPECT_FLOAT_EQ(Clip(1)->GetDuration(), fMixed);
}

// The first directional group of a looping state keeps the cycle length
// and time of the looping clip it takes over from; a clip that blends with
// nothing keeps that length after the group is made.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, ANewDirectionalStateKeepsTheLoopingCycleItTakesOver)
{
    ASSERT_NE(MakeDirections("LayerCycleFirst", {"LayerClipA", "LayerClipLong"}), nullptr);
    ASSERT_NE(MakeDirections("LayerCycleSame", {"LayerClipE", "LayerClipE"}), nullptr);
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    BuildCompoundStatesInto(xBody, "LayerCycleFirst", "LayerCycleSame");
    Build(std::move(xBody));
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_Animation_Layer_BlendAnimData const& rxBlend = H().GetPlaybackRecord().m_xBlend;

    m_xOwner.m_xFloats[kuDirectionAngle] = 0.5f;
    Frame(0, 0.35f);
    Controller const* const pxDominant = rxControllers.FindControllerAnimation(rxBlend.m_uDominantControllerID);
    ASSERT_NE(pxDominant, nullptr);
    ASSERT_TRUE(pxDominant->IsLooping());
    EXPECT_FLOAT_EQ(pxDominant->GetDuration(), 1.75f);
    float const fTime = pxDominant->GetParametricTimer();
    ASSERT_GT(fTime, 0.0f);

    Frame(1);
    ASSERT_EQ(H().GetPlaybackRecord().m_uPlayedCompoundHash, Hash("LayerCycleSame"));
    Controller const* const pxE = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
    ASSERT_NE(pxE, nullptr);
    EXPECT_EQ(rxBlend.m_auControllerIDs[1], rxBlend.m_auControllerIDs[0]);
    EXPECT_EQ(pxE->GetClipHash(), Hash("LayerClipE"));
    EXPECT_FLOAT_EQ(pxE->GetDuration(), 1.75f);   // not its own 2.0 s
    EXPECT_FLOAT_EQ(pxE->GetParametricTimer(), fTime);
}

// A pose-modifier state turns the full body's orientation upkeep on; it
// stays on while a pose modifier lives and goes off with the last one.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, OrientationUpkeepLastsAsLongAsAPoseModifier)
{
    using FullBody = Tolva_Animation_Layer_FullBodyData;
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[1].m_uKind = State::KIND_POSE_MODIFIER;
    xBody.m_xStates[1].m_uContentHash = Hash("LayerAimRig");
    Build(std::move(xBody));
    FullBody const& rxFullBody = H().GetFullBodyData();
    Frame(0);
    EXPECT_EQ(rxFullBody.GetFlags() & FullBody::FLAG_ORIENTATION_PROPERTIES, 0u);
    Frame(1);
    unsigned int const uModifier = H().GetPlaybackRecord().m_uPoseModifierControllerID;
    ASSERT_NE(uModifier, 0u);
    EXPECT_NE(rxFullBody.GetFlags() & FullBody::FLAG_ORIENTATION_PROPERTIES, 0u);
    Frame(1);
    EXPECT_NE(rxFullBody.GetFlags() & FullBody::FLAG_ORIENTATION_PROPERTIES, 0u);
    ASSERT_TRUE(m_pxAnimation->GetControllerData().DestroyController(uModifier));
    Frame(1);
    EXPECT_EQ(rxFullBody.GetFlags() & FullBody::FLAG_ORIENTATION_PROPERTIES, 0u);
}

// Synced layers join a full-body compound's group with its last clip.
TEST_F(Tolva_Animation_Layer_HandlerUpdateTest, SyncedLayersJoinTheFullBodysCompoundGroup)
{
    auto* const pxPair = static_cast<Tolva_CompoundAnimation_BlendPair*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendPair::kuClassHash, Hash("LayerSyncedPair")));
    ASSERT_NE(pxPair, nullptr);
    pxPair->Set(Hash("LayerClipA"), Hash("LayerClipB"), 0x401);
    Tolva_Animation_Layer_Graph xBody = BodyGraph();
    xBody.m_xStates[0].m_uKind = State::KIND_COMPOUND;
    xBody.m_xStates[0].m_uContentHash = Hash("LayerSyncedPair");
    Build(std::move(xBody), true);
    m_xOwner.m_xValues[kuArmsKey] = 0;
    Frame(0);
    Handler const* const pxArms = H().GetNextSyncedHandler();
    ASSERT_NE(pxArms, nullptr);
    ASSERT_NE(H().GetPlaybackRecord().m_uCompoundGroupID, 0u);
    EXPECT_EQ(pxArms->GetLayerGroupID(), H().GetPlaybackRecord().m_uCompoundGroupID);
    Controller const* const pxArmsClip = pxArms->GetBestAnimController();
    ASSERT_NE(pxArmsClip, nullptr);
    EXPECT_EQ(pxArmsClip->GetClipHash(), Hash("LayerClipD"));
    EXPECT_EQ(pxArmsClip->GetOrderKey(), Handler::s_uSyncedAnimPriority);
    EXPECT_EQ(pxArmsClip->GetParentID(), H().GetPlaybackRecord().m_uCompoundGroupID);
}
} // namespace tolva_animation_layer_handlerupdate_test
