// tamber4 on the sample level: the player walks, sprints and stops, and
// its camera handler runs the sample's movement shake for as long as the
// actor sprints (the world report's camera line counts the shake system's
// running shakes; the line of the local actor names its speed).
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tolva_Program_SampleSprintShake_Test_Local
{
// Walk with the stick 40 points up, push it past the whole travel (sprint)
// at frame 124, bearing right, and let go at frame 190. The sprint keeps
// clear of the ledge ahead, whose edge a sprint leaps from (a leap is a
// traversal, which runs no movement shake).
constexpr char kszSprintScript[] = "34 0 150 300 began\n35 0 150 280 moved\n36 0 150 260 moved\n"
                                   "124 0 250 280 moved\n190 0 150 300 ended\n";

struct SprintShakeSecond
{
    std::string szSpeed;
    unsigned int uShakes = 0;
};

// Each report's running shakes (its camera line) and the actor's speed
// (its player line, which follows).
std::vector<SprintShakeSecond> SprintShakeSeconds(std::vector<std::string> const& axLines)
{
    std::vector<SprintShakeSecond> axSeconds;
    unsigned int uShakes = 0;
    bool bCamera = false;
    for (std::string const& rszLine : axLines)
    {
        size_t const uAt = rszLine.rfind(", ");
        if (rszLine.rfind("Camera: type ", 0) == 0 && uAt != std::string::npos)
            bCamera = std::sscanf(rszLine.c_str() + uAt, ", %u shakes", &uShakes) == 1;
        char acSpeed[16] = {};
        if (bCamera && std::sscanf(rszLine.c_str(), "Player: actor 10000001 %15[a-z],", acSpeed) == 1)
        {
            axSeconds.push_back({acSpeed, uShakes});
            bCamera = false;
        }
    }
    return axSeconds;
}

// The opening cutscene's shake runs into the walk; the walk's last report
// (the opening's shake over) shows none, each sprinting one the movement
// shake, and once the actor stops it has ended.
TEST(Tolva_Program_SampleSprintShake, TheMovementShakeRunsWhileThePlayerSprints)
{
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-sprint-shake";
    std::filesystem::remove_all(szHome);
    std::filesystem::create_directories(szHome);
    std::string const szScript = szHome + "/sprint_touch_script.txt";
    std::ofstream(szScript) << kszSprintScript;
    // --hash-every steps the game's clock a fixed 1/30 s a frame.
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + szHome + "' --frames 270 --random-seed 3 --hash-every 100 --touch-script '" +
                                  szScript + "' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    std::vector<SprintShakeSecond> const axSeconds = SprintShakeSeconds(axLines);
    ASSERT_FALSE(axSeconds.empty());
    EXPECT_EQ("still", axSeconds[0].szSpeed);
    EXPECT_EQ(1u, axSeconds[0].uShakes);
    size_t uLastWalk = axSeconds.size();
    for (size_t u = 0; u < axSeconds.size(); ++u)
        if (axSeconds[u].szSpeed == "walking")
            uLastWalk = u;
    ASSERT_LT(uLastWalk, axSeconds.size());
    unsigned int uSprinting = 0, uStoppedAfter = 0;
    for (size_t u = uLastWalk; u < axSeconds.size(); ++u)
    {
        bool const bSprinting = axSeconds[u].szSpeed == "sprinting";
        EXPECT_EQ(bSprinting ? 1u : 0u, axSeconds[u].uShakes) << "report " << u << ": " << axSeconds[u].szSpeed;
        uSprinting += bSprinting ? 1u : 0u;
        uStoppedAfter += uSprinting && axSeconds[u].szSpeed == "still" ? 1u : 0u;
    }
    EXPECT_GE(uSprinting, 2u);
    EXPECT_GE(uStoppedAfter, 2u);
}
} // namespace Tolva_Program_SampleSprintShake_Test_Local
