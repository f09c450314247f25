// The subtitle list: the limit of 8, durations from the text, "|" paging,
// audibility from the event template, and removal.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace tolva_dialogue_subtitles_test
{
// Checks the timed list of subtitles and the single instance behind it, from text and elapsed time
// in to shown page, lifetime and loudness out. Tests of limits and expiry go through the static
// list and its handles. Tests of duration, paging and audibility build an instance on the stack
// and set its time or position by hand. The list, the game time, the listener and the dialogue
// storage are shared static state, so the fixture puts them into a known condition around each
// test.
constexpr unsigned int kuBank = 0x5B71u;

class Tolva_Dialogue_SubtitlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Resource_System::CreateResourceBank(kuBank, "Subtitles", 2);
        Tolva_Dialogue_Subtitles::Initialise();
        // Audibility is measured from this listener. With it at the origin, a speaker at (15, 0,
        // 0) is exactly 15 away, which the audibility table relies on.
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    void TearDown() override
    {
        Tolva_Dialogue_Subtitles::Shutdown();
        Tolva_Dialogue_Storage::Shutdown();
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_Resource_System::Shutdown();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Dialogue_Line MakeLine(wchar_t const* pwszText, float fDuration)
    {
        Tolva_Dialogue_Line xLine("LINE");
        xLine.m_xDefaultText = pwszText ? pwszText : L"";
        xLine.m_fDuration = fDuration;
        return xLine;
    }
    // The value is the length of one update, not a point in time: two calls of Step(0.5f) add up
    // to 1.0 s and so end a 1 s subtitle.
    static void Step(float fSeconds)
    {
        Tolva_TimersTestAccess::SetGameTime(fSeconds);
        Tolva_Dialogue_Subtitles::Update();
    }
};

TEST_F(Tolva_Dialogue_SubtitlesTest, NinthIsRefusedWithoutTakingAHandle)
{
    Tolva_Dialogue_Line xLine = MakeLine(L"hello", 4.0f);
    for (unsigned int u = 0; u < Tolva_Dialogue_Subtitles::kuMaxInstances; ++u)
        EXPECT_GE(Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xLine), 0);
    // The next handle is noted only after the list is full, so the refused ninth request must
    // leave the counter as it is, besides returning -1.
    int const iNext = g_iNextSubtitleHandle;
    EXPECT_EQ(Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xLine), -1);
    EXPECT_EQ(g_iNextSubtitleHandle, iNext);
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 8u);
}

TEST_F(Tolva_Dialogue_SubtitlesTest, DurationFromText)
{
    struct Case
    {
        wchar_t const* m_pwszText;
        float m_fSeconds;
    };
    // 36 characters earn 3 s, while 12 and 1 both come out at 2.5 s, so short text is held at a
    // floor and isn't shown for an unreadably short time.
    Case const axCases[] = {
        {L"abcdefghijklmnopqrstuvwxyz0123456789", 3.0f}, // 36 characters
        {L"abcdefghijkl", 2.5f},                         // 12 characters
        {L"a", 2.5f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Dialogue_Line xLine = MakeLine(rxCase.m_pwszText, 0.0f);
        Tolva_Dialogue_Subtitle_Instance xInstance(&xLine);
        ASSERT_TRUE(xInstance.Initialise());
        xInstance.SetDurationBasedOnText();
        EXPECT_FLOAT_EQ(xInstance.GetSubtitleDuration(), rxCase.m_fSeconds) << std::wcslen(rxCase.m_pwszText);
    }
}

TEST_F(Tolva_Dialogue_SubtitlesTest, PagesAlongTheBars)
{
    Tolva_Dialogue_Line xLine = MakeLine(L"abc|def", 2.0f);
    Tolva_Dialogue_Subtitle_Instance xInstance(&xLine);
    ASSERT_TRUE(xInstance.Initialise());
    struct Case
    {
        float m_fElapsed;
        wchar_t const* m_pwszShown; // null: nothing
    };
    // The elapsed share of the duration picks a character, and the part holding that character is
    // shown. With 7 characters over 2 s, 0.85 s gives 2.975, index 2, still in "abc"; 0.86 s gives
    // 3.01, index 3, the bar itself, which already counts towards "def". At 2.0 s the index would
    // be 7, past the end, so nothing is shown.
    Case const axCases[] = {
        {0.0f, L"abc"}, {0.85f, L"abc"}, {0.86f, L"def"}, {1.99f, L"def"}, {2.0f, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        xInstance.SetElapsedTime(rxCase.m_fElapsed);
        wchar_t const* pwszShown = xInstance.GenerateSubtitleText();
        if (!rxCase.m_pwszShown)
            EXPECT_EQ(pwszShown, nullptr) << rxCase.m_fElapsed;
        else
        {
            ASSERT_NE(pwszShown, nullptr) << rxCase.m_fElapsed;
            EXPECT_STREQ(pwszShown, rxCase.m_pwszShown) << rxCase.m_fElapsed;
        }
    }
    // Without bars the whole text; a run of bars is skipped.
    Tolva_Dialogue_Line xWhole = MakeLine(L"whole", 2.0f);
    Tolva_Dialogue_Subtitle_Instance xWholeInstance(&xWhole);
    ASSERT_TRUE(xWholeInstance.Initialise());
    EXPECT_STREQ(xWholeInstance.GenerateSubtitleText(), L"whole");
    Tolva_Dialogue_Line xRun = MakeLine(L"ab||cd", 2.0f);
    Tolva_Dialogue_Subtitle_Instance xRunInstance(&xRun);
    ASSERT_TRUE(xRunInstance.Initialise());
    // 0.7 / 2.0 * 6 is 2.1. Landing on a bar moves on past the whole run, so no empty page appears
    // between the two bars.
    xRunInstance.SetElapsedTime(0.7f); // index 2: the first bar
    EXPECT_STREQ(xRunInstance.GenerateSubtitleText(), L"cd");
}

TEST_F(Tolva_Dialogue_SubtitlesTest, ZeroDurationShowsTheFirstPart)
{
    Tolva_Dialogue_Line xLine = MakeLine(L"abc|def", 0.0f);
    Tolva_Dialogue_Subtitle_Instance xInstance(&xLine);
    ASSERT_TRUE(xInstance.Initialise());
    // Half a second is past a duration of 0, yet the text must neither vanish nor be divided by
    // that zero; the first part stays up.
    xInstance.SetElapsedTime(0.5f);
    EXPECT_STREQ(xInstance.GenerateSubtitleText(), L"abc");
}

TEST_F(Tolva_Dialogue_SubtitlesTest, TimesOutAndDestroys)
{
    Tolva_Dialogue_Line xShort = MakeLine(L"short", 1.0f);
    Tolva_Dialogue_Line xLong = MakeLine(L"long", 3.0f);
    Tolva_Dialogue_Line xNoText = MakeLine(nullptr, 3.0f);
    int iShort = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xShort);
    int iLong = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xLong);
    int iNoText = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xNoText);
    ASSERT_GE(iNoText, 0);
    // A line without text still takes a slot and a handle, but its duration of -1 means the first
    // update removes it.
    EXPECT_FLOAT_EQ(Tolva_Dialogue_Subtitles::GetSubtitleInstance(iNoText)->GetSubtitleDuration(), -1.0f);

    Step(0.5f); // the line without text goes at once
    EXPECT_FALSE(Tolva_Dialogue_Subtitles::IsActiveSubtitleInstance(iNoText));
    EXPECT_TRUE(Tolva_Dialogue_Subtitles::IsActiveSubtitleInstance(iShort));
    Step(0.5f);
    EXPECT_FALSE(Tolva_Dialogue_Subtitles::IsActiveSubtitleInstance(iShort));
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 1u);

    // Destroying through a handle that is no longer active leaves the caller's variable alone;
    // destroying a live one resets it to -1. Comparing iGone with iShort shows the first, iLong
    // the second.
    int iGone = iShort;
    Tolva_Dialogue_Subtitles::DestroySubtitleInstance(iGone);
    EXPECT_EQ(iGone, iShort);
    Tolva_Dialogue_Subtitles::DestroySubtitleInstance(iLong);
    EXPECT_EQ(iLong, -1);
    EXPECT_EQ(Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(), 0u);
}

TEST_F(Tolva_Dialogue_SubtitlesTest, AudibilityFromTheTemplate)
{
    bool bExists = false;
    Tolva_Dialogue_Event_Template* pxTemplate = Tolva_Dialogue_Storage::CreateEventTemplate("SUBTITLE_TEMPLATE", bExists);
    ASSERT_NE(pxTemplate, nullptr);
    pxTemplate->m_fInnerRadius = 5.0f;
    pxTemplate->m_fOuterRadius = 20.0f;
    pxTemplate->m_fVolume = 0.5f;

    Tolva_Dialogue_Line xLine = MakeLine(L"far", 2.0f);
    Tolva_Dialogue_Subtitle_Instance xInstance(&xLine);
    EXPECT_FLOAT_EQ(xInstance.ApproximateAudibility(true), 0.0f); // no template
    // The instance is given the hash once, while the loop below keeps changing the template's
    // volume. The new volume must show in the next result, so the template's current values have
    // to be read at each call.
    xInstance.SetEventTemplate(pxTemplate->m_uNameHash);
    struct Case
    {
        float m_fDistance;
        float m_fVolume;
        float m_fAudibility;
    };
    // Full volume holds up to the inner radius, then falls in a straight line to a quarter at the
    // outer one, and past that drops to nothing. At 15 the fall is 10/15 of the way: 1 - 0.75 *
    // 2/3 = 0.5, times volume 0.5 gives 0.25. At 20 it is 0.25 * 0.5 = 0.125.
    Case const axCases[] = {
        {5.0f, 0.5f, 0.5f}, {15.0f, 0.5f, 0.25f}, {20.0f, 0.5f, 0.125f}, {20.5f, 0.5f, 0.0f},
        {0.0f, 3.0f, 1.0f}, // capped
    };
    for (Case const& rxCase : axCases)
    {
        pxTemplate->m_fVolume = rxCase.m_fVolume;
        xInstance.SetSpeakerPosition(Tolva_Vector_3(rxCase.m_fDistance, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(xInstance.ApproximateAudibility(false), rxCase.m_fAudibility) << rxCase.m_fDistance;
    }
}
} // namespace tolva_dialogue_subtitles_test
