#pragma once
// Tolva_Decal_System: owns the renderer of clipped decals (the handler) and
// routes every new world decal to the projected-box decals.
//
//   Tolva_Decal_System::AddDecal(xParams, true);   // placed when its template has a material
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Decal_Handler;
struct Tolva_Decal_CreationParams;
struct Tolva_Decal_Vertex;
struct Tolva_Decal_Material;
struct Tolva_Decal_Template;

class Tolva_Decal_System
{
public:
    static void Initialise();
    static void Reset();
    static void ResetBeforeLoad();
    static void Shutdown();
    // Placed in the projected-box decals when its template exists and has a
    // material index; anything else is not placed.
    static void AddDecal(Tolva_Decal_CreationParams const& rxParams, bool bUnused);
    static void Render();
    // Frame step of its own; nothing to show.
    static void RenderDebugInfo() {}
    static bool ShouldBackFaceCullDecals() { return true; }
    static void ResetHandlerCallback(uint32_t, Tolva_Decal_Handler* pxHandler);
    static Tolva_Decal_Handler* GetHandler() { return s_pxHandler; }
    static Tolva_Vector_3 const& GetCurrentDecalNormal() { return s_xCurrentDecalNormal; }
    static void SetCurrentDecalNormal(Tolva_Vector_3 const& rxNormal) { s_xCurrentDecalNormal = rxNormal; }
    // Clipped geometry (Tolva_DecalBuffer_Trilist.cpp). One pass of polygon
    // clipping against the plane dot(p, normal) + distance >= 0 (positions
    // only); the number of vertices written (at most uCount + 1).
    static uint32_t ClipPolyToPlane(Tolva_Decal_Vertex const* pxIn, uint32_t uCount, Tolva_Decal_Vertex* pxOut,
                                    Tolva_Vector_3 const& rxNormal, float fDistance);
    // A triangle's tangent and binormal from its texture mapping (the first
    // edge for a degenerate mapping); the normal is the current decal normal.
    static void CalculateNormalTangentAndBinormal(Tolva_Vector_3 const* pxPositions, Tolva_Vector_2 const* pxUVs,
                                                  Tolva_Vector_3& rxNormal, Tolva_Vector_3& rxTangent, Tolva_Vector_3& rxBinormal);

    // The game's hooks.
    static void Project_SetupTemplates() {}
    static Tolva_Decal_Template const* Project_GetDecalTemplate(uint32_t uID);
    static Tolva_Decal_Material const* Project_GetDecalMaterial(uint32_t uIndex);

    // The platform's half (nothing on this platform: clipped strips are not drawn).
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();

private:
    static Tolva_Decal_Handler* s_pxHandler;
    static Tolva_Vector_3 s_xCurrentDecalNormal;
};
