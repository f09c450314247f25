// An explosion reaching an explosive container attachment pushes the
// attachment's dynamic bodies away from it; other attachments are not taken.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include <gtest/gtest.h>

namespace zt_container_attachmentimpulse_test
{
namespace S = tolva_container_test_support;

// Accepts every message unread, so nothing sent during a test is turned down by the project
// handler.
inline bool AnyMessage(Tolva_Message const*) { return true; }

class AttachmentImpulseTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the handler set below is cleared
        // while the base is still up.
        S::ContainerFixture::SetUp();
        Tolva_ContainerRegistry::RegisterEngineKinds();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    }
    void TearDown() override
    {
        // The handler is set through a static call and would otherwise carry over into later
        // tests.
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        S::ContainerFixture::TearDown();
    }
    S::RecordingMeshAnimation m_xModels;
};

TEST_F(AttachmentImpulseTest, TheExplosionPushesTheAttachmentsDynamicBodiesAway)
{
    // The ids tie the tree together: collection 40 lists 41 as its one child, which is why
    // GetChild(0) below is the mesh.
    AddCollection(40u, {41u});
    AddMesh(41u, Tolva_Container_Mesh::kuFlagDynamic | Tolva_Container_Mesh::kuFlagStayDynamicOnMarker);
    auto* const pxCrate = new Tolva_AnimationAttachment_ClientContainerInstance(40u, State(Tolva_ContainerStateHash::kuOn), 77u);
    Tolva_ClientContainerInstance* const pxRoot = pxCrate->GetContainerData().GetInstance();
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->TeleportAndInitialise({0, 0, 4}, Tolva_Matrix_3x3{});
    // Both casts are unchecked and hold only while 40 is a collection and its first child a mesh.
    auto* const pxMesh =
        static_cast<Tolva_ClientContainerInstance_Mesh*>(static_cast<Tolva_ClientContainerInstance_Collection*>(pxRoot)->GetChild(0));
    ASSERT_NE(pxMesh->GetBody(), nullptr);
    // Read after the teleport and taken from the body itself, so the explosion's offset below lies
    // purely along x.
    Tolva_Vector_3 const xCentre = pxMesh->GetBody()->GetCentreOfMass();

    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerDistance = 0.0f;
    xData.m_fOuterDistance = 10.0f;
    // Equal impulses at both distances keep the result independent of any falloff; the explosion
    // is 3 units away, inside the 0 to 10 range.
    xData.m_fInnerImpulse = 20.0f;
    xData.m_fOuterImpulse = 20.0f;
    // Subtracted below, so a velocity the body already had does not count as push.
    Tolva_Vector_3 const xBefore = pxMesh->GetBody()->GetLinVelocity();
    // The explosion sits at -x of the body, so away is +x, while the direction passed is +z to
    // tell the two apart.
    ASSERT_TRUE(ZT_PhysicalObject_Neighbours::Get().ApplyImpulseToAttachment(*pxCrate, xCentre - Tolva_Vector_3(3, 0, 0),
                                                                              Tolva_Vector_3(0, 0, 1), xData));
    Tolva_Vector_3 const xPushed = pxMesh->GetBody()->GetLinVelocity() - xBefore;
    // Away from the explosion, whatever direction the explosion came with.
    EXPECT_GT(xPushed.x, 0.0f);
    EXPECT_NEAR(xPushed.y, 0.0f, 1e-4f);
    // A push along the passed direction would show up here.
    EXPECT_NEAR(xPushed.z, 0.0f, 1e-4f);
    delete pxCrate;


    // The bone-carried kind is no explosive attachment: not taken.
    auto* const pxCarried =
        new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(40u, State(Tolva_ContainerStateHash::kuOn), 77u);
    // Container, state and impulse data match the accepted case, leaving the attachment's kind as
    // the reason for the refusal.
    EXPECT_FALSE(ZT_PhysicalObject_Neighbours::Get().ApplyImpulseToAttachment(*pxCarried, {}, Tolva_Vector_3(0, 0, 1), xData));
    delete pxCarried;
}
} // namespace zt_container_attachmentimpulse_test
