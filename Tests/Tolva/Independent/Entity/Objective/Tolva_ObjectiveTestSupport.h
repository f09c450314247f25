#pragma once
// Shared by the objective, marker, start point, profile point and template
// tests: a local server with the engine's entity classes registered, the
// receivers and block helpers of the trigger tests, records written and read
// back, and fakes for the physical objects markers follow.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cstring>
#include <map>
#include <vector>

namespace Tolva_ObjectiveTestSupport
{
typedef std::vector<unsigned char> Bytes;

template <class T>
Bytes Written(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

inline Bytes Bytes_Of(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// Reads the bytes; false when refused. ruUsed: the bytes taken.
template <class T>
bool ReadInto(T& rxEntity, Bytes const& xBytes, unsigned int* puUsed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxEntity.ReadFromChunkStream(xIn);
    if (puUsed)
        *puUsed = xIn.GetPosition();
    return bRead;
}

// The server record of version 0 (the version word alone).
inline void OldServerRecord(Tolva_Chunk_Stream& rxOut) { rxOut << 0u; }

// Physical objects by guid: their position (server) and line-of-sight box (client).
inline std::map<unsigned int, Tolva_Bounding_Box> g_xPhysicalObjects;

class FakeWorldObjects final : public Tolva_Entity_WorldObjects
{
public:
    bool FindServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        auto const it = g_xPhysicalObjects.find(uGuid);
        if (it == g_xPhysicalObjects.end())
            return false;
        rxPosition = Tolva_Vector_3(it->second.minX, it->second.minY, it->second.minZ);
        return true;
    }
    bool FindClientPhysicalObject(unsigned int uGuid, Tolva_Bounding_Box* pxBox) override
    {
        auto const it = g_xPhysicalObjects.find(uGuid);
        if (it == g_xPhysicalObjects.end())
            return false;
        if (pxBox)
            *pxBox = it->second;
        return true;
    }
};

// The trigger tests' local server, with the entity classes registered and
// the fake world objects installed.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityClass_Registry::Initialise();
        g_xPhysicalObjects.clear();
        Tolva_Entity_System::SetWorldObjects(&m_xWorldObjects);
    }
    void TearDown() override
    {
        // The receivers belong to the fixture; whatever a test left (client
        // halves made by create messages) goes with the entity system.
        m_xReceivers.clear();
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Entity_System::SetWorldObjects(nullptr);
        Tolva_ClientEntity_ObjectiveMarker::s_pfnPositionUpdateCallback = nullptr;
        Tolva_Entity_System::Test_Reset();
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
    FakeWorldObjects m_xWorldObjects;
};

// A message with a payload record to the entity, handed to it directly.
template <class T>
bool DeliverPayload(Tolva_Entity& rxEntity, unsigned short usMsgID, T const& xPayload, unsigned int uSize = sizeof(T))
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = rxEntity.GetGuid();
    xMessage.uEntityGuid = rxEntity.GetGuid();
    xMessage.pData = const_cast<T*>(&xPayload);
    xMessage.uDataSize = uSize;
    return rxEntity.HandleMessage(&xMessage);
}

// The first status report only sets up list membership: an entity made
// active at once reports its activation (and makes its client half) only
// when switched on from off.
inline void Activate(Tolva_Entity& rxEntity)
{
    if (!rxEntity.IsStatusInitialised())
        rxEntity.SetEntityActive(false);
    rxEntity.SetEntityActive(true);
}

inline bool DeliverEmpty(Tolva_Entity& rxEntity, unsigned short usMsgID)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = rxEntity.GetGuid();
    xMessage.uEntityGuid = rxEntity.GetGuid();
    return rxEntity.HandleMessage(&xMessage);
}
} // namespace Tolva_ObjectiveTestSupport
