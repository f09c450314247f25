// The bullet camera's particle effects are the effect host's: kept effects
// for its trail and explosions, and one-shot effects at ricochets with
// their own time scale.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_BulletCam2_EffectAnswers_Local
{
namespace
{
// Both values go unchanged into each creation in this file, so the one-shot effects and the
// stoppable ones start with the same flags and the same owner.
constexpr uint16_t kusEffectFlags = 15;
constexpr unsigned int kuNoOwner = 999;

// Overrides the new effect's time scale before its first step.
class TimeScale : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    explicit TimeScale(float fScale) : m_fScale(fScale) {}
    void PostCreate(Tolva_PFX_Effect* pxEffect) override
    {
        // A null effect is passed over; otherwise the stored scale goes to the effect as a
        // deferred command.
        if (pxEffect)
            pxEffect->ProcessDeferredCommand(TOLVA_PFX_COMMAND_SET_TIME_SCALE, m_fScale);
    }

private:
    float m_fScale;
};

// Both ways of creating an effect meet here. The functor may be null, and the effect is then
// created with its time scale untouched.
unsigned int CreateFacing(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                          Tolva_PFX_Effect_PostCreateFunctor* pxFunctor)
{
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxDirection);
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, xOrientation, uHash, nullptr, kusEffectFlags, kuNoOwner, pxFunctor);
}
} // namespace
} // namespace ZT_BulletCam2_EffectAnswers_Local

unsigned int ZT_BulletCam2_Neighbours::CreateParticleEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Vector_3 const& rxDirection)
{
    return ZT_BulletCam2_EffectAnswers_Local::CreateFacing(uHash, rxPosition, rxDirection, nullptr);
}

void ZT_BulletCam2_Neighbours::StopParticleEffect(unsigned int uHandle)
{
    // Handle 0 counts as no effect, so a caller may pass a handle that was never filled in.
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, false);
}

void ZT_BulletCam2_Neighbours::StartParticleEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                                                   float fTimeScale)
{
    // The functor is a local, so its pointer is good only until this method returns.
    ZT_BulletCam2_EffectAnswers_Local::TimeScale xTimeScale(fTimeScale);
    // The handle is dropped, so StopParticleEffect cannot be used on these effects later.
    ZT_BulletCam2_EffectAnswers_Local::CreateFacing(uHash, rxPosition, rxNormal, &xTimeScale);
}
