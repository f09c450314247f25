/*
 * Client-side behaviour of activatable entities, with and without a placement. Messages go first
 * through rules shared with the server half, then to the client base. Stream reading borrows the
 * server classes' static parsers, so both halves follow one layout.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Activatable.h"

#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"

// Tolva_Entity is a virtual base, so the most derived class constructs it; each further subclass
// must name it with the same id and guid.
Tolva_ClientEntity_Activatable::Tolva_ClientEntity_Activatable(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
}

bool Tolva_ClientEntity_Activatable::HandleMessage(Tolva_Message const* pxMessage)
{
    // A trigger message that arrives while inactive still counts as handled, so the base never
    // sees it.
    return Tolva_ActivatableRules::HandleMessage(*this, pxMessage) || Tolva_Entity_Client::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_Activatable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream,
                                                         Tolva_Entity_Server::SkippedServerData* pxSkipped)
{
    Status ucStatus = GetStatus();
    if (!Tolva_ServerEntity_Activatable::ParseChunkStream(rxStream, ucStatus, nullptr, pxSkipped))
        return false;
    SetOwnStatusByte(ucStatus);
    SetFlag(kFlagStatusInitialised, false);
    return true;
}

Tolva_ClientEntity_ActivatableWithPosition::Tolva_ClientEntity_ActivatableWithPosition(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_Activatable(usClassID, uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
}

bool Tolva_ClientEntity_ActivatableWithPosition::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_ServerEntity_ActivatableWithPosition::ReadPlacement(rxStream, m_xPosition, m_xOrientation);
}
