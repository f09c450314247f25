// ZT_ItemPercept: the scope glint, and its default neighbours (the glint
// effect, plain scaled effects, the glint blueprint's steps).
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_GlintPFX_Effect.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <algorithm>

namespace ZT_ItemPercept_GlintLocal
{
// Creation flags of a glint (the main-thread update is added by the glint).
constexpr uint16_t kusGlintFlags = 0x40F;
constexpr unsigned int kuGlintBlueprintType = 0xC41C0D5Bu;
constexpr unsigned int kuFadeStep = 0x0F94567Eu;
constexpr unsigned int kuGrowStep = 0x7216DA22u;
// The age a glint is held below: at 1 its particles would be at their end.
constexpr float kfHighestAge = 0.999f;
} // namespace ZT_ItemPercept_GlintLocal

// ---- neighbours --------------------------------------------------------------------

unsigned int ZT_ItemPercept_Neighbours::CreateGlint(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                                    Tolva_Matrix_3x3 const& rxOrientation, float fAge, float fLifeLimit,
                                                    float fScale, unsigned int uGuid)
{
    // The result is a handle, not a pointer. The other glint methods look the effect up by it
    // again on each call, and PlayGlintEffect reads 0 as failure.
    return ZT_GlintPFX_Effect::Create(rxPosition, rxOrientation, uEffect, fAge, fLifeLimit, fScale,
                                      ZT_ItemPercept_GlintLocal::kusGlintFlags, uGuid);
}

unsigned int ZT_ItemPercept_Neighbours::CreateScaledEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                                           Tolva_Matrix_3x3 const& rxOrientation, float fScale, unsigned int uGuid)
{
    // The host's Create has no scale argument, so the scale is handed over in a functor run on the
    // new effect.
    Tolva_PFX_Effect_PostCreateFunctor_Scale xScale(fScale);
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uEffect, nullptr, ZT_ItemPercept_GlintLocal::kusGlintFlags,
                                              uGuid, &xScale);
}

void ZT_ItemPercept_Neighbours::SetGlint(unsigned int uHandle, Tolva_Vector_3 const* pxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                         float fAge, float fScale)
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // The effect may have ended since the last update, so the handle is resolved each time and an
    // ended effect is ignored.
    Tolva_PFX_Effect* const pxEffect = rxHost.GetEffect(uHandle);
    if (!pxEffect)
        return;
    // Handles from CreateScaledEffect arrive here too. Those effects are not glints and have no
    // particle age to set, but they still take the scale and position below.
    if (auto* const pxGlint = dynamic_cast<ZT_GlintPFX_Effect*>(pxEffect))
        pxGlint->SetParticleAge(fAge);
    pxEffect->SetScale(fScale);
    // A null position leaves the effect where it was, and the orientation is then not read.
    if (pxPosition)
        rxHost.SetEffectPosition(uHandle, *pxPosition, rxOrientation, false);
}

bool ZT_ItemPercept_Neighbours::GlintAlive(unsigned int uHandle) const
{
    return uHandle != 0 && Tolva_PFX_EffectHost::Get().GetEffect(uHandle) != nullptr;
}

void ZT_ItemPercept_Neighbours::StopGlint(unsigned int uHandle)
{
    if (uHandle)
        Tolva_PFX_EffectHost::Get().DestroyEffect(uHandle);
}

void ZT_ItemPercept_Neighbours::GlintSteps(float& rfFade, float& rfGrow) const
{
    using namespace ZT_ItemPercept_GlintLocal;
    // Both steps are set before the lookup, so the early return leaves usable values. A step of 1
    // crosses the whole age range in one update: fading from 0.4 gives -0.6 and stops the glint at
    // once.
    rfFade = rfGrow = 1.0f;
    Tolva_Blueprint const* const pxBase = Tolva_Blueprint_System::TypeExists(kuGlintBlueprintType)
                                              ? Tolva_Blueprint_System::GetBlueprintByHashID(kuGlintBlueprintType, Tolva_GetHashID("Base"))
                                              : nullptr;
    if (!pxBase)
        return;
    rfFade = pxBase->GetParameterAsFloat(kuFadeStep, 1.0f);
    rfGrow = pxBase->GetParameterAsFloat(kuGrowStep, 1.0f);
}

bool ZT_ItemPercept_Neighbours::IsAdversarialMultiplayer() const { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }

// ---- the glint ---------------------------------------------------------------------

unsigned int ZT_ItemPercept::GetGlintMarkerID() const
{
    ZT_ActiveType_Firearm const* const pxFirearm = Firearm();
    // A 0 here means no firearm or no glint marker, and it makes PlayGlintEffect refuse.
    return pxFirearm ? pxFirearm->GetHash(ZT_ActiveType_Firearm::H_MARKER_GLINT) : 0u;
}

// A negative fStrength asks for a plain scaled effect instead of an aged glint. True means that an
// effect was created, not that the percept kept its handle.
bool ZT_ItemPercept::PlayGlintEffect(float fStrength, float fSpread, float fLifetime, unsigned int uEffect)
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* const pxFirearm = Firearm();
    // An effect given by the caller overrides the firearm's own. The marker still comes from the
    // firearm, so an item that is not one shows nothing even with uEffect set.
    unsigned int const uGlint = uEffect ? uEffect : (pxFirearm ? pxFirearm->GetHash(ZT_ActiveType_Firearm::H_SCOPE_GLINT) : 0u);
    unsigned int const uMarker = GetGlintMarkerID();
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The glint hangs at its marker on the item's model or the owner's;
    // without one there is nowhere to show it.
    if (!uGlint || !uMarker || !GetMarkerLocationFromAttachment(uMarker, uMarker, xPosition, xOrientation))
        return false;
    // A glint without a positive lifetime is kept so that UpdateGlintEffect can drive it, and in
    // adversarial multiplayer every glint is. Otherwise the handle is not stored and later updates
    // do not touch that effect.
    bool const bKept = !(fLifetime > 0.0f) || rxN.IsAdversarialMultiplayer();
    float fAge = 0.0f;
    unsigned int uHandle = 0;
    if (fStrength < 0.0f)
        uHandle = rxN.CreateScaledEffect(uGlint, xPosition, xOrientation, fSpread, GetOwnerGUID());
    else
    {
        // With a lifetime, strength is the starting age, so 1.4 becomes 1. Without one the glint
        // starts at age 0 and is grown by UpdateGlintEffect.
        fAge = fLifetime > 0.0f ? std::clamp(fStrength, 0.0f, 1.0f) : 0.0f;
        uHandle = rxN.CreateGlint(uGlint, xPosition, xOrientation, fAge, fLifetime, fSpread, GetOwnerGUID());
    }
    // Leaving before the stop below means that a failed creation does not cost the percept the
    // glint it already shows.
    if (!uHandle)
        return false;
    if (bKept)
    {
        // The old glint must go before the new handle is stored. StopGlintEffect destroys whatever
        // m_uGlintEffect names and zeroes the age, so in the other order it would kill the new
        // glint.
        StopGlintEffect();
        m_uGlintEffect = uHandle;
        m_fGlintAge = fAge;
    }
    return true;
}

bool ZT_ItemPercept::IsGlintValidForUpdate() const { return ZT_ItemPercept_Neighbours::Get().GlintAlive(m_uGlintEffect); }

void ZT_ItemPercept::UpdateGlintEffect(float fLimit, float fValue, bool bFading)
{
    using namespace ZT_ItemPercept_GlintLocal;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    // The effect can end by itself. Dropping its handle here keeps later calls from working on it.
    if (!rxN.GlintAlive(m_uGlintEffect))
    {
        m_uGlintEffect = 0;
        return;
    }
    float fFade = 1.0f;
    float fGrow = 1.0f;
    rxN.GlintSteps(fFade, fGrow);
    float fAge = m_fGlintAge;
    if (bFading)
    {
        // Fading lowers the age until it reaches 0 and then destroys the glint. From 0.25 with a
        // step of 0.125, the first update leaves 0.125 and the second stops it.
        fAge -= fFade;
        if (fAge <= 0.0f)
            return StopGlintEffect();
    }
    else
        fAge = std::min(fAge + fGrow, fLimit);
    // fLimit comes from the caller and may be 1 or more. Age 0.5 plus a step of 1 with limit 1
    // gives 1, which is held at 0.999. A negative limit ends at 0.
    m_fGlintAge = std::clamp(fAge, 0.0f, kfHighestAge);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    unsigned int const uMarker = GetGlintMarkerID();
    // When the marker cannot be found, SetGlint gets a null position, so age and scale still
    // advance while the glint stays in place.
    bool const bMarker = uMarker && GetMarkerLocationFromAttachment(uMarker, uMarker, xPosition, xOrientation);
    rxN.SetGlint(m_uGlintEffect, bMarker ? &xPosition : nullptr, xOrientation, m_fGlintAge, fValue);
}

void ZT_ItemPercept::StopGlintEffect()
{
    // With no glint kept this just resets the two fields, so callers need not ask first.
    if (m_uGlintEffect)
        ZT_ItemPercept_Neighbours::Get().StopGlint(m_uGlintEffect);
    m_uGlintEffect = 0;
    m_fGlintAge = 0.0f;
}
