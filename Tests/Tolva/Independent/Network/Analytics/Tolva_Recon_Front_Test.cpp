#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Tolva_TestReconBatch;

namespace tolva_recon_front_test
{
unsigned int s_uNow = 1000;
unsigned int TestClock() { return s_uNow; }
bool s_bKeys = false;
bool TestKeys() { return s_bKeys; }

using Entries = std::vector<std::pair<uint32_t, int64_t>>;

constexpr uint32_t kuTime = 0x03492916u;
constexpr uint32_t kuIndex = 0x05FB28D2u;
constexpr uint32_t kuEnabled = 0xA00F8B41u;
constexpr uint32_t kuAnonymity = 0x8314746Du;
constexpr uint32_t kuMeta = 0x00331605u;

// A reply as the service sends it: header, then an object of hash keys and
// signed 64-bit values (the writer would pick smaller forms).
std::vector<char> Reply(Entries const& axEntries)
{
    std::string const xReply = Tolva_TestReconReply(axEntries);
    return std::vector<char>(xReply.begin(), xReply.end());
}

Entries Good(Entries axMore = {})
{
    Entries axEntries = {{kuTime, 1700000000000ll}, {kuIndex, Tolva_Recon_Value::xINDEX_LIVE.uValue}, {kuEnabled, 1}};
    axEntries.insert(axEntries.end(), axMore.begin(), axMore.end());
    return axEntries;
}

void Configure(Entries const& axEntries)
{
    std::vector<char> axBytes = Reply(axEntries);
    Tolva_Data_Buffer xBuffer(axBytes.data(), static_cast<unsigned int>(axBytes.size()), static_cast<unsigned int>(axBytes.size()));
    Tolva_UBJSON_Reader xReader(&xBuffer);
    ASSERT_TRUE(xReader.DecodeHeader());
    Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
    Tolva_Recon_Base::Configure(true, &xReader);
}

class Tolva_Recon_Front : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_uNow = 1000;
        s_bKeys = false;
        Tolva_Recon_Utilities::Test_SetClock(&TestClock);
        Tolva_Recon_Utilities::Test_SetKeys(&TestKeys);
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        m_szPath = "/tmp/tolva_recon_front_" + std::to_string(::getpid()) + ".dat";
        std::remove(m_szPath.c_str());
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        Tolva_Random::s_xSharedGenerator.Seed(7, 11);
    }
    void TearDown() override
    {
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_Utilities::Test_SetClock(nullptr);
        Tolva_Recon_Utilities::Test_SetKeys(nullptr);
        std::remove(m_szPath.c_str());
    }

    static void Activate(Entries const& axMore = {})
    {
        ASSERT_TRUE(Tolva_Recon::Initialise());
        Configure(Good(axMore));
        ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
    }

    static uint32_t Meta(unsigned int uWord) { return Tolva_Recon_Meta::s_pxThis ? Tolva_Recon_Meta::s_pxThis->Get(uWord) : 0; }

    std::string m_szPath;
};

// The configuration's outcome by the reply: active only with time, index
// and the enabled switch and an opted-in user.
TEST_F(Tolva_Recon_Front, ConfigurationDecidesTheSessionState)
{
    struct Case
    {
        char const* szName;
        Entries axEntries;
        Tolva_Recon_Base::STATE eExpected;
    };
    Case const aCases[] = {
        {"complete", Good(), Tolva_Recon_Base::STATE_ACTIVE},
        {"no time", {{kuIndex, 5}, {kuEnabled, 1}}, Tolva_Recon_Base::STATE_REJECTED},
        {"negative time", {{kuTime, -5}, {kuIndex, 5}, {kuEnabled, 1}}, Tolva_Recon_Base::STATE_REJECTED},
        {"no index", {{kuTime, 1700000000000ll}, {kuEnabled, 1}}, Tolva_Recon_Base::STATE_REJECTED},
        {"switched off", {{kuTime, 1700000000000ll}, {kuIndex, 5}, {kuEnabled, 0}}, Tolva_Recon_Base::STATE_REJECTED},
        {"no switch", {{kuTime, 1700000000000ll}, {kuIndex, 5}}, Tolva_Recon_Base::STATE_REJECTED},
        {"empty", {}, Tolva_Recon_Base::STATE_REJECTED},
    };
    for (Case const& xCase : aCases)
    {
        SCOPED_TRACE(xCase.szName);
        Tolva_Recon_Base::Test_Reset();
        Configure(xCase.axEntries);
        EXPECT_EQ(Tolva_Recon_Base::GetState(), xCase.eExpected);
    }
    // An opted-out user stays disabled; a missing reply disables.
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_UserSetting_OptOut::InitialiseValues();
    Tolva_Recon_UserSetting_OptOut::SetNewOptInLevel(0);
    Configure(Good());
    EXPECT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_DISABLED);
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
    Tolva_Recon_Base::Configure(true, nullptr);
    EXPECT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_DISABLED);
}

// Periods 0 and 3 (with its random phase) and one at the top of the range,
// whose "period + 1" would be 0 in 32 bits.
TEST_F(Tolva_Recon_Front, CategoryPeriodsSampleOneInN)
{
    Configure(Good({{0, 0}, {1, 3}, {2, 0xFFFFFFFFll}, {3, -4}}));
    ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
    unsigned int auPassed[4] = {};
    for (int i = 0; i < 30; ++i)
        for (unsigned int c = 0; c < 4; ++c)
            auPassed[c] += Tolva_Recon_Base::CanReport(0, c) ? 1 : 0;
    EXPECT_EQ(auPassed[0], 0u);
    EXPECT_EQ(auPassed[1], 10u);
    EXPECT_LE(auPassed[2], 1u);
    EXPECT_EQ(auPassed[3], 0u);
    EXPECT_EQ(Tolva_Recon_Base::GetCategoryPeriod(2), 0xFFFFFFFFu);
    EXPECT_TRUE(Tolva_Recon_Base::CanReport(0, 4));
    EXPECT_FALSE(Tolva_Recon_Base::CanReport(0, 7));
}

// Before the configuration a report is refused and counted as not ready;
// after disabling it is refused and not counted.
TEST_F(Tolva_Recon_Front, ReportsBeforeConfigurationCountAndAfterDisablingDoNot)
{
    ASSERT_TRUE(Tolva_Recon::Initialise());
    EXPECT_FALSE(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, [](Tolva_Recon_Report&) {}));
    EXPECT_EQ(Meta(3), 1u);
    EXPECT_EQ(Meta(10), 1u);
    Tolva_Recon_Base::Disable();
    EXPECT_FALSE(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, [](Tolva_Recon_Report&) {}));
    EXPECT_EQ(Meta(3), 1u);
    EXPECT_EQ(Meta(2), 0u);
}

// A whole batch through the independent decoder: the static parameters
// first, then an event whose filler adds nothing (event, category,
// timestamp), and an event with meta fields whose size counts the bytes
// before the size field.
TEST_F(Tolva_Recon_Front, ABatchReadsBackThroughAnIndependentDecoder)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Activate({{kuMeta, 1}});
    s_uNow = 4321;
    ASSERT_TRUE(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, [](Tolva_Recon_Report&) {}));
    Tolva_Recon_Meta::s_bReportingEnabled = false;
    ASSERT_TRUE(Tolva_Recon::Report(Tolva_Recon_Event::xOPTED_OUT, 3, nullptr));
    std::string const szBatch = FlushedBatch();
    SCOPED_TRACE(szBatch);
    // Static parameters: platform, build, configuration, project, version 1,
    // session, user, service time at start, index, the two day counts.
    EXPECT_NE(szBatch.find(Key(Tolva_Recon_Param::xVERSION) + "1"), std::string::npos);
    EXPECT_NE(szBatch.find(Key(Tolva_Recon_Param::xTIMESTAMP) + std::to_string(1700000000000ull - 1000)), std::string::npos);
    EXPECT_NE(szBatch.find(Key(Tolva_Recon_Param::xINDEX) + std::to_string(Tolva_Recon_Value::xINDEX_LIVE.uValue)), std::string::npos);
    EXPECT_NE(szBatch.find(Key(Tolva_Recon_Param::xDAYS_EVER_PLAYED) + "1"), std::string::npos);
    // The anonymous session carries neither the platform identifier nor a name.
    EXPECT_EQ(szBatch.find(Key(Tolva_Recon_Param::xUSERID_INTERNAL)), std::string::npos);
    EXPECT_EQ(szBatch.find(Key(Tolva_Recon_Param::xUSER_NAME)), std::string::npos);
    // The meta size: key, event, category and timestamp pairs before it
    // (the object marker is the event's too): 1 + 10 + 10 + 8 = 29 bytes.
    std::string const szFirst = "{" + Key(Tolva_Recon_Param::xEVENT) + std::to_string(Tolva_Recon_Event::xCRASHED.uValue) + ", " +
                                Key(Tolva_Recon_Param::xCATEGORY) + std::to_string(Tolva_Recon_Value::xCATEGORY_NONE.uValue) +
                                ", " + Key(Tolva_Recon_Param::xTIMESTAMP) + "4321, " + Key(Tolva_Recon_Param::xMETA_SIZE) + "29, " +
                                Key(Tolva_Recon_Param::xMETA_HASHED) + "true}";
    EXPECT_NE(szBatch.find(szFirst), std::string::npos);
    std::string const szSecond = "{" + Key(Tolva_Recon_Param::xEVENT) + std::to_string(Tolva_Recon_Event::xOPTED_OUT.uValue) + ", " +
                                 Key(Tolva_Recon_Param::xCATEGORY) + std::to_string(Tolva_Recon_Value::xCATEGORY_COMM.uValue) +
                                 ", " + Key(Tolva_Recon_Param::xTIMESTAMP) + "4321}]";
    EXPECT_NE(szBatch.find(szSecond), std::string::npos);
}

// Without anonymity the platform's identifier and name go with the batch.
TEST_F(Tolva_Recon_Front, WithoutAnonymityTheBatchNamesTheUser)
{
    Activate({{kuAnonymity, 0}});
    EXPECT_FALSE(Tolva_Recon_Base::IsAnonymityRequired());
    Tolva_Data_Buffer const& rxWrite = *Tolva_Recon::GetWriter().GetBuffer();
    std::string const szBytes(rxWrite.GetStart(), rxWrite.GetNumBytesWritten());
    uint32_t const uKey = Tolva_Recon_Param::xUSERID_INTERNAL.uValue;
    std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
    EXPECT_EQ(szBytes.find(szKey) != std::string::npos, Tolva_Recon_Base::Platform_GetUserID() != 0);
}

// An event too big for what is left flushes the batch and goes into the
// next one; one too big for an empty half is lost and leaves nothing.
TEST_F(Tolva_Recon_Front, AnEventThatDoesNotFitFlushesOnceThenIsLost)
{
    Activate();
    auto Big = [](Tolva_Recon_Report& rxReport) {
        for (int i = 0; i < 15; ++i)
            rxReport.AddUint64(Tolva_Recon_Param::xSESSIONID, 1);
    };
    unsigned int uAccepted = 0;
    while (Meta(4) == 0 && uAccepted < 1000)
        uAccepted += Tolva_Recon::Report(Tolva_Recon_Event::xLOAD_PROFILE, 0, Big) ? 1u : 0u;
    EXPECT_EQ(Meta(4), 1u);
    EXPECT_EQ(Meta(2), 0u);
    EXPECT_EQ(Meta(15), 1u);
    // The transport could not post (no service): the flip stays locked, so
    // a second full batch cannot leave and its overflowing event is lost.
    Tolva_Data_Buffer const& rxWrite = *Tolva_Recon::GetWriter().GetBuffer();
    unsigned int const uBefore = rxWrite.GetNumBytesWritten();
    unsigned int uLost = 0;
    for (int i = 0; i < 200 && uLost == 0; ++i)
    {
        unsigned int const uWritten = rxWrite.GetNumBytesWritten();
        bool const bIn = Tolva_Recon::Report(Tolva_Recon_Event::xLOAD_PROFILE, 0, Big);
        uLost = Meta(2);
        EXPECT_EQ(bIn, uLost == 0);
        if (!bIn)
            EXPECT_EQ(rxWrite.GetNumBytesWritten(), uWritten);
    }
    EXPECT_EQ(uLost, 1u);
    EXPECT_GT(rxWrite.GetNumBytesWritten(), uBefore);
    EXPECT_EQ(rxWrite.GetStart()[rxWrite.GetNumBytesWritten() - 1], char(Tolva_UBJSON::TYPE_OBJECT_END));
}

// Every post fails without a service: three resends, then the batch is
// given up, stays locked, and every later report is refused.
TEST_F(Tolva_Recon_Front, AfterThreeFailedResendsReportsAreRefused)
{
    Activate();
    ASSERT_TRUE(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, nullptr));
    ASSERT_TRUE(Tolva_Recon::Flush());
    for (unsigned int u = 1; u <= 3; ++u)
    {
        Tolva_Recon::Update();
        EXPECT_EQ(Tolva_Recon::GetBatchRetries(), u);
        EXPECT_EQ(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, nullptr), u < 3);
    }
    Tolva_Recon::Update();
    EXPECT_EQ(Tolva_Recon::GetBatchRetries(), 3u);
    EXPECT_EQ(Meta(5), 4u);
    EXPECT_FALSE(Tolva_Recon::Report(Tolva_Recon_Event::xCRASHED, 0, nullptr));
    EXPECT_EQ(Tolva_Recon::GetBuffers().GetLockWord(), 1u);
}

// First and second boots are reported once each; a session that never shut
// down makes the next start report a crash unless the index is internal or
// development.
TEST_F(Tolva_Recon_Front, BootsAndCrashesAcrossStarts)
{
    auto Count = [](Tolva_Recon_Identifier const& rxEvent) {
        Tolva_Data_Buffer const& rxWrite = *Tolva_Recon::GetWriter().GetBuffer();
        std::string const szBytes(rxWrite.GetStart(), rxWrite.GetNumBytesWritten());
        uint32_t const uEvent = Tolva_Recon_Param::xEVENT.uValue, uValue = rxEvent.uValue;
        std::string const szPair = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uEvent), 4) +
                                   std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uValue), 4);
        unsigned int uCount = 0;
        for (size_t p = szBytes.find(szPair); p != std::string::npos; p = szBytes.find(szPair, p + 1))
            ++uCount;
        return uCount;
    };
    struct Start
    {
        int64_t iIndex;
        bool bCleanShutdown;
        unsigned int uFirst, uSecond, uCrashed;
    };
    Start const aStarts[] = {
        {Tolva_Recon_Value::xINDEX_LIVE.uValue, false, 1, 0, 0},
        {Tolva_Recon_Value::xINDEX_LIVE.uValue, true, 0, 1, 1},
        {Tolva_Recon_Value::xINDEX_DEVELOPMENT.uValue, false, 0, 0, 0},
        {Tolva_Recon_Value::xINDEX_INTERNAL.uValue, false, 0, 0, 0},
        {Tolva_Recon_Value::xINDEX_QA.uValue, true, 0, 0, 1},
        {Tolva_Recon_Value::xINDEX_QA.uValue, true, 0, 0, 0},
    };
    for (Start const& xStart : aStarts)
    {
        SCOPED_TRACE(xStart.iIndex);
        ASSERT_TRUE(Tolva_Recon::Initialise());
        Configure({{kuTime, 1700000000000ll}, {kuIndex, xStart.iIndex}, {kuEnabled, 1}});
        ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
        // The session start flushes: read the write half before it.
        Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_ACTIVE);
        Tolva_Recon_UserSettings::Save();
        unsigned int const uBatches = Meta(4);
        Tolva_Recon_Base::StartSession();
        EXPECT_EQ(Meta(4), uBatches + 1);
        // The flushed batch is scrambled in the send half: count in a plain copy of what it held.
        Tolva_Data_Buffer& rxSend = Tolva_Recon::GetBuffers().GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_SEND);
        Tolva_UBJSON_Reader xReader(&rxSend);
        ASSERT_TRUE(xReader.Unobfuscate());
        std::string const szBytes(rxSend.GetStart(), rxSend.GetNumBytesWritten());
        auto CountIn = [&](Tolva_Recon_Identifier const& rxEvent) {
            uint32_t const uEvent = Tolva_Recon_Param::xEVENT.uValue, uValue = rxEvent.uValue;
            std::string const szPair = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uEvent), 4) +
                                       std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uValue), 4);
            unsigned int uCount = 0;
            for (size_t p = szBytes.find(szPair); p != std::string::npos; p = szBytes.find(szPair, p + 1))
                ++uCount;
            return uCount;
        };
        EXPECT_EQ(CountIn(Tolva_Recon_Event::xFIRST_BOOT), xStart.uFirst);
        EXPECT_EQ(CountIn(Tolva_Recon_Event::xSECOND_BOOT), xStart.uSecond);
        EXPECT_EQ(CountIn(Tolva_Recon_Event::xCRASHED), xStart.uCrashed);
        EXPECT_EQ(CountIn(Tolva_Recon_Event::xSESSION_START), 1u);
        EXPECT_EQ(Count(Tolva_Recon_Event::xSESSION_START), 0u);
        if (xStart.bCleanShutdown)
            Tolva_Recon::Shutdown();
        else
            Tolva_Recon_UserSettings::Save();   // the process ends without shutting down
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
    }
}
} // namespace tolva_recon_front_test
