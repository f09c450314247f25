#pragma once
// Tolva_Texture_Management: the texture tables that materials and the
// renderer use; the renderer's platform half turns texture data into its
// resident textures.
//
// - 6044 texture indices, each a name, its hash, a flags word, the reset group
//   it was added in and its load state: the reset group its data was loaded
//   in, 0 (below 1) not loaded, kiLoadFailed when the renderer refused the
//   data, kiLoadOwned for an image its owner supplies (neither loaded nor
//   destroyed here). Emptying an index destroys its resident texture.
// - Names are found through a table of 4096 buckets keyed by the name hash
//   (without extension), so a look-up walks one short chain; a texture is
//   added by name once (adding a known name answers its index).
// - Free indices are handed out from a queue, initially 0 to 6043 in order;
//   an emptied index goes to the back, so it is the last to be reused.
// - New textures and loads belong to the current reset group (4 after
//   Initialise); a reset group's release empties the textures added in it.
//   Switching the group first runs LoadTextures for what the old group added.
// - A conversion list maps the current archive's local texture numbers to
//   indices ("TEXT" chunks fill it, "TXFL" chunks read through it).
// - The streaming files of the streaming-texture index (up to 96); the
//   records are Tolva_Texture_Streaming_System's, which Initialise, Reset
//   and Shutdown start, reset and shut down first.
// - Atlas tiles (tiled textures).
//
// - A full Reset keeps the textures loaded in reset groups 1 and 2 (the
//   engine's own and those their owner supplies); it destroys the rest. Both
//   resets then tell the reset callback (if set) which groups went.
//
// Threads: the table is locked by one re-entrant mutex (GetMutex) in every
// operation, so the main thread, the loader and render workers may add and
// look up textures. A Texture pointer stays valid only while its index is not
// emptied; read names with GetTextureName, which copies under the lock.
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstdio>
#include <vector>

class Tolva_Mutex;

class Tolva_Texture_Management
{
public:
    static constexpr unsigned int kuMaxTextures = 6044;
    static constexpr unsigned int kuMaxStreamingFiles = 96;
    static constexpr unsigned int kuMaxStreamingTextures = 6044;
    static constexpr unsigned int kuOwnFileIndex = 0xFFFFFFFEu; // a streaming texture in a file of its own
    static constexpr int kiLoadFailed = -2;
    static constexpr int kiLoadOwned = 2;
    static constexpr unsigned int kuHashBuckets = 4096;

    struct Texture
    {
        Tolva_String m_xName;
        unsigned int m_uHash = 0; // 0: free slot
        unsigned int m_uFlags = 0;
        unsigned int m_uResetGroup = 0;
        int m_iLoaded = 0;
        unsigned int m_uFileSize = 0;
    };

    struct Tile
    {
        Tolva_String m_xAtlasName;
        int m_iTextureIndex = -1;
        float m_afRect[4] = {}; // u-min, v-min, u-max, v-max
        float m_afSize[2] = {}; // atlas width, height in texels
        unsigned int m_uTileHash = 0;
        unsigned int m_uAtlasHash = 0;
    };

    static void Initialise();
    // The game's platform set-up of texture management, at the end of Initialise.
    static void PlatformProject_Initialise();
    static void Reset();
    static void Shutdown();

    // Called by the resource system: a bank's creation makes its texture
    // reset group current; its destruction releases that group's textures.
    // A different group first runs LoadTextures for the current one.
    static void SetTextureResetGroup(unsigned int uGroup);
    // Loads the archive (Tolva_ChunkLoading_System) with uGroup as the reset
    // group of the textures it adds; a changed group is loaded and switched
    // back after. Answers the loader's result.
    static bool LoadTolvaFileUsingResetGroup(char const* szName, unsigned int uGroup);
    static void Reset(int iGroup);

    // Told each reset group a reset released (3 to 10 for a full Reset).
    using ResetCallback = void (*)(int iGroup);
    static void SetResetPlatformCallback(ResetCallback pfnCallback);

    // Hands the textures added since the last call to the renderer; with
    // reset group 2 current, the unloaded textures of group 2 are marked as
    // supplied by their owner (kiLoadOwned) instead.
    static void LoadTextures();
    // Empties one index (its resident texture too); an empty or outside
    // index is ignored.
    static void DestroyTexture(int iIndex);
    // Empties every index.
    static void UnloadTextures();
    static unsigned int GetNumberOfTextures();

    // The slot of the named texture, added in the group when new; -1 when the
    // name is empty or every slot is taken. pbAdded (optional) tells whether
    // it was new.
    static int AddTextureWithResetGroup(char const* szName, unsigned int uGroup, bool* pbAdded = nullptr);
    // Adds and records local number iLocal in the conversion list.
    static int AddTexture(char const* szName, int iLocal, unsigned int uGroup);
    static void NewConversionList(unsigned int uCount);
    // The slot recorded for a local number (-1 when its add failed); 0 for a
    // number at or past the end of the list.
    static int ConvertIndex(unsigned int uLocal);
    static unsigned int GetConversionListSize();
    // The slot of a name hash (without extension); -1 for 0 or an unknown hash.
    static int GetIndexFromHashID(unsigned int uHash);
    static int FindTexture(unsigned int uHash) { return GetIndexFromHashID(uHash); }
    // The record of an index, or null for an empty slot or an index outside
    // the table.
    static Texture* GetTextureDataFromID(int iIndex);
    // Any slot of the table (empty ones too), or null outside it.
    static Texture* GetTexture(int iIndex);
    // A copy of the name, taken under the lock; empty for an empty slot.
    static Tolva_String GetTextureName(int iIndex);
    static int GetLastAddedTexID();
    // The hash of the stored name (without extension); 0 for an empty index.
    static unsigned int GetHashIDFromIndex(int iIndex);
    // Bytes of the texture's data as loaded; 0 (and no effect) for an empty index.
    static unsigned int GetTextureFileSize(int iIndex);
    static void SetTextureFileSize(int iIndex, unsigned int uSize);
    // Entry [index] of every texture points at its name; other entries are
    // left as they are. The pointers live while their index is not emptied.
    static void MakeNameList(char const* apszNames[kuMaxTextures]);
    // One "Texture:\t\t\t<name>" line per texture loaded in the group (a
    // line is at most 95 characters; longer names are cut), or
    // "Texture:\t\t\tNone" when there is none.
    static void WriteResetGroupReport(unsigned int uGroup, std::FILE* pxStream);
    static Tolva_Mutex& GetMutex();
    // The load state of a slot (0 for an index outside the table, where
    // setting changes nothing).
    static int GetLoaded(int iIndex);
    static void SetLoaded(int iIndex, int iState);
    // Destroys the slot's resident texture; the slot is set to load again.
    // -1 is ignored, as are failed and owner-supplied slots' textures.
    static void ReloadTexture(int iIndex);

    // The renderer's half.
    static void Platform_Initialise() {}
    static void Platform_Shutdown() {}
    static void Platform_Reset() {}
    static void Platform_LoadTexture(char const*) {}
    // The texture data of iSize bytes at the file's position becomes the
    // slot's resident texture (uFlags bit 1: sRGB; bCompressed: one zstd
    // frame); on failure the slot's state is kiLoadFailed. Reads at most
    // iSize bytes.
    static void Platform_LoadTextureFromResource(int iFileHandle, int iSize, int iIndex, unsigned int uFlags,
                                                 bool bCompressed);
    // Unless the slot failed or its owner supplies it.
    static void Platform_DestroyTexture(int iIndex);
    static bool Platform_IsTextureCubemap(int iIndex);

    // The texture data of a resource-file chunk (uSize bytes at the handle's
    // position), loaded when the slot is not loaded yet; always consumes
    // them. bCompressed: one zstd frame.
    static bool LoadTextureFromResourceFile(int iFileHandle, unsigned int uSize, char const* szName, unsigned int uTypeWord,
                                            unsigned int uFlags, bool bCompressed);

    // Streaming-texture index.
    static int RegisterStreamingFile(char const* szName); // -1 when full
    static unsigned int GetNumStreamingFiles() { return static_cast<unsigned int>(s_xStreamingFiles.size()); }
    static char const* GetStreamingFile(unsigned int u) { return s_xStreamingFiles[u].c_str(); }

    static void AddTile(Tile const& rxTile) { s_xTiles.push_back(rxTile); }
    static std::vector<Tile> const& GetTiles() { return s_xTiles; }

    static unsigned int s_uCurResetGroup;

private:
    static std::vector<Texture> s_xTextures;
    static std::vector<int> s_xConversion;
    static std::vector<Tolva_String> s_xStreamingFiles;
    static std::vector<Tile> s_xTiles;
    static int s_iLastAddedTextureID;
};

// A texture's record in the table.
using Tolva_TextureData = Tolva_Texture_Management::Texture;
