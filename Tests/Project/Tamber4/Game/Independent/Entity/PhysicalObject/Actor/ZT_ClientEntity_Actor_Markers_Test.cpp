// The client actor's marker step: the chest, eyes and tag marker come from
// the skeleton's markers where it has them and from the approximations
// where it does not; a teleport takes them along at once.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ZT_ClientEntity_Actor_Markers_Test_Local
{
constexpr unsigned int kuChestMarker = 0xE5A85D03u;
constexpr unsigned int kuEyesMarker = 0x002FBC62u;

// One bone-less skin with a chest and an eyes marker, and a still clip.
class MarkerSkinStore
{
public:
    static unsigned int Skin() { return Tolva_GetHashID("mk_skin"); }
    static unsigned int Still() { return Tolva_GetHashID("mk_still"); }

    MarkerSkinStore()
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        m_bReady = Tolva_Animation_System::NewSkin("mk_skin", pxSkin);
        if (m_bReady)
        {
            pxSkin->Initialise(0, 1);
            pxSkin->m_piParents[0] = -1;
            pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
            // The chest low (a body on the ground), the eyes above it.
            auto* const pxMarkers = new Tolva_Hierarchy_Marker[2]{
                {{0.5f, -0.2f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, kuChestMarker},
                {{0.9f, -0.3f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, kuEyesMarker}};
            m_bReady = pxSkin->SetMarkers(pxMarkers, 2);
        }
        m_bReady = m_bReady && Tolva_Animation_System::NewAnimation("mk_still", pxClip) && pxClip->InitialiseCompressedSingleFrameAnim(1);
        if (m_bReady)
            pxClip->CalculateSingleFrameAnimFlag();
    }
    ~MarkerSkinStore()
    {
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    MarkerSkinStore(MarkerSkinStore const&) = delete;
    MarkerSkinStore& operator=(MarkerSkinStore const&) = delete;
    bool IsReady() const { return m_bReady; }

private:
    bool m_bReady = false;
};

class ZTClientActorMarkers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        Tolva_NetMsg::UnregisterAll();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static void Animate(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxAt)
    {
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, rxActor.GetClassID());
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.xPosition = rxAt;
        xUpdate.auSkinIDs[0] = MarkerSkinStore::Skin();
        xUpdate.uAnimHash = MarkerSkinStore::Still();
        rxActor.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    }
};

void ExpectNear(Tolva_Vector_3 const& rxWant, Tolva_Vector_3 const& rxGot, char const* szWhat)
{
    EXPECT_NEAR(rxWant.x, rxGot.x, 1e-4f) << szWhat;
    EXPECT_NEAR(rxWant.y, rxGot.y, 1e-4f) << szWhat;
    EXPECT_NEAR(rxWant.z, rxGot.z, 1e-4f) << szWhat;
}

// Without an animation every position is its approximation: the chest 1 m
// and the eyes (and the tag marker) 1.2 m above the feet, the eyes facing
// as the actor does. The teleport itself stores them.
TEST_F(ZTClientActorMarkers, WithoutMarkersTheApproximationsAreStored)
{
    ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8190);
    xActor.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3());
    Tolva_Vector_3 xChest, xEyes, xTag;
    xActor.GetChestPosition(xChest);
    xActor.GetEyesPosition(xEyes);
    xActor.GetStoredTagMarkerPosition(xTag);
    Tolva_Vector_3 const xFeet = xActor.GetCurrentPosition();
    ExpectNear(xFeet + Tolva_Vector_3(0.0f, -1.0f, 0.0f), xChest, "chest");
    ExpectNear(xFeet + Tolva_Vector_3(0.0f, -1.2f, 0.0f), xEyes, "eyes");
    ExpectNear(xEyes, xTag, "tag");
    // Every reader's tag marker is the stored one, not the body box's top.
    Tolva_Vector_3 xRead;
    xActor.GetTagMarkerPosition(xRead);
    ExpectNear(xTag, xRead, "the tag marker read");
    Tolva_Matrix_3x3 xEyesOrientation;
    xActor.GetEyesOrientation(xEyesOrientation);
    EXPECT_TRUE(xEyesOrientation == xActor.GetCurrentOrientation());
}

// With the skeleton's markers the chest and eyes are theirs, where the body
// is (a downed soldier's chest lies low); the tag marker the skeleton lacks
// is the approximate eyes.
TEST_F(ZTClientActorMarkers, TheSkeletonsMarkersGiveTheChestAndEyes)
{
    MarkerSkinStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8191);
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
    Animate(xActor, xAt);
    ASSERT_NE(nullptr, xActor.GetAnimation());
    Tolva_Vector_3 xExpectedChest, xExpectedEyes;
    ASSERT_TRUE(xActor.GetMarkerPosition(kuChestMarker, xExpectedChest));
    ASSERT_TRUE(xActor.GetMarkerPosition(kuEyesMarker, xExpectedEyes));
    ZT_ClientActor_FrameNeighbours::Get().UpdateMarkers(xActor);
    Tolva_Vector_3 xChest, xEyes, xTag;
    xActor.GetChestPosition(xChest);
    xActor.GetEyesPosition(xEyes);
    xActor.GetStoredTagMarkerPosition(xTag);
    ExpectNear(xExpectedChest, xChest, "chest");
    ExpectNear(xExpectedEyes, xEyes, "eyes");
    // The markers lie beside the feet, low, not where the approximations
    // (straight above them) would.
    ExpectNear(xAt + Tolva_Vector_3(0.5f, -0.2f, 0.0f), xChest, "chest beside the feet");
    Tolva_Vector_3 xApproximateEyes = xActor.GetCurrentPosition();
    ZT_ClientEntity_Actor::GetApproximateEyesPosition(&xActor, xActor.GetCurrentOrientation(), xApproximateEyes);
    ExpectNear(xApproximateEyes, xTag, "tag");
}
// The frame's marker step gives, bit for bit, what the chest, eyes and tag
// steps give one after the other, with and without the skeleton's markers.
TEST_F(ZTClientActorMarkers, TheFramesStepIsTheThreeStepsBitForBit)
{
    MarkerSkinStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Matrix_3x3 xTurned;
    xTurned.SetColumn(0, Tolva_Vector_3(0.6f, 0.0f, -0.8f));
    xTurned.SetColumn(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xTurned.SetColumn(2, Tolva_Vector_3(0.8f, 0.0f, 0.6f));
    for (bool const bSkeleton : {false, true})
    {
        ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, bSkeleton ? 8193u : 8192u);
        if (bSkeleton)
            Animate(xActor, Tolva_Vector_3(1.3f, 0.7f, 2.9f));
        else
            xActor.TeleportTo(Tolva_Vector_3(1.3f, 0.7f, 2.9f), xTurned);
        ASSERT_EQ(bSkeleton, xActor.GetAnimation() != nullptr);
        xActor.UpdateChestMarkerLocation();
        xActor.UpdateEyesMarkerLocation();
        xActor.UpdateTagMarkerPosition();
        Tolva_Vector_3 axWant[3], axGot[3];
        Tolva_Matrix_3x3 xWantEyes, xGotEyes;
        xActor.GetChestPosition(axWant[0]);
        xActor.GetEyesPosition(axWant[1]);
        xActor.GetStoredTagMarkerPosition(axWant[2]);
        xActor.GetEyesOrientation(xWantEyes);
        xActor.SetMarkerPositions(Tolva_Vector_3(9.0f, 9.0f, 9.0f), Tolva_Vector_3(9.0f, 9.0f, 9.0f));
        ZT_ClientActor_FrameNeighbours::Get().UpdateMarkers(xActor);
        xActor.GetChestPosition(axGot[0]);
        xActor.GetEyesPosition(axGot[1]);
        xActor.GetStoredTagMarkerPosition(axGot[2]);
        xActor.GetEyesOrientation(xGotEyes);
        EXPECT_EQ(0, std::memcmp(axWant, axGot, sizeof axWant)) << bSkeleton;
        EXPECT_EQ(0, std::memcmp(&xWantEyes, &xGotEyes, sizeof xWantEyes)) << bSkeleton;
    }
}
} // namespace ZT_ClientEntity_Actor_Markers_Test_Local
