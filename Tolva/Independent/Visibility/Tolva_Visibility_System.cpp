/*
 * Keeps one occlusion mesh and one occlusion map for the level, redraws the map from a copy of the
 * camera and answers whether a box is visible. Update copies the camera and hands ThreadedUpdate
 * to a worker task; FinishUpdate waits for it, after which IsAABBVisible may read the map. A mutex
 * keeps mesh loads and drawing apart, while the box tests take no lock and depend on that frame
 * order. A missing map or test function counts as visible.
 */
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"

#include <cmath>
#include <new>

namespace Tolva_Visibility_System_Local
{
namespace
{
// Shared by AddConsoleCommands and Shutdown, so each variable is removed under the very name it
// was added with.
wchar_t const* const kwszRenderEverything = L"Visibility.RenderEverything";
wchar_t const* const kwszDebugRenderOpacity = L"Visibility.DebugRenderOpacity";
wchar_t const* const kwszXRayMode = L"Visibility.XRayMode";
wchar_t const* const kwszFreezeCamera = L"Visibility.FreezeCamera";
constexpr Tolva_CPUProfileIndex kuUpdateProfile = 64;

// Held by the update task while it draws and by a mesh load while it swaps
// meshes, so a load never frees what the task reads.
Tolva_Mutex s_xMeshMutex;
// The camera of the update that submitted the task (taken on the main
// thread, read by the task).
Tolva_CameraData s_xTaskCamera;
}  // namespace
} // namespace Tolva_Visibility_System_Local

void Tolva_Visibility_System::Initialise()
{
    s_bRenderEverything = false;
    s_bFreezeCamera = false;
    s_bXRayMode = false;
    g_uDebugRenderOpacity = 0;
    AddConsoleCommands();
    Tolva_Chunk_OcclusionMesh::RegisterHandlers();
    // On the first call there is no task yet and nothing to wait for; on a repeated call Reset
    // lets the task finish, and the existing task object is then kept.
    Reset();
    s_pfnOcclusionTest = &TestOcclusionMap;
    if (!g_pxUpdateTask)
        g_pxUpdateTask = new (std::nothrow) Tolva_Task_Function(Tolva_Visibility_System_Local::kuUpdateProfile, &ThreadedUpdate);
    Tolva_OcclusionMap::InitialiseDVS();
}

bool Tolva_Visibility_System::IsUpdateRunning()
{
    return g_pxUpdateTask && g_pxUpdateTask->IsRunning();
}

void Tolva_Visibility_System::Test_Reset()
{
    Shutdown();
    s_bRenderEverything = false;
    s_bFreezeCamera = false;
    s_bXRayMode = false;
    g_uDebugRenderOpacity = 0;
}

void Tolva_Visibility_System::AddConsoleCommands()
{
    using namespace Tolva_Visibility_System_Local;
    Tolva_CommandConsole::AddVar(kwszRenderEverything, &s_bRenderEverything);
    // The upper bound matches the map's opacity formula: 10 gives 10 x 26 = 260, cut to 255.
    Tolva_CommandConsole::AddVar(kwszDebugRenderOpacity, &g_uDebugRenderOpacity, 0u, 10u);
    Tolva_CommandConsole::AddVar(kwszXRayMode, &s_bXRayMode);
    Tolva_CommandConsole::AddVar(kwszFreezeCamera, &s_bFreezeCamera);
}

void Tolva_Visibility_System::Reset()
{
    // The task reads mesh and map: it finishes before either goes.
    if (g_pxUpdateTask)
        g_pxUpdateTask->YieldUntilTaskFinished(true);
    // The wait above covers the task only; the lock keeps out a load that is swapping the mesh on
    // the loading thread.
    Tolva_ScopedMutex xLock(Tolva_Visibility_System_Local::s_xMeshMutex);
    delete s_pxOcclusionMesh;
    s_pxOcclusionMesh = nullptr;
    delete s_pxOcclusionMap;
    s_pxOcclusionMap = nullptr;
}

void Tolva_Visibility_System::Shutdown()
{
    using namespace Tolva_Visibility_System_Local;
    Tolva_OcclusionMap::ShutdownDVS();
    // Waits for the task, which must be idle before it is deleted below.
    Reset();
    delete g_pxUpdateTask;
    g_pxUpdateTask = nullptr;
    // A test function installed by someone else stays in place.
    if (s_pfnOcclusionTest == &TestOcclusionMap)
        s_pfnOcclusionTest = nullptr;
    Tolva_CommandConsole::RemoveVar(kwszRenderEverything);
    Tolva_CommandConsole::RemoveVar(kwszDebugRenderOpacity);
    Tolva_CommandConsole::RemoveVar(kwszXRayMode);
    Tolva_CommandConsole::RemoveVar(kwszFreezeCamera);
}

bool Tolva_Visibility_System::LoadOcclusionMesh(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    // Read aside, so a refused chunk leaves the mesh in use as it was.
    Tolva_OcclusionMesh* pxMesh = new (std::nothrow) Tolva_OcclusionMesh;
    if (!pxMesh)
    {
        Tolva_CommandConsole::Printf("Occlusion mesh: out of memory; the mesh is refused");
        return false;
    }
    if (!pxMesh->Load(rxStream, iVersion))
    {
        delete pxMesh;
        return false;
    }
    {
        // Only the pointer swap is locked, so the slow read above does not hold up drawing.
        Tolva_ScopedMutex xLock(Tolva_Visibility_System_Local::s_xMeshMutex);
        std::swap(pxMesh, s_pxOcclusionMesh);
    }
    // Now the previous mesh, or null on the first load. ThreadedUpdate holds the mutex for its
    // whole drawing, so once the swap is done no drawing still uses it.
    delete pxMesh;
    return true;
}

void Tolva_Visibility_System::Update()
{
    using namespace Tolva_Visibility_System_Local;
    if (g_pxUpdateTask && g_pxUpdateTask->IsRunning())
        return; // the previous frame's task has not been waited for
    {
        Tolva_ScopedMutex xLock(s_xMeshMutex);
        // Without a mesh no map is allocated. After a failed allocation the pointer stays null, so
        // the next update tries again.
        if (s_pxOcclusionMesh && !s_pxOcclusionMap)
        {
            s_pxOcclusionMap = new (std::nothrow) Tolva_OcclusionMap;
            if (s_pxOcclusionMap && !s_pxOcclusionMap->IsAllocated())
            {
                delete s_pxOcclusionMap;
                s_pxOcclusionMap = nullptr;
            }
            if (!s_pxOcclusionMap)
                Tolva_CommandConsole::Printf("Visibility: no memory for the occlusion map; nothing is occluded");
        }
    }
    // Written only after the running check above, because the task reads this copy without a lock.
    s_xTaskCamera = Tolva_Camera::GetCurrentCamera();
    if (g_pxUpdateTask)
        Tolva_Task_System::SubmitTask(g_pxUpdateTask);
    else
        ThreadedUpdate();
}

void Tolva_Visibility_System::FinishUpdate()
{
    if (g_pxUpdateTask)
        g_pxUpdateTask->YieldUntilTaskFinished(true);
}

void Tolva_Visibility_System::ThreadedUpdate()
{
    using namespace Tolva_Visibility_System_Local;
    // With the camera frozen the map keeps its last contents, and the tests go on using them.
    if (!s_bRenderEverything && !s_bFreezeCamera)
    {
        Tolva_ScopedMutex xLock(s_xMeshMutex);
        if (s_pxOcclusionMap && s_pxOcclusionMesh)
        {
            s_pxOcclusionMap->Clear(s_xTaskCamera);
            s_pxOcclusionMesh->Render(*s_pxOcclusionMap);
        }
    }
    // Called whether or not the map was redrawn.
    Tolva_Render::PostVisibilityUpdates();
}

void Tolva_Visibility_System::DebugRender()
{
    if (s_pxOcclusionMap && g_uDebugRenderOpacity != 0)
        s_pxOcclusionMap->DebugRender(g_uDebugRenderOpacity);
}

bool Tolva_Visibility_System::TestOcclusionMap(const Tolva_Bounding_Box& xBox, bool, bool bPrecise)
{
    return !s_pxOcclusionMap || s_pxOcclusionMap->TestAABB(xBox, bPrecise);
}

bool Tolva_Visibility_System::IsAABBVisible(const Tolva_Bounding_Box& xBox, bool bTestFrustum, bool bPrecise)
{
    if (bTestFrustum &&
        Tolva_Render::GetFrameRenderData().m_xCamera.m_xFrustumPlanes.IsBoxOutside(xBox.GetCentre(), xBox.GetHalfExtents()))
        return false;
    // Placed after the frustum test, so boxes outside the frustum are still culled when this
    // switch is on.
    if (s_bRenderEverything)
        return true;
    return !s_pfnOcclusionTest || s_pfnOcclusionTest(xBox, bTestFrustum, bPrecise);
}
