/*
 * Finds the glyph to draw for a character and the kerning between two glyphs. GetGlyphData asks
 * the game's hook first, then FindOnPages, which answers from the ASCII table when that is ready
 * and otherwise searches the pages through FindGlyph. InitAsciiGlyphFastPath fills that table
 * through the same lookup and then has RebuildWidthTable gather widths and kerning pairs for
 * measuring. Both tables hold pointers into the glyph pages, so they have to be made again after
 * the pages are replaced. The page lookup relies on the glyph order that CheckPages tests.
 */
#include "Tolva/Independent/Rendering/Tolva_Font.h"

#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <algorithm>
#include <cstddef>

namespace Tolva_Font_Local
{
namespace
{
// Characters that never turn into the replacement glyph: they have no
// picture of their own (line breaks, direction marks).
bool IsNeverReplaced(wchar_t wc)
{
    return wc == L'\n' || wc == L'\r' || wc == 0x200E || wc == 0x202A || wc == 0x202C;
}

// The glyph of iCharacter on a page whose range holds it, null when the
// page lacks it: a dense page (a glyph for every code of its range) and
// the page's first and last codes are indexed, anything else is searched.
Tolva_Font_Glyph const* FindOnPage(Tolva_Font_GlyphPage const& rxPage, int iCharacter)
{
    std::vector<Tolva_Font_Glyph> const& rxGlyphs = rxPage.m_xGlyphs;
    size_t const uCount = rxGlyphs.size();
    if (!uCount)
        return nullptr;
    // Widened before subtracting, so a page range as wide as int itself cannot overflow.
    long long const llSpan = static_cast<long long>(rxPage.m_iLastCharacter) - rxPage.m_iFirstCharacter + 1;
    size_t uAt = uCount;
    // A count equal to the span means no gaps as long as the glyphs ascend strictly inside the
    // range. A page from 32 to 126 with 95 glyphs then has 'A' (65) at index 33.
    if (iCharacter == rxPage.m_iFirstCharacter || static_cast<long long>(uCount) == llSpan)
        uAt = static_cast<size_t>(iCharacter - rxPage.m_iFirstCharacter);
    else if (iCharacter == rxPage.m_iLastCharacter)
        uAt = uCount - 1;
    else
    {
        // Binary search that stops once the two ends are neighbours. With a single glyph both ends
        // are 0 and the loop does not run; the empty page has already returned, so the count minus
        // one cannot wrap.
        size_t uLow = 0;
        size_t uHigh = uCount - 1;
        while (uHigh - uLow > 1)
        {
            size_t const uMiddle = (uLow + uHigh) / 2;
            int const iAt = rxGlyphs[uMiddle].m_iCharacter;
            if (iAt == iCharacter)
                return &rxGlyphs[uMiddle];
            if (iAt > iCharacter)
                uHigh = uMiddle;
            else
                uLow = uMiddle;
        }
        // The ends of the search window are candidates too (a page whose
        // range starts or ends before its glyphs do).
        if (rxGlyphs[uLow].m_iCharacter == iCharacter)
            return &rxGlyphs[uLow];
        uAt = uHigh;
    }
    // An index from a page's range is taken only when it holds the character.
    return uAt < uCount && rxGlyphs[uAt].m_iCharacter == iCharacter ? &rxGlyphs[uAt] : nullptr;
}

// The slot of a kerning key in the width table's pairs: its own, or the
// empty one where it would go.
unsigned int PairSlot(Tolva_Font_WidthTable const& rxTable, unsigned int uKey)
{
    // The product wraps on purpose and the mask keeps its low bits. Probing moves on one slot at a
    // time and stops only at the key or at an empty slot, so the table must keep at least one
    // empty; RebuildWidthTable sizes it that way.
    unsigned int uSlot = (uKey * 0x9E3779B1u) & rxTable.uPairMask;
    while (rxTable.auPairKeys[uSlot] != 0 && rxTable.auPairKeys[uSlot] != uKey)
        uSlot = (uSlot + 1) & rxTable.uPairMask;
    return uSlot;
}
unsigned int PairKey(unsigned int uKerningIndex, unsigned int uNext)
{
    // The added 1 keeps index 0 with character 0 from giving 0, which marks an empty slot. Index 2
    // before 'A' (0x41) gives 0x20042. The sum would wrap to 0 only for index 0xFFFF, which stands
    // for no kerning.
    return (uKerningIndex << 16 | uNext) + 1u;
}
} // namespace
} // namespace Tolva_Font_Local

int Tolva_Font_WidthTable::FindPair(unsigned int uKerningIndex, wchar_t wcNext) const
{
    // Kerning words have 16 bits. A wider character would spill into the index half of the key:
    // 0x10041 under index 2 would read as 'A' under index 3.
    if (static_cast<unsigned long>(wcNext) > 0xFFFFu)
        return 0;
    unsigned int const uKey = Tolva_Font_Local::PairKey(uKerningIndex, static_cast<unsigned int>(wcNext));
    unsigned int const uSlot = Tolva_Font_Local::PairSlot(*this, uKey);
    return auPairKeys[uSlot] == uKey ? asPairAmounts[uSlot] : 0;
}

Tolva_Font_Glyph const* Tolva_Font::FindGlyph(int iCharacter, Tolva_Font_GlyphPage const** ppxPage) const
{
    for (Tolva_Font_GlyphPage const& rxPage : m_xPages)
    {
        // A page that covers the character but lacks its glyph does not end the search; the loop
        // goes on to the next page. When nothing is found, ppxPage is left as it was.
        if (iCharacter < rxPage.m_iFirstCharacter || iCharacter > rxPage.m_iLastCharacter)
            continue;
        if (Tolva_Font_Glyph const* pxGlyph = Tolva_Font_Local::FindOnPage(rxPage, iCharacter))
        {
            if (ppxPage)
                *ppxPage = &rxPage;
            return pxGlyph;
        }
    }
    return nullptr;
}

Tolva_Font_Glyph const* Tolva_Font::FindOnPages(wchar_t& rwc, unsigned int uFlags, Tolva_Font_GlyphPage const** ppxPage,
                                                bool bAllowReplacement) const
{
    // Changes the caller's character before the lookup, so it stays upper case even when no glyph
    // is found.
    if ((uFlags & TOLVA_FONT_FORMAT_UPPER_CASE) && rwc >= L'a' && rwc <= L'z')
        rwc = static_cast<wchar_t>(rwc - L'a' + L'A');
    int const iCharacter = static_cast<int>(rwc);
    if (m_bFastPathReady && iCharacter >= kiFirstFastCharacter && iCharacter <= kiLastFastCharacter)
    {
        Tolva_Font_Glyph const* pxGlyph = GetFastGlyph(iCharacter);
        // The table holds the replacement for a missing character: not
        // when the caller wants the character itself.
        if (pxGlyph && !bAllowReplacement && pxGlyph->m_iCharacter != iCharacter)
            return nullptr;
        if (ppxPage)
            *ppxPage = GetFastPage(iCharacter);
        return pxGlyph;
    }
    return FindGlyph(iCharacter, ppxPage);
}

Tolva_Font_Glyph const* Tolva_Font::GetGlyphData(wchar_t& rwc, unsigned int uFlags, Tolva_Font_GlyphPage const** ppxPage,
                                                 bool bProject, bool bAllowReplacement) const
{
    if (rwc == 0)
        return nullptr;
    // The game sees the character before FindOnPages folds it to upper case.
    if (Tolva_Font_Glyph const* pxGame = Tolva_Font_System::Project_GetGlyphData(rwc, uFlags, ppxPage, bProject))
        return pxGame;
    // At most twice: once for the character, once for its replacement.
    for (;;)
    {
        if (Tolva_Font_Glyph const* pxGlyph = FindOnPages(rwc, uFlags, ppxPage, bAllowReplacement))
            return pxGlyph;
        if (!bAllowReplacement || Tolva_Font_Local::IsNeverReplaced(rwc))
            return nullptr;
        wchar_t const wcReplacement = Tolva_Font_System::Project_GetUnsupportedGlyphReplacementCharacter();
        // Reached on the second turn when the font lacks the replacement as well: with '?' as the
        // replacement, rwc is already '?', and the answer is null.
        if (wcReplacement == 0 || wcReplacement == rwc)
            return nullptr;
        rwc = wcReplacement;
        if (Tolva_Font_Glyph const* pxGame = Tolva_Font_System::Project_GetGlyphData(rwc, uFlags, ppxPage, true))
            return pxGame;
    }
}

bool Tolva_Font::IsValidCharacter(wchar_t wc) const
{
    // wc is this method's own copy, so a rewrite does not reach the caller. With replacement off,
    // a '?' standing in for a missing character in the ASCII table does not count as a glyph.
    return GetGlyphData(wc, 0, nullptr, false, false) != nullptr;
}

int Tolva_Font::GetKerning(Tolva_Font_Glyph const& rxGlyph, wchar_t wcNext) const
{
    unsigned int const uIndex = rxGlyph.m_usKerningIndex;
    if (!m_pusKerning || uIndex == kusNoKerning || uIndex >= m_uKerningWords)
        return 0;
    unsigned int const uPairs = m_pusKerning[uIndex];
    for (unsigned int u = 0; u < uPairs; ++u)
    {
        // With index 10 and a count of 2, word 10 is the count, words 11 and 12 are the first
        // pair, 13 and 14 the second.
        unsigned int const uAt = uIndex + 1 + 2 * u;
        if (uAt + 1 >= m_uKerningWords)
            break;
        // The first matching pair wins. The amount is stored unsigned and read as signed, so
        // 0xFFFE means -2.
        if (static_cast<wchar_t>(m_pusKerning[uAt]) == wcNext)
            return static_cast<short>(m_pusKerning[uAt + 1]);
    }
    return 0;
}

char const* Tolva_Font::CheckPages() const
{
    for (size_t u = 0; u < m_xPages.size(); ++u)
    {
        Tolva_Font_GlyphPage const& rxPage = m_xPages[u];
        if (rxPage.m_iFirstCharacter > rxPage.m_iLastCharacter)
            return "a page ends before it begins";
        // Ranges include both ends, so 32 to 126 and 126 to 200 overlap.
        for (size_t uOther = 0; uOther < u; ++uOther)
            if (rxPage.m_iFirstCharacter <= m_xPages[uOther].m_iLastCharacter &&
                m_xPages[uOther].m_iFirstCharacter <= rxPage.m_iLastCharacter)
                return "pages overlap";
        // Starts one below the range, so the first glyph may be the range's first character but
        // nothing lower.
        int iPrevious = rxPage.m_iFirstCharacter - 1;
        for (Tolva_Font_Glyph const& rxGlyph : rxPage.m_xGlyphs)
        {
            if (rxGlyph.m_iCharacter <= iPrevious || rxGlyph.m_iCharacter > rxPage.m_iLastCharacter)
                return "a page's glyphs are out of order or outside its range";
            iPrevious = rxGlyph.m_iCharacter;
        }
    }
    return nullptr;
}

// Takes the words as arguments rather than from m_pusKerning, so a table can be checked before the
// font owns it. No table at all passes when no glyph has a kerning index.
char const* Tolva_Font::CheckKerning(unsigned short const* pusWords, unsigned int uWords) const
{
    for (Tolva_Font_GlyphPage const& rxPage : m_xPages)
    {
        for (Tolva_Font_Glyph const& rxGlyph : rxPage.m_xGlyphs)
        {
            unsigned int const uIndex = rxGlyph.m_usKerningIndex;
            if (uIndex == kusNoKerning)
                continue;
            if (!pusWords || uIndex >= uWords)
                return "a kerning index lies past the table";
            // Computed in 64 bits. Index 10 with 2 pairs needs 10 + 1 + 4 = 15 words.
            if (uIndex + 1ull + 2ull * pusWords[uIndex] > uWords)
                return "a kerning pair count runs past the table";
        }
    }
    return nullptr;
}

void Tolva_Font::SetFontScale(float fScale)
{
    // Takes effect once, because the metrics are multiplied in place: after 0.5 has turned a width
    // of 20 into 10, a later call with 2 does nothing.
    if (m_fFontScale != 1.0f || fScale == 1.0f)
        return;
    m_fFontScale = fScale;
    m_fFontHeight *= fScale;
    m_fCentringOffset *= fScale;
    m_fDistanceFieldOffset *= fScale;
    for (Tolva_Font_GlyphPage& rxPage : m_xPages)
    {
        for (Tolva_Font_Glyph& rxGlyph : rxPage.m_xGlyphs)
        {
            rxGlyph.m_fWidth *= fScale;
            rxGlyph.m_fSpacingAdjustment *= fScale;
            rxGlyph.m_fDistanceFieldWidth *= fScale;
            rxGlyph.m_fYOffset *= fScale;
        }
    }
    // The width table holds copies of widths and spacing, which are now out of date. The ASCII
    // table needs no refill, since its pointers lead to the glyphs just edited.
    if (m_pxWidthTable)
        RebuildWidthTable();
}

void Tolva_Font::SetFontScaleOnly(float fScale)
{
    // Setting a scale other than 1 here also makes later SetFontScale calls do nothing.
    if (m_fFontScale == 1.0f)
        m_fFontScale = fScale;
}

void Tolva_Font::InitAsciiGlyphFastPath()
{
    // Switched off while filling, so lookups search the pages instead of reading the table's old
    // entries.
    m_bFastPathReady = false;
    for (int i = kiFirstFastCharacter; i <= kiLastFastCharacter; ++i)
    {
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        wchar_t wc = static_cast<wchar_t>(i);
        m_apxFastGlyphs[i - kiFirstFastCharacter] = GetGlyphData(wc, 0, &pxPage, false, true);
        m_apxFastPages[i - kiFirstFastCharacter] = pxPage;
    }
    m_bFastPathReady = true;
    RebuildWidthTable();
}

void Tolva_Font::RebuildWidthTable()
{
    using Tolva_Font_Local::PairKey;
    if (!m_pxWidthTable)
        m_pxWidthTable = std::make_unique<Tolva_Font_WidthTable>();
    Tolva_Font_WidthTable& rxTable = *m_pxWidthTable;
    // The pointers and counts GetWidthTable compares with the font to tell whether this table
    // still fits.
    rxTable.pxPages = m_xPages.data();
    rxTable.uPageCount = m_xPages.size();
    rxTable.pusKerning = m_pusKerning.get();
    rxTable.uKerningWords = m_uKerningWords;
    std::vector<unsigned short> ausKerningIndices;
    for (unsigned int u = 0; u < Tolva_Font_WidthTable::kuCount; ++u)
    {
        Tolva_Font_WidthTable::Entry& rxEntry = rxTable.axEntries[u];
        // Cleared first, so a character skipped below has a null glyph and Find reports it as
        // absent.
        rxEntry = Tolva_Font_WidthTable::Entry();
        wchar_t wc = static_cast<wchar_t>(u);
        // Line breaks measure nothing and take no spacing before them: the
        // long way has the rules for them.
        if (wc == 0 || wc == L'\n' || wc == L'\r' || !Tolva_Font_System::Project_LeavesCharacterToFont(wc))
            continue;
        Tolva_Font_Glyph const* const pxGlyph = GetGlyphData(wc, 0, nullptr, true, true);
        // wc is now the character found (the replacement for a missing one),
        // whose spacing the game would be asked for.
        if (!pxGlyph || !Tolva_Font_System::Project_LeavesCharacterToFont(static_cast<wchar_t>(pxGlyph->m_iCharacter)))
            continue;
        rxEntry.pxGlyph = pxGlyph;
        rxEntry.fWidth = pxGlyph->m_fWidth;
        rxEntry.fSpacingAdjustment = pxGlyph->m_fSpacingAdjustment;
        unsigned int const uIndex = pxGlyph->m_usKerningIndex;
        // An index past the table counts as no kerning, just as in GetKerning.
        if (m_pusKerning && uIndex != kusNoKerning && uIndex < m_uKerningWords)
        {
            rxEntry.usKerningIndex = static_cast<unsigned short>(uIndex);
            ausKerningIndices.push_back(static_cast<unsigned short>(uIndex));
        }
    }
    // The pairs of each kerning index the entries use, read as GetKerning
    // reads them: the first pair of a character counts, a list running past
    // the table ends at its last whole pair.
    std::sort(ausKerningIndices.begin(), ausKerningIndices.end());
    // Glyphs may share a kerning index; each list is counted and stored once.
    ausKerningIndices.erase(std::unique(ausKerningIndices.begin(), ausKerningIndices.end()), ausKerningIndices.end());
    auto PairsInside = [this](unsigned int uIndex) {
        // Cannot wrap, as only indices below m_uKerningWords were collected. With 20 words and
        // index 15 there is room for 4 words, so at most 2 pairs count, whatever the stored number
        // says.
        unsigned int const uRoom = m_uKerningWords - uIndex - 1u;
        return std::min<unsigned int>(m_pusKerning[uIndex], uRoom / 2u);
    };
    size_t uPairs = 0;
    for (unsigned short const usIndex : ausKerningIndices)
        uPairs += PairsInside(usIndex);
    // The smallest power of two at least twice the pair count: 5 pairs give 16 slots, none gives a
    // single empty slot. The mask needs the power of two, and the spare half keeps probes short
    // and lets them end.
    unsigned int uSlots = 1;
    while (uSlots < 2 * uPairs)
        uSlots *= 2;
    rxTable.auPairKeys.assign(uSlots, 0u);
    rxTable.asPairAmounts.assign(uSlots, 0);
    // Must be set before the loop below, because PairSlot uses it to place the keys.
    rxTable.uPairMask = uSlots - 1;
    for (unsigned short const usIndex : ausKerningIndices)
    {
        unsigned int const uCount = PairsInside(usIndex);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int const uAt = usIndex + 1u + 2u * u;
            unsigned int const uKey = PairKey(usIndex, m_pusKerning[uAt]);
            unsigned int const uSlot = Tolva_Font_Local::PairSlot(rxTable, uKey);
            // The key is already there from an earlier pair of the same list, whose amount stays.
            if (rxTable.auPairKeys[uSlot] == uKey)
                continue;
            rxTable.auPairKeys[uSlot] = uKey;
            rxTable.asPairAmounts[uSlot] = static_cast<short>(m_pusKerning[uAt + 1]);
        }
    }
}
