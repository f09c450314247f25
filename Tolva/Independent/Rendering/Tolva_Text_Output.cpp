/*
 * Formats short text into a fixed stack buffer and draws it either as one overlay quad per
 * non-space character, cut from the grid texture, or through the font system when the small font
 * is asked for and loaded. Print measures the text first, so that alignment is done in cells, and
 * then converts to pixels. The grid's texture index, the small font's handle and the disable
 * switch are shared state: Initialise has to supply the first and LoadFonts the second before
 * Print can use them.
 */
#include "Tolva/Independent/Rendering/Tolva_Text_Output.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Text_Output_Local
{
namespace
{
    constexpr char kszGridTexture[] = "\\tools\\font.dds";
    constexpr char kszSmallFont[] = "\\fonts\\Arial_9";
    constexpr char kszSmallFontArchive[] = "Fonts\\Tools\\ToolsFont.tlx";
    constexpr unsigned int kuResetGroup = 1;
    constexpr float kfGridTexels = 256.0f;   // 16 x 16 cells of 16 texels
    constexpr int kiTranslucencyMode = 1;
    constexpr unsigned int kuMaxLengthCharacters = 1024;

    // The flag alone is not enough: while the handle is -1, drawing and measuring both fall back
    // to the grid, so the two agree.
    bool UseSmallFont(unsigned int uFlags)
    {
        return (uFlags & Tolva_Text_Output::kuSmallFont) && Tolva_Text_Output::GetSmallFontHandle() != -1;
    }
} // namespace
}

void Tolva_Text_Output::Initialise()
{
    using namespace Tolva_Text_Output_Local;
    s_iFontTextureIndex = Tolva_Texture_Management::AddTextureWithResetGroup(kszGridTexture, kuResetGroup);
}

void Tolva_Text_Output::Shutdown()
{
    if (s_iFontTextureIndex != -1)
        Tolva_Texture_Management::DestroyTexture(s_iFontTextureIndex);
    s_iFontTextureIndex = -1;
}

void Tolva_Text_Output::LoadFonts()
{
    using namespace Tolva_Text_Output_Local;
    if (Tolva_Font_System::GetFontHandle(kszSmallFont) == -1)
    {
        // The font's pages join reset group 1; the loader's group is put back.
        unsigned int const uPrevious = Tolva_Texture_Management::s_uCurResetGroup;
        Tolva_Texture_Management::SetTextureResetGroup(kuResetGroup);
        Tolva_ChunkLoading_System::LoadTolvaFile(kszSmallFontArchive);
        // Unless group 1 was current before, this call loads what the archive added while group 1
        // is still set, and only then changes the group.
        Tolva_Texture_Management::SetTextureResetGroup(uPrevious);
    }
    // Looked up again because the load may have failed; -1 then leaves the small-font flag without
    // effect.
    s_iSmallFontHandle = Tolva_Font_System::GetFontHandle(kszSmallFont);
}

void Tolva_Text_Output::Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, char const* szFormat, ...)
{
    using namespace Tolva_Text_Output_Local;
    if (s_bDisableText || !szFormat)
        return;
    char acText[kuMaxPrintCharacters];
    va_list xArgs;
    va_start(xArgs, szFormat);
    Tolva_PrintfToBfr(acText, szFormat, xArgs, kuMaxPrintCharacters, true);
    va_end(xArgs);

    if (uFlags)
    {
        // In cells, like fX: with the grid, "abcd" at x = 20 starts at 16 when right-aligned and
        // at 18 when centred.
        float const fWidth = WidthOfString(acText, uFlags);
        if (uFlags & kuRightAlign)
            fX -= fWidth;
        else if (uFlags & kuCentre)
            fX -= fWidth / 2.0f;
    }
    float const fPixelX = fX * kfCellWidth;
    float const fPixelY = fY * kfCellHeight;

    if (UseSmallFont(uFlags))
    {
        Tolva_Font_System::SetFont(s_iSmallFontHandle);
        // The finished text goes in as an argument to "%s", so percent signs in it are not taken
        // as format codes again.
        Tolva_Font_System::Print(std::trunc(fPixelX), std::trunc(fPixelY), uColour, 0x1000u, "%s", acText);
        return;
    }

    float const fTop = std::floor(fPixelY + 0.5f);
    // Rounded to the nearest whole pixel: x = 1.26 is pixel 12.6 and starts at 13. The small font
    // above truncates instead, giving 12.
    float fPen = std::floor(fPixelX + 0.5f);
    for (char const* pc = acText; *pc; ++pc, fPen += kfCellWidth)
    {
        // Through unsigned char, so that bytes above 127 give 128 to 255 and not a negative value
        // where char is signed.
        unsigned int const uChar = static_cast<unsigned char>(*pc);
        if (uChar == ' ')
            continue;
        Tolva_Overlay_Quad xQuad{};
        xQuad.SetRectXY(fPen, fTop, kfCellWidth, kfCellHeight);
        // The low four bits pick the column and the high four the row, 16 texels apart, plus one
        // texel into the cell: 'A' (0x41) starts at texel (17, 65). The cut is 10 x 14 texels, one
        // for each screen pixel.
        xQuad.SetRectUV(static_cast<float>((uChar & 0xFu) * 16u + 1u) / kfGridTexels,
                        static_cast<float>((uChar & 0xF0u) + 1u) / kfGridTexels, kfCellWidth / kfGridTexels,
                        kfCellHeight / kfGridTexels);
        xQuad.m_auColour[0] = uColour;
        xQuad.m_iTextureIndex = s_iFontTextureIndex;
        xQuad.m_iTranslucencyMode = kiTranslucencyMode;
        xQuad.Render(true);
    }
    Tolva_Render::FlushDisplay();
}

float Tolva_Text_Output::WidthOfString(char const* szText, unsigned int uFlags)
{
    using namespace Tolva_Text_Output_Local;
    if (!szText)
        return 0.0f;
    if (UseSmallFont(uFlags))
    {
        Tolva_Font_System::SetFont(s_iSmallFontHandle);
        return Tolva_Font_System::GetWidthOfString(szText, 1.0f, 0xFFFFFFFFu, 0.0f, false) / kfCellWidth;
    }
    return static_cast<float>(std::strlen(szText));
}

int Tolva_Text_Output::HeightOfString(char const* szText, unsigned int)
{
    if (!szText)
        return 0;
    // An empty string counts as one line, and a closing line feed adds one: "a\n" gives 2.
    int iLines = 1;
    for (char const* pc = szText; *pc; ++pc)
        iLines += *pc == '\n' ? 1 : 0;
    return iLines;
}

int Tolva_Text_Output::LengthOfString(char const* szFormat, ...)
{
    using namespace Tolva_Text_Output_Local;
    if (!szFormat)
        return 0;
    // Larger than Print's buffer, so a result above 255 tells the caller that Print cannot show
    // the whole text.
    char acText[kuMaxLengthCharacters];
    va_list xArgs;
    va_start(xArgs, szFormat);
    unsigned int const uLength = Tolva_PrintfToBfr(acText, szFormat, xArgs, kuMaxLengthCharacters, true);
    va_end(xArgs);
    return static_cast<int>(uLength) + 1;
}

void Tolva_Text_Output::ConvertPixelsToPrintCoords(float& rfX, float& rfY)
{
    rfX /= kfCellWidth;
    rfY /= kfCellHeight;
}

bool Tolva_Text_Output::TrimStringToWidth(char* szText, float fWidth, unsigned int uFlags, bool bEllipsis)
{
    if (!szText)
        return false;
    size_t const uLength = std::strlen(szText);
    size_t const uKeep = bEllipsis ? 3 : 1;
    // A text this short is turned away before it is measured, so false does not have to mean that
    // it is too wide.
    if (uLength <= uKeep)
        return false;
    // The first cut replaces the last characters in place, and each later one starts one character
    // further left, so the text never grows. "abcdefgh" trimmed to 5 grid cells with an ellipsis
    // becomes "abcde...", "abcd...", "abc..." and then "ab...", which fits.
    size_t uCut = uLength - uKeep;
    while (WidthOfString(szText, uFlags) > fWidth)
    {
        // At least one original character is kept. On this false the buffer stays as the last cut
        // left it.
        if (uCut == 0)
            return false;
        if (bEllipsis)
        {
            std::memcpy(szText + uCut, "...", 4);
        }
        else
        {
            szText[uCut] = '\0';
        }
        --uCut;
    }
    return true;
}

void Tolva_Text_Output::Test_Reset()
{
    s_iFontTextureIndex = -1;
    s_iSmallFontHandle = -1;
    s_bDisableText = false;
}
