// tamber4 on the sample level: a console line puts one of the combat
// squad's two soldiers down; the rescue manager registers him and finds his
// comrade, the one soldier near him whose reaction map holds the rescue
// reaction, and the per-second rescue line shows the event. The downed
// soldier lies flat on the floor and the floor rays beside his chest, 0.7 m
// to his left and right, find the floor, but the pickup side does not
// resolve yet: the combat squad stands outside the level's waypoint grid,
// so neither stand place lies in waypoint space, the event waits in state 2
// and no rescue reaction is accepted. Bad console lines get a line of their
// own and change nothing.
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

TEST(Tolva_Program_SampleRescue, ADownedSoldiersComradeIsFoundAsHisRescuer)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT +
                                  "' --home '" + TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-rescue' --frames 100 --hash-every 1000 --dev-console --console '20:Sample.Incapacitate 8751 x' "
                                  "--console '21:Sample.Incapacitate 18999' --console '30:Sample.Incapacitate 8751' "
                                  "--console '31:Sample.Incapacitate 8751' -- 'level=Samples\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_TRUE(SampleRescueHasLine(axLines, "tamber4: ran 100 frames"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: \"8751 x\" is not <character guid>"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: 18999 is not an AI character on his feet"));
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: character 8751 goes down"));
    // Once down he cannot be put down again.
    EXPECT_TRUE(SampleRescueHasLine(axLines, "Sample.Incapacitate: 8751 is not an AI character on his feet"));
    auto const itDown = std::find(axLines.begin(), axLines.end(), "Sample.Incapacitate: character 8751 goes down");
    // The event's line each second from his going down: found by the
    // search, his comrade stays his rescuer while the side is sought.
    std::vector<std::string> axRescueLines;
    for (auto it = axLines.begin(); it != axLines.end(); ++it)
        if (it->rfind("Rescues:", 0) == 0)
        {
            EXPECT_GT(it, itDown) << *it; // no line before anyone is down
            axRescueLines.push_back(*it);
        }
    EXPECT_EQ(axRescueLines, (std::vector<std::string>{
                                 "Rescues: 1 events, 8751 state 2 rescuer 8752 side 2 bleed-out 19.6, 0 reactions accepted",
                                 "Rescues: 1 events, 8751 state 2 rescuer 8752 side 2 bleed-out 18.6, 0 reactions accepted"}));
}

} // namespace Tolva_Program_SampleRescue_Test_Local
