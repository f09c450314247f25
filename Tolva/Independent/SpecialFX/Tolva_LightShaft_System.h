#pragma once
// Tolva_LightShaft_System: light shafts. The front end walks its shafts each
// frame: Platform_RenderStart, then Platform_RenderLightShaft for each shaft
// that passes its visibility test, then Platform_RenderEnd. Each shaft
// becomes a render task (at most kuMaxRenderTasks a frame, the rest are
// dropped) with its own constants; the tasks are grouped by cone detail
// level and drawn additively over the lit scene in one command buffer,
// "Light Shafts" (render order 39, submitted also when empty): shafts level
// 0 first, each level newest first, then the coronas newest first.
//
// Threads: Initialise, Reset and Shutdown on the main thread; the frame's
// calls on the one thread that renders the light shafts.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_LightShaft;

// A cone vertex: position, then the texture coordinate and the ring terms.
struct Tolva_LightShaftVertex
{
    Tolva_Vector_3 m_xPosition;
    float m_afValues[4] = {};

    void Set(float fX, float fY, float fZ, float fA, float fB, float fC, float fD)
    {
        m_xPosition = {fX, fY, fZ};
        m_afValues[0] = fA;
        m_afValues[1] = fB;
        m_afValues[2] = fC;
        m_afValues[3] = fD;
    }
};

class Tolva_LightShaft_System
{
public:
    static constexpr uint32_t kuNumDetailLevels = 4;
    static constexpr uint32_t kuMaxRenderTasks = 64;
    static constexpr uint32_t kuRenderOrder = 39;
    static constexpr uint32_t kuGPUProfileIndex = 30;
    static constexpr uint32_t kuShaftPipeline = 0xBC511DC6u;
    static constexpr uint32_t kuCoronaPipeline = 0x2825CDE2u;
    static constexpr char const* kszCommandBufferListName = "Tolva_LightShaft_System";
    static constexpr char const* kszCommandBufferLabel = "Light Shafts";
    static constexpr int kaiSegments[kuNumDetailLevels] = {32, 28, 24, 16};
    static constexpr int kaiRings[kuNumDetailLevels] = {16, 12, 8, 2};
    static constexpr uint32_t kauNumVertices[kuNumDetailLevels] = {1088, 720, 416, 72};
    static constexpr uint32_t kauVertexOffset[kuNumDetailLevels] = {0, 1088, 1808, 2224};
    static constexpr uint32_t kuTotalVertices = 2296;
    static constexpr uint32_t kuCoronaVertexCount = 6;
    // Words of a task's constants (160 bytes).
    static constexpr uint32_t kuConstantWords = 40;

    // The pool (blocks of kiPoolBlockSize) and its life cycle: Initialise
    // makes the pool, Reset frees every shaft and the tree, Shutdown drops
    // the pool; each then calls the platform half's.
    static constexpr int kiPoolBlockSize = 16;
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // A shaft with the defaults and its handle written; null when the pool
    // cannot grow (or there is none).
    static Tolva_LightShaft* CreateLightShaft();
    // Frees the shaft's handle; null, and a shaft the pool does not hold,
    // are ignored.
    static void DestroyLightShaft(Tolva_LightShaft const* pxShaft);
    // Null for -1 and for a handle that does not resolve.
    static Tolva_LightShaft* GetLightShaftPointer(int iHandle);
    static uint32_t GetNumPooledLightShafts();
    // The shafts the last Render handed to their Render (in view, not
    // occluded; disabled ones included).
    static uint32_t GetNumShaftsWalked();
    // The render front end's "Render.Enable.LightShafts".
    static constexpr unsigned int kuRenderSwitch = 14;
    // The frame's shafts (from the pre-tone-map task), while the switch is
    // on: the tree over the pool brought up to date (rebuilt when shafts
    // came or went), start, every shaft the tree finds in the current
    // camera's frustum and not occluded (re-tested every 15 to 25 frames)
    // given its camera values and rendered, end (the buffer is submitted
    // also when empty).
    static void Render();

    // Writes one detail level of the cone mesh, (2 x segments + 4) x rings
    // vertices, into at most iCapacity vertices; answers how many it wrote
    // (0, nothing written, when they do not fit or the detail is not positive).
    static int CreateConeVertices(int iSegments, int iRings, Tolva_LightShaftVertex* pxOut, int iCapacity);

    // A detail level outside 0..3 as the nearest one.
    static uint32_t ClampDetailLevel(int iLevel);
    // A task's constants: the transform always; words 16 to 31 for a
    // visible shaft and 32 to 37 for a visible corona, the rest left as given.
    static void FillTaskConstants(Tolva_LightShaft const& rxShaft, float fIntensity, float fCoronaIntensity,
                                  float fCoronaValue0, float fCoronaValue1, bool bShaft, bool bCorona,
                                  float afOut[kuConstantWords]);

    // The platform half.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset() {}
    static void Platform_RenderStart();
    static void Platform_RenderLightShaft(Tolva_LightShaft const* pxShaft);
    static void Platform_RenderEnd();

    // Tasks in use this frame.
    static uint32_t GetNumRenderTasks();
    // The shafts of a level's list (uLevel 0 to 3), or with uLevel
    // kuNumDetailLevels the coronas, in drawing order; answers the count and
    // writes at most kuMaxRenderTasks pointers.
    static uint32_t GetDrawList(uint32_t uLevel, Tolva_LightShaft const* apxOut[kuMaxRenderTasks]);
    // Empties the tasks and lists (tests).
    static void Test_Reset();
};

// An owner's pooled shaft: made by Create (the one held when there is one),
// freed by Release and with the holder. Get answers null before Create,
// after Release and when the pool no longer holds the shaft.
class Tolva_LightShaft_Holder
{
public:
    Tolva_LightShaft_Holder() = default;
    Tolva_LightShaft_Holder(Tolva_LightShaft_Holder const&) = delete;
    Tolva_LightShaft_Holder& operator=(Tolva_LightShaft_Holder const&) = delete;
    ~Tolva_LightShaft_Holder() { Release(); }

    Tolva_LightShaft* Create();
    void Release();
    Tolva_LightShaft* Get() const { return Tolva_LightShaft_System::GetLightShaftPointer(m_iHandle); }

private:
    int m_iHandle = -1;
};
