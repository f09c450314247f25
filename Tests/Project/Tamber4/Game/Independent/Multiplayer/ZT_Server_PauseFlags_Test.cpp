// The server's default pause-flag answers: the player info keeps the pause
// state the message handler sets, and its client update carries it.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include <gtest/gtest.h>

namespace zt_server_pauseflags_test
{
// No player info holds this guid until the test constructs one, so the same value serves the
// missing case and the present one.
constexpr unsigned int kuPauseInfo = 14101;

TEST(ZT_ServerPauseFlags, ThePlayerInfoKeepsThePauseStateAndItsUpdateCarriesIt)
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    using Flags = ZT_Server_Neighbours::PauseFlags;
    // The base class is used directly, with no fake installed, so its own getter and setter run
    // against the real player info.
    ZT_Server_Neighbours xDefault;
    Flags xRead;
    EXPECT_FALSE(xDefault.GetPauseFlags(kuPauseInfo, xRead)) << "no player info";
    xDefault.SetPauseFlags(kuPauseInfo, Flags{true, true, true}); // nobody to keep it

    ZT_ServerEntity_PlayerInfo xInfo(kuPauseInfo, false);
    ASSERT_TRUE(xDefault.GetPauseFlags(kuPauseInfo, xRead));
    // All three flags read clear even though a set with all three true came earlier, so that set
    // left nothing behind for the later player info.
    EXPECT_FALSE(xRead.bPaused || xRead.bUnpauseRequested || xRead.bGUIMovie);
    struct Case
    {
        // The rows run in order on one player info, so a row must also clear what the row before
        // it set: after paused with movie comes unpause requested alone.
        Flags xFlags;
        unsigned int uBits;
    } const axCases[] = {
        {{true, false, false}, Update::FLAG_PAUSED},
        {{true, true, false}, Update::FLAG_PAUSED | Update::FLAG_READY_TO_RESUME},
        {{true, false, true}, Update::FLAG_PAUSED | Update::FLAG_MOVIE_PAUSE},
        {{false, true, false}, Update::FLAG_READY_TO_RESUME},
        {{false, false, false}, 0},
    };
    // The payload's flag word is masked to these three bits, so other flags in it cannot affect
    // the comparison.
    constexpr unsigned int kuPauseBits = Update::FLAG_PAUSED | Update::FLAG_READY_TO_RESUME | Update::FLAG_MOVIE_PAUSE;
    for (Case const& rxCase : axCases)
    {
        xDefault.SetPauseFlags(kuPauseInfo, rxCase.xFlags);
        ASSERT_TRUE(xDefault.GetPauseFlags(kuPauseInfo, xRead));
        EXPECT_EQ(rxCase.xFlags.bPaused, xRead.bPaused) << rxCase.uBits;
        EXPECT_EQ(rxCase.xFlags.bUnpauseRequested, xRead.bUnpauseRequested) << rxCase.uBits;
        EXPECT_EQ(rxCase.xFlags.bGUIMovie, xRead.bGUIMovie) << rxCase.uBits;
        ZT_PlayerInfo_UpdatePayload xPayload;
        xInfo.PeekUpdateData(xPayload);
        EXPECT_EQ(rxCase.uBits, xPayload.m_uFlags & kuPauseBits);
    }
}
} // namespace zt_server_pauseflags_test
