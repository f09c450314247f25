/*
 * Turns one constant table of samples into blueprints, a model with entity records, and a
 * read-back that counts those records. WriteBlueprints and Write hash the same blueprint name of
 * each sample, which ties an entity to its parameters, and both use kszPickupSkin, which ties the
 * blueprints to the model. Guids follow the table's order from kuFirstPickupGuid. Check loads the
 * finished level from disk, so the level has to be written first; its stream handler hands the
 * count back through s_uFound.
 */
#include "Tools/ContentBuilder/tamber4_pickup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_PickupSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;
constexpr unsigned int kuParamSkin = 0x0035E57Du; // "Skin"
constexpr unsigned int kuParamKind = 0xC689FBB6u, kuParamQuantity = 0xB368648Bu, kuParamItem = 0x86DFF4E0u, kuParamAmmo = 0xA2AC3708u;

// One sample pickup: its blueprint's name, kind, quantity, the ammunition
// or item it hands over, and where it lies.
struct Sample
{
    char const* szBlueprint;
    unsigned int uKind;
    int iQuantity;
    // Null where the pickup hands over none of this sort; HashOrZero then puts 0 in both the
    // blueprint and the record.
    char const* szAmmo;
    char const* szItem;
    float afAt[3];
};
// The order fixes the guids: the first row becomes 8580, the third 8582. More rows than kuEntities
// do not compile, and fewer leave zeroed rows whose null name would be hashed, so change the rows
// and kuEntities together.
constexpr Sample kaxSamples[kuEntities] = {
    {"kit_pickup_rifle_rounds", 1, 20, "kit_rounds", nullptr, {0.3f, 0.0f, -8.0f}},
    {"kit_pickup_medkit", 3, 1, nullptr, "kit_medkit", {-1.5f, 0.0f, -2.0f}},
    {"kit_pickup_supply_pouch", 8, 1, nullptr, nullptr, {0.0f, 0.0f, -3.5f}},
};

// The model: a case 0.3 m across and 0.6 m high standing on its origin (up
// is -y), the rounds' green. The player's pickup search box starts 0.5 m
// above its feet: a pickup on the floor is found when it reaches above that.
constexpr float kafModelMin[3] = {-0.15f, -0.6f, -0.15f}, kafModelMax[3] = {0.15f, 0.0f, 0.15f};
constexpr uint32_t kuModelTint = 0xFF4B7D32u;   // red 75, green 125, blue 50

// Keeps a null name away from the hash function, so 0 stands for "none" wherever a sample has no
// ammunition or item.
unsigned int HashOrZero(char const* sz) { return sz ? Tolva_GetHashID(sz) : 0u; }

// Built on the stack in Write, one sample at a time, to answer the entity writer with that
// sample's place and record body.
class Pickup : public Tolva_ServerEntity_PhysicalObject
{
public:
    // One index picks both guid and sample, which keeps them in step. It is not range checked, so
    // it must be below kuEntities.
    explicit Pickup(unsigned int uIndex) : Tolva_ServerEntity_PhysicalObject(kusPickupClass, kuFirstPickupGuid + uIndex), m_xSample(kaxSamples[uIndex]) {}
    // No body here to hold the place: the record's place is the sample's.
    Tolva_Vector_3 GetPosition() const override { return Tolva_Vector_3(m_xSample.afAt[0], m_xSample.afAt[1], m_xSample.afAt[2]); }
    // The values carry no names in the stream: their order and the C++ type of each literal (0u,
    // -1, false, 0.0f) make up the layout. Changing either shifts what a reader finds after it.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Stays first, because ReadRecord takes the record's first four bytes as the version.
        rxStream << static_cast<uint32_t>(kuPickupRecordVersion);
        // The engine pickup part: version 1003, the spawn pose, no timers
        // running, shown, spawned once.
        rxStream << 1003u << m_xSample.afAt[0] << m_xSample.afAt[1] << m_xSample.afAt[2];
        // An identity 3x3 matrix, so the pickup is unrotated: i % 4 is 0 at 0, 4 and 8, the
        // diagonal.
        for (int i = 0; i < 9; ++i)
            rxStream << (i % 4 == 0 ? 1.0f : 0.0f);
        rxStream << 0.0f << 0.0f << static_cast<uint32_t>(m_xSample.iQuantity) << 0u << 1 << 0.0f;
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // The game's own part follows. The quantity goes out a second time here, from the same
        // field as in the engine part, so the two cannot differ.
        rxStream << HashOrZero(m_xSample.szAmmo) << HashOrZero(m_xSample.szItem) << static_cast<uint32_t>(m_xSample.uKind)
                 << static_cast<uint32_t>(m_xSample.iQuantity) << kuNoGuid << 0.0f << 0u << 0u << -1 << -1 << false << 0.0f << -1 << 0u
                 << 30.0f << 30.0f;
    }

private:
    // Refers into kaxSamples, which lasts for the whole run.
    Sample const& m_xSample;
};

// At file scope because the stream handler is a plain function with no place for a caller's data.
// Check clears it before each load.
unsigned int s_uFound = 0;
// Answers false only when the record cannot be read; an entity that is not one of these pickups is
// passed over with true.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    uint32_t uVersion = 0;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    // Guids 8580 to 8582 qualify. The class sits in the low 16 bits of the second word, hence the
    // mask, and the size test keeps the copy below within the record.
    if (uGuid >= kuFirstPickupGuid && uGuid < kuFirstPickupGuid + kuEntities && (rxHeader.m_auExtraWords[1] & 0xFFFFu) == kusPickupClass &&
        acRecord.size() >= sizeof uVersion)
    {
        // Copied rather than cast, since a char buffer promises no alignment for a uint32_t.
        std::memcpy(&uVersion, acRecord.data(), sizeof uVersion);
        // A pickup of another version is left uncounted, so it shows up as a short count in Check.
        s_uFound += uVersion == kuPickupRecordVersion ? 1u : 0u;
    }
    return true;
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(kuPickupBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(4);
    for (Sample const& rxSample : kaxSamples)
    {
        unsigned int const uHash = Tolva_GetHashID(rxSample.szBlueprint);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        Tolva_Value xValue;
        // Kind and quantity are stored as signed ints, the hashes below as unsigned; the
        // argument's type decides.
        xValue.SetValue(static_cast<int>(rxSample.uKind));
        pxBlueprint->AddParameter(kuParamKind, xValue);
        xValue.SetValue(rxSample.iQuantity);
        pxBlueprint->AddParameter(kuParamQuantity, xValue);
        xValue.SetValue(HashOrZero(rxSample.szItem));
        pxBlueprint->AddParameter(kuParamItem, xValue);
        xValue.SetValue(HashOrZero(rxSample.szAmmo));
        pxBlueprint->AddParameter(kuParamAmmo, xValue);
        xValue.SetValue(Tolva_GetHashID(kszPickupSkin));
        pxBlueprint->AddParameter(kuParamSkin, xValue);
        rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    }
    // Create is given only the type's hash, so the type must still be registered at this point; it
    // is destroyed afterwards so that it does not linger in the shared blueprint system.
    Tolva_Chunk_Blueprints::Create(out, kuPickupBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuPickupBlueprintType);
}

void Write(Tolva_Chunk_Stream& out, unsigned int uMaterial)
{
    Tamber4_SkinSamples::Write(out, Tamber4_SkinSamples::MakeBox(kszPickupSkin, kafModelMin, kafModelMax, uMaterial, kuModelTint));
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        Pickup xPickup(u);
        // Has to precede the write. The hash is the one WriteBlueprints inserted the sample's
        // blueprint under.
        xPickup.SetBlueprint(kuPickupBlueprintType, Tolva_GetHashID(kaxSamples[u].szBlueprint));
        Tamber4_WorldSamples::WriteServerHalf(out, xPickup);
    }
}

int Check()
{
    // Handlers are shared by all loads, so earlier ones are cleared first and ReadRecord's is
    // cleared again at the end.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // Equality fails on an extra record as well as on a missing one. The result is 1 at most,
    // however many are missing.
    bool const bOk = bLoaded && s_uFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u pickups at record v%u)",
                                 bOk ? "holds the pickups" : "DOES NOT hold the pickups", s_uFound, kuEntities, kuPickupRecordVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_PickupSamples
