#include "Tolva/Independent/Rendering/Tolva_Font_InlineFormatting.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"

// Until the tag parser is hooked in here, tags are skipped and leave the
// colour as it is.
wchar_t const* Tolva_Font_InlineFormatting::Parse(wchar_t const* pwcText, unsigned int*, unsigned int)
{
    return Tolva_StringUtil::SkipInlineFormatting(pwcText);
}
