#pragma once
// ZT_Core_Movies: what the game core's states do about movies and cutscenes:
// the start-up's logo movie, the cutscene bars of the front end, the end of
// a level's cutscenes, and the movie hooks of early start-up.
//
// The logo: once its buffer is loaded the start-up state hands it here every
// frame. The first time it is begun from the buffer (a buffer that holds no
// movie is skipped with a console line); while it plays each frame updates
// the movie, opens a render frame, draws the movie and ends the frame. The
// first update opens the movie, whose file loads on a thread: the update
// waits for that load (on its state), so the logo lasts the same number of
// frames on every run, counted by the player's stepped clock. The start-up
// goes on once nothing plays: at once without a logo.
//
//   if (ZT_Core_Movies::PlayLogo(pucBuffer, uBytes)) return;   // still playing
//
// The render frame goes through an installable ZT_Core_MovieNeighbours, so a
// test can record the frames without a renderer.
//
// Threads: main thread only.

class ZT_Core_MovieNeighbours
{
public:
    virtual ~ZT_Core_MovieNeighbours() = default;
    // Tolva_Render::BeginFrame and EndFrame by default.
    virtual void BeginFrame();
    virtual void EndFrame(bool bPresent);
    // The menus' update (not forced) and render, and the sound systems'
    // update, by default.
    virtual void UpdateMenus();
    virtual void RenderMenus();
    virtual void UpdateSound();
    // Whether every other player of the session has finished the movie;
    // false while there is no one else (until the lobby is built, always).
    virtual bool HaveOtherPlayersFinishedMovie() const { return false; }

    // Null restores the defaults.
    static void Set(ZT_Core_MovieNeighbours* pxNeighbours);
    static ZT_Core_MovieNeighbours& Get();
};

class ZT_Core_Movies
{
public:
    static constexpr float kfFrontEndWidescreenWidth = 16.0f;
    static constexpr float kfFrontEndWidescreenHeight = 9.0f;
    static constexpr float kfLevelWidescreenWidth = 2.35f;
    static constexpr float kfLevelWidescreenHeight = 1.0f;

    // Early start-up: every drawn video frame draws its subtitle for the
    // played time; particle templates stay loaded across level resets.
    static void EarlyInitialise();
    static void Shutdown();

    // The start-up state's enter: the movie's frames update no sound system.
    static void OnStartupEnter();
    // True while the logo plays (after this frame's calls); false once it
    // has ended, could not start, or there is none (null buffer).
    static bool PlayLogo(unsigned char const* pucMovie, unsigned int uBytes);
    static bool IsLogoBegun() { return s_bLogoBegun; }

    // The level's intro-movie state's enter: when asked to play, in the
    // campaign's kind of game, without the host's skip and with players
    // still to see it, the level's intro (or outro) movie begins: the
    // movie's frames update no sound system, the language is the game's
    // (6 for 14 to 16; 0 when the level overrides it), the game's skip test
    // replaces the player's skip keys. A movie that cannot begin is skipped
    // with a console line.
    static constexpr int kiSharedLanguage = 6;
    static int GetMovieLanguage(unsigned int uLanguage, bool bLevelOverridesLanguage)
    {
        if (bLevelOverridesLanguage)
            return 0;
        return uLanguage >= 14 && uLanguage <= 16 ? kiSharedLanguage : static_cast<int>(uLanguage);
    }
    static bool OnIntroMovieEnter(bool bPlay, bool bOutro);
    // The level's intro-movie state: while a movie plays, one frame of it
    // (ended at once when every other player has finished it): true; false
    // once nothing plays. Leaving the state gives skipping back to the
    // player and drops the game's skip callback.
    static bool PlayIntroFrame();
    static void OnIntroMovieExit();

    // The front end frames cutscenes 16:9; leaving it, the level's 2.35:1.
    static void OnFrontEndEnter();
    static void OnFrontEndExit();
    // A level finishes: its cutscenes end.
    static void OnFinishingPlayingEnter();

    static void Test_Reset() { s_bLogoBegun = false; }

private:
    static inline bool s_bLogoBegun = false;
};
