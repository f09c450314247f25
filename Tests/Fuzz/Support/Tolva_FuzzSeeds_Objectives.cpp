// Seeds of the objective_records harness (part of tolva_fuzz_seeds): the
// first byte picks the reader (0 objective, 1 objective create stream,
// 2 marker, 3 marker create stream, 4 and 5 start point server and client,
// 6 profile point, 7 template), then the record as the entities write it,
// or an older version built field by field.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Fills objective, marker, start point, profile point and template entities and lets them write
// their own newest records and client create streams. Picked puts the byte that selects the reader
// in front, and ObjectiveRecords passes the result to Put. Older versions are streamed by hand,
// where the C++ type of each value decides how many bytes it takes, so the order and the literals'
// types are part of the format.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Objectives_Local
{
namespace
{
constexpr char kszHarness[] = "objective_records";

// Copies up to the stream's position, so the unused rest of its buffer stays out of the seed.
Bytes Picked(unsigned char ucReader, Tolva_Chunk_Memory_Stream const& rxStream)
{
    Bytes x{ucReader};
    x.insert(x.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    return x;
}

// Works for any entity with WriteToChunkStream. The stream is local, and the bytes are copied out
// before it ends.
template <class T>
Bytes Written(unsigned char ucReader, T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Picked(ucReader, xOut);
}

// The server record of version 0: the version word alone.
void OldServerRecord(Tolva_Chunk_Stream& rxOut) { rxOut << 0u; }
} // namespace
} // namespace Tolva_FuzzSeeds_Objectives_Local

void ObjectiveRecords()
{
    using namespace Tolva_FuzzSeeds_Objectives_Local;
    Tolva_ServerEntity_ObjectiveMarker xMarker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, 900u);
    xMarker.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // Not deleted here, and the volumes are written once for the newest record and again for
    // version 1, so the sphere must live beyond both.
    Tolva_Volume_Sphere* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xMarker.GetVolumes().AddVolume(pxSphere);
    Put(kszHarness, "seed_marker_newest", Written(2, xMarker));
    Tolva_Chunk_Memory_Stream xMarkerCreate(128u);
    // A separate stream with its own layout, hence reader 3 and not the 2 of the save record.
    xMarker.WriteToClientCreateStream(xMarkerCreate);
    Put(kszHarness, "seed_marker_create", Picked(3, xMarkerCreate));
    {
        // Version 1: no breadcrumb flag, one volume.
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << 1u;
        OldServerRecord(xOut);
        xOut << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 999u << 5.0f;
        // The volumes come from the live marker, so this part is in the form the group writes now,
        // even inside an old record.
        xMarker.GetVolumes().WriteToChunkStream(xOut);
        Put(kszHarness, "seed_marker_version1", Picked(2, xOut));
    }

    Tolva_ServerEntity_Objective xObjective(Tolva_ServerEntity_Objective::kusClassID, 901u);
    xObjective.SetNumber(2);
    xObjective.SetTargetValue(3);
    xObjective.SetTimeLimit(10.0f);
    xObjective.AddMarker(900u);
    // Marker 900 is the one made above; no entity 902 is created here, so the list also holds a
    // guid without one.
    xObjective.AddMarker(902u);
    Tolva_Objective_MessageBlock axEntries[2];
    axEntries[0].fTime = 3.0f;
    axEntries[0].xBlock.SetIndex(0);
    // Both entries have the time 3.0, so the record has two that fall due together; they differ in
    // flags and block index.
    axEntries[1].fTime = 3.0f;
    axEntries[1].usFlags = 2;
    axEntries[1].xBlock.SetIndex(1);
    // The count has to match the array, which is read up to that length.
    xObjective.SetTimedEntries(2, axEntries);
    Put(kszHarness, "seed_objective_newest", Written(0, xObjective));
    Tolva_Chunk_Memory_Stream xObjectiveCreate(128u);
    xObjective.WriteToClientCreateStream(xObjectiveCreate);
    Put(kszHarness, "seed_objective_create", Picked(1, xObjectiveCreate));
    {
        // Version 1: state, text, number, then the markers.
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << 1u;
        OldServerRecord(xOut);
        // The 2 is the number of markers and must agree with the two guids behind it.
        xOut << 1u << 0x1234u << 7u << 1u << 2u << 900u << 902u;
        Put(kszHarness, "seed_objective_version1", Picked(0, xOut));
    }

    Tolva_ServerEntity_StartPoint xStart(Tolva_ServerEntity_StartPoint::kusClassID, 903u);
    xStart.SetPlacement(Tolva_Vector_3(4.0f, 5.0f, 6.0f), Tolva_Matrix_3x3());
    Put(kszHarness, "seed_startpoint_newest", Written(4, xStart));
    // The same entity as the line before; just the first byte changes, so the server and client
    // readers get identical records.
    Put(kszHarness, "seed_startpoint_client", Written(5, xStart));
    {
        // Version 0: no server record, the legacy active flag set.
        Tolva_Chunk_Memory_Stream xOut(128u);
        // Every part is streamed with a fixed type: the plain 0 is an int and the closing flag an
        // unsigned int, not a bool.
        xOut << 0 << Tolva_Vector_3(1.0f, 0.0f, 0.0f) << Tolva_Matrix_3x3() << 1u;
        Put(kszHarness, "seed_startpoint_version0", Picked(4, xOut));
    }

    Tolva_ServerEntity_ProfilePoint xProfile(Tolva_ServerEntity_ProfilePoint::kusClassID, 904u);
    xProfile.Set(Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Matrix_3x3(), 1, "Overlook");
    Put(kszHarness, "seed_profilepoint_newest", Written(6, xProfile));

    Tolva_ServerEntity_Template xTemplate(Tolva_ServerEntity_Template::kusClassID, 905u);
    Tolva_ServerEntity_Template::Entry axInputs[2];
    axInputs[0].uKey = 0x11u;
    axInputs[0].xBlock.SetIndex(0);
    axInputs[1].uKey = 0x22u;
    axInputs[1].xBlock.SetIndex(1);
    xTemplate.SetInputs(2, axInputs);
    // Takes one entry from the same array, so the single output is the one with key 0x11.
    xTemplate.SetOutputs(1, axInputs);
    // The guids of the marker and the objective made above.
    unsigned int const auMembers[] = {900u, 901u};
    xTemplate.SetMembers(2, auMembers);
    // The key of the first input, so the initial trigger names one that the template has.
    unsigned int const auInitial[] = {0x11u};
    xTemplate.SetInitialTriggers(1, auInitial);
    Put(kszHarness, "seed_template_newest", Written(7, xTemplate));
    {
        // Version 8: inputs with two spare bytes, members, no flags, no
        // placement, no initial triggers, the server record last.
        Tolva_Chunk_Memory_Stream xOut(128u);
        // The casts keep the two fields after key 0x11 at two bytes each; a plain 0 would be
        // streamed as an int and shift all that follows. The 1u before 900 is the number of
        // members.
        xOut << 8u << 0 << 1 << 0x11u << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << 0 << 1u << 900u << 0;
        OldServerRecord(xOut);
        Put(kszHarness, "seed_template_version8", Picked(7, xOut));
    }
}
} // namespace Tolva_FuzzSeeds
