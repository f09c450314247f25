/*
 * Checks what becomes of a template's prop when its actor dies, and how an accessory joins an
 * actor's attachments. The fixture builds the chain the tests rely on: a clip, a template that
 * plays it and names a prop, and the prop's blueprint. An actor then receives the template record,
 * the attach flag makes its handler create the prop, and OnDeath either leaves it on the body or
 * removes it. Templates, blueprints, the clock and the damage neighbours are global state, so
 * TearDown has to undo them.
 */
#include "Project/Tamber4/Kovo/Gamescene/ZT_GS2_AnimTemplateData_Handler.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_gs2_actorprop_test
{
using Actor = ZT_ClientEntity_Actor;
using Handler = ZT_GS2_AnimTemplateData_Handler;
using System = Kovo_Gamescene_AnimTemplate_System;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

constexpr unsigned int kuTemplate = 91u;
// One number in three roles: the template's extra word, the prop blueprint's hash and, as that
// blueprint is given no attachment hash of its own, the identifier of the attachment.
constexpr unsigned int kuProp = 0x7E570011u;

class BulletCam final : public ZT_ClientActor_DamageNeighbours
{
public:
    bool IsBulletCamRunning() override { return m_bRunning; }
    // Does nothing, so a death scores nothing here and only the camera's answer varies.
    void ApplyKillScore(ZT_ClientEntity_Actor&, DamageResult const&) override {}
    bool m_bRunning = false;
};

class ZT_GS2_ActorPropTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("zgp_sit", 1.0f, false), nullptr);
        System::Initialise();
        auto* const pxTemplate = new ZT_Gamescene_AnimTemplate();
        pxTemplate->Test_SetID(kuTemplate);
        pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(Tolva_GetHashID("zgp_sit")));
        pxTemplate->Test_SetExtraWord(kuProp);
        ASSERT_TRUE(System::AddAnimTemplate(pxTemplate));
        Tolva_Blueprint& rxProp = tolva_testblueprints::Add(Handler::kuPropBlueprintType, kuProp);
        tolva_testblueprints::Set(rxProp, Tolva_GetHashID("Container"), 0xC0C0u);
        tolva_testblueprints::Set(rxProp, Tolva_GetHashID("MarkerPoint"), Store::Marker());
        ZT_ClientActor_DamageNeighbours::Set(&m_xDamage);
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
        // The same time as the start time in MakeSitting, so the template is at its first moment
        // when the record arrives.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        // The installed object is a member of the fixture, so the pointer is cleared before the
        // fixture is destroyed.
        ZT_ClientActor_DamageNeighbours::Set(nullptr);
        System::Shutdown();
        Tolva_Blueprint_System::Reset();
        Tolva_Container_System::Reset();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // An actor showing the test skin that plays the template (record 61).
    std::unique_ptr<Actor> MakeSitting(unsigned int uGuid)
    {
        auto pxActor = std::make_unique<Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid);
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Still();
        // The qualified name calls the physical object's own version directly, past any override
        // in the actor.
        pxActor->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
        // Needed before a prop can be attached; the bare actor in the accessory test skips this
        // step and is refused.
        pxActor->CreateAttachmentManager();
        Kovo_Gamescene_AnimTemplateData xData;
        xData.m_uTemplateID = kuTemplate;
        xData.m_fStartTime = 10.0f;
        pxActor->HandleAnimTemplateData(&xData, sizeof xData);
        return pxActor;
    }

    std::unique_ptr<Store> m_pxStore;
    BulletCam m_xDamage;
};

// The game's handler serves the actor; at its death the prop the template
// attached stays on the body (the handler lets go of it), unless the
// bullet camera films the death, when it goes.
TEST_F(ZT_GS2_ActorPropTest, AtDeathTheBodyKeepsThePropUnlessTheBulletCameraRuns)
{
    for (bool bBulletCam : {false, true})
    {
        SCOPED_TRACE(bBulletCam);
        std::unique_ptr<Actor> pxActor = MakeSitting(bBulletCam ? 8601u : 8600u);
        auto* const pxHandler = dynamic_cast<Handler*>(pxActor->GetAnimTemplateHandler());
        ASSERT_NE(nullptr, pxHandler);
        ASSERT_EQ(kuTemplate, pxHandler->GetCurrentData().m_uTemplateID);
        pxHandler->ApplyAnimFlags(Handler::kullFlagAttach);
        ASSERT_EQ(kuProp, pxHandler->GetPropAttachment());
        // Set after the prop is on, so that the camera can affect only the death.
        m_xDamage.m_bRunning = bBulletCam;
        Actor::DamageResult xResult;
        // The health is brought to zero by hand, since OnDeath is called directly and not reached
        // through damage.
        pxActor->InitialiseHealth(0.0f);
        pxActor->OnDeath(xResult);
        // Zero in both rounds: the handler gives up its hold whether the prop stays or goes, so a
        // prop left on the body is no longer the handler's to remove.
        EXPECT_EQ(0u, pxHandler->GetPropAttachment());
        EXPECT_EQ(!bBulletCam, pxActor->GetAttachmentManager()->DoesAttachmentExist(kuProp));
        // With the prop left on the body the actor takes over its identifier; with the camera
        // running there is nothing to remember and it stays 0.
        EXPECT_EQ(bBulletCam ? 0u : kuProp, pxActor->GetGS2Attachment());
    }
}

// The base mission's accessory: its blueprint joins the actor's attachments
// under the blueprint's identifier; none without the blueprint or a manager.
TEST_F(ZT_GS2_ActorPropTest, TheAccessoryIsAttachedFromItsBlueprint)
{
    constexpr unsigned int kuAccessory = 0x7E570021u;
    ZT_ClientActor_Neighbours xDefaults;
    Actor xBare(ZT_ServerEntity_Actor::kusClassID, 8610);
    EXPECT_EQ(-1, xDefaults.AttachAccessory(xBare, kuAccessory, Handler::kuPropBlueprintType)) << "no attachment manager";
    std::unique_ptr<Actor> pxActor = MakeSitting(8611);
    // This actor has a manager, so the missing blueprint is the only thing left to refuse it.
    EXPECT_EQ(-1, xDefaults.AttachAccessory(*pxActor, kuAccessory, Handler::kuPropBlueprintType)) << "no blueprint";
    Tolva_Blueprint& rxAccessory = tolva_testblueprints::Add(Handler::kuPropBlueprintType, kuAccessory);
    tolva_testblueprints::Set(rxAccessory, Tolva_GetHashID("Container"), 0xC0C1u);
    tolva_testblueprints::Set(rxAccessory, Tolva_GetHashID("MarkerPoint"), Store::Marker());
    // Success returns the attachment's identifier as an int. 0x7E570021 is below 0x80000000, so it
    // stays positive and can't be taken for the -1 of a refusal.
    EXPECT_EQ(static_cast<int>(kuAccessory), xDefaults.AttachAccessory(*pxActor, kuAccessory, Handler::kuPropBlueprintType));
    EXPECT_TRUE(pxActor->GetAttachmentManager()->DoesAttachmentExist(kuAccessory));
    // A second call is refused with -1 and not answered with the identifier, so -1 doesn't by
    // itself mean that the accessory is absent.
    EXPECT_EQ(-1, xDefaults.AttachAccessory(*pxActor, kuAccessory, Handler::kuPropBlueprintType)) << "held already";
}
} // namespace zt_gs2_actorprop_test
