#pragma once
// Test-only access to a dialogue controller's authored fields. Tests set
// them here, then pass the controller through its own record so that the
// event, the valid lines and the deck are found as on loading.
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueController.h"

#include <vector>

struct Tolva_DialogueControllerTestAccess
{
    using C = Tolva_ServerEntity_DialogueController;

    static void SetLines(C& rx, std::vector<Tolva_DialogueController_Line> const& xLines)
    {
        rx.m_uNumLines = static_cast<unsigned int>(xLines.size());
        rx.m_pxLines.reset(xLines.empty() ? nullptr : new Tolva_DialogueController_Line[xLines.size()]);
        for (size_t u = 0; u < xLines.size(); ++u)
            rx.m_pxLines[u] = xLines[u];
    }
    static void SetMappings(C& rx, std::vector<Tolva_DialogueController_Mapping> const& xMappings)
    {
        rx.m_uNumMappings = static_cast<unsigned int>(xMappings.size());
        rx.m_pxMappings.reset(xMappings.empty() ? nullptr : new Tolva_DialogueController_Mapping[xMappings.size()]);
        for (size_t u = 0; u < xMappings.size(); ++u)
            rx.m_pxMappings[u] = xMappings[u];
    }
    static void SetEventHash(C& rx, unsigned int uHash) { rx.m_uEventHash = uHash; }
    // The event as reading would find it, so that the mappings are written.
    static void SetEvent(C& rx, Tolva_Dialogue_Event* pxEvent) { rx.m_pxEvent = pxEvent; }
    static void SetDelays(C& rx, bool bPlayOnce, bool bRandom, float fMin, float fMax)
    {
        rx.m_bPlayOnce = bPlayOnce;
        rx.m_bRandomDelay = bRandom;
        rx.m_fMinDelay = fMin;
        rx.m_fMaxDelay = fMax;
    }
    static unsigned int GetDeckLength(C const& rx) { return rx.m_uDeckLength; }
};
