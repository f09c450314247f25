// tamber4 on the sample level, server and client in one process, with two
// armed characters whose hands are mastered on different sides: the second
// soldier's on the server (the console's hands aid puts his rifle away,
// draws it again and fires at the first soldier), the local player's on its
// client copy (the sample touch script raises the binoculars, fires the
// scoped shot, throws the grenade and lays the tripwire mine; without the
// sample run's console lines that ready the mine, the use button draws the
// grenade, so the fire press that throws it is a short tap: a finger kept
// on it as for the mine's spike would fire the rifle once back in hand).
// At every frame's actor lines the copy that follows must pass through the same
// held, firing, throwing and placing states as its master, in the same
// order and soon after it; the soldier's shot reaches his client copy and
// is shown there as the one bullet trail of the run, its tracer running
// for a while (the player's is filmed by the bullet camera, which lays
// none).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Tolva_Program_SampleEquipmentSync_Test_Local
{
constexpr unsigned int kuSoldier = Tamber4_SoldierSamples::kuMeleedSoldierGuid;
constexpr unsigned int kuPlayer = Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid;
// The most frames a follower may take to reach a state its master reached.
constexpr unsigned int kuMostFramesBehind = 15;

struct Hands
{
    unsigned int uType = 0;
    int iState = -1;
    bool operator==(Hands const& rxOther) const { return uType == rxOther.uType && iState == rxOther.iState; }
};

struct Step
{
    Hands xHands;
    unsigned int uFrame = 0;
};

// One side's hands, a step for each change.
struct Track
{
    std::vector<Step> axSteps;
    void Add(Hands const& rxHands, unsigned int uFrame)
    {
        if (axSteps.empty() || !(axSteps.back().xHands == rxHands))
            axSteps.push_back({rxHands, uFrame});
    }
    // The held, firing, throwing and placing steps: what a follower must
    // show in the same order (a stow or draw may be cut short by a swap, and
    // so may a hold that a swap to another item ends on the frame after: a
    // placed mine's, whose hold clip lets the swap back to the rifle take it
    // at once).
    std::vector<Step> Actions() const
    {
        std::vector<Step> axOut;
        for (size_t u = 0; u < axSteps.size(); ++u)
        {
            Step const& rxStep = axSteps[u];
            if (rxStep.xHands.iState == ZT_ITEMSTATE_HOLD && u + 1 < axSteps.size() && axSteps[u + 1].uFrame <= rxStep.uFrame + 1 &&
                axSteps[u + 1].xHands.uType != rxStep.xHands.uType)
                continue;
            if (rxStep.xHands.iState == ZT_ITEMSTATE_HOLD || rxStep.xHands.iState == ZT_ITEMSTATE_FIRE ||
                rxStep.xHands.iState == ZT_ITEMSTATE_THROW || rxStep.xHands.iState == ZT_ITEMSTATE_PLACE)
                axOut.push_back(rxStep);
        }
        return axOut;
    }
    bool Reaches(int iState) const
    {
        return std::any_of(axSteps.begin(), axSteps.end(), [iState](Step const& rxStep) { return rxStep.xHands.iState == iState; });
    }
};

struct Character
{
    Track xServer;
    Track xClient;
};

std::string Text(Hands const& rxHands)
{
    char ac[40];
    std::snprintf(ac, sizeof ac, "%08X state %d", rxHands.uType, rxHands.iState);
    return ac;
}

// The follower shows the master's actions one for one, none before the
// master and none later than the bound.
void ExpectFollows(Track const& rxMaster, Track const& rxFollower, char const* pszWho)
{
    std::vector<Step> const axMaster = rxMaster.Actions();
    std::vector<Step> const axFollower = rxFollower.Actions();
    ASSERT_GE(axMaster.size(), 4u) << pszWho;
    ASSERT_EQ(axMaster.size(), axFollower.size()) << pszWho;
    for (size_t u = 0; u < axMaster.size(); ++u)
    {
        EXPECT_EQ(Text(axMaster[u].xHands), Text(axFollower[u].xHands)) << pszWho << " action " << u;
        EXPECT_GE(axFollower[u].uFrame, axMaster[u].uFrame) << pszWho << " action " << u;
        EXPECT_LE(axFollower[u].uFrame, axMaster[u].uFrame + kuMostFramesBehind) << pszWho << " action " << u;
    }
}

TEST(Tolva_Program_SampleEquipmentSync, EachClientCopyFollowsItsMastersDrawsAndShots)
{
    std::string const szSoldier = std::to_string(kuSoldier);
    std::string const szTouches = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-equipment-sync-touches.txt";
    {
        std::ifstream xIn(TOLVA_TAMBER4_TOUCH_SCRIPT);
        std::ofstream xOut(szTouches);
        std::string szLine;
        bool bShortened = false;
        while (std::getline(xIn, szLine))
        {
            if (szLine == "207 3 500 100 ended")
            {
                szLine = "202 3 500 100 ended";
                bShortened = true;
            }
            xOut << szLine << '\n';
        }
        ASSERT_TRUE(bShortened) << "the fire press after the use button's hold";
    }
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-equipment-sync' --frames 300 --hash-every 1 --random-seed 1 --dev-console "
                                  "--touch-script '" + szTouches + "' "
                                  "--console '74:Sample.Equip " + szSoldier + " stow' "
                                  "--console '104:Sample.Equip " + szSoldier + " draw' "
                                  "--console '114:Sample.Equip " + szSoldier + " fire " +
                                  std::to_string(Tamber4_SoldierSamples::kuFirstSoldierGuid) + "' "
                                  "-- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(std::find(axLines.begin(), axLines.end(), "tamber4: ran 300 frames"), axLines.end());

    // Each frame's actor lines: the first equipment's server and client copies.
    std::map<unsigned int, Character> axCharacters{{kuSoldier, {}}, {kuPlayer, {}}};
    unsigned int uFrame = 0;
    struct Trails
    {
        unsigned int uReceived, uLaid, uInUse;
    };
    std::vector<Trails> axTrails;
    for (std::string const& rxLine : axLines)
    {
        unsigned int uGuid = 0;
        if (std::sscanf(rxLine.c_str(), "World: frame %u ", &uFrame) == 1)
            continue;
        Trails xTrails{};
        if (std::sscanf(rxLine.c_str(), "Equipment: %*u client copies, %*u hold their master's item, %u item instances received, %u bullet trails laid, %u in use",
                        &xTrails.uReceived, &xTrails.uLaid, &xTrails.uInUse) == 3)
        {
            axTrails.push_back(xTrails);
            continue;
        }
        if (std::sscanf(rxLine.c_str(), "World: actor %u at ", &uGuid) != 1 || !axCharacters.count(uGuid))
            continue;
        char const* const pszHand = std::strstr(rxLine.c_str(), ", in hand ");
        char const* const pszCopy = std::strstr(rxLine.c_str(), ", client copy ");
        if (!pszHand || !pszCopy)
            continue;
        Hands xServer, xClient;
        ASSERT_EQ(std::sscanf(pszHand, ", in hand %X state %d", &xServer.uType, &xServer.iState), 2) << rxLine;
        ASSERT_EQ(std::sscanf(pszCopy, ", client copy %X state %d", &xClient.uType, &xClient.iState), 2) << rxLine;
        axCharacters[uGuid].xServer.Add(xServer, uFrame);
        axCharacters[uGuid].xClient.Add(xClient, uFrame);
    }

    // The soldier's server copy is the master: he puts the rifle away, draws
    // it and fires; his client copy stows, draws and fires after it.
    Character const& rxSoldier = axCharacters[kuSoldier];
    for (Track const* pxTrack : {&rxSoldier.xServer, &rxSoldier.xClient})
    {
        EXPECT_TRUE(pxTrack->Reaches(ZT_ITEMSTATE_STOWED));
        EXPECT_TRUE(pxTrack->Reaches(ZT_ITEMSTATE_EQUIP));
        EXPECT_TRUE(pxTrack->Reaches(ZT_ITEMSTATE_FIRE));
    }
    ExpectFollows(rxSoldier.xServer, rxSoldier.xClient, "soldier");
    // The player's client copy is the master: its binoculars, shot, throw and
    // placement reach the server copy.
    Character const& rxPlayer = axCharacters[kuPlayer];
    for (int const iState : {ZT_ITEMSTATE_FIRE, ZT_ITEMSTATE_THROW, ZT_ITEMSTATE_PLACE})
        EXPECT_TRUE(rxPlayer.xClient.Reaches(iState)) << iState;
    ExpectFollows(rxPlayer.xClient, rxPlayer.xServer, "player");
    std::vector<Step> const axPlayerActions = rxPlayer.xClient.Actions();
    EXPECT_GE(std::count_if(axPlayerActions.begin(), axPlayerActions.end(),
                            [&](Step const& rxStep) { return rxStep.xHands.uType != axPlayerActions.front().xHands.uType; }),
              3)
        << "binoculars, grenade and mine besides the rifle";

    // The trails start empty with the player's initialisation; the one laid
    // is the soldier's shot, shown by his client copy once its instances
    // arrive (the same second). Its rounds' tracer runs from the first
    // report after it and has gone by the end of the run.
    ASSERT_GE(axTrails.size(), 9u);
    EXPECT_EQ(axTrails.front().uLaid, 0u);
    auto const itFirstLaid =
        std::find_if(axTrails.begin(), axTrails.end(), [](Trails const& rxTrails) { return rxTrails.uLaid > 0; });
    for (Trails const& rxTrails : axTrails)
    {
        EXPECT_EQ(rxTrails.uLaid, rxTrails.uReceived > 0 ? 1u : 0u) << rxTrails.uReceived;
        EXPECT_LE(rxTrails.uInUse, rxTrails.uLaid);
    }
    ASSERT_NE(itFirstLaid, axTrails.end());
    EXPECT_EQ(itFirstLaid->uInUse, 1u) << "the tracer's effect is made";
    EXPECT_EQ(axTrails.back().uLaid, 1u);
    EXPECT_EQ(axTrails.back().uInUse, 0u) << "and runs out";
    EXPECT_NE(std::find(axLines.begin(), axLines.end(), "Mission: ended in success"), axLines.end());
    for (std::string const& szLine : axLines)
        EXPECT_EQ(szLine.find("Invalid command or variable"), std::string::npos) << szLine;
}
} // namespace Tolva_Program_SampleEquipmentSync_Test_Local
