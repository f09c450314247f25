/*
 * Checks how container state is packed into network messages on the server and restored on the
 * client. Updates turn input hashes into index bytes by way of the root's state machine, and the
 * extended forms add poses of recently moved parts. A create message gathers a whole server tree
 * into a header and a stream, which are joined into one payload from which a client entity is
 * built. Both sides need the same container definitions, because indices and part IDs mean nothing
 * without them.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerTestSupport.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_container_messages_test
{
namespace S = tolva_container_test_support;
namespace H = Tolva_ContainerStateHash;

inline constexpr unsigned int kuLit = Tolva_GetHashID("lit");
inline constexpr unsigned int kuDim = Tolva_GetHashID("dim");

class ContainerMessagesTest : public S::ContainerFixture
{
protected:
    // Message registrations are held statically, so without this they would carry over into later
    // tests in the same process.
    void TearDown() override
    {
        Tolva_NetMsg::UnregisterAll();
        S::ContainerFixture::TearDown();
    }
    // Root 1 of two inputs ("lit" turns on health 2 and mesh 3, "dim" the
    // strobe 4).
    Tolva_Container_Collection* BuildRoot()
    {
        Tolva_Container_Collection* const pxRoot = AddCollection(1u, {2u, 3u, 4u});
        pxRoot->GetStateMachine().SetNumInputs(2);
        Tolva_ContainerState xLit(kuLit);
        xLit.GetChildEntries() = {{2u, H::kuOn, 0}, {3u, H::kuOn, 0}};
        Tolva_ContainerState xDim(kuDim);
        xDim.GetChildEntries() = {{4u, H::kuOn, 0}};
        // The order of this list matters to the messages: a state travels as an index, not as its
        // hash, and kuDim, second in the list, is sent as 3.
        pxRoot->GetStateMachine().GetStates() = {xLit, xDim};
        AddHealth(2u, 100.0f, 100.0f);
        AddMesh(3u);
        Add<Tolva_Container_Strobe>(Tolva_ContainerClass::kuStrobe, 4u);
        return pxRoot;
    }
};

// The count is taken from the list, so a test can build states with fewer inputs than the machine
// has.
inline Tolva_Container_InputState Inputs(std::initializer_list<unsigned int> xHashes)
{
    Tolva_Container_InputState xState;
    xState.SetCount(static_cast<unsigned int>(xHashes.size()));
    unsigned int u = 0;
    for (unsigned int const uHash : xHashes)
        xState.SetHash(u++, uHash);
    return xState;
}
} // namespace tolva_container_messages_test

using Tolva_ContainerMessagesTest = tolva_container_messages_test::ContainerMessagesTest;
namespace CMT = tolva_container_messages_test;
namespace SS = tolva_server_container_test_support;
namespace H = Tolva_ContainerStateHash;

TEST_F(Tolva_ContainerMessagesTest, IndexBytesCarryEachInputAndTheClientKeepsItsOwnCount)
{
    Tolva_Container_Collection* const pxRoot = BuildRoot();
    Tolva_Message_Container_ClientUpdate xUpdate;
    xUpdate.FillInInputState(CMT::Inputs({CMT::kuDim, H::kuOn}), &pxRoot->GetStateMachine());
    // kuDim becomes 3 and kuOn becomes 1; the six bytes without an input stay 0.
    unsigned char const aucExpected[8] = {3, 1, 0, 0, 0, 0, 0, 0};
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_EQ(xUpdate.aucIndices[u], aucExpected[u]) << u;
    Tolva_Container_InputState xState;
    // The second argument is the receiver's own input count. With 2 both inputs come back, and
    // with 1 the second byte is ignored.
    xUpdate.FillOutInputState(xState, 2, &pxRoot->GetStateMachine());
    EXPECT_EQ(xState, CMT::Inputs({CMT::kuDim, H::kuOn}));
    xUpdate.FillOutInputState(xState, 1, &pxRoot->GetStateMachine());
    EXPECT_EQ(xState, CMT::Inputs({CMT::kuDim}));
    // Whatever the server's count, a two-input client restores both.
    Tolva_Message_Container_ClientUpdate xOne;
    xOne.FillInInputState(CMT::Inputs({CMT::kuLit}), &pxRoot->GetStateMachine());
    // The message was filled from a single input, so its second byte is 0, which reads back as
    // kuOff.
    xOne.FillOutInputState(xState, 2, &pxRoot->GetStateMachine());
    EXPECT_EQ(xState, CMT::Inputs({CMT::kuLit, H::kuOff}));
}

TEST_F(Tolva_ContainerMessagesTest, ExtendedUpdatesSendTwelvePosesNewestFirst)
{
    std::vector<unsigned int> xChildren;
    for (unsigned int u = 0; u < 15; ++u)
    {
        AddMesh(0x201u + u);
        xChildren.push_back(0x201u + u);
    }
    // The child list is built in a loop, so it is assigned after the collection has been created
    // with an empty one.
    AddCollection(0x100u, {})->GetChildren() = xChildren;
    SS::ServerTree xTree(0x100u);
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    for (unsigned int u = 0; u < 15; ++u)
    {
        // The frame number is set before the pose is stored, because the stored pose is dated by
        // it. Parts 1 to 12 get frame 30 and parts 13 to 15 get frame 31. The root holds unique ID
        // 0, hence u + 1.
        Tolva_TimersTestAccess::SetFrameNumber(u >= 12 ? 31u : 30u);
        xTree.Root()->FindFromUniqueID(u + 1)->StorePhysicsParam(pxBody);
    }
    Tolva_Physics_Object::Destroy(pxBody);
    Tolva_Message_Container_PoseSource const xPoses{xTree.m_pxRoot.get(), 15, 31u};
    Tolva_Message_Container_ClientUpdate_Extended xExtended;
    xExtended.FillIn(CMT::Inputs({H::kuOn}), nullptr, xPoses);
    // Fifteen parts compete for twelve places. The three from frame 31 come first as 13, 14 and
    // 15, then 1 to 9 from frame 30, with equal frames kept in tree order. Parts 10 to 12 are left
    // out.
    ASSERT_EQ(xExtended.uCount, 12u);
    EXPECT_EQ(xExtended.axPoses[0].uUniqueID, 13u);
    EXPECT_EQ(xExtended.axPoses[2].uUniqueID, 15u);
    EXPECT_EQ(xExtended.axPoses[3].uUniqueID, 1u);
    EXPECT_EQ(xExtended.axPoses[11].uUniqueID, 9u);

    Tolva_Message_Container_ClientUpdate_Extended1 xOne;
    xOne.FillIn(CMT::Inputs({H::kuOn}), nullptr, xPoses);
    // The single-pose form takes the first part of that same order.
    EXPECT_EQ(xOne.xPose.uUniqueID, 13u);
    // Both messages are filled again after holding real poses, so old entries must be overwritten.
    // Without a pose the ID becomes 0xFFFFFFFF, which cannot be taken for the root's 0, and the
    // orientation becomes identity.
    Tolva_Message_Container_PoseSource const xNone{xTree.m_pxRoot.get(), 0, 0};
    xOne.FillIn(CMT::Inputs({H::kuOn}), nullptr, xNone);
    EXPECT_EQ(xOne.xPose.uUniqueID, 0xFFFFFFFFu);
    EXPECT_EQ(xOne.xPose.xOrientation.w, 1.0f);
    xExtended.FillIn(CMT::Inputs({H::kuOn}), nullptr, xNone);
    EXPECT_EQ(xExtended.uCount, 0u);
    EXPECT_EQ(xExtended.axPoses[0].uUniqueID, 0xFFFFFFFFu);
}

TEST_F(Tolva_ContainerMessagesTest, ClientUpdatesRegisterTheirReplicatedFields)
{
    namespace ID = Tolva_Container_MessageID;
    struct Case
    {
        unsigned short usID;
        unsigned int uFields;
        unsigned short usSize;
    };
    // The sizes build on the 8 index bytes, which are 8 fields. One pose adds 3 fields and 32
    // bytes, giving 11 and 40. Twelve poses and a count give 8 + 1 + 36 = 45 fields and 8 + 4 +
    // 384 = 396 bytes. A position and an orientation give 10 fields and 8 + 12 + 16 = 36 bytes.
    for (Case const& c : {Case{ID::kusClientUpdate, 8, 8}, Case{ID::kusExtended1, 11, 40}, Case{ID::kusExtended, 45, 396},
                          Case{ID::kusPosOri, 10, 36}})
    {
        // Registration has to come first, since the lookup below finds only types that have been
        // registered.
        ASSERT_TRUE(ID::RegisterFields(c.usID, ID::kusClassID)) << c.usID;
        Tolva_NetMsg const* const pxType = Tolva_NetMsg::FindNetMsgObject(c.usID, ID::kusClassID);
        ASSERT_NE(pxType, nullptr) << c.usID;
        EXPECT_EQ(pxType->GetNumFields(), c.uFields) << c.usID;
        EXPECT_EQ(pxType->GetRecordSize(), c.usSize) << c.usID;
    }
    // This message ID has no replicated fields to register, so the call answers false.
    EXPECT_FALSE(ID::RegisterFields(ID::kusOverrideState, ID::kusClassID));
}

TEST_F(Tolva_ContainerMessagesTest, CreateMessagesCarryTheTreeToTheClient)
{
    BuildRoot();
    SS::ServerTree xTree(1u);
    Tolva_ServerContainerInstance_Collection* const pxRoot = xTree.Root();
    // The two inputs together switch on all three children, so health, mesh and strobe are active
    // before single parts are altered.
    pxRoot->ChangeState(CMT::Inputs({CMT::kuLit, CMT::kuDim}), nullptr);
    // Unique IDs follow the tree, so 1 is health container 2 and 2 is mesh container 3. Lowering
    // the health from 100 to 70 gives the message a float parameter to carry.
    static_cast<Tolva_ServerContainerInstance_Health*>(pxRoot->FindFromUniqueID(1))->SetHealth(70.0f);
    // The current state is copied, changed and set back, so the override flag is added without
    // disturbing the input hashes.
    Tolva_Container_InputStateWithOverride xOverride = pxRoot->GetInputStateWithOverride();
    xOverride.m_uOverrideFlags = 0x2u;
    pxRoot->SetInputStateOverride(xOverride);
    pxRoot->FindFromUniqueID(2)->ForceOff();

    Tolva_Message_Container_CreateSource xSource;
    xSource.uContainerHash = 1u;
    xSource.xPosition = Tolva_Vector_3(4.0f, 0.0f, 0.0f);
    xSource.bExternallyControlled = false;
    xSource.bShadowsDisabled = true;
    xSource.xInputState = pxRoot->GetInputState();
    xSource.pxRoot = xTree.m_pxRoot.get();
    xSource.uPerPartValues = xTree.m_xProperties.uPerPartValues;
    Tolva_Message_Container_Create xHeader;
    Tolva_Container_Create_Stream xStream;
    ASSERT_TRUE(xHeader.FillIn(xStream, xSource));
    EXPECT_EQ(xHeader.ucNumInputs, 2u);
    EXPECT_EQ(xHeader.ucNumFloatParams, 1u);
    EXPECT_EQ(xHeader.ucNumOverrides, 1u);
    EXPECT_EQ(xHeader.ucNumForcedOff, 1u);
    EXPECT_EQ(xHeader.ucNumPerPartValues, 1u);
    EXPECT_EQ(xHeader.ucFlags, Tolva_Message_Container_Create::kuFlagShadowsDisabled);
    // Volume kind 0: the input hashes come first.
    EXPECT_EQ(xStream.GetPosition(), 8u + 8u + 40u + 4u);

    // The message only points into this vector, so the vector must stay alive and unchanged until
    // the client has been created from it.
    std::vector<unsigned char> xPayload;
    Tolva_Message_Container_Create::Assemble(xHeader, xStream, xPayload);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Container_MessageID::kusCreate;
    xMessage.usEntityClassification = Tolva_Container_MessageID::kusClassID;
    xMessage.pData = xPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    xMessage.fTime = 1.0f;
    // The call returns a raw pointer that the test owns, so it goes straight into a unique_ptr.
    std::unique_ptr<Tolva_ClientEntity_Container> const pxClient(Tolva_ClientEntity_Container::CreateFromCreateMessage(&xMessage));
    ASSERT_NE(pxClient, nullptr);
    EXPECT_EQ(pxClient->GetInputState(), CMT::Inputs({CMT::kuLit, CMT::kuDim}));
    EXPECT_EQ(pxClient->GetHealth(1u), 70.0f);
    EXPECT_EQ(pxClient->GetCurrentPosition(), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    auto* const pxClientRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(pxClient->GetRoot());
    ASSERT_NE(pxClientRoot, nullptr);
    // The mask drops bits 15 and 31 before comparing, so the check covers the remaining flag bits,
    // of which only 0x2 may be set.
    EXPECT_EQ(pxClientRoot->GetInputState().m_uOverrideFlags & 0x7FFF7FFFu, 0x2u);
    // Child index 1 is the part the server addressed as unique ID 2, since the root takes ID 0.
    // The forced-off mark has therefore reached the same mesh.
    ASSERT_NE(pxClientRoot->GetChild(1), nullptr);
    EXPECT_TRUE(pxClientRoot->GetChild(1)->HasFlag(Tolva_ClientContainerInstance::kuFlagForcedOff));
}

TEST_F(Tolva_ContainerMessagesTest, CreateMessagesThatCannotHoldTheirRecordsAreRefused)
{
    // 300 forced-off parts: more than a count byte says.
    std::vector<unsigned int> xChildren(300, 3u);
    // All 300 entries name the same mesh definition, yet each becomes an instance of its own that
    // can be forced off separately.
    AddCollection(1u, {})->GetChildren() = xChildren;
    AddMesh(3u);
    SS::ServerTree xTree(1u);
    for (unsigned int u = 0; u < 254; ++u)
        xTree.Root()->GetChildren()[u]->ForceOff();
    Tolva_Message_Container_CreateSource xSource;
    xSource.uContainerHash = 1u;
    xSource.pxRoot = xTree.m_pxRoot.get();
    Tolva_Message_Container_Create xHeader;
    {
        Tolva_Container_Create_Stream xStream;
        EXPECT_TRUE(xHeader.FillIn(xStream, xSource));
        // 254 still fits the unsigned byte that holds the count, so the message is accepted.
        EXPECT_EQ(xHeader.ucNumForcedOff, 254u);
        // Input count 0 cannot happen on the server: one input, hash 0.
        EXPECT_EQ(xHeader.ucNumInputs, 1u);
    }
    // Forcing off the other 46 brings the count to 300. Cut down to a byte that would read 300 -
    // 256 = 44, so FillIn refuses the message instead of sending a wrong count.
    for (unsigned int u = 254; u < 300; ++u)
        xTree.Root()->GetChildren()[u]->ForceOff();
    Tolva_Container_Create_Stream xStream;
    EXPECT_FALSE(xHeader.FillIn(xStream, xSource));
}
