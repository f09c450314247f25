/*
 * Builds two item blueprints and two loadout slot entities into a chunk stream, and later reads
 * the written level back to see that both slots are in it. The blueprints pass through the
 * blueprint system's shared state: a type is created, filled, written to the stream and destroyed
 * again. The slots are written by hand, one field after another, so the order and width of the
 * stream writes are the record format. The read-back compares the first word of each slot's
 * record, which is its version, so that word must stay in front.
 */
#include "Tools/ContentBuilder/tamber4_frontend_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include <cstring>
#include <vector>

namespace Tamber4_FrontEndSamples
{
namespace
{
// The item blueprints' parameters, keyed by the hashes the slots read.
constexpr unsigned int kuSkinParameter = 0x0035E57Du;
constexpr unsigned int kuDefaultParameter = 0x5C13D641u;
constexpr unsigned int kuOwnAttachmentParameter = 0x75D59460u;
constexpr unsigned int kuItemRecordVersion = 6;
// The level's crate model stands in for the items' models.
constexpr char const* kszCrateModel = "sample_crate";
constexpr unsigned int kuRifleRecordVersion = 5;

void AddHash(Tolva_Blueprint& rxBlueprint, unsigned int uName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBlueprint.AddParameter(uName, xValue);
}

// The item slot's record: the game physical object's, then camera, pop-up,
// pop-up time, direction, scalar, index and one placement for the rifle.
void WriteItemRecord(Tolva_Chunk_Stream& out, unsigned short usClassID, unsigned int uGuid, int iIndex)
{
    out << kuItemRecordVersion;
    // The game physical object's record: version 1 (the status bits only)
    // around the engine's.
    Tolva_ServerEntity_PhysicalObject const xBase(usClassID, uGuid);
    out << 1u;
    xBase.WriteToChunkStream(out);
    out << 0u;
    out << Tolva_Vector_3(0.0f, -1.0f, -2.0f) << Tolva_Quat() << Tolva_Vector_3(0.0f, -0.3f, 0.0f) << Tolva_Quat();
    out << 0.5f << Tolva_Vector_3(0.0f, 1.0f, 0.0f) << 0.0f << iIndex;
    // The leading 1 goes with the single placement that follows: the rifle's hash, then two pairs
    // of position and rotation.
    out << 1u << Tolva_GetHashID(kszRifleItem) << Tolva_Vector_3(0.0f, -1.0f, 0.0f) << Tolva_Quat() << Tolva_Vector_3(0.0f, -1.2f, -1.5f)
        << Tolva_Quat();
}

// Writes one slot as an entity chunk without a client half. The item slot holds the item record
// alone; the rifle slot wraps that same record between its own version and five camera placements.
void WriteEntity(Tolva_Chunk_Stream& out, unsigned short usClassID, unsigned int uGuid)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    // The cast keeps the last header field 16 bits wide; a plain 0 is an int and would select a
    // different stream operator.
    out << uGuid << usClassID << static_cast<unsigned short>(0);
    // The rifle slot's version goes ahead of the item record, so its first record word is 5 where
    // the item slot's is 6.
    if (usClassID == kusRifleSlotClass)
        out << kuRifleRecordVersion;
    WriteItemRecord(out, usClassID, uGuid, usClassID == kusRifleSlotClass ? 1 : 0);
    // The cameras step 0.25 along x: u = 0 stands at -0.5, u = 2 at 0 and u = 4 at 0.5.
    if (usClassID == kusRifleSlotClass)
        for (unsigned int u = 0; u < 5; ++u)
            out << Tolva_Vector_3(-0.5f + 0.25f * static_cast<float>(u), -1.2f, -0.8f) << Tolva_Quat();
    out.WriteChunk_End();
}

} // namespace

void WriteItemBlueprints(Tolva_Chunk_Stream& out)
{
    // The type exists just for the length of this function. Create is given its hash, not the
    // pointer, so both blueprints must be inserted before that call, and DestroyType must come
    // after it.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuItemTypesHash);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxRifle = new Tolva_Blueprint();
    pxRifle->SetHashIDs(Tolva_GetHashID(kszRifleItem), 0);
    AddHash(*pxRifle, kuSkinParameter, Tolva_GetHashID(kszCrateModel));
    // This hash has to equal the key the scope is inserted under below, as it is the rifle's sole
    // reference to it.
    AddHash(*pxRifle, kuOwnAttachmentParameter, Tolva_GetHashID(kszScopeItem));
    pxType->GetBlueprints().Insert(Tolva_GetHashID(kszRifleItem), pxRifle);
    auto* const pxScope = new Tolva_Blueprint();
    pxScope->SetHashIDs(Tolva_GetHashID(kszScopeItem), 0);
    AddHash(*pxScope, kuSkinParameter, Tolva_GetHashID(kszCrateModel));
    AddHash(*pxScope, kuDefaultParameter, Tolva_GetHashID("scope"));
    pxType->GetBlueprints().Insert(Tolva_GetHashID(kszScopeItem), pxScope);
    Tolva_Chunk_Blueprints::Create(out, kuItemTypesHash);
    Tolva_Blueprint_System::DestroyType(kuItemTypesHash);
}

void WriteSlots(Tolva_Chunk_Stream& out)
{
    WriteEntity(out, kusItemSlotClass, kuItemSlotGuid);
    WriteEntity(out, kusRifleSlotClass, kuRifleSlotGuid);
}

int Check()
{
    std::vector<unsigned int> xFirstWords;
    bool const bLoaded =
        Tamber4_WorldSamples::ReadFirstRecordWords("Samples\\sample_level.tlx", kusItemSlotClass, kusRifleSlotClass, xFirstWords);
    // The comparison covers count, order and value at once: anything but exactly {6, 5} fails,
    // whether a slot is absent, extra or of another version.
    bool const bOk = bLoaded && xFirstWords == std::vector<unsigned int>{kuItemRecordVersion, kuRifleRecordVersion};
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u loadout slots)",
                                 bOk ? "has its loadout slots" : "DOES NOT have its loadout slots",
                                 static_cast<unsigned int>(xFirstWords.size()));
    return bOk ? 0 : 1;
}
} // namespace Tamber4_FrontEndSamples
