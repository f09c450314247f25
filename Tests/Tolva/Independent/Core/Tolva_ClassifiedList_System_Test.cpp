/*
 * Checks the two static memory pools behind classified lists, one for nodes and one for class
 * markers. They exist from Initialise to Shutdown; outside that span allocation answers null and
 * freeing does nothing. Because the pools are static, a test has to shut them down before the next
 * one starts.
 */
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include "Tests/Tolva/Independent/Core/Memory/Tolva_TestPoolStress.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tolva_classifiedlist_test
{

TEST(Tolva_ClassifiedList_System, PoolsLiveFromInitialiseToShutdown)
{
    EXPECT_EQ(Tolva_ClassifiedList_System::AllocateNode(), nullptr);   // not made yet
    Tolva_ClassifiedList_System::Initialise();
    ASSERT_NE(Tolva_ClassifiedList_System::s_pxNodePool, nullptr);
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool->GetSizeOfElement(), 32u);
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxClassMarkerPool->GetSizeOfElement(), 24u);

    void* const node = Tolva_ClassifiedList_System::AllocateNode();
    void* const marker = Tolva_ClassifiedList_System::AllocateClassMarker();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(marker, nullptr);
    Tolva_ClassifiedList_System::FreeNode(node);
    Tolva_ClassifiedList_System::FreeClassMarker(marker);

    // Left allocated on purpose, so that Reset has something to take back.
    Tolva_ClassifiedList_System::AllocateNode();
    Tolva_ClassifiedList_System::Reset();
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool->GetNumAllocated(), 0u);

    Tolva_ClassifiedList_System::Shutdown();
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool, nullptr);
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxClassMarkerPool, nullptr);
    Tolva_ClassifiedList_System::Shutdown();   // nothing left to do
    // The pool that owned this pointer is gone; the call has to return without touching the memory
    // behind it.
    Tolva_ClassifiedList_System::FreeNode(node);   // ignored without a pool
}

TEST(Tolva_ClassifiedList_System, NodesComeAndGoFromWorkerThreads)
{
    Tolva_ClassifiedList_System::Initialise();
    // The helper gets the calls as lambdas, so its threads reach the pool through the system's own
    // interface.
    Tolva_TestPoolStressResult const result =
        Tolva_TestPoolStress(3, 6000, 3000, [] { return Tolva_ClassifiedList_System::AllocateNode(); },
                             [](void* node) { Tolva_ClassifiedList_System::FreeNode(node); });
    EXPECT_EQ(result.iCollisions, 0);
    EXPECT_EQ(result.iRefusals, 0);
    // Back to zero: every node handed out during the stress run was returned, with none lost or
    // counted twice.
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool->GetNumAllocated(), 0u);
    Tolva_ClassifiedList_System::Shutdown();
}

}  // namespace tolva_classifiedlist_test
