#pragma once
// Texture resources into the renderer's index tables: a DDS image, plain or
// one zstd frame, read from a resource stream and stored as the resident or
// the streamed texture of an engine texture index.
//
// Threads: any thread (the texture manager locks what it shares); replacing
// a table entry is safe for readers holding a shared pointer copy.
#include <cstdint>
#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RUVO_Resource_Texture;

enum class TextureLoadType : uint32_t
{
    Resident = 0,
    Streamed = 1,
};

// Largest decoded image a compressed resource may give (its DDS header must
// also need no more).
constexpr uint32_t kuTolvaMaxDecodedTextureBytes = 256u << 20;

// Reads the resource of uSize bytes at the stream's position (uFlags bit 1:
// sRGB) and stores the texture made from it; the stream stands after the
// resource whatever the image used of it. Empty on failure (the index's entry
// is left as it was).
std::shared_ptr<Tolva_RUVO_Resource_Texture> Tolva_RUVO_LoadTextureFromResource(Tolva_Chunk_Stream& rxStream,
                                                                                uint32_t uSize, int iIndex,
                                                                                uint32_t uFlags, TextureLoadType eType,
                                                                                uint32_t& ruDeviceSize,
                                                                                bool bCompressed);
// Clears the index's entry of the chosen table unless it holds the blank
// placeholder (the texture goes when its last holder drops it).
void Tolva_RUVO_DestroyTexture(int iIndex, bool bStreamed);
