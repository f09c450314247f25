// The menu sound voices.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

// Keeps a fixed pool of menu sounds, where a handle of -1 marks a free entry. PlaySoundEvent
// claims the first free one, and the kill methods stop voices by owner or by hash.
// UpdateSoundEntries has to run regularly, since finished sounds hold their entries until it frees
// them.
Tolva_GUIMenu_System::SoundEventEntry Tolva_GUIMenu_System::s_xSoundsEntries[kuNumSoundEntries];

// An unknown hash, or a pool with no free entry, means the sound is silently not played.
void Tolva_GUIMenu_System::PlaySoundEvent(unsigned int uHash, Tolva_GUIMenu_Root const* pxOwner, float fVolume)
{
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(uHash);
    if (!pxEvent)
        return;
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
    {
        if (rxEntry.iHandle != -1)
            continue;
        // The sound system gets the address of the entry's own handle, which stays valid because
        // the pool is a static array.
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &rxEntry.iHandle, nullptr, 1.0f, 999, 1.0f);
        // Still -1 means nothing started. The entry stays free, and no hash or owner has been
        // written to it.
        if (rxEntry.iHandle == -1)
            return;
        Tolva_Sound_Event_System::SetVolumeScale(rxEntry.iHandle, fVolume);
        rxEntry.uHash = uHash;
        rxEntry.pxOwner = pxOwner;
        rxEntry.fVolume = fVolume;
        return;
    }
}

// A sound that has already ended is not stopped, but its handle is still given back.
void Tolva_GUIMenu_System::StopSoundEvent(int& riHandle)
{
    if (Tolva_Sound_Event_System::IsPlaying(riHandle))
        Tolva_Sound_Event_System::Stop(riHandle, 0.0f, true);
    else
        Tolva_Sound_Event_System::FinishedWithHandle(riHandle);
}

namespace Tolva_GUIMenu_System_Sound_Local
{
namespace
{
void Free(Tolva_GUIMenu_System::SoundEventEntry& rxEntry)
{
    // Overwrites hash and owner together with the handle, so old values cannot match a later
    // search.
    rxEntry = Tolva_GUIMenu_System::SoundEventEntry();
}
} // namespace
} // namespace Tolva_GUIMenu_System_Sound_Local

// A null owner matches the sounds that have none, including those ForgetSoundOwner detached.
void Tolva_GUIMenu_System::KillAllSoundEventsForOwner(Tolva_GUIMenu_Root const* pxOwner)
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
    {
        if (rxEntry.iHandle == -1 || rxEntry.pxOwner != pxOwner)
            continue;
        StopSoundEvent(rxEntry.iHandle);
        Tolva_GUIMenu_System_Sound_Local::Free(rxEntry);
    }
}

void Tolva_GUIMenu_System::KillAllSoundEventsByHash(unsigned int uHash)
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
    {
        if (rxEntry.iHandle == -1 || rxEntry.uHash != uHash)
            continue;
        StopSoundEvent(rxEntry.iHandle);
        Tolva_GUIMenu_System_Sound_Local::Free(rxEntry);
    }
}

void Tolva_GUIMenu_System::UpdateSoundEntries()
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
    {
        if (rxEntry.iHandle == -1 || Tolva_Sound_Event_System::IsPlaying(rxEntry.iHandle))
            continue;
        StopSoundEvent(rxEntry.iHandle);
        Tolva_GUIMenu_System_Sound_Local::Free(rxEntry);
    }
}

void Tolva_GUIMenu_System::ResetSoundEntries()
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
    {
        if (rxEntry.iHandle != -1)
            StopSoundEvent(rxEntry.iHandle);
        Tolva_GUIMenu_System_Sound_Local::Free(rxEntry);
    }
}

// Unlike ResetSoundEntries it gives no handles back, so it suits only a pool with nothing playing.
void Tolva_GUIMenu_System::InitSoundEntries()
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
        Tolva_GUIMenu_System_Sound_Local::Free(rxEntry);
}

// The sounds play on. Clearing the pointer keeps a later object at the same address from being
// taken for their owner.
void Tolva_GUIMenu_System::ForgetSoundOwner(Tolva_GUIMenu_Root const* pxOwner)
{
    for (SoundEventEntry& rxEntry : s_xSoundsEntries)
        if (rxEntry.pxOwner == pxOwner)
            rxEntry.pxOwner = nullptr;
}
