// The tank movement's save record (ZT_Behaviour_Tank_Movement::
// ReadFromChunkStream). A record that reads is written back, read into a
// second tank and must write the same bytes again; the read tank then runs
// one update beside a vehicle on no network (states that need a spline or
// node end quietly).
// Seeds: the record of an idle tank and of one with used spline events as
// they are written, versions 1, 7, 8 and 9, a newer version, a record cut
// short and one whose used-event count runs past its bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRecordRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace Fuzz_tank_movement_records
{
// A vehicle that stands at the origin and takes every request.
class StandingVehicle final : public ZT_TankMovement_Neighbours
{
public:
    bool GetVehicle(Kovo_Brain const&, Vehicle& rxOut) const override
    {
        rxOut = Vehicle();
        rxOut.uGuid = 1;
        rxOut.fMaxSpeed = 10.0f;
        return true;
    }
    void TeleportTo(Kovo_Brain&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) override {}
    void SendToClients(Kovo_Brain&, unsigned short) override {}
    void SetVelocity(Kovo_Brain&, Tolva_Vector_3 const&) override {}
    void SetOrientation(Kovo_Brain&, Tolva_Vector_3 const&) override {}
    bool HasVisionKnowledgeOfThreat(Kovo_Brain const&) const override { return true; }
};
}  // namespace Fuzz_tank_movement_records

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_Tank_Movement>(pData, uSize, xBrain);
    ZT_Behaviour_Tank_Movement xTank(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xTank.ReadFromChunkStream(xIn))
        return 0;
    Fuzz_tank_movement_records::StandingVehicle xVehicle;
    ZT_TankMovement_Neighbours::Install(&xVehicle);
    xTank.PerFrameUpdate(0.1f);
    ZT_TankMovement_Neighbours::Install(nullptr);
    return 0;
}
