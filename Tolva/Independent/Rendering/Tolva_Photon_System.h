#pragma once
// Tolva_Photon_System: owner of every dynamic light (Tolva_Photon). Lights
// come from a handle pool in blocks of 16; the active, non-global ones sit
// in a bounding-volume tree for box and frustum queries. Once per frame
// UpdatePhotonBVH freezes the light set for the render work, and
// FinishedWithPhotonBVH opens it again: while frozen, creation and
// activation are refused, and a destruction is queued and carried out when
// the set opens (the light stays drawn for that frame).
//
//   Tolva_Photon* pxLight = Tolva_Photon_System::CreatePhoton();  // null while frozen
//   int iHandle = pxLight->m_iHandle;                             // keep, re-resolve later
//   Tolva_Photon_System::DestroyPhoton(Tolva_Photon_System::GetPhotonPointer(iHandle));
//
// Threads: creation, destruction, activation and the frame steps on the main
// thread; between UpdatePhotonBVH and FinishedWithPhotonBVH worker tasks
// read the tree and the lights.

#include <cstdint>

class Tolva_Bounding_Box;
class Tolva_Photon;
class Tolva_Vector_3;
template <class T>
class Tolva_DynamicBVH;

class Tolva_Photon_System
{
public:
    static constexpr int kiBlockSize = 16;
    static constexpr unsigned int kuRebuildDelay = 5;
    static constexpr unsigned int kuPhotonsSwitch = 10;  // "Render.Enable.Photons"

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Platform_ProjectorShadersInitialise();
    static void Platform_ProjectorShadersReset();
    static void Platform_ProjectorShadersShutdown();

    // Null while the light set is frozen or when the pool cannot grow.
    static Tolva_Photon* CreatePhoton();
    // Null and pointers the pool does not hold are refused with a console
    // line; while frozen the destruction is queued until the set opens.
    static void DestroyPhoton(const Tolva_Photon* pxPhoton);
    static Tolva_Photon* GetPhotonPointer(int iHandle);

    // Frame steps: freeze (and rebuild or refit the tree), then open again.
    static void UpdatePhotonBVH();
    static void FinishedWithPhotonBVH();

    // Null while the tree is stale (until the next UpdatePhotonBVH).
    static const Tolva_DynamicBVH<Tolva_Photon>* GetPhotonBVH();
    static bool IsPhotonBVHInUse();
    static void ForceRecreateBVH();

    // fn for every pooled light when bAll is set (each block's lights from
    // the last allocated to the first); the middle flag is unused.
    static void TraverseAll(void (*pfn)(Tolva_Photon&), bool bUnused, bool bAll);
    static void TraverseAll(void (*pfn)(Tolva_Photon&, void*), void* pUser, bool bUnused, bool bAll);

    // The sun first (when there is one and room), then the visible omni
    // lights whose sphere touches the box; at most uCapacity written.
    static unsigned int GetLightsForAABB(const Tolva_Bounding_Box& xBox, const Tolva_Photon** apxOut,
                                         unsigned int uCapacity);

    static Tolva_Photon* GetSunlightPhoton();
    static Tolva_Vector_3 GetSpecularDirection();
    static bool GetProjectTLUTIsBilinear() { return false; }
    static void DebugRender() {}

    // Tests only: the rebuild request and its delay counter.
    static bool Test_IsRebuildRequested();
    static unsigned int Test_GetPendingDestroyCount();
};
