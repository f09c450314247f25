#pragma once
// ZT_HUD_CheckedFormat: fills a localised format with the HUD's own values,
// but only when the format's conversions are exactly the arguments' kinds in
// their order; any other format (a translation that swapped, dropped or
// added a conversion, or a stray '%') is copied as written, so a text never
// reads an argument that was not given.
//
//   ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "is", iCount, wszName);
//
// Kinds as Shared_GUIMenu_Utils::FormatHasConversions has them: 'i' an int,
// 'f' a double, 's' a wide text, 'S' a narrow text. The result is always
// terminated (cut to the capacity); a null format gives an empty text.
//
// Threads: any.

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

template <typename... Args>
unsigned int ZT_HUD_CheckedFormat(wchar_t* wszBuffer, unsigned int uCapacity, wchar_t const* wszFormat, char const* szKinds,
                                  Args... xArgs)
{
    if (!wszBuffer || uCapacity == 0)
        return 0;
    if (!wszFormat)
    {
        wszBuffer[0] = 0;
        return 0;
    }
    if (Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, szKinds))
        return Tolva_PrintfToBfr(wszBuffer, wszFormat, uCapacity, Tolva_ForceNul::Yes, xArgs...);
    unsigned int uLength = 0;
    for (; wszFormat[uLength] && uLength + 1 < uCapacity; ++uLength)
        wszBuffer[uLength] = wszFormat[uLength];
    wszBuffer[uLength] = 0;
    return uLength;
}
