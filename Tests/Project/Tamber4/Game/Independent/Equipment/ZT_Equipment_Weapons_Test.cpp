/*
 * Checks which weapons on the body are shown or hidden when the visible aiming state changes. The
 * fixture builds item types for three firearms and their ammunition, puts the firearms in a real
 * inventory and makes the pistol the equipment system's current item. Two neighbour objects take
 * the place of the game around it: one answers whether the owner hides carried weapons, the other
 * notes each call that shows or hides an attachment. The test drives the system through pairs of
 * states and then reads those notes.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zt_equipment_weapons_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using System = ZT_Equipment_System;

constexpr unsigned int kuRifle = 0xA6100001u, kuCarbine = 0xA6100002u, kuPistol = 0xA6100003u, kuRounds = 0xA6100004u;
constexpr unsigned int kuModelHash = 0x3D3DF33Du, kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u;

// The models' shown state as the percepts set it.
struct Models final : ZT_ItemPercept_Neighbours
{
    bool HasAttachmentManager(ZT_ItemPercept const&) const override { return true; }
    // The id passed in is handed back as the handle, so later show calls come in under the same
    // id. The test looks these up by item type.
    unsigned int AddAttachment(ZT_ItemPercept const&, unsigned int, unsigned int uID, unsigned int, unsigned int) override { return uID; }
    void ShowAttachment(ZT_ItemPercept const&, unsigned int uID, bool bShow) override { m_xShown[uID] = bShow; }
    // Keeps only the last call for each id. A missing key means that no call came, which the test
    // tells apart from a stored false.
    std::map<unsigned int, bool> m_xShown;
};

struct Owner final : ZT_Equipment_Neighbours
{
    float OwnerHealth(System const&) const override { return 100.0f; }
    bool OwnerHidesCarriedWeapons(System const&) const override { return m_bHides; }
    // Read on each query, so a case can flip it while the system exists.
    bool m_bHides = false;
};

class ZT_EquipmentWeaponsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The blueprints are all complete before the store is initialised below, so no type is
        // taken up half filled in.
        zt_equipment_testtypes::ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO);
        for (auto const& [uType, iSlot] : {std::pair{kuRifle, 0}, std::pair{kuCarbine, 1}, std::pair{kuPistol, 2}})
        {
            Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uType, iSlot, ZT_ITEMCOMPONENT_FIREARM);
            Set(rxBP, kuModelHash, true);
            Set(rxBP, kuMagazineHash, 5);
            Set(rxBP, kuDefaultAmmoHash, kuRounds);
        }
        Store::InitialiseStatic();
        // Both neighbour pointers are static and point at fixture members, so TearDown has to
        // clear them before the fixture is destroyed.
        ZT_ItemPercept_Neighbours::Set(&m_xModels);
        System::SetNeighbours(&m_xOwner);
        m_xClient.InitialiseHealth(100.0f);
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xClient, true);
        m_pxInventory->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        for (unsigned int uType : {kuRifle, kuCarbine, kuPistol})
        {
            m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
            dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(uType, false))->Initialise(false);
        }
        m_pxSystem = std::make_unique<System>(m_xClient, *m_pxInventory, 0);
        m_pxSystem->SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(kuPistol, false)));
        m_pxSystem->MakeOnHandCurrent();
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: the system refers to the inventory and goes first, and the
        // blueprints outlast the item types made from them.
        m_pxSystem.reset();
        m_pxInventory.reset();
        System::SetNeighbours(nullptr);
        ZT_ItemPercept_Neighbours::Set(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }

    Models m_xModels;
    Owner m_xOwner;
    ZT_ClientEntity_PhysicalObject m_xClient{ZT_ClientEntity_PhysicalObject::kusClassID, 4600u};
    std::unique_ptr<ZT_Inventory> m_pxInventory;
    std::unique_ptr<System> m_pxSystem;
};

// The weapons carried on the body (slots 0 and 1; the pistol is in hand) as
// the visible aiming state changes: shown with the camera offset in place;
// with it swapped hidden into aiming state 2 from 0 or 3, shown out of 2
// into 0 or out of 1, left otherwise; hidden while the owner hides them
// (a return to 0 shows them again, as every return to 0 does).
TEST_F(ZT_EquipmentWeaponsTest, CarriedWeaponsFollowTheAimingState)
{
    struct Case
    {
        bool m_bSwapped, m_bHides;
        unsigned int m_uOld, m_uNew;
        int m_iShown; // -1: left as it was
    } const axCases[] = {
        {false, false, 0, 2, 1}, {true, false, 0, 2, 0}, {true, false, 3, 2, 0}, {true, false, 2, 0, 1},
        {true, false, 1, 3, 1},  {true, false, 2, 3, -1}, {false, true, 0, 2, 0}, {false, true, 2, 0, 1},
    };
    for (Case const& rxCase : axCases)
    {
        m_xOwner.m_bHides = false;
        m_pxSystem->SetCameraOffsetSwap(false);
        // Steps to some other state first, so that the next call is a real change into the old
        // state: 0 is reached through 1, and 2 or 3 through 0.
        m_pxSystem->SetVisibleAimingState(rxCase.m_uOld == 0 ? 1u : 0u);
        m_pxSystem->SetVisibleAimingState(rxCase.m_uOld);
        // Drops what the preparation recorded, so the map holds only the calls of the change under
        // test. For 3 to 2 with the swap on, the states run 0, 3, clear, 2, and both weapons end
        // as false.
        m_xModels.m_xShown.clear();
        m_pxSystem->SetCameraOffsetSwap(rxCase.m_bSwapped);
        m_xOwner.m_bHides = rxCase.m_bHides;
        m_pxSystem->SetVisibleAimingState(rxCase.m_uNew);
        for (unsigned int uType : {kuRifle, kuCarbine})
        {
            // Uses count because operator[] would insert a false entry and hide the difference
            // between no call and a hide call.
            if (rxCase.m_iShown < 0)
                EXPECT_EQ(m_xModels.m_xShown.count(uType), 0u) << rxCase.m_uOld << "->" << rxCase.m_uNew;
            else
                EXPECT_EQ(m_xModels.m_xShown[uType], rxCase.m_iShown == 1)
                    << rxCase.m_bSwapped << rxCase.m_bHides << " " << rxCase.m_uOld << "->" << rxCase.m_uNew;
        }
        EXPECT_EQ(m_xModels.m_xShown.count(kuPistol), 0u) << "the weapon in hand is left alone";
    }
}
} // namespace zt_equipment_weapons_test
