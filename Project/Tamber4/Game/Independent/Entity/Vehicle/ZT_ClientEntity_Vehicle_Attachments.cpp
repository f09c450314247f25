// The client vehicle's attachments: the blueprint's standard set and named
// list, the weak spots' models with their container states, the wheels
// destroyed before the client joined, the number plate's skin, and the
// material-response overrides of the weak spots' models.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

namespace ZT_ClientEntity_Vehicle_Attachments_Local
{
namespace
{
// The hash value of a blueprint entry; 0 for any other kind of value.
unsigned int HashOf(Tolva_Parameter const* pxEntry)
{
    // The type is tested before GetHash, and null before either, so callers can hand over the
    // result of GetParameterByIndex unchecked.
    return pxEntry && pxEntry->m_xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? pxEntry->m_xValue.GetHash() : 0u;
}
} // namespace
} // namespace ZT_ClientEntity_Vehicle_Attachments_Local

// Attaches in three passes: the standard set under hash 0, the named list under each entry's key,
// then the weak spots' models under the spots' own hashes. A destroyed vehicle gets none of them.
void ZT_ClientEntity_Vehicle::AddStandardVehicleAttachments()
{
    using ZT_ClientEntity_Vehicle_Attachments_Local::HashOf;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (m_bDestroyed || !pxBlueprint)
        return;
    // The standard set: every entry names an attachment blueprint.
    if (Tolva_Blueprint const* pxSet =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuAttachmentSetType, pxBlueprint->GetParameterAsHash(kuParamAttachmentSet, 0)))
        for (int i = 0, n = pxSet->GetNumParameters(true); i < n; ++i)
            if (Tolva_Blueprint const* pxAttachment =
                    Tolva_Blueprint_System::GetBlueprintByHashID(kuAttachmentType, HashOf(pxSet->GetParameterByIndex(i, true))))
                AddVehicleAttachment(pxAttachment, 0);
    // The named list: attachment hash to blueprint, of the vehicle's own type.
    if (Tolva_Blueprint const* pxList =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, pxBlueprint->GetParameterAsHash(kuParamAttachments, 0)))
        for (int i = 0, n = pxList->GetNumParameters(true); i < n; ++i)
        {
            Tolva_Parameter const* const pxEntry = pxList->GetParameterByIndex(i, true);
            if (Tolva_Blueprint const* pxAttachment = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, HashOf(pxEntry)))
                AddVehicleAttachment(pxAttachment, pxEntry->GetHashKey());
        }
    // The weak spots' models, in their current states.
    for (unsigned int u = 0; u < m_axWeakSpots.size(); ++u)
    {
        // Taken as a copy, because ChangeVehicleAttachmentContainerState writes to the entries of
        // m_axWeakSpots while these values are in use.
        WeakSpot const xSpot = m_axWeakSpots[u];
        if (Tolva_Blueprint const* pxModel =
                Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, pxBlueprint->GetParameterAsHash(xSpot.uHash, 0)))
        {
            AddVehicleAttachment(pxModel, xSpot.uHash);
            // Must follow the add, since the state is set on the attachment just made. The spot's
            // recorded state is passed back in, so the record keeps its value and the model is
            // brought in line with it.
            ChangeVehicleAttachmentContainerState(xSpot.uHash, xSpot.uContainerState);
        }
    }
    // Comes last because it looks up the number plate among the attachments added above.
    SetRandomNumberPlateVariant();
}

void ZT_ClientEntity_Vehicle::AddVehicleAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uHash)
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    if (!pxManager || !pxBlueprint)
        return;
    // The attachment has to exist before the loop below can change its state.
    pxManager->AddAttachment(pxBlueprint, uHash, 0, 0);
    // Bit n of m_uDestroyedWheels belongs to kauWheelAttachHashes[n]. With a value of 5, bits 0
    // and 2 are set, so only an attachment with the first or third wheel hash goes straight to the
    // destroyed state.
    for (unsigned int uWheel = 0; uWheel < 4; ++uWheel)
        if ((m_uDestroyedWheels >> uWheel) & 1u && uHash == kauWheelAttachHashes[uWheel])
            pxManager->ChangeAttachmentState(uHash, kuStateDestroyed, 0);
}

void ZT_ClientEntity_Vehicle::SetRandomNumberPlateVariant()
{
    using ZT_ClientEntity_Vehicle_Attachments_Local::HashOf;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    Tolva_AnimationAttachment* const pxPlate = GetAttachmentManager() ? GetAttachmentManager()->GetAnimationAttachment(kuNumberPlate) : nullptr;
    // The class hash is tested here because the static_cast further down relies on it: only an
    // animation attachment can take a skin.
    if (!pxBlueprint || !pxPlate || pxPlate->GetClassHash() != Tolva_AnimationAttachment_Animation::kuClassHash || !pxPlate->GetAttachedAnimation())
        return;
    Tolva_Blueprint const* const pxSkins =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, pxBlueprint->GetParameterAsHash(kuParamNumberPlateSkins, 0));
    if (!pxSkins)
        return;
    int const iCount = pxSkins->GetNumParameters(true);
    // An empty list passes 1 rather than 0 as the bound, so the generator is not asked for a
    // number below 0. With 3 skins the pick is 0, 1 or 2.
    unsigned int const uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(iCount > 0 ? static_cast<unsigned int>(iCount) : 1u);
    // An entry that is absent or holds no hash gives 0, and the plate then keeps the skin it has.
    if (unsigned int const uSkin = HashOf(pxSkins->GetParameterByIndex(static_cast<int>(uPick), true)))
        static_cast<Tolva_AnimationAttachment_Animation*>(pxPlate)->SetSkin(uSkin);
}

// Returns true when the attachment is in the wanted state already, otherwise what the manager
// reports for the change. Without a manager it returns false, but the weak spot's record has still
// been updated.
bool ZT_ClientEntity_Vehicle::ChangeVehicleAttachmentContainerState(unsigned int uAttachment, unsigned int uState)
{
    // The record is written before anything else because the refresh below reads it through
    // IsWeakSpotDestroyed. Every entry with this hash is updated; a hash that belongs to no weak
    // spot changes no record.
    for (WeakSpot& rxSpot : m_axWeakSpots)
        if (rxSpot.uHash == uAttachment)
            rxSpot.uContainerState = uState;
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    if (!pxManager)
        return false;
    if (pxManager->GetAttachmentState(uAttachment, 0) == uState)
    {
        // Needed even though the attachment does not change: the record may have just changed, or
        // the model may have just been added and not yet have its override set.
        RefreshMaterialResponseOverrides();
        return true;
    }
    bool const bChanged = pxManager->ChangeAttachmentState(uAttachment, uState, 0);
    RefreshMaterialResponseOverrides();
    return bChanged;
}

// -- Material-response overrides ------------------------------------------------------

void ZT_ClientEntity_Vehicle::SetRespectMaterialOverridesOnVehicleAndWeakSpotAttachments(bool bOn)
{
    // Applies one setting to the weak spots' attachments, whether they are client containers or
    // animations. Without an attachment manager there is nothing to set.
    if (!GetAttachmentManager())
        return;
    for (WeakSpot const& rxSpot : m_axWeakSpots)
    {
        if (rxSpot.uHash == 0)
            continue;
        // A destroyed spot gets false whatever bOn says. This is why each container state change
        // ends in a refresh: a spot that has just been destroyed loses its override there.
        bool const bValue = bOn && !IsWeakSpotDestroyed(rxSpot.uHash);
        // GetClientContainerAttachment returns null for any other class, which is what makes the
        // static_cast valid. The instance is tested separately, as the container may have none.
        if (Tolva_AnimationAttachment* const pxContainer = GetClientContainerAttachment(rxSpot.uHash))
            if (Tolva_ClientContainerInstance* const pxInstance =
                    static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(pxContainer)->GetContainerData().GetInstance())
            {
                // The functor carries the value to what the container instance holds, by way of
                // the traversal.
                ZT_Container_ClientFunctor_SetBinoculars xLook(bValue);
                pxInstance->TraverseWith(xLook);
            }
        if (Tolva_AnimationAttachment* const pxModel = GetAnimationAttachment(rxSpot.uHash))
            pxModel->SetRespectMaterialOverrides(bValue, false);
    }
}

void ZT_ClientEntity_Vehicle::RefreshMaterialResponseOverrides()
{
    // Works the setting out afresh from the tagged state and the settings, so it can be called
    // after any change without knowing the earlier value.
    if (GetAnimation())
        SetRespectMaterialOverridesOnVehicleAndWeakSpotAttachments(ZT_Settings::IsMaterialOverrideAndSkinEffectEnabled(HasState(kusStateTagged)));
}

Tolva_AnimationAttachment* ZT_ClientEntity_Vehicle::GetClientContainerAttachment(unsigned int uHash) const
{
    Tolva_AnimationAttachment* const pxAttachment = GetAttachmentManager() ? GetAttachmentManager()->GetAnimationAttachment(uHash) : nullptr;
    // An attachment of another class counts as not found, so callers may cast a non-null result to
    // the client container class.
    return pxAttachment && pxAttachment->GetClassHash() == kuClientContainerAttachmentClass ? pxAttachment : nullptr;
}

Tolva_AnimationAttachment* ZT_ClientEntity_Vehicle::GetAnimationAttachment(unsigned int uHash) const
{
    Tolva_AnimationAttachment* const pxAttachment = GetAttachmentManager() ? GetAttachmentManager()->GetAnimationAttachment(uHash) : nullptr;
    // The same class test for animation attachments. A weak spot's hash can be tried with both
    // getters, and the one whose class does not match gives null.
    return pxAttachment && pxAttachment->GetClassHash() == Tolva_AnimationAttachment_Animation::kuClassHash ? pxAttachment : nullptr;
}

bool ZT_ClientEntity_Vehicle::HasThisAttachment(unsigned int uHash) const
{
    // Unlike the two getters above, this accepts an attachment of any class.
    return GetAttachmentManager() && GetAttachmentManager()->DoesAttachmentExist(uHash);
}
