#pragma once
// Inline formatting tags: units inside a wide text that change the colour of
// the characters after them. A tag opens with U+E001, names its type and
// closes with U+E002; every unit of a tag is non-zero, so a tag never ends a
// text early.
//
//   initial colour   U+E001, 1, U+E002                        the print call's colour
//   fixed colour     U+E001, 2, 0x100+r, 0x100+g, 0x100+b, U+E002   rgb replaced, alpha kept
//   variable colour  U+E001, 3, index (1..0xE000), U+E002       rgb from the tag colour callback
//
// Tags are not characters: layout and length counts skip them. AddTag writes
// a tag and a terminating 0 into a buffer of uRoom characters and answers the
// characters written (the 0 not counted); without room it writes only a 0
// (when uRoom >= 1) and answers 0, so the buffer always ends.
//
//   wchar_t awcText[64];
//   unsigned int uUsed = Tolva_Font_FormatTag_ColourFixed::AddTag(awcText, 64, 0xFF8000);
//   // awcText + uUsed is where the coloured words go.
//
// Threads: any thread (no state).

class Tolva_Font_FormatTag
{
public:
    static constexpr wchar_t kwOpen = static_cast<wchar_t>(0xE001);
    static constexpr wchar_t kwClose = static_cast<wchar_t>(0xE002);
    static constexpr unsigned int kuTypeColourInitial = 1;
    static constexpr unsigned int kuTypeColourFixed = 2;
    static constexpr unsigned int kuTypeColourVariable = 3;
    static constexpr unsigned int kuComponentBias = 0x100;
    static constexpr unsigned int kuMaxVariableIndex = 0xE000;

    // A variable-colour index to a colour (0xAARRGGBB, only rgb is used);
    // false when the index is not known.
    using TagColourCallback = bool (*)(unsigned int uIndex, unsigned int& ruColour);

    // Consumes the tag or tags at pwszText (which stands at U+E001) and
    // answers the first unit after them. With puColour, each tag changes the
    // colour: initial gives uStringColour, fixed and variable replace red,
    // green and blue and keep the alpha (a variable tag whose index the
    // callback does not know gives uStringColour's rgb). A tag cut short by
    // the text's terminating 0 ends parsing there: the answer is the 0.
    static wchar_t const* Parse(wchar_t const* pwszText, unsigned int* puColour, unsigned int uStringColour,
                                TagColourCallback pfnCallback);
};

class Tolva_Font_FormatTag_ColourInitial
{
public:
    // 3 when uRoom > 3.
    static unsigned int AddTag(wchar_t* pwszBuffer, unsigned int uRoom);
};

class Tolva_Font_FormatTag_ColourFixed
{
public:
    // uRGB is 0xRRGGBB (higher bits ignored); 6 when uRoom > 6.
    static unsigned int AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uRGB);
    // 6 when uRoom > 6 and no component exceeds 255.
    static unsigned int AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uRed, unsigned int uGreen,
                               unsigned int uBlue);
};

class Tolva_Font_FormatTag_ColourVariable
{
public:
    // 4 when uRoom > 4 and the index lies in 1 to 0xE000.
    static unsigned int AddTag(wchar_t* pwszBuffer, unsigned int uRoom, unsigned int uIndex);
};
