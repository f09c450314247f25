/*
 * Writes the spawn-point container record by hand, field by field, and adds the two messages that
 * later bring it to life. The record and the messages meet through the container's guid from the
 * spawn samples, which both have to use.
 */
#include "Tools/ContentBuilder/tamber4_wave_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_request_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

namespace Tamber4_WaveSamples
{
namespace
{
constexpr unsigned short kusWaveContainerClass = 0x803B;

void AddWaveMessage(Tolva_StaticMessageBlock& rxBlock, unsigned short usMessageID, unsigned int uTargetGuid)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usMessageID;
    xMessage.m_uTargetGuid = uTargetGuid;
    rxBlock.AddMessage(xMessage);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    unsigned int const uGuid = Tamber4_SpawnSamples::kuContainerGuid;
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    // These three values are the entity chunk's header; the record proper starts with the
    // container version below.
    out << uGuid << kusWaveContainerClass << static_cast<unsigned short>(0);
    Tolva_Entity_Server xBase(kusWaveContainerClass, uGuid);
    // Stored switched off, so that a reinforcement call made before the wave's switch-on finds no
    // container to use.
    xBase.SetEntityActive(false);
    out << kuContainerVersion;
    xBase.WriteToChunkStream(out);
    float const* const af = kafContainerBox;
    // The position is the middle of the box in x and z with y at 0: for -8 to 8 and 10 to 14 that
    // gives (0, 0, 12).
    out << Tolva_Vector_3(0.5f * (af[0] + af[1]), 0.0f, 0.5f * (af[4] + af[5])) << 1;
    Tolva_VolumeGroup xArea;
    xArea.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(af[0], af[1], af[2], af[3], af[4], af[5]), Tolva_Quat()));
    xArea.WriteToChunkStream(out);
    // In the players' view or not, at any distance, not a fallback.
    out << false << 0.0f << false << false;
    out.WriteChunk_End();
}

void AddWave(Tolva_StaticMessageBlock& rxBlock)
{
    // The switch-on goes into the block ahead of the call, since a call that meets the container
    // while it is off spawns nothing.
    AddWaveMessage(rxBlock, Tolva_Entity::kusMsgActivate, Tamber4_SpawnSamples::kuContainerGuid);
    AddWaveMessage(rxBlock, Tamber4_SpawnRequestSamples::kusMsgRequestReinforcements, Tamber4_SpawnSamples::kuManagerGuid);
}
} // namespace Tamber4_WaveSamples
