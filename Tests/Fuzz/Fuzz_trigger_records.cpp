// The activatable, positioned-activatable and trigger records read into
// server and client halves, the status parse without a server entity, the
// create data of the trigger and positioned client halves, and the records
// of the level-logic entities built on them (logic, counted, splitter,
// proxy, action, time, clock and timeline triggers); each bare and framed in
// a chunk. Seeds: records and create data as the halves write them, and
// older record versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

namespace Fuzz_trigger_records_Local
{
class ServerTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    ServerTrigger() : Tolva_ServerEntity_Trigger(38, 700u) {}
    bool ShouldTrigger() override { return false; }
    bool HasClientEntities() const override { return false; }
};

class ClientTrigger final : public Tolva_ClientEntity_Trigger
{
public:
    ClientTrigger() : Tolva_Entity(38, 701u), Tolva_ClientEntity_Trigger(38, 701u) {}
    bool ShouldTrigger() override { return false; }
};

bool ReadServerTrigger(Tolva_Chunk_Stream& rxStream)
{
    ServerTrigger xTrigger;
    return xTrigger.ReadFromChunkStream(rxStream);
}

bool ReadPositioned(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_ActivatableWithPosition xEntity(72, 702u);
    return xEntity.ReadFromChunkStream(rxStream);
}

bool Parse(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity::Status ucStatus = 1;
    Tolva_Entity_Server::SkippedServerData xSkipped;
    xSkipped.bReadEvents = true;
    return Tolva_ServerEntity_Activatable::ParseChunkStream(rxStream, ucStatus, nullptr, &xSkipped);
}

// Level data, then whatever follows as create data.
bool ReadClientTrigger(Tolva_Chunk_Stream& rxStream)
{
    ClientTrigger xTrigger;
    bool const bRead = xTrigger.ReadFromChunkStream(rxStream);
    return xTrigger.ReadFromClientCreateStream(rxStream) && bRead;
}

bool ReadClientTriggerCreateData(Tolva_Chunk_Stream& rxStream)
{
    ClientTrigger xTrigger;
    return xTrigger.ReadFromClientCreateStream(rxStream);
}

bool ReadClientPlacement(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_ActivatableWithPosition xEntity(72, 703u);
    return xEntity.ReadFromClientCreateStream(rxStream);
}
// One level-logic entity of the class, reading the record.
template <class T, unsigned short CLASS, unsigned int GUID>
bool ReadLevelLogic(Tolva_Chunk_Stream& rxStream)
{
    T xEntity(CLASS, GUID);
    return xEntity.ReadFromChunkStream(rxStream);
}
} // namespace Fuzz_trigger_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_trigger_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) :
         {&ReadServerTrigger, &ReadPositioned, &Parse, &ReadClientTrigger, &ReadClientTriggerCreateData, &ReadClientPlacement,
          &ReadLevelLogic<Tolva_ServerEntity_LogicTrigger, 38, 710u>, &ReadLevelLogic<Tolva_ServerEntity_CountedTrigger, 13, 711u>,
          &ReadLevelLogic<Tolva_ServerEntity_SplitterBlock, 11, 712u>, &ReadLevelLogic<Tolva_ServerEntity_ProxyTrigger, 52, 713u>,
          &ReadLevelLogic<Tolva_ServerEntity_ActionTrigger, 97, 714u>, &ReadLevelLogic<Tolva_ServerEntity_TimeTrigger, 1, 715u>,
          &ReadLevelLogic<Tolva_ServerEntity_ClockTrigger, 36, 716u>, &ReadLevelLogic<Tolva_ServerEntity_TimelineTrigger, 42, 717u>})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    return 0;
}
