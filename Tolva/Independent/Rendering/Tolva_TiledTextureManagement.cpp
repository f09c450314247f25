/*
 * Keeps a hash-keyed table of atlas tiles behind one mutex and draws tiles from it as overlay
 * quads. Adding, deleting and re-indexing hold the lock for the whole operation, while drawing
 * copies a tile out under the lock and works on the copy. Deleting a tile also destroys its atlas
 * texture once no remaining tile has the same texture index, so the stored indices decide a
 * texture's lifetime as well as what is drawn. Reset groups select which tiles a bulk delete
 * takes.
 */
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_TiledTextureManagement_Local
{
namespace
{
// A table entry: the caller's tile data plus bookkeeping that lookups do not hand out. The in-use
// flag is false only inside a locked add or delete, so code holding the mutex at other times finds
// it set.
struct InternalInfo
{
    Tolva_TiledTextureInfo m_xInfo;
    uint32_t m_uResetGroup = 0;
    bool m_bInUse = false;
};

// Ordered by tile hash, so walks and reports come out the same every run.
std::map<uint32_t, InternalInfo>& Table()
{
    static std::map<uint32_t, InternalInfo> s_xTable;
    return s_xTable;
}

// Guards the table and its entries. The helpers Table, UsedByAnyTile and DeleteLocked do not take
// it themselves, so their callers must already hold it; Find takes it on its own and is called
// without it.
Tolva_Mutex& Mutex()
{
    static Tolva_Mutex s_xMutex;
    return s_xMutex;
}

// Walks the whole table, so each call costs time in proportion to the number of tiles. The mutex
// must be held.
bool UsedByAnyTile(int32_t iTextureIndex)
{
    for (auto const& [uHash, rxTile] : Table())
        if (rxTile.m_bInUse && rxTile.m_xInfo.m_iTextureIndex == iTextureIndex)
            return true;
    return false;
}

// The tile goes; its atlas goes with the last tile that used it.
void DeleteLocked(uint32_t uTileHash)
{
    auto const it = Table().find(uTileHash);
    if (it == Table().end())
        return;
    int32_t const iTexture = it->second.m_xInfo.m_iTextureIndex;
    // Cleared before the search below, or the tile would count as a user of its own atlas and the
    // texture would never be destroyed.
    it->second.m_bInUse = false;
    // A negative index means the tile has no texture to destroy.
    if (iTexture >= 0 && !UsedByAnyTile(iTexture))
        Tolva_Texture_Management::Platform_DestroyTexture(iTexture);
    Table().erase(it);
}

// Copies the tile out, so the caller needs neither the lock nor a reference into the table
// afterwards. On false, rxInfo is left untouched.
bool Find(uint32_t uTileHash, Tolva_TiledTextureInfo& rxInfo)
{
    Tolva_ScopedMutex xLock(Mutex());
    auto const it = Table().find(uTileHash);
    if (it == Table().end() || !it->second.m_bInUse)
        return false;
    rxInfo = it->second.m_xInfo;
    return true;
}

void Draw(Tolva_TiledTextureInfo const& rxTile, float fX, float fY, float fW, float fH, float fAngle, bool bRotated,
          uint32_t uColour, uint32_t uMode, float fA, float fB, float fC, float fD)
{
    // The fractions are mapped into the tile's own part of the atlas. With left 0.25, right 0.5
    // and fA 0.5, fU0 is 0.25 + 0.25 * 0.5 = 0.375. Fractions of 0, 0, 1, 1 give the whole tile.
    float const fU0 = rxTile.m_afRect[0] + (rxTile.m_afRect[2] - rxTile.m_afRect[0]) * fA;
    float const fV0 = rxTile.m_afRect[1] + (rxTile.m_afRect[3] - rxTile.m_afRect[1]) * fB;
    float const fU1 = rxTile.m_afRect[0] + (rxTile.m_afRect[2] - rxTile.m_afRect[0]) * fC;
    float const fV1 = rxTile.m_afRect[1] + (rxTile.m_afRect[3] - rxTile.m_afRect[1]) * fD;
    Tolva_Overlay_Quad xQuad{};
    // The rotated form is handed the rectangle's middle, the plain form its corner: x 100 with
    // width 40 passes 120 here and 100 below.
    if (bRotated)
        xQuad.SetRotatedRectXY(fX + 0.5f * fW, fY + 0.5f * fH, fW, fH, fAngle);
    else
        xQuad.SetRectXY(fX, fY, fW, fH);
    // Takes a start and an extent, not two corners, hence the differences.
    xQuad.SetRectUV(fU0, fV0, fU1 - fU0, fV1 - fV0);
    xQuad.m_auColour[0] = uColour;
    xQuad.m_iTextureIndex = rxTile.m_iTextureIndex;
    xQuad.m_iTranslucencyMode = static_cast<int>(uMode);
    xQuad.Render(true);
}

float TileWidth(Tolva_TiledTextureInfo const& rx) { return (rx.m_afRect[2] - rx.m_afRect[0]) * rx.m_afSize[0]; }
float TileHeight(Tolva_TiledTextureInfo const& rx) { return (rx.m_afRect[3] - rx.m_afRect[1]) * rx.m_afSize[1]; }
}  // namespace
}  // namespace Tolva_TiledTextureManagement_Local

// Both ends of the range are included. The lock is held from the walk through the last delete, so
// no tile can join or leave in between.
void Tolva_TiledTextureManagement::DeleteGroups(uint32_t uFirst, uint32_t uLast)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    // Collected first: deleting while walking would pull the walk's ground away.
    std::vector<uint32_t> auDoomed;
    for (auto const& [uHash, rxTile] : Table())
        if (rxTile.m_bInUse && rxTile.m_uResetGroup >= uFirst && rxTile.m_uResetGroup <= uLast)
            auDoomed.push_back(uHash);
    for (uint32_t uHash : auDoomed)
        DeleteLocked(uHash);
}

// Tiles in groups 0 to 2 survive this and need Shutdown, Reset with their group, or a delete by
// hash or texture.
void Tolva_TiledTextureManagement::Reset() { DeleteGroups(3, 0xFFFFFFFFu); }

void Tolva_TiledTextureManagement::Reset(uint32_t uGroup) { DeleteGroups(uGroup, uGroup); }

void Tolva_TiledTextureManagement::Shutdown() { DeleteGroups(0, 0xFFFFFFFFu); }

bool Tolva_TiledTextureManagement::AddTile(Tolva_TiledTextureInfo const& rxInfo)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    // try_emplace leaves an existing entry alone. A new one starts with default values and is
    // filled in below under the same lock, so no lookup can see it half set.
    auto const [it, bAdded] = Table().try_emplace(rxInfo.m_uTileHash);
    if (!bAdded)
        return false;
    it->second.m_xInfo = rxInfo;
    // Taken at the moment of adding; a later change of the current group does not move the tile,
    // only SetResetGroup does.
    it->second.m_uResetGroup = Tolva_Texture_Management::s_uCurResetGroup;
    it->second.m_bInUse = true;
    return true;
}

// The hash given as an argument wins over the one inside rxInfo, which is why a copy is changed
// and added.
bool Tolva_TiledTextureManagement::AddTile(uint32_t uTileHash, Tolva_TiledTextureInfo const& rxInfo)
{
    Tolva_TiledTextureInfo xInfo = rxInfo;
    xInfo.m_uTileHash = uTileHash;
    return AddTile(xInfo);
}

void Tolva_TiledTextureManagement::DeleteTile(uint32_t uTileHash)
{
    Tolva_ScopedMutex xLock(Tolva_TiledTextureManagement_Local::Mutex());
    Tolva_TiledTextureManagement_Local::DeleteLocked(uTileHash);
}

// Tiles are matched by texture hash, but the texture's remaining users by index. A tile with
// another texture hash and the same index therefore keeps the texture alive, and the answer is
// false.
bool Tolva_TiledTextureManagement::DestroyTexture(uint32_t uTextureHash)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    std::vector<uint32_t> auDoomed;
    for (auto const& [uHash, rxTile] : Table())
        if (rxTile.m_bInUse && rxTile.m_xInfo.m_uTextureHash == uTextureHash)
            auDoomed.push_back(uHash);
    for (uint32_t uHash : auDoomed)
        DeleteLocked(uHash);
    // Looked up after the deletes, because removing the last tile may already have destroyed the
    // texture and an index taken earlier would be out of date.
    int const iIndex = Tolva_Texture_Management::GetIndexFromHashID(uTextureHash);
    if (UsedByAnyTile(iIndex))
        return false;
    if (iIndex >= 0)
        Tolva_Texture_Management::Platform_DestroyTexture(iIndex);
    return true;
}

bool Tolva_TiledTextureManagement::DestroyTexture(char const* szTextureName)
{
    return DestroyTexture(Tolva_GetHashID_IgnoreExtension(szTextureName ? szTextureName : ""));
}

bool Tolva_TiledTextureManagement::IsTextureUsedByAnyTile(int32_t iTextureIndex)
{
    Tolva_ScopedMutex xLock(Tolva_TiledTextureManagement_Local::Mutex());
    return Tolva_TiledTextureManagement_Local::UsedByAnyTile(iTextureIndex);
}

bool Tolva_TiledTextureManagement::GetTileInfoByHash(uint32_t uTileHash, Tolva_TiledTextureInfo& rxInfo)
{
    return Tolva_TiledTextureManagement_Local::Find(uTileHash, rxInfo);
}

bool Tolva_TiledTextureManagement::IsTileInUse(uint32_t uTileHash)
{
    Tolva_TiledTextureInfo xInfo;
    return Tolva_TiledTextureManagement_Local::Find(uTileHash, xInfo);
}

uint32_t Tolva_TiledTextureManagement::Size()
{
    Tolva_ScopedMutex xLock(Tolva_TiledTextureManagement_Local::Mutex());
    return static_cast<uint32_t>(Tolva_TiledTextureManagement_Local::Table().size());
}

// An unknown hash is ignored. Moving a tile to a group below 3 lets it outlive the plain Reset.
void Tolva_TiledTextureManagement::SetResetGroup(uint32_t uTileHash, uint32_t uGroup)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    auto const it = Table().find(uTileHash);
    if (it != Table().end())
        it->second.m_uResetGroup = uGroup;
}

// Hashes the stored atlas name afresh and ignores m_uTextureHash, which stays as it was; only the
// index is rewritten.
void Tolva_TiledTextureManagement::SetTextureHandlesFromNames()
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    for (auto& [uHash, rxTile] : Table())
        if (rxTile.m_bInUse)
            rxTile.m_xInfo.m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(
                Tolva_GetHashID_IgnoreExtension(rxTile.m_xInfo.m_xName.c_str()));
}

// Uses the stored hash as it is, so the tile's name plays no part here.
void Tolva_TiledTextureManagement::SetTextureHandlesFromHash()
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    for (auto& [uHash, rxTile] : Table())
        if (rxTile.m_bInUse)
            rxTile.m_xInfo.m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(rxTile.m_xInfo.m_uTextureHash);
}

int32_t Tolva_TiledTextureManagement::MakeTileIDList(uint32_t* puOut, int32_t iMaximum, uint32_t, bool)
{
    using namespace Tolva_TiledTextureManagement_Local;
    if (!puOut || iMaximum <= 0)
        return 0;
    Tolva_ScopedMutex xLock(Mutex());
    // Gathered by texture hash first, since the table itself is ordered by tile hash and would mix
    // the atlases. The output runs by rising texture hash, then rising tile hash.
    std::map<uint32_t, std::vector<uint32_t>> xGroups;
    for (auto const& [uHash, rxTile] : Table())
    {
        std::vector<uint32_t>& rxGroup = xGroups[rxTile.m_xInfo.m_uTextureHash];
        // No group can supply more than iMaximum entries, so collecting beyond that would be
        // wasted.
        if (rxTile.m_bInUse && static_cast<int32_t>(rxGroup.size()) < iMaximum)
            rxGroup.push_back(uHash);
    }
    int32_t iCount = 0;
    // The limit applies across groups: with iMaximum 3 and two atlases of two tiles, both tiles of
    // the first and one of the second are written.
    for (auto const& [uTexture, rxGroup] : xGroups)
        for (uint32_t uHash : rxGroup)
            if (iCount < iMaximum)
                puOut[iCount++] = uHash;
    return iCount;
}

// Appends to rstrOut, so text already there is kept and several groups can be reported into one
// string.
void Tolva_TiledTextureManagement::WriteResetGroupReport(uint32_t uGroup, std::string& rstrOut)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_ScopedMutex xLock(Mutex());
    bool bAny = false;
    for (auto const& [uHash, rxTile] : Table())
    {
        if (!rxTile.m_bInUse || rxTile.m_uResetGroup != uGroup)
            continue;
        char acLine[96];
        std::snprintf(acLine, sizeof acLine, "TiledTexture:\t(0x%08x)\t%s\n", uHash, rxTile.m_xInfo.m_xName.c_str());
        rstrOut += acLine;
        bAny = true;
    }
    if (!bAny)
        rstrOut += "TextureTile:\t\t\tNone\n";
}

bool Tolva_TiledTextureManagement::Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition, uint32_t uColour,
                                          uint32_t uMode)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_TiledTextureInfo xTile;
    if (!Find(uTileHash, xTile))
        return false;
    Draw(xTile, rxPosition.x, rxPosition.y, TileWidth(xTile), TileHeight(xTile), 0.0f, false, uColour, uMode, 0, 0, 1,
         1);
    return true;
}

// The part picked by the fractions is stretched over the whole tile's pixel size, so half a tile
// is drawn at full size, turned about its middle.
bool Tolva_TiledTextureManagement::Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition, uint32_t uColour,
                                          float fAngle, uint32_t uMode, float fA, float fB, float fC, float fD)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_TiledTextureInfo xTile;
    if (!Find(uTileHash, xTile))
        return false;
    Draw(xTile, rxPosition.x, rxPosition.y, TileWidth(xTile), TileHeight(xTile), fAngle, true, uColour, uMode, fA, fB,
         fC, fD);
    return true;
}

bool Tolva_TiledTextureManagement::Render(uint32_t uTileHash, Tolva_Vector_2 const& rxPosition,
                                          Tolva_Vector_2 const& rxSize, uint32_t uColour, uint32_t uMode, float fA,
                                          float fB, float fC, float fD)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_TiledTextureInfo xTile;
    if (!Find(uTileHash, xTile))
        return false;
    Draw(xTile, rxPosition.x, rxPosition.y, rxSize.x, rxSize.y, 0.0f, false, uColour, uMode, fA, fB, fC, fD);
    return true;
}

bool Tolva_TiledTextureManagement::Render(uint32_t uTileHash, Tolva_Bounding_Rectangle const& rxRect, uint32_t uColour,
                                          uint32_t uMode)
{
    using namespace Tolva_TiledTextureManagement_Local;
    Tolva_TiledTextureInfo xTile;
    if (!Find(uTileHash, xTile))
        return false;
    // The rectangle alone sets the size; the tile's own pixel size is not used.
    Draw(xTile, rxRect.x0, rxRect.y0, std::fabs(rxRect.x1 - rxRect.x0), std::fabs(rxRect.y1 - rxRect.y0), 0.0f, false,
         uColour, uMode, 0, 0, 1, 1);
    return true;
}
