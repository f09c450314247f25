#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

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
    unsigned int auHashes[kuNumTypes] = {};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!rxIn.Read(uHash))
            return false;
        if (u < kuNumTypes)
            auHashes[u] = uHash;
    }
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
