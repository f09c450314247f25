#pragma once
// Tolva_Font_System: the loaded fonts, in six slots (a handle is a slot
// index), and the current and default font. Fonts arrive from archives
// ("FONT", "FNTK": Tolva_Chunk_Font); text measuring and printing are still
// to be built here.
//
// Threads: main thread, and the thread that loads archives for the stores.
class Tolva_Font;

class Tolva_Font_System
{
public:
    static constexpr int kiMaxFonts = 6;

    static void Initialise();
    // Destroys every font; the current and default handles stay.
    static void Reset();
    static void Shutdown() { Reset(); }

    // Takes the font into the first empty slot and makes it current; false
    // (the caller keeps the font) when all six are taken.
    static bool StoreFontDetails(Tolva_Font* pxFont);
    // Gives the font the kerning table (uCount 16-bit words) and takes
    // ownership; false (the caller keeps the table) when that font is not
    // held in a slot.
    static bool StoreKerningData(Tolva_Font const* pxFont, unsigned short* pusData, unsigned int uCount);

    static Tolva_Font* GetFont_Internal(int iHandle);
    // The slot whose name equals szName, case ignored ("\fonts\Arial_9"); -1 when none.
    static int GetFontHandle(char const* szName);
    // -1, an empty slot or a handle outside 0 to 5 selects the default font.
    static void SetFont(int iHandle);
    static void SetFontToDefault() { s_iCurrentFontHandle = s_iDefaultFontHandle; }
    // Prints the formatted text at (fX, fY) with the current font; true when
    // something was drawn. Glyph drawing is still to be built: nothing is
    // drawn yet and the answer is false.
    static bool Print(float fX, float fY, float fScale, unsigned int uColour, unsigned int uFlags,
                      wchar_t const* wszFormat, ...);

    static Tolva_Font* s_apxFontStorage[kiMaxFonts];
    static int s_iCurrentFontHandle;
    static int s_iDefaultFontHandle;
    static bool s_bAnyFontHasLoaded;
};
