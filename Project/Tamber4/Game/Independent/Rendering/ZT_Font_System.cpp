/*
 * Turns private-use characters in text into pictures: each character is resolved to an index, the
 * index to a tile hash, and the hash to a glyph, a width or a drawn quad. The engine's Project_
 * hooks at the end lead into GetGlyphData, GetWidthOfChar and PrintChar, which share Resolve so
 * that layout and drawing choose the same picture. The lookup tables live in one file-local
 * object, filled through the Set functions and AddKillFeedIcon. Resolving also writes the cached
 * index that the later hash lookup reads, so the index must be found first and the hash straight
 * after it.
 */
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <map>
#include <unordered_map>

// A tile's position here is its identity: entry n belongs to character U+E990 + n. Entries are
// only appended, and only Test_Reset clears them, because removing or reordering one would change
// the picture of characters already placed in text.
std::vector<uint32_t> ZT_Font_System::s_xKillFeedIconHashes;

namespace ZT_Font_System_Local
{
namespace
{
// The controller whose bindings the icons show: the local player's.
constexpr unsigned int kuController = 0;
constexpr unsigned int kuFontResetGroup = 1;
constexpr unsigned int kuReservedKillFeedIcons = 80;
constexpr wchar_t kwcFirstKillFeed = 0xE990;
constexpr wchar_t kwcSpecialCase = 0xE80F;
constexpr uint32_t kuTuningType = 103671;
constexpr uint32_t kuTuningBlueprint = 0x94FD5E8Fu;

char const* const kapszArchives[] = {"Fonts\\fonts.tlx", "Fonts\\switch_buttons.tlx", "Fonts\\buttons.tlx"};

// Menu actions of U+E800 to U+E80E, map actions of U+E963 to U+E972.
constexpr int kaiMenuActions[] = {4, 14, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The array must keep one entry for each of the 16 characters U+E963 to U+E972, since
// GetMapActionIndex checks only the character range before indexing.
constexpr int kaiMapActions[] = {10, 11, 3, 4, 5, 2, 6, 7, 12, 8, 9, 13, 14, 0, 0, 0};

using CharMapTree = std::map<uint32_t, std::vector<uint32_t>>;
// Lookup state of the icon characters. The trees go from font name hash to a list of tile hashes
// indexed by tile-or-string index, in separate versions for tile display and key-name display.
struct Tables
{
    CharMapTree m_xCharMapTiles;
    CharMapTree m_xCharMapStringTiles;
    CharMapTree m_xNonStandardInputCharMapTiles;
    CharMapTree m_xNonStandardInputCharMapStringTiles;
    // The reverse of s_xKillFeedIconHashes, from tile hash to character. AddKillFeedIcon writes
    // both and Test_Reset empties both; they must stay in step.
    std::unordered_map<uint32_t, wchar_t> m_xKillFeedIconCharMap = std::unordered_map<uint32_t, wchar_t>(16);
    uint32_t m_auFixedIconTiles[ZT_Font_System::kuNumFixedIcons] = {};
    // GetGlyphData returns pointers into this ring, so a glyph stays intact only until 64 more
    // icon characters have been asked for. A caller must not keep the pointer for longer.
    Tolva_Font_Glyph m_axGlyphRing[ZT_Font_System::kuGlyphRingSize];
    unsigned int m_uNextGlyph = 0;
};
Tables g_xTables;

bool IsDirectMappingType(unsigned int uType)
{
    // Types 6, 14 and 15 are looked up through the current font's table; the other types may take
    // their hash from a direct source. GetTileHashFromIndex and CheckTileOrStringHash both rely on
    // this split.
    return uType != 6 && uType != 14 && uType != 15;
}

uint32_t TableEntry(CharMapTree const& rxTree, uint32_t uKey, unsigned int uIndex)
{
    // Uses find rather than operator[], so asking about an unknown font adds no empty list. An
    // unknown font and an index past the list both give 0, which callers treat as no tile.
    auto const it = rxTree.find(uKey);
    return it != rxTree.end() && uIndex < it->second.size() ? it->second[uIndex] : 0;
}

uint32_t CurrentFontHash()
{
    Tolva_Font const* const pxFont = Tolva_Font_System::GetCurrentFont();
    return pxFont ? Tolva_GetHashID(pxFont->m_acName) : 0;
}

// A tile's size in texels; false without the tile.
bool GetTileSize(uint32_t uTileHash, Tolva_TiledTextureInfo& rxInfo, float& rfWidth, float& rfHeight)
{
    if (!uTileHash || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, rxInfo))
        return false;
    // The rectangle holds left, top, right and bottom as fractions of the texture. With a texture
    // width of 256, edges at 0.25 and 0.5 give (0.5 - 0.25) * 256 = 64 texels.
    rfWidth = (rxInfo.m_afRect[2] - rxInfo.m_afRect[0]) * rxInfo.m_afSize[0];
    rfHeight = (rxInfo.m_afRect[3] - rxInfo.m_afRect[1]) * rxInfo.m_afSize[1];
    return true;
}
} // namespace
} // namespace ZT_Font_System_Local

// What an icon character resolves to for the controller in use.
struct ZT_Font_System::Resolved
{
    unsigned int m_uIndex = kuNoIndex;
    // The fixed, kill-feed and non-standard input routes never write the mapping type, so it stays
    // 0 for them. GetTileHashFromIndex takes 0 as direct without asking the platform, which leads
    // these icons to their own hash sources.
    unsigned int m_uMappingType = 0;
    bool m_bAmbiguous = false;
    float m_fScale = 1.0f;
    uint32_t m_uTileHash = 0;
};

// A missing archive or default font only prints a message and start-up carries on. The platform
// part is initialised before the archives load, so it cannot count on their contents at that
// point.
void ZT_Font_System::Initialise()
{
    using namespace ZT_Font_System_Local;
    Tolva_CommandConsole::SetFontScale(0.6f);
    Platform_Initialise();
    for (char const* szArchive : kapszArchives)
        if (!Tolva_Texture_Management::LoadTolvaFileUsingResetGroup(szArchive, kuFontResetGroup))
            Tolva_CommandConsole::Printf(L"Fonts: the archive %S did not load", szArchive);
    // Looked up only after the archive loop, since the handle can be found only once the font is
    // loaded.
    s_iDefaultFontHandle = Tolva_Font_System::GetFontHandle(kuDefaultFontHash);
    if (s_iDefaultFontHandle < 0)
        Tolva_CommandConsole::Printf(L"Fonts: the game's default font is not loaded");
    Tolva_Font_System::SetDefaultFontHandle(s_iDefaultFontHandle);
    g_xTables.m_xKillFeedIconCharMap.reserve(16);
    s_xKillFeedIconHashes.reserve(kuReservedKillFeedIcons);
}

void ZT_Font_System::Update()
{
    Platform_Update();
}

void ZT_Font_System::InitialiseFromBlueprint()
{
    using namespace ZT_Font_System_Local;
    // Without the blueprint the function returns early and all five colours keep their present
    // values.
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningBlueprint);
    if (!pxBP)
        return;
    s_uChatColourTeam1 = pxBP->GetParameterAsUInt(0xBB04F1EBu, s_uChatColourTeam1);
    s_uChatColourTeam2 = pxBP->GetParameterAsUInt(0xBB04F1ECu, s_uChatColourTeam2);
    s_uChatColourNoTeam = pxBP->GetParameterAsUInt(0xE12304D2u, s_uChatColourNoTeam);
    s_uChatColourLobby = pxBP->GetParameterAsUInt(0xBA98C44Du, s_uChatColourLobby);
    s_uChatColourServer = pxBP->GetParameterAsUInt(0xA3EC55ACu, s_uChatColourServer);
}

void ZT_Font_System::Test_Reset()
{
    using namespace ZT_Font_System_Local;
    // Replacing the whole object empties every table, rewinds the glyph ring and overwrites its
    // glyphs, so glyph pointers handed out earlier no longer describe their characters.
    g_xTables = Tables();
    s_xKillFeedIconHashes.clear();
    s_uChatColourTeam1 = kuDefaultChatColourTeam1;
    s_uChatColourTeam2 = kuDefaultChatColourTeam2;
    s_uChatColourNoTeam = s_uChatColourLobby = s_uChatColourServer = kuDefaultChatColourOther;
    s_uCachedTileOrStringIndex = s_uCachedKeyId = s_uCachedControllerIndex = 0;
    s_iDefaultFontHandle = -1;
}

bool ZT_Font_System::IsIconCharacter(wchar_t wc)
{
    return IsTileOrStringCharMap(wc) || IsKillFeedCharMap(wc) || IsNonStandardInputCharMap(wc);
}

int ZT_Font_System::GetMenuActionIndex(wchar_t wc)
{
    // The range test must come first because it keeps the array index between 0 and 14. U+E801,
    // for example, reads entry 1 and gives action 14.
    return IsMenuControlCharMap(wc) ? ZT_Font_System_Local::kaiMenuActions[wc - 0xE800] : -1;
}

int ZT_Font_System::GetMapActionIndex(wchar_t wc)
{
    // U+E965 reads entry 2 and gives action 3. The last three characters of the range all give
    // action 0.
    return IsMapControlCharMap(wc) ? ZT_Font_System_Local::kaiMapActions[wc - 0xE963] : -1;
}

wchar_t ZT_Font_System::AddKillFeedIcon(uint32_t uTileHash)
{
    using namespace ZT_Font_System_Local;
    // Looking for the tile first makes repeated registration harmless: the same hash gets the same
    // character back and uses up no further place.
    auto const it = g_xTables.m_xKillFeedIconCharMap.find(uTileHash);
    if (it != g_xTables.m_xKillFeedIconCharMap.end())
        return it->second;
    // The limit of 101 keeps the last character at U+E990 + 100 = U+E9F4, the end of the kill-feed
    // range. The value returned when full, U+E98F, lies outside every icon range, so
    // IsIconCharacter rejects it and the text layer leaves it to the font.
    if (s_xKillFeedIconHashes.size() >= kuMaxKillFeedIcons)
        return kwcNoIcon;
    // The character is computed before the push, while the size still equals the index the new
    // entry will get. The third icon sees size 2 and becomes U+E992.
    wchar_t const wc = static_cast<wchar_t>(kwcFirstKillFeed + s_xKillFeedIconHashes.size());
    s_xKillFeedIconHashes.push_back(uTileHash);
    g_xTables.m_xKillFeedIconCharMap.emplace(uTileHash, wc);
    return wc;
}

wchar_t ZT_Font_System::GetKillFeedIconCharacter(uint32_t uTileHash)
{
    using namespace ZT_Font_System_Local;
    auto const it = g_xTables.m_xKillFeedIconCharMap.find(uTileHash);
    return it != g_xTables.m_xKillFeedIconCharMap.end() ? it->second : kwcNoIcon;
}

uint32_t ZT_Font_System::GetHashForKillFeedIcon(unsigned int uIndex)
{
    return uIndex < s_xKillFeedIconHashes.size() ? s_xKillFeedIconHashes[uIndex] : 0;
}

uint32_t ZT_Font_System::ReturnHashForIconTileOrString(unsigned int uIndex)
{
    return uIndex < kuNumFixedIcons ? ZT_Font_System_Local::g_xTables.m_auFixedIconTiles[uIndex] : 0;
}

void ZT_Font_System::SetFixedIconTileHash(unsigned int uIndex, uint32_t uTileHash)
{
    // An index of 7 or more is ignored without a message.
    if (uIndex < kuNumFixedIcons)
        ZT_Font_System_Local::g_xTables.m_auFixedIconTiles[uIndex] = uTileHash;
}

// Replaces the font's whole list rather than merging into it. The list is taken by value and moved
// into the table, so a caller can move its own in to avoid a copy.
void ZT_Font_System::SetCharMapTiles(uint32_t uFontHash, bool bForString, std::vector<uint32_t> xTiles)
{
    using namespace ZT_Font_System_Local;
    (bForString ? g_xTables.m_xCharMapStringTiles : g_xTables.m_xCharMapTiles)[uFontHash] = std::move(xTiles);
}

void ZT_Font_System::SetNonStandardInputCharMapTiles(uint32_t uFontHash, bool bForString, std::vector<uint32_t> xTiles)
{
    using namespace ZT_Font_System_Local;
    (bForString ? g_xTables.m_xNonStandardInputCharMapStringTiles : g_xTables.m_xNonStandardInputCharMapTiles)[uFontHash] =
        std::move(xTiles);
}

unsigned int ZT_Font_System::GetKeyIDFromCharMap(wchar_t wc, unsigned int uController, unsigned int& ruMappingType,
                                                 bool& rbAmbiguous, float& rfScale)
{
    // Menu and map controls answer through the game's settings, which keep
    // no mappings yet: they fall through to "no key". Player controls ask the
    // platform's blueprint bindings (no local player input handler exists).
    if (!IsMenuControlCharMap(wc) && !IsMapControlCharMap(wc) && IsTileOrStringCharMap(wc) && wc >= 0xE81A)
    {
        // Negative-axis characters share the actions of the first 13 player controls. U+E975 -
        // 0x159 gives U+E81C, hence action 2 with bNegative set, the same action as U+E81C itself.
        bool const bNegative = IsNegativeCharMap(wc);
        unsigned int const uBase = bNegative ? static_cast<unsigned int>(wc) - 0x159u : static_cast<unsigned int>(wc);
        return Platform_GetKeyIDFromCharMapUsingBlueprints(uBase - 0xE81Au, uController, ruMappingType, rbAmbiguous,
                                                           rfScale, bNegative);
    }
    // One past the last key index, meaning no key. The mapping type, ambiguity and scale are left
    // as the caller set them. U+E817 to U+E819 also end here, as they lie below the first player
    // control.
    return Tolva_Input::GetNumKeys(uController);
}

unsigned int ZT_Font_System::GetTileOrStringIndexForIconCharMap(wchar_t wc, unsigned int uController)
{
    // kuNoIndex is far above any offset computed below, the largest being 100, so it cannot be
    // confused with a real index.
    unsigned int uIndex = kuNoIndex;
    if (IsKillFeedCharMap(wc))
        uIndex = static_cast<unsigned int>(wc - 0xE990);
    else if (IsNonStandardInputCharMap(wc))
        uIndex = static_cast<unsigned int>(wc - 0xE9FA);
    else if (IsFixedIconCharMap(wc))
        uIndex = static_cast<unsigned int>(wc - 0xE810);
    // The key count is passed as the key so that CheckTileOrStringHash sees no key and looks up
    // the character itself. A kill-feed character whose icon is not registered yields hash 0;
    // where icons are shown as tiles, it fails the check and stays unresolved.
    if (uIndex == kuNoIndex ||
        !CheckTileOrStringHash(wc, uIndex, Tolva_Input::GetNumKeys(uController), uController, kuMappingTypeIcon, false, 1.0f))
        return kuNoIndex;
    return uIndex;
}

unsigned int ZT_Font_System::GetTileOrStringIndexFromCharMap(wchar_t wc, unsigned int uController,
                                                             unsigned int& ruMappingType, bool& rbAmbiguous,
                                                             float& rfScale, bool bFlag)
{
    using namespace ZT_Font_System_Local;
    // Kill-feed and non-standard input characters lie outside the tile-or-string range, so they
    // are sent on here, before the key lookup. They and the fixed icons leave the output
    // parameters and the cached values untouched.
    if (!IsTileOrStringCharMap(wc))
        return IsKillFeedCharMap(wc) || IsNonStandardInputCharMap(wc) ? GetTileOrStringIndexForIconCharMap(wc, uController)
                                                                      : kuNoIndex;
    if (IsFixedIconCharMap(wc))
        return GetTileOrStringIndexForIconCharMap(wc, uController);
    if (wc == kwcSpecialCase)
        return Platform_GetTileOrStringIndexForSpecialCaseCharMap(wc, uController);
    unsigned int const uKey = GetKeyIDFromCharMap(wc, uController, ruMappingType, rbAmbiguous, rfScale);
    unsigned int const uIndex = Platform_GetTileOrStringIndexFromKeyID(wc, uKey, uController, bFlag);
    if (uIndex == kuNoIndex ||
        !CheckTileOrStringHash(wc, uIndex, uKey, uController, ruMappingType, rbAmbiguous, rfScale))
        return kuNoIndex;
    // Cached only after the check has passed, so a failed lookup leaves the previous values in
    // place. The index must be stored before the string index below may replace it as the return
    // value, because the per-font lookup still needs this one.
    s_uCachedKeyId = uKey;
    s_uCachedTileOrStringIndex = uIndex;
    s_uCachedControllerIndex = uController;
    if (IsMenuControlCharMap(wc))
        return uIndex;
    unsigned int const uType = ruMappingType;
    // The key's own index is returned only when the type is not 3, 14 or 15, the platform does not
    // match the character to control type 3 and the mapping is unambiguous. Otherwise the result
    // is a control-type string index, which counts in a different table.
    if (uType != 3 && uType != 14 && uType != 15 &&
        !Platform_CheckControlTypeAgainstAmbiguousControlID(wc, 3u, uController) && !rbAmbiguous)
        return uIndex;
    return Platform_GetStringIndexFromControlType(wc, uType, uKey, uController, rfScale);
}

uint32_t ZT_Font_System::GetHashForNonStandardInputCharMap(wchar_t wc, unsigned int uIndex, unsigned int uController)
{
    using namespace ZT_Font_System_Local;
    bool const bTiles = Platform_GetCharMapUsesTileForDisplay(wc, uController, kuMappingTypeIcon, false);
    return TableEntry(bTiles ? g_xTables.m_xNonStandardInputCharMapTiles : g_xTables.m_xNonStandardInputCharMapStringTiles,
                      CurrentFontHash(), uIndex);
}

// Chooses between direct sources, which use uIndex, and the current font's table, which uses the
// cached index. A change to the conditions here has to be matched in
// GetTileOrStringIndexFromCharMap, which decides what kind of index it returns.
uint32_t ZT_Font_System::GetTileHashFromIndex(wchar_t wc, unsigned int uIndex, unsigned int uController,
                                              unsigned int uMappingType, bool bAmbiguous)
{
    using namespace ZT_Font_System_Local;
    if (uIndex == kuNoIndex)
        return 0;
    bool bDirect = wc != kwcSpecialCase && IsDirectMappingType(uMappingType) && !IsMenuControlCharMap(wc);
    // Types 0, 3 and kuMappingTypeIcon stay direct as they are. Any other direct type stays so
    // only if the platform matches the character to control type 3 or the mapping is ambiguous;
    // type 5 without either goes to the font table.
    if (bDirect && uMappingType != 0 && uMappingType != 3 && uMappingType != kuMappingTypeIcon)
        bDirect = Platform_CheckControlTypeAgainstAmbiguousControlID(wc, 3u, uController) || bAmbiguous;
    if (bDirect)
    {
        if (IsFixedIconCharMap(wc))
            return ReturnHashForIconTileOrString(uIndex);
        if (IsKillFeedCharMap(wc))
            return GetHashForKillFeedIcon(uIndex);
        if (IsNonStandardInputCharMap(wc))
            return GetHashForNonStandardInputCharMap(wc, uIndex, uController);
        return Platform_ReturnHashForControlTypeString(uIndex);
    }
    bool const bTiles = Platform_GetCharMapUsesTileForDisplay(wc, uController, uMappingType, bAmbiguous);
    // Reads the cached index instead of uIndex, because for types 14 and 15 uIndex is already a
    // control-type string index and would pick the wrong entry.
    return TableEntry(bTiles ? g_xTables.m_xCharMapTiles : g_xTables.m_xCharMapStringTiles, CurrentFontHash(),
                      s_uCachedTileOrStringIndex);
}

bool ZT_Font_System::CheckTileOrStringHash(wchar_t wc, unsigned int uIndex, unsigned int uKey, unsigned int uController,
                                           unsigned int uMappingType, bool bAmbiguous, float fScale)
{
    using namespace ZT_Font_System_Local;
    // Type 3 and ambiguous mappings are shown by their control-type string, so that string's hash
    // has to pass the platform's check as well as the lookup below.
    if (IsDirectMappingType(uMappingType) && !IsMenuControlCharMap(wc) && (uMappingType == 3 || bAmbiguous))
    {
        unsigned int const uString = Platform_GetStringIndexFromControlType(wc, uMappingType, uKey, uController, fScale);
        if (!Platform_CheckTileOrStringHash(wc, Platform_ReturnHashForControlTypeString(uString), uKey))
            return false;
    }
    // With a real key the special-case character switches off the direct route, so the font table
    // is tested at the key's index. Without a key the character stays, and fixed and kill-feed
    // icons reach their own hashes.
    wchar_t const wcLookup = uKey < Tolva_Input::GetNumKeys(uController) ? kwcSpecialCase : wc;
    unsigned int const uCached = s_uCachedTileOrStringIndex;
    // The font-table lookup reads its index from the cache, so the candidate is lent to it for one
    // call and the old value put back. With 3 cached and candidate 7, entry 7 is tested and 3 is
    // cached again afterwards. A return added in between would have to restore it too.
    s_uCachedTileOrStringIndex = uIndex;
    uint32_t const uTile = GetTileHashFromIndex(wcLookup, uIndex, uController, uMappingType, bAmbiguous);
    s_uCachedTileOrStringIndex = uCached;
    if (!Platform_GetCharMapUsesTileForDisplay(wc, uController, uMappingType, bAmbiguous))
        return Platform_CheckTileOrStringHash(wc, uTile, uKey);
    return uTile && Tolva_TiledTextureManagement::IsTileInUse(uTile);
}

bool ZT_Font_System::Resolve(wchar_t wc, Resolved& rxOut)
{
    using namespace ZT_Font_System_Local;
    if (!IsIconCharacter(wc))
        return false;
    // This call has to come before GetTileHashFromIndex: it fills in the mapping type and
    // ambiguity passed on there and refreshes the cached index.
    rxOut.m_uIndex = GetTileOrStringIndexFromCharMap(wc, kuController, rxOut.m_uMappingType, rxOut.m_bAmbiguous,
                                                     rxOut.m_fScale, false);
    if (rxOut.m_uIndex == kuNoIndex)
        return false;
    // The hash can be 0 although the function returns true, so callers must still handle a tile
    // without a size.
    rxOut.m_uTileHash = GetTileHashFromIndex(wc, rxOut.m_uIndex, kuController, rxOut.m_uMappingType, rxOut.m_bAmbiguous);
    return true;
}

Tolva_Font_Glyph const* ZT_Font_System::GetGlyphData(wchar_t& rwc, unsigned int, Tolva_Font_GlyphPage const** ppxPage,
                                                     bool& rbNeedsProjectRender, bool)
{
    using namespace ZT_Font_System_Local;
    rbNeedsProjectRender = false;
    if (!IsIconCharacter(rwc))
        return nullptr;
    Tolva_Font_Glyph& rxGlyph = g_xTables.m_axGlyphRing[g_xTables.m_uNextGlyph];
    // The slot is taken before the character is resolved, so icons that end in a null result also
    // move the ring on.
    g_xTables.m_uNextGlyph = (g_xTables.m_uNextGlyph + 1) % kuGlyphRingSize;
    Resolved xResolved;
    bool const bResolved = Resolve(rwc, xResolved);
    rbNeedsProjectRender = bResolved;
    // The picture comes from no font page, so the caller's page pointer is cleared.
    if (ppxPage)
        *ppxPage = nullptr;
    Tolva_TiledTextureInfo xInfo;
    float fTileWidth = 0.0f, fTileHeight = 0.0f;
    // The slot may still hold a glyph from an earlier round of the ring; resetting it keeps old
    // values out of fields not set below.
    rxGlyph = Tolva_Font_Glyph();
    rxGlyph.m_iCharacter = rwc;
    if (bResolved && GetTileSize(xResolved.m_uTileHash, xInfo, fTileWidth, fTileHeight))
    {
        rxGlyph.m_fU = xInfo.m_afRect[0];
        rxGlyph.m_fV = xInfo.m_afRect[1];
        rxGlyph.m_fWidth = fTileWidth;
        return &rxGlyph;
    }
    // Reached without a tile size. An icon that should show a tile has nothing to lay out and
    // gives null; only one displayed as a key name goes on, with its width measured at scale 1.
    if (!bResolved ||
        Platform_GetCharMapUsesTileForDisplay(rwc, kuController, xResolved.m_uMappingType, xResolved.m_bAmbiguous))
        return nullptr;
    rxGlyph.m_fWidth = Tolva_Font_System::GetWidthOfChar(rwc, 1.0f);
    rbNeedsProjectRender = true;
    return &rxGlyph;
}

float ZT_Font_System::GetWidthOfChar(wchar_t wc, float fScale)
{
    using namespace ZT_Font_System_Local;
    Resolved xResolved;
    if (!Resolve(wc, xResolved))
        return 0.0f;
    if (!Platform_GetCharMapUsesTileForDisplay(wc, kuController, xResolved.m_uMappingType, xResolved.m_bAmbiguous))
        return Platform_GetWidthOfChar(wc, fScale);
    Tolva_TiledTextureInfo xInfo;
    float fTileWidth = 0.0f, fTileHeight = 0.0f;
    // A tile of zero height is refused because the aspect calculation divides by it.
    if (!GetTileSize(xResolved.m_uTileHash, xInfo, fTileWidth, fTileHeight) || fTileHeight == 0.0f)
        return 0.0f;
    // A tile of 128 by 64 texels with font height 20 and scale 1.5 gives 128 * 20 * 1.5 / 64 = 60.
    // PrintChar uses the same formula, and the two must agree or the following text would overlap
    // the icon or leave a gap.
    return fTileWidth * Tolva_Font_System::GetFontHeight() * fScale / fTileHeight;
}

bool ZT_Font_System::PrintChar(Tolva_Bounding_Rectangle const* pxRect, uint32_t uColour, wchar_t wc, float fX, float fY,
                               float fScale)
{
    using namespace ZT_Font_System_Local;
    Resolved xResolved;
    if (!Resolve(wc, xResolved))
        return false;
    // Key names go to the platform before the drop-shadow test below, so Platform_PrintChar is
    // called during shadow passes too.
    if (!Platform_GetCharMapUsesTileForDisplay(wc, kuController, xResolved.m_uMappingType, xResolved.m_bAmbiguous))
        return Platform_PrintChar(pxRect, fX, fY, fScale, uColour, wc, xResolved.m_uTileHash, xResolved.m_uMappingType,
                                  kuController, xResolved.m_bAmbiguous);
    Tolva_TiledTextureInfo xInfo;
    float fTileWidth = 0.0f, fTileHeight = 0.0f;
    if (Tolva_Font_System::IsRenderingDropShadow() || !GetTileSize(xResolved.m_uTileHash, xInfo, fTileWidth, fTileHeight) ||
        fTileHeight == 0.0f)
        return false;
    Tolva_Bounding_Rectangle const xRect =
        pxRect ? *pxRect
               : Tolva_Bounding_Rectangle(0.0f, 0.0f, static_cast<float>(Tolva_Viewport::GetWidth()),
                                          static_cast<float>(Tolva_Viewport::GetHeight()));
    float const fHeight = Tolva_Font_System::GetFontHeight() * fScale;
    float const fWidth = fTileWidth * fHeight / fTileHeight;
    // Skips icons wholly outside the rectangle before any flush. Merely touching an edge counts as
    // outside: at x = -60 and width 60 the right edge is 0, which is not greater than a left bound
    // of 0. Partly visible icons go on and are clipped.
    if (!(fX < xRect.x1 && fY < xRect.y1 && fX + fWidth > xRect.x0 && fY + fHeight > xRect.y0))
        return false;
    // Glyphs batched before the icon are drawn before it.
    Tolva_Font_Renderer::LazyFlush();
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectUV(xInfo.m_afRect[0], xInfo.m_afRect[1], xInfo.m_afRect[2] - xInfo.m_afRect[0],
                    xInfo.m_afRect[3] - xInfo.m_afRect[1]);
    xQuad.SetClippedRectXY(fX, fY, fWidth, fHeight, xRect.x0, xRect.y0, xRect.x1, xRect.y1);
    // Keeps the text's alpha and drops its tint, so icons fade with the text but are not coloured
    // by it: 0x80E31E1D becomes 0x80FFFFFF.
    xQuad.m_auColour[0] = xQuad.m_auColour[1] = xQuad.m_auColour[2] = xQuad.m_auColour[3] =
        (uColour & 0xFF000000u) | 0x00FFFFFFu;
    xQuad.m_iTextureIndex = xInfo.m_iTextureIndex;
    xQuad.m_iTranslucencyMode = 1;
    xQuad.Render(true);
    return true;
}

// The engine's hooks.
void Tolva_Font_System::Project_Initialise() {}
void Tolva_Font_System::Project_Shutdown() {}

Tolva_Font_Glyph const* Tolva_Font_System::Project_GetGlyphData(wchar_t& rwc, unsigned int uFlags,
                                                                Tolva_Font_GlyphPage const** ppxPage, bool bProject)
{
    bool bNeedsProjectRender = false;
    Tolva_Font_Glyph const* const pxGlyph = ZT_Font_System::GetGlyphData(rwc, uFlags, ppxPage, bNeedsProjectRender, bProject);
    // Set for every character, not just icons. GetGlyphData starts the flag at false, so an
    // ordinary character after an icon clears the icon's request.
    SetNextGlyphRequiresProjectRender(bNeedsProjectRender);
    return pxGlyph;
}

float Tolva_Font_System::Project_GetWidthOfChar(wchar_t wc, float fScale)
{
    return ZT_Font_System::GetWidthOfChar(wc, fScale);
}

bool Tolva_Font_System::Project_PrintChar(Tolva_Bounding_Rectangle const& rxRect, uint32_t uColour, wchar_t wc, float fX,
                                          float fY, float fScale)
{
    // The hook has a rectangle by reference, so PrintChar's fallback to the whole display is not
    // used on this path.
    return ZT_Font_System::PrintChar(&rxRect, uColour, wc, fX, fY, fScale);
}

float Tolva_Font_System::Project_GetCharSpacing(wchar_t, wchar_t, float)
{
    return 0.0f;
}

wchar_t Tolva_Font_System::Project_GetUnsupportedGlyphReplacementCharacter()
{
    return L'?';
}

// Only icon characters have glyphs and widths of the game's; spacing is
// never the game's.
bool Tolva_Font_System::Project_LeavesCharacterToFont(wchar_t wc)
{
    // Must agree with GetGlyphData, which returns null for exactly the characters this leaves to
    // the font, besides icons that cannot be shown.
    return !ZT_Font_System::IsIconCharacter(wc);
}
