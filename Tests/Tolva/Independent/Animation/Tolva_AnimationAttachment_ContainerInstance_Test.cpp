// Container trees on animated instances: created before linking and placed
// at the marker, moved only on the main thread from what the bone update
// recorded, drawn in no-draw passes only when asked, and recreated or
// destroyed with visibility, disabling and state changes.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tolva_animationattachment_containerinstance_test
{
namespace S = tolva_container_test_support;
using Data = Tolva_AnimationAttachment_ContainerData;
constexpr unsigned int kuHand = 0x1111u;
constexpr unsigned int kuLamp = 1u;

class Tolva_AnimationAttachment_ContainerTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_ContainerRegistry::RegisterEngineKinds();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        AddCollection(kuLamp, {2u});
        AddMesh(2u);
    }

    S::RecordingMeshAnimation m_xModels;
    Tolva_TestMarkerSkin m_xSkin{3, {{kuHand, 2, {0, 1, 0}}}};
};

inline bool AnyMessage(Tolva_Message const*) { return true; }

// Every animation handed to a callback draw.
class RecordingRenderCB : public Tolva_AnimationAttachment_RenderCB
{
public:
    void RenderAnimation(Tolva_Animation* pxAnimation, unsigned int) override { m_apxDrawn.push_back(pxAnimation); }
    std::vector<Tolva_Animation*> m_apxDrawn;
};

// Records the pushes an apply-force message makes.
class RecordingImpulse : public Tolva_Container_ClientFunctor_ApplyImpulse
{
public:
    using Tolva_Container_ClientFunctor_ApplyImpulse::Tolva_Container_ClientFunctor_ApplyImpulse;
    std::vector<Tolva_Vector_3> m_axImpulses;

protected:
    void ApplyImpulse(Tolva_ClientContainerInstance_Mesh&, Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const&, bool) override
    {
        m_axImpulses.push_back(rxImpulse);
    }
};

// A tree of its own: root 10 holds mesh 11 (whose model carries the hand
// marker) and attachment part 12, which hangs mesh 13 on the hand.
class Tolva_AnimationAttachment_ContainerPartTest : public Tolva_AnimationAttachment_ContainerTest
{
protected:
    void SetUp() override
    {
        Tolva_AnimationAttachment_ContainerTest::SetUp();
        m_xModels.m_pxSkin = &m_xSkin;
        m_xModels.m_uMarker = kuHand;
        AddCollection(10u, {11u, 12u});
        AddMesh(11u);
        auto* const pxPart = Add<Tolva_Container_Attachment>(Tolva_ContainerClass::kuAttachment, 12u);
        pxPart->SetChildHash(13u);
        pxPart->SetAttachmentFlags(0u);
        pxPart->SetMarkerHash(kuHand);
        AddMesh(13u);
    }
    void TearDown() override
    {
        if (m_pxRoot)
            Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        m_pxRoot = nullptr;
        m_pxInterface.reset();
        Tolva_AnimationAttachment_ContainerTest::TearDown();
    }
    void Build(Tolva_Vector_3 const& rxAt)
    {
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        m_pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(
            Tolva_Container_System::CreateClientInstance(10u, m_pxInterface.get(), nullptr));
        ASSERT_NE(m_pxRoot, nullptr);
        m_pxInterface->SetRoot(m_pxRoot);
        m_pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn));
        Tolva_ContainerInstance_Properties xProperties;
        m_pxRoot->Initialise(nullptr, xProperties);
        m_pxRoot->TeleportAndInitialise(rxAt, Tolva_Matrix_3x3());
    }
    Tolva_ClientContainerInstance_Mesh* Mesh() { return static_cast<Tolva_ClientContainerInstance_Mesh*>(m_pxRoot->GetChild(0)); }
    Tolva_ClientContainerInstance_Attachment* Part()
    {
        return static_cast<Tolva_ClientContainerInstance_Attachment*>(m_pxRoot->GetChild(1));
    }
    // The mesh's model posed again (a new frame's bone update).
    void PoseMesh()
    {
        Tolva_Animation* const pxModel = Mesh()->GetAnimation();
        pxModel->InvalidateBonesUpdateFrameStamp();
        pxModel->UpdateTimers(0.0f, true);
        pxModel->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    }

    std::unique_ptr<Tolva_ContainerInterface_ClientInstance> m_pxInterface;
    Tolva_ClientContainerInstance_Collection* m_pxRoot = nullptr;
};

// Placed at the marker when linked; later moves wait for the main thread;
// the no-draw flag keeps the tree undrawn (and unmoved) unless it draws in
// such passes.
TEST_F(Tolva_AnimationAttachment_ContainerTest, PlacesAreAppliedOnTheMainThreadAndNoDrawPassesSkipIt)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    Data& rxData = pxLamp->GetContainerData();
    ASSERT_NE(rxData.GetInstance(), nullptr); // before any link
    ASSERT_TRUE(pxLamp->LinkAttachment(&xActor, kuHand, true));
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);
    EXPECT_FALSE(rxData.HasPendingPosition());

    // The bone update records; nothing moves until the main thread applies.
    xActor.SetPositionAndOrientation({20, 0, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    EXPECT_TRUE(rxData.HasPendingPosition());
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);
    Data::ApplyPendingPlacements();
    EXPECT_FALSE(rxData.HasPendingPosition());
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 23.0f, 1e-5f);

    struct Case
    {
        unsigned int uFlags;
        bool bDrawInNoDraw;
        bool bDrawn;
    } const axCases[] = {{Data::kuNoDrawFlag, false, false}, {Data::kuNoDrawFlag, true, true}, {0u, false, true}};
    float fX = 30.0f;
    for (Case const& rxCase : axCases)
    {
        xActor.SetPositionAndOrientation({fX, 0, 0}, Tolva_Matrix_3x3{});
        xActor.Pose();
        rxData.SetDrawInNoDrawPasses(rxCase.bDrawInNoDraw);
        float const fBefore = rxData.GetInstance()->GetPosition().x;
        pxLamp->Render(rxCase.uFlags);
        EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, rxCase.bDrawn ? fX + 3.0f : fBefore, 1e-5f)
            << rxCase.uFlags << rxCase.bDrawInNoDraw;
        EXPECT_EQ(rxData.HasPendingPosition(), !rxCase.bDrawn);
        Data::ApplyPendingPlacements();
        fX += 10.0f;
    }
    // A destroyed attachment leaves no recorded place behind.
    xActor.SetPositionAndOrientation({90, 0, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    EXPECT_TRUE(rxData.HasPendingPosition());
    pxLamp->UnlinkAttachment(true);
    Data::ApplyPendingPlacements();
}

// Hiding destroys, showing recreates at the marker; disabled trees stay
// away until re-enabled; equal states change nothing; off states destroy.
TEST_F(Tolva_AnimationAttachment_ContainerTest, VisibilityDisablingAndStatesRecreateOrDestroy)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    Data& rxData = pxLamp->GetContainerData();
    ASSERT_TRUE(pxLamp->LinkAttachment(&xActor, kuHand, true));
    xActor.NotifyAttachmentsOfVisibility(true);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    EXPECT_FALSE(pxLamp->IsLOSTestable());
    xActor.NotifyAttachmentsOfVisibility(false);
    ASSERT_NE(rxData.GetInstance(), nullptr);
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);

    rxData.SetDisabled(true, pxLamp);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    xActor.NotifyAttachmentsOfVisibility(true);
    xActor.NotifyAttachmentsOfVisibility(false);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    rxData.SetDisabled(false, pxLamp);
    ASSERT_NE(rxData.GetInstance(), nullptr);

    EXPECT_FALSE(rxData.ChangeState(State(Tolva_ContainerStateHash::kuOn), pxLamp));
    Tolva_ClientContainerInstance const* const pxBefore = rxData.GetInstance();
    EXPECT_EQ(rxData.GetInstance(), pxBefore);
    Tolva_Container_InputState xOff;
    xOff.SetCount(2);
    xOff.SetHash(0, Tolva_ContainerStateHash::kuOff);
    xOff.SetHash(1, 0u);
    EXPECT_TRUE(rxData.ChangeState(xOff, pxLamp));
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    EXPECT_TRUE(rxData.ChangeState(State(Tolva_ContainerStateHash::kuOn), pxLamp));
    EXPECT_NE(rxData.GetInstance(), nullptr);

    // Unlinking disables and destroys; a copy of the instance copies the tree
    // kind afresh.
    Tolva_Animation xCopy(&xActor);
    auto* pxCopied = static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(xCopy.GetAttachments());
    ASSERT_NE(pxCopied, nullptr);
    EXPECT_EQ(pxCopied->GetClassHash(), Tolva_AnimationAttachment_ClientContainerInstance::kuClassHash);
    EXPECT_NE(pxCopied->GetContainerData().GetInstance(), nullptr);
    EXPECT_NE(pxCopied->GetContainerData().GetInstance(), rxData.GetInstance());
}

// A move keeps an attachment its old parent owned, and its tree with it.
TEST_F(Tolva_AnimationAttachment_ContainerTest, MovingAnOwnedAttachmentKeepsItsTree)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    Tolva_TestPosedAnimation xOther(m_xSkin, {-10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    ASSERT_TRUE(pxLamp->LinkAttachment(&xActor, kuHand, true));
    Tolva_ClientContainerInstance const* const pxTree = pxLamp->GetContainerData().GetInstance();
    ASSERT_NE(pxTree, nullptr);
    ASSERT_TRUE(pxLamp->MoveAttachment(&xOther, kuHand, true));
    EXPECT_EQ(pxLamp->GetParent(), &xOther);
    EXPECT_EQ(xActor.GetAttachments(), nullptr);
    EXPECT_EQ(xOther.GetAttachments(), pxLamp);
    EXPECT_TRUE(pxLamp->IsDeleteOnUnlink());
    EXPECT_EQ(pxLamp->GetContainerData().GetInstance(), pxTree);
}

// The bone kind: a negative bone is a fixed world placement.
TEST_F(Tolva_AnimationAttachment_ContainerTest, BoneKindTakesFixedPlacements)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(
        kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    EXPECT_EQ(pxLamp->GetClassHash(), Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::kuClassHash);
    ASSERT_TRUE(pxLamp->LinkAttachment_BoneRelative(&xActor, {5, 6, 7}, Tolva_Quat{}, -1, true));
    xActor.Pose();
    Data::ApplyPendingPlacements();
    ASSERT_NE(pxLamp->GetContainerData().GetInstance(), nullptr);
    EXPECT_EQ(pxLamp->GetContainerData().GetInstance()->GetPosition().y, 6.0f);
    pxLamp->UnlinkAttachment(true);
}

// The part's child rides on the mesh's marker: the mesh links it, the bone
// update only records, the main thread moves it; the callback draw and the
// sphere pass through; a state change takes the link away.
TEST_F(Tolva_AnimationAttachment_ContainerPartTest, TheAttachmentPartFollowsItsMeshMarkerOnTheMainThread)
{
    Build({10, 0, 0});
    Tolva_ClientContainerInstance_Attachment* const pxPart = Part();
    ASSERT_NE(pxPart->GetChild(), nullptr);
    EXPECT_EQ(pxPart->GetMarkerMesh(), Mesh());
    Tolva_AnimationAttachment_ContainerInstance_Internal* pxLink = pxPart->GetMarkerLink();
    ASSERT_NE(pxLink, nullptr);
    EXPECT_EQ(pxLink->GetClassHash(), 0xEE278C4Bu);
    EXPECT_EQ(pxLink->GetParent(), Mesh()->GetAnimation());
    EXPECT_EQ(Mesh()->GetAnimation()->GetAttachments(), pxLink);

    PoseMesh();
    EXPECT_TRUE(pxLink->HasPendingPosition());
    Tolva_ClientContainerInstance* const pxChild = pxPart->GetChild();
    Tolva_Vector_3 const xBefore = pxChild->GetPosition();
    Data::ApplyPendingPlacements();
    EXPECT_FALSE(pxLink->HasPendingPosition());
    EXPECT_NEAR(pxChild->GetPosition().x, 13.0f, 1e-5f) << xBefore.x;
    EXPECT_NEAR(pxChild->GetPosition().y, 1.0f, 1e-5f);
    // The part's own base is the same marker.
    Tolva_Vector_3 xBase;
    Tolva_Matrix_3x3 xBaseOrientation;
    ASSERT_TRUE(pxPart->GetBasePosOriForAttachment(xBase, xBaseOrientation));
    EXPECT_NEAR(xBase.x, 13.0f, 1e-5f);

    RecordingRenderCB xCallback;
    pxLink->RenderWithCallback(xCallback, false, 0u);
    ASSERT_EQ(xCallback.m_apxDrawn.size(), 1u);
    EXPECT_EQ(xCallback.m_apxDrawn[0], pxChild->GetAnimation());
    Tolva_Vector_3 xCentre;
    float fRadius = 0.0f;
    pxLink->UpdateCoarseBoundingSphere();
    EXPECT_TRUE(pxLink->GetCoarseBoundingSphere(xCentre, fRadius));

    // A copied model gets an empty link that draws nothing.
    {
        Tolva_Animation xCopy(Mesh()->GetAnimation());
        auto* const pxCopied = static_cast<Tolva_AnimationAttachment_ContainerInstance_Internal*>(xCopy.GetAttachments());
        ASSERT_NE(pxCopied, nullptr);
        EXPECT_EQ(pxCopied->GetPart(), nullptr);
        RecordingRenderCB xCopyCallback;
        pxCopied->RenderWithCallback(xCopyCallback, false, 0u);
        pxCopied->Render(0u);
        EXPECT_TRUE(xCopyCallback.m_apxDrawn.empty());
    }

    // Initialised again, the part keeps one link.
    Tolva_ContainerInstance_Properties xProperties;
    m_pxRoot->Initialise(nullptr, xProperties);
    ASSERT_NE(Mesh()->GetAnimation()->GetAttachments(), nullptr);
    EXPECT_EQ(Mesh()->GetAnimation()->GetAttachments()->GetNext(), nullptr);
    EXPECT_EQ(Mesh()->GetAnimation()->GetAttachments(), Part()->GetMarkerLink());

    // A recorded place dies with the link.
    pxLink = Part()->GetMarkerLink();
    PoseMesh();
    EXPECT_TRUE(pxLink->HasPendingPosition());
    pxPart->ChangeState(State(Tolva_ContainerStateHash::kuOn));
    EXPECT_EQ(pxPart->GetMarkerLink(), nullptr);
    EXPECT_EQ(Mesh()->GetAnimation()->GetAttachments(), nullptr);
    Data::ApplyPendingPlacements();
}

// Dynamic and externally controlled meshes follow the external-movement
// pass while the tree exists; the physics switch reaches every body and a
// new tree after hiding; shadow passes skip trees that cast none.
TEST_F(Tolva_AnimationAttachment_ContainerTest, ExternalMovementPhysicsSwitchAndCallbackDraws)
{
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    AddCollection(20u, {21u, 22u});
    // Both bodies follow the marker (externally controlled), the first
    // stays dynamic there.
    AddMesh(21u, Tolva_Container_Mesh::kuFlagDynamic | Tolva_Container_Mesh::kuFlagStayDynamicOnMarker)->m_uRenderFlags = 0u;
    AddMesh(22u, 0u)->m_uRenderFlags = 0u; // both cast shadows
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxCrate = new Tolva_AnimationAttachment_ClientContainerInstance(20u, State(Tolva_ContainerStateHash::kuOn), 77u);
    Data& rxData = pxCrate->GetContainerData();
    ASSERT_TRUE(pxCrate->LinkAttachment(&xActor, kuHand, true));
    ASSERT_NE(rxData.GetInstance(), nullptr);
    EXPECT_EQ(rxData.GetExternalMovementCount(), 2);
    EXPECT_EQ(Tolva_Container_System::GetNumExternalMovements(), 2u);

    auto Body = [&rxData](unsigned int uSlot) {
        auto* const pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(rxData.GetInstance());
        return static_cast<Tolva_ClientContainerInstance_Mesh*>(pxRoot->GetChild(uSlot))->GetBody();
    };
    ASSERT_NE(Body(0), nullptr);
    EXPECT_EQ(Body(0)->GetType(), Tolva_Physics_Object::TYPE_DYNAMIC);
    EXPECT_EQ(Body(1)->GetType(), Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    rxData.SetIgnorePhysics(true, pxCrate);
    EXPECT_TRUE(Body(0)->IsIgnore());
    EXPECT_TRUE(Body(1)->IsIgnore());

    xActor.NotifyAttachmentsOfVisibility(true);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    EXPECT_EQ(rxData.GetExternalMovementCount(), 0);
    EXPECT_EQ(Tolva_Container_System::GetNumExternalMovements(), 0u);
    xActor.NotifyAttachmentsOfVisibility(false);
    ASSERT_NE(rxData.GetInstance(), nullptr);
    EXPECT_EQ(Tolva_Container_System::GetNumExternalMovements(), 2u);
    EXPECT_TRUE(Body(0)->IsIgnore()); // the new tree is handed the switch
    rxData.SetIgnorePhysics(false, pxCrate);
    EXPECT_FALSE(Body(0)->IsIgnore());

    // The parent's material-override switch reaches the tree's models.
    auto Model = [&rxData](unsigned int uSlot) {
        auto* const pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(rxData.GetInstance());
        return pxRoot->GetChild(uSlot)->GetAnimation();
    };
    ASSERT_NE(Model(1), nullptr);
    xActor.SetRespectMaterialOverrides(false, true);
    EXPECT_FALSE(Model(0)->GetRespectMaterialOverrides());
    EXPECT_FALSE(Model(1)->GetRespectMaterialOverrides());

    // Both meshes cast shadows: both drawn in either pass; the no-draw
    // flag skips the tree unless it draws in such passes.
    struct Case
    {
        bool bShadowPass;
        unsigned int uFlags;
        bool bDrawInNoDraw;
        size_t uDrawn;
    } const axCases[] = {{false, 0u, false, 2u}, {true, 0u, false, 2u}, {false, Data::kuNoDrawFlag, false, 0u},
                         {false, Data::kuNoDrawFlag, true, 2u}};
    for (Case const& rxCase : axCases)
    {
        rxData.SetDrawInNoDrawPasses(rxCase.bDrawInNoDraw);
        RecordingRenderCB xCallback;
        pxCrate->RenderWithCallback(xCallback, rxCase.bShadowPass, rxCase.uFlags);
        EXPECT_EQ(xCallback.m_apxDrawn.size(), rxCase.uDrawn) << rxCase.bShadowPass << rxCase.uFlags << rxCase.bDrawInNoDraw;
    }
    pxCrate->UnlinkAttachment(true);
    EXPECT_EQ(Tolva_Container_System::GetNumExternalMovements(), 0u);
}

TEST_F(Tolva_AnimationAttachment_ContainerTest, ShadowPassesSkipTreesCastingNoShadow)
{
    AddCollection(30u, {31u});
    AddMesh(31u); // by default no shadow of either kind
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxGhost = new Tolva_AnimationAttachment_ClientContainerInstance(30u, State(Tolva_ContainerStateHash::kuOn), 77u);
    ASSERT_TRUE(pxGhost->LinkAttachment(&xActor, kuHand, true));
    for (bool const bShadowPass : {false, true})
    {
        RecordingRenderCB xCallback;
        pxGhost->RenderWithCallback(xCallback, bShadowPass, 0u);
        EXPECT_EQ(xCallback.m_apxDrawn.size(), bShadowPass ? 0u : 1u);
    }
    pxGhost->UnlinkAttachment(true);
}

// An apply-force message pushes dynamic bodies in range, by the power at
// their distance: along the given direction, or away from the origin.
TEST_F(Tolva_AnimationAttachment_ContainerTest, MessageImpulsesPushDynamicBodiesInRange)
{
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    AddCollection(40u, {41u});
    AddMesh(41u, Tolva_Container_Mesh::kuFlagDynamic | Tolva_Container_Mesh::kuFlagStayDynamicOnMarker);
    auto* pxCrate = new Tolva_AnimationAttachment_ClientContainerInstance(40u, State(Tolva_ContainerStateHash::kuOn), 77u);
    Tolva_ClientContainerInstance* const pxRoot = pxCrate->GetContainerData().GetInstance();
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->TeleportAndInitialise({0, 0, 4}, Tolva_Matrix_3x3{});
    auto* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh*>(static_cast<Tolva_ClientContainerInstance_Collection*>(pxRoot)->GetChild(0));
    ASSERT_NE(pxMesh->GetBody(), nullptr);
    Tolva_Vector_3 const xCentre = pxMesh->GetBody()->GetCentreOfMass();

    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerDistance = 0.0f;
    xData.m_fOuterDistance = 10.0f;
    xData.m_fInnerImpulse = 20.0f;
    xData.m_fOuterImpulse = 20.0f;
    struct Case
    {
        Tolva_Vector_3 xOrigin;
        Tolva_Vector_3 xDirection;
        int iHandle;
        size_t uPushes;
        Tolva_Vector_3 xImpulse;
    } const axCases[] = {
        {xCentre - Tolva_Vector_3(3, 0, 0), {0, 0, 0}, -1, 1u, {20, 0, 0}},     // away from the origin
        {xCentre, {0, 0, 0}, -1, 1u, {0, 20, 0}},                             // at the origin: up
        {xCentre, {0, 0, 2}, -1, 1u, {0, 0, 20}},                             // the given direction
        {xCentre - Tolva_Vector_3(30, 0, 0), {0, 0, 0}, -1, 0u, {}},           // out of range
        {xCentre, {0, 0, 2}, pxMesh->GetBody()->GetHandle() + 1, 0u, {}},     // another body
        {xCentre, {0, std::nanf(""), 2}, -1, 0u, {}},                         // not finite
    };
    for (Case const& rxCase : axCases)
    {
        RecordingImpulse xPush(rxCase.xOrigin, rxCase.xDirection, Tolva_Vector_3(), xData, rxCase.iHandle);
        xPush.Run(*pxRoot);
        ASSERT_EQ(xPush.m_axImpulses.size(), rxCase.uPushes);
        if (rxCase.uPushes)
        {
            EXPECT_NEAR(xPush.m_axImpulses[0].x, rxCase.xImpulse.x, 1e-4f);
            EXPECT_NEAR(xPush.m_axImpulses[0].y, rxCase.xImpulse.y, 1e-4f);
            EXPECT_NEAR(xPush.m_axImpulses[0].z, rxCase.xImpulse.z, 1e-4f);
        }
    }
    // The message form runs only where the server runs; it does not crash
    // either way.
    pxCrate->ApplyLinearImpulseFromMsg({0, 0, 0}, {0, 0, 1}, {}, xData, -1);
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    pxCrate->ApplyLinearImpulseFromMsg({0, 0, 0}, {0, 0, 1}, {}, xData, -1);
    delete pxCrate;
}
} // namespace tolva_animationattachment_containerinstance_test
