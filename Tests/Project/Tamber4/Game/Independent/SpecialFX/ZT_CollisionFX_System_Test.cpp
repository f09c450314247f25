/*
 * Follows a contact from the choice of its effect to the entry that holds it. The fixture builds
 * small blueprints whose impact sounds all differ, so SoundOf tells which effect was chosen. Some
 * tests call CreateEffect_Internal or Choose and own the effect they get; others register through
 * the game's callers and look the entry up with FindEntry by source, target and kind. Blueprints,
 * decal sets, the clock and the installed system are shared static state, so SetUp has to fill
 * them in and TearDown has to put them back.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include <functional>
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CFX_Effect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace zt_collisionfx_system_test
{
using CFX = ZT_CollisionFX_System;
namespace TB = tolva_testblueprints;

// The dotted names are separate effects that take over from the plain ones on a surface. The link
// is made by the blueprints in SetUp, not by the name.
constexpr unsigned int kuCrate = Tolva_GetHashID("Crate");
constexpr unsigned int kuCrateOnMetal = Tolva_GetHashID("Crate.OnMetal");
constexpr unsigned int kuBarrel = Tolva_GetHashID("Barrel");
constexpr unsigned int kuBarrelOnWood = Tolva_GetHashID("Barrel.OnWood");
constexpr unsigned int kuShot = Tolva_GetHashID("Shot");
constexpr unsigned int kuShotWithVariant = Tolva_GetHashID("Shot.WithVariant");
constexpr unsigned int kuMetal = Tolva_GetHashID("Metal");
constexpr unsigned int kuWood = Tolva_GetHashID("Wood");
constexpr unsigned int kuFourDecals = Tolva_GetHashID("Scorch");
constexpr unsigned int kuNoDecals = Tolva_GetHashID("NoScorch");

// The game asks through a plain function pointer, which cannot carry state, so the answer lives in
// a global that SetUp puts back to false.
bool g_bBulletCamera = false;
bool BulletCamera()
{
    return g_bBulletCamera;
}

class Object final : public ZT_ServerEntity_PhysicalObject
{
public:
    // Tolva_ServerEntity_PhysicalObject is a virtual base, so this most derived class has to
    // construct it itself, with the same class and GUID as the direct base.
    Object(unsigned int uGuid, unsigned short usClassID)
        : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid)
    {
    }
};

// Collision-effect and surface-type blueprints, two decal sets and the
// game's system; objects with bodies for the entity contacts.
class ZT_CollisionFX_SystemTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Each effect gets an impact sound of its own, 0xA1 to 0xE2, which serves as its mark in
        // the tests.
        Effect(kuCrate, 0xA1u);
        // Only this effect has a decal set with decals in it, so the decal tests have to go
        // through the metal surface.
        TB::Set(Effect(kuCrateOnMetal, 0xB1u), CFX::kuParamDecalSet, kuFourDecals);
        Effect(kuBarrel, 0xC1u);
        Effect(kuBarrelOnWood, 0xD1u);
        Effect(kuShot, 0xE1u);
        // The bullet-camera variant is named by effect hash. kuShot is left without one, to show
        // the case where nothing plays.
        TB::Set(Effect(kuShotWithVariant, 0xE2u), CFX::kuParamBulletCameraEffect, kuCrate);
        Tolva_Blueprint& rxCrate = *Tolva_Blueprint_System::GetBlueprintByHashID(CFX::kuCollisionEffectType, kuCrate);
        // 00, 01 and 03: the list stops at the missing 02.
        for (unsigned int u : {0u, 1u, 3u})
            TB::Set(rxCrate, Tolva_ConcatenateHashID(Tolva_GetHashID("PFX."), u, 2), 0x100u + u);
        // The crate alone has separate sounds for sliding, for kind 2 and for the alternative, so
        // a wrong choice gives a different hash and not the same sound by chance.
        TB::Set(rxCrate, CFX::kuParamSlidingSound, 0xA2u);
        TB::Set(rxCrate, CFX::kuParamKind2Sound, 0xA3u);
        TB::Set(rxCrate, CFX::kuParamAlternativeSound, 0xA4u);
        TB::Set(rxCrate, CFX::kuParamAutomation, 0xA5u);
        TB::Set(rxCrate, CFX::kuParamDecalSet, kuNoDecals);
        // A surface type's blueprint uses the impactor's effect as the parameter and the effect to
        // play as its value. Metal maps only the crate and wood only the barrel, which leaves the
        // crate on wood as a case without a mapping.
        TB::Set(TB::Add(CFX::kuSurfaceType, kuMetal), kuCrate, kuCrateOnMetal);
        TB::Set(TB::Add(CFX::kuSurfaceType, kuWood), kuBarrel, kuBarrelOnWood);
        auto* pxSets = new Tolva_DecalManager_DecalSet[2];
        pxSets[0].m_uHash = kuFourDecals;
        pxSets[0].m_xDecals.resize(4);
        // This set is registered but left empty, which is a different case from a set that cannot
        // be found.
        pxSets[1].m_uHash = kuNoDecals;
        Tolva_Decal_Manager::SetMaterialsAndSets(nullptr, 0, pxSets, 2);
        // Saved before the system is installed, because the parameters are shared and TearDown has
        // to bring back the values from before this test.
        m_xSavedParam = Tolva_CollisionFX_System::s_xParam;
        Tolva_CollisionFX_System::Test_Install(new ZT_CollisionFX_System());
        CFX::SetBulletCameraQuery(&BulletCamera);
        g_bBulletCamera = false;
        // A start time other than zero makes expiry times easy to check: a duration of 0.5 has to
        // give 10.5.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        // Undoes each piece of shared state in turn: the system, its parameters, the container
        // reports, the camera query, the decals and the blueprints. What is left set here would
        // carry over into other tests.
        Tolva_CollisionFX_System::Shutdown();
        Tolva_CollisionFX_System::s_xParam = m_xSavedParam;
        Tolva_Container_System::SetReportEnvironmentCollisionFX(false);
        Tolva_Container_System::SetReportObjectCollisionFX(false);
        CFX::SetBulletCameraQuery(nullptr);
        Tolva_Decal_Manager::Reset();
        // The objects and their bodies go before the base fixture takes down the physics they were
        // made in.
        m_axObjects.clear();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // Returns the blueprint so that a caller can set further parameters on it in the same
    // statement.
    static Tolva_Blueprint& Effect(unsigned int uHash, unsigned int uImpactSound)
    {
        Tolva_Blueprint& rxBlueprint = TB::Add(CFX::kuCollisionEffectType, uHash);
        TB::Set(rxBlueprint, CFX::kuParamImpactSound, uImpactSound);
        return rxBlueprint;
    }
    // Makes an object with a body, an effect for when it strikes and a surface for when it is
    // struck. The reference stays good when more objects are made, since the vector holds pointers
    // and growing it does not move the objects. Class 0x8002 is the default; the living-actor test
    // passes 0x8001.
    Object& Make(unsigned int uGuid, unsigned int uEffect, unsigned int uSurface, unsigned short usClass = 0x8002)
    {
        m_axObjects.emplace_back(new Object(uGuid, usClass));
        Object& rxObject = *m_axObjects.back();
        rxObject.SetCFXHash(uEffect);
        rxObject.SetSurfaceTypeHash(uSurface);
        rxObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        return rxObject;
    }
    // The velocity set on the bodies decides which of the two counts as the impactor.
    static void Move(Object& rxObject, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity)
    {
        rxObject.GetPhysicsObject()->SetPosition(rxPosition);
        rxObject.GetPhysicsObject()->SetLinVelocity(rxVelocity);
    }
    // Builds the report by hand. Its speed is given on its own and not worked out from the bodies,
    // so a test has to keep the two in step. Both objects need a body, as their handles are read
    // from it.
    static Tolva_Physics_CollisionFX_Report Contact(Object const& rxFirst, Object const& rxSecond, Tolva_Vector_3 const& rxNormal,
                                                    float fSpeed)
    {
        Tolva_Physics_CollisionFX_Report xReport;
        xReport.velocity = Tolva_AVector3(fSpeed, 0.0f, 0.0f);
        xReport.normal = Tolva_AVector3(rxNormal);
        xReport.uFirstGuid = rxFirst.GetGuid();
        xReport.uSecondGuid = rxSecond.GetGuid();
        xReport.iFirstHandle = rxFirst.GetPhysicsObject()->GetInstanceHandle();
        xReport.iSecondHandle = rxSecond.GetPhysicsObject()->GetInstanceHandle();
        return xReport;
    }
    // The game's choice of effect for a physics contact (owned by the caller).
    static std::unique_ptr<ZT_CFX_Effect> Choose(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
    {
        // CreateEffect cannot be called from here directly, so a local subclass makes it public
        // with a using-declaration.
        struct Open : ZT_CollisionFX_System
        {
            using ZT_CollisionFX_System::CreateEffect;
        };
        Open xOpen;
        // The caller takes over the effect. A contact that gets no effect comes back as an empty
        // pointer, which the tests check as false.
        return std::unique_ptr<ZT_CFX_Effect>(static_cast<ZT_CFX_Effect*>(xOpen.CreateEffect(rxReport, iKind)));
    }
    static unsigned int SoundOf(ZT_CFX_Effect const* pxEffect)
    {
        // The sound handle's getter is not const, hence the cast; nothing is changed through it. A
        // missing effect and an effect without a sound both give 0, a value that no blueprint here
        // uses as its sound.
        auto* pxMutable = const_cast<ZT_CFX_Effect*>(pxEffect);
        return pxMutable && pxMutable->GetSEHandle() ? pxMutable->GetSEHandle()->GetHash() : 0u;
    }

    std::vector<std::unique_ptr<Object>> m_axObjects;
    Tolva_CollisionFX_Param m_xSavedParam;
};

TEST_F(ZT_CollisionFX_SystemTest, InitialisingTurnsOnContainerReportsAndSliding)
{
    // The test does nothing itself: these settings come from the system that SetUp installed.
    EXPECT_TRUE(Tolva_Container_System::GetReportEnvironmentCollisionFX());
    EXPECT_TRUE(Tolva_Container_System::GetReportObjectCollisionFX());
    EXPECT_TRUE(Tolva_CollisionFX_System::s_xParam.m_bSlidingEnabled);
    EXPECT_FLOAT_EQ(Tolva_CollisionFX_System::s_xParam.m_fMinimumSpeed, 0.01f);
}

// Each kind takes its sound, the automation only for physics impacts, and
// its configuration; the particle list stops at the first missing number.
TEST_F(ZT_CollisionFX_SystemTest, EachKindTakesItsSoundAndConfiguration)
{
    struct Case
    {
        int m_iKind;
        bool m_bAlternative;
        unsigned int m_uSound;
        bool m_bAutomation;
        unsigned int m_uFlags;
    };
    // Kinds 1 and 2 have their own sounds, while 0, 3, 4, 5, 6 and 9 use the impact sound 0xA1.
    // The alternative replaces it for kinds 0 and 3. Automation goes with kind 0 even when the
    // alternative plays. The unlisted kind 9 takes the configuration of kind 0, 0x0C, but no
    // automation.
    for (Case const& rxCase : {Case{0, false, 0xA1u, true, 0x0Cu}, Case{1, false, 0xA2u, false, 0x0Cu}, Case{2, false, 0xA3u, false, 0x0Cu},
                               Case{3, false, 0xA1u, false, 0xE0u}, Case{3, true, 0xA4u, false, 0xE0u}, Case{0, true, 0xA4u, true, 0x0Cu},
                               Case{4, false, 0xA1u, false, 0xC0u}, Case{5, false, 0xA1u, false, 0x41u}, Case{6, false, 0xA1u, false, 0x80u},
                               Case{9, false, 0xA1u, false, 0x0Cu}})
    {
        // The effect returned belongs to the caller. The surface is 0, so the crate's own
        // blueprint is used for each kind.
        std::unique_ptr<ZT_CFX_Effect> xEffect(CFX::CreateEffect_Internal(kuCrate, 0, 0, rxCase.m_iKind, -1, rxCase.m_bAlternative));
        ASSERT_TRUE(xEffect) << rxCase.m_iKind;
        EXPECT_EQ(SoundOf(xEffect.get()), rxCase.m_uSound) << rxCase.m_iKind << rxCase.m_bAlternative;
        EXPECT_EQ(xEffect->GetSoundAutomationHandle() != nullptr, rxCase.m_bAutomation) << rxCase.m_iKind;
        // The mask leaves out flags that are not part of the configuration, so these may differ
        // without failing the test.
        EXPECT_EQ(xEffect->GetFlags() & Tolva_CFX_Effect::kuConfigurationMask, rxCase.m_uFlags) << rxCase.m_iKind;
        ASSERT_NE(xEffect->GetPFXHandle(), nullptr);
        EXPECT_EQ(xEffect->GetPFXHandle()->GetHash(), 0x100u);
        // Number 00 becomes the main particle effect and 01 the only extra one. 03 is set in the
        // blueprint, but the gap at 02 keeps it out.
        ASSERT_EQ(xEffect->GetNumExtraPFX(), 1u);
        EXPECT_EQ(xEffect->GetExtraPFX(0).GetHash(), 0x101u);
        EXPECT_EQ(xEffect->GetDecalHandle(), nullptr) << "an empty decal set gives no decal";
    }
}

// A surface type maps the impactor's effect to its own; no surface, an
// unknown surface or no mapping keep the effect; an effect without a
// blueprint gives none.
TEST_F(ZT_CollisionFX_SystemTest, TheSurfaceTypeMapsTheEffect)
{
    // Metal has an entry for the crate and wood has none, so only the first call changes the hash.
    // 0x5151 has no surface blueprint and behaves like no surface at all.
    EXPECT_EQ(CFX::GetCollisionEffectHashFromSurfaceType(kuCrate, kuMetal), kuCrateOnMetal);
    EXPECT_EQ(CFX::GetCollisionEffectHashFromSurfaceType(kuCrate, kuWood), kuCrate);
    EXPECT_EQ(CFX::GetCollisionEffectHashFromSurfaceType(kuCrate, 0), kuCrate);
    EXPECT_EQ(CFX::GetCollisionEffectHashFromSurfaceType(kuCrate, 0x5151u), kuCrate);
    std::unique_ptr<ZT_CFX_Effect> xOnMetal(CFX::CreateEffect_Internal(kuCrate, kuMetal, 0, 0, -1, false));
    EXPECT_EQ(SoundOf(xOnMetal.get()), 0xB1u);
    // Here the effect itself is missing, not just its mapping, so there is nothing to fall back on
    // and the result is null.
    EXPECT_EQ(CFX::CreateEffect_Internal(0x7777u, 0, 0, 0, -1, false), nullptr);
    EXPECT_EQ(CFX::CreateEffect_Internal(0, 0, 0, 0, -1, false), nullptr);
}

// A set of four decals picks index 0 to 3 (each seen over many effects).
TEST_F(ZT_CollisionFX_SystemTest, ADecalSetOfFourGivesIndicesZeroToThree)
{
    std::set<int> xSeen;
    // The index is drawn at random. If the four are equally likely, the chance that a given one is
    // missing after 64 draws is about one in a hundred million.
    for (int i = 0; i < 64; ++i)
    {
        std::unique_ptr<ZT_CFX_Effect> xEffect(CFX::CreateEffect_Internal(kuCrate, kuMetal, 0x3A7u, 0, -1, false));
        ASSERT_NE(xEffect->GetDecalHandle(), nullptr);
        Tolva_DecalSet_Properties const& rxProps = xEffect->GetDecalHandle()->GetProperties();
        EXPECT_EQ(rxProps.m_uSetHash, kuFourDecals);
        // The third argument of CreateEffect_Internal reaches the decal unchanged as its material.
        EXPECT_EQ(rxProps.m_uMaterialHash, 0x3A7u);
        xSeen.insert(rxProps.m_iIndex);
    }
    EXPECT_EQ(xSeen, (std::set<int>{0, 1, 2, 3}));
}

// Two bodies: the faster one's effect plays with the slower one's surface,
// and the normal is flipped when it points from the impactor to the struck.
TEST_F(ZT_CollisionFX_SystemTest, TheFasterBodysEffectPlaysOnTheSlowersSurface)
{
    Object& rxCrate = Make(3001, kuCrate, kuWood);
    Object& rxBarrel = Make(3002, kuBarrel, kuMetal);
    Move(rxCrate, {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
    Move(rxBarrel, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // The crate moves at 6 against the barrel's 1, so the crate is the impactor and its effect is
    // mapped by the barrel's metal: Crate on Metal gives 0xB1. The normal, +x, points from the
    // crate at 0 to the barrel at 1, so it has to be flipped.
    std::unique_ptr<ZT_CFX_Effect> xCrateHits = Choose(Contact(rxCrate, rxBarrel, {1.0f, 0.0f, 0.0f}, 5.0f), 0);
    ASSERT_TRUE(xCrateHits);
    EXPECT_EQ(SoundOf(xCrateHits.get()), 0xB1u) << "the crate's effect on the barrel's metal";
    EXPECT_TRUE(xCrateHits->GetFlipNormal());
    // Reported the other way round, with the barrel faster.
    Move(rxCrate, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Move(rxBarrel, {1.0f, 0.0f, 0.0f}, {-6.0f, 0.0f, 0.0f});
    // The crate is still named first in the report, yet the barrel's effect is chosen, so speed
    // decides and not the order. The same +x normal now points from the struck crate to the
    // impactor and stays as it is.
    std::unique_ptr<ZT_CFX_Effect> xBarrelHits = Choose(Contact(rxCrate, rxBarrel, {1.0f, 0.0f, 0.0f}, 6.0f), 0);
    ASSERT_TRUE(xBarrelHits);
    EXPECT_EQ(SoundOf(xBarrelHits.get()), 0xD1u) << "the barrel's effect on the crate's wood";
    EXPECT_FALSE(xBarrelHits->GetFlipNormal());
}

// A living actor's body makes no physics effect, a dead one's does; an
// actor's impact below 2.5 makes none.
TEST_F(ZT_CollisionFX_SystemTest, ALivingActorMakesNoPhysicsEffect)
{
    Object& rxActor = Make(3101, kuCrate, 0, 0x8001);
    Object& rxFloor = Make(3102, kuBarrel, 0);
    Move(rxActor, {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
    Move(rxFloor, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // Health alone decides here: the same object with the same effect gives 0 at 50 and its own
    // hash at 0.
    rxActor.SetHealth(50.0f);
    EXPECT_EQ(CFX::GetCollisionEffectHashFromEntity(rxActor.GetGuid(), -1), 0u);
    // The whole contact is dropped, although the floor has an effect of its own that could have
    // played.
    EXPECT_FALSE(Choose(Contact(rxActor, rxFloor, {1.0f, 0.0f, 0.0f}, 6.0f), 0));
    rxActor.SetHealth(0.0f);
    EXPECT_EQ(CFX::GetCollisionEffectHashFromEntity(rxActor.GetGuid(), -1), kuCrate);
    EXPECT_TRUE(Choose(Contact(rxActor, rxFloor, {1.0f, 0.0f, 0.0f}, 6.0f), 0));
    // 2.4 is just below the 2.5 needed for kind 0. The same contact as kind 1 does get an effect.
    EXPECT_FALSE(Choose(Contact(rxActor, rxFloor, {1.0f, 0.0f, 0.0f}, 2.4f), 0));
    EXPECT_TRUE(Choose(Contact(rxActor, rxFloor, {1.0f, 0.0f, 0.0f}, 2.4f), 1)) << "the speed rule is the impacts'";
}

// While the bullet camera runs a hit plays its effect's bullet-camera
// variant, and nothing when it has none. Each hit is an entry of its own.
TEST_F(ZT_CollisionFX_SystemTest, TheBulletCameraSwapsOrDropsLineOfSightEffects)
{
    Tolva_Vector_3 const xAt(0.0f, 1.0f, 0.0f), xDown(0.0f, -1.0f, 0.0f), xUp(0.0f, 1.0f, 0.0f);
    CFX::RegisterEffectFromLOSTest(xAt, xDown, xUp, kuShot, 0, 50, -1);
    // The same call twice has to leave two entries: line-of-sight hits under an equal key are not
    // merged, unlike continuous effects.
    CFX::RegisterEffectFromLOSTest(xAt, xDown, xUp, kuShot, 0, 50, -1);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 2u);
    g_bBulletCamera = true;
    CFX::RegisterEffectFromLOSTest(xAt, xDown, xUp, kuShot, 0, 50, -1);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 2u) << "no variant: nothing";
    // This effect names the crate's as its variant, so an entry is added while the camera runs.
    CFX::RegisterEffectFromLOSTest(xAt, xDown, xUp, kuShotWithVariant, 0, 50, -1);
    ASSERT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 3u);
    // An effect hash without a blueprint is kept (and then finds nothing).
    CFX::RegisterEffectFromLOSTest(xAt, xDown, xUp, 0x4242u, 0, 50, -1);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 3u);
}

// A continuous effect is refreshed only while the height stays within 0.05
// of its last position; a duration that is not finite is refused.
TEST_F(ZT_CollisionFX_SystemTest, AContinuousEffectIsRefreshedOnlyAtTheSameHeight)
{
    Tolva_Vector_3 const xDir(1.0f, 0.0f, 0.0f), xUp(0.0f, 1.0f, 0.0f);
    // Only height and duration vary. Source 60, target 0 and the kind stay the same, so every call
    // means the same effect.
    auto Wade = [&](float fHeight, float fDuration) {
        CFX::RegisterPresetCFXContinuous({0.0f, fHeight, 0.0f}, xDir, xUp, kuCrate, 0, 0, 60, 0, CFX::kiContinuous, fDuration, -1);
    };
    Tolva_CollisionFX_Entry const xKey(60, 0, CFX::kiContinuous);
    Wade(1.0f, 0.5f);
    // The pointer is used through the whole loop below, which works because a refresh changes the
    // entry in place and does not replace it.
    Tolva_CollisionFX_Entry* const pxEntry = Tolva_CollisionFX_System::FindEntry(xKey);
    ASSERT_NE(pxEntry, nullptr);
    EXPECT_FLOAT_EQ(pxEntry->m_fDestroyTime, 10.5f);
    EXPECT_EQ(pxEntry->m_pxEffect->GetFlags() & Tolva_CFX_Effect::kuConfigurationMask, 0x41u);
    struct Case
    {
        float m_fHeight;
        float m_fDestroyTime;
    };
    float fNow = 10.0f;
    // At 10.1 the height 1.04 is close enough, so the end moves to 11.1. At 10.2 the height 1.2 is
    // too far off and 11.1 stays. At 10.3 the height 0.96 gives 11.3: it is 0.04 from the first
    // height of 1.0 but 0.08 from 1.04, so the refresh at 1.04 did not move the height compared
    // against.
    for (Case const& rxCase : {Case{1.04f, 11.1f}, Case{1.2f, 11.1f}, Case{0.96f, 11.3f}})
    {
        fNow += 0.1f;
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        Wade(rxCase.m_fHeight, 1.0f);
        // The clock is built up by adding 0.1 as a float, so the times are compared with a small
        // tolerance.
        EXPECT_NEAR(pxEntry->m_fDestroyTime, rxCase.m_fDestroyTime, 1e-4f) << rxCase.m_fHeight;
    }
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 1u);
    // Source 61 has no entry yet, so an accepted call would have added one. The unchanged count
    // therefore shows a refusal and not a refresh.
    CFX::RegisterPresetCFXContinuous({0.0f, 1.0f, 0.0f}, xDir, xUp, kuCrate, 0, 0, 61, 0, CFX::kiContinuous,
                                     std::numeric_limits<float>::infinity(), -1);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 1u);
}
// An animation event's contact (a footfall) reaches the game's effects by
// default: a local-only, one-per-report effect of its own each time.
TEST_F(ZT_CollisionFX_SystemTest, AnimationEventContactsStartTheirOwnEffects)
{
    ZT_AnimationEvent_Neighbours xDefaults;
    // Both calls use the same source and kind and still have to give two entries, so a second
    // footfall does not take over the first one's effect.
    for (int i = 0; i < 2; ++i)
        xDefaults.RegisterAnimationEventCollision({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, kuShot, 0, false, 70);
    ASSERT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 2u);
    Tolva_CollisionFX_Entry const* const pxEntry = Tolva_CollisionFX_System::FindEntry(Tolva_CollisionFX_Entry(70, 0, CFX::kiAnimationEvent));
    ASSERT_NE(pxEntry, nullptr);
    // 0xE0 is the configuration that kind 3 has in the table of
    // EachKindTakesItsSoundAndConfiguration.
    EXPECT_EQ(pxEntry->m_pxEffect->GetFlags() & Tolva_CFX_Effect::kuConfigurationMask, 0xE0u);
    EXPECT_TRUE(pxEntry->m_pxEffect->IsStarted());
}
// Object decals need a skin that keeps its first bone in its bounds; a
// helmet always takes one (unless it is an actor's and the effect keeps
// decals off actors), anything else only with a skin larger than 0.25.
TEST_F(ZT_CollisionFX_SystemTest, ObjectDecalsNeedASuitableSkin)
{
    Tolva_Hierarchy_Skin xWhole;
    ASSERT_TRUE(xWhole.Initialise(0, 2));
    Tolva_TestSkin xModelSpace(2);
    // This animation exists but has no skin, which is a different case from having no animation at
    // all.
    Tolva_Animation xBare;
    Tolva_Animation xOnWhole(&xWhole);
    Tolva_Animation xOnModelSpace(&xModelSpace);
    struct Case
    {
        Tolva_Animation const* m_pxAnimation;
        bool m_bActor, m_bHelmet, m_bNoActorDecals, m_bDecal;
        char const* m_szName;
    };
    // The skin is judged first, so the helmet flag does not help in the first three cases. With a
    // suitable skin a helmet gets its decal unless both the actor flag and the no-decals flag are
    // set. The last case is the same skin without the helmet flag, where its size counts and is
    // not enough.
    for (Case const& rxCase : {Case{nullptr, false, true, false, false, "no animation"},
                               Case{&xBare, false, true, false, false, "empty skin slot"},
                               Case{&xOnModelSpace, false, true, false, false, "first bone left out"},
                               Case{&xOnWhole, false, true, false, true, "helmet"},
                               Case{&xOnWhole, true, true, false, true, "an actor's helmet"},
                               Case{&xOnWhole, true, true, true, false, "no decals on actors"},
                               Case{&xOnWhole, false, false, false, false, "too small"}})
        EXPECT_EQ(ZT_CFX_Effect::CanTakeObjectDecal(rxCase.m_pxAnimation, rxCase.m_bActor, rxCase.m_bHelmet, rxCase.m_bNoActorDecals),
                  rxCase.m_bDecal)
            << rxCase.m_szName;
}
// A hit on a container (its damage record, 0x80AE) starts the record's
// effect as the attacker's on the container; a cut record starts nothing.
TEST_F(ZT_CollisionFX_SystemTest, AHitOnAContainerStartsItsEffect)
{
    // The record carries all that is needed to start the effect: who hit, where, the effect and
    // the surface. Only the container's GUID, 4200, comes from outside it.
    ZT_EntityDamage_ApplyToEntity xHit;
    xHit.m_uSourceGuid = 81;
    xHit.m_xPosition = Tolva_Vector_3(1.0f, -1.0f, 2.0f);
    xHit.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xHit.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xHit.m_uEffectHash = kuCrate;
    xHit.m_uSurfaceTypeHash = kuMetal;
    ZT_Message_EntityDamage_ApplyToEntity xRecord;
    xRecord.SetDamage(xHit);
    Tolva_Message xMessage;
    xMessage.usMsgID = xRecord.GetMessageID();
    // The message only points at the record's data, so the record has to live as long as the
    // message is in use. The cast is needed because the message's pointer is not const.
    xMessage.pData = const_cast<void*>(xRecord.GetData());
    // Three bytes cannot hold the record. The content stays valid, so the size alone has to stop
    // it.
    xMessage.uDataSize = 3;
    ZT_ClientContainer_Neighbours xDefaults;
    xDefaults.OnPresentationMessage(4200, xMessage);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 0u) << "a cut record";
    xMessage.uDataSize = xRecord.GetDataSize();
    xDefaults.OnPresentationMessage(4200, xMessage);
    // The attacker, 81, is the source and the container the target, so the key comes partly from
    // the record and partly from the call.
    Tolva_CollisionFX_Entry const* const pxEntry = Tolva_CollisionFX_System::FindEntry(Tolva_CollisionFX_Entry(81, 4200, CFX::kiLineOfSight));
    ASSERT_NE(pxEntry, nullptr);
    EXPECT_EQ(SoundOf(static_cast<ZT_CFX_Effect const*>(pxEntry->m_pxEffect)), 0xB1u) << "the crate's effect on metal";
}
// The other callers' defaults: hits and exit wounds on physical objects and
// containers, environment damage, traps, wading, a body's splash and a
// landing in water each start their effect under their own key.
TEST_F(ZT_CollisionFX_SystemTest, EachCallersDefaultRegistersItsEffect)
{
    constexpr unsigned int kuSteel = Tolva_GetHashID("Steel");   // a material on the metal surface
    constexpr unsigned int kuWading = 0x6E6514DCu, kuSplash = 0x524E035Fu;
    bool bExisted = false;
    // Some callers pass a material and others a surface type. Registering steel with the metal
    // surface lets both kinds reach the same mapping, so their sounds can be compared.
    Tolva_MaterialResponse_System::CreateNewMaterial(kuSteel, bExisted)->m_uSurfaceType = kuMetal;
    // The wading and splash calls below take no effect hash, so blueprints have to exist under the
    // hashes those callers use themselves.
    Effect(kuWading, 0xF1u);
    Effect(kuSplash, 0xF2u);
    Tolva_Vector_3 const xAt(1.0f, -1.0f, 2.0f), xAlong(0.0f, 0.0f, 1.0f), xBack(0.0f, 0.0f, -1.0f);

    ZT_ClientEntity_PhysicalObject xObject(ZT_ClientEntity_PhysicalObject::kusClassID, 4501u);
    ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 610u);
    ZT_ClientActor_FrameNeighbours::RayHit xWater;
    xWater.xPoint = xAt;
    xWater.xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xWater.uMaterial = kuSteel;
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    xExit.m_uSourceGuid = 81;
    xExit.m_uDamageTypeHash = 33;
    xExit.m_xPosition = xAt;
    xExit.m_xDirection = xAlong;
    xExit.m_xNormal = xBack;
    xExit.m_uEffectHash = kuCrate;
    xExit.m_uExitSurfaceHash = kuMetal;
    // One exit record serves two cases below, which read its surface differently. The container
    // takes kuMetal as a surface type and gets 0xB1. The physical object takes it as a material,
    // finds none of that name and keeps the crate's plain 0xA1.
    ZT_Message_EntityDamage_ApplyExit_ToEntity xExitRecord;
    xExitRecord.SetDamage(xExit);
    Tolva_Message xExitMessage;
    xExitMessage.usMsgID = xExitRecord.GetMessageID();
    xExitMessage.pData = const_cast<void*>(xExitRecord.GetData());
    xExitMessage.uDataSize = xExitRecord.GetDataSize();

    struct Case
    {
        char const* m_szWhat;
        // The functions capture the locals above by reference and run later, in the loop, so those
        // locals must still be in scope and hold their values then.
        std::function<void()> m_fnRegister;
        Tolva_CollisionFX_Entry m_xKey;
        unsigned int m_uSound;   // of the effect that plays
    } const axCases[] = {
        {"a physical object's hit: the damage type's on it, the surface type maps the effect",
         [&] {
             ZT_ClientPhysicalObject_Neighbours::DamageResult xHit;
             xHit.uDamageType = 33;
             xHit.xPosition = xAt;
             xHit.xDirection = xAlong;
             xHit.xNormal = xBack;
             xHit.uEffect = kuCrate;
             xHit.uSurfaceType = kuMetal;
             ZT_ClientPhysicalObject_Neighbours().RegisterEntityEffect(xObject, xHit);
         },
         Tolva_CollisionFX_Entry(33, 4501, CFX::kiLineOfSight), 0xB1u},
        {"a physical object's exit wound (0x80C0/C1): its own, the surface taken as a material",
         [&] { xObject.HandleMessage(&xExitMessage); }, Tolva_CollisionFX_Entry(4501, 0, CFX::kiLineOfSight), 0xA1u},
        {"a container's exit wound: the attacker's on the container",
         [&] { ZT_ClientContainer_Neighbours().OnPresentationMessage(4200, xExitMessage); },
         Tolva_CollisionFX_Entry(81, 4200, CFX::kiLineOfSight), 0xB1u},
        {"environment damage: the attacker's, the surface from the material",
         [&] {
             ZT_Client_Neighbours::CollisionEffect const xEffect{{1.0f, -1.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f},
                                                                 kuSteel, kuCrate, 90u, -1};
             ZT_Client_Neighbours().RegisterCollisionEffect(xEffect);
         },
         Tolva_CollisionFX_Entry(90, 0, CFX::kiLineOfSight), 0xB1u},
        {"a trap's ground effect: nobody's, on the surface type",
         [&] { ZT_ClientTrap_Neighbours().RegisterCollisionEffect(kuCrate, xAt, xBack, kuMetal); },
         Tolva_CollisionFX_Entry(0, 0, CFX::kiLineOfSight), 0xB1u},
        {"wading: the actor's continuous effect", [&] { ZT_ClientActor_FrameNeighbours().RegisterWaterEffect(xActor, xWater); },
         Tolva_CollisionFX_Entry(610, 0, CFX::kiContinuous), 0u},
        {"a body's splash: the actor's animation-event effect",
         [&] { ZT_ClientActor_FrameNeighbours().RegisterSplash(xActor, xWater); },
         Tolva_CollisionFX_Entry(610, 0, CFX::kiAnimationEvent), 0xF2u},
        {"a landing in water: the actor's animation-event effect",
         [&] { ZT_ClientActor_TraversalNeighbours().RegisterAnimationEventCollision(xActor, xAt, xBack, kuSteel, kuSplash); },
         Tolva_CollisionFX_Entry(610, 0, CFX::kiAnimationEvent), 0xF2u},
    };
    // The count is compared before and after each call because the cases build on one another. The
    // last two share both key and sound, so only the extra entry shows that the landing started an
    // effect of its own beside the splash.
    for (Case const& rxCase : axCases)
    {
        unsigned int const uBefore = Tolva_CollisionFX_System::GetNumEntries();
        rxCase.m_fnRegister();
        EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), uBefore + 1) << rxCase.m_szWhat;
        Tolva_CollisionFX_Entry const* const pxEntry = Tolva_CollisionFX_System::FindEntry(rxCase.m_xKey);
        ASSERT_NE(pxEntry, nullptr) << rxCase.m_szWhat;
        ASSERT_NE(pxEntry->m_pxEffect, nullptr) << rxCase.m_szWhat;
        EXPECT_TRUE(pxEntry->m_pxEffect->IsStarted()) << rxCase.m_szWhat;
        // A sound of 0 means that it is not compared, which is used for wading.
        if (rxCase.m_uSound)
            EXPECT_EQ(SoundOf(static_cast<ZT_CFX_Effect const*>(pxEntry->m_pxEffect)), rxCase.m_uSound) << rxCase.m_szWhat;
    }

    // Wading again at the same height refreshes its effect; water of a
    // material no response knows starts nothing.
    ZT_ClientActor_FrameNeighbours().RegisterWaterEffect(xActor, xWater);
    // The second actor has its own GUID, so an effect started for it would be a new entry and
    // could not pass for a refresh of the first actor's.
    xWater.uMaterial = 0x4242u;
    ZT_ClientEntity_Actor xDry(ZT_ServerEntity_Actor::kusClassID, 611u);
    ZT_ClientActor_FrameNeighbours().RegisterWaterEffect(xDry, xWater);
    // Eight is one entry for each case in the table, so neither the repeated wading nor the
    // unknown material has added one.
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 8u);
    EXPECT_EQ(Tolva_CollisionFX_System::FindEntry(Tolva_CollisionFX_Entry(611, 0, CFX::kiContinuous)), nullptr);
    // The fixture's TearDown does not reset the material responses, so the steel made here has to
    // be removed by the test itself.
    Tolva_MaterialResponse_System::Reset(true);
}

// A cut exit record starts nothing and says so, on a container and on a
// physical object alike.
TEST_F(ZT_CollisionFX_SystemTest, ACutExitRecordStartsNothing)
{
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    // The effect has a blueprint and would be able to play, so only the short size below can keep
    // it from starting.
    xExit.m_uEffectHash = kuCrate;
    ZT_Message_EntityDamage_ApplyExit_ToEntity xRecord;
    xRecord.SetDamage(xExit);
    Tolva_Message xMessage;
    xMessage.usMsgID = xRecord.GetMessageID();
    xMessage.pData = const_cast<void*>(xRecord.GetData());
    xMessage.uDataSize = 3;
    ZT_ClientEntity_PhysicalObject xObject(ZT_ClientEntity_PhysicalObject::kusClassID, 4501u);
    // The object answers true even for the cut record, so the return value does not tell whether
    // an effect was started. The entry count at the end does that, for this call and the
    // container's together.
    EXPECT_TRUE(xObject.HandleMessage(&xMessage));
    ZT_ClientContainer_Neighbours().OnPresentationMessage(4200, xMessage);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 0u);
}
} // namespace zt_collisionfx_system_test
