#pragma once
// Tolva_Font: one loaded bitmap or distance-field font: its metrics, its
// glyph pages (one texture each, glyphs sorted by character) and its kerning
// table. Read from the "FONT" chunk (Tolva_Chunk_Font) and kept by
// Tolva_Font_System.
//
//   wchar_t wc = L'm';
//   Tolva_Font_GlyphPage const* pxPage = nullptr;
//   Tolva_Font_Glyph const* pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, false, true);
//   // wc may now be 'M' (flag 0x200) or the replacement character
//
// Kerning: at a glyph's kerning index stands its pair count n, then n pairs
// of words (next character, signed amount in font units).
//
// Measuring takes the characters the font alone decides from a width table
// (Tolva_Font_WidthTable) made when the font is set up and remade when its
// glyphs, scale or kerning change.
//
// Threads: filled by the thread that loads archives; read by the main thread.
#include <cstddef>
#include <memory>
#include <vector>

struct Tolva_Font_Glyph
{
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fWidth = 0.0f;             // advance and quad width, pixels at the font scale
    float m_fSpacingAdjustment = 0.0f; // pixels taken off before the next glyph
    float m_fDistanceFieldU = 0.0f;
    float m_fDistanceFieldWidth = 0.0f;
    float m_fYOffset = 0.0f;
    int m_iCharacter = 0;
    unsigned short m_usKerningIndex = 0xFFFF; // 0xFFFF: no pairs
};

struct Tolva_Font_GlyphPage
{
    char m_acTextureName[100] = {};
    int m_iTextureIndex = -1;
    std::vector<Tolva_Font_Glyph> m_xGlyphs; // ascending characters
    int m_iFirstCharacter = 0;
    int m_iLastCharacter = 0;
    unsigned int m_uTextureWidth = 0;
    unsigned int m_uTextureHeight = 0;
};

// What measuring needs of the characters 0 to kuCount - 1 that the font
// alone decides (the game's hooks give them nothing), looked up once: the
// glyph GetGlyphData gives (its replacement for a missing character), its
// advance and spacing adjustment, and the kerning pairs of those glyphs.
// Characters outside it, line breaks, characters without a glyph and those
// the game takes over are measured the long way.
struct Tolva_Font_WidthTable
{
    static constexpr unsigned int kuCount = 0x500; // Latin, Greek, Cyrillic

    struct Entry
    {
        Tolva_Font_Glyph const* pxGlyph = nullptr; // null: not in the table
        float fWidth = 0.0f;
        float fSpacingAdjustment = 0.0f;
        unsigned short usKerningIndex = 0xFFFF; // 0xFFFF: no pairs
    };
    // Null for a character the table does not hold.
    Entry const* Find(wchar_t wc) const
    {
        Entry const* pxEntry = static_cast<unsigned long>(wc) < kuCount ? &axEntries[static_cast<unsigned int>(wc)] : nullptr;
        return pxEntry && pxEntry->pxGlyph ? pxEntry : nullptr;
    }
    // Tolva_Font::GetKerning of the entry's glyph before wcNext.
    int GetKerning(Entry const& rxEntry, wchar_t wcNext) const
    {
        return rxEntry.usKerningIndex == 0xFFFF ? 0 : FindPair(rxEntry.usKerningIndex, wcNext);
    }
    int FindPair(unsigned int uKerningIndex, wchar_t wcNext) const;

    Entry axEntries[kuCount];
    // Kerning amounts by (kerning index << 16 | next character) + 1, open
    // addressing over a power-of-two table; 0 is an empty slot.
    std::vector<unsigned int> auPairKeys;
    std::vector<short> asPairAmounts;
    unsigned int uPairMask = 0;
    // What the font looked like when the table was made: a page or kerning
    // table replaced since makes the table unusable until it is made again.
    Tolva_Font_GlyphPage const* pxPages = nullptr;
    size_t uPageCount = 0;
    unsigned short const* pusKerning = nullptr;
    unsigned int uKerningWords = 0;
};

class Tolva_Font
{
public:
    static constexpr int kiFirstFastCharacter = 32;
    static constexpr int kiLastFastCharacter = 124;
    static constexpr unsigned int kuNameLength = 100;
    static constexpr unsigned short kusNoKerning = 0xFFFF;

    float GetFontHeight() const { return m_fFontHeight; }
    float GetFontScale() const { return m_fFontScale; }
    bool IsDistanceField() const { return m_bDistanceField; }

    // The glyph of the character on the first page that covers it (and its
    // page through ppxPage); null when none has it. A dense page is indexed,
    // a sparse one searched.
    Tolva_Font_Glyph const* FindGlyph(int iCharacter, Tolva_Font_GlyphPage const** ppxPage = nullptr) const;
    // The glyph to draw for rwc, null for none: the game's glyphs first
    // (Tolva_Font_System::Project_GetGlyphData), then, with flag 0x200, a to z
    // as A to Z, the ASCII table, the pages; a missing character becomes the
    // game's replacement ('?') when bAllowReplacement, except 0, line feed,
    // carriage return and the direction marks U+200E, U+202A and U+202C.
    // rwc is rewritten to the character found.
    Tolva_Font_Glyph const* GetGlyphData(wchar_t& rwc, unsigned int uFlags, Tolva_Font_GlyphPage const** ppxPage,
                                         bool bProject, bool bAllowReplacement) const;
    // True when the font (or the game) has a glyph for the character itself.
    bool IsValidCharacter(wchar_t wc) const;

    // Only while the scale is 1.0 and s is not: the scale becomes s and the
    // pixel metrics (height, offsets, glyph widths, spacing, distance-field
    // widths, y offsets) are multiplied by it.
    void SetFontScale(float fScale);
    // Only while the scale is 1.0: sets the scale and nothing else.
    void SetFontScaleOnly(float fScale);
    // Fills the glyph and page tables of characters 32 to 124, then makes
    // the width table.
    void InitAsciiGlyphFastPath();
    // The width table, made again from the pages and kerning as they are now.
    // The font's own changes (InitAsciiGlyphFastPath, SetFontScale, the
    // kerning Tolva_Font_System stores) remake it; code that edits glyphs or
    // kerning words in place calls this afterwards.
    void RebuildWidthTable();
    // The width table; null before InitAsciiGlyphFastPath made one, and while
    // the pages or the kerning table were replaced since it was made.
    Tolva_Font_WidthTable const* GetWidthTable() const
    {
        Tolva_Font_WidthTable const* const pxTable = m_pxWidthTable.get();
        return pxTable && pxTable->pxPages == m_xPages.data() && pxTable->uPageCount == m_xPages.size() &&
                       pxTable->pusKerning == m_pusKerning.get() && pxTable->uKerningWords == m_uKerningWords
                   ? pxTable
                   : nullptr;
    }
    bool IsFastPathReady() const { return m_bFastPathReady; }
    Tolva_Font_Glyph const* GetFastGlyph(int iCharacter) const
    {
        return iCharacter >= kiFirstFastCharacter && iCharacter <= kiLastFastCharacter ? m_apxFastGlyphs[iCharacter - kiFirstFastCharacter] : nullptr;
    }
    Tolva_Font_GlyphPage const* GetFastPage(int iCharacter) const
    {
        return iCharacter >= kiFirstFastCharacter && iCharacter <= kiLastFastCharacter ? m_apxFastPages[iCharacter - kiFirstFastCharacter] : nullptr;
    }

    // The kerning amount (font units) of the pair (glyph, next); 0 without
    // a table or a pair.
    int GetKerning(Tolva_Font_Glyph const& rxGlyph, wchar_t wcNext) const;
    // Null when the pages are sound: each page's range is ordered, its
    // glyphs ascend strictly inside it, and no two pages' ranges overlap.
    // Else a short description of the fault.
    char const* CheckPages() const;
    // Null when every glyph's kerning index and pair count lie inside the
    // table of uWords words; else a short description of the fault.
    char const* CheckKerning(unsigned short const* pusWords, unsigned int uWords) const;

    float m_fFontHeight = 0.0f;
    float m_fCellHeight = 0.0f;
    float m_fCentringOffset = 0.0f;
    float m_fDistanceFieldOffset = 0.0f;
    std::vector<Tolva_Font_GlyphPage> m_xPages;
    char m_acName[kuNameLength] = {};
    std::unique_ptr<unsigned short[]> m_pusKerning;
    unsigned int m_uKerningWords = 0;
    bool m_bDistanceField = false;
    float m_fFontScale = 1.0f;

private:
    Tolva_Font_Glyph const* FindOnPages(wchar_t& rwc, unsigned int uFlags, Tolva_Font_GlyphPage const** ppxPage,
                                        bool bAllowReplacement) const;

    static constexpr unsigned int kuFastCount = kiLastFastCharacter - kiFirstFastCharacter + 1;
    Tolva_Font_Glyph const* m_apxFastGlyphs[kuFastCount] = {};
    Tolva_Font_GlyphPage const* m_apxFastPages[kuFastCount] = {};
    bool m_bFastPathReady = false;
    std::unique_ptr<Tolva_Font_WidthTable> m_pxWidthTable;
};
