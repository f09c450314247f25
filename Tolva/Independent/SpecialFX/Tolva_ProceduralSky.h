#pragma once
// Tolva_ProceduralSky: the level's sky and main light. The front end's
// values (sun, moon and star orientations, the sky-model coefficients, the
// sun colour, the horizon and up to three cloud or sky layers) are packed
// into one constant block each frame the sky is drawn (FillConstants); the
// platform half records a full-screen sky draw into the deferred pass's
// skybox child and, with stars loaded, an instanced star draw into its stars
// child. Stars come with the level's renderer resources (Platform_LoadStars)
// and go with Platform_Reset.
//
// Threads: main thread only; the stars are loaded by the thread that loads
// archives, between frames.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_Photon;

class Tolva_ProceduralSky
{
public:
    static constexpr int kiMaxSkyLayers = 3;
    static constexpr uint32_t kuSkyPipeline = 0x0A833F26u;
    static constexpr uint32_t kuSkyLayeredPipeline = 0x980E92ACu;
    static constexpr uint32_t kuStarsPipeline = 0x59477E03u;
    static constexpr uint32_t kuStarsLayeredPipeline = 0x5296BC6Fu;
    static constexpr uint32_t kuStarBytes = 12;

    // The sky's constant block (384 bytes).
    struct Constants
    {
        float m_afInvViewProjection[16];
        float m_afStarsTransform[16];
        float m_aafPreetham[6][4];
        float m_afSunDirAndFar[4];
        float m_aafMoon[3][4];
        float m_afFogColourAndStrength[4];
        float m_afSunColour[4];
        int32_t m_iSkyLayerCount;
        float m_afHorizon[3];
        float m_aafLayers[kiMaxSkyLayers][4];
    };
    static_assert(sizeof(Constants) == 384);

    // The sun light, when the sky has one (not owned here).
    static inline Tolva_Photon* s_pxPhoton = nullptr;
    static inline bool s_bIsDay = true;

    // The front end's values for this frame.
    static inline Tolva_Matrix_3x3 s_xStarsOrient;
    static inline Tolva_Matrix_3x3 s_xMoonOrient;
    static inline Tolva_Vector_3 s_xPreetham[6];
    static inline Tolva_Vector_3 s_xSunDir{0.0f, 1.0f, 0.0f};
    static inline Tolva_Vector_3 s_xSunColour{1.0f, 1.0f, 1.0f};
    // 0 to 3 (more are drawn as 3).
    static inline int s_iSkyLayerCount = 0;
    static inline float s_fHorizon = 0.0f;
    static inline float s_afSkyLayerOffset[kiMaxSkyLayers] = {};   // degrees
    static inline float s_afSkyHDRBrightness[kiMaxSkyLayers] = {};
    static inline int s_aiSkyLayerTextureIndices[kiMaxSkyLayers] = {-1, -1, -1};

    // Draws the sky (through the platform half).
    static void Render() { Platform_Render(); }
    // The layer count the block and the draws use: s_iSkyLayerCount within 0..3.
    static int GetDrawnLayerCount();
    // The constant block for the current camera, fog and front-end values.
    static void FillConstants(Constants& rxOut);

    // The platform half.
    static void Platform_Initialise();
    static void Platform_Render();
    // A star resource: version 0 holds a count and 12 bytes per star. False
    // (with a console line, the stars as they were) for another version or
    // a count past the resource's bytes.
    static bool Platform_LoadStars(Tolva_Chunk_Stream& rxStream, int iVersion);
    static void Platform_Reset();
    static void Platform_Shutdown();

    static bool HasStars();
    static uint32_t GetNumberOfStars();
    // The front end's values back to their defaults (tests).
    static void Test_Reset();
};
