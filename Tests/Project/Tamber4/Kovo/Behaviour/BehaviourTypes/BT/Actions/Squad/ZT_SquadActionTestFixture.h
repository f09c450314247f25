#pragma once
// A local server with the AI's squads: a squad of real AI actors (each with
// its actor brain) whose brain the squad actions under test belong to.
//
//   ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {8121, 8122});
//   ZT_Behaviour_BTA_SquadSearch xSearch(*rxSquad.GetBrain());
//   Refresh(rxSquad);   // the members' recorded positions
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <initializer_list>
#include <memory>
#include <vector>

class ZT_SquadActionTestFixture : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Kovo_System::Initialise();
        ZT_ServerEntity_Squad::InitialiseMempools();
        ZT_LockSpace::Initialise();
    }
    void TearDown() override
    {
        m_apxSquads.clear();
        m_apxActors.clear();
        ZT_LockSpace::Shutdown();
        ZT_ServerEntity_Squad::ShutdownMempools();
        ZT_ServerEntity_Actor::ResetBVH();
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        Kovo_System::Reset();
        Kovo_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    // An AI actor at the position, facing +z (right +x).
    ZT_ServerEntity_Actor& MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        m_apxActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_apxActors.back());
        rxActor.SetEntityActive(true);
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return rxActor;
    }
    ZT_ServerEntity_Squad& MakeSquad(unsigned int uGuid, std::initializer_list<unsigned int> auMembers)
    {
        m_apxSquads.emplace_back(ZT_ServerEntity_Squad::Create(uGuid));
        auto& rxSquad = static_cast<ZT_ServerEntity_Squad&>(*m_apxSquads.back());
        rxSquad.SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
        for (unsigned int const uMember : auMembers)
        {
            if (!ZT_ServerEntity_Actor::FindActor(uMember))
                MakeActor(uMember).SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
            rxSquad.AddMember(uMember);
        }
        Refresh(rxSquad);
        return rxSquad;
    }
    // The next frame's threaded squad update: member positions and counts.
    void Refresh(ZT_ServerEntity_Squad& rxSquad)
    {
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        rxSquad.ThreadedUpdate();
    }

    unsigned int m_uFrame = 0;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_apxSquads;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_apxActors;
};
