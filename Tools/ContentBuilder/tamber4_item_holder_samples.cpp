/*
 * Writes the server half of one physical object, the holder, in the layout of the game's own
 * record for its class.
 */
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cstdint>

namespace Tamber4_ItemSamples
{
namespace
{
constexpr unsigned short kusObjectClass = 0x0002;

// The game's class-0x0002 record: its version word around the engine's
// record, then the status bits (version 1).
class Holder : public Tolva_ServerEntity_PhysicalObject
{
public:
    using Tolva_ServerEntity_PhysicalObject::Tolva_ServerEntity_PhysicalObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Order is the format: the version word comes first, the engine's record sits in the
        // middle and the status bits close it.
        rxStream << static_cast<uint32_t>(1);
        Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
        // No status bit is set.
        rxStream << static_cast<uint32_t>(0);
    }
};
} // namespace

void WriteHolder(Tolva_Chunk_Stream& out)
{
    // Class and guid are fixed on construction; the blueprint must be set before writing.
    Holder xHolder(kusObjectClass, kuHolderGuid);
    xHolder.SetBlueprint(kuPhysicalObjectType, kuHolderBlueprint);
    Tamber4_WorldSamples::WriteServerHalf(out, xHolder);
}
} // namespace Tamber4_ItemSamples
