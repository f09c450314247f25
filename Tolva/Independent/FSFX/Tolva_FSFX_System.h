#pragma once
// Tolva_FSFX_System: full-screen post effects. The template store (by name
// hash, filed under resource banks, with override maps), the handlers that
// say which templates are drawn and how strongly, two fixed-intensity
// template slots and the cutscene's template, rendered in that order with
// at most a few components of each kind a frame (the last ones drawn win).
//
//   Tolva_FSFX_System::SetValueInDefaultHandler(uTemplateHash, 1.0f, 0.5f);
//   Tolva_FSFX_Template const* p = Tolva_FSFX_System::FindTemplate(uHash);
//
// Engine message 39 (client): u32 template hash, f32 value, f32 time; sets
// the value in the default handler.
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// store is filled by the thread that loads archives; the two fixed-intensity
// slots may be filled or emptied from any thread.
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"

#include <atomic>
#include <vector>

class Tolva_Message;

class Tolva_FSFX_System
{
public:
    static constexpr unsigned int kuDefaultHandlerID = 1;
    static constexpr unsigned short kusValueMessageID = 39;
    static constexpr unsigned int kuNumTypeIndices = Tolva_FSFX_Component::kuNumTypeIndices;

    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Updates every handler and the frame-rate average.
    static void Update();
    static void Render();
    static float GetSmoothedFrameRate() { return s_fSmoothedFrameRate; }

    // Device half: the component renderers' pipelines and targets (depth of
    // field, motion blur, fish-eye, bloom, radial blur, texture blend,
    // colour correction, in that order).
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    // The game's own set-up, reset and shut-down of the effects.
    static void PlatformProject_Initialise();
    static void PlatformProject_Reset();
    static void PlatformProject_Shutdown();
    static void Platform_BeginRender() {}
    static void Platform_EndRender() {}
    static void Platform_SetViewport(float, float, float, float) {}

    // Null when a handler with the identifier exists.
    static Tolva_FSFX_Handler* AddHandler(unsigned int uID);
    static void RemoveHandler(Tolva_FSFX_Handler* pxHandler);
    static Tolva_FSFX_Handler* FindHandler(unsigned int uID);
    // Null when an override handler exists; while set it alone of the
    // handlers is drawn.
    static Tolva_FSFX_Handler* AddOverrideHandler(unsigned int uID);
    static Tolva_FSFX_Handler* GetDefaultHandler() { return s_pxDefaultHandler; }
    static Tolva_FSFX_Handler* GetOverrideHandler() { return s_pxOverrideHandler; }
    static std::vector<Tolva_FSFX_Handler*> const& GetHandlers() { return s_xHandlerContainer; }
    static void ClearAllHandlerTemplates();
    static void SetValueInDefaultHandler(unsigned int uID, float fValue, float fTime);
    static float GetFirstValueFromAllHandlers(unsigned int uID);
    // Message 39; a message of another length or with a value or time that
    // is not finite is refused with a console line.
    static bool HandleValueMessage(Tolva_Message const* pxMessage);

    // Null answers false. A template whose name hash is stored already is
    // destroyed and the stored one is filed under the current bank too.
    static bool AddTemplate(Tolva_FSFX_Template* pxTemplate);
    // After the current override map's replacement (none while 0).
    static Tolva_FSFX_Template const* FindTemplate(unsigned int uHash);
    static void SetCurrentOverride(unsigned int uMapHash) { s_uCurrentOverride = uMapHash; }
    static unsigned int GetCurrentOverride() { return s_uCurrentOverride; }

    // The fixed-intensity slots: the slot taken (0 or 1), or -1.
    static int AddExistingTemplate(unsigned int uHash);
    // Sets the slot's fixed intensity; answers its environmental flag.
    static bool UpdateExistingTemplate(int iSlot, float fIntensity);
    // Empties the slot; answers -1.
    static int RemoveExistingTemplate(int iSlot);


    static unsigned int GetAllowedLimitForComponentType(unsigned int uType)
    {
        return s_auComponentAllowedLimits[Tolva_FSFX_Component::GetIndexFromType(uType)];
    }
    // Each template drawn this frame: handlers' items with their values,
    // the slots with -1, the cutscene's with -2, then the override
    // handler's items. A filter of 0 matches every identifier.
    static void EnumerateRenderedTemplates(Tolva_FSFX_Handler::EnumerateCallback pfnCallback, void* pUser,
                                           unsigned int uFilter);
    // Counts this frame's components by kind and moves each kind's first
    // drawn occurrence so only the last limit-many are drawn.
    static void UpdateComponentOccurrencyCounters(int* piCounts, int* piFirst);
    static void SetViewport(float fX, float fY, float fWidth, float fHeight);

    static inline Tolva_ResourceSetWithOverride<Tolva_FSFX_Template, 6> s_xTemplateContainer;
    // The viewport last passed to the device.
    static inline float m_fX = 0.0f, m_fY = 0.0f, m_fWidth = 1.0f, m_fHeight = 1.0f;

private:
    static void SetFrameRateTable(float fRate);
    static void RenderAll(int* piCounts, int const* piFirst, int const* piLimits);

    static inline std::vector<Tolva_FSFX_Handler*> s_xHandlerContainer;
    static inline Tolva_FSFX_Handler* s_pxDefaultHandler = nullptr;
    static inline Tolva_FSFX_Handler* s_pxOverrideHandler = nullptr;
    static inline std::atomic<Tolva_FSFX_Template*> s_apxSortedTemplatesList[2] = {};
    static inline unsigned int s_auComponentAllowedLimits[kuNumTypeIndices] = {};
    static inline unsigned int s_uCurrentOverride = 0;
    static inline float s_fSmoothedFrameRate = 60.0f;
    static inline float s_afFPSTable[10] = {};
    static inline unsigned int s_uCurFPSTableEntry = 0;
};
