/*
 * Keeps the loaded fonts in a fixed array of owned pointers and tracks which slot is current and
 * which is the default. Storing a font fills the first empty slot and makes it current; lookups by
 * name or hash turn into a slot index, and the other calls reach the font through the bounds check
 * in GetFont_Internal. Handles are plain indices, so one can outlive its font and later refer to
 * another font stored in the same slot. The translucency mode and distance-field settings are
 * shared by all fonts, not held per slot.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <strings.h>

Tolva_Font* Tolva_Font_System::s_apxFontStorage[kiMaxFonts] = {};
int Tolva_Font_System::s_iCurrentFontHandle = 0;
int Tolva_Font_System::s_iDefaultFontHandle = 0;
bool Tolva_Font_System::s_bAnyFontHasLoaded = false;

namespace Tolva_Font_System_Local
{
namespace
{
TOLVA_TRANSLUCENCY_MODE g_eTranslucencyMode = static_cast<TOLVA_TRANSLUCENCY_MODE>(1);
Tolva_DF_Font_Settings g_xDFFontSettings;
} // namespace
} // namespace Tolva_Font_System_Local

void Tolva_Font_System::Initialise()
{
    // Slots are emptied before the project hook runs, so a font stored by that hook is not deleted
    // here.
    Reset();
    Project_Initialise();
    InitialisePrinting();
}

void Tolva_Font_System::Reset()
{
    for (Tolva_Font*& rpxFont : s_apxFontStorage)
    {
        // The loop variable is a reference, so the null lands in the array itself; deleting an
        // empty slot's null does nothing.
        delete rpxFont;
        rpxFont = nullptr;
    }
    s_bAnyFontHasLoaded = false;
}

void Tolva_Font_System::Shutdown()
{
    ShutdownPrinting();
    Reset();
    Project_Shutdown();
}

void Tolva_Font_System::Test_Reset()
{
    Reset();
    // Reset leaves both handles as they were, so they are cleared separately here.
    s_iCurrentFontHandle = 0;
    s_iDefaultFontHandle = 0;
    Tolva_Font_System_Local::g_eTranslucencyMode = static_cast<TOLVA_TRANSLUCENCY_MODE>(1);
    Tolva_Font_System_Local::g_xDFFontSettings = Tolva_DF_Font_Settings();
    ResetPrintState();
    SetTagColourCallback(nullptr);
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
        // Loading changes the current font: with slots 0, 1 and 3 taken, the new font goes to 2
        // and handle 2 becomes current.
        s_iCurrentFontHandle = i;
        return true;
    }
    return false;
}

bool Tolva_Font_System::StoreKerningData(Tolva_Font const* pxFont, unsigned short* pusData, unsigned int uCount)
{
    for (Tolva_Font* pxStored : s_apxFontStorage)
    {
        // Without the null test, a null pxFont would match an empty slot and be dereferenced
        // below.
        if (!pxFont || pxStored != pxFont)
            continue;
        pxStored->m_pusKerning.reset(pusData);
        pxStored->m_uKerningWords = uCount;
        if (pxStored->IsFastPathReady())
            pxStored->RebuildWidthTable();
        return true;
    }
    return false;
}

void Tolva_Font_System::DestroyFont(int iHandle)
{
    Tolva_Font* pxFont = GetFont_Internal(iHandle);
    if (!pxFont)
        return;
    // The texture index lives in the font, so it must be read before the delete; a negative index
    // is skipped.
    if (!pxFont->m_xPages.empty() && pxFont->m_xPages[0].m_iTextureIndex >= 0)
        Tolva_Texture_Management::DestroyTexture(pxFont->m_xPages[0].m_iTextureIndex);
    delete pxFont;
    s_apxFontStorage[iHandle] = nullptr;
}

Tolva_Font* Tolva_Font_System::GetFont_Internal(int iHandle)
{
    return iHandle >= 0 && iHandle < kiMaxFonts ? s_apxFontStorage[iHandle] : nullptr;
}

float Tolva_Font_System::GetFontScale(int iHandle)
{
    Tolva_Font const* pxFont = GetFont_Internal(iHandle);
    return pxFont ? pxFont->m_fFontScale : 1.0f;
}

float Tolva_Font_System::GetFontHeight()
{
    Tolva_Font const* pxFont = GetCurrentFont();
    return pxFont ? pxFont->m_fFontHeight : 0.0f;
}

int Tolva_Font_System::GetFontHandle(char const* szName)
{
    // A null name ends the loop at once and gives -1; among equal names the lowest slot wins.
    for (int i = 0; szName && i < kiMaxFonts; ++i)
        if (s_apxFontStorage[i] && !strcasecmp(s_apxFontStorage[i]->m_acName, szName))
            return i;
    return -1;
}

int Tolva_Font_System::GetFontHandle(uint32_t uHash)
{
    for (int i = 0; i < kiMaxFonts; ++i)
        if (s_apxFontStorage[i] && Tolva_GetHashID(s_apxFontStorage[i]->m_acName) == uHash)
            return i;
    return -1;
}

void Tolva_Font_System::SetFont(int iHandle)
{
    // The default handle is not checked again, so if its slot is empty too, GetCurrentFont returns
    // null.
    s_iCurrentFontHandle = GetFont_Internal(iHandle) ? iHandle : s_iDefaultFontHandle;
}

void Tolva_Font_System::SetDefaultFontHandle(int iHandle)
{
    if (GetFont_Internal(iHandle))
        s_iDefaultFontHandle = iHandle;
}

TOLVA_TRANSLUCENCY_MODE Tolva_Font_System::SetTranslucencyMode(TOLVA_TRANSLUCENCY_MODE eMode)
{
    // Handing back the old mode lets a caller restore it afterwards.
    TOLVA_TRANSLUCENCY_MODE const ePrevious = Tolva_Font_System_Local::g_eTranslucencyMode;
    Tolva_Font_System_Local::g_eTranslucencyMode = eMode;
    return ePrevious;
}

TOLVA_TRANSLUCENCY_MODE Tolva_Font_System::GetTranslucencyMode()
{
    return Tolva_Font_System_Local::g_eTranslucencyMode;
}

Tolva_DF_Font_Settings const& Tolva_Font_System::GetDFFontSettings()
{
    // This refers to the shared settings, so a later SetDFFontSettings shows through a reference
    // already held.
    return Tolva_Font_System_Local::g_xDFFontSettings;
}

void Tolva_Font_System::SetDFFontSettings(Tolva_DF_Font_Settings const& rxSettings)
{
    Tolva_Font_System_Local::g_xDFFontSettings = rxSettings;
}
