#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cstdint>

namespace Tamber4_AnimalSamples
{
namespace
{
class Animal final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit Animal(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusAnimalClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(Tamber4_AnimalSamples::kuRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        rxStream << int32_t{0} << false;
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    float const* const apfAt[kuEntities] = {kafFirstAt, kafSecondAt};
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        Animal xAnimal(kuFirstAnimalGuid + u);
        xAnimal.SetPosition(Tolva_Vector_3(apfAt[u][0], apfAt[u][1], apfAt[u][2]));
        Tamber4_WorldSamples::WriteServerHalf(out, xAnimal);
    }
}
} // namespace Tamber4_AnimalSamples
