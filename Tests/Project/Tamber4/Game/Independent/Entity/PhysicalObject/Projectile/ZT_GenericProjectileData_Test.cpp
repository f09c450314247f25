#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

#include <gtest/gtest.h>

namespace zt_genericprojectiledata_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Data = ZT_GenericProjectileData;

constexpr unsigned int kuType = 0x818AD146u;
constexpr unsigned int kuGrenade = 0xC0DE0001u;
constexpr unsigned int kuTriggerDelay = 0xEF2B0872u, kuLaunchFuseTime = 0x8489F7E5u;
constexpr unsigned int kuTriggerMode = 0x7B54346Du, kuTriggerEffect = 0xDA26E543u;
constexpr unsigned int kuRandomSpin = 0x147DFCAAu, kuStickOnImpact = 0xFCBD8AD2u;
constexpr unsigned int kuSpawnBlueprint = 0xD637BA72u, kuExplosiveItem = 0x79F3415Au;

class ZT_GenericProjectileDataTest : public ::testing::Test
{
protected:
    // Other suites of this process may have filled the cache.
    void SetUp() override { Data::EmptyCache(); }
    void TearDown() override
    {
        while (m_iHolders-- > 0)
            Data::RemoveHolder();
        Data::EmptyCache();
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    void Hold()
    {
        Data::AddHolder();
        ++m_iHolders;
    }
    int m_iHolders = 0;
};

// Without a blueprint the record keeps the constructor's defaults (flags and
// spin zero) but for the collision proxy; with an empty one the blueprint
// defaults apply: random spin and inherited speed on, the spawn blueprint and
// explosive item default to the record's own name.
TEST_F(ZT_GenericProjectileDataTest, DefaultsWithAndWithoutBlueprint)
{
    Data const* pxMissing = Data::GetDataByHash(0xBAD0u, kuType);
    ASSERT_NE(pxMissing, nullptr);
    EXPECT_EQ(pxMissing->m_eCollisionProxy, 6);
    EXPECT_EQ(pxMissing->m_uFlags, 0u);
    EXPECT_EQ(pxMissing->m_uSpawnBlueprintHash, 0u);
    EXPECT_FLOAT_EQ(pxMissing->m_fLaunchSpeed, 20.0f);
    EXPECT_FLOAT_EQ(pxMissing->m_fSpawnConeAngleA, 3.14159265f);
    EXPECT_EQ(Data::GetDataByHash(0xBAD0u, kuType), pxMissing); // cached like any other

    Add(kuType, kuGrenade);
    Data const* pxData = Data::GetDataByHash(kuGrenade, kuType);
    ASSERT_NE(pxData, nullptr);
    EXPECT_EQ(pxData->m_eCollisionProxy, 0);
    EXPECT_EQ(pxData->m_uFlags, Data::kuRandomSpin | Data::kuInheritSpeed);
    EXPECT_EQ(pxData->m_uSpawnBlueprintHash, kuGrenade);
    EXPECT_EQ(pxData->m_pxExplosive, nullptr); // no item type store
    EXPECT_FLOAT_EQ(pxData->m_fElasticity, 0.2f);
    EXPECT_FLOAT_EQ(pxData->m_fMaxImpactSpeed, 5.0f);
    EXPECT_FLOAT_EQ(pxData->m_fClientBlendTime, 1.5f);
    EXPECT_EQ(pxData->m_uMinTriggerCount, 1u);
    EXPECT_EQ(pxData->m_uMaxTriggerCount, 1u);
    EXPECT_EQ(Data::GetCachedCount(), 2u);
}

// The launch fuse time defaults to the trigger delay as read; set, it stands.
TEST_F(ZT_GenericProjectileDataTest, LaunchFuseDefaultsToTriggerDelay)
{
    Set(Add(kuType, kuGrenade), kuTriggerDelay, 3.0f);
    Tolva_Blueprint& rxOwn = Add(kuType, kuGrenade + 1);
    Set(rxOwn, kuTriggerDelay, 3.0f);
    Set(rxOwn, kuLaunchFuseTime, 0.5f);
    EXPECT_FLOAT_EQ(Data::GetDataByHash(kuGrenade, kuType)->m_fLaunchFuseTime, 3.0f);
    EXPECT_FLOAT_EQ(Data::GetDataByHash(kuGrenade + 1, kuType)->m_fLaunchFuseTime, 0.5f);
    EXPECT_FLOAT_EQ(Data::GetDataByHash(kuGrenade + 1, kuType)->m_fTriggerDelay, 3.0f);
}

// Enumerations above 4 are ignored; flags read as set; effects 1 and 4 are
// explosive.
TEST_F(ZT_GenericProjectileDataTest, EnumerationsAndFlags)
{
    struct Case
    {
        int iMode, iEffect;
        Data::ETriggerMode eMode;
        Data::ETriggerEffect eEffect;
        bool bExplosive;
    };
    Case const axCases[] = {
        {7, 1, Data::TRIGGER_MODE_LAUNCH, Data::TRIGGER_EFFECT_EXPLODE, true},
        {4, 4, Data::TRIGGER_MODE_LAUNCH_AND_IMPACT, Data::TRIGGER_EFFECT_ARTILLERY, true},
        {3, 3, Data::TRIGGER_MODE_APEX, Data::TRIGGER_EFFECT_SUB_PROJECTILE, false},
        {2, 5, Data::TRIGGER_MODE_REST, Data::TRIGGER_EFFECT_NONE, false},
        {-1, 2, Data::TRIGGER_MODE_LAUNCH, Data::TRIGGER_EFFECT_TRAP, false},
    };
    unsigned int uHash = kuGrenade;
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint& rxBP = Add(kuType, ++uHash);
        Set(rxBP, kuTriggerMode, rxCase.iMode);
        Set(rxBP, kuTriggerEffect, rxCase.iEffect);
        Set(rxBP, kuRandomSpin, false);
        Set(rxBP, kuStickOnImpact, true);
        Data const* pxData = Data::GetDataByHash(uHash, kuType);
        ASSERT_NE(pxData, nullptr);
        EXPECT_EQ(pxData->GetTriggerMode(), rxCase.eMode) << rxCase.iMode;
        EXPECT_EQ(pxData->GetTriggerEffect(), rxCase.eEffect) << rxCase.iEffect;
        EXPECT_EQ(pxData->IsExplosive(), rxCase.bExplosive) << rxCase.iEffect;
        EXPECT_FALSE(pxData->IsRandomSpin());
        EXPECT_TRUE(pxData->IsStickOnImpact());
        EXPECT_TRUE(pxData->IsInheritSpeed());
    }
}

// The record is keyed by name alone: a second type hash gets the first
// record, built from the first type.
TEST_F(ZT_GenericProjectileDataTest, KeyedByNameAlone)
{
    Set(Add(kuType, kuGrenade), kuSpawnBlueprint, 0x1234u);
    Set(Add(0x77u, kuGrenade), kuSpawnBlueprint, 0x5678u);
    Data const* pxFirst = Data::GetDataByHash(kuGrenade, kuType);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(Data::GetDataByHash(kuGrenade, 0x77u), pxFirst);
    EXPECT_EQ(pxFirst->m_uBlueprintTypeHash, kuType);
    EXPECT_EQ(pxFirst->m_uSpawnBlueprintHash, 0x1234u);
}

// The explosive parameters come from the item type named by the record's
// parameter (its own name by default), only when that type carries them.
TEST_F(ZT_GenericProjectileDataTest, ExplosiveFromItemType)
{
    Tolva_Blueprint& rxItem = Add(ZT_ItemTypeStore::kuItemBlueprintType, kuGrenade);
    Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    Set(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_EXPLOSIVE));
    Tolva_Blueprint& rxPlain = Add(ZT_ItemTypeStore::kuItemBlueprintType, kuGrenade + 1);
    Set(rxPlain, ZT_ItemTypeStore::kuPublishedHash, true);
    Set(rxPlain, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    Set(Add(ZT_ItemTypeStore::kuItemBlueprintType, kuGrenade + 2), kuExplosiveItem, 0u);
    ZT_ItemTypeStore::InitialiseStatic();
    ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(kuGrenade);
    ASSERT_NE(pxType, nullptr);
    ASSERT_NE(pxType->GetExplosive(), nullptr);

    EXPECT_EQ(Data::GetDataByHash(kuGrenade, kuType)->m_pxExplosive, pxType->GetExplosive());
    EXPECT_EQ(Data::GetDataByHash(kuGrenade + 1, kuType)->m_pxExplosive, nullptr); // no explosive part
    EXPECT_EQ(Data::GetDataByHash(kuGrenade + 2, kuType)->m_pxExplosive, nullptr); // zero hash
}

// Start of play and shutdown empty the cache, so the next lookup re-reads the
// blueprint; while a projectile still holds a record nothing is freed.
TEST_F(ZT_GenericProjectileDataTest, CacheEmptiedOnlyWithoutHolders)
{
    Set(Add(kuType, kuGrenade), kuTriggerDelay, 1.0f);
    Data const* pxData = Data::GetDataByHash(kuGrenade, kuType);
    ASSERT_NE(pxData, nullptr);
    Tolva_Blueprint_System::Reset(); // the blueprint changes
    Set(Add(kuType, kuGrenade), kuTriggerDelay, 2.0f);
    EXPECT_FLOAT_EQ(Data::GetDataByHash(kuGrenade, kuType)->m_fTriggerDelay, 1.0f); // never re-read while cached

    Hold();
    ZT_Game_Core::Shutdown();
    EXPECT_EQ(Data::GetCachedCount(), 1u);
    EXPECT_FLOAT_EQ(pxData->m_fTriggerDelay, 1.0f); // still alive for its holder
    EXPECT_FALSE(Data::EmptyCache());

    Data::RemoveHolder();
    --m_iHolders;
    ZT_Game_Core::Shutdown();
    EXPECT_EQ(Data::GetCachedCount(), 0u);
    EXPECT_FLOAT_EQ(Data::GetDataByHash(kuGrenade, kuType)->m_fTriggerDelay, 2.0f);
    ZT_Game_Core::BeginPlayerInitialisation();
    EXPECT_EQ(Data::GetCachedCount(), 0u);
}
} // namespace zt_genericprojectiledata_test
