/*
 * Wraps one POSIX descriptor and a byte offset kept in the object. The two factories open the file
 * through a shared helper and hand back a heap handle, or null. Reads and writes pass m_uOffset to
 * pread and pwrite and advance it by the bytes moved, so the descriptor's own file position plays
 * no part. Failures fill the caller's Error, when there is one, from errno.
 */
#include "StandIn/Foundation/NS_FileHandle.h"

#include <atomic>

#include "StandIn/Foundation/NS_FileManager.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_FileHandle_Local
{
namespace
{
// The stand-in's write-fault switch: bytes left before writes fail (-1: never).
std::atomic<long long> g_iBytesBeforeWriteFault{-1};

void Fill(NS::Error* pxError, int iCode)
{
    if (!pxError)
        return;
    pxError->iCode = iCode;
    pxError->szDescription = std::strerror(iCode);
}

// Opening a directory read-only succeeds on POSIX, so the fstat check turns directories away here
// and not at the first read. O_CREAT is not passed, so a missing file fails for updating as well
// as for reading.
int OpenRegularFile(char const* szPath, int iFlags)
{
    if (!szPath)
        return -1;
    int iFd = ::open(szPath, iFlags | O_CLOEXEC);
    if (iFd < 0)
        return -1;
    struct stat xStat;
    if (::fstat(iFd, &xStat) != 0 || S_ISDIR(xStat.st_mode))
    {
        ::close(iFd);
        return -1;
    }
    return iFd;
}
} // namespace
} // namespace NS_FileHandle_Local

namespace NS
{

FileHandle* FileHandle::fileHandleForReadingAtPath(char const* path)
{
    int iFd = NS_FileHandle_Local::OpenRegularFile(path, O_RDONLY);
    if (iFd < 0)
        return nullptr;
    FileHandle* pxHandle = new (std::nothrow) FileHandle(iFd);
    // Until a FileHandle exists nothing else owns the descriptor, so a failed allocation has to
    // close it here or it would leak.
    if (!pxHandle)
        ::close(iFd);
    return pxHandle;
}

FileHandle* FileHandle::fileHandleForUpdatingAtPath(char const* path)
{
    int iFd = NS_FileHandle_Local::OpenRegularFile(path, O_RDWR);
    if (iFd < 0)
        return nullptr;
    FileHandle* pxHandle = new (std::nothrow) FileHandle(iFd);
    if (!pxHandle)
        ::close(iFd);
    return pxHandle;
}

FileHandle::~FileHandle()
{
    if (m_iDescriptor >= 0)
        ::close(m_iDescriptor);
}

// The destructor is private, so this is how callers end a handle; the pointer is dead afterwards.
void FileHandle::release() { delete this; }

bool FileHandle::seekToOffset(uint64_t offset, Error* error)
{
    // off_t is signed, and the bound keeps the later casts from turning negative. An offset past
    // the end of the file is accepted: a read there gets 0 bytes, and a write leaves a gap before
    // it.
    if (offset > static_cast<uint64_t>(INT64_MAX))
    {
        NS_FileHandle_Local::Fill(error, EINVAL);
        return false;
    }
    m_uOffset = offset;
    return true;
}

bool FileHandle::seekToEndReturningOffset(uint64_t* offset, Error* error)
{
    struct stat xStat;
    if (::fstat(m_iDescriptor, &xStat) != 0)
    {
        NS_FileHandle_Local::Fill(error, errno);
        return false;
    }
    m_uOffset = static_cast<uint64_t>(xStat.st_size);
    if (offset)
        *offset = m_uOffset;
    return true;
}

bool FileHandle::readDataUpToLength(void* dst, uint64_t size, uint64_t* bytesRead, Error* error)
{
    uint64_t uDone = 0;
    unsigned char* pucDst = static_cast<unsigned char*>(dst);
    while (uDone < size)
    {
        ssize_t iGot = ::pread(m_iDescriptor, pucDst + uDone, size - uDone, static_cast<off_t>(m_uOffset));
        if (iGot < 0)
        {
            if (errno == EINTR)
                continue;
            // The bytes read before the error stay counted: *bytesRead and m_uOffset both cover
            // them.
            NS_FileHandle_Local::Fill(error, errno);
            if (bytesRead)
                *bytesRead = uDone;
            return false;
        }
        // The end of the file is not an error: asking for 100 bytes with 30 left returns true with
        // *bytesRead at 30.
        if (iGot == 0)
            break;
        uDone += static_cast<uint64_t>(iGot);
        m_uOffset += static_cast<uint64_t>(iGot);
    }
    if (bytesRead)
        *bytesRead = uDone;
    return true;
}

void FileHandle::StandIn_SetWriteFaultAfter(long long bytes)
{
    ::NS_FileHandle_Local::g_iBytesBeforeWriteFault.store(bytes);
}

bool FileHandle::synchronizeFile(Error* error)
{
    if (::fsync(m_iDescriptor) != 0)
    {
        ::NS_FileHandle_Local::Fill(error, errno);
        return false;
    }
    return true;
}

bool FileHandle::writeData(void const* src, uint64_t size, Error* error)
{
    long long const iAllowed = ::NS_FileHandle_Local::g_iBytesBeforeWriteFault.load();
    if (iAllowed >= 0)
    {
        // With 10 bytes allowed, a first write of 6 passes and leaves 4. A second write of 6 puts
        // 4 bytes in the file, sets the switch to 0 and fails, and so does each later non-empty
        // write until the switch is set again.
        if (static_cast<unsigned long long>(iAllowed) < size)
        {
            // The stand-in's fault: write what is allowed, then fail.
            ::NS_FileHandle_Local::g_iBytesBeforeWriteFault.store(0);
            if (iAllowed > 0)
                ::pwrite(m_iDescriptor, src, static_cast<size_t>(iAllowed), static_cast<off_t>(m_uOffset));
            ::NS_FileHandle_Local::Fill(error, EIO);
            return false;
        }
        ::NS_FileHandle_Local::g_iBytesBeforeWriteFault.store(iAllowed - static_cast<long long>(size));
    }
    uint64_t uDone = 0;
    unsigned char const* pucSrc = static_cast<unsigned char const*>(src);
    while (uDone < size)
    {
        // pwrite may take fewer bytes than asked, so the loop goes on from uDone until the whole
        // block is written.
        ssize_t iPut = ::pwrite(m_iDescriptor, pucSrc + uDone, size - uDone, static_cast<off_t>(m_uOffset));
        if (iPut < 0)
        {
            if (errno == EINTR)
                continue;
            NS_FileHandle_Local::Fill(error, errno);
            return false;
        }
        uDone += static_cast<uint64_t>(iPut);
        m_uOffset += static_cast<uint64_t>(iPut);
    }
    return true;
}

} // namespace NS
