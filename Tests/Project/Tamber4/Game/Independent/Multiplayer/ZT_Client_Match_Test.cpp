// The client's match messages against a recording fake of its neighbours.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_Core_FSFXTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_client_match_test
{
// Sends match messages to ZT_Client::MessageHandler and checks the values that reach the
// neighbours. Unlike a log of text lines, this fake keeps the typed arguments, in lists where the
// number of calls matters and in single fields where only the last value does. Start, join and
// wave messages are judged by those records. The full-screen effect and the end of the match act
// on global systems instead, so their tests read ZT_Core, ZT_Settings and ZT_Multiplayer_Game and
// look after that state themselves.
class FakeClientNeighbours : public ZT_Client_Neighbours
{
public:
    bool m_bPure = true;
    // The time that a match starts at when its message brings no usable payload.
    float m_fServerTime = 80.0f;
    std::vector<float> m_afStamps;
    // No test sends a negative start, so -1 means that none was set.
    float m_fGameStart = -1.0f;
    bool m_bHostInFinal = false;
    std::vector<ZT_Msg_StartGame> m_axStarts;
    std::vector<unsigned int> m_auWavesStarted, m_auWavesEnded;
    unsigned int m_uJoins = 0;

    bool IsPureClient() const override { return m_bPure; }
    float GetServerTime() const override { return m_fServerTime; }
    void UpdateServerTime(float fStamp) override { m_afStamps.push_back(fStamp); }
    void SetGameStartTime(float fTime) override { m_fGameStart = fTime; }
    void SetHostInFinalCampaignCutscene(bool bIn) override { m_bHostInFinal = bIn; }
    void JoinRequestConfirmed() override { ++m_uJoins; }
    void HandleStartGame(ZT_Msg_StartGame const& rxStart) override { m_axStarts.push_back(rxStart); }
    void WaveStarted(unsigned int uWave) override { m_auWavesStarted.push_back(uWave); }
    void WaveEnded(unsigned int uWave) override { m_auWavesEnded.push_back(uWave); }
};

class ZT_ClientMatchTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Client_Neighbours::Install(&m_xN);
    }
    void TearDown() override
    {
        // The client must let go of the fake before the fixture that holds it is destroyed.
        ZT_Client_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Pointer and size are given separately, so a test can announce fewer bytes than the buffer
    // holds.
    static bool Deliver(unsigned short usID, void* pData, unsigned int uBytes, float fTime = 0.0f)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = pData;
        xMessage.uDataSize = uBytes;
        xMessage.fTime = fTime;
        return ZT_Client::MessageHandler(&xMessage);
    }
    FakeClientNeighbours m_xN;
};

TEST_F(ZT_ClientMatchTest, StartOfMatchReadsAWholePayloadAndOtherwiseStartsNow)
{
    // Bytes 0 to 3 hold the game's start time, 4 to 7 the round's, 8 to 11 the four rules and byte
    // 12 the final-cutscene flag. Whatever follows stays 0.
    unsigned char aucPayload[ZT_Client::kuStartOfMatchBytes] = {};
    float const fStart = 12.5f, fRound = 20.0f;
    std::memcpy(aucPayload, &fStart, 4);
    std::memcpy(aucPayload + 4, &fRound, 4);
    std::memcpy(aucPayload + 8, "\x09\x08\x07\x06", 4);
    aucPayload[12] = 1;
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgStartMultiplayerMatch, aucPayload, sizeof(aucPayload), 33.0f));
    ASSERT_EQ(1u, m_xN.m_axStarts.size());
    EXPECT_EQ(std::vector<float>{33.0f}, m_xN.m_afStamps); // a pure client takes the server's clock first
    EXPECT_EQ(12.5f, m_xN.m_fGameStart);
    EXPECT_TRUE(m_xN.m_bHostInFinal);
    EXPECT_EQ(20.0f, m_xN.m_axStarts[0].m_fRoundStartTime);
    // The rules keep their byte order: the fourth of 9, 8, 7, 6 is 6.
    EXPECT_EQ(6, m_xN.m_axStarts[0].m_aucRules[3]);

    // Bare, and cut short: the match starts at the current server time.
    m_xN.m_bPure = false;
    // Size 15 announces a cut payload over the same full buffer; size 0 goes with a null pointer.
    unsigned int const auSizes[] = {0, 15};
    for (unsigned int const uSize : auSizes)
    {
        m_xN.m_axStarts.clear();
        EXPECT_TRUE(Deliver(ZT_Client::kusMsgStartMultiplayerMatch, uSize ? aucPayload : nullptr, uSize));
        ASSERT_EQ(1u, m_xN.m_axStarts.size()) << uSize;
        EXPECT_EQ(80.0f, m_xN.m_fGameStart);
        EXPECT_EQ(80.0f, m_xN.m_axStarts[0].m_fRoundStartTime);
        // The first delivery left this flag true, so it has been actively cleared. Byte 12 lies
        // within the 15 bytes and still holds 1, which shows that a cut payload is dropped whole
        // and not read as far as it goes.
        EXPECT_FALSE(m_xN.m_bHostInFinal);
        EXPECT_EQ(0, m_xN.m_axStarts[0].m_aucRules[0]);
    }
    EXPECT_EQ(1u, m_xN.m_afStamps.size()); // the host's own client keeps its clock
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgJoinRequestConfirmed, nullptr, 0));
    EXPECT_EQ(1u, m_xN.m_uJoins);
}

TEST_F(ZT_ClientMatchTest, WaveBytesAreHeldToTheWaveRange)
{
    unsigned char const aucWaves[] = {0, 1, 7, 15, 16, 255};
    for (unsigned char ucWave : aucWaves)
    {
        EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveStarted, &ucWave, 1));
        EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveEnding, &ucWave, 1));
    }
    // Waves are held to 1 to 15: 0 becomes 1, while 16 and 255 become 15. Out-of-range bytes are
    // still passed on, one call for each message.
    std::vector<unsigned int> const auHeld = {1, 1, 7, 15, 15, 15};
    EXPECT_EQ(auHeld, m_xN.m_auWavesStarted);
    EXPECT_EQ(auHeld, m_xN.m_auWavesEnded);
    // No wave byte: refused.
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveStarted, nullptr, 0));
    // The count is still six, so the empty message was claimed without starting a wave.
    EXPECT_EQ(auHeld.size(), m_xN.m_auWavesStarted.size());
}
TEST_F(ZT_ClientMatchTest, TheFullScreenEffectMessageSetsItsValueAtOnce)
{
    ZT_Core_FSFXTestScope const xEffects({ZT_Client::kuFullScreenEffectHash});
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgFullScreenEffect, nullptr, 0));
    Tolva_FSFX_System::Update(); // the effects' next frame
    // Starts at 0 so that the 1 can only have come from the effect.
    float fValue = 0.0f;
    ASSERT_TRUE(ZT_Core::GetFSFXValue(ZT_Client::kuFullScreenEffectHash, fValue));
    EXPECT_EQ(1.0f, fValue);
}

// The host's end of the match: a pure client ends its match with the
// host's end state from a whole payload; a cut or long payload, an end
// state that ends nothing, and the host's own copy change nothing (the
// refusals say so on the console).
TEST_F(ZT_ClientMatchTest, TheHostsEndOfGameEndsTheMatchOnlyWhole)
{
    struct Case
    {
        bool bPure;
        unsigned int uBytes;
        unsigned int uEndState;
        bool bEnds;
        // Null means that no console line is looked for, not that none may be written.
        char const* szLine;
    };
    // Only exactly 20 bytes are accepted, so both 12 and 24 are refused. With the length right,
    // end states 1 and 6 end the match and 0 and 10 do not. The last row is a valid message that
    // has no effect because the client is the host's own.
    Case const axCases[] = {
        {true, 20, 1, true, nullptr},
        {true, 20, 6, true, nullptr},
        {true, 12, 1, false, "ZT_Client: end of game refused: payload of 12 bytes, 20 expected"},
        {true, 24, 1, false, "ZT_Client: end of game refused: payload of 24 bytes, 20 expected"},
        {true, 0, 1, false, "ZT_Client: end of game refused: payload of 0 bytes, 20 expected"},
        {true, 20, 10, false, "ZT_Client: end of game refused: end state 10"},
        {true, 20, 0, false, "ZT_Client: end of game refused: end state 0"},
        {false, 20, 1, false, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        // Packs both inputs into one number: 20 bytes with end state 6 reads 2006.
        SCOPED_TRACE(rxCase.uBytes * 100 + rxCase.uEndState);
        // An accepted row leaves the match ended, so state, flag and console are cleared before
        // each row; otherwise a refused row would find the previous result.
        ZT_Multiplayer_Game::Test_Reset();
        ZT_Settings::s_bGameEnding = false;
        Tolva_CommandConsole_TestSupport::ClearStore();
        m_xN.m_bPure = rxCase.bPure;
        // Large enough for the longest size announced. The record is always copied in whole, and
        // uBytes alone decides how much of it the client is told about.
        unsigned char aucPayload[24] = {};
        ZT_Multiplayer_EndLevel_Data xEnd;
        xEnd.uEndState = rxCase.uEndState;
        std::memcpy(aucPayload, &xEnd, sizeof(xEnd));
        EXPECT_TRUE(Deliver(ZT_Client::kusMsgEndOfGame, rxCase.uBytes ? aucPayload : nullptr, rxCase.uBytes));
        EXPECT_EQ(rxCase.bEnds, ZT_Settings::s_bGameEnding);
        // A refused or ignored message must leave the state at kuNotEnded as well as the flag
        // unset.
        EXPECT_EQ(rxCase.bEnds ? rxCase.uEndState : ZT_Multiplayer_Game::kuNotEnded, ZT_Multiplayer_Game::GetEndGameState());
        if (rxCase.szLine)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine));
    }
    // The fixture does not reset these globals, so the test clears them for whatever runs next.
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Settings::s_bGameEnding = false;
}
} // namespace zt_client_match_test
