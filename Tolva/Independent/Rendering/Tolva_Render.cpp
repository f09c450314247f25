/*
 * Runs the renderer's life cycle and frame steps, and offers simple screen and debug drawing.
 * Initialise brings the renderers up and LateShutdown takes them down in reverse.
 * UpdateRenderCameraData copies the current camera and times into s_xFrameRenderData, and
 * BeginFrame and EndFrame bracket the drawing. The debug shapes become lines or overlay quads
 * queued in the line and quad renderers, which FlushDisplay sends out. The frame-rate counter
 * keeps its own state at namespace scope and is fed from EndFrame.
 */
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_LineRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

namespace Tolva_Render_Local
{
namespace
{
// Initialise adds the console variable under this name and LateShutdown removes it by the same
// name.
wchar_t const* const kwszFoliageFade = L"AAA-Apple.GraphicsFeatures.FoliageFade";

// The frame-rate counter.
constexpr unsigned int kuFrameBuckets = 10;
constexpr float kfBucketSeconds = 0.1f;
// A ring of closed buckets, each holding the number of frames that ended in one tenth of a second;
// the ten together cover about one second.
unsigned int g_auFrameBuckets[kuFrameBuckets] = {};
// Frames counted so far in the bucket that is still open.
unsigned int g_uFrameCount = 0;
unsigned int g_uCurrentBucket = 0;
float g_fTimeInBucket = 0.0f;

// One overlay quad over (x, y, w, h) pixels in one colour, untextured.
void RenderRectangle(Tolva_Overlay_Quad& rxQuad, float fX, float fY, float fW, float fH, unsigned int uColour)
{
    // Texture and translucency are used as the caller left them in rxQuad, so both must be set
    // before the first call.
    rxQuad.SetRectXY(fX, fY, fW, fH);
    rxQuad.m_auColour[0] = uColour;
    rxQuad.Render(true);
}

float ViewportWidth() { return static_cast<float>(Tolva_Viewport::GetWidth()); }
float ViewportHeight() { return static_cast<float>(Tolva_Viewport::GetHeight()); }

// Whether an active camera sees the sphere: in front within the radius and
// inside both side slopes, widened by the radius.
bool CameraSeesSphere(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& xCentre, float fRadius)
{
    Tolva_Vector_3 const xOffset = xCentre - rxCamera.m_xPosition;
    float const fDepth = xOffset.Dot(rxCamera.m_xOrientation.GetColumn(2));
    // A sphere whose centre is behind the camera still passes while part of it reaches in front:
    // radius 2 and depth -1 is kept. There is no test against the far clip distance.
    if (fDepth < -fRadius)
        return false;
    float const fAcross = std::fabs(xOffset.Dot(rxCamera.m_xOrientation.GetColumn(0)));
    // Moving a side plane outwards by the radius widens the limit by radius / cos of the half
    // angle. With a half angle of 45 degrees, radius 1 and depth 10, the centre may be about 11.41
    // to the side.
    if (fAcross > fRadius * rxCamera.m_fOneOverCosHalfHorizontalFOV + fDepth * rxCamera.m_fTanHalfHorizontalFOV)
        return false;
    float const fUpward = std::fabs(xOffset.Dot(rxCamera.m_xOrientation.GetColumn(1)));
    // The vertical slope is derived from the horizontal one: a tangent of 1 at an aspect ratio of
    // 2 gives 0.5, so 5 units at depth 10 before the radius is added.
    return fUpward <= fDepth * rxCamera.m_fTanHalfHorizontalFOV / rxCamera.m_fAspectRatio +
                          fRadius * rxCamera.m_fOneOverCosHalfVerticalFOV;
}
} // namespace
}  // namespace Tolva_Render_Local

// The position in this table is the switch index, so a new name must not shift the ones after it.
// Render.Enable.HDRbloom stands at 22, the index that Tolva_PreToneMappingFSFX::kuSystemSwitch
// holds.
wchar_t const* const Tolva_Render::s_awszSystemEnableDVSName[kuSystemSwitches] = {
    L"Render.Enable.Skybox",        L"Render.Enable.Env",
    L"Render.Enable.EnvForward",    L"Render.Enable.Objects",
    L"Render.Enable.Instances",     L"Render.Enable.Water",
    L"Render.Enable.Shadows",       L"Render.Enable.Beams",
    L"Render.Enable.Decals",        L"Render.Enable.ObjectDecals",
    L"Render.Enable.Photons",       L"Render.Enable.Projectors",
    L"Render.Enable.PFX",           L"Render.Enable.Coronas",
    L"Render.Enable.LightShafts",   L"Render.Enable.Fog",
    L"Render.Enable.FSFX",          L"Render.Enable.GUIMenu",
    L"Render.Enable.GUI",           L"Render.Enable.HUD",
    L"Render.Enable.ClearScreen",   L"Render.Enable.CSM",
    L"Render.Enable.HDRbloom",      L"Render.Enable.SSReflections",
    L"Render.Enable.CubemapReflections", L"Render.Enable.SSAO",
    L"Render.Enable.FoliageFade",
};

void Tolva_Render::PostVisibilityUpdates()
{
    Tolva_Instance_System::Update();
    Tolva_PFX_System::SubmitUpdateTasks();
}

void Tolva_Render::Initialise()
{
    for (bool& rbSwitch : s_abSystemEnabled)
        rbSwitch = true;
    // The one switch that starts off. The console receives the address of the flag, so a change
    // made there takes effect without a call into this class.
    s_abSystemEnabled[kuFoliageFadeSwitch] = false;
    Tolva_CommandConsole::AddVar(Tolva_Render_Local::kwszFoliageFade, &s_abSystemEnabled[kuFoliageFadeSwitch]);
    s_uNumCutscenesControllingCamera = 0;
    // LateShutdown undoes these calls in exactly the reverse order; a renderer added here needs
    // its counterpart at the mirrored place there.
    Tolva_RUVO_SwapChain::Initialise();
    Tolva_RUVO::Initialise();
    Tolva_RUVO_Graphics::Initialise();
    Tolva_RUVO_LineRenderer::Initialise();
    Tolva_RUVO_QuadRenderer::Initialise();
    Tolva_RUVO_AntiAliasing::Initialise();
    Tolva_RUVO_Fog::Initialise();
    // After the renderer core: it looks its pipelines up in the data file the core has read.
    Tolva_RUVO_Environment_Renderer::Initialise();
    g_bCommandLineShowFPSCounter = Tolva_CommandLine::GetBoolArgument("-FPS");
}

// Only marks the frame data as invalid; the old camera and times remain in it until
// UpdateRenderCameraData writes new ones and sets the flag again.
void Tolva_Render::Reset() { s_xFrameRenderData.m_bValid = false; }

void Tolva_Render::LateShutdown()
{
    // Whatever is still pending reaches the screen and the GPU is idle before
    // the renderer's objects go.
    Tolva_RUVO::Reset();
    // Reverse of the order in Initialise, so the renderers that were set up on top of the core go
    // before it, and the swap chain goes last.
    Tolva_RUVO_Environment_Renderer::Shutdown();
    Tolva_RUVO_Fog::Shutdown();
    Tolva_RUVO_AntiAliasing::Shutdown();
    Tolva_RUVO_QuadRenderer::Shutdown();
    Tolva_RUVO_LineRenderer::Shutdown();
    Tolva_RUVO_Graphics::Shutdown();
    Tolva_RUVO::Shutdown();
    Tolva_RUVO_SwapChain::Shutdown();
    Tolva_CommandConsole::RemoveVar(Tolva_Render_Local::kwszFoliageFade);
}

void Tolva_Render::BeginFrame()
{
    // With no camera selected, camera 0 is taken with default values, so the steps below have a
    // current camera to work with.
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
    {
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetToDefaults();
    }
    // SetVideoMode only files a request; the swap chain is checked for a resize here, before
    // Tolva_RUVO::BeginFrame opens the frame.
    Tolva_RUVO_SwapChain::CheckForResize();
    s_bCurrentlyRendering = true;
    s_uNumberOfTrianglesRendered = 0;
    Tolva_ToneMapping::SetCurrentlyHDR(true);
    Tolva_RUVO::BeginFrame();
    Tolva_RUVO_Graphics::BeginFrame();
    Tolva_PFX_System::BeginFrame();
    // Bone blocks of the last frame are stale from here on.
    Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();
    // Visibility has finished for this frame: the projected-box decals cull against it.
    Tolva_DeferredDecals_System::Update();
}

void Tolva_Render::BeginRenderToTexture()
{
    // Sets the same three pieces of state as BeginFrame, but does not check for a resize, begin
    // the renderers' frames or update the decals, so it does not replace BeginFrame.
    s_bCurrentlyRendering = true;
    s_uNumberOfTrianglesRendered = 0;
    Tolva_ToneMapping::SetCurrentlyHDR(true);
}

void Tolva_Render::BeginDeferredRendering()
{
    Tolva_RUVO_Graphics::SetupMRT();
    // The skin renderer's frame opens here and not in BeginFrame, while EndFrame closes it.
    Tolva_RUVO_InstancedSkinRenderer::BeginFrame();
}

void Tolva_Render::SwitchToGuiRender() { Tolva_RUVO_Graphics::SwitchToGuiRender(); }

void Tolva_Render::FlushDisplay()
{
    // Lines go out before quads, so of what is pending at one flush the quads are drawn later.
    Tolva_RUVO_LineRenderer::Flush();
    Tolva_RUVO_QuadRenderer::Flush();
}

void Tolva_Render::FlushLines() { Tolva_RUVO_LineRenderer::Flush(); }

// Adds one frame and returns the sum of the closed buckets, roughly the frames of the last second.
// Frames of 16 ms close the first bucket on the seventh, at 0.112 s, and carry 0.012 s over. The
// open bucket is left out, so the result starts at zero and trails by up to a tenth of a second.
unsigned int Tolva_Render::AddFrameToFrameRate(float fFrameTime)
{
    using namespace Tolva_Render_Local;
    g_fTimeInBucket += fFrameTime;
    // The current frame is credited to the first bucket it closes; further buckets closed by the
    // same frame get zero. From an empty bucket, a frame of 0.35 s closes three, holding 1, 0 and
    // 0, and leaves about 0.05 s.
    unsigned int uCount = g_uFrameCount + 1;
    // Ten closes overwrite every bucket: a longer frame (or an infinite
    // one) has nothing more to add.
    unsigned int uCloses = 0;
    while (g_fTimeInBucket > kfBucketSeconds && uCloses < kuFrameBuckets)
    {
        g_auFrameBuckets[g_uCurrentBucket] = uCount;
        g_fTimeInBucket -= kfBucketSeconds;
        g_uCurrentBucket = (g_uCurrentBucket + 1) % kuFrameBuckets;
        uCount = 0;
        ++uCloses;
    }
    // True only after all ten closes. A frame of 1.25 s has about 0.25 s left here, which becomes
    // about 0.05 s; an infinite time has to be dropped to zero, or each later frame would
    // overwrite all the buckets again.
    if (g_fTimeInBucket > kfBucketSeconds)
        g_fTimeInBucket = std::isfinite(g_fTimeInBucket) ? std::fmod(g_fTimeInBucket, kfBucketSeconds) : 0.0f;
    g_uFrameCount = uCount;
    unsigned int uSum = 0;
    for (unsigned int uFrames : g_auFrameBuckets)
        uSum += uFrames;
    return uSum;
}

// The index is a place in the ring, not an age: bucket 0 is the oldest only when the ring has just
// come round to it. An index past the end gives zero.
unsigned int Tolva_Render::GetFrameRateBucket(unsigned int uBucket)
{
    return uBucket < Tolva_Render_Local::kuFrameBuckets ? Tolva_Render_Local::g_auFrameBuckets[uBucket] : 0;
}

unsigned int Tolva_Render::GetFramesInOpenBucket() { return Tolva_Render_Local::g_uFrameCount; }

float Tolva_Render::GetTimeInOpenBucket() { return Tolva_Render_Local::g_fTimeInBucket; }

void Tolva_Render::EndFrame(bool bPresent)
{
    ++s_uEndFrameCounter;
    FlushDisplay();
    if (s_bShowFPSCounter || g_bCommandLineShowFPSCounter)
    {
        // The counter is fed only while it is shown. When it is switched on again, the sum still
        // contains old buckets until ten new ones have closed.
        unsigned int const uFrames = AddFrameToFrameRate(Tolva_Timers::GetActualFrameTime());
        FlushDisplay();
        Tolva_Font_System::SetFontToDefault();
        Tolva_Font_System::Print(10.0f, 10.0f, 2.0f, 0xFFFF0000u, 0x3000u, L"%u", uFrames);
    }
    // The separate renderers close their frames before Tolva_RUVO::EndFrame, which takes the
    // decision whether to present.
    Tolva_RUVO_InstancedSkinRenderer::EndFrame();
    Tolva_RUVO_QuadRenderer::EndFrame();
    Tolva_RUVO_LineRenderer::EndFrame();
    Tolva_RUVO_Graphics::EndFrame();
    Tolva_RUVO::EndFrame(bPresent);
    Tolva_GUIMenu_System::EndFrame();
    // Cleared last, so the flag is still set during the EndFrame calls above.
    s_bCurrentlyRendering = false;
}

void Tolva_Render::UpdateRenderCameraData()
{
    Tolva_FrameRenderData& rxData = s_xFrameRenderData;
    // The frame data takes its own copy of the camera, and the environment links below are filled
    // from that copy, so both describe the same view even if the camera changes later in the
    // frame.
    rxData.m_xCamera = Tolva_Camera::GetCurrentCamera();
    rxData.m_uFrameNumber = Tolva_Timers::GetFrameNumber();
    // Cycles through 0, 1 and 2: frame 7 gives 1.
    rxData.m_uFrameNumberMod3 = Tolva_Timers::GetFrameNumber() % 3;
    rxData.m_fGameTime = Tolva_Timers::GetGameTime();
    rxData.m_fLocalScaledTime = Tolva_Timers::GetLocalScaledTime();
    // Set after the camera and times have been written. Both shadow-map flags start each update as
    // false, so whoever needs them has to set them again after this call.
    rxData.m_bValid = true;
    rxData.m_bUseLevelSizedLastShadowMap = false;
    rxData.m_bGeneratingLevelSizedLastMap = false;

    Tolva_RUVO_EnvironmentLinks& rxLinks = Tolva_RUVO_Environment_Renderer::EditLinks();
    Tolva_CameraData const& rxCamera = rxData.m_xCamera;
    // This link holds half the vertical angle, not the full one.
    rxLinks.m_fFieldOfView = rxCamera.m_fHalfVerticalFOV;
    rxLinks.m_fNearClip = rxCamera.m_fNearClipDistance;
    rxLinks.m_fFarClip = rxCamera.m_fFarClipDistance;
    rxLinks.m_fAspect = rxCamera.m_fAspectRatio;
    rxLinks.m_xViewingArea = rxCamera.m_xViewingArea;
    // The fog the effect volumes left this update, for the render.
    Tolva_Fog::EndEffectsUpdate();
}

// True means that the request was passed on, not that the size has changed. The unnamed bool is
// ignored, and the G-buffer sizes go through without a check for zero.
bool Tolva_Render::SetVideoMode(uint32_t uWidth, uint32_t uHeight, bool, uint32_t uGBufferWidth,
                                uint32_t uGBufferHeight)
{
    if (uWidth == 0 || uHeight == 0)
        return false;
    Tolva_RUVO_SwapChain::RequestSizeChange(uWidth, uHeight, uGBufferWidth, uGBufferHeight);
    return true;
}

// ---------------------------------------------------------------------------
// Screen and debug drawing.

void Tolva_Render::ClearScreen(unsigned int uColour)
{
    // Clears by drawing one quad over the viewport with the shared Overlay, which keeps texture -1
    // and translucency mode 0 afterwards.
    Overlay.m_iTextureIndex = -1;
    Overlay.m_iTranslucencyMode = 0;
    Tolva_Render_Local::RenderRectangle(Overlay, 0.0f, 0.0f, Tolva_Render_Local::ViewportWidth(),
                                        Tolva_Render_Local::ViewportHeight(), uColour);
    // Sent out at once, so what is queued later is drawn over the clear; lines still pending from
    // before go out ahead of the quad.
    FlushDisplay();
}

void Tolva_Render::RenderLine(const Tolva_Vector_3& xFrom, const Tolva_Vector_3& xTo, unsigned int uColour)
{
    Tolva_RUVO_LineRenderer::AddLine(xFrom, xTo, uColour);
}

void Tolva_Render::RenderLine(const Tolva_AVector3& xFrom, const Tolva_AVector3& xTo, unsigned int uColour)
{
    RenderLine(Tolva_Vector_3(xFrom), Tolva_Vector_3(xTo), uColour);
}

void Tolva_Render::RenderBB(const Tolva_Bounding_Box& xBox, const Tolva_Vector_3& xPosition,
                            const Tolva_Matrix_3x3& xOrientation, unsigned int uColour)
{
    // Writing the comparisons negated also rejects NaN bounds. A box that is flat in one direction
    // draws nothing.
    if (!(xBox.maxX > xBox.minX) || !(xBox.maxY > xBox.minY) || !(xBox.maxZ > xBox.minZ) ||
        Tolva_Camera::GetNumberOfCameras() < 1)
        return;
    Tolva_Vector_3 const xCentre = xPosition + Tolva_Vector_3((xBox.minX + xBox.maxX) * 0.5f,
                                                              (xBox.minY + xBox.maxY) * 0.5f,
                                                              (xBox.minZ + xBox.maxZ) * 0.5f);
    float const fRadius = Tolva_Vector_3(xBox.maxX, xBox.maxY, xBox.maxZ).Magnitude();
    bool bSeen = false;
    // The count is limited to the number of camera slots, so the loop cannot index past them. One
    // active camera that sees the box is enough, and the search stops there.
    int const iCameras = std::min(Tolva_Camera::GetNumberOfCameras(), static_cast<int>(Tolva_Camera::kuMaxCameras));
    for (int i = 0; i < iCameras && !bSeen; ++i)
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(i);
        bSeen = rxCamera.m_bActive && Tolva_Render_Local::CameraSeesSphere(rxCamera, xCentre, fRadius);
    }
    if (!bSeen)
        return;
    Tolva_Vector_3 axCorners[8];
    // The bits of k choose the corner: bit 0 for x, bit 1 for y and bit 2 for z, set meaning the
    // maximum. Corner 5 is maximum x, minimum y, maximum z.
    for (unsigned int k = 0; k < 8; ++k)
    {
        Tolva_Vector_3 const xCorner((k & 1) ? xBox.maxX : xBox.minX, (k & 2) ? xBox.maxY : xBox.minY,
                                     (k & 4) ? xBox.maxZ : xBox.minZ);
        axCorners[k] = xOrientation.Transform(xCorner) + xPosition;
    }
    // The two ends of each edge differ in exactly one bit of the corner number. The first four
    // edges go round the minimum-z face, the next four join the faces and the last four go round
    // the maximum-z face, so this table depends on the bit order above.
    static constexpr unsigned char kaucEdges[12][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}, {0, 4}, {2, 6},
                                                       {3, 7}, {1, 5}, {4, 6}, {6, 7}, {7, 5}, {5, 4}};
    for (auto const& rauEdge : kaucEdges)
        RenderLine(axCorners[rauEdge[0]], axCorners[rauEdge[1]], uColour);
}

void Tolva_Render::RenderAxes(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation, float fLength,
                              float fAlpha)
{
    // Expects 0 to 1: 0.5 gives 127.5, cut to 127. The mask wraps instead of limiting, so 2.0
    // would become 510 and be stored as 254. Going through int keeps a small negative value from
    // being converted straight to unsigned, which is undefined.
    unsigned int const uAlpha = static_cast<unsigned int>(static_cast<int>(fAlpha * 255.0f)) & 0xFFu;
    static constexpr unsigned int kauColours[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    // Columns 0, 1 and 2 are drawn in red, green and blue.
    for (int i = 0; i < 3; ++i)
        RenderLine(xPosition, xPosition + xOrientation.GetColumn(i) * fLength, (uAlpha << 24) | kauColours[i]);
}

void Tolva_Render::RenderAxes(const Tolva_AVector3& xPosition, const Tolva_AMatrix3x3& xOrientation, float fLength,
                              float fAlpha)
{
    // Column i of the 3x3 values as they stand (rows of the row form).
    Tolva_Matrix_3x3 xColumns;
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            xColumns(iRow, iColumn) = xOrientation(iRow, iColumn);
    }
    RenderAxes(Tolva_Vector_3(xPosition), xColumns, fLength, fAlpha);
}

void Tolva_Render::RenderTestCard()
{
    using Tolva_Render_Local::RenderRectangle;
    // A quad of its own, so the shared Overlay keeps its settings. The rectangles are only queued
    // here, and later ones cover earlier ones, so the order of the calls matters. The panels have
    // fixed pixel positions and need a viewport of at least 880 by 622 to show whole.
    Tolva_Overlay_Quad xQuad{};
    xQuad.m_iTextureIndex = -1;
    xQuad.m_iTranslucencyMode = 0;
    float const W = Tolva_Render_Local::ViewportWidth();
    float const H = Tolva_Render_Local::ViewportHeight();
    RenderRectangle(xQuad, 0, 0, W, H, 0xFF000000u);
    RenderRectangle(xQuad, 35, 35, W - 70, H - 70, 0xFF7F7F7Fu);
    struct Panel
    {
        float fX, fW;
        unsigned int uColour;
    };
    static constexpr Panel kaxPanels[] = {
        {40, 276, 0xFFFFFFFFu}, {376, 148, 0xFFFF0000u}, {554, 148, 0xFF00FF00u}, {732, 148, 0xFF0000FFu}};
    // Each panel is black in its upper half and solid colour in its lower half. The ramps below
    // cover all but a margin, 10 pixels at the top and sides and 20 at the bottom, so the extremes
    // stay visible beside them.
    for (Panel const& rxPanel : kaxPanels)
    {
        RenderRectangle(xQuad, rxPanel.fX, 50, rxPanel.fW, 138, 0xFF000000u);
        RenderRectangle(xQuad, rxPanel.fX, 188, rxPanel.fW, 138, rxPanel.uColour);
    }
    for (unsigned int i = 0; i < 16; ++i)
    {
        float const fY = 50.0f + 16.0f * static_cast<float>(i);
        for (unsigned int j = 0; j < 16; ++j)
        {
            // Counts the 256 levels row by row: row 1, column 2 is level 18, drawn as 0xFF121212
            // in the grey ramp. Multiplying by 0x010101 copies the level into all three channels
            // without a carry, as it never exceeds 255.
            unsigned int const v = 16 * i + j;
            float const fJ = static_cast<float>(j);
            RenderRectangle(xQuad, 50 + 16 * fJ, fY, 16, 16, 0xFF000000u + v * 0x010101u);
            RenderRectangle(xQuad, 386 + 8 * fJ, fY, 8, 16, 0xFF000000u + (v << 16));
            RenderRectangle(xQuad, 564 + 8 * fJ, fY, 8, 16, 0xFF000000u + (v << 8));
            RenderRectangle(xQuad, 742 + 8 * fJ, fY, 8, 16, 0xFF000000u + v);
        }
    }
    RenderRectangle(xQuad, 40, 346, 276, 276, 0xFF000000u);
    RenderRectangle(xQuad, 346, 346, 276, 276, 0xFF000000u);
    // 128 lines, one pixel wide and one pixel apart: vertical in the left panel and horizontal in
    // the right. The added 306 moves the range from 50 to 304 to 356 to 610, the inside of the
    // right panel.
    for (int x = 50; x <= 304; x += 2)
    {
        float const fX = static_cast<float>(x);
        RenderRectangle(xQuad, fX, 356, 1, 256, 0xFFFFFFFFu);
        RenderRectangle(xQuad, 356, fX + 306, 256, 1, 0xFFFFFFFFu);
    }
    // Drawn last, so the flat grey squares cover the lines in the middle of each pattern, 64
    // pixels in from its sides.
    RenderRectangle(xQuad, 114, 420, 128, 128, 0xFFBEBEBEu);
    RenderRectangle(xQuad, 420, 420, 128, 128, 0xFFBEBEBEu);
}

// Sets the state back directly, without calling any renderer. The counter's state lives outside
// the class and has to be cleared here as well, or frames counted in one test would show up in the
// next.
void Tolva_Render::Test_Reset()
{
    using namespace Tolva_Render_Local;
    for (bool& rbSwitch : s_abSystemEnabled)
        rbSwitch = true;
    s_abSystemEnabled[kuFoliageFadeSwitch] = false;
    s_xFrameRenderData = Tolva_FrameRenderData{};
    s_bCurrentlyRendering = false;
    s_uNumberOfTrianglesRendered = 0;
    s_uEndFrameCounter = 0;
    s_bRenderMirrored = false;
    s_xSubPixelOffset = Tolva_Vector_2(0.0f, 0.0f);
    s_bShowFPSCounter = false;
    g_bCommandLineShowFPSCounter = false;
    for (unsigned int& ruFrames : g_auFrameBuckets)
        ruFrames = 0;
    g_uFrameCount = 0;
    g_uCurrentBucket = 0;
    g_fTimeInBucket = 0.0f;
}
