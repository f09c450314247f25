// The placed-bodies chunk ("PHBD") as the chunk loader hands it over: the
// chunk, header first, from a memory stream to Tolva_Chunk_PhysicsBodies.
// Every body placed must hold a record the bodies accept (finite, inside the
// world, with a mass whose inverse and inertia the solver keeps finite) and
// no more bodies than the chunk could hold; the next input starts from an
// empty world. Seeds: two crates, a refused record between good ones, a
// count past the chunk, masses near the float limits.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Physics_RigidBodyInstance::Initialise();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_Chunk_Header xHeader;
    if (xIn.ReadChunk_GetNextID(xHeader) && xIn.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize))
        xIn.ReadChunk_End(Tolva_Chunk_PhysicsBodies::Process(xHeader, xIn));
    unsigned int const uCount = Tolva_Physics_PlacedBodies::GetCount();
    if (uCount > Tolva_Physics_PlacedBodies::kuMaxBodies || uCount * Tolva_Physics_PlacedBodies::kuRecordBytes > uSize)
        __builtin_trap();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Physics_Object const* pxObject = Tolva_Physics_PlacedBodies::GetObject(u);
        if (!pxObject)
            __builtin_trap();
        Tolva_Vector_3 const xPosition = pxObject->GetPosition();
        if (!std::isfinite(xPosition.x) || !std::isfinite(xPosition.y) || !std::isfinite(xPosition.z) ||
            std::fabs(xPosition.x) > 2.0e6f || std::fabs(xPosition.y) > 2.0e6f || std::fabs(xPosition.z) > 2.0e6f)
            __builtin_trap();
        // What the solver works out from a placed body stays finite: a
        // normal inverse mass and a finite inverse inertia.
        Tolva_Physics_RigidBodyInstance const* pxBody = pxObject->GetInstance();
        if (pxObject->GetType() == Tolva_Physics_Object::TYPE_DYNAMIC &&
            (!pxBody || !std::isnormal(pxBody->GetInvMass()) || !Tolva_IsFinite(pxBody->GetInvInertiaTensorBodyDiagonal())))
            __builtin_trap();
    }
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_PlacedBodies::Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    return 0;
}
