// tamber4 on the sample level: a console line puts one of the combat
// squad's two soldiers down; the rescue manager registers him and finds his
// comrade, the one soldier near him whose reaction map holds the rescue
// reaction. The downed soldier lies flat inside the combat squad's own patch
// of waypoints, and the floor rays beside his chest, 0.7 m to his left and
// right, find the floor there, so a pickup place resolves; the comrade's
// rescue reaction runs the rescue tree, he walks the few steps to the
// downed soldier, finds no cover point in the band to carry him to and
// revives him where he lies; five seconds later the downed soldier stands
// again, the rescue ends and its event is removed (the line's last second
// shows the states the event went through). Bad console lines get a line of
// their own and change nothing.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Program_SampleRescue_Test_Local
{
bool SampleRescueHasLine(std::vector<std::string> const& rxLines, std::string const& rszLine)
{
    return std::find(rxLines.begin(), rxLines.end(), rszLine) != rxLines.end();
}

TEST(Tolva_Program_SampleRescue, ADownedSoldiersComradeRevivesHimAndTheRescueEnds)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-rescue' --frames 330 --hash-every 100 --dev-console --console '20:Sample.Incapacitate 8752 x' "
                                  "--console '21:Sample.Incapacitate 18999' --console '30:Sample.Incapacitate 8752' "
                                  "--console '31:Sample.Incapacitate 8752' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_TRUE(SampleRescueHasLine(axLines, "tamber4: ran 330 frames"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: \"8752 x\" is not <character guid>"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: 18999 is not an AI character on his feet"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: character 8752 goes down"));
    // Once down he cannot be put down again.
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: 8752 is not an AI character on his feet"));
    auto const itDown = std::find(axLines.begin(), axLines.end(), "Sample.Incapacitate: character 8752 goes down");
    // The event's line each second from his going down: the reaction taken
    // and the rescuer on his way (4), then the revive (7) for the five
    // seconds of recovery (the bleed-out stops once the rescuer sets off),
    // and the second after the end.
    std::vector<std::string> axRescueLines;
    for (auto it = axLines.begin(); it != axLines.end(); ++it)
        if (it->rfind("Rescues:", 0) == 0)
        {
            EXPECT_GT(it, itDown) << *it; // no line before anyone is down
            axRescueLines.push_back(*it);
        }
    std::string const szReviving = "Rescues: 1 events, 8752 state 7 rescuer 8751 side 1 bleed-out 19.7, 1 reactions accepted";
    EXPECT_EQ(axRescueLines, (std::vector<std::string>{
                                 "Rescues: 1 events, 8752 state 4 rescuer 8751 side 1 bleed-out 19.7, 1 reactions accepted", szReviving,
                                 szReviving, szReviving, szReviving, szReviving,
                                 "Rescues: 0 events, 1 reactions accepted, 1 ended (the last through states 0 1 2 3 4 7 10 11)"}));
    // Both stand at the end with their rifles in hand (held, state 3): the
    // rescuer's drawn as his rescue ended, the revived soldier's as he stood
    // up (both began the run with theirs stowed, state 0).
    std::string szWounded, szRescuer;
    for (std::string const& rxLine : axLines)
    {
        if (rxLine.rfind("World: actor 8752 ", 0) == 0)
            szWounded = rxLine;
        if (rxLine.rfind("World: actor 8751 ", 0) == 0)
            szRescuer = rxLine;
    }
    EXPECT_NE(szWounded.find(" stance Standing "), std::string::npos) << szWounded;
    EXPECT_NE(szRescuer.find(" stance Standing "), std::string::npos) << szRescuer;
    EXPECT_NE(szWounded.find(", in hand 34DCC81F state 3,"), std::string::npos) << szWounded;
    EXPECT_NE(szRescuer.find(", in hand 34DCC81F state 3,"), std::string::npos) << szRescuer;
}

} // namespace Tolva_Program_SampleRescue_Test_Local
