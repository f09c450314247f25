// The interaction triggers' line of sight starts at the actor's model
// marker: by default the marker of its client half's animation.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_interactiontrigger_markers_test
{
typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;

class ZT_InteractionTriggerMarkersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base must be up before the store is made, and the ASSERT on the store ends the
        // set-up before a skin is added to an unready one.
        LocalServerWithPhysics::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        // A second one-bone skin carrying the interaction marker at (0, 1.5, 0).
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        // The name given here is the way back to this skin: the test passes its hash to MakeActor.
        ASSERT_TRUE(Tolva_Animation_System::NewSkin("it_marked_skin", pxSkin));
        pxSkin->Initialise(0, 1);
        pxSkin->m_piParents[0] = -1;
        // No offset and no rotation on the only bone, so the marker's own 1.5 reaches the result
        // unchanged.
        pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        auto* const pxMarkers =
            new Tolva_Hierarchy_Marker[1]{{{0.0f, 1.5f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, ZT_Interaction::kuMarkerHash}};
        ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 1));
    }
    // Goes against the order of creation: the actor plays an animation from the store, so it has
    // to go before the store, and the store before the base.
    void TearDown() override
    {
        m_pxActor.reset();
        m_pxStore.reset();
        LocalServerWithPhysics::TearDown();
    }
    // Replaces the actor of the step before under the same guid. A skin of 0 leaves it without an
    // animation, which is a case of its own below.
    ZT_ClientEntity_Actor& MakeActor(unsigned int uSkin, Tolva_Vector_3 const& rxAt)
    {
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        if (uSkin)
        {
            EXPECT_TRUE(m_pxActor->SetSkinAndAnimID(uSkin, Store::Still(), 0, 0.0f, 1.0f, rxAt, Tolva_Matrix_3x3()));
            // Run by hand, as the test has no frame loop to update the animation before its marker
            // is asked for.
            m_pxActor->GetAnimation()->ThreadedUpdate();
        }
        return *m_pxActor;
    }

    static constexpr unsigned int kuActor = 5740u;
    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

TEST_F(ZT_InteractionTriggerMarkersTest, TheMarkerIsTheClientHalfsModelMarker)
{
    ZT_InteractionTrigger_Neighbours xDefaults;
    // A value no case would produce. It is still there after three failed lookups, so a failure
    // leaves the caller's vector alone.
    Tolva_Vector_3 xMarker(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(xDefaults.FindActorMarker(kuActor, ZT_Interaction::kuMarkerHash, xMarker)) << "no actor";

    MakeActor(0, Tolva_Vector_3());
    EXPECT_FALSE(xDefaults.FindActorMarker(kuActor, ZT_Interaction::kuMarkerHash, xMarker)) << "no animation";

    MakeActor(Store::Skin(), Tolva_Vector_3(4.0f, 0.0f, 2.0f));
    EXPECT_FALSE(xDefaults.FindActorMarker(kuActor, ZT_Interaction::kuMarkerHash, xMarker)) << "a model without the marker";
    EXPECT_EQ(Tolva_Vector_3(-1.0f, -1.0f, -1.0f), xMarker);

    MakeActor(Tolva_GetHashID("it_marked_skin"), Tolva_Vector_3(4.0f, 0.0f, 2.0f));
    ASSERT_TRUE(xDefaults.FindActorMarker(kuActor, ZT_Interaction::kuMarkerHash, xMarker));
    // The actor's position plus the marker's offset: 4 + 0, 0 + 1.5 and 2 + 0.
    EXPECT_FLOAT_EQ(4.0f, xMarker.x);
    EXPECT_FLOAT_EQ(1.5f, xMarker.y);
    EXPECT_FLOAT_EQ(2.0f, xMarker.z);
    EXPECT_FALSE(xDefaults.FindActorMarker(kuActor + 1, ZT_Interaction::kuMarkerHash, xMarker)) << "another guid";
}
} // namespace zt_interactiontrigger_markers_test
