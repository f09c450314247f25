#pragma once
// ZT_SoldierOnGridTestFixture: one soldier (guid kuSoldier, with its static
// behaviours) at (2, 0, 2) on a 12 x 12 waypoint grid one metre apart, for
// the tests of the nodes' default worlds and the searches they hold.
// RunNavigation runs the navigation update and the movement's search until
// neither works.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <gtest/gtest.h>

class ZT_SoldierOnGridTestFixture : public ZT_SquadActionTestFixture
{
protected:
    static constexpr unsigned int kuSoldier = 8760;

    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(12, 12);
        MakeActor(kuSoldier, Tolva_Vector_3(2.0f, 0.0f, 2.0f));
        m_pxBrain = ZT_ServerEntity_Actor::FindActor(kuSoldier)->GetProjectBrain();
        ASSERT_NE(m_pxBrain, nullptr);
        if (!m_pxBrain->GetMovementBehaviour())
            m_pxBrain->CreateStaticBehaviours();
        ASSERT_NE(m_pxBrain->GetMovementBehaviour(), nullptr);
    }
    // A test lets its soldier's searches go before this ends the session.
    void TearDown() override
    {
        ZT_SquadActionTestFixture::TearDown();
        Tolva_AI_Navigation_System::Shutdown();
    }
    void RunNavigation()
    {
        for (int i = 0; i < 64; ++i)
        {
            Tolva_AI_Navigation_System::Update();
            m_pxBrain->GetMovementBehaviour()->ThreadedUpdate(0.0f);
        }
    }

    Kovo_Project_Brain* m_pxBrain = nullptr;
};
