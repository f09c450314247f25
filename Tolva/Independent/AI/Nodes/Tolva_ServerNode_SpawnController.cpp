#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

namespace Tolva_ServerNode_SpawnController_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_SpawnController(Tolva_ServerNode_SpawnController::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerNode_SpawnController_Local

Tolva_ServerNode_SpawnController::Tolva_ServerNode_SpawnController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
}

void Tolva_ServerNode_SpawnController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_SpawnController_Local::Create,
                                                           nullptr);
}

bool Tolva_ServerNode_SpawnController::IsReadyToSpawn() const
{
    return m_xTally.CanSpawn(false);
}

Tolva_ServerNode_SpawnPoint* Tolva_ServerNode_SpawnController::ChooseSpawner() const
{
    for (unsigned int const uGuid : m_xSpawnPoints)
    {
        Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid);
        Tolva_ServerNode_SpawnPoint* const pxPoint = pxNode ? pxNode->AsSpawnPoint() : nullptr;
        if (pxPoint && pxPoint->IsAvailable() && pxPoint->CanSpawn(false))
            return pxPoint;
    }
    return nullptr;
}

bool Tolva_ServerNode_SpawnController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_SpawnMessages::kusMsgSpawn:
    {
        Tolva_Message_Spawn xMessage;
        Tolva_Message_Spawn::Initialise(xMessage);
        if (!Tolva_SpawnMessages::ReadSpawn(pxMessage, xMessage))
            return true;
        if ((!IsEntityActive() && !xMessage.m_bSecondSwitch) || !IsReadyToSpawn())
            return true;
        Tolva_ServerNode_SpawnPoint* const pxPoint = ChooseSpawner();
        if (!pxPoint)
            return true;
        Tolva_SpawnEntityCreationData xData;
        xData.m_pxSpawner = this;
        if (!pxPoint->FillEntityCreationDataFromMsg(xMessage, xData))
            return true;
        if (Tolva_Entity_Server* const pxSpawned = pxPoint->Spawn(xData))
            UpdateDataAfterSpawn(*pxSpawned);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgInPlayLimit:
    case Tolva_SpawnMessages::kusMsgSpawnLimit:
    {
        m_xTally.ApplyLimitMessage(pxMessage);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgForward:
    {
        ForwardToSpawnPoints(pxMessage);
        return true;
    }
    default:
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

void Tolva_ServerNode_SpawnController::ForwardToSpawnPoints(Tolva_Message const* pxMessage) const
{
    // Only guids that name live spawn points get the copy: a controller
    // listed by mistake (this one or another) would bounce it back and forth.
    for (unsigned int const uGuid : m_xSpawnPoints)
        if (Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid); pxNode && pxNode->AsSpawnPoint())
            Tolva_Network::Forward(pxMessage, uGuid, Tolva_Network::kuNoGuid, false, true);
}

void Tolva_ServerNode_SpawnController::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    m_xTally.RecordSpawn(rxSpawned.GetGuid());
}

bool Tolva_ServerNode_SpawnController::DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool)
{
    return m_xTally.RemoveFromPlay(uGuid);
}

bool Tolva_ServerNode_SpawnController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uNumPoints = 0;
    int iInPlayLimit = 0, iSpawnLimit = 0, iNumberPerWave = 1;
    if (!xIn.Read(uVersion) || !xIn.Read(iInPlayLimit) || !xIn.Read(iSpawnLimit))
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record: cut short before its limits", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    if ((uVersion >= 1 && !xIn.Read(iNumberPerWave)) || !xIn.Read(uNumPoints) || !xIn.HasRoomFor(uNumPoints, 4))
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record: its spawn points do not fit the record", GetGuid());
        return false;
    }
    std::vector<unsigned int> xPoints(uNumPoints);
    if (uNumPoints != 0 && !xIn.ReadBytes(xPoints.data(), uNumPoints * 4u))
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record: cut short in its spawn points", GetGuid());
        return false;
    }
    m_xTally.m_iInPlayLimit = iInPlayLimit;
    m_xTally.m_iSpawnLimit = iSpawnLimit;
    m_iNumberPerWave = iNumberPerWave;
    m_xSpawnPoints.swap(xPoints);
    return true;
}

void Tolva_ServerNode_SpawnController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_xTally.m_iInPlayLimit << m_xTally.m_iSpawnLimit << m_iNumberPerWave << static_cast<unsigned int>(m_xSpawnPoints.size());
    for (unsigned int const uGuid : m_xSpawnPoints)
        rxStream << uGuid;
}
