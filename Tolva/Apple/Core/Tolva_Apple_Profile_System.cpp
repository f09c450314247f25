/*
 * Manages a set of save slots and lets one operation run at a time across all of them. Save, Load
 * and Delete claim the system through BeginOperation and pass the work to the slot. If the slot is
 * done on return the claim ends there; otherwise Update, called repeatedly, polls the slot until
 * it is done or has failed. While nothing runs, the current slot index equals the slot count,
 * which is no valid slot.
 */
#include "Tolva/Apple/Core/Tolva_Apple_Profile_System.h"

#include "Tolva/Apple/Core/Tolva_Apple_SaveData.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include <cstdio>
#include <new>

char const* Tolva_Apple_Profile_System::s_szBaseFilename = nullptr;
Tolva_Apple_SaveData** Tolva_Apple_Profile_System::s_ppxSlots = nullptr;
unsigned int Tolva_Apple_Profile_System::s_uNumSlots = 0;
unsigned int Tolva_Apple_Profile_System::s_uCurrentOpSlot = 0;
Tolva_Apple_Profile_System::STATE Tolva_Apple_Profile_System::s_eState = STATE_NOT_INITIALISED;
int Tolva_Apple_Profile_System::s_eLastError = 0;

void Tolva_Apple_Profile_System::Initialise(char const* szBaseFilename, unsigned int uNumSlots,
                                            unsigned int uFirstSlotCapacity, unsigned int uOtherSlotCapacity)
{
    // A second Initialise replaces the first set of slots; this has to come before the state is
    // set, because Shutdown resets it.
    if (s_ppxSlots)
        Shutdown();
    // Only the pointer is kept, so the caller's string must outlive its use here.
    s_szBaseFilename = szBaseFilename ? szBaseFilename : "";
    s_eState = STATE_IDLE;
    s_eLastError = 0;
    // The trailing () sets each entry to null. If the array cannot be allocated the count becomes
    // 0, so the loops do nothing and GetSlot answers null.
    s_ppxSlots = new (std::nothrow) Tolva_Apple_SaveData*[uNumSlots]();
    s_uNumSlots = s_ppxSlots ? uNumSlots : 0;
    s_uCurrentOpSlot = s_uNumSlots;
    for (unsigned int uSlot = 0; uSlot < s_uNumSlots; ++uSlot)
    {
        char acName[64];
        // A base name of "profile" and slot 3 give "profile03"; the result is cut to 63
        // characters.
        std::snprintf(acName, sizeof acName, "%s%02u", s_szBaseFilename, uSlot);
        // A slot that cannot be allocated stays null, and operations on it are later refused by
        // BeginOperation.
        s_ppxSlots[uSlot] = new (std::nothrow) Tolva_Apple_SaveData(
            acName, Tolva_NX_OS::GetInitialUser(), uSlot == 0 ? uFirstSlotCapacity : uOtherSlotCapacity);
    }
    EnumerateSaveSlots();
}

void Tolva_Apple_Profile_System::Shutdown()
{
    // A save in flight still writes from its slot: let it finish first.
    if (s_eState == STATE_SAVING)
        Tolva_NX_OS::WaitForBackgroundTasks();
    for (unsigned int uSlot = 0; uSlot < s_uNumSlots; ++uSlot)
        delete s_ppxSlots[uSlot];
    delete[] s_ppxSlots;
    s_ppxSlots = nullptr;
    s_uNumSlots = 0;
    s_uCurrentOpSlot = 0;
    s_eState = STATE_NOT_INITIALISED;
}

void Tolva_Apple_Profile_System::EnumerateSaveSlots()
{
    for (unsigned int uSlot = 0; uSlot < s_uNumSlots; ++uSlot)
        if (s_ppxSlots[uSlot])
            s_ppxSlots[uSlot]->CheckFileExists();
}

Tolva_Apple_SaveData* Tolva_Apple_Profile_System::GetSlot(unsigned int uSlot)
{
    return s_ppxSlots && uSlot < s_uNumSlots ? s_ppxSlots[uSlot] : nullptr;
}

// Refuses a missing slot or a second operation while one is running; the callers then return
// without a word and s_eLastError keeps its old value. An accepted operation clears the last
// error.
bool Tolva_Apple_Profile_System::BeginOperation(unsigned int uSlot, STATE eState)
{
    if (!GetSlot(uSlot) || s_eState != STATE_IDLE)
        return false;
    s_eState = eState;
    s_uCurrentOpSlot = uSlot;
    s_eLastError = 0;
    return true;
}

// Covers a slot that finished within the call itself. A failure is not handled here: the claim
// stays until Update sees it and records the error.
void Tolva_Apple_Profile_System::EndOperationIfDone()
{
    if (s_ppxSlots[s_uCurrentOpSlot]->GetState() != Tolva_Apple_SaveData::STATE_DONE)
        return;
    s_eState = STATE_IDLE;
    s_uCurrentOpSlot = s_uNumSlots;
}

void Tolva_Apple_Profile_System::Save(unsigned int uSlot, void const* pSource, unsigned int uSize)
{
    if (!BeginOperation(uSlot, STATE_SAVING))
        return;
    s_ppxSlots[uSlot]->Save(pSource, uSize);
    EndOperationIfDone();
}

void Tolva_Apple_Profile_System::Load(unsigned int uSlot, void* pDestination, unsigned int uSize)
{
    if (!BeginOperation(uSlot, STATE_LOADING))
        return;
    s_ppxSlots[uSlot]->Load(pDestination, uSize);
    EndOperationIfDone();
}

void Tolva_Apple_Profile_System::Delete(unsigned int uSlot)
{
    if (!BeginOperation(uSlot, STATE_DELETING))
        return;
    s_ppxSlots[uSlot]->Delete();
    EndOperationIfDone();
}

bool Tolva_Apple_Profile_System::SlotContainsData(unsigned int uSlot)
{
    Tolva_Apple_SaveData const* pxSlot = GetSlot(uSlot);
    // Any answer other than NONE counts as data; a missing slot counts as empty.
    return pxSlot && pxSlot->GetFileExistence() != Tolva_Apple_SaveData::FILE_EXISTENCE_NONE;
}

void Tolva_Apple_Profile_System::Update()
{
    // In the other states the current index may equal the slot count, or the array may be null, so
    // the lookup below must not be reached.
    if (s_eState != STATE_LOADING && s_eState != STATE_SAVING && s_eState != STATE_DELETING)
        return;
    switch (s_ppxSlots[s_uCurrentOpSlot]->GetState())
    {
    case Tolva_Apple_SaveData::STATE_DONE:
        s_eState = STATE_IDLE;
        s_uCurrentOpSlot = s_uNumSlots;
        // Loads and deletes that finish here request a sync too, not just saves; a failure does
        // not.
        Tolva_CloudStorage_System::RequestSync();
        break;
    case Tolva_Apple_SaveData::STATE_FAILED:
        // Stays 1 until the next accepted operation or Initialise clears it.
        s_eLastError = 1;
        s_eState = STATE_IDLE;
        s_uCurrentOpSlot = s_uNumSlots;
        break;
    default:
        break;
    }
}
