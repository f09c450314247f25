/*
 * Reads fonts and their kerning tables into the font system, and writes both back as chunks. One
 * template, TransferFont, describes the font record for reading and writing, with fields switched
 * by version. A font is read, checked, given its textures and scale, and stored; only then are its
 * glyph coordinates shifted and its fast lookup built. A shared pointer remembers that font for a
 * following kerning chunk, so the two chunks must arrive in that order.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <new>

namespace Tolva_Chunk_Font_Local
{
namespace
{
constexpr unsigned int kuNameBytes = 100;
// The least a page can take, 124 bytes: the texture name, two ignored ints, two 16-bit characters,
// then width, height and glyph count.
constexpr unsigned int kuMinPageBytes = kuNameBytes + 8 + 4 + 12;
// Three floats plus the 16-bit character and kerning index, 16 bytes. Later versions store more
// per glyph, so this is a lower bound that holds for every version.
constexpr unsigned int kuMinGlyphBytes = 12 + 4;

// A 16-bit character, widened.
template <class A>
void Character(A& a, int& ri)
{
    // When writing, the value is narrowed to 16 bits first; when reading, what was in it is
    // overwritten. The unsigned type makes a stored 0xFFFF come back as 65535, not -1.
    unsigned short us = static_cast<unsigned short>(ri);
    a.V(us);
    ri = us;
}

// The font after its name, both directions (the name is 100 bytes either way).
template <class A>
bool TransferFont(A& a, Tolva_Font& rx, int v)
{
    a.V(rx.m_fFontHeight);
    unsigned int uPages = static_cast<unsigned int>(rx.m_xPages.size());
    // Has to come before the resize below, so that a damaged count cannot ask for an enormous
    // number of pages.
    if (!a.Count(uPages, kuMinPageBytes))
        return false;
    // The version tests decide the byte layout in both directions. A new field needs a higher
    // version and the same place in the order, or older chunks would be misread from there on.
    if (v >= 4)
        a.B(rx.m_bDistanceField);
    if (v >= 5)
        a.V(rx.m_fCentringOffset);
    if (v >= 6)
    {
        a.V(rx.m_fDistanceFieldOffset);
        a.V(rx.m_fCellHeight);
        a.V(rx.m_fFontScale);
    }
    else
        rx.m_fCellHeight = rx.m_fFontHeight;
    // Only reading sizes the list; when writing it already holds the pages to go out.
    if (A::kbReading)
        rx.m_xPages.resize(uPages);
    for (Tolva_Font_GlyphPage& rxPage : rx.m_xPages)
    {
        for (char& rc : rxPage.m_acTextureName)
            a.V(rc);
        // The stored name may use all 100 bytes, so the last one is forced to zero before it is
        // used as a string.
        rxPage.m_acTextureName[kuNameBytes - 1] = '\0';
        int iIgnored = 0;
        a.V(iIgnored);
        a.V(iIgnored);
        Character(a, rxPage.m_iFirstCharacter);
        Character(a, rxPage.m_iLastCharacter);
        a.V(rxPage.m_uTextureWidth);
        a.V(rxPage.m_uTextureHeight);
        unsigned int uGlyphs = static_cast<unsigned int>(rxPage.m_xGlyphs.size());
        if (!a.Count(uGlyphs, kuMinGlyphBytes))
            return false;
        if (A::kbReading)
            rxPage.m_xGlyphs.resize(uGlyphs);
        for (Tolva_Font_Glyph& rxGlyph : rxPage.m_xGlyphs)
        {
            a.V(rxGlyph.m_fU);
            a.V(rxGlyph.m_fV);
            a.V(rxGlyph.m_fWidth);
            if (v >= 7)
                a.V(rxGlyph.m_fSpacingAdjustment);
            if (v >= 4)
            {
                a.V(rxGlyph.m_fDistanceFieldU);
                a.V(rxGlyph.m_fDistanceFieldWidth);
            }
            if (v >= 8)
                a.V(rxGlyph.m_fYOffset);
            Character(a, rxGlyph.m_iCharacter);
            a.V(rxGlyph.m_usKerningIndex);
        }
        // Checked after each page, so that damaged data ends the work here instead of running
        // through the remaining pages.
        if (!a.Ok())
            return false;
    }
    return a.Ok();
}
// The font the last "FONT" chunk stored, which a "FNTK" chunk after it
// belongs to; null when that chunk stored none.
Tolva_Font* g_pxFontAwaitingKerning = nullptr;
} // namespace
} // namespace Tolva_Chunk_Font_Local

void Tolva_Chunk_Font::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_Font_Kerning::kuID, &Tolva_Chunk_Font_Kerning::Process);
}

bool Tolva_Chunk_Font::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_Font_Local;
    // Cleared before anything can fail, so a kerning chunk behind a refused font is not applied to
    // an earlier font.
    g_pxFontAwaitingKerning = nullptr;
    int const v = rxHeader.m_iVersion;
    if (v < kiMinVersion || v > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"FONT\": version %d is not read", v);
        return false;
    }
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    char acName[kuNameBytes] = {};
    std::unique_ptr<Tolva_Font> pxFont(new (std::nothrow) Tolva_Font());
    Tolva_RecordTransfer_Reader a{xIn};
    // The name comes first because it lies ahead of the record that TransferFont reads.
    if (!pxFont || !xIn.ReadBytes(acName, kuNameBytes) || !TransferFont(a, *pxFont, v))
    {
        Tolva_CommandConsole::Printf("Chunk \"FONT\": damaged or cut short; no font stored");
        return false;
    }
    acName[kuNameBytes - 1] = '\0';
    // Lookups index and bisect the pages: pages out of order would find
    // the wrong glyph or none.
    if (char const* szFault = pxFont->CheckPages())
    {
        Tolva_CommandConsole::Printf("Chunk \"FONT\": font \"%s\" refused: %s", acName, szFault);
        return false;
    }
    std::string const xPath = std::string("\\fonts\\") + acName;
    std::strncpy(pxFont->m_acName, xPath.c_str(), sizeof pxFont->m_acName - 1);
    // Cuts at the first dot: "body.small.fnt" is stored as "\fonts\body".
    if (char* pcDot = std::strchr(pxFont->m_acName, '.'))
        *pcDot = '\0';
    for (Tolva_Font_GlyphPage& rxPage : pxFont->m_xPages)
        rxPage.m_iTextureIndex =
            Tolva_Texture_Management::AddTextureWithResetGroup(rxPage.m_acTextureName, Tolva_Texture_Management::s_uCurResetGroup);

    float const fScale = pxFont->m_fFontScale;
    // The scale read from the chunk is set aside and the field put back to 1, so the setters below
    // start from an unscaled font.
    pxFont->m_fFontScale = 1.0f;
    // Version 4 stores the distance field flag, but the centring offset only from version 5 on, so
    // such a font gets a fixed offset.
    if (v <= 4 && pxFont->m_bDistanceField)
        pxFont->m_fCentringOffset = 2.0f;
    // Version 9 alone goes through the setter that changes just the scale; the versions before and
    // after it use the full one.
    if (v == 9)
        pxFont->SetFontScaleOnly(fScale);
    else
        pxFont->SetFontScale(fScale);
    // The plain pointer is for use after ownership has moved to the font system.
    Tolva_Font* pxStored = pxFont.get();
    // Until this succeeds the unique_ptr still owns the font: on failure the name is printed first
    // and the font is then freed on return.
    if (!Tolva_Font_System::StoreFontDetails(pxStored))
    {
        Tolva_CommandConsole::Printf("Chunk \"FONT\": no free font slot for \"%s\"", pxStored->m_acName);
        return false;
    }
    pxFont.release();
    // Texel centres; a page without a size keeps its coordinates.
    for (Tolva_Font_GlyphPage& rxPage : pxStored->m_xPages)
    {
        if (!rxPage.m_uTextureWidth || !rxPage.m_uTextureHeight)
            continue;
        // Half a texel in texture coordinates. For a width of 256 this is 0.5 / 256 = 0.001953125,
        // so a U of 0.25 becomes 0.248046875.
        float const fHalfU = 0.5f / static_cast<float>(rxPage.m_uTextureWidth);
        float const fHalfV = 0.5f / static_cast<float>(rxPage.m_uTextureHeight);
        for (Tolva_Font_Glyph& rxGlyph : rxPage.m_xGlyphs)
        {
            rxGlyph.m_fU -= fHalfU;
            rxGlyph.m_fV -= fHalfV;
        }
    }
    // Comes after the shift, when the glyphs have their final coordinates.
    pxStored->InitAsciiGlyphFastPath();
    // Set only for a font that was stored, and not owning it. It stays set after a kerning chunk
    // until the next font chunk clears it or the kerning check fails.
    g_pxFontAwaitingKerning = pxStored;
    return true;
}

void Tolva_Chunk_Font::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Font const& rxFont, int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    char acName[Tolva_Chunk_Font_Local::kuNameBytes] = {};
    // Copies at most 99 characters into a zeroed buffer, so the name is always terminated and the
    // full 100 bytes are written.
    std::strncpy(acName, szName ? szName : "", sizeof acName - 1);
    rxStream.Write(sizeof acName, acName);
    Tolva_RecordTransfer_Writer a{rxStream};
    Tolva_Font& rxCopy = const_cast<Tolva_Font&>(rxFont);
    Tolva_Chunk_Font_Local::TransferFont(a, rxCopy, iVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Font_Kerning::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    unsigned int uCount = 0;
    std::unique_ptr<unsigned short[]> pusWords;
    // The order matters. The limit keeps uCount * 2 within 32 bits, since 0x80000000 * 2 would
    // wrap to 0, and the room check stops a damaged count before memory is asked for. An empty
    // table still gets one element, so its pointer is valid.
    if (!xIn.Read(uCount) || uCount > 0x7FFFFFFFu || !xIn.HasRoomFor(uCount, 2) ||
        !(pusWords = std::unique_ptr<unsigned short[]>(new (std::nothrow) unsigned short[uCount ? uCount : 1])) ||
        !xIn.ReadBytes(pusWords.get(), uCount * 2))
    {
        Tolva_CommandConsole::Printf("Chunk \"FNTK\": damaged or cut short; no kerning stored");
        return false;
    }
    // The kerning belongs to the font of the "FONT" chunk before it, never
    // to whichever font happens to be current.
    Tolva_Font* const pxFont = Tolva_Chunk_Font_Local::g_pxFontAwaitingKerning;
    // The table is still owned here, so a refusal by the font system frees it on return.
    if (!pxFont || !Tolva_Font_System::StoreKerningData(pxFont, pusWords.get(), uCount))
    {
        Tolva_CommandConsole::Printf("Chunk \"FNTK\": the font chunk before it stored no font; no kerning stored");
        return false;
    }
    // The font holds the table from here on, and letting go prevents a second delete.
    pusWords.release();
    // A glyph whose pairs lie past the table would be read out of bounds:
    // the font goes with its table.
    if (char const* szFault = pxFont->CheckKerning(pxFont->m_pusKerning.get(), pxFont->m_uKerningWords))
    {
        Tolva_CommandConsole::Printf("Chunk \"FNTK\": font \"%s\" refused: %s", pxFont->m_acName, szFault);
        // Cleared before the font is destroyed, so a further kerning chunk cannot reach a deleted
        // font.
        Tolva_Chunk_Font_Local::g_pxFontAwaitingKerning = nullptr;
        // DestroyFont takes a slot number, so the font's slot is searched for by address. The
        // message above had to come first, as it reads the font's name.
        for (int i = 0; i < Tolva_Font_System::kiMaxFonts; ++i)
            if (Tolva_Font_System::GetFont_Internal(i) == pxFont)
                Tolva_Font_System::DestroyFont(i);
        return false;
    }
    return true;
}

void Tolva_Chunk_Font_Kerning::Create(Tolva_Chunk_Stream& rxStream, unsigned short const* pusWords, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    // The count is in 16-bit words and the write in bytes: 10 words go out as 20 bytes.
    rxStream.Write(uCount * 2, pusWords);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Font::RegisterHandlers);
