// Tolva_Font_System: glyph widths, spacing, string widths, the inline scale
// and the conversion of the flags' units into pixels.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"

float Tolva_Font_System::GetWidthOfChar(wchar_t, float) { return 0.0f; }
float Tolva_Font_System::GetWidthOfChar(char, float) { return 0.0f; }
float Tolva_Font_System::GetWidthOfChar(Tolva_Font_Glyph const*, float) { return 0.0f; }
float Tolva_Font_System::GetCharSpacing(Tolva_Font const*, Tolva_Font_Glyph const*, wchar_t, float, float) { return 0.0f; }
float Tolva_Font_System::GetAdditionalWidthForDFEffects(wchar_t, float) { return 0.0f; }
float Tolva_Font_System::GetWidthOfString(wchar_t const*, float, unsigned int, float, bool) { return 0.0f; }
float Tolva_Font_System::GetWidthOfString(char const*, float, unsigned int, float, bool) { return 0.0f; }
float Tolva_Font_System::GetInlinedScaleFactor(wchar_t const*) { return 1.0f; }
void Tolva_Font_System::GetPixelClipRectAndScaleOffsets(Tolva_Bounding_Rectangle& rxOut, float&, float&,
                                                        Tolva_Bounding_Rectangle const* pxRect, unsigned int)
{
    rxOut = pxRect ? *pxRect : Tolva_Bounding_Rectangle();
}
