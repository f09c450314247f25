/*
 * Sends layer messages through Tolva_Animation_Layer_System and checks what arrives at the other
 * end. A start or cancel ends up in the entity's HandleMessage, where RecordingObject copies the
 * raw bytes for the test to parse back; a trigger lands in the flags of the layer handler and
 * leaves no recorded message. The network has to be up before a send, and some tests restart it as
 * a client to see the other route. A send that must be dropped shows as an unchanged message
 * count.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_animation_layer_messages_routing_test
{
using System = Tolva_Animation_Layer_System;
using Messages = Tolva_AnimLayer_Messages;

constexpr unsigned int kuGuid = 733;

// Keeps what it is handed.
class RecordingObject final : public Tolva_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity is a virtual base, so the most derived class has to initialise it itself. The
    // sends find the object by the GUID given here.
    RecordingObject() : Tolva_Entity(kusClassID, kuGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, kuGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // The payload is copied so that the tests can read it after the call, without relying on
        // the message's own buffer. The base class handler is not called, so a start is recorded
        // and not carried out.
        uint8_t const* const pu = static_cast<uint8_t const*>(pxMessage->pData);
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<uint8_t>(pu, pu + pxMessage->uDataSize), pxMessage->bGuaranteed});
        return true;
    }
    struct Received
    {
        unsigned short m_usID;
        std::vector<uint8_t> m_aucPayload;
        bool m_bFlag;
    };
    std::vector<Received> m_axReceived;
};

// A body graph with one triggerable secondary layer "Wave".
class Tolva_Animation_Layer_Messages_RoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is the server set-up: the second argument is true and a server handler is given.
        // The client tests start the network again with false and null.
        Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler, &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
        ASSERT_TRUE(System::InitialiseArrays(1, 2, 0));
        Tolva_Animation_Layer_Graph xBody;
        xBody.m_xName = "Body";
        xBody.m_uNameHash = Tolva_GetHashID("Body");
        Tolva_TestLayerGraphs::AddStates(xBody, 2);
        // Refers to graph 1, which is "Wave" because it is pushed second.
        xBody.m_xSecondaries.PushBack({1, 0});
        System::s_xLayerList.PushBack(std::move(xBody));
        Tolva_Animation_Layer_Graph xWave;
        xWave.m_xName = "Wave";
        xWave.m_uNameHash = Tolva_GetHashID("Wave");
        xWave.m_bTriggerable = true;
        Tolva_TestLayerGraphs::AddStates(xWave, 2);
        Tolva_TestLayerGraphs::SetLinks(xWave, {{0, 1}, {1, 0}});
        System::s_xLayerList.PushBack(std::move(xWave));
        System::PostLoadInitialise();
        // The owner is set before Initialise, and the object learns of the handler last, when the
        // chain is complete. Without that last step a start would be dropped, since an entity with
        // no handler gets none.
        m_xHandler.GetFullBodyData().SetOwner(&m_xObject);
        m_xHandler.SetAnimation(&m_xAnimation, 0);
        m_xHandler.Initialise();
        m_xObject.SetLayerHandler(&m_xHandler);
    }
    void TearDown() override
    {
        // The handler is the last member and so is destroyed first; detaching it keeps the object
        // from holding a pointer to a handler that is gone.
        m_xObject.SetLayerHandler(nullptr);
        System::Shutdown();
        Tolva_Network::Shutdown();
        Tolva_Network::Test_Reset();
    }

    Tolva_TestSkin m_xSkin{3};
    Tolva_Animation m_xAnimation{&m_xSkin};
    RecordingObject m_xObject;
    Tolva_Animation_Layer_Handler m_xHandler;
};

// A local start reaches the entity with its payload; nothing goes out for
// no entity, no handler, a zero hash, or a sequence already waited for.
TEST_F(Tolva_Animation_Layer_Messages_RoutingTest, StartSequenceMessagesReachTheEntityOnlyWhenTheyMeanSomething)
{
    uint8_t const auData[] = {9, 8, 7};
    System::SendStartSequenceMessage(kuGuid, 0xAA, true, 3, auData, true, 44, 1);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 1u);
    // This reference points into the vector and may dangle after the next recorded message, so the
    // later checks index the vector again.
    RecordingObject::Received const& rxStart = m_xObject.m_axReceived[0];
    EXPECT_EQ(rxStart.m_usID, Messages::kusMsgStartSequence);
    EXPECT_TRUE(rxStart.m_bFlag);
    Tolva_AnimLayer_StartSequencePayload xRead;
    ASSERT_TRUE(Messages::ReadStartSequence(rxStart.m_aucPayload.data(), static_cast<unsigned int>(rxStart.m_aucPayload.size()), xRead));
    EXPECT_EQ(xRead.m_uSequenceHash, 0xAAu);
    // No client id was passed, and it reads back as 999, the value used here for none. The target
    // 44 and the data flag 1 come through as given.
    EXPECT_EQ(xRead.m_uClientID, 999u);
    EXPECT_EQ(xRead.m_uTargetGuid, 44u);
    EXPECT_EQ(xRead.m_uDataFlag, 1u);
    ASSERT_EQ(xRead.m_uDataLength, 3u);
    EXPECT_EQ(xRead.m_puData[2], 7);

    // A data object travels as its type byte and form.
    Tolva_AnimLayer_SequenceData_PosAndDir xData;
    System::SendStartSequenceMessage(kuGuid, 0xAA, false, &xData, true, 999);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 2u);
    ASSERT_TRUE(Messages::ReadStartSequence(m_xObject.m_axReceived[1].m_aucPayload.data(),
                                            static_cast<unsigned int>(m_xObject.m_axReceived[1].m_aucPayload.size()), xRead));
    // The overload for data objects takes no data flag, yet the message carries 1.
    EXPECT_EQ(xRead.m_uDataFlag, 1u);
    ASSERT_GT(xRead.m_uDataLength, 0u);
    EXPECT_EQ(xRead.m_puData[0], Tolva_AnimLayer_SequenceData_Base::kuTypePosAndDir);

    System::SendStartSequenceMessage(999, 0xAA, false, 0, nullptr, true, 999, 0);
    System::SendStartSequenceMessage(kuGuid + 1, 0xAA, false, 0, nullptr, true, 999, 0);
    System::SendStartSequenceMessage(kuGuid, 0, false, 0, nullptr, true, 999, 0);
    // A sequence hash with state 0xFFFF means the handler is waiting to enter 0xAA. Asking for
    // 0xAA again is dropped, while 0xBB goes out and raises the count from 2 to 3.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(m_xHandler, 0xAA, 0xFFFF);
    System::SendStartSequenceMessage(kuGuid, 0xAA, false, 0, nullptr, true, 999, 0);
    EXPECT_EQ(m_xObject.m_axReceived.size(), 2u);
    System::SendStartSequenceMessage(kuGuid, 0xBB, false, 0, nullptr, true, 999, 0);   // another sequence
    EXPECT_EQ(m_xObject.m_axReceived.size(), 3u);
    m_xObject.SetLayerHandler(nullptr);
    System::SendStartSequenceMessage(kuGuid, 0xBB, false, 0, nullptr, true, 999, 0);
    EXPECT_EQ(m_xObject.m_axReceived.size(), 3u);

    // A cancel does not need a handler.
    System::SendRequestCancelSequenceMessage(kuGuid, 0xBB, false, true);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 4u);
    EXPECT_EQ(m_xObject.m_axReceived[3].m_usID, Messages::kusMsgCancelSequence);
    EXPECT_EQ(m_xObject.m_axReceived[3].m_aucPayload.size(), Messages::kuCancelSequenceBytes);
    System::SendRequestCancelSequenceMessage(kuGuid, 0, false, true);
    System::SendRequestCancelSequenceMessage(999, 0xBB, false, true);
    EXPECT_EQ(m_xObject.m_axReceived.size(), 4u);
}

// A local trigger sets the layer's pending trigger at the weight given;
// layers that cannot be triggered, and weights of 0, are left alone.
TEST_F(Tolva_Animation_Layer_Messages_RoutingTest, TriggerLayerMessagesTriggerOnlyTriggerableLayers)
{
    Tolva_Animation_Layer_Handler* const pxWave = m_xHandler.GetNextHandler();
    ASSERT_NE(pxWave, nullptr);
    ASSERT_NE(pxWave->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_TRIGGERABLE, 0u);
    System::SendTriggerLayerMessage(kuGuid, Tolva_GetHashID("Wave"), 0.0f, false, true);
    EXPECT_EQ(pxWave->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_TRIGGER_PENDING, 0u);
    System::SendTriggerLayerMessage(kuGuid, Tolva_GetHashID("Body"), 0.5f, false, true);
    EXPECT_EQ(m_xHandler.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_TRIGGER_PENDING, 0u);
    // Comes after the refused sends because the pending bit stays set: from here on the
    // zero-weight case could no longer be told apart.
    System::SendTriggerLayerMessage(kuGuid, Tolva_GetHashID("Wave"), 0.5f, false, true);
    EXPECT_NE(pxWave->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_TRIGGER_PENDING, 0u);
    EXPECT_EQ(pxWave->GetTriggerWeight(), 0.5f);
    EXPECT_TRUE(m_xObject.m_axReceived.empty());
}

// Away from the server the entity applies its own start at once, before
// the copy for the other machines takes this machine's client id.
TEST_F(Tolva_Animation_Layer_Messages_RoutingTest, AClientAppliesItsOwnStartBeforeSendingIt)
{
    // The fixture started a server, so the network is shut down and reset before it comes up as a
    // client. Registry, object and handler stay as SetUp left them.
    Tolva_Network::Shutdown();
    Tolva_Network::Test_Reset();
    Tolva_Network::Initialise(false, false, nullptr, &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
    ASSERT_EQ(Tolva_Network::GetProjectServerMessageHandler(), nullptr);
    // The argument before 999 is false here, where the earlier sends pass true to stay on this
    // machine.
    System::SendStartSequenceMessage(kuGuid, 0xAA, false, 0, nullptr, false, 999, 0);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 1u);
    Tolva_AnimLayer_StartSequencePayload xRead;
    ASSERT_TRUE(Messages::ReadStartSequence(m_xObject.m_axReceived[0].m_aucPayload.data(),
                                            static_cast<unsigned int>(m_xObject.m_axReceived[0].m_aucPayload.size()), xRead));
    // Reading 999 shows that the entity got its copy before a client id was filled in.
    EXPECT_EQ(xRead.m_uClientID, 999u);
    EXPECT_EQ(xRead.m_uSequenceHash, 0xAAu);
}
// The brain's sequence record (162) reaching the client half: a new sequence
// is started from the server side, the running one is not restarted, and a
// zero hash cancels.
TEST_F(Tolva_Animation_Layer_Messages_RoutingTest, SequenceRecordsStartOnlyWhatIsNotPlaying)
{
    // Returns a value, so it has to use EXPECT macros; ASSERT needs a void function. The caller
    // checks the count first, because the index is not checked here.
    auto const StartedHash = [this](std::size_t uIndex) {
        Tolva_AnimLayer_StartSequencePayload xRead;
        RecordingObject::Received const& rxStart = m_xObject.m_axReceived[uIndex];
        EXPECT_EQ(rxStart.m_usID, Messages::kusMsgStartSequence);
        EXPECT_TRUE(Messages::ReadStartSequence(rxStart.m_aucPayload.data(), static_cast<unsigned int>(rxStart.m_aucPayload.size()), xRead));
        return xRead.m_uSequenceHash;
    };
    m_xObject.HandleAnimSequenceData(0xAA, 3);
    EXPECT_EQ(m_xObject.GetSequenceProperty(), 3u);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 1u);
    EXPECT_EQ(StartedHash(0), 0xAAu);
    // State 1 instead of 0xFFFF makes 0xAA the running sequence. The next record with the same
    // hash is then ignored whole: no message goes out, and the property stays 3 instead of
    // becoming 5.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(m_xHandler, 0xAA, 1);
    m_xObject.HandleAnimSequenceData(0xAA, 5);
    EXPECT_EQ(m_xObject.m_axReceived.size(), 1u) << "already playing it";
    EXPECT_EQ(m_xObject.GetSequenceProperty(), 3u);
    m_xObject.HandleAnimSequenceData(0xBB, 6);
    ASSERT_EQ(m_xObject.m_axReceived.size(), 2u);
    EXPECT_EQ(StartedHash(1), 0xBBu);
    EXPECT_EQ(m_xObject.GetSequenceProperty(), 6u);

    m_xObject.HandleAnimSequenceData(0, 9);
    EXPECT_EQ(m_xObject.GetSequenceProperty(), 6u) << "a zero hash only cancels";
    EXPECT_EQ(m_xObject.m_axReceived.size(), 2u);
    EXPECT_EQ(m_xHandler.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE, 0u);

    // Away from the server nothing is started.
    Tolva_Network::Shutdown();
    Tolva_Network::Test_Reset();
    Tolva_Network::Initialise(false, false, nullptr, &Tolva_TestNetwork::RecordClientHandler, 1, 1, 1, nullptr);
    // The property is taken over on a client too, going from 6 to 2, while the message count stays
    // at 2.
    m_xObject.HandleAnimSequenceData(0xCC, 2);
    EXPECT_EQ(m_xObject.m_axReceived.size(), 2u);
    EXPECT_EQ(m_xObject.GetSequenceProperty(), 2u);
}
} // namespace tolva_animation_layer_messages_routing_test
