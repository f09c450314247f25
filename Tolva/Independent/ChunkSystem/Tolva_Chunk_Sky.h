#pragma once
// Tolva_Chunk_Sky: a level's sky and environment chunks.
//
//   "SKYS" sky box (file handle; extra words: sky colour r, g, b as floats):
//          v1 clears the textures; else f32 orientation, texture names (6 for
//          v2, 7 for v3-4, 8 for v5-13, none for v0 and v14+; names 2 and 3
//          swapped below v6), cloud flags (v4+), old sky objects (v7-11,
//          skipped), object colour (v8+), a skipped string (v10+), haze and sun
//          settings (v13+). No clouds clears textures 6 and 7.
//   "PSKY" procedural sky (v0-11): Tolva_ProceduralSky::Load (the sky box's
//          record follows from v2); later versions are refused.
//   "WOFX" world full-screen effect (v0-1): u32 effect, f32 intensity, (v1)
//          a skipped string.
//   "PBRV" reflection cube-map volumes (version 2):
//          Tolva_PBRCubemapVolume_System.
//   "REND" old render settings (v0): one string, dropped.
//   "WTHR" old weather (file handle): resets the weather; the payload is
//          passed over.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

class Tolva_Chunk_Sky
{
public:
    static void RegisterHandlers();
};

class Tolva_Chunk_SkyBox_Shader
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SKYS");
    static constexpr int kiVersion = 13;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The sky box's current settings at iVersion (0 to 14).
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion);
};

class Tolva_Chunk_ProceduralSky
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("PSKY");
    static constexpr int kiVersion = Tolva_ProceduralSky::kiMaxVersion;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The sky as given (and the sky box's current settings from version 2).
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_ProceduralSky::Settings const& rxSky, int iVersion = kiVersion);
};

class Tolva_Chunk_WorldEffects
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("WOFX");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uEffect, float fIntensity);
};

class Tolva_Chunk_PBRCubemapVolumes
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("PBRV");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The system's volumes at version 2.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_RenderSettings
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("REND");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_WeatherSystem
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("WTHR");
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
};
