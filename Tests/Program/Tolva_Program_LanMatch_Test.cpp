// Matches on the host's local network between tamber4 processes: one hosts
// the sample level, others find it with the LAN finder and join. Each process
// steps fixed frames (--hash-every) at the display's pace and has its own
// home; the port is one the test found free. Every wait is on what the
// processes print, bounded by their frame budgets.
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Program/Tolva_Program_Processes.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace Tolva_Program_LanMatch_Test_Local
{
constexpr unsigned kuLoopback = 0x7F000001u;
// The host's score limit, set before it hosts: a joiner plays to the
// limits the host's answer to its search carries.
constexpr char const* kszScoreLimit = "1:ZT.Settings.ScoreLimit 50";
// Each machine's frame budget: far more frames than any test waits for. The
// machines count their frames apart, so on a loaded host one may run well
// behind another (a joiner still loading while the host plays on, a host
// starved while its joiner keeps pace); a budget near what a test needs
// would let a machine end before the other did what the test waits for.
// Each test ends its machines once it has seen what it waits for.
constexpr unsigned kuMatchFrames = 12000;


// The homes and walk scripts of this test process go when it ends.
struct RemoveThisProcesssFiles
{
    ~RemoveThisProcesssFiles()
    {
        std::string const szPrefix = "lan_match_";
        std::string const szPid = std::to_string(::getpid()) + "_";
        std::error_code xError;
        for (auto const& rxEntry : std::filesystem::directory_iterator(std::string(TOLVA_TAMBER4_CONTENT) + "/..", xError))
        {
            std::string const szName = rxEntry.path().filename().string();
            if (szName.rfind(szPrefix + szPid, 0) == 0 || szName.rfind(szPrefix + "walk_" + szPid, 0) == 0)
                std::filesystem::remove_all(rxEntry.path(), xError);
        }
    }
} g_xRemoveThisProcesssFiles;

// A machine's home, of this test process (runs of the suite side by side
// keep apart).
std::string Home(char const* szName)
{
    std::string const szHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../lan_match_" + std::to_string(::getpid()) + "_" + szName;
    std::filesystem::remove_all(szHome);
    return szHome;
}

// A machine of the match on the sample level: "--host-match" or
// "--join-match", frames at the display's pace, a console line or more.
std::vector<std::string> MatchArguments(char const* szRole, unsigned short usPort, char const* szHome, unsigned uFrames,
                                        std::vector<std::string> const& axConsole = {})
{
    std::vector<std::string> axArguments{"--content", TOLVA_TAMBER4_CONTENT, "--home", Home(szHome),
                                         "--frames", std::to_string(uFrames), "--paced", "--hash-every", "1000000",
                                         "--random-seed", "7", "--lan-port", std::to_string(usPort), szRole,
                                         "--dev-console"};
    for (std::string const& rszLine : axConsole)
    {
        axArguments.push_back("--console");
        axArguments.push_back(rszLine);
    }
    axArguments.push_back("--");
    axArguments.push_back("level=Samples\\sample_level.tlx");
    return axArguments;
}

std::string Address(unsigned short usPort) { return "127.0.0.1:" + std::to_string(usPort); }

// A failed wait's message: a process's first lines from line uFrom on that
// hold the text, one a line.
std::string FirstLines(std::vector<std::string> const& axLines, std::string const& rszText, unsigned uFrom, unsigned uCount = 30)
{
    std::string szLines;
    for (unsigned u = uFrom; u < axLines.size() && uCount; ++u)
        if (axLines[u].find(rszText) != std::string::npos)
        {
            szLines += axLines[u] + "\n";
            --uCount;
        }
    return szLines;
}

// The match is a versus game: a player's actor is not hurt within its spawn
// protection (the game's 3 s), which the host counts on its own clock. A
// scripted shot waits for it as its machine sees it, but a joiner's clock
// only follows the host's, so the tests whose joiner shoots the host's
// player start the joiner once that protection is over: the host prints
// where its player stands once a second of its clock, and five of those
// lines span more than the protection.
bool WaitForTheHostsPlayerPastItsSpawnProtection(Tolva_Program_Processes& rxGroup, unsigned uHost)
{
    int iLine = -1;
    for (int i = 0; i < 5; ++i)
        if ((iLine = rxGroup.WaitFor(uHost, "Match: player 1000 (this machine's) at (", static_cast<unsigned>(iLine + 1))) < 0)
            return false;
    return true;
}

std::vector<std::vector<unsigned char>> CorpusDatagrams();
void SendDatagrams(unsigned short usPort, std::vector<std::vector<unsigned char>> const& axDatagrams);
} // namespace Tolva_Program_LanMatch_Test_Local

// The joiner finds the host and joins; the host names the player. Damaged
// and foreign datagrams from a stranger mid-match are said by the host, and
// both play on. Killed mid-match, the joiner goes silent: the host reports
// the drop once its time-out has passed and goes on playing.
TEST(Tolva_Program_LanMatch, TheJoinerFindsTheHostJoinsAndItsDropIsReported)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(
        MatchArguments("--host-match", usPort, "host", kuMatchFrames, {"1:Network.TimeoutMilliseconds 5000"}));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network, port " + std::to_string(usPort)), 0);
    unsigned const uJoiner = xGroup.Start(MatchArguments("--join-match", usPort, "joiner", kuMatchFrames));
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: looking for a match on the local network"), 0);
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: found the match of host at " + Address(usPort)), 0);
    ASSERT_GE(xGroup.WaitFor(uJoiner, "Match: joined the match at " + Address(usPort)), 0);
    int const iJoined = xGroup.WaitFor(uHost, "Match: player 1001 joined from 127.0.0.1:");
    ASSERT_GE(iJoined, 0);
    // Both sides name the same player: the host's guid reached the joiner.
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: playing as player 1001"), 0);
    // The host took the player into its running game (its loadout
    // confirmed, its create messages sent): the joiner's wait is over.
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: in the match as player 1001"), 0);
    // The host spawned its actor at the start point its spawn system chose.
    EXPECT_GE(xGroup.WaitFor(uHost, "Match: player 1001 at (4.00, -1.70, -14.00)", static_cast<unsigned>(iJoined)), 0)
        << "host:\n" << FirstLines(xGroup.Lines(uHost), "Match: ", static_cast<unsigned>(iJoined)) << "joiner:\n"
        << FirstLines(xGroup.Lines(uJoiner), "Match: ", 0);
    // The joiner answered that its player is connected: its match started.
    int const iStarted = xGroup.WaitFor(uHost, "Match: the match started for player 1001", static_cast<unsigned>(iJoined));
    EXPECT_GE(iStarted, 0);
    // Both machines say the round that start of match names, from its bytes.
    int const iHostRound = xGroup.WaitFor(uHost, "Match: round 1 starts at ", static_cast<unsigned>(iJoined));
    ASSERT_GE(iHostRound, 0);
    std::string const szRound = xGroup.Lines(uHost)[static_cast<unsigned>(iHostRound)];
    EXPECT_GE(xGroup.WaitFor(uJoiner, szRound), 0);
    // From then on the joiner steers its actor: its copy of it came whole
    // (not left at the origin), so the host's copy stays where it stands.
    int iSteered = iStarted;
    for (int i = 0; i < 4 && iSteered >= 0; ++i)
    {
        iSteered = xGroup.WaitFor(uHost, "Match: player 1001 at (", static_cast<unsigned>(iSteered) + 1);
        ASSERT_GE(iSteered, 0);
        EXPECT_EQ(xGroup.Lines(uHost)[static_cast<unsigned>(iSteered)].find("(0.00, 0.00, 0.00)"), std::string::npos);
    }
    // The host's player is a networked one too: its info and actor reached
    // the joiner, which prints where it stands (by the slot-0 start point).
    // Its copy reaches the joiner with the creates of the join, while the
    // body may still be settling onto the ground (slowly on a loaded
    // machine), so the first sighting that repeats the one before is taken.
    int iHostSeen = -1;
    std::string szPrevious;
    for (int i = 0; i < 30; ++i)
    {
        iHostSeen = xGroup.WaitFor(uJoiner, "Match: player 1000 at (", static_cast<unsigned>(iHostSeen + 1));
        ASSERT_GE(iHostSeen, 0);
        std::string const& rszSeen = xGroup.Lines(uJoiner)[static_cast<unsigned>(iHostSeen)];
        if (i >= 1 && rszSeen == szPrevious)
            break;
        szPrevious = rszSeen;
    }
    float afAt[3] = {};
    ASSERT_EQ(std::sscanf(xGroup.Lines(uJoiner)[static_cast<unsigned>(iHostSeen)].c_str(), "Match: player 1000 at (%f, %f, %f)",
                          &afAt[0], &afAt[1], &afAt[2]),
              3);
    EXPECT_NEAR(afAt[0], 0.0f, 0.5f);
    EXPECT_NEAR(afAt[2], -14.0f, 0.5f);
    // Its height is where the body came to rest: from the start point's own
    // (-1.7) to standing on the crates there, whose pile settles differently
    // from run to run on a paced host.
    EXPECT_GT(afAt[1], -2.2f);
    EXPECT_LT(afAt[1], 0.5f);
    for (std::string const& rszLine : xGroup.Lines(uJoiner))
    {
        EXPECT_EQ(rszLine.find("Match: player 9999999"), std::string::npos) << rszLine;
        EXPECT_EQ(rszLine.find("create stream cut short"), std::string::npos) << rszLine;
    }

    // The fuzz corpora's datagrams from a stranger: the host says it dropped
    // them, and each machine goes on seeing the other's player after that.
    SendDatagrams(usPort, CorpusDatagrams());
    int const iDropSaid = xGroup.WaitFor(uHost, " dropped (1 so far)", static_cast<unsigned>(iSteered) + 1);
    ASSERT_GE(iDropSaid, 0) << "the host said nothing of the stranger's datagrams";
    EXPECT_GE(xGroup.WaitFor(uHost, "Match: player 1001 at (", static_cast<unsigned>(iDropSaid) + 1), 0);
    int const iJoinerAfter = static_cast<int>(xGroup.Lines(uJoiner).size());
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: player 1000 at (", static_cast<unsigned>(iJoinerAfter)), 0);
    for (std::string const& rszLine : xGroup.Lines(uJoiner))
        EXPECT_EQ(rszLine.find("Match: lost the host"), std::string::npos) << rszLine;

    xGroup.Kill(uJoiner);
    int const iLeft = xGroup.WaitFor(uHost, "Match: player 1001 left", static_cast<unsigned>(iJoined));
    ASSERT_GE(iLeft, 0) << "the host never reported the drop";
    // Still playing: its world goes on reporting after the drop.
    EXPECT_GE(xGroup.WaitFor(uHost, "World: ", static_cast<unsigned>(iLeft)), 0);
    for (std::string const& rszLine : xGroup.Lines(uHost))
        EXPECT_EQ(rszLine.find("ERROR"), std::string::npos) << rszLine;
}

// The host vanishes mid-match: the joiner says so once its time-out has
// passed and goes on running.
TEST(Tolva_Program_LanMatch, TheJoinerReportsAHostThatVanished)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(MatchArguments("--host-match", usPort, "gone_host", kuMatchFrames));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    unsigned const uJoiner = xGroup.Start(
        MatchArguments("--join-match", usPort, "gone_joiner", kuMatchFrames, {"1:Network.TimeoutMilliseconds 5000"}));
    int const iJoined = xGroup.WaitFor(uJoiner, "Match: joined the match at " + Address(usPort));
    ASSERT_GE(iJoined, 0);
    xGroup.Kill(uHost);
    int const iLost = xGroup.WaitFor(uJoiner, "Match: lost the host (reason ", static_cast<unsigned>(iJoined));
    ASSERT_GE(iLost, 0);
    EXPECT_TRUE(xGroup.IsRunning(uJoiner));
    xGroup.Kill(uJoiner);
    EXPECT_EQ(xGroup.WaitFor(uJoiner, "Match: lost the host", static_cast<unsigned>(iLost) + 1), -1) << "said twice";
}

// Another program holds the local network's port: the host says it hosts
// nothing and plays the level alone.
TEST(Tolva_Program_LanMatch, AHostWhosePortIsTakenSaysSoAndPlaysAlone)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    int const iHolder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in xAddress{};
    xAddress.sin_family = AF_INET;
    xAddress.sin_addr.s_addr = htonl(kuLoopback);
    socklen_t uLength = sizeof xAddress;
    ASSERT_EQ(::bind(iHolder, reinterpret_cast<sockaddr*>(&xAddress), sizeof xAddress), 0);
    ASSERT_EQ(::getsockname(iHolder, reinterpret_cast<sockaddr*>(&xAddress), &uLength), 0);
    unsigned short const usPort = ntohs(xAddress.sin_port);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(MatchArguments("--host-match", usPort, "taken_host", kuMatchFrames));
    int const iSaid = xGroup.WaitFor(uHost, "Match: the local network's port " + std::to_string(usPort) +
                                                " is taken: hosting nothing, playing alone");
    ::close(iHolder);
    ASSERT_GE(iSaid, 0);
    EXPECT_GE(xGroup.WaitFor(uHost, "World: ", static_cast<unsigned>(iSaid)), 0) << "the level is not played";
    for (std::string const& rszLine : xGroup.Lines(uHost))
        EXPECT_EQ(rszLine.find("Match: hosting"), std::string::npos) << rszLine;
}

// A match of two machines is full: a third machine finds it but is not
// let in, and says so; the joined player plays on.
TEST(Tolva_Program_LanMatch, AThirdMachineIsNotLetIntoAFullMatch)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(MatchArguments("--host-match", usPort, "full_host", kuMatchFrames));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    unsigned const uFirst = xGroup.Start(MatchArguments("--join-match", usPort, "full_first", kuMatchFrames));
    ASSERT_GE(xGroup.WaitFor(uFirst, "Match: joined the match at " + Address(usPort)), 0);
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: player 1001 joined"), 0);

    unsigned const uThird = xGroup.Start(
        MatchArguments("--join-match", usPort, "full_third", kuMatchFrames, {"1:Network.TimeoutMilliseconds 3000"}));
    ASSERT_GE(xGroup.WaitFor(uThird, "Match: found the match of host at " + Address(usPort)), 0);
    EXPECT_GE(xGroup.WaitFor(uHost, "Network: client request of"), 0) << "the host said nothing of the refusal";
    ASSERT_GE(xGroup.WaitFor(uThird, "Match: could not join the match (reason "), 0);
    xGroup.Kill(uThird);
    for (std::string const& rszLine : xGroup.Lines(uThird))
        EXPECT_EQ(rszLine.find("Match: joined the match"), std::string::npos) << rszLine;
    for (std::string const& rszLine : xGroup.Lines(uFirst))
        EXPECT_EQ(rszLine.find("Match: lost the host"), std::string::npos) << rszLine;
    for (std::string const& rszLine : xGroup.Lines(uHost))
        EXPECT_EQ(rszLine.find("Match: player 1001 left"), std::string::npos) << rszLine;
}

namespace Tolva_Program_LanMatch_Test_Local
{
std::vector<unsigned char> ReadFile(std::filesystem::path const& xPath)
{
    std::ifstream xFile(xPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(xFile), std::istreambuf_iterator<char>());
}

void FixChecksum(std::vector<unsigned char>& raucPacket)
{
    if (raucPacket.size() >= 4)
        Tolva_NetWire::Put16(raucPacket.data() + 2,
                             Tolva_NetTransport_System::ComputeChecksum(raucPacket.data() + 4,
                                                                        static_cast<unsigned>(raucPacket.size() - 4), false));
}

// The datagrams of the fuzz corpora of the transport and the LAN finder, as
// their harnesses make them (address-text inputs have none).
std::vector<std::vector<unsigned char>> CorpusDatagrams()
{
    std::filesystem::path const xSource = std::filesystem::path(TOLVA_TAMBER4_TOUCH_SCRIPT).parent_path().parent_path();
    std::vector<std::vector<unsigned char>> axDatagrams;
    for (auto const& rxEntry : std::filesystem::directory_iterator(xSource / "Tests/Fuzz/corpus/transport_packet"))
    {
        std::vector<unsigned char> const aucInput = ReadFile(rxEntry.path());
        if (aucInput.empty() || (aucInput[0] & 4))
            continue;
        size_t uAt = 1;
        while (uAt + 3 <= aucInput.size())
        {
            unsigned char const ucFlags = aucInput[uAt];
            size_t uLength = Tolva_NetWire::Get16(aucInput.data() + uAt + 1);
            uAt += 3;
            uLength = std::min(uLength, aucInput.size() - uAt);
            std::vector<unsigned char> aucPacket(aucInput.begin() + static_cast<long>(uAt),
                                                 aucInput.begin() + static_cast<long>(uAt + uLength));
            uAt += uLength;
            if (ucFlags & 2)
                FixChecksum(aucPacket);
            axDatagrams.push_back(aucPacket);
        }
    }
    for (auto const& rxEntry : std::filesystem::directory_iterator(xSource / "Tests/Fuzz/corpus/lan_finder"))
    {
        std::vector<unsigned char> const aucInput = ReadFile(rxEntry.path());
        if (aucInput.empty())
            continue;
        std::vector<unsigned char> aucPacket(aucInput.begin() + 1, aucInput.end());
        if (aucInput[0] & 2)
            FixChecksum(aucPacket);
        axDatagrams.push_back(aucPacket);
    }
    return axDatagrams;
}

void SendDatagrams(unsigned short usPort, std::vector<std::vector<unsigned char>> const& axDatagrams)
{
    int const iHandle = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in xTo{};
    xTo.sin_family = AF_INET;
    xTo.sin_port = htons(usPort);
    xTo.sin_addr.s_addr = htonl(kuLoopback);
    for (std::vector<unsigned char> const& raucDatagram : axDatagrams)
        ::sendto(iHandle, raucDatagram.data(), raucDatagram.size(), 0, reinterpret_cast<sockaddr*>(&xTo), sizeof xTo);
    ::close(iHandle);
}

// The host's world hashes, frame by frame.
std::vector<std::string> HashLines(std::vector<std::string> const& axLines)
{
    std::vector<std::string> axHashes;
    for (std::string const& rszLine : axLines)
        if (rszLine.rfind("World: frame ", 0) == 0)
            axHashes.push_back(rszLine);
    return axHashes;
}

std::vector<std::string> HostWithHashes(unsigned short usPort, char const* szHome)
{
    std::vector<std::string> axArguments = MatchArguments("--host-match", usPort, szHome, 240);
    for (unsigned u = 0; u + 1 < axArguments.size(); ++u)
        if (axArguments[u] == "--hash-every")
            axArguments[u + 1] = "60";
    return axArguments;
}
} // namespace Tolva_Program_LanMatch_Test_Local

// The fuzz corpora's datagrams sent into a hosting game change nothing in its
// world: its hashes are those of a host that received none. It says it
// dropped them.
TEST(Tolva_Program_LanMatch, CorpusDatagramsChangeNothingOnTheHost)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    std::vector<std::vector<unsigned char>> const axDatagrams = CorpusDatagrams();
    ASSERT_GE(axDatagrams.size(), 8u);
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);

    Tolva_Program_Processes xGroup;
    unsigned const uQuiet = xGroup.Start(HostWithHashes(usPort, "quiet_host"));
    ASSERT_EQ(xGroup.WaitForEnd(uQuiet), 0);
    std::vector<std::string> const axQuiet = HashLines(xGroup.Lines(uQuiet));
    // Frames 60, 120 and 180: the last frame ends the run before its hash.
    ASSERT_EQ(axQuiet.size(), 3u);

    unsigned const uFuzzed = xGroup.Start(HostWithHashes(usPort, "fuzzed_host"));
    ASSERT_GE(xGroup.WaitFor(uFuzzed, "Match: hosting on the local network"), 0);
    ASSERT_GE(xGroup.WaitFor(uFuzzed, "Game: level "), 0);
    SendDatagrams(usPort, axDatagrams);
    EXPECT_EQ(xGroup.WaitForEnd(uFuzzed), 0);
    EXPECT_EQ(HashLines(xGroup.Lines(uFuzzed)), axQuiet);
    EXPECT_GE(xGroup.WaitFor(uFuzzed, " dropped (1 so far)"), 0);
    EXPECT_GE(xGroup.WaitFor(uFuzzed, "tamber4: ran 240 frames"), 0);
}

namespace Tolva_Program_LanMatch_Test_Local
{
// A process's lines that start with the text, in order.
std::vector<std::string> LinesStartingWith(std::vector<std::string> const& axLines, std::string const& rszStart)
{
    std::vector<std::string> axFound;
    for (std::string const& rszLine : axLines)
        if (rszLine.rfind(rszStart, 0) == 0)
            axFound.push_back(rszLine);
    return axFound;
}
} // namespace Tolva_Program_LanMatch_Test_Local

// The joiner's player shoots the host's twice (the shots wait for the
// match and the host's player's spawn protection); the host applies the hits, both machines print the same damage
// lines, and the second hit reaches the host's score limit, which the
// joiner plays to (its own time limit gives way to the host's too): each
// ends the match and prints the same scoreboard.
TEST(Tolva_Program_LanMatch, BothMachinesSeeTheSameHitsAndPrintTheSameScoreboard)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(MatchArguments("--host-match", usPort, "score_host", kuMatchFrames,
                                                       {kszScoreLimit, "1:ZT.Settings.TimeLimitMins 7"}));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    ASSERT_TRUE(WaitForTheHostsPlayerPastItsSpawnProtection(xGroup, uHost));
    unsigned const uJoiner = xGroup.Start(MatchArguments(
        "--join-match", usPort, "score_joiner", kuMatchFrames,
        {"1:ZT.Settings.TimeLimitMins 30", "10:Match.Shoot 1000 25 sample_bullet_damage",
         "11:Match.Shoot 1000 25 sample_bullet_damage",
         "12:Match.Shoot 1000 0 sample_bullet_damage", "13:Match.Shoot 1000"}));
    // The joiner plays to the host's limits, not to its own.
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: playing to the host's settings: score limit 50, time limit 7 min"), 0);
    std::string const szEnded = "Match: the match ended: player 1001 reached the score limit 50";
    ASSERT_GE(xGroup.WaitFor(uJoiner, szEnded), 0) << "joiner:\n" << xGroup.Tail(uJoiner, "Match", " at (") << "host:\n" << xGroup.Tail(uHost, "Match", " at (");
    ASSERT_GE(xGroup.WaitFor(uHost, szEnded), 0) << "host:\n" << xGroup.Tail(uHost, "Match", " at (");
    // The scoreboard's rows follow the end line on each machine.
    ASSERT_GE(xGroup.WaitFor(uJoiner, "Match: scoreboard: player 1000 "), 0);
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: scoreboard: player 1000 "), 0);
    std::vector<std::string> const axJoinerHits = LinesStartingWith(xGroup.Lines(uJoiner), "Match: player 1001 hit player 1000: ");
    EXPECT_EQ(axJoinerHits, (std::vector<std::string>{"Match: player 1001 hit player 1000: 25.00 damage, health 75.00",
                                                      "Match: player 1001 hit player 1000: 25.00 damage, health 50.00"}));
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uHost), "Match: player 1001 hit player 1000: "), axJoinerHits);
    std::vector<std::string> const axBoard = LinesStartingWith(xGroup.Lines(uJoiner), "Match: scoreboard: ");
    EXPECT_EQ(axBoard, (std::vector<std::string>{"Match: scoreboard: player 1001 score 50, 2 hits, 0 kills, 0 deaths",
                                                 "Match: scoreboard: player 1000 score 0, 0 hits, 0 kills, 0 deaths"}));
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uHost), "Match: scoreboard: "), axBoard);
    // A shot of no damage and one without its damage are refused with a line.
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: no shot at player 1000 (the damage must be above 0)"), 0);
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: \"Match.Shoot\" wants a player guid, a damage and a damage type"), 0);
    // Every console line the machines were given took effect.
    for (unsigned const uMachine : {uHost, uJoiner})
        for (std::string const& rszLine : xGroup.Lines(uMachine))
            EXPECT_EQ(rszLine.find("Invalid command or variable"), std::string::npos) << rszLine;
}

// The host's time limit of a minute ends the match: the host decides it on
// its clock and tells the joiner, which plays to the host's limits. The
// joiner's hit before it counts on both machines, and each prints the same
// scoreboard after the same end line. (A suite of its own: its minute of
// play is a run of the suite by itself.)
TEST(Tolva_Program_LanMatchTimeLimit, TheTimeLimitEndsTheMatchWithTheSameScoreboardOnBoth)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(MatchArguments("--host-match", usPort, "time_host", kuMatchFrames,
                                                       {kszScoreLimit, "1:ZT.Settings.TimeLimitMins 1"}));
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    ASSERT_TRUE(WaitForTheHostsPlayerPastItsSpawnProtection(xGroup, uHost));
    unsigned const uJoiner = xGroup.Start(MatchArguments("--join-match", usPort, "time_joiner", kuMatchFrames,
                                                         {"1:ZT.Settings.TimeLimitMins 30",
                                                          "10:Match.Shoot 1000 25 sample_bullet_damage"}));
    EXPECT_GE(xGroup.WaitFor(uJoiner, "Match: playing to the host's settings: score limit 50, time limit 1 min"), 0);
    std::string const szHit = "Match: player 1001 hit player 1000: 25.00 damage, health 75.00";
    ASSERT_GE(xGroup.WaitFor(uHost, szHit), 0) << "host:\n" << xGroup.Tail(uHost, "Match", " at (");
    std::string const szEnded = "Match: the match ended: the time limit of 1 min was reached";
    ASSERT_GE(xGroup.WaitFor(uHost, szEnded), 0) << "host:\n" << xGroup.Tail(uHost, "Match", " at (");
    ASSERT_GE(xGroup.WaitFor(uJoiner, szEnded), 0) << "joiner:\n" << xGroup.Tail(uJoiner, "Match", " at (");
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: scoreboard: player 1000 "), 0);
    ASSERT_GE(xGroup.WaitFor(uJoiner, "Match: scoreboard: player 1000 "), 0);
    std::vector<std::string> const axBoard = LinesStartingWith(xGroup.Lines(uHost), "Match: scoreboard: ");
    EXPECT_EQ(axBoard, (std::vector<std::string>{"Match: scoreboard: player 1001 score 25, 1 hits, 0 kills, 0 deaths",
                                                 "Match: scoreboard: player 1000 score 0, 0 hits, 0 kills, 0 deaths"}));
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uJoiner), "Match: scoreboard: "), axBoard);
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uJoiner), "Match: the match ended: "), (std::vector<std::string>{szEnded}));
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uHost), "Match: the match ended: "), (std::vector<std::string>{szEnded}));
    for (unsigned const uMachine : {uHost, uJoiner})
        for (std::string const& rszLine : xGroup.Lines(uMachine))
            EXPECT_EQ(rszLine.find("ZT_Client: end of game refused"), std::string::npos) << rszLine;
}

// The host's player shoots the joiner's as the match starts for it and its
// spawn protection is over (the shot waits for both) and once more later,
// while the joiner's player shoots the host's. The joiner kept the creates
// the host sent it as it joined, its own actor's among them: it prints the
// host's hits like the host does. (How many entities it asks for again is
// not counted: it asks for an entity whose create has not come within a
// second or two of the wall clock, so the count grows with the machines'
// load and says nothing a test can hold it to.) The host's second hit
// reaches the score limit: both print the same scoreboard. A shot still
// waiting when the match ends is never fired, so the host takes its second
// shot only once it has printed the joiner's two hits (on the test's signal).
TEST(Tolva_Program_LanMatchShots, TheHostsShotsAtTheJoinerReachBothMachines)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    std::vector<std::string> axHost =
        MatchArguments("--host-match", usPort, "shots_host", kuMatchFrames, {kszScoreLimit, "10:Match.Shoot 1001 10 sample_bullet_damage"});
    axHost.insert(axHost.end() - 2, {"--console-on-signal", "Match.Shoot 1001 40 sample_bullet_damage"});
    unsigned const uHost = xGroup.Start(axHost);
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: hosting on the local network"), 0);
    ASSERT_TRUE(WaitForTheHostsPlayerPastItsSpawnProtection(xGroup, uHost));
    unsigned const uJoiner = xGroup.Start(MatchArguments(
        "--join-match", usPort, "shots_joiner", kuMatchFrames,
        {"10:Match.Shoot 1000 25 sample_bullet_damage",
         "11:Match.Shoot 1000 15 sample_bullet_damage"}));
    // The joiner's hits on the host, then the host's deciding shot.
    ASSERT_GE(xGroup.WaitFor(uHost, "Match: player 1001 hit player 1000: 15.00 damage, health 60.00"), 0);
    ASSERT_TRUE(xGroup.Signal(uHost));
    // Every hit on each machine.
    for (unsigned const uMachine : {uHost, uJoiner})
    {
        SCOPED_TRACE(uMachine == uHost ? "host" : "joiner");
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: player 1000 hit player 1001: 10.00 damage, health 90.00"), 0);
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: player 1000 hit player 1001: 40.00 damage, health "), 0);
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: player 1001 hit player 1000: 25.00 damage, health 75.00"), 0);
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: player 1001 hit player 1000: 15.00 damage, health 60.00"), 0);
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: the match ended: player 1000 reached the score limit 50"), 0);
        ASSERT_GE(xGroup.WaitFor(uMachine, "Match: scoreboard: player 1001 "), 0);
    }
    std::vector<std::string> axHostHits, axJoinerHits;
    for (std::string const& rszLine : LinesStartingWith(xGroup.Lines(uHost), "Match: player 100"))
        if (rszLine.find(" hit player ") != std::string::npos)
            axHostHits.push_back(rszLine);
    for (std::string const& rszLine : LinesStartingWith(xGroup.Lines(uJoiner), "Match: player 100"))
        if (rszLine.find(" hit player ") != std::string::npos)
            axJoinerHits.push_back(rszLine);
    EXPECT_EQ(axHostHits.size(), 4u);
    EXPECT_EQ(axJoinerHits, axHostHits);
    std::vector<std::string> const axBoard = LinesStartingWith(xGroup.Lines(uHost), "Match: scoreboard: ");
    ASSERT_EQ(axBoard.size(), 2u);
    EXPECT_EQ(axBoard[0], "Match: scoreboard: player 1000 score 50, 2 hits, 0 kills, 0 deaths");
    EXPECT_EQ(LinesStartingWith(xGroup.Lines(uJoiner), "Match: scoreboard: "), axBoard);
    for (unsigned const uMachine : {uHost, uJoiner})
        for (std::string const& rszLine : xGroup.Lines(uMachine))
            EXPECT_EQ(rszLine.find("Invalid command or variable"), std::string::npos) << rszLine;
}

namespace Tolva_Program_LanMatch_Test_Local
{
struct WalkPosition
{
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
};

// The sample level's two start points, across the ground.
constexpr WalkPosition kaxStartPoints[2] = {{0.0f, -1.7f, -14.0f}, {4.0f, -1.7f, -14.0f}};

// A machine's player walks: its stick (the left half of the screen) pushed
// 40 points up (ahead) or down (back) for three seconds of fixed frames,
// then let go: about 4.5 m ahead, a little less back (the body turns
// first). The sample level's floor ends 6 m behind the start points with no
// wall, so a walk back stays inside it whichever start point the spawn drew
// (one of four seconds could take the body over the edge, and it would fall
// for ever). The fingers wait for the process's signal (StartWalk): they
// play from the frame it came in.
std::vector<std::string> WithWalk(std::vector<std::string> axArguments, char const* szName, int iPush)
{
    std::string const szPath = std::string(TOLVA_TAMBER4_CONTENT) + "/../lan_match_walk_" + std::to_string(::getpid()) + "_" + szName + ".txt";
    std::ofstream xScript(szPath);
    xScript << "1 0 150 300 began\n"
            << "2 0 150 " << 300 + iPush / 2 << " moved\n"
            << "3 0 150 " << 300 + iPush << " moved\n"
            << "91 0 150 " << 300 + iPush << " ended\n";
    axArguments.insert(axArguments.end() - 2, {"--touch-script", szPath, "--touch-script-on-signal"});
    return axArguments;
}

// The walk starts once the machine's own player has come to rest (two lines
// in a row say it stands at the same place: a body that came down on the
// crates may slide first) and, on a joiner, its match started (the host
// takes its player's moves from then on). The line of that rest, the walk's
// start; -1 when the machine ended first.
int StartWalk(Tolva_Program_Processes& rxGroup, unsigned uMachine, unsigned uGuid, bool bJoiner)
{
    // A joiner's lines from before its round started are not of its match:
    // the two equal lines are looked for from the round's start on.
    int const iRound = bJoiner ? rxGroup.WaitFor(uMachine, "Match: round 1 starts at ") : 0;
    if (iRound < 0)
        return -1;
    std::string const szOwn = "Match: player " + std::to_string(uGuid) + " (this machine's) at (";
    int iLine = iRound - 1;
    std::string szPrevious;
    for (unsigned u = 0; u < 60; ++u)
    {
        iLine = rxGroup.WaitFor(uMachine, szOwn, static_cast<unsigned>(iLine + 1));
        if (iLine < 0)
            return -1;
        std::string const& rszLine = rxGroup.Lines(uMachine)[static_cast<unsigned>(iLine)];
        if (rszLine == szPrevious)
            return rxGroup.Signal(uMachine) ? iLine : -1;
        szPrevious = rszLine;
    }
    return -1;
}

bool ReadWalkPosition(std::string const& rszLine, WalkPosition& rxAt)
{
    std::size_t const uAt = rszLine.find(" at (");
    return uAt != std::string::npos && std::sscanf(rszLine.c_str() + uAt, " at (%f, %f, %f)", &rxAt.fX, &rxAt.fY, &rxAt.fZ) == 3;
}

float Distance(WalkPosition const& rxA, WalkPosition const& rxB)
{
    return std::hypot(rxA.fX - rxB.fX, rxA.fZ - rxB.fZ);
}

// How far a walk got from its first position: a body that walked back turns
// round as it stops and may end a step nearer.
float Farthest(std::vector<WalkPosition> const& raxWalk, WalkPosition const& rxFrom)
{
    float fFarthest = 0.0f;
    for (WalkPosition const& rxAt : raxWalk)
        fFarthest = std::max(fFarthest, Distance(rxFrom, rxAt));
    return fFarthest;
}
float Farthest(std::vector<WalkPosition> const& raxWalk) { return raxWalk.empty() ? 0.0f : Farthest(raxWalk, raxWalk.front()); }

// The positions of a machine's lines that start with szStart, as they come
// from line iFrom, up to the second in a row that repeats the one before
// once it has moved at least fMoved across the ground from pxOrigin (else
// the first): the whole walk, settled (a body coming to a stop may hold
// still for a line and creep on).
struct SettledWalk : std::vector<WalkPosition>
{
    bool bSettled = false;
};
SettledWalk WaitForSettledWalk(Tolva_Program_Processes& rxGroup, unsigned uMachine, std::string const& rszStart, float fMoved,
                               int iFrom = 0, WalkPosition const* pxOrigin = nullptr)
{
    SettledWalk axSeen;
    int iLine = iFrom - 1;
    for (unsigned u = 0; u < 60; ++u)
    {
        iLine = rxGroup.WaitFor(uMachine, rszStart, static_cast<unsigned>(iLine + 1));
        WalkPosition xAt;
        if (iLine < 0 || !ReadWalkPosition(rxGroup.Lines(uMachine)[static_cast<unsigned>(iLine)], xAt))
            break;
        bool const bSettled = axSeen.size() >= 3 && Distance(pxOrigin ? *pxOrigin : axSeen.front(), xAt) >= fMoved &&
                              Distance(axSeen.back(), xAt) < 0.001f &&
                              Distance(axSeen[axSeen.size() - 2], xAt) < 0.001f;
        axSeen.push_back(xAt);
        if ((axSeen.bSettled = bSettled))
            break;
    }
    return axSeen;
}

// The position of a machine's last line that holds the text.
bool LatestPosition(std::vector<std::string> const& raxLines, std::string const& rszText, WalkPosition& rxAt)
{
    for (auto xLine = raxLines.rbegin(); xLine != raxLines.rend(); ++xLine)
        if (xLine->find(rszText) != std::string::npos)
            return ReadWalkPosition(*xLine, rxAt);
    return false;
}

// Waits until the host's latest view of the joiner's player and the
// joiner's latest line of its own stand within 0.1 m of each other: a
// joiner that stopped before the host had played all its moves (a loaded
// host plays them late) stands where the host's moves put it once they
// reach it. False when either process ended or the host printed its next
// 60 views without agreeing; rxSeen and rxOwn are the last pair read.
bool WaitForAgreement(Tolva_Program_Processes& rxGroup, unsigned uHost, std::string const& rszSeen, unsigned uJoiner,
                      std::string const& rszOwn, WalkPosition& rxSeen, WalkPosition& rxOwn)
{
    for (unsigned u = 0; u < 60; ++u)
    {
        if (LatestPosition(rxGroup.Lines(uHost), rszSeen, rxSeen) && LatestPosition(rxGroup.Lines(uJoiner), rszOwn, rxOwn) &&
            Distance(rxSeen, rxOwn) < 0.1f && std::fabs(rxSeen.fY - rxOwn.fY) < 0.1f)
            return true;
        if (!rxGroup.IsRunning(uJoiner) || rxGroup.WaitFor(uHost, rszSeen, static_cast<unsigned>(rxGroup.Lines(uHost).size())) < 0)
            return false;
    }
    return false;
}

// A failed wait's cause when the machine's process has ended (a crash is
// said as such, with its wait status and last lines); empty while it runs.
std::string Ended(Tolva_Program_Processes& rxGroup, unsigned uMachine, char const* szWhose)
{
    if (rxGroup.IsRunning(uMachine))
        return "";
    return std::string("the ") + szWhose + " process ended (wait status " + std::to_string(rxGroup.WaitForEnd(uMachine)) +
           "); its last lines:\n" + rxGroup.Tail(uMachine, "", "\x01", 20);
}

// A walk that never settled: the machine's process ended first, or its
// lines ran out.
::testing::AssertionResult Settled(Tolva_Program_Processes& rxGroup, unsigned uMachine, SettledWalk const& raxWalk, char const* szWhose)
{
    if (raxWalk.bSettled)
        return ::testing::AssertionSuccess();
    std::string const szEnded = Ended(rxGroup, uMachine, szWhose);
    if (!szEnded.empty())
        return ::testing::AssertionFailure() << "no settled walk after " << raxWalk.size() << " positions: " << szEnded;
    return ::testing::AssertionFailure() << "the walk the " << szWhose << " reports never settled in " << raxWalk.size()
                                         << " positions, the last at (" << (raxWalk.empty() ? 0.0f : raxWalk.back().fX) << ", "
                                         << (raxWalk.empty() ? 0.0f : raxWalk.back().fZ) << ")";
}
} // namespace Tolva_Program_LanMatch_Test_Local

// Each machine's player walks with its own stick, one after the other, and
// each step waits on the positions the machines report: the host's player
// walks away from its start point before the joiner comes; once it has
// settled the joiner starts, sees the host's player where the host says it
// stands, and walks its own (from the start point the spawn drew, clear of
// the host's player); the host sees it walk there and settle where the
// joiner says it stands.
TEST(Tolva_Program_LanMatch, EachMachineSeesTheOtherPlayerWalk)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(WithWalk(MatchArguments("--host-match", usPort, "walk_host", kuMatchFrames), "host", -40));
    int const iHostWalk = StartWalk(xGroup, uHost, 1000, false);
    ASSERT_GE(iHostWalk, 0) << Ended(xGroup, uHost, "host");
    SettledWalk const axHost =
        WaitForSettledWalk(xGroup, uHost, "Match: player 1000 (this machine's) at (", 2.0f, iHostWalk);
    ASSERT_TRUE(Settled(xGroup, uHost, axHost, "host"));
    ASSERT_GE(Distance(axHost.front(), axHost.back()), 2.0f) << "the host's player did not walk";
    unsigned const uJoiner = xGroup.Start(WithWalk(MatchArguments("--join-match", usPort, "walk_joiner", kuMatchFrames), "joiner", 40));
    // The joiner sees the host's player where the host says it stands.
    SettledWalk const axHostSeen = WaitForSettledWalk(xGroup, uJoiner, "Match: player 1000 at (", 0.0f);
    ASSERT_TRUE(Settled(xGroup, uJoiner, axHostSeen, "joiner"));
    EXPECT_LT(Distance(axHostSeen.back(), axHost.back()), 0.1f);
    EXPECT_NEAR(axHostSeen.back().fY, axHost.back().fY, 0.1f);
    // The joiner's walk, on its machine and as the host sees it (from the
    // host's lines since the joiner saw the host's player settle: a joiner
    // loading slowly is seen standing a long while before it walks). The
    // walk starts only once the host has seen the joiner's player standing
    // there: a host running behind on a loaded machine may print its next
    // view only when the walk is well under way.
    int const iHostBeforeWalk = xGroup.WaitFor(uHost, "Match: player 1001 at (", static_cast<unsigned>(xGroup.Lines(uHost).size()));
    ASSERT_GE(iHostBeforeWalk, 0) << Ended(xGroup, uHost, "host");
    int const iJoinerWalk = StartWalk(xGroup, uJoiner, 1001, true);
    ASSERT_GE(iJoinerWalk, 0) << Ended(xGroup, uJoiner, "joiner");
    SettledWalk const axOwn =
        WaitForSettledWalk(xGroup, uJoiner, "Match: player 1001 (this machine's) at (", 0.5f, iJoinerWalk);
    ASSERT_TRUE(Settled(xGroup, uJoiner, axOwn, "joiner"));
    float const fWalked = Farthest(axOwn);
    ASSERT_GE(fWalked, 0.5f) << "the joiner's player did not walk";
    // The host's view has settled once it has seen about the whole walk from
    // where the walk began (its copy stands still a while before it).
    SettledWalk const axSeen =
        WaitForSettledWalk(xGroup, uHost, "Match: player 1001 at (", fWalked - 0.25f, iHostBeforeWalk, &axOwn.front());
    ASSERT_TRUE(Settled(xGroup, uHost, axSeen, "host"));
    // Seen first (on the host's first line of it) at the start point the
    // spawn drew (its body may not have come down yet: the landing can move
    // it), clear of the host's player, then at least as far away as it walked.
    WalkPosition xFirstSeen;
    int const iFirstSeen = xGroup.WaitFor(uHost, "Match: player 1001 at (");
    ASSERT_TRUE(iFirstSeen >= 0 && ReadWalkPosition(xGroup.Lines(uHost)[static_cast<unsigned>(iFirstSeen)], xFirstSeen));
    EXPECT_LT(std::min(Distance(xFirstSeen, kaxStartPoints[0]), Distance(xFirstSeen, kaxStartPoints[1])), 0.5f);
    EXPECT_GT(Distance(xFirstSeen, axHost.back()), 1.0f);
    EXPECT_GE(Farthest(axSeen, axOwn.front()), fWalked - 0.25f);
    // Settled: where its own machine says it stands.
    WalkPosition xSeen, xOwn;
    EXPECT_TRUE(WaitForAgreement(xGroup, uHost, "Match: player 1001 at (", uJoiner, "Match: player 1001 (this machine's) at (", xSeen, xOwn))
        << "the host sees the joiner's player at (" << xSeen.fX << ", " << xSeen.fY << ", " << xSeen.fZ << "), the joiner says ("
        << xOwn.fX << ", " << xOwn.fY << ", " << xOwn.fZ << ") " << Ended(xGroup, uJoiner, "joiner");
}

// The host's player walks away from the start point before the joiner
// comes, so the joiner's player spawns clear of it. Pushed as far for as
// long, the joiner's player walks about as far as the host's did (its own
// animation moves it, not a push out of the other actor), and the host
// sees it walk there.
TEST(Tolva_Program_LanMatch, AJoinerSpawnedClearWalksAsFarAsTheHost)
{
    using namespace Tolva_Program_LanMatch_Test_Local;
    unsigned short const usPort = Tolva_TestFreeLoopbackPort();
    ASSERT_NE(usPort, 0u);
    Tolva_Program_Processes xGroup;
    unsigned const uHost = xGroup.Start(WithWalk(MatchArguments("--host-match", usPort, "clear_host", kuMatchFrames), "clear_host", -40));
    int const iHostWalk = StartWalk(xGroup, uHost, 1000, false);
    ASSERT_GE(iHostWalk, 0) << Ended(xGroup, uHost, "host");
    SettledWalk const axHost =
        WaitForSettledWalk(xGroup, uHost, "Match: player 1000 (this machine's) at (", 2.0f, iHostWalk);
    ASSERT_TRUE(Settled(xGroup, uHost, axHost, "host"));
    float const fHostWalked = Farthest(axHost);
    ASSERT_GE(fHostWalked, 2.0f) << "the host's player did not walk";
    unsigned const uJoiner = xGroup.Start(WithWalk(MatchArguments("--join-match", usPort, "clear_joiner", kuMatchFrames), "clear_joiner", 40));
    int const iJoinerWalk = StartWalk(xGroup, uJoiner, 1001, true);
    ASSERT_GE(iJoinerWalk, 0) << Ended(xGroup, uJoiner, "joiner");
    // The host's view from the walk's start on (a joiner loading slowly is
    // seen standing a long while before it).
    int const iHostAtWalk = static_cast<int>(xGroup.Lines(uHost).size());
    SettledWalk const axOwn =
        WaitForSettledWalk(xGroup, uJoiner, "Match: player 1001 (this machine's) at (", 2.0f, iJoinerWalk);
    ASSERT_TRUE(Settled(xGroup, uJoiner, axOwn, "joiner"));
    float const fWalked = Farthest(axOwn);
    SettledWalk const axSeen =
        WaitForSettledWalk(xGroup, uHost, "Match: player 1001 at (", std::max(fWalked - 0.25f, 2.0f), iHostAtWalk, &axOwn.front());
    ASSERT_TRUE(Settled(xGroup, uHost, axSeen, "host"));
    // Spawned clear of the host's player, then walked the host's distance.
    EXPECT_GT(Distance(axOwn.front(), axHost.back()), 1.0f);
    EXPECT_NEAR(fWalked, fHostWalked, 0.5f) << "the joiner's player did not walk as the host's did";
    // The host's first sighting may come before the body came down at the
    // start point (the landing can move it a little): it saw at least the
    // walk, and the player settle where the joiner says it stands.
    EXPECT_GE(Farthest(axSeen, axOwn.front()), fWalked - 0.25f);
    WalkPosition xSeen, xOwn;
    EXPECT_TRUE(WaitForAgreement(xGroup, uHost, "Match: player 1001 at (", uJoiner, "Match: player 1001 (this machine's) at (", xSeen, xOwn))
        << "the host sees the joiner's player at (" << xSeen.fX << ", " << xSeen.fZ << "), the joiner says (" << xOwn.fX << ", "
        << xOwn.fZ << ") " << Ended(xGroup, uJoiner, "joiner");
}
