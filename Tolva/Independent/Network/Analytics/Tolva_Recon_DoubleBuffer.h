#pragma once
// Tolva_Recon_DoubleBuffer: two equal buffer halves for analytics batches.
// The write half receives the open batch; the send half holds the batch the
// transport posts. FlipBuffers (main thread) swaps the roles and locks the
// send half; the transport unlocks it when its post has ended.
//
//   Tolva_Recon_DoubleBuffer xBuffers(16384, OnFlip, OnUnlocked);
//   ... write into xBuffers.GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_WRITE)
//   xBuffers.FlipBuffers();          // false while the last batch is locked
//   // transport thread:
//   if (xBuffers.LockBuffers()) { post GetBuffer(BUFFER_SEND); xBuffers.UnlockBuffers(bPosted); }
//
// Threads: the lock word is shared with the transport and changed only
// atomically. Lock and unlock act only on the transport thread (by default
// the thread that built the double buffer); flipping belongs to the main
// thread.

#include <atomic>
#include <cstdint>
#include <thread>

class Tolva_Data_Buffer;

class Tolva_Recon_DoubleBuffer
{
public:
    enum BUFFER
    {
        BUFFER_SEND = 0,
        BUFFER_WRITE = 1,
    };
    using Callback = void (*)();

    // Both halves of uSize bytes come from the default allocator.
    Tolva_Recon_DoubleBuffer(unsigned int uSize, Callback pfnOnFlip, Callback pfnOnUnlock);
    ~Tolva_Recon_DoubleBuffer();
    Tolva_Recon_DoubleBuffer(Tolva_Recon_DoubleBuffer const&) = delete;
    Tolva_Recon_DoubleBuffer& operator=(Tolva_Recon_DoubleBuffer const&) = delete;

    Tolva_Data_Buffer& GetBuffer(BUFFER eBuffer) const;

    // False (and nothing changes) while the previous batch is still locked.
    // Otherwise the write half becomes the send half, the new write half is
    // emptied and the flip callback runs.
    bool FlipBuffers();
    // Transport thread only: true when a flipped batch waits.
    bool LockBuffers();
    // Transport thread only (else false, nothing happens): a success frees
    // the next flip; the unlock callback runs in either case. An unsuccessful
    // unlock keeps the batch locked.
    bool UnlockBuffers(bool bSuccess);
    void UpdateDebugOutput() {}

    // The thread whose lock and unlock calls count.
    void SetTransportThread(std::thread::id xThread) { m_xTransportThread = xThread; }
    uint32_t GetLockWord() const { return m_uLock.load(); }

private:
    std::atomic<uint32_t> m_uLock{0};
    uint32_t m_uIndex = 0;
    Callback m_pfnOnFlip;
    Callback m_pfnOnUnlock;
    Tolva_Data_Buffer* m_apxHalves[2];
    std::thread::id m_xTransportThread;
};
