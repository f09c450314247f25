/*
 * Writes three animals into the level by building a short-lived entity for each and letting it
 * serialise itself. Write supplies fixed guids and places, and WriteAnimal positions the entity,
 * gives the walker alone a brain and passes it to the shared server-half writer. The two local
 * classes override the writing methods to put the game's fields round the engine's, so the order
 * of their statements is the record's format.
 */
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cstdint>
#include <new>

namespace Tamber4_AnimalSamples
{
namespace
{
// The game's animal brain record: the version, the framework's record, one
// static behaviour (the movement, not written), then the alert timer, the
// threat, the state (relaxed), the flee destination, home, the wander
// destination and the wait before it wanders.
class WalkerBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuBrainRecordVersion;
        Kovo_Brain::WriteToChunkStream(rxStream);
        Tolva_Vector_3 const xNone(0.0f, 0.0f, 0.0f);
        Tolva_Vector_3 const xHome(kafWalkerAt[0], kafWalkerAt[1], kafWalkerAt[2]);
        rxStream << 1u << static_cast<unsigned char>(0);
        // The explicit int32_t and float values fix the width of each field. Only home and the
        // wait are set: home is 18, 0, 6, the very place where Write puts the walker, and the wait
        // is 0.5.
        rxStream << 0.0f << xNone << int32_t{0} << xNone << xHome << xNone << kfWalkerWait;
    }
};

class Animal final : public Tamber4_ObjectSamples::PlacedObject
{
public:
    Animal(unsigned int uGuid, bool bWalker) : PlacedObject(kusAnimalClass, uGuid), m_bWalker(bWalker) {}
    Kovo_Brain* CreateBrain() override
    {
        if (!m_bWalker)
            return nullptr;
        // The base class's brain is made only to get at its owner interface, which the WalkerBrain
        // constructor needs. The pointer is fetched before the delete and used after it, so this
        // relies on the interface not belonging to that brain.
        Kovo_Brain* const pxMade = Tolva_ServerEntity_PhysicalObject::CreateBrain();
        if (!pxMade)
            return nullptr;
        Kovo_Brain_OwnerInterface* const pxOwner = pxMade->GetOwnerInterface();
        delete pxMade;
        // With nothrow, a failed allocation gives null, the same answer as the early returns
        // above.
        return new (std::nothrow) WalkerBrain(pxOwner);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(Tamber4_AnimalSamples::kuRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        rxStream << int32_t{0} << false;
    }

private:
    bool m_bWalker;
};

void WriteAnimal(Tolva_Chunk_Stream& out, unsigned int uGuid, float const (&rafAt)[3], bool bWalker)
{
    Animal xAnimal(uGuid, bWalker);
    xAnimal.SetPosition(Tolva_Vector_3(rafAt[0], rafAt[1], rafAt[2]));
    // The brain has to exist before the entity is written, since its record is part of the
    // walker's.
    if (bWalker)
        xAnimal.CreateAndInitialiseBrain();
    Tamber4_WorldSamples::WriteServerHalf(out, xAnimal);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // The standing animals take guids 9660 and 9661, and the walker's is fixed at 9662. A third
    // standing animal would need kuWalkerGuid moved as well.
    for (unsigned int u = 0; u < kuStanding; ++u)
        WriteAnimal(out, kuFirstAnimalGuid + u, kaafStandingAt[u], false);
    WriteAnimal(out, kuWalkerGuid, kafWalkerAt, true);
}
} // namespace Tamber4_AnimalSamples
