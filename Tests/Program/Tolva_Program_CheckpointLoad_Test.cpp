// tamber4 run twice on one home folder. The first run plays the mission
// until just after its objective of the shot soldier completes, whose
// checkpoint goes to the newest autosave slot. A second run (making no
// autosaves of its own) takes the in-game pause page's way
// to load it: the load list, its first autosave row, the load button and
// the yes of the confirm box it opens, then the save page's per-frame
// update, which closes the load's box and reloads the checkpoint in place;
// the world is then the checkpoint's.
// The second run's player skips the taps that draw the rifle and tag the
// soldier, so its world before the load is not the checkpoint's: the same
// run without the load lines shows what it would have been.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_Program_CheckpointLoad_Test_Local
{
std::string const kszFirstHome = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-checkpoint-load";
std::string const kszNoLoadHome = kszFirstHome + "-unloaded";
std::string const kszScript = std::string(TOLVA_TAMBER4_CONTENT) + "/../program-test-checkpoint-load-touches.txt";

// The first run ends after the fourth objective's checkpoint, its newest
// autosave. The third objective's checkpoint is taken in host frame 142,
// the fourth's two frames later: a run of kuThirdsRunFrames ends between.
constexpr unsigned int kuFirstRunFrames = 154;
constexpr unsigned int kuThirdsRunFrames = 143;

// The run's command: fixed frames, the shared generator seeded, hashes
// every frame, the console lines given (each "N:LINE").
std::string Command(std::string const& szHome, unsigned int uFrames, std::string const& szTouches, std::vector<std::string> const& axConsole)
{
    std::string szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                            szHome + "' --frames " + std::to_string(uFrames) + " --hash-every 1 --random-seed 1 --touch-script '" + szTouches +
                            "' --dev-console";
    for (std::string const& rxLine : axConsole)
        szCommand += " --console '" + rxLine + "'";
    return szCommand + " -- 'level=Samples\\sample_level.tlx' 2>&1";
}

// The sample touch script without finger 1's taps from frame 40 to 72 (the
// binoculars, the stance and the draw).
void WriteTouchesWithoutDrawAndTag()
{
    std::ifstream xIn(TOLVA_TAMBER4_TOUCH_SCRIPT);
    std::ofstream xOut(kszScript);
    std::string szLine;
    while (std::getline(xIn, szLine))
    {
        unsigned int uFrame = 0, uFinger = 0;
        if (std::sscanf(szLine.c_str(), "%u %u", &uFrame, &uFinger) == 2 && uFinger == 1 && uFrame >= 40 && uFrame <= 72)
            continue;
        xOut << szLine << '\n';
    }
}

// Frame number to the world's hash and the server world's, from the
// "World: frame F hash H server S" lines.
std::map<unsigned int, std::string> Hashes(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::string> xHashes;
    for (std::string const& rxLine : raxLines)
    {
        unsigned int uFrame = 0;
        char acHash[32] = {}, acServer[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s server %31s", &uFrame, acHash, acServer) == 3)
            xHashes[uFrame] = std::string(acHash) + " " + acServer;
    }
    return xHashes;
}

size_t Find(std::vector<std::string> const& raxLines, std::string const& szLine)
{
    return static_cast<size_t>(std::find(raxLines.begin(), raxLines.end(), szLine) - raxLines.begin());
}

TEST(Tolva_Program_CheckpointLoad, ThePausePagesLoadRestoresTheFirstRunsCheckpoint)
{
    std::filesystem::remove_all(kszFirstHome);
    std::filesystem::remove_all(kszNoLoadHome);
    int iStatus = -1;
    std::vector<std::string> const axFirst = Tolva_Program_Tamber4Lines::RunForLines(
        Command(kszFirstHome, kuFirstRunFrames, TOLVA_TAMBER4_TOUCH_SCRIPT, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    ASSERT_LT(Find(axFirst, "Objective 3: completed"), axFirst.size());
    std::filesystem::copy(kszFirstHome, kszNoLoadHome, std::filesystem::copy_options::recursive);

    WriteTouchesWithoutDrawAndTag();
    std::vector<std::string> const axLoad = {"144:Frontend.InGame.Pause.OnLoadGame", "144:Frontend.SaveGame.SetSelectedSaveIndex 1",
                                             "144:Frontend.SaveGame.LoadSelectedGame", "145:GUIMenu.Messagebox.AcceptXButtonYes",
                                             "146:Frontend.SaveGame.OnUpdate"};
    // The second run's walk reaches the third objective before the load
    // too: it makes no autosaves of its own, which would be the newest.
    auto const NoAutosave = [](std::string szCommand) { return szCommand.insert(szCommand.rfind(" 2>&1"), " noautosave"); };
    std::vector<std::string> const axLoaded =
        Tolva_Program_Tamber4Lines::RunForLines(NoAutosave(Command(kszFirstHome, 164, kszScript, axLoad)), iStatus);
    ASSERT_EQ(iStatus, 0);
    std::vector<std::string> const axUnloaded =
        Tolva_Program_Tamber4Lines::RunForLines(NoAutosave(Command(kszNoLoadHome, 164, kszScript, {})), iStatus);
    ASSERT_EQ(iStatus, 0);
    for (std::string const& rxLine : axLoaded)
        EXPECT_EQ(rxLine.find("checkpoint refused"), std::string::npos) << rxLine;

    // Alike up to the yes; from the frame after it the world is another.
    size_t const uYes = Find(axLoaded, "> GUIMenu.Messagebox.AcceptXButtonYes");
    ASSERT_LT(uYes, axLoaded.size());
    std::map<unsigned int, std::string> const xBefore = Hashes(std::vector<std::string>(axLoaded.begin(), axLoaded.begin() + uYes));
    std::map<unsigned int, std::string> const xLoaded = Hashes(axLoaded), xUnloaded = Hashes(axUnloaded);
    ASSERT_FALSE(xBefore.empty());
    unsigned int const uYesFrame = xBefore.rbegin()->first;
    unsigned int uDiffering = 0, uCompared = 0;
    for (auto const& [uFrame, rxHash] : xLoaded)
    {
        auto const it = xUnloaded.find(uFrame);
        if (it == xUnloaded.end())
            continue;
        if (uFrame <= uYesFrame)
            EXPECT_EQ(rxHash, it->second) << "frame " << uFrame;
        else
        {
            ++uCompared;
            uDiffering += rxHash != it->second ? 1u : 0u;
        }
    }
    EXPECT_GT(uCompared, 5u);
    EXPECT_EQ(uDiffering, uCompared);
    std::filesystem::remove_all(kszFirstHome);
    std::filesystem::remove_all(kszNoLoadHome);
    std::filesystem::remove(kszScript);
}
// The server-side state of every actor in a frame (place, health, stance,
// enemy type, the item in its hand) and the frame line past its hash (the
// statistics and the game objects' health): what the checkpoint holds. The
// client halves are rebuilt by the load (their animation poses and update
// counts start again), so the world hash, which covers them, is not
// compared; the server world's is, on the load frame only (there it is the
// unbroken run's: the bodies to the bit, the climber's centre of mass too,
// the dead soldier 5501's server half gives up the body it was made with as
// it reads that the saved one had given his up to his ragdoll; the squads,
// the player record and the driver's hands are the saved
// ones); from the frame after the load some bodies go their own
// way (their contact flags, ignore settings, the step's leftover time,
// their pairing order, list places and step history come back, so the
// crates step on as before, but the driven truck and the actors the client
// animations drive start those again).
constexpr size_t kuLineCut = 255;
std::map<unsigned int, std::string> RestoredState(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::string> xStates;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
        {
            // The game cuts its lines at kuLineCut characters, so a frame
            // line keeps one character of its tail less for each digit more
            // in its frame number: keep what a four-digit frame's would.
            size_t const uTail = rxLine.find(" xp ");
            size_t const uHead = uTail + 4 - std::min<size_t>(4, std::to_string(uFrame).size());
            xStates[uFrame] = uTail == std::string::npos || uHead >= kuLineCut ? std::string() : rxLine.substr(uTail, kuLineCut - uHead);
            continue;
        }
        if (rxLine.rfind("World: actor ", 0) != 0 || !uFrame)
            continue;
        size_t const uClient = rxLine.find(", ", rxLine.find(" enemy type "));
        size_t const uHand = rxLine.find("in hand ");
        xStates[uFrame] += "\n" + rxLine.substr(0, uClient);
        if (uHand != std::string::npos)
            xStates[uFrame] += rxLine.substr(uHand, rxLine.find(',', uHand) - uHand);
    }
    return xStates;
}

// The sample touches up to the load's frame, then those after the
// checkpoint's moment brought forward to follow the restored world.
void WriteTouchesResumedAfterTheLoad(std::string const& szPath, unsigned int uLoadFrame, unsigned int uShift)
{
    std::ifstream xIn(TOLVA_TAMBER4_TOUCH_SCRIPT);
    std::ofstream xOut(szPath);
    std::string szLine;
    while (std::getline(xIn, szLine))
    {
        unsigned int uFrame = 0;
        char acRest[128] = {};
        if (std::sscanf(szLine.c_str(), "%u %127[^\n]", &uFrame, acRest) != 2)
            continue;
        if (uFrame <= uLoadFrame)
            xOut << szLine << '\n';
        else if (uFrame > uLoadFrame + uShift)
            xOut << uFrame - uShift << ' ' << acRest << '\n';
    }
}

// The world frame on which the line was printed (0 when it was not).
unsigned int FrameOf(std::vector<std::string> const& raxLines, std::string const& szLine)
{
    unsigned int uFrame = 0, uLast = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            uLast = uFrame;
        else if (rxLine == szLine)
            return uLast + 1;
    }
    return 0;
}

// The live pickups of each second's "Pickups: N live" line, by the frame it
// was printed on.
std::map<unsigned int, unsigned int> LivePickups(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, unsigned int> xLive;
    unsigned int uFrame = 0, uLast = 0, uCount = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            uLast = uFrame;
        else if (std::sscanf(rxLine.c_str(), "Pickups: %u live", &uCount) == 1)
            xLive[uLast + 1] = uCount;
    }
    return xLive;
}

// The live pickups are the unbroken run's before the load and over the
// stretch after it the unbroken run has: the dead soldiers, who dropped
// their weapons before the checkpoint, drop nothing again as they take their
// first updates after the load.
void ExpectNoSecondDrops(std::vector<std::string> const& raxLonger, unsigned int uCheckpointFrame,
                         std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, unsigned int> const xPickups = LivePickups(raxResumed), xPickupsOn = LivePickups(raxLonger);
    ASSERT_FALSE(xPickupsOn.empty());
    unsigned int const uStretch = xPickupsOn.rbegin()->first - uCheckpointFrame;
    unsigned int uPickupLines = 0;
    for (auto const& [uFrame, uLive] : xPickupsOn)
    {
        EXPECT_EQ(xPickupsOn.begin()->second, uLive) << "frame " << uFrame << " of the unbroken run";
        uPickupLines += uFrame > uCheckpointFrame ? 1u : 0u;
    }
    for (auto const& [uFrame, uLive] : xPickups)
        if (uFrame <= uLoadedFrame + uStretch)
        {
            EXPECT_EQ(xPickupsOn.begin()->second, uLive) << "frame " << uFrame << " of the resumed run";
            uPickupLines += uFrame > uLoadedFrame ? 1u : 0u;
        }
    EXPECT_GE(uPickupLines, 2u);
}

// The player's actor's place in each frame, from its "World: actor" lines.
std::map<unsigned int, std::vector<float>> PlayerPlaces(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::vector<float>> xPlaces;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            continue;
        if (uFrame && std::sscanf(rxLine.c_str(), "World: actor 10000001 at (%f, %f, %f)", &fX, &fY, &fZ) == 3)
            xPlaces[uFrame] = {fX, fY, fZ};
    }
    return xPlaces;
}

// In each frame, each brain's running node ("World: brain G ... node T/I")
// and each squad's best threat ("World: squad G best threat T"), by guid.
struct BrainsAndSquads
{
    std::map<unsigned int, std::string> xNodes;
    std::map<unsigned int, unsigned int> xThreats;
    // Each squad's members in combat and relaxed ("N in combat, M relaxed").
    std::map<unsigned int, std::string> xCounts;
    // "alert A ... known ..." of each actor brain's knowledge line.
    std::map<unsigned int, std::string> xAlertAndKnown;
    // Each brain owner's hashed pose ("pose P") and place ("at (X, Y, Z)").
    std::map<unsigned int, std::string> xPoses;
    std::map<unsigned int, std::string> xPlaces;
    // Each brain's behaviour update slot ("slot S", -1 for none).
    std::map<unsigned int, int> xSlots;
    // Each actor's client half's body rig ("rig R").
    std::map<unsigned int, std::string> xRigs;
};
std::map<unsigned int, BrainsAndSquads> BrainNodesAndSquadThreats(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, BrainsAndSquads> xFrames;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acText[32] = {};
        unsigned int uGuid = 0, uThreat = 0;
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acText) == 2 || !uFrame)
            continue;
        size_t const uNode = rxLine.find(" node ");
        if (rxLine.rfind("World: brain ", 0) == 0 && uNode != std::string::npos && std::sscanf(rxLine.c_str(), "World: brain %u", &uGuid) == 1 &&
            std::sscanf(rxLine.c_str() + uNode, " node %31s", acText) == 1)
        {
            xFrames[uFrame].xNodes[uGuid] = acText;
            size_t const uPose = rxLine.find(" pose ");
            size_t const uSlot = rxLine.find(" slot ");
            if (uPose != std::string::npos)
                xFrames[uFrame].xPoses[uGuid] = rxLine.substr(uPose + 6, uSlot == std::string::npos ? std::string::npos : uSlot - uPose - 6);
            int iSlot = -1;
            if (uSlot != std::string::npos && std::sscanf(rxLine.c_str() + uSlot, " slot %d", &iSlot) == 1)
                xFrames[uFrame].xSlots[uGuid] = iSlot;
            if (size_t const uRig = rxLine.find(" rig "); uRig != std::string::npos)
                xFrames[uFrame].xRigs[uGuid] = rxLine.substr(uRig + 5);
            size_t const uAt = rxLine.find(" at (");
            if (uAt != std::string::npos && uAt < uNode)
                xFrames[uFrame].xPlaces[uGuid] = rxLine.substr(uAt + 4, uNode - uAt - 4);
        }
        else if (std::sscanf(rxLine.c_str(), "World: squad %u best threat %u", &uGuid, &uThreat) == 2)
        {
            xFrames[uFrame].xThreats[uGuid] = uThreat;
            size_t const uComma = rxLine.find(", ");
            xFrames[uFrame].xCounts[uGuid] = uComma == std::string::npos ? std::string() : rxLine.substr(uComma + 2);
        }
        else if (std::sscanf(rxLine.c_str(), "World: knowledge %u alert %u best %u", &uGuid, &uThreat, &uThreat) == 3)
            xFrames[uFrame].xAlertAndKnown[uGuid] =
                rxLine.substr(rxLine.find(" alert "), rxLine.find(" best ") - rxLine.find(" alert ")) + rxLine.substr(rxLine.find(" known"));
    }
    return xFrames;
}

// Each squad's line (members in combat and relaxed, best threat) on the
// frames uFrom to uTo after the checkpoint against the unbroken run's; how
// many were compared.
unsigned int CompareSquadLines(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                               std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame, unsigned int uFrom,
                               unsigned int uTo)
{
    unsigned int uCompared = 0;
    for (unsigned int u = uFrom; u <= uTo; ++u)
    {
        auto const itUnbroken = rxUnbroken.find(uCheckpointFrame + u);
        auto const itResumed = rxResumed.find(uLoadedFrame + u);
        if (itUnbroken == rxUnbroken.end() || itResumed == rxResumed.end())
        {
            ADD_FAILURE() << "no frame " << u << " after the checkpoint in both runs";
            continue;
        }
        for (auto const& [uGuid, rxCounts] : itUnbroken->second.xCounts)
        {
            BrainsAndSquads const& rxThis = itResumed->second;
            auto const itCounts = rxThis.xCounts.find(uGuid);
            auto const itThreat = rxThis.xThreats.find(uGuid);
            auto const itUnbrokenThreat = itUnbroken->second.xThreats.find(uGuid);
            EXPECT_TRUE(itCounts != rxThis.xCounts.end() && itCounts->second == rxCounts && itThreat != rxThis.xThreats.end() &&
                        itUnbrokenThreat != itUnbroken->second.xThreats.end() && itThreat->second == itUnbrokenThreat->second)
                << "squad " << uGuid << " " << u << " frames after the checkpoint";
            ++uCompared;
        }
    }
    return uCompared;
}

// The resumed brains against the unbroken run's at the same moments after
// the checkpoint. Their running nodes and slots are the unbroken run's over
// the first 55 frames (the read composites carry on in their running
// children, the squads hold their goals again and the goal volumes their
// cover points, so the background defender 9301 defends on from its
// cover; a read timer ends when the saved one would, so the wanderers 7002
// and 7003 leave their wander as the unbroken run's do; and the brains
// update their trees on the unbroken run's frames, the ladder's climber
// and the vaulter too, and in the unbroken run's order within each frame:
// each resumed brain takes its saved slot in the scheduler again, which
// the brains resumed before it leave free; resumed in the relinks' and the
// objects' order, they took the first free slots, the squads' first).
// Both search lights' too: the unmanned 5462, paused since the level's
// load, stays paused on its searching node, and the manned light's node
// sweeps on.
// The brains' records carry the soldiers' alert states
// and known last-known-position states, and each resumed brain finds its
// best knowledge again in the checkpoint's vision records: on the load
// frame every soldier's alert state and known states are the unbroken
// run's, and so is every squad's best threat from the load frame on: the
// brains' knowledge updates run on the saved ones' frames (the record
// carries where each stood in its 0.3 s period), so the relaxed squad 9998
// and 8750 name the player no earlier, and the marksman's squad 19100 no
// later, than the unbroken run's. So are the squads' members in combat
// and relaxed, as long as the poses are compared: the record carries the counts as the last update left them
// (the shot soldier's squad 5522, whose members are all gone, counts one in
// combat still), and the driven truck's driver, whose brain its seat
// paused, resumes paused, out of the crew's squad 9998 (he had joined it
// until his seat was taken again, one update on).
// The brain owners' body rigs (the apparent aim and head angles the world
// hash takes) over the load frame and the given frames after it; the
// number compared.
unsigned int CompareBodyRigs(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                             std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame, unsigned int uFrames)
{
    // The client halves the load builds go on from the saved rigs'
    // smoothing, facing and aiming as the saved halves did, and the walkers
    // 19760/19761 and the follower 8822 show on from their saved shown poses
    // and interpolation, so every brain owner's rig is the unbroken run's from
    // the load frame on (the sniper 19101's too: ExpectTheMarksmanAimsOn).
    // The background defender 9301 and the search light's operator 19601,
    // whose rigs follow their server halves' aims, are the unbroken run's:
    // the defender's node fires on from its record, and the operator's brain
    // looks where its record says its behaviours last asked, so its aim turns
    // on in the frame after the load.
    unsigned int uRigsCompared = 0;
    for (unsigned int u = 0; u <= uFrames; ++u)
        for (auto const& [uGuid, rxRig] : rxUnbroken.at(uCheckpointFrame + u).xRigs)
        {
            std::map<unsigned int, std::string> const& rxRigs = rxResumed.at(uLoadedFrame + u).xRigs;
            auto const it = rxRigs.find(uGuid);
            EXPECT_TRUE(it != rxRigs.end() && it->second == rxRig) << "brain owner " << uGuid << "'s body rig " << u << " frames after the checkpoint";
            ++uRigsCompared;
        }
    return uRigsCompared;
}

// Every brain owner's hashed pose on the load frame: the halves the load
// builds are posed from their read states as the load ends, as the saved
// ones were in the checkpoint's frame (they were posed only in their first
// update after the load); the number compared.
unsigned int CompareTheLoadFramesPoses(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                                       std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, std::string> const& rxPoses = rxResumed.at(uLoadedFrame).xPoses;
    unsigned int uCompared = 0;
    for (auto const& [uGuid, rxPose] : rxUnbroken.at(uCheckpointFrame).xPoses)
    {
        auto const it = rxPoses.find(uGuid);
        EXPECT_TRUE(it != rxPoses.end() && it->second == rxPose) << "brain owner " << uGuid << "'s pose on the load frame";
        ++uCompared;
    }
    return uCompared;
}

// The brain owners' hashed poses past the other compares' 55 frames, to
// the unbroken run's last frame: the gamescene clip actor 7004, whose
// template's turn toward its target ran when the checkpoint was taken,
// turns on over the turn's saved length (it took its target's facing at
// once, and its idle stood at another time when the template ended 54
// frames on); the number compared.
unsigned int CompareThePosesPastTheTemplates(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                                             std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame,
                                             unsigned int uFrom)
{
    unsigned int uCompared = 0;
    for (auto itFrame = rxUnbroken.find(uCheckpointFrame + uFrom); itFrame != rxUnbroken.end(); ++itFrame)
    {
        auto const itResumed = rxResumed.find(itFrame->first - uCheckpointFrame + uLoadedFrame);
        if (itResumed == rxResumed.end())
            break;
        for (auto const& [uGuid, rxPose] : itFrame->second.xPoses)
        {
            auto const it = itResumed->second.xPoses.find(uGuid);
            EXPECT_TRUE(it != itResumed->second.xPoses.end() && it->second == rxPose)
                << "brain owner " << uGuid << "'s pose " << itFrame->first - uCheckpointFrame << " frames after the checkpoint";
            ++uCompared;
        }
    }
    return uCompared;
}

// Past the other compares' 55 frames, to the unbroken run's last frame:
// with the player's taps on the unbroken run's frames (the scope tap on
// time), every brain runs the unbroken run's node in its slot, every squad
// names the same threat with the same members, and every brain owner's body
// rig, the walkers' and the sniper's too, is the unbroken run's (theirs
// come together again 10 frames after the load); the number compared.
unsigned int CompareTheBrainsToTheEnd(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                                      std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame, unsigned int uFrom)
{
    unsigned int uCompared = 0;
    for (auto itFrame = rxUnbroken.find(uCheckpointFrame + uFrom); itFrame != rxUnbroken.end(); ++itFrame)
    {
        unsigned int const uAfter = itFrame->first - uCheckpointFrame;
        auto const itResumed = rxResumed.find(uLoadedFrame + uAfter);
        if (itResumed == rxResumed.end())
            break;
        BrainsAndSquads const& rxOn = itFrame->second;
        BrainsAndSquads const& rxThis = itResumed->second;
        EXPECT_EQ(rxThis.xNodes, rxOn.xNodes) << uAfter << " frames after the checkpoint";
        EXPECT_EQ(rxThis.xSlots, rxOn.xSlots) << uAfter << " frames after the checkpoint";
        EXPECT_EQ(rxThis.xThreats, rxOn.xThreats) << uAfter << " frames after the checkpoint";
        EXPECT_EQ(rxThis.xCounts, rxOn.xCounts) << uAfter << " frames after the checkpoint";
        EXPECT_EQ(rxThis.xRigs, rxOn.xRigs) << uAfter << " frames after the checkpoint";
        uCompared += static_cast<unsigned int>(rxOn.xNodes.size() + rxOn.xCounts.size() + rxOn.xRigs.size());
    }
    return uCompared;
}

void ExpectThePlayerWalksOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                            std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    // The player walks on from the restored place: its stick moves it ahead
    // over the next second at a sprint, as in the unbroken run. The restored
    // player still looks through the rifle's scope, so the tap that takes
    // the scope away takes it away and the sprint after it holds (a player
    // restored not aiming took the scope up with that tap, and the scope
    // held it to a walk of about 1.1 in the second). A layer takes its next
    // link only once the last link's blend has ended: the scope's release
    // and the sprint come while the walk's blend still runs, as in the
    // unbroken run, so the walk goes over to the sprint at once (with the
    // touches four frames later the walk's blend had ended, the release
    // took the walk to the run and the sprint waited for the run's blend:
    // 1.9 in the second against the unbroken run's 3.0).
    std::map<unsigned int, std::vector<float>> const xWalked = PlayerPlaces(raxResumed), xWalkedOn = PlayerPlaces(raxUnbroken);
    constexpr unsigned int kuSecond = 30;
    ASSERT_EQ(xWalked.count(uLoadedFrame), 1u);
    ASSERT_EQ(xWalked.count(uLoadedFrame + kuSecond), 1u);
    ASSERT_EQ(xWalkedOn.count(uCheckpointFrame), 1u);
    ASSERT_EQ(xWalkedOn.count(uCheckpointFrame + kuSecond), 1u);
    ASSERT_EQ(xWalked.count(uLoadedFrame + 20), 1u);
    ASSERT_EQ(xWalkedOn.count(uCheckpointFrame + 20), 1u);
    EXPECT_EQ(xWalked.at(uLoadedFrame), xWalkedOn.at(uCheckpointFrame));
    float const fAhead = xWalked.at(uLoadedFrame + kuSecond)[2] - xWalked.at(uLoadedFrame)[2];
    float const fAheadOn = xWalkedOn.at(uCheckpointFrame + kuSecond)[2] - xWalkedOn.at(uCheckpointFrame)[2];
    EXPECT_GT(fAheadOn, 2.5f);
    EXPECT_NEAR(fAhead, fAheadOn, 0.05f);
    EXPECT_NEAR(xWalked.at(uLoadedFrame + 20)[2], xWalkedOn.at(uCheckpointFrame + 20)[2], 0.05f);
    // And on the unbroken run's line: the restored player faces and aims as
    // its own half did when saved (turned to its server half's facing,
    // straight ahead, it drifted 10 cm sideways over 1.9 m, 3 degrees), and
    // its camera goes on from the saved one's blends: within a degree of the
    // line (3 cm over the 3 m).
    EXPECT_NEAR(xWalked.at(uLoadedFrame + kuSecond)[0], xWalkedOn.at(uCheckpointFrame + kuSecond)[0], 0.0175f * fAheadOn);
    // The tap that puts the scope away comes on the unbroken run's frame
    // (the scope's on-screen controls are up as they were), so the player
    // stands where the unbroken one does on every frame to the end of that
    // run (a frame late, it headed up to half a degree off).
    unsigned int uPlacesCompared = 0;
    for (auto it = xWalkedOn.find(uCheckpointFrame); it != xWalkedOn.end(); ++it, ++uPlacesCompared)
    {
        unsigned int const uAfter = it->first - uCheckpointFrame;
        ASSERT_EQ(xWalked.count(uLoadedFrame + uAfter), 1u) << uAfter << " frames after the checkpoint";
        EXPECT_EQ(xWalked.at(uLoadedFrame + uAfter), it->second) << "the player's place " << uAfter << " frames after the checkpoint";
    }
    EXPECT_GT(uPlacesCompared, 60u);
}

// Each frame's main camera and local player's body rig and stance, from the
// "View: camera C, player rig R stance S" lines.
std::map<unsigned int, std::string> CameraAndPlayerLines(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::string> xLines;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            continue;
        if (uFrame && rxLine.rfind("View: camera ", 0) == 0)
            xLines[uFrame] = rxLine;
    }
    return xLines;
}

// The restored player's camera goes on from the saved handler's blend into
// the scope's camera, its look-at aim and collision smoothing, and its half
// from its own stance (standing, where its server half crouches), so the
// main camera's orientation and the player's body rig are the unbroken
// run's from the load frame on: before, the camera started over from the
// resting camera and blended into the scope's again, and the half,
// crouching, turned toward its aim at the crouch's rate from three frames
// on. The tap that puts the scope away comes on the unbroken run's frame
// (4 frames on; its on-screen controls were up two frames late, so it came
// a frame late, 7 frames on the camera and rig parted), so the rig and
// stance are the unbroken run's to that run's end, and so is the camera:
// the shake that runs as it leaves the scope for the resting camera draws
// its directions from the shared generator, which the checkpoint brings
// back and the load's first frame draws from as the unbroken run's does
// (the re-seated crew rides on, the wind goes on with its change), so the
// shake turns the camera the same way (it parted from 10 frames on until
// 32 frames on).
void ExpectTheCameraAndPlayerGoOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                  std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, std::string> const xUnbroken = CameraAndPlayerLines(raxUnbroken), xResumed = CameraAndPlayerLines(raxResumed);
    unsigned int uCompared = 0;
    for (auto it = xUnbroken.find(uCheckpointFrame); it != xUnbroken.end(); ++it, ++uCompared)
    {
        unsigned int const u = it->first - uCheckpointFrame;
        ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u) << u;
        EXPECT_EQ(it->second, xResumed.at(uLoadedFrame + u)) << u << " frames after the checkpoint";
    }
    EXPECT_GT(uCompared, 60u);
    EXPECT_NE(xUnbroken.at(uCheckpointFrame).find(" stance 2"), std::string::npos);
}

// The brain owners' poses and places over the given frames after the
// load frame; the poses compared and the dead soldiers' places among them.
std::pair<unsigned int, unsigned int> ComparePosesAndPlaces(std::map<unsigned int, BrainsAndSquads> const& rxUnbroken, unsigned int uCheckpointFrame,
                                                            std::map<unsigned int, BrainsAndSquads> const& rxResumed, unsigned int uLoadedFrame,
                                                            unsigned int uFrames)
{
    // From the frame after the load the brain owners' poses are the
    // unbroken run's (a layer blending from one clip to the next when the
    // checkpoint was taken blends on, the client updates go out on the
    // unbroken run's frames, so a client half hears its server half stop
    // when it did, and the gamescene clip actors 7000 and 7004 play their
    // scene's template on, its move's clip where the saved one's stood and
    // the move itself on the saved one's path and turn toward its target, so
    // 7000, whose template ends 23 frames on, stands where the unbroken
    // run's does and its layer graph hears no move of its own; the
    // wanderers 7002 and 7003 walk on with their read movement and leave
    // their wander when its read timer runs out, as the unbroken run's do).
    // The damaged and shot soldiers' dead bodies are ragdolls: their bodies
    // come back as saved, and their hashed poses, the ragdolls' bodies
    // written into their animations, are the unbroken run's (each animation
    // stands where the saved one stood, and the shot soldier's ragdoll,
    // still blending in from its starting pose, blends on from the saved
    // one); the damaged soldier, asleep, lies where he lay, and the shot
    // soldier, whose ragdoll was made in the checkpoint's frame, drifts the
    // unbroken run's 2 cm over the next 30 frames, his server half following
    // his body as it settles.
    unsigned int uPosesCompared = 0, uRagdollPlacesCompared = 0;
    for (unsigned int u = 1; u <= uFrames; ++u)
        for (auto const& [uGuid, rxPose] : rxUnbroken.at(uCheckpointFrame + u).xPoses)
        {
            auto const it = rxResumed.at(uLoadedFrame + u).xPoses.find(uGuid);
            EXPECT_TRUE(it != rxResumed.at(uLoadedFrame + u).xPoses.end() && it->second == rxPose)
                << "brain owner " << uGuid << "'s pose " << u << " frames after the checkpoint";
            ++uPosesCompared;
            // And its place (the actors' brains turn on from their actors'
            // saved aim and movement direction, so the walkers 19760 and
            // 19761, whose client animation moves them, walk on as they
            // were, and the follower 8822, whose brain decides on the
            // unbroken run's frames, ends its walk when it did; the walking
            // animal's client half starts in the saved one's alert state,
            // which lagged its brain's, so it walks at the unbroken one's
            // speed and stops where it did).
            std::map<unsigned int, std::string> const& rxPlaces = rxResumed.at(uLoadedFrame + u).xPlaces;
            auto const itPlace = rxPlaces.find(uGuid);
            EXPECT_TRUE(itPlace != rxPlaces.end() && itPlace->second == rxUnbroken.at(uCheckpointFrame + u).xPlaces.at(uGuid))
                << "brain owner " << uGuid << "'s place " << u << " frames after the checkpoint";
            uRagdollPlacesCompared +=
                uGuid == Tamber4_SoldierSamples::kuDamagedSoldierGuid || uGuid == Tamber4_SoldierSamples::kuShotSoldierGuid ? 1u : 0u;
        }
    return {uPosesCompared, uRagdollPlacesCompared};
}

// The checkpoint is taken in the frame the shot soldier's death sends its
// block, which starts the defence's timeline; the timeline calls the wave
// some frames later, so the restored timeline calls it on the unbroken
// run's frame, the containers gather their spawn points again and the
// run-time guids go on from the saved game's next one: the wave's squad
// and its two soldiers come on the unbroken run's frame under the unbroken
// run's guids, and their nodes, slots, poses and places and the squad's
// line are the unbroken run's, as are those of the next call's wave on the
// last compared frame. The manned light's operator operates on (his node
// finds its state again from the light's running search), so he stays on
// his node and the light in its slot when he becomes aware of the player
// 39 frames on; a soldier on his way to the light would leave for that.
void ExpectTheBrainsResume(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame, std::vector<std::string> const& raxResumed,
                           unsigned int uLoadedFrame)
{
    constexpr unsigned int kuPlayer = Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid;
    constexpr unsigned int kuThreatFrames = 20;
    constexpr unsigned int kuPoseFrames = 55;
    constexpr unsigned int kuFirstWaveSoldier = 10000005, kuMannedLight = 19600;
    constexpr unsigned int kuSceneryDefender = 9301;
    std::map<unsigned int, BrainsAndSquads> const xUnbroken = BrainNodesAndSquadThreats(raxUnbroken);
    std::map<unsigned int, BrainsAndSquads> const xResumed = BrainNodesAndSquadThreats(raxResumed);
    unsigned int uNodesCompared = 0, uThreatsCompared = 0, uPlayerThreats = 0, uDefenderFrames = 0, uLightFrames = 0, uSlotsCompared = 0;
    unsigned int uWaveNodes = 0, uMannedLightSlots = 0;
    for (unsigned int u = 0; u <= kuPoseFrames; ++u)
    {
        SCOPED_TRACE("frame " + std::to_string(u) + " after the checkpoint");
        ASSERT_EQ(xUnbroken.count(uCheckpointFrame + u), 1u);
        ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u);
        BrainsAndSquads const& rxUnbroken = xUnbroken.at(uCheckpointFrame + u);
        BrainsAndSquads const& rxResumed = xResumed.at(uLoadedFrame + u);
        for (auto const& [uGuid, rxNode] : rxUnbroken.xNodes)
        {
            auto const it = rxResumed.xNodes.find(uGuid);
            EXPECT_TRUE(it != rxResumed.xNodes.end() && it->second == rxNode)
                << "brain " << uGuid << " runs " << rxNode << ", resumed " << (it != rxResumed.xNodes.end() ? it->second : "none");
            ++uNodesCompared;
            // Each brain registered in the unbroken run updates in the same
            // slot of the scheduler, so in the same order within the frame.
            int const iSlot = rxUnbroken.xSlots.count(uGuid) ? rxUnbroken.xSlots.at(uGuid) : -1;
            if (iSlot >= 0)
            {
                EXPECT_TRUE(rxResumed.xSlots.count(uGuid) && rxResumed.xSlots.at(uGuid) == iSlot) << "brain " << uGuid << "'s slot";
                ++uSlotsCompared;
                uMannedLightSlots += uGuid == kuMannedLight ? 1u : 0u;
            }
            uWaveNodes += uGuid == kuFirstWaveSoldier || uGuid == kuFirstWaveSoldier + 1 ? 1u : 0u;
            uDefenderFrames += u <= kuThreatFrames && uGuid == kuSceneryDefender && rxNode != "0/0" ? 1u : 0u;
            uLightFrames += u <= kuThreatFrames && uGuid == Tamber4_TurretSamples::kuSearchLightGuid && rxNode.rfind("1043/", 0) == 0 ? 1u : 0u;
        }
        if (u > kuThreatFrames)
            continue;
        for (auto const& [uGuid, uThreat] : rxUnbroken.xThreats)
        {
            auto const it = rxResumed.xThreats.find(uGuid);
            EXPECT_TRUE(it != rxResumed.xThreats.end() && it->second == uThreat) << "squad " << uGuid << " threat " << uThreat;
            EXPECT_EQ(rxUnbroken.xCounts.at(uGuid), rxResumed.xCounts.count(uGuid) ? rxResumed.xCounts.at(uGuid) : "none")
                << "squad " << uGuid << "'s members";
            ++uThreatsCompared;
            uPlayerThreats += uThreat == kuPlayer ? 1u : 0u;
        }
    }
    auto const [uPosesCompared, uRagdollPlacesCompared] = ComparePosesAndPlaces(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame, kuPoseFrames);
    EXPECT_GT(CompareBodyRigs(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame, kuPoseFrames),
              1300u); // 27 rigs on the load frame, 23 or 24 over the next 55 frames, the wave's as they come
    EXPECT_GT(CompareTheLoadFramesPoses(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame), 40u); // the 41 brain owners
    EXPECT_GT(CompareThePosesPastTheTemplates(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame, kuPoseFrames + 1),
              450u); // the 41 brain owners and the wave's over 12 frames
    EXPECT_GT(CompareTheBrainsToTheEnd(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame, kuPoseFrames + 1),
              1000u); // brains, squads and rigs over 12 frames
    // The squads' lines stay the unbroken run's as long as the poses do.
    EXPECT_GT(CompareSquadLines(xUnbroken, uCheckpointFrame, xResumed, uLoadedFrame, kuThreatFrames + 1, kuPoseFrames),
              500u); // 561 a run: 15 squads over 35 frames, the wave's over 35 and the next's on the last
    EXPECT_GT(uPosesCompared, 2300u);   // 2362 a run: 41 brain owners over 55 frames, the run-time ones as they come
    EXPECT_GT(uWaveNodes, 90u);         // 98 a run: the wave's two soldiers from 7 frames after the checkpoint
    EXPECT_EQ(uMannedLightSlots, kuPoseFrames + 1);
    EXPECT_EQ(uRagdollPlacesCompared, 2 * kuPoseFrames);
    EXPECT_GT(uNodesCompared, 2300u);  // 2403 a run: the brains over 56 frames, the run-time ones as they come
    EXPECT_GT(uSlotsCompared, 2000u);  // 2060 a run: the registered brains over 56 frames
    EXPECT_EQ(uDefenderFrames, kuThreatFrames + 1);
    EXPECT_EQ(uLightFrames, kuThreatFrames + 1);
    EXPECT_GT(uThreatsCompared, 150u);
    EXPECT_GT(uPlayerThreats, 150u);
    // The soldiers' alert states and known states on the load frame.
    std::map<unsigned int, std::string> const& rxKnown = xUnbroken.at(uCheckpointFrame).xAlertAndKnown;
    EXPECT_GT(rxKnown.size(), 15u);
    EXPECT_EQ(xResumed.at(uLoadedFrame).xAlertAndKnown, rxKnown);
    unsigned int uAlerted = 0;
    for (auto const& [uGuid, rxState] : rxKnown)
        uAlerted += rxState.rfind(" alert 2", 0) == 0 ? 1u : 0u;
    EXPECT_GT(uAlerted, 10u);
}

// The server world hash of the load frame is the unbroken run's of the
// checkpoint's frame (each hash line's "H S": its second word).
void ExpectTheServerHashOfTheLoadFrame(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                       std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, std::string> const xHashes = Hashes(raxResumed), xHashesOn = Hashes(raxUnbroken);
    ASSERT_EQ(xHashes.count(uLoadedFrame), 1u);
    ASSERT_EQ(xHashesOn.count(uCheckpointFrame), 1u);
    EXPECT_EQ(xHashes.at(uLoadedFrame).substr(xHashes.at(uLoadedFrame).find(' ')),
              xHashesOn.at(uCheckpointFrame).substr(xHashesOn.at(uCheckpointFrame).find(' ')));
}

// The server world hash of the two frames after the load is the unbroken
// run's too: the driven truck 19800 steps on as its saved one did, its
// movement taking up the facing its brain was given as it stood (the
// vehicle's own facing, tilted by its settling on the ground, turned it 2e-7
// off in the first step).
void ExpectTheDrivenTruckStepsOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                 std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, std::string> const xHashes = Hashes(raxResumed), xHashesOn = Hashes(raxUnbroken);
    for (unsigned int u = 1; u <= 2; ++u)
    {
        ASSERT_EQ(xHashes.count(uLoadedFrame + u), 1u);
        ASSERT_EQ(xHashesOn.count(uCheckpointFrame + u), 1u);
        std::string const& rxResumed = xHashes.at(uLoadedFrame + u);
        std::string const& rxUnbroken = xHashesOn.at(uCheckpointFrame + u);
        EXPECT_EQ(rxResumed.substr(rxResumed.find(' ')), rxUnbroken.substr(rxUnbroken.find(' '))) << u << " frames after the load";
    }
}

// And from three frames after the load on: the bodies, brains' nodes,
// actors, game objects and vehicles step on as the unbroken run's, the
// player's too, whose scope tap comes on the unbroken run's frame (a frame
// late, it stood and walked on a frame apart: the hash parted 9 frames on),
// 148 frames on (the unbroken run's last frame). The player's grenade,
// made inside his body, leaves it as in the unbroken run: it ignores the
// body his client half holds (it ignored none and left it a quarter as fast
// 62 frames on, where the body had another handle). The driven truck 19800
// takes the spline after its saved one on its next lap: the spline it was
// on when the checkpoint was taken knows it as its user again and is freed
// as it leaves (it stayed occupied and the truck stopped before it 95
// frames on). 117 frames on soldier 5502's death by the player's strike
// drops his rifle and body in the unbroken run's frame: the server halves
// update in the saved order (made anew in guid order, the player updated
// before him and the strike's harm was in before his update, a frame
// early).
void ExpectTheServerWorldGoesOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    constexpr unsigned int kuFrames = 148;
    std::map<unsigned int, std::string> const xHashes = Hashes(raxResumed), xHashesOn = Hashes(raxUnbroken);
    for (unsigned int u = 3; u <= kuFrames; ++u)
    {
        ASSERT_EQ(xHashes.count(uLoadedFrame + u), 1u) << u;
        ASSERT_EQ(xHashesOn.count(uCheckpointFrame + u), 1u) << u;
        std::string const& rxResumed = xHashes.at(uLoadedFrame + u);
        std::string const& rxUnbroken = xHashesOn.at(uCheckpointFrame + u);
        EXPECT_EQ(rxResumed.substr(rxResumed.find(' ')), rxUnbroken.substr(rxUnbroken.find(' '))) << u << " frames after the load";
    }
}

// Each frame's tag lines ("World: tag G state S requested R kind K, L s
// left"), newest first, by frame.
std::map<unsigned int, std::vector<std::string>> TagLines(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::vector<std::string>> xTags;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2)
            xTags[uFrame];
        else if (uFrame && rxLine.rfind("World: tag ", 0) == 0)
            xTags[uFrame].push_back(rxLine);
    }
    return xTags;
}

// The tags a load makes again for the tagged soldiers go on where the saved
// ones stood (the record carries each tag's state, requested state, life
// left and intro time): on the load frame and every frame the unbroken run
// has after it, they are the unbroken run's, so the shot soldier 5502's
// tag, alive with half a second left, is alive on the load frame (made anew
// it passed through its finished and intro states) and ends when the
// unbroken run's does.
void ExpectTheTagsGoOnAsSaved(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                              std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    std::map<unsigned int, std::vector<std::string>> const xUnbroken = TagLines(raxUnbroken), xResumed = TagLines(raxResumed);
    ASSERT_EQ(xUnbroken.count(uCheckpointFrame), 1u);
    ASSERT_FALSE(xUnbroken.at(uCheckpointFrame).empty());
    EXPECT_EQ(xUnbroken.at(uCheckpointFrame)[0].rfind("World: tag 5502 state 1 requested 1 kind 1, ", 0), 0u)
        << xUnbroken.at(uCheckpointFrame)[0];
    unsigned int uCompared = 0, uFramesWithout = 0;
    // The player's taps go on as the unbroken run's (see
    // ExpectTheCameraAndPlayerGoOn), so the tags it puts on later (5503
    // again, 64 frames on) come on the same frames, to that run's end.
    for (auto it = xUnbroken.find(uCheckpointFrame); it != xUnbroken.end(); ++it)
    {
        unsigned int const uResumedFrame = uLoadedFrame + (it->first - uCheckpointFrame);
        ASSERT_EQ(xResumed.count(uResumedFrame), 1u) << "frame " << it->first - uCheckpointFrame << " after the checkpoint";
        EXPECT_EQ(xResumed.at(uResumedFrame), it->second) << "frame " << it->first - uCheckpointFrame << " after the checkpoint";
        uCompared += static_cast<unsigned int>(it->second.size());
        uFramesWithout += it->second.empty() ? 1u : 0u;
    }
    EXPECT_GT(uCompared, 15u);      // 18 a run: both soldiers' tags until they end
    EXPECT_GT(uFramesWithout, 30u); // the frames after the shot tag's end
}

// Each flock's birds' places hashed ("World: flock ... flock G birds hash
// H"), by frame and guid.
std::map<unsigned int, std::map<unsigned int, std::string>> FlockHashes(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::map<unsigned int, std::string>> xFrames;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        unsigned int uGuid = 0;
        size_t const uAt = rxLine.find(", flock ");
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2 || !uFrame ||
            rxLine.rfind("World: flock ", 0) != 0 || uAt == std::string::npos)
            continue;
        if (std::sscanf(rxLine.c_str() + uAt, ", flock %u birds hash %31s", &uGuid, acHash) == 2)
            xFrames[uFrame][uGuid] = acHash;
    }
    return xFrames;
}

// The flocks' client halves the load makes take up the saved ones' state
// (the birds' velocities, timers, orientations and clips, the flock's
// generator, the centre and states it had heard, the flocking engine's
// neighbours), and the periodic client updates' sweep takes up the saved
// one's place (the bird job's flock hears its server half's centre on the
// unbroken run's frames), so their birds fly on as the unbroken run's from
// the load frame to 55 frames on: the level's flock 9680 circling, the bird
// job's climbing.
void ExpectTheFlocksFlyOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame, std::vector<std::string> const& raxResumed,
                          unsigned int uLoadedFrame)
{
    constexpr unsigned int kuLevelFlock = 9680, kuNestFlock = 10000000;
    std::map<unsigned int, std::map<unsigned int, std::string>> const xUnbroken = FlockHashes(raxUnbroken), xResumed = FlockHashes(raxResumed);
    constexpr unsigned int kuFrames = 55;
    for (unsigned int const uGuid : {kuLevelFlock, kuNestFlock})
        for (unsigned int u = 0; u <= kuFrames; ++u)
        {
            ASSERT_EQ(xUnbroken.count(uCheckpointFrame + u), 1u);
            ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u);
            std::map<unsigned int, std::string> const& rxUnbroken = xUnbroken.at(uCheckpointFrame + u);
            std::map<unsigned int, std::string> const& rxResumed = xResumed.at(uLoadedFrame + u);
            ASSERT_EQ(rxUnbroken.count(uGuid), 1u);
            EXPECT_TRUE(rxResumed.count(uGuid) && rxResumed.at(uGuid) == rxUnbroken.at(uGuid))
                << "flock " << uGuid << "'s birds " << u << " frames after the checkpoint";
        }
}

// The walkers 19760/19761 and the follower 8822, whose client halves follow
// their server halves' published poses two frames behind them (each frame
// the half's worker copies the last pose into its interpolator, which shows
// it from the next frame): the record carries the pose the saved server
// half had published and the pose the saved half showed with its
// interpolator's samples, so the restored halves show what the saved ones
// showed on the load frame and the saved ones' poses after it, and their
// body rigs, poses and places are the unbroken run's from the load frame
// to 55 frames on (before, the restored halves stood at their server
// halves' places until their first copy, 4-12 cm ahead of the unbroken
// run's, and their rigs parted from the frame after the load). With them,
// and the published poses the run-overs and the blockers read, the world
// hash is the unbroken run's from the load frame until the resumed run's
// scope tap (7 frames on, see ExpectTheCameraAndPlayerGoOn), and the
// server world's to 8 frames on (it parted 3 frames on).
void ExpectTheWalkersShowOnAsSaved(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                   std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    constexpr unsigned int kuFrames = 55, kuWorldFrames = 6, kuServerFrames = 8;
    std::map<unsigned int, BrainsAndSquads> const xUnbroken = BrainNodesAndSquadThreats(raxUnbroken);
    std::map<unsigned int, BrainsAndSquads> const xResumed = BrainNodesAndSquadThreats(raxResumed);
    unsigned int uCompared = 0;
    for (unsigned int u = 0; u <= kuFrames; ++u)
    {
        ASSERT_EQ(xUnbroken.count(uCheckpointFrame + u), 1u) << u;
        ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u) << u;
        BrainsAndSquads const& rxUnbroken = xUnbroken.at(uCheckpointFrame + u);
        BrainsAndSquads const& rxResumed = xResumed.at(uLoadedFrame + u);
        for (unsigned int const uGuid : {19760u, 19761u, 8822u})
        {
            ASSERT_EQ(rxUnbroken.xRigs.count(uGuid), 1u) << uGuid << " " << u;
            for (auto const pxField : {&BrainsAndSquads::xRigs, &BrainsAndSquads::xPoses, &BrainsAndSquads::xPlaces})
            {
                std::map<unsigned int, std::string> const& rxOwn = rxResumed.*pxField;
                EXPECT_TRUE(rxOwn.count(uGuid) && rxOwn.at(uGuid) == (rxUnbroken.*pxField).at(uGuid))
                    << "walker " << uGuid << " " << u << " frames after the checkpoint";
            }
            ++uCompared;
        }
    }
    EXPECT_EQ(uCompared, 3 * (kuFrames + 1));
    std::map<unsigned int, std::string> const xHashes = Hashes(raxResumed), xHashesOn = Hashes(raxUnbroken);
    for (unsigned int u = 0; u <= kuServerFrames; ++u)
    {
        ASSERT_EQ(xHashes.count(uLoadedFrame + u), 1u);
        ASSERT_EQ(xHashesOn.count(uCheckpointFrame + u), 1u);
        std::string const& rxResumed = xHashes.at(uLoadedFrame + u);
        std::string const& rxUnbroken = xHashesOn.at(uCheckpointFrame + u);
        if (u <= kuWorldFrames)
            EXPECT_EQ(rxResumed, rxUnbroken) << "the world hash " << u << " frames after the load";
        EXPECT_EQ(rxResumed.substr(rxResumed.find(' ')), rxUnbroken.substr(rxUnbroken.find(' '))) << u << " frames after the load";
    }
}

// The marksman 19101's body rig on the load frame and the 20 frames after
// it: the load's relinks publish each read soldier's pose, so his client
// half's driver follows his server half from the load frame on, as the
// saved one did (it had no pose to follow in the load frame and the next,
// so two frames on the half showed a client update's sample of his facing,
// 5e-7 off, which his scan took into his aim: his rig was off in the last
// digits from then until 7 frames on). 14 frames on he aims at his squad's
// last known place of the player, taken up 12 frames on from where the
// player stood 10 frames on, which the resumed player's scope tap, on the
// unbroken run's frame, keeps the unbroken run's.
void ExpectTheMarksmanAimsOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                             std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    constexpr unsigned int kuMarksman = 19101, kuFrames = 20;
    std::map<unsigned int, BrainsAndSquads> const xUnbroken = BrainNodesAndSquadThreats(raxUnbroken);
    std::map<unsigned int, BrainsAndSquads> const xResumed = BrainNodesAndSquadThreats(raxResumed);
    for (unsigned int u = 0; u <= kuFrames; ++u)
    {
        ASSERT_EQ(xUnbroken.count(uCheckpointFrame + u), 1u);
        ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u);
        std::map<unsigned int, std::string> const& rxUnbroken = xUnbroken.at(uCheckpointFrame + u).xRigs;
        std::map<unsigned int, std::string> const& rxResumed = xResumed.at(uLoadedFrame + u).xRigs;
        ASSERT_EQ(rxUnbroken.count(kuMarksman), 1u) << u;
        EXPECT_TRUE(rxResumed.count(kuMarksman) && rxResumed.at(kuMarksman) == rxUnbroken.at(kuMarksman))
            << "the marksman's body rig " << u << " frames after the checkpoint";
    }
}

// Each actor brain's best knowledge ("World: knowledge G alert A best B"),
// by frame and guid.
std::map<unsigned int, std::map<unsigned int, unsigned int>> BestKnowledge(std::vector<std::string> const& raxLines)
{
    std::map<unsigned int, std::map<unsigned int, unsigned int>> xFrames;
    unsigned int uFrame = 0;
    for (std::string const& rxLine : raxLines)
    {
        char acHash[32] = {};
        unsigned int uGuid = 0, uAlert = 0, uBest = 0;
        if (std::sscanf(rxLine.c_str(), "World: frame %u hash %31s", &uFrame, acHash) == 2 || !uFrame)
            continue;
        if (std::sscanf(rxLine.c_str(), "World: knowledge %u alert %u best %u", &uGuid, &uAlert, &uBest) == 3)
            xFrames[uFrame][uGuid] = uBest;
    }
    return xFrames;
}

// Every actor brain names the unbroken run's best knowledge from the load
// frame to the unbroken run's end, the dead soldiers 5501 and 5503 too:
// their brains, which do not resume, name the saved best the knowledge
// record carries (they named none from the load on); the resumed ones find
// theirs again. And with the shared generator back and drawn as the
// unbroken run draws it, the player's grenade ignoring its thrower and the
// server halves updating in the saved order, the world hash is the
// unbroken run's on every frame from the load frame to the restored run's
// end, 148 frames on (the camera's shake turned otherwise from 10 frames
// on, the grenade left otherwise 62 frames on, and a soldier dropped his
// rifle a frame early 117 frames on).
void ExpectTheBestKnowledgeAndTheWorldGoOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                           std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    constexpr unsigned int kuWorldFrames = 148;
    std::map<unsigned int, std::map<unsigned int, unsigned int>> const xUnbroken = BestKnowledge(raxUnbroken);
    std::map<unsigned int, std::map<unsigned int, unsigned int>> const xResumed = BestKnowledge(raxResumed);
    unsigned int uCompared = 0, uDeadNamed = 0;
    for (auto it = xUnbroken.find(uCheckpointFrame); it != xUnbroken.end(); ++it)
    {
        unsigned int const u = it->first - uCheckpointFrame;
        ASSERT_EQ(xResumed.count(uLoadedFrame + u), 1u) << u;
        EXPECT_EQ(xResumed.at(uLoadedFrame + u), it->second) << "the best knowledge " << u << " frames after the checkpoint";
        uCompared += static_cast<unsigned int>(it->second.size());
        for (unsigned int const uDead : {5501u, 5503u})
            uDeadNamed += it->second.count(uDead) && it->second.at(uDead) == Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid ? 1u : 0u;
    }
    EXPECT_GT(uCompared, 500u);
    EXPECT_GT(uDeadNamed, 100u); // both name the player on every frame
    std::map<unsigned int, std::string> const xHashes = Hashes(raxResumed), xHashesOn = Hashes(raxUnbroken);
    for (unsigned int u = 0; u <= kuWorldFrames; ++u)
    {
        ASSERT_EQ(xHashes.count(uLoadedFrame + u), 1u) << u;
        ASSERT_EQ(xHashesOn.count(uCheckpointFrame + u), 1u) << u;
        EXPECT_EQ(xHashes.at(uLoadedFrame + u), xHashesOn.at(uCheckpointFrame + u)) << "the world hash " << u << " frames after the load";
    }
}

// The driven truck 19800 drives its loop of splines on as the unbroken run's
// truck, on every frame of a run carried on past the loop's next turn: the
// spline record carries the occupier with the occupied bit, so the spline
// it drove as the checkpoint was taken is freed as it leaves it (the read
// spline 19811 stayed occupied by none, and 97 frames on the truck stopped
// before it instead of choosing it). The number of frames compared.
unsigned int ExpectTheDrivenTruckDrivesItsLoopOn(std::vector<std::string> const& raxUnbroken, unsigned int uCheckpointFrame,
                                                 std::vector<std::string> const& raxResumed, unsigned int uLoadedFrame)
{
    constexpr unsigned int kuTruck = 19800, kuPastTheTurn = 110;
    std::map<unsigned int, BrainsAndSquads> const xUnbroken = BrainNodesAndSquadThreats(raxUnbroken);
    std::map<unsigned int, BrainsAndSquads> const xResumed = BrainNodesAndSquadThreats(raxResumed);
    unsigned int uCompared = 0;
    for (auto it = xUnbroken.find(uCheckpointFrame); it != xUnbroken.end(); ++it, ++uCompared)
    {
        unsigned int const u = it->first - uCheckpointFrame;
        EXPECT_EQ(xResumed.count(uLoadedFrame + u), 1u) << u;
        if (!xResumed.count(uLoadedFrame + u) || !it->second.xPlaces.count(kuTruck))
            continue;
        std::map<unsigned int, std::string> const& rxPlaces = xResumed.at(uLoadedFrame + u).xPlaces;
        EXPECT_TRUE(rxPlaces.count(kuTruck) && rxPlaces.at(kuTruck) == it->second.xPlaces.at(kuTruck))
            << "the truck's place " << u << " frames after the checkpoint";
    }
    EXPECT_GT(uCompared, kuPastTheTurn);
    return uCompared;
}

// The first run's checkpoint of the third objective (the newest autosave)
// loaded by a second run that makes no autosaves of its own (its level
// start's and first objectives' would take the rotating slots first): the
// world from the load on is the checkpoint's, and the mission carries on
// from it to its end, the objectives after the checkpoint completing there.
TEST(Tolva_Program_CheckpointLoad, TheRestoredWorldIsTheCheckpointsAndTheMissionCarriesOn)
{
    std::string const szHome = kszFirstHome + "-resumed";
    std::string const szTouches = kszScript + "-resumed";
    std::filesystem::remove_all(szHome);
    int iStatus = -1;
    std::vector<std::string> const axUnbroken =
        Tolva_Program_Tamber4Lines::RunForLines(Command(szHome, kuThirdsRunFrames, TOLVA_TAMBER4_TOUCH_SCRIPT, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    // The same run carried on.
    std::filesystem::remove_all(szHome + "-longer");
    std::vector<std::string> const axLonger =
        Tolva_Program_Tamber4Lines::RunForLines(Command(szHome + "-longer", 291, TOLVA_TAMBER4_TOUCH_SCRIPT, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    // The third objective completes as the player fires, but its checkpoint
    // waits while the shot's harm is held to be sent (a save would lose it):
    // it is taken in the frame the soldier's death sends its block, the last
    // of the first run, and the wave the block's timeline calls is answered
    // some frames later.
    ASSERT_FALSE(Hashes(axUnbroken).empty());
    unsigned int const uCheckpointFrame = Hashes(axUnbroken).rbegin()->first;
    ASSERT_GT(uCheckpointFrame, FrameOf(axLonger, "Objective 3: completed"));
    ASSERT_LT(uCheckpointFrame, FrameOf(axLonger, "Objective 4: completed"));
    ASSERT_GT(FrameOf(axLonger, "Spawn managers: 2 reinforcement calls answered, 1 spawned"), uCheckpointFrame + 1);

    // The load's yes at host frame 81, before this run's own shot: the slot
    // loads in full at once, and the save page's update of the next frame
    // (driven here as its buttons are) closes the load's box and reloads
    // the checkpoint in place at that frame's end, so the world goes on
    // from there: its frame 83 is the first run's 143, the frame after the
    // checkpoint's. The first run's touches after the checkpoint go on from
    // that frame, 60 frames earlier. No checkpoint holds menu pages, but the
    // restored player's aim through the scope opens its overlay as the load
    // ends, so its scope page and on-screen controls are up on the unbroken
    // run's frames (opened by its first frame's aim, they came up two
    // frames later and the scope tap, begun on the controls they replace,
    // was lost).
    WriteTouchesResumedAfterTheLoad(szTouches, 82, 60);
    std::vector<std::string> const axLoad = {"80:Frontend.InGame.Pause.OnLoadGame", "80:Frontend.SaveGame.SetSelectedSaveIndex 1",
                                             "80:Frontend.SaveGame.LoadSelectedGame", "81:GUIMenu.Messagebox.AcceptXButtonYes",
                                             "82:Frontend.SaveGame.OnUpdate", "83:Frontend.SaveGame.OnUpdate"};
    std::string szCommand = Command(szHome, 294, szTouches, axLoad);
    szCommand.insert(szCommand.rfind(" 2>&1"), " noautosave");
    std::vector<std::string> const axResumed = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    ASSERT_EQ(iStatus, 0);
    for (std::string const& rxLine : axResumed)
        EXPECT_EQ(rxLine.find("checkpoint refused"), std::string::npos) << rxLine;

    // The first frame after the yes is the checkpoint's frame of the first
    // run, and so is the frame of the page's update that applied the load.
    size_t const uYes = Find(axResumed, "> GUIMenu.Messagebox.AcceptXButtonYes");
    size_t const uApplied = Find(axResumed, "> Frontend.SaveGame.OnUpdate");
    ASSERT_LT(uYes, uApplied);
    ASSERT_LT(uApplied, axResumed.size());
    std::map<unsigned int, std::string> const xBefore = RestoredState(std::vector<std::string>(axResumed.begin(), axResumed.begin() + uYes));
    std::map<unsigned int, std::string> const xBeforeUpdate =
        RestoredState(std::vector<std::string>(axResumed.begin(), axResumed.begin() + uApplied));
    ASSERT_FALSE(xBefore.empty());
    unsigned int const uLoadedFrame = xBeforeUpdate.rbegin()->first + 1;
    std::map<unsigned int, std::string> const xResumed = RestoredState(axResumed), xFirst = RestoredState(axLonger);
    ASSERT_EQ(xResumed.count(xBefore.rbegin()->first + 1), 1u);
    ASSERT_EQ(xResumed.count(uLoadedFrame), 1u);
    ASSERT_EQ(xFirst.count(uCheckpointFrame), 1u);
    EXPECT_NE(xBefore.rbegin()->second, xFirst.at(uCheckpointFrame));
    EXPECT_EQ(xResumed.at(xBefore.rbegin()->first + 1), xFirst.at(uCheckpointFrame));
    EXPECT_EQ(xResumed.at(uLoadedFrame), xFirst.at(uCheckpointFrame));
    ExpectTheServerHashOfTheLoadFrame(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheTagsGoOnAsSaved(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheDrivenTruckStepsOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheServerWorldGoesOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);

    ExpectThePlayerWalksOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheCameraAndPlayerGoOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheBrainsResume(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheWalkersShowOnAsSaved(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheFlocksFlyOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheMarksmanAimsOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    ExpectTheBestKnowledgeAndTheWorldGoOn(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);
    std::filesystem::remove_all(szHome + "-longer");
    // The same run carried on past the truck's next turn of its loop.
    std::filesystem::remove_all(szHome + "-truck");
    std::vector<std::string> const axPastTheTurn =
        Tolva_Program_Tamber4Lines::RunForLines(Command(szHome + "-truck", 256, TOLVA_TAMBER4_TOUCH_SCRIPT, {}), iStatus);
    ASSERT_EQ(iStatus, 0);
    ExpectTheDrivenTruckDrivesItsLoopOn(axPastTheTurn, uCheckpointFrame, axResumed, uLoadedFrame);
    std::filesystem::remove_all(szHome + "-truck");

    ExpectNoSecondDrops(axLonger, uCheckpointFrame, axResumed, uLoadedFrame);

    // Its objectives are the checkpoint's: the third and the fourth were
    // complete there (the death's block reached the objectives in the
    // checkpoint's frame), and the fifth completes after the load, then the
    // mission ends.
    std::vector<std::string> const axAfterTheLoad(axResumed.begin() + static_cast<long>(uYes), axResumed.end());
    EXPECT_EQ(Find(axAfterTheLoad, "Objective 3: completed"), axAfterTheLoad.size());
    EXPECT_EQ(Find(axAfterTheLoad, "Objective 4: completed"), axAfterTheLoad.size());
    size_t uPrevious = uYes;
    for (std::string const& rxLine : {"Objective 5: completed", "Mission: ended in success"})
    {
        SCOPED_TRACE(rxLine);
        size_t const uAt = Find(axResumed, rxLine);
        ASSERT_LT(uAt, axResumed.size());
        EXPECT_GT(uAt, uPrevious);
        EXPECT_EQ(std::count(axResumed.begin(), axResumed.end(), rxLine), 1);
        uPrevious = uAt;
    }
    std::filesystem::remove_all(szHome);
    std::filesystem::remove(szTouches);
}
} // namespace Tolva_Program_CheckpointLoad_Test_Local
