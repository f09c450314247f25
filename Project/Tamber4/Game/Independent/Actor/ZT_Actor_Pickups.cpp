/*
 * Holds the tuning, geometry, role rules and message packing that the pickup search relies on. Box
 * sizes and offsets are read from blueprints into one shared settings object, which a
 * ZT_Actor_Pickups refers to by default, so a later read shows through without rebuilding it. The
 * placing functions turn such a box into an oriented box in the world and differ in which frame
 * the half-height lift is applied. The role checks fetch the actor's facts anew on each call, and
 * the senders pack a small fixed payload and return what the neighbours' Send answers.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <algorithm>
#include <cstring>

namespace ZT_Actor_Pickups_Local
{
namespace
{
using Facts = ZT_Actor_Pickups_Neighbours::Facts;
constexpr unsigned int kuPickupSearchBox = 0xBE865827u, kuPickupSearchSmallBox = 0x2D4A3688u;
constexpr unsigned int kuCorpseSearchBox = 0xF0C90727u, kuCorpseSearchSmallBox = 0x5FD7EE40u;
constexpr unsigned int kuPickupSearchCorpse = 0x958033A0u, kuAmmoCrateSearchBox = 0x90DE3D0Eu;
constexpr unsigned int kuStaticBox = 0x60A195F9u, kuStaticSmallBox = 0x2206CBF6u;
// Parameters inside the kuPickupSearchCorpse blueprint, not blueprints of their own.
constexpr unsigned int kuHighPriorityWidth = 0x02F4C33Du, kuHighPriorityHeight = 0x41D4AA90u, kuHighPriorityDepth = 0x01E7603Au;
constexpr unsigned int kuOverwatchMode = 3, kuOverwatchSlot = 1;
// Ammunition in this list is for slot 1 alone and that in the next list for the other slots; a
// hash in neither list is open to everyone.
constexpr unsigned int kauSlotOneAmmo[] = {0x83460D9Bu, 0xC79CD5EAu, 0x10FA6ED4u, 0x3D6181D0u};
constexpr unsigned int kauOtherSlotAmmo[] = {0x05DC9875u, 0x7398D996u};
ZT_PickupSearch_Settings& Shared()
{
    // Built on first use, so a caller running during static initialisation still gets a
    // constructed object.
    static ZT_PickupSearch_Settings s_xSettings;
    return s_xSettings;
}

// Copies four bytes in the machine's own order and works at any alignment.
void PutU32(unsigned char* puc, unsigned int u) { std::memcpy(puc, &u, 4); }
} // namespace
} // namespace ZT_Actor_Pickups_Local

// ---------------------------------------------------------------------
// Settings and boxes

Tolva_OBB ZT_PickupSearch_Box::At(Tolva_Vector_3 const& rxCentre, Tolva_Matrix_3x3 const& rxOrientation) const
{
    Tolva_OBB xBox;
    // The box stores full sizes and Tolva_OBB half sizes: 1.2 by 1.4 by 1.2 becomes 0.6, 0.7, 0.6.
    xBox.halfExtents = Tolva_AVector3(fWidth * 0.5f, fHeight * 0.5f, fDepth * 0.5f);
    xBox.centre = Tolva_AVector3(rxCentre);
    // The columns are taken as they are, without normalising here, so the orientation should be a
    // pure rotation.
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_AVector3(rxOrientation.GetColumn(i));
    return xBox;
}

Tolva_OBB ZT_PickupSearch_Box::Place(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
{
    Tolva_Vector_3 const xOffset(fOffsetX, fOffsetY, fOffsetZ);
    // The offset turns with the actor but the lift of half a height is along world Y, which points
    // down. The default xPickup at the origin, unturned, has its centre at (0.1, -1.2, 0) and
    // spans Y from -1.9 to -0.5.
    return At(rxPosition + rxOrientation.Transform(xOffset) - Tolva_Vector_3(0.0f, 0.5f * fHeight, 0.0f), rxOrientation);
}

Tolva_OBB ZT_PickupSearch_Box::PlaceCentred(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
{
    // No lift here: a height of 0.5 with zero offsets reaches 0.25 to either side of the position.
    return At(rxPosition + rxOrientation.Transform(Tolva_Vector_3(fOffsetX, fOffsetY, fOffsetZ)), rxOrientation);
}

Tolva_OBB ZT_PickupSearch_Box::PlaceOnObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
{
    // The lift is part of the local offset and turns with the object, so the box of a tilted crate
    // tilts with it. For an upright object the result equals Place.
    return At(rxPosition + rxOrientation.Transform(Tolva_Vector_3(fOffsetX, fOffsetY - 0.5f * fHeight, fOffsetZ)), rxOrientation);
}

void ZT_PickupSearch_Box::Read(unsigned int uBlueprintHash, bool bOffsets)
{
    using S = ZT_PickupSearch_Settings;
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(S::kuPlayerTuningType, uBlueprintHash);
    if (!pxBP)
        return;
    // The current value is the fallback, so on a repeated read a missing parameter keeps what the
    // previous read left, not the built-in default.
    fWidth = pxBP->GetParameterAsFloat(S::kuWidthParam, fWidth);
    fHeight = pxBP->GetParameterAsFloat(S::kuHeightParam, fHeight);
    fDepth = pxBP->GetParameterAsFloat(S::kuDepthParam, fDepth);
    if (!bOffsets)
        return;
    fOffsetX = pxBP->GetParameterAsFloat(S::kuOffsetXParam, fOffsetX);
    fOffsetY = pxBP->GetParameterAsFloat(S::kuOffsetYParam, fOffsetY);
    fOffsetZ = pxBP->GetParameterAsFloat(S::kuOffsetZParam, fOffsetZ);
}

void ZT_PickupSearch_Settings::ReadFromBlueprints()
{
    using namespace ZT_Actor_Pickups_Local;
    xPickup.Read(kuPickupSearchBox, true);
    xPickupSmall.Read(kuPickupSearchSmallBox, true);
    // Has to come before the small corpse blueprint is looked up below, because offsets found
    // there replace the ones read here.
    xCorpse.Read(kuCorpseSearchBox, true);
    xCorpseSmall.Read(kuCorpseSearchSmallBox, false);
    if (Tolva_Blueprint const* const pxSmall = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerTuningType, kuCorpseSearchSmallBox))
    {
        // The small corpse box has no offsets of its own: it writes the
        // corpse search box's.
        xCorpse.fOffsetX = pxSmall->GetParameterAsFloat(kuOffsetXParam, xCorpse.fOffsetX);
        xCorpse.fOffsetY = pxSmall->GetParameterAsFloat(kuOffsetYParam, xCorpse.fOffsetY);
        xCorpse.fOffsetZ = pxSmall->GetParameterAsFloat(kuOffsetZParam, xCorpse.fOffsetZ);
    }
    xBody.Read(kuPickupSearchCorpse, true);
    // Copied after xBody is read, so both body boxes share their offsets and differ in size alone.
    xHighPriorityBody.fOffsetX = xBody.fOffsetX;
    xHighPriorityBody.fOffsetY = xBody.fOffsetY;
    xHighPriorityBody.fOffsetZ = xBody.fOffsetZ;
    if (Tolva_Blueprint const* const pxCorpse = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerTuningType, kuPickupSearchCorpse))
    {
        xHighPriorityBody.fWidth = pxCorpse->GetParameterAsFloat(kuHighPriorityWidth, xHighPriorityBody.fWidth);
        xHighPriorityBody.fHeight = pxCorpse->GetParameterAsFloat(kuHighPriorityHeight, xHighPriorityBody.fHeight);
        xHighPriorityBody.fDepth = pxCorpse->GetParameterAsFloat(kuHighPriorityDepth, xHighPriorityBody.fDepth);
    }
    xAmmoCrate.Read(kuAmmoCrateSearchBox, true);
    xStatic.Read(kuStaticBox, true);
    xStaticSmall.Read(kuStaticSmallBox, true);
    // The line-of-sight height is a parameter of the pickup box's blueprint rather than of one of
    // its own.
    if (Tolva_Blueprint const* const pxPickup = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerTuningType, kuPickupSearchBox))
        fLOSTestHeightOffset = pxPickup->GetParameterAsFloat(kuLOSHeightParam, fLOSTestHeightOffset);
}

ZT_PickupSearch_Settings const& ZT_PickupSearch_Settings::Get() { return ZT_Actor_Pickups_Local::Shared(); }
void ZT_PickupSearch_Settings::InitialiseFromBlueprints() { ZT_Actor_Pickups_Local::Shared().ReadFromBlueprints(); }
// Assigns into the same object, so references already handed out by Get stay valid and see the
// defaults again.
void ZT_PickupSearch_Settings::ResetForTests() { ZT_Actor_Pickups_Local::Shared() = ZT_PickupSearch_Settings(); }

bool ZT_PickupCrate::IsExcludedAmmoType(unsigned int uAmmo) const
{
    // Zero marks an unused entry in the list. Without the first test an ammo hash of 0 would match
    // such an entry and count as excluded.
    return uAmmo != 0 && std::find(std::begin(auExcludedAmmo), std::end(auExcludedAmmo), uAmmo) != std::end(auExcludedAmmo);
}

ZT_PickupCrate* ZT_Actor_Pickups_Neighbours::FindCrate(unsigned int uGuid)
{
    // Null entries are skipped and the first crate with the guid wins. The caller gets a pointer
    // it does not own, or null.
    for (unsigned int u = 0; u < GetCrateCount(); ++u)
        if (ZT_PickupCrate* const pxCrate = GetCrate(u); pxCrate && pxCrate->uGuid == uGuid)
            return pxCrate;
    return nullptr;
}

ZT_CorpseSearch_Settings const& ZT_Actor_Pickups_Neighbours::GetCorpseSearchSettings() const
{
    // Static, so the returned reference outlives the call; every neighbour that does not override
    // this shares it.
    static ZT_CorpseSearch_Settings const s_xDefaults;
    return s_xDefaults;
}

// ---------------------------------------------------------------------
// Role limits (the overwatch game)

bool ZT_Actor_Pickups::AmmoTypeValidForRole(unsigned int uAmmo) const
{
    using namespace ZT_Actor_Pickups_Local;
    Facts const xFacts = m_rxNeighbours.GetFacts();
    // The limits apply only in game mode 3 and to an actor with a player-info entity; otherwise
    // every type is allowed.
    if (xFacts.uGameMode != kuOverwatchMode || xFacts.uPlayerInfoGuid == kuNoGuid)
        return true;
    bool const bSlotOne = xFacts.uPlayerSlot == kuOverwatchSlot;
    // For example 0x83460D9B is valid in slot 1 and refused in slot 2, while 0x05DC9875 is the
    // reverse.
    if (std::find(std::begin(kauSlotOneAmmo), std::end(kauSlotOneAmmo), uAmmo) != std::end(kauSlotOneAmmo))
        return bSlotOne;
    if (std::find(std::begin(kauOtherSlotAmmo), std::end(kauOtherSlotAmmo), uAmmo) != std::end(kauOtherSlotAmmo))
        return !bSlotOne;
    return true;
}

bool ZT_Actor_Pickups::ItemCategoryValidForRole(unsigned int uCategory) const
{
    using namespace ZT_Actor_Pickups_Local;
    Facts const xFacts = m_rxNeighbours.GetFacts();
    if (xFacts.uGameMode != kuOverwatchMode || xFacts.uPlayerInfoGuid == kuNoGuid)
        return true;
    bool const bSlotOne = xFacts.uPlayerSlot == kuOverwatchSlot;
    // Category 2 is closed to slot 1, categories 3, 5 and 9 are open to slot 1 alone, and the rest
    // are unrestricted.
    if (uCategory == 2)
        return !bSlotOne;
    if (uCategory == 3 || uCategory == 5 || uCategory == 9)
        return bSlotOne;
    return true;
}

// ---------------------------------------------------------------------
// Messages

bool ZT_Actor_Pickups::SendU32(unsigned int uTarget, unsigned short usID, unsigned int uValue)
{
    // The payload lives on the stack, so an implementation of Send must not keep the pointer after
    // it returns.
    unsigned char auc[4];
    ZT_Actor_Pickups_Local::PutU32(auc, uValue);
    return m_rxNeighbours.Send(uTarget, usID, auc, sizeof(auc));
}

bool ZT_Actor_Pickups::SendPickupMessage(unsigned int uPickup)
{
    ZT_Actor_Pickups_Neighbours::Facts const xFacts = m_rxNeighbours.GetFacts();
    // Zeroed because bytes 5 to 7 are sent too and would otherwise hold leftover stack contents.
    unsigned char auc[8] = {};
    ZT_Actor_Pickups_Local::PutU32(auc, uPickup);
    // The flag state is read at the moment of sending, so send before anything changes what the
    // actor carries.
    auc[4] = xFacts.bCarryingFlag ? 1 : 0;
    return m_rxNeighbours.Send(xFacts.uGuid, kusMsgPickup, auc, sizeof(auc));
}

bool ZT_Actor_Pickups::SendPickupQuantityChangeMessage(unsigned int uPickup, unsigned int uQuantity)
{
    unsigned char auc[8] = {};
    // The quantity sits in the second word; the first stays zero, since the pickup is named by the
    // message's target.
    ZT_Actor_Pickups_Local::PutU32(auc + 4, uQuantity);
    return m_rxNeighbours.Send(uPickup, kusMsgQuantityChange, auc, sizeof(auc));
}

bool ZT_Actor_Pickups::SendPickUpCollectibleMessage(int iId, unsigned int uType)
{
    unsigned char auc[8] = {};
    // The signed id is copied bit for bit, so -1 travels as four 0xFF bytes.
    std::memcpy(auc, &iId, 4);
    ZT_Actor_Pickups_Local::PutU32(auc + 4, uType);
    return m_rxNeighbours.Send(m_rxNeighbours.GetFacts().uGuid, kusMsgPickUpCollectible, auc, sizeof(auc));
}

bool ZT_Actor_Pickups::SendSearchedAmmoCrateMessage(unsigned int uCrate)
{
    // Addressed to the actor with the crate as payload, whereas the discover message goes to the
    // crate itself.
    return SendU32(m_rxNeighbours.GetFacts().uGuid, kusMsgSearchedAmmoCrate, uCrate);
}

bool ZT_Actor_Pickups::SendCrateDiscoverMessage(unsigned int uCrate, unsigned int uItem, bool bCollectible)
{
    unsigned char auc[8] = {};
    ZT_Actor_Pickups_Local::PutU32(auc, uItem);
    // Tells the receiver whether the item word stands for a collectible.
    auc[4] = bCollectible ? 1 : 0;
    return m_rxNeighbours.Send(uCrate, kusMsgCrateDiscover, auc, sizeof(auc));
}
