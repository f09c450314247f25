/*
 * Checks that a saved entity comes back from its chunk as a server half and a client half, and
 * that the flags, the class and the record decide which halves are built. The fixture registers
 * constructors for a crate class and installs message handlers, then undoes both. Records reach
 * the handler by two paths: from a save block, whose chunks ReadBack walks, or straight from a
 * byte array with a header made by Header. Outcomes are read from static state: the entity lists,
 * the next run-time guid and the count of create requests. No guid is shared between two tests.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_entity_test
{
constexpr unsigned short kusCrateClass = 12;

// A server entity with a two-word record (health, then a marker that must be 0xC0FFEE).
class Crate : public Tolva_Entity_Server
{
public:
    using Tolva_Entity_Server::Tolva_Entity_Server;
    // Reads in the order WriteToChunkStream writes. The return value is the record's verdict: a
    // wrong marker gives false, and the handler then refuses the chunk.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        // Starts at 0, which differs from the marker, so a record that ends after the health word
        // is not taken as good.
        unsigned int uMarker = 0;
        rxStream >> m_iHealth >> uMarker;
        return uMarker == 0xC0FFEEu;
    }
    // Four bytes of health and four of marker make the 8 that Create returns for a saved crate. A
    // change here must be matched in ReadFromChunkStream and in the byte arrays of the tests.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { rxStream << m_iHealth << 0xC0FFEEu; }
    bool IsToBeSaved() const override { return m_bSaved; }
    bool HasClientEntities() const override { return m_bClientHalf; }
    bool AllowOverwriteOnLoad(bool) override { return m_bOverwritable; }

    int m_iHealth = 0;
    // By default a crate is saved, has a client half and refuses to be overwritten by a load, so a
    // test sets only what differs.
    bool m_bSaved = true;
    bool m_bClientHalf = true;
    bool m_bOverwritable = false;
};

// Client half for the crate class. It draws nothing, as the tests only ask whether it is in the
// renderable list.
class CrateView : public Tolva_Entity_Renderable
{
public:
    using Tolva_Entity_Renderable::Tolva_Entity_Renderable;
    void Render() override {}
};

// Returns true for any message without looking at it, and serves as both the server and the client
// project handler.
bool AnyMessage(Tolva_Message const*) { return true; }

class ChunkEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_EntityClass_Registry::RegisterServerClass(kusCrateClass, [](unsigned int uGuid) -> Tolva_Entity_Server* { return new Crate(uGuid); });
        Tolva_EntityClass_Registry::RegisterClientClass(kusCrateClass,
                                                        [](unsigned int uGuid) -> Tolva_Entity_Client* { return new CrateView(uGuid); });
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
        Tolva_Network::SetProjectClientMessageHandler(&AnyMessage);
    }
    void TearDown() override
    {
        // The registry and the handlers are static, so they are emptied here to keep one test's
        // classes, such as the banner, out of the next.
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        Tolva_Network::SetProjectClientMessageHandler(nullptr);
    }

    // Reads every chunk of the block through the entity handler.
    static bool ReadBack(Tolva_SaveBlock_Base const& rxBlock)
    {
        Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
        // The magic stands before the first chunk and has to be consumed first, or its bytes would
        // be read as a chunk header.
        char acMagic[Tolva_SaveBlock_Base::kMagicSize];
        if (xIn.Read(sizeof acMagic, acMagic) != sizeof acMagic)
            return false;
        bool bAllOk = true;
        Tolva_Chunk_Header xHeader;
        while (xIn.ReadChunk_GetNextID(xHeader))
        {
            if (!xIn.ReadChunk_GetNextHeader(xHeader, static_cast<int>(Tolva_Chunk_Entity::kuHeaderSize)))
                return false;
            bool const bOk = Tolva_Chunk_Entity::Process(xHeader, xIn);
            // One refused chunk makes the whole result false, but the walk goes on to the chunks
            // after it. A block without chunks gives true.
            bAllOk = bAllOk && bOk;
            if (!xIn.ReadChunk_End(bOk))
                break;
        }
        return bAllOk;
    }

    // Builds the header a reader would have filled in, for records passed as plain bytes. Tests
    // that need another class overwrite extra word 1 afterwards.
    static Tolva_Chunk_Header Header(unsigned int uGuid, unsigned int uFlags, unsigned int uRecordSize)
    {
        Tolva_Chunk_Header xHeader;
        xHeader.m_uID = Tolva_Chunk_Entity::kuID;
        // The size counts the header too: an 8-byte crate record gives 24 + 8 = 32, the value the
        // save test finds in the block.
        xHeader.m_uSize = Tolva_Chunk_Entity::kuHeaderSize + uRecordSize;
        xHeader.m_iVersion = 1;
        xHeader.m_uFlags = uFlags;
        xHeader.m_auExtraWords[0] = uGuid;
        xHeader.m_auExtraWords[1] = kusCrateClass;
        return xHeader;
    }
};
} // namespace tolva_chunk_entity_test

using Tolva_ChunkEntityTest = tolva_chunk_entity_test::ChunkEntityTest;

TEST_F(Tolva_ChunkEntityTest, SavedEntityReadsBackIntoBothHalves)
{
    using tolva_chunk_entity_test::Crate;
    Crate xSaved(10000123u);
    xSaved.SetClassID(tolva_chunk_entity_test::kusCrateClass);
    xSaved.m_iHealth = 77;
    Crate xDeclined(42u);
    xDeclined.m_bSaved = false;

    Tolva_SaveBlock xBlock;
    EXPECT_EQ(Tolva_Chunk_Entity::Create(&xSaved, xBlock), 8u);
    EXPECT_EQ(Tolva_Chunk_Entity::Create(&xDeclined, xBlock), 0u);
    EXPECT_EQ(Tolva_Chunk_Entity::Create(nullptr, xBlock), 0u);
    ASSERT_TRUE(xBlock.AddTolvaTerminator());
    // The first chunk follows the magic directly. Its six leading words are id, size, version,
    // flags, guid and class, and the record comes after them.
    char const* pcChunk = xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
    unsigned int auWords[6];
    std::memcpy(auWords, pcChunk, sizeof auWords);
    EXPECT_EQ(auWords[0], Tolva_Chunk_Entity::kuID);
    EXPECT_EQ(auWords[1], 32u);
    EXPECT_EQ(auWords[2], 1u);
    // No flag is set because the crate has a client half as well as its server half.
    EXPECT_EQ(auWords[3], 0u);
    EXPECT_EQ(auWords[4], 10000123u);
    EXPECT_EQ(auWords[5], tolva_chunk_entity_test::kusCrateClass);

    xSaved.RemoveFromList();   // restored into a world without it
    ASSERT_TRUE(ReadBack(xBlock));
    // The cast relies on the crate class constructor, which makes nothing but Crate objects.
    Crate const* pxRead = static_cast<Crate const*>(Tolva_Entity_Server::s_xList.FindEntity(10000123u, true));
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->m_iHealth, 77);
    EXPECT_EQ(pxRead->GetClassID(), tolva_chunk_entity_test::kusCrateClass);
    EXPECT_NE(Tolva_Entity_Renderable::s_xList.FindEntity(10000123u, true), nullptr);
    // Loading moves the run-time guid counter past the loaded guid, so a new entity cannot be
    // given the same one.
    EXPECT_GT(Tolva_Entity_System::GetNextGameCreatedGuid(), 10000123u);

    // A second load of the same guid is declined by the live entity.
    EXPECT_FALSE(ReadBack(xBlock));
}

TEST_F(Tolva_ChunkEntityTest, FlagsChooseTheHalves)
{
    // Little-endian bytes of a crate record: health 5, then EE FF C0 00, which reads as 0xC0FFEE.
    unsigned char const aucRecord[8] = {5, 0, 0, 0, 0xEE, 0xFF, 0xC0, 0};
    char const* pcRecord = reinterpret_cast<char const*>(aucRecord);

    // Both halves skipped: nothing built, the run-time guid still reserved.
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(Header(20000000u, 3, 8), pcRecord, 8));
    EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(20000000u, false), nullptr);
    EXPECT_EQ(Tolva_Entity_Renderable::s_xList.FindEntity(20000000u, false), nullptr);
    EXPECT_GT(Tolva_Entity_System::GetNextGameCreatedGuid(), 20000000u);

    // Server half only.
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(Header(500u, Tolva_Chunk_Entity::kuFlagNoClientHalf, 8), pcRecord, 8));
    EXPECT_NE(Tolva_Entity_Server::s_xList.FindEntity(500u, true), nullptr);
    EXPECT_EQ(Tolva_Entity_Renderable::s_xList.FindEntity(500u, true), nullptr);

    // An overwritable live entity of the same class reads the new record.
    static_cast<tolva_chunk_entity_test::Crate*>(Tolva_Entity_Server::s_xList.FindEntity(500u, true))->m_bOverwritable = true;
    // Same layout with health 9, so a value of 9 afterwards shows that the live crate took the new
    // record in place of its 5.
    unsigned char const aucSecond[8] = {9, 0, 0, 0, 0xEE, 0xFF, 0xC0, 0};
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(Header(500u, Tolva_Chunk_Entity::kuFlagNoClientHalf, 8),
                                            reinterpret_cast<char const*>(aucSecond), 8));
    EXPECT_EQ(static_cast<tolva_chunk_entity_test::Crate*>(Tolva_Entity_Server::s_xList.FindEntity(500u, true))->m_iHealth, 9);

    // The look-at trigger's client half asks the server instead of reading.
    unsigned int const uRequests = Tolva_Entity_System::GetRequestCreateCount();
    Tolva_Chunk_Header xTrigger = Header(6000u, Tolva_Chunk_Entity::kuFlagNoServerHalf, 8);
    xTrigger.m_auExtraWords[1] = Tolva_Chunk_Entity::kusLookAtTriggerClassID;
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(xTrigger, pcRecord, 8));
    EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount(), uRequests + 1);
    EXPECT_EQ(Tolva_Entity_System::GetLastRequestCreateGuid(), 6000u);
}

// A client half that only its server half's create message can build (no
// record constructor) is asked for, as the look-at trigger's is; one with a
// record constructor reads the record and asks nothing.
TEST_F(Tolva_ChunkEntityTest, ClientHalvesWithoutARecordAreAskedForFromTheServer)
{
    // The banner has a server constructor that takes a guid, but its client half can only be made
    // from a message.
    constexpr unsigned short kusBannerClass = 13;
    Tolva_EntityClass_Registry::RegisterServerClass(kusBannerClass, [](unsigned int uGuid) -> Tolva_Entity_Server* {
        return new tolva_chunk_entity_test::Crate(uGuid);
    });
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusBannerClass, "banner", nullptr,
                                                          [](Tolva_Message const*) -> Tolva_Entity* { return nullptr; }, nullptr, false);
    unsigned char const aucRecord[8] = {5, 0, 0, 0, 0xEE, 0xFF, 0xC0, 0};
    char const* pcRecord = reinterpret_cast<char const*>(aucRecord);

    unsigned int const uRequests = Tolva_Entity_System::GetRequestCreateCount();
    // Flags of 0 ask for both halves: the server half is built from the record at once, while the
    // client half becomes one create request.
    Tolva_Chunk_Header xBanner = Header(6100u, 0, 8);
    xBanner.m_auExtraWords[1] = kusBannerClass;
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(xBanner, pcRecord, 8));
    EXPECT_NE(Tolva_Entity_Server::s_xList.FindEntity(6100u, true), nullptr);
    EXPECT_EQ(Tolva_Entity_Renderable::s_xList.FindEntity(6100u, false), nullptr);
    EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount(), uRequests + 1);
    EXPECT_EQ(Tolva_Entity_System::GetLastRequestCreateGuid(), 6100u);

    // The crate has a record constructor for its client half, so that half exists at once and the
    // count stays at one above the start.
    EXPECT_TRUE(Tolva_Chunk_Entity::Process(Header(6101u, 0, 8), pcRecord, 8));
    EXPECT_NE(Tolva_Entity_Renderable::s_xList.FindEntity(6101u, true), nullptr);
    EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount(), uRequests + 1);
}

TEST_F(Tolva_ChunkEntityTest, DamagedRecordsAndUnknownClassesAreRefused)
{
    // The second word reads as 0x04030201 instead of the marker. The refused entity must not stay
    // in the server list, which is checked below.
    unsigned char const aucBadMarker[8] = {5, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_FALSE(Tolva_Chunk_Entity::Process(Header(700u, 0, 8), reinterpret_cast<char const*>(aucBadMarker), 8));
    EXPECT_FALSE(Tolva_Chunk_Entity::Process(Header(701u, 0, 4), reinterpret_cast<char const*>(aucBadMarker), 4));   // cut short
    // Class 999 has no constructor registered, so the chunk is refused even with an empty record.
    Tolva_Chunk_Header xUnknown = Header(702u, 0, 0);
    xUnknown.m_auExtraWords[1] = 999;
    EXPECT_FALSE(Tolva_Chunk_Entity::Process(xUnknown, "", 0));
    EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(700u, false), nullptr);
    EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(701u, false), nullptr);

    // A chunk claiming more than the stream holds is refused before memory is taken.
    Tolva_SaveBlock xBlock;
    {
        Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
        xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), 1, 0);
        // Guid and class go out as ordinary payload words here, and the reader takes them back as
        // the two extra words of the header.
        xOut << 703u << static_cast<unsigned int>(tolva_chunk_entity_test::kusCrateClass) << 5 << 0xC0FFEEu;
        xOut.WriteChunk_End();
    }
    ASSERT_TRUE(xBlock.AddTolvaTerminator());
    // Skips the 4-byte id and overwrites the low three bytes of the size, turning 32 into
    // 0x7F7F7F, over eight million bytes.
    std::memset(xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize + 4, 0x7F, 3);   // size word far too large
    EXPECT_FALSE(ReadBack(xBlock));
    EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(703u, false), nullptr);
}

TEST(Tolva_Chunk_Entity_ToolsData, ReadsNothing)
{
    // A default header and a block nothing was added to are enough, because the handler reports
    // success without needing data.
    Tolva_Chunk_Header xHeader;
    Tolva_SaveBlock xBlock;
    Tolva_Chunk_SaveBlockReader_Stream xIn(&xBlock);
    EXPECT_TRUE(Tolva_Chunk_Entity_ToolsData::Process(xHeader, xIn));
}
