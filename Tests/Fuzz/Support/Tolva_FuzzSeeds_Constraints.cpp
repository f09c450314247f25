// Seeds of the constraint-record harness (part of tolva_fuzz_seeds): the
// first byte 0 for a common record, 1 for a one-body record, 2 for a
// two-body record, written by the records' own writers.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"

#include <algorithm>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Constraints_Local
{
namespace
{
template <class Record>
Bytes Written(unsigned char ucKind, const Record& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes x{ucKind};
    x.insert(x.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Constraints_Local

void ConstraintRecords()
{
    using namespace Tolva_FuzzSeeds_Constraints_Local;
    Tolva_Physics_Constraint xCommon;
    xCommon.SetLimits(0.5f, 0.9f, 0.25f);
    xCommon.SetLimitFlags(0x3F);
    xCommon.SetStrength(50.0f);
    Put("constraint_records", "seed_common", Written(0, xCommon));

    Tolva_Physics_Constraint_OneBody xOneBody;
    xOneBody.SetLimits(0.4f, 0.9f, 0.0f);
    xOneBody.SetLimitFlags(0x0E);
    xOneBody.Reposition(Tolva_AVector3(1, 2, 3),
                        Tolva_AMatrix3x3(Tolva_AVector3(0, 1, 0), Tolva_AVector3(-1, 0, 0), Tolva_AVector3(0, 0, 1)));
    Bytes xOne = Written(1, xOneBody);
    Put("constraint_records", "seed_one_body", xOne);
    // A world position that is not a number: the frame is refused.
    Bytes xNaN = xOne;
    const unsigned char aucNaN[4] = {0x00, 0x00, 0xC0, 0x7F};
    std::copy(aucNaN, aucNaN + 4, xNaN.begin() + 1 + 96);
    Put("constraint_records", "seed_one_body_nan_position", xNaN);
    xOne.resize(1 + 100);
    Put("constraint_records", "seed_one_body_cut", xOne);

    Tolva_Physics_Constraint_TwoBody xTwoBody;
    xTwoBody.SetSlack(0.01f);
    xTwoBody.SetLimitFlags(0x1F);
    Bytes xTwo = Written(2, xTwoBody);
    Put("constraint_records", "seed_two_body", xTwo);
    // Side B of another version: side A is kept, B refused.
    xTwo[1 + 96] = 1;
    Put("constraint_records", "seed_two_body_side_b_v1", xTwo);
}
} // namespace Tolva_FuzzSeeds
