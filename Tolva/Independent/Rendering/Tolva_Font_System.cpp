#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tolva/Independent/Rendering/Tolva_Font.h"

#include <strings.h>

Tolva_Font* Tolva_Font_System::s_apxFontStorage[kiMaxFonts] = {};
int Tolva_Font_System::s_iCurrentFontHandle = 0;
int Tolva_Font_System::s_iDefaultFontHandle = 0;
bool Tolva_Font_System::s_bAnyFontHasLoaded = false;

void Tolva_Font_System::Initialise()
{
    Reset();
}

void Tolva_Font_System::Reset()
{
    for (Tolva_Font*& rpxFont : s_apxFontStorage)
    {
        delete rpxFont;
        rpxFont = nullptr;
    }
    s_bAnyFontHasLoaded = false;
}

bool Tolva_Font_System::StoreFontDetails(Tolva_Font* pxFont)
{
    if (!pxFont)
        return false;
    for (int i = 0; i < kiMaxFonts; ++i)
    {
        if (s_apxFontStorage[i])
            continue;
        s_apxFontStorage[i] = pxFont;
        s_bAnyFontHasLoaded = true;
        s_iCurrentFontHandle = i;
        return true;
    }
    return false;
}

bool Tolva_Font_System::StoreKerningData(Tolva_Font const* pxFont, unsigned short* pusData, unsigned int uCount)
{
    for (Tolva_Font* pxStored : s_apxFontStorage)
    {
        if (!pxFont || pxStored != pxFont)
            continue;
        pxStored->m_pusKerning.reset(pusData);
        pxStored->m_uKerningWords = uCount;
        return true;
    }
    return false;
}

Tolva_Font* Tolva_Font_System::GetFont_Internal(int iHandle)
{
    return iHandle >= 0 && iHandle < kiMaxFonts ? s_apxFontStorage[iHandle] : nullptr;
}

int Tolva_Font_System::GetFontHandle(char const* szName)
{
    for (int i = 0; szName && i < kiMaxFonts; ++i)
        if (s_apxFontStorage[i] && !strcasecmp(s_apxFontStorage[i]->m_acName, szName))
            return i;
    return -1;
}

void Tolva_Font_System::SetFont(int iHandle)
{
    s_iCurrentFontHandle = GetFont_Internal(iHandle) ? iHandle : s_iDefaultFontHandle;
}

bool Tolva_Font_System::Print(float, float, float, unsigned int, unsigned int, wchar_t const*, ...)
{
    return false;
}
