/*
 * Keeps one shared table of sound event hashes, filled from a record or set singly, and plays a
 * menu sound by looking up its type and handing the hash to the menu system with the object that
 * asked.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

unsigned int Tolva_GUIMenu_Audio::s_uSoundEventHash[kuNumTypes] = {};
bool Tolva_GUIMenu_Audio::s_bDataChanged = false;

void Tolva_GUIMenu_Audio::ClearLocalVariables()
{
    for (unsigned int& ru : s_uSoundEventHash)
        ru = 0;
    s_bDataChanged = false;
}

bool Tolva_GUIMenu_Audio::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    // Hashes go to a local table first, so a read that fails midway leaves the shared one as it
    // was.
    unsigned int auHashes[kuNumTypes] = {};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!rxIn.Read(uHash))
            return false;
        if (u < kuNumTypes)
            auHashes[u] = uHash;
    }
    // A record of 3 hashes sets types 0 to 2 and leaves 3 to 9 alone.
    for (unsigned int u = 0; u < kuNumTypes && u < uCount; ++u)
        s_uSoundEventHash[u] = auHashes[u];
    return true;
}

void Tolva_GUIMenu_Audio::SetAudioType(unsigned int uType, unsigned int uHash)
{
    if (uType >= kuNumTypes)
        return;
    s_uSoundEventHash[uType] = uHash;
    s_bDataChanged = true;
}

void Tolva_GUIMenu_Audio::Play(unsigned int uType, Tolva_GUIMenu_Root const* pxObject)
{
    if (uType >= kuNumTypes || (pxObject && pxObject->IsMuted()) || !s_uSoundEventHash[uType])
        return;
    Tolva_GUIMenu_System::PlaySoundEvent(s_uSoundEventHash[uType], pxObject, 1.0f);
}
