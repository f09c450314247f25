#pragma once
// ZT_ItemInstance_Health_Neighbours: what a medical use asks of the world
// when its instance is processed (installable; the default reads the live
// server or client actor of the owner, sends the heal message through the
// network and lowers the client actor's heart rate through its handler).
// ZT_ItemInstance_Sound_Neighbours: what an item sound asks (the default
// registers with the AI's sound registry, plays events through the sound
// event system, has the owner's server actor say an alerting item's line
// and reports to the analytics).
//
//   class Recorder : public ZT_ItemInstance_Health_Neighbours { ... };
//   Recorder xRecorder;
//   ZT_ItemInstance_Health::SetNeighbours(&xRecorder);   // null: the default
//
// Threads: main thread only (the equipment system's instance processing).
#include "Tolva/Independent/Core/Tolva_Vector.h"

// The analytics event xITEM_USED (category "Game") naming the item type by its
// blueprint (unknown without one): what the item sound's, placement's and
// launch's default neighbours report.
void ZT_ReportItemUsed(unsigned int uItemType);

class ZT_ItemInstance_Health_Neighbours
{
public:
    virtual ~ZT_ItemInstance_Health_Neighbours() = default;
    // False when the owner has no live actor on that side (the server's
    // when bServer, else the client's); else its health and maximum.
    virtual bool OwnerHealth(unsigned int uOwnerGuid, bool bServer, float& rfHealth, float& rfMaximum) const;
    // Engine message 0x80A8 from and to the owner: 4 bytes, the amount.
    virtual void SendHeal(unsigned int uOwnerGuid, unsigned int uAmount) const;
    // The owner's client actor's heart-rate handler lowers its rate.
    virtual void ReduceHeartRate(unsigned int uOwnerGuid, float fAmount, float fDuration, float fHold) const;
};


class ZT_ItemInstance_Sound_Neighbours
{
public:
    virtual ~ZT_ItemInstance_Sound_Neighbours() = default;
    // False when the owner has no live actor on that side; else its position.
    virtual bool OwnerPosition(unsigned int uOwnerGuid, bool bServer, Tolva_Vector_3& rxPosition) const;
    virtual void RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, unsigned int uKind,
                               float fRadius) const;
    // The owner's server actor says the line, forced (nothing without one
    // or for line 0).
    virtual void PlayDialogue(unsigned int uOwnerGuid, unsigned int uLine) const;
    virtual void PlayEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, unsigned int uOwnerGuid) const;
    // The analytics event xITEM_USED (category 1) naming the item's type
    // by its blueprint (unknown without one).
    virtual void ReportItemUsed(unsigned int uItemType) const;
};
