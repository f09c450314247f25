/*
 * Passes the engine's decal life cycle on to the clipped-decal handler, the platform half and the
 * projected-box decals. AddDecal feeds only the projected boxes; the handler is made in
 * Initialise, rendered while its switch is on, and told to drop its buffer chain on resets. The
 * template and material lookups forward to Tolva_Decal_Manager, and the projected-box code calls
 * back through them.
 */
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"

#include "Tolva/Independent/Decals/Tolva_Decal_Handler.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

Tolva_Decal_Handler* Tolva_Decal_System::s_pxHandler = nullptr;
Tolva_Vector_3 Tolva_Decal_System::s_xCurrentDecalNormal;

namespace
{
// The render switch "Render.Enable.Decals".
constexpr unsigned int kuDecalSystemRenderSwitch = 8;
} // namespace

void Tolva_Decal_System::Initialise()
{
    Project_SetupTemplates();
    Platform_Initialise();
    // A repeated Initialise keeps the handler it has; Shutdown nulls the pointer, so the next
    // Initialise makes a new one.
    if (!s_pxHandler)
        s_pxHandler = new Tolva_Decal_Handler();
    Tolva_DeferredDecals_System::Initialise();
}

void Tolva_Decal_System::Reset()
{
    if (s_pxHandler)
        s_pxHandler->DropBufferChain();
    Platform_Reset();
    Tolva_DeferredDecals_System::ResetAll();
}

void Tolva_Decal_System::ResetBeforeLoad()
{
    if (s_pxHandler)
        s_pxHandler->DropBufferChain();
    // Only the dynamic ring is emptied here; the static decals stay, while Reset drops both.
    Tolva_DeferredDecals_System::ResetDynamic();
}

void Tolva_Decal_System::Shutdown()
{
    delete s_pxHandler;
    s_pxHandler = nullptr;
    Platform_Shutdown();
    Tolva_DeferredDecals_System::Shutdown();
}

void Tolva_Decal_System::AddDecal(Tolva_Decal_CreationParams const& rxParams, bool)
{
    if (rxParams.m_pxTemplate && rxParams.m_pxTemplate->m_iMaterialIndex != 0)
        Tolva_DeferredDecals_System::AddDecal(rxParams);
}

void Tolva_Decal_System::Render()
{
    if (s_pxHandler && Tolva_Render::IsSystemEnabled(kuDecalSystemRenderSwitch))
        s_pxHandler->Platform_Render();
}

void Tolva_Decal_System::ResetHandlerCallback(uint32_t, Tolva_Decal_Handler* pxHandler)
{
    if (pxHandler)
        pxHandler->DropBufferChain();
}

Tolva_Decal_Template const* Tolva_Decal_System::Project_GetDecalTemplate(uint32_t uID)
{
    return Tolva_Decal_Manager::GetDecalTemplate(uID);
}

Tolva_Decal_Material const* Tolva_Decal_System::Project_GetDecalMaterial(uint32_t uIndex)
{
    return Tolva_Decal_Manager::GetDecalMaterial(uIndex);
}
