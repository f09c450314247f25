// Seeds of the actor_brain_record harness (part of tolva_fuzz_seeds): the
// actor brain's record of every version built field by field, the record a
// brain holding every field writes, records that must be refused, and
// tactical routes. Each starts with the harness's kind byte (0 brain, 1 route).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzActorBrainRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Seeds end here under a harness name and a seed name. A filled set of fields goes through
// Tolva_FuzzActorBrainRecord::Record at a chosen version, gets its leading byte from Kind and is
// handed over as plain bytes. The spoiled seeds work on a copy of that set, or of its finished
// bytes, and upset one aspect of it, so that a reader's answer can be traced to one cause.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_ActorBrain_Local
{
namespace
{
constexpr char const* kszHarness = "actor_brain_record";
constexpr unsigned char kucBrain = 0, kucRoute = 1;

Bytes Kind(unsigned char ucKind, Bytes const& rxRecord)
{
    Bytes xBytes{ucKind};
    xBytes.insert(xBytes.end(), rxRecord.begin(), rxRecord.end());
    return xBytes;
}

// Returned by value, so a caller can copy the set and bend one field without touching the other
// seeds.
Tolva_FuzzActorBrainRecord::Fields Full()
{
    Tolva_FuzzActorBrainRecord::Fields f;
    Kovo_Brain xBare;
    f.xFramework = Tolva_FuzzRecordBytes(xBare);
    f.xCoverPeek = Tolva_FuzzRecordBytes(ZT_Behaviour_Helper_CoverPeek(8059u));
    ZT_TacticalNavData xRoute;
    xRoute.uStartNode = 7100;
    xRoute.uEndNode = 7102;
    xRoute.xRoute = {7100, 7101, 7102};
    // Kept equal to the length of xRoute, whose first and last nodes are also the start and end
    // nodes above.
    xRoute.iCount = 3;
    f.xTacticalRoute = Tolva_FuzzRecordBytes(xRoute);
    f.uInitialTree = 0xA1u;
    f.uSniperPoint = 8500;
    f.axKnown = {{5515, 4}, {7000, 2}};
    f.uTurret = 9040;
    f.auLocked = {301, 302};
    f.bDelayedEvent = true;
    f.uDelayedTarget = 5515;
    f.axSalutes = {{8200u, 2.5f}};
    f.fKnowledgeSinceLast = 0.125f;
    f.ucKnowledgeRequested = 1;
    return f;
}
} // namespace
} // namespace Tolva_FuzzSeeds_ActorBrain_Local

void ActorBrainRecords()
{
    using namespace Tolva_FuzzSeeds_ActorBrain_Local;
    Tolva_FuzzActorBrainRecord::Fields const f = Full();
    // Follows the class's own version constant, so raising it adds a seed here, and Record must
    // then know the new version.
    for (unsigned int v = 1; v <= Kovo_Project_Brain::kuBrainRecordVersion; ++v)
        Put(kszHarness, ("seed_version_" + std::to_string(v)).c_str(), Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(v, f)));
    // Written by the brain itself, not by the field-by-field builder, so it shows what the real
    // writer makes of state set through its interface.
    Kovo_Project_Brain xBrain(nullptr);
    xBrain.SetAlertState(Kovo_Project_Brain::kuAlertAlerted);
    xBrain.SetKnownLKPState(5515, 3);
    xBrain.RegisterDelayedVisualEvent(5515, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 0.5f);
    xBrain.GetPatrolMemory().axSalutes = {{8200u, 4.5f}};
    Put(kszHarness, "seed_written", Kind(kucBrain, Tolva_FuzzRecordBytes(xBrain)));
    Bytes const xWhole = Tolva_FuzzActorBrainRecord::Record(55, f);
    // The version is the first four bytes of the record; only these change and the body stays that
    // of version 55. These literals don't follow kuBrainRecordVersion, unlike the loop above.
    for (unsigned int uVersion : {0u, 56u})
    {
        Bytes xOther = xWhole;
        std::memcpy(xOther.data(), &uVersion, 4);
        Put(kszHarness, ("seed_refused_version_" + std::to_string(uVersion)).c_str(), Kind(kucBrain, xOther));
    }
    Put(kszHarness, "seed_cut_short", Kind(kucBrain, Bytes(xWhole.begin(), xWhole.end() - 7)));
    Tolva_FuzzActorBrainRecord::Fields xOutOfRange = f;
    xOutOfRange.fKnowledgeSinceLast = -0.25f;
    Put(kszHarness, "seed_knowledge_phase_negative", Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(53, xOutOfRange)));
    for (int const iSlot : {3, -2, 4096})
    {
        Tolva_FuzzActorBrainRecord::Fields xSlot = f;
        xSlot.iKnowledgeSlot = iSlot;
        Put(kszHarness, ("seed_knowledge_slot_" + std::to_string(iSlot)).c_str(), Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(54, xSlot)));
    }
    Tolva_FuzzActorBrainRecord::Fields xLook = f;
    xLook.afLook[0] = 0.5f;
    Put(kszHarness, "seed_look_not_unit", Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(55, xLook)));
    // Starts again from f so that the altered look component above doesn't carry over into the
    // flag seeds.
    xLook = f;
    xLook.ucBodyForward = 2;
    Put(kszHarness, "seed_look_body_flag_2", Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(55, xLook)));
    // The flag goes back from 2 to 1, which leaves the body forward vector as the odd part of this
    // seed.
    xLook.ucBodyForward = 1;
    xLook.afBodyForward[1] = 1.0f;
    Put(kszHarness, "seed_look_body_forward_not_unit", Kind(kucBrain, Tolva_FuzzActorBrainRecord::Record(55, xLook)));
    Tolva_FuzzActorBrainRecord::Fields xMany = f;
    xMany.axSalutes.assign(3, {8200u, 1.0f});
    Bytes xSalutes = Tolva_FuzzActorBrainRecord::Record(52, xMany);
    // Cuts the length of the route record and 20 bytes more from the end, after the three salutes
    // were written, so the record promises more than it holds. The subtraction is unsigned: the
    // record must be longer than what is cut.
    xSalutes.resize(xSalutes.size() - f.xTacticalRoute.size() - 20);
    Put(kszHarness, "seed_salutes_past_bytes", Kind(kucBrain, xSalutes));
    Put(kszHarness, "seed_route", Kind(kucRoute, f.xTacticalRoute));
    Bytes xLater = f.xTacticalRoute;
    xLater[0] = 2;
    Put(kszHarness, "seed_route_version_2", Kind(kucRoute, xLater));
    Bytes xLong = f.xTacticalRoute;
    // At four bytes a node this count needs 0x100000000 bytes, which wraps to 0 in 32-bit
    // arithmetic.
    unsigned int const uTooMany = 0x40000000u;
    std::memcpy(xLong.data() + 16, &uTooMany, 4);
    Put(kszHarness, "seed_route_length_past_bytes", Kind(kucRoute, xLong));
}
} // namespace Tolva_FuzzSeeds
