/*
 * Writes the level's one anchor point as an entity chunk and later loads the finished level to
 * look for it. Check hands ReadAnchorRecord to the chunk loader as the entity handler; the
 * handler's bool only steers the load, so its findings come back through two file-level variables
 * that Check clears beforehand. Writer and reader share the class and version constants, so the
 * two stay in step.
 */
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include <cstring>
#include <vector>

namespace Tamber4_AIOrganisationSamples
{
namespace
{
constexpr unsigned short kusAnchorClass = 0x800E;
constexpr unsigned int kuAnchorRecordVersion = 100;

unsigned int s_uAnchorRecords = 0;
// Holds the start of the last anchor record met, which is where WriteAnchorPoint puts the record
// version.
unsigned int s_uFirstWord = 0;

// False means that an entity record could not be read. Entities of other classes return true, so
// that the load goes on past them.
bool ReadAnchorRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The class sits in the low 16 bits of this word, hence the mask. The size test keeps the
    // four-byte copy below inside the record; a shorter record is passed over uncounted.
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) != kusAnchorClass || acRecord.size() < 4)
        return true;
    ++s_uAnchorRecords;
    std::memcpy(&s_uFirstWord, acRecord.data(), sizeof s_uFirstWord);
    return true;
}
} // namespace

void WriteAnchorPoint(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << kuAnchorGuid << kusAnchorClass << static_cast<unsigned short>(0);
    out << kuAnchorRecordVersion;
    // Turns the guid back into an index into the soldiers' position arrays: the anchored guid is
    // the first plus 2, so this gives 2, the third soldier.
    unsigned int const uSoldier = kuAnchoredSoldierGuid - Tamber4_SoldierSamples::kuFirstSoldierGuid;
    // A temporary node that serves only to write the engine's part of the record, with the same
    // class and guid as the chunk's own words.
    Tolva_ServerEntity_Node xNode(kusAnchorClass, kuAnchorGuid);
    xNode.SetPosition(Tolva_Vector_3(Tamber4_SoldierSamples::kafSoldierX[uSoldier], 0.0f, Tamber4_SoldierSamples::kafSoldierZ[uSoldier]));
    xNode.WriteToChunkStream(out);
    out << 1 << kuAnchoredSoldierGuid;
    Tolva_VolumeGroup().WriteToChunkStream(out);
    out << 0 << false << kfAnchorRadius << true;
    out.WriteChunk_End();
}

int Check()
{
    // The handler table is global: emptying it first leaves only the entity handler for this load,
    // and emptying it again at the end keeps that handler out of later loads.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadAnchorRecord);
    s_uAnchorRecords = 0;
    s_uFirstWord = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The count must match exactly, so a second anchor point in the level fails the check just as
    // a missing one does.
    bool const bOk = bLoaded && s_uAnchorRecords == kuEntities && s_uFirstWord == kuAnchorRecordVersion;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u anchor points)",
                                 bOk ? "has its anchor point" : "DOES NOT have its anchor point", s_uAnchorRecords);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_AIOrganisationSamples
