#include "Tolva/Independent/Core/Tolva_FrameStages.h"

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolva_framestages_test
{
std::vector<unsigned> g_auFrameStagesRan;
void RecordFrameStage(unsigned uID) { g_auFrameStagesRan.push_back(uID); }

// Only the command line's option times the frame, and timing it runs what
// the plain frame runs, in its order: enabled steps that share a flag with
// the mask (mask 2 matches none of these).
TEST(Tolva_FrameStages, TheTimedFrameRunsTheStepsThePlainFrameRuns)
{
    Tolva_CommandLine::Shutdown();
    ASSERT_TRUE(Tolva_CommandLine::Initialise("level=x"));
    Tolva_FrameStages::Initialise();
    EXPECT_FALSE(Tolva_FrameStages::IsEnabled());
    Tolva_FrameStages::PrintHeaviest(); // nothing measured, nothing printed
    Tolva_FrameStages::Shutdown();
    Tolva_CommandLine::Shutdown();
    ASSERT_TRUE(Tolva_CommandLine::Initialise("level=x framestages=2"));
    Tolva_FrameStages::Initialise();
    EXPECT_TRUE(Tolva_FrameStages::IsEnabled());
    Tolva_FunctionSequencer xSequence;
    for (unsigned u = 1; u <= 4; ++u)
        ASSERT_TRUE(xSequence.Add(u, Tolva_Callback_UserData<void, unsigned>(&RecordFrameStage, u)));
    xSequence.SetEnabled(3, false);
    for (unsigned uMask : {1u, 2u})
    {
        g_auFrameStagesRan.clear();
        xSequence.Execute(uMask);
        std::vector<unsigned> const auPlain = g_auFrameStagesRan;
        g_auFrameStagesRan.clear();
        for (int iFrame = 0; iFrame < 3; ++iFrame)
            Tolva_FrameStages::ExecuteTimed(xSequence, uMask);
        std::vector<unsigned> auThrice;
        for (int iFrame = 0; iFrame < 3; ++iFrame)
            auThrice.insert(auThrice.end(), auPlain.begin(), auPlain.end());
        EXPECT_EQ(g_auFrameStagesRan, auThrice) << uMask;
    }
    Tolva_FrameStages::Shutdown();
    EXPECT_FALSE(Tolva_FrameStages::IsEnabled());
    Tolva_CommandLine::Shutdown();
}

// The engine's steps print by their step names (a fixed identifier by its
// symbol's); others by their identifiers.
TEST(Tolva_FrameStages, EngineStepsAreNamed)
{
    struct Case
    {
        unsigned int uID;
        char const* szName;
    };
    Case const axCases[] = {{Tolva_MainLoop_StepID::kuSoundUpdate, "Sound Update"},
                            {Tolva_MainLoop_StepID::kuRenderToTexturePreRender, "RenderToTexturePreRender"},
                            {Tolva_MainLoop_StepID::kuNXOSUpdate, "NXOSUpdate"},
                            {0x12345678u, nullptr}};
    for (Case const& rxCase : axCases)
    {
        char const* const szName = Tolva_FrameStages::GetStepName(rxCase.uID);
        if (!rxCase.szName)
            EXPECT_EQ(szName, nullptr);
        else
        {
            ASSERT_NE(szName, nullptr) << rxCase.szName;
            EXPECT_STREQ(szName, rxCase.szName);
        }
    }
}
// A step the engine did not add prints by the name it was given (the last
// given wins; the engine's own names are kept), and the means count only
// the frames after the skipped ones: a step that never ran has none.
TEST(Tolva_FrameStages, GivenNamesAndMeasuredFrames)
{
    Tolva_FrameStages::Test_Reset();
    Tolva_FrameStages::NameStep(0x12345678u, "Game Step");
    Tolva_FrameStages::NameStep(0x12345679u, "Other Step");
    Tolva_FrameStages::NameStep(0x12345679u, "Renamed Step");
    Tolva_FrameStages::NameStep(Tolva_MainLoop_StepID::kuSoundUpdate, "Not The Sound");
    Tolva_CommandLine::Shutdown();
    ASSERT_TRUE(Tolva_CommandLine::Initialise("level=x framestages=2"));
    Tolva_FrameStages::Initialise(); // keeps the given names
    EXPECT_STREQ(Tolva_FrameStages::GetStepName(0x12345678u), "Game Step");
    EXPECT_STREQ(Tolva_FrameStages::GetStepName(0x12345679u), "Renamed Step");
    EXPECT_STREQ(Tolva_FrameStages::GetStepName(Tolva_MainLoop_StepID::kuSoundUpdate), "Sound Update");
    Tolva_FunctionSequencer xSequence;
    for (unsigned u = 1; u <= 3; ++u)
        ASSERT_TRUE(xSequence.Add(u, Tolva_Callback_UserData<void, unsigned>(&RecordFrameStage, u)));
    xSequence.SetEnabled(2, false);
    for (unsigned int uFrame = 0; uFrame < 5; ++uFrame)
    {
        EXPECT_EQ(Tolva_FrameStages::GetMeasuredFrames(), uFrame > 2 ? uFrame - 2 : 0u);
        Tolva_FrameStages::ExecuteTimed(xSequence, 1u);
    }
    EXPECT_EQ(Tolva_FrameStages::GetMeasuredFrames(), 3u);
    EXPECT_GE(Tolva_FrameStages::GetMeanMS(1), 0.0f);
    EXPECT_EQ(Tolva_FrameStages::GetMeanMS(2), 0.0f);
    EXPECT_EQ(Tolva_FrameStages::GetMeanMS(0x12345678u), 0.0f);
    Tolva_FrameStages::Shutdown();
    EXPECT_EQ(Tolva_FrameStages::GetStepName(0x12345678u), nullptr);
    Tolva_FrameStages::Test_Reset();
    Tolva_CommandLine::Shutdown();
}
} // namespace tolva_framestages_test
