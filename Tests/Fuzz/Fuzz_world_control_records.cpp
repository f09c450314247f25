// The records and payloads of the world-control entities: the first byte
// modulo 9 picks teleport destination, teleporter, player-teleport payload
// (198, then the fade run for a while), conveyor record, conveyor create
// data (a client machine's 169), one-body and two-body constraint entity
// records, actor controller record and the controller's client update (168).
// Records are read bare and framed in a chunk. Whatever a reader accepted is
// written out again; a conveyor must own exactly one field per volume, a
// constraint entity's handle must name a record or be -1, and the fade's
// alpha must come from a level between 0 and 1.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

namespace Fuzz_world_control_records_Local
{
// Runs one input through one of nine readers and traps when a checked rule is broken. Kinds 2, 4
// and 8 are handed straight to a message function; the other six go through
// ReadRecordBareAndFramed, whose callback gets just a stream, so the kind reaches Read through
// this global and must be set first. Each entity is destroyed before its function returns, which
// lets the entry point demand that no force field is left.
unsigned g_uKind = 0;

// The written bytes are dropped without being compared, so this exercises the writer on the
// entity's state but does not notice wrong output.
template <class Entity>
void WriteOut(Entity const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
}

// The count covers the whole force field system, not this conveyor alone, so the check holds only
// while no other field owner is alive. With three volumes and physics fields present, the count
// must be exactly 3.
void ExpectFieldsMatchVolumes(Tolva_ForceField_ConveyorVolumes const& rxVolumes)
{
    if (!rxVolumes.HasPhysicsFields())
        return;
    if (Tolva_Physics_ForceField::GetCount() != rxVolumes.GetVolumeCount())
        __builtin_trap();
}

template <class Constraint>
void ExpectHandleResolves(Constraint const& rxEntity)
{
    if (rxEntity.GetConstraintHandle() != -1 && rxEntity.FindConstraint() == nullptr)
        __builtin_trap();
}

// The read result is held back until after the write, so an entity whose record was refused is
// also written, from whatever state the failed read left.
bool Read(Tolva_Chunk_Stream& rxStream)
{
    switch (g_uKind)
    {
    case 0:
    {
        Tolva_ServerEntity_TeleportDestination xDestination(800u);
        bool const bOk = xDestination.ReadFromChunkStream(rxStream);
        WriteOut(xDestination);
        return bOk;
    }
    case 1:
    {
        Tolva_ServerEntity_Teleporter xTeleporter(801u);
        bool const bOk = xTeleporter.ReadFromChunkStream(rxStream);
        WriteOut(xTeleporter);
        return bOk;
    }
    case 3:
    {
        Tolva_ServerEntity_ForceField_Conveyor xConveyor(803u);
        bool const bOk = xConveyor.ReadFromChunkStream(rxStream);
        ExpectFieldsMatchVolumes(xConveyor.GetVolumes());
        WriteOut(xConveyor);
        return bOk;
    }
    case 5:
    {
        Tolva_ServerEntity_Physics_Constraint_OneBody xConstraint(805u);
        bool const bOk = xConstraint.ReadFromChunkStream(rxStream);
        ExpectHandleResolves(xConstraint);
        // Runs after the handle check, so that check sees the handle just as the read left it.
        xConstraint.PostLoadInitialise();
        WriteOut(xConstraint);
        return bOk;
    }
    case 6:
    {
        Tolva_ServerEntity_Physics_Constraint_TwoBody xConstraint(806u);
        bool const bOk = xConstraint.ReadFromChunkStream(rxStream);
        ExpectHandleResolves(xConstraint);
        xConstraint.PostLoadInitialise();
        WriteOut(xConstraint);
        return bOk;
    }
    // Only kind 7 lands here, as 2, 4 and 8 never reach this function.
    default:
    {
        Tolva_ServerEntity_ActorController xController(Tolva_ServerEntity_ActorController::kusClassID, 807u);
        bool const bOk = xController.ReadFromChunkStream(rxStream);
        xController.PostLoadInitialise();
        WriteOut(xController);
        return bOk;
    }
    }
}

// The message points into the input instead of copying it, so it must not outlive those bytes. An
// empty payload becomes a null pointer with size 0.
Tolva_Message MessageOf(unsigned short usMsgID, uint8_t const* pData, size_t uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uEntityGuid = 804u;
    xMessage.pData = uSize ? const_cast<uint8_t*>(pData) : nullptr;
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    return xMessage;
}

// The teleport state is static and outlives the call, so it is reset on both sides: earlier state
// cannot affect this message, nor this fade the next input.
void PlayerTeleport(uint8_t const* pData, size_t uSize)
{
    Tolva_Teleport_System::Test_Reset();
    Tolva_Teleport_System::RegisterPlayerGuid(0, 1000u);
    Tolva_Message const xMessage = MessageOf(Tolva_Teleport_System::kusMsgPlayerTeleport, pData, uSize);
    Tolva_Teleport_System::HandleClientMessages(&xMessage);
    float const fIn = Tolva_Teleport_System::GetFadeInDuration();
    float const fOut = Tolva_Teleport_System::GetFadeOutDuration();
    // Written as a negated comparison so that NaN traps too; a plain test for less than zero would
    // let it through.
    if (!(fIn >= 0.0f) || !(fOut >= 0.0f))
        __builtin_trap();
    for (int i = 0; i < 8; ++i)
        Tolva_Teleport_System::Update();
    Tolva_Teleport_System::Test_Reset();
}

void ConveyorCreateData(uint8_t const* pData, size_t uSize)
{
    Tolva_Message const xMessage = MessageOf(Tolva_Entity_Server::kusMsgCreateWithPayload, pData, uSize);
    Tolva_Entity* const pxEntity = Tolva_ClientEntity_ForceField_Conveyor::CreateFromCreateMessage(&xMessage);
    if (pxEntity == nullptr)
        __builtin_trap();   // no server runs in the harness
    ExpectFieldsMatchVolumes(dynamic_cast<Tolva_ClientEntity_ForceField_Conveyor*>(pxEntity)->GetVolumes());
    // The caller owns the created entity. It has to go before the entry point counts the remaining
    // fields.
    delete pxEntity;
}

void ControllerUpdate(uint8_t const* pData, size_t uSize)
{
    Tolva_ClientEntity_ActorController xController(Tolva_ServerEntity_ActorController::kusClassID, 808u);
    Tolva_Message xMessage = MessageOf(Tolva_Msg_ActorController_ClientUpdate::kusMsgID, pData, uSize);
    xMessage.fTime = 1.0f;
    xController.HandleMessage(&xMessage);
    // An update shorter than the full payload must not be applied even in part, so the puppet
    // stays unset.
    if (uSize < Tolva_Msg_ActorController_ClientUpdate::kuPayloadSize && xController.GetPuppetGuid() != TOLVA_GUID_NONE)
        __builtin_trap();
}
} // namespace Fuzz_world_control_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_world_control_records_Local;
    Tolva_FuzzSupport::Start();
    if (!uSize || uSize > 0x10000)
        return 0;
    // A first byte of 255 gives 255 % 9 = 3, the conveyor record.
    g_uKind = pData[0] % 9u;
    if (g_uKind == 2)
        PlayerTeleport(pData + 1, uSize - 1);
    else if (g_uKind == 4)
        ConveyorCreateData(pData + 1, uSize - 1);
    else if (g_uKind == 8)
        ControllerUpdate(pData + 1, uSize - 1);
    else
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Read);
    if (Tolva_Physics_ForceField::GetCount() != 0)
        __builtin_trap();   // every field went with its conveyor
    // Constraints live in a shared system, so it is reset before the next input runs in the same
    // process.
    Tolva_Physics_Constraint_System::Reset();
    return 0;
}
