#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cstdint>

namespace Tamber4_VehicleSamples
{
namespace
{
// The vehicle's blueprint parameters the samples set.
constexpr unsigned int kuParamDamageable = 0xA0D3F1F3u, kuParamMaxHealth = 0x4DB5A07Cu, kuParamVehicleType = 0x0CA6A866u,
                       kuParamMaxSpeed = 0xF47E3E41u, kuParamHornMin = 0xF87692BAu, kuParamHornMax = 0xFA8A2DCCu,
                       kuParamAutoDestructMin = 0x72990F17u, kuParamAutoDestructMax = 0xDC77AB45u;

struct Sample
{
    char const* szBlueprint;
    unsigned int uGuid;
    unsigned short usClass;
    int iVehicleType;
    float fHealth;
    float fMaxSpeed;
    float afAt[3];
};
constexpr Sample kaxSamples[kuEntities] = {
    {"sample_vehicle_truck", kuTruckGuid, kusTruckClass, 1, 800.0f, 12.0f, {-14.0f, 0.0f, 18.0f}},
    {"sample_vehicle_tank", kuTankGuid, kusTankClass, 2, 3000.0f, 6.0f, {14.0f, 0.0f, 18.0f}},
};

class Vehicle final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit Vehicle(Sample const& rxSample) : Tolva_ServerEntity_PhysicalObject(rxSample.usClass, rxSample.uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The tank's own record leads with its version and holds the vehicle's.
        if (GetClassID() == kusTankClass)
            rxStream << static_cast<uint32_t>(Tamber4_VehicleSamples::kuTankRecordVersion);
        rxStream << static_cast<uint32_t>(Tamber4_VehicleSamples::kuRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
    }
};

template <class T>
void Set(Tolva_Blueprint& rxBlueprint, unsigned int uParam, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uParam, xStored);
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(kuBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(4);
    for (Sample const& rxSample : kaxSamples)
    {
        unsigned int const uHash = Tolva_GetHashID(rxSample.szBlueprint);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        Set(*pxBlueprint, kuParamDamageable, true);
        Set(*pxBlueprint, kuParamMaxHealth, rxSample.fHealth);
        Set(*pxBlueprint, kuParamVehicleType, rxSample.iVehicleType);
        Set(*pxBlueprint, kuParamMaxSpeed, rxSample.fMaxSpeed);
        Set(*pxBlueprint, kuParamHornMin, 3.0f);
        Set(*pxBlueprint, kuParamHornMax, 6.0f);
        Set(*pxBlueprint, kuParamAutoDestructMin, 3.0f);
        Set(*pxBlueprint, kuParamAutoDestructMax, 6.0f);
        rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    }
    Tolva_Chunk_Blueprints::Create(out, kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBlueprintType);
}

void Write(Tolva_Chunk_Stream& out)
{
    for (Sample const& rxSample : kaxSamples)
    {
        Vehicle xVehicle(rxSample);
        xVehicle.SetBlueprint(kuBlueprintType, Tolva_GetHashID(rxSample.szBlueprint));
        xVehicle.SetPosition(Tolva_Vector_3(rxSample.afAt[0], rxSample.afAt[1], rxSample.afAt[2]));
        Tamber4_WorldSamples::WriteServerHalf(out, xVehicle);
    }
}
} // namespace Tamber4_VehicleSamples
