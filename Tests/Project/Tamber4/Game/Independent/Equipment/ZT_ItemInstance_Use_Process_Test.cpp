/*
 * Runs health and sound instances through Process against real inventories and records what they
 * ask of the world. Each class reaches the world through a neighbours object set for the class as
 * a whole, and two recorders take that place here. A test makes an inventory for the server or a
 * master client, fills an instance from the carried item, processes it, and then checks the
 * recorded calls and the remaining quantity. Blueprints come first, then the type store and the
 * pool, and teardown runs the other way.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Use_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_use_instance_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;

constexpr unsigned int kuMedkit = 0xA7100001u, kuFullUse = 0xA7100002u, kuWhistle = 0xA7100003u, kuRattle = 0xA7100004u;
constexpr unsigned int kuAlertsHash = 0x8470B7A6u, kuLineHash = 0x7C41CD7Cu, kuLine = 0xA71000F1u, kuDryEvent = 0xA71000F2u;
constexpr unsigned int kuHealHash = 0xB98C8D20u, kuFullHealthHash = 0x9BD8193Cu;
// The order is that of the arguments of ReduceHeartRate: amount, duration, hold.
constexpr unsigned int kuHeartHashes[3] = {0xDC2BF0FDu, 0xCC9C3357u, 0x4F5F5B96u};
constexpr unsigned int kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuOwner = 4700u;

// Records what the processing asked of the world; the owner's actor has
// m_fHealth of 100 (none when m_bNoActor).
struct World final : ZT_ItemInstance_Health_Neighbours
{
    // The health figures are filled in even when there is no actor, so the processing must go by
    // the return value and not by the numbers.
    bool OwnerHealth(unsigned int uGuid, bool bServer, float& rfHealth, float& rfMaximum) const override
    {
        m_auAskedGuids.push_back(uGuid);
        m_abAskedServer.push_back(bServer);
        rfHealth = m_fHealth;
        rfMaximum = 100.0f;
        return !m_bNoActor;
    }
    // A heal sent to anyone but the owner is recorded as 0, which then fails the comparison with
    // the expected amount. The fake needs no assertion of its own.
    void SendHeal(unsigned int uGuid, unsigned int uAmount) const override { m_auHeals.push_back(uGuid == kuOwner ? uAmount : 0u); }
    void ReduceHeartRate(unsigned int, float fAmount, float fDuration, float fHold) const override
    {
        // Only the latest figures are kept; the counter tells whether, and how often, the call was
        // made.
        m_afHeart = {fAmount, fDuration, fHold};
        ++m_uHeartCalls;
    }
    float m_fHealth = 100.0f;
    bool m_bNoActor = false;
    // The neighbour methods are const, so the records have to be mutable to be written from them.
    mutable std::vector<unsigned int> m_auAskedGuids;
    mutable std::vector<bool> m_abAskedServer;
    mutable std::vector<unsigned int> m_auHeals;
    mutable std::vector<float> m_afHeart;
    mutable unsigned int m_uHeartCalls = 0;
};

// Records an item sound's requests; the owner stands at (1, 2, 3) on
// either side (nowhere when m_bNoActor).
struct Hearing final : ZT_ItemInstance_Sound_Neighbours
{
    bool OwnerPosition(unsigned int, bool, Tolva_Vector_3& rxPosition) const override
    {
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return !m_bNoActor;
    }
    void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxAt, unsigned int uKind, float fRadius) const override
    {
        // Folds owner, position and radius into one value: the sound kind is recorded only if all
        // three are right, otherwise 0. Checking y alone is enough to tell the owner's position
        // from a zero vector.
        m_auRegistered.push_back(uGuid == kuOwner && rxAt.y == 2.0f && fRadius == 1.0f ? uKind : 0u);
    }
    void PlayDialogue(unsigned int, unsigned int uLine) const override { m_auLines.push_back(uLine); }
    void PlayEvent(unsigned int uEvent, Tolva_Vector_3 const&, unsigned int uGuid) const override
    {
        m_auEvents.push_back(uGuid == kuOwner ? uEvent : 0u);
    }
    void ReportItemUsed(unsigned int uType) const override { m_auReports.push_back(uType); }
    bool m_bNoActor = false;
    mutable std::vector<unsigned int> m_auRegistered, m_auLines, m_auEvents, m_auReports;
};

// Builds four item types and offers helpers that carry an item, use it or sound it. Inventories
// made during a test are kept until teardown, so the item references that Make returns stay valid
// throughout.
class ZT_ItemInstance_UseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two medkits differ only in whether they may be used at full health, so a different
        // outcome can only come from that setting.
        for (unsigned int uType : {kuMedkit, kuFullUse})
        {
            Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uType);
            Set(rxBP, Store::kuPublishedHash, true);
            Set(rxBP, ZT_ItemType::kuMetaTypeHash, int(ZT_ITEMMETATYPE_ACTIVE));
            Set(rxBP, ZT_ItemType::kuSlotHash, 5);
            Set(rxBP, ZT_ItemType::kuComponentsHash, int(ZT_ITEMCOMPONENT_MEDICAL));
            Set(rxBP, ZT_ItemType::kuCategoryHash, int(ZT_ITEMCATEGORY_MEDKIT));
            Set(rxBP, kuMaxQuantityHash, 5);
            Set(rxBP, kuHealHash, 40);
            // The three heart figures become 1, 2 and 3. Being distinct, they reveal a mix-up in
            // their order.
            for (unsigned int u = 0; u < 3; ++u)
                Set(rxBP, kuHeartHashes[u], float(u + 1));
            Set(rxBP, kuFullHealthHash, uType == kuFullUse);
        }
        // Both types have a line to speak, but only the whistle alerts; silence from the rattle
        // therefore comes from the alert setting and not from the lack of a line.
        for (unsigned int uType : {kuWhistle, kuRattle})
        {
            Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uType);
            Set(rxBP, Store::kuPublishedHash, true);
            Set(rxBP, ZT_ItemType::kuMetaTypeHash, int(ZT_ITEMMETATYPE_ACTIVE));
            Set(rxBP, ZT_ItemType::kuSlotHash, 5);
            Set(rxBP, ZT_ItemType::kuComponentsHash, int(ZT_ITEMCOMPONENT_SOUNDABLE));
            Set(rxBP, kuMaxQuantityHash, 5);
            Set(rxBP, kuAlertsHash, uType == kuWhistle);
            Set(rxBP, kuLineHash, kuLine);
        }
        // The item blueprints must already be registered when the store is initialised, since the
        // types Make asks for come from them.
        Store::InitialiseStatic();
        ZT_ItemInstanceFactory::CreateMempool();
        ZT_ItemInstance_Health::SetNeighbours(&m_xWorld);
        ZT_ItemInstance_Sound::SetNeighbours(&m_xHearing);
    }
    void TearDown() override
    {
        // The recorders are members of this fixture, while the pointers to them are shared by all
        // instances of the class. They are cleared so that they do not outlast the test.
        ZT_ItemInstance_Health::SetNeighbours(nullptr);
        ZT_ItemInstance_Sound::SetNeighbours(nullptr);
        // The inventories go while the pool and the type store are still up, because the items
        // they hold were made from those types.
        m_xInventories.clear();
        ZT_ItemInstanceFactory::DestroyMempool();
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    // Two of uType carried by the server (bServer) or a master client.
    ZT_ActiveItem& Make(unsigned int uType, bool bServer, bool bPlayerOwned = true)
    {
        // Only the server form takes bPlayerOwned; for a client the argument has no effect.
        m_xInventories.push_back(bServer ? std::make_unique<ZT_Inventory>(m_xServerOwner, false, bPlayerOwned)
                                         : std::make_unique<ZT_Inventory>(m_xClientOwner, true));
        ZT_Inventory& rxInventory = *m_xInventories.back();
        rxInventory.Initialise(nullptr, 1.0f);
        // Two are added, so one use leaves 1 and an untouched stack leaves 2; the item stays in
        // the inventory either way.
        rxInventory.DoAddItem(uType, 2, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_ActiveItem* pxItem = dynamic_cast<ZT_ActiveItem*>(rxInventory.GetActiveItem(uType, false));
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function returning a reference.
        EXPECT_NE(pxItem, nullptr);
        return *pxItem;
    }
    // An item sound of rxItem (a firearm's dry fire when bFirearm).
    static void Sound(ZT_ActiveItem& rxItem, bool bFirearm)
    {
        ZT_ItemInstance_Sound* pxSound = ZT_ItemInstance_Sound::Create();
        ASSERT_NE(pxSound, nullptr);
        pxSound->ReadFromActiveItem(rxItem, false);
        // Both fields are set after the read from the item, so these are the values Process sees.
        pxSound->m_xData.m_ucFirearmSound = bFirearm;
        pxSound->m_xData.m_uSoundEvent = bFirearm ? kuDryEvent : 0u;
        EXPECT_TRUE(pxSound->Process());
        ZT_ItemInstanceFactory::DestroyInstance(pxSound);
    }
    static void Use(ZT_ActiveItem& rxItem)
    {
        ZT_ItemInstance_Health* pxHealth = ZT_ItemInstance_Health::Create();
        ASSERT_NE(pxHealth, nullptr);
        pxHealth->ReadFromActiveItem(rxItem, false);
        // Process returns true even where nothing is healed or used up, so the tests judge the
        // outcome by the records and the quantity.
        EXPECT_TRUE(pxHealth->Process());
        ZT_ItemInstanceFactory::DestroyInstance(pxHealth);
    }

    World m_xWorld;
    Hearing m_xHearing;
    // Both owners share one guid, which lets the recorders recognise the owner on either side.
    ZT_ServerEntity_PhysicalObject m_xServerOwner{ZT_ServerEntity_PhysicalObject::kusClassID, kuOwner};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, kuOwner};
    // Declared after the owners, so it is destroyed before them; the inventories are built on
    // references to those owners.
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
};

// The server: a hurt owner is healed by the type's amount; a medkit at full
// health is used up unhealed unless its type may be used at full health;
// without the owner's actor nothing heals but the item is still used up.
TEST_F(ZT_ItemInstance_UseTest, ServerHealsAndUsesUp)
{
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uType;
        float m_fHealth;
        bool m_bNoActor;
        bool m_bHealed;
    };
    Case const axCases[] = {
        {"hurt", kuMedkit, 50.0f, false, true},
        {"full health", kuMedkit, 100.0f, false, false},
        {"usable at full health", kuFullUse, 100.0f, false, true},
        {"no actor", kuMedkit, 50.0f, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szWhat);
        m_xWorld.m_auHeals.clear();
        m_xWorld.m_fHealth = rxCase.m_fHealth;
        m_xWorld.m_bNoActor = rxCase.m_bNoActor;
        // Each row gets its own inventory, so the count starts at 2 again and the expected 1 does
        // not depend on earlier rows.
        ZT_ActiveItem& rxItem = Make(rxCase.m_uType, true);
        Use(rxItem);
        EXPECT_EQ(m_xWorld.m_auHeals, rxCase.m_bHealed ? std::vector<unsigned int>{40u} : std::vector<unsigned int>{});
        EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(rxCase.m_uType), 1u);
        EXPECT_EQ(m_xWorld.m_uHeartCalls, 0u);
    }
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(m_xWorld.m_abAskedServer.empty());
    EXPECT_TRUE(m_xWorld.m_abAskedServer.back());
}

// The master client lowers a hurt owner's heart rate by the type's three
// figures and uses nothing up (the server does); an AI's medkit does nothing.
TEST_F(ZT_ItemInstance_UseTest, MasterClientCalmsTheHeartAndAIUsesNothing)
{
    m_xWorld.m_fHealth = 100.0f;
    ZT_ActiveItem& rxFull = Make(kuMedkit, false);
    // At full health the client leaves the heart rate alone; the same type at health 30 triggers
    // the call below.
    Use(rxFull);
    EXPECT_EQ(m_xWorld.m_uHeartCalls, 0u);
    m_xWorld.m_fHealth = 30.0f;
    ZT_ActiveItem& rxHurt = Make(kuMedkit, false);
    Use(rxHurt);
    EXPECT_EQ(m_xWorld.m_uHeartCalls, 1u);
    EXPECT_EQ(m_xWorld.m_afHeart, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(rxHurt.GetInventory().GetItemQuantity(kuMedkit), 2u);
    EXPECT_TRUE(m_xWorld.m_auHeals.empty());

    // The third argument makes this a server inventory that no player owns.
    ZT_ActiveItem& rxAI = Make(kuMedkit, true, false);
    // The client uses above have already asked for the owner's health. Clearing the list makes the
    // check below show that the AI's use stops before it even asks.
    m_xWorld.m_auAskedGuids.clear();
    Use(rxAI);
    EXPECT_TRUE(m_xWorld.m_auAskedGuids.empty());
    EXPECT_EQ(rxAI.GetInventory().GetItemQuantity(kuMedkit), 2u);
}
// The server: an alerting item's sound is registered for the AI (kind
// 0x10013, radius 1) and the owner speaks its line; every item sound is
// reported; a firearm's sound does nothing there. A client plays a
// firearm's sound event at the owner and ignores item sounds; without the
// owner's actor nothing happens.
TEST_F(ZT_ItemInstance_UseTest, ItemSounds)
{
    Sound(Make(kuWhistle, true), false);
    Sound(Make(kuRattle, true), false);
    // The whistle would alert as an item sound. Marked as a firearm's sound it must add nothing to
    // the registrations, lines or reports checked next.
    Sound(Make(kuWhistle, true), true);
    EXPECT_EQ(m_xHearing.m_auRegistered, std::vector<unsigned int>{ZT_ItemInstance_Sound::kuAlertSoundKind});
    EXPECT_EQ(m_xHearing.m_auLines, std::vector<unsigned int>{kuLine});
    EXPECT_EQ(m_xHearing.m_auReports, (std::vector<unsigned int>{kuWhistle, kuRattle}));
    EXPECT_TRUE(m_xHearing.m_auEvents.empty());

    Sound(Make(kuWhistle, false), false);
    Sound(Make(kuWhistle, false), true);
    // Of the two client sounds only the firearm's is played, while the report count stays at the
    // two made on the server.
    EXPECT_EQ(m_xHearing.m_auEvents, std::vector<unsigned int>{kuDryEvent});
    EXPECT_EQ(m_xHearing.m_auReports.size(), 2u);

    m_xHearing.m_bNoActor = true;
    Sound(Make(kuWhistle, true), false);
    Sound(Make(kuWhistle, false), true);
    // Both counts are unchanged from before the actor was taken away, so neither side acted.
    EXPECT_EQ(m_xHearing.m_auReports.size(), 2u);
    EXPECT_EQ(m_xHearing.m_auEvents.size(), 1u);
}
} // namespace zt_use_instance_test
