#pragma once
// Tamber4_ActorBrainSamples: the record of a soldier's brain as the game's
// actor brain reads it (version 55), for a brain that has run nothing yet:
// the framework's record (its trees, its initial tree) inside, every other
// field at the value a new actor brain holds. The builder writes each
// soldier's brain through ActorBrain, so the level's soldiers read back
// through the game's own reader.
//
//   class Soldier : public Tolva_ServerEntity_PhysicalObject
//   { Kovo_Brain* CreateBrain() override { return MakeBrain(Tolva_ServerEntity_PhysicalObject::CreateBrain()); } };
#include "Project/Kovo/Core/Kovo_Brain.h"

namespace Tamber4_ActorBrainSamples
{
constexpr unsigned int kuActorBrainRecordVersion = 55;

// The new actor brain's fields after the framework's record; a marksman
// placed on its sniper point holds that point (uSniperPoint, 999: none).
void WriteFreshTail(Tolva_Chunk_Stream& out, unsigned int uSniperPoint = 999u);
// The whole record around the framework record of the brain.
void WriteFreshRecord(Tolva_Chunk_Stream& out, Kovo_Brain const& rxBrain, unsigned int uSniperPoint = 999u);

// A framework brain that writes (and reads back) the actor brain's record.
class ActorBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    void SetSniperPoint(unsigned int uGuid) { m_uSniperPoint = uGuid; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // The version, no running reactions, the framework record, then the
    // fresh tail byte for byte; false for anything else.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

private:
    unsigned int m_uSniperPoint = 999u;
};

// The object's own framework brain swapped for an ActorBrain with the same owner.
Kovo_Brain* MakeBrain(Kovo_Brain* pxMade);
} // namespace Tamber4_ActorBrainSamples
