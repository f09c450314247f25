#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Bullet_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace zt_bullet_process_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using B = ZT_ItemInstance_Bullet;
using Victim = ZT_Bullet_VictimFacts;

constexpr unsigned int kuRifle = 0xB1000001u, kuPistol = 0xB1000002u, kuRounds = 0xB1000003u;
constexpr unsigned int kuExitRounds = 0xB1000004u, kuBlastRounds = 0xB1000005u;
constexpr unsigned int kuExitRifle = 0xB1000006u, kuBlastRifle = 0xB1000007u, kuHeavy = 0xB1000008u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuSemiHash = 0x2E8CBEF5u;
constexpr unsigned int kuDamageHash = 0x3AD72068u, kuHeadMultiplierHash = 0x67AF89D0u, kuHeadRangeHash = 0x6B8BE791u;
constexpr unsigned int kuRifleKillRangeHash = 0x6A28563Fu, kuCloseRangeHash = 0x3372E850u, kuCloseDamageHash = 0x2305BEBCu;
constexpr unsigned int kuLoudnessHash = 0xE3B4B5D6u, kuRangeHash = 0xB32DBDABu, kuExitEffectHash = 0x557830E9u;
constexpr unsigned int kuExitDecalHash = 0x696D93A4u, kuDecalChanceHash = 0x9B2D84BEu;
constexpr unsigned int kuFalloffCurveHash = 0x14F34760u, kuFalloffCurve = 0xB1000010u;
constexpr unsigned int kuFalloffPistol = 0xB1000011u, kuNoRangePistol = 0xB1000012u;
constexpr unsigned int kuOwner = 4700u, kuSoldier = 4701u, kuPlayer = 4702u, kuCrate = 4703u, kuFlock = 4704u;
constexpr float kfDamage = 40.0f, kfCloseDamage = 80.0f, kfHeadMultiplier = 2.0f, kfLoudness = 50.0f;

// The world as the bullet sees it, and what it sends.
struct World final : ZT_ItemInstance_Bullet_Neighbours
{
    void DescribeVictim(unsigned int uGuid, int, Victim& rxOut) const override
    {
        auto const it = m_xVictims.find(uGuid);
        rxOut = it == m_xVictims.end() ? Victim() : it->second;
    }
    bool FindServerActor(unsigned int uGuid, ZT_Bullet_ServerActorFacts& rxOut) const override
    {
        auto const it = m_xActors.find(uGuid);
        if (it == m_xActors.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool IsBulletCamActive() const override { return false; }
    float GetDamageResistanceForEntity(unsigned int, unsigned int, int) const override { return 1.0f; }
    float GetDamageResistanceForBone(int, unsigned int) const override { return 1.0f; }
    bool ProbeExitSurface(Tolva_Vector_3 const&, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int uIgnore,
                          Tolva_Vector_3& rxHit, Tolva_Vector_3& rxNormal) const override
    {
        m_xProbe = rxDirection;
        m_fProbeLength = fLength;
        m_uProbeIgnore = uIgnore;
        rxHit = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        rxNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        return true;
    }
    float DrawUnitFloat() const override { return m_fDraw; }
    void RegisterSound(unsigned int uOwner, Tolva_Vector_3 const&, unsigned int uKind, float fRadius) const override
    {
        m_xSounds.push_back({uOwner, uKind, fRadius});
    }
    void RegisterBirdsAndAnimalReaction(unsigned int uKind, Tolva_Vector_3 const&, float fStrength) const override
    {
        m_xAnimals.push_back({0, uKind, fStrength});
    }
    void SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int, float, int iPath, bool bForced) const override
    {
        m_xVictimSends.push_back(rxRequest);
        m_iLastPath = iPath;
        m_bLastForced = bForced;
    }
    void SendEnvironment(ZT_EntityDamage_ApplyToEnvironment const& rxRecord, unsigned int, unsigned int uDestination, float,
                         unsigned int) const override
    {
        m_xEnvironmentSends.push_back(rxRecord);
        m_uLastDestination = uDestination;
    }
    void SendExit(ZT_EntityDamage_ApplyExit_ToEntity const&, unsigned int, unsigned int, float, unsigned int) const override
    {
        ++m_uExits;
    }
    void SendRadial(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int, float, unsigned int) const override
    {
        m_xRadials.push_back(rxRequest);
    }
    void SendImpactKnowledge(unsigned int, Tolva_Vector_3 const&, unsigned int, float) const override { ++m_uImpactKnowledge; }
    unsigned int Sends() const
    {
        return unsigned(m_xVictimSends.size() + m_xEnvironmentSends.size() + m_xRadials.size()) + m_uExits + m_uImpactKnowledge;
    }

    struct Sound
    {
        unsigned int m_uOwner, m_uKind;
        float m_fRadius;
    };
    std::map<unsigned int, Victim> m_xVictims;
    std::map<unsigned int, ZT_Bullet_ServerActorFacts> m_xActors;
    mutable std::vector<Sound> m_xSounds, m_xAnimals;
    mutable std::vector<ZT_EntityDamage_RequestVictim> m_xVictimSends;
    mutable std::vector<ZT_EntityDamage_ApplyToEnvironment> m_xEnvironmentSends;
    mutable std::vector<ZT_EntityDamage_RequestRadial> m_xRadials;
    mutable unsigned int m_uExits = 0, m_uImpactKnowledge = 0, m_uLastDestination = 0;
    mutable int m_iLastPath = 0;
    mutable Tolva_Vector_3 m_xProbe;
    mutable float m_fProbeLength = 0.0f;
    mutable unsigned int m_uProbeIgnore = 0;
    float m_fDraw = 0.5f;
    mutable bool m_bLastForced = false;
};

class ZT_ItemInstance_BulletProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gun(kuRifle, 2, kuRounds);
        Gun(kuPistol, 4, kuRounds);
        Gun(kuExitRifle, 2, kuExitRounds);
        Gun(kuBlastRifle, 2, kuBlastRounds);
        Gun(kuHeavy, 4, kuRounds, 5000.0f);
        Set(Gun(kuFalloffPistol, 4, kuRounds), kuFalloffCurveHash, kuFalloffCurve);
        Set(Gun(kuNoRangePistol, 4, kuRounds, kfDamage, 0.0f), kuFalloffCurveHash, kuFalloffCurve);
        Ammo(kuRounds, 0);
        Tolva_Blueprint& rxExit = Ammo(kuExitRounds, 0);
        Set(rxExit, kuExitEffectHash, 0x1234u);
        Set(rxExit, kuExitDecalHash, 0x5678u);
        Set(rxExit, kuDecalChanceHash, 0.25f);
        Ammo(kuBlastRounds, ZT_ITEMCOMPONENT_EXPLOSIVE);
        Store::InitialiseStatic();
        ZT_ItemInstanceFactory::CreateMempool();
        B::SetNeighbours(&m_xWorld);
        B::Test_Reset();
        m_xWorld.m_xVictims[kuSoldier] = Actor(false);
        m_xWorld.m_xVictims[kuPlayer] = Actor(true);
        m_xWorld.m_xVictims[kuCrate].eKind = Victim::KIND_PHYSICAL_OBJECT;
        m_xWorld.m_xVictims[kuFlock].eKind = Victim::KIND_FLOCK;
        m_xWorld.m_xActors[kuSoldier] = ZT_Bullet_ServerActorFacts{kuSoldier, false, 100.0f, 2};
        m_xWorld.m_xActors[kuPlayer] = ZT_Bullet_ServerActorFacts{kuPlayer, true, 100.0f, 2};
        m_xSaved = ZT_Settings::s_xGame;
    }
    void TearDown() override
    {
        ZT_Settings::s_xGame = m_xSaved;
        for (B* pxBullet : m_xBullets)
            ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
        m_xSystems.clear();
        m_xInventories.clear();
        B::SetNeighbours(nullptr);
        B::Test_Reset();
        ZT_ItemInstanceFactory::DestroyMempool();
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    static Victim Actor(bool bPlayer)
    {
        Victim xVictim;
        xVictim.eKind = Victim::KIND_PHYSICAL_OBJECT;
        xVictim.bClientActor = true;
        xVictim.bPlayer = bPlayer;
        xVictim.bAIActor = !bPlayer;
        return xVictim;
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iMetaType, int iComponents, int iCategory)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
        Set(rxBP, ZT_ItemType::kuSlotHash, 0);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        return rxBP;
    }
    static Tolva_Blueprint& Ammo(unsigned int uHash, int iComponents)
    {
        return Type(uHash, ZT_ITEMMETATYPE_AMMO, iComponents, 0);
    }
    // A semi-automatic firearm of 10 rounds: damage 40, head x2 (kills
    // within 1), rifle kills within 5, 80 within 3, loud, range 100 unless told.
    static Tolva_Blueprint& Gun(unsigned int uHash, int iCategory, unsigned int uAmmo, float fDamage = kfDamage, float fRange = 100.0f)
    {
        Tolva_Blueprint& rxBP = Type(uHash, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_FIREARM, iCategory);
        Set(rxBP, kuMagazineHash, 10);
        Set(rxBP, kuDefaultAmmoHash, uAmmo);
        Set(rxBP, kuSemiHash, true);
        Set(rxBP, kuDamageHash, fDamage);
        Set(rxBP, kuHeadMultiplierHash, kfHeadMultiplier);
        Set(rxBP, kuHeadRangeHash, 1.0f);
        Set(rxBP, kuRifleKillRangeHash, 5.0f);
        Set(rxBP, kuCloseRangeHash, 3.0f);
        Set(rxBP, kuCloseDamageHash, kfCloseDamage);
        Set(rxBP, kuLoudnessHash, kfLoudness);
        Set(rxBP, kuRangeHash, fRange);
        return rxBP;
    }
    // A server item of that type (its owner a player's when asked).
    ZT_ActiveItem& Item(unsigned int uType, bool bPlayerOwned = false)
    {
        m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xOwner, true, bPlayerOwned));
        ZT_Inventory& rxInventory = *m_xInventories.back();
        rxInventory.Initialise(nullptr, 1.0f);
        rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_ActiveItem* pxItem = dynamic_cast<ZT_ActiveItem*>(rxInventory.GetActiveItem(uType, false));
        EXPECT_NE(pxItem, nullptr);
        return *pxItem;
    }
    // A server equipment system of a player's inventory (its master copy or
    // not) holding the rifle.
    ZT_Equipment_System& RifleSystem(bool bMaster, ZT_ActiveItem*& rpxRifle)
    {
        m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xOwner, bMaster, true));
        ZT_Inventory& rxInventory = *m_xInventories.back();
        rxInventory.Initialise(nullptr, 1.0f);
        rxInventory.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        m_xSystems.push_back(std::make_unique<ZT_Equipment_System>(m_xOwner, rxInventory, 0));
        rpxRifle = dynamic_cast<ZT_ActiveItem*>(rxInventory.GetActiveItem(kuRifle, false));
        EXPECT_NE(rpxRifle, nullptr);
        return *m_xSystems.back();
    }
    // An instance of the item's shot hitting the guid.
    B& Bullet(ZT_ActiveItem& rxItem, unsigned int uHit, int iLocation = -1, float fDistance = 50.0f, unsigned int uFlags = 0)
    {
        B* pxBullet = B::Create();
        EXPECT_NE(pxBullet, nullptr);
        m_xBullets.push_back(pxBullet);
        pxBullet->ReadFromActiveItem(rxItem, true);
        pxBullet->m_xData.m_uHitEntityGuid = uHit;
        pxBullet->m_xData.m_iShotLocation = iLocation;
        pxBullet->m_xData.m_fDistance = fDistance;
        pxBullet->m_xData.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        pxBullet->m_xData.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        pxBullet->m_xData.m_uNodeFlags |= uFlags;
        return *pxBullet;
    }

    World m_xWorld;
    ZT_Game_Settings m_xSaved;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, kuOwner};
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
    std::vector<std::unique_ptr<ZT_Equipment_System>> m_xSystems;
    std::vector<B*> m_xBullets;
};

// The damage rule, case by case: flocks die, nothing found takes nothing;
// head shots kill within the head range, else take the (close-range) damage
// times the head multiplier; rifle body shots kill within the rifle range;
// the node's modifier scales by 1 + modifier clamped to 0..1; the vehicle,
// grenade and scope spots kill; the game's switches; the cap at 1023.
TEST_F(ZT_ItemInstance_BulletProcessTest, DamageRule)
{
    m_xWorld.m_xVictims[kuSoldier + 100] = Actor(false);
    m_xWorld.m_xVictims[kuSoldier + 100].bInVehicle = true;
    struct Case
    {
        char const* m_szName;
        unsigned int m_uGun, m_uHit;
        int m_iLocation;
        float m_fDistance, m_fModifier;
        bool m_bOneShot, m_bHeadOnly;
        bool m_bKill;
        float m_fDamage;
    } const axCases[] = {
        {"flock", kuPistol, kuFlock, -1, 50, 0, false, false, true, 1023},
        {"nothing found", kuRifle, 999, -1, 50, 0, false, false, false, 0},
        {"plain body hit", kuRifle, kuSoldier, -1, 50, 0, false, false, false, kfDamage},
        {"close range", kuPistol, kuSoldier, -1, 2, 0, false, false, false, kfCloseDamage},
        {"head within the head range", kuPistol, kuSoldier, 10, 0.5f, 0, false, false, true, 1023},
        {"head beyond it, close", kuPistol, kuSoldier, 10, 2, 0, false, false, false, kfCloseDamage * kfHeadMultiplier},
        {"eye beyond it", kuPistol, kuSoldier, 11, 50, 0, false, false, false, kfDamage * kfHeadMultiplier},
        {"rifle heart shot near", kuRifle, kuSoldier, 2, 4, 0, false, false, true, 1023},
        {"rifle heart shot far", kuRifle, kuSoldier, 2, 50, 0, false, false, false, kfDamage},
        {"pistol heart shot near", kuPistol, kuSoldier, 2, 4, 0, false, false, false, kfDamage},
        {"modifier -1.5", kuRifle, kuSoldier, -1, 50, -1.5f, false, false, false, 0},
        {"modifier 0.3", kuRifle, kuSoldier, -1, 50, 0.3f, false, false, false, kfDamage},
        {"modifier -0.25", kuRifle, kuSoldier, -1, 50, -0.25f, false, false, false, kfDamage * 0.75f},
        {"grenade", kuPistol, kuSoldier, 12, 50, 0, false, false, true, 1023},
        {"enemy scope", kuPistol, kuSoldier, 18, 50, 0, false, false, true, 1023},
        {"weak spot by rifle", kuRifle, kuCrate, 14, 50, 0, false, false, true, 1023},
        {"weak spot by pistol", kuPistol, kuCrate, 14, 50, 0, false, false, false, kfDamage},
        {"in a vehicle", kuPistol, kuSoldier + 100, -1, 50, 0, false, false, true, 1023},
        {"one-shot kills, AI rifle at a player", kuRifle, kuPlayer, -1, 900, 0, true, false, true, 1023},
        {"one-shot kills, pistol", kuPistol, kuPlayer, -1, 50, 0, true, false, false, kfDamage},
        {"head shots only, body", kuRifle, kuSoldier, 3, 50, 0, false, true, false, 0},
        {"head shots only, head", kuPistol, kuSoldier, 10, 50, 0, false, true, false, kfDamage * kfHeadMultiplier},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.m_bOneShotKills = rxCase.m_bOneShot;
        ZT_Settings::s_xGame.m_bHeadShotsOnly = rxCase.m_bHeadOnly;
        ZT_ActiveItem& rxItem = Item(rxCase.m_uGun);
        B& rxBullet = Bullet(rxItem, rxCase.m_uHit, rxCase.m_iLocation, rxCase.m_fDistance);
        rxBullet.m_xData.m_fDamageModifier = rxCase.m_fModifier;
        ZT_Bullet_ComputeDamageResults xResults;
        rxBullet.ComputeDamage(xResults);
        EXPECT_EQ(xResults.m_bKill, rxCase.m_bKill) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(xResults.m_fDamage, rxCase.m_fDamage) << rxCase.m_szName;
    }
}

// The falloff graph is sampled at the distance over the firearm's range
// (0.8 at the muzzle down to 0.4 at the range); a firearm
// without a range has nothing to scale by and keeps its whole damage, as
// one without a graph does; close range still gives the close damage.
TEST_F(ZT_ItemInstance_BulletProcessTest, DamageFalloffOverTheRange)
{
    auto* pxCurve = new Tolva_GraphStoreNode_Graph<float>();
    pxCurve->GetGraph().Initialise(8, 0.8f, 0.4f, 0.0f, 1.0f);
    Tolva_Blueprint_System::CreateType(Store::kuItemBlueprintType)->GetGraphStore().AddNode(kuFalloffCurve, pxCurve);
    struct Case
    {
        char const* m_szName;
        unsigned int m_uGun;
        float m_fDistance, m_fDamage;
    } const axCases[] = {
        {"no graph", kuPistol, 50, kfDamage},
        {"half the range", kuFalloffPistol, 50, kfDamage * 0.6f},
        {"at the range", kuFalloffPistol, 100, kfDamage * 0.4f},
        {"close range", kuFalloffPistol, 2, kfCloseDamage},
        {"range 0", kuNoRangePistol, 50, kfDamage},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Bullet_ComputeDamageResults xResults;
        Bullet(Item(rxCase.m_uGun), kuSoldier, -1, rxCase.m_fDistance).ComputeDamage(xResults);
        EXPECT_FALSE(xResults.m_bKill) << rxCase.m_szName;
        EXPECT_NEAR(xResults.m_fDamage, rxCase.m_fDamage, 1e-3f) << rxCase.m_szName;
        EXPECT_TRUE(std::isfinite(xResults.m_fDamage)) << rxCase.m_szName;
    }
}

// Whatever the tuning, the answer is at most 1023 and never negative or NaN.
TEST_F(ZT_ItemInstance_BulletProcessTest, DamageIsCapped)
{
    ZT_Bullet_ComputeDamageResults xResults;
    Bullet(Item(kuHeavy), kuSoldier).ComputeDamage(xResults);
    EXPECT_FALSE(xResults.m_bKill);
    EXPECT_FLOAT_EQ(xResults.m_fDamage, B::kfMaxDamage);
}

// The server's processing: a gunshot instance is heard (a player's rifle as
// kind 0x10002 at its loudness; an AI's reaches the animals instead); a
// hit on a soldier sends one victim request carrying the shot; a killing
// shot is counted; a driver hit that does not kill carries no damage; an
// environment node sends the environment record to every client's
// handler; a node that is not a plain impact sends no damage.
TEST_F(ZT_ItemInstance_BulletProcessTest, ServerProcessing)
{
    ZT_ActiveItem& rxPlayerRifle = Item(kuRifle, true);
    EXPECT_TRUE(Bullet(rxPlayerRifle, 999, -1, 0.0f, B::kuFlagGunshot | B::kuFlagNotProcessed).DoProcess());
    ASSERT_EQ(m_xWorld.m_xSounds.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xSounds[0].m_uKind, B::kuGunshotSoundRifle);
    EXPECT_EQ(m_xWorld.m_xSounds[0].m_uOwner, kuOwner);
    EXPECT_FLOAT_EQ(m_xWorld.m_xSounds[0].m_fRadius, kfLoudness);
    ZT_ActiveItem& rxAIPistol = Item(kuPistol);
    EXPECT_TRUE(Bullet(rxAIPistol, 999, -1, 0.0f, B::kuFlagGunshot | B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.m_xSounds.size(), 1u);
    ASSERT_EQ(m_xWorld.m_xAnimals.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xAnimals[0].m_uKind, B::kuGunshotSound);
    EXPECT_EQ(m_xWorld.Sends(), 0u);

    B& rxHit = Bullet(rxAIPistol, kuSoldier, 3, 50.0f, B::kuFlagImpact | 7u);
    rxHit.m_xData.m_uShotTicket = 0x0501u;
    rxHit.m_xData.m_uPathIndex = 2;
    EXPECT_TRUE(rxHit.DoProcess());
    ASSERT_EQ(m_xWorld.m_xVictimSends.size(), 1u);
    ZT_EntityDamage_RequestVictim const& rxRequest = m_xWorld.m_xVictimSends[0];
    EXPECT_EQ(rxRequest.m_uVictimGuid, kuSoldier);
    EXPECT_EQ(rxRequest.m_uSourceGuid, kuOwner);
    EXPECT_EQ(rxRequest.m_uItemHash, kuPistol);
    EXPECT_EQ(rxRequest.m_uAttackID, 0x0501u);
    EXPECT_FLOAT_EQ(rxRequest.m_fDamage, kfDamage);
    EXPECT_EQ(rxRequest.m_iHitElement, 7);
    EXPECT_EQ(rxRequest.m_cShotLocation, 3);
    EXPECT_FALSE(rxRequest.m_bSilent);
    EXPECT_EQ(m_xWorld.m_iLastPath, 2);
    EXPECT_EQ(m_xWorld.m_uImpactKnowledge, 0u); // an AI actor's hit tells no one
    EXPECT_EQ(B::GetNumEntityHits(), 1u);
    EXPECT_EQ(B::GetNumKillingShots(), 0u);

    m_xWorld.m_xActors[kuSoldier].fHealth = 30.0f;
    EXPECT_TRUE(Bullet(rxAIPistol, kuSoldier, 3, 50.0f, B::kuFlagImpact).DoProcess());
    EXPECT_EQ(B::GetNumKillingShots(), 1u);
    m_xWorld.m_xActors[kuSoldier].iStance = 3; // a stance that cannot be killed
    EXPECT_TRUE(Bullet(rxAIPistol, kuSoldier, 3, 50.0f, B::kuFlagImpact).DoProcess());
    EXPECT_EQ(B::GetNumKillingShots(), 1u);

    EXPECT_TRUE(Bullet(rxAIPistol, kuSoldier, 17, 50.0f, B::kuFlagImpact).DoProcess());
    EXPECT_FLOAT_EQ(m_xWorld.m_xVictimSends.back().m_fDamage, 0.0f);

    B& rxWall = Bullet(rxAIPistol, 999, -1, 50.0f, B::kuFlagImpact | B::kuFlagEnvironment);
    rxWall.m_xData.m_uSurfaceMaterial = 0x77u;
    EXPECT_TRUE(rxWall.DoProcess());
    ASSERT_EQ(m_xWorld.m_xEnvironmentSends.size(), 1u);
    EXPECT_FLOAT_EQ(m_xWorld.m_xEnvironmentSends[0].m_fDamage, 100.0f);
    EXPECT_EQ(m_xWorld.m_xEnvironmentSends[0].m_uMaterialHash, 0x77u);
    EXPECT_EQ(m_xWorld.m_uLastDestination, 8u);
    EXPECT_EQ(m_xWorld.m_uImpactKnowledge, 1u); // the world's impact is known

    size_t const uVictims = m_xWorld.m_xVictimSends.size();
    EXPECT_TRUE(Bullet(rxAIPistol, kuSoldier, 3, 50.0f, B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.m_xVictimSends.size(), uVictims);
}

// Exits and explosive rounds: an exit from a soldier with ammunition that
// has no exit effect answers false and sends nothing; with one, the effect
// is sent, and the decal too where the probe at the flight's pitch less 35 degrees
// meets the world within 5 units and the decal chance (0.25) beats the draw
// (0.5 does not; 0.2 does); an exit from a player goes on as a plain
// (unprocessed) node; explosive rounds send the blast and then the
// environment record.
TEST_F(ZT_ItemInstance_BulletProcessTest, ExitsAndExplosives)
{
    EXPECT_FALSE(Bullet(Item(kuPistol), kuSoldier, -1, 50.0f, B::kuFlagExit | B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.Sends(), 0u);
    EXPECT_TRUE(Bullet(Item(kuExitRifle), kuSoldier, -1, 50.0f, B::kuFlagExit | B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.m_uExits, 1u); // the effect; the draw 0.5 is above the chance
    EXPECT_NEAR(m_xWorld.m_xProbe.x, 0.0f, 1e-5f);
    EXPECT_NEAR(m_xWorld.m_xProbe.y, -std::sin(B::kfExitPitchDrop), 1e-5f);
    EXPECT_NEAR(m_xWorld.m_xProbe.z, std::cos(B::kfExitPitchDrop), 1e-5f);
    EXPECT_FLOAT_EQ(m_xWorld.m_fProbeLength, B::kfExitProbeLength);
    EXPECT_EQ(m_xWorld.m_uProbeIgnore, kuSoldier);
    m_xWorld.m_fDraw = 0.2f;
    EXPECT_TRUE(Bullet(Item(kuExitRifle), kuSoldier, -1, 50.0f, B::kuFlagExit | B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.m_uExits, 3u); // the decal, then the effect
    EXPECT_TRUE(Bullet(Item(kuExitRifle), kuPlayer, -1, 50.0f, B::kuFlagExit | B::kuFlagNotProcessed).DoProcess());
    EXPECT_EQ(m_xWorld.m_uExits, 3u);
    EXPECT_EQ(m_xWorld.Sends(), 3u);

    EXPECT_TRUE(Bullet(Item(kuBlastRifle), kuSoldier, -1, 50.0f, B::kuFlagImpact).DoProcess());
    ASSERT_EQ(m_xWorld.m_xRadials.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xRadials[0].m_uIgnoredGuid, kuOwner);
    EXPECT_EQ(m_xWorld.m_xEnvironmentSends.size(), 1u);
    EXPECT_EQ(m_xWorld.m_uLastDestination, 0u);
    EXPECT_TRUE(m_xWorld.m_xVictimSends.empty());
}

// A client's bullet instance is taken only from the owning player's
// machine, for a firearm the server copy holds with a round to spend (for
// the shot's gunshot), at a node within the firearm's range of the owner.
TEST_F(ZT_ItemInstance_BulletProcessTest, ClientInstanceCheckedOnTheServer)
{
    ZT_ActiveItem* pxRifle = nullptr;
    ZT_Equipment_System& rxSystem = RifleSystem(true, pxRifle);
    ZT_ActiveItem& rxRifle = *pxRifle;
    Tolva_Vector_3 const xOwner(0.0f, 0.0f, 0.0f);
    B& rxShot = Bullet(rxRifle, kuSoldier, -1, 10.0f, B::kuFlagGunshot | B::kuFlagSpendRound);
    rxShot.m_xData.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 60.0f);
    EXPECT_TRUE(rxShot.IsAcceptableFromClient(rxSystem, 3, 3, xOwner));
    EXPECT_FALSE(rxShot.IsAcceptableFromClient(rxSystem, 4, 3, xOwner));
    rxShot.m_xData.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 400.0f);
    EXPECT_FALSE(rxShot.IsAcceptableFromClient(rxSystem, 3, 3, xOwner));
    rxShot.m_xData.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 60.0f);
    rxRifle.GetFirearm()->EmptyMagazine();
    EXPECT_FALSE(rxShot.IsAcceptableFromClient(rxSystem, 3, 3, xOwner));
    rxShot.m_xData.m_uNodeFlags &= ~B::kuFlagGunshot; // a later node spends nothing
    EXPECT_TRUE(rxShot.IsAcceptableFromClient(rxSystem, 3, 3, xOwner));
    rxShot.GetMessage().m_uItemHash = kuPistol; // not held by the server copy
    EXPECT_FALSE(rxShot.IsAcceptableFromClient(rxSystem, 3, 3, xOwner));
    // An AI's equipment never takes a client's instance.
    m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xOwner, true, false));
    m_xInventories.back()->Initialise(nullptr, 1.0f);
    m_xSystems.push_back(std::make_unique<ZT_Equipment_System>(m_xOwner, *m_xInventories.back(), 0));
    rxShot.GetMessage().m_uItemHash = kuRifle;
    EXPECT_FALSE(rxShot.IsAcceptableFromClient(*m_xSystems.back(), 3, 3, xOwner));
}
// The server's copy of a player's firearm applies the bullets the player's
// machine sent: an accepted node is processed (the gunshot spends the
// server copy's round, the hit sends its damage), a refused one changes
// nothing.
TEST_F(ZT_ItemInstance_BulletProcessTest, ServerCopyAppliesAPlayersBullets)
{
    ZT_ActiveItem* pxRifle = nullptr;
    ZT_Equipment_System& rxSystem = RifleSystem(false, pxRifle);
    ZT_ActiveItem& rxRifle = *pxRifle;
    unsigned int const uRounds = rxRifle.GetFirearm()->AmmoInCurrentMagazine();
    ASSERT_GT(uRounds, 0u);
    struct Case
    {
        float fZ;
        unsigned int uFlags;
        bool bApplied;
        unsigned int uRoundsSpent, uVictimSends;
    } const axCases[] = {
        {60.0f, B::kuFlagGunshot | B::kuFlagSpendRound, true, 1, 0}, // the muzzle node
        {60.0f, B::kuFlagImpact, true, 0, 1},                          // the hit
        {400.0f, B::kuFlagImpact, false, 0, 0},                        // beyond the firearm's range
    };
    unsigned int uSpent = 0, uSends = 0;
    for (Case const& rxCase : axCases)
    {
        B& rxShot = Bullet(rxRifle, rxCase.uFlags & B::kuFlagImpact ? kuSoldier : 999u, -1, 10.0f, rxCase.uFlags);
        rxShot.m_xData.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fZ);
        EXPECT_EQ(rxShot.ProcessFromClient(rxSystem), rxCase.bApplied) << rxCase.fZ << " " << rxCase.uFlags;
        uSpent += rxCase.uRoundsSpent;
        uSends += rxCase.uVictimSends;
        EXPECT_EQ(rxRifle.GetFirearm()->AmmoInCurrentMagazine(), uRounds - uSpent);
        EXPECT_EQ(m_xWorld.m_xVictimSends.size(), uSends);
    }
}
} // namespace zt_bullet_process_test


namespace zt_bullet_process_test
{
// The player's bullet node handler predicts a node's damage through its
// neighbours, whose default is this damage rule for the shot's item: a
// head shot beyond the head range at close range, the close-range damage
// twice; no location (255) a plain body hit; no item, nothing.
TEST_F(ZT_ItemInstance_BulletProcessTest, ThePlayersHandlerPredictsWithTheDamageRule)
{
    ZT_ActiveItem& rxPistol = Item(kuPistol, true);
    ZT_ActiveItem_Firearm const* pxGun = rxPistol.GetFirearm();
    ZT_ActiveType_Firearm const* pxType = pxGun->GetFirearmType();
    ZT_AmmoType const* pxAmmo = pxType->AmmoType(pxGun->CurrentAmmoTypeIndex());
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_uEntityGuid = kuSoldier;
    xNode.m_fDistance = 2.0f;
    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    EXPECT_FLOAT_EQ(xDefault.ComputeDamage(xNode, 10, &rxPistol, pxType, pxAmmo), kfCloseDamage * kfHeadMultiplier);
    xNode.m_fDistance = 50.0f;
    EXPECT_FLOAT_EQ(xDefault.ComputeDamage(xNode, 255, &rxPistol, pxType, pxAmmo), kfDamage);
    EXPECT_FLOAT_EQ(xDefault.ComputeDamage(xNode, 255, nullptr, nullptr, nullptr), 0.0f);
}
} // namespace zt_bullet_process_test
