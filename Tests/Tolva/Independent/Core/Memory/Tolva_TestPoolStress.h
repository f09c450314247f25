#pragma once
// Pool stress for tests: threads take elements and give them back as fast
// as they can. Each thread stamps what it takes with its own number and
// checks the stamps when it gives them back, so an element handed to two
// threads at once shows as a collision. take() answers a pointer to at least
// an int's room, or null (a refusal: counted, not an error by itself).

#include <atomic>
#include <thread>
#include <vector>

struct Tolva_TestPoolStressResult
{
    int iCollisions = 0;
    int iRefusals = 0;
};

// Each of iThreads threads makes iSteps steps: a take while it holds fewer
// than uHeld elements, else giving back everything it holds.
template <class Take, class Give>
Tolva_TestPoolStressResult Tolva_TestPoolStress(int iThreads, int iSteps, size_t uHeld, Take take, Give give)
{
    std::atomic<int> collisions{0};
    std::atomic<int> refusals{0};
    auto worker = [&](int id) {
        std::vector<int*> mine;
        mine.reserve(uHeld);
        auto giveAll = [&] {
            for (int* element : mine)
            {
                if (*element != id)
                    ++collisions;
                give(element);
            }
            mine.clear();
        };
        for (int i = 0; i < iSteps; ++i)
        {
            if (mine.size() < uHeld)
            {
                if (int* const element = static_cast<int*>(take()))
                {
                    *element = id;
                    mine.push_back(element);
                }
                else
                    ++refusals;
            }
            else
                giveAll();
        }
        giveAll();
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < iThreads; ++t)
        threads.emplace_back(worker, t);
    for (std::thread& thread : threads)
        thread.join();
    return {collisions.load(), refusals.load()};
}
