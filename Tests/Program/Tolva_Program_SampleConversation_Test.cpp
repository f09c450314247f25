// tamber4 on the sample level's unseen copy (samples/unseen/sample_level.tlx:
// the same level and mission, its soldiers' sight and hearing cut to a
// hundredth of their reach), past the dialogue manager's first conversation
// cooldown. The dialogue manager holds every conversation while the AI holds
// a last known position of a player, and on the sample level itself the
// Axis squads see the player from the start; here nobody sees or hears him,
// so no position is ever held. The two talking soldiers walk their lanes,
// stay calm (they are of the player's side), and once the cooldown has run
// out one of them finds the other mid-lane with the player near, pairs them
// into the mission's conversation, they meet and speak its four lines. The
// host steps the sound output with the frames (--audio-step), so dialogue
// lines end: without that nothing pulls the sound output in a headless run,
// every spoken line plays on for ever and the level's own dialogue graph,
// waiting on its first line, never lets a conversation start.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_player_spawn_samples.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace Tolva_Program_SampleConversation_Test_Local
{
// The per-second dialogue line's conversations started and lines spoken.
struct DialogueCounts
{
    unsigned int uStarted = 0;
    unsigned int uLines = 0;
};

bool ReadDialogueLine(std::string const& rszLine, DialogueCounts& rxOut)
{
    if (rszLine.rfind("Dialogue: ", 0) != 0)
        return false;
    std::size_t const uPlayed = rszLine.find(" played, ");
    return uPlayed != std::string::npos &&
           std::sscanf(rszLine.c_str() + uPlayed, " played, %u conversations started, %u lines spoken", &rxOut.uStarted, &rxOut.uLines) == 2;
}

TEST(Tolva_Program_SampleConversation, TheTwoTalkingSoldiersPairAfterTheCooldownAndSpeakTheirLines)
{
    namespace C = Tamber4_ConversationSamples;
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + TOLVA_TAMBER4_CONTENT + "' --home '" +
                                  TOLVA_TAMBER4_CONTENT +
                                  "/../program-test-conversation' --frames 1500 --hash-every 100 --random-seed 1 --audio-step "
                                  "-- 'level=Samples\\unseen\\sample_level.tlx' 2>&1";
    int iStatus = -1;
    std::vector<std::string> const axLines = Tolva_Program_Tamber4Lines::RunForLines(szCommand, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_EQ(axLines.empty() ? std::string() : axLines.back(), "tamber4: ran 1500 frames");
    std::vector<DialogueCounts> axSeconds;
    for (std::string const& rxLine : axLines)
        if (DialogueCounts xCounts; ReadDialogueLine(rxLine, xCounts))
            axSeconds.push_back(xCounts);
    // One line a second of the 50 s run.
    ASSERT_GE(axSeconds.size(), 49u);
    // Nothing starts inside the first 30 s (the cooldown from the start);
    // by the end one conversation has started and all four lines are spoken.
    unsigned int uFirstStarted = 0;
    while (uFirstStarted < axSeconds.size() && axSeconds[uFirstStarted].uStarted == 0)
        ++uFirstStarted;
    EXPECT_GE(uFirstStarted, 29u);
    ASSERT_LT(uFirstStarted, axSeconds.size());
    EXPECT_EQ(axSeconds.back().uStarted, 1u);
    EXPECT_EQ(axSeconds.back().uLines, 4u);
    // Their squad never knew a threat.
    std::string const szSquad = "World: squad " + std::to_string(C::kuSquadGuid) + " ";
    std::string szLastSquadLine;
    for (std::string const& rxLine : axLines)
        if (rxLine.rfind(szSquad, 0) == 0)
            szLastSquadLine = rxLine;
    EXPECT_EQ(szLastSquadLine, szSquad + "best threat 999, 0 in combat, 2 relaxed");
    // Nobody ever knew the player, so no last known position held the
    // conversation back: no squad line names a threat or a soldier in
    // combat, no knowledge line a known target.
    unsigned int uSquadLines = 0;
    for (std::string const& rxLine : axLines)
    {
        if (rxLine.rfind("World: squad ", 0) == 0)
        {
            ++uSquadLines;
            EXPECT_NE(rxLine.find(" best threat 999, 0 in combat, "), std::string::npos) << rxLine;
        }
        if (rxLine.rfind("World: knowledge ", 0) == 0)
            EXPECT_EQ(rxLine.substr(rxLine.size() - 6), " known") << rxLine;
    }
    EXPECT_GT(uSquadLines, 14u);
    // Walking their lanes, turning and meeting, the two keep well right of
    // the multiplayer start points and the match players' walks from them
    // (along z from x 0 and 4): a soldier there stands in a joining
    // player's way.
    float const fClearX = Tamber4_PlayerSpawnSamples::kafSlot1Start[0] + 4.0f;
    unsigned int uPositions = 0;
    for (std::string const& rxLine : axLines)
    {
        unsigned int uGuid = 0;
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f)", &uGuid, &fX, &fY, &fZ) != 4 || uGuid < C::kuFirstSoldierGuid ||
            uGuid >= C::kuFirstSoldierGuid + C::kuSoldiers)
            continue;
        ++uPositions;
        EXPECT_GT(fX, fClearX) << rxLine;
    }
    EXPECT_GE(uPositions, 2u * 14u);
    // The level's looping music track (2 s bars, body from the second bar,
    // outro from the fourth) moves with the stepped sound output: the
    // per-second music line's bar runs 1, 2, 3, then goes back to the body's
    // 2 at each outro and on to 3 again.
    std::vector<int> aiBars;
    for (std::string const& rxLine : axLines)
        if (int iBar = 0; std::sscanf(rxLine.c_str(), "Music: track patrol, bar %d", &iBar) == 1 && (aiBars.empty() || aiBars.back() != iBar))
            aiBars.push_back(iBar);
    ASSERT_GE(aiBars.size(), 20u);
    EXPECT_EQ(aiBars[0], 1);
    for (std::size_t u = 1; u < aiBars.size(); ++u)
        EXPECT_EQ(aiBars[u], u % 2 == 1 ? 2 : 3) << "bar change " << u;
}

} // namespace Tolva_Program_SampleConversation_Test_Local
