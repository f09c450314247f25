#pragma once
// ZT_Font_System: the game's layer over the engine font system. It loads the
// game's font archives and picks the default font, keeps the chat colours,
// and gives meaning to private-use characters that stand for pictures in
// text: the key or button bound to an action, seven fixed icons and the
// kill-feed icons registered while the game runs. It answers the engine's
// Tolva_Font_System::Project_ hooks: an icon character gets a synthetic
// glyph for layout and is drawn as a tile image (Tolva_TiledTextureManagement)
// at the font's height, or by the platform where it shows a key name.
//
//   wchar_t const wcIcon = ZT_Font_System::AddKillFeedIcon(Tolva_GetHashID("Icon_Rifle"));
//   // wcIcon (U+E990 upward) can now stand in a kill-feed text.
//
// Character ranges:
//   U+E800-U+E80E menu controls        U+E80F platform special case
//   U+E810-U+E816 fixed icons          U+E81A-U+E962 player controls (index = code - 0xE81A)
//   U+E963-U+E972 map-screen controls  U+E973-U+E97F player controls, negative axis (code - 0x159)
//   U+E98F no icon                     U+E990-U+E9F4 kill-feed icons (101 at most)
//   U+E9FA-U+E9FC non-standard input icons
//
// Life cycle: Initialise after the engine font system (Tolva_Core's game
// stage), Update each frame, Shutdown (nothing). Kill-feed icons stay for
// the whole run.
//
// Threads: main thread only.
#include <cstdint>
#include <vector>

class Tolva_Bounding_Rectangle;
struct Tolva_Font_Glyph;
struct Tolva_Font_GlyphPage;

class ZT_Font_System
{
public:
    static constexpr uint32_t kuDefaultFontHash = 0xC9966886u;
    static constexpr wchar_t kwcNoIcon = 0xE98F;
    static constexpr unsigned int kuNoIndex = 0xE98F;
    static constexpr unsigned int kuMaxKillFeedIcons = 101;
    static constexpr unsigned int kuGlyphRingSize = 64;
    static constexpr unsigned int kuNumFixedIcons = 7;
    // Mapping types the resolution treats specially.
    static constexpr unsigned int kuMappingTypeIcon = 16;

    static void Initialise();
    static void Shutdown() {}
    static void Update();
    // The chat colours from the game's tuning blueprint, where it exists.
    static void InitialiseFromBlueprint();
    static void Test_Reset();

    static uint32_t GetDefaultFont() { return kuDefaultFontHash; }
    static int GetDefaultFontHandle() { return s_iDefaultFontHandle; }

    // 0xAARRGGBB.
    static uint32_t GetChatColourTeam1() { return s_uChatColourTeam1; }
    static uint32_t GetChatColourTeam2() { return s_uChatColourTeam2; }
    static uint32_t GetChatColourNoTeam() { return s_uChatColourNoTeam; }
    static uint32_t GetChatColourLobby() { return s_uChatColourLobby; }
    static uint32_t GetChatColourServer() { return s_uChatColourServer; }

    // -- Ranges --------------------------------------------------------------
    static bool IsIconCharacter(wchar_t wc);
    static bool IsTileOrStringCharMap(wchar_t wc) { return wc >= 0xE800 && wc <= 0xE97F; }
    static bool IsKillFeedCharMap(wchar_t wc) { return wc >= 0xE990 && wc <= 0xE9F4; }
    static bool IsNonStandardInputCharMap(wchar_t wc) { return wc >= 0xE9FA && wc <= 0xE9FC; }
    static bool IsNegativeCharMap(wchar_t wc) { return wc >= 0xE973 && wc <= 0xE97F; }
    static bool IsMenuControlCharMap(wchar_t wc) { return wc >= 0xE800 && wc <= 0xE80E; }
    static bool IsMapControlCharMap(wchar_t wc) { return wc >= 0xE963 && wc <= 0xE972; }
    static bool IsFixedIconCharMap(wchar_t wc) { return wc >= 0xE810 && wc <= 0xE816; }
    // The menu action a menu-control character selects; the map action of a
    // map-control character. -1 outside their ranges.
    static int GetMenuActionIndex(wchar_t wc);
    static int GetMapActionIndex(wchar_t wc);

    // -- Kill-feed icons -------------------------------------------------------
    // The character of the tile: the one it already has, else the next free
    // one from U+E990; U+E98F once 101 icons are registered.
    static wchar_t AddKillFeedIcon(uint32_t uTileHash);
    // U+E98F when the tile is not registered.
    static wchar_t GetKillFeedIconCharacter(uint32_t uTileHash);
    // 0 past the registered icons.
    static uint32_t GetHashForKillFeedIcon(unsigned int uIndex);
    static unsigned int GetNumKillFeedIcons() { return static_cast<unsigned int>(s_xKillFeedIconHashes.size()); }

    // -- Resolution ------------------------------------------------------------
    // The tile of fixed icon uIndex (0 to 6); 0 past them.
    static uint32_t ReturnHashForIconTileOrString(unsigned int uIndex);
    // The key bound to the character's action on the controller; the
    // controller's key count ("no key") when nothing answers.
    static unsigned int GetKeyIDFromCharMap(wchar_t wc, unsigned int uController, unsigned int& ruMappingType,
                                            bool& rbAmbiguous, float& rfScale);
    // The tile-or-string index of an icon character; kuNoIndex when it does not resolve.
    static unsigned int GetTileOrStringIndexFromCharMap(wchar_t wc, unsigned int uController, unsigned int& ruMappingType,
                                                        bool& rbAmbiguous, float& rfScale, bool bFlag);
    static unsigned int GetTileOrStringIndexForIconCharMap(wchar_t wc, unsigned int uController);
    // The tile to draw for a resolved index; 0 for none.
    static uint32_t GetTileHashFromIndex(wchar_t wc, unsigned int uIndex, unsigned int uController,
                                         unsigned int uMappingType, bool bAmbiguous);
    static uint32_t GetHashForNonStandardInputCharMap(wchar_t wc, unsigned int uIndex, unsigned int uController);
    static bool CheckTileOrStringHash(wchar_t wc, unsigned int uIndex, unsigned int uKey, unsigned int uController,
                                      unsigned int uMappingType, bool bAmbiguous, float fScale);

    // -- The engine hooks' bodies ----------------------------------------------
    // A glyph from the ring of 64 for an icon character (null for others and
    // for icons that cannot show); rbNeedsProjectRender says whether the
    // character resolved and must be drawn by PrintChar.
    static Tolva_Font_Glyph const* GetGlyphData(wchar_t& rwc, unsigned int uFlags, Tolva_Font_GlyphPage const** ppxPage,
                                                bool& rbNeedsProjectRender, bool bProject);
    // An icon is as high as the current font times fScale and keeps its
    // tile's aspect; 0 for other and unresolved characters.
    static float GetWidthOfChar(wchar_t wc, float fScale);
    // Draws an icon character at (fX, fY) (top-left, pixels) clipped to the
    // rectangle (null: the display), white with the colour's alpha; nothing
    // during a drop-shadow pass.
    static bool PrintChar(Tolva_Bounding_Rectangle const* pxRect, uint32_t uColour, wchar_t wc, float fX, float fY,
                          float fScale);

    // -- Tables the platform part fills ------------------------------------------
    // Tile hashes by tile-or-string index, per font name hash; bForString
    // selects the key-name display tables.
    static void SetCharMapTiles(uint32_t uFontHash, bool bForString, std::vector<uint32_t> xTiles);
    static void SetNonStandardInputCharMapTiles(uint32_t uFontHash, bool bForString, std::vector<uint32_t> xTiles);
    static void SetFixedIconTileHash(unsigned int uIndex, uint32_t uTileHash);
    static unsigned int GetCachedTileOrStringIndex() { return s_uCachedTileOrStringIndex; }
    static unsigned int GetCachedKeyId() { return s_uCachedKeyId; }
    static unsigned int GetCachedControllerIndex() { return s_uCachedControllerIndex; }

    // -- The platform's part (Project/Tamber4/Game/Apple) ------------------------
    static void Platform_Initialise();
    static void Platform_Update();
    static bool Platform_CheckControlTypeAgainstAmbiguousControlID(wchar_t const& rwc, unsigned int const& ruMappingType,
                                                                   unsigned int uController);
    static bool Platform_GetCharMapUsesTileForDisplay(wchar_t wc, unsigned int uController, unsigned int uMappingType,
                                                      bool bAmbiguous);
    static unsigned int Platform_GetStringIndexFromControlType(wchar_t const& rwc, unsigned int uMappingType,
                                                               unsigned int uKey, unsigned int uController, float fScale);
    static uint32_t Platform_ReturnHashForControlTypeString(unsigned int uIndex);
    static bool Platform_CheckTileOrStringHash(wchar_t wc, uint32_t uHash, unsigned int uKey);
    static unsigned int Platform_GetKeyIDFromCharMapUsingBlueprints(unsigned int uAction, unsigned int uController,
                                                                    unsigned int& ruMappingType, bool& rbAmbiguous,
                                                                    float& rfScale, bool bNegative);
    static unsigned int Platform_GetTileOrStringIndexFromKeyID(wchar_t const& rwc, unsigned int uKey,
                                                               unsigned int uController, bool bFlag);
    static unsigned int Platform_GetTileOrStringIndexForSpecialCaseCharMap(wchar_t wc, unsigned int uController);
    static bool Platform_PrintChar(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fScale,
                                   uint32_t uColour, wchar_t wc, uint32_t uTileHash, unsigned int uMappingType,
                                   unsigned int uController, bool bAmbiguous);
    static float Platform_GetWidthOfChar(wchar_t wc, float fScale);

private:
    struct Resolved;
    static bool Resolve(wchar_t wc, Resolved& rxOut);

    // The chat colours until the tuning blueprint sets them (0xAARRGGBB).
    static constexpr uint32_t kuDefaultChatColourTeam1 = 0xFFE31E1Du;
    static constexpr uint32_t kuDefaultChatColourTeam2 = 0xFF11ACEDu;
    static constexpr uint32_t kuDefaultChatColourOther = 0xFFFFFFFFu;
    static inline uint32_t s_uChatColourTeam1 = kuDefaultChatColourTeam1;
    static inline uint32_t s_uChatColourTeam2 = kuDefaultChatColourTeam2;
    static inline uint32_t s_uChatColourNoTeam = kuDefaultChatColourOther;
    static inline uint32_t s_uChatColourLobby = kuDefaultChatColourOther;
    static inline uint32_t s_uChatColourServer = kuDefaultChatColourOther;
    static std::vector<uint32_t> s_xKillFeedIconHashes;
    static inline unsigned int s_uCachedTileOrStringIndex = 0;
    static inline unsigned int s_uCachedKeyId = 0;
    static inline unsigned int s_uCachedControllerIndex = 0;
    static inline int s_iDefaultFontHandle = -1;
};
