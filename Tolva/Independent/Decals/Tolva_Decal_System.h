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
