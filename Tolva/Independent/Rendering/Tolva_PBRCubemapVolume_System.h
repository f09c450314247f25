#pragma once
// Tolva_PBRCubemapVolume_System: the level's reflection cube-map volumes as
// its "PBRV" chunk gives them (plain data; the cube-map images are the
// renderer's platform data, which follows the volumes in the chunk and is not
// read here yet).
//
// Stored form (version 2): u32 count; per volume the box matrix and its
// inverse (2 x 16 floats), the capture point (3 floats) and the bounding
// sphere (centre, squared radius); then u32 face width and u32 mip count. A
// count of 0 ends the record.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include <vector>

class Tolva_Chunk_Stream;

class Tolva_PBRCubemapVolume_System
{
public:
    struct Volume
    {
        float m_afBox[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float m_afInverseBox[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float m_afCapturePoint[3] = {};
        float m_afSphere[4] = {}; // centre, squared radius
    };

    static void Initialise() {}
    static void Reset() { Shutdown(); }
    static void Shutdown();

    // Replaces the volumes; false (nothing kept) when the record is cut short.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);

    static std::vector<Volume> s_xVolumes;
    static unsigned int s_uWidth;
    static unsigned int s_uNumMips;
};
