/*
 * Writes a movie controller, its two speakers and a time trigger that sets the movie off. The
 * controller's and speakers' own fields go in through a record: it is built in a memory stream and
 * read back by the entity, and the filled entity is then written to the level. At run time the
 * trigger sends block usBlock, whose message reaches the controller by guid, so the caller must
 * store what MakeMessageBlock fills at that number.
 */
#include "Tools/ContentBuilder/tamber4_movie_controller_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/FMVController/Tolva_Entity_FMVController.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"

namespace Tamber4_MovieControllerSamples
{
namespace
{
// An "ENTI" placement both of whose halves the level makes from the record.
void MovieScreenWriteBothHalves(Tolva_Chunk_Stream& rxOut, Tolva_Entity_Server const& rxEntity)
{
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion, 0);
    // These fields carry no names, so their order and widths are the format; the class id goes out
    // as 16 bits.
    rxOut << rxEntity.GetGuid() << static_cast<unsigned short>(rxEntity.GetClassID()) << static_cast<unsigned short>(0);
    rxEntity.WriteToChunkStream(rxOut);
    rxOut.WriteChunk_End();
}

// The entity takes the fields written after its base record.
template <class T>
bool MovieScreenReadBack(T& rxEntity, Tolva_Chunk_Memory_Stream const& rxWritten)
{
    // The write position is the number of bytes written, so the reader gets the record without the
    // unused rest of the 256-byte buffer.
    Tolva_Chunk_Memory_Stream xIn(rxWritten.GetBuffer(), rxWritten.GetPosition());
    return rxEntity.ReadFromChunkStream(xIn);
}
} // namespace

void Write(Tolva_Chunk_Stream& rxOut, unsigned short usBlock)
{
    // Taken from the controller's client class, so the name written here cannot drift from the one
    // that class declares.
    char const* const aszTextures[1] = {Tolva_ClientEntity_FMVController::kszOutputTexture};
    Tolva_Chunk_TextureNames::Create(rxOut, aszTextures, 1);

    // Each record names the other entities only while they exist: all of
    // them are made before any is written.
    Tolva_ServerEntity_FMVController xController(Tolva_ServerEntity_FMVController::kusClassID, kuControllerGuid);
    xController.SetEntityActive(true);
    {
        Tolva_Chunk_Memory_Stream xRecord(256u);
        // The qualified call writes just the base part. A plain virtual call would pick the
        // controller's own writer, and the fields added by hand below would then follow a full
        // record.
        xController.Tolva_ServerEntity_Activatable::WriteToChunkStream(xRecord);
        xRecord << Tolva_ServerEntity_FMVController::kiRecordVersion << 0u;
        xRecord.WriteString(Tolva_String(kszMovie));
        // The count goes first, then that many guids: 2, 17201, 17202.
        xRecord << kuSpeakers;
        for (unsigned int u = 0; u < kuSpeakers; ++u)
            xRecord << kuFirstSpeakerGuid + u;
        xRecord << -1.0f << 0u << 0u;
        MovieScreenReadBack(xController, xRecord);
    }
    Tolva_ServerEntity_FMVSpeaker xLeft(Tolva_ServerEntity_FMVSpeaker::kusClassID, kuFirstSpeakerGuid);
    Tolva_ServerEntity_FMVSpeaker xRight(Tolva_ServerEntity_FMVSpeaker::kusClassID, kuFirstSpeakerGuid + 1);
    Tolva_ServerEntity_FMVSpeaker* const apxSpeakers[kuSpeakers] = {&xLeft, &xRight};
    for (unsigned int u = 0; u < kuSpeakers; ++u)
    {
        Tolva_ServerEntity_FMVSpeaker& rxSpeaker = *apxSpeakers[u];
        rxSpeaker.SetEntityActive(true);
        // Set before the base record is written, so that the record is made from a speaker already
        // in its place.
        rxSpeaker.SetPositionAndOrientation(Tolva_Vector_3(u == 0 ? -3.0f : 3.0f, 0.0f, -14.0f), Tolva_Matrix_3x3());
        Tolva_Chunk_Memory_Stream xRecord(256u);
        rxSpeaker.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xRecord);
        xRecord << Tolva_ServerEntity_FMVSpeaker::kiRecordVersion << 2.0f << 12.0f << 1u << kuControllerGuid;
        MovieScreenReadBack(rxSpeaker, xRecord);
    }
    MovieScreenWriteBothHalves(rxOut, xController);
    for (Tolva_ServerEntity_FMVSpeaker const* pxSpeaker : apxSpeakers)
        MovieScreenWriteBothHalves(rxOut, *pxSpeaker);

    Tolva_ServerEntity_TimeTrigger xStart(Tolva_ServerEntity_TimeTrigger::kusClassID, kuStartGuid);
    xStart.SetTimes(kfStartTime, kfStartTime);
    xStart.SetEntityActive(true);
    Tolva_EventAndMessage xOnTriggered;
    xOnTriggered.usEventID = 2;
    xOnTriggered.xBlock.SetIndex(usBlock);
    // The trigger takes its times and event through setters, so it needs no record read back.
    xStart.SetEvents(1, &xOnTriggered);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xStart);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xStart;
    xStart.m_usMessageID = Tolva_ServerEntity_Activatable::kusMsgTrigger;
    xStart.m_uTargetGuid = kuControllerGuid;
    rxBlock.AddMessage(xStart);
}
} // namespace Tamber4_MovieControllerSamples
