// The carried body's own answers to the carrying moves: the moves handed to
// it start on its movement system and finish on request, and it rides on a
// phase-locked layer handler of its own while carried; and what the carry
// frame reads of the actors' animation.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_move_bodyanswers_test
{
constexpr unsigned int kuAnimationSetParam = 0xDC70AECFu;
typedef Tolva_Animation_Layer_Handler Layers;

class ZTMoveBodyAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_pxAnimations = std::make_unique<Tolva_PhysicalObjectTestFixture::AnimationStore>();
        ASSERT_TRUE(m_pxAnimations->IsReady());
        // The actors' own full-body graph and the one a carried body rides on.
        ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(2, 2, 0));
        AddGraph("Body", Tolva_GetHashID("Body"));
        AddGraph("Carried", ZT_Move_Carried::kuFullBodyLayer);
        Tolva_Animation_Layer_System::PostLoadInitialise();
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = false;
    }
    void TearDown() override
    {
        m_axActors.clear();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
        Tolva_Animation_Layer_System::Shutdown();
        m_pxAnimations.reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static void AddGraph(char const* pcName, unsigned int uHash)
    {
        Tolva_Animation_Layer_Graph xGraph;
        xGraph.m_xName = pcName;
        xGraph.m_uNameHash = uHash;
        Tolva_TestLayerGraphs::AddStates(xGraph, 2);
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(std::move(xGraph));
    }
    // An AI actor on the "Body" set with its animation and layer handler.
    ZT_ClientEntity_Actor& MakeActor(unsigned int uGuid)
    {
        m_axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        ZT_ClientEntity_Actor& rxActor = *m_axActors.back();
        rxActor.MakeAI(999);
        Tolva_Blueprint xBlueprint;
        Tolva_Value xSet;
        xSet.SetValue(Tolva_GetHashID("Body"));
        xBlueprint.AddParameter(kuAnimationSetParam, xSet);
        rxActor.InitialiseFromBlueprint(xBlueprint);
        rxActor.SetBlueprint(0x1111u, 0x2222u);
        rxActor.PostCreateInitialise();
        auto* const pxHandler = dynamic_cast<ZT_Vertebrate_AnimationHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
        EXPECT_NE(nullptr, pxHandler);
        if (pxHandler)
            pxHandler->UpdateSkin(pxHandler->GetSkins(), true);
        rxActor.CreateSequenceLayerHandler();
        return rxActor;
    }

    std::unique_ptr<Tolva_PhysicalObjectTestFixture::AnimationStore> m_pxAnimations;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axActors;
    bool m_bOldServer = false;
};

// The grab shuts the body's handler down; the carried move then gets a
// phase-locked handler of its own on the carried graph, apart from the
// body's layer handler (none for the body itself or a graph that is not
// there); its end lets it go, and the fall's release starts the body's
// handler afresh.
TEST_F(ZTMoveBodyAnswers, TheCarriedBodyRidesOnAPhaseLockedHandlerOfItsOwn)
{
    ZT_ClientEntity_Actor& rxBody = MakeActor(6301);
    ZT_ClientEntity_Actor& rxCarrier = MakeActor(6302);
    ZT_Move_Neighbours& rxAnswers = ZT_Move_Neighbours::Get();
    Layers* const pxOwn = rxBody.GetLayerHandler();
    ASSERT_NE(nullptr, pxOwn);
    ASSERT_TRUE(rxAnswers.IsLayerHandlerActive(rxBody));
    rxAnswers.ShutdownLayerHandler(rxBody);
    EXPECT_FALSE(rxAnswers.IsLayerHandlerActive(rxBody));
    EXPECT_EQ(pxOwn, rxBody.GetLayerHandler()) << "shut down, kept";

    struct Case
    {
        char const* szName;
        bool bSelf;
        unsigned int uLayer;
    } const axRefused[] = {
        {"carried by itself", true, ZT_Move_Carried::kuFullBodyLayer},
        {"no such full-body graph", false, Tolva_GetHashID("Nothing")},
    };
    for (Case const& rxCase : axRefused)
    {
        EXPECT_FALSE(rxAnswers.CreateCarriedLayerHandler(rxBody, rxCase.bSelf ? rxBody : rxCarrier, rxCase.uLayer)) << rxCase.szName;
        EXPECT_EQ(nullptr, rxBody.GetCarriedLayerHandler()) << rxCase.szName;
    }

    ASSERT_TRUE(rxAnswers.CreateCarriedLayerHandler(rxBody, rxCarrier, ZT_Move_Carried::kuFullBodyLayer));
    Layers* const pxCarried = rxBody.GetCarriedLayerHandler();
    ASSERT_NE(nullptr, pxCarried);
    EXPECT_TRUE(pxCarried->GetFlags() & Layers::FLAG_PHASE_LOCK);
    EXPECT_TRUE(pxCarried->IsActive());
    EXPECT_NE(nullptr, pxCarried->GetSequenceManager());
    EXPECT_EQ(pxOwn, rxBody.GetLayerHandler()) << "the body's own handler stays, shut down";
    EXPECT_EQ(nullptr, rxCarrier.GetCarriedLayerHandler());
    rxBody.Update();
    EXPECT_TRUE(Tolva_Animation_Layer_SystemTestAccess::IsOnUpdateList(pxCarried)) << "queued with the body's frame";
    rxAnswers.DestroyCarriedLayerHandler(rxBody);
    EXPECT_EQ(nullptr, rxBody.GetCarriedLayerHandler());
    EXPECT_FALSE(Tolva_Animation_Layer_SystemTestAccess::IsOnUpdateList(pxCarried)) << "off the update list";
    rxAnswers.DestroyCarriedLayerHandler(rxBody);   // none: nothing

    rxAnswers.ReinitialiseLayerHandler(rxBody);
    EXPECT_EQ(pxOwn, rxBody.GetLayerHandler());
    EXPECT_TRUE(rxAnswers.IsLayerHandlerActive(rxBody)) << "started afresh";
    // One still held goes with the actor.
    ASSERT_TRUE(rxAnswers.CreateCarriedLayerHandler(rxBody, rxCarrier, ZT_Move_Carried::kuFullBodyLayer));
}

// The grab's record reaches the body's own movement system once its layer
// handler is shut down, which starts the grabbed move there (joining the
// update list); the lift's request finishes the body's move. An actor
// without moves takes neither.
TEST_F(ZTMoveBodyAnswers, MovesHandedToTheBodyStartOnItAndFinishOnRequest)
{
    ZT_ClientEntity_Actor& rxBody = MakeActor(6301);
    ZT_ClientEntity_Actor& rxCarrier = MakeActor(6302);
    Tolva_Blueprint& rxParameters = ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6464u);
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_Grabbed::kuAnimationParam, 0x2B2Bu);
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_Grabbed::kuMoveID;
    xStart.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xStart.m_uParametersBlueprintHash = 0x6464u;
    xStart.m_uOtherGuid = rxCarrier.GetGuid();
    ZT_Move_Neighbours& rxAnswers = ZT_Move_Neighbours::Get();

    rxAnswers.StartMoveOnActor(rxBody, xStart);   // no movement system: nothing
    rxAnswers.RequestMoveFinish(rxBody);
    EXPECT_EQ(999u, rxBody.GetCarrierGuid());

    auto* const pxSystem = new ZT_Actor_Movement_System(&rxBody, &rxBody);
    ZT_Move_Members::CreateEveryMember(*pxSystem);
    rxBody.SetMovementSystem(pxSystem);
    rxBody.RemoveFromUpdateableList();
    rxAnswers.StartMoveOnActor(rxBody, xStart);
    EXPECT_EQ(nullptr, pxSystem->GetCurrentActorMove()) << "an active layer handler plays moves itself";
    rxAnswers.ShutdownLayerHandler(rxBody);   // as the grab does
    rxAnswers.StartMoveOnActor(rxBody, xStart);
    ZT_Move* const pxMove = pxSystem->GetCurrentActorMove();
    ASSERT_NE(nullptr, pxMove);
    EXPECT_EQ(ZT_Move_Grabbed::kuMoveID, pxMove->GetMoveID());
    EXPECT_EQ(rxCarrier.GetGuid(), rxBody.GetCarrierGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_GRABBED), rxBody.GetCarryState());
    EXPECT_TRUE(rxBody.IsOnUpdateableList());
    EXPECT_FALSE(pxMove->HasMoveFlag(ZT_Move::kuFlagFinishRequested));
    rxAnswers.RequestMoveFinish(rxBody);
    EXPECT_TRUE(pxMove->HasMoveFlag(ZT_Move::kuFlagFinishRequested));
    pxSystem->Reset();
}
// The carry frame reads the bit of the flags the animation raised last
// frame (none past the last bit), the actor's layer handler and the
// sequences it plays or waits for; a flag attachment that is not there
// plays nothing.
TEST_F(ZTMoveBodyAnswers, TheCarryFrameReadsTheActorsOwnAnimation)
{
    class Flags final : public ZT_ClientActor_AnimFlagNeighbours
    {
    public:
        bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
        {
            ruFlags = (1ull << ZT_ClientEntity_Actor::kuAnimFlagAttach) | (1ull << 63);
            return true;
        }
    } xFlags;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    ZT_ClientEntity_Actor& rxActor = MakeActor(6301);
    ZT_ClientActor_CarryNeighbours& rxCarry = ZT_ClientActor_CarryNeighbours::Get();
    struct Case
    {
        unsigned int uBit;
        bool bRaised;
    } const axCases[] = {{ZT_ClientEntity_Actor::kuAnimFlagAttach, true}, {ZT_ClientEntity_Actor::kuAnimFlagInteract, false}, {63, true}, {64, false}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bRaised, rxCarry.IsAnimFlagRaised(rxActor, rxCase.uBit)) << rxCase.uBit;
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);

    EXPECT_TRUE(rxCarry.HasLayerHandler(rxActor));
    EXPECT_FALSE(rxCarry.IsPlayingOrWaitingFor(rxActor, ZT_ClientEntity_Actor::kuSequenceBodyPickUp));
    EXPECT_FALSE(rxCarry.IsInCarryPose(rxActor)) << "its states mark no carry pose";
    EXPECT_FALSE(rxCarry.PlayAttachmentAnimation(rxActor, 0x13143305u, Tolva_GetHashID("Run"))) << "no such attachment";
    rxActor.ShutdownSequenceLayerHandler();
    EXPECT_FALSE(rxCarry.HasLayerHandler(rxActor));
    EXPECT_FALSE(rxCarry.IsInCarryPose(rxActor));
}
} // namespace zt_move_bodyanswers_test
