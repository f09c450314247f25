#pragma once
// Tolva_Skybox: the sky box's settings as the level's "SKYS" chunk gives
// them: colour, orientation around the vertical axis, eight texture names
// (six faces, then two cloud layers; an empty name clears a slot), the
// objects' colour, haze and sun settings. Drawing goes to the platform half
// (on this platform, the procedural sky).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Chunk_Stream;

class Tolva_Skybox
{
public:
    static constexpr unsigned int kuNumTextures = 8;

    // Frame step: the sky, except in the x-ray view.
    static void Render();

    // The platform half.
    static void Platform_Initialise() {}
    static void Platform_DoRenderSetup() {}
    static void Platform_Render();
    // Whether the fog is set aside around the skybox objects.
    static bool Platform_ShouldModifyFogForSkyboxObjects() { return false; }
    static void Platform_Reset() {}
    static void Platform_Shutdown() {}

    static void SetColours(float fR, float fG, float fB);
    static void SetOrientationAroundYAxis(float fAngle) { s_fOrientation = fAngle; }
    static void SetTexture(char const* szName, unsigned int uIndex);
    static char const* GetTexture(unsigned int uIndex) { return uIndex < kuNumTextures ? s_axTextures[uIndex].c_str() : ""; }
    static void SetBackTextureIsFrontUpsideDown(bool b) { s_bBackIsFrontUpsideDown = b; }
    static void SetRightTextureIsLeftUpsideDown(bool b) { s_bRightIsLeftUpsideDown = b; }
    static void SetMirrorBelowHorizon(bool b) { s_bMirrorBelowHorizon = b; }
    static void SetObjectColours(float fR, float fG, float fB);

    // The sky box's part of the procedural sky's record: a u32 version (0),
    // the eight texture names, orientation, colour, object colour, then the
    // back and right face flips and texture mode. Another version reads
    // nothing more and keeps the settings (false); so does a record cut
    // short (false, with a console line).
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // The same record read apart from using it, so that a caller can check
    // the whole of a longer record before anything of it is used.
    struct Record
    {
        Tolva_String m_axTextures[kuNumTextures];
        float m_afValues[7] = {};   // orientation, colour, object colour
        bool m_bBackIsFrontUpsideDown = false;
        bool m_bRightIsLeftUpsideDown = false;
        bool m_bUseSkyboxTextures = false;
    };
    enum class RecordResult
    {
        kRead,
        kOtherVersion,   // nothing after the version word was read
        kCutShort,
    };
    static RecordResult ReadRecord(Tolva_Chunk_Stream& rxStream, Record& rxOut);
    static void UseRecord(Record const& rxRecord);

    static float s_afColour[3];
    static float s_fOrientation;
    static Tolva_String s_axTextures[kuNumTextures];
    static bool s_bBackIsFrontUpsideDown;
    static bool s_bRightIsLeftUpsideDown;
    static bool s_bMirrorBelowHorizon;
    static float s_afObjectColour[3];
    // Draw the face textures (on this platform the procedural sky either way).
    static bool s_bUseSkyboxTextures;

    static bool s_bDrawClouds;
    static float s_afSkyboxColour[3];
    static float s_afHazeColour1[3];
    static float s_afHazeColour2[3];
    static bool s_bDisableHaze;
    static bool s_bDisable2Haze;
    static bool s_b1MirrorBelowHorizon;
    static bool s_b2MirrorBelowHorizon;
    static float s_afSunColour1[3];
    static float s_afSunColour2[3];
    static bool s_bDisableSun;
    static bool s_bDisable2Sun;
    static float s_fHazeStrength1;
    static float s_fHazeStrength2;
    static float s_fSunStrength1;
    static float s_fSunStrength2;
    static float s_afSunDir1[3];
    static float s_afSunDir2[3];
};
