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
class Tolva_ClientEntity_PhysicalObject;

class Tolva_Skybox
{
public:
    static constexpr unsigned int kuNumTextures = 8;

    // Life cycle: Initialise sets the defaults (colours 40, object colours
    // 255, clouds on); Initialise, Reset and Shutdown free the texture
    // names and make the skybox visible again.
    static void Initialise();
    static void Reset() { ResetInternal(true); }
    static void Shutdown();
    // The render front end's "Render.Enable.Skybox".
    static constexpr unsigned int kuRenderSwitch = 0;
    // Frame step, while the switch is on and except in wireframe and in the
    // x-ray view: the sky, the early objects, the sky objects' particles
    // (Tolva_SpecialFX_System::RenderSkyboxEffects), the late objects.
    static void Render();
    // The skybox objects (not owned): physical objects drawn around the
    // camera as if infinitely far away, orders 0 to 9 before the sky
    // objects' particles, 10 and above after them. At most
    // kuMaxSkyboxObjects; adding one listed already or one past the limit
    // answers false and changes nothing. Removing an unlisted one does
    // nothing.
    static constexpr unsigned int kuMaxSkyboxObjects = 8;
    static constexpr unsigned int kuFirstLateOrder = 10;
    static bool AddSkyboxObject(Tolva_ClientEntity_PhysicalObject* pxObject);
    static void RemoveSkyboxObject(Tolva_ClientEntity_PhysicalObject const* pxObject);
    // An object's order changed: the list is sorted again before its next draw.
    static void MarkSkyboxObjectsForSorting() { s_bNeedToSortSkyboxObjects = true; }
    static unsigned int GetNumSkyboxObjects() { return s_uNumSkyboxObjects; }
    // The objects one pass draws (false the early one, true the late one),
    // in drawing order; answers the count (sorts the list when marked).
    static unsigned int GetSkyboxObjectsToDraw(bool bLate, Tolva_ClientEntity_PhysicalObject* apxOut[kuMaxSkyboxObjects]);
    // Draws a pass's objects for the current camera.
    static void RenderSkyboxObjects(bool bLate);
    // The skybox objects drawn so far (one per object, pass and camera).
    static unsigned int GetNumSkyboxObjectDraws() { return s_uNumSkyboxObjectDraws; }
    // Whether the sky objects' particles are drawn.
    static bool IsSkyboxVisible() { return s_bSkyboxVisible; }
    static void SetSkyboxVisible(bool bVisible) { s_bSkyboxVisible = bVisible; }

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

    static void GetColours(float& rfR, float& rfG, float& rfB)
    {
        rfR = s_afColour[0];
        rfG = s_afColour[1];
        rfB = s_afColour[2];
    }
    // The tint of the skybox objects, 0 to 255 each.
    static void GetObjectColours(float& rfR, float& rfG, float& rfB)
    {
        rfR = s_afObjectColour[0];
        rfG = s_afObjectColour[1];
        rfB = s_afObjectColour[2];
    }
    static float GetOrientationAroundYAxis() { return s_fOrientation; }
    static unsigned int GetNumSkyboxTextures() { return kuNumTextures; }
    static bool GetBackTextureIsFrontUpsideDown() { return s_bBackIsFrontUpsideDown; }
    static bool GetRightTextureIsLeftUpsideDown() { return s_bRightIsLeftUpsideDown; }
    static bool GetMirrorBelowHorizon() { return s_bMirrorBelowHorizon; }
    // Draw the face textures (on this platform the procedural sky either way).
    static bool GetUseSkyboxTextures() { return s_bUseSkyboxTextures; }
    // Whether the two cloud layers (textures 6 and 7) are kept.
    static bool GetDrawClouds() { return s_bDrawClouds; }
    static void SetDrawClouds(bool bDraw) { s_bDrawClouds = bDraw; }

    // The older skybox shader's haze and sun settings, as the "SKYS" chunk
    // stores them from version 13; nothing on this platform draws them.
    struct ShaderSettings
    {
        float m_afSkyboxColour[3] = {};
        float m_afHazeColour1[3] = {};
        float m_afHazeColour2[3] = {};
        bool m_bDisableHaze = false;
        bool m_bDisable2Haze = false;
        bool m_b1MirrorBelowHorizon = false;
        bool m_b2MirrorBelowHorizon = false;
        float m_afSunColour1[3] = {};
        float m_afSunColour2[3] = {};
        bool m_bDisableSun = false;
        bool m_bDisable2Sun = false;
        float m_fHazeStrength1 = 0.0f;
        float m_fHazeStrength2 = 0.0f;
        float m_fSunStrength1 = 0.0f;
        float m_fSunStrength2 = 0.0f;
        float m_afSunDir1[3] = {};
        float m_afSunDir2[3] = {};
    };
    static ShaderSettings const& GetShaderSettings() { return s_xShaderSettings; }
    static void SetShaderSettings(ShaderSettings const& rxSettings) { s_xShaderSettings = rxSettings; }

    // Tests only: the texture mode; every setting back to its default.
    static void Test_SetUseSkyboxTextures(bool bUse) { s_bUseSkyboxTextures = bUse; }
    static void Test_Reset();

private:
    static void ResetInternal(bool bCallPlatformReset);

    static inline bool s_bSkyboxVisible = true;
    static inline Tolva_ClientEntity_PhysicalObject* s_apxSkyboxObjects[kuMaxSkyboxObjects] = {};
    static inline unsigned int s_uNumSkyboxObjects = 0;
    static inline bool s_bNeedToSortSkyboxObjects = false;
    static inline unsigned int s_uNumSkyboxObjectDraws = 0;
    static float s_afColour[3];
    static float s_fOrientation;
    static Tolva_String s_axTextures[kuNumTextures];
    static bool s_bBackIsFrontUpsideDown;
    static bool s_bRightIsLeftUpsideDown;
    static bool s_bMirrorBelowHorizon;
    static float s_afObjectColour[3];
    static bool s_bUseSkyboxTextures;
    static bool s_bDrawClouds;
    static ShaderSettings s_xShaderSettings;
};
