#pragma once
// Tolva_Environment_Renderer: the environment geometry renderer. So far only
// the level's irradiance texture hashes (the "IRTX" chunk); drawing is still
// to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <vector>

class Tolva_RecordReader;

class Tolva_Environment_Renderer
{
public:
    // Frame steps; empty until the renderer is built.
    static void RenderOpaque() {}
    static void Start_Render() {}
    static void End_Render() {}

    // u32 count, then that many u32 hashes; false (hashes unchanged) when the
    // count does not fit or the record is cut short.
    static bool ReadIrradianceTextureHashes(Tolva_RecordReader& rxIn);
    static inline std::vector<unsigned int> s_xIrradianceTextureHashes;
};
