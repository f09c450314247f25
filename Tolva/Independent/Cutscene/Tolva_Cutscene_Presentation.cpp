/*
 * Connects cutscenes to the renderer, fonts, localised text, audio and full-screen effects through
 * one replaceable object. Voices cross this interface as plain ints, with -1 for none, and are
 * looked up again on each query or control call, so a handle whose voice has gone reads as not
 * playing and is ignored by the setters. A sound track is created first, may be waited on while it
 * prepares, and is then started and finally destroyed by its handle.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <thread>

namespace Tolva_Cutscene_Presentation_Local
{
namespace
{
Tolva_Cutscene_Presentation g_xDefaultPresentation;
// Never null: it starts at the default, and Install swaps a null for the default.
Tolva_Cutscene_Presentation* g_pxPresentation = &g_xDefaultPresentation;

// The subtitle lines' text page ("Cutscene").
constexpr unsigned int kuSubtitlePage = 0x25C2AF8Au;
// The mixer channel a sound track falls back to without a cutscene channel.
constexpr unsigned int kuDefaultChannel = 0xBF8D2A62u;
// The audio update run while a sound track prepares: its streams only.
constexpr unsigned int kuStreamUpdateFlags = 0x1000000u;
// A sound track may stop any sound event to find a voice.
constexpr unsigned char kucStopAnyPriority = 255;

// Undoes the cast at the end of CreateSoundTrackVoice by keeping the same 32 bits. A handle value
// of 0x80000001 travels as -2147483647 and comes back as 0x80000001, so a negative int other than
// -1 can still be a real handle.
Tolva_Audio_VoiceID ToHandle(int iVoice) { return Tolva_Audio_VoiceID::FromValue(static_cast<uint32_t>(iVoice)); }

// Answers -1 itself, without asking the audio system. The pointer is meant for immediate use;
// callers keep the int and not the voice.
Tolva_Audio_Voice* FindVoice(int iVoice) { return iVoice == -1 ? nullptr : Tolva_Audio_System::GetVoice(ToHandle(iVoice)); }
} // namespace
} // namespace Tolva_Cutscene_Presentation_Local

Tolva_Cutscene_Presentation& Tolva_Cutscene_Presentation::Get() { return *Tolva_Cutscene_Presentation_Local::g_pxPresentation; }

// Ownership stays with the caller, who must keep the object alive until another one, or null, is
// installed.
void Tolva_Cutscene_Presentation::Install(Tolva_Cutscene_Presentation* pxPresentation)
{
    using namespace Tolva_Cutscene_Presentation_Local;
    g_pxPresentation = pxPresentation ? pxPresentation : &g_xDefaultPresentation;
}

void Tolva_Cutscene_Presentation::DrawBar(unsigned int uColour, float fX, float fY, float fWidth, float fHeight)
{
    // This is the renderer's shared overlay quad and not a copy, so each call sets the colour,
    // texture, translucency and rectangle it relies on, and those values remain set afterwards.
    Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
    rxQuad.m_auColour[0] = uColour;
    rxQuad.m_iTextureIndex = -1;
    rxQuad.m_iTranslucencyMode = 1;
    rxQuad.SetRectXY(fX, fY, fWidth, fHeight);
    rxQuad.Render(true);
}

void Tolva_Cutscene_Presentation::FlushDisplay() { Tolva_Render::FlushDisplay(); }

void Tolva_Cutscene_Presentation::PrintSubtitle(float fLeft, float fTop, float fRight, float fBottom, unsigned int uColour, int iFont,
                                                wchar_t const* wszText)
{
    // Lets a caller pass on the result of GetSubtitleText directly, which is null for an unknown
    // line.
    if (!wszText)
        return;
    Tolva_Bounding_Rectangle const xBox(fLeft, fTop, fRight, fBottom);
    Tolva_Font_System::SetFont(iFont);
    // Flags 197: no formatting pass, so the line is printed as it is.
    Tolva_Font_System::Print(&xBox, 0.0f, 0.0f, 0.75f, 0.9f, uColour, 197u, wszText);
}

wchar_t const* Tolva_Cutscene_Presentation::GetSubtitleText(unsigned int uTextId) const
{
    using namespace Tolva_Cutscene_Presentation_Local;
    // Tested first so that an unknown identifier gives null and not whatever GetString returns for
    // it.
    if (!Tolva_HashedLocalisedText::IsValidString(kuSubtitlePage, uTextId))
        return nullptr;
    return Tolva_HashedLocalisedText::GetString(kuSubtitlePage, uTextId);
}

unsigned int Tolva_Cutscene_Presentation::GetTrianglesRendered() const { return Tolva_Render::GetNumberOfTrianglesRendered(); }

int Tolva_Cutscene_Presentation::CreateSoundTrackVoice(unsigned int uNameHash, float fStartOffset)
{
    using namespace Tolva_Cutscene_Presentation_Local;
    // Room is made before the request: with no voice free, a sound event is stopped so that the
    // sound track has a chance of getting one.
    if (Tolva_Audio_System::GetNumFreeVoices() <= 0)
        Tolva_Sound_Event_System::StopLowestPriorityInstance(kucStopAnyPriority);
    Tolva_Audio_VoiceID xHandle = Tolva_Audio_System::CreateStreamingVoice(uNameHash, 0, fStartOffset, 0);
    Tolva_Audio_Voice* const pxVoice = Tolva_Audio_System::GetVoice(xHandle);
    // The request can fail even after a sound event was stopped. The handle is given back and the
    // caller gets -1, which the other voice calls treat as no voice.
    if (!pxVoice)
    {
        Tolva_Audio_System::DestroyVoice(xHandle);
        return -1;
    }
    Tolva_Sound_Mixer_Channel const* pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_Sound_Mixer_System::GetCutsceneChannel());
    if (!pxChannel)
        pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(kuDefaultChannel);
    // The setting is inverted: a channel that ignores game speed for pitch gives false here, so
    // slow motion does not bend the sound track.
    pxVoice->SetPitchUsesTimescale(!Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel));
    pxVoice->SetMasterDSPWetDry(Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel));
    return static_cast<int>(xHandle.GetValue());
}

bool Tolva_Cutscene_Presentation::IsVoiceValid(int iVoice) const { return Tolva_Cutscene_Presentation_Local::FindVoice(iVoice) != nullptr; }

bool Tolva_Cutscene_Presentation::IsVoicePlaying(int iVoice) const
{
    Tolva_Audio_Voice const* const pxVoice = Tolva_Cutscene_Presentation_Local::FindVoice(iVoice);
    return pxVoice && pxVoice->IsPlaying();
}

// A missing voice counts as not preparing, which also ends WaitWhileVoicePreparing if the voice
// goes away during the wait.
bool Tolva_Cutscene_Presentation::IsVoicePreparing(int iVoice) const
{
    Tolva_Audio_Voice const* const pxVoice = Tolva_Cutscene_Presentation_Local::FindVoice(iVoice);
    return pxVoice && pxVoice->IsPreparing();
}

void Tolva_Cutscene_Presentation::StartVoice(int iVoice)
{
    if (Tolva_Audio_Voice* const pxVoice = Tolva_Cutscene_Presentation_Local::FindVoice(iVoice))
        pxVoice->Start();
}

void Tolva_Cutscene_Presentation::SetVoicePaused(int iVoice, bool bPaused)
{
    // One lookup serves both directions, and a voice that has gone is left alone whichever is
    // asked for.
    Tolva_Audio_Voice* const pxVoice = Tolva_Cutscene_Presentation_Local::FindVoice(iVoice);
    if (pxVoice && bPaused)
        pxVoice->Pause();
    else if (pxVoice)
        pxVoice->Unpause();
}

void Tolva_Cutscene_Presentation::SetVoiceVolume(int iVoice, float fVolume)
{
    if (Tolva_Audio_Voice* const pxVoice = Tolva_Cutscene_Presentation_Local::FindVoice(iVoice))
        pxVoice->SetVolume(fVolume);
}

void Tolva_Cutscene_Presentation::DestroyVoice(int iVoice)
{
    Tolva_Audio_VoiceID xHandle = Tolva_Cutscene_Presentation_Local::ToHandle(iVoice);
    Tolva_Audio_System::DestroyVoice(xHandle);
}

// Blocks the calling thread until the voice is ready or the time is up, and does not report which,
// so a caller that cares asks IsVoicePreparing afterwards.
void Tolva_Cutscene_Presentation::WaitWhileVoicePreparing(int iVoice, float fSeconds)
{
    int64_t const iStart = Tolva_Timers::Platform_GetCurTicks();
    // Converted once so that the loop compares whole ticks. The limit is tested before each
    // update, so the wait can overrun by the length of one update.
    int64_t const iLimit = Tolva_Timers::Platform_SecondsToTicks(fSeconds);
    while (IsVoicePreparing(iVoice) && Tolva_Timers::Platform_GetElapsedTicks(iStart) < iLimit)
    {
        // The loop holds up the calling thread's normal frame work, so it runs the stream update
        // itself to keep the preparation moving.
        Tolva_Audio_Systems_Manager::Update(Tolva_Cutscene_Presentation_Local::kuStreamUpdateFlags, false);
        // Gives other threads a turn between polls.
        std::this_thread::yield();
    }
}

void Tolva_Cutscene_Presentation::RenderFSFX(Tolva_FSFX_Template const& rxTemplate, float fIntensity, int* piCounts,
                                             int const* piFirst, int const* piLimits)
{
    Tolva_FSFX_System::Platform_SetViewport(rxTemplate.m_afViewport[0], rxTemplate.m_afViewport[1], rxTemplate.m_afViewport[2],
                                            rxTemplate.m_afViewport[3]);
    rxTemplate.Render(fIntensity, piCounts, piFirst, piLimits);
    // Put back to the full area after the effect, so that later effects are not confined to this
    // template's rectangle. The values are fixed; a different viewport set before the call is not
    // restored.
    Tolva_FSFX_System::Platform_SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
}
