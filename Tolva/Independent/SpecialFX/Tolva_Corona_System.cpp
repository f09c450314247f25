/*
 * Keeps coronas in a handle pool and queues those the camera can see. The pool owns the records;
 * the pointer list and the bounding tree are derived from it and hold bare addresses, so creating
 * or destroying a corona raises a flag that makes the next drawn frame rebuild both before walking
 * them. The walk calls back into the visible coronas, which queue themselves between the
 * platform's start and end steps. The sort key and quad builders then turn a corona record into
 * its draw order and its four vertices.
 */
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <memory>
#include <vector>

namespace Tolva_Corona_System_Local
{
namespace
{
std::unique_ptr<Tolva_TrackingHandlePool<Tolva_Corona>> g_pxCoronaPool;
Tolva_DynamicBVH<Tolva_Corona> g_xCoronaBVH;
std::vector<Tolva_Corona*> g_apxCoronaList;
// Raised when the set of pooled coronas may have changed. Moving or resizing a corona does not
// need it, because the refit reads the boxes again.
bool g_bCoronaListHasChanged = false;

// A lambda rather than a function, so that the tree's refit inlines it.
constexpr auto CoronaBox = [](Tolva_Corona& rxCorona) {
    Tolva_Vector_3 const xHalf(rxCorona.m_fSize, rxCorona.m_fSize, rxCorona.m_fSize);
    return Tolva_Bounding_Box(rxCorona.m_xPosition - xHalf, rxCorona.m_xPosition + xHalf);
};

// All zero (no texture drawn is index 0's business) but the maximum angle.
void ZeroCorona(Tolva_Corona& rxCorona)
{
    // The fresh record clears the options and the functor; the lines below then override the
    // defaults that are not zero.
    rxCorona = Tolva_Corona{};
    rxCorona.m_xPosition = rxCorona.m_xDirection = {0.0f, 0.0f, 0.0f};
    rxCorona.m_fSize = 0.0f;
    rxCorona.m_iTextureIndex = 0;
    rxCorona.m_afColour[0] = rxCorona.m_afColour[1] = rxCorona.m_afColour[2] = 0.0f;
    rxCorona.m_fMaximumAngle = Tolva_Corona_System::GetDefaultMaximumAngle();
}
}  // namespace
}  // namespace Tolva_Corona_System_Local

void Tolva_Corona_System::Initialise()
{
    using namespace Tolva_Corona_System_Local;
    // A second call keeps the existing pool, and with it the handles already given out.
    if (!g_pxCoronaPool)
        g_pxCoronaPool = std::make_unique<Tolva_TrackingHandlePool<Tolva_Corona>>(kiPoolBlockSize);
    Platform_Initialise();
}

void Tolva_Corona_System::Reset()
{
    using namespace Tolva_Corona_System_Local;
    if (g_pxCoronaPool)
        g_pxCoronaPool->Reset();
    // The tree and list point into the pool, so they are emptied along with it. An empty list then
    // matches the empty pool, which is why the flag can be lowered.
    g_xCoronaBVH.Clear();
    g_apxCoronaList.clear();
    g_bCoronaListHasChanged = false;
}

void Tolva_Corona_System::Shutdown()
{
    using namespace Tolva_Corona_System_Local;
    Platform_Shutdown();
    Reset();
    g_pxCoronaPool.reset();
}

int Tolva_Corona_System::CreateCorona()
{
    using namespace Tolva_Corona_System_Local;
    // Before Initialise or after Shutdown there is no pool, and creation answers -1 like a failed
    // allocation.
    int const iHandle = g_pxCoronaPool ? g_pxCoronaPool->Allocate() : -1;
    Tolva_Corona* const pxCorona = iHandle >= 0 ? g_pxCoronaPool->GetPointer(iHandle) : nullptr;
    if (!pxCorona)
        return -1;
    ZeroCorona(*pxCorona);
    g_bCoronaListHasChanged = true;
    return iHandle;
}

int Tolva_Corona_System::CopyCorona(int iSource)
{
    using namespace Tolva_Corona_System_Local;
    // The source is looked up before the pool may grow, so the copy relies on existing records
    // keeping their addresses when it does.
    Tolva_Corona const* const pxSource = GetCorona(iSource);
    int const iHandle = CreateCorona();
    Tolva_Corona* const pxCopy = GetCorona(iHandle);
    if (!pxCopy)
        return -1;
    if (!pxSource)
    {
        // Nothing to copy: a pooled record must not keep what its last
        // owner left in it, and a blank corona is not shown.
        pxCopy->m_uOptions = Tolva_Corona::kuOptionHidden;
        return iHandle;
    }
    *pxCopy = *pxSource;
    // The functor belongs to the source's owner and would otherwise be run for a corona that owner
    // does not know.
    pxCopy->m_pxPreRenderFunctor = nullptr;
    return iHandle;
}

void Tolva_Corona_System::DestroyCorona(int& riHandle)
{
    using namespace Tolva_Corona_System_Local;
    if (riHandle == -1)
        return;
    if (g_pxCoronaPool)
        g_pxCoronaPool->Deallocate(riHandle);
    // Clearing the caller's handle makes a repeated destroy through the same variable do nothing.
    riHandle = -1;
    g_bCoronaListHasChanged = true;
}

Tolva_Corona* Tolva_Corona_System::GetCorona(int iHandle)
{
    using namespace Tolva_Corona_System_Local;
    return g_pxCoronaPool ? g_pxCoronaPool->GetPointer(iHandle) : nullptr;
}

void Tolva_Corona_System::SetPosition(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    if (Tolva_Corona* const pxCorona = GetCorona(iHandle))
        pxCorona->m_xPosition = rxPosition;
}

void Tolva_Corona_System::SetRadius(int iHandle, float fRadius)
{
    if (Tolva_Corona* const pxCorona = GetCorona(iHandle))
        pxCorona->m_fSize = fRadius;
}

uint32_t Tolva_Corona_System::GetNumPooledCoronas()
{
    using namespace Tolva_Corona_System_Local;
    // Counted by walking the pool, so the cost grows with the number of coronas.
    uint32_t uCount = 0;
    if (g_pxCoronaPool)
        g_pxCoronaPool->Traverse([&uCount](Tolva_Corona&) { ++uCount; });
    return uCount;
}

void Tolva_Corona_System::Render()
{
    using namespace Tolva_Corona_System_Local;
    // Leaving here keeps the change flag as it is, so the rebuild still happens on the first frame
    // after the switch is turned on again.
    if (!Tolva_Render::IsSystemEnabled(kuRenderSwitch))
        return;
    if (g_bCoronaListHasChanged)
    {
        g_xCoronaBVH.Clear();
        g_apxCoronaList.clear();
        if (g_pxCoronaPool)
            g_pxCoronaPool->Traverse([](Tolva_Corona& rxCorona) { g_apxCoronaList.push_back(&rxCorona); });
        g_bCoronaListHasChanged = false;
    }
    // Split by the middle of the boxes, which falls back to halving by count
    // where the tree would grow deeper than a walk can follow. Half of the
    // coronas are looked at each frame; only the boxes that changed, and the
    // nodes above them, are refitted.
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    g_xCoronaBVH.CreateOrRefitMoved(g_apxCoronaList, uFrame, CoronaBox, Tolva_DynamicBVH<Tolva_Corona>::Split::BoxMiddle);
    // Runs after the tree is current and before the walk, since the walk fills the queue this call
    // empties. It also runs when there are no coronas, so that last frame's queue does not linger.
    Platform_RenderStart();
    // The camera's frustum, then the occlusion test, asked again of a
    // visible node only every 15 to 25 frames.
    if (!g_apxCoronaList.empty())
        g_xCoronaBVH.TestVisibility(
            Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes, uFrame,
            [](Tolva_Bounding_Box const& rxBox) { return Tolva_Visibility_System::IsAABBVisible(rxBox, false, false); },
            [](Tolva_Corona& rxCorona) { rxCorona.Render(); });
    Platform_RenderEnd();
}

uint32_t Tolva_Corona_System::GetSortKey(Tolva_Corona const& rxCorona)
{
    // Texture 5 gives key 5, or 65541 with the volumetric bit. As that bit lies above the texture
    // bits, sorting by key keeps the two pipelines apart and groups textures within them.
    uint32_t const uTexture = static_cast<uint32_t>(rxCorona.m_iTextureIndex) & 0xFFFFu;
    return uTexture | (rxCorona.m_fVolumetricDepthScale > 0.0f ? kuVolumetricKeyBit : 0u);
}

bool Tolva_Corona_System::BuildQuad(Tolva_Corona const& rxCorona, Tolva_CameraData const& rxCamera, Vertex axOut[4])
{
    Tolva_Vector_3 xForward, xRight, xUp;
    rxCamera.GetForwardVector(xForward, false);
    rxCamera.GetRightVector(xRight, false);
    rxCamera.GetUpVector(xUp);
    Tolva_Vector_3 xDirection = rxCorona.m_xPosition - rxCamera.m_xPosition;
    xDirection.Normalise();
    // Tests the corona's centre, not its box: a centre behind the camera's plane gives no quad
    // even if part of the glow would reach in front.
    if (xDirection.Dot(xForward) < 0.0f)
        return false;
    // Length of the ray to a near plane corner. With a near distance of 0.1 and half-angle
    // tangents of 0.5 and 1, the vector (1, 0.5, 1) is 1.5 long and the result is 0.15.
    float const fCornerDistance =
        (rxCamera.m_fNearClipDistance *
         (xForward + xUp * rxCamera.m_fTanHalfVerticalFOV + xRight * rxCamera.m_fTanHalfHorizontalFOV))
            .Magnitude();
    float const fSize = rxCorona.m_fSize;
    // A size of 2 and a depth scale of 0.5 move the quad 1 unit towards the camera; a depth scale
    // of 0 leaves it in place. The same offset goes into the light scale, so the fades are
    // measured from where the quad is drawn.
    Tolva_Vector_3 const xOffset = -xDirection * (fSize * rxCorona.m_fVolumetricDepthScale);
    float const fLightScale = rxCorona.CalcLightScale(rxCamera.m_xPosition, xOffset, xForward, fCornerDistance);
    // Written as a negated comparison so that a NaN scale is refused as well.
    if (!(fLightScale > 0.0f))
        return false;
    // The corners go round the edge of the quad, and the texture coordinates below follow the same
    // order, with 0xFFFF standing for 1.
    static constexpr float kafCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    static constexpr uint16_t kauTexCoords[4][2] = {{0, 0}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}, {0, 0xFFFF}};
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Vector_3 const xCorner = rxCorona.m_xPosition + xRight * (kafCorners[i][0] * fSize) +
                                       xUp * (kafCorners[i][1] * fSize) + xOffset;
        Vertex& rxVertex = axOut[i];
        rxVertex.m_afPosition[0] = xCorner.x;
        rxVertex.m_afPosition[1] = xCorner.y;
        rxVertex.m_afPosition[2] = xCorner.z;
        rxVertex.m_auTexCoord[0] = kauTexCoords[i][0];
        rxVertex.m_auTexCoord[1] = kauTexCoords[i][1];
        // The fades reach the vertices through the colour alone.
        for (int c = 0; c < 3; ++c)
            rxVertex.m_afColour[c] = fLightScale * rxCorona.m_afColour[c];
        rxVertex.m_fDepthSize = fSize * rxCorona.m_fVolumetricDepthScale * 2.0f;
    }
    return true;
}
