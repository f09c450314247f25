// The game's own full-screen effect handler. What the game asks of effects
// by name (heart rate, scopes, bullet cameras, messages) is raised and faded
// there; the effect system updates and draws it with its default handler.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <cmath>

namespace ZT_Core_FSFX_Local
{
namespace
{
Tolva_FSFX_Handler* g_pxHandler = nullptr;
} // namespace
} // namespace ZT_Core_FSFX_Local

void ZT_Core::CreateFSFXHandler()
{
    using namespace ZT_Core_FSFX_Local;
    if (g_pxHandler)
        return;
    g_pxHandler = Tolva_FSFX_System::AddHandler(kuFSFXHandlerID);
    if (!g_pxHandler)
        g_pxHandler = Tolva_FSFX_System::FindHandler(kuFSFXHandlerID);
}

void ZT_Core::DestroyFSFXHandler()
{
    using namespace ZT_Core_FSFX_Local;
    if (g_pxHandler)
        Tolva_FSFX_System::RemoveHandler(g_pxHandler);
    g_pxHandler = nullptr;
}

void ZT_Core::ResetFSFXValues()
{
    if (ZT_Core_FSFX_Local::g_pxHandler)
        ZT_Core_FSFX_Local::g_pxHandler->ResetAllTemplates();
}

Tolva_FSFX_Handler* ZT_Core::GetFSFXHandler() { return ZT_Core_FSFX_Local::g_pxHandler; }

void ZT_Core::SetFSFXValue(unsigned uEffect, float fValue, float fFadeTime)
{
    using namespace ZT_Core_FSFX_Local;
    if (!g_pxHandler || uEffect == 0 || !std::isfinite(fValue))
        return;
    float const fTime = std::isfinite(fFadeTime) && fFadeTime > 0.0f ? fFadeTime : 0.0f;
    g_pxHandler->SetValue(uEffect, fValue, fTime);
}

bool ZT_Core::GetFSFXValue(unsigned uEffect, float& rfValue)
{
    using namespace ZT_Core_FSFX_Local;
    return g_pxHandler && uEffect != 0 && g_pxHandler->GetValue(uEffect, rfValue);
}
