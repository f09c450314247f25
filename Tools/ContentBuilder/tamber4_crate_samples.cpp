#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_CrateSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;

class Crate : public Tolva_ServerEntity_PhysicalObject
{
public:
    Crate() : Tolva_ServerEntity_PhysicalObject(kusCrateClass, kuCrateGuid) {}
    // The record's pose: the builder makes no body, so the place is kept
    // here (a bodiless engine object reads as standing at the origin).
    Tolva_Vector_3 GetPosition() const override { return Tolva_Vector_3(kafCratePosition[0], kafCratePosition[1], kafCratePosition[2]); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(kuCrateRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // Hashes A, success and failure sounds, F; the kind; no search yet,
        // no contents, no collectible, no container.
        rxStream << 0u << 0u << 0u << 0u << static_cast<uint32_t>(kiKind) << 0.0f << 0.0f << 0u << -1 << 0 << kuNoGuid;
    }
};

uint32_t s_uVersion = 0;
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if (rxHeader.m_auExtraWords[0] == kuCrateGuid && (rxHeader.m_auExtraWords[1] & 0xFFFFu) == kusCrateClass &&
        acRecord.size() >= sizeof s_uVersion)
        std::memcpy(&s_uVersion, acRecord.data(), sizeof s_uVersion);
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Crate xCrate;
    xCrate.SetBlueprint(Tamber4_ItemSamples::kuPhysicalObjectType, Tolva_GetHashID(kszCrateBlueprint));
    // Damage reaches it (an explosive crate goes off when its health runs out).
    xCrate.SetDestructible(true);
    Tamber4_WorldSamples::WriteServerHalf(out, xCrate);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uVersion = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uVersion == kuCrateRecordVersion;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (record v%u)",
                                 bOk ? "holds the ammunition crate" : "DOES NOT hold the ammunition crate", s_uVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_CrateSamples
