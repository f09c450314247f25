#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

    Tolva_ClassifiedList_System::AllocateNode();
    Tolva_ClassifiedList_System::Reset();
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool->GetNumAllocated(), 0u);

    Tolva_ClassifiedList_System::Shutdown();
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool, nullptr);
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxClassMarkerPool, nullptr);
    Tolva_ClassifiedList_System::Shutdown();   // nothing left to do
    Tolva_ClassifiedList_System::FreeNode(node);   // ignored without a pool
}

TEST(Tolva_ClassifiedList_System, NodesComeAndGoFromWorkerThreads)
{
    Tolva_ClassifiedList_System::Initialise();
    auto worker = [] {
        std::vector<void*> nodes;
        for (int i = 0; i < 3000; ++i)
            nodes.push_back(Tolva_ClassifiedList_System::AllocateNode());
        for (void* node : nodes)
        {
            ASSERT_NE(node, nullptr);
            Tolva_ClassifiedList_System::FreeNode(node);
        }
    };
    std::thread a(worker), b(worker), c(worker);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(Tolva_ClassifiedList_System::s_pxNodePool->GetNumAllocated(), 0u);
    Tolva_ClassifiedList_System::Shutdown();
}
