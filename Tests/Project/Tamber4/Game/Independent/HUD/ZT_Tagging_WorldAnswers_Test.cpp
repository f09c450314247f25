// The tagging neighbours' default answers from a real client actor.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_tagging_worldanswers_test
{
typedef ZT_Tagging_Neighbours::Target Target;

class TaggingWorldAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_Tagging_Neighbours::Set(nullptr);
        ZT_Actor_Tagging_System::Test_Reset();
    }
    void TearDown() override
    {
        ZT_Actor_Tagging_System::Test_Reset();
        m_pxActor.reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

TEST_F(TaggingWorldAnswers, ARealClientActorIsFoundFlaggedAndGetsItsFocusLines)
{
    constexpr unsigned int kuGuid = 12401;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    EXPECT_EQ(rxN.FindTarget(kuGuid), nullptr);
    m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuGuid));
    m_pxActor->InitialiseHealth(100.0f);
    m_pxActor->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    Target xTarget;
    ASSERT_TRUE(rxN.FindTarget(kuGuid, xTarget));
    EXPECT_EQ(xTarget.eKind, Target::Kind::Actor);
    EXPECT_FLOAT_EQ(xTarget.fHealth, 100.0f);
    EXPECT_FLOAT_EQ(xTarget.xPosition.y, 2.0f);
    // The batch facts answer as FindTarget does, a missing guid not found.
    unsigned int const auGuids[2] = {kuGuid, kuGuid + 1};
    ZT_Tagging_Neighbours::TagFacts axFacts[2];
    rxN.GatherTagFacts(auGuids, 2, axFacts);
    EXPECT_TRUE(axFacts[0].bFound && axFacts[0].bRenderable);
    EXPECT_EQ(axFacts[0].eKind, Target::Kind::Actor);
    EXPECT_FLOAT_EQ(axFacts[0].fHealth, 100.0f);
    EXPECT_FLOAT_EQ(axFacts[0].xPosition.z, 3.0f);
    EXPECT_FALSE(axFacts[1].bFound);
    // Its silhouette is its own animation, when it has one.
    std::vector<ZT_Tagging_Neighbours::SilhouetteDraw> axDraws;
    ZT_Tagging_Neighbours::SilhouetteRequest const axRequests[2] = {{kuGuid, 0xFFFFFFFFu}, {kuGuid + 1, 0xFFFFFFFFu}};
    rxN.ListSilhouettes(axRequests, 2, axDraws);
    ASSERT_EQ(axDraws.size(), m_pxActor->GetGameAnimation() ? 1u : 0u);
    for (ZT_Tagging_Neighbours::SilhouetteDraw const& rxDraw : axDraws)
        EXPECT_EQ(rxDraw.pxAnimation, m_pxActor->GetGameAnimation());
    std::vector<unsigned int> auActors;
    rxN.ListActors(auActors);
    EXPECT_EQ(auActors, std::vector<unsigned int>{kuGuid});
    // The tag flags live in the object's state.
    EXPECT_FALSE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    rxN.SetFlag(kuGuid, ZT_Tag::kuIsTagged, true);
    EXPECT_TRUE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    EXPECT_TRUE(m_pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged));
    rxN.SetFlag(kuGuid, ZT_Tag::kuIsTagged, false);
    EXPECT_FALSE(rxN.GetFlag(kuGuid, ZT_Tag::kuIsTagged));
    // No local player here: the actor's lines are its status and identity.
    ZT_Actor_Tagging_System xSystem(11120);
    xSystem.PrepareFocusInfo(kuGuid, false);
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuGuid));
    ASSERT_EQ(xSystem.GetNumFocusTargetLines(kuGuid), 2u);
    EXPECT_EQ(xSystem.FindFocusInfo(kuGuid)->axLines[0]->m_auTexts[0], 0xCF5924F9u);   // passive
    // The focus reveal's server: the game's installed handler and the
    // server's absolute time.
    Tolva_Network::MessageHandler const pfnSaved = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_FALSE(rxN.HasServerMessageHandler());
    Tolva_Network::SetProjectServerMessageHandler([](Tolva_Message const*) { return false; });
    EXPECT_TRUE(rxN.HasServerMessageHandler());
    Tolva_Network::SetProjectServerMessageHandler(pfnSaved);
    EXPECT_EQ(rxN.GetServerTime(), Tolva_Timers::GetServerAbsoluteTime());
    // Without a local player's actor nothing is asked of the view.
    EXPECT_FALSE(rxN.GetLocalPlayer().bActor);
    Tolva_Vector_3 xAt;
    EXPECT_FALSE(rxN.GetLocalActorPosition(xAt));
}
} // namespace zt_tagging_worldanswers_test
