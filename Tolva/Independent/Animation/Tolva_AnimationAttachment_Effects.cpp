// The attachments' particle effects by default: the effect host's.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"

#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cstdint>

unsigned int Tolva_AnimationAttachment_Neighbours::CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                unsigned int uEffectHash, unsigned int uEffectFlags, unsigned int uExtra)
{
    // The host takes 16 bits of flags, so the upper half of the caller's value is dropped: 0x12345
    // arrives as 0x2345. The two null arguments are fixed here, so callers of this interface can't
    // supply them.
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uEffectHash, nullptr, static_cast<uint16_t>(uEffectFlags), uExtra,
                                              nullptr);
}

bool Tolva_AnimationAttachment_Neighbours::EffectExists(unsigned int uHandle) const
{
    // Handle 0 is answered without a lookup. Any other handle counts as existing just as long as
    // the host still finds its effect.
    return uHandle != 0 && Tolva_PFX_EffectHost::Get().GetEffect(uHandle) != nullptr;
}

void Tolva_AnimationAttachment_Neighbours::StartEffect(unsigned int uHandle)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StartEffect(uHandle);
}

void Tolva_AnimationAttachment_Neighbours::StopEffect(unsigned int uHandle, bool bAttachmentStop)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, bAttachmentStop);
}

// Passed by reference, so that the host can clear the caller's own copy.
void Tolva_AnimationAttachment_Neighbours::DestroyEffect(unsigned int& ruHandle) { Tolva_PFX_EffectHost::Get().DestroyEffect(ruHandle); }

bool Tolva_AnimationAttachment_Neighbours::SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition,
                                                             Tolva_Matrix_3x3 const& rxOrientation, bool bNotStarted)
{
    if (ruHandle == 0)
        return false;
    // The host clears a handle whose effect is gone.
    Tolva_PFX_EffectHost::Get().SetEffectPosition(ruHandle, rxPosition, rxOrientation, bNotStarted);
    // Must be read after the host call, which may have zeroed the handle; the answer is therefore
    // whether the effect survived the call.
    return ruHandle != 0;
}

void Tolva_AnimationAttachment_Neighbours::SetEffectInvisibleByAttachment(unsigned int uHandle, bool bHidden)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().SetEffectInvisibleByAttachment(uHandle, bHidden);
}
