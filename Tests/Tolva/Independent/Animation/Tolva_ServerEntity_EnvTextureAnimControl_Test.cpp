/*
 * Exercises a server entity that holds a texture animation hash, a sequence and a speed, and sends
 * them to clients as message 193. The fixture puts a recording handler in place of the client's
 * own for that message. Tests drive the entity through chunk records, post-load initialisation or
 * static messages, then compare the exact payloads recorded. Sent empties the record, so each
 * check sees only what arrived since the previous call, and a bare call to it discards earlier
 * traffic.
 */
#include "Tolva/Independent/Animation/Tolva_ServerEntity_EnvTextureAnimControl.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"

#include <gtest/gtest.h>

namespace tolva_serverentity_envtextureanimcontrol_test
{
namespace S = Tolva_LevelLogicTestSupport;
using Control = Tolva_ServerEntity_EnvTextureAnimControl;

class Tolva_EnvTextureAnimControlTest : public S::Fixture
{
protected:
    void SetUp() override
    {
        S::Fixture::SetUp();
        // The message table is reached through static calls and outlives the test, so the handler
        // found here is kept for TearDown to put back.
        m_pfnSaved = Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::CLIENT, 193);
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 193, &S::RecordClient);
    }
    void TearDown() override
    {
        // Put back before the base fixture is torn down, the reverse of SetUp, so later tests do
        // not inherit the recorder.
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 193, m_pfnSaved);
        S::Fixture::TearDown();
    }
    // The 193 messages the clients were sent since the last call.
    static std::vector<S::Bytes> Sent()
    {
        // The network is updated before the record is read, so that messages still waiting for
        // delivery are counted.
        Tolva_Network::Update();
        std::vector<S::Bytes> xSent;
        for (S::Handled const& rxHandled : S::g_xClientHandled)
            if (rxHandled.usMsgID == 193)
                xSent.push_back(rxHandled.xPayload);
        // Drops messages with other ids as well, not just the ones copied out.
        S::g_xClientHandled.clear();
        return xSent;
    }
    static bool Read(Control& rxControl, S::Bytes const& xRecord)
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        return rxControl.ReadFromChunkStream(xIn);
    }
    // Builds the expected bytes in wire order: hash, speed, sequence, then one zero byte. The
    // speed is in hundredths, so 1.5 is expected as 150 and -0.5 as -50.
    static S::Bytes Payload(unsigned int uHash, short sSpeed, unsigned char ucSequence)
    {
        S::Bytes xBytes;
        S::Append(xBytes, uHash);
        S::Append(xBytes, sSpeed);
        xBytes.push_back(ucSequence);
        xBytes.push_back(0);
        return xBytes;
    }
    Tolva_Network_MessageTable::Handler m_pfnSaved = nullptr;
};

TEST_F(Tolva_EnvTextureAnimControlTest, RegistersAsClass43WithoutAClientHalf)
{
    Tolva_EntityClass_Registry::RegisterEntityClasses();
    Tolva_Entity_Server* pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(Control::kusClassID, 7100);
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_EQ(pxEntity->GetClassID(), 43);
    EXPECT_FALSE(pxEntity->HasClientEntities());
    // The caller owns the created entity, and deletes it while its class is still registered.
    delete pxEntity;
    // Every class was registered: leave the registry as later tests expect it.
    Tolva_EntityClass_Registry::UnregisterAllClasses();
}

TEST_F(Tolva_EnvTextureAnimControlTest, RecordsRoundTripAndAnnounceTheDesignedState)
{
    S::Bytes xOld; // version 0: no server record
    // The record runs version, hash, sequence, speed; the reader depends on that order.
    S::Append(xOld, 0);
    S::Append(xOld, 0xABCDu);
    S::Append(xOld, 3u);
    S::Append(xOld, 1.5f);
    Control xLoaded(7101);
    ASSERT_TRUE(Read(xLoaded, xOld));
    EXPECT_EQ(xLoaded.GetTextureAnimationHash(), 0xABCDu);
    EXPECT_EQ(xLoaded.GetSequence(), 3u);
    EXPECT_EQ(xLoaded.GetSpeed(), 1.5f);
    EXPECT_FALSE(xLoaded.IsOnUpdateableList());

    // Writes the loaded state out and reads it into a second entity, which shows that the writer
    // and the reader agree on the current layout as well as the old one.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xLoaded.WriteToChunkStream(xOut);
    Control xSaved(7102);
    ASSERT_TRUE(Read(xSaved, S::Written(xOut)));
    EXPECT_EQ(xSaved.GetTextureAnimationHash(), 0xABCDu);
    EXPECT_EQ(xSaved.GetSequence(), 3u);
    EXPECT_EQ(xSaved.GetSpeed(), 1.5f);

    Sent();
    xSaved.PostLoadInitialise();
    EXPECT_EQ(Sent(), std::vector<S::Bytes>{Payload(0xABCDu, 150, 3)});

    // Dropping two bytes cuts into the speed, the last field, so the read must fail instead of
    // accepting half a value.
    S::Bytes xShort(xOld.begin(), xOld.end() - 2);
    Control xDamaged(7103);
    EXPECT_FALSE(Read(xDamaged, xShort));
}

TEST_F(Tolva_EnvTextureAnimControlTest, TheStaticMessageChangesWhatItsMaskSelects)
{
    S::Bytes xRecord;
    S::Append(xRecord, 0);
    S::Append(xRecord, 0x77u);
    S::Append(xRecord, 2u);
    S::Append(xRecord, 1.0f);
    Control xControl(7104);
    ASSERT_TRUE(Read(xControl, xRecord));
    Sent();
    struct Case
    {
        unsigned int uMask;
        unsigned int uSequence;
        float fSpeed;
        unsigned int uExpectedSequence;
        short sExpectedSpeed;
    };
    // The rows share one entity and build on each other, so their order matters. It starts at
    // sequence 2 and speed 1.0; the first row takes only the speed, giving 2 and 250. The second
    // takes sequence 4 and ignores 7.0, so the speed stays 250.
    Case const axCases[] = {
        {2u, 9u, 2.5f, 2u, 250},  // only the speed
        {1u, 4u, 7.0f, 4u, 250},  // only the sequence
        {3u, 5u, -0.5f, 5u, -50},
        {0u, 6u, 9.0f, 5u, -50},  // neither: the state is sent again as it is
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Message_TextureAnimation const xPayload{rxCase.uMask, rxCase.uSequence, rxCase.fSpeed};
        EXPECT_TRUE(S::Deliver(xControl, Control::kusMsgTextureAnimation,
                               S::Bytes(reinterpret_cast<unsigned char const*>(&xPayload),
                                        reinterpret_cast<unsigned char const*>(&xPayload) + sizeof xPayload)));
        EXPECT_EQ(xControl.GetSequence(), rxCase.uExpectedSequence);
        // Comparing the whole vector also proves that each delivery sends exactly one message,
        // even with a mask of 0.
        EXPECT_EQ(Sent(), std::vector<S::Bytes>{Payload(0x77u, rxCase.sExpectedSpeed, static_cast<unsigned char>(rxCase.uExpectedSequence))})
            << rxCase.uMask;
    }
    EXPECT_FALSE(xControl.HandleMessage(nullptr));

    // No animation: nothing is ever sent.
    Control xEmpty(7105);
    // Tries both ways of announcing, the direct call and the post-load one, on an entity that
    // never read a record.
    xEmpty.MakeClientUpdateMessage();
    xEmpty.PostLoadInitialise();
    EXPECT_TRUE(Sent().empty());
}
} // namespace tolva_serverentity_envtextureanimcontrol_test
