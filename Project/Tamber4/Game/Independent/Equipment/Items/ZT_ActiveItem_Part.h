#pragma once
// ZT_ActiveItem_Part: what one capability of an item in hand does in each
// state (firearm, optical, placeable, throwable, usable). The item owns its
// parts and calls them from its state dispatch; the parts below are the
// neutral forms the item is built with until the firing, optics, throw,
// place and use parts replace them behind ZT_ActiveItem_Neighbours::CreatePart.
//
// Neutral answers: initialisation succeeds; enter, exit and execute do
// nothing; from hold a request the part owns is granted at once; from a
// state it owns the part goes back to hold when the owner's animation ends;
// every usage input is handled and use is allowed; records are empty; an
// optical part's zoom and range adjustment do nothing (no adjustment).
//
// The firearm part is ZT_ActiveItem_Firearm (ZT_ActiveItem_Firearm.h).
//
// Threads: the item's (main thread); ThreadedHoldWork and UpdateSpread on
// the entity system's workers.
#include <cstdint>

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_ActiveItem;
class ZT_ActiveType;

class ZT_ActiveItem_Part
{
public:
    enum Kind : unsigned int
    {
        KIND_FIREARM,
        KIND_OPTICAL,
        KIND_PLACEABLE,
        KIND_THROWABLE,
        KIND_MEDICAL,
        KIND_SOUNDABLE,
    };

    ZT_ActiveItem_Part(ZT_ActiveItem& rxItem, Kind eKind) : m_rxItem(rxItem), m_eKind(eKind) {}
    ZT_ActiveItem_Part(ZT_ActiveItem_Part const&) = delete;
    ZT_ActiveItem_Part& operator=(ZT_ActiveItem_Part const&) = delete;
    virtual ~ZT_ActiveItem_Part() = default;

    virtual bool Initialise(ZT_ActiveType const&) { return true; }
    virtual void EnterState(int) {}
    virtual void ExitState(int) {}
    virtual void ExecuteState(int) {}
    // The state to go to from iState (hold: toward iRequested); sets riExit
    // (0 immediate, 1 when the animation ends, 2 at once).
    virtual int GetNextState(int iState, int iRequested, int& riExit) const;
    virtual void HandleAnimFlags(uint64_t) {}
    virtual bool ShouldHandleInput(unsigned int) const { return true; }
    virtual bool CanUse() const { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    virtual bool ReadFromChunkStream(Tolva_RecordReader&) { return true; }
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    virtual void IncreaseRangeAdjustment() {}
    virtual void DecreaseRangeAdjustment() {}
    virtual float GetRangeAdjustment() const { return 0.0f; }
    virtual void PackToClientCreateStream(Tolva_BitPacker&) const {}
    virtual bool UnpackFromClientCreateStream(Tolva_BitUnpacker&) { return true; }

    Kind GetKind() const { return m_eKind; }
    ZT_ActiveItem& GetItem() const { return m_rxItem; }

protected:
    ZT_ActiveItem& m_rxItem;

private:
    Kind m_eKind;
};
