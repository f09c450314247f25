// The aiming soldier's look reference: one metre back from the muzzle
// marker of its client half along the marker's own forward axis, on a
// real client actor whose model turns the marker a quarter turn from the
// actor's facing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

namespace zt_framework_forms_look_reference_test
{
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using Update = Tolva_Message_PhysicalObject_ClientUpdate;

constexpr unsigned int kuSoldier = 610;
constexpr unsigned int kuBare = 611;

class LookReferenceTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        // One bone; the muzzle marker of the model frame at (1, 2, 3),
        // turned a quarter turn about the up axis.
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        ASSERT_TRUE(Tolva_Animation_System::NewSkin("ff_rifleman", pxSkin) && pxSkin->Initialise(0, 1));
        pxSkin->m_piParents[0] = -1;
        pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        auto* const pxMarkers = new Tolva_Hierarchy_Marker[1]{
            {{1.0f, 2.0f, 3.0f}, {0, 0, 1, 0, 1, 0, -1, 0, 0}, 0xFFFFFFFFu, ZT_FrameworkForms_Neighbours::kuMuzzleMarker}};
        ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 1));
        Update::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
        m_pxSoldier = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
        m_pxBare = std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, kuBare);
        GiveModel(*m_pxSoldier, Tolva_GetHashID("ff_rifleman"));
        GiveModel(*m_pxBare, Store::Skin());
        ASSERT_NE(nullptr, m_pxSoldier->GetAnimation());
        ASSERT_NE(nullptr, m_pxBare->GetAnimation());
    }
    void TearDown() override
    {
        m_pxBare.reset();
        m_pxSoldier.reset();
        Tolva_NetMsg::UnregisterAll();
        m_pxStore.reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static void GiveModel(ZT_ClientEntity_Actor& rxActor, unsigned int uSkin)
    {
        Update xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = uSkin;
        xUpdate.uAnimHash = Store::Still();
        rxActor.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxSoldier, m_pxBare;
};

// The marker's own forward axis lies across the actor's facing, so the
// reference moves one metre sideways from the muzzle and keeps its height
// and depth; without the marker or the client half nothing is answered.
TEST_F(LookReferenceTest, TheReferenceStepsBackAlongTheMuzzleMarkersOwnAxis)
{
    Tolva_Vector_3 xMuzzle;
    ASSERT_TRUE(m_pxSoldier->GetWorldSpaceMarkerPoint(ZT_FrameworkForms_Neighbours::kuMuzzleMarker, &xMuzzle, nullptr));
    Tolva_Vector_3 xReference;
    ASSERT_TRUE(ZT_FrameworkForms_Neighbours::GetMuzzleReference(kuSoldier, xReference));
    Tolva_Vector_3 const xStep = xMuzzle - xReference;
    EXPECT_NEAR(1.0f, std::fabs(xStep.x), 1e-5f);
    EXPECT_NEAR(0.0f, xStep.y, 1e-5f);
    EXPECT_NEAR(0.0f, xStep.z, 1e-5f) << "not along the actor's own facing";

    Tolva_Vector_3 const xKept(7.0f, 8.0f, 9.0f);
    for (unsigned int const uOwner : {kuBare, 4321u})
    {
        SCOPED_TRACE(uOwner);
        Tolva_Vector_3 xOut = xKept;
        EXPECT_FALSE(ZT_FrameworkForms_Neighbours::GetMuzzleReference(uOwner, xOut));
        EXPECT_EQ(xKept, xOut);
    }
}

} // namespace zt_framework_forms_look_reference_test
