#pragma once
// A game object of the sample level and the trigger that sets its health,
// written into samples/sample_level.tlx:
//
//   "ENTI"  a physical object of class 0x0002 (guid kuObjectGuid, server
//           half only, no body or model): health kfHealth of kfMaxHealth
//   "SMSG"  one block (after the characters' kit's): message 0x8024 to that
//           object, setting its health to kfHealthFactor of its maximum
//           (mode 1, damage type 0, source 999, for players too)
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the block kfSetHealthTime seconds into the level
//
// The engine writes the object's record (the game's class 0x0002 reads the
// engine's record); the message's stored payload is the game's set-health
// record, version 1: f32 value, i32 mode, u32 damage type, u32 source, u8
// not-for-players (21 bytes).
//
// Threads: the builder's main thread.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"

class Tolva_Chunk_Stream;
class Tolva_ServerEntity_PhysicalObject;
class Tolva_StaticMessageBlock;

namespace Tamber4_ObjectSamples
{
// Beside the level's other logic (5001 on), clear of the kit's 5200 and the
// cover points' 5201 and 5202.
constexpr unsigned int kuObjectGuid = 5401u;
constexpr unsigned int kuTimelineGuid = 5402u;
constexpr unsigned short kusObjectClass = 0x0002;
constexpr unsigned short kusMsgSetHealth = 0x8024;
constexpr float kfMaxHealth = 200.0f;
constexpr float kfHealth = 150.0f;
constexpr float kfHealthFactor = 0.5f;
constexpr int kiSetHealthMode = 1;   // a factor of the maximum
constexpr unsigned int kuNoGuid = 999u;
constexpr float kfSetHealthTime = 1.0f;
char const* const kszSetHealthEvent = "set health";
// The entities the level holds for this sample: the object and its trigger.
constexpr unsigned int kuEntities = 2;
// The stored set-health payload's length.
constexpr unsigned int kuPayloadBytes = 21;

// The game's physical-object record of rxObject (version 1: the engine's
// record, then no status bits), as the game's physical objects and the
// records built on theirs hold it.
void WriteGameRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerEntity_PhysicalObject const& rxObject);

// A physical object of the given class that keeps where it is placed while
// it has no body (the engine's object answers the origin without one), so
// its record holds that position; the light, animal and other bodiless
// samples derive from it.
class PlacedObject : public Tolva_ServerEntity_PhysicalObject
{
public:
    PlacedObject(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid) {}
    Tolva_Vector_3 GetPosition() const override
    {
        return GetPhysicsObject() ? Tolva_ServerEntity_PhysicalObject::GetPosition() : m_xPlaced;
    }
    void SetPosition(Tolva_Vector_3 const& xPosition) override
    {
        m_xPlaced = xPosition;
        Tolva_ServerEntity_PhysicalObject::SetPosition(xPosition);
    }

private:
    Tolva_Vector_3 m_xPlaced{0.0f, 0.0f, 0.0f};
};

// A physics prop (class 7) whose record is the game's, version 6: u32 6,
// the engine physics object's record part, the game physical-object record
// above, then the prop's five switches at their defaults (movement switches
// 1 and 2 off, destroy on death, switch 4 off, switch 3 on). Written with
// Tamber4_WorldSamples::WriteServerHalf (its client half comes from the
// create message).
class PhysicsProp : public Tolva_ServerEntity_PhysicsObject
{
public:
    static constexpr unsigned int kuGameRecordVersion = 6;
    explicit PhysicsProp(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ServerEntity_PhysicsObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid)
    {
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // The game's collision effect and surface type (0: none; with either the game record names both).
    unsigned int m_uCFXHash = 0;
    unsigned int m_uSurfaceTypeHash = 0;
};
void WritePhysicsPropServerHalf(Tolva_Chunk_Stream& out, Tolva_ServerEntity_PhysicsObject const& rxProp);

// The block that sends the object its health (the level's block list holds
// it at the index Write is given).
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// The object and the trigger sending block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);

// The content check's part: loads Samples\sample_level.tlx's entity records
// and message blocks back and finds the object, the trigger naming the block
// at usBlock and that block's message with its payload; prints a console line
// and answers the number of failures (0 or 1).
int Check(unsigned short usBlock);
} // namespace Tamber4_ObjectSamples
