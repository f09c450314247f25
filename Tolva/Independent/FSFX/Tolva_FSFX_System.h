#pragma once
// Tolva_FSFX_System: full-screen post effects. So far the template store (by
// name hash, filed under resource banks, with override maps); the handlers
// that draw templates are still to be built here.
//
//   Tolva_FSFX_Template const* p = Tolva_FSFX_System::s_xTemplateContainer.GetResource(uHash);
//
// Threads: main thread only (the engine's life cycle and frame steps); filled
// by the thread that loads archives.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

class Tolva_FSFX_System
{
public:
    // Takes message 39 (a template value) from the network; until the
    // handlers that draw templates are built it changes nothing.
    static void Initialise()
    {
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 39, &Tolva_Network_MessageTable::Consume);
        Platform_Initialise();
    }
    static void Reset() { Platform_Reset(); }
    static void Shutdown() { Platform_Shutdown(); }

    // Device half: the component renderers' pipelines and targets (depth of
    // field, motion blur, fish-eye, bloom, radial blur, texture blend,
    // colour correction, in that order).
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_BeginRender() {}
    static void Platform_EndRender() {}
    static void Platform_SetViewport(float, float, float, float) {}

    // Null answers false. A template whose name hash is stored already is
    // destroyed and the stored one is filed under the current bank too.
    static bool AddTemplate(Tolva_FSFX_Template* pxTemplate);

    static inline Tolva_ResourceSetWithOverride<Tolva_FSFX_Template, 6> s_xTemplateContainer;
};
