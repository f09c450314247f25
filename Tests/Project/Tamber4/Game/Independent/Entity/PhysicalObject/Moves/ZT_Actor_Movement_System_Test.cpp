#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_actor_movement_system_test
{
class Recorder final : public ZT_Move_Neighbours
{
public:
    void EnableExternalControlPhysics(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("take body"); }
    void DisableExternalControlPhysics(ZT_ClientEntity_Actor&, bool bFlag) override
    {
        m_axCalls.push_back(bFlag ? "give body flagged" : "give body");
    }
    void SetIKSolverEnabled(ZT_ClientEntity_Actor&, bool bEnabled) override { m_axCalls.push_back(bEnabled ? "solver on" : "solver off"); }
    void StopFlinchLayer(ZT_ClientEntity_Actor&, unsigned int uLayer) override { m_axCalls.push_back("stop " + std::to_string(uLayer)); }
    void AbortLayerSequence(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("abort sequence"); }
    std::vector<std::string> m_axCalls;
};

class ZTActorMovementSystem : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Move_Neighbours::Set(&m_xRecorder);
    }
    void TearDown() override
    {
        m_axInfos.clear();
        m_axActors.clear();
        ZT_Move_Neighbours::Set(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    ZT_ClientEntity_Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        return *m_axActors.back();
    }
    void MakeInfo(unsigned int uGuid, unsigned int uPuppet)
    {
        m_axInfos.emplace_back(new ZT_ClientEntity_PlayerInfo(uGuid));
        m_axInfos.back()->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uPuppet);
    }

    Recorder m_xRecorder;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> m_axInfos;
};

TEST_F(ZTActorMovementSystem, AnActorOwnsNoMovementSystemAndSoNoMove)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    EXPECT_FALSE(rxActor.InitialiseMovementSystem());
    EXPECT_EQ(nullptr, rxActor.GetMovementSystem());
    unsigned int uMove = 0;
    EXPECT_FALSE(rxActor.GetCurrentMoveID(uMove));
}

TEST_F(ZTActorMovementSystem, PlayersControlTheirInfoAndTheirNonAIPuppet)
{
    ZT_ClientEntity_Actor& rxPlayer = Make(5001);
    ZT_ClientEntity_Actor& rxAI = Make(5002);
    rxAI.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
    MakeInfo(7001, 5001);
    MakeInfo(7002, 5002);
    MakeInfo(7003, 5009);   // a puppet with no client actor
    ZT_Actor_Movement_System const xSystem(&rxPlayer, &rxPlayer);
    EXPECT_TRUE(xSystem.IsControlledByAnyPlayer(5001));
    EXPECT_TRUE(xSystem.IsControlledByAnyPlayer(7001));
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(5002));
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(5009));
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(6000));
}

TEST_F(ZTActorMovementSystem, AMoveTakesTheBodyAndSolverAndGivesThemBack)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Pickedup* const pxMove = new ZT_Move_Pickedup(xSystem);   // velocity kind 2 from construction
    pxMove->AddMoveFlags(ZT_Move::kuFlagSolverOff | ZT_Move::kuFlagHandBackArgument);
    ASSERT_TRUE(pxMove->Start(nullptr));
    EXPECT_EQ((std::vector<std::string>{"take body", "solver off", "stop " + std::to_string(ZT_Move::kuFlinchLayerA),
                                        "stop " + std::to_string(ZT_Move::kuFlinchLayerB)}),
              m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    // A dead actor keeps the body under the move's control.
    rxActor.InitialiseHealth(0.0f);
    pxMove->Finish();
    EXPECT_EQ((std::vector<std::string>{"solver on"}), m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    rxActor.InitialiseHealth(50.0f);
    ASSERT_TRUE(pxMove->Start(nullptr));
    m_xRecorder.m_axCalls.clear();
    pxMove->OnTeleportByStaticMessage();
    EXPECT_EQ((std::vector<std::string>{"solver on", "give body flagged", "abort sequence"}), m_xRecorder.m_axCalls);
    EXPECT_TRUE(pxMove->HasFinished());
}
} // namespace zt_actor_movement_system_test
