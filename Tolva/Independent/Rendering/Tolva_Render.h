#pragma once
// Tolva_Render: the static front of the renderer. It owns the render
// systems' life cycle, brackets every frame (BeginFrame, EndFrame), keeps the
// table of per-pass switches, takes the per-frame copy of the current camera
// that render passes read (s_xFrameRenderData), and offers debug drawing
// (lines, boxes, axes, a test card) and a screen clear. It draws nothing
// itself: frames, lines and quads go to the renderer core and the quad and
// line renderers. Colours are 0xAARRGGBB.
//
// The camera copy is taken at the end of a frame's update half
// (UpdateRenderCameraData), so frame N + 1 renders with the camera of the
// end of frame N.
//
// Threads: main thread only.

#include <cstdint>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

class Tolva_AMatrix3x3;
class Tolva_AVector3;
class Tolva_Bounding_Box;
class Tolva_Bounding_Rectangle;
class Tolva_RGBA;

// The per-frame copy of the current camera and the frame's timing.
struct Tolva_FrameRenderData
{
    Tolva_CameraData m_xCamera;
    uint32_t m_uFrameNumber = 0;
    uint32_t m_uFrameNumberMod3 = 0;
    float m_fGameTime = 0.0f;
    float m_fLocalScaledTime = 0.0f;
    // Set by every copy, cleared by Reset.
    bool m_bValid = false;
    // The cascaded shadows want their level-sized last map and have it / are
    // regenerating it (false until cascaded shadows are built).
    bool m_bUseLevelSizedLastShadowMap = false;
    bool m_bGeneratingLevelSizedLastMap = false;
};

class Tolva_Render
{
public:
    // Every switch on except foliage fade (off, and bound to
    // "AAA-Apple.GraphicsFeatures.FoliageFade"); the renderer core and its
    // graphics set-up; "-FPS" turns the frame-rate counter on.
    static void Initialise();
    static void LateInitialise() {}
    // Per level: the frame render data is invalid until the next copy.
    static void Reset();
    static void EarlyShutdown() {}
    static void LateShutdown();

    // Frame steps.
    // On the first frame (no camera selected yet) selects camera 0 with the
    // camera defaults; applies size requests, then opens the renderer core's
    // frame and fills the frame constant blocks.
    static void BeginFrame();
    // Flushes the debug drawing, shows the frame rate when asked, ends the
    // quad, line and graphics frames, then the renderer core's: with bPresent
    // false the present stays pending until the frame sequence's present step.
    static void EndFrame(bool bPresent);
    static void BeginRenderToTexture();
    static void EndRenderToTexture() { s_bCurrentlyRendering = false; }
    // The geometry-buffer clears.
    static void BeginDeferredRendering();
    static void EndDeferredRendering() {}
    // End of the visibility update: starts the instance update.
    static void PostVisibilityUpdates();
    // Copies the current camera and the frame's timing into s_xFrameRenderData.
    static void UpdateRenderCameraData();
    // The final image to the back buffer; GUI drawing follows.
    static void SwitchToGuiRender();
    // Submits the debug lines, then the quads, drawn so far.
    static void FlushDisplay();
    static void FlushLines();
    static void SetMinDesiredFrameRate(float fRate) { s_fMinDesiredFramerate = fRate; }
    static float GetMinDesiredFrameRate() { return s_fMinDesiredFramerate; }
    // Requests a new render resolution from the swap chain when both sides
    // are above 0 (a 0 geometry-buffer side stands for the screen's) and
    // answers true; otherwise requests nothing and answers false.
    static bool SetVideoMode(uint32_t uWidth, uint32_t uHeight, bool bFullScreen, uint32_t uGBufferWidth,
                             uint32_t uGBufferHeight);
    static bool UseNewLowPriorityThread() { return true; }
    static void RenderDebug() {}
    // An empty frame step; defined with the default frame sequence.
    static void RenderSlowTurtle();

    // Screen and debug drawing. Debug lines go to the line renderer, which
    // draws nothing on this platform.
    // The whole viewport in one colour, then a flush.
    static void ClearScreen(unsigned int uColour);
    static void RenderLine(const Tolva_Vector_3& xFrom, const Tolva_Vector_3& xTo, unsigned int uColour);
    static void RenderLine(const Tolva_AVector3& xFrom, const Tolva_AVector3& xTo, unsigned int uColour);
    // The twelve edges of the box placed at xPosition with xOrientation
    // (corner = orientation x corner + position), when the box has volume and
    // an active camera sees its bounding sphere. The current camera stays
    // current.
    static void RenderBB(const Tolva_Bounding_Box& xBox, const Tolva_Vector_3& xPosition,
                         const Tolva_Matrix_3x3& xOrientation, unsigned int uColour);
    // Columns 0, 1, 2 of the orientation, fLength long, in red, green and
    // blue with alpha fAlpha (0 to 1).
    static void RenderAxes(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation, float fLength,
                           float fAlpha);
    static void RenderAxes(const Tolva_AVector3& xPosition, const Tolva_AMatrix3x3& xOrientation, float fLength,
                           float fAlpha);
    // A fixed card of grey, colour ramps and line patterns (pixels, reaching
    // x = 880 and y = 622) over a black screen.
    static void RenderTestCard();
    // Kept for callers; they draw nothing.
    static void RenderLine(const Tolva_Vector_3&, unsigned int, const Tolva_Vector_3&, unsigned int) {}
    static void Render2DLine(const Tolva_Vector_2&, const Tolva_Vector_2&, unsigned int) {}
    static void Render2DLine(float, float, float, float, unsigned int) {}
    static void RenderRect(const Tolva_Bounding_Rectangle&, unsigned int, float) {}
    static void RenderSolidLine(const Tolva_Vector_3&, const Tolva_Vector_3&, unsigned int, bool) {}
    static void RenderSolidSphere(const Tolva_Vector_3&, float, const Tolva_RGBA&, bool, bool, bool, bool) {}
    static void RenderSolidCuboid(const Tolva_Bounding_Box&, const Tolva_Vector_3&, const Tolva_Matrix_3x3&,
                                  const Tolva_RGBA&, bool, bool, bool) {}
    static void RenderSolidSpheroid(const Tolva_Vector_3&, const Tolva_Matrix_3x3&, const Tolva_Vector_3&,
                                    const Tolva_RGBA&, bool, bool, bool, bool) {}
    static void RenderSolidCylinder(const Tolva_Vector_3&, const Tolva_Vector_3&, float, const Tolva_RGBA&, bool,
                                    bool, bool) {}
    static void RenderTriangleStrip(unsigned int, const Tolva_Vector_3*, const Tolva_RGBA&, bool) {}
    static void RenderTriangleList(unsigned int, const Tolva_Vector_3*, const Tolva_RGBA&, bool) {}
    static void RenderLineList(unsigned int, const Tolva_Vector_3*, const Tolva_RGBA&, bool) {}

    // The frame-rate counter: ten buckets of 0.1 s. Adds a frame of
    // fFrameTime seconds and answers the frames of the last ten closed
    // buckets. A frame longer than a second closes ten buckets at most.
    static unsigned int AddFrameToFrameRate(float fFrameTime);
    static unsigned int GetFrameRateBucket(unsigned int uBucket);
    static unsigned int GetFramesInOpenBucket();
    static float GetTimeInOpenBucket();

    // The shared screen quad (console, cursor, screen clears).
    static inline Tolva_Overlay_Quad Overlay{};
    // Per-pass switches; the wide names identify them ("Render.Enable.Skybox"
    // to "Render.Enable.FoliageFade").
    static constexpr unsigned int kuSystemSwitches = 27;
    static constexpr unsigned int kuFoliageFadeSwitch = 26;
    // Switch 3: animated models are drawn.
    static constexpr unsigned int kuAnimationSwitch = 3;
    static wchar_t const* const s_awszSystemEnableDVSName[kuSystemSwitches];
    // Switch uSwitch (below kuSystemSwitches).
    static bool IsSystemEnabled(unsigned int uSwitch) { return s_abSystemEnabled[uSwitch]; }
    static void SetSystemEnabled(unsigned int uSwitch, bool bEnabled) { s_abSystemEnabled[uSwitch] = bEnabled; }

    // The camera and timing of the frame being drawn (UpdateRenderCameraData).
    static Tolva_FrameRenderData const& GetFrameRenderData() { return s_xFrameRenderData; }
    // While set, deferred lighting and its light lists are skipped.
    static bool IsWireframe() { return s_bWireframe; }
    static void SetWireframe(bool bWireframe) { s_bWireframe = bWireframe; }
    // Mirrors the horizontal screen axis of the camera's screen projections.
    static bool IsRenderMirrored() { return s_bRenderMirrored; }
    static void SetRenderMirrored(bool bMirrored) { s_bRenderMirrored = bMirrored; }
    // Pixels added to projected screen positions (removed before unprojection).
    static Tolva_Vector_2 const& GetSubPixelOffset() { return s_xSubPixelOffset; }
    static void SetSubPixelOffset(Tolva_Vector_2 const& xOffset) { s_xSubPixelOffset = xOffset; }
    // Set while the sky box is drawn (materials then take the sky's fog);
    // the skybox objects' passes set and clear it.
    static bool IsSkyboxRendering() { return m_bIsSkyboxRendering; }
    static void SetSkyboxRendering(bool bSkybox) { m_bIsSkyboxRendering = bSkybox; }
    // Water strips drawn into the screen-space water reflections (cutscene
    // events switch it).
    static bool GetEnableWaterScreenSpaceReflections() { return s_bEnableWaterScreenSpaceReflections; }
    static void SetEnableWaterScreenSpaceReflections(bool bEnable) { s_bEnableWaterScreenSpaceReflections = bEnable; }
    // Cutscenes that hold the camera (screen overlays stay hidden meanwhile).
    // Triangles drawn since the frame (or render to texture) began.
    static unsigned int GetNumberOfTrianglesRendered() { return s_uNumberOfTrianglesRendered; }
    static unsigned int GetNumCutscenesControllingCamera() { return s_uNumCutscenesControllingCamera; }
    // A cutscene taking (+1) or giving back (-1) the camera; never below 0.
    static void AddCutsceneControllingCamera(int iChange) { s_uNumCutscenesControllingCamera = iChange > 0 ? s_uNumCutscenesControllingCamera + 1 : (s_uNumCutscenesControllingCamera ? s_uNumCutscenesControllingCamera - 1 : 0); }

    // Start-up values of the frame's state and the frame-rate counter.
    static void Test_Reset();
    // Tests only: the camera of the frame being drawn, without a render frame.
    static void Test_SetFrameCamera(Tolva_CameraData const& rxCamera) { s_xFrameRenderData.m_xCamera = rxCamera; }
    // Tests only: cutscenes holding the camera, until the cutscene system counts them.
    static void Test_SetNumCutscenesControllingCamera(unsigned int uCount) { s_uNumCutscenesControllingCamera = uCount; }

private:
    static inline bool s_abSystemEnabled[kuSystemSwitches] = {true, true, true, true, true, true, true, true, true,
                                                              true, true, true, true, true, true, true, true, true,
                                                              true, true, true, true, true, true, true, true, false};
    // Switch 26: "AAA-Apple.GraphicsFeatures.FoliageFade".
    static inline bool& s_bFoliageFade = s_abSystemEnabled[kuFoliageFadeSwitch];

    static inline Tolva_FrameRenderData s_xFrameRenderData{};
    static inline bool s_bCurrentlyRendering = false;
    static inline unsigned int s_uNumberOfTrianglesRendered = 0;
    static inline unsigned int s_uEndFrameCounter = 0;
    // While set, deferred lighting and its light lists are skipped.
    static inline bool s_bWireframe = false;
    static inline bool s_bRenderMirrored = false;
    static inline Tolva_Vector_2 s_xSubPixelOffset{0.0f, 0.0f};
    static inline float s_xSafeArea[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static inline bool s_bShowFPSCounter = false;
    // "-FPS" on the command line.
    static inline bool g_bCommandLineShowFPSCounter = false;
    static inline float s_fMinDesiredFramerate = 0.0f;
    static inline bool s_bQuadsInSRGB = false;
    static inline bool m_bIsSkyboxRendering = false;
    static inline bool s_bEnableWaterScreenSpaceReflections = true;
    static inline unsigned int s_uNumCutscenesControllingCamera = 0;
};
