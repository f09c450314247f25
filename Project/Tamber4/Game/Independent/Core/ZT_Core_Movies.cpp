/*
 * Plays the start-up logo and a level's intro or outro movie one frame per call, and sets the
 * movie, subtitle, particle and cutscene switches that go with the game's states. PlayLogo begins
 * its movie itself and remembers that in s_bLogoBegun, which OnStartupEnter clears. A level movie
 * is begun by OnIntroMovieEnter, advanced by PlayIntroFrame until that returns false, and followed
 * by OnIntroMovieExit, which undoes the skip settings held in Tolva_FMV. Render frames, menus and
 * sound go through the installed ZT_Core_MovieNeighbours.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_Movies.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_Core_Movies_Local
{
namespace
{
ZT_Core_MovieNeighbours g_xDefaultNeighbours;
// Never null: it starts at the defaults and Set turns null back into them, so Get can dereference
// it. The object is not owned here and must outlive its installation.
ZT_Core_MovieNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_Core_Movies_Local

void ZT_Core_MovieNeighbours::BeginFrame() { Tolva_Render::BeginFrame(); }

void ZT_Core_MovieNeighbours::EndFrame(bool bPresent) { Tolva_Render::EndFrame(bPresent); }

void ZT_Core_MovieNeighbours::UpdateMenus() { Tolva_GUIMenu_System::Update(false); }

void ZT_Core_MovieNeighbours::RenderMenus() { Tolva_GUIMenu_System::Render(); }

void ZT_Core_MovieNeighbours::UpdateSound() { Tolva_Audio_Systems_Manager::Update(); }

void ZT_Core_MovieNeighbours::Set(ZT_Core_MovieNeighbours* pxNeighbours)
{
    using namespace ZT_Core_Movies_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_Core_MovieNeighbours& ZT_Core_MovieNeighbours::Get() { return *ZT_Core_Movies_Local::g_pxNeighbours; }

void ZT_Core_Movies::EarlyInitialise()
{
    Tolva_VideoToTexture::s_pfnRenderSubtitleCB = &Tolva_FMVSubtitles::RenderSubtitleByTime;
    Tolva_PFX_System::s_bClearTemplatesOnReset = false;
}

// Turns both of EarlyInitialise's switches the other way and forgets the logo, so a later start-up
// can begin it again.
void ZT_Core_Movies::Shutdown()
{
    Tolva_VideoToTexture::s_pfnRenderSubtitleCB = nullptr;
    Tolva_PFX_System::s_bClearTemplatesOnReset = true;
    s_bLogoBegun = false;
}

void ZT_Core_Movies::OnStartupEnter()
{
    // Without this a second start-up would take the logo as already begun, find nothing playing
    // and pass it by.
    s_bLogoBegun = false;
    TOLVA_TRACED_CALL(Tolva_FMV::SetAudioUpdateFlags(0));
}

// The call that begins the movie also draws its first frame. Once begun, the two arguments are no
// longer looked at.
bool ZT_Core_Movies::PlayLogo(unsigned char const* pucMovie, unsigned int uBytes)
{
    if (!s_bLogoBegun)
    {
        // Returns with the flag still clear, so a later call that brings a loaded buffer can still
        // begin the logo.
        if (!pucMovie || uBytes == 0)
            return false;
        // Set before the attempt, so a buffer that fails is tried and reported once; later calls
        // fall through to the IsPlaying test and return false.
        s_bLogoBegun = true;
        // Language 0, no skipping, letterboxed, once, channel 0, no preset.
        if (!TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_BeginPlayFromBfr(pucMovie, uBytes, 0, -1.0f, true, false, 0, 0)))
        {
            Tolva_CommandConsole::Printf("Core: the logo movie \"%s\" holds no movie: skipped",
                                         ZT_Core_GameState_Startup_Game::kszLogoMovie);
            return false;
        }
        Tolva_CommandConsole::Printf("Core: the logo movie \"%s\" plays (%u bytes)",
                                     ZT_Core_GameState_Startup_Game::kszLogoMovie, uBytes);
    }
    if (!Tolva_FMV::IsPlaying())
        return false;
    ZT_Core_MovieNeighbours& rxFrame = ZT_Core_MovieNeighbours::Get();
    TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_Update(nullptr));
    // The movie's file loads on a thread: waiting for it here keeps the
    // logo's frames (and so the start-up's) the same whatever that thread's
    // timing; from then on the player's stepped clock counts them.
    TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_WaitForOpen());
    rxFrame.BeginFrame();
    TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_Render(true));
    rxFrame.EndFrame(true);
    return true;
}

bool ZT_Core_Movies::OnIntroMovieEnter(bool bPlay, bool bOutro)
{
    // These refusals come before any Tolva_FMV setting is touched, so a movie that is not wanted
    // leaves the player as it was.
    if (!bPlay || ZT_Game::IsHostRequestedFMVSkip() || ZT_Core_MovieNeighbours::Get().HaveOtherPlayersFinishedMovie() ||
        ZT_Settings::GetGameMode() != GAMEMODE_CAMPAIGN)
        return false;
    // A null or an empty name both count as the level having no such movie.
    char const* const szMovie = bOutro ? ZT_Levels::GetCurrentLevelOutroFMV() : ZT_Levels::GetCurrentLevelIntroFMV();
    if (!szMovie || !*szMovie)
        return false;
    TOLVA_TRACED_CALL(Tolva_FMV::SetAudioUpdateFlags(0));
    // The movies carry one audio track for languages 14 to 16.
    int const iLanguage = GetMovieLanguage(Tolva_LocalisedText::GetCurrentLanguage(),
                                           ZT_Levels::DoesCurrentLevelOverrideLanguage());
    // For example, language 15 plays track 6, language 3 plays track 3, and either plays track 0
    // when the level overrides the language.
    if (!TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_BeginPlay(szMovie, iLanguage, 0.0f, true, false, 0,
                                                            Tolva_GetHashID("FMV"))))
    {
        Tolva_CommandConsole::Printf("Game: the level's movie \"%s\" could not begin: skipped", szMovie);
        return false;
    }
    // Changed only once the movie has begun, so a failed start keeps the default skipping. Both
    // stay in force until OnIntroMovieExit, and would carry over to the next movie without it.
    Tolva_FMV::s_bAllowDefaultSkipBehaviour = false;
    Tolva_FMV::s_pfnUpdateCallback = &ZT_Actor_InputHandler::UpdateFMVSkipCallback;
    return true;
}

bool ZT_Core_Movies::PlayIntroFrame()
{
    if (!Tolva_FMV::IsPlaying())
        return false;
    ZT_Core_MovieNeighbours& rxFrame = ZT_Core_MovieNeighbours::Get();
    // Asked on every frame, as the others may finish midway. The skip does not return early: this
    // frame is still updated and drawn and reports true, and the end shows at the IsPlaying test
    // of a later call.
    if (rxFrame.HaveOtherPlayersFinishedMovie())
        TOLVA_TRACED_CALL(Tolva_FMV::ForceSkip());
    TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_Update(nullptr));
    rxFrame.UpdateMenus();
    // The movie was begun with its own audio update flags at 0, so the sound systems get their
    // update from here.
    rxFrame.UpdateSound();
    rxFrame.BeginFrame();
    // The picture is drawn first, then the menus and last the subtitles, so that it does not cover
    // them; all three must fall between BeginFrame and EndFrame.
    TOLVA_TRACED_CALL(Tolva_FMV::NonBlocking_Render(false));
    rxFrame.RenderMenus();
    TOLVA_TRACED_CALL(Tolva_VideoToTexture_System::Render_Subtitles());
    rxFrame.EndFrame(true);
    return true;
}

void ZT_Core_Movies::OnIntroMovieExit()
{
    // Writes fixed values, so it does no harm when OnIntroMovieEnter returned false and changed
    // nothing.
    Tolva_FMV::s_bAllowDefaultSkipBehaviour = true;
    Tolva_FMV::s_pfnUpdateCallback = nullptr;
}

void ZT_Core_Movies::OnFrontEndEnter()
{
    TOLVA_TRACED_CALL(Tolva_Cutscene_System::SetWidescreenRatio(kfFrontEndWidescreenWidth, kfFrontEndWidescreenHeight));
}

void ZT_Core_Movies::OnFrontEndExit()
{
    // Sets the level's ratio outright: OnFrontEndEnter saves nothing, so a ratio in force before
    // the front end is not brought back.
    TOLVA_TRACED_CALL(Tolva_Cutscene_System::SetWidescreenRatio(kfLevelWidescreenWidth, kfLevelWidescreenHeight));
}

// Movie subtitles follow the player's setting, in opaque white.
bool Tolva_FMVSubtitles::Project_ShouldDisplaySubtitles(wchar_t const*)
{
    // Read from the profile at each call, so a changed setting counts from the next query; the
    // text itself plays no part.
    return ZT_Player::s_xPlayerProfile.GetSoundSettings().m_bSubtitles;
}

unsigned int Tolva_FMVSubtitles::Project_GetTextARGB() { return 0xFFFFFFFFu; }

void ZT_Core_Movies::OnFinishingPlayingEnter() { TOLVA_TRACED_CALL(Tolva_Cutscene_System::StopAllCutscenes()); }
