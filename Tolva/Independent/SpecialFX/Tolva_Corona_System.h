#pragma once
// Tolva_Corona_System: the coronas' shared settings and their drawing. Each
// frame Platform_RenderStart empties the queue, Platform_RenderCorona queues
// the visible coronas (at most kuMaxCoronas) and Platform_RenderEnd sorts
// them by pipeline and texture, builds one quad per corona facing the
// camera and records them, one draw per run of equal keys, onto the lit
// image at order 38.
//
// Threads: the defaults from any thread; the rest from the one thread that
// records the frame's coronas.
#include <cstdint>

class Tolva_Corona;
struct Tolva_CameraData;
class Tolva_Vector_3;

class Tolva_Corona_System
{
public:
    static float GetDefaultVolumetricDepthScale() { return 0.0f; }
    static float GetDefaultMaximumAngle() { return -64.0f / 255.0f; }

    static constexpr uint32_t kuMaxCoronas = 256;
    static constexpr uint32_t kuRenderOrder = 38;
    static constexpr uint32_t kuGPUProfileIndex = 29;
    static constexpr uint32_t kuVolumetricKeyBit = 1u << 16;
    static constexpr uint32_t kuStdPipelineHash = 0x93ECB7A5u;
    static constexpr uint32_t kuVolumetricPipelineHash = 0x93ECC255u;

    struct Vertex
    {
        float m_afPosition[3];
        uint16_t m_auTexCoord[2];  // normalised
        float m_afColour[3];       // light scale x corona colour
        float m_fDepthSize;        // size x volumetric depth scale x 2
    };
    static_assert(sizeof(Vertex) == 32, "a corona vertex is 32 bytes");

    // The texture index in the low 16 bits, kuVolumetricKeyBit for a
    // corona with a volumetric depth scale above 0.
    static uint32_t GetSortKey(Tolva_Corona const& rxCorona);
    // The corona's quad as the camera sees it; false (nothing written) when
    // it lies behind the camera or its light scale is not above 0.
    static bool BuildQuad(Tolva_Corona const& rxCorona, Tolva_CameraData const& rxCamera, Vertex axOut[4]);

    // The pool (blocks of 16) and its life cycle.
    static constexpr int kiPoolBlockSize = 16;
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // A new corona, all zero but the maximum angle; -1 when the pool cannot
    // grow.
    static int CreateCorona();
    // A new corona with the source's fields (no functor). A source that does
    // not resolve gives a new corona as CreateCorona makes it, hidden.
    static int CopyCorona(int iSource);
    // Frees the corona and sets the handle to -1; -1 is ignored.
    static void DestroyCorona(int& riHandle);
    // Null for -1 and for a handle that does not resolve.
    static Tolva_Corona* GetCorona(int iHandle);
    static void SetPosition(int iHandle, Tolva_Vector_3 const& rxPosition);
    static void SetRadius(int iHandle, float fRadius);
    static uint32_t GetNumPooledCoronas();

    // The render front end's "Render.Enable.Coronas".
    static constexpr unsigned int kuRenderSwitch = 13;
    // The frame's coronas (from the pre-tone-map task), while the switch is
    // on: the tree over the pool brought up to date, the queue emptied, every corona in the
    // camera's frustum and not occluded queued (the occlusion test asked
    // again of a visible part of the tree every 15 to 25 frames), the queue
    // drawn.
    static void Render();

    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_RenderStart();
    // Queues a visible corona; nothing for null, a full queue or a negative
    // texture index. The second argument is not used.
    static void Platform_RenderCorona(Tolva_Corona const* pxCorona, uint32_t uUnused);
    static void Platform_RenderEnd();

    static uint32_t GetNumCoronas();
    // The sort key of queued entry u (0 past the queue).
    static uint32_t GetQueuedKey(uint32_t u);
};
