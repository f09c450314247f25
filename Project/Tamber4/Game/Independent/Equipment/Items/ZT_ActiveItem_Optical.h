#pragma once
// ZT_ActiveItem_Optical: the scope or binoculars part of an item in hand. It
// keeps the zoom level and the range (zeroing) the player chose, the angle a
// scoped shot is raised by for that range, and smooths the field of view
// toward the chosen zoom. Its type is the item's current active type's
// optical part (ZT_ActiveType_Optical), which answers the zoom levels, the
// range list, the view limits, the zoom speed and the sounds.
//
//   ZT_ActiveItem_Optical* pxScope = rxItem.GetOptical();
//   pxScope->ZoomIn();                  // a sync is now needed
//   pxScope->UpdateZoom();              // per frame (the item's Update)
//   pxScope->SendSyncMessage();         // at most every 0.1 s
//
// The state travels in its own messages: 0x8113 carries the 32 bytes of
// ZT_Equipment_OpticalData as they lie in memory; 0x8114 packs them (kind 2
// bits, slot 5-bit signed, zoom sync and position parametric, level 3 bits,
// range index 3 bits, range 10 bits, adjustment as a precise small angle).
// A receiver takes a sync only for its own inventory slot. A 0x8113 under 32
// bytes, a packed sync cut short, a zoom level or range index past the
// type's tables, non-finite values and a range angle past 90 degrees are
// refused with a console line; the part keeps what it had.
//
// Chunk record (inside the item's, after the usable part's): u32 version 3,
// f32 zoom sync, f32 zoom position, u32 zoom level, u32 range index, u32
// range, bool zoom still to initialise. Version 1 holds the zoom sync alone,
// versions 1 and 2 leave the zoom to initialise. Client-create data: zoom
// sync and position parametric, level 3 bits, range index 3 bits, range 10
// bits, the pending-zoom bit.
//
// Threads: the item's (main thread).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"

class Tolva_BitUnpacker;
class ZT_ActiveType_Optical;
class Tolva_Message;

struct ZT_Equipment_OpticalData
{
    unsigned int m_uSyncKind = 0;     // travels in 2 bits, ignored on receipt
    int m_iInventorySlot = 7;         // the item type's slot (7: none)
    float m_fZoomSync = 1.0f;         // normalised magnification (master)
    float m_fZoomPosition = 0.0f;     // 0 widest .. 1 narrowest
    unsigned int m_uZoomLevel = 0;    // [Limits: 0 <= level <= the type's level count]
    unsigned int m_uRangeIndex = 0;   // [Limits: 0 <= index <= 5]
    unsigned int m_uRange = 0;        // metres, 0 for none
    float m_fRangeAdjustment = 0.0f;  // radians added to a scoped shot
};
static_assert(sizeof(ZT_Equipment_OpticalData) == 32, "the raw optical sync is 32 bytes");

class ZT_ActiveItem_Optical final : public ZT_ActiveItem_Part
{
public:
    static constexpr unsigned int kuWriteVersion = 3;
    static constexpr unsigned int kuMsgUncompressed = 0x8113;
    static constexpr unsigned int kuMsgCompressed = 0x8114;
    static constexpr unsigned int kuPackerBytes = 100;
    static constexpr float kfSyncInterval = 0.1f;
    static constexpr float kfStartFieldOfView = 45.0f;
    static constexpr float kfDefaultWidest = 45.0f;
    static constexpr float kfDefaultNarrowest = 5.0f;
    static constexpr float kfTan25 = 0.46630767f;
    static constexpr float kfZoomSyncScale = 25.714748f;

    explicit ZT_ActiveItem_Optical(ZT_ActiveItem& rxItem);

    bool Initialise(ZT_ActiveType const& rxRoot) override;
    bool Initialise(ZT_ActiveType_Optical const* pxType);
    ZT_ActiveType_Optical const* GetOpticalType() const;
    static void AddConsoleCmdsAndVars() {}

    void InitializeZoomLevel(bool bForce);
    void UpdateZoom();
    void ZoomIn() override;
    void ZoomOut() override;
    void IncreaseRangeAdjustment() override;
    void DecreaseRangeAdjustment() override;
    void ResetRangeAdjustment();
    void RefreshRangeAdjustment();
    float CalculateNewRangeAdjustment(unsigned int uRange) const;
    void UpdateParametrics();
    float GetZoomMagnification() const;
    // (tan 25 deg / tan(view / 2) - 1) / 25.714748; 0 when the tangent is 0.
    static float ZoomSyncForView(float fFieldOfView);

    // True when a message went out.
    bool SendSyncMessage();
    bool SendSyncMessageCompressed();
    bool SendSyncMessageUncompressed();
    // False (a console line) when the message is refused.
    bool ReceiveSyncMessageCompressed(Tolva_Message const& rxMessage);
    bool ReceiveSyncMessageUncompressed(Tolva_Message const& rxMessage);
    // The packed form, apart from any message.
    void PackSync(Tolva_BitPacker& rxPacker) const;
    bool UnpackSync(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_OpticalData& rxOut) const;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const override;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker) override;

    ZT_Equipment_OpticalData const& GetData() const { return m_xData; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetTargetFieldOfView() const { return m_fTargetFieldOfView; }
    float GetZoomParametric() const { return m_fZoomParametric; }
    float GetRangeParametric() const { return m_fRangeParametric; }
    float GetRangeAdjustment() const override { return m_xData.m_fRangeAdjustment; }
    bool IsSyncNeeded() const { return m_bSyncNeeded; }
    bool IsZoomPending() const { return m_bInitialiseZoom; }
    float GetLastSyncTime() const { return m_fLastSyncTime; }

private:
    // Whether received values fit the type's tables and are finite.
    bool CheckReceived(ZT_Equipment_OpticalData const& rxData, char const* szWhat) const;
    bool PlaysSounds() const;
    void PlaySound(unsigned int uIndex) const;
    void AfterRead();
    bool SendPayload(unsigned int uId, void const* pData, unsigned int uBytes);

    ZT_Equipment_OpticalData m_xData;
    float m_fFieldOfView = kfStartFieldOfView;
    float m_fTargetFieldOfView = kfStartFieldOfView;
    float m_fZoomParametric = 0.0f;
    float m_fRangeParametric = 0.0f;
    float m_fLastSyncTime = 0.0f;
    unsigned int m_uDifficultyHash = 0;
    bool m_bSyncNeeded = false;
    bool m_bInitialiseZoom = true;
};
