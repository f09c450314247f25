// Test support: a server soldier with real hands and an inventory on a
// local server with physics. A test's SetUp calls SetUpWorld, registers its
// item types, then ArmSoldier with the types it carries (one of each);
// TearDown shuts the hands, the inventory and the world down again.
#pragma once

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class ZT_ArmedServerSoldierTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The blueprints, the server flag and a game step the hands need.
    void SetUpWorld()
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        Tolva_TimersTestAccess::SetGameTime(0.05f);
    }
    // The soldier of that guid, made from a blueprint of its own with one
    // equipment copy and that loadout, holding one of each type.
    void ArmSoldier(unsigned int uGuid, unsigned int uBlueprint, unsigned int uLoadout, std::initializer_list<unsigned int> auTypes)
    {
        Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(ZT_ServerEntity_PhysicalObject::kuBlueprintTypeHash, uBlueprint);
        tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamEquipmentCount, 1);
        tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamLoadout, uLoadout);
        ZT_ItemTypeStore::InitialiseStatic();
        m_pxActor.reset(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_pxActor->ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
        ASSERT_NE(m_pxActor->GetInventory().Get(), nullptr);
        for (unsigned int uType : auTypes)
            m_pxActor->GetInventory().Get()->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ASSERT_TRUE(m_pxActor->GetEquipment(0).Initialise(true));
    }
    void TearDown() override
    {
        if (m_pxActor)
        {
            m_pxActor->GetEquipment(0).Shutdown();
            m_pxActor->GetInventory().Shutdown();
            m_pxActor.reset();
        }
        ZT_ItemTypeStore::ShutdownStatic();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }

    bool m_bOldServer = false;
    std::unique_ptr<ZT_ServerEntity_Actor> m_pxActor;
};
