/*
 * Plays one full-screen movie at a time, from a file name or from a memory buffer. A begin call
 * goes through PrePlay, which creates the video object and records the source; NonBlocking_Update
 * then opens it, steps it, handles skips and finally runs PostPlay, which releases it. The
 * blocking calls, the network message and the console command drive that same cycle in a frame
 * loop. The movie's state lives in the globals below and in static members, and a null video
 * pointer means that nothing is playing.
 */
#include "Tolva/Independent/FMV/Tolva_FMV.h"

#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <strings.h>

namespace
{
// The movie of the play in progress. The name is the player's own copy: a
// caller's string need not outlive the call that started the movie.
Tolva_VideoToTexture* g_pxVideoToTexture = nullptr;
std::string g_szFilename;
// Tells OpenAndPlay which source to use, the name or the buffer.
bool g_bHasFilename = false;
// Only the pointer is kept, not a copy: the caller's buffer has to stay alive at least until a
// later update has opened the movie.
void const* g_pPreBufferedData = nullptr;
unsigned int g_uPreBufferedDataSize = 0;
Tolva_Overlay_Quad g_xFMVBackgroundQuad{};
}  // namespace

void Tolva_FMV::Initialise()
{
    Tolva_CommandConsole::AddCmd(L"GUIMenu.FMV.PlayFullscreen", &ConsoleCmd_PlayFullscreen);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 227,
                                         &Tolva_Network_MessageTable::Serve<&HandleMessage>);
}

Tolva_VideoToTexture* Tolva_FMV::GetVideo() { return g_pxVideoToTexture; }

bool Tolva_FMV::Pause()
{
    if (!g_pxVideoToTexture)
        return false;
    // This only files a request with the video object; true means there was a movie to ask, not
    // that it has already paused.
    g_pxVideoToTexture->RequestPause();
    return true;
}

bool Tolva_FMV::Resume()
{
    if (!g_pxVideoToTexture)
        return false;
    g_pxVideoToTexture->RequestResume();
    return true;
}

bool Tolva_FMV::PrePlay(char const* szName, void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                        int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset)
{
    // With the test stub on, the play is reported as started but no video object exists, so the
    // next update reports the end.
    if (s_bTestStubPlayer)
        return true;
    // One movie at a time: a second play would lose the first one's object
    // (and its player) without ending it.
    if (g_pxVideoToTexture)
    {
        Tolva_CommandConsole::Printf("FMV: a movie is already playing; \"%s\" is not started", szName ? szName : "(buffer)");
        return false;
    }
    Tolva_VideoToTexture* pxVideo = new Tolva_VideoToTexture();
    pxVideo->m_uFlags = bLoop ? Tolva_VideoToTexture::kuFlagLooped : 0u;
    pxVideo->m_bFollowGameTime = false;
    pxVideo->m_iRenderOption = iRenderOption;
    // Channel 0 means no choice: the video object keeps the channel it was made with.
    if (uChannel != 0)
        pxVideo->m_uMixerChannel = uChannel;
    pxVideo->m_uMixerPreset = uPreset;
    g_pxVideoToTexture = pxVideo;
    g_bHasFilename = szName != nullptr;
    g_szFilename = szName ? szName : "";
    g_pPreBufferedData = pBuffer;
    g_uPreBufferedDataSize = uBytes;
    // The current language is looked up once, at the start, so changing it during the movie does
    // not switch the track.
    if (iLanguage == kiCurrentLanguage)
        iLanguage = int(Tolva_LocalisedText::GetCurrentLanguage());
    // The language number serves directly as the sound track index when the movie is opened.
    s_uSoundTrackIdx = static_cast<unsigned int>(iLanguage);
    s_bSkipping = false;
    s_fTimeBeforeSkipAllowed = fTimeBeforeSkip;
    s_bIsFinished = false;
    // Paired with the Unpause in PostPlay, so a play that gets this far has to end there for the
    // music to come back.
    Tolva_Dynamic_Music_System::Pause();
    // The callback gets the video object before it is opened, and GetVideo already returns the
    // same one.
    if (s_pfnPrePlayCallback)
        s_pfnPrePlayCallback(pxVideo);
    Platform_PrePlay();
    return true;
}

bool Tolva_FMV::NonBlocking_BeginPlayFromBfr(void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                                             int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset)
{
    if (!IsMovieBuffer(pBuffer, uBytes))
        return false;
    return PrePlay(nullptr, pBuffer, uBytes, iLanguage, fTimeBeforeSkip, iRenderOption, bLoop, uChannel, uPreset);
}

bool Tolva_FMV::NonBlocking_BeginPlay(char const* szName, int iLanguage, float fTimeBeforeSkip, int iRenderOption, bool bLoop,
                                      unsigned int uChannel, unsigned int uPreset)
{
    if (!szName || !*szName)
        return false;
    return PrePlay(szName, nullptr, 0, iLanguage, fTimeBeforeSkip, iRenderOption, bLoop, uChannel, uPreset);
}

// Returns true when the movie is to end. A skip takes two updates: the one that accepts it sets
// s_bSkipping and returns false, the next returns true.
bool Tolva_FMV::UpdateInput(bool bGameSkip)
{
    Tolva_Input::Update();
    Platform_UpdateInput();
    // A skip accepted on an earlier update ends the movie now.
    if (s_bSkipping)
        return true;
    bool const bRequest = bGameSkip || (s_bAllowDefaultSkipBehaviour && Platform_CheckForFMVSkip());
    // The time is measured on the movie, not the clock: with 0.5 a request at 0.3 seconds played
    // is dropped, not remembered. A negative limit refuses each request made here.
    if (bRequest && s_fTimeBeforeSkipAllowed >= 0.0f && g_pxVideoToTexture &&
        g_pxVideoToTexture->Platform_GetPlayedTimeInSeconds() >= s_fTimeBeforeSkipAllowed)
        s_bSkipping = true;
    return false;
}

// Needs a video object: the pointer is used unchecked, and NonBlocking_Update calls this only
// after its own null check.
void Tolva_FMV::OpenAndPlay()
{
    Tolva_VideoToTexture& rxVideo = *g_pxVideoToTexture;
    if (g_bHasFilename)
        rxVideo.Open(g_szFilename.c_str(), -1, s_uSoundTrackIdx);
    else
        rxVideo.Open(const_cast<void*>(g_pPreBufferedData), g_uPreBufferedDataSize, -1, s_uSoundTrackIdx);
    rxVideo.Play();
}

// One step of the movie; true means call again next frame. On the update that ends it, PostPlay
// has already run by the time this returns false. pbErrored is left untouched when there was
// nothing to update, so callers should set it beforehand.
bool Tolva_FMV::NonBlocking_Update(bool* pbErrored)
{
    bool const bWasFinished = s_bIsFinished;
    if (!g_pxVideoToTexture)
    {
        s_bIsFinished = true;
        return false;
    }
    if (bWasFinished)
        return false;
    // An end seen here skips the callback, the input and the video update, and goes straight to
    // the clean-up.
    bool bEnd = !Platform_NonBlocking_Update() || s_bIsFinished;
    if (!bEnd)
    {
        // The game decides about skips through its callback (it calls
        // ForceSkip), so its own answer here is no request.
        if (s_pfnUpdateCallback)
            s_pfnUpdateCallback();
        s_bIsFinished = UpdateInput(false);
        bEnd = s_bIsFinished;
    }
    if (!bEnd)
    {
        Tolva_VideoToTexture_System::Update();
        int const iState = g_pxVideoToTexture->m_iState;
        bEnd = iState == Tolva_VideoToTexture::STATE_FINISHED || iState == Tolva_VideoToTexture::STATE_FAILED;
        // Opening waits for the first update that finds the object initialised, so the begin calls
        // return without touching the movie data through the player.
        if (!bEnd && iState == Tolva_VideoToTexture::STATE_INITIALISED)
            OpenAndPlay();
    }
    if (!bEnd && !s_bIsFinished)
    {
        if (pbErrored)
            *pbErrored = false;
        return true;
    }
    s_bIsFinished = true;
    PostPlay(pbErrored);
    return false;
}

void Tolva_FMV::NonBlocking_WaitForOpen()
{
    if (g_pxVideoToTexture)
        g_pxVideoToTexture->Platform_WaitForOpen();
}

void Tolva_FMV::PostPlay(bool* pbErrored)
{
    // The state has to be read before the object is destroyed below. A movie that was skipped or
    // ran to its end gives false.
    if (pbErrored)
        *pbErrored = g_pxVideoToTexture && g_pxVideoToTexture->m_iState == Tolva_VideoToTexture::STATE_FAILED;
    Tolva_Dynamic_Music_System::Unpause();
    // The video object still exists during this callback, so a new movie cannot be started from
    // it: PrePlay refuses while the pointer is set.
    if (s_pfnPostPlayCallback)
        s_pfnPostPlayCallback();
    Platform_PostPlay();
    if (g_pxVideoToTexture)
        g_pxVideoToTexture->Destroy(false);
    // Clearing the pointer is what lets PrePlay accept the next movie.
    g_pxVideoToTexture = nullptr;
    g_bHasFilename = false;
    g_szFilename.clear();
    g_pPreBufferedData = nullptr;
    g_uPreBufferedDataSize = 0;
}

void Tolva_FMV::NonBlocking_Render(bool bSubtitles)
{
    if (s_bIsFinished || !g_pxVideoToTexture)
        return;
    // The background is drawn before the state is looked at, so the screen is covered while the
    // movie is still opening too.
    Tolva_Overlay_Quad& rxQuad = g_xFMVBackgroundQuad;
    rxQuad.SetRectXY(0.0f, 0.0f, float(Tolva_Viewport::GetWidth()), float(Tolva_Viewport::GetHeight()));
    rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    for (unsigned int& ruColour : rxQuad.m_auColour)
        ruColour = 0xFF000000u;
    rxQuad.m_bPerCornerColour = false;
    rxQuad.m_iTextureIndex = -1;
    rxQuad.Render(true);
    Tolva_Render::FlushDisplay();
    int const iState = g_pxVideoToTexture->m_iState;
    if (iState != Tolva_VideoToTexture::STATE_PLAYING && iState != Tolva_VideoToTexture::STATE_PAUSED)
        return;
    g_pxVideoToTexture->Render();
    if (bSubtitles)
        Tolva_VideoToTexture_System::Render_Subtitles();
}

// Runs whole frames until the movie ends and returns false if it failed. Under the test stub the
// first update returns false without writing bErrored, so the result is true.
bool Tolva_FMV::RunBlockingFrames()
{
    bool bErrored = false;
    while (NonBlocking_Update(&bErrored))
    {
        Tolva_Timers::HandlePrimaryTimer();
        Tolva_Audio_Systems_Manager::Update(s_uAudioUpdateFlags, false);
        Platform_Blocking_Update();
        Tolva_Render::BeginFrame();
        // Once the update has returned true the movie is still live, so this frame can draw it.
        NonBlocking_Render(true);
        Tolva_Render::EndFrame(true);
    }
    return !bErrored;
}

bool Tolva_FMV::Blocking_Play(char const* szName, int iLanguage, float fTimeBeforeSkip, int iRenderOption, bool bLoop,
                              unsigned int uChannel, unsigned int uPreset)
{
    if (!NonBlocking_BeginPlay(szName, iLanguage, fTimeBeforeSkip, iRenderOption, bLoop, uChannel, uPreset))
        return false;
    return RunBlockingFrames();
}

// Driven like Blocking_Play: without the timer step a player on stepped
// time would never reach the movie's end.
bool Tolva_FMV::Blocking_PlayFromBfr(void const* pBuffer, unsigned int uBytes, int iLanguage, float fTimeBeforeSkip,
                                     int iRenderOption, bool bLoop, unsigned int uChannel, unsigned int uPreset)
{
    if (!NonBlocking_BeginPlayFromBfr(pBuffer, uBytes, iLanguage, fTimeBeforeSkip, iRenderOption, bLoop, uChannel, uPreset))
        return false;
    return RunBlockingFrames();
}

void Tolva_FMV::HandleMessage(Tolva_Message const* pxMessage)
{
    // The size must match exactly, as the fixed offsets below are read without further checks.
    if (!pxMessage || pxMessage->uDataSize != kuPlayMessageBytes || !pxMessage->pData)
    {
        Tolva_CommandConsole::Printf("FMV: play-movie message of %u bytes (%u expected): ignored",
                                     pxMessage ? pxMessage->uDataSize : 0u, kuPlayMessageBytes);
        return;
    }
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A zero byte within the name field is required first, because the string searches below run
    // until they find one.
    if (!std::memchr(pucData, 0, kuPlayMessageNameBytes))
    {
        Tolva_CommandConsole::Printf("FMV: play-movie message without a terminated name: ignored");
        return;
    }
    char acName[kuPlayMessageNameBytes];
    std::memcpy(acName, pucData, kuPlayMessageNameBytes);
    // The name picks a file of the movie folder: it may not lead out of it.
    if (std::strpbrk(acName, "/\\:") || std::strstr(acName, ".."))
    {
        Tolva_CommandConsole::Printf("FMV: play-movie message naming a path (\"%s\"): ignored", acName);
        return;
    }
    uint32_t uChannel = 0, uPreset = 0;
    // The bytes are copied out since the message data need not be aligned for a 32-bit read; they
    // are taken in the machine's own byte order.
    std::memcpy(&uChannel, pucData + 68, 4);
    std::memcpy(&uPreset, pucData + 72, 4);
    // Byte 65 is the skip limit in whole seconds, 0 to 255, so a message cannot send a negative
    // one. The handler does not return until the movie has ended.
    Blocking_Play(acName, kiCurrentLanguage, float(pucData[65]), int(pucData[64]), pucData[66] != 0, uChannel, uPreset);
}

bool Tolva_FMV::ConsoleCmd_PlayFullscreen(wchar_t const* wszArgument, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !wszArgument)
    {
        Tolva_CommandConsole::Printf("Play full-screen FMV <filename> : Play full-screen FMV (which blocks until skipped/completed");
        return true;
    }
    char acLine[256];
    // An argument longer than 255 bytes is cut off here.
    std::snprintf(acLine, sizeof acLine, "%ls", wszArgument);
    int iRenderOption = Tolva_VideoToTexture::RENDER_OPTION_CROP;
    bool bLoop = false;
    float fTimeBeforeSkip = 0.5f;
    std::string szName;
    char const* pcAt = acLine;
    while (*pcAt)
    {
        while (*pcAt == ' ' || *pcAt == '\t' || *pcAt == '\n' || *pcAt == '\r')
            ++pcAt;
        char const* const pcStart = pcAt;
        while (*pcAt && *pcAt != ' ' && *pcAt != '\t' && *pcAt != '\n' && *pcAt != '\r')
            ++pcAt;
        std::string const szToken(pcStart, size_t(pcAt - pcStart));
        // An empty token arises only from blanks at the end of the line; the loop condition then
        // ends the parse.
        if (szToken.empty())
            continue;
        // Options ignore case and may come in any order. A later one overrides an earlier one, and
        // whatever matches none is taken as the name, so "-loop -skip=2 intro" loops intro and
        // allows skipping after 2 seconds. Names with blanks cannot be given.
        if (strcasecmp(szToken.c_str(), "-crop") == 0)
            iRenderOption = Tolva_VideoToTexture::RENDER_OPTION_CROP;
        else if (strcasecmp(szToken.c_str(), "-letterbox") == 0)
            iRenderOption = Tolva_VideoToTexture::RENDER_OPTION_LETTERBOX;
        else if (strcasecmp(szToken.c_str(), "-stretchtofit") == 0)
            iRenderOption = Tolva_VideoToTexture::RENDER_OPTION_STRETCHTOFIT;
        else if (strcasecmp(szToken.c_str(), "-loop") == 0)
            bLoop = true;
        else if (strncasecmp(szToken.c_str(), "-skip=", 6) == 0)
            fTimeBeforeSkip = std::strtof(szToken.c_str() + 6, nullptr);
        else
            szName = szToken;
    }
    // Options without a name play nothing, and the command still returns true.
    if (!szName.empty())
        Blocking_Play(szName.c_str(), kiCurrentLanguage, fTimeBeforeSkip, iRenderOption, bLoop, 0, 0);
    return true;
}

// Drops a movie without going through PostPlay, so neither the post-play callback nor the music's
// Unpause runs.
void Tolva_FMV::Test_Reset()
{
    if (g_pxVideoToTexture)
        g_pxVideoToTexture->Destroy(true);
    g_pxVideoToTexture = nullptr;
    g_bHasFilename = false;
    g_szFilename.clear();
    g_pPreBufferedData = nullptr;
    g_uPreBufferedDataSize = 0;
    s_bSkipping = false;
    s_bIsFinished = false;
    s_fTimeBeforeSkipAllowed = 0.0f;
    s_uSoundTrackIdx = 0;
    s_bStubIsPlaying = false;
    s_bTestStubPlayer = false;
    s_bAllowDefaultSkipBehaviour = true;
    s_pfnUpdateCallback = nullptr;
    s_uAudioUpdateFlags = kuDefaultAudioUpdateFlags;
}
