#pragma once
// ZT_FMV: the opening movie's load job, run on the start-up state's movie
// thread. The start-up state fills the job (a buffer of the file's size,
// the offset, the byte count and the open file) before it starts the
// thread, and touches the buffer only after "FMVLoaded" is signalled.
//
//   ZT_FMV::Job xJob{pucBuffer, 0, uBytes, iFile};
//   ...movie thread: ZT_FMV::ThreadFunc_LoadFMV(&xJob);
//   ...main thread, once: if (ZT_FMV::TryTakeLoaded()) ...play from memory...
//
// Threads: ThreadFunc_LoadFMV on the movie thread (it touches only the job
// and the semaphore); the rest on the main thread.
class ZT_FMV
{
public:
    struct Job
    {
        unsigned char* pucBuffer = nullptr;
        unsigned int uOffset = 0;
        unsigned int uBytes = 0;
        int iFile = -1;       // -1: no file (nothing read)
        bool bRead = false;   // set by the thread: the bytes arrived
    };

    // 0 without a job. Reads the bytes at the offset when the job has a
    // file, closes it (handle -1 after), then signals "FMVLoaded"; 1 when
    // the bytes were read, else 0.
    static int ThreadFunc_LoadFMV(Job* pxJob);
    // Takes the "FMVLoaded" signal without waiting; false while none is due.
    static bool TryTakeLoaded();
};
