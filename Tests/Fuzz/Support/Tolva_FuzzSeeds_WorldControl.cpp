// Seeds of the world_control_records harness (part of tolva_fuzz_seeds): the
// first byte picks the reader (see Fuzz_world_control_records.cpp); records
// as the entities write them, older versions built field by field, payloads
// whole, short and with fade durations that are not numbers.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_WorldControl_Local
{
namespace
{
constexpr char const* kszHarness = "world_control_records";

// GetPosition() is the number of bytes written, so the unused rest of the stream's buffer stays
// out of the seed.
void Seed(char const* szName, unsigned char ucKind, Tolva_Chunk_Memory_Stream const& rxStream)
{
    Bytes xBytes(1, ucKind);
    xBytes.insert(xBytes.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    Put(kszHarness, szName, xBytes);
}

void Seed(char const* szName, unsigned char ucKind, Bytes const& xPayload)
{
    Bytes xBytes(1, ucKind);
    xBytes.insert(xBytes.end(), xPayload.begin(), xPayload.end());
    Put(kszHarness, szName, xBytes);
}

// Goes through the entity's own writer, so these seeds follow its current record format without a
// change here. The versions spelled out by hand below stay fixed.
template <class Entity>
void Written(char const* szName, unsigned char ucKind, Entity const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxEntity.WriteToChunkStream(xOut);
    Seed(szName, ucKind, xOut);
}

// The conveyor fields after the version word (placement at (1, 2, 3)).
void ConveyorBody(Tolva_Chunk_Stream& rxOut)
{
    // A temporary entity writes the placement part, so that layout comes from the class itself and
    // only the conveyor's own fields are listed here.
    Tolva_ServerEntity_ActivatableWithPosition xPlacement(72, 902u);
    xPlacement.SetPositionAndOrientation(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    xPlacement.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxOut);
    // The closing 2u equals the number of ten-float groups the loop writes; change both together.
    rxOut << 0.0f << 0.0f << 2.0f << 0.1f << 0.2f << 0.3f << 2u;
    for (int i = 0; i < 2; ++i)
        rxOut << -1.0f << 1.0f << 0.0f << 0.5f << -2.0f << 2.0f << 0.0f << 0.0f << 0.0f << 1.0f;
}
} // namespace
} // namespace Tolva_FuzzSeeds_WorldControl_Local

// Some seeds build on earlier objects: xTeleporter also fills the player payload, and the create
// data comes from reading xConveyor1 back. Keep that order when moving blocks.
void WorldControlRecords()
{
    using namespace Tolva_FuzzSeeds_WorldControl_Local;
    // Teleport destinations and teleporters.
    Tolva_ServerEntity_TeleportDestination xDestination(900u);
    xDestination.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
    Written("seed_destination_newest", 0, xDestination);
    Tolva_Chunk_Memory_Stream xDestination0(64u);
    // The version word, three position floats and four orientation floats, 32 bytes in all.
    xDestination0 << 0u << 1.0f << 2.0f << 3.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    Seed("seed_destination_version0", 0, xDestination0);
    Tolva_ServerEntity_Teleporter xTeleporter(901u);
    Written("seed_teleporter_newest", 1, xTeleporter);
    Tolva_Chunk_Memory_Stream xTeleporter0(64u);
    // 3u is followed by three words, of which 900 is the guid of xDestination above.
    xTeleporter0 << 0u << 3u << 0.5f << 2.0f << 0xFF000000u << 3u << 900u << 999u << 42u;
    Seed("seed_teleporter_version0", 1, xTeleporter0);
    Tolva_Chunk_Memory_Stream xTeleporter2(16u);
    xTeleporter2 << 2u << 3u;
    Seed("seed_teleporter_version2", 1, xTeleporter2);

    // Player-teleport payloads.
    Bytes xPayload(Tolva_Teleport_System::kuPlayerTeleportPayloadSize, 0);
    xTeleporter.FillPlayerTeleportPayload(xPayload.data());
    unsigned int const uMask = 3;
    // Must follow the fill, which would otherwise decide these first four bytes. Copying bytes
    // also avoids any alignment demand on the vector's storage.
    std::memcpy(xPayload.data(), &uMask, 4);
    Seed("seed_player_teleport", 2, xPayload);
    unsigned int const uNaN = 0x7FC00000u;
    Bytes xNaN = xPayload;
    // 0x7FC00000 is the bit pattern of a quiet NaN. It replaces bytes 60 to 63 of a copy, so
    // xPayload stays whole for the short seed below.
    std::memcpy(&xNaN[60], &uNaN, 4);
    Seed("seed_player_teleport_nan_fade", 2, xNaN);
    Seed("seed_player_teleport_short", 2, Bytes(xPayload.begin(), xPayload.end() - 1));

    // Conveyors: versions 1, 0 and 2, and the create data.
    Tolva_Chunk_Memory_Stream xConveyor1(512u);
    xConveyor1 << 1u;
    // Versions 1 and 0 get the same body, so these two seeds differ only in their version word.
    ConveyorBody(xConveyor1);
    Seed("seed_conveyor_newest", 3, xConveyor1);
    Tolva_Chunk_Memory_Stream xConveyor0(512u);
    xConveyor0 << 0u;
    ConveyorBody(xConveyor0);
    Seed("seed_conveyor_version0", 3, xConveyor0);
    Tolva_Chunk_Memory_Stream xConveyor2(16u);
    xConveyor2 << 2u << 0u;
    Seed("seed_conveyor_version2", 3, xConveyor2);
    {
        Tolva_ServerEntity_ForceField_Conveyor xConveyor(903u);
        // Reads the version 1 record back into an entity, so the create data carries the same
        // placement and field values. This stream is built on xConveyor1's buffer, so xConveyor1
        // must stay unchanged until the read is done.
        Tolva_Chunk_Memory_Stream xIn(xConveyor1.GetBuffer(), xConveyor1.GetPosition());
        xConveyor.ReadFromChunkStream(xIn);
        Tolva_Chunk_Memory_Stream xCreate(512u);
        xConveyor.WriteToClientCreateStream(xCreate);
        Seed("seed_conveyor_create_data", 4, xCreate);
    }

    // Constraint entities: newest as written, version 0 without parts.
    {
        Tolva_ServerEntity_Physics_Constraint_OneBody xOne(904u);
        xOne.SetBodyGuid(10u);
        Written("seed_one_body_newest", 5, xOne);
        Tolva_Chunk_Memory_Stream xOld(256u);
        xOld << 0u << 10u;
        // A default constraint writes its own fields after the hand-written version and guid, so
        // this part follows the constraint class and is not frozen here.
        Tolva_Physics_Constraint_OneBody().WriteToChunkStream(xOld);
        Seed("seed_one_body_version0", 5, xOld);
        Tolva_ServerEntity_Physics_Constraint_TwoBody xTwo(905u);
        xTwo.SetBodyAGuid(10u);
        xTwo.SetBodyBGuid(11u);
        Written("seed_two_body_newest", 6, xTwo);
        Tolva_Chunk_Memory_Stream xTwoOld(256u);
        xTwoOld << 0u << 10u << 11u;
        Tolva_Physics_Constraint_TwoBody().WriteToChunkStream(xTwoOld);
        Seed("seed_two_body_version0", 6, xTwoOld);
    }
    // Runs after the scope above has closed, so the constraint entities are destroyed before their
    // system is reset.
    Tolva_Physics_Constraint_System::Reset();

    // Actor controllers: the record, a newer version, the update payload.
    Tolva_ServerEntity_ActorController xController(Tolva_ServerEntity_ActorController::kusClassID, 906u);
    xController.ChangePuppetGuid(300u);
    Written("seed_controller_newest", 7, xController);
    // The puppet is set only while the record is written, and is back to none before the
    // controller is destroyed at the end of the function.
    xController.ChangePuppetGuid(TOLVA_GUID_NONE);
    Tolva_Chunk_Memory_Stream xController1(16u);
    xController1 << 1u << 300u;
    Seed("seed_controller_version1", 7, xController1);
    // Guid 300 with its low byte first: 0x012C becomes 2C 01 00 00. The next seed is one byte
    // short of a guid.
    Seed("seed_controller_update", 8, Bytes{0x2C, 0x01, 0x00, 0x00});
    Seed("seed_controller_update_short", 8, Bytes{0x2C, 0x01, 0x00});
}
} // namespace Tolva_FuzzSeeds
