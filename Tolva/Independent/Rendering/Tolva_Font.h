#pragma once
// Tolva_Font: one loaded bitmap or distance-field font: its metrics, its
// glyph pages (one texture each, glyphs sorted by character) and its kerning
// table. Read from the "FONT" chunk (Tolva_Chunk_Font) and kept by
// Tolva_Font_System.
//
// Threads: filled by the thread that loads archives; read by the main thread.
#include <memory>
#include <vector>

struct Tolva_Font_Glyph
{
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fWidth = 0.0f;
    float m_fSpacingAdjustment = 0.0f;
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

class Tolva_Font
{
public:
    static constexpr int kiFirstFastCharacter = 32;
    static constexpr int kiLastFastCharacter = 124;
    static constexpr unsigned int kuNameLength = 100;

    float GetFontHeight() const { return m_fFontHeight; }
    // The glyph of the character on the first page that covers it (and its
    // page through ppxPage); null when none has it.
    Tolva_Font_Glyph const* FindGlyph(int iCharacter, Tolva_Font_GlyphPage const** ppxPage = nullptr) const;
    // The glyph for a character, '?' standing in for a missing one.
    Tolva_Font_Glyph const* GetGlyphData(int iCharacter, Tolva_Font_GlyphPage const** ppxPage = nullptr) const;

    // Only while the scale is 1.0 and s is not: the scale becomes s and the
    // pixel metrics (height, offsets, glyph widths, spacing, distance-field
    // widths, y offsets) are multiplied by it.
    void SetFontScale(float fScale);
    // Only while the scale is 1.0: sets the scale and nothing else.
    void SetFontScaleOnly(float fScale);
    // Fills the glyph and page tables of characters 32 to 124.
    void InitAsciiGlyphFastPath();
    bool IsFastPathReady() const { return m_bFastPathReady; }
    Tolva_Font_Glyph const* GetFastGlyph(int iCharacter) const
    {
        return iCharacter >= kiFirstFastCharacter && iCharacter <= kiLastFastCharacter ? m_apxFastGlyphs[iCharacter - kiFirstFastCharacter] : nullptr;
    }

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
    static constexpr unsigned int kuFastCount = kiLastFastCharacter - kiFirstFastCharacter + 1;
    Tolva_Font_Glyph const* m_apxFastGlyphs[kuFastCount] = {};
    Tolva_Font_GlyphPage const* m_apxFastPages[kuFastCount] = {};
    bool m_bFastPathReady = false;
};
