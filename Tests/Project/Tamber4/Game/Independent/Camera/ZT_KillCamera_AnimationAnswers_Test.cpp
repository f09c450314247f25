// The kill cameras' default answers from the entities' animations, on real
// client actors with a three-bone rig: the steps the bullet cameras give
// the animations they hold, an actor's own animation updates switched by
// the first-generation camera, skin markers' bones, the hit attachment's
// state change, and the melee kill camera's bones and melee sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ShrapnelKill.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

namespace ZT_KillCamera_AnimationAnswers_Test
{
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using Update = Tolva_Message_PhysicalObject_ClientUpdate;

constexpr unsigned int kuAttacker = 7;
constexpr unsigned int kuVictim = 500;
constexpr unsigned int kuMissing = 4321;
constexpr unsigned int kuGearId = 0x41;

unsigned int RigSkin() { return Tolva_GetHashID("kc_rig"); }
unsigned int MuscleSkin() { return Tolva_GetHashID("kc_rig_muscle"); }
unsigned int OnBoneTwo() { return Tolva_GetHashID("kc_on_bone_two"); }
unsigned int OnRoot() { return Tolva_GetHashID("kc_on_root"); }
unsigned int OnNoBone() { return Tolva_GetHashID("kc_on_no_bone"); }
unsigned int OnLostBone() { return Tolva_GetHashID("kc_on_lost_bone"); }
unsigned int Destroyed() { return Tolva_GetHashID("Destroyed"); }

class ZT_KillCameraAnimationAnswers : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        ASSERT_TRUE(MakeRig());
        Update::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
        m_pxAttacker = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuAttacker);
        m_pxVictim = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        GiveModel(*m_pxAttacker);
        GiveModel(*m_pxVictim);
        ASSERT_NE(nullptr, m_pxVictim->GetAnimation());
        // The attacker carries a piece of gear whose "Destroyed" state names
        // the rig as its skin.
        auto* const pxManager = static_cast<ZT_PhysicalObject_AttachmentManager*>(m_pxAttacker->CreateAttachmentManager());
        ASSERT_NE(nullptr, pxManager);
        m_xGear.SetHashIDs(kuGearId, 0);
        Tolva_Value xSkin, xBroken;
        xSkin.SetValue(Store::Skin());
        xBroken.SetValue(RigSkin());
        m_xGear.AddParameter(ZT_PhysicalObject_AttachmentManager::kuParamSkin, xSkin);
        m_xGear.AddParameter(Destroyed(), xBroken);
        ASSERT_EQ(kuGearId, pxManager->AddAttachment(&m_xGear, kuGearId, Store::Marker(), 0));
    }
    void TearDown() override
    {
        m_pxVictim.reset();
        m_pxAttacker.reset();
        Tolva_NetMsg::UnregisterAll();
        m_pxStore.reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Three bones in a column, one metre apart; markers on bone 2, on the
    // root, on no bone and on a bone the rig does not have.
    static Tolva_Hierarchy_Skin* MakeColumn(char const* szName)
    {
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        if (!Tolva_Animation_System::NewSkin(szName, pxSkin) || !pxSkin->Initialise(0, 3))
            return nullptr;
        for (int i = 0; i < 3; ++i)
        {
            pxSkin->m_piParents[i] = i - 1;
            pxSkin->m_pxRestPose[i] = {{0.0f, i ? 1.0f : 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        }
        return pxSkin;
    }
    static bool MakeRig()
    {
        Tolva_Hierarchy_Skin* const pxSkin = MakeColumn("kc_rig");
        if (!pxSkin || !MakeColumn("kc_rig_muscle"))
            return false;
        auto* const pxMarkers = new Tolva_Hierarchy_Marker[4]{
            {{0.0f, 0.1f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 2u, OnBoneTwo()},
            {{0.0f, 0.0f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0u, OnRoot()},
            {{0.0f, 0.0f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, OnNoBone()},
            {{0.0f, 0.0f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 9u, OnLostBone()},
        };
        return pxSkin->SetMarkers(pxMarkers, 4);
    }
    static void GiveModel(ZT_ClientEntity_Actor& rxActor)
    {
        Update xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = RigSkin();
        xUpdate.uAnimHash = Store::Still();
        rxActor.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxAttacker, m_pxVictim;
    Tolva_Blueprint m_xGear;
};

// Each camera's step updates the held animation once and poses its bones
// at once, a step of nothing or a rate that is not a number included; an
// unknown guid is passed over.
TEST_F(ZT_KillCameraAnimationAnswers, TheCamerasStepTheAnimationsTheyHoldAndPoseTheirBones)
{
    ZT_BulletCam2_Neighbours xSecond;
    ZT_Bullet_Camera_Neighbours xFirst;
    Tolva_Animation const& rxAnimation = *m_pxVictim->GetAnimation();
    float const afSteps[] = {0.0f, 0.05f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float const fStep : afSteps)
    {
        SCOPED_TRACE(fStep);
        unsigned int const uUpdates = rxAnimation.GetNumUpdates();
        int const iPosed = rxAnimation.GetBonesUpdatedCounter();
        xSecond.AdvanceAnimation(kuVictim, fStep);
        EXPECT_EQ(uUpdates + 1u, rxAnimation.GetNumUpdates());
        EXPECT_GE(rxAnimation.GetBonesUpdatedCounter(), iPosed);
        xFirst.AdvanceAnimation(kuVictim, fStep);
        EXPECT_EQ(uUpdates + 2u, rxAnimation.GetNumUpdates());
    }
    xSecond.AdvanceAnimation(kuMissing, 0.05f);
    xFirst.AdvanceAnimation(kuMissing, 0.05f);
}

// The first-generation camera lets an actor's own animation update while
// it holds it, and stops it again; nothing for a guid no actor has.
TEST_F(ZT_KillCameraAnimationAnswers, TheFirstCameraSwitchesAnActorsOwnAnimationUpdates)
{
    ZT_Bullet_Camera_Neighbours xFirst;
    auto const On = [this] { return (m_pxVictim->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates) != 0; };
    xFirst.SetBulletCamAnimUpdates(kuVictim, true);
    EXPECT_TRUE(On());
    xFirst.SetBulletCamAnimUpdates(kuVictim, false);
    EXPECT_FALSE(On());
    xFirst.SetBulletCamAnimUpdates(kuMissing, true);
    EXPECT_FALSE(On());
}

// The reactions the cameras' shared neighbours play (actor, death).
struct Reactions : ZT_BulletCam2_Neighbours
{
    void PlayActorHitReaction(ZT_ClientEntity_Actor& rxActor, ZT_ClientPhysicalObject_Neighbours::DamageResult const& rxRecord,
                              bool bDeath) override
    {
        m_axPlayed.push_back({rxActor.GetGuid(), bDeath});
        m_axRecords.push_back(rxRecord);
    }
    std::vector<std::pair<unsigned int, bool>> m_axPlayed;
    std::vector<ZT_ClientPhysicalObject_Neighbours::DamageResult> m_axRecords;
};
// Ragdolls are made at once and known by guid.
struct Ragdolls : ZT_ClientActor_Neighbours
{
    bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_auRagdolls.count(rxActor.GetGuid()) != 0; }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_auRagdolls.insert(rxActor.GetGuid()); }
    std::set<unsigned int> m_auRagdolls;
};
struct AnyRagdolls : ZT_ClientActor_DamageNeighbours
{
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
};

// The first camera's victim reacts from the node's record: a living actor
// flinches and takes the bullet-camera flinch mark, a dead one plays its
// death; a ragdoll or an unknown guid does nothing. At the end a dead
// victim (any, when restoring) plays its death unless it is a ragdoll or
// already dies under the camera.
TEST_F(ZT_KillCameraAnimationAnswers, TheFirstCamerasVictimReactsAndDiesFromTheNodesRecord)
{
    Reactions xReactions;
    Ragdolls xRagdolls;
    AnyRagdolls xAnyRagdolls;
    ZT_BulletCam2_Neighbours::Install(&xReactions);
    ZT_ClientActor_Neighbours::Set(&xRagdolls);
    ZT_ClientActor_DamageNeighbours::Set(&xAnyRagdolls);
    ZT_Bullet_Camera_Neighbours xFirst;
    ZT_Bullet_Camera_Neighbours::HitRecord xHit;
    xHit.uFirerGuid = kuAttacker;
    xHit.uShotTicket = 9;
    xHit.xPosition = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xHit.fDamage = 30.0f;
    xHit.iBone = 2;
    using Played = std::vector<std::pair<unsigned int, bool>>;
    m_pxVictim->InitialiseHealth(50.0f);
    xFirst.ActivateActorHitEffects(kuVictim, xHit);
    EXPECT_EQ((Played{{kuVictim, false}}), xReactions.m_axPlayed);
    EXPECT_NE(0u, m_pxVictim->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleBulletCamBit16);
    ASSERT_EQ(1u, xReactions.m_axRecords.size());
    EXPECT_EQ(kuAttacker, xReactions.m_axRecords[0].uSourceGuid);
    EXPECT_EQ(9u, xReactions.m_axRecords[0].uAttackID);
    EXPECT_EQ(2, xReactions.m_axRecords[0].iHitBone);
    EXPECT_FLOAT_EQ(30.0f, xReactions.m_axRecords[0].fDamage);
    EXPECT_FLOAT_EQ(1.0f, xReactions.m_axRecords[0].xPosition.y);
    // The end: a living one without restoring is left, with restoring dies.
    xReactions.m_axPlayed.clear();
    xFirst.ReleaseVictim(kuVictim, false, xHit);
    EXPECT_TRUE(xReactions.m_axPlayed.empty());
    xFirst.ReleaseVictim(kuVictim, true, xHit);
    EXPECT_EQ((Played{{kuVictim, true}}), xReactions.m_axPlayed);
    // Dead: the hit plays its death, and so does the end, unless the actor
    // already dies under the camera.
    xReactions.m_axPlayed.clear();
    m_pxVictim->InitialiseHealth(0.0f);
    xFirst.ActivateActorHitEffects(kuVictim, xHit);
    xFirst.ReleaseVictim(kuVictim, false, xHit);
    EXPECT_EQ((Played{{kuVictim, true}, {kuVictim, true}}), xReactions.m_axPlayed);
    xReactions.m_axPlayed.clear();
    m_pxVictim->GetDamageState().bDeathAnimUnderBulletCam = true;
    xFirst.ReleaseVictim(kuVictim, true, xHit);
    EXPECT_TRUE(xReactions.m_axPlayed.empty());
    m_pxVictim->GetDamageState().bDeathAnimUnderBulletCam = false;
    // A ragdoll and a guid no actor has do nothing.
    {
        ZT_ClientEntity_Actor xFallen(ZT_ServerEntity_Actor::kusClassID, kuVictim + 1);
        xFallen.MakeAI(kuVictim + 1001);
        xFallen.SetBlueprint(0x1111u, 0x2222u);
        xFallen.PostCreateInitialise();
        xFallen.InitialiseHealth(0.0f);
        ASSERT_TRUE(xFallen.MakeRagdollWithImpactBoneID(1.0f));
        xFirst.ActivateActorHitEffects(kuVictim + 1, xHit);
        xFirst.ReleaseVictim(kuVictim + 1, true, xHit);
    }
    xFirst.ActivateActorHitEffects(kuMissing, xHit);
    xFirst.ReleaseVictim(kuMissing, true, xHit);
    EXPECT_TRUE(xReactions.m_axPlayed.empty());
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
    ZT_ClientActor_Neighbours::Set(nullptr);
    ZT_BulletCam2_Neighbours::Install(nullptr);
}

// The first camera's game is the settings' (server, multiplayer, an
// adversarial mode), a firer's player info his client actor's; without a
// local player no skip is pressed.
TEST_F(ZT_KillCameraAnimationAnswers, TheFirstCamerasGameAndFirersAreTheSettingsAndActors)
{
    ZT_Bullet_Camera_Neighbours xFirst;
    bool const bWasServer = ZT_Settings::s_bIsServer;
    bool const bWasSingle = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uWasMode = ZT_Settings::GetGameMode();
    struct Case
    {
        bool bServer, bSingle;
        unsigned int uMode;
        bool bAdversarial;
    } const axCases[] = {{true, true, GAMEMODE_CAMPAIGN, false}, {false, false, GAMEMODE_CAMPAIGN, false}, {true, false, GAMEMODE_TEAM_DEATHMATCH, true}};
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_bIsServer = rxCase.bServer;
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        ZT_Settings::SetGameMode(rxCase.uMode);
        EXPECT_EQ(rxCase.bServer, xFirst.IsServer());
        EXPECT_EQ(!rxCase.bSingle, xFirst.IsMultiplayer());
        EXPECT_EQ(rxCase.bAdversarial, xFirst.IsAdversarial()) << rxCase.uMode;
    }
    ZT_Settings::s_bIsServer = bWasServer;
    ZT_Settings::s_bIsSinglePlayer = bWasSingle;
    ZT_Settings::SetGameMode(uWasMode);
    EXPECT_FALSE(xFirst.IsSkipPressed());
    m_pxVictim->MakePlayer(1234);
    EXPECT_EQ(1234u, xFirst.GetPlayerInfoGuid(kuVictim));
    EXPECT_EQ(999u, xFirst.GetPlayerInfoGuid(kuMissing));
}

// A marker's bone is its skin's: the bone it names, never a bone the rig
// lacks or none; -1 without the marker, the marker hash or the entity.
TEST_F(ZT_KillCameraAnimationAnswers, AMarkersBoneIsTheOneItsSkinNames)
{
    ZT_BulletCam2_Neighbours xSecond;
    struct Case
    {
        unsigned int uGuid;
        unsigned int uMarker;
        int iBone;
    } const axCases[] = {
        {kuVictim, OnBoneTwo(), 2},         {kuVictim, OnRoot(), 0},       {kuVictim, OnNoBone(), -1},
        {kuVictim, OnLostBone(), -1},       {kuVictim, Store::Marker(), -1}, {kuVictim, 0u, -1},
        {kuMissing, OnBoneTwo(), -1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uGuid << " " << std::hex << rxCase.uMarker);
        EXPECT_EQ(rxCase.iBone, xSecond.GetMarkerBone(rxCase.uGuid, rxCase.uMarker));
    }
}

// A fragment sticks in the victim on its marker's bone and belongs to the
// victim's animation from then on; a marker the skin lacks or one on no
// bone holds it; an unknown victim lets it fly on.
TEST_F(ZT_KillCameraAnimationAnswers, AFragmentSticksOnItsMarkersBone)
{
    using Stick = ZT_BulletCam2_Neighbours::FragmentStick;
    ZT_BulletCam2_Neighbours xSecond;
    auto const Count = [this] {
        unsigned int uCount = 0;
        for (Tolva_AnimationAttachment const* px = m_pxVictim->GetAnimation()->GetAttachments(); px; px = px->GetNext())
            ++uCount;
        return uCount;
    };
    unsigned int const uBefore = Count();
    auto pxLoose = std::make_unique<Tolva_Animation>(Store::Skin());
    EXPECT_EQ(Stick::NoMarker, xSecond.StickFragment(kuVictim, *pxLoose, OnNoBone()));
    EXPECT_EQ(Stick::NoMarker, xSecond.StickFragment(kuVictim, *pxLoose, OnLostBone()));
    EXPECT_EQ(Stick::NoMarker, xSecond.StickFragment(kuVictim, *pxLoose, Store::Marker()));
    EXPECT_EQ(Stick::NoVictim, xSecond.StickFragment(kuMissing, *pxLoose, OnBoneTwo()));
    EXPECT_EQ(uBefore, Count());
    Tolva_Animation* const pxFragment = pxLoose.release();
    ASSERT_EQ(Stick::Stuck, xSecond.StickFragment(kuVictim, *pxFragment, OnBoneTwo()));
    ASSERT_EQ(uBefore + 1u, Count());
    bool bCarried = false;
    for (Tolva_AnimationAttachment const* px = m_pxVictim->GetAnimation()->GetAttachments(); px; px = px->GetNext())
        bCarried = bCarried || (px->GetAttachedAnimation() == pxFragment && px->GetBoneID() == 2);
    EXPECT_TRUE(bCarried);
}

// What the fragment does with each answer once it has arrived (0.5 s,
// flying on 1 m over the rest of its 1 s section): stuck, it gives its
// model up and stops; held, it stays where it arrived; failed, it makes its
// model again and flies on like one with no victim. One that does not
// stick never asks.
TEST_F(ZT_KillCameraAnimationAnswers, AnArrivedFragmentFollowsTheStickAnswer)
{
    using Stick = ZT_BulletCam2_Neighbours::FragmentStick;
    struct Sticker final : ZT_BulletCam2_Neighbours
    {
        Stick eAnswer = Stick::NoVictim;
        unsigned int uAsked = 0;
        std::vector<std::unique_ptr<Tolva_Animation>> apxTaken;
        Stick StickFragment(unsigned int, Tolva_Animation& rxModel, unsigned int) override
        {
            ++uAsked;
            if (eAnswer == Stick::Stuck || eAnswer == Stick::Failed)
                apxTaken.emplace_back(&rxModel);
            return eAnswer;
        }
    };
    struct Case
    {
        Stick eAnswer;
        bool bAttach;
        bool bLinked;
        float fLateX;   // where it is at 0.75 s
        unsigned int uAsked;
    } const axCases[] = {
        {Stick::Stuck, true, true, 1.0f, 1},   {Stick::NoMarker, true, false, 1.0f, 2},
        {Stick::Failed, true, false, 1.5f, 2}, {Stick::NoVictim, true, false, 1.5f, 2},
        {Stick::Stuck, false, false, 1.5f, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.eAnswer));
        Sticker xSticker;
        xSticker.eAnswer = rxCase.eAnswer;
        ZT_BulletCam2_Neighbours::Install(&xSticker);
        {
            ZT_BulletCam2_Shrapnel_Effect xFragment(Store::Skin(), Tolva_Vector_3(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f, 0.5f,
                                                    OnBoneTwo(), 1.0f, 1.0f, rxCase.bAttach, kuVictim, 2);
            xFragment.Update(0.25f, 1.0f);
            xFragment.Update(0.5f, 1.0f);
            EXPECT_NEAR(1.0f, xFragment.GetPosition().x, 1e-5f);
            xFragment.Update(0.6f, 1.0f);
            EXPECT_EQ(rxCase.bLinked, xFragment.IsLinked());
            EXPECT_EQ(rxCase.bLinked, xFragment.GetAnimation() == nullptr);
            xFragment.Update(0.75f, 1.0f);
            if (!rxCase.bLinked)
            {
                EXPECT_NEAR(rxCase.fLateX, xFragment.GetAnimation()->GetPosition().x, 1e-5f);
            }
            EXPECT_EQ(rxCase.uAsked, xSticker.uAsked);
        }
        ZT_BulletCam2_Neighbours::Install(nullptr);
    }
}

// The hit attachment's "Destroyed" state reaches the attachment: it takes
// the skin that state names; an attachment the entity does not have, no
// attachment (-1) or an unknown entity change nothing.
TEST_F(ZT_KillCameraAnimationAnswers, TheHitAttachmentTakesItsDestroyedState)
{
    using Skin = Tolva_PhysicalObject_AttachmentManager::Tolva_PhysicalObject_Attachment_Skin;
    ZT_BulletCam2_Neighbours xSecond;
    auto const* const pxGear = dynamic_cast<Skin const*>(m_pxAttacker->GetAttachmentManager()->GetAttachment(kuGearId));
    ASSERT_NE(nullptr, pxGear);
    unsigned int const uWhole = pxGear->GetSkinHash();
    xSecond.SetAttachmentState(kuAttacker, -1, Destroyed());
    xSecond.SetAttachmentState(kuAttacker, static_cast<int>(kuGearId + 1), Destroyed());
    xSecond.SetAttachmentState(kuMissing, static_cast<int>(kuGearId), Destroyed());
    EXPECT_EQ(uWhole, pxGear->GetSkinHash());
    xSecond.SetAttachmentState(kuAttacker, static_cast<int>(kuGearId), Destroyed());
    EXPECT_EQ(RigSkin(), pxGear->GetSkinHash());
}

// The melee camera's bones are the actor's posed rig: bone 2 two metres
// above the root; a bone the rig lacks, a negative bone or an unknown
// actor is not known.
TEST_F(ZT_KillCameraAnimationAnswers, TheMeleeCameraReadsTheActorsBones)
{
    ZT_Melee_Kill_Camera_Neighbours xMelee;
    ZT_BulletCam2_Neighbours::AdvanceEntityAnimation(kuVictim, 0.0f);
    Tolva_Vector_3 xRoot, xTop, xUnused;
    ASSERT_TRUE(xMelee.GetBonePosition(kuVictim, 0, xRoot));
    ASSERT_TRUE(xMelee.GetBonePosition(kuVictim, 2, xTop));
    EXPECT_NEAR(2.0f, (xTop - xRoot).Magnitude(), 1e-4f);
    EXPECT_FALSE(xMelee.GetBonePosition(kuVictim, 3, xUnused));
    EXPECT_FALSE(xMelee.GetBonePosition(kuVictim, -1, xUnused));
    EXPECT_FALSE(xMelee.GetBonePosition(kuMissing, 0, xUnused));
}

// The attacker plays its melee sequence while its layer handler has it in
// progress; queued, another sequence, or its context sequence without a
// sequence manager placing it do not count; no layer handler or no actor:
// not playing.
TEST_F(ZT_KillCameraAnimationAnswers, TheMeleeSequenceIsTheAttackersLayerHandlers)
{
    ZT_Melee_Kill_Camera_Neighbours xMelee;
    EXPECT_FALSE(xMelee.IsPlayingMeleeSequence(kuAttacker));
    Tolva_Animation_Layer_Handler xLayers;
    m_pxAttacker->SetLayerHandler(&xLayers);
    unsigned int const uContext = m_pxAttacker->IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI
                                                            : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
    struct Case
    {
        unsigned int uSequence;
        uint16_t uState;
        bool bPlaying;
    } const axCases[] = {
        {ZT_ClientEntity_Actor::kuSequenceMelee, 1, true},
        {ZT_ClientEntity_Actor::kuSequenceMelee, 0xFFFF, false},
        {uContext, 1, false},
        {0xABCDu, 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << rxCase.uSequence << " " << rxCase.uState);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, rxCase.uSequence, rxCase.uState);
        EXPECT_EQ(rxCase.bPlaying, xMelee.IsPlayingMeleeSequence(kuAttacker));
    }
    m_pxAttacker->SetLayerHandler(nullptr);
    EXPECT_FALSE(xMelee.IsPlayingMeleeSequence(kuMissing));
}

// The shot's detailed test switches the actor's line-of-sight skin (slot 5)
// to its detailed skin and back; an unknown skin, or one of another rig,
// leaves the slot empty.
TEST_F(ZT_KillCameraAnimationAnswers, TheLineOfSightSkinTakesSlotFive)
{
    ZT_ClientActor_PresentationNeighbours xPresentation;
    Tolva_Animation const& rxAnimation = *m_pxVictim->GetAnimation();
    xPresentation.SetLineOfSightSkin(*m_pxVictim, RigSkin());
    ASSERT_NE(nullptr, rxAnimation.GetSkinSlot(5));
    EXPECT_EQ(RigSkin(), rxAnimation.GetSkinSlot(5)->m_uNameHash);
    xPresentation.SetLineOfSightSkin(*m_pxVictim, 0);
    EXPECT_EQ(nullptr, rxAnimation.GetSkinSlot(5));
    for (unsigned int const uSkin : {Tolva_GetHashID("kc_no_such_skin"), Store::Skin()})
    {
        xPresentation.SetLineOfSightSkin(*m_pxVictim, uSkin);
        EXPECT_EQ(nullptr, rxAnimation.GetSkinSlot(5));
    }
    EXPECT_EQ(RigSkin(), rxAnimation.GetSkinHashID());
}

// The cameras give an actor victim the two x-ray skins its server half
// read from its blueprint, in slots 2 and 3, and clear them; an actor
// without a server half here, or an unknown guid, keeps its slots.
TEST_F(ZT_KillCameraAnimationAnswers, TheXRaySkinsAreTheServerHalfsBlueprintSkins)
{
    ZT_Actor_Neighbours xActorNeighbours;
    ZT_Actor_Neighbours::Install(&xActorNeighbours);
    {
        Tolva_Blueprint xActorBP;
        xActorBP.SetHashIDs(0x3021u, 0);
        for (unsigned int const uParam : {0x4CB25225u, 0xB246CB02u})
        {
            Tolva_Value xSkin;
            xSkin.SetValue(RigSkin());
            xActorBP.AddParameter(uParam, xSkin);
        }
        ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        xServer.InitialiseSkinsFromBlueprint(xActorBP);
        ZT_BulletCam2_Neighbours xSecond;
        ZT_Melee_Kill_Camera_Neighbours xMelee;
        Tolva_Animation const& rxVictim = *m_pxVictim->GetAnimation();
        Tolva_Animation const& rxAttacker = *m_pxAttacker->GetAnimation();
        auto const Slots = [](Tolva_Animation const& rx) { return (rx.GetSkinSlot(2) ? 1 : 0) + (rx.GetSkinSlot(3) ? 2 : 0); };
        xSecond.SetXRaySkins(kuVictim, true, nullptr);
        EXPECT_EQ(3, Slots(rxVictim));
        xSecond.SetXRaySkins(kuVictim, false, nullptr);
        EXPECT_EQ(0, Slots(rxVictim));
        xMelee.SetXRaySkins(kuVictim, true);
        EXPECT_EQ(3, Slots(rxVictim));
        EXPECT_EQ(RigSkin(), rxVictim.GetSkinSlot(2)->m_uNameHash);
        xMelee.SetXRaySkins(kuVictim, false);
        EXPECT_EQ(0, Slots(rxVictim));
        // The first-generation camera's view carries them while it lasts.
        ZT_Bullet_Camera_Neighbours xFirst;
        ASSERT_TRUE(xFirst.BeginXRay(kuVictim));
        EXPECT_EQ(3, Slots(rxVictim));
        xFirst.EndXRay(kuVictim);
        EXPECT_EQ(0, Slots(rxVictim));
        xSecond.SetXRaySkins(kuAttacker, true, nullptr);
        xSecond.SetXRaySkins(kuMissing, true, nullptr);
        EXPECT_EQ(0, Slots(rxAttacker));
    }
    ZT_Actor_Neighbours::Install(nullptr);
}

// A client vehicle takes the skins its blueprint names for slots 2 and 3,
// the parameter names continued by "." and the hit attachment's suffix
// when there is one (no fallback to the plain names); clearing empties
// both slots; a blueprint without the parameters, or none, sets nothing.
TEST_F(ZT_KillCameraAnimationAnswers, AVehicleTakesTheXRaySkinsItsBlueprintNames)
{
    constexpr unsigned short kusTruck = 0x8016;
    constexpr unsigned int kuTruck = 900;
    unsigned int const uType = Tolva_GetHashID("Vehicle");
    Tolva_Blueprint_System::Initialise();
    unsigned int const uPlainBP = Tolva_GetHashID("kc_truck"), uBareBP = Tolva_GetHashID("kc_bare_truck");
    auto const Suffixed = [](unsigned int uParameter) { return Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(uParameter, '.'), "_turret"); };
    Tolva_BlueprintType* const pxVehicles = Tolva_Blueprint_System::CreateType(uType);
    ASSERT_NE(nullptr, pxVehicles);
    pxVehicles->GetBlueprints().AllocateBuckets(4);
    auto* const pxPlain = new Tolva_Blueprint();
    pxPlain->SetHashIDs(uPlainBP, 0);
    auto const AddSkin = [](Tolva_Blueprint& rxBP, unsigned int uParameter, unsigned int uSkin) {
        Tolva_Value xSkin;
        xSkin.SetValue(uSkin);
        rxBP.AddParameter(uParameter, xSkin);
    };
    AddSkin(*pxPlain, ZT_BulletCam2_Neighbours::kuVehicleXRaySkinParams[0], RigSkin());
    AddSkin(*pxPlain, ZT_BulletCam2_Neighbours::kuVehicleXRaySkinParams[1], MuscleSkin());
    AddSkin(*pxPlain, Suffixed(ZT_BulletCam2_Neighbours::kuVehicleXRaySkinParams[0]), MuscleSkin());
    pxVehicles->GetBlueprints().Insert(uPlainBP, pxPlain);
    auto* const pxBare = new Tolva_Blueprint();
    pxBare->SetHashIDs(uBareBP, 0);
    pxVehicles->GetBlueprints().Insert(uBareBP, pxBare);

    Update::RegisterFields(168, kusTruck);
    ZT_ClientEntity_Vehicle xTruck(kusTruck, kuTruck);
    Update xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.auSkinIDs[0] = RigSkin();
    xUpdate.uAnimHash = Store::Still();
    xTruck.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    ASSERT_NE(nullptr, xTruck.GetAnimation());
    Tolva_Animation const& rxAnimation = *xTruck.GetAnimation();
    auto const Slot = [&rxAnimation](unsigned int uSlot) {
        return rxAnimation.GetSkinSlot(uSlot) ? rxAnimation.GetSkinSlot(uSlot)->m_uNameHash : 0u;
    };
    struct Case
    {
        char const* szName;
        unsigned int uBlueprint;
        char const* szSuffix;
        unsigned int uSlot2, uSlot3;
    };
    Case const axCases[] = {
        {"plain names", uPlainBP, nullptr, RigSkin(), MuscleSkin()},
        {"an empty suffix is none", uPlainBP, "", RigSkin(), MuscleSkin()},
        {"suffixed names, one missing", uPlainBP, "_turret", MuscleSkin(), 0u},
        {"no such parameters", uBareBP, nullptr, 0u, 0u},
        {"no blueprint", 0u, nullptr, 0u, 0u},
    };
    ZT_BulletCam2_Neighbours xSecond;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        xTruck.SetBlueprint(rxCase.uBlueprint ? uType : 0u, rxCase.uBlueprint);
        ZT_BulletCam2_Neighbours::SetVehicleXRaySkins(kuTruck, true, rxCase.szSuffix);
        EXPECT_EQ(rxCase.uSlot2, Slot(2));
        EXPECT_EQ(rxCase.uSlot3, Slot(3));
        xSecond.SetXRaySkins(kuTruck, false, nullptr);
        EXPECT_EQ(0u, Slot(2) | Slot(3));
    }
    // Without a camera the neighbours' default takes the plain names.
    xTruck.SetBlueprint(uType, uPlainBP);
    xSecond.SetXRaySkins(kuTruck, true, nullptr);
    EXPECT_EQ(RigSkin(), Slot(2));
    EXPECT_EQ(MuscleSkin(), Slot(3));
    xSecond.SetXRaySkins(kuTruck, false, nullptr);
    EXPECT_EQ(0u, Slot(2) | Slot(3));
    EXPECT_EQ(0u, Slot(1)) << "the vehicle's own second skin slot is left alone";
    EXPECT_EQ(RigSkin(), rxAnimation.GetSkinHashID());
    xTruck.SetBlueprint(0, 0);
    Tolva_Blueprint_System::Shutdown();
}

} // namespace ZT_KillCamera_AnimationAnswers_Test
