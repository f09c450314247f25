#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerOwner.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tolva_move_layerhandler_test
{
using Controller = Tolva_AnimationController_Animation;
using Handler = Tolva_Animation_Layer_Handler;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

// A move that counts the start messages it would make (and makes none).
class AnnouncingMove final : public Tolva_Move
{
public:
    AnnouncingMove(Tolva_Movement_System& rxSystem, unsigned int uID) : Tolva_Move(rxSystem, uID) {}
    Tolva_Message* CreateStartMsg() override
    {
        ++m_uStartMessages;
        return nullptr;
    }
    unsigned int m_uStartMessages = 0;
};

// The test owner with its movement system and a primary layer handler on
// its animation ("Body", one state), active unless a test switches it off;
// a 2 s clip to play.
class Tolva_Move_LayerHandlerTest : public Tolva_TestMoves::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TestMoves::Fixture::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        Tolva_TestLayerOwner::MakeClip("MoveLayerClip", 2.0f);
        m_pxOwner->SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        ASSERT_NE(m_pxOwner->GetAnimation(), nullptr);

        ASSERT_TRUE(Tolva_TestLayerGraphs::RegisterFullBodyGraph("Body", 1));
        m_pxHandler = std::make_unique<Handler>();
        m_pxHandler->GetFullBodyData().SetOwner(m_pxOwner.get());
        m_pxHandler->SetAnimation(m_pxOwner->GetAnimation(), 0);
        m_pxHandler->Initialise();
        ASSERT_TRUE(m_pxHandler->IsActive());
        ASSERT_NE(m_pxHandler->FindLayerGroup(), nullptr);
        m_pxOwner->SetLayerHandler(m_pxHandler.get());
    }
    void TearDown() override
    {
        if (m_pxOwner)
            m_pxOwner->SetLayerHandler(nullptr);
        m_pxOwner.reset();
        m_pxHandler.reset();
        Tolva_Animation_Layer_System::Shutdown();
        m_pxStore.reset();
        Tolva_TestMoves::Fixture::TearDown();
    }
    static unsigned int Clip() { return Tolva_GetHashID("MoveLayerClip"); }
    void SetActive(bool bActive)
    {
        unsigned int const uFlags = m_pxHandler->GetFlags();
        m_pxHandler->SetFlags(bActive ? (uFlags | Handler::FLAG_ACTIVE) : (uFlags & ~Handler::FLAG_ACTIVE));
    }
    Controller* Find(unsigned int uID) const { return m_pxOwner->GetAnimation()->GetControllerData().FindControllerAnimation(uID); }
    // Starts the move and runs its first frame, in which its parts start.
    void StartAndRun(Tolva_TestMoves::Move& rxMove)
    {
        ASSERT_TRUE(Start(rxMove.GetMoveID()));
        rxMove.m_fnOnUpdate = [&rxMove]() { rxMove.CheckStatesToStart(); };
        m_pxSystem->Update();
        rxMove.m_fnOnUpdate = nullptr;
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Handler> m_pxHandler;
};

// Under an active handler the layer part plays its clip in the layer group
// through the handler: the layer's flags and priority, the override used up,
// the tween bits as the tween-in curve, the clip the handler's best
// controller, and the controller left to the layer when the move is done.
TEST_F(Tolva_Move_LayerHandlerTest, TheLayerPartPlaysThroughTheHandler)
{
    Tolva_TestMoves::Move& rxMove = AddMove(0xA1);
    Tolva_MoveData_AnimLayerAnimation xPart(Clip(), 0x20000u, Tolva_MoveData_Animation::kuDefaultPriority, 0);
    xPart.SetExtraFlags(0x7Fu);
    xPart.SetTweenBits(2);
    xPart.SetDurationOverride(4.0f);
    xPart.SetParametricRange(0.25f, 0.75f);
    rxMove.InitialiseAnimation(&xPart);
    EXPECT_EQ(rxMove.GetAnimFlagsForLastFrame(), 0u) << "nothing plays yet";
    // Something the layer already plays, so that the clip blends in after it.
    ASSERT_NE(m_pxOwner->GetAnimation()->GetControllerData().CreateControllerAnimation(
                  Tolva_AnimationController::kuFlagActive, Handler::s_uAnimPriority + 1, Store::Still(), nullptr, m_pxHandler->FindLayerGroup(),
                  m_pxOwner->GetAnimation()),
              nullptr);
    StartAndRun(rxMove);

    ASSERT_TRUE(xPart.IsRunning());
    Controller* const pxController = Find(xPart.GetControllerID());
    ASSERT_NE(pxController, nullptr);
    EXPECT_EQ(pxController->GetParentID(), m_pxHandler->GetLayerGroupID());
    EXPECT_EQ(pxController->GetOrderKey(), Handler::s_uAnimPriority);
    EXPECT_EQ(m_pxHandler->GetPlaybackRecord().m_uBestControllerID, xPart.GetControllerID());
    EXPECT_EQ(xPart.CalculateLayerControllerFlags(), 0x140000Du + 0x20000u + 0x1800000u + 0x70u);
    EXPECT_FLOAT_EQ(pxController->GetDuration(), 4.0f);
    EXPECT_EQ(xPart.GetDurationOverride(), -1.0f) << "used once";
    EXPECT_FLOAT_EQ(pxController->GetParametricTimer(), 0.25f);
    EXPECT_FLOAT_EQ(pxController->GetParametricEndTime(), 0.75f);
    ASSERT_NE(pxController->GetPreviousBlend(), nullptr);
    ASSERT_TRUE(pxController->GetPreviousBlend()->IsTween());
    EXPECT_EQ(static_cast<Tolva_AnimationBlend_Tween const*>(pxController->GetPreviousBlend())->GetTweenInCurve(), 2u);
    EXPECT_TRUE(xPart.GetFlags() & Tolva_MoveData_Animation::kuFlagKeepController);
    EXPECT_EQ(rxMove.GetAnimFlagsForLastFrame(), pxController->GetFlagsForLastFrame());

    unsigned int const uID = xPart.GetControllerID();
    m_pxSystem->Reset();
    EXPECT_NE(Find(uID), nullptr) << "the layer blends its next state from the clip";
    EXPECT_EQ(rxMove.GetAnimFlagsForLastFrame(), 0u) << "no part";
}

// Without an active handler the layer part plays as the plain part, outside
// the layer group; a plain part under an active handler goes into the
// layer's group.
TEST_F(Tolva_Move_LayerHandlerTest, TheGroupFollowsTheHandlerWhileItIsActive)
{
    for (bool const bActive : {false, true})
    {
        SetActive(bActive);
        Tolva_TestMoves::Move& rxLayer = AddMove(bActive ? 0xB1 : 0xB2);
        Tolva_MoveData_AnimLayerAnimation xLayer(Clip());
        rxLayer.InitialiseAnimation(&xLayer);
        StartAndRun(rxLayer);
        Controller const* const pxLayer = Find(xLayer.GetControllerID());
        ASSERT_NE(pxLayer, nullptr) << bActive;
        EXPECT_EQ(pxLayer->GetParentID() == m_pxHandler->GetLayerGroupID(), bActive);
        EXPECT_EQ(pxLayer->GetOrderKey(), bActive ? Handler::s_uAnimPriority : Tolva_MoveData_Animation::kuDefaultPriority);
        EXPECT_EQ((xLayer.GetFlags() & Tolva_MoveData_Animation::kuFlagKeepController) != 0, bActive);
        m_pxSystem->Reset();

        Tolva_TestMoves::Move& rxPlain = AddMove(bActive ? 0xB3 : 0xB4);
        Tolva_MoveData_Animation xPlain(Clip());
        rxPlain.InitialiseAnimation(&xPlain);
        StartAndRun(rxPlain);
        Controller const* const pxPlain = Find(xPlain.GetControllerID());
        ASSERT_NE(pxPlain, nullptr) << bActive;
        EXPECT_EQ(pxPlain->GetParentID() == m_pxHandler->GetLayerGroupID(), bActive);
        EXPECT_EQ(xPlain.GetGroupHash() == m_pxHandler->GetLayerGroupID(), bActive);
        m_pxSystem->Reset();
    }
}

// A clip the handler cannot play fails the start: the move aborts, the
// handler keeps no best controller and the tween is destroyed once (by the
// handler; the sanitizer sees a second delete or a leak).
TEST_F(Tolva_Move_LayerHandlerTest, ARefusedClipFailsTheStartOnce)
{
    Tolva_TestMoves::Move& rxMove = AddMove(0xC1);
    Tolva_MoveData_AnimLayerAnimation xPart(0x5151u);
    rxMove.InitialiseAnimation(&xPart);
    StartAndRun(rxMove);
    EXPECT_EQ(rxMove.m_uAborts, 1u);
    EXPECT_EQ(rxMove.GetAnimData(), nullptr);
    EXPECT_EQ(xPart.GetControllerID(), 0u);
    EXPECT_EQ(m_pxHandler->GetPlaybackRecord().m_uBestControllerID, 0u);
    EXPECT_EQ(m_pxSystem->GetCurrentMove(), nullptr);

    // The plain part's refusal the same way (the controller data leaves the
    // tween with it).
    Tolva_TestMoves::Move& rxPlain = AddMove(0xC2);
    Tolva_MoveData_Animation xPlain(0x5151u);
    rxPlain.InitialiseAnimation(&xPlain);
    StartAndRun(rxPlain);
    EXPECT_EQ(rxPlain.m_uAborts, 1u);
}

// An active handler announces the moves it plays: a move then sends no start
// message of its own, except the template move.
TEST_F(Tolva_Move_LayerHandlerTest, OnlyTheTemplateMoveAnnouncesItselfUnderAnActiveHandler)
{
    auto* const pxPlain = new AnnouncingMove(*m_pxSystem, 0xD1);
    auto* const pxTemplate = new AnnouncingMove(*m_pxSystem, Tolva_Move_AnimTemplateAnim::kuID);
    struct Case
    {
        bool m_bHandler;
        bool m_bActive;
        unsigned int m_uPlain;
        unsigned int m_uTemplate;
    };
    Case const axCases[] = {{false, false, 1, 1}, {true, false, 1, 1}, {true, true, 0, 1}};
    for (Case const& rxCase : axCases)
    {
        m_pxOwner->SetLayerHandler(rxCase.m_bHandler ? m_pxHandler.get() : nullptr);
        SetActive(rxCase.m_bActive);
        pxPlain->m_uStartMessages = pxTemplate->m_uStartMessages = 0;
        pxPlain->SendStartMsg();
        pxTemplate->SendStartMsg();
        EXPECT_EQ(pxPlain->m_uStartMessages, rxCase.m_uPlain) << rxCase.m_bHandler << rxCase.m_bActive;
        EXPECT_EQ(pxTemplate->m_uStartMessages, rxCase.m_uTemplate) << rxCase.m_bHandler << rxCase.m_bActive;
    }
}

// The start data: a message's own payload without the animation-layer flag;
// with it, the layer's stored block while the handler's current sequence is
// the one asked about; none otherwise.
TEST_F(Tolva_Move_LayerHandlerTest, StartDataComesFromTheLayerForItsOwnSequence)
{
    Tolva_TestMoves::Move& rxMove = AddMove(0xE1);
    constexpr unsigned int kuSequence = 0x5E9u;
    uint8_t const auBlock[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m_pxHandler->GetFullBodyData().StoreSequenceData(sizeof auBlock, auBlock, true);
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(*m_pxHandler, kuSequence, 0);

    EXPECT_EQ(rxMove.GetMoveStartMessageData(nullptr, kuSequence).m_pData, nullptr);
    Tolva_Message* const pxPlain = Tolva_TestMoves::MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xE1, kuGuid, 0, 20);
    Tolva_Move::StartData const xOwn = rxMove.GetMoveStartMessageData(pxPlain, kuSequence);
    EXPECT_EQ(xOwn.m_pData, pxPlain->pData);
    EXPECT_EQ(xOwn.m_uSize, 20u);
    Tolva_Network::DestroyMessage(pxPlain);

    Tolva_Message* const pxLayer =
        Tolva_TestMoves::MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xE1, kuGuid, Tolva_Msg_Move::kuAnimationLayer, 20);
    Tolva_Move::StartData const xStored = rxMove.GetMoveStartMessageData(pxLayer, kuSequence);
    ASSERT_EQ(xStored.m_uSize, sizeof auBlock);
    EXPECT_EQ(static_cast<uint8_t const*>(xStored.m_pData)[11], 12u);
    EXPECT_EQ(rxMove.GetMoveStartMessageData(pxLayer, kuSequence + 1).m_pData, nullptr) << "another sequence's block";
    m_pxOwner->SetLayerHandler(nullptr);
    EXPECT_EQ(rxMove.GetMoveStartMessageData(pxLayer, kuSequence).m_pData, nullptr) << "no handler";
    Tolva_Network::DestroyMessage(pxLayer);

    Tolva_Message* const pxShort = Tolva_TestMoves::MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xE1, kuGuid, 0, 6);
    EXPECT_EQ(rxMove.GetMoveStartMessageData(pxShort, kuSequence).m_pData, nullptr) << "no header";
    Tolva_Network::DestroyMessage(pxShort);
}
} // namespace tolva_move_layerhandler_test
