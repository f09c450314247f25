/*
 * Adds one blueprint from a chunk to its blueprint type, and writes one as a type hash followed by
 * the blueprint's record. The record is read in full before the type is looked up, and the
 * blueprint joins the type only if its hash is not there yet.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

#include <memory>

bool Tolva_Chunk_ExtraBlueprint::ReadFromChunkStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Other versions are accepted unread, with nothing added.
    if (rxHeader.m_iVersion != 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uTypeHash = 0;
    std::unique_ptr<Tolva_Blueprint> pxBlueprint(new (std::nothrow) Tolva_Blueprint());
    if (!pxBlueprint || !xIn.Read(uTypeHash) || !pxBlueprint->ReadFromRecord(xIn, false))
    {
        Tolva_CommandConsole::Printf("Chunk \"DLCG\": damaged or cut short; no blueprint added");
        return false;
    }
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(uTypeHash);
    if (!pxType)
    {
        Tolva_CommandConsole::Printf("Chunk \"DLCG\": blueprint type 0x%08X is unknown; its blueprint is dropped", uTypeHash);
        return false;
    }
    unsigned int const uHash = pxBlueprint->GetHashID();
    int const iBank = Tolva_Resource_System::GetCurrentResourceBankIndex();
    // The unique_ptr still owns the blueprint during AddBlueprint, so a duplicate or refused one
    // is freed on return. Only after a successful add is it released to the type and linked.
    if (!pxType->FindBlueprint(uHash) && pxType->AddBlueprint(uHash, pxBlueprint.get(), iBank))
    {
        pxType->AddResourceBank(iBank);
        pxBlueprint.release()->EstablishLinkage(uTypeHash, false);
    }
    // Reached for duplicates too, so the hash is reported whether or not this copy was kept.
    Tolva_DLC_System::Project_AddResourceHashToLastFile(uHash);
    return true;
}

void Tolva_Chunk_ExtraBlueprint::Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash, Tolva_Blueprint const& rxBlueprint)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uTypeHash;
    rxBlueprint.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}
