#pragma once
// Tolva_TiledTextureManagement: the table of tiles, small images packed into
// shared atlas textures (menus, HUD, button prompts). A tile is its hash,
// the atlas texture (name, hash, texture-table index) and its rectangle in
// the atlas in texture coordinates. Tiles arrive with their atlas's data
// ("TTXT" chunks), are looked up by hash and drawn as overlay quads, and go
// with their reset group; an atlas texture is destroyed with the last tile
// that uses it.
//
//   Tolva_TiledTextureManagement::Render(uTileHash, Tolva_Vector_2(x, y), 0xFFFFFFFF, 1);
//
// Threads: the table is locked; lookups from any thread, changes from the
// loader and the main thread.
#include <cstdint>
#include <string>

#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Bounding_Rectangle;
class Tolva_Vector_2;

// A tile as handed in by the loader and answered by lookups.
struct Tolva_TiledTextureInfo
{
    Tolva_String m_xName;             // the atlas texture's name
    int32_t m_iTextureIndex = -1;     // the atlas's texture-table index
    float m_afRect[4] = {};           // left, top, right, bottom in texture coordinates
    float m_afSize[2] = {};           // atlas width, height in pixels
    uint32_t m_uTileHash = 0;
    uint32_t m_uTextureHash = 0;      // name hash of the atlas (no extension)
};

class Tolva_TiledTextureManagement
{
public:
    static constexpr uint32_t TOLVA_TILEDTEXTURE_UNKNOWN_FILE = 0xFFFFFFFFu;
    static constexpr uint32_t TOLVA_TILEDTEXTURE_NONE = 0xFFFFFFFFu;

    static void Initialise() { PlatformProject_Initialise(); }
    // The game's platform set-up of tiled textures.
    static void PlatformProject_Initialise();
    // Every tile of reset group 3 or higher.
    static void Reset();
    // The tiles of one group.
    static void Reset(uint32_t uGroup);
    // Every tile.
    static void Shutdown();

    // False, changing nothing, when a tile with the hash exists. The tile
    // takes the texture table's current reset group.
    static bool AddTile(Tolva_TiledTextureInfo const& rxInfo);
    static bool AddTile(uint32_t uTileHash, Tolva_TiledTextureInfo const& rxInfo);
    static void DeleteTile(uint32_t uTileHash);
    // Deletes the atlas's tiles; true when no tile used the texture after.
    static bool DestroyTexture(uint32_t uTextureHash);
    static bool DestroyTexture(char const* szTextureName);
    static bool IsTextureUsedByAnyTile(int32_t iTextureIndex);
    static bool GetTileInfoByHash(uint32_t uTileHash, Tolva_TiledTextureInfo& rxInfo);
    static bool IsTileInUse(uint32_t uTileHash);
    static uint32_t Size();
    static void SetResetGroup(uint32_t uTileHash, uint32_t uGroup);
    // Texture indices again from the atlas names or hashes.
    static void SetTextureHandlesFromNames();
    static void SetTextureHandlesFromHash();
    // Tile hashes grouped by atlas, at most iMaximum; answers how many.
    static int32_t MakeTileIDList(uint32_t* puOut, int32_t iMaximum, uint32_t uIgnored = 0, bool bIgnored = false);
    // One line per tile of the group, or a line for none.
    static void WriteResetGroupReport(uint32_t uGroup, std::string& rstrOut);

    // Drawing, false (nothing drawn) for an unknown tile. The whole tile at
    // its pixel size; a part (a, b)-(c, d) of it, as fractions, turned by an
    // angle at the whole tile's size; a part in a rectangle of a given size;
    // the whole tile over a rectangle.
    static bool Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition, uint32_t uColour, uint32_t uMode);
    static bool Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition, uint32_t uColour, float fAngle,
                       uint32_t uMode, float fA, float fB, float fC, float fD);
    static bool Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition, Tolva_Vector_2 const& rxSize,
                       uint32_t uColour, uint32_t uMode, float fA, float fB, float fC, float fD);
    static bool Render(uint32_t uTileHash, Tolva_Bounding_Rectangle const& rxRect, uint32_t uColour, uint32_t uMode);

private:
    // Deletes every tile in use whose group lies in [uFirst, uLast], after
    // the walk over the table.
    static void DeleteGroups(uint32_t uFirst, uint32_t uLast);
};
