// The equipment facade's optics: each reads or drives the optical part of
// the current item, with the neutral answer without one.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"

namespace ZT_Equipment_Interface_OpticalLocal
{
namespace
{
// Gives the concrete optic, which the zoom and HUD queries need for its data and type. Like
// FirearmOf, it returns a mutable part from a const item.
ZT_ActiveItem_Optical* OpticOf(ZT_ActiveItem const* pxItem) { return pxItem ? pxItem->GetOptical() : nullptr; }
// The commands go through the slot's part, whatever kind made it.
ZT_ActiveItem_Part* OpticalPartOf(ZT_ActiveItem const* pxItem) { return pxItem ? pxItem->GetOpticalPart() : nullptr; }

// Null has two causes, no optic or an optic without a type, and the callers below treat both the
// same way.
ZT_ActiveType_Optical const* OpticalTypeOf(ZT_ActiveItem const* pxItem)
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(pxItem);
    return pxOptic ? pxOptic->GetOpticalType() : nullptr;
}
} // namespace
} // namespace ZT_Equipment_Interface_OpticalLocal

using namespace ZT_Equipment_Interface_OpticalLocal;

void ZT_Equipment_Interface::ZoomIn()
{
    // With no item or no optical part the command does nothing, and the caller isn't told.
    if (ZT_ActiveItem_Part* pxOptic = OpticalPartOf(Current()))
        pxOptic->ZoomIn();
}

void ZT_Equipment_Interface::ZoomOut()
{
    if (ZT_ActiveItem_Part* pxOptic = OpticalPartOf(Current()))
        pxOptic->ZoomOut();
}

void ZT_Equipment_Interface::ResetZoom()
{
    // InitializeZoomLevel is called on the concrete optic, so this command uses OpticOf where its
    // neighbours use OpticalPartOf.
    if (ZT_ActiveItem_Optical* pxOptic = OpticOf(Current()))
        pxOptic->InitializeZoomLevel(false);
}

void ZT_Equipment_Interface::ScopeRangeAdjustmentIncrease()
{
    if (ZT_ActiveItem_Part* pxOptic = OpticalPartOf(Current()))
        pxOptic->IncreaseRangeAdjustment();
}

void ZT_Equipment_Interface::ScopeRangeAdjustmentDecrease()
{
    if (ZT_ActiveItem_Part* pxOptic = OpticalPartOf(Current()))
        pxOptic->DecreaseRangeAdjustment();
}

float ZT_Equipment_Interface::ScopeRangeAdjustment() const
{
    // Reads from the same part that the increase and decrease commands drive, so the value
    // reflects their effect whatever kind of part fills the slot.
    ZT_ActiveItem_Part const* pxOptic = OpticalPartOf(Current());
    return pxOptic ? pxOptic->GetRangeAdjustment() : 0.0f;
}

float ZT_Equipment_Interface::ScopeRangeHUDParametric() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    return pxOptic ? pxOptic->GetRangeParametric() : 0.0f;
}

unsigned int ZT_Equipment_Interface::ScopeTypeIndex() const
{
    ZT_ActiveType_Optical const* pxType = OpticalTypeOf(Current());
    // A type whose scope index is 0 reads the same as no optic, so 0 alone doesn't prove that
    // there is no scope.
    return pxType ? pxType->m_uScopeIndex : 0u;
}

unsigned int ZT_Equipment_Interface::CurrentZoomIndex() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    // The zoom data counts only when the optic also has a type. The && binds tighter than the ?:,
    // so both tests guard the read.
    return pxOptic && pxOptic->GetOpticalType() ? pxOptic->GetData().m_uZoomLevel : 0u;
}

float ZT_Equipment_Interface::CurrentZoomScale() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    // This is the float zoom position, whereas CurrentZoomIndex gives the whole-number level from
    // the same data.
    return pxOptic && pxOptic->GetOpticalType() ? pxOptic->GetData().m_fZoomPosition : 0.0f;
}

float ZT_Equipment_Interface::CurrentZoom() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    // The zoom is expressed as a field of view, so the neutral answer is kfNeutralZoom and not 0.
    return pxOptic ? pxOptic->GetFieldOfView() : kfNeutralZoom;
}

float ZT_Equipment_Interface::CurrentZoomMagnification() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    // A factor rather than an angle: 1.0 means the picture isn't enlarged, which lets callers
    // multiply by it without testing for an optic.
    return pxOptic ? pxOptic->GetZoomMagnification() : 1.0f;
}

float ZT_Equipment_Interface::CurrentMaxZoom() const
{
    ZT_ActiveType_Optical const* pxType = OpticalTypeOf(Current());
    // Zoom limits are fields of view, so the maximum zoom falls back to the narrowest default and
    // the minimum zoom, below, to the widest. Swapping the two fallbacks would reverse the range.
    return pxType ? pxType->GetZoomMax() : ZT_ActiveItem_Optical::kfDefaultNarrowest;
}

float ZT_Equipment_Interface::CurrentMinZoom() const
{
    ZT_ActiveType_Optical const* pxType = OpticalTypeOf(Current());
    return pxType ? pxType->GetZoomMin() : ZT_ActiveItem_Optical::kfDefaultWidest;
}

float ZT_Equipment_Interface::CurrentHUDZoomParametric() const
{
    ZT_ActiveItem_Optical const* pxOptic = OpticOf(Current());
    return pxOptic ? pxOptic->GetZoomParametric() : 0.0f;
}

bool ZT_Equipment_System::IsOwnerAimingThroughBinoculars() const
{
    // The owner is looked up by guid only when the system has a client owner. Without one, or when
    // no actor is found, the answer is false.
    ZT_ClientEntity_Actor const* pxActor = GetClientOwner() ? ZT_ClientEntity_Actor::FindActor(GetOwnerGuid()) : nullptr;
    return pxActor && ZT_ClientActor_PresentationNeighbours::Get().IsAimingThroughOptic(*pxActor, true);
}
