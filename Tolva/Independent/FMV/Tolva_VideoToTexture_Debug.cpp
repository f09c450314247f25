// The video objects' debug text.
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"

#include <cstdio>

namespace
{
// Below 60 seconds one decimal is kept, so 12.34 gives "12.3 secs". From 60 on the fraction is cut
// off, not rounded: 125.7 becomes 125, then "2m 5s". The output is a reference to an array, so
// sizeof acOut is the full 32 bytes and not a pointer's size.
void VideoToTextureDebug_Duration(float fSeconds, char (&acOut)[32])
{
    if (fSeconds < 60.0f)
        std::snprintf(acOut, sizeof acOut, "%.1f secs", double(fSeconds));
    else
    {
        int const iWhole = int(fSeconds);
        std::snprintf(acOut, sizeof acOut, "%dm %ds", iWhole / 60, iWhole % 60);
    }
}
}  // namespace

void Tolva_VideoToTexture::GetVideoInfoString(Tolva_String& rxOut) const
{
    if (!IsLoaded())
    {
        rxOut = Tolva_String("------");
        return;
    }
    char acDuration[32];
    VideoToTextureDebug_Duration(m_xInfo.m_fDuration, acDuration);
    char acText[100];
    // A video ID of -1 marks a video shown full-screen; another ID reads as video-to-texture.
    std::snprintf(acText, sizeof acText, "%dx%d, %s, %s, %s", int(m_xInfo.m_uWidth), int(m_xInfo.m_uHeight), acDuration,
                  m_iVideoID == -1 ? "Full-screen" : "Vid-to-tex", (m_uFlags & kuFlagLooped) ? "Looped" : "Non-looped");
    rxOut = Tolva_String(acText);
}

void Tolva_VideoToTexture::GetAudioInfoString(Tolva_String& rxOut) const
{
    if (!IsLoaded())
    {
        rxOut = Tolva_String("------");
        return;
    }
    // Tested before the track count, so a silenced video without tracks reads "OFF" and not
    // "NONE".
    if (m_uFlags & kuFlagSoundOff)
    {
        rxOut = Tolva_String("OFF");
        return;
    }
    if (m_xAudioInfo.m_uNumTracks == 0)
    {
        rxOut = Tolva_String("NONE");
        return;
    }
    char acText[100];
    // The sample rate is held in Hz and divided as a double to keep its fraction: 44100 prints as
    // "44.1 KHz".
    std::snprintf(acText, sizeof acText, "[%d/%d], %.1f KHz, %d-bit, %s, Spkrs [%d/%d]", int(m_xAudioInfo.m_uCurrentTrack),
                  int(m_xAudioInfo.m_uNumTracks), double(m_xAudioInfo.m_uSampleRate) / 1000.0, int(m_xAudioInfo.m_uBitsPerSample),
                  m_xAudioInfo.m_uChannels == 1 ? "Mono" : "Stereo", int(m_axSubmixVoices.size()), int(m_axSpeakers.size()));
    rxOut = Tolva_String(acText);
}

unsigned int Tolva_VideoToTexture::GetAudioDataRate() const
{
    if (!IsLoaded())
        return 0;
    // Bytes per second of uncompressed samples: 2 channels at 48000 Hz and 16 bits give 2 * 48000
    // * 2 = 192000.
    return m_xAudioInfo.m_uChannels * m_xAudioInfo.m_uSampleRate * (m_xAudioInfo.m_uBitsPerSample / 8);
}

void Tolva_VideoToTexture::GetAudioBufferInfoString(Tolva_String& rxOut) const
{
    // Both start at zero, so the text reads "0.0/0.0 secs" when the platform call leaves them
    // alone. There is no IsLoaded test here.
    float fBuffered = 0.0f;
    float fCapacity = 0.0f;
    Platform_GetAudioBufferInfo(fBuffered, fCapacity);
    char acText[64];
    std::snprintf(acText, sizeof acText, "%.1f/%.1f secs", double(fBuffered), double(fCapacity));
    rxOut = Tolva_String(acText);
}

void Tolva_VideoToTexture::GetInfoStrings(Tolva_String (&axOut)[3]) const
{
    // An unloaded video leaves the three strings as the caller had them; no "------" is written
    // here.
    if (!IsLoaded())
        return;
    axOut[0] = Tolva_String("Filename     : ");
    axOut[0] += m_xFileName.c_str();
    char acText[80];
    // One MB is 1048576 bytes: 1572864 prints "1.50 MB", while 524288 stays below the limit and
    // prints "512.00 KB".
    if (s_uTotalMemUsed >= 1048576u)
        std::snprintf(acText, sizeof acText, "Sys Mem Used : %.2f MB", double(s_uTotalMemUsed) / 1048576.0);
    else
        std::snprintf(acText, sizeof acText, "Sys Mem Used : %.2f KB", double(s_uTotalMemUsed) / 1024.0);
    axOut[1] = Tolva_String(acText);
    // Two decimals here against one in VideoToTextureDebug_Duration, so the two are not
    // interchangeable. Hours are not split off: 3725 seconds print as "62m 5s".
    if (m_xInfo.m_fDuration < 60.0f)
        std::snprintf(acText, sizeof acText, "VIDEO        : %dx%d, %.2f secs", int(m_xInfo.m_uWidth), int(m_xInfo.m_uHeight),
                      double(m_xInfo.m_fDuration));
    else
    {
        int const iWhole = int(m_xInfo.m_fDuration);
        std::snprintf(acText, sizeof acText, "VIDEO        : %dx%d, %dm %ds", int(m_xInfo.m_uWidth), int(m_xInfo.m_uHeight),
                      iWhole / 60, iWhole % 60);
    }
    axOut[2] = Tolva_String(acText);
}
