/*
 * Builds small container trees from definitions made on the spot and checks the client instances
 * that come out: their ids, on and off states, traversals, culling, timers and several kinds of
 * part. Build creates a root collection through Tolva_Container_System, gives it a state,
 * initialises it and places it; the test then drives that root and ends with Destroy. Strobe parts
 * are made as RecordingLeaf, whose constructor and destructor append to two global lists, so tests
 * can compare creation and destruction order. Two tests replace process-wide settings, the camera
 * planes and the shake function, and put them back at their end.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_client_container_instance_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using Collection = Tolva_ClientContainerInstance_Collection;

// The order in which strobe parts are created and destroyed.
inline std::vector<unsigned int> g_xCreated;
inline std::vector<unsigned int> g_xDestroyed;

// Takes the place of the strobe class once SetUp has registered it. Collections and health parts
// of the same tree leave no entry in the lists, so expected orders name strobe hashes alone.
class RecordingLeaf : public Tolva_ClientContainerInstance
{
public:
    RecordingLeaf(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface)
        : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
    {
        // The hash comes from the definition passed in, so the entry is made as soon as the base
        // constructor has finished.
        g_xCreated.push_back(rxDefinition.GetContainerHash());
    }
    // The base part of the object is still alive while this body runs, so its hash can still be
    // read here.
    ~RecordingLeaf() override { g_xDestroyed.push_back(GetContainerHash()); }
};

// Counts what a traversal visits.
class CountingFunctor : public Tolva_Container_ClientFunctor_Const
{
public:
    // The filter is copied into a member, so a test may pass a braced temporary that is gone
    // before the traversal starts.
    explicit CountingFunctor(Tolva_ContainerTraversalFlags const& rxFilter) : m_xFilter(rxFilter) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override { rxFlags = m_xFilter; }
    // Hashes are appended in visiting order, so comparing the whole list checks the order as well
    // as the selection.
    void Process(Tolva_ClientContainerInstance const& rxInstance) override { m_xVisited.push_back(rxInstance.GetContainerHash()); }
    Tolva_ContainerTraversalFlags m_xFilter;
    std::vector<unsigned int> m_xVisited;
};

// Owns the interface the instances are built with, but not the root: Build returns a raw pointer,
// and the test has to pass it to Destroy before TearDown deletes the interface.
class ClientContainerInstanceTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        // The lists are globals that outlive a test, so entries left by the previous one must go
        // before anything is built.
        g_xCreated.clear();
        g_xDestroyed.clear();
        Tolva_ContainerRegistry::GetInstance().AddClientInstance(
            CK::kuStrobe, &Tolva_ContainerRegisterClientInstance<RecordingLeaf>::CreateInstance, true);
    }
    void TearDown() override
    {
        m_pxInterface.reset();
        S::ContainerFixture::TearDown();
    }
    // The root collection of that hash with the input state given, built,
    // initialised and placed at the origin.
    Collection* Build(unsigned int uHash, unsigned int uState = Tolva_ContainerStateHash::kuOn)
    {
        // Assigning here deletes the interface of an earlier Build, so a test that builds twice
        // has to destroy its first root before the second call.
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        auto* const pxRoot = static_cast<Collection*>(Tolva_Container_System::CreateClientInstance(uHash, m_pxInterface.get(), nullptr));
        if (!pxRoot)
            return nullptr;
        m_pxInterface->SetRoot(pxRoot);
        // The state goes in before Initialise, so the properties that Initialise fills describe
        // the tree in that state. Tests read counts such as m_uHealthParts from the copy kept in
        // m_xProperties.
        pxRoot->ChangeState(State(uState));
        Tolva_ContainerInstance_Properties xProperties;
        pxRoot->Initialise(nullptr, xProperties);
        m_xProperties = xProperties;
        pxRoot->TeleportAndInitialise(Tolva_Vector_3(), Tolva_Matrix_3x3());
        return pxRoot;
    }
    void Destroy(Collection* pxRoot)
    {
        // The tree is destroyed while its interface still exists. The root pointer is cleared
        // afterwards, so the interface does not keep the address of a deleted object.
        Tolva_Container_System::DestroyClientInstance(pxRoot);
        if (m_pxInterface)
            m_pxInterface->SetRoot(nullptr);
    }

    std::unique_ptr<Tolva_ContainerInterface_ClientInstance> m_pxInterface;
    Tolva_ContainerInstance_Properties m_xProperties;
};
} // namespace tolva_client_container_instance_test

using Tolva_ClientContainerInstanceTest = tolva_client_container_instance_test::ClientContainerInstanceTest;
namespace CK = Tolva_ContainerClass;

TEST_F(Tolva_ClientContainerInstanceTest, UniqueIdsSpellThePath)
{
    struct Case
    {
        unsigned int uParent, uIndex, uID;
    };
    // A child's id is the parent's id shifted up one byte, with the index plus one in the low
    // byte: parent 1, index 1 gives 0x100 + 2 = 0x102. Index 255 would need 256, which no byte
    // holds, and 0x01020304 already fills its four bytes, so both give 0xFFFFFFFF, the value for
    // no id. A parent without an id passes that on to its children.
    for (Case const& rxCase : {Case{0, 0, 1}, Case{1, 1, 0x102}, Case{0, 254, 255}, Case{0, 255, 0xFFFFFFFF}, Case{0x010203, 0, 0x01020301},
                               Case{0x01020304, 0, 0xFFFFFFFF}, Case{0xFFFFFFFF, 0, 0xFFFFFFFF}})
        EXPECT_EQ(Tolva_ContainerUID::MakeChild(rxCase.uParent, rxCase.uIndex), rxCase.uID) << rxCase.uParent << "/" << rxCase.uIndex;
    struct Relative
    {
        unsigned int uID, uRelative;
    };
    // The relative form moves the first step of the path into the top byte, so a search can peel
    // off one byte per level: 5 becomes 0x05000000 and 0x0102 becomes 0x01020000. Zero, the root,
    // and 0xFFFFFFFF stay as they are.
    for (Relative const& rxCase : {Relative{0, 0}, Relative{5, 0x05000000}, Relative{0x0102, 0x01020000}, Relative{0x01000000, 0x01000000},
                                   Relative{0xFFFFFFFF, 0xFFFFFFFF}, Relative{0x00010203, 0x01020300}})
        EXPECT_EQ(Tolva_ContainerUID::ToRelative(rxCase.uID), rxCase.uRelative) << rxCase.uID;

    // 0x0102 finds child 0, then its child 1; ids past the children or into
    // empty slots find nothing.
    AddCollection(1u, {2u, 3u});
    // With this tree, collection 2 has id 1, health 3 has id 2, and the health parts 4 and 5
    // inside the collection have ids 0x0101 and 0x0102.
    AddCollection(2u, {4u, 5u});
    AddHealth(3u);
    AddHealth(4u);
    AddHealth(5u);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    Tolva_ClientContainerInstance* const pxFound = m_pxInterface->FindFromUniqueID(0x0102);
    ASSERT_NE(pxFound, nullptr);
    EXPECT_EQ(pxFound->GetContainerHash(), 5u);
    EXPECT_EQ(pxFound->GetUniqueID(), 0x0102u);
    EXPECT_EQ(m_pxInterface->FindFromUniqueID(0)->GetContainerHash(), 1u);
    EXPECT_EQ(m_pxInterface->FindFromUniqueID(2)->GetContainerHash(), 3u);
    EXPECT_EQ(m_pxInterface->FindFromUniqueID(3), nullptr);
    EXPECT_EQ(m_pxInterface->FindFromUniqueID(0x0103), nullptr);
    EXPECT_EQ(m_pxInterface->FindFromUniqueID(0xFFFFFFFF), nullptr);
    // The typed searches differ when the id names a part of another kind. 0x0101 is a health part,
    // so the collection search returns null, while the variant with the parent steps up to
    // collection 2. For 0x01, already a collection, that variant returns the part itself.
    EXPECT_EQ(pxRoot->FindFromUniqueID_Health(0x0101)->GetContainerHash(), 4u);
    EXPECT_EQ(pxRoot->FindFromUniqueID_Collection(0x0101), nullptr);
    EXPECT_EQ(pxRoot->FindFromUniqueID_CollectionOrParent(0x0101)->GetContainerHash(), 2u);
    EXPECT_EQ(pxRoot->FindFromUniqueID_CollectionOrParent(0x01)->GetContainerHash(), 2u);
    EXPECT_EQ(pxRoot->FindFromHash(4u)->GetUniqueID(), 0x0101u);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, TheChildAtIndex255HasNoId)
{
    std::vector<unsigned int> xChildren;
    for (unsigned int u = 0; u < 256; ++u)
        xChildren.push_back(1000u + u);
    Tolva_Container_Collection* const pxDefinition = AddCollection(1u, {});
    // The list is written into the definition after it was added but before Build, which is early
    // enough for all 256 children to be made.
    pxDefinition->GetChildren() = xChildren;
    for (unsigned int const uChild : xChildren)
        AddHealth(uChild);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    // Index 254 gives 254 + 1 = 255, the largest value of one byte. The child after it is still
    // built and still counted as a health part; it merely cannot be found by id.
    EXPECT_EQ(pxRoot->GetChild(254)->GetUniqueID(), 255u);
    EXPECT_EQ(pxRoot->GetChild(255)->GetUniqueID(), 0xFFFFFFFFu);
    EXPECT_EQ(m_xProperties.m_uHealthParts, 256u);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, AnAllOffStateDestroysPartsAndDisablesBaseOnes)
{
    namespace T = tolva_client_container_instance_test;
    // Slots 0 and 1 hold base parts, the collection and the health part; slots 2 and 3 hold
    // strobes. Strobe 6 sits one level down, inside collection 2.
    AddCollection(1u, {2u, 3u, 4u, 5u});
    AddCollection(2u, {6u});
    AddHealth(3u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 4u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 5u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 6u);

    // Built off: the base parts (collection, health) exist but nothing else.
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u, Tolva_ContainerStateHash::kuOff);
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_FALSE(pxRoot->IsOn());
    ASSERT_NE(pxRoot->GetChild(0), nullptr);
    ASSERT_NE(pxRoot->GetChild(1), nullptr);
    EXPECT_TRUE(pxRoot->GetChild(0)->IsDisabled());
    EXPECT_TRUE(pxRoot->GetChild(1)->IsDisabled());
    EXPECT_EQ(pxRoot->GetChild(2), nullptr);
    // The empty list also covers strobe 6: a disabled collection does not build its own strobes.
    EXPECT_TRUE(T::g_xCreated.empty());

    // On: children are visited from the last to the first.
    EXPECT_TRUE(pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn)));
    // Slots 3 and 2 come first and give 5 and 4. Slot 1 is a health part and is not recorded, and
    // slot 0 then switches on collection 2, which builds 6.
    EXPECT_EQ(T::g_xCreated, (std::vector<unsigned int>{5u, 4u, 6u}));
    EXPECT_FALSE(pxRoot->GetChild(0)->IsDisabled());
    EXPECT_FALSE(pxRoot->GetChild(1)->IsDisabled());
    EXPECT_TRUE(pxRoot->HasFlag(Tolva_ClientContainerInstance::kuFlagKind16)); // has a strobe child

    // All off again ("off" and 0 alike): destroyed last to first, base
    // parts disabled and kept.
    Tolva_Container_InputState xOff;
    // Two inputs, one 0 and one "off", show that the root goes off when none of its inputs holds a
    // real state, whichever of the two spellings is used.
    xOff.SetCount(2);
    xOff.SetHash(0, 0);
    xOff.SetHash(1, Tolva_ContainerStateHash::kuOff);
    EXPECT_TRUE(pxRoot->ChangeState(xOff));
    EXPECT_EQ(T::g_xDestroyed, (std::vector<unsigned int>{5u, 4u, 6u}));
    EXPECT_EQ(pxRoot->GetChild(2), nullptr);
    EXPECT_EQ(pxRoot->GetChild(3), nullptr);
    ASSERT_NE(pxRoot->GetChild(0), nullptr);
    EXPECT_TRUE(pxRoot->GetChild(0)->IsDisabled());
    EXPECT_TRUE(pxRoot->GetChild(1)->IsDisabled());
    EXPECT_FALSE(pxRoot->HasFlag(Tolva_ClientContainerInstance::kuFlagKind16));
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, StatesTurnOnTheChildrenTheyName)
{
    Tolva_Container_Collection* const pxDefinition = AddCollection(1u, {4u, 5u});
    // The state lists strobe 5 alone, so strobe 4 in slot 0 is not created when the root is built
    // in it.
    AddState(*pxDefinition, Tolva_GetHashID("half"), {5u});
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 4u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 5u);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u, Tolva_GetHashID("half"));
    ASSERT_NE(pxRoot, nullptr);
    // A part that is off leaves a null slot instead of moving the later ones forward. Slot
    // indices, and the ids derived from them, therefore do not depend on the state.
    EXPECT_EQ(pxRoot->GetChild(0), nullptr);
    ASSERT_NE(pxRoot->GetChild(1), nullptr);
    // A state the machine does not hold behaves as off.
    EXPECT_TRUE(pxRoot->ChangeState(State(Tolva_GetHashID("nothing"))));
    EXPECT_EQ(pxRoot->GetChild(1), nullptr);
    // IsOn looks at the input and not at its effect: an unknown hash is neither 0 nor "off", so
    // the collection counts as on although it has no children left.
    EXPECT_TRUE(pxRoot->IsOn());
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, APartNamingItsAncestorIsLeftOut)
{
    // Following these names without a check would never end, as 1 holds 2 and 2 holds 1 again.
    // Collection 2 is built once under the root; the slots naming 1 or 2 below themselves stay
    // null.
    AddCollection(1u, {2u, 1u});
    AddCollection(2u, {1u, 2u});
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    auto* const pxChild = static_cast<Tolva_ClientContainerInstance_Collection*>(pxRoot->GetChild(0));
    ASSERT_NE(pxChild, nullptr);
    EXPECT_EQ(pxRoot->GetChild(1), nullptr);
    EXPECT_EQ(pxChild->GetChild(0), nullptr);
    EXPECT_EQ(pxChild->GetChild(1), nullptr);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, TheFifthGraphColourScansAll)
{
    for (unsigned int uCount : {4u, 5u})
    {
        // Both passes define hashes 1, 10 and up, and 30 anew, so the definitions of the first
        // pass are cleared before the second.
        Tolva_Container_System::Reset();
        Tolva_Container_Collection* const pxDefinition = AddCollection(1u, {});
        for (unsigned int u = 0; u < uCount; ++u)
        {
            pxDefinition->GetChildren().push_back(10u + u);
            Add<Tolva_Container_GraphColour>(CK::kuGraphColour, 10u + u);
        }
        pxDefinition->GetChildren().push_back(30u);
        Add<Tolva_Container_Physics>(CK::kuPhysics, 30u);
        Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
        ASSERT_NE(pxRoot, nullptr);
        // Up to four graph colours are counted exactly; a fifth turns the count into 255, the mark
        // for scanning all children. The physics part stands behind the colours, and finding it
        // shows that the search gets past them in both cases.
        EXPECT_EQ(pxRoot->GetGraphColourCount(), uCount == 4 ? 4u : 255u);
        ASSERT_NE(pxRoot->FindPhysics(), nullptr);
        EXPECT_EQ(pxRoot->FindPhysics()->GetContainerHash(), 30u);
        Destroy(pxRoot);
    }
}

TEST_F(Tolva_ClientContainerInstanceTest, TraversalsPruneByKindAndFeature)
{
    AddCollection(1u, {2u, 3u});
    AddCollection(2u, {4u, 5u});
    AddCollection(3u, {6u});
    AddHealth(6u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 4u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 5u);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    // The root's mask holds the kinds of its whole subtree, not just of its direct children:
    // health and strobe parts occur here one level down. Traversals use such masks to decide where
    // to descend.
    EXPECT_EQ(pxRoot->GetKindMask(), CK::Bit(CK::kuCollection) | CK::Bit(CK::kuHealth) | CK::Bit(CK::kuStrobe));

    namespace T = tolva_client_container_instance_test;
    // Health only: the strobe subtree is skipped without a visit.
    T::CountingFunctor xHealth({0, CK::Bit(CK::kuHealth), Tolva_ContainerTraversalFlags::kuTestKinds});
    pxRoot->TraverseWith(xHealth);
    EXPECT_EQ(xHealth.m_xVisited, std::vector<unsigned int>{6u});
    // No filter: everything in order.
    T::CountingFunctor xAll({});
    pxRoot->TraverseWith(xAll);
    EXPECT_EQ(xAll.m_xVisited, (std::vector<unsigned int>{1u, 2u, 4u, 5u, 3u, 6u}));
    // Render: nothing is registered, so only the root is looked at.
    T::CountingFunctor xRender({Tolva_ClientContainerInstance::kuFeatureRender, 0, Tolva_ContainerTraversalFlags::kuTestFeatures});
    pxRoot->TraverseWith(xRender);
    EXPECT_EQ(xRender.m_xVisited, std::vector<unsigned int>{1u});
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, RenderBoxesAndTheFivePlaneTest)
{
    // The recorder is a local that the meshes draw through, so the tree has to be destroyed before
    // this test returns.
    tolva_container_test_support::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    AddCollection(1u, {2u, 3u});
    AddMesh(2u);
    AddMesh(3u);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_EQ(m_pxInterface->GetNumMeshes(), 2u);
    EXPECT_EQ(m_xProperties.m_uLOSMeshes, 2u);
    // The meshes' boxes reach one unit to each side of the origin, so moving the root to x = 10
    // gives 9 to 11.
    pxRoot->OnPositionChange(Tolva_Vector_3(10, 0, 0), Tolva_Matrix_3x3(), true);
    Tolva_Bounding_Box xBox;
    ASSERT_TRUE(pxRoot->GetRenderAABB(xBox));
    EXPECT_EQ(xBox.minX, 9.0f);
    EXPECT_EQ(xBox.maxX, 11.0f);

    // All-zero planes keep every box; a plane whose outside holds the box
    // (n . c - |n| . h > d) rejects it.
    Tolva_ContainerTraversalFlags const xFilter{Tolva_ClientContainerInstance::kuFeatureRender, 0, Tolva_ContainerTraversalFlags::kuTestFeatures};
    // A reference to the current camera's own planes, so later writes are what CanRender sees. A
    // copy is kept because the camera is shared with other tests.
    Tolva_Frustum_Planes& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    Tolva_Frustum_Planes const xSaved = rxPlanes;
    // Whatever camera an earlier test left behind, start from all-zero planes.
    Tolva_Frustum_Planes xZero;
    for (unsigned int uPlane = 0; uPlane < Tolva_Frustum_Planes::kuPlanes; ++uPlane)
    {
        xZero.SetNormal(uPlane, Tolva_Vector_3(0, 0, 0));
        xZero.m_afDistances[uPlane] = 0.0f;
    }
    rxPlanes = xZero;
    Tolva_TimersTestAccess::SetFrameNumber(7);
    pxRoot->Render(0, xFilter);
    EXPECT_EQ(pxRoot->GetLastVisibleFrame(), 7u);
    unsigned int uRendered = 0;
    // The recorder keeps a tally per model; the sum of 2 means that one Render call drew both
    // meshes.
    for (auto const& rxEntry : xModels.m_xModels)
        uRendered += rxEntry.second.uRendered;
    EXPECT_EQ(uRendered, 2u);
    for (unsigned int uPlane = 0; uPlane < Tolva_Frustum_Planes::kuPlanes; ++uPlane)
    {
        // Starting again from zero planes leaves a single plane able to reject, so a failure
        // points at the index printed with it.
        rxPlanes = xZero;
        rxPlanes.SetNormal(uPlane, Tolva_Vector_3(1, 0, 0));
        // The box has centre 10 and half size 1 along x, so its nearest point is at 10 - 1 = 9.
        // That is more than 5, and the box is outside.
        rxPlanes.m_afDistances[uPlane] = 5.0f;
        Tolva_TimersTestAccess::SetFrameNumber(8 + uPlane);
        EXPECT_FALSE(pxRoot->CanRender()) << uPlane;
        // Now 9 is less than 9.5 and the box is kept. The frame number is the same as for the
        // rejection, so a refusal must not be remembered for the rest of the frame.
        rxPlanes.m_afDistances[uPlane] = 9.5f; // the box straddles the plane
        EXPECT_TRUE(pxRoot->CanRender()) << uPlane;
    }
    rxPlanes = xSaved;

    // Off: no box, no sphere.
    pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOff));
    float fRadius = 0.0f;
    Tolva_Vector_3 xCentre;
    EXPECT_FALSE(pxRoot->GetRenderAABB(xBox));
    EXPECT_FALSE(pxRoot->GetCoarseBoundingSphere(fRadius, xCentre));
    EXPECT_EQ(pxRoot->FindFromRigidBodyHandle(3), nullptr);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, MeshGroupTimers)
{
    AddCollection(1u, {});
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->StoreAnimTimer(0xA1u, 7u, 0.25f, 0xDu);
    pxRoot->StoreAnimTimer(0xA2u, 8u, 0.5f, 0xDu);
    // A clip of 0 or a group of 0 is ignored, which is why group 9 does not exist afterwards.
    pxRoot->StoreAnimTimer(0, 9u, 0.5f, 0xDu);
    pxRoot->StoreAnimTimer(0xA3u, 0, 0.5f, 0xDu);
    EXPECT_EQ(pxRoot->GetMeshGroup(9u), nullptr);
    struct Case
    {
        unsigned int uClip, uGroup;
        bool bUseCache;
        float fFallback, fTime;
    };
    // The stored time is returned if the cache is allowed and the group holds that same clip.
    // Otherwise the fallback is used: group 7 holds 0xA1, so asking it for 0xA2 gives 0.75. Clip 0
    // gives 0 whatever the fallback is.
    for (Case const& rxCase : {Case{0xA1u, 7u, true, 0.0f, 0.25f}, Case{0xA1u, 7u, false, 0.0f, 0.0f}, Case{0xA2u, 7u, true, 0.75f, 0.75f},
                               Case{0, 7u, true, 0.75f, 0.0f}, Case{0xA2u, 8u, true, 0.0f, 0.5f}})
        EXPECT_EQ(pxRoot->RestoreAnimTimer(rxCase.uClip, rxCase.uGroup, rxCase.bUseCache, false, rxCase.fFallback), rxCase.fTime)
            << rxCase.uClip << "/" << rxCase.uGroup;
    // With the random flag set, a clip the group does not hold starts at a random phase of at
    // least 0 and below 1.
    float const fRandom = pxRoot->RestoreAnimTimer(0xA9u, 7u, true, true, 0.0f);
    EXPECT_TRUE(fRandom >= 0.0f && fRandom < 1.0f);

    unsigned int uStored = 0, uFlags = 0;
    float fTime = 0.0f;
    // A tween needs a different clip to come from. Group 7 still holds 0xA1 at 0.25, as restoring
    // a time does not change the group, so 0xA9 can blend from it while 0xA1 itself cannot.
    EXPECT_TRUE(pxRoot->GetTweenData(0xA9u, 7u, uStored, fTime, uFlags));
    EXPECT_EQ(uStored, 0xA1u);
    EXPECT_EQ(fTime, 0.25f);
    EXPECT_FALSE(pxRoot->GetTweenData(0xA1u, 7u, uStored, fTime, uFlags));
    // A group keeps one clip, so storing 0xA4 replaces 0xA1.
    pxRoot->StoreAnimTimer(0xA4u, 7u, 0.1f, 0u);
    EXPECT_EQ(pxRoot->GetMeshGroup(7u)->m_uAnimationHash, 0xA4u);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, HealthPartsClampAndCount)
{
    AddCollection(1u, {2u});
    AddHealth(2u, 60.0f, 100.0f);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_EQ(m_xProperties.m_uHealthParts, 1u);
    auto* const pxHealth = static_cast<Tolva_ClientContainerInstance_Health*>(pxRoot->FindHealth(true));
    ASSERT_NE(pxHealth, nullptr);
    EXPECT_EQ(pxHealth->GetHealth(), 60.0f);
    struct Case
    {
        float fSet, fStored;
    };
    // Values are held between 0 and the maximum of 100. A NaN is ignored and leaves the previous
    // value, so this case depends on coming right after the one that stores 42.
    for (Case const& rxCase : {Case{-5.0f, 0.0f}, Case{250.0f, 100.0f}, Case{42.0f, 42.0f}, Case{std::nanf(""), 42.0f}})
    {
        pxHealth->SetParam_Float(rxCase.fSet);
        EXPECT_EQ(pxHealth->GetHealth(), rxCase.fStored) << rxCase.fSet;
    }
    EXPECT_EQ(pxHealth->GetHealthPercent(), 42.0f);
    Destroy(pxRoot);
}

TEST_F(Tolva_ClientContainerInstanceTest, ShakesFireOnTheirTimer)
{
    struct Shake
    {
        unsigned int uBlueprint;
        Tolva_Vector_3 xPosition;
    };
    // Static storage lets the lambda below reach the list without a capture, and a lambda without
    // captures is what converts to a plain function pointer.
    static std::vector<Shake> s_xShakes;
    s_xShakes.clear();
    // Shakes start in the camera shakes' own system unless replaced.
    using StartShakeFn = decltype(Tolva_ClientContainerInstance_Shake::s_pfnStartShake);
    EXPECT_EQ(Tolva_ClientContainerInstance_Shake::s_pfnStartShake, static_cast<StartShakeFn>(&Tolva_Shake_System::StartShake));
    Tolva_ClientContainerInstance_Shake::s_pfnStartShake = [](unsigned int uBlueprint, Tolva_Vector_3 const& rxPosition) {
        s_xShakes.push_back({uBlueprint, rxPosition});
        return 0;
    };
    AddCollection(1u, {2u});
    Tolva_Container_Shake* const pxShake = Add<Tolva_Container_Shake>(CK::kuShake, 2u);
    pxShake->m_fStartDelay = 1.0f;
    pxShake->SetBlueprintHash(0x5Au);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    // The start delay is 1, so updates at 0.5 and 0.99 are both too early.
    for (float const fTime : {0.5f, 0.99f})
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        Tolva_Container_System::Update();
    }
    EXPECT_TRUE(s_xShakes.empty());
    // The shake fires at 1.0. Without a repeat interval the part then disables itself and drops
    // its timer, so the updates at 5 and 9 add nothing.
    for (float const fTime : {1.0f, 5.0f, 9.0f})
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        Tolva_Container_System::Update();
    }
    ASSERT_EQ(s_xShakes.size(), 1u);
    EXPECT_EQ(s_xShakes[0].uBlueprint, 0x5Au);
    EXPECT_TRUE(pxRoot->GetChild(0)->IsDisabled());
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 0u);

    // Destroying a part takes its timers away with it.
    pxShake->m_fRepeatInterval = 2.0f;
    Destroy(pxRoot);
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    Tolva_ClientContainerInstance_Collection* const pxAgain = Build(1u);
    ASSERT_NE(pxAgain, nullptr);
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 1u);
    Destroy(pxAgain);
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 0u);
    // The pointer is shared by the whole process, so later tests would go on recording into this
    // list if it were left replaced.
    Tolva_ClientContainerInstance_Shake::s_pfnStartShake = &Tolva_Shake_System::StartShake;
}

TEST_F(Tolva_ClientContainerInstanceTest, WaypointBlockersRebuildOncePerMove)
{
    AddCollection(1u, {2u});
    Tolva_Container_WaypointBlocker* const pxBlocker = Add<Tolva_Container_WaypointBlocker>(CK::kuWaypointBlocker, 2u);
    pxBlocker->m_xVolumes.AddVolume(new Tolva_Volume_Sphere);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build(1u);
    ASSERT_NE(pxRoot, nullptr);
    auto* const pxInstance = static_cast<Tolva_ClientContainerInstance_WaypointBlocker*>(pxRoot->GetChild(0));
    ASSERT_NE(pxInstance, nullptr);
    // The world-space group is built on demand: the first request makes rebuild 1.
    pxInstance->GetWorldSpaceVolumeGroup();
    EXPECT_EQ(pxInstance->GetNumRebuilds(), 1u);
    // Moving merely marks the group as out of date. Two moves followed by two requests cost one
    // rebuild, which brings the count to 2.
    pxRoot->OnPositionChange(Tolva_Vector_3(1, 0, 0), Tolva_Matrix_3x3(), true);
    pxRoot->OnPositionChange(Tolva_Vector_3(2, 0, 0), Tolva_Matrix_3x3(), true);
    EXPECT_EQ(pxInstance->GetWorldSpaceVolumeGroup().GetNumVolumes(), 1u);
    pxInstance->GetWorldSpaceVolumeGroup();
    EXPECT_EQ(pxInstance->GetNumRebuilds(), 2u);
    Destroy(pxRoot);
}
