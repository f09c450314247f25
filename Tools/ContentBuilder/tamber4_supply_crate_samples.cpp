/*
 * Writes the supply crate's server half from a temporary SupplyCrate, whose overrides supply its
 * position and record. The crate carries just a reference to its blueprint, by type and name hash,
 * so the name must be the one AddBlueprint registers.
 */
#include "Tools/ContentBuilder/tamber4_supply_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cstdint>

namespace Tamber4_SupplyCrateSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;

class SupplyCrate : public Tolva_ServerEntity_PhysicalObject
{
public:
    SupplyCrate() : Tolva_ServerEntity_PhysicalObject(Tamber4_CrateSamples::kusCrateClass, kuSupplyCrateGuid) {}
    // Answers from the constant, so callers going through the base class get the crate's place
    // without it being set on the object.
    Tolva_Vector_3 GetPosition() const override { return Tolva_Vector_3(kafPosition[0], kafPosition[1], kafPosition[2]); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version leads, the shared object record follows and the crate's own fields close the
        // record; a reader depends on that order.
        rxStream << static_cast<uint32_t>(Tamber4_CrateSamples::kuCrateRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // Hashes A, success and failure sounds, F; the kind; not searched,
        // no contents rolled, no collectible, no container.
        rxStream << 0u << 0u << 0u << 0u << static_cast<uint32_t>(kiKind) << 0.0f << 0.0f << 0u << -1 << 0 << kuNoGuid;
    }
};

} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    SupplyCrate xCrate;
    // Set before the write, because the record is made from the crate's state at that moment.
    xCrate.SetBlueprint(Tamber4_ItemSamples::kuPhysicalObjectType, Tolva_GetHashID(kszSupplyCrateBlueprint));
    Tamber4_WorldSamples::WriteServerHalf(out, xCrate);
}
} // namespace Tamber4_SupplyCrateSamples
