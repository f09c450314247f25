#pragma once
// Foundation stand-in: a file handle over a POSIX descriptor.
//
// Reads and writes happen at the handle's offset, which seekToOffset sets;
// callers that keep their own position seek before every transfer.
//
// Threads: any thread; one thread at a time per handle.
#include <cstdint>

namespace NS
{

struct Error;

class FileHandle
{
public:
    // Null when the file does not exist or cannot be opened. The caller owns
    // the handle and gives it back with release() (which also closes it).
    static FileHandle* fileHandleForReadingAtPath(char const* path);
    static FileHandle* fileHandleForUpdatingAtPath(char const* path);

    void release();

    bool seekToOffset(uint64_t offset, Error* error = nullptr);
    bool seekToEndReturningOffset(uint64_t* offset, Error* error = nullptr);
    uint64_t offsetInFile() const { return m_uOffset; }

    // Reads up to size bytes; *bytesRead receives the count (0 at the end).
    bool readDataUpToLength(void* dst, uint64_t size, uint64_t* bytesRead, Error* error = nullptr);
    bool writeData(void const* src, uint64_t size, Error* error = nullptr);
    // Makes every byte written so far durable.
    bool synchronizeFile(Error* error = nullptr);

    // Write faults for tests: after that many more bytes, every write in the
    // process fails (EIO) until the switch is reset with -1.
    static void StandIn_SetWriteFaultAfter(long long bytes);

private:
    explicit FileHandle(int iDescriptor) : m_iDescriptor(iDescriptor) {}
    ~FileHandle();

    int m_iDescriptor;
    uint64_t m_uOffset = 0;
};

} // namespace NS
