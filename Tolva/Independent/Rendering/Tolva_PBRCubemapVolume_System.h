#pragma once
// Tolva_PBRCubemapVolume_System: the level's reflection cube-map volumes,
// each an oriented box with the cube map captured inside it, from its "PBRV"
// chunk. It answers which volume holds a point (the last one read wins); the
// cube-map images are the renderer's platform data, read after the volumes
// (Platform_ReadFromChunkStream) and let go with them (Platform_DestroyData).
//
// Stored form (version 2): u32 count (at most 64); per volume the box matrix
// and its inverse (2 x 16 floats, row vectors, translation in the last row),
// the capture point (3 floats) and the bounding sphere (centre, squared
// radius); then u32 face width and u32 mip count; then the platform data:
// u32 N, N pairs of u32 and one u32 (not used), then per volume its cube map,
// six faces each with its mips, texels of 32 bits (R11G11B10 float). A count
// of 0 ends the record. A count above 64, a box that flattens space (no
// inverse) or images past the chunk refuse the record with nothing kept.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Vector_3;

// A volume: its box maps the unit cube (-1..1 on each axis) to the world.
class Tolva_PBRCubemapVolume
{
public:
    float m_afBox[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_afInverseBox[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_afCapturePoint[3] = {};
    float m_afSphere[4] = {}; // centre, squared radius

    // Inside the sphere and strictly inside the box (a coordinate of +-1 in
    // box space is outside).
    bool Contains(Tolva_Vector_3 const& xPoint) const;
    // The box and its inverse; false (nothing stored) for a box without one.
    bool SetBBMatrix(float const afBox[16]);
    void SetBBMatrixAndInverse(float const afBox[16], float const afInverse[16]);
    // Whether the box's 3 x 3 part can be inverted (finite, not flat).
    bool HasInvertibleBox() const;
};

class Tolva_PBRCubemapVolume_System
{
public:
    using Volume = Tolva_PBRCubemapVolume;
    static constexpr unsigned int kuMaxVolumes = 64;
    static constexpr unsigned int kuMaxFaceWidth = 4096;

    static void Initialise() {}
    static void Reset() { Shutdown(); }
    // The platform data and the volumes go.
    static void Shutdown();

    // Replaces the volumes; false (console line, nothing kept) for a record
    // cut short, refused, or whose platform data does not read.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    // Writes the volumes and a platform section with blank cube maps.
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);

    // The last volume holding the point, -1 for none.
    static int GetCubeMapIndexForPosition(Tolva_Vector_3 const& xPoint);
    // The volume at the index; null past the count.
    static Tolva_PBRCubemapVolume const* GetVolume(unsigned int uIndex);
    static unsigned int GetNumVolumes() { return static_cast<unsigned int>(s_xVolumes.size()); }
    // Bytes of one volume's stored cube map at the current width and mips.
    static uint64_t GetCubemapImageBytes();

    // The renderer's half: reads the platform data (false: refused, with a
    // console line) and lets it go.
    static bool Platform_ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    static void Platform_DestroyData();

    static std::vector<Tolva_PBRCubemapVolume> s_xVolumes;
    static unsigned int s_uWidth;
    static unsigned int s_uNumMips;
};
