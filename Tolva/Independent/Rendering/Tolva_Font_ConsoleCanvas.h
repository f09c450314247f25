#pragma once
// Tolva_Font_ConsoleCanvas: the console panel's canvas over the font system
// and the overlay quad. While no font is loaded it answers as the headless
// canvas does (fixed metrics, nothing drawn), so the program and tests run
// without content. The font system installs it at its start and removes it
// at its end.
//
// Threads: main thread only.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"

class Tolva_Font_ConsoleCanvas : public Tolva_CommandConsole_Canvas
{
public:
    float GetViewportWidth() const override;
    float GetViewportHeight() const override;
    int GetFontHandle(char const* szName) const override;
    bool IsFontLoaded(int iFont) const override;
    int GetDefaultFont() const override;
    float GetFontHeight(int iFont) const override;
    float GetWidthOfChar(int iFont, wchar_t wc, float fScale) const override;
    float GetWidthOfString(int iFont, wchar_t const* wszText, float fScale, unsigned int uCount) const override;
    unsigned int FindSplitPoint(int iFont, wchar_t const* wszText, float fWidth, float fScale) const override;
    int LoadTexture(char const* szName) override;
    void DrawQuad(unsigned int uARGB, int iTexture, float fX, float fY, float fWidth, float fHeight, float fU, float fV,
                  float fUWidth, float fVHeight) override;
    // The text as it stands (a console line is never a format).
    void PrintText(int iFont, float fX, float fY, float fScale, unsigned int uARGB, unsigned int uFlags,
                   wchar_t const* wszText) override;
    void Flush() override;

private:
    Tolva_CommandConsole_HeadlessCanvas m_xHeadless;
};
