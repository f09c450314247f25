// The kill cameras' x-ray view on real client objects: a victim soldier with
// a model and an attacker holding a weapon model. The victim's project data
// takes the x-ray effect and becomes its animation's custom renderer; the
// feeds land in the effect; the weapon joins the list once and leaves it;
// the end restores the material overrides and removes effect and renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_HitPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

namespace ZT_KillCamera_XRayView_Test
{
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using Update = Tolva_Message_PhysicalObject_ClientUpdate;
using Melee = ZT_Melee_Kill_Camera_Neighbours;
using Bullet = ZT_Bullet_Camera_Neighbours;

constexpr unsigned int kuAttacker = 7;
constexpr unsigned int kuVictim = 500;
constexpr unsigned int kuCrate = 600;
constexpr unsigned int kuWeaponId = 0x41;

// A physical object of no kind that supports the x-ray.
class Crate final : public ZT_ClientEntity_PhysicalObject
{
public:
    explicit Crate(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid),
          ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
    {
    }
};

class ZT_KillCameraXRayView : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        ZT_MeshRenderEffect_XRay::Test_Reset();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        Update::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
        Update::RegisterFields(168, Crate::kusClassID);
        m_pxAttacker = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuAttacker);
        m_pxVictim = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        m_pxCrate = std::make_unique<Crate>(kuCrate);
        GiveModel(*m_pxAttacker);
        GiveModel(*m_pxVictim);
        GiveModel(*m_pxCrate);
        ASSERT_NE(nullptr, m_pxVictim->GetAnimation());
        // The attacker's weapon: a model on its marker.
        auto* const pxManager = static_cast<ZT_PhysicalObject_AttachmentManager*>(m_pxAttacker->CreateAttachmentManager());
        ASSERT_NE(nullptr, pxManager);
        m_xWeapon.SetHashIDs(kuWeaponId, 0);
        Tolva_Value xSkin;
        xSkin.SetValue(Store::Skin());
        m_xWeapon.AddParameter(ZT_PhysicalObject_AttachmentManager::kuParamSkin, xSkin);
        ASSERT_EQ(kuWeaponId, pxManager->AddAttachment(&m_xWeapon, kuWeaponId, Store::Marker(), 0));
        Tolva_AnimationAttachment const* const pxAttachment = pxManager->GetAnimationAttachment(kuWeaponId);
        m_pxWeaponModel = pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
        ASSERT_NE(nullptr, m_pxWeaponModel);
    }
    void TearDown() override
    {
        m_pxCrate.reset();
        m_pxVictim.reset();
        m_pxAttacker.reset();
        Tolva_NetMsg::UnregisterAll();
        m_pxStore.reset();
        ZT_MeshRenderEffect_XRay::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static void GiveModel(ZT_ClientEntity_PhysicalObject& rxObject)
    {
        Update xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Still();
        rxObject.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    }
    // The server's damage switch, as its client update brings it.
    void SetVictimDamageable(bool bOn)
    {
        ZT_Message_ActorPhysicalObject_ClientUpdate xUpdate;
        xUpdate.uFlags = bOn ? ZT_Message_ActorPhysicalObject_ClientUpdate::kuFlagDamageEnabled : 0u;
        xUpdate.fHealth = m_pxVictim->GetHealth();
        m_pxVictim->ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, false);
    }
    ZT_MeshRenderEffect_XRay* VictimEffect() const
    {
        ZT_MeshRenderEffect* const pxEffect = m_pxVictim->GetProjectData().GetMeshRenderEffect();
        return pxEffect && pxEffect->GetType() == ZT_MESHRENDEREFFECT_TYPE_XRAY ? static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect)
                                                                               : nullptr;
    }
    bool VictimDrawnThroughEffect() const
    {
        Tolva_Animation* const pxAnimation = m_pxVictim->GetAnimation();
        return pxAnimation->GetCustomRenderer() == &m_pxVictim->GetProjectData() &&
               pxAnimation->GetCustomRenderer()->ShouldReplaceTolvaRender(pxAnimation);
    }
    static Melee::XRayFeed MeleeFeed()
    {
        Melee::XRayFeed xFeed;
        xFeed.xCentre = Tolva_Vector_3(0.0f, 1.0f, 2.0f);
        xFeed.xCamera = Tolva_Vector_3(0.0f, 1.0f, -2.0f);
        xFeed.xValues.fWeight = 0.3f;
        xFeed.xValues.fRadiusInner = 0.05f;
        xFeed.xValues.fRadiusMuscle = 0.2f;
        xFeed.xValues.fInnerCapsuleFactor = 2.0f;
        xFeed.xValues.fSHCameraMultiplier = 0.6f;
        xFeed.xValues.fSHMultiplier = 1.5f;
        xFeed.xValues.fSHOffset = -0.25f;
        xFeed.xValues.fSphereFadeWidth = 0.8f;
        xFeed.xValues.fInnerSphereFadePower = 4.0f;
        xFeed.bEnabled = true;
        return xFeed;
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxAttacker, m_pxVictim;
    std::unique_ptr<Crate> m_pxCrate;
    Tolva_Blueprint m_xWeapon;
    Tolva_Animation* m_pxWeaponModel = nullptr;
};

// The melee camera's view: begun on the victim with its first feed; later
// feeds move it and switch it off and on; the end puts the victim back.
TEST_F(ZT_KillCameraXRayView, TheMeleeViewDrawsTheVictimThroughItsXRayUntilTheEnd)
{
    Melee xDefaults;
    m_pxVictim->GetAnimation()->SetRespectMaterialOverrides(true, true);
    Melee::XRayFeed xFeed = MeleeFeed();
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim, xFeed));
    ZT_MeshRenderEffect_XRay* const pxEffect = VictimEffect();
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_TRUE(pxEffect->IsInUse());
    EXPECT_TRUE(VictimDrawnThroughEffect());
    EXPECT_EQ(m_pxVictim->GetAnimation(), m_pxVictim->GetProjectData().GetAnimation());
    // The centre as a capsule of no length, facing from the camera (+z).
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetCapsuleStart().z);
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetCapsuleEnd().z);
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetInnerPosition().z);
    EXPECT_NEAR(1.0f, pxEffect->GetBulletOrientation().GetColumn(2).z, 1e-5f);
    EXPECT_FLOAT_EQ(-2.0f, pxEffect->GetCameraPosition().z);
    EXPECT_FLOAT_EQ(0.3f, pxEffect->GetSphereScale());
    EXPECT_FLOAT_EQ(0.2f, ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale());
    EXPECT_FLOAT_EQ(0.05f, pxEffect->GetInnerSphereScale());
    EXPECT_TRUE(pxEffect->IsInnerEnabled());
    EXPECT_FLOAT_EQ(0.1f, pxEffect->GetInnerSphereScaleFactor());
    ZT_MeshRenderEffect_XRay::Tuning const& rxTuning = ZT_MeshRenderEffect_XRay::GetTuning();
    EXPECT_FLOAT_EQ(0.6f, rxTuning.fSHCameraMultiplier);
    EXPECT_FLOAT_EQ(1.5f, rxTuning.fSHMultiplier);
    EXPECT_FLOAT_EQ(-0.25f, rxTuning.fSHOffset);
    EXPECT_FLOAT_EQ(0.8f, rxTuning.fSphereFadeWidth);
    EXPECT_FLOAT_EQ(4.0f, rxTuning.fInnerSphereFadePower);

    // Off: the victim is drawn as usual; on again: through the x-ray.
    xFeed.bEnabled = false;
    xFeed.xCentre = Tolva_Vector_3(1.0f, 1.0f, 2.0f);
    xFeed.xValues.fRadiusInner = 0.0f;
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_EQ(pxEffect, VictimEffect());
    EXPECT_FALSE(pxEffect->IsInUse());
    EXPECT_FALSE(VictimDrawnThroughEffect());
    EXPECT_FLOAT_EQ(1.0f, pxEffect->GetCapsuleStart().x);
    EXPECT_FALSE(pxEffect->IsInnerEnabled());
    xFeed.bEnabled = true;
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_TRUE(VictimDrawnThroughEffect());
    // A feed for a guid without a view changes nothing.
    xDefaults.FeedXRay(kuAttacker, xFeed);
    EXPECT_EQ(nullptr, m_pxAttacker->GetProjectData().GetMeshRenderEffect());

    xDefaults.EndXRay(kuVictim);
    EXPECT_EQ(nullptr, VictimEffect());
    EXPECT_EQ(nullptr, m_pxVictim->GetAnimation()->GetCustomRenderer());
    EXPECT_FALSE(m_pxVictim->GetAnimation()->GetRespectMaterialOverrides());
    xDefaults.EndXRay(kuVictim);
    xDefaults.EndXRay(kuVictim + 77u);
}

// Refused: no such object, an object without a model, one that does not
// support the x-ray; nothing is left on them.
TEST_F(ZT_KillCameraXRayView, TheViewIsRefusedWithoutAnXRayableModel)
{
    Melee xMelee;
    Bullet xBullet;
    EXPECT_FALSE(xMelee.BeginXRay(kuVictim + 77u, MeleeFeed()));
    EXPECT_FALSE(xBullet.BeginXRay(kuVictim + 77u));
    EXPECT_FALSE(xBullet.BeginXRay(kuCrate));
    EXPECT_EQ(nullptr, m_pxCrate->GetProjectData().GetMeshRenderEffect());
    EXPECT_EQ(nullptr, m_pxCrate->GetAnimation()->GetCustomRenderer());
    ZT_ClientEntity_Actor xBare(ZT_ServerEntity_Actor::kusClassID, kuVictim + 1);
    ASSERT_EQ(nullptr, xBare.GetAnimation());
    EXPECT_FALSE(xMelee.BeginXRay(kuVictim + 1, MeleeFeed()));
    EXPECT_EQ(nullptr, xBare.GetProjectData().GetMeshRenderEffect());
    EXPECT_FALSE(xMelee.AddXRayAttachment(kuVictim, kuAttacker, kuWeaponId));
}

// The weapon joins the list once; an unknown attachment or attacker adds
// nothing; its removal empties its entry; a weapon whose attachment is
// destroyed leaves the list at the next feed.
TEST_F(ZT_KillCameraXRayView, TheWeaponIsInTheListWhileItsAttachmentLasts)
{
    Melee xDefaults;
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim, MeleeFeed()));
    ZT_MeshRenderEffect_XRay* const pxEffect = VictimEffect();
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_TRUE(xDefaults.AddXRayAttachment(kuVictim, kuAttacker, kuWeaponId));
    EXPECT_TRUE(xDefaults.AddXRayAttachment(kuVictim, kuAttacker, kuWeaponId));
    ASSERT_EQ(1u, pxEffect->GetAttachedAnimations().GetCount());
    EXPECT_EQ(m_pxWeaponModel, pxEffect->GetAttachedAnimations()[0]);
    EXPECT_FALSE(xDefaults.AddXRayAttachment(kuVictim, kuAttacker, kuWeaponId + 1));
    EXPECT_FALSE(xDefaults.AddXRayAttachment(kuVictim, kuAttacker + 77u, kuWeaponId));
    EXPECT_EQ(1u, xDefaults.GetHeldXRayWeaponCount());

    xDefaults.RemoveXRayAttachment(kuVictim, kuAttacker, kuWeaponId);
    EXPECT_FALSE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    EXPECT_EQ(0u, xDefaults.GetHeldXRayWeaponCount());

    ASSERT_TRUE(xDefaults.AddXRayAttachment(kuVictim, kuAttacker, kuWeaponId));
    EXPECT_TRUE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    m_pxAttacker->GetAttachmentManager()->DestroyAttachment(kuWeaponId);
    xDefaults.FeedXRay(kuVictim, MeleeFeed());
    EXPECT_FALSE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    EXPECT_EQ(0u, xDefaults.GetHeldXRayWeaponCount());
    xDefaults.EndXRay(kuVictim);
}

// The bullet camera's view: the outer centre starts the capsule, the inner
// one ends it, the radius is the sphere scale; the inner view sets the inner
// frame and draws the inner capsule only while it is on.
TEST_F(ZT_KillCameraXRayView, TheBulletCameraFeedPlacesTheCapsuleAndTheInnerView)
{
    Bullet xDefaults;
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim));
    ZT_MeshRenderEffect_XRay* const pxEffect = VictimEffect();
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_TRUE(VictimDrawnThroughEffect());
    EXPECT_EQ(ZT_ServerEntity_Actor::kusClassID, ZT_MeshRenderEffect_XRay::GetVictimClassification());
    Bullet::XRayFeed xFeed;
    xFeed.xOuter = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xFeed.xInner = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xFeed.fRadius = 0.2f;
    xFeed.bInnerView = true;
    xFeed.xInnerPosition = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    xFeed.fInnerRadius = 0.1f;
    // The bullet model given is drawn with the victim, added once.
    xFeed.pxBulletModel = m_pxWeaponModel;
    xDefaults.FeedXRay(kuVictim, xFeed);
    unsigned int const uDrawn = pxEffect->GetAttachedAnimations().GetCount();
    EXPECT_TRUE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_EQ(uDrawn, pxEffect->GetAttachedAnimations().GetCount());
    xFeed.pxBulletModel = nullptr;
    EXPECT_FLOAT_EQ(1.0f, pxEffect->GetCapsuleStart().x);
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetCapsuleEnd().x);
    EXPECT_FLOAT_EQ(0.2f, pxEffect->GetSphereScale());
    EXPECT_FLOAT_EQ(3.0f, pxEffect->GetInnerPosition().x);
    EXPECT_FLOAT_EQ(0.1f, pxEffect->GetInnerSphereScale());
    EXPECT_TRUE(pxEffect->IsInnerEnabled());
    xFeed.bInnerView = false;
    xFeed.xOuter = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_FLOAT_EQ(5.0f, pxEffect->GetInnerPosition().x);
    EXPECT_FALSE(pxEffect->IsInnerEnabled());
    xDefaults.EndXRay(kuVictim);
    EXPECT_EQ(nullptr, VictimEffect());
    EXPECT_EQ(nullptr, m_pxVictim->GetAnimation()->GetCustomRenderer());
}

// The second bullet camera's view: begun with the section's values (the SH
// values combined with the level's), centred on the bullet's start, the
// bullet model drawn with it; while the stretch plays the view closes on
// the victim; afterwards the feed places it; the end removes it. Nothing
// for an object without the x-ray or an unknown guid, and values no part
// gave leave the shared tuning alone.
TEST_F(ZT_KillCameraXRayView, TheSecondBulletCameraBeginsFeedsAndEndsTheView)
{
    using Cam2 = ZT_BulletCam2_Neighbours;
    Cam2 xDefaults;
    Cam2::XRayValues xValues;
    EXPECT_FALSE(xDefaults.BeginXRay(kuVictim + 77u, xValues, Tolva_Vector_3(), nullptr));
    EXPECT_FALSE(xDefaults.BeginXRay(kuCrate, xValues, Tolva_Vector_3(), nullptr));
    ZT_MeshRenderEffect_XRay::Tuning const xBefore = ZT_MeshRenderEffect_XRay::GetTuning();
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim, xValues, Tolva_Vector_3(0.0f, 1.0f, 2.0f), m_pxWeaponModel));
    EXPECT_EQ(xBefore.fSphereFadeWidth, ZT_MeshRenderEffect_XRay::GetTuning().fSphereFadeWidth);
    xDefaults.EndXRay(kuVictim);
    xValues.bRead = true;
    xValues.fRadius = 0.4f;
    xValues.fInnerRadius = 0.1f;
    xValues.fMuscleRadius = 0.3f;
    xValues.fSHMultiplier = 2.0f;
    xValues.fSHOffset = -0.5f;
    xValues.fSphereFadeWidth = 0.8f;
    xValues.fInnerSphereFadePower = 4.0f;
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim, xValues, Tolva_Vector_3(0.0f, 1.0f, 2.0f), m_pxWeaponModel));
    ZT_MeshRenderEffect_XRay* const pxEffect = VictimEffect();
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_TRUE(pxEffect->IsInUse());
    EXPECT_TRUE(VictimDrawnThroughEffect());
    EXPECT_EQ(ZT_ServerEntity_Actor::kusClassID, ZT_MeshRenderEffect_XRay::GetVictimClassification());
    EXPECT_TRUE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetCapsuleStart().z);
    EXPECT_FLOAT_EQ(0.4f, pxEffect->GetSphereScale());
    EXPECT_FLOAT_EQ(0.1f, pxEffect->GetInnerSphereScale());
    EXPECT_FLOAT_EQ(0.3f, ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale());
    ZT_MeshRenderEffect_XRay::Tuning const& rxTuning = ZT_MeshRenderEffect_XRay::GetTuning();
    EXPECT_FLOAT_EQ(2.0f * ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierActor(), rxTuning.fSHMultiplier);
    EXPECT_FLOAT_EQ(-0.5f + ZT_MeshRenderEffect_XRay::GetLevelSHOffsetActor(), rxTuning.fSHOffset);
    EXPECT_FLOAT_EQ(0.8f, rxTuning.fSphereFadeWidth);
    EXPECT_FLOAT_EQ(4.0f, rxTuning.fInnerSphereFadePower);

    Cam2::XRayFeed xStretch;
    xStretch.bStretchPlaying = true;
    xStretch.xVictimPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    xDefaults.FeedXRay(kuVictim, xStretch);
    EXPECT_FALSE(pxEffect->IsInnerEnabled());
    EXPECT_EQ(0.0f, pxEffect->GetInnerSphereScale());
    EXPECT_FLOAT_EQ(5.0f, pxEffect->GetCapsuleStart().x);
    EXPECT_FLOAT_EQ(5.0f, pxEffect->GetCapsuleEnd().x);
    EXPECT_FLOAT_EQ(5.0f, pxEffect->GetInnerPosition().x);
    EXPECT_EQ(0.0f, pxEffect->GetSphereScaleFactor()) << "faded out";

    Cam2::XRayFeed xFeed;
    xFeed.xCentre = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xFeed.xSecond = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xFeed.fRadius = 0.25f;
    xFeed.fFade = 0.5f;
    xFeed.bInnerView = true;
    xFeed.xInnerPosition = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    xFeed.fInnerRadius = 0.05f;
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_FLOAT_EQ(1.0f, pxEffect->GetCapsuleStart().x);
    EXPECT_FLOAT_EQ(2.0f, pxEffect->GetCapsuleEnd().x);
    EXPECT_FLOAT_EQ(0.25f, pxEffect->GetSphereScale());
    EXPECT_FLOAT_EQ(3.0f, pxEffect->GetInnerPosition().x);
    EXPECT_TRUE(pxEffect->IsInnerEnabled());
    EXPECT_FLOAT_EQ(0.25f * 0.5f * rxTuning.fDefaultSphereScaleFactor, pxEffect->GetSphereScaleFactor());
    // An effect no longer in use is left as it is.
    pxEffect->SetInUse(false);
    xFeed.fRadius = 0.9f;
    xDefaults.FeedXRay(kuVictim, xFeed);
    EXPECT_FLOAT_EQ(0.25f, pxEffect->GetSphereScale());
    xDefaults.EndXRay(kuVictim);
    EXPECT_EQ(nullptr, VictimEffect());
    EXPECT_EQ(nullptr, m_pxVictim->GetAnimation()->GetCustomRenderer());
}

// A shrapnel fragment's model is drawn with its victim actor's x-ray view
// (once) and let go of again; nothing without a view or for a guid no actor
// has.
TEST_F(ZT_KillCameraXRayView, AFragmentIsDrawnWithTheVictimsViewUntilLetGo)
{
    ZT_BulletCam2_Neighbours xDefaults;
    xDefaults.AddFragmentToXRay(kuVictim, m_pxWeaponModel);
    EXPECT_EQ(nullptr, VictimEffect()) << "no view is begun for it";
    ASSERT_TRUE(xDefaults.BeginXRay(kuVictim, ZT_BulletCam2_Neighbours::XRayValues(), Tolva_Vector_3(), nullptr));
    ZT_MeshRenderEffect_XRay* const pxEffect = VictimEffect();
    ASSERT_NE(nullptr, pxEffect);
    xDefaults.AddFragmentToXRay(kuVictim, m_pxWeaponModel);
    unsigned int const uDrawn = pxEffect->GetAttachedAnimations().GetCount();
    xDefaults.AddFragmentToXRay(kuVictim, m_pxWeaponModel);
    EXPECT_EQ(uDrawn, pxEffect->GetAttachedAnimations().GetCount());
    EXPECT_TRUE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    xDefaults.RemoveFragmentFromXRay(kuVictim + 77u, m_pxWeaponModel);
    xDefaults.AddFragmentToXRay(kuVictim + 77u, m_pxWeaponModel);
    EXPECT_TRUE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    xDefaults.RemoveFragmentFromXRay(kuVictim, m_pxWeaponModel);
    EXPECT_FALSE(pxEffect->HasAttachedAnimation(m_pxWeaponModel));
    xDefaults.EndXRay(kuVictim);
}

// The second bullet camera's organ containers ride the victim's marker
// under their identifier until detached; a second under the same
// identifier, a missing marker or an unknown guid makes none; what is still
// held goes with the neighbours.
TEST_F(ZT_KillCameraXRayView, TheSecondBulletCamerasOrganContainersRideTheVictimUntilDetached)
{
    using Cam2 = ZT_BulletCam2_Neighbours;
    unsigned int const uId = ZT_BulletCam2_Guaranteed_Hit::kuContainerIdentifierBase;
    unsigned int const uHeart = Tolva_GetHashID("Heart.Organ");
    Cam2 xDefaults;
    ASSERT_TRUE(xDefaults.AttachBodyPartContainer(kuVictim, uHeart, Store::Marker(), 0x0688A6ABu, uId));
    EXPECT_FALSE(xDefaults.AttachBodyPartContainer(kuVictim, uHeart, Store::Marker(), 0x0688A6ABu, uId));
    EXPECT_FALSE(xDefaults.AttachBodyPartContainer(kuVictim, uHeart, Tolva_GetHashID("Missing"), 0x0688A6ABu, uId + 1));
    EXPECT_FALSE(xDefaults.AttachBodyPartContainer(kuVictim + 77u, uHeart, Store::Marker(), 0x0688A6ABu, uId + 1));
    EXPECT_EQ(1u, xDefaults.GetHeldBodyPartContainerCount());
    xDefaults.SetBodyPartContainerState(kuVictim, uId, Tolva_GetHashID("Entry"));
    xDefaults.SetBodyPartContainerState(kuVictim, uId + 1, Tolva_GetHashID("Entry"));
    xDefaults.DetachBodyPartContainer(kuVictim, uId);
    xDefaults.DetachBodyPartContainer(kuVictim, uId);
    EXPECT_EQ(0u, xDefaults.GetHeldBodyPartContainerCount());
    {
        Cam2 xShortLived;
        ASSERT_TRUE(xShortLived.AttachBodyPartContainer(kuVictim, uHeart, Store::Marker(), 0x0688A6ABu, uId));
    }
}

// A charge's remains held on the victim mark the victim's whole body from
// the bone nearest them (the skin's only bone here); a container not held
// marks nothing.
TEST_F(ZT_KillCameraXRayView, TheChargesRemainsMarkTheVictimsBodyFromTheNearestBone)
{
    unsigned int const uId = ZT_BulletCam2_Guaranteed_Hit::kuBodyPartContainerIdentifier;
    ZT_BulletCam2_Neighbours xDefaults;
    Tolva_Animation const& rxAnimation = *m_pxVictim->GetAnimation();
    ASSERT_TRUE(xDefaults.AttachBodyPartContainer(kuVictim, Tolva_GetHashID("Charge.Organ"), Store::Marker(), 0x0688A6ABu, uId));
    xDefaults.ApplyDamageMapsNearContainer(kuVictim, uId + 1);
    xDefaults.ApplyDamageMapsNearContainer(kuVictim + 77u, uId);
    EXPECT_FALSE(rxAnimation.IsDamageMapSet());
    xDefaults.ApplyDamageMapsNearContainer(kuVictim, uId);
    EXPECT_TRUE(rxAnimation.IsDamageMapSet());
    EXPECT_GE(rxAnimation.GetBoneDamageMapValue(0), 0.6f);
    EXPECT_LE(rxAnimation.GetBoneDamageMapValue(0), 1.0f);
    xDefaults.DetachBodyPartContainer(kuVictim, uId);
}

// A wound rides a bone of the victim's model (the wound model, a
// container, or both); none for a bone past 134, an object without a model
// or nothing to show.
TEST_F(ZT_KillCameraXRayView, TheSecondBulletCamerasWoundsRideTheVictimsBone)
{
    ZT_BulletCam2_Neighbours xDefaults;
    Tolva_Matrix_3x3 const xFacing;
    Tolva_Vector_3 const xAt = m_pxVictim->GetCurrentPosition() + Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    EXPECT_TRUE(xDefaults.AttachWound(kuVictim, Store::Skin(), Tolva_GetHashID("Wound.Entry"), 0, xAt, xFacing));
    EXPECT_TRUE(xDefaults.AttachWound(kuVictim, 0, Tolva_GetHashID("Wound.Exit"), 0, xAt, xFacing));
    EXPECT_FALSE(xDefaults.AttachWound(kuVictim, Store::Skin(), 0, 135, xAt, xFacing));
    EXPECT_FALSE(xDefaults.AttachWound(kuVictim, 0, 0, 0, xAt, xFacing));
    EXPECT_FALSE(xDefaults.AttachWound(kuVictim + 77u, Store::Skin(), 0, 0, xAt, xFacing));
    // The first-generation camera's wound rides the same way; a record
    // without a bone attaches nothing.
    auto const Count = [this] {
        unsigned int uCount = 0;
        for (Tolva_AnimationAttachment const* px = m_pxVictim->GetAnimation()->GetAttachments(); px; px = px->GetNext())
            ++uCount;
        return uCount;
    };
    unsigned int const uBefore = Count();
    Bullet xFirst;
    xFirst.PlayWoundEffect(kuVictim, Tolva_GetHashID("Wound.Entry"), 0, xAt, false);
    EXPECT_EQ(uBefore + 1u, Count());
    xFirst.PlayWoundEffect(kuVictim, Tolva_GetHashID("Wound.Entry"), -1, xAt, false);
    EXPECT_EQ(uBefore + 1u, Count());
}

// The shrapnel kill's bystander search: the client actors standing in the
// box, no more than asked for; none in a box elsewhere.
TEST_F(ZT_KillCameraXRayView, TheSecondBulletCameraFindsTheActorsInABox)
{
    ZT_BulletCam2_Neighbours xDefaults;
    unsigned int auFound[4] = {};
    Tolva_Vector_3 const xAt = m_pxVictim->GetCurrentPosition();
    Tolva_Vector_3 const xHalf(0.5f, 0.5f, 0.5f);
    unsigned int const uCount = xDefaults.FindActorsInBox(xAt - xHalf, xAt + xHalf, auFound, 4);
    ASSERT_EQ((m_pxAttacker->GetCurrentPosition() - xAt).Magnitude() < 0.5f ? 2u : 1u, uCount);
    EXPECT_TRUE(std::find(auFound, auFound + uCount, kuVictim) != auFound + uCount);
    EXPECT_EQ(1u, xDefaults.FindActorsInBox(xAt - xHalf, xAt + xHalf, auFound, 1));
    Tolva_Vector_3 const xAway(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(0u, xDefaults.FindActorsInBox(xAt + xAway - xHalf, xAt + xAway + xHalf, auFound, 4));
}

// The vehicle/passenger word's six-bit halves: a live actor with neither
// half all ones sits in a seat, which the circle follows and an explosion
// spares; a dead one or an object is neither.
TEST_F(ZT_KillCameraXRayView, ASeatedActorIsCircledWholeAndSparedByTheBlast)
{
    unsigned int const uNone = ZT_ClientEntity_Actor::kuNoVehicle;
    struct Case
    {
        char const* pszName;
        float fHealth;
        unsigned int uVehicle;
        unsigned int uPassenger;
        bool bSeated;
        bool bKillable;
    };
    ZT_BulletCam2_Neighbours xDefaults;
    SetVictimDamageable(true);
    for (Case const& rxCase : {Case{"on foot", 1.0f, uNone, uNone, false, true}, Case{"no vehicle", 1.0f, uNone, 2u, false, true},
                               Case{"no seat", 1.0f, 3u, uNone, false, true}, Case{"seated", 1.0f, 3u, 2u, true, false},
                               Case{"seated, dead", 0.0f, 3u, 2u, false, false}})
    {
        m_pxVictim->InitialiseHealth(rxCase.fHealth);
        m_pxVictim->SetVehicle(rxCase.uVehicle, rxCase.uPassenger);
        EXPECT_EQ(rxCase.bSeated, xDefaults.IsSeatedInVehicle(kuVictim)) << rxCase.pszName;
        EXPECT_EQ(rxCase.bKillable, xDefaults.IsKillableByExplosion(kuVictim)) << rxCase.pszName;
    }
    EXPECT_FALSE(xDefaults.IsSeatedInVehicle(kuCrate));
    EXPECT_FALSE(xDefaults.IsKillableByExplosion(kuCrate));
}

// Beside health and seat, a blast's victim must be active, take damage and
// live in a world that is not being torn down.
TEST_F(ZT_KillCameraXRayView, OnlyAnActiveDamageableActorIsTheBlastsVictim)
{
    ZT_BulletCam2_Neighbours xDefaults;
    m_pxVictim->InitialiseHealth(1.0f);
    m_pxVictim->SetVehicle(ZT_ClientEntity_Actor::kuNoVehicle, ZT_ClientEntity_Actor::kuNoVehicle);
    struct Case
    {
        char const* pszName;
        bool bActive;
        bool bDamageable;
        bool bTearingDown;
        bool bKillable;
    };
    for (Case const& rxCase : {Case{"active, damageable", true, true, false, true}, Case{"inactive", false, true, false, false},
                               Case{"takes no damage", true, false, false, false}, Case{"world torn down", true, true, true, false}})
    {
        m_pxVictim->SetEntityActive(rxCase.bActive);
        SetVictimDamageable(rxCase.bDamageable);
        if (rxCase.bTearingDown)
            Tolva_Entity_System::BeginEntityDestruction();
        EXPECT_EQ(rxCase.bKillable, xDefaults.IsKillableByExplosion(kuVictim)) << rxCase.pszName;
        Tolva_Entity_System::EndEntityDestruction();
    }
}

// The first bullet camera's explosion container rides the victim's marker
// in its "on" state under its identifier, owned by the animation; none for
// a marker the model lacks, no container, a guid no object has, or while
// one already rides the victim.
TEST_F(ZT_KillCameraXRayView, TheFirstBulletCamerasExplosionContainerRidesTheVictimsMarker)
{
    int const iId = static_cast<int>(ZT_BulletCam_HitPhase_ExplosiveXRay::kuContainerAttachment);
    unsigned int const uBlast = Tolva_GetHashID("Blast.Container");
    Bullet xDefaults;
    struct Refused
    {
        char const* pszWhy;
        unsigned int uGuid;
        unsigned int uContainer;
        unsigned int uMarker;
    };
    for (Refused const& rxCase : {Refused{"missing marker", kuVictim, uBlast, Tolva_GetHashID("Missing")},
                                  Refused{"no container", kuVictim, 0u, Store::Marker()},
                                  Refused{"no such object", kuVictim + 77u, uBlast, Store::Marker()}})
    {
        xDefaults.AttachExplosionContainer(rxCase.uGuid, rxCase.uContainer, rxCase.uMarker);
        EXPECT_EQ(nullptr, m_pxVictim->GetAnimation()->FindAttachmentByID(iId)) << rxCase.pszWhy;
    }
    xDefaults.AttachExplosionContainer(kuVictim, uBlast, Store::Marker());
    auto const* const pxAttachment = m_pxVictim->GetAnimation()->FindAttachmentByID(iId);
    ASSERT_NE(nullptr, pxAttachment);
    ASSERT_EQ(Tolva_AnimationAttachment_ClientContainerInstance::kuClassHash, pxAttachment->GetClassHash());
    auto const& rxData = static_cast<Tolva_AnimationAttachment_ClientContainerInstance const*>(pxAttachment)->GetContainerData();
    EXPECT_EQ(uBlast, rxData.GetContainerHash());
    EXPECT_EQ(Tolva_GetHashID("on"), rxData.GetInputState().GetHash(0));
    EXPECT_EQ(kuVictim, rxData.GetOwnerGuid());
    EXPECT_EQ(m_pxVictim->GetAnimation(), pxAttachment->GetParent());
    xDefaults.AttachExplosionContainer(kuVictim, Tolva_GetHashID("Other.Container"), Store::Marker());
    unsigned int uRiding = 0;
    for (Tolva_AnimationAttachment const* pxAt = m_pxVictim->GetAnimation()->GetAttachments(); pxAt; pxAt = pxAt->GetNext())
        uRiding += pxAt->GetID() == iId ? 1u : 0u;
    EXPECT_EQ(1u, uRiding);
    EXPECT_EQ(uBlast, rxData.GetContainerHash());
    // Nothing is known of its end state: it stays as it is.
    xDefaults.EndExplosionContainer(kuVictim);
    EXPECT_EQ(pxAttachment, m_pxVictim->GetAnimation()->FindAttachmentByID(iId));
}

} // namespace ZT_KillCamera_XRayView_Test
