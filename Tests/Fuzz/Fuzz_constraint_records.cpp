// Constraint records, bare and framed in a chunk: the first byte modulo 3
// picks the common record, a one-body record or a two-body record. The
// two-body record is read while bound to a body, and must still be in that
// body's constraint list afterwards; whatever was accepted must be finite
// and is written out again.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <initializer_list>

namespace Tolva_Fuzz_ConstraintRecords
{
unsigned g_uKind = 0;

void ExpectFinite(const Tolva_Physics_Constraint& rxRecord)
{
    for (float f : {rxRecord.GetStrength(), rxRecord.GetBreakThreshold(), rxRecord.GetReserved(), rxRecord.GetSlack(),
                    rxRecord.GetSwingLimit1(), rxRecord.GetSwingLimit2(), rxRecord.GetTwistLimit()})
        if (!std::isfinite(f))
            __builtin_trap();
}

// Each value on its own: finite values may still add up past the largest.
void ExpectFinite(const Tolva_AVector3& rxVector)
{
    if (!std::isfinite(rxVector.x) || !std::isfinite(rxVector.y) || !std::isfinite(rxVector.z))
        __builtin_trap();
}

void ExpectFinite(const Tolva_Physics_Constraint_RigidBodyData& rxSide)
{
    for (const Tolva_AVector3& rxRow : rxSide.GetLocalFrame().row)
        ExpectFinite(rxRow);
    ExpectFinite(rxSide.GetLocalAnchor());
}

template <class Record>
void WriteOut(const Record& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    if (g_uKind == 0)
    {
        Tolva_Physics_Constraint xRecord;
        const bool bOk = xRecord.ReadFromChunkStream(rxStream);
        ExpectFinite(xRecord);
        WriteOut(xRecord);
        return bOk;
    }
    if (g_uKind == 1)
    {
        Tolva_Physics_Constraint_OneBody xRecord;
        const bool bOk = xRecord.ReadFromChunkStream(rxStream);
        ExpectFinite(xRecord);
        ExpectFinite(xRecord.GetBody());
        ExpectFinite(xRecord.GetWorldPosition());
        for (const Tolva_AVector3& rxRow : xRecord.GetWorldOrientation().row)
            ExpectFinite(rxRow);
        WriteOut(xRecord);
        return bOk;
    }
    static const int s_iBody = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    Tolva_Physics_RigidBodyInstance* const pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(s_iBody);
    Tolva_Physics_Constraint_TwoBody xRecord(Tolva_AVector3(), Tolva_AMatrix3x3(), s_iBody, -1);
    const bool bOk = xRecord.ReadFromChunkStream(rxStream);
    if (pxBody != nullptr && pxBody->GetConstraints().Find(&xRecord) == nullptr)
        __builtin_trap();
    ExpectFinite(xRecord);
    ExpectFinite(xRecord.GetBodyA());
    ExpectFinite(xRecord.GetBodyB());
    WriteOut(xRecord);
    return bOk;
}
} // namespace Tolva_Fuzz_ConstraintRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_ConstraintRecords::g_uKind = pData[0] % 3u;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_ConstraintRecords::Read);
    return 0;
}
