/*
 * Passes a tag met in printing to the font system, which parses it with the registered colour
 * callback.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_InlineFormatting.h"

#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

wchar_t const* Tolva_Font_InlineFormatting::Parse(wchar_t const* pwcText, unsigned int* puColour, unsigned int uStringColour)
{
    return Tolva_Font_System::ParseInlineFormatting(pwcText, puColour, uStringColour);
}
