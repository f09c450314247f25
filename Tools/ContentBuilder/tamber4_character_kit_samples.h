#pragma once
// The characters' kit, written into samples/sample_level.tlx before the
// characters themselves (each character's record names it, and a record
// whose kit is missing is not placed):
//
//   "HSKN", "HSBB", "HSKE", "RSCF"  the helmet model
//           "sample_character_helmet": one bone, a flat box of skin a little
//           wider than the head, rigid
//   "CONA"  the mesh part "sample_character_helmet" showing it, without a
//           body, and the collection "sample_character_kit" over it, whose
//           "on" shows the helmet and "off" hides it
//   "BLUE"  the "Attachments" blueprint "sample_character_kit": the
//           container "sample_character_kit" on the marker "helmet" (on the
//           character model's head), first state "on"
//   "BLUE"  the impulse blueprint "sample_blast" (40 damage and an impulse
//           of 3 up to 1 m, nothing from 4 m)
//   "SMSG"  one block per character: message 123 to that character, adding
//           the kit blueprint's attachment; one block that sends each
//           character message 130 with the event "kit on"; one block
//           sending the radial force 117 of "sample_blast" centred on the
//           pyramid's first crate (guid 6000, a corner of its bottom layer);
//           then the level's other blocks (the level has one block list)
//   "ENTI"  a timeline trigger (class 42, guid kuKitTimelineGuid) that sends
//           the "kit on" block half a second into the level (the characters'
//           client halves exist by then) and the blast at 1.5 s
//
// A character carries the kit through a trigger event of its physical-object
// record ("kit on": the block of its own message 123); the server half
// passes the message on to its client half, whose attachment manager hangs
// the container's tree at the marker of its animation.
//
// Threads: the builder's main thread.
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_ServerEntity_PhysicalObject;
class Tolva_StaticMessageBlock;

namespace Tamber4_CharacterKitSamples
{
char const* const kszKitContainer = "sample_character_kit";
char const* const kszKitBlueprint = "sample_character_kit";
char const* const kszHelmetModel = "sample_character_helmet";
char const* const kszHelmetMesh = "sample_character_helmet";
char const* const kszHelmetMarker = "helmet";
char const* const kszKitOnEvent = "kit on";
// Beside the level's other logic (5001 on), clear of any count of characters.
constexpr unsigned int kuKitTimelineGuid = 5200u;

// Where the helmet sits on the character model: on the head bone (index 2),
// relative to that bone's rest place (up is -y).
constexpr int kiHelmetMarkerBone = 2;
constexpr float kafHelmetMarker[3] = {0.0f, -0.05f, 0.0f};
// The helmet's tint (red 75, green 90, blue 45), as its vertices carry it.
constexpr uint32_t kuHelmetTint = 0xFF4B5A2Du;

// The kit's message blocks for uCharacters characters: the level's other
// blocks follow them.
constexpr unsigned int NumKitBlocks(unsigned int uCharacters) { return uCharacters + 2; }

// The level's blocks after the kit's: how many, and what makes the uIndex-th
// of them.
struct LevelBlocks
{
    unsigned int uCount = 0;
    void (*pfnMake)(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock) = nullptr;
};

// Writes the helmet model, the container definitions, the blueprint, the
// message blocks of uCharacters characters from uFirstGuid (and the level's
// other blocks after them) and the timeline that sends them. uMaterial is
// the material the helmet's strip draws with.
void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial, unsigned int uFirstGuid, unsigned int uCharacters,
           LevelBlocks const& rxMore = {});

// Gives the character (the uIndex-th) its trigger event "kit on".
void CarryKit(Tolva_ServerEntity_PhysicalObject& rxCharacter, unsigned int uIndex);

// The content check's part: loads Samples\sample_level.tlx's container
// definitions, blueprints and message blocks back through their handlers and
// finds the kit's definitions, its blueprint naming them, and a message
// block adding it for each of the uCharacters characters from uFirstGuid; prints a console line and answers the
// number of failures (0 or 1).
int Check(unsigned int uFirstGuid, unsigned int uCharacters);
} // namespace Tamber4_CharacterKitSamples
