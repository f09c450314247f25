#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tolva_PFX_Effect_Local
{
namespace
{
Tolva_PFX_EffectHost g_xDefaultHost;
Tolva_PFX_EffectHost* g_pxHost = nullptr;
} // namespace
} // namespace Tolva_PFX_Effect_Local

using namespace Tolva_PFX_Effect_Local;

Tolva_PFX_Effect_Template const* Tolva_PFX_EffectHost::GetEffectTemplate(unsigned int uHash)
{
    return Tolva_PFX_TemplateStorage<Tolva_PFX_Effect_Template, 9u>::GetTemplateByHash(uHash, true);
}

unsigned int Tolva_PFX_EffectHost::Create(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int, Tolva_PFX_Volume const*,
                                          uint16_t, unsigned int, Tolva_PFX_Effect_PostCreateFunctor*)
{
    return 0;
}

Tolva_PFX_Effect* Tolva_PFX_EffectHost::GetEffect(unsigned int) { return nullptr; }
void Tolva_PFX_EffectHost::StartEffect(unsigned int) {}
void Tolva_PFX_EffectHost::StopEffect(unsigned int, bool) {}
void Tolva_PFX_EffectHost::SetEffectPosition(unsigned int&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool) {}
float Tolva_PFX_EffectHost::GetEffectAge(unsigned int) { return 0.0f; }
void Tolva_PFX_EffectHost::SetEffectInvisibleByAttachment(unsigned int, bool) {}

void Tolva_PFX_EffectHost::Set(Tolva_PFX_EffectHost* pxHost) { g_pxHost = pxHost; }
Tolva_PFX_EffectHost& Tolva_PFX_EffectHost::Get() { return g_pxHost ? *g_pxHost : g_xDefaultHost; }
