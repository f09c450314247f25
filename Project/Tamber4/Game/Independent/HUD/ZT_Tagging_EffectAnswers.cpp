// The tags' particle effects are the effect host's.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace ZT_Tagging_EffectAnswers_Local
{
namespace
{
constexpr uint16_t kusPriority = 15;

// Writes the tag's scale into the new effect's size and release rate.
class ScaleBoth : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    explicit ScaleBoth(float fScale) : m_fScale(fScale) {}
    // A null effect is passed over, so a creation that yields nothing writes no scale. Otherwise
    // the one value goes into both settings: 0.5 sets size and release rate to 0.5 each.
    void PostCreate(Tolva_PFX_Effect* pxEffect) override
    {
        if (!pxEffect)
            return;
        pxEffect->SetScale(m_fScale);
        pxEffect->SetReleaseRateScale(m_fScale);
    }

private:
    float m_fScale;
};
} // namespace
} // namespace ZT_Tagging_EffectAnswers_Local

unsigned int ZT_Tagging_Neighbours::CreateEffect(unsigned int uHash, Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection,
                                                 unsigned int uOwner, float fScale)
{
    using namespace ZT_Tagging_EffectAnswers_Local;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xDirection);
    // Scales past 1 are clamped; below 0 (or not a number) none is written.
    bool const bScaled = fScale >= 0.0f;
    // A scale of 2.5 is held as 1 and 0.4 stays 0.4. Not-a-number fails the test above, so it is
    // held here but the functor is never passed. The functor is a local, so the pointer given to
    // the host is good only until this function returns.
    ScaleBoth xScale(fScale > 1.0f ? 1.0f : fScale);
    return Tolva_PFX_EffectHost::Get().Create(xPosition, xOrientation, uHash, nullptr, kusPriority, uOwner, bScaled ? &xScale : nullptr);
}

bool ZT_Tagging_Neighbours::EffectExists(unsigned int uHandle)
{
    // Handle 0 is CreateEffect's "none made", so it is answered here without asking the host.
    return uHandle != 0 && Tolva_PFX_EffectHost::Get().GetEffect(uHandle) != nullptr;
}

void ZT_Tagging_Neighbours::DestroyEffect(unsigned int uHandle, bool bStopNow)
{
    // Callers may pass a stored handle without checking that an effect was ever made: 0 does
    // nothing.
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, bStopNow);
}

void ZT_Tagging_Neighbours::SetEffectHidden(unsigned int uHandle, bool bHidden)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().SetEffectInvisibleByAttachment(uHandle, bHidden);
}
