/*
 * Answers the console panel's measuring and drawing calls, choosing a side on each call: with no
 * font loaded the call goes to m_xHeadless or is dropped, otherwise to the font system's static
 * functions. The choice is not stored, so the canvas changes over by itself once a font loads. The
 * viewport size is the exception, as it tests the viewport and not the fonts. Measuring and
 * printing text work with the font system's one current font, so those calls select theirs first
 * and leave it selected afterwards.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_ConsoleCanvas.h"

#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Font_ConsoleCanvas_Local
{
namespace
{
    bool Headless() { return !Tolva_Font_System::HasAnyFontLoaded(); }

    // Selects the font; false when its slot is empty.
    bool Select(int iFont)
    {
        // The slot is tested before SetFont, so a handle to an empty slot leaves the current font
        // as it was.
        if (!Tolva_Font_System::GetFont_Internal(iFont))
            return false;
        Tolva_Font_System::SetFont(iFont);
        return true;
    }
} // namespace
}

float Tolva_Font_ConsoleCanvas::GetViewportWidth() const
{
    int const iWidth = Tolva_Viewport::GetWidth();
    // The fallback depends on a size of 0 or less, not on missing fonts, so a real viewport gives
    // its own size even while no font is loaded.
    return iWidth > 0 ? static_cast<float>(iWidth) : m_xHeadless.GetViewportWidth();
}

float Tolva_Font_ConsoleCanvas::GetViewportHeight() const
{
    int const iHeight = Tolva_Viewport::GetHeight();
    return iHeight > 0 ? static_cast<float>(iHeight) : m_xHeadless.GetViewportHeight();
}

int Tolva_Font_ConsoleCanvas::GetFontHandle(char const* szName) const
{
    // Handles come from whichever side answers at the time, so one fetched before a font loads
    // need not name the same font afterwards.
    return Tolva_Font_ConsoleCanvas_Local::Headless() ? m_xHeadless.GetFontHandle(szName)
                                                      : Tolva_Font_System::GetFontHandle(szName);
}

bool Tolva_Font_ConsoleCanvas::IsFontLoaded(int iFont) const
{
    return Tolva_Font_ConsoleCanvas_Local::Headless() ? m_xHeadless.IsFontLoaded(iFont)
                                                      : Tolva_Font_System::GetFont_Internal(iFont) != nullptr;
}

int Tolva_Font_ConsoleCanvas::GetDefaultFont() const
{
    return Tolva_Font_ConsoleCanvas_Local::Headless() ? m_xHeadless.GetDefaultFont()
                                                      : Tolva_Font_System::GetDefaultFontHandle();
}

float Tolva_Font_ConsoleCanvas::GetFontHeight(int iFont) const
{
    if (Tolva_Font_ConsoleCanvas_Local::Headless())
        return m_xHeadless.GetFontHeight(iFont);
    Tolva_Font const* const pxFont = Tolva_Font_System::GetFont_Internal(iFont);
    return pxFont ? pxFont->GetFontHeight() : 0.0f;
}

float Tolva_Font_ConsoleCanvas::GetWidthOfChar(int iFont, wchar_t wc, float fScale) const
{
    using namespace Tolva_Font_ConsoleCanvas_Local;
    if (Headless())
        return m_xHeadless.GetWidthOfChar(iFont, wc, fScale);
    // Although const, this changes the font system's current font; an empty slot measures 0.
    return Select(iFont) ? Tolva_Font_System::GetWidthOfChar(wc, fScale) : 0.0f;
}

float Tolva_Font_ConsoleCanvas::GetWidthOfString(int iFont, wchar_t const* wszText, float fScale,
                                                 unsigned int uCount) const
{
    using namespace Tolva_Font_ConsoleCanvas_Local;
    if (Headless())
        return m_xHeadless.GetWidthOfString(iFont, wszText, fScale, uCount);
    return Select(iFont) ? Tolva_Font_System::GetWidthOfString(wszText, fScale, uCount) : 0.0f;
}

unsigned int Tolva_Font_ConsoleCanvas::FindSplitPoint(int iFont, wchar_t const* wszText, float fWidth,
                                                      float fScale) const
{
    using namespace Tolva_Font_ConsoleCanvas_Local;
    // Null text takes the headless path even with fonts loaded, because the length count below
    // would read through it.
    if (Headless() || !wszText)
        return m_xHeadless.FindSplitPoint(iFont, wszText, fWidth, fScale);
    unsigned int uLength = 0;
    while (wszText[uLength])
        ++uLength;
    // With no font to measure by, the whole text counts as fitting.
    if (!Select(iFont))
        return uLength;
    float fLineWidth = 0.0f;
    int iWords = 0;
    // The font system returns a pointer, the canvas an index: for "hello world" broken at the
    // space the pointer stands on the 'w', giving 6. The line width and word count are not needed
    // here.
    wchar_t const* const pwcNext = Tolva_Font_System::FindSplitPoint(wszText, fWidth, fScale, fLineWidth, iWords);
    return pwcNext ? static_cast<unsigned int>(pwcNext - wszText) : uLength;
}

int Tolva_Font_ConsoleCanvas::LoadTexture(char const* szName)
{
    if (Tolva_Font_ConsoleCanvas_Local::Headless())
        return m_xHeadless.LoadTexture(szName);
    return Tolva_Texture_Management::AddTextureWithResetGroup(szName,
                                                              Tolva_Resource_System::kuPermanentTextureResetGroup);
}

void Tolva_Font_ConsoleCanvas::DrawQuad(unsigned int uARGB, int iTexture, float fX, float fY, float fWidth,
                                        float fHeight, float fU, float fV, float fUWidth, float fVHeight)
{
    if (Tolva_Font_ConsoleCanvas_Local::Headless())
        return;
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(fX, fY, fWidth, fHeight);
    xQuad.SetRectUV(fU, fV, fUWidth, fVHeight);
    xQuad.m_auColour[0] = uARGB;
    xQuad.m_iTextureIndex = iTexture;
    xQuad.m_iTranslucencyMode = static_cast<int>(Tolva_Font_System::GetTranslucencyMode());
    xQuad.Render(true);
}

void Tolva_Font_ConsoleCanvas::PrintText(int iFont, float fX, float fY, float fScale, unsigned int uARGB,
                                         unsigned int uFlags, wchar_t const* wszText)
{
    using namespace Tolva_Font_ConsoleCanvas_Local;
    if (Headless() || !Select(iFont))
        return;
    // No arguments follow the text, so the printf flag is masked off whatever the caller passes: a
    // '%' in a console line must not be read as a conversion. The other flags go through
    // unchanged.
    Tolva_Font_System::PrintLongString(wszText, nullptr, fX, fY, 1.0f, fScale, fScale, uARGB,
                                       uFlags & ~static_cast<unsigned int>(TOLVA_FONT_FORMAT_PRINTF));
}

void Tolva_Font_ConsoleCanvas::Flush()
{
    if (Tolva_Font_ConsoleCanvas_Local::Headless())
        return;
    Tolva_Font_Renderer::LazyFlush();
    Tolva_Render::FlushDisplay();
}
