/*
 * Saves the live server entities and the playing dialogue lines into memory blocks, loads them
 * again and compares. The fixture owns 40 barrels with guids 10 to 49 and puts them in the global
 * server list only while a test wants them there. A round trip enters them, saves, takes them out
 * and loads, so what is then found in the list was built by the load through the registered class.
 * Other tests use blocks that are too small or altered by hand, and check that a refused load
 * leaves the live entities in place. The entity list, the task system and the dialogue system are
 * static, so what a test starts has to be taken down again.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_CompressedSaveBlock.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tolva_loadandsave_test
{
// Has to be the same number at registration and on each barrel, since a load picks the function
// that makes the entity by its class.
constexpr unsigned short kusBarrelClass = 31;
constexpr unsigned int kuNumBarrels = 40;

// A server entity whose record is its health and a filler of its guid's size.
class Barrel : public Tolva_Entity_Server
{
public:
    using Tolva_Entity_Server::Tolva_Entity_Server;
    // Answers true only if the stored count matches the guid, so a record handed to the wrong
    // entity tends to fail. The limit of 64 keeps a damaged count from reading on and on.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uFill = 0;
        rxStream >> m_iHealth >> uFill;
        for (unsigned int u = 0; u < uFill && u < 64; ++u)
            rxStream >> m_uFiller;
        return uFill == GetGuid() % 7;
    }
    // The length differs by guid, so a reader cannot assume a fixed record size. Guid 12 writes 5
    // filler words, 28 bytes in all; guid 14 writes none and takes 8 bytes.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << m_iHealth << GetGuid() % 7;
        for (unsigned int u = 0; u < GetGuid() % 7; ++u)
            rxStream << GetGuid();
    }
    // Leaves exactly one of the fixture's barrels out of a save, so 39 entity chunks are expected
    // from 40 barrels.
    bool IsToBeSaved() const override { return GetGuid() != 13; }
    bool HasClientEntities() const override { return false; }

    int m_iHealth = 0;
    unsigned int m_uFiller = 0;
};

// A server entity whose record alone is larger than the room a test leaves.
class Crate : public Tolva_Entity_Server
{
public:
    // 1500 words are 6000 bytes of record, before the chunk's header.
    static constexpr unsigned int kuWords = 1500;
    using Tolva_Entity_Server::Tolva_Entity_Server;
    bool ReadFromChunkStream(Tolva_Chunk_Stream&) override { return true; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        for (unsigned int u = 0; u < kuWords; ++u)
            rxStream << u;
    }
    bool HasClientEntities() const override { return false; }
};

bool AnyMessage(Tolva_Message const*)
{
    return true;
}

class Tolva_LoadAndSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_EntityClass_Registry::RegisterServerClass(kusBarrelClass, [](unsigned int uGuid) -> Tolva_Entity_Server* { return new Barrel(uGuid); });
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
        for (unsigned int u = 0; u < kuNumBarrels; ++u)
        {
            // Guid and health both follow from the index, so ExpectRestored needs no table: index
            // 2 is guid 12 with health 102.
            m_xBarrels.emplace_back(new Barrel(10 + u));
            m_xBarrels.back()->SetClassID(kusBarrelClass);
            m_xBarrels.back()->m_iHealth = static_cast<int>(100 + u);
        }
        // They join the server list when made; the tests choose when they are in it.
        Leave();
    }
    void TearDown() override
    {
        // The barrels leave the list before the fixture's pointers delete them; otherwise the list
        // could be left with dead entries.
        Leave();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    // The test's own entities join and leave the server list.
    void Enter()
    {
        for (auto& rxBarrel : m_xBarrels)
            Tolva_Entity_Server::s_xList.AddEntity(rxBarrel.get());
    }
    // Removes a guid only if the list holds the fixture's own object for it. After a load the same
    // guids belong to the restored entities, which must stay.
    void Leave()
    {
        for (auto& rxBarrel : m_xBarrels)
            if (Tolva_Entity_Server::s_xList.FindEntity(rxBarrel->GetGuid(), false) == rxBarrel.get())
                Tolva_Entity_Server::s_xList.RemoveEntity(rxBarrel->GetGuid());
    }
    // The guids of the block's "ENTI" chunks in stored order.
    static std::vector<unsigned int> SavedGuids(Tolva_SaveBlock_Base const& rxBlock)
    {
        // Walks the chunks by their headers alone. The id is read first because it decides the
        // header's length: 24 bytes for an entity, whose first extra word is the guid, and 16 for
        // anything else. Ending the chunk steps over the unread record to the next header.
        std::vector<unsigned int> xGuids;
        Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
        xIn.Skip(Tolva_SaveBlock_Base::kMagicSize);
        Tolva_Chunk_Header xHeader;
        while (xIn.ReadChunk_GetNextID(xHeader))
        {
            bool const bEntity = xHeader.m_uID == Tolva_Chunk_Entity::kuID;
            if (!xIn.ReadChunk_GetNextHeader(xHeader, bEntity ? 24 : 16))
                break;
            if (bEntity)
                xGuids.push_back(xHeader.m_auExtraWords[0]);
            xIn.ReadChunk_End(false);
        }
        return xGuids;
    }
    // Every saved barrel came back with its health (and 13, not saved, did not).
    void ExpectRestored()
    {
        for (unsigned int u = 0; u < kuNumBarrels; ++u)
        {
            Barrel const* pxRead = static_cast<Barrel const*>(Tolva_Entity_Server::s_xList.FindEntity(10 + u, true));
            if (10 + u == 13)
            {
                EXPECT_EQ(nullptr, pxRead);
                continue;
            }
            // A failed assertion leaves only this helper, which keeps the null from being used
            // below; the calling test carries on.
            ASSERT_NE(nullptr, pxRead) << "guid " << 10 + u;
            // A different address shows that the entity was made by the load and is not a fixture
            // barrel still in the list.
            EXPECT_NE(m_xBarrels[u].get(), pxRead);
            EXPECT_EQ(static_cast<int>(100 + u), pxRead->m_iHealth);
        }
    }

    std::vector<std::unique_ptr<Barrel>> m_xBarrels;
};

TEST_F(Tolva_LoadAndSaveTest, WithoutWorkersEntitiesAreSavedInListOrderAndRestored)
{
    Enter();
    Tolva_StaticSaveBlock xBlock(64 * 1024);
    ASSERT_TRUE(Tolva_LoadAndSave::SaveToBuffer(xBlock));
    std::vector<unsigned int> xExpected;
    for (unsigned int u = 0; u < kuNumBarrels; ++u)
        if (10 + u != 13)
            xExpected.push_back(10 + u);
    EXPECT_EQ(xExpected, SavedGuids(xBlock));
    Leave();
    ASSERT_TRUE(Tolva_LoadAndSave::LoadFromBuffer(xBlock, true));
    EXPECT_FALSE(Tolva_LoadAndSave::s_bLoadingFromBuffer);
    ExpectRestored();
}

TEST_F(Tolva_LoadAndSaveTest, WorkersWriteEveryEntityWholeIntoPlainAndCompressedBlocks)
{
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    // One thread fewer than the hardware has: the calling thread is the fourth.
    ASSERT_EQ(3u, Tolva_Task_System::GetNumberOfWorkerThreads());
    Tolva_StaticSaveBlock xPlain(64 * 1024);
    Tolva_CompressedSaveBlock xCompressed(64 * 1024, true);
    xCompressed.Clear(true);
    Tolva_SaveBlock_Base* const apxBlocks[2] = {&xPlain, &xCompressed};
    for (Tolva_SaveBlock_Base* pxBlock : apxBlocks)
    {
        Enter();
        ASSERT_TRUE(Tolva_LoadAndSave::SaveToBuffer(*pxBlock));
        // The fixture's barrels must be out of the list before everything in it is destroyed,
        // because the fixture deletes them itself.
        Leave();
        Tolva_Entity_System::DestroyAllEntities();
        ASSERT_TRUE(Tolva_LoadAndSave::LoadFromBuffer(*pxBlock, true));
        ExpectRestored();
    }
    // Only the number is compared. With workers the chunks may be stored in another order than the
    // list's.
    std::vector<unsigned int> xGuids = SavedGuids(xPlain);
    EXPECT_EQ(kuNumBarrels - 1, xGuids.size());
}

TEST_F(Tolva_LoadAndSaveTest, DialogueLinesPlayingComeBackAndALoadStopsTheOthers)
{
    Tolva_Dialogue_ActiveLine* pxSaved = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    ASSERT_TRUE(pxSaved);
    pxSaved->Play(0x1111u, 10, 0x2222u);
    pxSaved->Release();
    Tolva_StaticSaveBlock xBlock(64 * 1024);
    ASSERT_TRUE(Tolva_LoadAndSave::SaveToBuffer(xBlock));
    // A line started after the save is stopped by the load.
    Tolva_Dialogue_System::StopAll(true);
    // The saved line was stopped just before, so 0x1111 can only come back from the block. One
    // active line after the load also means that 0x3333 is gone.
    Tolva_Dialogue_System::AllocateNewActiveLine(true)->Play(0x3333u, 11, 0);
    ASSERT_TRUE(Tolva_LoadAndSave::LoadFromBuffer(xBlock, true));
    EXPECT_EQ(1u, Tolva_Dialogue_System::GetNumActiveHandles());
    ASSERT_TRUE(Tolva_Dialogue_System::s_apxActiveLines[0]);
    EXPECT_EQ(0x1111u, Tolva_Dialogue_System::s_apxActiveLines[0]->GetLineHash());
    Tolva_Dialogue_System::StopAll(true);
}

TEST_F(Tolva_LoadAndSaveTest, ASaveThatDoesNotFitAnswersFalseAndCannotBeLoaded)
{
    Enter();
    // 39 entities need at least 24 + 8 bytes each, 1248 together, so 400 cannot hold them.
    Tolva_StaticSaveBlock xSmall(400);
    EXPECT_FALSE(Tolva_LoadAndSave::SaveToBuffer(xSmall));
    EXPECT_EQ(0u, xSmall.GetBytesWritten());
    // The live entities are untouched and a load of the block is refused before any reset.
    EXPECT_FALSE(Tolva_LoadAndSave::LoadFromBuffer(xSmall, true));
    EXPECT_EQ(m_xBarrels[0].get(), Tolva_Entity_Server::s_xList.FindEntity(10, true));
}

// One entity chunk that does not fit, while everything written after it
// does: the save answers false and leaves the block empty, on one thread and
// with workers (whose chunks are appended whole, each on its own).
TEST_F(Tolva_LoadAndSaveTest, AnEntityChunkThatDoesNotFitFailsTheSaveWithOrWithoutWorkers)
{
    Enter();
    // The size of the same save without the crate. The blocks below get 3000 bytes more: the
    // crate's 6000-byte record cannot fit, but everything else can, so a failure that was noted
    // only at the last write would be missed.
    unsigned int uWithoutCrate = 0;
    {
        Tolva_StaticSaveBlock xMeasure(64 * 1024);
        ASSERT_TRUE(Tolva_LoadAndSave::SaveToBuffer(xMeasure));
        uWithoutCrate = xMeasure.GetBytesWritten();
    }
    Crate xCrate(500);
    Tolva_Entity_Server::s_xList.AddEntity(&xCrate);
    for (unsigned int uHardwareThreads : {1u, 4u})
    {
        SCOPED_TRACE(uHardwareThreads);
        if (uHardwareThreads > 1)
        {
            Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
            EXPECT_EQ(uHardwareThreads - 1, Tolva_Task_System::GetNumberOfWorkerThreads());
        }
        Tolva_StaticSaveBlock xBlock(static_cast<int>(uWithoutCrate + Crate::kuWords * 4 / 2));
        EXPECT_FALSE(Tolva_LoadAndSave::SaveToBuffer(xBlock));
        EXPECT_EQ(0u, xBlock.GetBytesWritten());
    }
    // The crate lives on the stack and has to be out of the global list before it goes.
    Tolva_Entity_Server::s_xList.RemoveEntity(xCrate.GetGuid());
}

TEST_F(Tolva_LoadAndSaveTest, HeadersFramingAndUnknownChunks)
{
    Enter();
    Tolva_StaticSaveBlock xBlock(64 * 1024);
    ASSERT_TRUE(Tolva_LoadAndSave::SaveToBuffer(xBlock));
    Leave();

    // "TOLVA" in upper case is a header; "Tolvb" is not.
    std::memcpy(xBlock.GetStartPtr(), "TOLVA   ", 8);
    ASSERT_TRUE(Tolva_LoadAndSave::LoadFromBuffer(xBlock, false));
    EXPECT_NE(nullptr, Tolva_Entity_Server::s_xList.FindEntity(10, true));
    Tolva_Entity_System::DestroyAllEntities();
    std::memcpy(xBlock.GetStartPtr(), "Tolvb   ", 8);
    EXPECT_FALSE(Tolva_LoadAndSave::LoadFromBuffer(xBlock, false));
    // The flag has to be clear after a refused load as well as after a good one.
    EXPECT_FALSE(Tolva_LoadAndSave::s_bLoadingFromBuffer);
    std::memcpy(xBlock.GetStartPtr(), "Tolva   ", 8);

    // A chunk nobody knows, after the first entity: the load ends there.
    Tolva_StaticSaveBlock xUnknown(64 * 1024);
    // Header of 24, then health and count (8), then 3 filler words for guid 10 (12): 44 bytes. The
    // second entity's chunk therefore starts at byte 52, after the 8-byte magic.
    unsigned int const uFirstChunk = 24 + 8 + 4 * (10 % 7);
    xUnknown.AddData(xBlock.GetStartPtr() + 8, uFirstChunk);
    // An id and a size of 16, which is just the header: the chunk is well formed and only its id
    // is unknown.
    unsigned int const auStray[4] = {0x5A5A5A5Au, 16, 0, 0};
    xUnknown.AddData(auStray, sizeof auStray);
    // Guid 11 is in the part appended here, so its absence after the load shows that reading
    // stopped at the stray chunk and did not simply run out of data.
    xUnknown.AddData(xBlock.GetStartPtr() + 8 + uFirstChunk, xBlock.GetBytesWritten() - 8 - uFirstChunk);
    ASSERT_TRUE(Tolva_LoadAndSave::LoadFromBuffer(xUnknown, false));
    EXPECT_NE(nullptr, Tolva_Entity_Server::s_xList.FindEntity(10, true));
    EXPECT_EQ(nullptr, Tolva_Entity_Server::s_xList.FindEntity(11, true));
    EXPECT_FALSE(Tolva_LoadAndSave::s_bLoadingFromBuffer);

    // A size word past the end: refused whole, the live entity stays.
    Tolva_Entity_System::DestroyAllEntities();
    // The restored entities were destroyed first, so guid 10 in the list is the fixture's own
    // barrel again and the pointer comparison at the end means something.
    Enter();
    unsigned int const uHuge = 0x7FFFFFFFu;
    // The size is the second word of a chunk, here that of guid 11. The chunk of guid 10 before it
    // is intact, so keeping the live barrel requires the framing to be checked through before
    // anything is replaced.
    std::memcpy(xBlock.GetStartPtr() + 8 + uFirstChunk + 4, &uHuge, 4);
    EXPECT_FALSE(Tolva_LoadAndSave::LoadFromBuffer(xBlock, true));
    EXPECT_EQ(m_xBarrels[0].get(), Tolva_Entity_Server::s_xList.FindEntity(10, true));
}
} // namespace tolva_loadandsave_test
