/*
 * Runs the static module list through its life cycle, its saved block, its signals and its
 * prerequisite checks. The modules under test report to a recording store, or are small data
 * modules whose bytes and read counts can be looked at afterwards. Saved blocks travel from the
 * list through a memory stream into a byte vector, where a test may alter them before handing them
 * back for reading. Because the list, the store pointer, the listeners and the random generator
 * are shared static state, the fixtures reset or restore them around each test. The store must be
 * set before the first call that builds the list and cleared after the list has gone.
 */
#include "Project/Shared/Independent/Flocking/Shared_Flocking_Module.h"
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/Modules/Shared_Modules_Definition.h"
#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Checksum.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace shared_modules_test
{

// Records what the statistics module forwards to its store.
class RecordingStore : public Shared_StatTracker_Module::Store
{
public:
    // Each forwarded call leaves its name, and its argument where there is one, in a single list,
    // so one comparison checks which calls came, with what, and in which order. HasChanged is
    // const and is not recorded.
    void Initialise() override { m_xCalls.push_back("Initialise"); }
    void Shutdown() override { m_xCalls.push_back("Shutdown"); }
    void AddConsoleCmdsAndVars() override { m_xCalls.push_back("AddConsoleCmdsAndVars"); }
    void RegisterEntityClasses() override { m_xCalls.push_back("RegisterEntityClasses"); }
    void RegisterStaticMessages(Tolva_StaticMessageNodeTable&) override { m_xCalls.push_back("RegisterStaticMessages"); }
    void SetCurrentLevel(unsigned int uLevel) override { m_xCalls.push_back("SetCurrentLevel " + std::to_string(uLevel)); }
    void EndCurrentLevel(bool bCompleted) override { m_xCalls.push_back(bCompleted ? "EndCurrentLevel 1" : "EndCurrentLevel 0"); }
    bool MessageHandler(Tolva_Message const* pxMessage) override
    {
        m_xCalls.push_back("MessageHandler " + std::to_string(pxMessage->usMsgID));
        // Claims a message just when its ID equals m_usTakes, which lets a test choose whether the
        // module or the code after it deals with the message.
        return pxMessage->usMsgID == m_usTakes;
    }
    bool HasChanged() const override { return m_bChanged; }

    std::vector<std::string> m_xCalls;
    // Differs from the IDs 0xC007 and 0xC008 that the tests send, so by default the store takes
    // none of them.
    unsigned short m_usTakes = 0xFFFF;
    bool m_bChanged = false;
};

// A module with data of its own: m_xData is what it writes and what it read.
class DataModule : public Shared_Modules_Definition
{
public:
    // Keeps the name as a bare pointer, so it must outlive the module; the tests pass string
    // literals.
    explicit DataModule(char const* szName, std::vector<unsigned char> xData = {}) : m_szName(szName), m_xData(std::move(xData)) {}
    char const* GetName() const override { return m_szName; }
    // An empty module writes nothing at all, which gives it an entry of size 0.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        if (!m_xData.empty())
            rxStream.Write(static_cast<unsigned int>(m_xData.size()), m_xData.data());
    }
    void ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        // Counted before anything is read. Tests use it to tell "was never asked to read" from
        // "read and got the same bytes".
        ++m_uReads;
        // Takes all the bytes the stream says are left, so a wrong limit on a module's data shows
        // up as a wrong length. If the stream cannot tell, it reads 4 bytes. The old contents are
        // lost here, so a module whose state must survive may not be called in the first place.
        m_xData.assign(rxStream.GetBytesLeft() == Tolva_Chunk_Stream::kuUnknownBytesLeft ? 4u : rxStream.GetBytesLeft(), 0);
        if (!m_xData.empty())
            rxStream.Read(static_cast<unsigned int>(m_xData.size()), m_xData.data());
    }

    char const* m_szName;
    std::vector<unsigned char> m_xData;
    unsigned int m_uReads = 0;
};

class Shared_Modules_Host : public testing::Test
{
protected:
    // The store is set while the list is still empty, so that calls which build and drive the
    // statistics module later reach m_xStore.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Shared_Modules::Test_Reset();
        Shared_StatTracker_Module::SetStore(&m_xStore);
    }
    void TearDown() override
    {
        // The list is dropped while the store is still set, and then the static pointer is
        // cleared, because m_xStore is a member of the fixture and dies with it.
        Shared_Modules::Test_Reset();
        Shared_StatTracker_Module::SetStore(nullptr);
        Tolva_CommandConsole::Shutdown();
    }

    // Copies just the bytes up to the write position, not the whole 256-byte buffer, and into a
    // vector because the stream ends with this function.
    static std::vector<unsigned char> Block()
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        Shared_Modules::WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Read(std::vector<unsigned char> const& rxBlock)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBlock.data()), static_cast<unsigned int>(rxBlock.size()));
        return Shared_Modules::ReadFromChunkStream(xIn);
    }
    // Overwrites four bytes in the machine's own byte order. memcpy works at any offset, also one
    // that is not aligned for an unsigned int.
    static void PutWord(std::vector<unsigned char>& rxBlock, size_t uAt, unsigned int uValue)
    {
        std::memcpy(rxBlock.data() + uAt, &uValue, 4);
    }

    // Must outlive the module list, since the statistics module reaches it through a pointer;
    // TearDown ends the list first.
    RecordingStore m_xStore;
};

TEST_F(Shared_Modules_Host, BuildsTheStatisticsThenTheFlockingModuleAndFansOutInListOrder)
{
    EXPECT_FALSE(Shared_Modules::IsModuleListInitialised());
    // Registration before start-up builds the list too.
    Shared_Modules::AddConsoleCmdsAndVars();
    ASSERT_TRUE(Shared_Modules::IsModuleListInitialised());
    ASSERT_EQ(Shared_Modules::GetNumModules(), 2u);
    EXPECT_STREQ(Shared_Modules::GetDefinitionByHash(Tolva_GetHashID("StatTracker"))->GetName(), "StatTracker");
    EXPECT_STREQ(Shared_Modules::GetDefinitionByHash(Tolva_GetHashID("Flocking"))->GetName(), "Flocking");
    EXPECT_EQ(Shared_Modules::GetDefinitionByHash(Tolva_GetHashID("Nothing")), nullptr);

    Shared_Modules::Initialise();
    // The list already exists from the registration call. Initialise must start those two modules
    // without adding them a second time.
    EXPECT_EQ(Shared_Modules::GetNumModules(), 2u) << "the list is built once";
    EXPECT_TRUE(Shared_Modules::AreModulesInitialised());
    Shared_Modules::SetCurrentLevel(77);
    Shared_Modules::EndCurrentLevel(true);
    Shared_Modules::RegisterEntityClasses();
    // Reset shuts the modules down and initialises them again, which accounts for the "Shutdown",
    // "Initialise" pair near the end of the expected calls. The final "Shutdown" comes from
    // Shutdown itself.
    Shared_Modules::Reset();
    EXPECT_FALSE(Shared_Modules::ChunkDataHasChanged());
    m_xStore.m_bChanged = true;
    EXPECT_TRUE(Shared_Modules::ChunkDataHasChanged());
    Shared_Modules::Shutdown();
    EXPECT_FALSE(Shared_Modules::IsModuleListInitialised());
    EXPECT_EQ(Shared_Modules::GetNumModules(), 0u);
    // Nothing left to fan out to.
    Shared_Modules::SetCurrentLevel(5);
    // SetCurrentLevel 5 is absent because the list was already empty when it was sent.
    EXPECT_EQ(m_xStore.m_xCalls, (std::vector<std::string>{"AddConsoleCmdsAndVars", "Initialise", "SetCurrentLevel 77",
                                                             "EndCurrentLevel 1", "RegisterEntityClasses", "Shutdown",
                                                             "Initialise", "Shutdown"}));
}

TEST_F(Shared_Modules_Host, ShutdownWithoutInitialiseShutsNoModuleDown)
{
    Shared_Modules::AddConsoleCmdsAndVars();
    // The list was built but its modules were never initialised, so neither this call nor the
    // Reset after it may reach the store. The console command that the registration added is gone
    // all the same.
    Shared_Modules::Shutdown();
    Shared_Modules::Reset();
    EXPECT_EQ(m_xStore.m_xCalls, (std::vector<std::string>{"AddConsoleCmdsAndVars"}));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists("Shared.Signals.Send"));
}

TEST_F(Shared_Modules_Host, WritesEveryModuleWithItsSizeHashAndDigest)
{
    Shared_Modules::Initialise();
    std::vector<unsigned char> const xBlock = Block();
    // A block starts with 8 bytes, version and module count. Each entry adds 4 bytes of size, 4 of
    // name hash, the module's data and 16 of digest, which makes 24 for a module without data; two
    // of them give 56 bytes in all.
    ASSERT_EQ(xBlock.size(), 8u + 2u * 24u);
    unsigned int auWords[2] = {};
    std::memcpy(auWords, xBlock.data(), 8);
    EXPECT_EQ(auWords[0], 1u);
    EXPECT_EQ(auWords[1], 2u);
    static unsigned char const kaucEmptyDigest[16] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                                      0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    // Entries follow list order, statistics before flocking, so the hashes are compared by
    // position.
    unsigned int const auHashes[2] = {Tolva_GetHashID("StatTracker"), Tolva_GetHashID("Flocking")};
    for (unsigned int u = 0; u < 2; ++u)
    {
        unsigned int auEntry[2] = {};
        // Entry 0 starts at byte 8 and entry 1 at byte 32; their digests start at 16 and 40.
        // Neither module has data, so both must end in the same 16 bytes.
        std::memcpy(auEntry, xBlock.data() + 8 + u * 24, 8);
        EXPECT_EQ(auEntry[0], 0u) << u;
        EXPECT_EQ(auEntry[1], auHashes[u]) << u;
        EXPECT_EQ(std::memcmp(xBlock.data() + 16 + u * 24, kaucEmptyDigest, 16), 0) << u;
    }
    EXPECT_TRUE(Read(xBlock));
}

TEST_F(Shared_Modules_Host, ModuleDataRoundTripsAndADamagedDigestKeepsTheModulesState)
{
    DataModule* const pxModule = new DataModule("Extra", {1, 2, 3, 4, 5});
    // Added before Initialise, so this module stands ahead of the built-in ones. The fixed offset
    // used further down relies on that.
    Shared_Modules::AddModule(pxModule);
    Shared_Modules::Initialise();
    std::vector<unsigned char> xBlock = Block();
    // Overwrites the state after the block was written, so that the five bytes found after reading
    // must have come from the block.
    pxModule->m_xData = {9};
    ASSERT_TRUE(Read(xBlock));
    EXPECT_EQ(pxModule->m_xData, (std::vector<unsigned char>{1, 2, 3, 4, 5}));

    // The data comes first in the list here: its digest follows its 5 bytes.
    xBlock[8 + 8 + 5 + 3] ^= 0x40;
    // Offset 24 is the fourth byte of the digest: 8 for the header, 8 for size and hash, 5 of
    // data, then 3 more. The value 9 marks the state that must survive.
    pxModule->m_xData = {9};
    pxModule->m_uReads = 0;
    // A digest that does not match costs that one module its data, not the whole block, so the
    // read still reports success. The digest is checked before the module is called, hence the
    // read count of 0.
    EXPECT_TRUE(Read(xBlock));
    EXPECT_EQ(pxModule->m_uReads, 0u);
    EXPECT_EQ(pxModule->m_xData, (std::vector<unsigned char>{9}));
}

TEST_F(Shared_Modules_Host, AnUnknownModuleIsPassedOverAndTheNextOneStillReads)
{
    // This entry takes 8 + 3 + 16 = 27 bytes. The reader has to step over exactly that many, or
    // the hash of "Kept" is read from the wrong place.
    Shared_Modules::AddModule(new DataModule("Gone", {7, 7, 7}));
    Shared_Modules::AddModule(new DataModule("Kept", {4, 3, 2, 1}));
    std::vector<unsigned char> const xBlock = Block();
    // Empties the list, so that at reading time no module answers to "Gone".
    Shared_Modules::Test_Reset();

    // Starts without data: the length of 4 that it ends up with comes from the size in the block,
    // not from the module.
    DataModule* const pxReader = new DataModule("Kept");
    Shared_Modules::AddModule(pxReader);
    EXPECT_TRUE(Read(xBlock));
    EXPECT_EQ(pxReader->m_xData, (std::vector<unsigned char>{4, 3, 2, 1}));
}

TEST_F(Shared_Modules_Host, VersionZeroBlocksReadTheirModulesStraightFromTheStream)
{
    DataModule* const pxModule = new DataModule("Old");
    Shared_Modules::AddModule(pxModule);
    // The older layout is version 0, a count of 1, the name hash and then the data directly, with
    // neither size nor digest. The last word is the module's 4 bytes.
    unsigned int const auKnown[] = {0, 1, Tolva_GetHashID("Old"), 0xAABBCCDD};
    std::vector<unsigned char> xBlock(sizeof auKnown);
    std::memcpy(xBlock.data(), auKnown, sizeof auKnown);
    EXPECT_TRUE(Read(xBlock));
    EXPECT_EQ(pxModule->m_uReads, 1u);
    // Without a size an unknown module cannot be passed over.
    PutWord(xBlock, 8, Tolva_GetHashID("Unknown"));
    // Offset 8 holds the hash in this layout. With no size there is no way to find the next entry,
    // so the whole read fails, and the count of 1 is left from the first read.
    EXPECT_FALSE(Read(xBlock));
    EXPECT_EQ(pxModule->m_uReads, 1u);
}

TEST_F(Shared_Modules_Host, DamagedBlocksFailWithoutTouchingAModule)
{
    DataModule* const pxModule = new DataModule("Extra", {1, 2, 3, 4, 5, 6, 7, 8});
    Shared_Modules::AddModule(pxModule);
    std::vector<unsigned char> const xGood = Block();
    struct Case
    {
        char const* szName;
        // Offset 0 is the version, 4 the module count and 8 the size of the first entry. SIZE_MAX
        // is no offset but selects cutting, and then uValue is the number of bytes kept.
        size_t uAt;            // word to overwrite (SIZE_MAX: cut the block instead)
        unsigned int uValue;   // the word, or the bytes kept when cutting
    };
    // A size of 0xFFFFFFF8 plus the 16 digest bytes is 8 in 32-bit arithmetic, so a check that
    // adds before comparing would let it through. Size 9 is one more than the 8 bytes of data.
    // Keeping 14 bytes leaves the header, the size and half of the hash.
    Case const kaxCases[] = {
        {"version 2", 0, 2},
        {"empty", SIZE_MAX, 0},
        {"no count", SIZE_MAX, 4},
        {"count beyond the bytes", 4, 0x40000000},
        {"size beyond the bytes", 8, 0x00100000},
        {"size past the end by one", 8, 9},
        {"size near 4 GiB", 8, 0xFFFFFFF8},
        {"cut in the digest", SIZE_MAX, static_cast<unsigned int>(xGood.size() - 3)},
        {"cut in the hash", SIZE_MAX, 14},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Each case starts from an undamaged copy, so damage does not add up from one case to the
        // next.
        std::vector<unsigned char> xBlock = xGood;
        if (rxCase.uAt == SIZE_MAX)
            xBlock.resize(rxCase.uValue);
        else
            PutWord(xBlock, rxCase.uAt, rxCase.uValue);
        pxModule->m_uReads = 0;
        EXPECT_FALSE(Read(xBlock)) << rxCase.szName;
        // A false result is not enough: the module must not have been called either, since reading
        // replaces its data.
        EXPECT_EQ(pxModule->m_uReads, 0u) << rxCase.szName;
    }
}

// ---------------------------------------------------------------------------
// Signals

class Shared_Modules_Signals : public Shared_Modules_Host
{
protected:
    // The callbacks are static functions without access to the fixture, so they share this
    // function-local log. It lives as long as the program, and SetUp clears it for each test.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_xLog;
        return s_xLog;
    }
    static void Note(unsigned int uSignal, char const* szWho) { Log().push_back(std::string(szWho) + " " + std::to_string(uSignal)); }
    static void A(unsigned int uSignal) { Note(uSignal, "A"); }
    static void B(unsigned int uSignal) { Note(uSignal, "B"); }
    void SetUp() override
    {
        Shared_Modules_Host::SetUp();
        Log().clear();
        // Drawing identifiers uses the shared generator, and one test seeds it to a chosen state.
        // Saving it here and restoring it in TearDown keeps the random sequence of other tests
        // unchanged.
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
    }
    void TearDown() override
    {
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Shared_Modules_Host::TearDown();
    }
    Tolva_RandomGenerator m_xSavedGenerator;
};

TEST_F(Shared_Modules_Signals, DrawnIdentifiersAreFreshAndNeverZeroAndExplicitOnesAreRefusedTwice)
{
    Tolva_Callback_Void<void, unsigned int> const xA(&A);
    Tolva_Callback_Void<void, unsigned int> const xB(&B);
    // The draw whose half is 0x7FFFFFFF would wrap to 0: it gives 1.
    Tolva_Random::s_xSharedGenerator.Seed(0, 0xFFFFFFFFu);
    // Passing 0 asks for a drawn identifier, and the return value is the one that is needed to
    // detach later.
    EXPECT_EQ(Shared_Modules::AttachToSignal(5, 0, xA), 1u);
    // The same callback may be attached more than once; each attachment is a listener of its own
    // with its own identifier, as the three "A 5" entries below confirm.
    unsigned int const uSecond = Shared_Modules::AttachToSignal(5, 0, xA);
    EXPECT_NE(uSecond, 0u);
    EXPECT_NE(uSecond, 1u);
    EXPECT_EQ(Shared_Modules::AttachToSignal(5, 42, xA), 42u);
    // A return of 0 means refused, which is why a drawn identifier may never be 0. The listener
    // already holding 42 stays: B does not appear in the log.
    EXPECT_EQ(Shared_Modules::AttachToSignal(5, 42, xB), 0u);
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(5), 3u);
    Shared_Modules::SendSignal(5);
    EXPECT_EQ(Log(), (std::vector<std::string>{"A 5", "A 5", "A 5"}));

    Shared_Modules::DetachFromSignal(5, 42);
    // Detaching an identifier that is already gone, or from a signal without listeners, does
    // nothing. Three listeners less the single successful detach leave 2.
    Shared_Modules::DetachFromSignal(5, 42);
    Shared_Modules::DetachFromSignal(6, 1);
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(5), 2u);
    Shared_Modules::SendSignal(6);
    // A null callback attaches and does nothing when sent.
    EXPECT_EQ(Shared_Modules::AttachToSignal(7, 3, nullptr), 3u);
    Shared_Modules::SendSignal(7);
    // Still the three entries of the first send: neither the signal without listeners nor the null
    // callback added one.
    EXPECT_EQ(Log().size(), 3u);
}

// A listener that changes the table while the signal is being sent.
struct Meddler
{
    enum ACTION
    {
        DETACH_SELF,
        DETACH_OTHER,
        ATTACH_ANOTHER,
        SEND_AGAIN,
    };
    static void Act(unsigned int uSignal, Meddler* pxSelf)
    {
        // Counted before the switch, because SEND_AGAIN depends on it: the first call sees 1 and
        // sends once more, the nested call sees 2 and stops. Without this the signal would send
        // itself without end.
        ++pxSelf->m_uCalls;
        Tolva_Callback_Void<void, unsigned int> const xCount(&Count);
        switch (pxSelf->m_eAction)
        {
        case DETACH_SELF: Shared_Modules::DetachFromSignal(uSignal, pxSelf->m_uOwnID); break;
        case DETACH_OTHER: Shared_Modules::DetachFromSignal(uSignal, pxSelf->m_uOtherID); break;
        case ATTACH_ANOTHER:
            for (unsigned int u = 0; u < 64; ++u)
                Shared_Modules::AttachToSignal(uSignal, 0, xCount);
            break;
        case SEND_AGAIN:
            if (pxSelf->m_uCalls == 1)
                Shared_Modules::SendSignal(uSignal);
            break;
        }
    }
    static void Count(unsigned int) { ++s_uCounted; }
    ACTION m_eAction;
    unsigned int m_uOwnID = 0;
    unsigned int m_uOtherID = 0;
    unsigned int m_uCalls = 0;
    // One counter for all plain listeners, since Count has no user data; the test sets it to 0 for
    // each case.
    static inline unsigned int s_uCounted = 0;
};

TEST_F(Shared_Modules_Signals, CallbacksMayChangeTheListenersOfTheSignalBeingSent)
{
    struct Case
    {
        Meddler::ACTION eAction;
        unsigned int uMeddlerCalls;
        unsigned int uCountedAfterFirst;   // calls of the plain listener attached after the meddler
        unsigned int uListenersAfter;
    };
    // A listener detached in mid-send no longer hears that send, so DETACH_OTHER counts 0.
    // Attaching 64 more gives 66 listeners but still a count of 1. SEND_AGAIN runs both listeners
    // in the nested send and in the outer one, so both counts are 2.
    Case const kaxCases[] = {
        {Meddler::DETACH_SELF, 1, 1, 1},
        {Meddler::DETACH_OTHER, 1, 0, 1},
        // The new listeners hear the next send only.
        {Meddler::ATTACH_ANOTHER, 1, 1, 66},
        {Meddler::SEND_AGAIN, 2, 2, 2},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Gives each case its own signal, 100 to 103. Plain listeners stay attached after a case
        // and would otherwise be counted in the next one.
        unsigned int const uSignal = 100 + static_cast<unsigned int>(rxCase.eAction);
        Meddler xMeddler{rxCase.eAction};
        Tolva_Callback_UserData<void, Meddler*, unsigned int> const xAct(&Meddler::Act, &xMeddler);
        Tolva_Callback_Void<void, unsigned int> const xCount(&Meddler::Count);
        // The meddler is attached ahead of the plain listener so that it acts first; only then can
        // DETACH_OTHER remove a listener whose turn has not yet come.
        xMeddler.m_uOwnID = Shared_Modules::AttachToSignal(uSignal, 10, xAct);
        xMeddler.m_uOtherID = Shared_Modules::AttachToSignal(uSignal, 11, xCount);
        Meddler::s_uCounted = 0;
        Shared_Modules::SendSignal(uSignal);
        EXPECT_EQ(xMeddler.m_uCalls, rxCase.uMeddlerCalls) << rxCase.eAction;
        EXPECT_EQ(Meddler::s_uCounted, rxCase.uCountedAfterFirst) << rxCase.eAction;
        EXPECT_EQ(Shared_Modules::GetNumSignalListeners(uSignal), rxCase.uListenersAfter) << rxCase.eAction;
        // xMeddler ends with this pass of the loop and its callback holds its address, so it has
        // to be detached here. After DETACH_SELF this is a harmless repeat.
        Shared_Modules::DetachFromSignal(uSignal, 10);
    }
}

TEST_F(Shared_Modules_Signals, TheSendSignalMessageAndTheConsoleCommandSendTheirSignal)
{
    Tolva_Callback_Void<void, unsigned int> const xA(&A);
    unsigned int const uDoor = Tolva_GetHashID("Door.Open");
    Shared_Modules::AttachToSignal(uDoor, 1, xA);
    // Listens on signal 0, so a short or missing payload that was wrongly read as zero would leave
    // "A 0" in the log.
    Shared_Modules::AttachToSignal(0, 1, xA);
    Shared_Modules::AddConsoleCmdsAndVars();

    Tolva_Message xMessage;
    xMessage.usMsgID = 0xC007;
    unsigned char aucPayload[4] = {};
    std::memcpy(aucPayload, &uDoor, 4);
    xMessage.pData = aucPayload;
    xMessage.uDataSize = 4;
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xMessage));
    // Short and missing payloads carry no signal.
    xMessage.uDataSize = 2;
    // The message ID is still recognised, so the handler reports it as handled, but two bytes
    // cannot hold a signal's 4-byte hash and nothing is sent. Another ID, as with 0xC008 below,
    // returns false.
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xMessage));
    xMessage.pData = nullptr;
    xMessage.uDataSize = 0;
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xMessage));
    xMessage.usMsgID = 0xC008;
    EXPECT_FALSE(Shared_Modules::MessageHandler(&xMessage));
    // A module that takes the message is asked first.
    m_xStore.m_usTakes = 0xC007;
    xMessage.usMsgID = 0xC007;
    xMessage.pData = aucPayload;
    xMessage.uDataSize = 4;
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xMessage));
    // One entry for four messages with ID 0xC007: the first sent the signal, two had no usable
    // payload, and the last was taken by the store before it could become a signal.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A " + std::to_string(uDoor)}));

    bool bResult = false;
    // The command takes the signal by name, and its hash equals uDoor, so the same listener hears
    // it.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Shared.Signals.Send Door.Open", &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Shared.Signals.Send", &bResult));
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"help Shared.Signals.Send", &bResult));
    // Just one entry more than before: the command without an argument and the help request
    // execute but send nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A " + std::to_string(uDoor), "A " + std::to_string(uDoor)}));
}

// ---------------------------------------------------------------------------
// Prerequisites

struct Check
{
    static bool Answer(Tolva_Blueprint const*, unsigned int uValue, bool* pbAnswer)
    {
        ++s_uCalls;
        // Can refuse in two ways: through the flag, which belongs to the registration, or through
        // the value 13, which belongs to the question. That lets the test tell which check gave an
        // answer.
        return *pbAnswer && uValue != 13;
    }
    static inline unsigned int s_uCalls = 0;
};

TEST_F(Shared_Modules_Host, PrerequisitesAreMetWhenEveryCheckAgrees)
{
    // With no checks registered nothing can object, so even 13 is accepted.
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(nullptr, 13));
    bool bYes = true;
    // The callbacks hold the addresses of these flags, so both must live as long as the checks are
    // being asked.
    bool bNo = false;
    Tolva_Callback_UserData<bool, bool*, Tolva_Blueprint const*, unsigned int> const xYes(&Check::Answer, &bYes);
    Tolva_Callback_UserData<bool, bool*, Tolva_Blueprint const*, unsigned int> const xNo(&Check::Answer, &bNo);
    Shared_Modules::RegisterPrerequisites(Shared_Modules::kuStatTrackerPrerequisitesKey, xYes);
    // The key is taken: the second check is not kept.
    Shared_Modules::RegisterPrerequisites(Shared_Modules::kuStatTrackerPrerequisitesKey, xNo);
    // Would be false if the second registration had replaced the first or been added beside it.
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(nullptr, 1));
    EXPECT_FALSE(Shared_Modules::CheckPrerequisites(nullptr, 13));
    Shared_Modules::RegisterPrerequisites(Shared_Modules::kuMenuPrerequisitesKey, xNo);
    // A single refusal outweighs the agreement of the other check, whatever the value.
    EXPECT_FALSE(Shared_Modules::CheckPrerequisites(nullptr, 1));
    Shared_Modules::UnregisterPrerequisites(Shared_Modules::kuMenuPrerequisitesKey);
    // Removing a key takes away just its own check; the statistics check remains and decides
    // again.
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(nullptr, 1));
}

} // namespace shared_modules_test
