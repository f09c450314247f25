/*
 * Turns a "CONA" chunk into a container definition and back. Reading goes from the version word to
 * the classification, which picks the class to build, then to the object's own record and last to
 * the container set. The new object belongs to the handler until the set accepts it, so each way
 * out before that deletes it. Writing lays down the same fields in the same order.
 */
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
    // Only the low half is a version here. The word 0x00050000 passes and means priority 5;
    // 0x00050001 is refused.
    if ((uVersionWord & 0xFFFFu) != 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": version word 0x%08X not known; skipped", uVersionWord);
        return false;
    }
    unsigned int uClassification = 0;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uClassification))
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": cut short before the classification; skipped");
        return false;
    }
    Tolva_Container* const pxContainer = Tolva_ContainerRegistry::CreateTolvaClass(uClassification);
    if (!pxContainer)
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": classification 0x%08X not registered; skipped", uClassification);
        return false;
    }
    // The record goes through the same reader as the classification, so the reader's state is
    // asked as well as the method's own answer.
    if (!pxContainer->ReadFromChunkStream(xIn) || !xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"CONA\": definition of classification %u cut short or damaged; skipped", uClassification);
        delete pxContainer;
        return false;
    }
    // The priority has to be set before AddContainer, which weighs it against that of a stored
    // definition.
    pxContainer->SetLoadPriority(static_cast<unsigned short>(uVersionWord >> 16));
    // A stored definition of that hash with a priority at least as high
    // stays; the new one is dropped without a word.
    if (!Tolva_Container_System::AddContainer(pxContainer))
        delete pxContainer;
    return true;
}

void Tolva_Chunk_Container::Create(Tolva_Container const* pxContainer, Tolva_Chunk_Stream& rxStream)
{
    if (!pxContainer)
        return;
    // Priority 5 is written as 0x00050000, leaving the low half at the 0 that Process demands.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), static_cast<int>(static_cast<unsigned int>(pxContainer->GetLoadPriority()) << 16), 0);
    rxStream << pxContainer->GetClassification();
    pxContainer->WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_Container::Create(Tolva_Container const* pxContainer, Tolva_SaveBlock_Base* pxBlock)
{
    if (!pxBlock)
        return;
    Tolva_Chunk_SaveBlock_Stream xStream(pxBlock);
    Create(pxContainer, xStream);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Container::RegisterHandlers);
