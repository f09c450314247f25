// Character-by-character reveal: timing, orders, fading, scrambling, the
// trailing character and the stored record.
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace Tolva_Font_Special_Effects_Test
{
using FX = Tolva_Font_Special_Effects;

class Tolva_FontSpecialEffectsTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_Timers::Test_Reset(); }

    // One frame of fSeconds.
    static void RunFor(FX& rxEffects, float fSeconds)
    {
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
        rxEffects.Update();
    }
    static FX PerCharacter(unsigned int uRate, unsigned int uOrder = 0)
    {
        FX xEffects;
        xEffects.SetPerCharacter(true);
        xEffects.SetRate(uRate);
        xEffects.SetOrder(uOrder);
        return xEffects;
    }
};

TEST_F(Tolva_FontSpecialEffectsTest, AHundredPerSecondShowsSixCharactersAfter55Milliseconds)
{
    FX xEffects = PerCharacter(100);
    xEffects.SetFadeTime(0.1f);
    Tolva_TimersTestAccess::SetFrameNumber(41);
    xEffects.Start();
    EXPECT_EQ(xEffects.GetRevealed(), 0u);
    EXPECT_EQ(xEffects.GetLastUpdateFrame(), 41u);
    Tolva_TimersTestAccess::SetFrameNumber(42);
    RunFor(xEffects, 0.055f);
    EXPECT_EQ(xEffects.GetLastUpdateFrame(), 42u);
    // Five whole characters revealed; the print limit is one more.
    EXPECT_EQ(xEffects.GetRevealed(), 5u);
    unsigned int const uLength = 20;
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(xEffects.CalcCharacterAge(i, uLength, 0, uLength) > 0.0f, i < 6) << i;
    float const fFirstAge = xEffects.CalcCharacterAge(0, uLength, 0, uLength);
    EXPECT_NEAR(xEffects.GetAlpha(fFirstAge), 0.55f, 1e-4f);
    EXPECT_EQ(xEffects.GetFadedColour(0xC8123456u, fFirstAge), 0x6E123456u); // 200 x 0.55 = 110
    EXPECT_EQ(xEffects.GetFadedColour(0xC8123456u, 1.0f), 0xC8123456u);
    EXPECT_EQ(xEffects.GetFadedColour(0xC8123456u, -1.0f), 0x00123456u);
}

TEST_F(Tolva_FontSpecialEffectsTest, OrdersPlaceEachCharacterInTheSequence)
{
    // Text of 12, the line from 4 to 9, character 6: the place p gives the
    // age as shown time - p / rate.
    struct Case
    {
        unsigned int m_uOrder;
        unsigned int m_uIndex;
        int m_iPlace;
    };
    Case const axCases[] = {
        {0, 6, 6},  {1, 6, 7}, {2, 6, 5},  {3, 6, 6},  {3, 11, 1}, {3, 0, 12},
        {4, 6, 2},  {5, 6, 3}, {5, 9, 0}, {6, 6, 200000}, {99, 0, 200000},
    };
    for (Case const& rxCase : axCases)
    {
        FX xEffects = PerCharacter(10, rxCase.m_uOrder);
        xEffects.Start();
        RunFor(xEffects, 3.0f);
        float const fAge = xEffects.CalcCharacterAge(rxCase.m_uIndex, 12, 4, 9);
        EXPECT_NEAR(fAge, 3.0f - 0.1f * static_cast<float>(rxCase.m_iPlace), 1e-3f)
            << "order " << rxCase.m_uOrder << " index " << rxCase.m_uIndex;
    }
    // Order 3: the last character is the first to appear.
    FX xBackwards = PerCharacter(10, 3);
    xBackwards.Start();
    RunFor(xBackwards, 0.15f);
    EXPECT_GT(xBackwards.CalcCharacterAge(11, 12, 0, 12), 0.0f);
    EXPECT_LT(xBackwards.CalcCharacterAge(10, 12, 0, 12), 0.0f);
}

TEST_F(Tolva_FontSpecialEffectsTest, LifeCycleAndDelay)
{
    FX xEffects = PerCharacter(100);
    xEffects.SetStartDelay(0.5f);
    // Not started: nothing moves and every character is old.
    RunFor(xEffects, 1.0f);
    EXPECT_EQ(xEffects.GetRevealed(), FX::kuAllRevealed);
    EXPECT_EQ(xEffects.GetElapsed(), 0.0f);
    EXPECT_EQ(xEffects.CalcCharacterAge(3, 10, 0, 10), FX::kfAgeWhenStopped);
    xEffects.Start();
    RunFor(xEffects, 0.25f);
    EXPECT_EQ(xEffects.GetRevealed(), 0u) << "inside the delay";
    EXPECT_LT(xEffects.CalcCharacterAge(0, 10, 0, 10), 0.0f);
    RunFor(xEffects, 0.3f);
    EXPECT_EQ(xEffects.GetRevealed(), 5u);
    // A paused clock pauses the reveal.
    RunFor(xEffects, 0.0f);
    EXPECT_EQ(xEffects.GetRevealed(), 5u);
    xEffects.Stop();
    EXPECT_FALSE(xEffects.IsRunning());
    EXPECT_EQ(xEffects.GetRevealed(), FX::kuAllRevealed);
    EXPECT_EQ(xEffects.GetLastUpdateFrame(), 0u);
    // Without per-character effects everything shows once started.
    FX xWhole;
    xWhole.Start();
    RunFor(xWhole, 0.01f);
    EXPECT_EQ(xWhole.GetRevealed(), FX::kuAllRevealed);
    EXPECT_NEAR(xWhole.CalcCharacterAge(9, 10, 0, 10), 0.01f, 1e-6f);
}

TEST_F(Tolva_FontSpecialEffectsTest, RatesAndClocksOutsideTheUsualRangeStayBounded)
{
    // Rate 0: no time between characters, everything appears after the delay.
    FX xZero = PerCharacter(0);
    xZero.SetStartDelay(0.1f);
    xZero.Start();
    RunFor(xZero, 0.05f);
    EXPECT_EQ(xZero.GetRevealed(), 0u);
    RunFor(xZero, 0.1f);
    EXPECT_EQ(xZero.GetRevealed(), FX::kuAllRevealed);
    for (unsigned int uOrder = 0; uOrder < 7; ++uOrder)
    {
        xZero.SetOrder(uOrder);
        for (unsigned int i = 0; i < 4; ++i)
        {
            float const fAge = xZero.CalcCharacterAge(i, 4, 0, 4);
            EXPECT_TRUE(std::isfinite(fAge) && fAge > 0.0f) << "order " << uOrder << " index " << i << ": " << fAge;
        }
    }
    // A long-running text never counts past "everything".
    struct Case
    {
        unsigned int m_uRate;
        float m_fSeconds;
    };
    Case const axCases[] = {{100, 2500.0f}, {100000, 1000.0f}, {0xFFFFFFFFu, 1e6f}};
    for (Case const& rxCase : axCases)
    {
        FX xLong = PerCharacter(rxCase.m_uRate);
        xLong.Start();
        RunFor(xLong, rxCase.m_fSeconds);
        EXPECT_EQ(xLong.GetRevealed(), FX::kuAllRevealed) << rxCase.m_uRate << " per second for " << rxCase.m_fSeconds;
    }
}

TEST_F(Tolva_FontSpecialEffectsTest, TrailingCharacterBlinksAndExpiresOnceEverythingIsOut)
{
    struct Case
    {
        float m_fBlink;
        float m_fLifetime;
        float m_fElapsed;
        unsigned int m_uIndex; // 10 = every character out
        float m_fAge;
        bool m_bShown;
    };
    Case const axCases[] = {
        {0.5f, 0.0f, 0.25f, 10, 0.0f, false}, // first half of the period
        {0.5f, 0.0f, 0.75f, 10, 0.0f, true},
        {0.5f, 0.0f, 1.25f, 10, 0.0f, false},
        {0.5f, 0.0f, 1.75f, 10, 0.0f, true},
        {0.5f, 0.0f, 0.25f, 9, 0.0f, true},   // still revealing: steady
        {0.0f, 0.0f, 0.25f, 10, 0.0f, true},  // no blink
        {0.0f, 2.0f, 5.0f, 10, 2.5f, false},  // past its lifetime
        {0.0f, 2.0f, 5.0f, 10, 1.5f, true},
        {0.0004f, 0.0f, 0.25f, 10, 0.0f, true}, // blink shorter than a millisecond's period
        {1e-9f, 0.0f, 3.0f, 10, 0.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        FX xEffects;
        xEffects.SetTrailing(true, L'_', rxCase.m_fBlink, rxCase.m_fLifetime);
        xEffects.Start();
        RunFor(xEffects, rxCase.m_fElapsed);
        EXPECT_EQ(xEffects.IsTrailingCharacterShown(rxCase.m_uIndex, 10, rxCase.m_fAge), rxCase.m_bShown)
            << "blink " << rxCase.m_fBlink << " lifetime " << rxCase.m_fLifetime << " at " << rxCase.m_fElapsed
            << " index " << rxCase.m_uIndex;
        xEffects.SetTrailing(false, L'_', rxCase.m_fBlink, rxCase.m_fLifetime);
        EXPECT_FALSE(xEffects.IsTrailingCharacterShown(rxCase.m_uIndex, 10, rxCase.m_fAge));
    }
}

TEST_F(Tolva_FontSpecialEffectsTest, YoungCharactersScrambleWithinTheirClass)
{
    FX xEffects;
    xEffects.SetScramble(true, 0.1f, 0.5f);
    struct Case
    {
        wchar_t m_wcIn;
        unsigned int m_uIndex;
        float m_fAge;
        wchar_t m_wcOut;
    };
    // k = character + index + whole intervals of the age.
    Case const axCases[] = {
        {L'A', 0, 0.0f, static_cast<wchar_t>(L'A' + (65 % 25))},
        {L'A', 0, 0.25f, static_cast<wchar_t>(L'A' + (67 % 25))},
        {L'z', 3, 0.05f, static_cast<wchar_t>(L'a' + ((122 + 3) % 25))},
        {L'7', 1, 0.0f, static_cast<wchar_t>(L'0' + ((55 + 1) % 10))},
        {L'!', 0, 0.0f, static_cast<wchar_t>(L'A' + (33 % 25))},
        {L' ', 0, 0.0f, L' '},       // spaces stay
        {L'Q', 0, 0.5f, L'Q'},       // old enough
        {L'Q', 0, -0.25f, static_cast<wchar_t>(L'A' + ((81 - 2) % 25))},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xEffects.GetScrambledCharacter(rxCase.m_wcIn, rxCase.m_uIndex, rxCase.m_fAge), rxCase.m_wcOut)
            << static_cast<char>(rxCase.m_wcIn) << " at " << rxCase.m_fAge;
    // 'Z' and 'z' never appear; off or without an interval nothing changes.
    for (unsigned int i = 0; i < 100; ++i)
    {
        EXPECT_NE(xEffects.GetScrambledCharacter(L'M', i, 0.0f), L'Z');
        EXPECT_NE(xEffects.GetScrambledCharacter(L'm', i, 0.0f), L'z');
    }
    xEffects.SetScramble(true, 0.0f, 0.5f);
    EXPECT_EQ(xEffects.GetScrambledCharacter(L'Q', 0, 0.0f), L'Q');
    xEffects.SetScramble(false, 0.1f, 0.5f);
    EXPECT_EQ(xEffects.GetScrambledCharacter(L'Q', 0, 0.0f), L'Q');
}

// The stored record: version, then the fields; version 1 adds the trailing character.
std::vector<unsigned char> Record(unsigned int uVersion, unsigned int uRate, bool bWithCharacter = true)
{
    std::vector<unsigned char> xBytes;
    auto const Put = [&xBytes](void const* p, size_t uSize) {
        auto const* puc = static_cast<unsigned char const*>(p);
        xBytes.insert(xBytes.end(), puc, puc + uSize);
    };
    float const afTimes[] = {0.25f, 0.5f, 0.05f, 0.3f, 0.4f, 3.0f};
    unsigned char const ucTrue = 1;
    unsigned int const uOrder = 3;
    Put(&uVersion, 4);
    Put(&afTimes[0], 4); // start delay
    Put(&ucTrue, 1);     // per character
    Put(&uRate, 4);
    Put(&afTimes[1], 4); // fade
    Put(&uOrder, 4);
    Put(&ucTrue, 1);     // scramble
    Put(&afTimes[2], 4);
    Put(&afTimes[3], 4);
    Put(&ucTrue, 1);     // trailing
    Put(&afTimes[4], 4);
    Put(&afTimes[5], 4);
    if (uVersion >= 1 && bWithCharacter)
    {
        uint16_t const usCharacter = 0x2588;
        Put(&usCharacter, 2);
    }
    return xBytes;
}

TEST_F(Tolva_FontSpecialEffectsTest, ReadsTheStoredRecordAndRefusesDamagedOnes)
{
    for (unsigned int uVersion : {0u, 1u})
    {
        std::vector<unsigned char> const xBytes = Record(uVersion, 40);
        Tolva_Chunk_Memory_Stream xStream(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        FX xEffects;
        ASSERT_TRUE(xEffects.ReadFromChunkStream(xStream)) << uVersion;
        EXPECT_EQ(xStream.GetPosition(), xBytes.size());
        EXPECT_EQ(xEffects.GetStartDelay(), 0.25f);
        EXPECT_TRUE(xEffects.IsPerCharacter());
        EXPECT_EQ(xEffects.GetRate(), 40u);
        EXPECT_EQ(xEffects.GetSecondsPerCharacter(), 1.0f / 40.0f);
        EXPECT_EQ(xEffects.GetFadeTime(), 0.5f);
        EXPECT_EQ(xEffects.GetOrder(), 3u);
        EXPECT_TRUE(xEffects.IsScrambleOn());
        EXPECT_EQ(xEffects.GetScrambleInterval(), 0.05f);
        EXPECT_EQ(xEffects.GetScrambleDuration(), 0.3f);
        EXPECT_TRUE(xEffects.IsTrailingEnabled());
        EXPECT_EQ(xEffects.GetTrailingBlink(), 0.4f);
        EXPECT_EQ(xEffects.GetTrailingLifetime(), 3.0f);
        EXPECT_EQ(xEffects.GetTrailingCharacter(), uVersion ? static_cast<wchar_t>(0x2588) : L'_');
        xEffects.Start();
        RunFor(xEffects, 0.5f);
        FX xCopy;
        xCopy.Copy(xEffects);
        EXPECT_EQ(xCopy.GetElapsed(), 0.5f);
        EXPECT_TRUE(xCopy.IsRunning());
        EXPECT_EQ(xCopy.GetRevealed(), xEffects.GetRevealed());
        EXPECT_EQ(xCopy.GetSecondsPerCharacter(), 1.0f / 40.0f);
        EXPECT_EQ(xCopy.GetScrambleDuration(), 0.3f);
        EXPECT_EQ(xCopy.GetTrailingCharacter(), xEffects.GetTrailingCharacter());
        EXPECT_EQ(xCopy.GetTrailingLifetime(), 3.0f);
    }
    struct Case
    {
        char const* m_szName;
        std::vector<unsigned char> m_xBytes;
    };
    std::vector<unsigned char> xShort = Record(0, 40);
    xShort.pop_back();
    Case const axCases[] = {
        {"newer version", Record(2, 40)},
        {"cut short", xShort},
        {"version 1 without its character", Record(1, 40, false)},
        {"empty", {}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xStream(rxCase.m_xBytes.data(), static_cast<unsigned int>(rxCase.m_xBytes.size()));
        FX xEffects;
        EXPECT_FALSE(xEffects.ReadFromChunkStream(xStream)) << rxCase.m_szName;
        EXPECT_EQ(xEffects.GetRate(), 100u) << rxCase.m_szName << ": the record stays as it was";
        EXPECT_FALSE(xEffects.IsTrailingEnabled()) << rxCase.m_szName;
    }
}
} // namespace Tolva_Font_Special_Effects_Test
