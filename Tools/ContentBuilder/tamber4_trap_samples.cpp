/*
 * Puts two trap item blueprints and two trap entities into the level's stream, and reads the built
 * level back to count the traps. The table kaxSamples feeds both parts of Write: WriteItems makes
 * a blueprint from each row, then a Trap made from the same row names that blueprint by hash.
 * Check loads the level from disk, so the file has to be saved before it runs; ReadRecord counts
 * into s_uFound, which Check compares with kuEntities.
 */
#include "Tools/ContentBuilder/tamber4_trap_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_TrapSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;
constexpr unsigned int kuDefaultAllegiance = 0x6DEE1DC7u;
// The trap item's parameters.
constexpr unsigned int kuParamProximity = 0x00746211u, kuParamLifetime = 0x580CDFC8u, kuParamDamage = 0x7D86C198u,
                       kuParamInner = 0xEDA9BFE2u, kuParamOuter = 0xFF68741Du, kuParamTriggerRadius = 0x0A536DAFu;

// One sample trap: its item's name, where it lies and where its wire ends
// (none for the mine).
struct Sample
{
    // Hashed in WriteItems as the blueprint's key and again in Write for SetBlueprint, so this one
    // string ties the entity to its item.
    char const* szItem;
    bool bProximity;
    float fLifetime;
    float afAt[3];
    bool bWire;
    // A point in the same space as afAt, not an offset: z 14 to z 17 gives the 3 m wire. The
    // mine's zeros are written too, with bWire false after them.
    float afWireEnd[3];
};
// A row's index is its guid offset: row 0 is 9540, row 1 is 9541. A new row needs a larger
// kuEntities, which sets the array bound, Write's loop and the guid range in ReadRecord.
constexpr Sample kaxSamples[kuEntities] = {
    {"kit_trap_timed_mine", false, kfMineLifetime, {14.0f, 0.0f, 14.0f}, false, {0.0f, 0.0f, 0.0f}},
    {"kit_trap_tripwire", true, -1.0f, {-14.0f, 0.0f, 14.0f}, true, {-14.0f, 0.0f, 17.0f}},
};

class Trap : public Tolva_ServerEntity_PhysicalObject
{
public:
    // uIndex must be below kuEntities, since it picks the table row as well as the guid.
    explicit Trap(unsigned int uIndex) : Tolva_ServerEntity_PhysicalObject(kusTrapClass, kuFirstTrapGuid + uIndex), m_xSample(kaxSamples[uIndex]) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        Sample const& s = m_xSample;
        Tolva_Vector_3 const xAt(s.afAt[0], s.afAt[1], s.afAt[2]);
        Tolva_Vector_3 const xEnd(s.afWireEnd[0], s.afWireEnd[1], s.afWireEnd[2]);
        // Has to stay the first word of the record: ReadRecord copies the first four bytes and
        // compares them with kuTrapRecordVersion.
        rxStream << static_cast<uint32_t>(kuTrapRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // Owner, damage type; line of sight, proximity, exploded.
        rxStream << kuNoGuid << 0u << true << s.bProximity << false;
        // Radii, damage, age, arming; triggering guid, destroyer's player info.
        rxStream << 1.0f << 2.0f << 30.0f << 0.0f << 0.0f << kuNoGuid << kuNoGuid;
        // Cylinder height, fuse, launch delay, total fuse, launch speed,
        // impulse, trigger radius, defuse radius.
        rxStream << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 0.3f << 1.5f;
        // The wire's end (a quarter turn about y marks a wire), the placing.
        rxStream << xEnd << (s.bWire ? Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f) : Tolva_Quat()) << s.bWire;
        rxStream << xAt << Tolva_Matrix_3x3() << kuDefaultAllegiance;
        // Kit type and hash (none), body trap, chained, partner, reserved.
        rxStream << 0u << 0u << false << false << kuNoGuid << false;
    }

private:
    Sample const& m_xSample;
};

void Add(Tolva_Blueprint& rxBlueprint, unsigned int uName, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBlueprint.AddParameter(uName, xValue);
}

void WriteItems(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(kuItemBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(4);
    for (Sample const& s : kaxSamples)
    {
        unsigned int const uHash = Tolva_GetHashID(s.szItem);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        Tolva_Value xValue;
        xValue.SetValue(s.bProximity);
        pxBlueprint->AddParameter(kuParamProximity, xValue);
        Add(*pxBlueprint, kuParamLifetime, s.fLifetime);
        // Damage 30, radii 1 and 2 and trigger radius 0.3 repeat the numbers
        // Trap::WriteToChunkStream puts in the entity's record; a change here needs the same
        // change there.
        Add(*pxBlueprint, kuParamDamage, 30.0f);
        Add(*pxBlueprint, kuParamInner, 1.0f);
        Add(*pxBlueprint, kuParamOuter, 2.0f);
        Add(*pxBlueprint, kuParamTriggerRadius, 0.3f);
        rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    }
    // Create is given the type's hash and not the object, so the type must still be registered and
    // already filled at this point; DestroyType can come only afterwards.
    Tolva_Chunk_Blueprints::Create(out, kuItemBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuItemBlueprintType);
}

unsigned int s_uFound = 0;
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    uint32_t uVersion = 0;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    // Takes guids 9540 and 9541 with the trap class in the low 16 bits of the second extra word.
    // The size test keeps the copy below from reading past the end of a record shorter than four
    // bytes.
    if (uGuid >= kuFirstTrapGuid && uGuid < kuFirstTrapGuid + kuEntities && (rxHeader.m_auExtraWords[1] & 0xFFFFu) == kusTrapClass &&
        acRecord.size() >= sizeof uVersion)
    {
        std::memcpy(&uVersion, acRecord.data(), sizeof uVersion);
        // A trap of another version adds nothing, which leaves the count short and makes Check
        // fail.
        s_uFound += uVersion == kuTrapRecordVersion ? 1u : 0u;
    }
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteItems(out);
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        Trap xTrap(u);
        xTrap.SetBlueprint(kuItemBlueprintType, Tolva_GetHashID(kaxSamples[u].szItem));
        xTrap.SetPosition(Tolva_Vector_3(kaxSamples[u].afAt[0], kaxSamples[u].afAt[1], kaxSamples[u].afAt[2]));
        Tamber4_WorldSamples::WriteServerHalf(out, xTrap);
    }
}

int Check()
{
    // Handlers registered before the call are dropped and not put back, so a caller that needs
    // them must register them again after Check.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    // Without the reset a second call would count on from 2 to 4 and fail.
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u traps at record v%u)",
                                 bOk ? "holds the traps" : "DOES NOT hold the traps", s_uFound, kuEntities, kuTrapRecordVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_TrapSamples
