// The remote console's exchange, run in one process: the test plays the
// lobby, handing each sent message to the other side by hand.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tolva_remoteconsole_test
{

using Tolva_CommandConsole_TestSupport::TakeLines;
typedef std::vector<std::wstring> Lines;
typedef Tolva_CommandConsole_Remote Remote;

struct SentMessage
{
    bool m_bToHost;
    // Means something only for messages to a client. Messages to the host are recorded with 0
    // here.
    unsigned int m_uConnection;
    unsigned short m_uID;
    std::vector<char> m_xPayload;
};

// One object plays the network for both sides, and m_bHost decides which side the code under test
// believes it is on. Nothing is delivered by itself: sends are only recorded until a test passes
// them on.
class FakeLobby : public Tolva_CommandConsole_Remote::Link
{
public:
    bool IsHost() const override { return m_bHost; }
    bool IsConnected() const override { return m_bConnected; }
    bool HandlesClientMessages() const override { return !m_bHost; }
    wchar_t const* GetPlayerName(unsigned int uConnection) const override
    {
        auto const it = m_xPlayers.find(uConnection);
        // Null marks a connection that belongs to no player. The host answers such connections
        // with nothing at all, which the test with connection 99 relies on.
        return it == m_xPlayers.end() ? nullptr : it->second.c_str();
    }
    bool GetLocalPlayer(unsigned int& uConnection) const override
    {
        uConnection = m_uLocalPlayer;
        return m_bHasLocalPlayer;
    }
    void SendToHost(unsigned short uID, unsigned short uSize, void const* pData) override
    {
        Record(true, 0, uID, uSize, pData);
    }
    void SendToClient(unsigned int uConnection, unsigned short uID, unsigned short uSize, void const* pData) override
    {
        Record(false, uConnection, uID, uSize, pData);
    }

    SentMessage Take()
    {
        // Insists on exactly one message since the last call, so an extra or missing send fails at
        // the step that caused it.
        EXPECT_EQ(1u, m_xSent.size());
        // The expectation above does not stop the test, so an empty list has to yield a blank
        // message here instead of a front() on nothing.
        SentMessage xMessage = m_xSent.empty() ? SentMessage{} : m_xSent.front();
        m_xSent.clear();
        return xMessage;
    }

    bool m_bHost = false;
    bool m_bConnected = true;
    std::map<unsigned int, std::wstring> m_xPlayers;
    bool m_bHasLocalPlayer = false;
    unsigned int m_uLocalPlayer = 0;
    std::vector<SentMessage> m_xSent;

private:
    void Record(bool bToHost, unsigned int uConnection, unsigned short uID, unsigned short uSize, void const* pData)
    {
        char const* pBytes = static_cast<char const*>(pData);
        // The bytes are copied because the sender's buffer need not outlive the call. Null data
        // gives an empty payload whatever size was passed.
        m_xSent.push_back(SentMessage{bToHost, uConnection, uID, std::vector<char>(pBytes, pBytes ? pBytes + uSize : pBytes)});
    }
};

bool Cmd_Echo(wchar_t const* wszText, bool, bool)
{
    Tolva_CommandConsole::Printf(L"echo: %s", wszText);
    return true;
}

// Reads characters of four bytes, lowest byte first, up to a zero character or the end. The bytes
// 2D 4E 00 00, for example, give the character 0x4E2D.
std::wstring WideText(std::vector<char> const& xBytes, unsigned int uOffset)
{
    std::wstring xText;
    // One to three bytes left at the end do not make a character and are skipped.
    for (unsigned int i = uOffset; i + 4 <= xBytes.size(); i += 4)
    {
        unsigned int uChar = 0;
        // The cast to unsigned char comes first because a plain char may be signed: a byte of 0x80
        // or more would then spread ones into the higher bytes.
        for (unsigned int b = 0; b < 4; ++b)
            uChar |= static_cast<unsigned int>(static_cast<unsigned char>(xBytes[i + b])) << (8 * b);
        if (!uChar)
            break;
        xText.push_back(static_cast<wchar_t>(uChar));
    }
    return xText;
}

class Tolva_CommandConsole_RemoteTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    static constexpr unsigned int kuAlice = 5;

    Tolva_TestClock m_xClock;

    void SetUp() override
    {
        Fixture::SetUp();
        m_xLobby.m_xPlayers[kuAlice] = L"Alice";
        Remote::SetLink(&m_xLobby);
        // Lasts until the end of SetUp, so Test.Echo is registered with the typed restriction.
        // Type below runs its lines with the matching class.
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        Tolva_CommandConsole::AddCmd(L"Test.Echo", &Cmd_Echo);
    }
    void TearDown() override
    {
        // The lobby is a member of this fixture, so the console has to let go of its address
        // before the fixture is destroyed.
        Remote::SetLink(nullptr);
        Fixture::TearDown();
    }

    static void SetPassword(wchar_t const* wszPassword)
    {
        // Client and host share this one variable because they run in one process. Tests for a
        // wrong password change it between the client's step and the host's.
        Tolva_CommandConsole_VarRepository::SetUnicodeStringValue("RCon.Password", wszPassword);
    }
    static bool Type(wchar_t const* wszLine)
    {
        bool bResult = false;
        Tolva_CommandConsole::Execute(wszLine, &bResult, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
        return bResult;
    }

    // Client: "RCon <line>"; host: answers the nonce request. Returns message 13.
    SentMessage RequestNonce(wchar_t const* wszLine)
    {
        // Plays both halves in turn and leaves m_bHost set to true. The request must be taken out
        // of the lobby before the host answers, since Take accepts only one message at a time.
        m_xLobby.m_bHost = false;
        EXPECT_TRUE(Type((std::wstring(L"RCon ") + wszLine).c_str()));
        SentMessage const xRequest = m_xLobby.Take();
        EXPECT_TRUE(xRequest.m_bToHost);
        EXPECT_EQ(Remote::eMSG_NONCE_REQUEST, xRequest.m_uID);
        EXPECT_TRUE(xRequest.m_xPayload.empty());
        m_xLobby.m_bHost = true;
        Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
        return m_xLobby.Take();
    }

    // Client answers the nonce; returns message 14.
    SentMessage Prove(SentMessage const& xNonce)
    {
        // The digest is made here with the password of this moment. A change after this call
        // affects only what the host compares it with.
        m_xLobby.m_bHost = false;
        Remote::ProcessMessageOnClient(xNonce.m_uID, static_cast<unsigned short>(xNonce.m_xPayload.size()),
                                       xNonce.m_xPayload.data());
        return m_xLobby.Take();
    }

    void DeliverToHost(SentMessage const& xMessage)
    {
        // Leaves the host's reply in the lobby, so that callers can check either for an answer or
        // for silence.
        m_xLobby.m_bHost = true;
        Remote::ProcessMessageOnServer(kuAlice, xMessage.m_uID, static_cast<unsigned short>(xMessage.m_xPayload.size()),
                                       xMessage.m_xPayload.data());
    }

    FakeLobby m_xLobby;
};

TEST(Tolva_RemoteConsole_Digest, IsMD5OverTheWideNonceAndPasswordAndLine)
{
    unsigned char acDigest[16];
    // Client and host each compute this on their own and must arrive at the same bytes. Fixed
    // results pin down the order of the parts, the character width and the number format, so a
    // change on both sides at once is noticed too.
    Remote::ComputeDigest(123, L"pw", L"Help", acDigest);
    unsigned char const acExpected[16] = {0xbf, 0xfb, 0xf2, 0x14, 0xbc, 0x84, 0xc8, 0x2f,
                                          0x54, 0x1c, 0xbb, 0xff, 0x72, 0x44, 0x4a, 0x09};
    EXPECT_EQ(0, std::memcmp(acExpected, acDigest, 16));
    // The nonce is written as a signed number.
    Remote::ComputeDigest(0xFFFFFFFFu, L"secret", L"ListVars RCon", acDigest);
    // The nonce 0xFFFFFFFF goes into the digest as the text -1, not as 4294967295.
    unsigned char const acNegative[16] = {0x78, 0xf3, 0xe3, 0xb2, 0x8b, 0x2b, 0x0a, 0xf5,
                                          0x64, 0x2b, 0x89, 0x59, 0x63, 0xba, 0x82, 0x14};
    EXPECT_EQ(0, std::memcmp(acNegative, acDigest, 16));
}

TEST_F(Tolva_CommandConsole_RemoteTest, AProvedLineRunsOnTheHostAndItsOutputComesBack)
{
    SetPassword(L"pw");
    SentMessage const xNonce = RequestNonce(L"Test.Echo hello");
    EXPECT_FALSE(xNonce.m_bToHost);
    EXPECT_EQ(kuAlice, xNonce.m_uConnection);
    EXPECT_EQ(Remote::eMSG_NONCE, xNonce.m_uID);
    ASSERT_EQ(4u, xNonce.m_xPayload.size());

    SentMessage const xProof = Prove(xNonce);
    EXPECT_EQ(Remote::eMSG_PROVED_LINE, xProof.m_uID);
    ASSERT_EQ(16u + 4u * 16u, xProof.m_xPayload.size());   // digest, 15 characters and the terminator
    EXPECT_EQ(L"Test.Echo hello", WideText(xProof.m_xPayload, 16));
    // The line stops being pending as soon as the proof is sent, not when the output arrives, so
    // the next RCon line need not wait for the host.
    EXPECT_FALSE(Remote::IsLinePending());
    TakeLines();

    DeliverToHost(xProof);
    SentMessage const xOutput = m_xLobby.Take();
    EXPECT_EQ(Remote::eMSG_OUTPUT_LINE, xOutput.m_uID);
    EXPECT_EQ(kuAlice, xOutput.m_uConnection);
    EXPECT_EQ(L"echo: hello", WideText(xOutput.m_xPayload, 0));
    // Eleven characters and the terminator, at four bytes each, make 48 bytes.
    EXPECT_EQ(4u * 12u, xOutput.m_xPayload.size());
    // The host first prints the received line under the player's name, then the command's output
    // with the plain prefix.
    EXPECT_EQ((Lines{L"[R Alice] Test.Echo hello", L"[R] echo: hello"}), TakeLines());

    m_xLobby.m_bHost = false;
    Remote::ProcessMessageOnClient(xOutput.m_uID, static_cast<unsigned short>(xOutput.m_xPayload.size()),
                                   xOutput.m_xPayload.data());
    // The payload held only "echo: hello", so the client adds the prefix itself when it prints.
    EXPECT_EQ(Lines{L"[R] echo: hello"}, TakeLines());

    // The proof cannot be replayed: its nonce is gone.
    DeliverToHost(xProof);
    EXPECT_TRUE(m_xLobby.m_xSent.empty());
}

TEST_F(Tolva_CommandConsole_RemoteTest, AWrongPasswordIsDenied)
{
    SetPassword(L"guess");
    SentMessage const xProof = Prove(RequestNonce(L"Test.Echo hello"));
    // Set between proof and delivery: the digest was made with "guess" and is now checked against
    // "pw". Changing it any earlier would make the proof match.
    SetPassword(L"pw");   // the host's password
    TakeLines();
    m_xLobby.m_bHasLocalPlayer = true;
    m_xLobby.m_uLocalPlayer = kuAlice;
    DeliverToHost(xProof);
    SentMessage const xDenied = m_xLobby.Take();
    EXPECT_EQ(Remote::eMSG_OUTPUT_LINE, xDenied.m_uID);
    EXPECT_EQ(L"RCon: Access Denied", WideText(xDenied.m_xPayload, 0));
    EXPECT_EQ((Lines{L"[R] RCon: Access Denied", L"[R Alice] RCon: Access Denied"}), TakeLines());

    m_xLobby.m_bHost = false;
    Remote::ProcessMessageOnClient(xDenied.m_uID, static_cast<unsigned short>(xDenied.m_xPayload.size()),
                                   xDenied.m_xPayload.data());
    EXPECT_EQ(Lines{L"[R] RCon: Access Denied"}, TakeLines());
}

TEST_F(Tolva_CommandConsole_RemoteTest, TheHostRefusesWithoutAPasswordAndAfterRepeatedFailures)
{
    // Empty password on the host: every nonce request is denied.
    m_xLobby.m_bHost = true;
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    EXPECT_EQ(L"RCon: Access Denied", WideText(m_xLobby.Take().m_xPayload, 0));

    // Three wrong proofs lock the connection out for 30 seconds.
    for (int i = 0; i < 3; ++i)
    {
        // The password goes back to "guess" in each round because the client's digest is made from
        // it. It also must not be empty, or the host would deny the nonce request before any proof
        // was made.
        SetPassword(L"guess");
        SentMessage const xProof = Prove(RequestNonce(L"Test.Echo x"));
        SetPassword(L"pw");
        DeliverToHost(xProof);
        EXPECT_EQ(L"RCon: Access Denied", WideText(m_xLobby.Take().m_xPayload, 0));
    }
    // The password is "pw" and not empty at this point, so the refusal can only come from the
    // lockout. A denial arrives as an output line in place of a nonce.
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    EXPECT_EQ(Remote::eMSG_OUTPUT_LINE, m_xLobby.Take().m_uID);
    // One second more than the 30 of the lockout, after which the same request is answered with a
    // nonce again.
    Tolva_TestClock::Run(31.0);
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    EXPECT_EQ(Remote::eMSG_NONCE, m_xLobby.Take().m_uID);

    // Strangers get nothing.
    Remote::ProcessMessageOnServer(99, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    EXPECT_TRUE(m_xLobby.m_xSent.empty());
}

TEST_F(Tolva_CommandConsole_RemoteTest, NoncesChangeAndExpire)
{
    SetPassword(L"pw");
    m_xLobby.m_bHost = true;
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    SentMessage const xFirst = m_xLobby.Take();
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_NONCE_REQUEST, 0, nullptr);
    SentMessage const xSecond = m_xLobby.Take();
    EXPECT_NE(xFirst.m_xPayload, xSecond.m_xPayload);

    // A proof arriving more than 2 seconds after its nonce is ignored.
    SentMessage const xProof = Prove(RequestNonce(L"Test.Echo late"));
    Tolva_TestClock::Run(2.5);
    m_xLobby.m_bHost = true;
    Remote::Update();
    // Password, digest and line are all right here, so the host's silence can only be due to the
    // 2.5 seconds that have passed.
    DeliverToHost(xProof);
    EXPECT_TRUE(m_xLobby.m_xSent.empty());
}

TEST_F(Tolva_CommandConsole_RemoteTest, TheClientRefusesWhatItCannotSend)
{
    TakeLines();
    EXPECT_FALSE(Type(L"RCon Test.Echo a"));
    EXPECT_EQ(Lines{L"Need to set RCon.Password first."}, TakeLines());
    EXPECT_TRUE(m_xLobby.m_xSent.empty());

    SetPassword(L"pw");
    EXPECT_TRUE(Type(L"RCon Test.Echo a"));
    m_xLobby.Take();
    // The first line still waits for its nonce, and only one can wait at a time. The new line is
    // refused and does not replace the old one.
    EXPECT_FALSE(Type(L"RCon Test.Echo b"));
    EXPECT_EQ(Lines{L"Still executing previous command."}, TakeLines());

    // No answer within 2 seconds.
    Tolva_TestClock::Run(2.5);
    // The timeout is noticed in Update, not by the clock alone. Until it runs, the old line would
    // go on blocking new ones.
    Remote::Update();
    EXPECT_EQ(Lines{L"Remote command execution timed out."}, TakeLines());
    EXPECT_FALSE(Remote::IsLinePending());

    m_xLobby.m_bHost = true;
    EXPECT_FALSE(Type(L"RCon Test.Echo c"));
    m_xLobby.m_bHost = false;
    m_xLobby.m_bConnected = false;
    EXPECT_FALSE(Type(L"RCon Test.Echo c"));
    Remote::SetLink(nullptr);
    EXPECT_FALSE(Type(L"RCon Test.Echo c"));
    // Without a line to send, the command only prints its help and succeeds, even with no link
    // set.
    EXPECT_TRUE(Type(L"RCon"));
    // Five lines from four calls: one refusal as host, one while disconnected, one without a link,
    // and two lines of help.
    EXPECT_EQ((Lines{L"This command can only be used from a client.", L"Not connected.", L"Not connected.",
                     L"Executes the command on the server, provided you have set the", L"RCon.Password variable first."}),
              TakeLines());
}

TEST_F(Tolva_CommandConsole_RemoteTest, DamagedMessagesAreDroppedSafely)
{
    SetPassword(L"pw");
    SentMessage const xNonce = RequestNonce(L"Test.Echo hello");
    m_xLobby.m_bHost = false;
    Remote::ProcessMessageOnClient(Remote::eMSG_NONCE, 3, xNonce.m_xPayload.data());   // wrong size
    Remote::ProcessMessageOnClient(Remote::eMSG_NONCE, 4, nullptr);
    EXPECT_TRUE(m_xLobby.m_xSent.empty());
    // The bad messages must not use up the waiting line, because the genuine nonce is answered
    // further down in this test.
    EXPECT_TRUE(Remote::IsLinePending());

    // Too short to carry a digest and a line: ignored, the nonce stays valid.
    std::vector<char> const xShort(16, 0);
    m_xLobby.m_bHost = true;
    // 16 bytes are a digest and nothing after it. The next call claims a plausible 40 bytes but
    // has no data, so size and pointer both need checking.
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_PROVED_LINE, 16, xShort.data());
    Remote::ProcessMessageOnServer(kuAlice, Remote::eMSG_PROVED_LINE, 40, nullptr);
    EXPECT_TRUE(m_xLobby.m_xSent.empty());

    // A line without its terminator, cut mid-character, is read up to the payload's end.
    SentMessage xProof = Prove(xNonce);
    // Of the 64 bytes of text 58 remain: 14 whole characters and two stray bytes. The terminator
    // and half of the last letter are gone, and the host reads "Test.Echo hell".
    xProof.m_xPayload.resize(xProof.m_xPayload.size() - 6);
    TakeLines();
    DeliverToHost(xProof);
    // A denial and not silence, which also shows that the nonce outlived the two dropped messages
    // above.
    EXPECT_EQ(L"RCon: Access Denied", WideText(m_xLobby.Take().m_xPayload, 0));   // the digest covered the whole line

    // Output lines of any length and content are printed bounded.
    std::vector<char> xLong(4 * 400, 'A');
    m_xLobby.m_bHost = false;
    TakeLines();
    // 1600 bytes make 400 characters with no terminator among them, so only the payload size can
    // end the reading.
    Remote::ProcessMessageOnClient(Remote::eMSG_OUTPUT_LINE, static_cast<unsigned short>(xLong.size()), xLong.data());
    Remote::ProcessMessageOnClient(Remote::eMSG_OUTPUT_LINE, 2, xLong.data());
    Remote::ProcessMessageOnClient(Remote::eMSG_OUTPUT_LINE, 8, nullptr);
    Lines const xLines = TakeLines();
    ASSERT_EQ(2u, xLines.size());
    // The limit of 255 covers the printed line as a whole, prefix included.
    EXPECT_EQ(255u, xLines[0].size());
    // Two bytes hold no complete character, so only the bare prefix is printed. The message with
    // null data printed nothing, which is why three deliveries gave two lines.
    EXPECT_EQ(L"[R]", xLines[1]);
}

}  // namespace tolva_remoteconsole_test
