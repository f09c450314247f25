/*
 * Turns blueprints into attachments for a physical object, choosing the kind by the parameters a
 * blueprint carries. CreateAttachment makes the attachment and, for kinds other than the
 * detachable skin, applies the marker offset to the animation attachment inside it. AddAttachment
 * leaves the adding to the engine's manager and then switches on ragdoll under the ID it got back.
 * The skin kind puts its swap skin on after the engine's state change and, when detached, spawns
 * an ephemeron at the carrier's world placement; the effect kind settles its effect once, in its
 * constructor.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"

#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <new>

namespace ZT_PhysicalObject_AttachmentManager_Local
{
namespace
{
typedef ZT_PhysicalObject_AttachmentManager Manager;
// The header spells these hashes as literals; the asserts stop the build if a literal and its name
// drift apart.
static_assert(Tolva_GetHashID("Skin") == Manager::kuParamSkin);
static_assert(Tolva_GetHashID("PFX") == Manager::kuParamPFX);

// Tests presence, not value: a parameter that is there but reads as zero still selects its branch
// in CreateAttachment.
bool HasParameter(Tolva_Blueprint const& rxBlueprint, unsigned int uHash) { return rxBlueprint.GetParameterValueByHashID(uHash) != nullptr; }
} // namespace
} // namespace ZT_PhysicalObject_AttachmentManager_Local

bool ZT_PhysicalObject_AttachmentManager::ZT_PhysicalObject_Attachment_DetachableSkin::ChangeState(unsigned int uState, unsigned int uFlag)
{
    if (m_uSwapSkin == 0)
        return Tolva_PhysicalObject_Attachment_Skin::ChangeState(uState, uFlag);
    // The engine's change runs first, and a refusal leaves the shown skin alone. The swap skin
    // goes on afterwards, so it has the last word.
    if (!Tolva_PhysicalObject_Attachment_Skin::ChangeState(uState, uFlag))
        return false;
    if (Tolva_AnimationAttachment* const pxCarrier = GetAnimationAttachment())
        if (Tolva_Animation* const pxAnimation = pxCarrier->GetAttachedAnimation())
            pxAnimation->SetSkin(m_uSwapSkin, 0);
    return true;
}

unsigned int ZT_PhysicalObject_AttachmentManager::ZT_PhysicalObject_Attachment_DetachableSkin::SpawnEntity(Tolva_Vector_3 const& rxVelocity)
{
    Tolva_AnimationAttachment const* const pxCarrier = GetAnimationAttachment();
    if (!pxCarrier || !GetManager().GetOwnerAnimation() || GetSkinHash() == 0)
        return kuNoGuid;
    ZT_ClientEntity_Ephemeron::Params xParams;
    if (!pxCarrier->GetWorldRelativePosition(&xParams.xPosition, &xParams.xOrientation))
        return kuNoGuid;
    xParams.uModelHash = GetSkinHash();
    xParams.xVelocity = rxVelocity;
    xParams.uAttachToGuid = GetManager().GetOwnerGuid();
    xParams.fLifetime = ZT_ClientEntity_Ephemeron::kfUnlimitedLifetime;
    xParams.fMass = 1.0f;
    xParams.fFriction = 0.1f;
    xParams.fElasticity = 0.1f;
    xParams.fMaxDistance = 100.0f;
    ZT_ClientEntity_Ephemeron::Create(xParams);
    return kuNoGuid;
}

ZT_PhysicalObject_AttachmentManager::ZT_PhysicalObject_Attachment_PFX::ZT_PhysicalObject_Attachment_PFX(
    Tolva_PhysicalObject_AttachmentManager& rxManager, Tolva_Blueprint const* pxBlueprint, unsigned int uID)
    : Tolva_PhysicalObject_Attachment(rxManager, pxBlueprint, uID)
{
    if (!pxBlueprint)
        return;
    m_uEffect = pxBlueprint->GetParameterAsHash(kuParamPFX, 0);
    if (m_uEffect == 0)
    {
        Tolva_Collection_Vector<unsigned int> xEffects;
        pxBlueprint->EnumerateParamsIntoCollection(kuParamPFX, 2, xEffects);
        // No entries: nothing is drawn, so the shared sequence is untouched.
        if (xEffects.GetCount() > 0)
            m_uEffect = xEffects[Tolva_Random::s_xSharedGenerator.GetIntBelow(xEffects.GetCount())];
    }
    // Zero here means no direct hash and no usable entry; a drawn entry may itself be zero. No
    // animation attachment is set then, so CreateAttachment has nothing to offset.
    if (m_uEffect == 0)
        return;
    // m_uEffect is already set at this point, so a nonzero GetEffectHash does not prove that the
    // effect was allocated.
    auto* const pxEffect = new (std::nothrow) Tolva_AnimationAttachment_PFX(m_uEffect, kusEffectFlags, rxManager.GetOwnerGuid());
    if (!pxEffect)
        return;
    pxEffect->SetID(static_cast<int>(uID));
    pxEffect->SetDeleteOnUnlink(false);
    SetAnimationAttachment(pxEffect);
}

Tolva_PhysicalObject_AttachmentManager::Tolva_PhysicalObject_Attachment* ZT_PhysicalObject_AttachmentManager::CreateAttachment(
    Tolva_Blueprint const* pxBlueprint, unsigned int uID)
{
    using namespace ZT_PhysicalObject_AttachmentManager_Local;
    if (!pxBlueprint)
        return nullptr;
    Tolva_PhysicalObject_Attachment* pxAttachment = nullptr;
    // The order of these tests decides when a blueprint carries several parameters: one with both
    // Skin and PFX becomes a skin.
    if (HasParameter(*pxBlueprint, kuParamEngineKind))
        pxAttachment = Tolva_PhysicalObject_AttachmentManager::CreateAttachment(pxBlueprint, uID);
    else if (HasParameter(*pxBlueprint, kuParamSkin))
    {
        unsigned int const uSkin = pxBlueprint->GetParameterAsHash(kuParamSkin, 0);
        // With skin A loaded the swap is A; with A not loaded and a fallback B it is B; with no
        // fallback given it is A again.
        unsigned int const uSwap =
            Tolva_Animation_System::GetSkin(uSkin) ? uSkin : pxBlueprint->GetParameterAsHash(kuParamFallbackSkin, uSkin);
        // Returns at once, so the marker offset below is not applied to detachable skins.
        return new (std::nothrow) ZT_PhysicalObject_Attachment_DetachableSkin(*this, pxBlueprint, uID, uSwap);
    }
    else if (HasParameter(*pxBlueprint, kuParamPFX))
        pxAttachment = new (std::nothrow) ZT_PhysicalObject_Attachment_PFX(*this, pxBlueprint, uID);
    else
        pxAttachment = Tolva_PhysicalObject_AttachmentManager::CreateAttachment(pxBlueprint, uID);
    // Covers a failed allocation as well as an attachment that carries nothing to offset.
    if (pxAttachment && pxAttachment->GetAnimationAttachment())
    {
        Tolva_Vector_3 const xOffset(pxBlueprint->GetParameterAsFloat(kuParamOffsetX, 0.0f), pxBlueprint->GetParameterAsFloat(kuParamOffsetY, 0.0f),
                                     pxBlueprint->GetParameterAsFloat(kuParamOffsetZ, 0.0f));
        pxAttachment->GetAnimationAttachment()->SetMarkerPointOffset(xOffset, Tolva_Quat());
    }
    return pxAttachment;
}

unsigned int ZT_PhysicalObject_AttachmentManager::AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker,
                                                                unsigned int uParentAttachment)
{
    unsigned int const uNewID = Tolva_PhysicalObject_AttachmentManager::AddAttachment(pxBlueprint, uID, uMarker, uParentAttachment);
    // Zero is taken as nothing added. The returned ID is used rather than uID, so the setting
    // reaches the attachment under the ID the engine's manager reported.
    if (uNewID != 0)
        SetRagdollEnabled(uNewID, true);
    return uNewID;
}
