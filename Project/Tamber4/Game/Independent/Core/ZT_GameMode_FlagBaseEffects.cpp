// The game modes' default flag base effects: particle effects of the
// effect host, upright at the flag's start, stopped and forgotten on return.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace ZT_GameMode_FlagBaseEffects_Local
{
namespace
{
constexpr uint16_t kusFlagBaseEffectFlags = 15;
constexpr unsigned int kuNoOwner = 999;
} // namespace
} // namespace ZT_GameMode_FlagBaseEffects_Local

unsigned int ZT_GameMode_Neighbours::StartEffect(unsigned int uEffectHash, float const (&afPosition)[3])
{
    using namespace ZT_GameMode_FlagBaseEffects_Local;
    Tolva_Matrix_3x3 const xUpright;
    return Tolva_PFX_EffectHost::Get().Create(Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]), xUpright, uEffectHash, nullptr,
                                              kusFlagBaseEffectFlags, kuNoOwner, nullptr);
}

bool ZT_GameMode_Neighbours::IsEffectRunning(unsigned int uHandle) const
{
    return uHandle != 0 && Tolva_PFX_EffectHost::Get().GetEffect(uHandle) != nullptr;
}

void ZT_GameMode_Neighbours::StopEffect(unsigned int uHandle)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, true);
}
