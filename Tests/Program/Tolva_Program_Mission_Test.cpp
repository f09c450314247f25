// The sample level played as a mission by the sample run's player (the
// touch script), with the README run's trip to the background and back at
// its end: the mission's objectives complete in their order (reach the
// ledge, eliminate the soldier ahead, hold the ledge), each once, and the
// mission ends in success after the last; the run still ends by itself.
// The defence starts a wave of soldiers through the spawn manager.
// The picture of a frame in play (read back with libpng) shows the HUD over
// the world: the reticle at the screen's centre, the ammunition readouts.
#include "Tests/Program/Tolva_Program_PNG.h"
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_mission_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tolva_Program_Mission_Test_Local
{
std::string const kszHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-home-mission";
// Entities the game makes while it runs take guids above the level's.
constexpr unsigned int kuHighestLevelGuid = 9999999u;
// Frame 160: the bullet camera has ended, the scope is lowered (its page
// closed, the HUD back) and the player sprints to the ledge
// with its rifle drawn.
std::string const kszPicture = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-mission-frame";

class Tolva_Program_Mission : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(kszHome);
        std::filesystem::remove(kszPicture + ".png");
        std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                      "' --home '" + kszHome + "' --frames 300 --hash-every 30 --random-seed 1 --touch-script '" +
                                      TOLVA_TAMBER4_TOUCH_SCRIPT +
                                      "' --frame-png '160:" + kszPicture + "' --event 290:resign --event 291:background --event 298:foreground --event 299:active"
                                      " -- 'level=Samples\\sample_level.tlx' 2>&1";
        s_axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, s_iStatus);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(kszHome); }

    // Whether the colour is the HUD's white or the reticle's.
    static bool IsHUDColour(uint32_t uRGB) { return uRGB == 0xFFFFFFu || uRGB == (Tamber4_MissionSamples::kuReticleARGB & 0xFFFFFFu); }

    // The index of the first line equal to szLine (the line count when none).
    static size_t Find(std::string const& szLine)
    {
        return static_cast<size_t>(std::find(s_axLines.begin(), s_axLines.end(), szLine) - s_axLines.begin());
    }

    static inline std::vector<std::string> s_axLines;
    static inline int s_iStatus = -1;
};

TEST_F(Tolva_Program_Mission, TheObjectivesCompleteInOrderAndTheMissionEndsInSuccess)
{
    ASSERT_FALSE(s_axLines.empty());
    EXPECT_EQ(0, s_iStatus);
    // Reach, eliminate, defend; then the level's end.
    std::vector<std::string> const axInOrder = {"Objective 3: completed", "Objective 4: completed", "Objective 5: completed",
                                                "Mission: ended in success", "tamber4: ran 300 frames"};
    size_t uPrevious = 0;
    for (std::string const& rxLine : axInOrder)
    {
        SCOPED_TRACE(rxLine);
        size_t const uAt = Find(rxLine);
        ASSERT_LT(uAt, s_axLines.size());
        EXPECT_GT(uAt, uPrevious);
        EXPECT_EQ(std::count(s_axLines.begin(), s_axLines.end(), rxLine), 1);
        uPrevious = uAt;
    }
    EXPECT_EQ(std::count_if(s_axLines.begin(), s_axLines.end(), [](std::string const& rxLine) { return rxLine.rfind("Mission: ", 0) == 0; }), 1);
}

// The eliminated soldier's block starts the wave: the spawn manager's
// container is switched on and the manager answers its second
// reinforcement call (the first is the level's at 2 s, while the container
// is off, and spawns nobody) as the ledge's defence begins, between the
// fourth and fifth objectives. The call spawns the record's two soldiers
// behind the pyramid: two actors of run-time guids join the world (beside
// the player's, whose guid is a run-time one too). The radio operator's
// call, once through, is the manager's third, and brings two more.
TEST_F(Tolva_Program_Mission, TheDefenceStartsTheSoldierWave)
{
    ASSERT_FALSE(s_axLines.empty());
    EXPECT_LT(Find("Spawn managers: 1 reinforcement calls answered, 0 spawned"), s_axLines.size());
    auto const it = std::find(s_axLines.begin(), s_axLines.end(), "Spawn managers: 2 reinforcement calls answered, 1 spawned");
    ASSERT_NE(it, s_axLines.end());
    std::vector<unsigned int> axSpawned;
    for (std::string const& rxLine : s_axLines)
    {
        unsigned int uGuid = 0;
        if (std::sscanf(rxLine.c_str(), "World: actor %u at", &uGuid) == 1 && uGuid > kuHighestLevelGuid &&
            uGuid != Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid && std::find(axSpawned.begin(), axSpawned.end(), uGuid) == axSpawned.end())
            axSpawned.push_back(uGuid);
    }
    EXPECT_EQ(axSpawned.size(), 4u);
    size_t const uWave = static_cast<size_t>(it - s_axLines.begin());
    // The server's block spawns the wave in the frame the soldier dies; the
    // objective's completion reaches the client's line with its next
    // update, a few frames either side but within the same second.
    size_t const uEliminated = Find("Objective 4: completed");
    ASSERT_LT(uEliminated, s_axLines.size());
    EXPECT_GT(uWave, Find("Objective 3: completed"));
    EXPECT_LT(uWave, Find("Objective 5: completed"));
    EXPECT_EQ(std::count_if(s_axLines.begin() + static_cast<long>(std::min(uWave, uEliminated)),
                            s_axLines.begin() + static_cast<long>(std::max(uWave, uEliminated)),
                            [](std::string const& rxLine) { return rxLine.rfind("World: ", 0) == 0 && rxLine.find(" bodies awake, ") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count_if(s_axLines.begin(), s_axLines.end(),
                            [](std::string const& rxLine) { return rxLine.rfind("Spawn managers: ", 0) == 0; }),
              3);
    EXPECT_GT(Find("Spawn managers: 3 reinforcement calls answered, 2 spawned"), uWave);
    EXPECT_LT(Find("Spawn managers: 3 reinforcement calls answered, 2 spawned"), s_axLines.size());
}

TEST_F(Tolva_Program_Mission, TheFramesPictureShowsTheHUDOverTheWorld)
{
    Tolva_Program_PNG::Image xImage;
    ASSERT_TRUE(Tolva_Program_PNG::ReadPNG(kszPicture + ".png", xImage));
    uint32_t const w = xImage.uWidth, h = xImage.uHeight;
    ASSERT_GT(w, 100u);
    ASSERT_GT(h, 100u);
    // The reticle covers the centre; a little further out the world shows.
    uint32_t const uReticle = Tamber4_MissionSamples::kuReticleARGB & 0xFFFFFFu;
    EXPECT_EQ(xImage.RGB(w / 2, h / 2), uReticle);
    for (int32_t iOff : {-40, 40})
    {
        uint32_t const uWorld = xImage.RGB(w / 2 + static_cast<uint32_t>(iOff), h / 2);
        EXPECT_FALSE(IsHUDColour(uWorld)) << std::hex << uWorld;
        EXPECT_NE(uWorld, 0u);
    }
    // The ammunition readouts (page x 880-1000, y 676-720 of 1024 x 768):
    // their digits differ from the floor left of them.
    uint32_t const uLeft = 880u * w / 1024u, uRight = 1000u * w / 1024u, uTop = 676u * h / 768u, uBottom = 720u * h / 768u;
    uint32_t const uFloor = xImage.RGB(uLeft - 20u, (uTop + uBottom) / 2u);
    EXPECT_FALSE(IsHUDColour(uFloor)) << std::hex << uFloor;
    uint32_t uPainted = 0;
    for (uint32_t y = uTop; y < uBottom; ++y)
        for (uint32_t x = uLeft; x < uRight; ++x)
            uPainted += xImage.RGB(x, y) != uFloor ? 1u : 0u;
    EXPECT_GT(uPainted, 500u);
}

// The level's timeline raises the radial blur one second in; by frame 160
// the renderer draws its two directions, each from one post-processing
// target into the other, and the frame view paints them from their taps.
TEST_F(Tolva_Program_Mission, TheRaisedRadialBlurIsPaintedInBothDirections)
{
    std::ifstream xList(kszPicture + ".txt");
    ASSERT_TRUE(xList.good());
    std::vector<std::string> axSources;
    std::string szLine;
    std::string const szBlurred = "painted the radially blurred image of \"";
    while (std::getline(xList, szLine))
        if (size_t const uAt = szLine.find(szBlurred); uAt != std::string::npos)
            axSources.push_back(szLine.substr(uAt + szBlurred.size(), szLine.find('"', uAt + szBlurred.size()) - uAt - szBlurred.size()));
    ASSERT_EQ(axSources.size(), 2u);
    EXPECT_NE(axSources[0], axSources[1]) << "the second direction reads what the first painted";
}

// In the scripted fight nothing alarms the far right corner's animals in the
// first seconds: the walker sets off along its path in the first second and
// walks it for the next too (a soldier standing within an animal's sight in
// front of it would be a threat every frame and keep it off its path:
// Tolva_Program_SampleLevel's NoSoldierStandsInTheCornersAnimalsSight pins
// the places: a run in which the walker sets off before he is seen passes
// all the same).
TEST_F(Tolva_Program_Mission, TheCornersWalkerWalksItsPathFromTheFirstSecond)
{
    std::vector<std::string> axAnimals;
    for (std::string const& rxLine : s_axLines)
        if (rxLine.rfind("Animals: ", 0) == 0)
            axAnimals.push_back(rxLine);
    ASSERT_GE(axAnimals.size(), 2u);
    for (size_t u = 0; u < 2; ++u)
    {
        unsigned int uLive = 0, uDead = 0, uOnPath = 0;
        int iState = -1;
        ASSERT_EQ(std::sscanf(axAnimals[u].c_str(), "Animals: %u live, %u dead, most alert state %d, %u on a path", &uLive, &uDead, &iState,
                              &uOnPath),
                  4)
            << axAnimals[u];
        EXPECT_EQ(uOnPath, Tamber4_AnimalSamples::kuWalkers) << axAnimals[u];
        EXPECT_LE(iState, 1) << axAnimals[u];
    }
}
// The player's walk and sprint raise its footfalls: its locomotion clips mark
// each foot's landing, its blueprint names the footfall event for them, and
// each second's line counts those raised (every one of them an event
// raised). The walk of the second and third seconds lands its feet in both.
TEST_F(Tolva_Program_Mission, ThePlayersWalkRaisesItsFootfalls)
{
    std::vector<unsigned int> auFootfalls;
    for (std::string const& rxLine : s_axLines)
    {
        if (rxLine.rfind("Animation events: ", 0) != 0)
            continue;
        unsigned int uFootfalls = 0, uRaised = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Animation events: %u footfalls, %u raised", &uFootfalls, &uRaised), 2) << rxLine;
        EXPECT_LE(uFootfalls, uRaised) << rxLine;
        auFootfalls.push_back(uFootfalls);
    }
    ASSERT_GE(auFootfalls.size(), 6u);
    EXPECT_GT(auFootfalls[1] + auFootfalls[2], 1u);
    unsigned int uAll = 0;
    for (unsigned int u : auFootfalls)
        uAll += u;
    EXPECT_GE(uAll, 4u);
}

// While the player holds the ledge, the touch script taps the radial
// menu's button (the content's on-screen radial controls), then twice the
// ring's slot 3: the first tap selects it, the second takes it and closes
// the menu. The second's report tells of the one opening and the slot
// taken; the mission's order is the first test's.
TEST_F(Tolva_Program_Mission, TheTouchScriptOpensTheRadialMenuAndTakesSlotThree)
{
    ASSERT_FALSE(s_axLines.empty());
    std::vector<std::string> axRadial;
    for (std::string const& rxLine : s_axLines)
        if (rxLine.rfind("Radial menu: ", 0) == 0)
            axRadial.push_back(rxLine);
    EXPECT_EQ(axRadial, std::vector<std::string>{"Radial menu: opened (1 in all), slot 3 taken"});
    size_t const uAt = Find("Radial menu: opened (1 in all), slot 3 taken");
    EXPECT_GT(uAt, Find("Objective 4: completed"));
    EXPECT_LT(uAt, Find("Objective 5: completed"));
}
} // namespace Tolva_Program_Mission_Test_Local
