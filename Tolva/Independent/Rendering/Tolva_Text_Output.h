#pragma once
// Tolva_Text_Output: short diagnostic lines on screen, independent of the
// game's fonts. Each character is a 10 x 14 pixel cell cut from a 16 x 16
// grid of characters in "\tools\font.dds" and drawn as an overlay quad; with
// flag 0x4 the small proportional tools font ("\fonts\Arial_9", from
// "Fonts\Tools\ToolsFont.tlx") prints through the font system instead.
//
//   Tolva_Text_Output::Initialise();
//   Tolva_Text_Output::Print(1, 2, 0xFFFFFFFF, 0, "fps %u", uFps);   // cell (1, 2)
//
// Positions are in cells (x in units of 10 pixels, y in units of 14).
// Flags: 0x1 right-aligns the text at x, 0x2 centres it on x (without 0x1),
// 0x4 uses the small font when it is loaded.
//
// Threads: main (render) thread only.

class Tolva_Text_Output
{
public:
    static constexpr float kfCellWidth = 10.0f;   // pixels
    static constexpr float kfCellHeight = 14.0f;
    static constexpr unsigned int kuRightAlign = 0x1;
    static constexpr unsigned int kuCentre = 0x2;
    static constexpr unsigned int kuSmallFont = 0x4;
    static constexpr unsigned int kuMaxPrintCharacters = 255;   // terminator included

    // Adds the grid texture in reset group 1; Shutdown destroys it.
    static void Initialise();
    static void Shutdown();
    static bool IsInitialised() { return s_iFontTextureIndex != -1; }
    // Loads the tools font's archive unless the font is loaded already, and
    // keeps its handle (-1 when it is still missing).
    static void LoadFonts();

    // The text is formatted into 255 characters and drawn at cell (x, y).
    static void Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, char const* szFormat, ...)
        __attribute__((format(printf, 5, 6)));
    // Width in cells: the byte count, or the small font's pixel width / 10.
    static float WidthOfString(char const* szText, unsigned int uFlags);
    // Lines: 1 + the line feeds; 0 for no text.
    static int HeightOfString(char const* szText, unsigned int uFlags);
    // Characters of the formatted text, terminator included (formatted into
    // at most 1,024).
    static int LengthOfString(char const* szFormat, ...) __attribute__((format(printf, 1, 2)));
    static void ConvertPixelsToPrintCoords(float& rfX, float& rfY);
    // Cuts the text (with "..." when bEllipsis) until it is at most fWidth
    // cells wide; false when it cannot be made to fit or is too short to cut.
    static bool TrimStringToWidth(char* szText, float fWidth, unsigned int uFlags, bool bEllipsis);

    static void SetDisableText(bool bDisable) { s_bDisableText = bDisable; }
    static bool IsTextDisabled() { return s_bDisableText; }
    static int GetFontTextureIndex() { return s_iFontTextureIndex; }
    static int GetSmallFontHandle() { return s_iSmallFontHandle; }

    // Texture index, font handle and the switch back to their start (nothing destroyed).
    static void Test_Reset();

private:
    static inline int s_iFontTextureIndex = -1;
    static inline int s_iSmallFontHandle = -1;
    static inline bool s_bDisableText = false;
};
