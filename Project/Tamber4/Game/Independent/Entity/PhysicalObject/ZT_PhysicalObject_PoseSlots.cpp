/*
 * Answers pose queries in bulk: objects leave their interpolator and frame number in a slot, and
 * one pass asks those interpolators and stores the poses beside them. Want marks a slot,
 * InterpolateAll fills it, and Take hands the pose out once if frame and interpolator still match;
 * otherwise the object asks for itself. Slot numbers come from a high-water mark, which does not
 * fall, and from a heap of released numbers. Calls given a number at or above the mark, kuNoSlot
 * included, do nothing.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ZT_PhysicalObject_PoseSlots_Local
{
namespace
{
typedef ZT_PhysicalObject_PoseSlots Slots;

struct Slot
{
    Tolva_PosAndOriInterpolator const* pxInterpolator = nullptr;
    uint32_t uWantedFrame = 0;
    uint32_t uAnswerFrame = 0;
    bool bAnswer = false;
    Slots::Pose xAnswer;
};

// Blocks are made as slots are first taken and never move, so a reader on
// another thread indexes its own slot while the main thread takes new ones.
std::array<std::unique_ptr<Slot[]>, Slots::kuMaxBlocks> s_axBlocks;
unsigned int s_uHighWater = 0;
// Released slots, kept as a min-heap so the lowest is taken again first.
std::vector<unsigned int> s_auFree;
unsigned int s_uTaken = 0;
unsigned int s_uAskedLastPass = 0;

// Slot 1500 is entry 476 of block 1. The block must exist, so callers check IsValid first or have
// just taken the slot.
Slot& At(unsigned int uSlot) { return s_axBlocks[uSlot / Slots::kuSlotsPerBlock][uSlot % Slots::kuSlotsPerBlock]; }
bool IsValid(unsigned int uSlot) { return uSlot < s_uHighWater; }
} // namespace
} // namespace ZT_PhysicalObject_PoseSlots_Local

unsigned int ZT_PhysicalObject_PoseSlots::Acquire()
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    unsigned int uSlot = kuNoSlot;
    if (!s_auFree.empty())
    {
        // pop_heap moves the smallest number to the back: after releases of 5, 2 and 9 this gives
        // 2. Release must push with the same std::greater, or the heap order breaks.
        std::pop_heap(s_auFree.begin(), s_auFree.end(), std::greater<unsigned int>());
        uSlot = s_auFree.back();
        s_auFree.pop_back();
    }
    else
    {
        unsigned int const uBlock = s_uHighWater / kuSlotsPerBlock;
        if (uBlock >= kuMaxBlocks)
            return kuNoSlot;
        if (!s_axBlocks[uBlock])
            s_axBlocks[uBlock].reset(new (std::nothrow) Slot[kuSlotsPerBlock]);
        // A failed allocation leaves the high-water mark unmoved, so a later Acquire tries this
        // block again.
        if (!s_axBlocks[uBlock])
            return kuNoSlot;
        uSlot = s_uHighWater++;
    }
    At(uSlot) = Slot();
    ++s_uTaken;
    return uSlot;
}

void ZT_PhysicalObject_PoseSlots::Release(unsigned int uSlot)
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    if (!IsValid(uSlot))
        return;
    // Clearing the slot drops the interpolator pointer, so the pass, which still walks over
    // released slots, does not follow it after the owner has gone.
    At(uSlot) = Slot();
    s_auFree.push_back(uSlot);
    std::push_heap(s_auFree.begin(), s_auFree.end(), std::greater<unsigned int>());
    --s_uTaken;
}

void ZT_PhysicalObject_PoseSlots::Want(unsigned int uSlot, Tolva_PosAndOriInterpolator const* pxInterpolator, uint32_t uFrame)
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    if (!IsValid(uSlot))
        return;
    Slot& rxSlot = At(uSlot);
    // The pointer is about to be overwritten; without this, Take would accept the old
    // interpolator's pose as the new one's.
    if (rxSlot.pxInterpolator != pxInterpolator)
        rxSlot.bAnswer = false;
    rxSlot.pxInterpolator = pxInterpolator;
    rxSlot.uWantedFrame = uFrame;
}

bool ZT_PhysicalObject_PoseSlots::Take(unsigned int uSlot, Tolva_PosAndOriInterpolator const* pxInterpolator, uint32_t uFrame,
                                       Pose& rxPose)
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    if (!IsValid(uSlot))
        return false;
    Slot& rxSlot = At(uSlot);
    if (!rxSlot.bAnswer || rxSlot.uAnswerFrame != uFrame || rxSlot.pxInterpolator != pxInterpolator)
        return false;
    rxSlot.bAnswer = false;
    rxPose = rxSlot.xAnswer;
    return true;
}

void ZT_PhysicalObject_PoseSlots::Drop(unsigned int uSlot)
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    if (IsValid(uSlot))
        At(uSlot).bAnswer = false;
}

void ZT_PhysicalObject_PoseSlots::InterpolateAll()
{
    using namespace ZT_PhysicalObject_PoseSlots_Local;
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    unsigned int uAsked = 0;
    for (unsigned int uBlock = 0; uBlock * kuSlotsPerBlock < s_uHighWater; ++uBlock)
    {
        Slot* const pxBlock = s_axBlocks[uBlock].get();
        // The last block may be partly used: with a high-water mark of 1500, block 0 runs to 1024
        // and block 1 to 476.
        unsigned int const uEnd = std::min(kuSlotsPerBlock, s_uHighWater - uBlock * kuSlotsPerBlock);
        for (unsigned int u = 0; u < uEnd; ++u)
        {
            // A slot last wanted in frame 100 is still asked in 101 but not in 102. The unsigned
            // difference also holds when the frame number wraps to 0.
            Slot& rxSlot = pxBlock[u];
            // Objects that stopped asking a frame ago are left alone.
            if (!rxSlot.pxInterpolator || uFrame - rxSlot.uWantedFrame > 1u)
                continue;
            rxSlot.pxInterpolator->GetCurrentPosition(rxSlot.xAnswer.xPosition, rxSlot.xAnswer.xVelocity);
            rxSlot.pxInterpolator->GetCurrentOrientation(rxSlot.xAnswer.xOrientation);
            rxSlot.uAnswerFrame = uFrame;
            rxSlot.bAnswer = true;
            ++uAsked;
        }
    }
    s_uAskedLastPass = uAsked;
}

unsigned int ZT_PhysicalObject_PoseSlots::GetNumTaken()
{
    return ZT_PhysicalObject_PoseSlots_Local::s_uTaken;
}

unsigned int ZT_PhysicalObject_PoseSlots::GetNumAskedLastPass()
{
    return ZT_PhysicalObject_PoseSlots_Local::s_uAskedLastPass;
}
