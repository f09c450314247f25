// The local player's bullet node handler: shot flags and the instance bits
// they become, hit classification, kill scoring and its multipliers, the
// damaged parts, path edits, completion (tags, whizz-bys, the bullet
// camera), explosions and the shooting range.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace zt_playerbullet_test
{
using Handler = ZT_Ballistics_PlayerBulletNodeHandler;
using Node = ZT_Ballistics_PathNode;
using Extended = ZT_Ballistics_PathNodeExtended;
using Victim = ZT_Ballistics_HitVictim;
using Store = ZT_ItemTypeStore;

constexpr unsigned int kuRifle = 0xA6100001u;
constexpr unsigned int kuShooter = 4600;
constexpr unsigned int kuSoldierA = 700, kuSoldierB = 701, kuSoldierC = 702, kuTruck = 710, kuTarget = 720, kuCrate = 730;
constexpr unsigned int kuScopeBone = 0x06833E54u;
constexpr unsigned int kuWeakSpot2 = 0x504BF1ADu;
constexpr unsigned int kuDriverBone = 0x49877048u;

enum : unsigned short
{
    T_ENV_IMPACT = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT,
    T_ENV_EXIT = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENVIRONMENT,
    T_BODY_IMPACT = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY,
    T_BODY_EXIT = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENTITY,
    T_BODY_RICOCHET = ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENTITY,
    T_ATT_IMPACT = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT,
    T_ATT_EXIT = ZT_PATHNODE_EXIT | ZT_PATHNODE_ATTACHMENT,
};

// The world as a test sets it; every call the handler makes is recorded.
struct Fake : ZT_Ballistics_PlayerHit_Neighbours
{
    bool DescribeVictim(unsigned int uGuid, unsigned int, Victim& rxOut) override
    {
        auto const it = m_xVictims.find(uGuid);
        if (it == m_xVictims.end())
            return false;
        rxOut = it->second;
        return true;
    }
    float IncapacitationChance(ZT_ActiveType_Firearm const*) override { return m_fIncapacitation; }
    unsigned int FindBodyParts(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, ZT_Ballistics_BodyPartCandidate* pxOut,
                               unsigned int uMax) override
    {
        unsigned int u = 0;
        for (; u < m_xParts.size() && u < uMax; ++u)
            pxOut[u] = m_xParts[u];
        return u;
    }
    unsigned int AttachmentSkinBone(unsigned int, int) override { return m_uSkinBone; }
    bool IsWeakSpotVulnerable(unsigned int, int) override { return m_bVulnerable; }
    bool ScopeMarkerDirection(unsigned int, Tolva_Vector_3& rxDirection) override
    {
        rxDirection = m_xScopeDirection;
        return true;
    }
    float ComputeDamage(Extended const&, unsigned int, ZT_ActiveItem const*, ZT_ActiveType_Firearm const*, ZT_AmmoType const*) override
    {
        return m_fDamage;
    }
    bool IsDamageFatal(unsigned int, unsigned int, Extended const&, float, ZT_ActiveItem const*, ZT_AmmoType const*) override
    {
        ++m_uFatalTests;
        return m_bFatal;
    }
    unsigned int FindWhizzByCandidates(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax,
                                       ZT_Ballistics_WhizzByCandidate* pxOut, unsigned int uMax) override
    {
        unsigned int u = 0;
        for (ZT_Ballistics_WhizzByCandidate const& rxActor : m_xNear)
        {
            Tolva_Vector_3 const& rxP = rxActor.m_xChest;
            bool const bInBox = rxP.x >= rxMin.x && rxP.x <= rxMax.x && rxP.y >= rxMin.y && rxP.y <= rxMax.y &&
                                rxP.z >= rxMin.z && rxP.z <= rxMax.z;
            if (bInBox && u < uMax)
                pxOut[u++] = rxActor;
        }
        return u;
    }
    void SendWhizzBy(unsigned int uActor, unsigned int uFirer, float) override
    {
        m_xWhizzBys.push_back(uActor);
        EXPECT_EQ(uFirer, kuShooter);
    }
    bool HasPlayerObject() override { return m_bPlayer; }
    bool IsLocalPlayer(unsigned int uGuid) override { return uGuid == kuShooter; }
    void AddGuidToShotTagData(unsigned int uGuid) override { m_xTags.push_back(uGuid); }
    bool IsProfileBulletCamOn() override { return true; }
    bool IsPlayerCameraBusy() override { return false; }
    bool PlayerActorPose(Tolva_Vector_3& rxPosition, bool& rbScoped) override
    {
        rxPosition = m_xPlayer;
        rbScoped = false;
        return true;
    }
    bool IsBulletCamForced() override { return m_bForced; }
    unsigned int BulletCamHashForNode(Extended const&) override { return m_uCameraHash; }
    void CountObjectVictims(Extended const& rxNode, ZT_Ballistics_ShotVictims& rxShot) override
    {
        if (rxNode.m_uEntityGuid == kuCrate)
            rxShot.m_bMultiPart = true;
    }
    bool ShouldTriggerBulletCam(Extended const*, unsigned int, bool, unsigned int uVictims, unsigned int,
                                unsigned int uAttachments, bool bMultiPart, bool, float& rfScore) override
    {
        m_bTriggerMultiPart = bMultiPart;
        m_uTriggerVictims = uVictims;
        m_uTriggerAttachments = uAttachments;
        rfScore = 42.0f;
        ++m_uTriggerTests;
        return true;
    }
    bool ShouldSynchroniseBulletCam(Extended const*, unsigned int, unsigned int, float) override { return m_bSynchronise; }
    bool StartBulletCamera(ZT_Ballistics_BulletCamStart const& rxStart) override
    {
        m_xStarts.push_back(rxStart);
        return true;
    }
    bool FindRangeTarget(unsigned int uGuid, int, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3&, Tolva_Vector_3&,
                         bool& rbScores) override
    {
        rxPosition = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
        rbScores = m_bRangeScores;
        return uGuid == kuTarget;
    }
    void AddPointOnShootingRangeWidget(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&,
                                       bool bHit) override
    {
        m_xMarks.push_back({rxPoint.z, bHit});
    }

    unsigned int AttachmentCameraBlueprint(unsigned int, int iAttachment) override
    {
        return iAttachment >= 0 ? m_uAttachmentCamera : 0;
    }
    unsigned int ContainerCameraBlueprint(unsigned int, int) override { return m_uContainerCamera; }
    bool IsAttachmentFirearm(unsigned int, int) override { return m_bPreviousFirearm; }
    bool AttachmentHasBulletCam(unsigned int, int) override { return m_bAttachmentCam; }
    bool IsVolumeFree(unsigned int, Tolva_Vector_3 const&) override { return m_bVolumeFree; }

    unsigned int FindBlastCandidates(Tolva_Vector_3 const&, float, ZT_Ballistics_BlastCandidate* pxOut, unsigned int uMax) override
    {
        unsigned int u = 0;
        for (; u < m_xBlast.size() && u < uMax; ++u)
            pxOut[u] = m_xBlast[u];
        return u;
    }

    std::map<unsigned int, Victim> m_xVictims;
    std::vector<ZT_Ballistics_BlastCandidate> m_xBlast;
    unsigned int m_uAttachmentCamera = 0;
    unsigned int m_uContainerCamera = 0;
    bool m_bVolumeFree = true;
    std::vector<ZT_Ballistics_BodyPartCandidate> m_xParts;
    std::vector<ZT_Ballistics_WhizzByCandidate> m_xNear;
    float m_fIncapacitation = 0.0f;
    unsigned int m_uSkinBone = 0;
    bool m_bVulnerable = false;
    Tolva_Vector_3 m_xScopeDirection{0.0f, 0.0f, -1.0f};
    float m_fDamage = 0.0f;
    bool m_bFatal = false;
    unsigned int m_uFatalTests = 0;
    std::vector<unsigned int> m_xWhizzBys;
    std::vector<unsigned int> m_xTags;
    bool m_bPlayer = true;
    Tolva_Vector_3 m_xPlayer;
    bool m_bForced = false;
    unsigned int m_uCameraHash = 0;
    unsigned int m_uTriggerVictims = 0;
    unsigned int m_uTriggerAttachments = 0;
    bool m_bTriggerMultiPart = false;
    bool m_bPreviousFirearm = false;
    bool m_bAttachmentCam = false;
    unsigned int m_uTriggerTests = 0;
    bool m_bSynchronise = false;
    std::vector<ZT_Ballistics_BulletCamStart> m_xStarts;
    bool m_bRangeScores = false;
    std::vector<std::pair<float, bool>> m_xMarks;
};

// A living AI soldier of the other side that scores.
static Victim Soldier(float fHealth = 100.0f, float fScore = 10.0f)
{
    Victim xVictim;
    xVictim.m_bActor = xVictim.m_bAIActor = xVictim.m_bPhysicalObject = true;
    xVictim.m_fHealth = fHealth;
    xVictim.m_bScoreFlag = xVictim.m_bDamageAllowed = xVictim.m_bOtherAllegiance = true;
    xVictim.m_fScore = fScore;
    xVictim.m_bCanGoIncapacitated = true;
    xVictim.m_fIncapacitationValue = 20.0f;
    return xVictim;
}

// A living actor at (0, 0, z) on the blast's axis that dies of fLethal
// damage (its state word lets forces count it).
static ZT_Ballistics_BlastCandidate BlastCandidateAt(unsigned int uGuid, float fZ, float fLethal)
{
    ZT_Ballistics_BlastCandidate xVictim;
    xVictim.m_uGuid = uGuid;
    xVictim.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ);
    xVictim.m_bActor = xVictim.m_bAlive = true;
    xVictim.m_fLethalDamage = fLethal;
    xVictim.m_usStateWord = 0x003F;
    return xVictim;
}

static Node MakeNode(unsigned short usType, float fZ, unsigned int uGuid = 999, int iAttachment = -1)
{
    Node xNode;
    xNode.m_usType = usType;
    xNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ);
    xNode.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xNode.m_fDistance = fZ;
    xNode.m_uEntityGuid = uGuid;
    xNode.m_iAttachmentIndex = iAttachment;
    return xNode;
}

class ZT_PlayerBulletNodeHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, kuRifle);
        tolva_testblueprints::Set(rxBP, Store::kuPublishedHash, true);
        tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
        tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, 0);
        tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
        tolva_testblueprints::Set(rxBP, ZT_ItemType::kuCategoryHash, 2);
        Store::InitialiseStatic();
        ZT_ItemInstanceFactory::CreateMempool();
        ZT_MessageBuffer::Test_Reset();
        ZT_Ballistics_PlayerHit_Neighbours::Set(&m_xFake);
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, true, true);
        m_pxInventory->Initialise(nullptr, 1.0f);
        m_pxInventory->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        m_pxSystem = std::make_unique<ZT_Equipment_System>(m_xOwner, *m_pxInventory, 0);
        m_pxSystem->Initialise(true);
        m_pxHandler = std::make_unique<Handler>(*m_pxSystem);
    }
    void TearDown() override
    {
        m_pxHandler.reset();
        m_pxSystem.reset();
        m_pxInventory.reset();
        ZT_Ballistics_PlayerHit_Neighbours::Set(nullptr);
        ZT_ItemInstanceFactory::DestroyMempool();
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    ZT_ActiveItem& Rifle() const { return *dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(kuRifle, false)); }
    void Shoot(bool bAmmoKind2 = false) { m_pxHandler->SetupShot(Rifle(), true, bAmmoKind2, true, static_cast<ZT_EAIMINGSTATE>(0)); }
    // The nodes handled in order; the shot's extended copies are stored.
    void Feed(std::vector<Node> const& xNodes, ZT_Ballistics_DetailedLOSTest const& rxTest = ZT_Ballistics_DetailedLOSTest())
    {
        for (unsigned int u = 0; u < xNodes.size(); ++u)
            m_pxHandler->HandleNode(xNodes[u], u + 1 == xNodes.size(), u, xNodes[u].m_xPosition, rxTest);
    }
    // The instance flags 14-20 a node of the current shot would carry.
    unsigned int InstanceBits()
    {
        ZT_ItemInstance_Bullet* const pxInstance = m_pxHandler->CreateInstanceFromPathNode(m_pxHandler->GetNode(0), 0);
        EXPECT_NE(pxInstance, nullptr);
        unsigned int const uBits = pxInstance ? (pxInstance->m_xData.m_uNodeFlags >> 14) & 0x7Fu : 0;
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        return uBits;
    }

    Fake m_xFake;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, kuShooter};
    std::unique_ptr<ZT_Inventory> m_pxInventory;
    std::unique_ptr<ZT_Equipment_System> m_pxSystem;
    std::unique_ptr<Handler> m_pxHandler;
};

// What a path's node types do to the shot's flags, and the instance bits
// (14-20: flags 9, 10, 11, 2, 14, 15, 23) every instance of the shot carries.
TEST_F(ZT_PlayerBulletNodeHandlerTest, PathFlagsBecomeInstanceBits)
{
    using S = Handler;
    struct Case
    {
        char const* m_szName;
        std::vector<Node> m_xNodes;
        unsigned int m_uFlags;    // of bits 2, 13, 14, 15, 23
        unsigned int m_uInstance; // bits 14-20
    } const axCases[] = {
        {"a ricochet off one soldier kills another",
         {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_RICOCHET, 10, kuSoldierA), MakeNode(T_BODY_IMPACT, 20, kuSoldierB)},
         S::STATE_RICOCHET_SEEN | S::STATE_RICOCHET_OTHER, 1u << 3},
        {"a ricochet back into the same soldier",
         {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_RICOCHET, 10, kuSoldierA), MakeNode(T_BODY_IMPACT, 20, kuSoldierA)},
         S::STATE_RICOCHET_SEEN, 0},
        {"through a wall into a soldier",
         {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_ENV_IMPACT, 5), MakeNode(T_ENV_EXIT, 6),
          MakeNode(T_BODY_IMPACT, 20, kuSoldierA)},
         S::STATE_PASSED_THROUGH | S::STATE_HIT_AFTER_PASS | S::STATE_ENVIRONMENT_FIRST, (1u << 4) | (1u << 5) | (1u << 6)},
        {"through one soldier into another",
         {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 10, kuSoldierA), MakeNode(T_BODY_EXIT, 11, kuSoldierA),
          MakeNode(T_BODY_IMPACT, 20, kuSoldierB)},
         S::STATE_PASSED_THROUGH | S::STATE_HIT_AFTER_PASS, (1u << 4) | (1u << 5)},
        {"through a helmet only",
         {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_ATT_IMPACT, 10, kuSoldierA), MakeNode(T_ATT_EXIT, 11, kuSoldierA),
          MakeNode(T_BODY_IMPACT, 12, kuSoldierA)},
         0, 0},
    };
    unsigned int const uMask = S::STATE_RICOCHET_OTHER | S::STATE_RICOCHET_SEEN | S::STATE_PASSED_THROUGH |
                               S::STATE_HIT_AFTER_PASS | S::STATE_ENVIRONMENT_FIRST;
    for (Case const& rxCase : axCases)
    {
        Shoot();
        Feed(rxCase.m_xNodes);
        EXPECT_EQ(m_pxHandler->GetStateFlags() & uMask, rxCase.m_uFlags) << rxCase.m_szName;
        EXPECT_EQ(InstanceBits(), rxCase.m_uInstance) << rxCase.m_szName;
        EXPECT_EQ(m_pxHandler->GetNodeCount(), rxCase.m_xNodes.size()) << rxCase.m_szName;
    }
    // A new shot starts with none of them.
    Shoot();
    EXPECT_EQ(m_pxHandler->GetStateFlags() & uMask, 0u);
    EXPECT_EQ(m_pxHandler->GetRicochetEntity(), Handler::kuNoGuid);
    EXPECT_NE(m_pxHandler->GetStateFlags() & Handler::STATE_PLAYER_OWNED, 0u);
}

// The range multiplier: interpolated towards the first threshold from 1,
// between thresholds, the last one's beyond; thresholds of 0 or equal ones
// never divide by zero.
TEST_F(ZT_PlayerBulletNodeHandlerTest, ScoreMultipliers)
{
    Handler::Scoring xScoring;
    float const afRanges[5] = {10, 20, 30, 40, 50};
    float const afMultipliers[5] = {2, 3, 4, 5, 6};
    std::copy(afRanges, afRanges + 5, xScoring.m_afRanges);
    std::copy(afMultipliers, afMultipliers + 5, xScoring.m_afRangeMultipliers);
    xScoring.m_fMultiKillMultiplier = 0.5f;
    xScoring.m_fStreakMultiplier = 0.25f;
    xScoring.m_uStreakMax = 4;
    m_pxHandler->SetScoring(xScoring);
    struct Case
    {
        float m_fDistance;
        float m_fMultiplier;
    } const axRange[] = {{0, 1}, {5, 1.5f}, {10, 2}, {15, 2.5f}, {45, 5.5f}, {50, 6}, {400, 6}};
    for (Case const& rxCase : axRange)
        EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForRange(rxCase.m_fDistance), rxCase.m_fMultiplier) << rxCase.m_fDistance;

    Handler::Scoring xFlat;
    std::fill(xFlat.m_afRanges, xFlat.m_afRanges + 5, 0.0f);
    xFlat.m_afRangeMultipliers[4] = 3.0f;
    m_pxHandler->SetScoring(xFlat);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForRange(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForRange(-1.0f), 1.0f);
    std::fill(xFlat.m_afRanges, xFlat.m_afRanges + 5, 10.0f);
    m_pxHandler->SetScoring(xFlat);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForRange(10.0f), 3.0f);

    m_pxHandler->SetScoring(xScoring);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForMultiKill(0), 1.0f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForMultiKill(1), 1.0f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForMultiKill(3), 2.0f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForKillStreak(2), 1.5f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoreMultiplierForKillStreak(9), 2.0f); // capped at 4

    // Movement across the camera's line counts, along it does not.
    Tolva_Vector_3 const xCamera, xVictim(0.0f, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(Handler::GetMovementMeasure(xCamera, xVictim, Tolva_Vector_3()), 0.0f);
    EXPECT_FLOAT_EQ(Handler::GetMovementMeasure(xCamera, xVictim, Tolva_Vector_3(0.0f, 0.0f, 4.0f)), 0.0f);
    EXPECT_FLOAT_EQ(Handler::GetMovementMeasure(xCamera, xVictim, Tolva_Vector_3(3.0f, 0.0f, 4.0f)), 3.0f);
}

// Shot locations, damage and kills of entity hits.
TEST_F(ZT_PlayerBulletNodeHandlerTest, EntityHitClassification)
{
    struct Case
    {
        char const* m_szName;
        bool m_bAmmoKind2;
        float m_fIncapacitation;
        bool m_bCanIncapacitate;
        bool m_bAiming;
        Tolva_Vector_3 m_xScope;
        int m_iBone;          // the node's bone
        int m_iDetailedBone;  // a bone hit in the detailed test; -1 none
        int m_iPartLocation;  // the struck part's value; -2 no part
        float m_fDamage;
        unsigned int m_uLocation;
        float m_fNodeDamage;
        bool m_bKills;
    } const axCases[] = {
        {"through the scope of a soldier aiming", true, 0, true, true, {0, 0, -1}, -1, -1, -2, 10, 18, 1000, true},
        {"at the scope from the side", true, 0, true, true, {1, 0, 0}, -1, -1, -2, 10, 255, 10, false},
        {"at the scope of one not aiming", true, 0, true, false, {0, 0, -1}, -1, -1, -2, 10, 255, 10, false},
        {"a head bone", false, 0, true, false, {0, 0, -1}, 19, -1, -2, 10, 10, 10, false},
        {"an eye in the detailed test", false, 0, true, false, {0, 0, -1}, 19, 117, -2, 10, 11, 10, false},
        {"the heart part", true, 0, true, false, {0, 0, -1}, 19, -1, 2, 10, 2, 10, false},
        {"a stun point", false, 1, true, false, {0, 0, -1}, -1, -1, 0, 10, 0, 10, false},
        {"a stun point on one who cannot go down", false, 1, false, false, {0, 0, -1}, -1, -1, 0, 10, 255, 10, false},
        {"a stun point that kills", false, 1, true, false, {0, 0, -1}, -1, -1, 0, 150, 255, 150, true},
        {"no damage", false, 0, true, false, {0, 0, -1}, 19, -1, -2, 0, 10, 0, false},
    };
    for (Case const& rxCase : axCases)
    {
        Victim xVictim = Soldier();
        xVictim.m_bCanGoIncapacitated = rxCase.m_bCanIncapacitate;
        xVictim.m_bAimingDownSights = rxCase.m_bAiming;
        m_xFake.m_xVictims = {{kuSoldierA, xVictim}};
        m_xFake.m_fIncapacitation = rxCase.m_fIncapacitation;
        m_xFake.m_xScopeDirection = rxCase.m_xScope;
        m_xFake.m_uSkinBone = kuScopeBone;
        m_xFake.m_fDamage = rxCase.m_fDamage;
        m_xFake.m_xParts.clear();
        if (rxCase.m_iPartLocation != -2)
        {
            ZT_Ballistics_BodyPartCandidate xPart;
            xPart.m_uBlueprint = 0x1234;
            xPart.m_iShotLocation = rxCase.m_iPartLocation;
            m_xFake.m_xParts.push_back(xPart);
        }
        ZT_Ballistics_DetailedLOSTest xTest;
        if (rxCase.m_iDetailedBone >= 0)
        {
            auto& rxValues = xTest.GetValues();
            rxValues.m_bHit = true;
            rxValues.m_uBoneBufferSize = 130;
            rxValues.m_pucBoneBuffer = std::make_unique<unsigned char[]>(130);
            rxValues.m_pucBoneBuffer[rxCase.m_iDetailedBone] = 1;
        }
        Shoot(rxCase.m_bAmmoKind2);
        Node xHit = MakeNode(T_BODY_IMPACT, 20, kuSoldierA, 0);
        xHit.m_iBoneIndex = rxCase.m_iBone;
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), xHit}, xTest);
        Extended const& rxNode = m_pxHandler->GetNode(1);
        EXPECT_EQ(rxNode.m_ucShotLocation, rxCase.m_uLocation) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(rxNode.m_fDamage, rxCase.m_fNodeDamage) << rxCase.m_szName;
        EXPECT_EQ((rxNode.m_ucExtendedFlags & Handler::kucKill) != 0, rxCase.m_bKills) << rxCase.m_szName;
    }
}

// A wound that is not lethal by health asks the victim once per shot; a
// fatal answer kills and marks the shot.
TEST_F(ZT_PlayerBulletNodeHandlerTest, FatalDamageTestOncePerVictim)
{
    m_xFake.m_xVictims = {{kuSoldierA, Soldier()}};
    m_xFake.m_fDamage = 40.0f;
    m_xFake.m_bFatal = true;
    Shoot();
    Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 10, kuSoldierA), MakeNode(T_BODY_EXIT, 11, kuSoldierA),
          MakeNode(T_BODY_RICOCHET, 12, kuSoldierA)});
    EXPECT_EQ(m_xFake.m_uFatalTests, 1u);
    EXPECT_NE(m_pxHandler->GetNode(1).m_ucExtendedFlags & Handler::kucKill, 0u);
    EXPECT_EQ(m_pxHandler->GetNode(3).m_ucExtendedFlags & Handler::kucKill, 0u);
    EXPECT_NE(m_pxHandler->GetStateFlags() & Handler::STATE_FATAL_CONFIRMED, 0u);
}

// Vehicle weak spots, on player shots with kind-2 ammunition only.
TEST_F(ZT_PlayerBulletNodeHandlerTest, WeakSpots)
{
    struct Case
    {
        unsigned int m_uBone;
        bool m_bSpecial;
        bool m_bVulnerable;
        bool m_bAmmoKind2;
        unsigned int m_uLocation;
    } const axCases[] = {
        {kuWeakSpot2, false, false, true, 15}, {kuDriverBone, true, false, true, 17}, {kuDriverBone, false, true, true, 13},
        {0x1111, false, true, true, 13},       {0x1111, false, false, true, 255},     {kuWeakSpot2, false, false, false, 255},
    };
    for (Case const& rxCase : axCases)
    {
        Victim xTruck;
        xTruck.m_bSupportsWeakSpots = xTruck.m_bPhysicalObject = true;
        xTruck.m_fHealth = 500.0f;
        xTruck.m_bSpecialSwitch = rxCase.m_bSpecial;
        m_xFake.m_xVictims = {{kuTruck, xTruck}};
        m_xFake.m_uSkinBone = rxCase.m_uBone;
        m_xFake.m_bVulnerable = rxCase.m_bVulnerable;
        m_xFake.m_fDamage = 10.0f;
        Shoot(rxCase.m_bAmmoKind2);
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_ATT_IMPACT, 10, kuTruck, 2)});
        EXPECT_EQ(m_pxHandler->GetNode(1).m_ucShotLocation, rxCase.m_uLocation) << std::hex << rxCase.m_uBone;
    }
}

// Kill scores and the shot's counters: a counted kill scores the victim's
// Score times the range multiplier; a fuel-cap kill is a killing node but
// not a kill; a victim that does not score counts nothing.
TEST_F(ZT_PlayerBulletNodeHandlerTest, KillScoring)
{
    Victim xNoScore = Soldier(10.0f, 50.0f);
    xNoScore.m_bScoreFlag = false;
    Victim xTruck;
    xTruck.m_bSupportsWeakSpots = xTruck.m_bPhysicalObject = true;
    xTruck.m_fHealth = 5.0f;
    xTruck.m_bScoreFlag = xTruck.m_bDamageAllowed = true;
    xTruck.m_fScore = 1000.0f;
    m_xFake.m_xVictims = {{kuSoldierA, Soldier(10.0f, 10.0f)}, {kuSoldierB, Soldier(10.0f, 20.0f)}, {kuSoldierC, xNoScore},
                          {kuTruck, xTruck}};
    m_xFake.m_fDamage = 50.0f;
    m_xFake.m_bVulnerable = true;
    Handler::Scoring xScoring;
    std::fill(xScoring.m_afRanges, xScoring.m_afRanges + 5, 0.0f);
    xScoring.m_afRangeMultipliers[4] = 2.0f;
    m_pxHandler->SetScoring(xScoring);
    Shoot(true);
    Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 10, kuSoldierA), MakeNode(T_BODY_EXIT, 11, kuSoldierA),
          MakeNode(T_BODY_IMPACT, 30, kuSoldierB), MakeNode(T_BODY_EXIT, 31, kuSoldierB),
          MakeNode(T_BODY_IMPACT, 40, kuSoldierC), MakeNode(T_BODY_EXIT, 41, kuSoldierC),
          MakeNode(T_BODY_IMPACT, 60, kuTruck, 1)});
    EXPECT_EQ(m_pxHandler->GetNode(7).m_ucShotLocation, Handler::SHOT_FUEL_CAP);
    EXPECT_FLOAT_EQ(m_pxHandler->GetShotScore(), (10.0f + 20.0f) * 2.0f);
    EXPECT_EQ(m_pxHandler->GetKills(), 2u);
    EXPECT_EQ(m_pxHandler->GetAIKills(), 2u);
    EXPECT_EQ(m_pxHandler->GetKillingNodes(), 3u);
    EXPECT_EQ(m_pxHandler->GetFirstKillGuid(), kuSoldierA);
    EXPECT_FLOAT_EQ(m_pxHandler->GetFarthestKillDistance(), 60.0f);
    EXPECT_FLOAT_EQ(m_pxHandler->GetLastNodeDistance(), 60.0f);
}

// The wounds shown: at most three in order along the bullet, the nearest
// to the line kept; a priority part clears the others and takes only
// priority parts after it.
TEST_F(ZT_PlayerBulletNodeHandlerTest, DamagedPartSelection)
{
    auto const Part = [](unsigned int uHash, float fAlong, float fLine, bool bIsolate = false) {
        ZT_Ballistics_BodyPartCandidate xPart;
        xPart.m_uBlueprint = uHash;
        xPart.m_fAlong = fAlong;
        xPart.m_fLineDistance = fLine;
        xPart.m_bIsolate = bIsolate;
        return xPart;
    };
    struct Case
    {
        char const* m_szName;
        std::vector<ZT_Ballistics_BodyPartCandidate> m_xParts;
        std::vector<unsigned int> m_xKept;
        bool m_bPriority;
    } const axCases[] = {
        {"ordered along the bullet", {Part(1, 3, 0.1f), Part(2, 1, 0.1f)}, {2, 1}, false},
        {"a fourth nearer the line replaces the nearest held",
         {Part(1, 1, 0.3f), Part(2, 2, 0.2f), Part(3, 3, 0.4f), Part(4, 4, 0.1f)}, {1, 3, 4}, false},
        {"a fourth farther from the line is dropped",
         {Part(1, 1, 0.3f), Part(2, 2, 0.2f), Part(3, 3, 0.4f), Part(4, 4, 0.5f)}, {1, 2, 3}, false},
        {"a priority part isolates", {Part(1, 1, 0.1f), Part(2, 2, 0.1f, true), Part(3, 3, 0.1f), Part(4, 4, 0.1f, true)},
         {2, 4}, true},
    };
    for (Case const& rxCase : axCases)
    {
        Extended xNode;
        Handler::SelectDamagedParts(xNode, rxCase.m_xParts.data(), static_cast<unsigned int>(rxCase.m_xParts.size()));
        ASSERT_EQ(xNode.m_uDamagedPartCount, rxCase.m_xKept.size()) << rxCase.m_szName;
        for (unsigned int u = 0; u < rxCase.m_xKept.size(); ++u)
            EXPECT_EQ(xNode.m_auDamagedParts[u], rxCase.m_xKept[u]) << rxCase.m_szName;
        EXPECT_EQ((xNode.m_ucExtendedFlags & Handler::kucPriorityPart) != 0, rxCase.m_bPriority) << rxCase.m_szName;
    }
}

// A shared camera's path drops its segment ends and ends at the last node
// that hit an entity; later nodes keep their path position through the
// message offset. Dead actors at the end of a path are cut off.
TEST_F(ZT_PlayerBulletNodeHandlerTest, PathEdits)
{
    Shoot();
    Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(ZT_PATHNODE_END, 5), MakeNode(T_BODY_IMPACT, 10, kuSoldierA),
          MakeNode(ZT_PATHNODE_END, 15), MakeNode(ZT_PATHNODE_END, 16), MakeNode(T_BODY_IMPACT, 20, kuSoldierB),
          MakeNode(T_ENV_IMPACT, 30)});
    ASSERT_EQ(m_pxHandler->GetNodeCount(), 7u);
    m_pxHandler->SimplifyPathForSynchronisation();
    ASSERT_EQ(m_pxHandler->GetNodeCount(), 3u);
    unsigned int const auGuids[3] = {999, kuSoldierA, kuSoldierB};
    unsigned int const auOffsets[3] = {0, 1, 3};
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_EQ(m_pxHandler->GetNode(u).m_uEntityGuid, auGuids[u]) << u;
        EXPECT_EQ(m_pxHandler->GetNode(u).m_uMessageOffset, auOffsets[u]) << u;
    }
    m_pxHandler->SetNodeCount(2);
    m_pxHandler->SimplifyPathForSynchronisation();
    EXPECT_EQ(m_pxHandler->GetNodeCount(), 2u);

    // Walking back: the environment is passed over, dead actors cut, the
    // first living entity stops the walk.
    m_xFake.m_xVictims = {{kuSoldierA, Soldier()}, {kuSoldierB, Soldier(0.0f)}, {kuSoldierC, Soldier(0.0f)}};
    Shoot();
    Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 10, kuSoldierC), MakeNode(T_BODY_IMPACT, 20, kuSoldierA),
          MakeNode(T_BODY_IMPACT, 30, kuSoldierB), MakeNode(T_ENV_IMPACT, 40)});
    m_pxHandler->ClearDeadActorsAtEndOfPath();
    EXPECT_EQ(m_pxHandler->GetNodeCount(), 3u);
}

// Completion: the struck living actors are tagged; a bullet passing two
// soldiers within their chest range warns both once, never the soldier it
// hit nor one out of range; a count that disagrees with the model
// completes nothing.
TEST_F(ZT_PlayerBulletNodeHandlerTest, CompletionTagsAndWhizzBys)
{
    m_xFake.m_xVictims = {{kuSoldierA, Soldier()}};
    auto const Near = [](unsigned int uGuid, float fX, float fZ) {
        ZT_Ballistics_WhizzByCandidate xActor;
        xActor.m_uGuid = uGuid;
        xActor.m_bHasAIData = xActor.m_bHasBrain = true;
        xActor.m_xChest = Tolva_Vector_3(fX, 0.0f, fZ);
        xActor.m_fChestRange = 1.5f;
        return xActor;
    };
    m_xFake.m_xNear = {Near(kuSoldierB, 1.0f, 15.0f), Near(kuSoldierC, -0.5f, 35.0f), Near(kuSoldierA, 0.0f, 40.0f),
                       Near(800, 0.9f, 60.0f)};
    m_xFake.m_xNear[3].m_fChestRange = 0.5f;
    Shoot();
    std::vector<Node> const xPath = {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(ZT_PATHNODE_END, 20),
                                     MakeNode(T_BODY_IMPACT, 40, kuSoldierA), MakeNode(T_BODY_EXIT, 40.5f, kuSoldierA),
                                     MakeNode(T_ENV_IMPACT, 70)};
    Feed(xPath);
    m_pxHandler->CompleteStoredShot(4, 0);
    EXPECT_TRUE(m_xFake.m_xWhizzBys.empty());
    EXPECT_TRUE(m_xFake.m_xTags.empty());
    m_pxHandler->CompleteStoredShot(5, 0);
    EXPECT_EQ(m_xFake.m_xWhizzBys, (std::vector<unsigned int>{kuSoldierB, kuSoldierC}));
    EXPECT_EQ(m_xFake.m_xTags, (std::vector<unsigned int>{kuSoldierA, kuSoldierB, kuSoldierC}));
    EXPECT_TRUE(m_xFake.m_xStarts.empty()); // not a camera candidate
}

// A candidate shot on a living enemy starts the bullet camera with the
// shot's nodes and victims; a shared one with the simplified path.
TEST_F(ZT_PlayerBulletNodeHandlerTest, BulletCameraStart)
{
    for (bool bSynchronise : {false, true})
    {
        m_xFake.m_xVictims = {{kuSoldierA, Soldier()}};
        m_xFake.m_bForced = true;
        m_xFake.m_uCameraHash = 0xCAFE;
        m_xFake.m_bSynchronise = bSynchronise;
        m_xFake.m_xStarts.clear();
        Shoot();
        ASSERT_NE(m_pxHandler->GetStateFlags() & Handler::STATE_CAMERA_CANDIDATE, 0u);
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(ZT_PATHNODE_END, 20), MakeNode(T_BODY_IMPACT, 40, kuSoldierA),
              MakeNode(T_ENV_IMPACT, 70)});
        // The impact is a plain one on an entity: the camera is worth it.
        m_pxHandler->EditNode(2).m_ucExtendedFlags |= Handler::kucCamera;
        m_pxHandler->CompleteStoredShot(4, 7);
        ASSERT_EQ(m_xFake.m_xStarts.size(), 1u);
        ZT_Ballistics_BulletCamStart const& rxStart = m_xFake.m_xStarts[0];
        EXPECT_EQ(rxStart.m_uNodeCount, bSynchronise ? 2u : 4u);
        EXPECT_EQ(rxStart.m_uFirerGuid, kuShooter);
        EXPECT_EQ(rxStart.m_uShotTicket, m_pxHandler->GetShotTicket());
        EXPECT_FLOAT_EQ(rxStart.m_fScore, 42.0f);
        EXPECT_EQ(rxStart.m_bSynchronise, bSynchronise);
        EXPECT_EQ(rxStart.m_uValue, 7u);
        EXPECT_EQ(m_xFake.m_uTriggerVictims, 1u);
    }
}

// An explosion within 8 units of the player shows no camera; farther it does.
TEST_F(ZT_PlayerBulletNodeHandlerTest, ExplosionCameraDistance)
{
    m_xFake.m_uCameraHash = 0xB00B;
    for (float fDistance : {3.0f, 7.9f, 8.0f, 20.0f})
    {
        m_xFake.m_xStarts.clear();
        m_xFake.m_xPlayer = Tolva_Vector_3(0.0f, 0.0f, -fDistance);
        m_pxHandler->CompleteExplosionAt(0x300, kuTruck, Tolva_Vector_3(), 2, 1);
        EXPECT_EQ(m_xFake.m_xStarts.size(), fDistance >= 8.0f ? 1u : 0u) << fDistance;
        EXPECT_EQ(m_pxHandler->GetNodeCount(), 1u);
        EXPECT_EQ(m_pxHandler->GetNode(0).m_usType, Handler::kuNodeTypeOneNode);
    }
    m_xFake.m_uCameraHash = 0;
    m_xFake.m_xStarts.clear();
    m_pxHandler->CompleteExplosionAt(0x300, kuTruck, Tolva_Vector_3(), 2, 1);
    EXPECT_TRUE(m_xFake.m_xStarts.empty());
}

// A trap's explosion is one node at the trap, weighed by the soldiers its
// blast would kill there (none without a trap, container or projectile).
TEST_F(ZT_PlayerBulletNodeHandlerTest, ATrapsExplosionCountsItsBlastVictims)
{
    Tolva_Blueprint& rxMine = tolva_testblueprints::Add(0x818AD146u, 0x7A900001u);
    tolva_testblueprints::Set(rxMine, ZT_ClientEntity_Trap::kuParamInnerRadius, 2.0f);
    tolva_testblueprints::Set(rxMine, ZT_ClientEntity_Trap::kuParamOuterRadius, 10.0f);
    tolva_testblueprints::Set(rxMine, ZT_ClientEntity_Trap::kuParamDamage, 100.0f);
    ZT_ClientEntity_Trap xTrap(4610);
    xTrap.InitialiseFromBlueprint(rxMine);
    xTrap.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 30.0f), Tolva_Matrix_3x3());
    auto const At = BlastCandidateAt;
    // At the trap 100 kills a 50; 6 units off it deals 50, not enough for a 50.
    m_xFake.m_xBlast = {At(kuSoldierA, 30.0f, 50.0f), At(kuSoldierB, 36.0f, 50.0f), At(kuSoldierC, 31.0f, 10.0f)};
    m_xFake.m_uCameraHash = 0xB00B;
    m_pxHandler->CompleteExplosion(0x301, &xTrap, nullptr, nullptr);
    ASSERT_EQ(m_xFake.m_xStarts.size(), 1u);
    EXPECT_EQ(m_xFake.m_uTriggerVictims, 2u);
    EXPECT_EQ(m_pxHandler->GetNode(0).m_uEntityGuid, 4610u);
    EXPECT_EQ(m_pxHandler->GetNode(0).m_xPosition, Tolva_Vector_3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(m_xFake.m_xStarts[0].m_uShotTicket, 0x301u);
    m_xFake.m_xStarts.clear();
    m_pxHandler->CompleteExplosion(0x302, nullptr, nullptr, nullptr);
    EXPECT_TRUE(m_xFake.m_xStarts.empty());
}

// A player's grenade: its item type is its own blueprint, an explosive of
// 100 damage from 2 to 10 units; the dud beside it names no explosive.
class ZT_PlayerProjectileBlastTest : public ZT_PlayerBulletNodeHandlerTest
{
protected:
    static constexpr unsigned int kuGrenade = 0xA6100002u, kuDud = 0xA6100003u, kuGrenadeGuid = 4620u;
    void SetUp() override
    {
        for (unsigned int const uHash : {kuGrenade, kuDud})
        {
            Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
            tolva_testblueprints::Set(rxBP, ZT_GenericProjectileData::kuParamTriggerEffect,
                                      static_cast<int>(ZT_GenericProjectileData::TRIGGER_EFFECT_EXPLODE));
            if (uHash != kuGrenade)
                continue;
            tolva_testblueprints::Set(rxBP, Store::kuPublishedHash, true);
            tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
            tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_EXPLOSIVE));
            tolva_testblueprints::Set(rxBP, 0x7D86C198u, 100.0f); // damage
            tolva_testblueprints::Set(rxBP, 0xEDA9BFE2u, 2.0f);   // inner radius
            tolva_testblueprints::Set(rxBP, 0xFF68741Du, 10.0f);  // outer radius
        }
        ZT_PlayerBulletNodeHandlerTest::SetUp();
    }
    void TearDown() override
    {
        ZT_GenericProjectileData::EmptyCache();
        ZT_PlayerBulletNodeHandlerTest::TearDown();
    }
    // The client half a server update of the blueprint makes, at (0, 0, 30).
    static std::unique_ptr<Tolva_Entity> MakeProjectile(unsigned int uBlueprint)
    {
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        xUpdate.xProjectile.uFlags = ZT_Message_ProjectileClientUpdate::kuFlagExplosive;
        xUpdate.xProjectile.uBlueprintTypeHash = Store::kuItemBlueprintType;
        xUpdate.xProjectile.xPhysical.uBlueprintHash = uBlueprint;
        xUpdate.xProjectile.uOwnerGuid = kuShooter;
        xUpdate.xProjectile.xVisualStartPosition = xUpdate.xProjectile.xPhysical.xPosition = Tolva_Vector_3(0.0f, 0.0f, 30.0f);
        Tolva_Message xMessage;
        xMessage.usMsgID = 168;
        xMessage.uEntityGuid = xMessage.uTargetGuid = kuGrenadeGuid;
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof xUpdate;
        return std::unique_ptr<Tolva_Entity>(ZT_ClientProjectile_GenericProjectile::Create(&xMessage));
    }
};

// An exploding projectile is weighed by who its explosive would kill where
// it is: full damage to 2 units, falling to none at 10, a victim counted
// when that beats 1.05 x what it can take, a blocked line scaling the damage.
TEST_F(ZT_PlayerProjectileBlastTest, AProjectilesExplosionCountsItsBlastVictims)
{
    std::unique_ptr<Tolva_Entity> const pxMade = MakeProjectile(kuGrenade);
    auto const* const pxGrenade = dynamic_cast<ZT_ClientProjectile_GenericProjectile const*>(pxMade.get());
    ASSERT_NE(pxGrenade, nullptr);
    Tolva_Vector_3 const xAt = pxGrenade->GetCurrentPosition();
    m_xFake.m_uCameraHash = 0xB00B;
    struct Case
    {
        char const* m_szName;
        float m_fOffset;  // along z from the blast
        float m_fLethal;  // what its health takes
        bool m_bBlocked;
        float m_fScale;
        bool m_bOnTeam;
        unsigned int m_uVictims;
    } const axCases[] = {
        {"at the blast, 100 beats 52.5", 1.0f, 50.0f, false, 1.0f, false, 1},
        {"6 units off, 50 does not beat 52.5", 6.0f, 50.0f, false, 1.0f, false, 0},
        {"6 units off, 50 beats 42", 6.0f, 40.0f, false, 1.0f, false, 1},
        {"blocked, 30 of 100 does not kill a 50", 1.0f, 50.0f, true, 0.3f, false, 0},
        {"blocked, 30 of 100 kills a 20", 1.0f, 20.0f, true, 0.3f, false, 1},
        {"on the owner's team", 1.0f, 1.0f, false, 1.0f, true, 0},
        {"9.4 units with the margin is still inside", 9.4f, 0.0f, false, 1.0f, false, 1},
        {"9.6 units with the margin is outside", 9.6f, 0.0f, false, 1.0f, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Ballistics_BlastCandidate xVictim = BlastCandidateAt(kuSoldierA, xAt.z + rxCase.m_fOffset, rxCase.m_fLethal);
        xVictim.m_xPosition.x = xAt.x;
        xVictim.m_xPosition.y = xAt.y;
        xVictim.m_bBlocked = rxCase.m_bBlocked;
        xVictim.m_fBlockedScale = rxCase.m_fScale;
        xVictim.m_bOnPlayerTeam = rxCase.m_bOnTeam;
        m_xFake.m_xBlast = {xVictim};
        m_xFake.m_xStarts.clear();
        m_xFake.m_uTriggerVictims = 99;
        m_pxHandler->CompleteExplosion(0x304, nullptr, nullptr, pxGrenade);
        ASSERT_EQ(m_xFake.m_xStarts.size(), 1u) << rxCase.m_szName;
        EXPECT_EQ(m_xFake.m_uTriggerVictims, rxCase.m_uVictims) << rxCase.m_szName;
        EXPECT_EQ(m_pxHandler->GetNode(0).m_uEntityGuid, kuGrenadeGuid);
        EXPECT_EQ(m_xFake.m_xStarts[0].m_uShotTicket, 0x304u);
    }
    // Two soldiers at the blast both count.
    m_xFake.m_xBlast = {BlastCandidateAt(kuSoldierA, xAt.z, 50.0f), BlastCandidateAt(kuSoldierB, xAt.z, 50.0f)};
    for (ZT_Ballistics_BlastCandidate& rxVictim : m_xFake.m_xBlast)
        rxVictim.m_xPosition = xAt;
    m_pxHandler->CompleteExplosion(0x305, nullptr, nullptr, pxGrenade);
    EXPECT_EQ(m_xFake.m_uTriggerVictims, 2u);
}

// A projectile whose type is no explosive still completes its explosion,
// with nobody counted.
TEST_F(ZT_PlayerProjectileBlastTest, AProjectileWithoutAnExplosiveCountsNobody)
{
    std::unique_ptr<Tolva_Entity> const pxMade = MakeProjectile(kuDud);
    auto const* const pxDud = dynamic_cast<ZT_ClientProjectile_GenericProjectile const*>(pxMade.get());
    ASSERT_NE(pxDud, nullptr);
    ASSERT_NE(pxDud->GetData(), nullptr);
    EXPECT_EQ(pxDud->GetData()->m_pxExplosive, nullptr);
    m_xFake.m_uCameraHash = 0xB00B;
    m_xFake.m_xBlast = {BlastCandidateAt(kuSoldierA, 30.0f, 0.0f)};
    m_xFake.m_xBlast[0].m_xPosition = pxDud->GetCurrentPosition();
    m_xFake.m_uTriggerVictims = 99;
    m_pxHandler->CompleteExplosion(0x306, nullptr, nullptr, pxDud);
    ASSERT_EQ(m_xFake.m_xStarts.size(), 1u);
    EXPECT_EQ(m_xFake.m_uTriggerVictims, 0u);
}

// An exploding trap's or container's node is the exploding entity's, where
// it stands.
TEST_F(ZT_PlayerBulletNodeHandlerTest, TrapsAndContainersCompleteTheirExplosions)
{
    m_xFake.m_uCameraHash = 0xB00B;
    m_xFake.m_xPlayer = Tolva_Vector_3(0.0f, 0.0f, -20.0f);
    ZT_ClientEntity_Trap xTrap(4810u);
    ZT_ClientEntity_Container xContainer(4811u);
    xContainer.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3());
    struct Case
    {
        ZT_ClientEntity_Trap const* pxTrap;
        ZT_ClientEntity_Container* pxContainer;
        unsigned int uGuid;
        float fX;
    };
    for (Case const& c : {Case{&xTrap, nullptr, 4810u, 0.0f}, Case{nullptr, &xContainer, 4811u, 3.0f}})
    {
        m_xFake.m_xStarts.clear();
        m_pxHandler->CompleteExplosion(0x301, c.pxTrap, c.pxContainer, nullptr);
        ASSERT_EQ(m_pxHandler->GetNodeCount(), 1u) << c.uGuid;
        EXPECT_EQ(m_pxHandler->GetNode(0).m_uEntityGuid, c.uGuid);
        EXPECT_EQ(m_pxHandler->GetNode(0).m_uShotTicket, 0x301u);
        EXPECT_FLOAT_EQ(m_pxHandler->GetNode(0).m_xPosition.x, c.fX);
        EXPECT_EQ(m_xFake.m_xStarts.size(), 1u) << c.uGuid;
    }
}

// An exploding container is weighed by the living enemies within reach of
// its force parts (each force's "range.far" around it), each once.
TEST_F(ZT_PlayerBulletNodeHandlerTest, AContainersExplosionCountsItsForceVictims)
{
    struct Forces : ZT_BulletCam2_Neighbours
    {
        bool GetDamageContainers(unsigned int, DamageContainer* pxOut, unsigned int uMax, unsigned int& ruCount) override
        {
            ruCount = 0;
            for (float const fZ : {30.0f, 31.0f, 60.0f})
                if (ruCount < uMax)
                    pxOut[ruCount++] = DamageContainer{0, 0xF0C1u, Tolva_Vector_3(0.0f, 0.0f, fZ), {}, nullptr};
            return true;
        }
    } xForces;
    ZT_BulletCam2_Neighbours::Install(&xForces);
    tolva_testblueprints::Set(tolva_testblueprints::Add(0xB45FD2E8u, 0xF0C1u), 0xD321C6E6u, 3.0f);
    ZT_ClientEntity_Container xContainer(4812u);
    auto const At = BlastCandidateAt;
    // Two within the first two forces' reach (one in both), one beyond them.
    m_xFake.m_xBlast = {At(kuSoldierA, 32.0f, 50.0f), At(kuSoldierB, 33.5f, 50.0f), At(kuSoldierC, 40.0f, 50.0f)};
    m_xFake.m_uCameraHash = 0xB00B;
    m_xFake.m_xPlayer = Tolva_Vector_3(0.0f, 0.0f, -20.0f);
    m_pxHandler->CompleteExplosion(0x303, nullptr, &xContainer, nullptr);
    ZT_BulletCam2_Neighbours::Install(nullptr);
    ASSERT_EQ(m_xFake.m_xStarts.size(), 1u);
    EXPECT_EQ(m_xFake.m_uTriggerVictims, 2u);
}

// The shooting range: which firing categories count on which range type;
// a hit on a part that does not score leaves only a miss mark on the first
// container met.
TEST_F(ZT_PlayerBulletNodeHandlerTest, ShootingRange)
{
    using R = ZT_Ballistics_ShootingRangeNodeHandler;
    struct Case
    {
        unsigned int m_uType;
        unsigned int m_uCategory;
        bool m_bCounts;
    } const axCases[] = {{0, 2, true}, {0, 3, false}, {1, 3, true}, {1, 5, true}, {1, 4, false},
                         {2, 4, true}, {3, 9, true},  {4, 2, false}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(R::CountsForRange(rxCase.m_uType, rxCase.m_uCategory), rxCase.m_bCounts) << rxCase.m_uType << "/" << rxCase.m_uCategory;

    R xRange(*m_pxSystem);
    xRange.SetupShot(Rifle(), true, false, true, static_cast<ZT_EAIMINGSTATE>(0));
    ZT_Ballistics_DetailedLOSTest const xTest;
    std::vector<Node> const xPath = {MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_ATT_IMPACT, 48, kuTarget, 1),
                                     MakeNode(T_ATT_IMPACT, 49, kuTarget, 2), MakeNode(T_ENV_IMPACT, 80)};
    for (unsigned int u = 0; u < xPath.size(); ++u)
        xRange.HandleNode(xPath[u], u + 1 == xPath.size(), u, xPath[u].m_xPosition, xTest);
    xRange.MarkShot();
    ASSERT_EQ(m_xFake.m_xMarks.size(), 1u);
    EXPECT_FLOAT_EQ(m_xFake.m_xMarks[0].first, 48.0f);
    EXPECT_FALSE(m_xFake.m_xMarks[0].second);
    m_xFake.m_xMarks.clear();
    m_xFake.m_bRangeScores = true;
    xRange.MarkShot();
    EXPECT_EQ(m_xFake.m_xMarks.size(), 2u);
    EXPECT_TRUE(m_xFake.m_xMarks[0].second);
}

// Every node of a player's shot makes an instance; a server-side handler
// sends none and leaves none out of the pool.
TEST_F(ZT_PlayerBulletNodeHandlerTest, ServerHandlerKeepsNoInstance)
{
    unsigned int const uLive = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
    Shoot();
    Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(ZT_PATHNODE_END, 20), MakeNode(T_ENV_IMPACT, 30)});
    EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), uLive);
    EXPECT_EQ(m_pxSystem->GetOutgoingInstances().Size(), 0u);
}
// Who can be incapacitated: an actor with an incapacitation value, not
// blocking, not a player, linked to nothing, state bit 2 clear, and not in
// one of the sequences that rule it out (only while its layers run).
TEST_F(ZT_PlayerBulletNodeHandlerTest, IncapacitationRule)
{
    struct Case
    {
        char const* m_szName;
        void (*m_pfnEdit)(Victim&);
        bool m_bStun;
    } const axCases[] = {
        {"eligible", [](Victim&) {}, true},
        {"no incapacitation value", [](Victim& rx) { rx.m_fIncapacitationValue = 0.0f; }, false},
        {"blocking", [](Victim& rx) { rx.m_bBlocking = true; }, false},
        {"a player", [](Victim& rx) { rx.m_bPlayer = true; }, false},
        {"linked", [](Victim& rx) { rx.m_auLinkGuids[1] = 5; }, false},
        {"a link object", [](Victim& rx) { rx.m_bLinkObject = true; }, false},
        {"state bit 2", [](Victim& rx) { rx.m_bStateBit2 = true; }, false},
        {"carrying a body",
         [](Victim& rx) {
             rx.m_bLayerHandlerActive = true;
             rx.m_uActiveSequence = 0x924B824Fu;
         },
         false},
        {"carrying a body, layers idle", [](Victim& rx) { rx.m_uActiveSequence = 0x924B824Fu; }, true},
        {"an AI in its own sequence",
         [](Victim& rx) {
             rx.m_bLayerHandlerActive = true;
             rx.m_uActiveSequence = 0x659E590Bu;
         },
         false},
        {"an AI in the others' sequence",
         [](Victim& rx) {
             rx.m_bLayerHandlerActive = true;
             rx.m_uActiveSequence = 0x58B19E3Cu;
         },
         true},
    };
    ZT_Ballistics_BodyPartCandidate xStun;
    xStun.m_uBlueprint = 0x51;
    xStun.m_iShotLocation = 0;
    for (Case const& rxCase : axCases)
    {
        Victim xVictim = Soldier();
        rxCase.m_pfnEdit(xVictim);
        m_xFake.m_xVictims = {{kuSoldierA, xVictim}};
        m_xFake.m_fIncapacitation = 1.0f;
        m_xFake.m_fDamage = 10.0f;
        m_xFake.m_xParts = {xStun};
        Shoot();
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 20, kuSoldierA)});
        EXPECT_EQ(m_pxHandler->GetNode(1).m_ucShotLocation, rxCase.m_bStun ? 0u : 255u) << rxCase.m_szName;
    }
}

// The camera choice of a candidate shot: a kill on a victim with a bullet
// camera takes its blueprint and selector and becomes the camera node; a
// struck attachment naming a camera takes precedence; a container's own
// camera goes by the container route; no room at the hit position, no
// camera.
TEST_F(ZT_PlayerBulletNodeHandlerTest, BulletCameraChoice)
{
    struct Case
    {
        char const* m_szName;
        bool m_bContainer;
        float m_fDamage;
        int m_iAttachment;
        unsigned int m_uAttachmentCamera;
        bool m_bVolumeFree;
        unsigned int m_uCamera;
        unsigned int m_uSelector;
        bool m_bCameraNode;
    } const axCases[] = {
        {"a kill", false, 200, -1, 0, true, 0xA1, 0xB1, true},
        {"a wound", false, 10, -1, 0, true, 0, 0xB1, false},
        {"a kill through an attachment camera", false, 200, 2, 0xC1, true, 0xC1, 0, true},
        {"a wound at an attachment camera", false, 10, 2, 0xC1, true, 0xC1, 0, true},
        {"a container", true, 10, -1, 0, true, 0xD1, 0, true},
        {"a kill without room", false, 200, -1, 0, false, 0, 0xB1, false},
    };
    for (Case const& rxCase : axCases)
    {
        Victim xVictim = Soldier();
        xVictim.m_bDoBulletCam = true;
        xVictim.m_uBulletCamBlueprint = 0xA1;
        xVictim.m_uBulletCamSelector = 0xB1;
        xVictim.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
        if (rxCase.m_bContainer)
        {
            xVictim = Victim();
            xVictim.m_bContainer = true;
            xVictim.m_fHealth = 100.0f;
        }
        m_xFake.m_xVictims = {{kuSoldierA, xVictim}};
        m_xFake.m_fDamage = rxCase.m_fDamage;
        m_xFake.m_bForced = true;
        m_xFake.m_uAttachmentCamera = rxCase.m_uAttachmentCamera;
        m_xFake.m_uContainerCamera = rxCase.m_bContainer ? 0xD1 : 0;
        m_xFake.m_bVolumeFree = rxCase.m_bVolumeFree;
        Shoot();
        ZT_Ballistics_DetailedLOSTest xTest;
        xTest.GetValues().m_xEntityPosition = Tolva_Vector_3(0.0f, 0.0f, 19.0f); // it has moved since
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 20, kuSoldierA, rxCase.m_iAttachment)}, xTest);
        EXPECT_EQ(m_pxHandler->GetCameraBlueprintHash(), rxCase.m_uCamera) << rxCase.m_szName;
        EXPECT_EQ(m_pxHandler->GetCameraSelectorHash(), rxCase.m_uSelector) << rxCase.m_szName;
        EXPECT_EQ(m_pxHandler->GetCameraNodeGuid() == kuSoldierA, rxCase.m_bCameraNode) << rxCase.m_szName;
        ASSERT_NE(m_pxHandler->GetNode(1).m_pxEntityHit, nullptr) << rxCase.m_szName;
        Tolva_Vector_3 const& rxRecorded = m_pxHandler->GetNode(1).m_pxEntityHit->m_xEntityPosition;
        EXPECT_FLOAT_EQ(rxRecorded.z, rxCase.m_bContainer ? 0.0f : 19.0f) << rxCase.m_szName;
    }
}

// The game mode's scoring blueprint sets the values; without one they stay
// as constructed. The whizz-by box follows the hearing blueprint.
TEST_F(ZT_PlayerBulletNodeHandlerTest, ScoringAndHearingBlueprints)
{
    EXPECT_FLOAT_EQ(m_pxHandler->GetScoring().m_afRanges[0], 1.0f);
    EXPECT_EQ(m_pxHandler->GetScoring().m_uStreakMax, 4u);
    EXPECT_FLOAT_EQ(Handler::GetWhizzByHalfWidth(), 1.0f);
    unsigned int const uMode = ZT_GameMode_System::GetGameModeBPHash(ZT_Settings::GetGameMode());
    Tolva_Blueprint& rxScoring = tolva_testblueprints::Add(Handler::kuScoringType, uMode);
    tolva_testblueprints::Set(rxScoring, Tolva_GetHashID("range_1"), 7.0f);
    tolva_testblueprints::Set(rxScoring, 0x5E67CC59u, 3.0f); // score step
    tolva_testblueprints::Set(rxScoring, Tolva_GetHashID("streak_max"), 9);
    Tolva_Blueprint& rxHearing = tolva_testblueprints::Add(0xF9288956u, 0x2F6DDB34u);
    tolva_testblueprints::Set(rxHearing, 0xBE1BE106u, 5.0f);
    Handler const xHandler(*m_pxSystem);
    EXPECT_FLOAT_EQ(xHandler.GetScoring().m_afRanges[0], 7.0f);
    EXPECT_FLOAT_EQ(xHandler.GetScoring().m_fScoreStep, 3.0f);
    EXPECT_EQ(xHandler.GetScoring().m_uStreakMax, 9u);
    EXPECT_FLOAT_EQ(xHandler.GetScoring().m_afRanges[1], 1.0f);
    EXPECT_FLOAT_EQ(Handler::GetWhizzByHalfWidth(), 2.5f);
}

// Victims of blasts: full damage inside the inner radius, falling to 0 at
// the outer one (equal radii never divide by zero); a victim counts when
// the damage exceeds 1.05 x what its health takes and 1.05 x its distance
// lies within the outer radius. Traps spare players, the frozen and the
// dead; a blocked line scales a projectile's damage; forces count each
// guid once.
TEST_F(ZT_PlayerBulletNodeHandlerTest, BlastVictimCounts)
{
    EXPECT_FLOAT_EQ(Handler::GetBlastDamageAt(1.0f, 2.0f, 10.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(Handler::GetBlastDamageAt(6.0f, 2.0f, 10.0f, 100.0f), 50.0f);
    EXPECT_FLOAT_EQ(Handler::GetBlastDamageAt(10.0f, 2.0f, 10.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(Handler::GetBlastDamageAt(5.0f, 5.0f, 5.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(Handler::GetBlastDamageAt(5.5f, 5.0f, 5.0f, 100.0f), 0.0f);

    auto const At = BlastCandidateAt;
    struct Case
    {
        char const* m_szName;
        ZT_Ballistics_BlastCandidate m_xVictim;
        bool m_bTrap;
        bool m_bProjectile;
    };
    ZT_Ballistics_BlastCandidate xPlayer = At(1, 1.0f, 10.0f);
    xPlayer.m_bPlayer = true;
    ZT_Ballistics_BlastCandidate xDead = At(2, 1.0f, 10.0f);
    xDead.m_bAlive = false;
    ZT_Ballistics_BlastCandidate xTeam = At(3, 1.0f, 10.0f);
    xTeam.m_bOnPlayerTeam = true;
    ZT_Ballistics_BlastCandidate xBlocked = At(4, 1.0f, 60.0f);
    xBlocked.m_bBlocked = true;
    xBlocked.m_fBlockedScale = 0.5f;
    Case const axCases[] = {
        {"close and weak", At(10, 1.0f, 10.0f), true, true},
        {"damage just under the margin", At(11, 1.0f, 96.0f), false, false},
        {"damage just over the margin", At(12, 1.0f, 95.0f), true, true},
        {"inside the radius but not with the margin", At(13, 9.8f, 0.0f), false, false},
        {"a player", xPlayer, false, true},
        {"dead", xDead, false, true},
        {"the player's team", xTeam, false, false},
        {"behind cover", xBlocked, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xFake.m_xBlast = {rxCase.m_xVictim};
        EXPECT_EQ(Handler::GetTrapVictimCount(Tolva_Vector_3(), 2.0f, 10.0f, 100.0f), rxCase.m_bTrap ? 1u : 0u)
            << rxCase.m_szName;
        EXPECT_EQ(Handler::GetProjectileVictimCount(Tolva_Vector_3(), 2.0f, 10.0f, 100.0f), rxCase.m_bProjectile ? 1u : 0u)
            << rxCase.m_szName;
    }

    ZT_Ballistics_BlastCandidate xCalm = At(21, 1.0f, 0.0f);
    xCalm.m_usStateWord = 0x0041; // neither group of state bits complete
    ZT_Ballistics_BlastCandidate xShaped = At(22, 50.0f, 0.0f);
    xShaped.m_bInShape = true;
    m_xFake.m_xBlast = {At(20, 3.0f, 0.0f), xCalm, xShaped, At(23, 6.0f, 0.0f)};
    unsigned int auExcluded[8] = {23};
    unsigned int uExcluded = 1;
    EXPECT_EQ(Handler::GetVictimCountFromForce(Tolva_Vector_3(), Tolva_Matrix_3x3(), 5.0f, nullptr, auExcluded, uExcluded, 8), 1u);
    EXPECT_EQ(uExcluded, 2u);
    EXPECT_EQ(Handler::GetVictimCountFromForce(Tolva_Vector_3(), Tolva_Matrix_3x3(), 5.0f, nullptr, auExcluded, uExcluded, 8), 0u);
    // A shaped force reaches what its volumes hold, whatever the radius: the
    // candidate whose body meets them and one standing inside them.
    Tolva_VolumeGroup xShape;
    auto* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(Tolva_Vector_3(0.0f, 0.0f, 30.0f));
    xShape.AddVolume(pxSphere);
    m_xFake.m_xBlast = {xShaped, At(24, 30.0f, 0.0f), At(25, 3.0f, 0.0f)};
    EXPECT_EQ(Handler::GetVictimCountFromForce(Tolva_Vector_3(), Tolva_Matrix_3x3(), 5.0f, &xShape, auExcluded, uExcluded, 8), 2u);
    // The volumes are in the force's frame: a force 10 below, turned half a
    // turn about x, holds its sphere 30 below itself, at -40.
    Tolva_Matrix_3x3 xTurned;
    xTurned.SetColumn(1, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    xTurned.SetColumn(2, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    m_xFake.m_xBlast = {At(26, -40.0f, 0.0f), At(27, 20.0f, 0.0f)};
    EXPECT_EQ(Handler::GetVictimCountFromForce(Tolva_Vector_3(0.0f, 0.0f, -10.0f), xTurned, 5.0f, &xShape, auExcluded, uExcluded, 8),
              1u);
}

// The default neighbours describe a struck entity from its client physical
// object; a guid with none is no victim.
TEST(ZT_PlayerHitNeighboursTest, DefaultDescribesClientObjects)
{
    ZT_Ballistics_PlayerHit_Neighbours::Set(nullptr);
    Tolva_ClassifiedList_System::Initialise();
    auto xObject = std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, 5600u);
    Victim xVictim;
    ASSERT_TRUE(ZT_Ballistics_PlayerHit_Neighbours::Get().DescribeVictim(5600u, kuShooter, xVictim));
    EXPECT_TRUE(xVictim.m_bPhysicalObject);
    EXPECT_FALSE(xVictim.m_bActor);
    EXPECT_FALSE(xVictim.m_bScoreFlag);
    EXPECT_TRUE(xVictim.m_bOtherAllegiance); // no shooter object
    EXPECT_EQ(xVictim.m_uEntityClass, ZT_ClientEntity_PhysicalObject::kusClassID);
    EXPECT_FALSE(ZT_Ballistics_PlayerHit_Neighbours::Get().DescribeVictim(5601u, kuShooter, xVictim));
    xObject.reset();
    // An actor in stance 3 is struck incapacitated.
    auto xDowned = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 5602u);
    xDowned->SetStance(3u);
    ASSERT_TRUE(ZT_Ballistics_PlayerHit_Neighbours::Get().DescribeVictim(5602u, kuShooter, xVictim));
    EXPECT_TRUE(xVictim.m_bActor);
    EXPECT_TRUE(xVictim.m_bIncapacitated);
    EXPECT_FALSE(xVictim.m_bRagdoll);
    xDowned.reset();
    Tolva_ClassifiedList_System::Shutdown();
}

// An AI event's one-node shot: at the actor's victim marker (else 1 unit
// below it), with its camera override and a new shot ticket; the actor is
// the firer. A dead actor, or one aiming through its sights, shows nothing.
TEST_F(ZT_PlayerBulletNodeHandlerTest, AIEventCamera)
{
    struct Case
    {
        char const* m_szName;
        float m_fHealth;
        bool m_bMarker;
        bool m_bAiming;
        bool m_bStarts;
        float m_fY;
    } const axCases[] = {
        {"at the marker", 100, true, false, true, 1.6f},
        {"below the actor", 100, false, false, true, -1.0f},
        {"aiming", 100, true, true, false, 1.6f},
        {"dead", 0, true, false, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Victim xActor = Soldier(rxCase.m_fHealth);
        xActor.m_uAIEventCamera = 0xE1;
        xActor.m_bHasAIEventMarker = rxCase.m_bMarker;
        xActor.m_xAIEventMarker = Tolva_Vector_3(0.0f, 1.6f, 0.0f);
        xActor.m_bAimingDownSights = rxCase.m_bAiming;
        m_xFake.m_xVictims = {{kuSoldierA, xActor}};
        m_xFake.m_xStarts.clear();
        m_pxHandler->SetNodeCount(0);
        unsigned int const uTicket = ZT_MessageBuffer::GetCurrentShotTicket();
        m_pxHandler->CompleteAIEvent(kuSoldierA);
        EXPECT_EQ(m_xFake.m_xStarts.size(), rxCase.m_bStarts ? 1u : 0u) << rxCase.m_szName;
        if (rxCase.m_fHealth <= 0.0f)
        {
            EXPECT_EQ(m_pxHandler->GetNodeCount(), 0u) << rxCase.m_szName;
            continue;
        }
        Extended const& rxNode = m_pxHandler->GetNode(0);
        EXPECT_FLOAT_EQ(rxNode.m_xPosition.y, rxCase.m_fY) << rxCase.m_szName;
        EXPECT_EQ(rxNode.m_uCameraBlueprintOverride, 0xE1u) << rxCase.m_szName;
        EXPECT_TRUE(rxNode.m_bContainerCameraSwitch) << rxCase.m_szName;
        EXPECT_NE(rxNode.m_uShotTicket, uTicket) << rxCase.m_szName;
        if (rxCase.m_bStarts)
        {
            EXPECT_EQ(m_xFake.m_xStarts[0].m_uFirerGuid, kuSoldierA) << rxCase.m_szName;
            EXPECT_EQ(m_xFake.m_xStarts[0].m_uShotTicket, rxNode.m_uShotTicket) << rxCase.m_szName;
        }
    }
}

// A vehicle's victims by weak spot: one per wound slot naming a victim
// blueprint, only when this damage destroys a weak spot that is there
// (paired ones once the other is gone; a specific hit point within its
// radius on a vehicle that has not moved).
TEST_F(ZT_PlayerBulletNodeHandlerTest, WeakSpotVictims)
{
    tolva_testblueprints::Add(0xF6388455u, 0x71);
    tolva_testblueprints::Add(0xF6388455u, 0x72);
    using W = ZT_Ballistics_WeakSpotFacts;
    W xBase;
    xBase.m_bVehicleAlive = xBase.m_bExists = true;
    xBase.m_fHealth = 50.0f;
    xBase.m_uHash = 0x1234;
    struct Case
    {
        char const* m_szName;
        void (*m_pfnEdit)(W&);
        float m_fDamage;
        unsigned int m_uVictims;
    } const axCases[] = {
        {"destroyed by this hit", [](W&) {}, 50, 2},
        {"not enough damage", [](W&) {}, 49, 0},
        {"already destroyed", [](W& rx) { rx.m_bDestroyed = true; }, 80, 0},
        {"no such weak spot", [](W& rx) { rx.m_bExists = false; }, 80, 0},
        {"a wreck", [](W& rx) { rx.m_bVehicleAlive = false; }, 80, 0},
        {"no health to take", [](W& rx) { rx.m_fHealth = 0.0f; }, 80, 0},
        {"paired, the other standing", [](W& rx) { rx.m_uHash = 0x55ECC479u; }, 80, 0},
        {"paired, the other gone",
         [](W& rx) {
             rx.m_uHash = 0x4D155E0Au;
             rx.m_bPairedOtherDestroyed = true;
         },
         80, 2},
        {"at the hit point",
         [](W& rx) {
             rx.m_bMarkerCheck = true;
             rx.m_xMarkerPoint = Tolva_Vector_3(0.0f, 0.5f, 10.0f);
             rx.m_fRadius = 1.0f;
         },
         80, 2},
        {"off the hit point",
         [](W& rx) {
             rx.m_bMarkerCheck = true;
             rx.m_xMarkerPoint = Tolva_Vector_3(0.0f, 2.0f, 10.0f);
             rx.m_fRadius = 1.0f;
         },
         80, 0},
        {"moved since the test",
         [](W& rx) {
             rx.m_bMarkerCheck = true;
             rx.m_xMarkerPoint = Tolva_Vector_3(0.0f, 0.5f, 10.0f);
             rx.m_fRadius = 1.0f;
             rx.m_xVehiclePosition = Tolva_Vector_3(0.1f, 0.0f, 0.0f);
         },
         80, 0},
        {"moved, on a server",
         [](W& rx) {
             rx.m_bMarkerCheck = true;
             rx.m_xMarkerPoint = Tolva_Vector_3(0.0f, 0.5f, 10.0f);
             rx.m_fRadius = 1.0f;
             rx.m_xVehiclePosition = Tolva_Vector_3(0.1f, 0.0f, 0.0f);
             rx.m_bServerMessageHandler = true;
         },
         80, 2},
    };
    for (Case const& rxCase : axCases)
    {
        W xWeakSpot = xBase;
        rxCase.m_pfnEdit(xWeakSpot);
        Extended xNode;
        xNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
        xNode.m_fDamage = rxCase.m_fDamage;
        xNode.m_uDamagedPartCount = 3;
        xNode.m_auDamagedParts[0] = 0x71;
        xNode.m_auDamagedParts[1] = 0x99; // no victim blueprint
        xNode.m_auDamagedParts[2] = 0x72;
        xNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
        EXPECT_EQ(Handler::GetWeakSpotVictimCount(xNode, xWeakSpot), rxCase.m_uVictims) << rxCase.m_szName;
    }
}

// The victims a candidate shot counts for the camera: a living enemy that
// is not a ragdoll, struck where the camera is worth it; not one hit
// through its own firearm; elsewhere an attachment with a camera counts
// as an attachment victim. Counted nodes get the container camera switch.
TEST_F(ZT_PlayerBulletNodeHandlerTest, CameraVictimCounts)
{
    struct Case
    {
        char const* m_szName;
        bool m_bWorthCamera;
        bool m_bAlly;
        bool m_bRagdoll;
        bool m_bThroughFirearm;
        bool m_bAttachmentCam;
        unsigned int m_uVictims;
        unsigned int m_uAttachments;
    } const axCases[] = {
        {"an enemy", true, false, false, false, false, 1, 0},
        {"an ally", true, true, false, false, false, 0, 0},
        {"a ragdoll", true, false, true, false, false, 0, 0},
        {"through its own rifle", true, false, false, true, false, 0, 0},
        {"not worth the camera", false, false, false, false, false, 0, 0},
        {"a camera attachment", false, false, false, false, true, 0, 1},
    };
    for (Case const& rxCase : axCases)
    {
        Victim xVictim = Soldier();
        xVictim.m_bOtherAllegiance = !rxCase.m_bAlly;
        xVictim.m_bRagdoll = rxCase.m_bRagdoll;
        m_xFake.m_xVictims = {{kuSoldierA, xVictim}};
        m_xFake.m_bForced = true;
        m_xFake.m_uCameraHash = 0xCAFE;
        m_xFake.m_bPreviousFirearm = rxCase.m_bThroughFirearm;
        m_xFake.m_bAttachmentCam = rxCase.m_bAttachmentCam;
        m_xFake.m_uTriggerVictims = m_xFake.m_uTriggerAttachments = 99;
        Shoot();
        // A rifle on the soldier's back first (an attachment exit), then the body.
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_ATT_EXIT, 39, kuSoldierA, 4), MakeNode(T_BODY_IMPACT, 40, kuSoldierA, 1)});
        if (rxCase.m_bWorthCamera)
            m_pxHandler->EditNode(2).m_ucExtendedFlags |= Handler::kucCamera;
        m_pxHandler->EditNode(2).m_ucExtendedFlags &= ~Handler::kuExtendedFlagNotPlain;
        m_pxHandler->CompleteStoredShot(3, 0);
        EXPECT_EQ(m_xFake.m_uTriggerVictims, rxCase.m_uVictims) << rxCase.m_szName;
        EXPECT_EQ(m_xFake.m_uTriggerAttachments, rxCase.m_uAttachments) << rxCase.m_szName;
        EXPECT_EQ(m_pxHandler->GetNode(2).m_bContainerCameraSwitch, rxCase.m_uVictims + rxCase.m_uAttachments > 0)
            << rxCase.m_szName;
    }
}

// A struck container that marks the shot multi-part hands the mark to the
// camera's trigger, which then weighs a shot without victims; a container
// counts only where the camera is worth it.
TEST_F(ZT_PlayerBulletNodeHandlerTest, AMultiPartContainerMarksTheShot)
{
    struct Case
    {
        char const* szName;
        unsigned int uStruck;
        bool bWorthCamera;
        bool bMultiPart;
    } const axCases[] = {
        {"a multi-part container", kuCrate, true, true},
        {"not worth the camera", kuCrate, false, false},
        {"another container", kuCrate + 1, true, false},
    };
    Victim xCrate;
    xCrate.m_bContainer = true;
    for (Case const& c : axCases)
    {
        m_xFake.m_xVictims = {{c.uStruck, xCrate}};
        m_xFake.m_bForced = true;
        m_xFake.m_uCameraHash = 0xCAFE;
        m_xFake.m_bTriggerMultiPart = !c.bMultiPart;
        Shoot();
        Feed({MakeNode(ZT_PATHNODE_MUZZLE, 0), MakeNode(T_BODY_IMPACT, 40, c.uStruck, 1)});
        m_pxHandler->EditNode(1).m_ucExtendedFlags = c.bWorthCamera ? Handler::kucCamera : 0;
        m_pxHandler->CompleteStoredShot(2, 0);
        EXPECT_EQ(m_xFake.m_bTriggerMultiPart, c.bMultiPart) << c.szName;
        EXPECT_EQ(m_xFake.m_uTriggerVictims, 0u) << c.szName;
    }
}

// Body-part boxes: half extents OBBXExtent on every axis unless OBBYExtent or
// OBBZExtent overrides, centred on the part's marker and turned with it;
// the segment must reach the box; a part at the "Scope" marker has none.
TEST(ZT_Ballistics_BodyPartBoxes, SegmentCrossesPartBox)
{
    constexpr unsigned int kuVictimType = 0xF6388455u;
    constexpr unsigned int kuLocation = Tolva_GetHashID("Location");
    constexpr unsigned int kuExtentX = 0xF1543DD3u, kuExtentY = 0x263A7914u, kuExtentZ = 0x5B20B455u;
    Tolva_Blueprint& rxCube = tolva_testblueprints::Add(kuVictimType, 0xB0D70001u);
    tolva_testblueprints::Set(rxCube, kuExtentX, 0.5f);
    tolva_testblueprints::Set(rxCube, Tolva_GetHashID("ShotLocation"), 10);
    Tolva_Blueprint& rxFlat = tolva_testblueprints::Add(kuVictimType, 0xB0D70002u);
    tolva_testblueprints::Set(rxFlat, kuExtentX, 0.5f);
    tolva_testblueprints::Set(rxFlat, kuExtentY, 0.1f);
    Tolva_Blueprint& rxRod = tolva_testblueprints::Add(kuVictimType, 0xB0D70003u);
    tolva_testblueprints::Set(rxRod, kuExtentX, 2.0f);
    tolva_testblueprints::Set(rxRod, kuExtentY, 0.1f);
    tolva_testblueprints::Set(rxRod, kuExtentZ, 0.1f);
    Tolva_Blueprint& rxScope = tolva_testblueprints::Add(kuVictimType, 0xB0D70004u);
    tolva_testblueprints::Set(rxScope, kuExtentX, 0.5f);
    tolva_testblueprints::Set(rxScope, kuLocation, Tolva_GetHashID("Scope"));
    Tolva_Matrix_3x3 const xIdentity;
    // The rod's long axis turned onto the world's z.
    Tolva_Matrix_3x3 const xTurned =
        Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0, 0, 1), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(-1, 0, 0));
    struct Case
    {
        Tolva_Blueprint const* m_pxPart;
        Tolva_Matrix_3x3 m_xOrientation;
        Tolva_Vector_3 m_xStart, m_xDirection;
        bool m_bCrosses;
        float m_fAlong, m_fLineDistance;
    } const axCases[] = {
        {&rxCube, xIdentity, {0, 1, -5}, {0, 0, 10}, true, 4.5f, 0.0f},
        {&rxCube, xIdentity, {0, 1.3f, -5}, {0, 0, 10}, true, 4.5f, 0.3f},
        {&rxFlat, xIdentity, {0, 1.3f, -5}, {0, 0, 10}, false, 0, 0},
        {&rxCube, xIdentity, {0, 1, -5}, {0, 0, 2}, false, 0, 0}, // ends short of the box
        {&rxCube, xIdentity, {0, 1, 0.2f}, {0, 0, 10}, true, 0.0f, 0.0f}, // starts inside
        {&rxRod, xIdentity, {-5, 1, 1.5f}, {10, 0, 0}, false, 0, 0},
        {&rxRod, xTurned, {-5, 1, 1.5f}, {10, 0, 0}, true, 4.9f, 1.5f},
        {&rxScope, xIdentity, {0, 1, -5}, {0, 0, 10}, false, 0, 0},
        {&rxCube, xIdentity, {0, 1, -5}, {0, 0, 0}, false, 0, 0}, // no segment
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Ballistics_BodyPartCandidate xPart;
        bool const bCrosses = ZT_Ballistics_PlayerHit_Neighbours::CrossBodyPartBox(
            *rxCase.m_pxPart, Tolva_Vector_3(0, 1, 0), rxCase.m_xOrientation, rxCase.m_xStart, rxCase.m_xDirection, xPart);
        ASSERT_EQ(bCrosses, rxCase.m_bCrosses) << rxCase.m_pxPart->GetHashID() << " " << rxCase.m_xStart.y;
        if (!bCrosses)
            continue;
        EXPECT_EQ(xPart.m_uBlueprint, rxCase.m_pxPart->GetHashID());
        EXPECT_NEAR(xPart.m_fAlong, rxCase.m_fAlong, 1e-4f);
        EXPECT_NEAR(xPart.m_fLineDistance, rxCase.m_fLineDistance, 1e-4f);
        EXPECT_EQ(xPart.m_iShotLocation, rxCase.m_pxPart == &rxCube ? 10 : -1);
    }
    // Without the victim's client object no part is found.
    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    ZT_Ballistics_BodyPartCandidate axParts[4];
    EXPECT_EQ(xDefault.FindBodyParts(0x7FFF0001u, Tolva_Vector_3(), Tolva_Vector_3(0, 0, 1), axParts, 4), 0u);
    // A client vehicle's parts are the vehicle family's, anything else's the actor's.
    EXPECT_EQ(ZT_Ballistics_PlayerHit_Neighbours::kuActorPartFamily, ZT_Ballistics_PlayerHit_Neighbours::PartFamily(0x7FFF0002u));
    ZT_ClientVehicle_Tank const xTank(0x7FFF0002u);
    EXPECT_EQ(ZT_Ballistics_PlayerHit_Neighbours::kuVehiclePartFamily, ZT_Ballistics_PlayerHit_Neighbours::PartFamily(0x7FFF0002u));
    Tolva_Blueprint_System::Reset();
}

namespace
{
bool IgnoreMessage(Tolva_Message const*) { return true; }
} // namespace

// By default a whizz-by goes to the actor through the message buffer,
// naming the firer and held for the segment's time.
TEST(ZT_PlayerHitNeighboursDefault, AWhizzByIsHeldForTheSegmentsTime)
{
    ZT_MessageBuffer::Test_Reset();
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    xDefault.SendWhizzBy(4700u, 4701u, 0.25f);
    EXPECT_EQ(ZT_MessageBuffer::GetSends(), 1u);
    EXPECT_EQ(ZT_MessageBuffer::GetLastSend().usMessageID, ZT_Ballistics_PlayerBulletNodeHandler::kuWhizzByMessage);
    EXPECT_FLOAT_EQ(ZT_MessageBuffer::GetLastSend().fDelay, 0.25f);
    ZT_MessageBuffer::BufferedMessage const* pxHeld = ZT_MessageBuffer::GetBufferedMessage(0);
    ASSERT_NE(pxHeld, nullptr);
    EXPECT_EQ(pxHeld->pxMessage->uTargetGuid, 4700u);
    EXPECT_EQ(pxHeld->pxMessage->uEntityGuid, 4701u);
    ZT_MessageBuffer::Test_Reset();
    Tolva_Network::Shutdown();
}

} // namespace zt_playerbullet_test
