#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace zt_firearm_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using Item = ZT_ActiveItem;
using Gun = ZT_ActiveItem_Firearm;

constexpr unsigned int kuSemi = 0xA7000001u, kuAuto = 0xA7000002u, kuBurst = 0xA7000003u, kuBolt = 0xA7000004u;
constexpr unsigned int kuKeepClip = 0xA7000005u, kuAnimReload = 0xA7000006u, kuRoundByRound = 0xA7000007u;
constexpr unsigned int kuAnimShots = 0xA7000008u, kuTwoAmmo = 0xA7000009u, kuMagazineCountHash = 0xC4C718BDu, kuRounds = 0xA7000010u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuFullHash = 0x8FE95429u, kuBoltHash = 0x65BA6793u;
constexpr unsigned int kuRateHash = 0xCC2717F5u, kuReloadTimeHash = 0x0B78C07Au;
constexpr unsigned int kuBurstMinHash = 0x05C9F268u, kuBurstMaxHash = 0xE982C796u;
constexpr unsigned int kuPauseAHash = 0xC2D32D20u, kuPauseBHash = 0xC2D32E0Eu;
constexpr unsigned int kuBurstSwitchHash = 0x5C0F44EBu, kuKeepClipSwitchHash = 0xBB8A47C4u;
constexpr unsigned int kuReloadFollowsAnimationHash = 0x4A6EC7C9u, kuRoundByRoundHash = 0xFF0F46F6u;
constexpr unsigned int kuShotsFollowAnimationHash = 0xF669FD0Cu;
constexpr unsigned int kuShotgun = 0xA7000011u, kuShells = 0xA7000012u, kuSpreadRifle = 0xA7000013u, kuSpreadModsRifle = 0xA7000014u;
constexpr unsigned int kuPelletSwitchHash = 0x55401C4Au, kuPelletMultiplierHash = 0x1A0A32EDu, kuShotsPerRoundHash = 0x3A91E64Au;
constexpr unsigned int kuSpreadBaseHash = 0x8A4BDCE4u, kuSpreadMinHash = 0x889741DFu, kuSpreadMaxHash = 0x889740F1u;
constexpr unsigned int kuNoAimMaxHash = 0x3A647793u, kuShotBoostHash = 0x171B12B6u, kuGrowthHash = 0x3135BDDEu;
constexpr unsigned int kuRecoveryHash = 0xDBC19BFEu, kuRecoveryDelayHash = 0x8B26EC45u, kuNoAimMultiplierHash = 0xC7EBA8B2u;
constexpr unsigned int kuModifiersHash = 0x65A440D8u, kuAdsHash = 0x2E67342Cu, kuCrouchHash = 0xE8267EB4u, kuFastHash = 0xB5CAC6A7u;
constexpr unsigned int kuNodeLimitHash = 0x9173F8F2u;
constexpr unsigned int kuHeartSpreadHash = 0x92B4E855u, kuHeartRiseHash = 0xD54CDDB3u, kuHeartFallHash = 0x405BEDC1u;
constexpr unsigned int kuRecoilRifle = 0xA7000015u, kuRecoilAtOnce = 0xA7000016u, kuRecoilBounce = 0xA7000017u;
constexpr unsigned int kuScopedRifle = 0xA7000018u, kuRockets = 0xA7000019u, kuLauncher = 0xA700001Au;
constexpr unsigned int kuRocketLauncher = 0xA700001Fu;
constexpr unsigned int kuHeldRifle = 0xA700001Du, kuFireWhileHeldHash = 0x576CFCA2u;
constexpr unsigned int kuDiscardRifle = 0xA700001Eu, kuDiscardWhenEmptyHash = 0xA63A23B3u;
constexpr unsigned int kuAmmoKindHash = 0x9F436168u, kuKindOneRifle = 0xA700001Bu, kuKindTwoRifle = 0xA700001Cu;
constexpr unsigned int kuSupportsProjectilesHash = 0xCFF5FF40u, kuDryFireSoundHash = 0xE6DF964Eu, kuDryFireSound = 0xD27F1500u;
constexpr unsigned int kuRecoilTimeHash = 0x89E97871u, kuRecoilRestHash = 0x57C43583u, kuRecoilYawLowHash = 0x54EBF1C0u;
constexpr unsigned int kuRecoilYawHighHash = 0x54EBF0D2u, kuRecoilTurnLimitHash = 0x70E85A3Cu, kuRecoilPitchLowHash = 0x7434129Fu;
constexpr unsigned int kuRecoilPitchHighHash = 0x57ECE7CDu, kuRecoilBounceTimeHash = 0xF9F2DF74u;
constexpr unsigned int kuReturnFactorAHash = 0xDA8BB27Bu, kuBounceFactorAHash = 0x04859369u, kuReturnFactorBHash = 0xDA8BB18Du;
constexpr unsigned int kuBounceFactorBHash = 0x0485927Bu, kuScopeKickMinHash = 0xA4E0F78Cu, kuScopeKickMaxHash = 0xA4E0F69Eu;
constexpr unsigned int kuAISpreadAHash = 0x00F2A4FEu, kuAISpreadBHash = 0x00F2A5ECu;
constexpr unsigned int kuRevolver = 0xA7000030u, kuRoundRevolver = 0xA7000031u, kuTurretGun = 0xA7000032u;
constexpr unsigned int kuGravityRifle = 0xA7000033u, kuHeavyRounds = 0xA7000034u;
constexpr unsigned int kuGravityFactorHash = 0xFFEBCB07u, kuAmmoGravityHash = 0x54D5BE37u;
constexpr float kfDegree = 3.14159265f / 180.0f;
constexpr unsigned int kuCapacity = 30;
// 600 rounds a minute: one shot each 0.1 s.
constexpr float kfInterval = 0.1f;

// Records the shots handed to it.
struct NodeHandler final : ZT_Ballistics_NodeHandler
{
    void HandleNode(ZT_Ballistics_PathNode const&, bool, unsigned int, Tolva_Vector_3 const&, ZT_Ballistics_DetailedLOSTest const&) override
    {
        ++m_uNodes;
    }
    void CompleteShot(ZT_Ballistics_Model const& rxModel) override
    {
        ++m_uShots;
        m_ucNodeLimit = rxModel.GetNodeLimit();
        m_uFirer = rxModel.GetFirerGuid();
        m_xOrigin = rxModel.GetShotOrigin();
        m_xDirection = rxModel.GetDirection();
    }
    unsigned int m_uNodes = 0;
    unsigned int m_uShots = 0;
    unsigned char m_ucNodeLimit = 0;
    unsigned int m_uFirer = 0;
    Tolva_Vector_3 m_xOrigin;
    Tolva_Vector_3 m_xDirection;
};

struct Holder final : ZT_ActiveItem_Holder
{
    void GetShotAndPathOriginsAndOrientations(unsigned int uMarker, unsigned int, Tolva_Vector_3& rxShot, Tolva_Vector_3& rxPath,
                                              Tolva_Vector_3& rxDirection, bool) const override
    {
        m_uMarker = uMarker;
        if (m_bNoMuzzle)
            return;
        rxShot = rxPath = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        rxDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    }
    // Says nothing of the shot (a holder with no muzzle to ask).
    bool m_bNoMuzzle = false;
    unsigned int GetOwnerGuid() const override { return 4600u; }
    ZT_Ballistics_NodeHandler* GetBulletNodeHandler() const override
    {
        return m_pxSpendingHandler ? m_pxSpendingHandler : static_cast<ZT_Ballistics_NodeHandler*>(m_pxHandler);
    }
    NodeHandler* m_pxHandler = nullptr;
    ZT_Ballistics_NodeHandler* m_pxSpendingHandler = nullptr;
    mutable unsigned int m_uMarker = 0;
    bool IsLayerReady() const override { return true; }
    bool IsLayerDone() const override { return m_bDone; }
    float GetMinLayerProgress() const override { return m_fProgress; }
    void ResetLayerState() override {}
    unsigned int GetRequestedAimingState() const override { return m_uAiming; }
    bool IsClientSide() const override { return false; }
    bool GetOwnerStanceAndSpeed(unsigned int& ruStance, unsigned int& ruSpeed) const override
    {
        ruStance = m_uStance;
        ruSpeed = m_uSpeed;
        return m_uStance < 4;
    }
    bool GetOwnerHeartRate(float& rfRate, float& rfResting, float& rfLargest) const override
    {
        rfRate = m_fHeartRate;
        rfResting = 60.0f;
        rfLargest = 120.0f;
        return m_fHeartRate > 0.0f;
    }
    bool IsOwnerLocalPlayer() const override { return m_bLocalPlayer; }
    bool GetOwnerSwayFacts(ZT_ActiveItem_SwayFacts& rxFacts) const override
    {
        rxFacts = m_xSway;
        return m_bLocalPlayer;
    }
    void EndEmptyLung() const override { ++m_uEmptyLungEnds; }
    bool IsFireHeld() const override { return m_bFireHeld; }
    bool IsOwnerInCoverWithoutEmerging() const override { return m_bInCover; }
    bool m_bFireHeld = true;
    bool m_bInCover = false;
    // The instance queues: incoming ones are taken front first; outgoing
    // ones are refused while m_bRefuse is set.
    ZT_ItemInstance* PeekIncomingInstance() const override { return m_apxIncoming.empty() ? nullptr : m_apxIncoming.front(); }
    ZT_ItemInstance* TakeIncomingInstance() override
    {
        if (m_apxIncoming.empty())
            return nullptr;
        ZT_ItemInstance* pxFront = m_apxIncoming.front();
        m_apxIncoming.erase(m_apxIncoming.begin());
        return pxFront;
    }
    bool CallActionCompletionCallbacks(ZT_ItemInstance* pxInstance) override
    {
        m_auCallbackKinds.push_back(pxInstance->InstanceType());
        return true;
    }
    bool QueueOutgoingInstance(ZT_ItemInstance* pxInstance) override
    {
        if (m_bRefuse)
            return false;
        m_apxOutgoing.push_back(pxInstance);
        return true;
    }
    void ClearInstances()
    {
        for (auto* pxQueue : {&m_apxIncoming, &m_apxOutgoing})
        {
            for (ZT_ItemInstance* pxInstance : *pxQueue)
                ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
            pxQueue->clear();
        }
        m_auCallbackKinds.clear();
    }
    std::vector<ZT_ItemInstance*> m_apxIncoming;
    std::vector<ZT_ItemInstance*> m_apxOutgoing;
    std::vector<unsigned int> m_auCallbackKinds;
    void SetLastCreatedEntityGuid(unsigned int uGuid) override { m_uLastCreated = uGuid; }
    bool m_bRefuse = false;
    unsigned int m_uLastCreated = 999;
    bool m_bLocalPlayer = false;
    ZT_ActiveItem_SwayFacts m_xSway;
    mutable unsigned int m_uEmptyLungEnds = 0;
    float m_fHeartRate = 0.0f;
    unsigned int m_uAiming = 0;
    unsigned int m_uStance = 4;
    unsigned int m_uSpeed = 4;
    bool m_bDone = true;
    float m_fProgress = 0.0f;
};

// What a recording percept was asked to show.
struct Shown
{
    unsigned int m_uHits = 0;
    unsigned int m_uLaunches = 0;
};

struct Percept final : ZT_ActiveItem_Percept
{
    explicit Percept(Shown& rxShown) : m_rxShown(rxShown) {}
    void DisplayReplayedShot(Tolva_Vector_3 const*, unsigned int uHits, bool, float) override { m_rxShown.m_uHits += uHits; }
    void PlayLaunchEffects() override { ++m_rxShown.m_uLaunches; }
    Shown& m_rxShown;
};

struct Neighbours final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Percept> CreatePercept(ZT_ActiveItem&) const override
    {
        return m_bPercept ? std::make_unique<Percept>(m_xShown) : nullptr;
    }
    bool m_bPercept = false;
    mutable Shown m_xShown;
    bool LocalPlayerMayReload(bool& rbMay) const override
    {
        rbMay = true;
        return true;
    }
    bool AutomaticReloadOn() const override { return true; }
    float RangeAdjustmentAngle(ZT_ActiveItem const&) const override { return m_fRangeAngle; }
    bool ScopeSwayTuning(ZT_ActiveItem const&, ZT_ActiveItem_SwayTuning& rxTuning) const override
    {
        rxTuning = m_xSway;
        return m_bSway;
    }
    float m_fRangeAngle = 0.0f;
    bool m_bSway = false;
    ZT_ActiveItem_SwayTuning m_xSway;
};

class ZT_ActiveItem_FirearmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetGameTime(kfInterval);
        Rifle(kuSemi, kuSemiHash);
        Set(Rifle(kuAuto, kuFullHash), kuDryFireSoundHash, kuDryFireSound);
        Tolva_Blueprint& rxBurst = Rifle(kuBurst, kuFullHash);
        Set(rxBurst, kuBurstSwitchHash, true);
        Set(rxBurst, kuBurstMinHash, 3);
        Set(rxBurst, kuBurstMaxHash, 5);
        Set(rxBurst, kuPauseAHash, 0.5f);
        Set(rxBurst, kuPauseBHash, 0.8f);
        Rifle(kuBolt, kuBoltHash);
        Set(Type(kuHeavyRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuAmmoGravityHash, 2.0f);
        Set(Rifle(kuGravityRifle, kuSemiHash, kuHeavyRounds), kuGravityFactorHash, 9.81f);
        Set(Rifle(kuKeepClip, kuFullHash), kuKeepClipSwitchHash, true);
        Set(Rifle(kuAnimReload, kuFullHash), kuReloadFollowsAnimationHash, true);
        Set(Rifle(kuRoundByRound, kuSemiHash), kuRoundByRoundHash, true);
        Set(Rifle(kuAnimShots, kuFullHash), kuShotsFollowAnimationHash, true);
        Set(Rifle(kuTwoAmmo, kuFullHash), kuMagazineCountHash, 2);
        Set(Type(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 200);
        Tolva_Blueprint& rxShells = Type(kuShells, 7, 0, ZT_ITEMMETATYPE_AMMO);
        Set(rxShells, kuMaxQuantityHash, 200);
        Set(rxShells, kuShotsPerRoundHash, 4);
        Tolva_Blueprint& rxShotgun = Rifle(kuShotgun, kuSemiHash, kuShells);
        Set(rxShotgun, kuPelletSwitchHash, true);
        Set(rxShotgun, kuPelletMultiplierHash, 2.0f);
        Set(rxShotgun, kuShotBoostHash, 1.0f);
        Set(rxShotgun, kuNoAimMaxHash, 10.0f);
        Set(rxShotgun, kuNoAimMultiplierHash, 1.0f);
        SpreadTuning(Rifle(kuSpreadRifle, kuFullHash));
        Tolva_Blueprint& rxMods = Rifle(kuSpreadModsRifle, kuFullHash);
        SpreadTuning(rxMods);
        Set(rxMods, kuModifiersHash, true);
        RecoilTuning(Rifle(kuRecoilRifle, kuFullHash), 0.2f, 0.0f);
        RecoilTuning(Rifle(kuRecoilAtOnce, kuFullHash), 0.0f, 0.0f);
        RecoilTuning(Rifle(kuRecoilBounce, kuFullHash), 0.2f, 0.5f);
        Tolva_Blueprint& rxScoped = Rifle(kuScopedRifle, kuFullHash, kuRounds, ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL);
        RecoilTuning(rxScoped, 0.2f, 0.0f);
        Set(rxScoped, kuScopeKickMinHash, 0.02f);
        Set(rxScoped, kuScopeKickMaxHash, 0.02f);
        Set(Type(kuRockets, 7, 0, ZT_ITEMMETATYPE_AMMO), kuSupportsProjectilesHash, true);
        Rifle(kuLauncher, kuSemiHash, kuRockets);
        Set(Rifle(kuRocketLauncher, kuSemiHash, kuRockets), ZT_ItemType::kuCategoryHash, int(ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER));
        Set(Rifle(kuHeldRifle, kuSemiHash), kuFireWhileHeldHash, true);
        Set(Rifle(kuDiscardRifle, kuSemiHash), kuDiscardWhenEmptyHash, true);
        for (int iKind : {1, 2})
        {
            unsigned int const uAmmo = 0xA7000020u + unsigned(iKind);
            Set(Type(uAmmo, 7, 0, ZT_ITEMMETATYPE_AMMO), kuAmmoKindHash, iKind);
            Rifle(iKind == 1 ? kuKindOneRifle : kuKindTwoRifle, kuSemiHash, uAmmo);
        }
        // The drilling: a semi-automatic whose magazines 0 and 1 load rounds
        // and shells, round by round when the setting asks.
        Set(Rifle(ZT_ActiveItem::kuDrillingA, kuSemiHash), kuRoundByRoundHash, true);
        {
            Tolva_Blueprint& rxGroup = tolva_testblueprints::Add(Store::kuGroupBlueprintType, ZT_ActiveItem::kuDrillingA);
            Set(rxGroup, Tolva_ConcatenateHashID(Store::kuAmmoGroupListHash, "00"), kuRounds);
            Set(rxGroup, Tolva_ConcatenateHashID(Store::kuAmmoGroupListHash, "01"), kuShells);
        }
        // Six-round handguns (one loading round by round) and a turret's gun.
        for (unsigned int uGun : {kuRevolver, kuRoundRevolver, kuTurretGun})
        {
            Tolva_Blueprint& rxGun = Rifle(uGun, kuSemiHash, kuRounds, ZT_ITEMCOMPONENT_FIREARM, 6);
            Set(rxGun, ZT_ItemType::kuCategoryHash, int(uGun == kuTurretGun ? ZT_ITEMCATEGORY_TURRET : ZT_ITEMCATEGORY_PISTOL));
            if (uGun == kuRoundRevolver)
                Set(rxGun, kuRoundByRoundHash, true);
        }
        Store::InitialiseStatic();
        ZT_ActiveItem::SetNeighbours(&m_xNeighbours);
        m_xSavedDifficulty = ZT_Settings::GetDifficulty();
        m_bSavedSingleBullet = ZT_Settings::s_xGame.m_bSingleBulletReload;
    }
    void TearDown() override
    {
        ZT_Settings::GetDifficulty() = m_xSavedDifficulty;
        ZT_Settings::s_xGame.m_bSingleBulletReload = m_bSavedSingleBullet;
        m_xInventories.clear();
        ZT_ActiveItem::SetNeighbours(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iSlot, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
    {
        return zt_equipment_testtypes::ItemType(uHash, iSlot, iComponents, iMetaType);
    }
    static Tolva_Blueprint& Rifle(unsigned int uHash, unsigned int uActionHash, unsigned int uAmmo = kuRounds,
                                  int iComponents = ZT_ITEMCOMPONENT_FIREARM, unsigned int uCapacity = kuCapacity)
    {
        Tolva_Blueprint& rxBP = Type(uHash, 0, iComponents);
        Set(rxBP, kuMagazineHash, int(uCapacity));
        Set(rxBP, kuDefaultAmmoHash, uAmmo);
        Set(rxBP, uActionHash, true);
        Set(rxBP, kuRateHash, 600.0f);
        Set(rxBP, kuReloadTimeHash, 1.0f);
        return rxBP;
    }
    // Spread in degrees: base 2, bounds 1-5 aimed, 8 unaimed; per second it
    // grows by 4 and recovers by 2 after 0.2 s; a shot adds 1 (x3 unaimed).
    static void SpreadTuning(Tolva_Blueprint& rxBP)
    {
        Set(rxBP, ZT_ItemType::kuCategoryHash, int(ZT_ITEMCATEGORY_RIFLE));
        Set(rxBP, kuSpreadBaseHash, 2.0f);
        Set(rxBP, kuSpreadMinHash, 1.0f);
        Set(rxBP, kuSpreadMaxHash, 5.0f);
        Set(rxBP, kuNoAimMaxHash, 8.0f);
        Set(rxBP, kuShotBoostHash, 1.0f);
        Set(rxBP, kuGrowthHash, 4.0f * kfDegree);
        Set(rxBP, kuRecoveryHash, 2.0f * kfDegree);
        Set(rxBP, kuRecoveryDelayHash, 0.2f);
        Set(rxBP, kuNoAimMultiplierHash, 3.0f);
        Set(rxBP, kuAdsHash, 0.5f);
        Set(rxBP, kuCrouchHash, 0.8f);
        Set(rxBP, kuFastHash, 2.0f);
        Set(rxBP, kuNodeLimitHash, 8);
        Set(rxBP, kuHeartSpreadHash, 4.0f);
        Set(rxBP, kuHeartRiseHash, 2.0f);
        Set(rxBP, kuHeartFallHash, 1.0f);
        Set(rxBP, kuAISpreadAHash, 0.5f * kfDegree);
        Set(rxBP, kuAISpreadBHash, 1.5f * kfDegree);
    }
    // A kick of yaw 3 and pitch 4 (amount 0.05 along (0.6, 0.8)) lasting
    // fTime, returned whole (factor 1) over 0.5 s; bounce factors fBounce
    // over 0.1 s; turns above 0.1 cancel the return.
    static void RecoilTuning(Tolva_Blueprint& rxBP, float fTime, float fBounce)
    {
        Set(rxBP, kuRecoilTimeHash, fTime);
        Set(rxBP, kuRecoilRestHash, 0.5f);
        Set(rxBP, kuRecoilYawLowHash, 3.0f);
        Set(rxBP, kuRecoilYawHighHash, 3.0f);
        Set(rxBP, kuRecoilPitchLowHash, 4.0f);
        Set(rxBP, kuRecoilPitchHighHash, 4.0f);
        Set(rxBP, kuRecoilTurnLimitHash, 0.1f);
        Set(rxBP, kuRecoilBounceTimeHash, 0.1f);
        Set(rxBP, kuReturnFactorAHash, 1.0f);
        Set(rxBP, kuReturnFactorBHash, 1.0f);
        Set(rxBP, kuBounceFactorAHash, fBounce);
        Set(rxBP, kuBounceFactorBHash, fBounce);
    }
    // The magazine size of a firearm type (what a loadout asks its entry for).
    static unsigned int MagazineSize(unsigned int uType)
    {
        ZT_ActiveType const* const pxType = dynamic_cast<ZT_ActiveType const*>(Store::GetItemType(uType));
        return pxType && pxType->GetFirearm() ? pxType->GetFirearm()->m_uMagazineSize : 1;
    }
    // uType (a loadout's magazine) and uReserve rounds in a new inventory,
    // the item held by m_xHolder.
    Item* Carried(std::unique_ptr<ZT_Inventory> pxNew, unsigned int uType, unsigned int uReserve)
    {
        m_xInventories.push_back(std::move(pxNew));
        ZT_Inventory& rxInventory = *m_xInventories.back();
        rxInventory.Initialise(nullptr, 1.0f);
        rxInventory.DoAddItem(uType, MagazineSize(uType), false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        if (uReserve)
            rxInventory.DoAddItem(kuRounds, uReserve, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        Item* pxItem = dynamic_cast<Item*>(rxInventory.GetActiveItem(uType, false));
        EXPECT_NE(pxItem, nullptr);
        pxItem->SetHolder(&m_xHolder);
        return pxItem;
    }
    // A master item held by m_xHolder, drawn to hold, its current magazine
    // loaded full as a loadout loads it; reserve rounds added.
    Item& Make(unsigned int uType, bool bPlayerOwned = false, unsigned int uReserve = 0, bool bMaster = true)
    {
        Item* pxItem = Carried(std::make_unique<ZT_Inventory>(m_xOwner, bMaster, bPlayerOwned), uType, uReserve);
        pxItem->RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
        for (unsigned int u = 0; u < 4; ++u)
            pxItem->Update();
        EXPECT_EQ(pxItem->GetState(), ZT_ITEMSTATE_HOLD);
        return *pxItem;
    }
    static Gun& GunOf(Item& rxItem) { return *rxItem.GetFirearm(); }
    // A client's slave copy held by m_xHolder.
    Item& MakeClientSlave(unsigned int uType)
    {
        return *Carried(std::make_unique<ZT_Inventory>(m_xClientOwner, false), uType, 0);
    }

    // The server's copy of a client's item (or, bClient, another client's
    // copy), its magazine holding uRounds; reserve rounds added.
    Item& MakeCopy(unsigned int uType, bool bPlayerOwned, unsigned int uReserve, unsigned int uRounds, bool bClient = false)
    {
        Item* pxItem = Carried(bClient ? std::make_unique<ZT_Inventory>(m_xClientOwner, false)
                                       : std::make_unique<ZT_Inventory>(m_xOwner, false, bPlayerOwned),
                               uType, uReserve);
        GunOf(*pxItem).SetMagazineRounds(-1, uRounds);
        return *pxItem;
    }
    // An instance of kind T read from rxItem as the receiving side reads
    // it, its body set by fill, processed and destroyed.
    template <class T, class TFill>
    static bool ProcessOn(Item& rxItem, TFill fill)
    {
        T* pxInstance = T::Create();
        EXPECT_NE(pxInstance, nullptr);
        pxInstance->ReadFromActiveItem(rxItem, false);
        fill(pxInstance->m_xData);
        bool const bDone = pxInstance->Process();
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        return bDone;
    }

    Neighbours m_xNeighbours;
    Holder m_xHolder;
    ZT_Difficulty m_xSavedDifficulty;
    bool m_bSavedSingleBullet = false;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4600u};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4601u};
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
};

// Shots due in a frame of the fire state: automatic weapons count whole
// intervals elapsed (three intervals in a frame fire three, capped by the
// magazine); single-shot weapons fire once per fire state.
TEST_F(ZT_ActiveItem_FirearmTest, ShotsDueByIntervals)
{
    Gun& rxAuto = GunOf(Make(kuAuto));
    Gun& rxSemi = GunOf(Make(kuSemi));
    EXPECT_FLOAT_EQ(rxAuto.ShotInterval(), kfInterval);
    struct Case
    {
        Gun* m_pxGun;
        unsigned int m_uFired;
        unsigned int m_uInMagazine;
        float m_fTime;
        bool m_bRequested;
        unsigned int m_uDue;
    } const axCases[] = {
        {&rxAuto, 0, 30, 0.0f, true, 1},           // the first shot at once
        {&rxAuto, 1, 30, 3 * kfInterval, true, 3}, // a frame three intervals long
        {&rxAuto, 1, 2, 3 * kfInterval, true, 2},  // capped by the rounds left
        {&rxAuto, 4, 30, 3 * kfInterval, true, 0}, // caught up
        {&rxAuto, 1, 30, 3 * kfInterval, false, 0}, // fire no longer requested
        {&rxSemi, 0, 30, 0.0f, true, 1},
        {&rxSemi, 1, 30, 5 * kfInterval, true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Gun& rxGun = *rxCase.m_pxGun;
        rxGun.SetMagazineRounds(-1, rxCase.m_uFired);
        rxGun.UseUpAmmo(rxCase.m_uFired); // shots this state
        rxGun.SetMagazineRounds(-1, rxCase.m_uInMagazine);
        EXPECT_EQ(rxGun.ShotsDue(rxCase.m_fTime, rxCase.m_bRequested), rxCase.m_uDue)
            << rxCase.m_uFired << " fired, " << rxCase.m_fTime << " s";
        rxGun.ExitState(ZT_ITEMSTATE_FIRE);
    }
}

// A frame three intervals long, in the item's own fire state: the first frame
// fires one, the next three.
TEST_F(ZT_ActiveItem_FirearmTest, AutomaticFramesFireWholeIntervals)
{
    Item& rxItem = Make(kuAuto);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    Tolva_TimersTestAccess::SetGameTime(1e-4f);
    rxItem.Update(); // enters fire
    ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_FIRE);
    rxItem.Update();
    EXPECT_EQ(GunOf(rxItem).AmmoInCurrentMagazine(), kuCapacity - 1);
    Tolva_TimersTestAccess::SetGameTime(3 * kfInterval);
    rxItem.Update(); // this frame lasts three intervals
    rxItem.Update();
    EXPECT_EQ(GunOf(rxItem).AmmoInCurrentMagazine(), kuCapacity - 4);
}

// Burst limits: a burst type draws between its minimum and maximum (the
// larger of the two as the top), automatic types without bursts allow 255,
// others 1; the whole 32-bit range does not wrap.
TEST_F(ZT_ActiveItem_FirearmTest, BurstLimits)
{
    Gun& rxBurst = GunOf(Make(kuBurst));
    bool abSeen[6] = {};
    for (unsigned int u = 0; u < 200; ++u)
    {
        unsigned int const uLimit = rxBurst.DrawBurstLimit();
        ASSERT_GE(uLimit, 3u);
        ASSERT_LE(uLimit, 5u);
        abSeen[uLimit] = true;
    }
    EXPECT_TRUE(abSeen[3] && abSeen[4] && abSeen[5]);
    EXPECT_EQ(GunOf(Make(kuAuto)).DrawBurstLimit(), Gun::kuAutomaticBurst);
    EXPECT_EQ(GunOf(Make(kuSemi)).DrawBurstLimit(), 1u);

    Tolva_RandomGenerator xGenerator(1u, 2u);
    EXPECT_EQ(Gun::DrawInRange(xGenerator, 7u, 2u), 7u); // maximum below minimum
    for (unsigned int u = 0; u < 50; ++u)
        (void)Gun::DrawInRange(xGenerator, 0u, 0xFFFFFFFFu); // the span 2^32 must not divide by 0
    EXPECT_EQ(Gun::DrawInRange(xGenerator, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
}

// The part's draws (burst sizes, spread offsets, the worker's spread and
// hold work) come from its own generator, seeded from the shared one when
// the part is made: they never step the shared generator, which other
// threads draw from, and two parts made from one shared state draw alike.
TEST_F(ZT_ActiveItem_FirearmTest, DrawsUseThePartsOwnGenerator)
{
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    std::vector<float> axDraws[2];
    for (std::vector<float>& rxDraws : axDraws)
    {
        Tolva_Random::s_xSharedGenerator.Seed(11u, 12u);
        Gun& rxGun = GunOf(Make(kuBurst));
        Tolva_RandomGenerator xShared = Tolva_Random::s_xSharedGenerator;
        for (unsigned int u = 0; u < 8; ++u)
        {
            rxGun.SetEffectiveSpread(0.1f);
            rxDraws.push_back(float(rxGun.DrawBurstLimit()));
            Tolva_Vector_3 const xShot = rxGun.OffsetBySpread(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
            rxDraws.push_back(xShot.x);
            rxDraws.push_back(xShot.y);
            rxGun.UpdateSpread();
            rxGun.ThreadedHoldWork();
        }
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.Step(), xShared.Step());
    }
    EXPECT_EQ(axDraws[0], axDraws[1]);
    EXPECT_NE(axDraws[0][1], axDraws[0][4]); // the offsets are drawn, not fixed
    Tolva_Random::s_xSharedGenerator = xSaved;
}

// A burst of 3 to 5 shots, then a pause between the two pause values in hold
// before the next burst may start.
TEST_F(ZT_ActiveItem_FirearmTest, BurstThenPause)
{
    Item& rxItem = Make(kuBurst);
    Gun& rxGun = GunOf(rxItem);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    unsigned int uFrames = 0;
    while (rxItem.GetState() != ZT_ITEMSTATE_HOLD || uFrames == 0)
    {
        rxItem.Update();
        ASSERT_LT(++uFrames, 50u);
    }
    unsigned int const uBurst = kuCapacity - rxGun.AmmoInCurrentMagazine();
    EXPECT_GE(uBurst, 3u);
    EXPECT_LE(uBurst, 5u);
    EXPECT_GE(rxItem.GetTimedRequestTime(), 0.5f - kfInterval - 1e-4f);
    EXPECT_LE(rxItem.GetTimedRequestTime(), 0.8f);
    // Fire asked again during the pause: held until the pause runs out.
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update();
    EXPECT_EQ(rxItem.GetState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(kuCapacity - rxGun.AmmoInCurrentMagazine(), uBurst);
}

// A burst cancel ends the running burst: a burst type stops short of its
// limit and pauses as after a whole burst, an automatic type stops though
// fire is still asked; the cancel left over from the last burst does not
// cut the next fire state, which fires a whole burst again.
TEST_F(ZT_ActiveItem_FirearmTest, BurstCancelEndsTheRunningBurst)
{
    {
        Item& rxItem = Make(kuBurst);
        Gun& rxGun = GunOf(rxItem);
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        for (unsigned int u = 0; u < 5 && rxGun.AmmoInCurrentMagazine() == kuCapacity; ++u)
            rxItem.Update();
        ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_FIRE);
        unsigned int const uFired = kuCapacity - rxGun.AmmoInCurrentMagazine();
        ASSERT_LT(uFired, rxGun.GetBurstLimit());
        rxGun.CancelBurst();
        for (unsigned int u = 0; u < 10 && rxItem.GetState() != ZT_ITEMSTATE_HOLD; ++u)
            rxItem.Update();
        EXPECT_EQ(rxItem.GetState(), ZT_ITEMSTATE_HOLD);
        EXPECT_EQ(kuCapacity - rxGun.AmmoInCurrentMagazine(), uFired);
        EXPECT_GE(rxItem.GetTimedRequestTime(), 0.5f - kfInterval - 1e-4f);
        EXPECT_LE(rxItem.GetTimedRequestTime(), 0.8f);
        // After the pause a new fire state fires a whole burst.
        for (unsigned int u = 0; u < 20 && rxItem.GetTimedRequestTime() > 0.0f; ++u)
            rxItem.Update();
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        unsigned int uFrames = 0;
        do
        {
            rxItem.Update();
            ASSERT_LT(++uFrames, 50u);
        } while (rxItem.GetState() != ZT_ITEMSTATE_HOLD);
        EXPECT_FALSE(rxGun.IsBurstCancelled());
        EXPECT_GE(kuCapacity - rxGun.AmmoInCurrentMagazine(), uFired + 3u);
    }
    {
        Item& rxItem = Make(kuAuto);
        Gun& rxGun = GunOf(rxItem);
        for (unsigned int u = 0; u < 5 && kuCapacity - rxGun.AmmoInCurrentMagazine() < 2; ++u)
        {
            rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
            rxItem.Update();
        }
        unsigned int const uFired = kuCapacity - rxGun.AmmoInCurrentMagazine();
        ASSERT_GE(uFired, 2u);
        rxGun.CancelBurst();
        for (unsigned int u = 0; u < 5; ++u)
        {
            rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
            rxItem.Update();
            if (rxItem.GetState() != ZT_ITEMSTATE_FIRE)
                break;
        }
        EXPECT_NE(rxItem.GetState(), ZT_ITEMSTATE_FIRE);
        EXPECT_EQ(kuCapacity - rxGun.AmmoInCurrentMagazine(), uFired);
    }
}

// A semi-automatic rifle asked to fire every frame fires once per interval:
// here a frame is a quarter interval, so 8 frames fire 2 or 3 shots, never 8.
TEST_F(ZT_ActiveItem_FirearmTest, SemiAutomaticOncePerInterval)
{
    Item& rxItem = Make(kuSemi);
    Tolva_TimersTestAccess::SetGameTime(kfInterval / 4);
    for (unsigned int u = 0; u < 8; ++u)
    {
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        rxItem.Update();
    }
    unsigned int const uFired = kuCapacity - GunOf(rxItem).AmmoInCurrentMagazine();
    EXPECT_GE(uFired, 2u);
    EXPECT_LE(uFired, 3u);
}

// A bolt action fires once and is not chambered until the chamber event (or
// two fire-exit entries).
TEST_F(ZT_ActiveItem_FirearmTest, BoltActionNeedsChambering)
{
    Item& rxItem = Make(kuBolt);
    Gun& rxGun = GunOf(rxItem);
    EXPECT_TRUE(rxGun.IsRoundChambered());
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update();
    rxItem.Update();
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), kuCapacity - 1);
    EXPECT_FALSE(rxGun.IsRoundChambered());
    int iExit = 0;
    EXPECT_EQ(rxGun.GetNextState(ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_FIRE, iExit), ZT_ITEMSTATE_FIRE_EXIT);
    rxGun.EnterState(ZT_ITEMSTATE_FIRE_EXIT);
    EXPECT_FALSE(rxGun.IsRoundChambered());
    rxGun.EnterState(ZT_ITEMSTATE_FIRE_EXIT);
    EXPECT_TRUE(rxGun.IsRoundChambered());
    rxGun.UseUpAmmo(1);
    rxGun.HandleAnimFlags(Gun::ANIM_CHAMBER);
    EXPECT_EQ(rxGun.GetChamberState(), Gun::kuChambered);
    EXPECT_EQ(rxGun.GetNextState(ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_FIRE, iExit), ZT_ITEMSTATE_FIRE);
}

// Throw-clip (player-owned, difficulty option on) discards the rounds left in
// the magazine; a keep-clip type and a non-player item keep them.
TEST_F(ZT_ActiveItem_FirearmTest, ThrowClipAndKeepClip)
{
    ZT_Settings::GetDifficulty().SetThrowClipOption(true);
    struct Case
    {
        unsigned int m_uType;
        bool m_bPlayer;
        unsigned int m_uReserveAfter;
    } const axCases[] = {{kuAuto, true, 100 - 30}, {kuKeepClip, true, 100 - 20}};
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType, rxCase.m_bPlayer, 100);
        Gun& rxGun = GunOf(rxItem);
        rxGun.SetMagazineRounds(-1, 10);
        rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
        Tolva_TimersTestAccess::SetGameTime(0.6f);
        for (unsigned int u = 0; u < 4 && rxGun.AmmoInCurrentMagazine() < kuCapacity; ++u)
            rxItem.Update();
        EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), kuCapacity) << rxCase.m_uType;
        EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(kuRounds), rxCase.m_uReserveAfter) << rxCase.m_uType;
        EXPECT_FALSE(rxGun.GetThrowClip());
    }
}

// Rounds to load: a full reload fills up to capacity once rounds are due, a
// player's is limited by the reserve; nothing while none are due.
TEST_F(ZT_ActiveItem_FirearmTest, RoundsToReload)
{
    Gun& rxAi = GunOf(Make(kuAuto));
    rxAi.SetMagazineRounds(-1, 12);
    EXPECT_EQ(rxAi.CalculateRoundsToReload(0), 0u);
    EXPECT_EQ(rxAi.CalculateRoundsToReload(1), kuCapacity - 12);
    Gun& rxPlayer = GunOf(Make(kuAuto, true, 5));
    rxPlayer.SetMagazineRounds(-1, 12);
    EXPECT_EQ(rxPlayer.CalculateRoundsToReload(3), 5u);
    EXPECT_EQ(rxPlayer.AmmoInInventory(), 5u);
    EXPECT_EQ(rxAi.AmmoInInventory(), 0xFFFFFFFFu);
}

// A reload that follows its animation but gets no load events: half the
// magazine when the reload animation ends; full after 5 s, back in hold.
TEST_F(ZT_ActiveItem_FirearmTest, ReloadWithoutLoadEvents)
{
    struct Case
    {
        float m_fProgress;
        float m_fStep;
        unsigned int m_uFrames;
        unsigned int m_uRounds;
    } const axCases[] = {{0.995f, 1e-3f, 3, kuCapacity / 2}, {0.5f, 1.0f, 8, kuCapacity}};
    for (Case const& rxCase : axCases)
    {
        m_xHolder.m_fProgress = 0.0f;
        Item& rxItem = Make(kuAnimReload);
        Gun& rxGun = GunOf(rxItem);
        rxGun.SetMagazineRounds(-1, 3);
        rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
        Tolva_TimersTestAccess::SetGameTime(1e-3f);
        rxItem.Update();
        rxItem.Update();
        ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_RELOAD);
        EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), 3u);
        m_xHolder.m_fProgress = rxCase.m_fProgress;
        Tolva_TimersTestAccess::SetGameTime(rxCase.m_fStep);
        for (unsigned int u = 0; u < rxCase.m_uFrames; ++u)
            rxItem.Update();
        EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), rxCase.m_uRounds) << rxCase.m_fProgress;
        EXPECT_EQ(rxItem.GetState(), ZT_ITEMSTATE_HOLD) << rxCase.m_fProgress;
    }
}

// A drilling from the inventory holds 2 and 1. Its reload loads on each
// load event (the cyclic alternative by the events still to load, one
// reload instance each): a whole reload fills every magazine with room, a
// player's from what it carries of each magazine's ammunition, round by
// round one round into the current magazine, else the other; it goes on
// while a magazine with room has its ammunition in reserve and ends with
// both full.
TEST_F(ZT_ActiveItem_FirearmTest, DrillingReloadsBothMagazines)
{
    struct Case
    {
        bool m_bPlayer;
        bool m_bRoundByRound;
        unsigned int m_uShells;
        unsigned int m_uEvents;
        unsigned int m_auAfter[2];
        int m_iStateAfter;
    } const axCases[] = {
        {false, false, 0, 1, {kuCapacity, kuCapacity}, ZT_ITEMSTATE_HOLD}, // both full: done
        {true, false, 0, 1, {10, 0}, ZT_ITEMSTATE_HOLD},                   // 10 rounds, no shells carried
        {true, false, 4, 1, {10, 4}, ZT_ITEMSTATE_HOLD},
        {true, true, 4, 3, {3, 0}, ZT_ITEMSTATE_RELOAD},                   // one round an event
    };
    ZT_ItemInstanceFactory::CreateMempool();
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.m_bSingleBulletReload = rxCase.m_bRoundByRound;
        Item& rxItem = Make(ZT_ActiveItem::kuDrillingA, rxCase.m_bPlayer, 10);
        Gun& rxGun = GunOf(rxItem);
        EXPECT_EQ(rxGun.GetMagazineRounds(0), 2u);
        EXPECT_EQ(rxGun.GetMagazineRounds(1), 1u);
        if (rxCase.m_uShells)
            rxItem.GetInventory().DoAddItem(kuShells, rxCase.m_uShells, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        rxGun.SetMagazineRounds(0, 0);
        rxGun.SetMagazineRounds(1, 0);
        m_xHolder.ClearInstances();
        rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
        Tolva_TimersTestAccess::SetGameTime(1e-3f);
        rxItem.Update(); // enters reload
        ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_RELOAD);
        rxItem.Update();
        EXPECT_EQ(rxGun.GetMagazineRounds(0) + rxGun.GetMagazineRounds(1), 0u) << "nothing without a load event";
        for (unsigned int u = 0; u < rxCase.m_uEvents; ++u)
        {
            rxGun.HandleAnimFlags(Gun::ANIM_LOAD);
            rxItem.Update();
            // (a reload that ends enters hold, which clears it)
            if (rxItem.GetState() == ZT_ITEMSTATE_RELOAD)
            {
                EXPECT_TRUE(rxItem.HasFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE)) << u;
            }
        }
        rxItem.Update();
        rxItem.Update();
        EXPECT_EQ(rxGun.GetMagazineRounds(0), rxCase.m_auAfter[0]) << rxCase.m_bPlayer << rxCase.m_uShells;
        EXPECT_EQ(rxGun.GetMagazineRounds(1), rxCase.m_auAfter[1]) << rxCase.m_bPlayer << rxCase.m_uShells;
        EXPECT_EQ(m_xHolder.m_apxOutgoing.size(), rxCase.m_uEvents);
        EXPECT_EQ(rxItem.GetState(), rxCase.m_iStateAfter);
        if (rxCase.m_bPlayer)
        {
            EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(kuRounds), 10u - rxCase.m_auAfter[0]);
        }
    }
    m_xHolder.ClearInstances();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Round by round (type switch and game setting): one round per period; a
// fire request ends the reload after the round in progress. The hold work
// of a player's empty weapon asks for the reload by itself.
TEST_F(ZT_ActiveItem_FirearmTest, RoundByRoundReload)
{
    ZT_Settings::s_xGame.m_bSingleBulletReload = true;
    Item& rxItem = Make(kuRoundByRound, true, 10);
    Gun& rxGun = GunOf(rxItem);
    rxGun.SetMagazineRounds(-1, 0);
    rxGun.ThreadedHoldWork();
    EXPECT_EQ(rxItem.GetRequestedState(), ZT_ITEMSTATE_RELOAD);
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    rxItem.Update(); // enters reload
    ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_RELOAD);
    for (unsigned int u = 0; u < 3; ++u)
        rxItem.Update();
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), 3u);
    EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(kuRounds), 7u);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update();
    rxItem.Update();
    EXPECT_NE(rxItem.GetState(), ZT_ITEMSTATE_RELOAD);
    EXPECT_LE(rxGun.AmmoInCurrentMagazine(), 4u);
    // The setting off: a whole reload.
    ZT_Settings::s_xGame.m_bSingleBulletReload = false;
    EXPECT_EQ(rxGun.CalculateRoundsToReload(1),
              std::min(kuCapacity - rxGun.AmmoInCurrentMagazine(), rxItem.GetInventory().GetItemQuantity(kuRounds)));
}

// Shots that follow the animation: one per fire event, none without.
TEST_F(ZT_ActiveItem_FirearmTest, ShotsFollowAnimation)
{
    Item& rxItem = Make(kuAnimShots);
    Gun& rxGun = GunOf(rxItem);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update();
    ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_FIRE);
    rxItem.Update();
    rxItem.Update();
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), kuCapacity);
    rxGun.HandleAnimFlags(Gun::ANIM_FIRE);
    rxItem.Update();
    rxItem.Update();
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), kuCapacity - 1);
}

// Ammunition changes: only for types with more than one ammunition type; an
// ammunition type the owner does not carry falls back to usage mode 0.
TEST_F(ZT_ActiveItem_FirearmTest, AmmunitionChange)
{
    Item& rxSingle = Make(kuAuto, true, 10);
    GunOf(rxSingle).ProcessAmmoChange(1, false);
    EXPECT_EQ(GunOf(rxSingle).CurrentAmmoTypeIndex(), 0u);

    Item& rxItem = Make(kuTwoAmmo, true, 10);
    Gun& rxGun = GunOf(rxItem);
    EXPECT_EQ(rxGun.NumAmmoTypes(), 2u);
    EXPECT_EQ(rxGun.NextAmmoTypeIndex(), 1u);
    EXPECT_EQ(rxGun.PrevAmmoTypeIndex(), 1u);
    EXPECT_TRUE(rxGun.AmmoTypeAvailable(0));
    EXPECT_FALSE(rxGun.AmmoTypeAvailable(1)); // no second ammunition type carried
    rxGun.ProcessAmmoChange(1, false);
    EXPECT_EQ(rxGun.CurrentAmmoTypeIndex(), 0u);
    EXPECT_EQ(rxItem.GetRequestedUsageMode(), 0u);
    rxGun.ProcessAmmoChange(0, true);
    EXPECT_EQ(rxGun.GetPendingAmmoIndex(), 0u);
    rxGun.ProcessAmmoChange(5, true); // past the last: nothing
    EXPECT_EQ(rxGun.CurrentAmmoTypeIndex(), 0u);
}

// An ammunition change from a client: the server trusts its own copy's
// magazine, not the rounds the client claims (those go back to the
// inventory and are kept), a client copy keeps no more than a magazine
// holds, and an index past the item's ammunition types changes nothing.
TEST_F(ZT_ActiveItem_FirearmTest, AnAmmunitionChangeKeepsOnlyTheRoundsTheMagazineHolds)
{
    Item& rxCopy = MakeCopy(kuTwoAmmo, true, 0, 3);
    Gun& rxGun = GunOf(rxCopy);
    ASSERT_GT(rxGun.GetMagazineCapacity(-1), 3u) << "room to tell the claim from the magazine";
    unsigned int const uCarried = rxCopy.GetInventory().GetItemQuantity(kuRounds);
    EXPECT_TRUE(rxGun.ApplyAmmoChangeInstance(1, 999, true));
    EXPECT_EQ(rxGun.CurrentAmmoTypeIndex(), 1u);
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), 3u);
    EXPECT_EQ(rxCopy.GetInventory().GetItemQuantity(kuRounds), uCarried + 3u);
    EXPECT_FALSE(rxGun.ApplyAmmoChangeInstance(2, 0, false));
    EXPECT_EQ(rxGun.CurrentAmmoTypeIndex(), 1u);
    EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), 3u);

    Gun& rxClient = GunOf(MakeCopy(kuTwoAmmo, true, 0, 3, true));
    EXPECT_TRUE(rxClient.ApplyAmmoChangeInstance(1, 999, true));
    EXPECT_EQ(rxClient.AmmoInCurrentMagazine(), rxClient.GetMagazineCapacity(-1));
}

// Records: version 5 round trip; versions 1 to 4 as stored (bool chamber,
// missing fields cleared); a cut record and an impossible chamber are refused
// and change nothing.
TEST_F(ZT_ActiveItem_FirearmTest, Records)
{
    Item& rxItem = Make(kuAuto);
    Gun& rxGun = GunOf(rxItem);
    rxGun.SetMagazineRounds(0, 17);
    rxGun.SetMagazineRounds(1, 9);
    rxGun.UseUpAmmo(2);
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxGun.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xV5(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    ASSERT_EQ(xV5.size(), 29u);

    auto Load = [&](std::vector<unsigned char> const& xBytes) {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxGun.ReadFromChunkStream(xReader);
    };
    auto Words = [](std::vector<unsigned int> const& xWords, int iChamberAfter, unsigned char ucChamber) {
        std::vector<unsigned char> xBytes;
        for (unsigned int u = 0; u < xWords.size(); ++u)
        {
            unsigned char aucWord[4];
            std::memcpy(aucWord, &xWords[u], 4);
            xBytes.insert(xBytes.end(), aucWord, aucWord + 4);
            if (int(u) == iChamberAfter)
                xBytes.push_back(ucChamber);
        }
        return xBytes;
    };
    rxGun.SetMagazineRounds(0, 0);
    ASSERT_TRUE(Load(xV5));
    EXPECT_EQ(rxGun.GetMagazineRounds(0), 15u);
    EXPECT_EQ(rxGun.GetMagazineRounds(1), 9u);
    EXPECT_EQ(rxGun.GetShotsThisState(), 2u);

    struct Case
    {
        std::vector<unsigned char> m_xBytes;
        bool m_bOk;
        unsigned int m_uChamber, m_uMag0, m_uMag1, m_uBurst, m_uShots;
    } const axCases[] = {
        {Words({1, 0}, 1, 1), true, 2, 0, 0, 0, 0},
        {Words({2, 0, 11}, 1, 0), true, 0, 11, 0, 0, 0},
        {Words({3, 0, 11, 4, 1, 1}, 1, 1), true, 2, 11, 0, 4, 1},
        {Words({4, 0, 11, 7, 4, 1, 1}, 1, 1), true, 2, 11, 7, 4, 1},
        {Words({5, 0, 1, 2, 3, 4, 5}, 1, 2), true, 2, 1, 2, 3, 4},
        {Words({5, 0, 1, 2}, 1, 2), false, 2, 1, 2, 3, 4},          // cut short: unchanged
        {Words({5, 0, 8, 8, 8, 8, 8}, 1, 7), false, 2, 1, 2, 3, 4}, // chamber 7
        {Words({9}, -1, 0), true, 2, 1, 2, 3, 4},                   // a later version: nothing read
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(Load(rxCase.m_xBytes), rxCase.m_bOk) << rxCase.m_xBytes.size();
        EXPECT_EQ(rxGun.GetChamberState(), rxCase.m_uChamber);
        EXPECT_EQ(rxGun.GetMagazineRounds(0), rxCase.m_uMag0);
        EXPECT_EQ(rxGun.GetMagazineRounds(1), rxCase.m_uMag1);
        EXPECT_EQ(rxGun.GetBurstLimit(), rxCase.m_uBurst);
        EXPECT_EQ(rxGun.GetShotsThisState(), rxCase.m_uShots);
    }
}

// Client-create data: counts in 8 bits (clamped), the chamber as one bit; a
// cut stream is refused.
TEST_F(ZT_ActiveItem_FirearmTest, CreateData)
{
    Gun& rxGun = GunOf(Make(kuAuto));
    rxGun.SetMagazineRounds(0, 300);
    rxGun.SetMagazineRounds(1, 7);
    unsigned char aucBuffer[16] = {};
    Tolva_BitPacker xPacker(aucBuffer, sizeof(aucBuffer));
    rxGun.PackToClientCreateStream(xPacker);
    Gun& rxOther = GunOf(Make(kuSemi));
    Tolva_BitUnpacker xUnpacker(aucBuffer, xPacker.GetBytesUsed());
    ASSERT_TRUE(rxOther.UnpackFromClientCreateStream(xUnpacker));
    EXPECT_EQ(rxOther.GetMagazineRounds(0), 255u);
    EXPECT_EQ(rxOther.GetMagazineRounds(1), 7u);
    EXPECT_EQ(rxOther.GetBurstLimit(), Gun::kuAutomaticBurst);
    EXPECT_TRUE(rxOther.IsRoundChambered());
    Tolva_BitUnpacker xShort(aucBuffer, 2);
    EXPECT_FALSE(rxOther.UnpackFromClientCreateStream(xShort));
    EXPECT_EQ(rxOther.GetMagazineRounds(1), 7u);
}

// Every shot is modelled and handed to the holder's node handler: from the
// holder's origins along its direction (no spread), at most 32 nodes for a
// player's shot and 4 for others; without a handler the round still goes.
TEST_F(ZT_ActiveItem_FirearmTest, ShotsAreModelled)
{
    NodeHandler xHandler;
    m_xHolder.m_pxHandler = &xHandler;
    struct Case
    {
        bool m_bPlayer;
        unsigned char m_ucNodeLimit;
    } const axCases[] = {{true, 32}, {false, 4}};
    for (Case const& rxCase : axCases)
    {
        xHandler = NodeHandler();
        Item& rxItem = Make(kuSemi, rxCase.m_bPlayer, 10);
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        rxItem.Update();
        rxItem.Update();
        EXPECT_EQ(xHandler.m_uShots, 1u);
        EXPECT_GE(xHandler.m_uNodes, 1u);
        EXPECT_EQ(xHandler.m_ucNodeLimit, rxCase.m_ucNodeLimit);
        EXPECT_EQ(xHandler.m_uFirer, 4600u);
        EXPECT_EQ(m_xHolder.m_uMarker, 0xF650EB61u); // the default shot-origin marker
        EXPECT_FLOAT_EQ(xHandler.m_xOrigin.y, 2.0f);
        EXPECT_NEAR(xHandler.m_xDirection.z, 1.0f, 1e-5f);
    }
    m_xHolder.m_pxHandler = nullptr;
    Item& rxItem = Make(kuAuto);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    Tolva_TimersTestAccess::SetGameTime(1e-4f);
    rxItem.Update();
    rxItem.Update();
    EXPECT_EQ(GunOf(rxItem).AmmoInCurrentMagazine(), kuCapacity - 1);
    // A cone of spread turns the shot away from the aim, within the angle.
    m_xHolder.m_pxHandler = &xHandler;
    GunOf(rxItem).SetEffectiveSpread(0.1f);
    ZT_Ballistics_Model xModel;
    ASSERT_TRUE(GunOf(rxItem).InitShotModel(xModel, &xHandler, false, true, 50.0f));
    EXPECT_GE(xModel.GetDirection().z, std::cos(0.1f) - 1e-5f);
    EXPECT_FLOAT_EQ(xModel.GetRange(), 50.0f);
}

// A holder that says nothing of the shot leaves it straight up (the world's
// y axis points down) from the far placeholder origin: never into the floor
// at the holder's feet.
TEST_F(ZT_ActiveItem_FirearmTest, AShotTheHolderSaysNothingOfGoesStraightUp)
{
    NodeHandler xHandler;
    m_xHolder.m_bNoMuzzle = true;
    Item& rxItem = Make(kuSemi, false, 10);
    GunOf(rxItem).SetEffectiveSpread(0.0f);
    ZT_Ballistics_Model xModel;
    ASSERT_TRUE(GunOf(rxItem).InitShotModel(xModel, &xHandler, false, false, 50.0f));
    EXPECT_NEAR(xModel.GetDirection().y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(xModel.GetShotOrigin().y, 10000.0f);
    EXPECT_FLOAT_EQ(xModel.GetPathOrigin().y, 10000.0f);
    m_xHolder.m_bNoMuzzle = false;
}

// A processed bullet instance spends the round only when it is the shot's
// gunshot and carries the spend bit; a shot whose gunshot instance spent the
// round does not spend another itself.
TEST_F(ZT_ActiveItem_FirearmTest, BulletInstanceSpendsTheRound)
{
    ZT_ItemInstanceFactory::CreateMempool();
    using B = ZT_ItemInstance_Bullet;
    Item& rxItem = Make(kuSemi, false, 10);
    struct Case
    {
        unsigned int m_uFlags;
        unsigned int m_uSpent;
    } const axCases[] = {{B::kuFlagGunshot | B::kuFlagSpendRound, 1}, {B::kuFlagGunshot, 0}, {B::kuFlagSpendRound, 0}};
    for (Case const& rxCase : axCases)
    {
        unsigned int const uBefore = GunOf(rxItem).AmmoInCurrentMagazine();
        B* pxBullet = B::Create();
        ASSERT_NE(pxBullet, nullptr);
        pxBullet->ReadFromActiveItem(rxItem, true);
        pxBullet->m_xData.m_uNodeFlags |= rxCase.m_uFlags;
        EXPECT_TRUE(pxBullet->DoProcess());
        EXPECT_EQ(uBefore - GunOf(rxItem).AmmoInCurrentMagazine(), rxCase.m_uSpent) << rxCase.m_uFlags;
        ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
    }

    // A handler that processes the gunshot instance at the first node.
    struct SpendingHandler final : ZT_Ballistics_NodeHandler
    {
        void HandleNode(ZT_Ballistics_PathNode const&, bool, unsigned int, Tolva_Vector_3 const&,
                        ZT_Ballistics_DetailedLOSTest const&) override
        {
            if (m_bDone)
                return;
            m_bDone = true;
            B* pxBullet = B::Create();
            pxBullet->ReadFromActiveItem(*m_pxItem, true);
            pxBullet->m_xData.m_uNodeFlags |= B::kuFlagGunshot | B::kuFlagSpendRound;
            pxBullet->DoProcess();
            ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
        }
        ZT_ActiveItem* m_pxItem = nullptr;
        bool m_bDone = false;
    };
    SpendingHandler xHandler;
    xHandler.m_pxItem = &rxItem;
    unsigned int const uBefore = GunOf(rxItem).AmmoInCurrentMagazine();
    m_xHolder.m_pxSpendingHandler = &xHandler;
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update();
    rxItem.Update();
    m_xHolder.m_pxSpendingHandler = nullptr;
    EXPECT_TRUE(xHandler.m_bDone);
    EXPECT_EQ(uBefore - GunOf(rxItem).AmmoInCurrentMagazine(), 1u);
    ZT_ItemInstanceFactory::DestroyMempool();
}

// A launcher fires projectiles, not bullets: one launch a round, read from
// the owner's actor, reported and queued, and the launch takes the round (a
// master client's as it processes it; the shot takes no second one). On the
// server a launch behind a wall starts at the wall, the equipment keeps the
// projectile as the last entity it made, and a player's is swept out from
// the eyes.
TEST_F(ZT_ActiveItem_FirearmTest, LauncherLaunchesProjectiles)
{
    ZT_ItemInstanceFactory::CreateMempool();
    struct World final : ZT_ItemInstance_Projectile_Neighbours
    {
        bool OwnerClientActor(unsigned int, Tolva_Vector_3& rxAt, bool& rbAI) const override
        {
            rxAt = Tolva_Vector_3(3.0f, 0.0f, 4.0f);
            rbAI = false;
            return true;
        }
        bool AITargetPosition(unsigned int, Tolva_Vector_3&) const override { return false; }
        float GravityScalar() const override { return 10.0f; }
        bool LauncherBlocked(unsigned int, Tolva_Vector_3 const& rxTo, Tolva_Vector_3& rxHit) const override
        {
            m_xAskedTo = rxTo;
            rxHit = Tolva_Vector_3(3.0f, 0.0f, 5.0f);
            return m_bWall;
        }
        void SweepFromOwnerEyes(unsigned int, unsigned int) const override { ++m_uSweeps; }
        void ReportItemUsed(unsigned int) const override { ++m_uReports; }
        bool m_bWall = false;
        mutable Tolva_Vector_3 m_xAskedTo;
        mutable unsigned int m_uSweeps = 0, m_uReports = 0;
    } xWorld;
    ZT_ItemInstance_Projectile::SetNeighbours(&xWorld);
    struct Case
    {
        bool m_bServer, m_bPlayer, m_bWall;
        unsigned int m_uMade, m_uSweeps, m_uReports;
    } const axCases[] = {
        {false, true, false, 0, 0, 1},
        {true, false, true, 1, 0, 0},
        {true, true, false, 1, 1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        m_xHolder.ClearInstances();
        m_xHolder.m_uLastCreated = 999;
        xWorld.m_bWall = rxCase.m_bWall;
        xWorld.m_uSweeps = xWorld.m_uReports = 0;
        Item* pxItem = rxCase.m_bServer ? &Make(kuRocketLauncher, rxCase.m_bPlayer)
                                        : Carried(std::make_unique<ZT_Inventory>(m_xClientOwner, true), kuRocketLauncher, 0);
        if (!rxCase.m_bServer)
        {
            pxItem->RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
            for (unsigned int u = 0; u < 4; ++u)
                pxItem->Update();
        }
        unsigned int const uBefore = GunOf(*pxItem).AmmoInCurrentMagazine();
        pxItem->RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        pxItem->Update();
        pxItem->Update();
        EXPECT_EQ(uBefore - GunOf(*pxItem).AmmoInCurrentMagazine(), 1u) << rxCase.m_bServer << rxCase.m_bPlayer;
        ASSERT_EQ(m_xHolder.m_auCallbackKinds.size(), 1u);
        EXPECT_EQ(m_xHolder.m_auCallbackKinds[0], unsigned(ZT_INSTANCETYPE_PROJECTILE));
        ASSERT_EQ(m_xHolder.m_apxOutgoing.size(), 1u);
        auto const* pxLaunch = static_cast<ZT_ItemInstance_Projectile const*>(m_xHolder.m_apxOutgoing[0]);
        EXPECT_EQ(pxLaunch->m_xData.m_uProjectileType, kuRockets);
        EXPECT_EQ(pxLaunch->m_xData.m_xLaunchPosition, Tolva_Vector_3(3.0f, 0.0f, 4.0f));
        EXPECT_EQ(xWorld.m_uReports, rxCase.m_uReports);
        EXPECT_EQ(xWorld.m_uSweeps, rxCase.m_uSweeps);
        EXPECT_EQ(ZT_ServerProjectile_GenericProjectile::GetNumLive(), rxCase.m_uMade);
        ZT_ServerProjectile_GenericProjectile* pxMade = nullptr;
        ZT_ServerProjectile_GenericProjectile::GetGenericList().ForEach([&](ZT_ServerProjectile_GenericProjectile* pxEach) { pxMade = pxEach; });
        if (rxCase.m_uMade)
        {
            ASSERT_NE(pxMade, nullptr);
            EXPECT_EQ(m_xHolder.m_uLastCreated, pxMade->GetGuid());
            EXPECT_EQ(pxMade->GetPosition(), rxCase.m_bWall ? Tolva_Vector_3(3.0f, 0.0f, 5.0f) : Tolva_Vector_3(3.0f, 0.0f, 4.0f));
            EXPECT_EQ(xWorld.m_xAskedTo, Tolva_Vector_3(3.0f, 0.0f, 4.0f));
            delete pxMade;
        }
        else
            EXPECT_EQ(m_xHolder.m_uLastCreated, 999u);
    }
    m_xHolder.ClearInstances();
    ZT_GenericProjectileData::EmptyCache();
    ZT_ItemInstance_Projectile::SetNeighbours(nullptr);
    ZT_ItemInstanceFactory::DestroyMempool();
}

// The server makes a launcher's projectile where the launch says only
// within 5 m of the owner (here at the origin); a launch farther off or
// nowhere is refused with a console line.
TEST_F(ZT_ActiveItem_FirearmTest, ALauncherShotFartherThanItsOwnerCanReachIsRefused)
{
    ZT_ItemInstanceFactory::CreateMempool();
    struct World final : ZT_ItemInstance_Projectile_Neighbours
    {
        bool OwnerClientActor(unsigned int, Tolva_Vector_3& rxAt, bool& rbAI) const override
        {
            rxAt = m_xLaunch;
            rbAI = false;
            return true;
        }
        bool AITargetPosition(unsigned int, Tolva_Vector_3&) const override { return false; }
        float GravityScalar() const override { return 10.0f; }
        bool LauncherBlocked(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3&) const override { return false; }
        void SweepFromOwnerEyes(unsigned int, unsigned int) const override {}
        void ReportItemUsed(unsigned int) const override {}
        Tolva_Vector_3 m_xLaunch;
    } xWorld;
    // A live console of its own, to read the refusals back.
    if (Tolva_CommandConsole::IsInitialised())
        Tolva_CommandConsole::Shutdown();
    Tolva_CommandConsole::EarlyInitialise();
    ZT_ItemInstance_Projectile::SetNeighbours(&xWorld);
    struct Case
    {
        Tolva_Vector_3 m_xLaunch;
        bool m_bMade;
    } const axCases[] = {
        {{0.0f, 1.5f, 4.5f}, true},
        {{0.0f, 1.5f, 5.5f}, false},
        {{std::nanf(""), 0.0f, 0.0f}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_xLaunch.z);
        m_xHolder.ClearInstances();
        xWorld.m_xLaunch = rxCase.m_xLaunch;
        Tolva_CommandConsole_TestSupport::TakeLines();
        Item& rxItem = Make(kuRocketLauncher, true);
        unsigned int const uBefore = GunOf(rxItem).AmmoInCurrentMagazine();
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        rxItem.Update();
        rxItem.Update();
        EXPECT_EQ(ZT_ServerProjectile_GenericProjectile::GetNumLive(), rxCase.m_bMade ? 1u : 0u);
        EXPECT_EQ(uBefore - GunOf(rxItem).AmmoInCurrentMagazine(), 1u) << "the shot's round is spent either way";
        bool bRefusedLine = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bRefusedLine = bRefusedLine || rxLine.find(L"refused") != std::wstring::npos;
        EXPECT_EQ(bRefusedLine, !rxCase.m_bMade);
        std::vector<ZT_ServerProjectile_GenericProjectile*> apxMade;
        ZT_ServerProjectile_GenericProjectile::GetGenericList().ForEach([&](ZT_ServerProjectile_GenericProjectile* pxEach) { apxMade.push_back(pxEach); });
        for (ZT_ServerProjectile_GenericProjectile* pxMade : apxMade)
            delete pxMade;
    }
    m_xHolder.ClearInstances();
    ZT_GenericProjectileData::EmptyCache();
    Tolva_CommandConsole::Shutdown();
    ZT_ItemInstance_Projectile::SetNeighbours(nullptr);
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Magazine indices above 1 read as empty and are never written.
TEST_F(ZT_ActiveItem_FirearmTest, MagazineIndicesPastTheLast)
{
    Gun& rxGun = GunOf(Make(kuAuto));
    rxGun.SetMagazineRounds(2, 5);
    EXPECT_EQ(rxGun.GetMagazineRounds(2), 0u);
    EXPECT_EQ(rxGun.GetMagazineRounds(0), kuCapacity);
    EXPECT_EQ(rxGun.GetMagazineRounds(1), 0u);
}

// The inventory loads a new firearm entry's current magazine with the
// quantity asked (the other one stays empty: a firearm starts with nothing
// loaded) and reads the magazines and the ammunition index from the
// firearm part; an entry without one holds nothing.
TEST_F(ZT_ActiveItem_FirearmTest, TheInventoryLoadsAndReadsTheFirearmsMagazines)
{
    Item& rxItem = Make(kuTwoAmmo, true, 10);
    Gun& rxGun = GunOf(rxItem);
    ZT_Inventory& rxInventory = rxItem.GetInventory();
    EXPECT_EQ(rxGun.GetMagazineRounds(0), kuCapacity);
    EXPECT_EQ(rxGun.GetMagazineRounds(1), 0u);
    rxGun.SetMagazineRounds(0, 7);
    EXPECT_EQ(rxInventory.GetItemMagazineQuantity(ZT_EINVENTORYSLOT(0), 0), 7u);
    EXPECT_EQ(rxInventory.GetItemMagazineQuantity(ZT_EINVENTORYSLOT(0), 1), 0u);
    EXPECT_EQ(rxInventory.GetAmmoQuantityForItem(kuTwoAmmo), 17u);
    EXPECT_EQ(rxInventory.GetAmmoItemHash(ZT_EINVENTORYSLOT(0)), kuRounds);
    ZT_Inventory_Neighbours const xDefaults;
    xDefaults.SetMagazineRounds(rxItem, 1, 4);
    EXPECT_EQ(rxGun.GetMagazineRounds(1), 4u);
    xDefaults.SetMagazineRounds(rxItem, 2, 4);
    EXPECT_EQ(xDefaults.GetMagazineRounds(rxItem, 2), 0u);
    EXPECT_EQ(xDefaults.GetCurrentMagazine(rxItem), rxGun.GetCurrentMagazine());
    EXPECT_EQ(xDefaults.GetCurrentAmmoIndex(rxItem), rxGun.CurrentAmmoTypeIndex());
    ZT_Inventory_Item* const pxRounds = rxInventory.GetItem(kuRounds);
    ASSERT_NE(pxRounds, nullptr);
    EXPECT_EQ(xDefaults.GetMagazineRounds(*pxRounds, 0), 0u);
}
// A pellet type fires the rounded product of its multiplier and the
// ammunition's shots per round as bullets of one shot, for one round; the
// spread grows before (unaimed player) and after the pellets.
TEST_F(ZT_ActiveItem_FirearmTest, PelletsShareOneRound)
{
    NodeHandler xHandler;
    m_xHolder.m_pxHandler = &xHandler;
    struct Case
    {
        unsigned int m_uType;
        bool m_bPlayer;
        unsigned int m_uBullets;
        float m_fSpreadDegrees;
    } const axCases[] = {{kuShotgun, true, 8, 2.0f}, {kuShotgun, false, 8, 1.0f}, {kuSemi, true, 1, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        xHandler = NodeHandler();
        Item& rxItem = Make(rxCase.m_uType, rxCase.m_bPlayer, 10);
        EXPECT_EQ(GunOf(rxItem).PelletCount(), rxCase.m_uBullets);
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        rxItem.Update();
        rxItem.Update();
        EXPECT_EQ(xHandler.m_uShots, rxCase.m_uBullets) << rxCase.m_uType;
        EXPECT_EQ(GunOf(rxItem).AmmoInCurrentMagazine(), kuCapacity - 1);
        EXPECT_NEAR(GunOf(rxItem).GetEffectiveSpread(), rxCase.m_fSpreadDegrees * kfDegree, 1e-5f) << rxCase.m_bPlayer;
    }
    m_xHolder.m_pxHandler = nullptr;
}

// A player's spread: a shot widens it (three times unaimed), it holds for
// the recovery delay and then recovers toward the base at its rate, within
// the aimed or unaimed bounds.
TEST_F(ZT_ActiveItem_FirearmTest, PlayerSpreadGrowsAndRecovers)
{
    Item& rxItem = Make(kuSpreadRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 2.0f * kfDegree, 1e-6f);
    struct Case
    {
        unsigned int m_uAiming;
        float m_fAfterShot;
        float m_fAfterTwoShots;
    } const axCases[] = {{0, 5.0f, 8.0f}, {2, 3.0f, 4.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xHolder.m_uAiming = rxCase.m_uAiming;
        rxGun.SetEffectiveSpread(2.0f * kfDegree);
        rxGun.IncreaseSpreadFromShot();
        EXPECT_NEAR(rxGun.GetEffectiveSpread(), rxCase.m_fAfterShot * kfDegree, 1e-5f);
        rxGun.IncreaseSpreadFromShot();
        EXPECT_NEAR(rxGun.GetEffectiveSpread(), rxCase.m_fAfterTwoShots * kfDegree, 1e-5f) << rxCase.m_uAiming;
    }
    // Aimed at 4 degrees: held for 0.2 s, then 2 degrees a second back to 2.
    rxGun.UpdateSpread();
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 4.0f * kfDegree, 1e-5f);
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 3.8f * kfDegree, 1e-5f);
    Tolva_TimersTestAccess::SetGameTime(5.0f);
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 2.0f * kfDegree, 1e-5f);
    m_xHolder.m_uAiming = 0;
    Tolva_TimersTestAccess::SetGameTime(kfInterval);
}

// With the spread multipliers on, a player's target is base x aim x stance
// x speed (down the sights 0.5, crouching 0.8, moving fast 2), reached at
// the stance-change rate after a stance change; a non-player owner enters
// fire at its base spread within the type's bounds.
TEST_F(ZT_ActiveItem_FirearmTest, SpreadTargets)
{
    struct Case
    {
        unsigned int m_uAiming, m_uStance, m_uSpeed;
        float m_fTarget;
    } const axCases[] = {{2, 4, 4, 1.0f}, {2, 0, 3, 1.6f}, {2, 2, 0, 1.0f}, {1, 0, 3, 1.6f}};
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(kuSpreadModsRifle, true, 10);
        m_xHolder.m_uAiming = rxCase.m_uAiming;
        m_xHolder.m_uStance = rxCase.m_uStance;
        m_xHolder.m_uSpeed = rxCase.m_uSpeed;
        Tolva_TimersTestAccess::SetGameTime(5.0f);
        GunOf(rxItem).UpdateSpread();
        EXPECT_NEAR(GunOf(rxItem).GetEffectiveSpread(), rxCase.m_fTarget * kfDegree, 1e-5f)
            << rxCase.m_uAiming << rxCase.m_uStance << rxCase.m_uSpeed;
    }
    // A stance change is absorbed at the stance-change rate (0.01 a second),
    // not at the growth rate.
    Item& rxItem = Make(kuSpreadModsRifle, true, 10);
    m_xHolder.m_uAiming = 2;
    m_xHolder.m_uStance = 2;
    m_xHolder.m_uSpeed = 0;
    GunOf(rxItem).UpdateSpread();
    GunOf(rxItem).UpdateSpread();
    EXPECT_NEAR(GunOf(rxItem).GetEffectiveSpread(), 1.0f * kfDegree, 1e-5f);
    m_xHolder.m_uStance = 0;
    m_xHolder.m_uSpeed = 3;
    Tolva_TimersTestAccess::SetGameTime(kfInterval);
    GunOf(rxItem).UpdateSpread();
    EXPECT_NEAR(GunOf(rxItem).GetEffectiveSpread(), 1.0f * kfDegree + 0.001f, 1e-6f);
    m_xHolder.m_uAiming = 0;
    m_xHolder.m_uStance = m_xHolder.m_uSpeed = 4;
    Item& rxAI = Make(kuSpreadRifle, false, 10);
    GunOf(rxAI).SetEffectiveSpread(0.0f);
    rxAI.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxAI.Update();
    rxAI.Update();
    EXPECT_NEAR(GunOf(rxAI).GetEffectiveSpread(), 2.0f * kfDegree, 1e-5f);
}

// A shot's gravity is the pull the scope's range angle makes up for (the
// type's gravity factor times the ammunition's, nothing more), given to the
// model as an acceleration along the world's up: negative, pulling down.
TEST_F(ZT_ActiveItem_FirearmTest, ShotGravityIsTheScopesPullDownwards)
{
    NodeHandler xHandler;
    struct Case
    {
        unsigned int uType;
        float fPull;
    };
    for (Case const& c : {Case{kuSemi, 1.0f}, Case{kuGravityRifle, 19.62f}})
    {
        Item& rxItem = Make(c.uType, true, 10);
        Gun& rxGun = GunOf(rxItem);
        ZT_Ballistics_Model xModel;
        ASSERT_TRUE(rxGun.InitShotModel(xModel, &xHandler, true, true, 0.0f));
        EXPECT_FLOAT_EQ(xModel.GetGravity(), -c.fPull) << std::hex << c.uType;
        ZT_ActiveType_Firearm const* pxType = rxGun.GetFirearmType();
        ASSERT_NE(pxType, nullptr);
        EXPECT_FLOAT_EQ(Gun::BulletFall(*pxType, *pxType->AmmoType(rxGun.CurrentAmmoTypeIndex())), c.fPull);
    }
}

// A player's scoped rifle counts as unaimed for 0.1 s after the scope comes
// up (its shots are spread); then its shots take the scope's range angle
// instead of spread and model up to 32 nodes (the type's 8 otherwise).
TEST_F(ZT_ActiveItem_FirearmTest, ScopedRifleTakesTheRangeAngle)
{
    NodeHandler xHandler;
    Item& rxItem = Make(kuSpreadRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    m_xNeighbours.m_fRangeAngle = 0.05f;
    ZT_Ballistics_Model xModel;
    ASSERT_TRUE(rxGun.InitShotModel(xModel, &xHandler, true, true, 0.0f));
    EXPECT_EQ(xModel.GetNodeLimit(), 8u);
    m_xHolder.m_uAiming = 3;
    Tolva_TimersTestAccess::SetGameTime(0.05f);
    rxGun.UpdateSpread();
    EXPECT_FLOAT_EQ(rxGun.GetNoAimTime(), 0.1f);
    EXPECT_FLOAT_EQ(rxGun.CurrentNoAimMultiplier(), 3.0f);
    rxGun.SetEffectiveSpread(0.2f);
    bool bSpread = false;
    for (unsigned int u = 0; u < 8; ++u)
    {
        ASSERT_TRUE(rxGun.InitShotModel(xModel, &xHandler, true, true, 0.0f));
        bSpread = bSpread || std::fabs(xModel.GetDirection().y) > 1e-4f;
    }
    EXPECT_TRUE(bSpread);
    rxGun.UpdateSpread();
    rxGun.UpdateSpread();
    EXPECT_FLOAT_EQ(rxGun.GetNoAimTime(), 0.0f);
    rxGun.SetEffectiveSpread(0.2f);
    ASSERT_TRUE(rxGun.InitShotModel(xModel, &xHandler, true, true, 0.0f));
    EXPECT_NEAR(xModel.GetDirection().y, -std::sin(0.05f), 1e-5f); // raised: the world's up is -y
    EXPECT_NEAR(xModel.GetDirection().z, std::cos(0.05f), 1e-5f);
    EXPECT_EQ(xModel.GetNodeLimit(), 32u);
    m_xHolder.m_uAiming = 0;
    m_xNeighbours.m_fRangeAngle = 0.0f;
}

// The heart rate's floor: the fraction of the way from resting to the
// largest rate (0 when the two are equal), and a floor that blends from the
// minimum toward the heart-rate spread while the rate keeps rising.
TEST_F(ZT_ActiveItem_FirearmTest, HeartRateFloor)
{
    struct Case
    {
        float m_fRate, m_fResting, m_fLargest, m_fFraction;
    } const axCases[] = {{90, 60, 120, 0.5f}, {200, 60, 120, 1}, {40, 60, 120, 0}, {90, 60, 60, 0}, {NAN, 60, 120, 0}};
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(Gun::HeartRateFraction(rxCase.m_fRate, rxCase.m_fResting, rxCase.m_fLargest), rxCase.m_fFraction)
            << rxCase.m_fRate << " " << rxCase.m_fLargest;
    Item& rxItem = Make(kuSpreadRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    m_xHolder.m_uAiming = 2;
    // A rising rate adds 0.5 to the blend an update (floor 1 + 3 x blend
    // degrees); a steady one takes 0.25 back.
    struct Step
    {
        float m_fRate, m_fFloor;
    } const axSteps[] = {{80, 2.5f}, {100, 4}, {100, 3.25f}};
    for (Step const& rxStep : axSteps)
    {
        m_xHolder.m_fHeartRate = rxStep.m_fRate;
        rxGun.UpdateSpread();
        EXPECT_NEAR(rxGun.GetHeartRateSpread(), rxStep.m_fFloor * kfDegree, 1e-5f) << rxStep.m_fFloor;
        EXPECT_NEAR(rxGun.GetEffectiveSpread(), std::max(rxStep.m_fFloor, 2.0f) * kfDegree, 1e-5f);
    }
    m_xHolder.m_fHeartRate = 0.0f;
    m_xHolder.m_uAiming = 0;
    Tolva_TimersTestAccess::SetGameTime(kfInterval);
}

// The accuracy boost narrows a non-player owner's spread bounds from the
// type's spread bounds (1-5 degrees) to its AI values (0.5-1.5) linearly;
// it is clamped to 0-1 and a player's weapon keeps none.
TEST_F(ZT_ActiveItem_FirearmTest, AIAccuracyBoost)
{
    struct Case
    {
        float m_fBoost, m_fStored, m_fMin, m_fMax;
    } const axCases[] = {{0, 0, 1, 5}, {0.5f, 0.5f, 0.75f, 3.25f}, {1, 1, 0.5f, 1.5f}, {2, 1, 0.5f, 1.5f},
                         {-1, 0, 1, 5}, {NAN, 0, 1, 5}};
    Item& rxItem = Make(kuSpreadRifle);
    Gun& rxGun = GunOf(rxItem);
    for (Case const& rxCase : axCases)
    {
        rxGun.SetAISpreadAccuracyBoost(rxCase.m_fBoost);
        EXPECT_FLOAT_EQ(rxGun.GetAISpreadAccuracyBoost(), rxCase.m_fStored) << rxCase.m_fBoost;
        EXPECT_NEAR(rxGun.EffectiveAISpreadMin(), rxCase.m_fMin * kfDegree, 1e-6f) << rxCase.m_fBoost;
        EXPECT_NEAR(rxGun.EffectiveAISpreadMax(), rxCase.m_fMax * kfDegree, 1e-6f) << rxCase.m_fBoost;
    }
    // Fully boosted, the base spread of 2 degrees is held to 1.5 on entering
    // fire, and a shot cannot widen it past that.
    rxGun.SetAISpreadAccuracyBoost(1.0f);
    rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxItem.Update(); // enters fire
    rxItem.Update();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 1.5f * kfDegree, 1e-6f);
    m_xHolder.m_uAiming = 2;
    rxGun.IncreaseSpreadFromShot();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 1.5f * kfDegree, 1e-6f);
    m_xHolder.m_uAiming = 0;
    Item& rxPlayers = Make(kuSpreadRifle, true, 10);
    GunOf(rxPlayers).SetAISpreadAccuracyBoost(1.0f);
    EXPECT_FLOAT_EQ(GunOf(rxPlayers).GetAISpreadAccuracyBoost(), 0.0f);
}

// With the spread switch off every spread update starts from no spread:
// the bounds still hold it, so a non-player owner's base of 2 degrees drops
// to its minimum of 1 and stays there; switched on again it keeps that and
// grows from there with a shot.
TEST_F(ZT_ActiveItem_FirearmTest, SpreadSwitchedOff)
{
    Item& rxItem = Make(kuSpreadRifle);
    Gun& rxGun = GunOf(rxItem);
    EXPECT_TRUE(rxGun.IsSpreadEnabled());
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 2.0f * kfDegree, 1e-6f);
    rxGun.SetSpreadEnabled(false);
    for (unsigned int u = 0; u < 2; ++u)
    {
        rxGun.UpdateSpread();
        EXPECT_NEAR(rxGun.GetCurrentSpread(), 1.0f * kfDegree, 1e-6f);
        EXPECT_NEAR(rxGun.GetEffectiveSpread(), 1.0f * kfDegree, 1e-6f);
    }
    rxGun.SetSpreadEnabled(true);
    m_xHolder.m_uAiming = 2;
    rxGun.IncreaseSpreadFromShot();
    rxGun.UpdateSpread();
    EXPECT_NEAR(rxGun.GetEffectiveSpread(), 2.0f * kfDegree, 1e-6f);
    m_xHolder.m_uAiming = 0;
}

// A local player's shot kicks the view along (yaw 3, pitch 4) / 100 over the
// recoil time (a time of 0: all at once), once bouncing back when the type
// has bounce factors; the pitch kicked is then returned while aiming down
// the sights, dropped otherwise.
TEST_F(ZT_ActiveItem_FirearmTest, RecoilKicks)
{
    struct Case
    {
        unsigned int m_uType;
        unsigned int m_uFrames; // of 0.1 s until the kick is over
        float m_fPitch, m_fYaw, m_fReturn;
    } const axCases[] = {
        {kuRecoilRifle, 2, 0.04f, 0.03f, 0.04f},
        {kuRecoilAtOnce, 1, 0.04f, 0.03f, 0.04f},
        // Back by half the kick over the 0.1 s bounce.
        {kuRecoilBounce, 3, 0.02f, 0.015f, 0.02f},
    };
    m_xHolder.m_bLocalPlayer = true;
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType, true, 10);
        Gun& rxGun = GunOf(rxItem);
        rxItem.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
        rxItem.Update(); // enters fire
        rxItem.Update();
        ASSERT_TRUE(rxGun.IsRecoiling()) << rxCase.m_uType;
        Tolva_Euler_3 xView;
        for (unsigned int u = 0; u < rxCase.m_uFrames; ++u)
        {
            EXPECT_TRUE(rxGun.IsRecoiling()) << rxCase.m_uType << " frame " << u;
            rxGun.UpdateRecoil(xView);
        }
        EXPECT_FALSE(rxGun.IsRecoiling()) << rxCase.m_uType;
        EXPECT_EQ(rxGun.IsRecoilBounced(), rxCase.m_uType == kuRecoilBounce);
        EXPECT_NEAR(xView.x, rxCase.m_fPitch, 1e-5f) << rxCase.m_uType;
        EXPECT_NEAR(std::fabs(xView.y), rxCase.m_fYaw, 1e-5f) << rxCase.m_uType;
        EXPECT_NEAR(rxGun.GetRecoilReturn(), rxCase.m_fReturn, 1e-5f) << rxCase.m_uType;
        // Down the sights a fifth of what is left comes back each 0.1 s.
        m_xHolder.m_uAiming = 2;
        rxGun.UpdateRecoil(xView);
        EXPECT_NEAR(xView.x, rxCase.m_fPitch - rxCase.m_fReturn * 0.2f, 1e-5f);
        EXPECT_NEAR(rxGun.GetRecoilReturn(), rxCase.m_fReturn * 0.8f, 1e-5f);
        m_xHolder.m_uAiming = 0;
        rxGun.UpdateRecoil(xView);
        EXPECT_FLOAT_EQ(rxGun.GetRecoilReturn(), 0.0f);
    }
    m_xHolder.m_bLocalPlayer = false;
}

// The return is cancelled by a turn beyond the turn limit; the bounce value
// fades the return in below 0.1 and is 0 for non-player weapons; a zoomed
// scope's shot only adds its scope kick (0.02 a shot); others' shots never
// kick.
TEST_F(ZT_ActiveItem_FirearmTest, RecoilReturnAndScopeKick)
{
    m_xHolder.m_bLocalPlayer = true;
    Item& rxItem = Make(kuRecoilRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    rxGun.ProcessRecoilShot();
    Tolva_Euler_3 xView;
    rxGun.UpdateRecoil(xView);
    rxGun.UpdateRecoil(xView);
    // Return 0.04: past the fade, the whole return.
    EXPECT_NEAR(rxGun.CurrentRecoilBounce(), 0.04f, 1e-5f);
    rxGun.UpdateTurnSize(0.05f);
    EXPECT_NEAR(rxGun.GetRecoilReturn(), 0.04f, 1e-5f);
    rxGun.UpdateTurnSize(-0.2f);
    EXPECT_FLOAT_EQ(rxGun.GetRecoilReturn(), 0.0f);
    // Two kicks, return 0.08: half way up the smooth step.
    for (unsigned int u = 0; u < 2; ++u)
    {
        rxGun.ProcessRecoilShot();
        rxGun.UpdateRecoil(xView);
        rxGun.UpdateRecoil(xView);
    }
    EXPECT_NEAR(rxGun.CurrentRecoilBounce(), 0.04f, 1e-5f);

    Item& rxScoped = Make(kuScopedRifle, true, 10);
    m_xHolder.m_uAiming = 3;
    ASSERT_TRUE(rxScoped.IsZoomed());
    rxScoped.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxScoped.Update(); // enters fire
    rxScoped.Update();
    EXPECT_FALSE(GunOf(rxScoped).IsRecoiling());
    unsigned int const uShots = kuCapacity - GunOf(rxScoped).AmmoInCurrentMagazine();
    EXPECT_GT(uShots, 0u);
    EXPECT_FLOAT_EQ(GunOf(rxScoped).GetScopeKick(), 0.02f * float(uShots));
    m_xHolder.m_uAiming = 0;

    m_xHolder.m_bLocalPlayer = false;
    Item& rxOther = Make(kuRecoilRifle, false);
    rxOther.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    rxOther.Update(); // enters fire
    rxOther.Update();
    EXPECT_FALSE(GunOf(rxOther).IsRecoiling());
    EXPECT_FLOAT_EQ(GunOf(rxOther).CurrentRecoilBounce(), 0.0f);
}

// The zoomed sway: phases advance by sway time x speeds x weight (the
// weight builds up over a second), the view takes amplitude x base x
// sin(phase) in place of last frame's; a held breath stops it where it is
// and its release speeds it up for the recovery time.
TEST_F(ZT_ActiveItem_FirearmTest, ScopeSwayAndBreath)
{
    m_xHolder.m_bLocalPlayer = true;
    m_xHolder.m_xSway.m_fHeartRate = m_xHolder.m_xSway.m_fRestingRate = 60.0f;
    m_xHolder.m_xSway.m_fHealth = 100.0f;
    ZT_ActiveItem_SwayTuning& rxTuning = m_xNeighbours.m_xSway;
    rxTuning = ZT_ActiveItem_SwayTuning();
    rxTuning.m_fAmplitude = 1.0f;
    rxTuning.m_xYaw = {{1.0f, 1.0f}, 0.0f, 0.0f, 10.0f};
    rxTuning.m_xPitch = {{0.5f, 0.5f}, 0.0f, 0.0f, 20.0f};
    rxTuning.m_fBreathRecovery = 1.0f;
    rxTuning.m_fBreathStrength = 1.0f;
    m_xNeighbours.m_bSway = true;
    Item& rxItem = Make(kuScopedRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    Tolva_Euler_3 xView;
    rxGun.UpdateWobble(xView);
    EXPECT_FLOAT_EQ(rxGun.GetSwayWeight(), 0.1f);
    EXPECT_NEAR(rxGun.GetSwayPhase(0), 0.02f, 1e-6f);
    EXPECT_NEAR(xView.y, 0.1f * std::sin(0.02f), 1e-6f);
    EXPECT_NEAR(xView.x, 0.2f * std::sin(0.01f), 1e-6f);
    // Held: nothing moves.
    m_xHolder.m_xSway.m_bBreathHeld = m_xHolder.m_xSway.m_bBreathFlag = true;
    Tolva_Euler_3 const xHeld = xView;
    rxGun.UpdateWobble(xView);
    EXPECT_NEAR(rxGun.GetSwayPhase(0), 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(xView.x, xHeld.x);
    EXPECT_FLOAT_EQ(xView.y, xHeld.y);
    // Released: the recovery starts at 1 s; from the next frame the sway
    // runs at up to twice (1 + 1 x 1/1) its speed.
    m_xHolder.m_xSway.m_bBreathHeld = m_xHolder.m_xSway.m_bBreathFlag = false;
    rxGun.UpdateWobble(xView);
    EXPECT_FLOAT_EQ(rxGun.GetBreathTime(), 1.0f);
    float const fBefore = rxGun.GetSwayPhase(0);
    float const fWeight = std::min(rxGun.GetSwayWeight() + 0.2f, 1.0f);
    rxGun.UpdateWobble(xView);
    EXPECT_NEAR(rxGun.GetBreathTime(), 0.9f, 1e-6f);
    EXPECT_NEAR(rxGun.GetSwayPhase(0) - fBefore, 0.2f * 2.0f * fWeight, 1e-6f);
    EXPECT_NEAR(xView.y, 0.1f * std::sin(rxGun.GetSwayPhase(0)), 1e-6f);
    // Out of the scope the sway leaves the view; the phases restart.
    rxGun.ResetScopeRecoil(xView, true);
    EXPECT_NEAR(xView.y, 0.0f, 1e-6f);
    EXPECT_NEAR(xView.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rxGun.GetSwayPhase(0), 0.0f);
    EXPECT_FLOAT_EQ(rxGun.GetSwayWeight(), 1.0f);
    m_xNeighbours.m_bSway = false;
    m_xHolder.m_bLocalPlayer = false;
}

// A scoped shot and a hit start the scope's spring: a shot's kick pitches
// the recoil velocity by the scope kick, a drop in health pushes it by the
// hit size in a random direction, and the spring brings the scope back;
// 1 s out of the scope clears it. The item applies all this only for the
// local player.
TEST_F(ZT_ActiveItem_FirearmTest, ScopeRecoilSpring)
{
    m_xHolder.m_bLocalPlayer = true;
    m_xHolder.m_xSway.m_fHealth = 100.0f;
    ZT_ActiveItem_SwayTuning& rxTuning = m_xNeighbours.m_xSway;
    rxTuning = ZT_ActiveItem_SwayTuning();
    rxTuning.m_afHit[0] = rxTuning.m_afHit[1] = 0.1f;
    rxTuning.m_fStiffness = 40.0f;
    rxTuning.m_fDamping = 8.0f;
    m_xNeighbours.m_bSway = true;
    Item& rxItem = Make(kuScopedRifle, true, 10);
    Gun& rxGun = GunOf(rxItem);
    m_xHolder.m_uAiming = 3;
    rxGun.ProcessRecoilShot();
    Tolva_Euler_3 xView;
    Tolva_TimersTestAccess::SetGameTime(0.01f);
    rxGun.UpdateWobble(xView);
    EXPECT_FLOAT_EQ(rxGun.GetScopeKick(), 0.0f);
    EXPECT_GT(rxGun.GetScopeRecoilOffset(1), 0.0f);
    EXPECT_NEAR(xView.x, rxGun.GetScopeRecoilOffset(1), 1e-7f);
    m_xHolder.m_xSway.m_fHealth = 80.0f;
    rxGun.UpdateWobble(xView);
    EXPECT_GT(std::hypot(rxGun.GetScopeRecoilVelocity(0), rxGun.GetScopeRecoilVelocity(1)), 0.0f);
    for (unsigned int u = 0; u < 400; ++u)
        rxGun.UpdateWobble(xView);
    EXPECT_NEAR(rxGun.GetScopeRecoilOffset(0), 0.0f, 1e-4f);
    EXPECT_NEAR(rxGun.GetScopeRecoilOffset(1), 0.0f, 1e-4f);
    EXPECT_NEAR(xView.x, 0.0f, 1e-4f);
    EXPECT_NEAR(xView.y, 0.0f, 1e-4f);
    // A second hit, then out of the scope: the spring is cleared after 1 s.
    m_xHolder.m_xSway.m_fHealth = 60.0f;
    rxGun.UpdateWobble(xView);
    Tolva_TimersTestAccess::SetGameTime(0.6f);
    rxGun.ResetScopeRecoil(xView, false);
    EXPECT_NE(std::hypot(rxGun.GetScopeRecoilVelocity(0), rxGun.GetScopeRecoilVelocity(1)), 0.0f);
    rxGun.ResetScopeRecoil(xView, false);
    EXPECT_FLOAT_EQ(rxGun.GetScopeRecoilVelocity(0), 0.0f);
    EXPECT_FLOAT_EQ(rxGun.GetScopeRecoilOffset(1), 0.0f);
    // Through the item: nothing without the local player; out of the scope
    // an optical type's held breath ends and the kick still turns the view.
    m_xHolder.m_uAiming = 0;
    m_xHolder.m_bLocalPlayer = false;
    Tolva_TimersTestAccess::SetGameTime(kfInterval);
    rxGun.ProcessRecoilShot();
    Tolva_Euler_3 xItemView;
    rxItem.HandleWobbleAndRecoil(xItemView);
    EXPECT_FLOAT_EQ(xItemView.x, 0.0f);
    m_xHolder.m_bLocalPlayer = true;
    unsigned int const uEnds = m_xHolder.m_uEmptyLungEnds;
    rxItem.HandleWobbleAndRecoil(xItemView);
    EXPECT_EQ(m_xHolder.m_uEmptyLungEnds, uEnds + 1);
    EXPECT_GT(xItemView.x, 0.0f);
    m_xNeighbours.m_bSway = false;
    m_xHolder.m_bLocalPlayer = false;
}

// The master's instances: each reload batch makes a reload instance that
// carries throw-clip, an ammunition change one with the pending index, keep
// flag and rounds, dry fire a firearm sound with the type's dry-fire sound;
// all are queued for the other side (the reload and ammunition change also
// reach the completion callbacks), and a refused one goes back to the pool.
TEST_F(ZT_ActiveItem_FirearmTest, MasterInstances)
{
    ZT_ItemInstanceFactory::CreateMempool();
    ZT_Settings::GetDifficulty().SetThrowClipOption(true);
    enum Use
    {
        USE_RELOAD,
        USE_AMMO_CHANGE,
        USE_DRY_FIRE,
    };
    struct Case
    {
        unsigned int m_uType;
        Use m_eUse;
        bool m_bRefuse;
        unsigned int m_uKind; // queued; 0: none
        unsigned int m_uFlag; // empty-first, keep-count or firearm-sound byte
    } const axCases[] = {
        {kuAuto, USE_RELOAD, false, ZT_INSTANCETYPE_RELOAD, 1},
        {kuKeepClip, USE_RELOAD, false, ZT_INSTANCETYPE_RELOAD, 0},
        {kuTwoAmmo, USE_AMMO_CHANGE, false, ZT_INSTANCETYPE_AMMOCHANGE, 1},
        {kuAuto, USE_DRY_FIRE, false, ZT_INSTANCETYPE_SOUND, 1},
        {kuAuto, USE_RELOAD, true, 0, 0},
        {kuAuto, USE_DRY_FIRE, true, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        m_xHolder.ClearInstances();
        m_xHolder.m_bRefuse = rxCase.m_bRefuse;
        unsigned int const uPoolBefore = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
        Item& rxItem = Make(rxCase.m_uType, true, 100);
        Gun& rxGun = GunOf(rxItem);
        rxGun.SetMagazineRounds(-1, 10);
        if (rxCase.m_eUse == USE_RELOAD)
        {
            rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
            Tolva_TimersTestAccess::SetGameTime(0.6f);
            for (unsigned int u = 0; u < 4 && rxGun.AmmoInCurrentMagazine() < kuCapacity; ++u)
                rxItem.Update();
            EXPECT_EQ(rxGun.AmmoInCurrentMagazine(), kuCapacity);
            Tolva_TimersTestAccess::SetGameTime(kfInterval);
        }
        else if (rxCase.m_eUse == USE_AMMO_CHANGE)
            rxGun.ProcessAmmoChange(0, true);
        else
            rxGun.ProduceDryFireInstance();
        if (!rxCase.m_uKind)
        {
            EXPECT_TRUE(m_xHolder.m_apxOutgoing.empty());
            EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), uPoolBefore);
            continue;
        }
        ASSERT_EQ(m_xHolder.m_apxOutgoing.size(), 1u) << rxCase.m_uType << " " << rxCase.m_eUse;
        ZT_ItemInstance* pxSent = m_xHolder.m_apxOutgoing.front();
        ASSERT_EQ(pxSent->InstanceType(), rxCase.m_uKind);
        EXPECT_EQ(pxSent->GetMessage().m_uItemHash, rxCase.m_uType);
        bool const bCallbacks = rxCase.m_eUse != USE_DRY_FIRE;
        EXPECT_EQ(m_xHolder.m_auCallbackKinds.size(), bCallbacks ? 1u : 0u);
        if (rxCase.m_eUse == USE_RELOAD)
        {
            EXPECT_EQ(static_cast<ZT_ItemInstance_Reload*>(pxSent)->m_xData.m_ucEmptyMagazineFirst, rxCase.m_uFlag);
            EXPECT_EQ(pxSent->GetMessage().m_iItemState, int(ZT_ITEMSTATE_RELOAD));
        }
        else if (rxCase.m_eUse == USE_AMMO_CHANGE)
        {
            auto const& rxData = static_cast<ZT_ItemInstance_AmmoChange*>(pxSent)->m_xData;
            EXPECT_EQ(rxData.m_uAmmoIndex, 0u);
            EXPECT_EQ(rxData.m_ucKeepMagazineCount, rxCase.m_uFlag);
            EXPECT_EQ(rxData.m_uMagazineRounds, 10u);
        }
        else
        {
            auto const& rxData = static_cast<ZT_ItemInstance_Sound*>(pxSent)->m_xData;
            EXPECT_EQ(rxData.m_ucFirearmSound, rxCase.m_uFlag);
            EXPECT_EQ(rxData.m_uSoundEvent, kuDryFireSound);
        }
    }
    m_xHolder.m_bRefuse = false;
    m_xHolder.ClearInstances();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// The slave replays what arrives for its item and leaves the rest: bullets
// report once per shot ticket (the last instance of each shot), a percept
// shows at most 31 hits and the instances go back to the pool, without one
// they are forwarded; launches are processed and reported one by one;
// reloads are taken, reported and given back.
TEST_F(ZT_ActiveItem_FirearmTest, SlaveReplay)
{
    ZT_ItemInstanceFactory::CreateMempool();
    struct Case
    {
        unsigned int m_uType;
        bool m_bPercept;
        std::vector<unsigned int> m_auTickets; // bullets (or launches) of this item, in order
        unsigned int m_uCallbacks, m_uForwarded, m_uHitsShown, m_uLastTicket;
    } const axCases[] = {
        {kuAuto, false, {7, 7, 8}, 2, 3, 0, 8},
        {kuAuto, true, std::vector<unsigned int>(33, 9), 1, 0, 31, 9},
        {kuLauncher, false, {0, 0}, 2, 2, 0, 0},
        {kuLauncher, true, {0, 0}, 2, 0, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        m_xHolder.ClearInstances();
        m_xNeighbours.m_bPercept = rxCase.m_bPercept;
        m_xNeighbours.m_xShown = {};
        Item& rxItem = MakeClientSlave(rxCase.m_uType);
        Gun& rxGun = GunOf(rxItem);
        bool const bLaunches = rxCase.m_uType == kuLauncher;
        for (unsigned int uTicket : rxCase.m_auTickets)
        {
            ZT_ItemInstance* pxInstance = bLaunches ? static_cast<ZT_ItemInstance*>(ZT_ItemInstance_Projectile::Create())
                                                    : ZT_ItemInstance_Bullet::Create();
            ASSERT_NE(pxInstance, nullptr);
            pxInstance->GetMessage().m_uItemHash = rxCase.m_uType;
            if (!bLaunches)
                static_cast<ZT_ItemInstance_Bullet*>(pxInstance)->m_xData.m_uShotTicket = uTicket;
            m_xHolder.m_apxIncoming.push_back(pxInstance);
        }
        // Not replayed by the shot: a reload of this item, then another item's bullet.
        ZT_ItemInstance_Reload* pxReload = ZT_ItemInstance_Reload::Create();
        pxReload->GetMessage().m_uItemHash = rxCase.m_uType;
        m_xHolder.m_apxIncoming.push_back(pxReload);
        ZT_ItemInstance_Bullet* pxOther = ZT_ItemInstance_Bullet::Create();
        pxOther->GetMessage().m_uItemHash = kuSemi;
        m_xHolder.m_apxIncoming.push_back(pxOther);
        unsigned int const uPoolBefore = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
        rxGun.ExecuteShotSlave();
        EXPECT_EQ(m_xHolder.m_auCallbackKinds.size(), rxCase.m_uCallbacks) << rxCase.m_uType << " " << rxCase.m_bPercept;
        EXPECT_EQ(m_xHolder.m_apxOutgoing.size(), rxCase.m_uForwarded);
        EXPECT_EQ(m_xNeighbours.m_xShown.m_uHits, rxCase.m_uHitsShown);
        EXPECT_EQ(m_xNeighbours.m_xShown.m_uLaunches, bLaunches && rxCase.m_bPercept ? 2u : 0u);
        EXPECT_EQ(rxGun.GetLastShotTicket(), rxCase.m_uLastTicket);
        EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(),
                  uPoolBefore - (rxCase.m_auTickets.size() - rxCase.m_uForwarded));
        ASSERT_EQ(m_xHolder.m_apxIncoming.size(), 2u);
        EXPECT_EQ(m_xHolder.m_apxIncoming.front(), pxReload);
        m_xHolder.m_auCallbackKinds.clear();
        rxGun.ExecuteReloadSlave();
        ASSERT_EQ(m_xHolder.m_auCallbackKinds.size(), 1u);
        EXPECT_EQ(m_xHolder.m_auCallbackKinds.front(), unsigned(ZT_INSTANCETYPE_RELOAD));
        ASSERT_EQ(m_xHolder.m_apxIncoming.size(), 1u);
        EXPECT_EQ(m_xHolder.m_apxIncoming.front(), pxOther);
    }
    m_xNeighbours.m_bPercept = false;
    m_xHolder.ClearInstances();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Ammunition of kind 2 is the explosive kind the bullet handler is told of.
TEST_F(ZT_ActiveItem_FirearmTest, ExplosiveAmmunitionKind)
{
    struct Case
    {
        unsigned int m_uType;
        bool m_bExplosive;
    } const axCases[] = {{kuSemi, false}, {kuKindOneRifle, false}, {kuKindTwoRifle, true}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(GunOf(Make(rxCase.m_uType)).FiresExplosiveAmmo(), rxCase.m_bExplosive) << rxCase.m_uType;
}

// A player's fire request is held back (hold) for a type that fires only
// while held when fire is not held, and from cover without emerging; other
// owners fire regardless.
TEST_F(ZT_ActiveItem_FirearmTest, FireHeldAndCover)
{
    struct Case
    {
        unsigned int m_uType;
        bool m_bPlayer, m_bFireHeld, m_bInCover;
        int m_iNext;
    } const axCases[] = {
        {kuHeldRifle, true, true, false, ZT_ITEMSTATE_FIRE},   {kuHeldRifle, true, false, false, ZT_ITEMSTATE_HOLD},
        {kuSemi, true, false, false, ZT_ITEMSTATE_FIRE},       {kuSemi, true, true, true, ZT_ITEMSTATE_HOLD},
        {kuHeldRifle, false, false, true, ZT_ITEMSTATE_FIRE},
    };
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType, rxCase.m_bPlayer, 10);
        m_xHolder.m_bFireHeld = rxCase.m_bFireHeld;
        m_xHolder.m_bInCover = rxCase.m_bInCover;
        int iExit = 0;
        EXPECT_EQ(GunOf(rxItem).GetNextState(ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_FIRE, iExit), rxCase.m_iNext)
            << rxCase.m_uType << " " << rxCase.m_bPlayer << rxCase.m_bFireHeld << rxCase.m_bInCover;
    }
    m_xHolder.m_bFireHeld = true;
    m_xHolder.m_bInCover = false;
}

// The last round of a discard-when-empty weapon takes the weapon out of the
// inventory (its entry, and so the item, stays for the equipment to let
// go of); other weapons, or rounds left, keep it.
TEST_F(ZT_ActiveItem_FirearmTest, DiscardWhenEmpty)
{
    struct Case
    {
        unsigned int m_uType, m_uRounds, m_uQuantity;
    } const axCases[] = {{kuDiscardRifle, 1, 0}, {kuDiscardRifle, 2, 1}, {kuSemi, 1, 1}};
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType, true, 10);
        GunOf(rxItem).SetMagazineRounds(-1, rxCase.m_uRounds);
        GunOf(rxItem).UseUpAmmo(1);
        EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(rxCase.m_uType), rxCase.m_uQuantity) << rxCase.m_uType;
        EXPECT_EQ(rxItem.GetInventory().GetActiveItem(rxCase.m_uType, false), &rxItem);
    }
}

// The server applies a client's reload to its own copy: the room left, at
// most what the player carries (a six-round revolver with 2 left takes 4);
// one round at a time for a round-by-round type; the magazine emptied first
// when asked; nothing for a full magazine, a turret's gun, or an empty
// reserve; an AI's copy fills without an inventory. The server's own
// master item has loaded as it reloaded, so its instance changes nothing.
TEST_F(ZT_ActiveItem_FirearmTest, ServerAppliesAClientsReload)
{
    ZT_ItemInstanceFactory::CreateMempool();
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uType;
        bool m_bPlayer;
        unsigned int m_uReserve;
        unsigned int m_uRounds;
        bool m_bEmptyFirst;
        unsigned int m_uExpectRounds;
        unsigned int m_uExpectReserve;
    };
    Case const axCases[] = {
        {"2 of 6 left", kuRevolver, true, 10, 2, false, 6, 6},
        {"little reserve", kuRevolver, true, 3, 2, false, 5, 0},
        {"round by round", kuRoundRevolver, true, 10, 2, false, 3, 9},
        {"empty first", kuRevolver, true, 10, 2, true, 6, 4},
        {"full", kuRevolver, true, 10, 6, true, 6, 10},
        {"no reserve", kuRevolver, true, 0, 2, false, 2, 0},
        {"turret", kuTurretGun, true, 10, 2, false, 2, 10},
        {"AI", kuRevolver, false, 0, 2, false, 6, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szWhat);
        Item& rxItem = MakeCopy(rxCase.m_uType, rxCase.m_bPlayer, rxCase.m_uReserve, rxCase.m_uRounds);
        EXPECT_TRUE(ProcessOn<ZT_ItemInstance_Reload>(
            rxItem, [&](ZT_ItemInstance_Reload::Data& rxData) { rxData.m_ucEmptyMagazineFirst = rxCase.m_bEmptyFirst; }));
        EXPECT_EQ(GunOf(rxItem).AmmoInCurrentMagazine(), rxCase.m_uExpectRounds);
        EXPECT_EQ(rxItem.GetInventory().GetItemQuantity(kuRounds), rxCase.m_uExpectReserve);
    }
    Item& rxMaster = Make(kuRevolver, true, 10);
    GunOf(rxMaster).SetMagazineRounds(-1, 2);
    ProcessOn<ZT_ItemInstance_Reload>(rxMaster, [](ZT_ItemInstance_Reload::Data&) {});
    EXPECT_EQ(GunOf(rxMaster).AmmoInCurrentMagazine(), 2u);
    EXPECT_EQ(rxMaster.GetInventory().GetItemQuantity(kuRounds), 10u);
    m_xHolder.ClearInstances();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// An ammunition change: the server returns what its own copy holds (not
// the client's claim) to the inventory and keeps at most the capacity; a
// client's copy keeps the carried count, capped; without keep the magazine
// is left empty; an index past the types is refused and changes nothing.
TEST_F(ZT_ActiveItem_FirearmTest, AmmunitionChangeInstance)
{
    ZT_ItemInstanceFactory::CreateMempool();
    auto const change = [](unsigned int uIndex, unsigned int uRounds, bool bKeep) {
        return [=](ZT_ItemInstance_AmmoChange::Data& rxData) {
            rxData.m_uAmmoIndex = uIndex;
            rxData.m_uMagazineRounds = uRounds;
            rxData.m_ucKeepMagazineCount = bKeep;
        };
    };
    Item& rxServer = MakeCopy(kuTwoAmmo, true, 10, 12);
    EXPECT_TRUE(ProcessOn<ZT_ItemInstance_AmmoChange>(rxServer, change(0, 500, true)));
    EXPECT_EQ(GunOf(rxServer).AmmoInCurrentMagazine(), 12u);
    EXPECT_EQ(rxServer.GetInventory().GetItemQuantity(kuRounds), 22u);

    Item& rxUnkept = MakeCopy(kuTwoAmmo, true, 10, 12);
    EXPECT_TRUE(ProcessOn<ZT_ItemInstance_AmmoChange>(rxUnkept, change(0, 12, false)));
    EXPECT_EQ(GunOf(rxUnkept).AmmoInCurrentMagazine(), 0u);
    EXPECT_EQ(rxUnkept.GetInventory().GetItemQuantity(kuRounds), 22u);

    Item& rxClient = MakeCopy(kuTwoAmmo, true, 0, 3, true);
    EXPECT_TRUE(ProcessOn<ZT_ItemInstance_AmmoChange>(rxClient, change(0, 500, true)));
    EXPECT_EQ(GunOf(rxClient).AmmoInCurrentMagazine(), kuCapacity);

    Item& rxRefused = MakeCopy(kuTwoAmmo, true, 10, 12);
    EXPECT_FALSE(ProcessOn<ZT_ItemInstance_AmmoChange>(rxRefused, change(2, 12, false)));
    EXPECT_EQ(GunOf(rxRefused).AmmoInCurrentMagazine(), 12u);
    EXPECT_EQ(GunOf(rxRefused).CurrentAmmoTypeIndex(), 0u);
    EXPECT_EQ(rxRefused.GetInventory().GetItemQuantity(kuRounds), 10u);

    // The block: index, rounds, secondary usage mode, then the keep flag.
    ZT_ItemInstance_AmmoChange* pxBlock = ZT_ItemInstance_AmmoChange::Create();
    ASSERT_NE(pxBlock, nullptr);
    change(1, 7, true)(pxBlock->m_xData);
    pxBlock->m_xData.m_uSecondaryUsageMode = 2;
    unsigned char aucBlock[ZT_ItemInstance_AmmoChange::kuMessageLength] = {};
    pxBlock->WriteBlock(aucBlock);
    unsigned int auWords[3] = {};
    std::memcpy(auWords, aucBlock + 16, sizeof auWords);
    EXPECT_EQ(auWords[0], 1u);
    EXPECT_EQ(auWords[1], 7u);
    EXPECT_EQ(auWords[2], 2u);
    EXPECT_EQ(aucBlock[28], 1u);
    ZT_ItemInstanceFactory::DestroyInstance(pxBlock);
    m_xHolder.ClearInstances();
    ZT_ItemInstanceFactory::DestroyMempool();
}

} // namespace zt_firearm_test


