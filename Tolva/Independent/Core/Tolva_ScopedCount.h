#pragma once
// Tolva_ScopedCount: counts one level of a nested call (recursion depth,
// pass-through chains) for as long as it lives.
//
//   static unsigned int s_uDepth = 0;
//   if (s_uDepth >= kuMaxDepth) ...refuse...;
//   Tolva_ScopedCount xLevel(s_uDepth);
//
// Threads: any thread; the counter is the caller's.

class Tolva_ScopedCount
{
public:
    explicit Tolva_ScopedCount(unsigned int& ruCount) : m_ruCount(ruCount) { ++m_ruCount; }
    ~Tolva_ScopedCount() { --m_ruCount; }
    Tolva_ScopedCount(Tolva_ScopedCount const&) = delete;
    Tolva_ScopedCount& operator=(Tolva_ScopedCount const&) = delete;

private:
    unsigned int& m_ruCount;
};
