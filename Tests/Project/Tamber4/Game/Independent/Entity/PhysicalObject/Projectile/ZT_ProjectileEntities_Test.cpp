#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zt_projectileentities_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Data = ZT_GenericProjectileData;
using Server = ZT_ServerProjectile_GenericProjectile;
using Client = ZT_ClientProjectile_GenericProjectile;

constexpr unsigned int kuType = Server::kuItemBlueprintTypeHash;
constexpr unsigned int kuGrenade = 0xC0DE0001u;
constexpr unsigned int kuOwner = 5502;
constexpr unsigned int kuMinTriggerCount = 0xB4461E4Cu, kuMaxTriggerCount = 0xB4461D5Eu;
constexpr unsigned int kuRestPickup = 0xC58C9E21u, kuTriggeredTrail = 0xBFAB6B2Bu, kuTrail = 0x35BA195Au;
constexpr unsigned int kuImpactDamageType = 0xECF3E80Cu, kuImpactDamage = 0x84DE91D2u;
constexpr float kfDt = 0.25f; // exact in binary: fuse times land on whole frames

// The body as if its last step moved it at xVelocity (what it reads back).
void Moving(Server& rxProjectile, Tolva_Vector_3 const& xVelocity)
{
    Tolva_Physics_RigidBodyInstance& rxBody = *rxProjectile.GetPhysicsObject()->GetInstance();
    Tolva_AVector3 const xNow = rxBody.GetBodyState().m_xCentreOfMass;
    Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(
        rxBody, xNow, xNow - Tolva_AVector3(xVelocity * Tolva_Physics_System::GetPhysicsTime()));
}

// The body's velocity as last set (per second).
float SetSpeed(Server const& rxProjectile)
{
    Tolva_AVector3 const& rxStep = rxProjectile.GetPhysicsObject()->GetInstance()->GetBodyState().m_xLinearVelocity;
    return Tolva_Vector_3(rxStep.x, rxStep.y, rxStep.z).Magnitude() / Tolva_Physics_System::GetPhysicsTime();
}

bool Printed(wchar_t const* wszText)
{
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine.find(wszText) != std::wstring::npos)
            return true;
    return false;
}

// What the projectiles asked of the world: blasts delivered (and whether
// through the message buffer), rays answered from two fixed hits (down: the
// ground, up: a roof; 0 none), strikes and traps asked for.
class Recorder final : public ZT_Projectile_Neighbours
{
public:
    void DeliverBlast(Server&, ZT_EntityDamage_RequestRadial const& rxBlast, bool bBuffered) override
    {
        ++m_iExplosions;
        m_xLastBlast = rxBlast;
        m_bLastBuffered = bBuffered;
    }
    bool IsBulletCamActive() const override { return m_bBulletCam; }
    bool CastEnvironmentRay(Tolva_Vector_3 const&, Tolva_Vector_3 const& xDirection, float fLength, float& rfDistance,
                            unsigned int& ruMaterial) const override
    {
        float const fHit = xDirection.y > 0.0f ? m_fGround : m_fRoof;
        if (!(fHit > 0.0f) || fHit >= fLength)
            return false;
        rfDistance = fHit;
        ruMaterial = 0x3A7E0001u;
        return true;
    }
    bool CreateArtilleryStrike(Server& rxProjectile, unsigned int uSeed, float fStartTime) override
    {
        ++m_iStrikes;
        m_fStrikeStart = fStartTime;
        if (m_bStrikeRefused)
            return false;
        return !m_bRealStrike || ZT_Projectile_Neighbours::CreateArtilleryStrike(rxProjectile, uSeed, fStartTime);
    }
    unsigned int CreateTrap(Server&) override
    {
        ++m_iTraps;
        return 999;
    }
    void CreateRestPickup(unsigned int uBlueprint, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) override { m_auPickups.push_back(uBlueprint); }
    void SendDirectHit(Server&, ZT_EntityDamage_RequestVictim const& rxHit) override
    {
        m_uHitTicket = rxHit.m_uAttackID;
        m_auHit.push_back(rxHit.m_uVictimGuid);
        m_xHit = rxHit;
    }
    int FindContainerPart(unsigned int uGuid, int) const override { return uGuid == 801 ? m_iContainerPart : -1; }
    int m_iContainerPart = 6;
    // Entity rays answer from a list, in order (the reach when it runs out),
    // the bones met from theirs (none when it runs out).
    float CastEntityRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, unsigned int,
                        int& riBone) const override
    {
        m_axRays.push_back({xFrom, xDirection});
        riBone = m_axRays.size() <= m_aiRayBones.size() ? m_aiRayBones[m_axRays.size() - 1] : -1;
        return m_axRays.size() <= m_afRayHits.size() ? m_afRayHits[m_axRays.size() - 1] : fLength;
    }
    std::vector<int> m_aiRayBones;
    void RegisterWhizzBy(unsigned int uOwner, unsigned int uActor) override { m_axWhizzBys.push_back({uOwner, uActor}); }
    std::vector<std::pair<unsigned int, unsigned int>> m_axWhizzBys;
    std::vector<float> m_afRayHits;
    mutable std::vector<std::pair<Tolva_Vector_3, Tolva_Vector_3>> m_axRays;
    unsigned int CreateTrail(Client& rxClient, unsigned int uEffect) override
    {
        m_auTrails.push_back(uEffect);
        return m_bDefaultTrail ? ZT_Projectile_Neighbours::CreateTrail(rxClient, uEffect) : 0;
    }
    bool m_bDefaultTrail = false; // the effect host's trail, as in the game
    unsigned int m_uHitTicket = 0;
    int m_iExplosions = 0;
    int m_iStrikes = 0;
    bool m_bRealStrike = false; // the default strike is made
    bool m_bStrikeRefused = false; // no strike can be made
    int m_iTraps = 0;
    float m_fStrikeStart = 0.0f;
    ZT_EntityDamage_RequestRadial m_xLastBlast;
    bool m_bLastBuffered = false;
    bool m_bBulletCam = false;
    float m_fGround = 0.0f;
    float m_fRoof = 0.0f;
    std::vector<unsigned int> m_auPickups;
    std::vector<unsigned int> m_auHit;
    std::vector<unsigned int> m_auTrails;
    ZT_EntityDamage_RequestVictim m_xHit;
};

struct Tuning
{
    int iMode = 0;
    int iEffect = 1;
    float fLaunchFuse = 3.0f;
    float fDelay = 0.0f;
};

class ZT_ProjectileEntitiesTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Projectile_Neighbours::Install(&m_xRecorder);
        Tolva_TimersTestAccess::SetGameTime(kfDt);
    }
    void TearDown() override
    {
        m_axServers.clear();
        m_axClients.clear();
        ZT_Projectile_Neighbours::Install(nullptr);
        Data::EmptyCache();
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    Tolva_Blueprint& Blueprint(Tuning const& xTuning)
    {
        Tolva_Blueprint& rxBP = Add(kuType, kuGrenade);
        Set(rxBP, Data::kuParamTriggerMode, xTuning.iMode);
        Set(rxBP, Data::kuParamTriggerEffect, xTuning.iEffect);
        Set(rxBP, Data::kuParamLaunchFuseTime, xTuning.fLaunchFuse);
        Set(rxBP, Data::kuParamTriggerDelay, xTuning.fDelay);
        return rxBP;
    }
    Server& Launch(Tolva_Vector_3 const& xVelocity = Tolva_Vector_3(0.0f, 0.0f, 10.0f), bool bLaunchNow = true)
    {
        ZT_Message_CreateGenericProjectile xRequest;
        xRequest.m_xPosition = Tolva_Vector_3(1.0f, -2.0f, 3.0f);
        xRequest.m_xVisualStartPosition = Tolva_Vector_3(0.5f, -2.5f, 3.0f);
        xRequest.m_xVelocity = xVelocity;
        xRequest.m_uBlueprintHash = kuGrenade;
        xRequest.m_bLaunchNow = bLaunchNow;
        Server* pxNew = Server::Create(xRequest, kuOwner, true, false);
        EXPECT_NE(pxNew, nullptr);
        m_axServers.emplace_back(pxNew);
        return *pxNew;
    }
    // Updates until the projectile goes (or iMaxFrames): the frame it went.
    static int FramesUntilGone(Server& rxProjectile, int iMaxFrames, int iImpactFrame = -1)
    {
        for (int i = 1; i <= iMaxFrames; ++i)
        {
            if (i == iImpactFrame)
                rxProjectile.OnImpact(Tolva_Vector_3(0.0f, -1.0f, 0.0f), true);
            rxProjectile.Update();
            if (rxProjectile.IsDestroyed())
                return i;
        }
        return -1;
    }
    Client* MakeClient(Server const& rxServer, float fTime = 0.0f)
    {
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        rxServer.FillGenericProjectile(xUpdate);
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID;
        xMessage.uEntityGuid = rxServer.GetGuid() + 1;
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof(xUpdate);
        xMessage.fTime = fTime;
        auto* pxClient = dynamic_cast<Client*>(Client::Create(&xMessage));
        m_axClients.emplace_back(pxClient);
        return pxClient;
    }
    Recorder m_xRecorder;
    std::vector<std::unique_ptr<Server>> m_axServers;
    std::vector<std::unique_ptr<Client>> m_axClients;
};

// The fuse as the entity runs it, frame by frame at 0.25 s: when the
// projectile goes, and how many explosions it made.
TEST_F(ZT_ProjectileEntitiesTest, FuseByTriggerMode)
{
    struct Case
    {
        char const* szName;
        Tuning xTuning;
        Tolva_Vector_3 xVelocity;
        int iImpactFrame;
        int iGoneFrame; // -1: still there after 60 frames
    };
    Case const axCases[] = {
        {"mode 0, 3 s: at 3 s however it bounces", {0, 1, 3.0f, 1.0f}, {0.0f, 0.0f, 10.0f}, 5, 12},
        {"mode 4: a bounce at 2 s restarts 3 s", {4, 1, 3.0f, 3.0f}, {0.0f, 0.0f, 10.0f}, 9, 20},
        {"mode 1: the impact at 2 s starts 1 s", {1, 1, 3.0f, 1.0f}, {0.0f, 0.0f, 10.0f}, 9, 12},
        {"mode 3 thrown down: at once", {3, 1, 0.0f, 0.0f}, {0.0f, 5.0f, 10.0f}, -1, 1},
        {"mode 3 thrown up: not while rising", {3, 1, 0.0f, 0.0f}, {0.0f, -5.0f, 10.0f}, -1, -1},
        {"mode 2 awake: 10 s", {2, 1, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, -1, 40},
        {"effect 0: inert, never goes", {0, 0, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, -1, -1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Data::EmptyCache();
        Tolva_Blueprint_System::Reset();
        Blueprint(rxCase.xTuning);
        m_xRecorder.m_iExplosions = 0;
        Server& rxProjectile = Launch(rxCase.xVelocity);
        Moving(rxProjectile, rxCase.xVelocity);
        EXPECT_EQ(FramesUntilGone(rxProjectile, 60, rxCase.iImpactFrame), rxCase.iGoneFrame);
        EXPECT_EQ(m_xRecorder.m_iExplosions, rxCase.iGoneFrame > 0 ? 1 : 0);
        m_axServers.clear();
    }
}

// A launched grenade's body takes a shape (its model's, the default box
// without one), so the physics steps move it along its launch velocity; a
// body without a shape would stay where it was created.
TEST_F(ZT_ProjectileEntitiesTest, TheLaunchedBodyHasAShapeAndFlies)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    Server& rxProjectile = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    Tolva_Physics_Object* const pxBody = rxProjectile.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    ASSERT_NE(pxBody->GetInstance()->GetDefinition(), nullptr);
    float const fStartZ = rxProjectile.GetPosition().z;
    for (int i = 0; i < 3; ++i)
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::UpdateThread();
    }
    EXPECT_GT(rxProjectile.GetPosition().z, fStartZ + 0.1f);
}

// Only an explosive projectile is one; counts (3, 3) explode thrice; an artillery strike keeps the projectile for
// the strike's 4 s fuse; a disarmed grenade never explodes and goes at rest,
// leaving its pickup.
TEST_F(ZT_ProjectileEntitiesTest, TriggerEffectsAndDisarming)
{
    // A live explosive holds checkpoints back; an inert one does not.
    Blueprint({0, 0, 5.0f, 0.0f});
    Launch();
    EXPECT_FALSE(Server::IsAnyExplosive());
    m_axServers.clear();
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();
    Blueprint({0, 1, 5.0f, 0.0f});
    Launch();
    EXPECT_TRUE(Server::IsAnyExplosive());
    m_axServers.clear();
    EXPECT_FALSE(Server::IsAnyExplosive());
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();

    Tolva_Blueprint& rxBP = Blueprint({0, 1, 0.0f, 0.0f});
    Set(rxBP, kuMinTriggerCount, 3);
    Set(rxBP, kuMaxTriggerCount, 3);
    Server& rxCluster = Launch();
    EXPECT_TRUE(rxCluster.IsDestroyed());
    EXPECT_EQ(m_xRecorder.m_iExplosions, 3);

    m_axServers.clear();
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();
    Blueprint({0, 4, 1.0f, 0.0f});
    Server& rxStrike = Launch();
    EXPECT_EQ(FramesUntilGone(rxStrike, 3), -1);
    EXPECT_EQ(FramesUntilGone(rxStrike, 60), 17); // triggered at 1 s, gone 4 s later
    EXPECT_EQ(m_xRecorder.m_iStrikes, 1);

    m_axServers.clear();
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();
    Set(Blueprint({0, 1, 1.0f, 0.0f}), kuRestPickup, 0xAB12u);
    Server& rxDisarmed = Launch();
    rxDisarmed.SetDisarmed(true);
    EXPECT_EQ(FramesUntilGone(rxDisarmed, 20), -1); // flying: kept, never triggered
    rxDisarmed.GetPhysicsObject()->Sleep();
    EXPECT_EQ(FramesUntilGone(rxDisarmed, 1), 1);
    EXPECT_EQ(m_xRecorder.m_auPickups, std::vector<unsigned int>{0xAB12u});
    EXPECT_EQ(m_xRecorder.m_iExplosions, 3);
}

// Shot: health 0 sets it off at once, credited to the shooter and the shot's
// ticket; damage that leaves health changes nothing.
TEST_F(ZT_ProjectileEntitiesTest, ShotSetsItOffCredited)
{
    Blueprint({0, 1, 30.0f, 0.0f});
    Server& rxGrenade = Launch();
    ZT_EntityDamage_ApplyToEntity xDamage;
    xDamage.m_uSourceGuid = 700;
    xDamage.m_uInstigatorGuid = 701;
    xDamage.m_uAttackID = 42;
    rxGrenade.OnApplyDamage(xDamage);
    EXPECT_FALSE(rxGrenade.IsTriggered());
    rxGrenade.SetHealth(0.0f);
    rxGrenade.OnApplyDamage(xDamage);
    EXPECT_TRUE(rxGrenade.IsDestroyed());
    EXPECT_EQ(m_xRecorder.m_iExplosions, 1);
    EXPECT_EQ(rxGrenade.GetOwnerGuid(), 701u);
    EXPECT_EQ(rxGrenade.GetShotTicket(), 42u);
}

// A projectile's sound is heard as its owner's: the AI's registration asks
// the live projectile by default.
TEST_F(ZT_ProjectileEntitiesTest, ItsSoundIsItsOwners)
{
    Blueprint({0, 1, 30.0f, 0.0f});
    Server& rxGrenade = Launch();
    Kovo_System::Initialise();
    auto* pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry*>(Kovo_System::GetSoundRegistry());
    ASSERT_NE(pxRegistry, nullptr);
    Kovo_Project_System::TimeSinceLastFullMaskSound() = 60.0f;
    Kovo_Project_System::RegisterSound(rxGrenade.GetGuid(), rxGrenade.GetPosition(), 0x10002, 5.0f);
    ASSERT_EQ(pxRegistry->GetProjectEntries().size(), 1u);
    EXPECT_EQ(pxRegistry->GetProjectEntries()[0].uOwnerGuid, kuOwner);
    EXPECT_EQ(pxRegistry->GetProjectEntries()[0].uClassID, 0x800Bu);
    Kovo_System::Shutdown();
}

// An environment impact at 9 leaves at 5; an object impact is not clamped
// and damages the same entity once in a row.
TEST_F(ZT_ProjectileEntitiesTest, ImpactsClampAndHitOnce)
{
    Tolva_Blueprint& rxBP = Blueprint({1, 1, 0.0f, 30.0f});
    Set(rxBP, kuImpactDamageType, 0xD00Du);
    Set(rxBP, kuImpactDamage, 10.0f);
    Server& rxGrenade = Launch(Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    Moving(rxGrenade, Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rxGrenade.OnImpact(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), true));
    EXPECT_NEAR(SetSpeed(rxGrenade), 5.0f, 1e-3f);
    EXPECT_NEAR(rxGrenade.GetFuse().GetTimer(), 30.0f, 1e-4f);

    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    rxGrenade.GetPhysicsObject()->SetLinVelocity(Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    Moving(rxGrenade, Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rxGrenade.OnPhysicsImpact(800, pxOther->GetHandle()));
    EXPECT_TRUE(rxGrenade.OnPhysicsImpact(800, pxOther->GetHandle()));
    EXPECT_TRUE(rxGrenade.OnPhysicsImpact(801, pxOther->GetHandle()));
    EXPECT_TRUE(rxGrenade.OnPhysicsImpact(800, pxOther->GetHandle()));
    EXPECT_FALSE(rxGrenade.OnPhysicsImpact(999, pxOther->GetHandle()));
    EXPECT_NEAR(SetSpeed(rxGrenade), 9.0f, 1e-3f);
    EXPECT_EQ(m_xRecorder.m_auHit, (std::vector<unsigned int>{800, 801, 800}));
    Tolva_Physics_Object::Destroy(pxOther);
}

// A direct hit's request: the impact damage type and damage (times the
// multiplier and the victim's resistance, here 1), the projectile as source
// and its owner credited, the weapon the launcher or else the projectile's
// own blueprint, the secondary magnitude as impulse, the container part hit.
TEST_F(ZT_ProjectileEntitiesTest, ADirectHitRequestsItsVictimsDamage)
{
    constexpr unsigned int kuImpactSecondary = 0x34206AF2u, kuDamageType = 0xD00Du;
    Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuDamageType);
    Tolva_Blueprint& rxBP = Blueprint({1, 1, 0.0f, 30.0f});
    Set(rxBP, kuImpactDamageType, kuDamageType);
    Set(rxBP, kuImpactDamage, 10.0f);
    Set(rxBP, kuImpactSecondary, 4.0f);
    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    struct Case
    {
        char const* szName;
        unsigned int uLauncher;
        float fMultiplier;
        unsigned int uVictim;
        unsigned int uWeapon;
        int iPart;
    };
    Case const axCases[] = {
        {"thrown by hand", 0, 1.0f, 800, kuGrenade, -1},
        {"fired, at half strength, into a container's part", 0x1A0Cu, 0.5f, 801, 0x1A0Cu, 6},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Message_CreateGenericProjectile xRequest;
        xRequest.m_xPosition = Tolva_Vector_3(1.0f, -2.0f, 3.0f);
        xRequest.m_xVelocity = Tolva_Vector_3(0.0f, 0.0f, 8.0f);
        xRequest.m_uBlueprintHash = kuGrenade;
        xRequest.m_uLauncherItemHash = rxCase.uLauncher;
        xRequest.m_fDamageMultiplier = rxCase.fMultiplier;
        xRequest.m_bLaunchNow = true;
        Server* pxMade = Server::Create(xRequest, kuOwner, true, false);
        ASSERT_NE(pxMade, nullptr);
        m_axServers.emplace_back(pxMade);
        Moving(*pxMade, Tolva_Vector_3(0.0f, 0.0f, 8.0f));
        ASSERT_TRUE(pxMade->OnPhysicsImpact(rxCase.uVictim, pxOther->GetHandle()));
        ZT_EntityDamage_RequestVictim const& rxHit = m_xRecorder.m_xHit;
        EXPECT_EQ(rxHit.m_uVictimGuid, rxCase.uVictim);
        EXPECT_EQ(rxHit.m_uDamageTypeHash, kuDamageType);
        EXPECT_EQ(rxHit.m_uItemHash, rxCase.uWeapon);
        EXPECT_EQ(rxHit.m_uSourceGuid, pxMade->GetGuid());
        EXPECT_EQ(rxHit.m_uInstigatorGuid, kuOwner);
        EXPECT_NE(rxHit.m_uAttackID, 0u);
        EXPECT_FLOAT_EQ(rxHit.m_fDamage, 10.0f * rxCase.fMultiplier);
        EXPECT_FLOAT_EQ(rxHit.m_fImpulse, 4.0f * rxCase.fMultiplier);
        EXPECT_NEAR((rxHit.m_xPosition - pxMade->GetPosition()).Magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR(rxHit.m_xDirection.z, 1.0f, 1e-4f);
        EXPECT_EQ(rxHit.m_iHitElement, -1);
        EXPECT_EQ(rxHit.m_iAttachment, rxCase.iPart);
    }
    Tolva_Physics_Object::Destroy(pxOther);
}

// Sticking to an entity: a blueprint that forbids it keeps the projectile
// free; otherwise it rests 0.1 short of where a ray from 0.1 behind it meets
// the entity, along its way or, when that ray meets nothing, towards the
// entity; on an actor at the bone that ray met, on anything else at bone 0.
TEST_F(ZT_ProjectileEntitiesTest, ItSticksShortOfWhereItsRayMeetsTheEntity)
{
    constexpr unsigned int kuStickToEntities = 0xE119BF62u, kuNoStick = 0x631A7FBEu, kuTargetType = 0x7A7A0001u;
    constexpr unsigned int kuDamageType = 0xD00Du;
    Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuDamageType);
    Tolva_Blueprint& rxBP = Blueprint({0, 1, 30.0f, 0.0f});
    Set(rxBP, kuStickToEntities, true);
    // Its direct hit names the bone stuck to.
    Set(rxBP, kuImpactDamageType, kuDamageType);
    Set(rxBP, kuImpactDamage, 10.0f);
    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    Tolva_Vector_3 const xTargetAt(1.0f, 0.0f, 5.0f);
    struct Case
    {
        char const* szName;
        bool bForbidden;
        std::vector<float> afHits;
        unsigned int uRays;
        bool bTowardsTarget; // the last ray's way
        unsigned short usClass = ZT_ServerEntity_PhysicalObject::kusClassID;
        std::vector<int> aiBones = {};
        int iStuckBone = 0;
    };
    constexpr unsigned short kusActor = ZT_ServerEntity_Actor::kusClassID;
    Case const axCases[] = {
        {"its blueprint forbids it", true, {}, 0, false},
        {"met along its way", false, {0.6f}, 1, false},
        {"met towards the entity", false, {1.0f, 0.3f}, 2, true},
        {"an actor, at the bone its ray met", false, {0.6f}, 1, false, kusActor, {7}, 7},
        {"an actor, at the bone the second ray met", false, {1.0f, 0.3f}, 2, true, kusActor, {-1, 4}, 4},
        {"an actor, its ray naming no bone", false, {0.6f}, 1, false, kusActor, {-1}, 0},
        {"no actor: bone 0 whatever the ray met", false, {0.6f}, 1, false, ZT_ServerEntity_PhysicalObject::kusClassID, {7}, 0},
    };
    unsigned int uTarget = 820;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_PhysicalObject xTarget(rxCase.usClass, uTarget);
        xTarget.TeleportTo(xTargetAt, Tolva_Matrix_3x3(), false);
        Set(Add(kuTargetType, uTarget), kuNoStick, rxCase.bForbidden);
        xTarget.SetBlueprint(kuTargetType, uTarget);
        m_xRecorder.m_afRayHits = rxCase.afHits;
        m_xRecorder.m_aiRayBones = rxCase.aiBones;
        m_xRecorder.m_axRays.clear();
        Server& rxGrenade = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
        Moving(rxGrenade, Tolva_Vector_3(0.0f, 0.0f, 10.0f));
        rxGrenade.Update();   // its way: the velocity it had
        Tolva_Vector_3 const xAt = rxGrenade.GetPosition();
        EXPECT_TRUE(rxGrenade.OnPhysicsImpact(uTarget, pxOther->GetHandle()));
        EXPECT_EQ(rxGrenade.IsStuck(), !rxCase.bForbidden);
        EXPECT_EQ(rxGrenade.GetParentGuid(), rxCase.bForbidden ? 999u : uTarget);
        ASSERT_FALSE(m_xRecorder.m_auHit.empty());
        EXPECT_EQ(m_xRecorder.m_xHit.m_iHitElement, rxCase.bForbidden ? -1 : rxCase.iStuckBone);
        ASSERT_EQ(m_xRecorder.m_axRays.size(), rxCase.uRays);
        if (rxCase.uRays)
        {
            Tolva_Vector_3 const xStart = xAt - Tolva_Vector_3(0.0f, 0.0f, 0.1f);
            EXPECT_NEAR((m_xRecorder.m_axRays[0].first - xStart).Magnitude(), 0.0f, 1e-4f);
            Tolva_Vector_3 const xWay = rxCase.bTowardsTarget ? (xTargetAt - xStart).GetNormalised() : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
            EXPECT_NEAR((m_xRecorder.m_axRays.back().second - xWay).Magnitude(), 0.0f, 1e-4f);
        }
        m_axServers.clear();
        ++uTarget;
    }
    Tolva_Physics_Object::Destroy(pxOther);
}

// Sticking to a game container: the container-type blueprint of the part
// hit may forbid it; otherwise it is linked to that part (to the container
// itself when the body is no part of it), the second ray heading for it.
TEST_F(ZT_ProjectileEntitiesTest, ItSticksToTheContainerPartItHit)
{
    namespace K = Tolva_ContainerClass;
    constexpr unsigned int kuStickToEntities = 0xE119BF62u, kuNoStick = 0x631A7FBEu, kuContainerType = 0x3300A438u;
    constexpr unsigned int kuContainer = 801, kuRoot = 0x900u, kuMesh = 0x901u, kuTypePart = 0x902u, kuTypeBlueprint = 0xC7C7u;
    Set(Blueprint({0, 1, 30.0f, 0.0f}), kuStickToEntities, true);
    Tolva_ContainerRegistry::RegisterEngineKinds();
    ZT_Container_RegisterProjectContainerTypeOverides();
    auto* const pxRoot = new Tolva_Container_Collection;
    pxRoot->SetClassification(K::kuCollection);
    pxRoot->SetContainerHash(kuRoot);
    pxRoot->GetChildren() = {kuMesh, kuTypePart};
    auto* const pxMesh = new Tolva_Container_Mesh;
    pxMesh->SetClassification(K::kuMesh);
    pxMesh->SetContainerHash(kuMesh);
    pxMesh->m_uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics;
    auto* const pxType = new Tolva_Container_Blueprint;
    pxType->SetClassification(K::kuBlueprint);
    pxType->SetContainerHash(kuTypePart);
    pxType->m_uBlueprintTypeHash = kuContainerType;
    pxType->SetBlueprintHash(kuTypeBlueprint);
    for (Tolva_Container* pxDefinition : std::initializer_list<Tolva_Container*>{pxRoot, pxMesh, pxType})
        ASSERT_TRUE(Tolva_Container_System::AddContainer(pxDefinition));
    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    Tolva_Vector_3 const xContainerAt(1.0f, 0.0f, 5.0f);
    Tolva_Blueprint& rxTypeBlueprint = Add(kuContainerType, kuTypeBlueprint);
    struct Case
    {
        char const* szName;
        bool bForbidden, bPart;
        bool bStuck;
    };
    Case const axCases[] = {
        // (The switch, once added, stays for the cases after.)
        {"its part's container type allows it", false, true, true},
        {"its part's container type forbids it", true, true, false},
        {"the body is no part of it", true, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        if (rxCase.bForbidden && !rxTypeBlueprint.GetParameterAsBool(kuNoStick, false))
            Set(rxTypeBlueprint, kuNoStick, true);
        auto pxContainer = std::make_unique<ZT_ClientEntity_Container>(kuContainer);
        pxContainer->SetContainerHash(kuRoot);
        pxContainer->TeleportTo(xContainerAt, Tolva_Matrix_3x3());
        Tolva_Container_InputState xOn;
        xOn.SetHash(0, Tolva_ContainerStateHash::kuOn);
        ASSERT_TRUE(pxContainer->SetInputState(xOn, 1.0f));
        pxContainer->ProcessStateChange();
        auto* const pxTree = static_cast<Tolva_ClientContainerInstance_Collection*>(pxContainer->GetRoot());
        ASSERT_NE(pxTree, nullptr);
        m_xRecorder.m_iContainerPart = rxCase.bPart ? static_cast<int>(pxTree->GetChild(0)->GetUniqueID()) : -1;
        m_xRecorder.m_afRayHits = {1.0f, 0.5f};
        m_xRecorder.m_axRays.clear();
        Server& rxGrenade = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
        Moving(rxGrenade, Tolva_Vector_3(0.0f, 0.0f, 10.0f));
        rxGrenade.Update();
        Tolva_Vector_3 const xStart = rxGrenade.GetPosition() - Tolva_Vector_3(0.0f, 0.0f, 0.1f);
        EXPECT_TRUE(rxGrenade.OnPhysicsImpact(kuContainer, pxOther->GetHandle()));
        EXPECT_EQ(rxGrenade.IsStuck(), rxCase.bStuck);
        EXPECT_EQ(rxGrenade.GetParentGuid(), rxCase.bStuck ? kuContainer : 999u);
        ASSERT_EQ(m_xRecorder.m_axRays.size(), rxCase.bStuck ? 2u : 0u);
        if (rxCase.bStuck)
            EXPECT_NEAR((m_xRecorder.m_axRays.back().second - (xContainerAt - xStart).GetNormalised()).Magnitude(), 0.0f, 1e-4f);
        m_axServers.clear();
    }
    Tolva_Physics_Object::Destroy(pxOther);
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
}

class StruckActor final : public ZT_ServerEntity_Actor
{
public:
    explicit StruckActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
};

// A projectile of item category 16 that strikes an actor without damaging
// it is heard passing it, as its owner's; striking what is no actor, it is
// not.
TEST_F(ZT_ProjectileEntitiesTest, ARockPassingAnActorIsHeardAsItsOwners)
{
    Tolva_Blueprint& rxBP = Blueprint({1, 1, 0.0f, 30.0f});
    Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    Set(rxBP, ZT_ItemType::kuCategoryHash, 16);
    ZT_ItemTypeStore::InitialiseStatic();
    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    StruckActor xActor(830);
    Server& rxRock = Launch(Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rxRock.OnPhysicsImpact(830, pxOther->GetHandle()));
    EXPECT_TRUE(rxRock.OnPhysicsImpact(831, pxOther->GetHandle())) << "no actor";
    EXPECT_EQ(m_xRecorder.m_axWhizzBys, (std::vector<std::pair<unsigned int, unsigned int>>{{kuOwner, 830u}}));
    EXPECT_TRUE(m_xRecorder.m_auHit.empty());
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Physics_Object::Destroy(pxOther);
}

// A projectile launched ignoring its thrower leaves the thrower's body out by
// its rigid-body instance handle: the two do not collide, another body still
// does. A bare body made first numbers the instances apart from the objects.
TEST_F(ZT_ProjectileEntitiesTest, ItDoesNotCollideWithTheBodyItIgnores)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    StruckActor xThrower(840);
    xThrower.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    ASSERT_NE(xThrower.GetPhysicsObject(), nullptr);
    Tolva_Physics_Object const& rxThrowerBody = *xThrower.GetPhysicsObject();
    ASSERT_NE(rxThrowerBody.GetHandle(), rxThrowerBody.GetInstanceHandle());
    Tolva_Physics_Object* const pxThird = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxThird, nullptr);
    Server& rxHeld = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f), false);
    rxHeld.Launch(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Matrix_3x3(),
                  Tolva_Vector_3(0.0f, 0.0f, 5.0f), 840, 1.0f, 0.0f);
    Tolva_Physics_Object const* const pxBody = rxHeld.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    EXPECT_EQ(pxBody->GetHandleToIgnore(), rxThrowerBody.GetInstanceHandle());
    EXPECT_EQ(Server::FindBodyHandle(840), rxThrowerBody.GetInstanceHandle());
    EXPECT_FALSE(tolva_test::WouldCollide(*pxBody->GetInstance(), *rxThrowerBody.GetInstance()));
    EXPECT_TRUE(tolva_test::WouldCollide(*pxBody->GetInstance(), *pxThird->GetInstance()));
    Tolva_Physics_Object::Destroy(pxThird);
}

// A local player's server half keeps no body: its client half holds the one
// in the world. A grenade it throws ignores that body from its making and
// its launch on; another actor's client half is not looked at (its server
// half's body, none here, is the one in the world).
TEST_F(ZT_ProjectileEntitiesTest, ItIgnoresTheBodyALocalPlayersClientHalfHolds)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    for (bool bLocalPlayer : {true, false})
    {
        SCOPED_TRACE(bLocalPlayer);
        StruckActor xThrower(850);
        Tolva_Physics_Object::Destroy(xThrower.ReleasePhysicsObject());
        ZT_Settings::s_bIsServer = false;   // a client half with a body of its own
        ZT_ClientEntity_Actor xHalf(ZT_ClientEntity_Actor::kusClassID, 850);
        ZT_Settings::s_bIsServer = true;
        xHalf.SetLocalPlayer(bLocalPlayer);
        ASSERT_NE(xHalf.GetPhysicsObject(), nullptr);
        Tolva_Physics_Object const& rxHalfBody = *xHalf.GetPhysicsObject();
        int const iExpected = bLocalPlayer ? rxHalfBody.GetInstanceHandle() : -1;
        EXPECT_EQ(Server::FindBodyHandle(850), iExpected);
        ZT_Message_CreateGenericProjectile xHeld;
        xHeld.m_uBlueprintHash = kuGrenade;
        Server* const pxGrenade = Server::Create(xHeld, 850, bLocalPlayer, true);
        ASSERT_NE(pxGrenade, nullptr);
        m_axServers.emplace_back(pxGrenade);
        Tolva_Physics_Object const* const pxBody = pxGrenade->GetPhysicsObject();
        ASSERT_NE(pxBody, nullptr);
        EXPECT_EQ(pxBody->GetHandleToIgnore(), iExpected) << "made";
        pxGrenade->Launch(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Matrix_3x3(),
                          Tolva_Vector_3(0.0f, 0.0f, 5.0f), 850, 1.0f, 0.0f);
        EXPECT_EQ(pxBody->GetHandleToIgnore(), iExpected) << "launched";
        EXPECT_EQ(tolva_test::WouldCollide(*pxBody->GetInstance(), *rxHalfBody.GetInstance()), !bLocalPlayer);
        m_axServers.pop_back();
    }
}

// A thrown rock's direct hit opens its owner's attack under the hit's own
// ticket, the one its damage goes with; any other impact damage does not.
class RockThrower final : public ZT_StatTracker_Neighbours
{
public:
    AttackerFacts GetAttacker(unsigned int uGuid) const override
    {
        AttackerFacts xFacts;
        if (uGuid == kuOwner)
            xFacts.m_uPlayerInfo = 7100;
        return xFacts;
    }
};

TEST_F(ZT_ProjectileEntitiesTest, ARocksHitIsItsOwnersAttack)
{
    RockThrower xThrower;
    ZT_StatTracker_Neighbours::Set(&xThrower);
    Tolva_Physics_Object* pxOther = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxOther, nullptr);
    for (unsigned int uDamageType : {0xD00Du, Tolva_GetHashID("Rock")})
    {
        SCOPED_TRACE(uDamageType);
        ZT_StatTracker::DestroyScoreNodes();
        m_axServers.clear();
        Data::EmptyCache();   // the tuning is read once per blueprint
        Tolva_Blueprint_System::Reset();
        Tolva_Blueprint& rxBP = Blueprint({1, 1, 0.0f, 30.0f});
        Set(rxBP, kuImpactDamageType, uDamageType);
        Set(rxBP, kuImpactDamage, 10.0f);
        Server& rxRock = Launch(Tolva_Vector_3(9.0f, 0.0f, 0.0f));
        EXPECT_TRUE(rxRock.OnPhysicsImpact(800, pxOther->GetHandle()));
        bool const bRock = uDamageType == Tolva_GetHashID("Rock");
        ASSERT_EQ(ZT_StatTracker::GetNumScoreNodes(), bRock ? 1u : 0u);
        if (!bRock)
            continue;
        ZT_StatTracker::ScoreNode const* const pxNode = ZT_StatTracker::FindScoreNode(m_xRecorder.m_uHitTicket);
        ASSERT_NE(pxNode, nullptr);
        EXPECT_EQ(pxNode->m_uPlayerInfo, 7100u);
        EXPECT_EQ(pxNode->m_uFiringItem, kuGrenade) << "no launcher: the projectile's own blueprint";
    }
    Tolva_Physics_Object::Destroy(pxOther);
    ZT_StatTracker::Test_Reset();
    ZT_StatTracker_Neighbours::Set(nullptr);
}

// Held until the owner's throw. A request from another machine is made
// only whole, finite and of a blueprint that is there, and never raises its
// damage.
TEST_F(ZT_ProjectileEntitiesTest, CreateHeldAndRefused)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    Server& rxHeld = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f), false);
    EXPECT_FALSE(rxHeld.IsLaunched());
    EXPECT_EQ(FramesUntilGone(rxHeld, 20), -1);

    // Requests from another machine, as an actor passes them on.
    struct Case
    {
        char const* szName;
        unsigned int uBytes;
        float fMultiplier;
        unsigned int uBlueprint;
        bool bFiniteVelocity;
        wchar_t const* wszPrinted; // null: made
        float fKeptMultiplier;
    };
    Case const axCases[] = {
        {"whole", ZT_Message_CreateGenericProjectile::kuBytes, 0.5f, kuGrenade, true, nullptr, 0.5f},
        {"a raised multiplier is held to 1", ZT_Message_CreateGenericProjectile::kuBytes, 50.0f, kuGrenade, true, nullptr, 1.0f},
        {"one byte short", ZT_Message_CreateGenericProjectile::kuBytes - 1, 1.0f, kuGrenade, true, L"refused: 88 bytes", 0.0f},
        {"a velocity not finite", ZT_Message_CreateGenericProjectile::kuBytes, 1.0f, kuGrenade, false, L"not finite", 0.0f},
        {"no such blueprint", ZT_Message_CreateGenericProjectile::kuBytes, 1.0f, 0xBAD0u, true, L"no projectile blueprint", 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Message_CreateGenericProjectile xRequest;
        xRequest.m_xVelocity = Tolva_Vector_3(0.0f, rxCase.bFiniteVelocity ? 1.0f : __builtin_inff(), 4.0f);
        xRequest.m_fDamageMultiplier = rxCase.fMultiplier;
        xRequest.m_uBlueprintHash = rxCase.uBlueprint;
        xRequest.m_bLaunchNow = true;
        unsigned char aucBytes[ZT_Message_CreateGenericProjectile::kuBytes];
        xRequest.Write(aucBytes);
        Tolva_Message xMessage;
        xMessage.uEntityGuid = kuOwner;
        xMessage.pData = aucBytes;
        xMessage.uDataSize = rxCase.uBytes;
        Tolva_CommandConsole_TestSupport::ClearStore();
        std::unique_ptr<Server> pxMade(Server::Create(&xMessage));
        EXPECT_EQ(pxMade == nullptr, rxCase.wszPrinted != nullptr);
        if (rxCase.wszPrinted)
            EXPECT_TRUE(Printed(rxCase.wszPrinted));
        else
            EXPECT_EQ(pxMade->GetDamageMultiplier(), rxCase.fKeptMultiplier);
    }
    // An actor's request goes the same way.
    ZT_Message_CreateGenericProjectile xRequest;
    xRequest.m_uBlueprintHash = kuGrenade;
    unsigned char aucBytes[ZT_Message_CreateGenericProjectile::kuBytes];
    xRequest.Write(aucBytes);
    Tolva_Message xMessage;
    xMessage.uEntityGuid = kuOwner;
    xMessage.pData = aucBytes;
    xMessage.uDataSize = sizeof(aucBytes);
    unsigned int const uLive = Server::GetNumLive();
    ZT_Actor_Neighbours xActorDefault;
    xActorDefault.CreateProjectile(&xMessage);
    ASSERT_EQ(Server::GetNumLive(), uLive + 1);
    Server::GetGenericList().ForEach([&](Server* pxMade) {
        if (pxMade != &rxHeld && pxMade->GetOwnerGuid() == kuOwner)
            m_axServers.emplace_back(pxMade);
    });
}

// The owner's throw (0x809E) launches its held projectile from the pose and
// velocity it carries, the multiplier held to 1; no such projectile, an
// orientation of length 0, another actor's throw of it or a second throw
// launches nothing.
TEST_F(ZT_ProjectileEntitiesTest, AThrowLaunchesTheHeldProjectile)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    Server& rxHeld = Launch(Tolva_Vector_3(0.0f, 0.0f, 10.0f), false);
    ASSERT_FALSE(rxHeld.IsLaunched());
    auto const Throw = [&](unsigned int uGuid, float fQuatW, unsigned int uThrower = kuOwner) {
        float const afFloats[12] = {4.0f, -1.0f, 2.0f, 0.0f, 0.0f, 0.0f, fQuatW, 0.0f, -3.0f, 7.0f, 5.0f, 2.5f};
        unsigned char aucPayload[56] = {};
        std::memcpy(aucPayload + 4, &uGuid, 4);
        std::memcpy(aucPayload + 8, afFloats, sizeof(afFloats));
        ZT_Actor_Neighbours xActorDefault;
        return xActorDefault.LaunchProjectile(uGuid, aucPayload, uThrower, uThrower);
    };
    EXPECT_FALSE(Throw(rxHeld.GetGuid() + 100, 1.0f));
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Throw(rxHeld.GetGuid(), 0.0f));
    EXPECT_TRUE(Printed(L"refused"));
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Throw(rxHeld.GetGuid(), 1.0f, kuOwner + 1));
    EXPECT_TRUE(Printed(L"refused"));
    EXPECT_FALSE(rxHeld.IsLaunched());
    EXPECT_TRUE(Throw(rxHeld.GetGuid(), 1.0f));
    EXPECT_TRUE(rxHeld.IsLaunched());
    Tolva_Vector_3 const xThrownAt = rxHeld.GetPosition();
    EXPECT_FALSE(Throw(rxHeld.GetGuid(), 1.0f)) << "already launched";
    EXPECT_EQ(rxHeld.GetPosition(), xThrownAt);
    EXPECT_NEAR((rxHeld.GetPosition() - Tolva_Vector_3(4.0f, -1.0f, 2.0f)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((rxHeld.GetLaunchVelocity() - Tolva_Vector_3(0.0f, -3.0f, 7.0f)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(rxHeld.GetDamageMultiplier(), 1.0f);
    EXPECT_EQ(rxHeld.GetFuse().GetTimer(), 3.0f) << "mode 0 starts its fuse at launch";
}

// The save record round trip keeps the saved flag; a record cut short is
// refused.
TEST_F(ZT_ProjectileEntitiesTest, SaveRecordRoundTrip)
{
    Blueprint({0, 1, 3.0f, 0.0f});
    Server& rxGrenade = Launch();
    rxGrenade.SetSavedFlag(true);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    rxGrenade.WriteToChunkStream(xOut);
    unsigned int const uBytes = xOut.GetPosition();
    std::unique_ptr<Tolva_Entity_Server> pxLoaded(Server::CreateForLoad(77));
    auto& rxLoaded = dynamic_cast<Server&>(*pxLoaded);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uBytes);
    EXPECT_TRUE(rxLoaded.ReadFromChunkStream(xIn));
    EXPECT_TRUE(rxLoaded.GetSavedFlag());

    std::unique_ptr<Tolva_Entity_Server> pxShort(Server::CreateForLoad(78));
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), uBytes - 1);
    EXPECT_FALSE(pxShort->ReadFromChunkStream(xCut));
    EXPECT_FALSE(dynamic_cast<Server&>(*pxShort).GetSavedFlag());
}

// The client half from the first update: the blend draws the visual start at
// 0, follows curve 2 between, the replicated pose at 1.5 s; an impact snaps.
TEST_F(ZT_ProjectileEntitiesTest, ClientBlendFromTheVisualStart)
{
    Set(Blueprint({0, 1, 3.0f, 0.0f}), kuTrail, 0x7A11u);
    Server& rxGrenade = Launch(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Client* pxClient = MakeClient(rxGrenade);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_EQ(pxClient->GetOwnerGuid(), kuOwner);
    EXPECT_TRUE(pxClient->IsLaunched());
    EXPECT_TRUE(pxClient->HasState(ZT_ClientEntity_PhysicalObject::kusStateDamageEnabled)) << "the server object's bit 0";
    EXPECT_TRUE(pxClient->IsExplosive());
    Tolva_Vector_3 const xStart(0.5f, -2.5f, 3.0f);
    Tolva_Vector_3 const xVelocity = rxGrenade.GetLaunchVelocity();
    EXPECT_NEAR((pxClient->GetCurrentPosition() - xStart).Magnitude(), 0.0f, 1e-5f);
    auto const Replicated = [&] { return pxClient->ZT_ClientEntity_PhysicalObject::GetCurrentPosition(); };
    Tolva_TimersTestAccess::SetGameTime(0.75f);
    pxClient->Update();
    float const fW = Tolva_Interpolate::GetCurveValue(0.5f, 2);
    Tolva_Vector_3 const xHalf = Replicated() * fW + (xStart + xVelocity * 0.75f) * (1.0f - fW);
    EXPECT_NEAR((pxClient->GetCurrentPosition() - xHalf).Magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(m_xRecorder.m_auTrails, std::vector<unsigned int>{0x7A11u});
    pxClient->Update();
    EXPECT_NEAR((pxClient->GetCurrentPosition() - Replicated()).Magnitude(), 0.0f, 1e-4f);

    Client* pxSecond = MakeClient(Launch(Tolva_Vector_3(0.0f, 0.0f, 0.0f)));
    ASSERT_NE(pxSecond, nullptr);
    // The orientation slerps from the start toward the replicated one.
    Tolva_Quat const xStartTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 2.0f);
    Tolva_Matrix_3x3 const xReplicatedTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.5f).GetMatrix();
    pxSecond->SetBlendTimes(1.5f, 1.0f);
    pxSecond->InitPositionAndVelocity(xStart, xVelocity, xStartTurn);
    pxSecond->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xReplicatedTurn);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    pxSecond->Update();
    Tolva_Matrix_3x3 const xQuarter = Tolva_Quat::Slerp(xStartTurn, Tolva_Quat(xReplicatedTurn), 0.25f).GetMatrix();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(pxSecond->GetCurrentOrientation().m[i], xQuarter.m[i], 1e-5f) << i;
    EXPECT_GT((pxSecond->GetCurrentPosition() - pxSecond->ZT_ClientEntity_PhysicalObject::GetCurrentPosition()).Magnitude(), 0.1f);
    Tolva_Message xImpact;
    xImpact.usMsgID = ZT_ClientEntity_Projectile::kusMsgImpact;
    EXPECT_TRUE(pxSecond->HandleMessage(&xImpact));
    EXPECT_NEAR((pxSecond->GetCurrentPosition() - pxSecond->ZT_ClientEntity_PhysicalObject::GetCurrentPosition()).Magnitude(), 0.0f, 1e-4f);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pxSecond->GetCurrentOrientation().m[i], pxSecond->ZT_ClientEntity_PhysicalObject::GetCurrentOrientation().m[i]) << i;
}

// Messages from outside: a short update makes no client; a short throw and
// one that is not finite change nothing; the triggered trail swaps once.
TEST_F(ZT_ProjectileEntitiesTest, ClientRefusesShortMessages)
{
    Tolva_Blueprint& rxBP = Blueprint({0, 1, 3.0f, 0.0f});
    Set(rxBP, kuTrail, 0x7A11u);
    Set(rxBP, kuTriggeredTrail, 0x7A12u);
    Server& rxGrenade = Launch();
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    rxGrenade.FillGenericProjectile(xUpdate);
    Tolva_Message xShort;
    xShort.usMsgID = Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID;
    xShort.pData = &xUpdate;
    xShort.uDataSize = sizeof(xUpdate) - 1;
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_EQ(Client::Create(&xShort), nullptr);
    EXPECT_TRUE(Printed(L"shorter than 156"));

    Client* pxClient = MakeClient(rxGrenade);
    ASSERT_NE(pxClient, nullptr);
    unsigned char aucThrow[Client::kuThrowBytes] = {};
    float const fNaN = __builtin_nanf("");
    std::memcpy(aucThrow + 8, &fNaN, 4);
    Tolva_Message xThrow;
    xThrow.usMsgID = Client::kusMsgThrow;
    xThrow.pData = aucThrow;
    for (unsigned int uSize : {Client::kuThrowBytes - 1, Client::kuThrowBytes})
    {
        xThrow.uDataSize = uSize;
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(pxClient->HandleMessage(&xThrow));
        EXPECT_TRUE(Printed(L"ignored"));
    }
    pxClient->Update();
    Tolva_Message xTriggered;
    xTriggered.usMsgID = Client::kusMsgTriggered;
    pxClient->HandleMessage(&xTriggered);
    pxClient->HandleMessage(&xTriggered);
    EXPECT_TRUE(pxClient->IsTrailTriggered());
    EXPECT_EQ(m_xRecorder.m_auTrails, (std::vector<unsigned int>{0x7A11u, 0x7A12u}));
}
// The trail is the effect host's: made on the first launched frame at the
// drawn pose (priority 15, the thrower's, the effect scale), moved with the
// projectile on later frames, stopped gently when the triggered trail
// replaces it; a trail the host refuses is never moved.
TEST_F(ZT_ProjectileEntitiesTest, ClientTrailIsMadeMovedAndStoppedThroughTheEffectHost)
{
    Tolva_PFX_EffectTestHost::RecordingHost xHost;
    xHost.AddTemplate(0x7A11u, false);
    xHost.AddTemplate(0x7A12u, false);
    m_xRecorder.m_bDefaultTrail = true;
    Tolva_Blueprint& rxBP = Blueprint({0, 1, 3.0f, 0.0f});
    Set(rxBP, kuTrail, 0x7A11u);
    Set(rxBP, kuTriggeredTrail, 0x7A12u);
    Server& rxGrenade = Launch();
    Client* pxClient = MakeClient(rxGrenade);
    ASSERT_NE(pxClient, nullptr);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    pxClient->Update();
    ASSERT_EQ(xHost.m_xCreated.size(), 1u);
    EXPECT_EQ(xHost.m_xCreated[0].m_usFlags, 15u);
    EXPECT_EQ(xHost.m_xCreated[0].m_uOwner, kuOwner);
    unsigned int const uTrail = pxClient->GetTrailEffect();
    ASSERT_NE(uTrail, 0u);
    ASSERT_NE(xHost.GetEffect(uTrail), nullptr);
    EXPECT_FLOAT_EQ(xHost.GetEffect(uTrail)->GetSizeScale(), pxClient->GetEffectScale());
    EXPECT_EQ(xHost.m_uMovedHandle, 0u) << "made where it is, not moved";
    // The trail moves first in the frame, to the pose the last frame drew.
    Tolva_Vector_3 const xDrawn = pxClient->GetCurrentPosition();
    pxClient->Update();
    EXPECT_EQ(xHost.m_uMovedHandle, uTrail);
    EXPECT_NEAR((xHost.m_xMovedTo - xDrawn).Magnitude(), 0.0f, 1e-5f);
    Tolva_Message xTriggered;
    xTriggered.usMsgID = Client::kusMsgTriggered;
    pxClient->HandleMessage(&xTriggered);
    ASSERT_EQ(xHost.m_xStops.size(), 1u);
    EXPECT_EQ(xHost.m_xStops[0].m_uHandle, uTrail);
    EXPECT_FALSE(xHost.m_xStops[0].m_bForget);
    EXPECT_NE(pxClient->GetTrailEffect(), uTrail);
    EXPECT_EQ(xHost.m_xCreated.back().m_uHash, 0x7A12u);

    // Refused: no handle, nothing moved or stopped; each launched frame asks
    // again until the host makes it.
    xHost.m_bFull = true;
    Server& rxSecond = Launch(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Client* pxRefused = MakeClient(rxSecond);
    ASSERT_NE(pxRefused, nullptr);
    xHost.m_uMovedHandle = 0;
    size_t const uStopsBefore = xHost.m_xStops.size();
    pxRefused->Update();
    pxRefused->Update();
    EXPECT_EQ(pxRefused->GetTrailEffect(), 0u);
    EXPECT_FALSE(pxRefused->HasTrail());
    EXPECT_EQ(xHost.m_uMovedHandle, 0u);
    xHost.m_bFull = false;
    pxRefused->Update();
    EXPECT_NE(pxRefused->GetTrailEffect(), 0u);
    EXPECT_EQ(xHost.m_xCreated.back().m_uHash, 0x7A11u);
    EXPECT_EQ(xHost.m_uMovedHandle, 0u) << "made where it is, not moved";
    EXPECT_EQ(xHost.m_xStops.size(), uStopsBefore);
}

// The client's model is its data's and keeps its own look against client
// updates' animation data; a trail made while the model has the data's
// trail marker hangs there (the link, not a handle, then holds it) and is
// stopped when the trail goes; any other trail keeps its handle.
TEST_F(ZT_ProjectileEntitiesTest, ClientModelCarriesTheTrailAtItsMarker)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    constexpr unsigned int kuModel = 0x80581E62u, kuTrailMarker = 0x92F12BAEu, kuEffect = 0x7A11u;
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_PFX_EffectTestHost::RecordingHost xHost;
    xHost.AddTemplate(kuEffect, false);
    m_xRecorder.m_bDefaultTrail = true;
    struct Case
    {
        char const* szName;
        unsigned int uModel, uMarker;
        bool bAttached;
    } const axCases[] = {
        {"at the model's marker", Store::Skin(), Store::Marker(), true},
        {"a marker the model lacks", Store::Skin(), 0x7A7A7A7Au, false},
        {"no marker named", Store::Skin(), 0, false},
        {"no model", 0, Store::Marker(), false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ASSERT_TRUE(Data::EmptyCache());
        Tolva_Blueprint_System::Reset();
        Tolva_Blueprint& rxBP = Blueprint({0, 1, 3.0f, 0.0f});
        Set(rxBP, kuTrail, kuEffect);
        Set(rxBP, kuModel, rxCase.uModel);
        Set(rxBP, kuTrailMarker, rxCase.uMarker);
        xHost.m_xStops.clear();
        Client* pxClient = MakeClient(Launch());
        ASSERT_NE(pxClient, nullptr);
        Tolva_Animation const* const pxModel = pxClient->GetAnimation();
        ASSERT_EQ(pxModel != nullptr, rxCase.uModel != 0);
        if (pxModel)
            EXPECT_EQ(pxModel->GetSkin(), Tolva_Animation_System::GetSkin(rxCase.uModel));
        EXPECT_EQ((pxClient->GetFlags() & Client::kucIgnoreAnimData) != 0, rxCase.uModel != 0);
        pxClient->Update();
        ASSERT_TRUE(pxClient->HasTrail());
        ASSERT_EQ(pxClient->IsTrailAttached(), rxCase.bAttached);
        unsigned int uHandle = pxClient->GetTrailEffect();
        if (rxCase.bAttached)
        {
            EXPECT_EQ(uHandle, 0u);
            EXPECT_EQ(pxClient->GetTrailAttachment()->GetParent(), pxModel);
            uHandle = pxClient->GetTrailAttachment()->GetEffectHandle();
            EXPECT_EQ(pxClient->GetTrailAttachment()->GetEffectFlags() & Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone, 0)
                << "the projectile deletes its link, not the model";
        }
        ASSERT_NE(xHost.GetEffect(uHandle), nullptr);
        m_axClients.clear();
        ASSERT_EQ(xHost.m_xStops.size(), 1u) << "the trail goes with the projectile";
        EXPECT_EQ(xHost.m_xStops[0].m_uHandle, uHandle);
        m_axServers.clear();
    }
}

// ---- Trigger effects ------------------------------------------------------------

constexpr unsigned int kuExplosiveDamage = 0x7D86C198u, kuExplosiveImpulse = 0x507E33ECu;
constexpr unsigned int kuExplosiveNear = 0xEDA9BFE2u, kuExplosiveFar = 0xFF68741Du, kuExplosiveEffect = 0x7717C8C4u;
constexpr unsigned int kuOwnEffect = 0xEFEC7001u, kuMappedEffect = 0xEFEC7002u, kuSurface = 0x5EAF0001u;

class ZT_ProjectileEffectsTest : public ZT_ProjectileEntitiesTest
{
protected:
    void TearDown() override
    {
        ZT_ItemTypeStore::ShutdownStatic();
        ZT_MessageBuffer::Test_Reset();
        Tolva_MaterialResponse_System::SetDefaultSurfaceTypeHash(0);
        ZT_ProjectileEntitiesTest::TearDown();
    }
    // The grenade's item type (its own blueprint) carries its explosive
    // part: 80 damage, 2 to 6 m.
    void MakeExplosive(Tolva_Blueprint& rxItem)
    {
        Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
        Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
        Set(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_EXPLOSIVE));
        Set(rxItem, kuExplosiveDamage, 80.0f);
        Set(rxItem, kuExplosiveImpulse, 5.0f);
        Set(rxItem, kuExplosiveNear, 2.0f);
        Set(rxItem, kuExplosiveFar, 6.0f);
        Set(rxItem, kuExplosiveEffect, kuOwnEffect);
        ZT_ItemTypeStore::InitialiseStatic();
    }
    // Takes the projectiles a launch made beside the one it returned.
    void AdoptChildren(unsigned int uFirstGuid)
    {
        for (unsigned int uGuid = uFirstGuid + 1; uGuid < uFirstGuid + 16; ++uGuid)
        {
            Server* const pxChild = Server::GetGenericList().FindEntity(uGuid, false);
            bool bOwned = false;
            for (std::unique_ptr<Server> const& rxOwned : m_axServers)
                bOwned = bOwned || rxOwned.get() == pxChild;
            if (pxChild && !bOwned)
                m_axServers.emplace_back(pxChild);
        }
    }
};

// The blast: the explosive's numbers, owned by the thrower, never hurting
// the projectile itself; applied at once and the projectile removed, or,
// under the local bullet camera, both sent through the message buffer.
TEST_F(ZT_ProjectileEffectsTest, ExplosionNowOrThroughTheBulletCamera)
{
    MakeExplosive(Blueprint({0, 1, 0.5f, 0.0f}));
    for (bool bBulletCam : {false, true})
    {
        SCOPED_TRACE(bBulletCam);
        m_xRecorder.m_bBulletCam = bBulletCam;
        m_xRecorder.m_iExplosions = 0;
        ZT_MessageBuffer::Test_Reset();
        Server& rxGrenade = Launch();
        // (The buffer passes its messages on at once for now.)
        EXPECT_EQ(FramesUntilGone(rxGrenade, 4), 2);
        ASSERT_EQ(m_xRecorder.m_iExplosions, 1);
        ZT_EntityDamage_RequestRadial const& rxBlast = m_xRecorder.m_xLastBlast;
        EXPECT_EQ(m_xRecorder.m_bLastBuffered, bBulletCam);
        EXPECT_FLOAT_EQ(rxBlast.m_fDamage, 80.0f);
        EXPECT_FLOAT_EQ(rxBlast.m_fImpulse, 5.0f);
        EXPECT_FLOAT_EQ(rxBlast.m_fInnerRadius, 2.0f);
        EXPECT_FLOAT_EQ(rxBlast.m_fOuterRadius, 6.0f);
        EXPECT_EQ(rxBlast.m_uInstigatorGuid, kuOwner);
        EXPECT_EQ(rxBlast.m_uSourceGuid, rxGrenade.GetGuid());
        EXPECT_EQ(rxBlast.m_uIgnoredGuid, rxGrenade.GetGuid());
        EXPECT_EQ(rxBlast.m_uItemHash, kuGrenade);
        EXPECT_TRUE(rxBlast.m_bLOSTest);
        EXPECT_EQ(rxBlast.m_uEffectHash, kuOwnEffect);
        EXPECT_EQ(ZT_MessageBuffer::GetSends(), bBulletCam ? 1u : 0u);
        if (bBulletCam)
        {
            EXPECT_EQ(ZT_MessageBuffer::GetLastSend().usMessageID, Tolva_Entity::kusMsgDestroy);
        }
        m_axServers.clear();
    }
    // Without explosive parameters the blast is empty, and still removes it.
    ZT_ItemTypeStore::ShutdownStatic();
    Data::EmptyCache();
    m_xRecorder.m_bBulletCam = false;
    Server& rxDud = Launch();
    EXPECT_EQ(FramesUntilGone(rxDud, 4), 2);
    EXPECT_EQ(m_xRecorder.m_xLastBlast.m_fDamage, 0.0f);
    EXPECT_EQ(m_xRecorder.m_xLastBlast.m_fOuterRadius, 0.0f);
}

// The bullet camera reads a generic projectile's blast from its type's
// explosive part, where it is and how it moves, and whether it hangs on a
// parent; a projectile of a type without one has an empty blast.
TEST_F(ZT_ProjectileEffectsTest, TheBulletCameraSeesTheProjectilesBlast)
{
    MakeExplosive(Blueprint({0, 1, 3.0f, 0.0f}));
    Client* pxClient = MakeClient(Launch());
    ASSERT_NE(pxClient, nullptr);
    ZT_BulletCam2_Neighbours& rxCamera = ZT_BulletCam2_Neighbours::Get();
    EXPECT_TRUE(rxCamera.IsTrapOrProjectile(pxClient->GetGuid()));
    ZT_BulletCam2_Neighbours::Explosive xBlast;
    ASSERT_TRUE(rxCamera.GetTrapOrProjectileExplosion(pxClient->GetGuid(), xBlast));
    EXPECT_TRUE(xBlast.bProjectile);
    EXPECT_FLOAT_EQ(xBlast.fDamage, 80.0f);
    EXPECT_FLOAT_EQ(xBlast.fInnerRadius, 2.0f);
    EXPECT_FLOAT_EQ(xBlast.fRadius, 6.0f);
    EXPECT_EQ(xBlast.xPosition, pxClient->GetCurrentPosition());
    EXPECT_EQ(xBlast.xVelocity, pxClient->GetCurrentVelocity());
    EXPECT_EQ(xBlast.uParentGuid, 999u);
    EXPECT_FALSE(rxCamera.GetTrapOrProjectileExplosion(kuOwner, xBlast)) << "not a trap or projectile";

    m_axClients.clear();
    m_axServers.clear();
    ZT_ItemTypeStore::ShutdownStatic();
    Data::EmptyCache();
    Client* pxDud = MakeClient(Launch());
    ASSERT_NE(pxDud, nullptr);
    ASSERT_TRUE(rxCamera.GetTrapOrProjectileExplosion(pxDud->GetGuid(), xBlast));
    EXPECT_TRUE(xBlast.bProjectile);
    EXPECT_EQ(xBlast.fDamage, 0.0f);
    EXPECT_EQ(xBlast.fRadius, 0.0f);
}

// The ground within the outer radius may map the effect: its surface
// type's blueprint names the form to play; higher up, or over a surface
// that maps nothing, the explosive's own.
TEST_F(ZT_ProjectileEffectsTest, GroundSubstitutesTheEffect)
{
    MakeExplosive(Blueprint({0, 1, kfDt, 0.0f}));
    Tolva_MaterialResponse_System::SetDefaultSurfaceTypeHash(kuSurface);
    Set(Add(ZT_Ballistics_SurfaceResistance::kuBlueprintType, kuSurface), kuOwnEffect, kuMappedEffect);
    struct Case
    {
        float fGround;
        unsigned int uEffect;
    };
    for (Case const& rxCase : {Case{3.0f, kuMappedEffect}, Case{5.9f, kuMappedEffect}, Case{6.5f, kuOwnEffect}, Case{0.0f, kuOwnEffect}})
    {
        SCOPED_TRACE(rxCase.fGround);
        m_xRecorder.m_fGround = rxCase.fGround;
        EXPECT_EQ(FramesUntilGone(Launch(), 2), 1);
        EXPECT_EQ(m_xRecorder.m_xLastBlast.m_uEffectHash, rxCase.uEffect);
        m_axServers.clear();
    }
}

// A sub-projectile inheriting its parent's speed leaves at that speed; a
// blueprint that releases itself stops after four generations instead of
// releasing for ever.
TEST_F(ZT_ProjectileEffectsTest, SubProjectilesInheritSpeedAndStopAtFourGenerations)
{
    Blueprint({0, 3, 0.5f, 0.0f});
    Server& rxParent = Launch();
    Moving(rxParent, Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(FramesUntilGone(rxParent, 4), 2);
    AdoptChildren(rxParent.GetGuid());
    ASSERT_EQ(m_axServers.size(), 2u);
    Server& rxChild = *m_axServers[1];
    EXPECT_EQ(rxChild.GetGeneration(), 1u);
    EXPECT_EQ(rxChild.GetLauncherItemHash(), kuGrenade);
    EXPECT_NEAR(rxChild.GetLaunchVelocity().Magnitude(), 5.0f, 1e-3f);
    m_axServers.clear();

    // Each one releases the next a frame after it is made.
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();
    Blueprint({0, 3, kfDt, 0.0f});
    unsigned int const uFirst = Launch().GetGuid();
    for (int iFrame = 0; iFrame < 12; ++iFrame)
    {
        for (std::size_t u = 0, uCount = m_axServers.size(); u < uCount; ++u)
            if (!m_axServers[u]->IsDestroyed())
                m_axServers[u]->Update();
        AdoptChildren(uFirst);
    }
    EXPECT_EQ(m_axServers.size(), 1u + Server::kuMaxGenerations);
}

// Under open sky one strike is called, its first wave 0.5 s on; under a
// roof 100 m up none; either way the projectile goes 4 s after triggering.
TEST_F(ZT_ProjectileEffectsTest, ArtilleryOnlyUnderOpenSky)
{
    Blueprint({0, 4, 1.0f, 0.0f});
    // A strike that cannot be made leaves the flags as a roof does.
    for (float fRoof : {0.0f, 100.0f, -1.0f})
    {
        SCOPED_TRACE(fRoof);
        m_xRecorder.m_fRoof = fRoof < 0.0f ? 0.0f : fRoof;
        m_xRecorder.m_bStrikeRefused = fRoof < 0.0f;
        m_xRecorder.m_iStrikes = 0;
        Server& rxMarker = Launch();
        EXPECT_EQ(FramesUntilGone(rxMarker, 60), 20); // triggered at 1 s, gone 4 s later
        EXPECT_EQ(m_xRecorder.m_iStrikes, fRoof > 0.0f ? 0 : 1);
        EXPECT_EQ(rxMarker.GetStrikeFlags(), fRoof != 0.0f ? 3u : 1u);
        if (fRoof == 0.0f)
        {
            EXPECT_NEAR(m_xRecorder.m_fStrikeStart, Tolva_Timers::GetLocalScaledTime() + 0.5f, 1e-4f);
        }
        m_axServers.clear();
    }
    // The real strike: on the marker, called by its owner, its first wave
    // 0.5 s after the call plus the first-wave delay (1 s by default).
    m_xRecorder.m_fRoof = 0.0f;
    m_xRecorder.m_bStrikeRefused = false;
    m_xRecorder.m_bRealStrike = true;
    Add(ZT_ServerEntity_ArtilleryStrike::kuBlueprintType, kuGrenade);
    Server& rxMarker = Launch();
    FramesUntilGone(rxMarker, 60);
    ASSERT_EQ(ZT_ServerEntity_ArtilleryStrike::GetList().GetCount(), 1u);
    ZT_ServerEntity_ArtilleryStrike* pxStrike = nullptr;
    ZT_ServerEntity_ArtilleryStrike::GetList().ForEach([&](ZT_ServerEntity_ArtilleryStrike* pxEach) { pxStrike = pxEach; });
    ASSERT_NE(pxStrike, nullptr);
    EXPECT_EQ(pxStrike->GetOwnerGuid(), kuOwner);
    EXPECT_EQ(pxStrike->GetWaveCount(), 1u);
    EXPECT_NEAR(pxStrike->GetStartTime(), m_xRecorder.m_fStrikeStart + 1.0f, 1e-4f);
    delete pxStrike;
    m_axServers.clear();
    m_xRecorder.m_bRealStrike = false;
    // A trap effect asks for its trap once a pass.
    Data::EmptyCache();
    Tolva_Blueprint_System::Reset();
    Blueprint({0, 2, 0.0f, 0.0f});
    EXPECT_TRUE(Launch().IsDestroyed());
    EXPECT_EQ(m_xRecorder.m_iTraps, 1);
}

} // namespace zt_projectileentities_test
