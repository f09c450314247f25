#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void Tolva_Chunk_Container::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Tolva_Chunk_Container::Process);
}

bool Tolva_Chunk_Container::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uVersionWord = static_cast<unsigned int>(rxHeader.m_iVersion);
    if ((uVersionWord & 0xFFFFu) != 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": version word 0x%08X not known; skipped", uVersionWord);
        return false;
    }
    unsigned int uClassHash = 0;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uClassHash))
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": cut short before the class; skipped");
        return false;
    }
    Tolva_Container* const pxContainer = Tolva_ContainerRegistry::CreateTolvaClass(uClassHash);
    if (!pxContainer)
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": container class 0x%08X not registered; skipped", uClassHash);
        return false;
    }
    if (!pxContainer->ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": container 0x%08X damaged or cut short; skipped", uClassHash);
        delete pxContainer;
        return false;
    }
    pxContainer->SetValue(static_cast<unsigned short>(uVersionWord >> 16));
    if (!Tolva_Container_System::AddContainer(pxContainer))
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": no room for container 0x%08X; dropped", uClassHash);
        delete pxContainer;
        return false;
    }
    return true;
}

void Tolva_Chunk_Container::Create(Tolva_Container const* pxContainer, Tolva_Chunk_Stream& rxStream, unsigned short usValue)
{
    if (!pxContainer)
        return;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), static_cast<int>(static_cast<unsigned int>(usValue) << 16), 0);
    rxStream << pxContainer->GetClassHash();
    pxContainer->WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_Container::Create(Tolva_Container const* pxContainer, Tolva_SaveBlock_Base* pxBlock, unsigned short usValue)
{
    if (!pxBlock)
        return;
    Tolva_Chunk_SaveBlock_Stream xStream(pxBlock);
    Create(pxContainer, xStream, usValue);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Container::RegisterHandlers);
