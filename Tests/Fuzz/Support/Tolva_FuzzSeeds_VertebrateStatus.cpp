// Seeds of the vertebrate_animation_status harness (part of tolva_fuzz_seeds):
// statuses packed by the status's own writer from record trees (groups,
// animations, pose modifiers, nulls and their blends), one without a tree,
// and the refused shapes: states out of range, groups nested past the limit,
// a priority index past the table, and copies cut short.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <memory>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_VertebrateStatus_Local
{
namespace
{
char const* const kszHarness = "vertebrate_animation_status";

Bytes Result(Tolva_BitPacker const& rxPacker)
{
    unsigned int uBytes = 0;
    unsigned char const* const pucData = rxPacker.GetResult(uBytes);
    return Bytes(pucData, pucData + uBytes);
}

void Header(Tolva_BitPacker& rxPacker, int iMovement, int iAiming, bool bTree)
{
    ZT_Compression::PackGuid(rxPacker, 4302);
    ZT_Compression::PackIntBits(rxPacker, iMovement, 5);
    ZT_Compression::PackIntBits(rxPacker, iAiming, 4);
    ZT_Compression::PackBool(rxPacker, bTree);
}

// A status packed from a small tree: a null, a group holding an animation,
// a pose modifier.
Bytes PackedTree()
{
    // The status is read back from a hand-packed tree so its own writer
    // produces the seed.
    Tolva_BitPacker xPacker(512);
    Header(xPacker, 3, 2, true);
    xPacker.Pack(1, 7);
    xPacker.Pack(0, 3);
    ZT_Compression::PackAnimControllerPriority(xPacker, 0x4000);
    xPacker.Pack(3, 6);
    // The null.
    xPacker.Pack(ZT_AnimState_Controller::TYPE_NULL, 2);
    xPacker.Pack(1, 7);
    xPacker.Pack(0, 4);
    ZT_Compression::PackAnimControllerPriority(xPacker, 128);
    ZT_Compression::PackBool(xPacker, true);
    // The group with its animation.
    ZT_AnimState_Blend xBlend;
    xBlend.fWeight = 0.5f;
    xBlend.abFlags[1] = true;
    xBlend.Pack(xPacker);
    xPacker.Pack(ZT_AnimState_Controller::TYPE_GROUP, 2);
    xPacker.Pack(1, 7);
    xPacker.Pack(2, 3);
    ZT_Compression::PackAnimControllerPriority(xPacker, 1024);
    xPacker.Pack(1, 6);
    ZT_AnimState_ControllerAnimation xAnim;
    xAnim.m_uLowFlags = 1;
    xAnim.m_uHighFlags = 1;
    xAnim.m_uPriority = 8192;
    xAnim.m_uAnimationHash = 0xCAFE;
    xAnim.m_fDuration = 1.5f;
    xAnim.m_fParametricTimer = 0.25f;
    xAnim.m_bInState2 = true;
    xPacker.Pack(ZT_AnimState_Controller::TYPE_ANIMATION, 2);
    xAnim.Pack(xPacker);
    // The pose modifier.
    xBlend.Pack(xPacker);
    ZT_AnimState_ControllerPoseModifier xPose;
    xPose.m_uPoseModifierHash = 0x77;
    xPose.m_xPrimary = Tolva_Euler_3(0.5f, -0.25f, 0.0f);
    xPacker.Pack(ZT_AnimState_Controller::TYPE_POSE_MODIFIER, 2);
    xPose.Pack(xPacker);
    Bytes const axHand = Result(xPacker);
    ZT_Vertebrate_AnimationStatus xStatus;
    Tolva_BitUnpacker xUnpacker(axHand.data(), static_cast<unsigned int>(axHand.size()));
    Tolva_BitPacker xOut(512);
    if (!xStatus.Unpack(xUnpacker) || !xStatus.Pack(xOut))
        return axHand;
    return Result(xOut);
}

Bytes Nested(int iDepth)
{
    Tolva_BitPacker xPacker(512);
    Header(xPacker, 0, 0, true);
    for (int i = 0; i < iDepth; ++i)
    {
        xPacker.Pack(1, 7);
        xPacker.Pack(0, 3);
        xPacker.Pack(0, 5);
        xPacker.Pack(i + 1 < iDepth ? 1 : 0, 6);
        if (i + 1 < iDepth)
            xPacker.Pack(ZT_AnimState_Controller::TYPE_GROUP, 2);
    }
    return Result(xPacker);
}
} // namespace
} // namespace Tolva_FuzzSeeds_VertebrateStatus_Local

void VertebrateStatusRecords();
void VertebrateStatusRecords()
{
    using namespace Tolva_FuzzSeeds_VertebrateStatus_Local;
    Bytes const axTree = PackedTree();
    Put(kszHarness, "seed_tree", axTree);
    Put(kszHarness, "seed_tree_cut_short", Bytes(axTree.begin(), axTree.end() - 2));
    Tolva_BitPacker xEmpty(16);
    Header(xEmpty, 8, 3, false);
    Put(kszHarness, "seed_no_tree", Result(xEmpty));
    Tolva_BitPacker xStates(16);
    Header(xStates, 9, 4, false);
    Put(kszHarness, "seed_states_out_of_range", Result(xStates));
    Put(kszHarness, "seed_nested_16", Nested(16));
    Put(kszHarness, "seed_nested_17", Nested(17));
    Tolva_BitPacker xPriority(16);
    Header(xPriority, 0, 0, true);
    xPriority.Pack(0, 7);
    xPriority.Pack(0, 3);
    xPriority.Pack(31, 5);
    xPriority.Pack(0, 6);
    Put(kszHarness, "seed_priority_past_table", Result(xPriority));
}
} // namespace Tolva_FuzzSeeds
