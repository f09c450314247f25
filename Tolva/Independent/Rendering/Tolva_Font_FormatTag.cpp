/*
 * Writes colour tags into wide texts and reads them back when a text is printed. Each AddTag
 * builds its units in a small array and leaves the room check and the ending 0 to WriteTag; values
 * that cannot be encoded go to WriteNothing. Parse goes the other way: it decodes a tag, changes
 * the caller's colour and steps past the closing unit. ParseInlineFormatting calls it with the
 * callback that SetTagColourCallback stored, the one piece of state kept here.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_FormatTag.h"

#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace Tolva_Font_FormatTag_Local
{
namespace
{
// A tag that cannot be written: the buffer only ends.
unsigned int WriteNothing(wchar_t* pwszBuffer, unsigned int uRoom)
{
    // With uRoom 0 the buffer is not touched at all, so its pointer is not read either.
    if (uRoom >= 1)
        pwszBuffer[0] = 0;
    return 0;
}

// Writes the units and a terminating 0 when they fit with room to spare for
// the 0; else only the 0. Answers the units written.
unsigned int WriteTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int const* puUnits, unsigned int uCount)
{
    // The 0 needs a place of its own: a tag of 6 units goes in with uRoom 7, while uRoom 6 gives
    // an empty text and no partial tag.
    if (uRoom <= uCount)
        return WriteNothing(pwszBuffer, uRoom);
    for (unsigned int u = 0; u < uCount; ++u)
        pwszBuffer[u] = static_cast<wchar_t>(puUnits[u]);
    pwszBuffer[uCount] = 0;
    return uCount;
}

// Null: variable-colour tags take the print colour.
Tolva_Font_System::TagColourCallback g_pfnTagColourCallback = nullptr;

unsigned int KeepAlpha(unsigned int uColour, unsigned int uRGB)
{
    // The top byte comes from the old colour: 0x80FFFFFF with 0x00FF8000 gives 0x80FF8000.
    return (uColour & 0xFF000000u) | (uRGB & 0x00FFFFFFu);
}

// The unit at pwszText[uIndex], reading no unit after a terminating 0 in
// front of it; 0 when the text ends before uIndex.
unsigned int UnitAt(wchar_t const* pwszText, unsigned int uIndex)
{
    // For uIndex 3 this checks units 0, 1 and 2 in turn, so a tag cut short is never read past its
    // 0.
    for (unsigned int u = 1; u <= uIndex; ++u)
        if (!pwszText[u - 1])
            return 0;
    return static_cast<unsigned int>(pwszText[uIndex]);
}
} // namespace
} // namespace Tolva_Font_FormatTag_Local

wchar_t const* Tolva_Font_FormatTag::Parse(wchar_t const* pwszText, unsigned int* puColour, unsigned int uStringColour,
                                           TagColourCallback pfnCallback)
{
    using namespace Tolva_Font_FormatTag_Local;
    // The loop takes neighbouring tags in one call, the last one winning; a null text falls
    // through and is returned as null.
    while (pwszText && *pwszText == kwOpen)
    {
        unsigned int const uType = UnitAt(pwszText, 1);
        if (puColour && uType == kuTypeColourVariable)
        {
            unsigned int const uIndex = UnitAt(pwszText, 2);
            // Index 0 means the text ended inside the tag, so the colour stays as it is.
            if (uIndex)
            {
                unsigned int uRGB = uStringColour;
                // Set again because a callback that answers false may already have written to
                // uRGB.
                if (!pfnCallback || !pfnCallback(uIndex, uRGB))
                    uRGB = uStringColour;
                *puColour = KeepAlpha(*puColour, uRGB);
            }
        }
        else if (puColour && uType == kuTypeColourFixed)
        {
            unsigned int const uRed = UnitAt(pwszText, 2);
            unsigned int const uGreen = UnitAt(pwszText, 3);
            unsigned int const uBlue = UnitAt(pwszText, 4);
            // The bias makes even a component of 0 a non-zero unit (0x100), so a 0 here means a
            // cut tag; the mask then takes the bias off, 0x180 becoming 0x80.
            if (uRed && uGreen && uBlue)
                *puColour = KeepAlpha(*puColour, ((uRed & 0xFFu) << 16) | ((uGreen & 0xFFu) << 8) | (uBlue & 0xFFu));
        }
        else if (puColour && uType == kuTypeColourInitial)
        {
            *puColour = uStringColour;
        }
        // Past the closing unit; a 0 first ends the text and the parse.
        ++pwszText;
        // The scan is the same for each type, so an unknown tag is skipped without changing the
        // colour.
        while (*pwszText && *pwszText != kwClose)
            ++pwszText;
        if (!*pwszText)
            return pwszText;
        ++pwszText;
    }
    return pwszText;
}

unsigned int Tolva_Font_FormatTag_ColourInitial::AddTag(wchar_t* pwszBuffer, unsigned int uRoom)
{
    unsigned int const auUnits[] = {0xE001u, Tolva_Font_FormatTag::kuTypeColourInitial, 0xE002u};
    return Tolva_Font_FormatTag_Local::WriteTag(pwszBuffer, uRoom, auUnits, 3);
}

unsigned int Tolva_Font_FormatTag_ColourFixed::AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uRGB)
{
    // 0xFF8000 splits into 255, 128 and 0; after the masks the range check of the other overload
    // cannot fail.
    return AddTag(pwszBuffer, uRoom, (uRGB >> 16) & 0xFFu, (uRGB >> 8) & 0xFFu, uRGB & 0xFFu);
}

unsigned int Tolva_Font_FormatTag_ColourFixed::AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uRed,
                                                      unsigned int uGreen, unsigned int uBlue)
{
    // Parse keeps the low 8 bits, so 256 would come back as 0; the whole tag is refused instead.
    if (uRed > 255 || uGreen > 255 || uBlue > 255)
        return Tolva_Font_FormatTag_Local::WriteNothing(pwszBuffer, uRoom);
    unsigned int const uBias = Tolva_Font_FormatTag::kuComponentBias;
    unsigned int const auUnits[] = {0xE001u, Tolva_Font_FormatTag::kuTypeColourFixed, uBias + uRed, uBias + uGreen,
                                    uBias + uBlue, 0xE002u};
    return Tolva_Font_FormatTag_Local::WriteTag(pwszBuffer, uRoom, auUnits, 6);
}

unsigned int Tolva_Font_FormatTag_ColourVariable::AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uIndex)
{
    // Index 0 would end the text early, and 0xE002 would be taken for the closing unit; the upper
    // limit stops just below both tag marks.
    if (uIndex < 1 || uIndex > Tolva_Font_FormatTag::kuMaxVariableIndex)
        return Tolva_Font_FormatTag_Local::WriteNothing(pwszBuffer, uRoom);
    unsigned int const auUnits[] = {0xE001u, Tolva_Font_FormatTag::kuTypeColourVariable, uIndex, 0xE002u};
    return Tolva_Font_FormatTag_Local::WriteTag(pwszBuffer, uRoom, auUnits, 4);
}

void Tolva_Font_System::SetTagColourCallback(TagColourCallback pfnCallback)
{
    // The pointer is kept until the next call, so the function must stay callable as long as texts
    // with variable tags are printed.
    Tolva_Font_FormatTag_Local::g_pfnTagColourCallback = pfnCallback;
}

Tolva_Font_System::TagColourCallback Tolva_Font_System::GetTagColourCallback()
{
    return Tolva_Font_FormatTag_Local::g_pfnTagColourCallback;
}

wchar_t const* Tolva_Font_System::ParseInlineFormatting(wchar_t const* pwcText, unsigned int* puColour,
                                                        unsigned int uStringColour)
{
    return Tolva_Font_FormatTag::Parse(pwcText, puColour, uStringColour, GetTagColourCallback());
}

