/*
 * Runs one slot's save, load and delete against its file and publishes the outcome through the
 * atomic state. Save only records the source and size and queues Threaded_SaveDataWrite, while
 * Load and Delete finish before they return. The _Internal functions set the failed state
 * themselves, so their callers set just the done state. The source and size are members that the
 * background task reads, so no other operation may start on the slot while it is busy.
 */
#include "Tolva/Apple/Core/Tolva_Apple_SaveData.h"

#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include <cstdio>
#include <cstring>

namespace
{
// Where a save is written before it replaces the slot.
void TemporaryName(char const* szName, char (&acOut)[Tolva_Apple_SaveData::kuNameLength + 8])
{
    // The extra 8 bytes cover the suffix: a name of at most 63 characters plus 4 and the
    // terminator needs 68 of the 72 bytes.
    std::snprintf(acOut, sizeof acOut, "%s.tmp", szName);
}
} // namespace

Tolva_Apple_SaveData::Tolva_Apple_SaveData(char const* szName, void* pxUser, unsigned int uCapacity)
    : m_pxUser(pxUser), m_uCapacity(uCapacity)
{
    // A name of up to 58 characters keeps its whole suffix in the 64 bytes; a null name gives just
    // the suffix.
    std::snprintf(m_acFileName, sizeof m_acFileName, "%s.save", szName ? szName : "");
    Tolva_CloudStorage_System::AddFileToSync(m_acFileName);
}

void Tolva_Apple_SaveData::Save(void const* pSource, unsigned int uSize)
{
    SetState(STATE_BUSY);
    // Stored before the task is queued, because the write takes its size from m_uSize and ignores
    // the task's own argument.
    m_pSaveSource = pSource;
    m_uSize = uSize;
    Tolva_NX_OS::SubmitBackgroundTask(&Threaded_SaveDataWrite, this, uSize);
}

void Tolva_Apple_SaveData::Threaded_SaveDataWrite(void* pSlot, uint32_t)
{
    auto* pxSlot = static_cast<Tolva_Apple_SaveData*>(pSlot);
    if (!pxSlot->Write_Internal())
        return;   // the write set the failed state
    // Cleared before the done state is stored, so a save started by a thread that sees done cannot
    // have its fields wiped by this task.
    pxSlot->m_pSaveSource = nullptr;
    pxSlot->m_uSize = 0;
    pxSlot->SetState(STATE_DONE);
}

bool Tolva_Apple_SaveData::Write_Internal()
{
    char acTemporary[kuNameLength + 8];
    TemporaryName(m_acFileName, acTemporary);
    int iHandle = -1;
    bool bWritten = false;
    if (Tolva_Apple_FileAccess::Open(acTemporary, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
    {
        // A leftover temporary file from an earlier failure may be longer.
        Tolva_Apple_FileAccess::Delete(iHandle);
        Tolva_Apple_FileAccess::Close(iHandle);
        if (Tolva_Apple_FileAccess::Open(acTemporary, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
        {
            // The flush comes before the rename, so the slot's name does not pass to data that is
            // not yet durable.
            bWritten = Tolva_Apple_FileAccess::Write(iHandle, m_pSaveSource, m_uSize, nullptr, nullptr) &&
                       Tolva_Apple_FileAccess::Flush(iHandle);
            if (!bWritten)
                Tolva_Apple_FileAccess::Delete(iHandle);
            Tolva_Apple_FileAccess::Close(iHandle);
        }
    }
    // The slot changes only now, in one step.
    if (bWritten && !Tolva_Apple_FileAccess::Rename(acTemporary, m_acFileName, TOLVA_APPLE_OPEN_DOCUMENTS))
        bWritten = false;
    if (!bWritten)
    {
        SetState(STATE_FAILED);
        return false;
    }
    // Stored before the caller publishes done, so a thread that sees done also sees the file as
    // present.
    SetFileExistence(FILE_EXISTENCE_PRESENT);
    return true;
}

void Tolva_Apple_SaveData::Load(void* pDestination, unsigned int uSize)
{
    SetState(STATE_BUSY);
    m_pLoadDestination = pDestination;
    m_uSize = uSize;
    bool const bRead = Read_Internal();
    m_pLoadDestination = nullptr;
    m_uSize = 0;
    if (bRead)
        SetState(STATE_DONE);
}

bool Tolva_Apple_SaveData::Read_Internal()
{
    int iHandle = -1;
    if (!Tolva_Apple_FileAccess::FileExists(m_acFileName, TOLVA_APPLE_OPEN_DOCUMENTS) ||
        !Tolva_Apple_FileAccess::Open(m_acFileName, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
    {
        SetState(STATE_FAILED);
        return false;
    }
    // A file shorter than asked for fills what it holds; a read error fails the load.
    long long const iRead = Tolva_Apple_FileAccess::ReadAvailable(iHandle, m_pLoadDestination, m_uSize);
    Tolva_Apple_FileAccess::Close(iHandle);
    // Only a negative count fails: 1000 bytes read of 4096 asked for still ends as done, and the
    // count is not passed on.
    if (iRead < 0)
    {
        Tolva_CommandConsole::Printf("Save slot %s: the file could not be read", m_acFileName);
        SetState(STATE_FAILED);
        return false;
    }
    return true;
}

void Tolva_Apple_SaveData::Delete()
{
    SetState(STATE_BUSY);
    if (Delete_Internal())
        SetState(STATE_DONE);
}

bool Tolva_Apple_SaveData::Delete_Internal()
{
    int iHandle = -1;
    if (!Tolva_Apple_FileAccess::Open(m_acFileName, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
    {
        SetState(STATE_FAILED);
        return false;
    }
    if (Tolva_Apple_FileAccess::Delete(iHandle))
        SetFileExistence(FILE_EXISTENCE_NONE);
    Tolva_Apple_FileAccess::Close(iHandle);
    Tolva_CloudStorage_System::RequestDelete(m_acFileName);
    Tolva_CloudStorage_System::Update();
    return true;
}

void Tolva_Apple_SaveData::CheckFileExists()
{
    SetFileExistence(Tolva_Apple_FileAccess::FileExists(m_acFileName, TOLVA_APPLE_OPEN_DOCUMENTS)
                         ? FILE_EXISTENCE_PRESENT
                         : FILE_EXISTENCE_NONE);
}
