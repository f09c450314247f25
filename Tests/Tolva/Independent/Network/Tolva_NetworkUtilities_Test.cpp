/*
 * Checks the static functions of Tolva_NetworkUtilities with and without a live instance, the port
 * a client start takes from a parsed address, and the session table. Tests that need an instance
 * build a CountingUtilities on the stack in an inner block: it answers as the instance for as long
 * as it lives, and leaving the block takes it away again. The session tests run between Initialise
 * and Shutdown of the table and fill slots from Info records whose data points into a static
 * array, so the copied blocks can be compared byte for byte.
 */
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace tolva_networkutilities_test
{
// An online layer that counts how often it is asked for the local identifier.
class CountingUtilities : public Tolva_NetworkUtilities
{
public:
    unsigned GetClassHash() const override { return 0x1234ABCDu; }
    // Counts before looking at m_bHasID, so failed reads are counted too. On success it writes the
    // first byte and leaves the rest of xOut as the caller passed it.
    bool ReadLocalPlayerID(Tolva_NetPlayerID& xOut) const override
    {
        ++m_uReads;
        if (!m_bHasID)
            return false;
        xOut.aucBytes[0] = 42;
        return true;
    }
    // Compares the whole identifier, so a zeroed one differs from the local one by its first byte,
    // 0 against 42.
    bool CompareWithLocalPlayerID(Tolva_NetPlayerID const& xID, Tolva_NetPlayerID const& xLocal) const override
    {
        return std::memcmp(xID.aucBytes, xLocal.aucBytes, sizeof xID.aucBytes) == 0;
    }
    Tolva_ReliableSocket* NewReliableListenerSocket(bool) override { return nullptr; }
    Tolva_ReliableSocket* NewReliableClientSocket(bool) override { return nullptr; }
    Tolva_NetSocket* NewNetSocket() override { return nullptr; }
    unsigned short NetSocketDefaultPort() const override { return 3074; }
    unsigned NetSocketProtocolHeaderSize() const override { return 28; }
    char const* AddressToString(unsigned, unsigned short) override { return "text"; }
    // Accepts whatever text it gets and writes a fixed answer. Both pointers are written
    // unconditionally, so they must not be null.
    bool StringToAddress(char const*, unsigned* puAddress, unsigned short* pusPort) override
    {
        *puAddress = 7;
        *pusPort = 8;
        return true;
    }

    // Mutable because the const ReadLocalPlayerID does the counting.
    mutable unsigned m_uReads = 0;
    bool m_bHasID = true;
};

TEST(Tolva_NetworkUtilities, WithoutAnInstanceEverythingIsNeutral)
{
    // The rest of the test means nothing if an instance is still alive, hence an assertion that
    // stops here.
    ASSERT_EQ(Tolva_NetworkUtilities::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
    EXPECT_FALSE(Tolva_NetworkUtilities::IsLocalPlayerID(Tolva_NetPlayerID{}));
    EXPECT_EQ(Tolva_NetworkUtilities::CreateNetSocket(), nullptr);
    EXPECT_EQ(Tolva_NetworkUtilities::CreateReliableListenerSocket(true), nullptr);
    EXPECT_EQ(Tolva_NetworkUtilities::CreateReliableClientSocket(false), nullptr);
    EXPECT_EQ(Tolva_NetworkUtilities::GetNetSocketDefaultPort(), 0);
    EXPECT_EQ(Tolva_NetworkUtilities::GetNetSocketProtocolHeaderSize(), 0u);
    EXPECT_EQ(Tolva_NetworkUtilities::GetLoopbackAddress().uAddress, 0x7F000001u);
    EXPECT_EQ(Tolva_NetworkUtilities::GetStringFromAddress(0x7F000001u, 80), nullptr);
    // Start values other than 0, to show that a failed parse leaves both outputs untouched.
    unsigned uAddress = 5;
    unsigned short usPort = 6;
    EXPECT_FALSE(Tolva_NetworkUtilities::GetAddressFromString("127.0.0.1:80", &uAddress, &usPort));
    EXPECT_EQ(uAddress, 5u);
    EXPECT_EQ(usPort, 6);
}

TEST(Tolva_NetworkUtilities, UnifiedErrorsRoundTrip)
{
    // The unified number is a base of 11000 plus the code, negative codes included: -5 gives 10995
    // and comes back as -5, 999 gives 11999.
    for (int code : {-5, 0, 1, 17, 999})
    {
        int const unified = Tolva_NetworkUtilities::GetUnifiedError(TOLVA_UNIFIED_ERROR_TYPE_NETLINK, code);
        EXPECT_EQ(unified, 11000 + code);
        EXPECT_EQ(Tolva_NetworkUtilities::ReverseUnifiedError(TOLVA_UNIFIED_ERROR_TYPE_NETLINK, unified), code);
    }
}

TEST(Tolva_NetworkUtilities, InstanceAnswersAndLocalIdentifierIsCachedOnlyOnSuccess)
{
    {
        CountingUtilities xUtilities;
        xUtilities.m_bHasID = false;
        EXPECT_EQ(Tolva_NetworkUtilities::GetInstance(), &xUtilities);
        EXPECT_EQ(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
        EXPECT_EQ(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
        EXPECT_EQ(xUtilities.m_uReads, 2u); // a failed answer is asked again

        xUtilities.m_bHasID = true;
        // The third read, and the last: the two IsLocalPlayerID calls below are answered from the
        // cache, so the count stays at 3.
        Tolva_NetPlayerID const* pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID();
        ASSERT_NE(pxLocal, nullptr);
        EXPECT_EQ(pxLocal->aucBytes[0], 42);
        Tolva_NetPlayerID xOther{};
        EXPECT_TRUE(Tolva_NetworkUtilities::IsLocalPlayerID(*pxLocal));
        EXPECT_FALSE(Tolva_NetworkUtilities::IsLocalPlayerID(xOther));
        EXPECT_EQ(xUtilities.m_uReads, 3u); // cached from the first success

        EXPECT_EQ(Tolva_NetworkUtilities::GetNetSocketDefaultPort(), 3074);
        EXPECT_EQ(Tolva_NetworkUtilities::GetNetSocketProtocolHeaderSize(), 28u);
        unsigned uAddress = 0;
        unsigned short usPort = 0;
        EXPECT_TRUE(Tolva_NetworkUtilities::GetAddressFromString("x", &uAddress, &usPort));
        // StringToAddress above would have returned true, so the null text is refused before the
        // instance is asked.
        EXPECT_FALSE(Tolva_NetworkUtilities::GetAddressFromString(nullptr, &uAddress, &usPort));
        // No class is registered with the factory: no copy.
        EXPECT_EQ(xUtilities.Duplicate(), nullptr);
    }
    EXPECT_EQ(Tolva_NetworkUtilities::GetInstance(), nullptr);
    // The cached identifier goes with its instance; otherwise the one starting with 42 would still
    // be returned here.
    EXPECT_EQ(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
}

TEST(Tolva_NetworkUtilities, StartClientTakesThePortOfAParsedAddress)
{
    // A start value other than the 8 that CountingUtilities parses, so a changed port and an
    // unchanged one can be told apart.
    Tolva_NetTransport_System::Engine().SetServerPort(5000);
    Tolva_Network::PlatformStartClient("10.0.0.1:8"); // nothing parses without an instance
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetServerPort(), 5000);
    {
        CountingUtilities xUtilities; // parses every text as port 8
        Tolva_Network::PlatformStartClient("10.0.0.1:8");
        EXPECT_EQ(Tolva_NetTransport_System::Engine().GetServerPort(), 8);
    }
    // The transport engine is shared by the whole process, and port 8 would carry over into later
    // tests.
    Tolva_NetTransport_System::Test_Reset();
}

// ---- sessions ------------------------------------------------------------------

struct Tolva_Network_SessionTable : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(Tolva_Network_Session_System::Initialise(false)); }
    void TearDown() override { Tolva_Network_Session_System::Shutdown(); }

    // Builds a record with two data blocks of the given sizes; the other blocks keep their
    // defaults. Both blocks read from s_acBytes, so neither size may exceed its 16 bytes.
    static Tolva_Network_SessionInfo Info(unsigned uSize0, unsigned uSize1)
    {
        Tolva_Network_SessionInfo xInfo;
        xInfo.uAddress = 0x0A000001u;
        xInfo.uPort = 27015;
        xInfo.aucCounts[0] = 3;
        // The largest value of an unsigned byte, read back as 255 to show that the widening copy
        // does not take it for a negative number.
        xInfo.aucCounts[3] = 255;
        xInfo.auValues[0] = 7;
        std::wcscpy(xInfo.awcNames[0], L"Host");
        // Second name fills its buffer with no terminator.
        for (wchar_t& wc : xInfo.awcNames[1])
            wc = L'x';
        xInfo.apData[0] = s_acBytes;
        xInfo.auDataSizes[0] = uSize0;
        xInfo.apData[1] = s_acBytes;
        xInfo.auDataSizes[1] = uSize1;
        return xInfo;
    }
    static inline char const s_acBytes[16] = "0123456789abcde";
};

TEST_F(Tolva_Network_SessionTable, EmptySlotsAndBounds)
{
    EXPECT_FALSE(Tolva_Network_Session_System::IsLan());
    EXPECT_EQ(Tolva_Network_Session_System::GetNumberOfSessions(), 0u);
    // Index 15 is the last slot and 16 is the first one refused, for reading and for writing
    // alike.
    Tolva_Network_Session* pxSession = Tolva_Network_Session_System::GetSession(15);
    ASSERT_NE(pxSession, nullptr);
    // An unused slot reads 999 in its first value, not 0, so 0 cannot stand for an empty slot.
    EXPECT_EQ(pxSession->m_auValues[0], 999u);
    EXPECT_FALSE(pxSession->m_bInUse);
    EXPECT_EQ(pxSession->m_apData[0], nullptr);
    EXPECT_EQ(Tolva_Network_Session_System::GetSession(16), nullptr);
    EXPECT_FALSE(Tolva_Network_Session_System::SetSession(16, Info(4, 4)));
}

TEST_F(Tolva_Network_SessionTable, SetCopiesAndReusesBlocksOfTheSameSize)
{
    ASSERT_TRUE(Tolva_Network_Session_System::SetSession(2, Info(8, 4)));
    Tolva_Network_Session* pxSession = Tolva_Network_Session_System::GetSession(2);
    EXPECT_TRUE(pxSession->m_bInUse);
    EXPECT_EQ(pxSession->m_uPort, 27015u);
    EXPECT_EQ(pxSession->m_auCounts[3], 255u);
    EXPECT_EQ(pxSession->m_auValues[0], 7u);
    EXPECT_STREQ(pxSession->m_awcNames[0], L"Host");
    // The copy is cut to 31 characters and terminated even though the source has no terminator;
    // without that, wcslen would run on past the name.
    EXPECT_EQ(std::wcslen(pxSession->m_awcNames[1]), 31u);
    ASSERT_EQ(pxSession->m_auDataSizes[0], 8u);
    EXPECT_EQ(std::memcmp(pxSession->m_apData[0], "01234567", 8), 0);
    EXPECT_EQ(pxSession->m_apData[2], nullptr);
    EXPECT_EQ(pxSession->m_auDataSizes[2], 0u);

    // Remembered before the second set, to tell a block that was kept from one that was allocated
    // anew.
    char* const pBlock0 = pxSession->m_apData[0];
    // Block 0 stays at 8 bytes while block 1 grows from 4 to 12, so one call covers reuse and
    // replacement.
    Tolva_Network_SessionInfo xAgain = Info(8, 12);
    xAgain.apData[0] = "ABCDEFGH";
    ASSERT_TRUE(Tolva_Network_Session_System::SetSession(2, xAgain));
    EXPECT_EQ(pxSession->m_apData[0], pBlock0); // same size: same block, new bytes
    EXPECT_EQ(std::memcmp(pxSession->m_apData[0], "ABCDEFGH", 8), 0);
    EXPECT_EQ(pxSession->m_auDataSizes[1], 12u); // other size: a new block of that size
    EXPECT_EQ(std::memcmp(pxSession->m_apData[1], s_acBytes, 12), 0);

    // The source pointer is still set here; the size of 0 alone makes the slot drop its block and
    // hold null.
    ASSERT_TRUE(Tolva_Network_Session_System::SetSession(2, Info(0, 12)));
    EXPECT_EQ(pxSession->m_apData[0], nullptr);
    EXPECT_EQ(pxSession->m_auDataSizes[0], 0u);

    // The pointer from GetSession is still used after three sets and a clear: it refers to the
    // table's slot, which stays in place while its contents change.
    Tolva_Network_Session_System::ClearSession(2);
    EXPECT_FALSE(pxSession->m_bInUse);
}
} // namespace tolva_networkutilities_test
