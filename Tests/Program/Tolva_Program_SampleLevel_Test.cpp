// tamber4 itself on the sample level: the world hash it prints every 30
// frames is the same on one worker thread as on the default count, the
// crates are entities that draw their model, every
// draw the level records finds its pipeline in the sample renderer data, and
// the run ends as every run does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_Program_SampleLevel_Test_Local
{
struct ProgramRun
{
    std::vector<std::string> axHashLines;
    std::vector<std::string> axWorldLines;
    // Lines of draws the renderer or the device dropped for want of a pipeline.
    std::vector<std::string> axNoPipelineLines;
    std::string szLast;
    int iStatus = -1;
};

// Runs the program with the extra arguments and keeps what it printed.
ProgramRun RunProgram(std::string const& szExtra)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT + "/../program-test-home' --frames 120 --hash-every 30 " +
                                  szExtra + " -- 'level=Samples\\sample_level.tlx' 2>&1";
    ProgramRun xRun;
    FILE* pxPipe = popen(szCommand.c_str(), "r");
    if (!pxPipe)
        return xRun;
    char acLine[4096];
    while (std::fgets(acLine, sizeof acLine, pxPipe))
    {
        std::string szLine(acLine);
        while (!szLine.empty() && (szLine.back() == '\n' || szLine.back() == '\r'))
            szLine.pop_back();
        if (szLine.rfind("World: frame ", 0) == 0)
            xRun.axHashLines.push_back(szLine);
        else if (szLine.rfind("World: ", 0) == 0)
            xRun.axWorldLines.push_back(szLine);
        if (szLine.find("no pipeline for") != std::string::npos ||
            szLine.find("without a render pipeline state") != std::string::npos)
            xRun.axNoPipelineLines.push_back(szLine);
        if (!szLine.empty())
            xRun.szLast = szLine;
    }
    xRun.iStatus = pclose(pxPipe);
    return xRun;
}

TEST(Tolva_Program_SampleLevel, TheWorldHashIsTheSameOnOneWorkerAsOnTheDefaultCount)
{
    ProgramRun const xDefault = RunProgram("");
    ProgramRun const xOne = RunProgram("--workers 1");
    for (ProgramRun const* pxRun : {&xDefault, &xOne})
    {
        EXPECT_EQ(pxRun->iStatus, 0);
        EXPECT_EQ(pxRun->szLast, "tamber4: ran 120 frames");
        // The level plays from a frame after the start-up's: at least three
        // hashes and three seconds of game time at the fixed 30 frames a second.
        ASSERT_GE(pxRun->axHashLines.size(), 3u);
        EXPECT_EQ(pxRun->axHashLines[0].rfind("World: frame 30 hash ", 0), 0u) << pxRun->axHashLines[0];
        ASSERT_GE(pxRun->axWorldLines.size(), 3u);
        // The pyramid's 385 crates and the four drops: the standing pyramid
        // falls asleep within the first second, the drops are still falling;
        // the crates are entities beside the marker, the volume and the two
        // lights, and each draws its model.
        unsigned int uAwake = 0, uAsleep = 0;
        ASSERT_EQ(std::sscanf(pxRun->axWorldLines[0].c_str(), "World: %u bodies awake, %u asleep", &uAwake, &uAsleep), 2)
            << pxRun->axWorldLines[0];
        EXPECT_EQ(uAwake + uAsleep, 389u) << pxRun->axWorldLines[0];
        EXPECT_GE(uAwake, 4u) << pxRun->axWorldLines[0];
        EXPECT_NE(pxRun->axWorldLines[0].find(", 393 entities, "), std::string::npos) << pxRun->axWorldLines[0];
        unsigned int uDraws = 0;
        EXPECT_EQ(std::sscanf(pxRun->axWorldLines[0].c_str() + pxRun->axWorldLines[0].find(" entities, ") + 11, "%u draw calls", &uDraws), 1);
        EXPECT_GT(uDraws, 389u) << pxRun->axWorldLines[0];
        EXPECT_TRUE(pxRun->axNoPipelineLines.empty())
            << pxRun->axNoPipelineLines.size() << " draws without a pipeline, the first: " << pxRun->axNoPipelineLines[0];
    }
    EXPECT_EQ(xDefault.axHashLines, xOne.axHashLines);
}
} // namespace Tolva_Program_SampleLevel_Test_Local
