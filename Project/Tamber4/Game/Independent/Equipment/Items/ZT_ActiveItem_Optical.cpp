/*
 * Runs the zoom and range setting of an optic, turning the chosen steps into a field of view and
 * an angle that makes up for bullet drop, and carries that state over the network and into saved
 * records. The shared state sits in m_xData, while the parametrics and the smoothed view are
 * worked out from it locally. Changes set m_bSyncNeeded, and SendSyncMessage later sends the
 * latest state at a limited pace. Incoming data is read into a copy, checked by CheckReceived and
 * then taken over whole, so refused data leaves the present state alone.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_ActiveItem_Optical_Local
{
// Packing and unpacking must share these widths, since the reader has nothing else to tell it
// where a field ends. Three bits hold 0 to 7, and ten bits hold ranges up to 1023.
constexpr unsigned int kuSlotBits = 5;
constexpr unsigned int kuLevelBits = 3;
constexpr unsigned int kuRangeIndexBits = 3;
constexpr unsigned int kuRangeBits = 10;
constexpr unsigned int kuSyncKindBits = 2;
enum Sound : unsigned int
{
    // The values index m_auSounds of the optical type, so their order matters.
    SOUND_ZOOM_IN,
    SOUND_ZOOM_OUT,
    SOUND_RANGE_UP,
    SOUND_RANGE_DOWN,
};

static unsigned int CurrentDifficultyHash() { return ZT_Settings::GetDifficulty().GetDifficultyHashID(); }
} // namespace ZT_ActiveItem_Optical_Local

ZT_ActiveItem_Optical::ZT_ActiveItem_Optical(ZT_ActiveItem& rxItem) : ZT_ActiveItem_Part(rxItem, KIND_OPTICAL)
{
    ZT_ItemType const* pxType = rxItem.GetItemType();
    // Both receive methods refuse a sync whose slot differs from this one.
    m_xData.m_iInventorySlot = pxType ? static_cast<int>(pxType->GetInventorySlot()) : 7;
    m_fLastSyncTime = Tolva_Timers::GetServerAbsoluteTime();
    // Taken now so that the first UpdateZoom does not see a change of difficulty and reset the
    // zoom.
    m_uDifficultyHash = ZT_ActiveItem_Optical_Local::CurrentDifficultyHash();
}

bool ZT_ActiveItem_Optical::Initialise(ZT_ActiveType const& rxRoot) { return Initialise(rxRoot.GetOptical()); }

bool ZT_ActiveItem_Optical::Initialise(ZT_ActiveType_Optical const* pxType)
{
    // The argument is just tested for null; the zoom level is read through GetOpticalType, from
    // the item's current active type.
    if (!pxType)
        return false;
    InitializeZoomLevel(false);
    return true;
}

ZT_ActiveType_Optical const* ZT_ActiveItem_Optical::GetOpticalType() const
{
    // Looked up on each call, so a change of the active type takes effect at once, and callers
    // must handle null.
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    return pxActive ? pxActive->GetOptical() : nullptr;
}

void ZT_ActiveItem_Optical::InitializeZoomLevel(bool bForce)
{
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    // Without a type the pending flag stays set, so a later call can still choose the default
    // level. bForce repeats the choice after the flag has been cleared.
    if (!pxType || !(m_bInitialiseZoom || bForce))
        return;
    m_xData.m_uZoomLevel = pxType->GetDefaultZoomLevelIndex();
    m_xData.m_fZoomPosition = pxType->GetZoomLevel(m_xData.m_uZoomLevel);
    m_bInitialiseZoom = false;
}

float ZT_ActiveItem_Optical::ZoomSyncForView(float fFieldOfView)
{
    // Half the angle goes from degrees to radians here. A view whose half-angle tangent equals
    // kfTan25 gives 0, and one with half that tangent gives 1 / kfZoomSyncScale.
    float const fTan = std::tan(fFieldOfView * 0.5f * (3.14159265f / 180.0f));
    return fTan != 0.0f ? (kfTan25 / fTan - 1.0f) / kfZoomSyncScale : 0.0f;
}

void ZT_ActiveItem_Optical::UpdateZoom()
{
    unsigned int const uHash = ZT_ActiveItem_Optical_Local::CurrentDifficultyHash();
    // A change of difficulty forces the type's default zoom, because the pending flag has normally
    // been cleared by now. It also clears the range and asks for a sync so that the other side
    // follows.
    if (uHash != m_uDifficultyHash)
    {
        InitializeZoomLevel(true);
        m_xData.m_uRange = 0;
        m_xData.m_fRangeAdjustment = 0.0f;
        m_fRangeParametric = 0.0f;
        m_bSyncNeeded = true;
        m_uDifficultyHash = uHash;
    }
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    float fPosition = m_xData.m_fZoomPosition;
    float fWidest = kfDefaultWidest, fNarrowest = kfDefaultNarrowest;
    if (pxType)
    {
        m_fZoomParametric = pxType->GetZoomParametric(m_xData.m_uZoomLevel);
        ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
        bool const bBinoculars = pxHolder && pxHolder->IsOwnerAimingThroughBinoculars();
        // The curve reshapes a local copy. Writing the result back to m_xData would apply the
        // curve again on each update.
        if (Tolva_Graph<float> const* pxCurve = pxType->GetZoomCurve(bBinoculars))
            fPosition = pxCurve->GetValueAtTime(fPosition);
        fWidest = pxType->GetZoomMin();
        fNarrowest = pxType->GetZoomMax();
    }
    // A position of 0.25 between a widest view of 50 and a narrowest of 10 gives 40; positions
    // outside 0 to 1 stop at the ends.
    m_fTargetFieldOfView = fPosition <= 0.0f ? fWidest : fPosition >= 1.0f ? fNarrowest : fWidest + (fNarrowest - fWidest) * fPosition;
    // The boost goes into the smoothed view alone, so m_fTargetFieldOfView and the magnification
    // taken from it are free of it.
    float const fGoal = m_fTargetFieldOfView * ZT_Actor_HeartRateHandler::GetEmptyLungZoomBoost();
    // Closes part of the gap per frame: from 50 toward 40 with a frame of 0.02 and a rate of 10
    // the share is 0.2, giving 48. The clamp keeps a long frame from passing the goal.
    if (pxType)
        m_fFieldOfView += (fGoal - m_fFieldOfView) * std::clamp(Tolva_Timers::GetGameTime() * pxType->m_fFloatA, 0.0f, 1.0f);
    else
        m_fFieldOfView = fGoal;
    // The flag is set on each update here, so for a master copy the interval in SendSyncMessage
    // sets the pace.
    if (m_rxItem.IsMaster())
    {
        m_xData.m_fZoomSync = ZoomSyncForView(m_fFieldOfView);
        m_bSyncNeeded = true;
    }
}

bool ZT_ActiveItem_Optical::PlaysSounds() const { return m_rxItem.IsPlayerOwned() && !m_rxItem.IsServer(); }

void ZT_ActiveItem_Optical::PlaySound(unsigned int uIndex) const
{
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    // A zero entry means that the optic has no sound for this action.
    if (!pxType || !PlaysSounds() || uIndex >= 4 || !pxType->m_auSounds[uIndex])
        return;
    ZT_ActiveItem::Neighbours().PlaySound(m_rxItem, pxType->m_auSounds[uIndex]);
}

void ZT_ActiveItem_Optical::ZoomIn()
{
    if (ZT_ActiveType_Optical const* pxType = GetOpticalType())
    {
        float const fWas = m_xData.m_fZoomPosition;
        m_xData.m_fZoomPosition = pxType->GetNextZoomLevel(m_xData.m_uZoomLevel);
        // Silent when the position did not change, though the sync is requested either way.
        if (m_xData.m_fZoomPosition != fWas)
            PlaySound(ZT_ActiveItem_Optical_Local::SOUND_ZOOM_IN);
    }
    m_bSyncNeeded = true;
}

void ZT_ActiveItem_Optical::ZoomOut()
{
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    if (pxType && pxType->GetNumZoomLevels())
    {
        float const fWas = m_xData.m_fZoomPosition;
        m_xData.m_fZoomPosition = pxType->GetPreviousZoomLevel(m_xData.m_uZoomLevel);
        if (m_xData.m_fZoomPosition != fWas)
            PlaySound(ZT_ActiveItem_Optical_Local::SOUND_ZOOM_OUT);
    }
    m_bSyncNeeded = true;
}

void ZT_ActiveItem_Optical::IncreaseRangeAdjustment()
{
    if (ZT_ActiveType_Optical const* pxType = GetOpticalType())
    {
        unsigned int const uWas = m_xData.m_uRange;
        m_xData.m_uRange = pxType->GetNextRange(m_xData.m_uRangeIndex);
        // Must follow the step above, because the angle is worked out from the new range.
        RefreshRangeAdjustment();
        if (m_xData.m_uRange != uWas)
            PlaySound(ZT_ActiveItem_Optical_Local::SOUND_RANGE_UP);
    }
    m_bSyncNeeded = true;
}

void ZT_ActiveItem_Optical::DecreaseRangeAdjustment()
{
    if (ZT_ActiveType_Optical const* pxType = GetOpticalType())
    {
        unsigned int const uWas = m_xData.m_uRange;
        m_xData.m_uRange = pxType->GetPreviousRange(m_xData.m_uRangeIndex);
        RefreshRangeAdjustment();
        if (m_xData.m_uRange != uWas)
            PlaySound(ZT_ActiveItem_Optical_Local::SOUND_RANGE_DOWN);
    }
    m_bSyncNeeded = true;
}

void ZT_ActiveItem_Optical::ResetRangeAdjustment()
{
    m_xData.m_uRange = 0;
    m_xData.m_fRangeAdjustment = 0.0f;
    m_fRangeParametric = 0.0f;
}

void ZT_ActiveItem_Optical::RefreshRangeAdjustment()
{
    m_xData.m_fRangeAdjustment = CalculateNewRangeAdjustment(m_xData.m_uRange);
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    m_fRangeParametric = pxType ? pxType->GetRangeParametric(m_xData.m_uRangeIndex) : 0.0f;
}

void ZT_ActiveItem_Optical::UpdateParametrics()
{
    // Leaves the range angle alone; the methods that load data work that out separately.
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    m_fRangeParametric = pxType ? pxType->GetRangeParametric(m_xData.m_uRangeIndex) : 0.0f;
    m_fZoomParametric = pxType ? pxType->GetZoomParametric(m_xData.m_uZoomLevel) : 0.0f;
}

float ZT_ActiveItem_Optical::CalculateNewRangeAdjustment(unsigned int uRange) const
{
    ZT_ActiveItem_Firearm const* pxFirearm = m_rxItem.GetFirearm();
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
    // Also keeps the division by the range below from meeting zero.
    if (uRange == 0 || !pxAmmo)
        return 0.0f;
    float const fRange = static_cast<float>(uRange);
    float const fSpeed = pxType->Get(ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY) * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_MUZZLE_VELOCITY);
    // A speed of 0 gives no flight time, and so no drop and no angle, instead of a division by
    // zero.
    float const fTime = fSpeed != 0.0f ? fRange / fSpeed : 0.0f;
    float const fGravity = ZT_ActiveItem_Firearm::BulletFall(*pxType, *pxAmmo);
    // The drop over the flight divided by the range is the sine of the raise. For a range of 100,
    // a speed of 500 and a fall of 10, the time is 0.2, the drop 0.2 and the sine 0.002. Loss of
    // speed in flight is not counted.
    float const fSine = 0.5f * fGravity * fTime * fTime / fRange;
    // A non-finite sine (a speed of a non-finite type value) raises nothing.
    return std::isfinite(fSine) ? std::asin(std::clamp(fSine, -1.0f, 1.0f)) : 0.0f;
}

float ZT_ActiveItem_Optical::GetZoomMagnification() const
{
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    if (!pxType || !(m_fTargetFieldOfView != 0.0f))
        return 1.0f;
    // A vertical field of 50 against a target of 10 gives 5. The target changes in one step, so
    // the figure does not follow the smoothed view.
    return pxType->m_fVerticalFOV / m_fTargetFieldOfView;
}

// ---------------------------------------------------------------------------
// Sync messages

bool ZT_ActiveItem_Optical::SendSyncMessage()
{
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Changes inside the interval are merged: the flag stays set, and the next message carries the
    // latest state.
    if (!m_bSyncNeeded || !(fNow - m_fLastSyncTime > kfSyncInterval))
        return false;
    bool const bSent = ZT_Settings::s_bIsSinglePlayer ? SendSyncMessageUncompressed() : SendSyncMessageCompressed();
    // Cleared even when sending failed; on a master copy the next UpdateZoom sets it again.
    m_bSyncNeeded = false;
    m_fLastSyncTime = fNow;
    return bSent;
}

bool ZT_ActiveItem_Optical::SendPayload(unsigned int uId, void const* pData, unsigned int uBytes)
{
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (!pxHolder)
        return false;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(static_cast<unsigned short>(uId), uBytes, 0, nullptr);
    // A message without a buffer is given back at once and treated like a failed creation.
    if (pxMessage && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        pxMessage = nullptr;
    }
    if (!pxMessage)
        return false;
    std::memcpy(pxMessage->pData, pData, uBytes);
    unsigned int const uOwner = pxHolder->GetOwnerGuid();
    // The server addresses the client entity, while any other sender addresses the owner's guid.
    // The entity is the owner in both cases.
    pxMessage->uTargetGuid = m_rxItem.IsServer() ? static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY) : uOwner;
    pxMessage->uEntityGuid = uOwner;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool ZT_ActiveItem_Optical::SendSyncMessageUncompressed()
{
    // The raw bytes of the struct are sent, so both ends need the same layout.
    return SendPayload(kuMsgUncompressed, &m_xData, sizeof(m_xData));
}

void ZT_ActiveItem_Optical::PackSync(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ActiveItem_Optical_Local;
    // UnpackSync reads the same fields in the same order and widths, so a change here needs the
    // same change there.
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uSyncKind, kuSyncKindBits);
    ZT_Compression::PackIntBits(rxPacker, m_xData.m_iInventorySlot, kuSlotBits);
    ZT_Compression::PackParametricFloat(rxPacker, m_xData.m_fZoomSync);
    ZT_Compression::PackParametricFloat(rxPacker, m_xData.m_fZoomPosition);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uZoomLevel, kuLevelBits);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uRangeIndex, kuRangeIndexBits);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uRange, kuRangeBits);
    ZT_Compression::PackPreciseSmallAngle(rxPacker, m_xData.m_fRangeAdjustment);
}

bool ZT_ActiveItem_Optical::SendSyncMessageCompressed()
{
    Tolva_BitPacker xPacker(kuPackerBytes);
    PackSync(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    // An overflowed packer sends nothing, so the receiver does not get part of a state.
    return !xPacker.HasOverflowed() && SendPayload(kuMsgCompressed, pucData, uBytes);
}

bool ZT_ActiveItem_Optical::UnpackSync(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_OpticalData& rxOut) const
{
    using namespace ZT_ActiveItem_Optical_Local;
    // Unpacking goes into a copy and stops at the first field that fails, so rxOut is untouched by
    // data that is cut short.
    ZT_Equipment_OpticalData xData = m_xData;
    bool const bWhole = ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uSyncKind, kuSyncKindBits) &&
                        ZT_Compression::UnpackIntBits(rxUnpacker, xData.m_iInventorySlot, kuSlotBits) &&
                        ZT_Compression::UnpackParametricFloat(rxUnpacker, xData.m_fZoomSync) &&
                        ZT_Compression::UnpackParametricFloat(rxUnpacker, xData.m_fZoomPosition) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uZoomLevel, kuLevelBits) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uRangeIndex, kuRangeIndexBits) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uRange, kuRangeBits) &&
                        ZT_Compression::UnpackPreciseSmallAngle(rxUnpacker, xData.m_fRangeAdjustment);
    if (bWhole)
        rxOut = xData;
    return bWhole;
}

bool ZT_ActiveItem_Optical::CheckReceived(ZT_Equipment_OpticalData const& rxData, char const* szWhat) const
{
    ZT_ActiveType_Optical const* pxType = GetOpticalType();
    // Without a type, the largest count that a type may have serves as the limit.
    unsigned int const uLevels = pxType ? pxType->GetNumZoomLevels() : ZT_ActiveType_Optical::kuMaxZoomLevels;
    // The range angle is an arcsine: nothing past a quarter turn is one.
    bool const bFinite = std::isfinite(rxData.m_fZoomSync) && std::isfinite(rxData.m_fZoomPosition) &&
                         std::fabs(rxData.m_fRangeAdjustment) <= 1.5707964f;
    // A NaN angle fails the comparison above, so it is refused without a test of its own.
    if (bFinite && rxData.m_uZoomLevel <= uLevels && rxData.m_uRangeIndex <= ZT_ActiveType_Optical::kuNumRanges)
        return true;
    Tolva_CommandConsole::Printf("Optical: the %s of item 0x%08x is refused: zoom level %u of %u, range index %u of %u%s\n", szWhat,
                                 m_rxItem.GetTypeID(), rxData.m_uZoomLevel, uLevels, rxData.m_uRangeIndex,
                                 ZT_ActiveType_Optical::kuNumRanges, bFinite ? "" : ", a value not finite or an angle past 90 degrees");
    return false;
}

bool ZT_ActiveItem_Optical::ReceiveSyncMessageUncompressed(Tolva_Message const& rxMessage)
{
    // Longer data is accepted, and the bytes past the struct are ignored.
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof(ZT_Equipment_OpticalData))
    {
        Tolva_CommandConsole::Printf("Optical: a sync of %u bytes is refused (32 needed)\n", rxMessage.pData ? rxMessage.uDataSize : 0u);
        return false;
    }
    ZT_Equipment_OpticalData xData;
    std::memcpy(&xData, rxMessage.pData, sizeof(xData));
    if (xData.m_iInventorySlot != m_xData.m_iInventorySlot || !CheckReceived(xData, "sync"))
        return false;
    m_xData = xData;
    // Asks for a sync in turn, so the next SendSyncMessage that is due passes the received state
    // on.
    m_bSyncNeeded = true;
    return true;
}

bool ZT_ActiveItem_Optical::ReceiveSyncMessageCompressed(Tolva_Message const& rxMessage)
{
    // A null buffer is given a length of 0, so there is nothing to unpack and the message is
    // refused as cut short.
    Tolva_BitUnpacker xUnpacker(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u);
    ZT_Equipment_OpticalData xData;
    if (!UnpackSync(xUnpacker, xData))
    {
        Tolva_CommandConsole::Printf("Optical: a packed sync of item 0x%08x is refused: cut short\n", m_rxItem.GetTypeID());
        return false;
    }
    if (xData.m_iInventorySlot != m_xData.m_iInventorySlot || !CheckReceived(xData, "packed sync"))
        return false;
    // The packed form keeps the local sync kind, while the uncompressed form takes over the
    // sender's.
    xData.m_uSyncKind = m_xData.m_uSyncKind;
    m_xData = xData;
    m_bSyncNeeded = true;
    return true;
}

// ---------------------------------------------------------------------------
// Records

void ZT_ActiveItem_Optical::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order is the record format, version first. The range angle is left out because it
    // follows from the range and the ammunition, and AfterRead works it out.
    rxStream << kuWriteVersion << m_xData.m_fZoomSync << m_xData.m_fZoomPosition << m_xData.m_uZoomLevel << m_xData.m_uRangeIndex
             << m_xData.m_uRange << m_bInitialiseZoom;
}

void ZT_ActiveItem_Optical::AfterRead()
{
    // The order counts: a pending default level has to be set before the parametrics read it.
    // Storing the hash stops the next UpdateZoom from taking the load for a change of difficulty
    // and undoing it.
    m_xData.m_fRangeAdjustment = CalculateNewRangeAdjustment(m_xData.m_uRange);
    InitializeZoomLevel(false);
    UpdateParametrics();
    m_uDifficultyHash = ZT_ActiveItem_Optical_Local::CurrentDifficultyHash();
}

bool ZT_ActiveItem_Optical::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Optical: the record of item 0x%08x is cut short\n", m_rxItem.GetTypeID());
        return false;
    }
    // An unknown version is not an error: the present zoom and range stay, and no more is read.
    if (uVersion < 1 || uVersion > kuWriteVersion)
    {
        m_uDifficultyHash = ZT_ActiveItem_Optical_Local::CurrentDifficultyHash();
        return true; // nothing more belongs to this part
    }
    // Starting from the present state means that fields an older record lacks keep their values.
    ZT_Equipment_OpticalData xData = m_xData;
    // Records before version 3 hold no flag, so it stays true and AfterRead picks the default
    // level if a type is present.
    bool bPending = true;
    bool bOk = rxIn.Read(xData.m_fZoomSync);
    if (uVersion >= 2)
        bOk = bOk && rxIn.Read(xData.m_fZoomPosition) && rxIn.Read(xData.m_uZoomLevel) && rxIn.Read(xData.m_uRangeIndex) &&
              rxIn.Read(xData.m_uRange);
    if (uVersion >= 3)
        bOk = bOk && rxIn.ReadBool(bPending);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Optical: the record of item 0x%08x is cut short\n", m_rxItem.GetTypeID());
        return false;
    }
    if (!CheckReceived(xData, "record"))
        return false;
    m_xData = xData;
    m_bInitialiseZoom = bPending;
    AfterRead();
    return true;
}

void ZT_ActiveItem_Optical::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ActiveItem_Optical_Local;
    // UnpackFromClientCreateStream reads this order and these widths. The slot, the sync kind and
    // the range angle are not sent: the receiver keeps its own slot and kind and works out the
    // angle.
    ZT_Compression::PackParametricFloat(rxPacker, m_xData.m_fZoomSync);
    ZT_Compression::PackParametricFloat(rxPacker, m_xData.m_fZoomPosition);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uZoomLevel, kuLevelBits);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uRangeIndex, kuRangeIndexBits);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uRange, kuRangeBits);
    ZT_Compression::PackBool(rxPacker, m_bInitialiseZoom);
}

bool ZT_ActiveItem_Optical::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ActiveItem_Optical_Local;
    ZT_Equipment_OpticalData xData = m_xData;
    bool bPending = false;
    bool const bWhole = ZT_Compression::UnpackParametricFloat(rxUnpacker, xData.m_fZoomSync) &&
                        ZT_Compression::UnpackParametricFloat(rxUnpacker, xData.m_fZoomPosition) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uZoomLevel, kuLevelBits) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uRangeIndex, kuRangeIndexBits) &&
                        ZT_Compression::UnpackUIntBits(rxUnpacker, xData.m_uRange, kuRangeBits) &&
                        ZT_Compression::UnpackBool(rxUnpacker, bPending);
    if (!bWhole)
    {
        Tolva_CommandConsole::Printf("Optical: the create data of item 0x%08x is cut short\n", m_rxItem.GetTypeID());
        return false;
    }
    if (!CheckReceived(xData, "create data"))
        return false;
    m_xData = xData;
    // Unlike AfterRead, this does not act on a pending default level; the flag is stored for a
    // later InitializeZoomLevel.
    m_bInitialiseZoom = bPending;
    // Needs the new range in m_xData, so it comes after the copy.
    m_xData.m_fRangeAdjustment = CalculateNewRangeAdjustment(m_xData.m_uRange);
    UpdateParametrics();
    m_uDifficultyHash = ZT_ActiveItem_Optical_Local::CurrentDifficultyHash();
    return true;
}
