/*
 * Registers a server entity that adds just a version number to the base entity's record, and
 * builds it through a factory function handed to the class registry. Reading and writing mirror
 * each other, with the base part first and the version after it, so the two methods must change
 * together.
 */
#include "Tolva/Independent/AI/Tolva_ServerEntity_AttractorController.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_ServerEntity_AttractorController_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerEntity_AttractorController(Tolva_ServerEntity_AttractorController::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerEntity_AttractorController_Local

Tolva_ServerEntity_AttractorController::Tolva_ServerEntity_AttractorController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
}

void Tolva_ServerEntity_AttractorController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerEntity_AttractorController_Local::Create,
                                                           nullptr);
}

bool Tolva_ServerEntity_AttractorController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The base part has to be consumed first, because the version follows it in the stream.
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Attractor controller %u record: cut short before its version", GetGuid());
        return false;
    }
    // With kuRecordVersion at 0, version 0 passes and version 1 is refused. Raising the constant
    // widens what is accepted, so older layouts then need their own handling here.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Attractor controller %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    return true;
}

void Tolva_ServerEntity_AttractorController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion;
}
