/*
 * Holds two setters for the class's static state: one turns a 0 to 1 setting into the output
 * gamma, the other appends to a fixed array of callbacks.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void Tolva_RUVO_Graphics::SetGamma(float fValue)
{
    // A higher setting lowers the gamma: 0.25 gives 0.975 + 0.175 = 1.15.
    if (fValue <= 0.0f)
        s_fCurrentGamma = 1.3f;
    else if (fValue >= 1.0f)
        s_fCurrentGamma = 0.7f;
    else
        s_fCurrentGamma = (1.0f - fValue) * 1.3f + fValue * 0.7f;
}

void Tolva_RUVO_Graphics::AddResChangeCallback(void (*pfnCallback)())
{
    if (!pfnCallback)
        return;
    // A system brought up again (a graphics restart) registers once.
    for (uint32_t u = 0; u < s_uNumResChangeCallbacks; ++u)
        if (s_apfnResChangeCallbacks[u] == pfnCallback)
            return;
    // Checked after the duplicate search, so registering a known callback again stays silent even
    // when full.
    if (s_uNumResChangeCallbacks >= kuMaxResChangeCallbacks)
    {
        Tolva_CommandConsole::Printf("Renderer: resolution-change callback refused (all %u in use)\n",
                                     kuMaxResChangeCallbacks);
        return;
    }
    s_apfnResChangeCallbacks[s_uNumResChangeCallbacks++] = pfnCallback;
}
