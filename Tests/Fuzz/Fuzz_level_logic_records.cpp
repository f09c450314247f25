// The records and messages of the level-logic entities: flow graph blocks,
// sound controllers (both halves, record and create data), music and movie
// triggers, console-variable entities (both halves, record and create
// stream) and look-at triggers (record, create data); each record bare and
// framed in a chunk, and the bytes as the payload of the messages these
// entities take from the network (20, 88, 107, 169, 190; 48 and 86 of a
// counted trigger). Seeds: records as the halves write them and older
// versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ClientEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FMVTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <vector>

namespace Fuzz_level_logic_records_Local
{
template <class T>
bool ReadServer(Tolva_Chunk_Stream& rxStream)
{
    T xEntity(T::kusClassID, 800u);
    return xEntity.ReadFromChunkStream(rxStream);
}

bool ReadSoundClientRecord(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_SoundController xClient(Tolva_ClientEntity_SoundController::kusClassID, 801u);
    return xClient.ReadFromChunkStream(rxStream);
}

bool ReadSoundClientCreateData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_SoundController xClient(Tolva_ClientEntity_SoundController::kusClassID, 802u);
    return xClient.ReadFromClientCreateStream(rxStream);
}

// Level data, then whatever follows as the create stream (the variable
// registered by the first is given up by the second).
bool ReadConsoleVarClient(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_ConsoleVar xClient(803u);
    bool const bRead = xClient.ReadFromChunkStream(rxStream);
    return xClient.ReadFromClientCreateStream(rxStream) && bRead;
}

bool ReadConsoleVarCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_ConsoleVar xClient(804u);
    return xClient.ReadFromClientCreateStream(rxStream);
}

Tolva_Message Wrap(unsigned short usMsgID, uint8_t const* pData, size_t uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = 805u;
    xMessage.uEntityGuid = 805u;
    xMessage.pData = const_cast<uint8_t*>(pData);
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    return xMessage;
}

// The bytes as the payloads of the messages these entities take.
void Deliver(uint8_t const* pData, size_t uSize)
{
    Tolva_ServerEntity_LookAtTrigger xLookAt(Tolva_ServerEntity_LookAtTrigger::kusClassID, 805u);
    xLookAt.SetEntityActive(true);
    Tolva_Message const x190 = Wrap(Tolva_ServerEntity_LookAtTrigger::kusMsgLookerCount, pData, uSize);
    xLookAt.HandleMessage(&x190);

    Tolva_ClientEntity_LookAtTrigger xLookAtClient(Tolva_ClientEntity_LookAtTrigger::kusClassID, 806u);
    Tolva_Message const x169 = Wrap(Tolva_Entity_Server::kusMsgCreateWithPayload, pData, uSize);
    xLookAtClient.HandleMessage(&x169);

    Tolva_ServerEntity_FlowGraphBlock xBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 807u);
    unsigned int const uInput = 0x12345678u;
    xBlock.SetInputs(1, &uInput);
    Tolva_Message const x20 = Wrap(Tolva_ServerEntity_FlowGraphBlock::kusMsgSetInput, pData, uSize);
    xBlock.HandleMessage(&x20);

    Tolva_ClientEntity_ConsoleVar xVar(808u);
    xVar.ChangeVarName("Fuzz.Value", Tolva_ClientEntity_ConsoleVar::TYPE_INT);
    Tolva_Message const x88 = Wrap(Tolva_ClientEntity_ConsoleVar::kusMsgChange, pData, uSize);
    xVar.HandleMessage(&x88);

    Tolva_Message const x107 = Wrap(Tolva_ServerEntity_DynamicMusicTrigger::kusMsgMusicTrigger, pData, uSize);
    Tolva_Dynamic_Music_System::HandleMessage(&x107);

    // The switch bytes of 48 and 86 may hold any value.
    Tolva_ServerEntity_CountedTrigger xCounter(Tolva_ServerEntity_CountedTrigger::kusClassID, 809u);
    xCounter.SetEntityActive(true);
    for (unsigned short usMsgID :
         {Tolva_ServerEntity_CountedTrigger::kusMsgSetCounter, Tolva_ServerEntity_CountedTrigger::kusMsgAddCounter})
    {
        Tolva_Message const xCount = Wrap(usMsgID, pData, uSize);
        xCounter.HandleMessage(&xCount);
    }
}
} // namespace Fuzz_level_logic_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_level_logic_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) :
         {&ReadServer<Tolva_ServerEntity_FlowGraphBlock>, &ReadServer<Tolva_ServerEntity_SoundController>,
          &ReadServer<Tolva_ServerEntity_DynamicMusicTrigger>, &ReadServer<Tolva_ServerEntity_FMVTrigger>,
          &ReadServer<Tolva_ServerEntity_ConsoleVar>, &ReadServer<Tolva_ServerEntity_LookAtTrigger>, &ReadSoundClientRecord,
          &ReadSoundClientCreateData, &ReadConsoleVarClient, &ReadConsoleVarCreateStream})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    Deliver(pData, uSize);
    return 0;
}
