/*
 * Finds the line of a movie whose span holds a played time, turns its hash into localised text and
 * draws it with the fade applied. RenderSubtitleByTime joins the two steps: GetSubtitleByTime
 * yields the text and a fade factor, and RenderSubtitle asks the game for permission, box, font
 * and colour. Split lines share one static buffer, so a returned half must be used before the next
 * lookup.
 */
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cwchar>

namespace
{
// The point of a split line's span at which its second half shows.
float FMVSubtitles_SplitTime(Tolva_FMVSubtitles::Subtitle const& rxLine, size_t uBar, size_t uLength)
{
    if (rxLine.m_fStartTime == rxLine.m_fEndTime)
        return rxLine.m_fStartTime;
    // The length counts the bar too: "ABC|DEFG" gives 3 / 8 = 0.375, so a span from 10 to 14 s
    // changes halves at 11.5 s.
    float const fWeight = uLength ? float(uBar) / float(uLength) : 0.0f;
    if (fWeight <= 0.0f)
        return rxLine.m_fStartTime;
    if (fWeight >= 1.0f)
        return rxLine.m_fEndTime;
    return rxLine.m_fStartTime + (rxLine.m_fEndTime - rxLine.m_fStartTime) * fWeight;
}

void FMVSubtitles_CopyHalf(wchar_t* wszOut, wchar_t const* wszFrom, size_t uCount)
{
    // One place stays free for the terminator; wmemcpy itself checks no bounds.
    size_t const uCopied = std::min(uCount, size_t(Tolva_FMVSubtitles::kuSplitBufferLength - 1));
    std::wmemcpy(wszOut, wszFrom, uCopied);
    wszOut[uCopied] = L'\0';
}
}  // namespace

wchar_t const* Tolva_FMVSubtitles::GetSubtitleByTime(unsigned int uMovieHash, float fSeconds, float& rfAlpha)
{
    std::vector<Subtitle> const* pxLines = Find(uMovieHash);
    if (!pxLines)
        return nullptr;
    for (Subtitle const& rxLine : *pxLines)
    {
        if (!(rxLine.m_fStartTime < fSeconds && fSeconds < rxLine.m_fEndTime))
            continue;
        // The nearer end of the span sets the fade: 0.1 s after the start gives 0.4. A span
        // shorter than 0.5 s never reaches 1.
        rfAlpha = std::min(1.0f, std::min(fSeconds - rxLine.m_fStartTime, rxLine.m_fEndTime - fSeconds) * 4.0f);
        wchar_t const* wszText = Tolva_HashedLocalisedText::GetString(kuTextPageHash, rxLine.m_uTextHash);
        // A line without text ends the lookup; later lines that overlap it are not tried.
        if (!wszText)
            return nullptr;
        wchar_t const* wszBar = std::wcschr(wszText, L'|');
        if (!wszBar)
            return wszText;
        size_t const uBar = size_t(wszBar - wszText);
        if (fSeconds < FMVSubtitles_SplitTime(rxLine, uBar, std::wcslen(wszText)))
            FMVSubtitles_CopyHalf(s_wszSubtitleBuffer, wszText, uBar);
        else
            FMVSubtitles_CopyHalf(s_wszSubtitleBuffer, wszBar + 1, std::wcslen(wszBar + 1));
        return s_wszSubtitleBuffer;
    }
    return nullptr;
}

void Tolva_FMVSubtitles::RenderSubtitleByTime(unsigned int uMovieHash, float fSeconds)
{
    float fAlpha = 1.0f;
    if (wchar_t const* wszText = GetSubtitleByTime(uMovieHash, fSeconds, fAlpha))
        RenderSubtitle(wszText, fAlpha);
}

void Tolva_FMVSubtitles::RenderSubtitle(wchar_t const* wszText, float fAlpha)
{
    if (!wszText)
        return;
    // The marker is stepped over so that it is not drawn, and the game is not asked.
    if (wszText[0] == L'}')
        ++wszText;
    else if (!Project_ShouldDisplaySubtitles(wszText))
        return;
    unsigned int uAlignment = 4;
    Tolva_Bounding_Rectangle xBox;
    // The text goes in by reference and may come back null, hence the second test.
    PlatformProject_GetBoundingRect(wszText, xBox, uAlignment);
    if (!wszText)
        return;
    Tolva_Font_System::SetFont(PlatformProject_GetFontHandleForSubtitles());
    unsigned int const uARGB = Project_GetTextARGB();
    // Only the top byte is scaled: alpha 128 at a fade of 0.5 becomes 64, with the colour bytes
    // kept.
    unsigned int const uAlpha = static_cast<unsigned int>(float(uARGB >> 24) * std::clamp(fAlpha, 0.0f, 1.0f));
    unsigned int const uColour = (uARGB & 0x00FFFFFFu) | (uAlpha << 24);
    float const fScale = PlatformProject_GetFontScale();
    Tolva_Font_System::PrintLongString(wszText, &xBox, 0.0f, 0.0f, 0.8f, fScale, fScale, uColour, uAlignment | 0x2181u);
    Tolva_Render::FlushDisplay();
}
