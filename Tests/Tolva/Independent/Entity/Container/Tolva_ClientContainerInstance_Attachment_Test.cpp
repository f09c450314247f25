/*
 * Tests the client instance of an attachment, a tree node that carries one child part and places
 * it by an offset, a marker or a physics body. Each test registers definitions under hashes,
 * builds the tree from root collection 1, and then inspects the attachment and its child.
 * Placement, ids, searches, walks and disabling are expected to pass through the attachment to the
 * child. When the child cannot be made, the same calls must still give harmless empty answers.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"

#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_client_container_instance_attachment_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;

// Records the hashes of visited instances in order, so a test can check both who was reached and
// in what sequence. The filter is copied in and handed to the walk on request.
class Visits final : public Tolva_Container_ClientFunctor_Const
{
public:
    explicit Visits(Tolva_ContainerTraversalFlags const& rxFilter) : m_xFilter(rxFilter) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override { rxFlags = m_xFilter; }
    void Process(Tolva_ClientContainerInstance const& rxInstance) override { m_xVisited.push_back(rxInstance.GetContainerHash()); }
    Tolva_ContainerTraversalFlags m_xFilter;
    std::vector<unsigned int> m_xVisited;
};

class AttachmentFixture : public S::TreeFixture
{
protected:
    // Attachment 2 of root 1 carrying part uChild.
    static Tolva_Container_Attachment* AddAttachment(unsigned int uChild, unsigned int uFlags, unsigned int uMarker = 0)
    {
        auto* const pxAttachment = Add<Tolva_Container_Attachment>(CK::kuAttachment, 2u);
        pxAttachment->SetChildHash(uChild);
        pxAttachment->SetAttachmentFlags(uFlags);
        pxAttachment->SetMarkerHash(uMarker);
        return pxAttachment;
    }
};
} // namespace tolva_client_container_instance_attachment_test

using Tolva_ClientContainerInstanceAttachmentTest = tolva_client_container_instance_attachment_test::AttachmentFixture;
namespace CK = Tolva_ContainerClass;
using Attachment = Tolva_ClientContainerInstance_Attachment;
using Visits = tolva_client_container_instance_attachment_test::Visits;

TEST_F(Tolva_ClientContainerInstanceAttachmentTest, TheChildGoesAtTheOffsetAndQueriesPassThrough)
{
    // The definitions form a chain by hash: collection 1 lists attachment 2, which carries strobe
    // 3. All must be registered before Build makes instances from them.
    AddCollection(1u, {2u});
    Tolva_Container_Attachment* const pxDefinition = AddAttachment(3u, Tolva_Container_Attachment::kuFlagHasOffset);
    pxDefinition->SetOffset(Tolva_Vector_3(0, 0, 2), Tolva_Quat());
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 3u);
    // Turned a quarter about y: the offset along z lands along x.
    Tolva_Matrix_3x3 const xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
    // The matrix takes the offset (0, 0, 2) to (2, 0, 0), so a root at x = 10 puts the child at x
    // = 12.
    ASSERT_NE(Build(Tolva_Vector_3(10, 0, 0), xTurned), nullptr);
    Attachment* const pxAttachment = Child<Attachment>(0);
    ASSERT_EQ(pxAttachment->GetClassification(), CK::kuAttachment);
    Tolva_ClientContainerInstance* const pxChild = pxAttachment->GetChild();
    ASSERT_NE(pxChild, nullptr);
    EXPECT_EQ(pxChild->GetPosition(), Tolva_Vector_3(12, 0, 0));
    Tolva_Vector_3 xCached;
    Tolva_Matrix_3x3 xCachedOrientation;
    // The cached placement is the one handed to the attachment, still without the offset. It stays
    // at 10 while the child is at 12.
    ASSERT_TRUE(pxAttachment->GetCachedData(xCached, xCachedOrientation));
    EXPECT_EQ(xCached, Tolva_Vector_3(10, 0, 0));   // before the offset

    // Moving the tree moves the child with its offset.
    m_pxRoot->TeleportTo(Tolva_Vector_3(0, 5, 0), Tolva_Matrix_3x3());
    EXPECT_EQ(pxChild->GetPosition(), Tolva_Vector_3(0, 5, 2));

    // Ids and hashes reach the child; the attachment answers its own hash.
    EXPECT_EQ(pxChild->GetUniqueID(), pxAttachment->GetUniqueID());
    // Attachment and child share one unique id, and a search for it ends at the child. Only a
    // search by hash can return the attachment itself.
    EXPECT_EQ(m_pxRoot->FindFromUniqueID(pxAttachment->GetUniqueID()), pxChild);
    EXPECT_EQ(pxAttachment->FindFromHash(2u), pxAttachment);
    EXPECT_EQ(pxAttachment->FindFromHash(3u), pxChild);
    EXPECT_EQ(pxAttachment->GetRelevantInstance(), pxChild);
    // The mask joins the attachment's kind with the child's, so a walk can tell from the
    // attachment alone whether anything below it is wanted.
    EXPECT_EQ(pxAttachment->GetKindMask(), CK::Bit(CK::kuAttachment) | CK::Bit(CK::kuStrobe));

    // Walks visit the attachment, then the child, and a kind filter that
    // wants neither skips both.
    Tolva_ContainerTraversalFlags xAll;
    Visits xVisits(xAll);
    pxAttachment->TraverseWith(xVisits);
    EXPECT_EQ(xVisits.m_xVisited, (std::vector<unsigned int>{2u, 3u}));
    Tolva_ContainerTraversalFlags xMeshes;
    // The kind mask counts only with this test switched on; the default flags above let everything
    // through.
    xMeshes.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
    xMeshes.m_uKindMask = CK::Bit(CK::kuMesh);
    Visits xNone(xMeshes);
    m_pxRoot->TraverseWith(xNone);
    EXPECT_EQ(xNone.m_xVisited, std::vector<unsigned int>{});

    // Disabling reaches the child.
    pxAttachment->OnDisableInstance();
    EXPECT_TRUE(pxChild->IsDisabled());
    pxAttachment->OnEnableInstance();
    EXPECT_FALSE(pxChild->IsDisabled());
}

// Two ways to end up without a child: strobe 3 is defined but its marker cannot be found, or part
// 77 has no definition. The attachment itself is still built in both.
TEST_F(Tolva_ClientContainerInstanceAttachmentTest, WithoutItsMarkerOrDefinitionTheAttachmentHoldsNothing)
{
    struct Case
    {
        unsigned int uChild;
        unsigned int uMarker;
    };
    // A marker no mesh of the collection has; a carried part not loaded.
    for (Case const& rxCase : {Case{3u, 0xAB0Cu}, Case{77u, 0u}})
    {
        SCOPED_TRACE(rxCase.uChild);
        // Both cases register the same hashes, so the definitions of the previous one have to go
        // first.
        Tolva_Container_System::Reset();
        AddCollection(1u, {2u});
        AddAttachment(rxCase.uChild, 0u, rxCase.uMarker);
        Add<Tolva_Container_Strobe>(CK::kuStrobe, 3u);
        ASSERT_NE(Build(), nullptr);
        Attachment* const pxAttachment = Child<Attachment>(0);
        ASSERT_NE(pxAttachment, nullptr);
        EXPECT_EQ(pxAttachment->GetChild(), nullptr);
        EXPECT_EQ(pxAttachment->GetRelevantInstance(), nullptr);
        EXPECT_EQ(pxAttachment->FindFromUniqueID_Internal(0u), nullptr);
        EXPECT_EQ(pxAttachment->FindByMarker(1u), nullptr);
        Tolva_Bounding_Box xBox;
        EXPECT_FALSE(pxAttachment->GetRenderAABB(xBox));
        // With no child to add to them, the masks fall back to the attachment's own bits.
        EXPECT_EQ(pxAttachment->GetFeatureMask(), Tolva_ClientContainerInstance::kuFeatureRender);
        EXPECT_EQ(pxAttachment->GetKindMask(), CK::Bit(CK::kuAttachment));
        // There is no result to compare here: the calls only have to get through a tree whose
        // attachment has no child.
        m_pxRoot->Render(0u, Tolva_ContainerTraversalFlags());
        m_pxRoot->SetStrobe(false);   // nothing to pass on
        DestroyTree();
    }
}

TEST_F(Tolva_ClientContainerInstanceAttachmentTest, AnAttachmentOnAMissingBodyKeepsItsPlacement)
{
    AddCollection(1u, {2u});
    // The definition asks for a physics body, and this tree has none to offer. Unlike a missing
    // marker, that does not stop the child from being built.
    AddAttachment(3u, Tolva_Container_Attachment::kuFlagAttachToPhysicsObject);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 3u);
    ASSERT_NE(Build(Tolva_Vector_3(4, 0, 0)), nullptr);
    Attachment* const pxAttachment = Child<Attachment>(0);
    ASSERT_NE(pxAttachment->GetChild(), nullptr);
    // Both halves carry the attached flag although no body was found.
    EXPECT_TRUE(pxAttachment->HasFlag(Tolva_ClientContainerInstance::kuFlagAttachedToMarker));
    EXPECT_TRUE(pxAttachment->GetChild()->HasFlag(Tolva_ClientContainerInstance::kuFlagAttachedToMarker));
    Tolva_Vector_3 xOut;
    Tolva_Matrix_3x3 xOutOrientation;
    // No attachment base in the collection: the given placement is kept.
    EXPECT_FALSE(pxAttachment->ApplyOffset(Tolva_Vector_3(4, 0, 0), Tolva_Matrix_3x3(), xOut, xOutOrientation));
    // A false return still fills in the output with the placement passed in, so the child has a
    // valid position to go to.
    EXPECT_EQ(xOut, Tolva_Vector_3(4, 0, 0));
    EXPECT_EQ(pxAttachment->GetChild()->GetPosition(), Tolva_Vector_3(4, 0, 0));
}
