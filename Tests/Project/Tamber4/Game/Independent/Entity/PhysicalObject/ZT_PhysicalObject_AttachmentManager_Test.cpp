/*
 * Tests what a client physical object's attachment manager makes from blueprints: detachable skins
 * and effects, plus the collision lookup for dynamic extents. The fixture registers the update
 * message's fields, loads a small animation store and feeds an Owner one update so that it has a
 * skin and an animation before its manager is created. Tests then build blueprints through the
 * fixture and hand them to the manager. Teardown removes the owner before the blueprints and the
 * store, because it was built on them.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"

#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Dynamic_Extents.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_physicalobject_attachmentmanager_test
{
using Manager = ZT_PhysicalObject_AttachmentManager;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using Update = Tolva_Message_PhysicalObject_ClientUpdate;

// The two outer bases are virtual, so this most derived class has to construct them itself. All
// three calls must pass the same class and guid.
class Owner final : public ZT_ClientEntity_PhysicalObject
{
public:
    explicit Owner(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
};

class ZT_AttachmentManagerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // The order matters: the message fields have to be registered under 168 before an update with
    // that number is processed, and the store has to be ready before the update names its skin and
    // animation.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Update::RegisterFields(168, Owner::kusClassID);
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        m_pxOwner = std::make_unique<Owner>(6400);
        Update xUpdate;
        // A living owner with a loaded skin and a still animation, so that attachments have a
        // skeleton and markers to link to.
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Still();
        m_pxOwner->ProcessClientUpdate(xUpdate, 1.0f, true, 168);
        m_pxManager = static_cast<Manager*>(m_pxOwner->CreateAttachmentManager());
        ASSERT_NE(nullptr, m_pxManager);
    }
    void TearDown() override
    {
        // The owner goes first, while the blueprints and the animations it may still refer to
        // exist.
        m_pxOwner.reset();
        m_xBlueprints.clear();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Makes a blueprint from pairs of parameter hash and value. The fixture owns it through a
    // pointer, so the returned reference stays good when later calls grow the vector.
    Tolva_Blueprint& Blueprint(unsigned int uName, std::vector<std::pair<unsigned int, unsigned int>> const& rxHashes)
    {
        m_xBlueprints.push_back(std::make_unique<Tolva_Blueprint>());
        Tolva_Blueprint& rx = *m_xBlueprints.back();
        rx.SetHashIDs(uName, 0);
        for (auto const& rxHash : rxHashes)
        {
            Tolva_Value x;
            x.SetValue(rxHash.second);
            rx.AddParameter(rxHash.first, x);
        }
        return rx;
    }

    // The bodies and the physics world as the ephemera find them.
    static void WorldReset()
    {
        Tolva_PhysicalObjectTestFixture::WorldReset::Run();
        Tolva_Physics_Object::Test_Reset();
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Owner> m_pxOwner;
    Manager* m_pxManager = nullptr;
    std::vector<std::unique_ptr<Tolva_Blueprint>> m_xBlueprints;
};

TEST_F(ZT_AttachmentManagerTest, DetachableSkinsSwapToTheirSkinWhenLoadedElseTheFallback)
{
    struct Case
    {
        unsigned int uSkin;
        unsigned int uFallback;   // 0: none given
        unsigned int uSwap;
    };
    // A loaded skin wins and its fallback 0xF00D is ignored. The unloaded 0xDEAD gives way to a
    // loaded fallback, and with no fallback it stays 0xDEAD.
    Case const axCases[] = {{Store::Skin(), 0xF00Du, Store::Skin()}, {0xDEADu, Store::Skin(), Store::Skin()}, {0xDEADu, 0, 0xDEADu}};
    unsigned int uName = 0x100;
    for (Case const& rxCase : axCases)
    {
        std::vector<std::pair<unsigned int, unsigned int>> xParams = {{Manager::kuParamSkin, rxCase.uSkin}};
        if (rxCase.uFallback)
            xParams.push_back({Manager::kuParamFallbackSkin, rxCase.uFallback});
        ++uName;
        // CreateAttachment only builds the attachment, so the test holds and deletes it.
        // AddAttachment, used in the next test, is the call that puts one under the manager.
        std::unique_ptr<Manager::Tolva_PhysicalObject_Attachment> pxAttachment(m_pxManager->CreateAttachment(&Blueprint(uName, xParams), uName));
        ASSERT_NE(nullptr, pxAttachment);
        EXPECT_EQ(rxCase.uSwap, static_cast<Manager::ZT_PhysicalObject_Attachment_DetachableSkin*>(pxAttachment.get())->GetSwapSkin());
        // A detachable skin makes no entity through this call, whatever its swap skin, so it
        // answers with the no-guid value.
        EXPECT_EQ(Manager::kuNoGuid, pxAttachment->SpawnEntity(Tolva_Vector_3(0.0f, 0.0f, 0.0f)));
    }
}

// A linked detachable skin, once detached, falls as a client ephemeron of
// its skin from its marker, riding on the owner's bone until it lands; no
// server entity comes of it.
TEST_F(ZT_AttachmentManagerTest, ADetachedSkinFallsAsAnEphemeronOfItsSkin)
{
    WorldReset();
    // The camera is shared by the whole program. It is saved here and put back at the end so later
    // tests see it unchanged.
    Tolva_CameraData const xSavedCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Camera::GetCurrentCamera().SetPosition(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    Tolva_Camera::GetCurrentCamera().SetOrientation(Tolva_Matrix_3x3());
    // Ephemera are compared with this starting count, so the checks hold whatever was alive
    // before.
    unsigned int const uLive = ZT_ClientEntity_Ephemeron::GetNumLive();
    constexpr unsigned int kuID = 0x300;
    // Success returns the id that was passed in. The link to the marker is checked separately
    // before the skin is detached.
    ASSERT_EQ(kuID, m_pxManager->AddAttachment(&Blueprint(kuID, {{Manager::kuParamSkin, Store::Skin()}}), kuID, Store::Marker(), 0));
    ASSERT_TRUE(m_pxManager->IsAttachmentLinked(kuID));
    EXPECT_EQ(Manager::kuNoGuid, m_pxManager->DetachAttachment(kuID, Tolva_Vector_3(0.0f, -1.0f, 0.0f)));
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(kuID));
    EXPECT_EQ(uLive + 1, ZT_ClientEntity_Ephemeron::GetNumLive());
    std::vector<ZT_ClientEntity_Ephemeron*> apxMade;
    // Detaching returns no guid, so the new piece has to be found by walking the renderable list
    // and picking out the ephemera by type.
    Tolva_Entity_Renderable::s_xList.ForEach([&apxMade](Tolva_Entity_Renderable* pxEntity) {
        if (auto* const pxEphemeron = dynamic_cast<ZT_ClientEntity_Ephemeron*>(pxEntity))
            apxMade.push_back(pxEphemeron);
    });
    ASSERT_EQ(1u, apxMade.size());
    ZT_ClientEntity_Ephemeron* const pxPiece = apxMade[0];
    EXPECT_EQ(Store::Skin(), pxPiece->GetAnimation()->GetSkinHashID());
    EXPECT_NEAR(pxPiece->GetCurrentPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pxPiece->GetCurrentPosition().z, 3.0f, 1e-4f);
    ASSERT_NE(nullptr, pxPiece->GetBoneAttachment());
    // The piece is attached to the owner's animation, so it keeps following the owner's bone while
    // it falls.
    EXPECT_EQ(m_pxOwner->GetAnimation(), pxPiece->GetAnimation()->GetAttachedTo());
    // Marking and pruning happen while the owner is still alive, since the piece's animation hangs
    // on the owner's. The live count must then be back at its start.
    pxPiece->SetAsDestroyed();
    Tolva_Entity_System::PruneEntityLists();
    EXPECT_EQ(uLive, ZT_ClientEntity_Ephemeron::GetNumLive());
    Tolva_Camera::GetCurrentCamera() = xSavedCamera;
    WorldReset();
}

TEST_F(ZT_AttachmentManagerTest, EffectAttachmentsWithoutAnyEffectDrawNothingAndCarryNothing)
{
    // A copy of the shared random generator, taken before the attachment is made.
    Tolva_RandomGenerator const xBefore = Tolva_Random::s_xSharedGenerator;
    std::unique_ptr<Manager::Tolva_PhysicalObject_Attachment> pxAttachment(
        m_pxManager->CreateAttachment(&Blueprint(0x200, {{Manager::kuParamPFX, 0}}), 0x200));
    ASSERT_NE(nullptr, pxAttachment);
    EXPECT_EQ(nullptr, pxAttachment->GetAnimationAttachment());
    EXPECT_EQ(0u, static_cast<Manager::ZT_PhysicalObject_Attachment_PFX*>(pxAttachment.get())->GetEffectHash());
    Tolva_RandomGenerator xAfter = Tolva_Random::s_xSharedGenerator;
    Tolva_RandomGenerator xExpected = xBefore;
    // Two generators in the same state give the same next number, so equal steps show that
    // creating the attachment drew nothing. Stepping copies leaves the shared generator as it was.
    EXPECT_EQ(xExpected.Step(), xAfter.Step());
}

TEST_F(ZT_AttachmentManagerTest, DynamicExtentsAnswerNullWithoutASkinCollisionObject)
{
    // The test skin has no collision object; an unknown guid has no skin.
    EXPECT_EQ(nullptr, ZT_Dynamic_Extents::GetCollisionObject(0, m_pxOwner->GetGuid()));
    EXPECT_EQ(nullptr, ZT_Dynamic_Extents::GetCollisionObject(3, 424242u));
}
} // namespace zt_physicalobject_attachmentmanager_test
