#pragma once
// Tolva_RUVO_MemoryManager: the renderer's GPU memory manager. Only the
// pending-update hand-over exists so far; the manager itself is still to be
// built here.

#include <atomic>

class Tolva_RUVO_MemoryManager
{
public:
    // Renderer threads raise the flag; the main thread reads it once a frame.
    bool HasPendingUpdates() const { return m_bPendingUpdates.load(std::memory_order_acquire); }
    void SetPendingUpdates() { m_bPendingUpdates.store(true, std::memory_order_release); }

    // Applies the pending GPU memory updates.
    void Flush() { m_bPendingUpdates.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_bPendingUpdates{false};
};
