#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>

namespace Tolva_ServerNode_SpawnPoint_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_SpawnPoint(Tolva_ServerNode_SpawnPoint::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerNode_SpawnPoint_Local

Tolva_ServerNode_SpawnPoint::Tolva_ServerNode_SpawnPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
}

void Tolva_ServerNode_SpawnPoint::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_SpawnPoint_Local::Create, nullptr);
}

bool Tolva_ServerNode_SpawnPoint::HandleMessage(Tolva_Message const* pxMessage)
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
        if (!IsEntityActive() || !CanSpawn(xMessage.m_bFirstSwitch))
            return true;
        Tolva_SpawnEntityCreationData xData;
        if (FillEntityCreationDataFromMsg(xMessage, xData))
            Spawn(xData);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgInPlayLimit:
    case Tolva_SpawnMessages::kusMsgSpawnLimit:
    {
        m_xTally.ApplyLimitMessage(pxMessage);
        return true;
    }
    default:
        return Tolva_ServerNode_OrientedNode::HandleMessage(pxMessage);
    }
}

bool Tolva_ServerNode_SpawnPoint::FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData) const
{
    rxData.m_pxSpawnPoint = const_cast<Tolva_ServerNode_SpawnPoint*>(this);
    uint32_t const uTypeHash = Tolva_SpawnMessages::GetBlueprintTypeHash(rxMessage);
    uint32_t const uBlueprintHash = Tolva_SpawnMessages::GetBlueprintHash(rxMessage);
    if (uTypeHash != 0 && uBlueprintHash != 0)
    {
        rxData.m_uBlueprintTypeHash = uTypeHash;
        rxData.m_uBlueprintHash = uBlueprintHash;
        rxData.m_uParameter = Tolva_SpawnMessages::GetParameter(rxMessage);
        return true;
    }
    for (Tolva_SpawnTypeBlueprintAndWeight const& rxEntry : m_xEntries)
        if (rxEntry.m_fWeight > 0.0f)
        {
            rxData.m_uBlueprintTypeHash = rxEntry.m_uBlueprintTypeHash;
            rxData.m_uBlueprintHash = rxEntry.m_uBlueprintHash;
            rxData.m_uParameter = rxEntry.m_uParameter;
            return true;
        }
    return false;
}

Tolva_Entity_Server* Tolva_ServerNode_SpawnPoint::Spawn(Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawnPoint = this;
    Tolva_Entity_Server* const pxSpawned = s_pfnCreateSpawnedEntity ? s_pfnCreateSpawnedEntity(rxData) : nullptr;
    if (pxSpawned)
        UpdateDataAfterSpawn(*pxSpawned);
    return pxSpawned;
}

void Tolva_ServerNode_SpawnPoint::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    m_xTally.RecordSpawn(rxSpawned.GetGuid());
}

bool Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool)
{
    return m_xTally.RemoveFromPlay(uGuid);
}

bool Tolva_ServerNode_SpawnPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uNumEntries = 0;
    int iInPlayLimit = 0, iSpawnLimit = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(iInPlayLimit) || !xIn.Read(iSpawnLimit))
    {
        Tolva_CommandConsole::Printf("Spawn point %u record: cut short before its limits", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spawn point %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    std::vector<Tolva_SpawnTypeBlueprintAndWeight> xEntries;
    if (uVersion >= 1)
    {
        if (!xIn.Read(uNumEntries) || !xIn.HasRoomFor(uNumEntries, Tolva_SpawnTypeBlueprintAndWeight::kuRecordSize))
        {
            Tolva_CommandConsole::Printf("Spawn point %u record: %u entries do not fit the record", GetGuid(), uNumEntries);
            return false;
        }
        xEntries.resize(uNumEntries);
        for (Tolva_SpawnTypeBlueprintAndWeight& rxEntry : xEntries)
            if (!rxEntry.Read(xIn))
            {
                Tolva_CommandConsole::Printf("Spawn point %u record: cut short in its entries", GetGuid());
                return false;
            }
    }
    m_xTally.m_iInPlayLimit = iInPlayLimit;
    m_xTally.m_iSpawnLimit = iSpawnLimit;
    m_xEntries.swap(xEntries);
    return true;
}

void Tolva_ServerNode_SpawnPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_xTally.m_iInPlayLimit << m_xTally.m_iSpawnLimit << static_cast<unsigned int>(m_xEntries.size());
    for (Tolva_SpawnTypeBlueprintAndWeight const& rxEntry : m_xEntries)
        rxEntry.Write(rxStream);
}
