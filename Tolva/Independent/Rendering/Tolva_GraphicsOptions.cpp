#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

#include <strings.h>

#include <cstring>

#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_GraphicsOptions_Local
{
namespace
{
bool ContainsNoCase(char const* szText, char const* szPart)
{
    size_t const uPart = std::strlen(szPart);
    for (; *szText; ++szText)
        if (strncasecmp(szText, szPart, uPart) == 0)
            return true;
    return false;
}
}  // namespace
}  // namespace Tolva_GraphicsOptions_Local

bool Tolva_GraphicsOptions::IsTextureResizable(int iIndex, bool bForced)
{
    using Tolva_GraphicsOptions_Local::ContainsNoCase;
    Tolva_Texture_Management::Texture const* const pxTexture = Tolva_Texture_Management::GetTexture(iIndex);
    if (pxTexture && (pxTexture->m_uFlags & 0x2000) != 0)
        return false;
    if (bForced)
        return true;
    if (!pxTexture || pxTexture->m_xName.IsEmpty())
        return false;
    char const* const szName = pxTexture->m_xName.c_str();
    for (char const* szKept : {"autottl_", "buttons\\", "fonts\\", "hud\\", "menus\\"})
        if (ContainsNoCase(szName, szKept))
            return false;
    return !ContainsNoCase(szName, "skybox\\");
}
