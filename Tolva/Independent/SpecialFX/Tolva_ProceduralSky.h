#pragma once
// Tolva_ProceduralSky: the level's sky and main light. A level's sky record
// (Load, versions 0 to 11) fixes the sun, moon and north orientations, the
// turbidity, day or night and up to three scrolling layers; UpdateConstants
// turns them into the daylight model's coefficients (Perez distributions in
// x, y and Y) and the colour and orientation of the main light, a photon the
// sky owns through the photon system (the sun by day, the moon by night).
// Only the layers move, with game time (Update). The front end's
// values (sun, moon and star orientations, the sky-model coefficients, the
// sun colour, the horizon and up to three cloud or sky layers) are packed
// into one constant block each frame the sky is drawn (FillConstants); the
// platform half records a full-screen sky draw into the deferred pass's
// skybox child and, with stars loaded, an instanced star draw into its stars
// child. Stars come with the level's renderer resources (Platform_LoadStars)
// and go with Platform_Reset.
//
// Threads: main thread only; the sky record (Load) and the stars are read
// by the thread that loads archives, between frames.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_Photon;
class Tolva_ProceduralSkyTestAccess;

// Nine coefficients over the unnormalised basis 1, x, y, z, xy, yz, xz,
// 3z^2 - 1, x^2 - y^2.
struct Tolva_SphericalHarmonics_Order3
{
    float m_afCoefficients[9] = {};
    // Adds fWeight times each basis function of the direction.
    void AddSampleForDirection(float fWeight, Tolva_Vector_3 const& rxDirection);
    // From radiance to irradiance: 4/17, 8/17 (x, y, z), 15/17 (xy, yz,
    // xz), 5/68 (3z^2 - 1) and 15/68 (x^2 - y^2).
    void ScaleCoefficientsForIrradiance();
};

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

    static constexpr int kiMaxVersion = 11;

    // One sky record as stored (Load reads it whole before any of it is used).
    struct Settings
    {
        Tolva_Matrix_3x3 m_xSunOrient;
        Tolva_Matrix_3x3 m_xMoonOrient;
        Tolva_Matrix_3x3 m_xNorthOrient;
        Tolva_Vector_3 m_xSunPosition{0.0f, -4.0f, 0.0f};
        Tolva_Vector_3 m_xMoonPosition{0.0f, -8.0f, 0.0f};
        Tolva_Vector_3 m_xNorthPosition{0.0f, -12.0f, 0.0f};
        float m_fTurbidity = 2.0f;
        bool m_bIsDay = true;
        float m_fBounceStrength = 1.0f;                         // v1+
        bool m_bUseCustomLightColour = false;                   // v4+
        Tolva_Vector_3 m_xCustomLightColour{0.0f, 0.0f, 0.0f};  // v4+
        Tolva_Vector_3 m_xSkyLightTint{0.0f, 0.0f, 0.0f};       // v5+
        Tolva_Vector_3 m_xNightBoost{0.0f, 0.0f, 0.0f};         // v5+
        int m_iSkyLayerCount = 0;                               // v6+, as stored
        float m_fHorizon = 0.0f;                                // v7+
        Tolva_Vector_3 m_xSunColour{16.0f, 12.544f, 6.272f};    // v8+
        struct Layer
        {
            Tolva_String m_xTexture;   // empty: no texture
            float m_fOffset = 0.0f;    // degrees
            float m_fSpeed = 0.0f;     // degrees per second of game time
            float m_fHDRBrightness = 1.0f;
        };
        Layer m_axLayers[kiMaxSkyLayers];   // the kept layers (a fourth and later are written as copies of the last)
        float m_fHDRBloomCutoff = 8.0f;     // v9+
        float m_fHDRBloomStrength = 0.3f;
        float m_fGodRaysCutoff = 2.0f;
        float m_fGodRaysStrength = 0.3f;
        Settings();
    };

    // The sun light, when the sky has one (created by Update through the
    // photon system, destroyed by Reset and Shutdown).
    static Tolva_Photon* GetPhoton() { return s_pxPhoton; }
    static bool IsDay() { return s_bIsDay; }

    // The level's sky (defaults from Initialise).
    static Tolva_Matrix_3x3 const& GetSunOrient() { return s_xSunOrient; }
    static Tolva_Matrix_3x3 const& GetNorthOrient() { return s_xNorthOrient; }
    static Tolva_Vector_3 const& GetSunPosition() { return s_xSunPosition; }
    static Tolva_Vector_3 const& GetMoonPosition() { return s_xMoonPosition; }
    static Tolva_Vector_3 const& GetNorthPosition() { return s_xNorthPosition; }
    static float GetTurbidity() { return s_fTurbidity; }
    static float GetBounceStrength() { return s_fBounceStrength; }
    static bool GetUseCustomLightColour() { return s_bUseCustomLightColour; }
    static Tolva_Vector_3 const& GetCustomLightColour() { return s_xCustomLightColour; }
    // Only stored.
    static Tolva_Vector_3 const& GetSkyLightTint() { return s_xSkyLightTint; }
    static Tolva_Vector_3 const& GetNightBoost() { return s_xNightBoost; }
    // Degrees per second of game time; iLayer below kiMaxSkyLayers.
    static float GetSkyLayerSpeed(int iLayer) { return s_afSkyLayerSpeed[iLayer]; }
    // Read by the bloom and god-ray settings of the effects before tone mapping.
    static float GetHDRBloomStrength() { return s_fHDRBloomStrength; }
    static float GetHDRBloomCutoff() { return s_fHDRBloomCutoff; }
    static float GetGodRaysStrength() { return s_fGodRaysStrength; }
    static float GetGodRaysCutoff() { return s_fGodRaysCutoff; }

    // The front end's values for this frame (iLayer below kiMaxSkyLayers,
    // iRow below 6).
    static Tolva_Matrix_3x3 const& GetStarsOrient() { return s_xStarsOrient; }
    static Tolva_Matrix_3x3 const& GetMoonOrient() { return s_xMoonOrient; }
    static Tolva_Vector_3 const& GetPreetham(int iRow) { return s_xPreetham[iRow]; }
    static Tolva_Vector_3 const& GetSunDir() { return s_xSunDir; }
    static Tolva_Vector_3 const& GetSunColour() { return s_xSunColour; }
    // As stored, 0 to 3 (more are drawn as 3; see GetDrawnLayerCount).
    static int GetSkyLayerCount() { return s_iSkyLayerCount; }
    static float GetHorizon() { return s_fHorizon; }
    static float GetSkyLayerOffset(int iLayer) { return s_afSkyLayerOffset[iLayer]; }   // degrees
    static float GetSkyHDRBrightness(int iLayer) { return s_afSkyHDRBrightness[iLayer]; }
    // -1: the layer has no texture.
    static int GetSkyLayerTextureIndex(int iLayer) { return s_aiSkyLayerTextureIndices[iLayer]; }

    // Life cycle: the defaults, no photon; Reset and Shutdown destroy it.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void ResetHDRBloomToDefaults();
    static void ResetGodRaysToDefaults();

    // A level's sky record at iVersion (0 to kiMaxVersion); from version 2
    // the sky box's record follows (Tolva_Skybox::ReadFromChunkStream). On
    // the main thread it then runs Update and UpdateConstants; read on the
    // loader's thread, the next frame does.
    // False, with a console line and the sky as it was, for another version
    // or a record cut short.
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The record Load reads (the sky box's current settings after it from
    // version 2).
    static void Write(Tolva_Chunk_Stream& rxStream, Settings const& rxSettings, int iVersion);
    // Once a frame: makes the main light when there is none, moves the layers.
    static void Update();
    // The sky model's coefficients and the main light's colour and
    // orientation for the current sky.
    static void UpdateConstants();
    // Linear RGB of the sky in a unit direction (from the coefficients of
    // the last UpdateConstants).
    static void GetSkyColour(Tolva_Vector_3& rxColour, Tolva_Vector_3 const& rxDirection);
    // The sky's irradiance per colour channel: by day 64 x 64 directions of
    // the upper half, at night one faint sample from below.
    static void GetSkyIrradiance(Tolva_SphericalHarmonics_Order3& rxRed, Tolva_SphericalHarmonics_Order3& rxGreen,
                                 Tolva_SphericalHarmonics_Order3& rxBlue);
    // Towards the main light, or zero without one.
    static void GetMainLightDirection(Tolva_Vector_3& rxOut);
    static void GetMainLightColour(Tolva_Vector_3& rxOut);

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
    // Tests only: the sun light (a test's own photon, or null) and day or
    // night; the sky and the front end's values back to their defaults (the
    // photon is left as it is).
    static void Test_SetPhoton(Tolva_Photon* pxPhoton) { s_pxPhoton = pxPhoton; }
    static void Test_SetIsDay(bool bIsDay) { s_bIsDay = bIsDay; }
    static void Test_Reset();

private:
    friend class Tolva_ProceduralSkyTestAccess;

    static inline Tolva_Photon* s_pxPhoton = nullptr;
    static inline bool s_bIsDay = true;

    // The level's sky (defaults from Initialise).
    static inline Tolva_Matrix_3x3 s_xSunOrient;
    static inline Tolva_Matrix_3x3 s_xNorthOrient;
    static inline Tolva_Vector_3 s_xSunPosition{0.0f, -4.0f, 0.0f};
    static inline Tolva_Vector_3 s_xMoonPosition{0.0f, -8.0f, 0.0f};
    static inline Tolva_Vector_3 s_xNorthPosition{0.0f, -12.0f, 0.0f};
    static inline float s_fTurbidity = 2.0f;
    static inline float s_fBounceStrength = 1.0f;
    static inline bool s_bUseCustomLightColour = false;
    static inline Tolva_Vector_3 s_xCustomLightColour{0.0f, 0.0f, 0.0f};
    // Only stored.
    static inline Tolva_Vector_3 s_xSkyLightTint{0.0f, 0.0f, 0.0f};
    static inline Tolva_Vector_3 s_xNightBoost{0.0f, 0.0f, 0.0f};
    static inline float s_afSkyLayerSpeed[kiMaxSkyLayers] = {};   // degrees per second of game time
    static inline float s_fHDRBloomStrength = 0.3f;
    static inline float s_fHDRBloomCutoff = 8.0f;
    static inline float s_fGodRaysStrength = 0.3f;
    static inline float s_fGodRaysCutoff = 2.0f;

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
};
