#pragma once
// Tolva_Font_System: the loaded fonts, in six slots (a handle is a slot
// index), the current and default font, glyph widths, spacing with kerning,
// string widths and the measuring of wrapped text (the line iterator is
// Tolva_Font_FindSplitPoints). Fonts arrive from archives ("FONT", "FNTK":
// Tolva_Chunk_Font).
//
//   Tolva_Font_System::SetFont(Tolva_Font_System::GetFontHandle("\\fonts\\Hud_12"));
//   float fW = Tolva_Font_System::GetWidthOfString(L"Ready", 1.0f);
//   float fH = Tolva_Font_System::GetHeightOfText(L"Two\nlines", nullptr, 1.0f, 1.0f, 0);
//
// Text is wide characters ending with 0. U+E001 ... U+E002 is an inline
// formatting tag (not measured); a text that begins with U+E000 carries a
// scale ("\xE000" "1.5" ...) that multiplies every measuring and printing
// scale of that text. Every measuring call uses the current font and gives 0
// without one.
//
// Threads: main thread, and the thread that loads archives for the stores.
#include <cstdint>

class Tolva_Font;
struct Tolva_Font_Glyph;
struct Tolva_Font_GlyphPage;
struct Tolva_Font_FindSplitPoints_Line;
struct Tolva_DF_Font_Settings;
class Tolva_Bounding_Rectangle;
class Tolva_Vector_2;
class Tolva_Font_Special_Effects;
enum TOLVA_TRANSLUCENCY_MODE : uint32_t;

// Text format flags, passed to every measuring and printing call.
enum Tolva_Font_Format : unsigned int
{
    TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS = 0x1,  // positions, sizes, rectangles and results are viewport fractions
    TOLVA_FONT_FORMAT_CENTRE_X = 0x4,            // centre each line
    TOLVA_FONT_FORMAT_RIGHT_ALIGN = 0x8,         // right-align each line
    TOLVA_FONT_FORMAT_CAMERA_FRACTIONS = 0x10,   // fractions of the current camera's viewing area
    TOLVA_FONT_FORMAT_BOTTOM = 0x20,             // the position is the bottom of the block
    TOLVA_FONT_FORMAT_CENTRE_Y = 0x40,           // centre the block vertically
    TOLVA_FONT_FORMAT_WORD_WRAP = 0x80,          // wrap to the rectangle's width
    TOLVA_FONT_FORMAT_RELATIVE_TO_RECT = 0x100,  // the position is relative to the rectangle's top-left
    TOLVA_FONT_FORMAT_UPPER_CASE = 0x200,        // print a to z as A to Z (measuring ignores it)
    TOLVA_FONT_FORMAT_LAYOUT_ONLY = 0x400,       // lay out, draw nothing
    TOLVA_FONT_FORMAT_JUSTIFY = 0x800,
    TOLVA_FONT_FORMAT_PRINTF = 0x1000,           // the text is a format with arguments
    TOLVA_FONT_FORMAT_DROP_SHADOW = 0x2000,
    TOLVA_FONT_FORMAT_FAINT_SHADOW = 0x4000,
    TOLVA_FONT_FORMAT_SNAP = 0x10000,            // whole pixels
    TOLVA_FONT_FORMAT_BOTTOM_HEAVY = 0x20000,    // wrap with the last lines full (at most 8 lines)
};

class Tolva_Font_System
{
public:
    static constexpr int kiMaxFonts = 6;
    static constexpr wchar_t kwcScalePrefix = 0xE000;

    // -- Life cycle and slots ------------------------------------------------

    // Empties the slots, then the game's Project_Initialise.
    static void Initialise();
    // Destroys every font; the current and default handles stay.
    static void Reset();
    // Reset, then the game's Project_Shutdown.
    static void Shutdown();
    // Reset, handles 0, translucency 1, distance-field settings as built.
    static void Test_Reset();

    // Takes the font into the first empty slot and makes it current; false
    // (the caller keeps the font) when all six are taken.
    static bool StoreFontDetails(Tolva_Font* pxFont);
    // Gives the font the kerning table (uCount 16-bit words) and takes
    // ownership; false (the caller keeps the table) when that font is not
    // held in a slot.
    static bool StoreKerningData(Tolva_Font const* pxFont, unsigned short* pusData, unsigned int uCount);
    // Destroys the font's first page texture and the font and empties the
    // slot; an empty slot or a handle outside 0 to 5 is left alone.
    static void DestroyFont(int iHandle);

    static Tolva_Font* GetFont_Internal(int iHandle);
    // The current font; null when its slot is empty.
    static Tolva_Font* GetCurrentFont() { return GetFont_Internal(s_iCurrentFontHandle); }
    static int GetCurrentFontHandle() { return s_iCurrentFontHandle; }
    static int GetDefaultFontHandle() { return s_iDefaultFontHandle; }
    static bool HasAnyFontLoaded() { return s_bAnyFontHasLoaded; }
    // 1.0 for an empty slot.
    static float GetFontScale(int iHandle);
    // The current font's line height; 0 without one.
    static float GetFontHeight();
    // The slot whose name equals szName, case ignored ("\fonts\Arial_9"); -1 when none.
    static int GetFontHandle(char const* szName);
    // The slot whose name hashes (Tolva_GetHashID) to uHash; -1 when none.
    static int GetFontHandle(uint32_t uHash);
    static int FindFontInternal(char const* szName) { return GetFontHandle(szName); }
    static int FindFontInternal(uint32_t uHash) { return GetFontHandle(uHash); }
    static bool IsFontLoaded(char const* szName) { return GetFontHandle(szName) >= 0; }
    static bool IsFontLoaded(uint32_t uHash) { return GetFontHandle(uHash) >= 0; }
    // -1, an empty slot or a handle outside 0 to 5 selects the default font.
    static void SetFont(int iHandle);
    static void SetFontToDefault() { s_iCurrentFontHandle = s_iDefaultFontHandle; }
    // Only a loaded font's handle is taken.
    static void SetDefaultFontHandle(int iHandle);
    // The blend mode of text quads (initially 1); returns the previous one.
    static TOLVA_TRANSLUCENCY_MODE SetTranslucencyMode(TOLVA_TRANSLUCENCY_MODE eMode);
    static TOLVA_TRANSLUCENCY_MODE GetTranslucencyMode();
    // The distance-field look used for distance-field fonts.
    static Tolva_DF_Font_Settings const& GetDFFontSettings();
    static void SetDFFontSettings(Tolva_DF_Font_Settings const& rxSettings);

    // -- Printing (Tolva_Font_Print.cpp) -----------------------------------
    //
    // Each print call returns true when at least one glyph was drawn; false
    // for no text, no font loaded or no current font. Flag 0x1000 formats
    // the text with the arguments first (2,048 characters); byte texts are
    // widened byte by byte as unsigned codes. Point forms print at scale 1 or
    // fScale on both axes without a rectangle; rectangle forms add flag 0x100.

    static bool Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, wchar_t const* pwcFormat, ...);
    static bool Print(float fX, float fY, float fScale, unsigned int uColour, unsigned int uFlags,
                      wchar_t const* pwcFormat, ...);
    static bool Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, char const* pcFormat, ...);
    static bool Print(float fX, float fY, float fScale, unsigned int uColour, unsigned int uFlags,
                      char const* pcFormat, ...);
    static bool Print(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing, float fScale,
                      unsigned int uColour, unsigned int uFlags, wchar_t const* pwcFormat, ...);
    static bool Print(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing, float fScale,
                      unsigned int uColour, unsigned int uFlags, char const* pcFormat, ...);
    // The byte text widened, then as PrintLongString at fScale on both axes.
    static bool PrintShortString(char const* pcText, Tolva_Bounding_Rectangle const* pxRect, float fX, float fY,
                                 float fLineSpacing, float fScale, unsigned int uColour, unsigned int uFlags,
                                 int const* piCursor = nullptr, Tolva_Bounding_Rectangle const* pxClip = nullptr,
                                 bool bFlip = false, float fExtraSpacing = 0.0f, float fRotation = 0.0f,
                                 Tolva_Vector_2 const* pxPivot = nullptr);
    // Lays the text out in lines inside pxRect (the display without one;
    // units by the flags) and draws each glyph clipped to pxClip (pxRect
    // without one): alignment (0x4, 0x8), placement (0x20, 0x40, 0x100),
    // wrapping (0x80, 0x20000), justification (0x800), snapping (0x10000),
    // shadows (0x2000, 0x4000), upper case (0x200), layout only (0x400).
    // With piCursor a '_' blinks at that character index (1,024 ms period).
    // Sets the last-printed values (in the flags' units) also with 0x400.
    static bool PrintLongString(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fX, float fY,
                                float fLineSpacing, float fXScale, float fYScale, unsigned int uColour,
                                unsigned int uFlags, int const* piCursor = nullptr,
                                Tolva_Bounding_Rectangle const* pxClip = nullptr, bool bFlip = false,
                                float fExtraSpacing = 0.0f, float fRotation = 0.0f,
                                Tolva_Vector_2 const* pxPivot = nullptr);
    // One glyph quad of the current font at the pen (x, y), clipped to pxRect
    // (the display without one), its texture rectangle cut by the same
    // fractions; a drop shadow first with the current call's flags 0x2000 or
    // 0x4000. False when nothing is drawn. The batch stays open.
    static bool PrintChar(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fXScale, float fYScale,
                          uint32_t uUnused, Tolva_Font_Glyph const* pxGlyph, Tolva_Font_GlyphPage const* pxPage,
                          bool bFlip, float fRotation, Tolva_Vector_2 const* pxPivot);

    // Print state. The character colour is the next glyph's (tags change it);
    // the string colour the current call's.
    static uint32_t GetCharacterColour() { return s_uCharacterColour; }
    static void SetCharacterColour(uint32_t uColour) { s_uCharacterColour = uColour; }
    static uint32_t GetStringColour() { return s_uStringColour; }
    static uint32_t GetCharacterFormat() { return s_uCharacterFormat; }
    static bool IsFontSRGB() { return s_bIsFontSRGB; }
    static void SetIsFontSRGB(bool bSRGB) { s_bIsFontSRGB = bSRGB; }
    // Set by callers while they print a shadow pass (icons are not drawn then).
    static bool IsRenderingDropShadow() { return s_bRenderingDropShadow; }
    static void SetRenderingDropShadow(bool bOn) { s_bRenderingDropShadow = bOn; }
    // Written by the game's glyph lookup: the glyph is drawn by Project_PrintChar.
    static bool GetNextGlyphRequiresProjectRender() { return s_bNextGlyphRequiresProjectRender; }
    static void SetNextGlyphRequiresProjectRender(bool bOn) { s_bNextGlyphRequiresProjectRender = bOn; }
    static float GetShadowOffsetX() { return s_fShadowOffsetX; }
    static float GetShadowOffsetY() { return s_fShadowOffsetY; }
    static void SetShadowOffset(float fX, float fY)
    {
        s_fShadowOffsetX = fX;
        s_fShadowOffsetY = fY;
    }
    // Pen x after the last line, the rightmost pen x and the pen y after the
    // last line (the block's top with 0x20) of the last print call.
    static float GetLastPrintedXCoord() { return s_fLastPrintedXCoord; }
    static float GetMaxPrintedXCoord() { return s_fMaxPrintedXCoord; }
    static float GetLastPrintedYHeight() { return s_fLastPrintedYHeight; }


    // -- Glyphs and widths (current font) ------------------------------------

    // 0 for 0, line feed and carriage return; else the game's width when
    // positive, else the glyph's width (the replacement's for a missing
    // character) times fScale; 0 without a font or glyph.
    static float GetWidthOfChar(wchar_t wc, float fScale);
    // A byte is a character 0 to 255.
    static float GetWidthOfChar(char c, float fScale);
    // 0 for no glyph or a line feed or carriage return glyph.
    static float GetWidthOfChar(Tolva_Font_Glyph const* pxGlyph, float fScale);
    // What goes between the previous glyph and the next character: minus the
    // glyph's spacing adjustment (not before 0, line feed, carriage return),
    // plus kerning, plus the game's spacing, plus fExtraSpacing, all times
    // fScale. Only fExtraSpacing x fScale without a font or previous glyph.
    static float GetCharSpacing(Tolva_Font const* pxFont, Tolva_Font_Glyph const* pxPrevious, wchar_t wcNext, float fScale,
                                float fExtraSpacing);
    // The padding an outline, glow or drop shadow adds right of a line
    // ending with wcLast (distance-field fonts only), times fScale.
    static float GetAdditionalWidthForDFEffects(wchar_t wcLast, float fScale);
    // The widest line (line feeds break) of at most uMaxChars characters;
    // tags are skipped. bIncludeDFEffects adds each line's effect padding.
    static float GetWidthOfString(wchar_t const* pwcText, float fScale, unsigned int uMaxChars = 0xFFFFFFFFu,
                                  float fExtraSpacing = 0.0f, bool bIncludeDFEffects = false);
    static float GetWidthOfString(char const* pcText, float fScale, unsigned int uMaxChars = 0xFFFFFFFFu,
                                  float fExtraSpacing = 0.0f, bool bIncludeDFEffects = false);
    // The scale a U+E000 prefix carries (up to 9 characters, to 0 or the next
    // U+E000); 1.0 without the prefix or for a value that is not a positive
    // finite number.
    static float GetInlinedScaleFactor(wchar_t const* pwcText);
    // Pixels from the flags' units: rxOut becomes pxRect (or the display's
    // bounding rectangle); flag 0x1 scales a given rectangle and the position
    // by the viewport size; flag 0x10 maps the position (no rectangle) or the
    // rectangle's corners through the current camera's viewing area.
    static void GetPixelClipRectAndScaleOffsets(Tolva_Bounding_Rectangle& rxOut, float& rfX, float& rfY,
                                                Tolva_Bounding_Rectangle const* pxRect, unsigned int uFlags);

    // -- Line breaking and text measurement (Tolva_Font_FindSplitPoints.cpp) --

    // One line of pwcText no wider than fMaxWidth (at least one character):
    // returns the next line's first character; rfWidth is the line's width
    // (with its hyphen), riWordCount the words that end before the break and
    // rbHyphenated whether a hyphen follows the line.
    static wchar_t const* FindSplitPoint(wchar_t const* pwcText, float fMaxWidth, float fScale, float& rfWidth,
                                         int& riWordCount, bool& rbHyphenated, float fExtraSpacing);
    static wchar_t const* FindSplitPoint(wchar_t const* pwcText, float fMaxWidth, float fScale, float& rfWidth,
                                         int& riWordCount);
    // Wrapped (0x80, 0x20000): first line height + line advance per further
    // line (0 for no lines); else first line height + line advance per line feed.
    static float GetTextHeight(wchar_t const* pwcText, unsigned int uFlags, float fFirstLineHeight, float fMaxWidth,
                               float fScale, float fLineAdvance, float fExtraSpacing = 0.0f);
    // The widest line; 0 without lines.
    static float GetTextWidth(wchar_t const* pwcText, unsigned int uFlags, float fMaxWidth, float fScale,
                              float fExtraSpacing = 0.0f);
    // In the flags' units; 0 without text or font or for a rectangle of no
    // width or height.
    static float GetHeightOfText(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fLineSpacing,
                                 float fScale, unsigned int uFlags, float fExtraSpacing = 0.0f);
    static float GetWidthOfText(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fScale,
                                unsigned int uFlags, float fExtraSpacing = 0.0f);

    // -- Reveal effects (Tolva_Font_Special_Effects_Print.cpp) --

    // One character handed to the reveal-effect callback.
    struct Render_Effects_Glyph_Data
    {
        Tolva_Font const* m_pxFont = nullptr;
        wchar_t m_wcCharacter = 0;
        Tolva_Bounding_Rectangle const* m_pxRect = nullptr; // pixels
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        float m_fXScale = 1.0f;
        float m_fYScale = 1.0f;
        unsigned int m_uFormatFlags = 0;
        Tolva_Font_GlyphPage const* m_pxPage = nullptr;
        Tolva_Font_Glyph const* m_pxGlyph = nullptr;
        uint32_t m_uColour = 0;          // the print colour as tags changed it
        unsigned int m_uCharIndex = 0;   // printed characters and line feeds before it
        unsigned int m_uTextLength = 0;  // without tags
        unsigned int m_uLineStart = 0;   // index of the line's first character
        unsigned int m_uLineEnd = 0;     // index of the line's last character
        bool m_bTrailingPass = false;    // the trailing character after the last revealed one
        bool m_bProjectRender = false;   // drawn by Project_PrintChar
        Tolva_Font_Special_Effects const* m_pxEffects = nullptr;
    };
    using RenderSpecialEffectCharacterCallback = bool (*)(Render_Effects_Glyph_Data const& rxData, bool bFlip,
                                                          float fRotation, Tolva_Vector_2 const* pxPivot);
    // Null restores DefaultRenderSpecialEffects.
    static void SetRenderSpecialEffectCharacterCallback(RenderSpecialEffectCharacterCallback pfnCallback);
    static RenderSpecialEffectCharacterCallback GetRenderSpecialEffectCharacterCallback();
    // Lays the text out as PrintLongString does (the rectangle clips; no
    // cursor) and hands each revealed character to the callback, then the
    // trailing character after the last one. Nothing while the effects are
    // inside their start delay. True when something was drawn.
    static bool PrintSpecialEffectsString(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fX,
                                          float fY, float fLineSpacing, float fXScale, float fYScale, uint32_t uColour,
                                          unsigned int uFlags, Tolva_Font_Special_Effects const* pxEffects,
                                          bool bFlip = false, float fExtraSpacing = 0.0f, float fRotation = 0.0f,
                                          Tolva_Vector_2 const* pxPivot = nullptr);
    // Draws one character by its age: faded in, scrambled while young, the
    // trailing character blinking and expiring once everything is out.
    static bool DefaultRenderSpecialEffects(Render_Effects_Glyph_Data const& rxData, bool bFlip, float fRotation,
                                            Tolva_Vector_2 const* pxPivot);

    // -- Inline tags (Tolva_Font_FormatTag.cpp) --

    // Maps a variable-colour tag's index to a colour; null (the default)
    // gives such tags the print colour. Menus install theirs while printing.
    using TagColourCallback = bool (*)(unsigned int uIndex, unsigned int& ruColour);
    static void SetTagColourCallback(TagColourCallback pfnCallback);
    static TagColourCallback GetTagColourCallback();
    // Consumes the tag or tags at pwcText (at U+E001) and returns the first
    // character after them (or the 0 that cut one short); colour tags change
    // *puColour, uStringColour being the print call's colour.
    static wchar_t const* ParseInlineFormatting(wchar_t const* pwcText, unsigned int* puColour, unsigned int uStringColour);

    // -- Game hooks (neutral: no glyph, width 0, spacing 0, replacement '?') --

    static void Project_Initialise();
    static void Project_Shutdown();
    // The game's own glyph for rwc (icons), null for none.
    static Tolva_Font_Glyph const* Project_GetGlyphData(wchar_t& rwc, unsigned int uFlags,
                                                        Tolva_Font_GlyphPage const** ppxPage, bool bProject);
    static float Project_GetWidthOfChar(wchar_t wc, float fScale);
    static float Project_GetCharSpacing(wchar_t wcPrevious, wchar_t wcNext, float fScale);
    // Drawn in place of a character the font lacks; 0 for none.
    static wchar_t Project_GetUnsupportedGlyphReplacementCharacter();
    // True when the three hooks above give wc nothing, now and later: no
    // glyph, width 0 and spacing 0 beside any character. Measuring then
    // takes wc from the font's width table (neutral: true for every one).
    static bool Project_LeavesCharacterToFont(wchar_t wc);
    // Draws a character the game's glyph lookup took over (icons); true when drawn.
    static bool Project_PrintChar(Tolva_Bounding_Rectangle const& rxRect, uint32_t uColour, wchar_t wc, float fX,
                                  float fY, float fScale);

private:
    static Tolva_Font* s_apxFontStorage[kiMaxFonts];
    static int s_iCurrentFontHandle;
    static int s_iDefaultFontHandle;
    static bool s_bAnyFontHasLoaded;

    // Printing (Tolva_Font_Print.cpp): the render methods and the renderer.
    static void InitialisePrinting();
    static void ShutdownPrinting();
    static void ResetPrintState();
    // Moves the pen's start (pixels) by the placement flags: relative to the
    // clip rectangle (0x100), centred (0x40) or bottom-aligned (0x20) for a
    // block fTextHeight high, then snapped (0x10000).
    // The start of every printer's layout: the rectangle rxRect and clip
    // rxClip in pixels (the clip is pxClip converted, else the rectangle),
    // the scales times the text's inline scale, the line height and advance,
    // the pen's start placed; false for a clip of no width or height.
    static bool BeginTextBlock(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect,
                               Tolva_Bounding_Rectangle const* pxClip, unsigned int uFlags, float fLineSpacing,
                               float fExtraSpacing, Tolva_Font const& rxFont, float& rfX, float& rfY, float& rfXScale,
                               float& rfYScale, Tolva_Bounding_Rectangle& rxRect, Tolva_Bounding_Rectangle& rxClip,
                               float& rfLineHeight, float& rfLineAdvance);
    static void PlaceTextBlock(float& rfX, float& rfY, Tolva_Bounding_Rectangle const& rxClip, float fTextHeight,
                               float fYScale, Tolva_Font const& rxFont, unsigned int uFlags);
    // The steps of PrintLongString, sharing the call's LongStringPrint: a
    // line's pen start, a visible line's glyphs, one glyph, and the pen
    // figures the call leaves.
    struct LongStringPrint;
    static float StartLongStringLine(LongStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine, float fX);
    static float PrintLongStringLine(LongStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine, float fPen,
                                     float fLineY);
    static void DrawLongStringGlyph(LongStringPrint& rx, wchar_t wc, Tolva_Font_Glyph const* pxGlyph,
                                    Tolva_Font_GlyphPage const* pxPage, float fPen, float fLineY);
    static void FinishLongString(float fLineY, unsigned int uFlags);
    // The steps of PrintSpecialEffectsString (Tolva_Font_Special_Effects_Print.cpp),
    // sharing the call's EffectsStringPrint: a visible line's characters and
    // the trailing character.
    struct EffectsStringPrint;
    static float PrintEffectsStringLine(EffectsStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine, float fPen,
                                        float fLineY);
    static float HandOnTrailingCharacter(EffectsStringPrint& rx, Tolva_Font_Glyph const* pxPrevious, float fPen);
    static constexpr float kfDefaultShadowOffset = 1.5f;
    static inline uint32_t s_uCharacterColour = 0;
    static inline uint32_t s_uStringColour = 0;
    static inline uint32_t s_uCharacterFormat = 0;
    static inline bool s_bIsFontSRGB = false;
    static inline bool s_bRenderingDropShadow = false;
    static inline bool s_bNextGlyphRequiresProjectRender = false;
    static inline float s_fShadowOffsetX = kfDefaultShadowOffset;
    static inline float s_fShadowOffsetY = kfDefaultShadowOffset;
    static inline float s_fLastPrintedXCoord = 0.0f;
    static inline float s_fMaxPrintedXCoord = 0.0f;
    static inline float s_fLastPrintedYHeight = 0.0f;
};
