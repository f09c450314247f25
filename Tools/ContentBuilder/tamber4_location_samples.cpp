#include "Tools/ContentBuilder/tamber4_location_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

namespace Tamber4_LocationSamples
{
namespace
{
constexpr unsigned short kusRoomClass = 0x802D;
constexpr unsigned short kusPortalClass = 0x8024;
constexpr unsigned short kusMaskerClass = 0x8014;
constexpr unsigned short kusViewPointClass = 0x800C;
constexpr int kiViewPointVersion = 2;

void StartPlacement(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned short usClassID)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << uGuid << usClassID << static_cast<unsigned short>(0);
}

// The view point: both halves (the client half joins the spectator
// targets), 3 m up over the yard's far corner, looking along +z.
void WriteViewPoint(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion, 0);
    out << kuViewPointGuid << kusViewPointClass << static_cast<unsigned short>(0);
    out << kiViewPointVersion;
    Tolva_Entity_Server const xBase(kusViewPointClass, kuViewPointGuid);
    xBase.WriteToChunkStream(out);
    out << -15.0f << -3.0f << -15.0f;
    for (float const f : Tolva_Matrix_3x3().m)
        out << f;
    out << 0 << false;  // no view flag; a spectator target
    out.WriteChunk_End();
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // The room: the yard inside the walls, 4 m high (up is -y).
    {
        Tolva_ServerNode_OrientedNode xNode(kusRoomClass, kuRoomGuid);
        xNode.SetPosition(Tolva_Vector_3(0.0f, -2.0f, 0.0f));
        Tolva_VolumeGroup xGroup;
        xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-20.0f, 20.0f, -4.0f, 0.0f, -20.0f, 20.0f), Tolva_Quat()));
        StartPlacement(out, kuRoomGuid, kusRoomClass);
        out << 3u;
        xNode.WriteToChunkStream(out);
        out << 0u;  // no room guids
        xGroup.WriteToChunkStream(out);
        out.WriteChunk_End();
    }
    // The portal: half a metre inside the open edge, placed unturned.
    {
        Tolva_ServerNode_OrientedNode xNode(kusPortalClass, kuPortalGuid);
        xNode.SetPosition(Tolva_Vector_3(0.0f, -1.0f, -19.5f));
        StartPlacement(out, kuPortalGuid, kusPortalClass);
        out << 5u << kuRoomGuid << false;
        xNode.WriteToChunkStream(out);
        out.WriteChunk_End();
    }
    // The masker: 3 m round a point in front of the pyramid, every sound.
    {
        Tolva_ServerEntity_Node xNode(kusMaskerClass, kuMaskerGuid);
        xNode.SetPosition(Tolva_Vector_3(0.0f, -1.0f, -2.0f));
        Tolva_VolumeGroup const xGroup;
        StartPlacement(out, kuMaskerGuid, kusMaskerClass);
        xNode.WriteToChunkStream(out);
        out << 0u;
        xGroup.WriteToChunkStream(out);
        out << 0 << false << 3.0f << 999u << 1;
        out.WriteChunk_End();
    }
    WriteViewPoint(out);
}
} // namespace Tamber4_LocationSamples
