#pragma once
// Tolva_Font_InlineFormatting: what printing does with an inline formatting
// tag (U+E001 ... U+E002) it meets inside a line.
//
// Threads: main thread only.

class Tolva_Font_InlineFormatting
{
public:
    // Consumes the tag or tags at pwcText (which stands at U+E001) and
    // returns the first character after them, or the terminating 0 that cut
    // a tag short. Colour tags change *puColour (null: nothing changes);
    // uStringColour is the colour the print call was given.
    static wchar_t const* Parse(wchar_t const* pwcText, unsigned int* puColour, unsigned int uStringColour);
};
