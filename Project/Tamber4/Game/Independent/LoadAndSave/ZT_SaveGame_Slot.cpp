/*
 * Moves a slot's contents to and from the raw bytes of its save. A profile slot signs what it
 * writes and checks that signature before the profile reader sees anything. A checkpoint slot
 * copies the core's block out and, on reading, only remembers where the bytes are. Apply and Parse
 * must therefore come after ReadFromBuffer and while that buffer still holds the same bytes.
 */
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

#include <algorithm>
#include <cstring>

void ZT_SaveGame_ProfileSlot::WriteToBuffer(char* pcBuffer, unsigned int uLength) const
{
    if (!pcBuffer || uLength < 4)
        return;
    // Zeroing comes before the profile and signing last, since the word covers the padding as
    // well.
    std::memset(pcBuffer, 0, uLength);
    m_rxProfile.WriteToBuffer(pcBuffer, uLength - 4);
    ZT_SaveGame_System::SignWithCRC(pcBuffer, uLength);
}

bool ZT_SaveGame_ProfileSlot::ReadFromBuffer(char const* pcBuffer, unsigned int uLength)
{
    // An older profile sits at the front of the larger buffer, so its word is looked for in bytes
    // 131,068 to 131,071.
    bool const bValid = ZT_SaveGame_System::IsCRCSignatureValid(pcBuffer, uLength) ||
                        (uLength >= s_uProfileMaxSaveSizeOld &&
                         ZT_SaveGame_System::IsCRCSignatureValid(pcBuffer, s_uProfileMaxSaveSizeOld));
    if (!bValid)
    {
        Tolva_CommandConsole::Printf("SaveGame: profile slot %u is damaged (its integrity word does not match): refused", GetID());
        ZT_SaveGame_System::SetLastError(ZT_LOADSAVE_ERROR_CORRUPT, GetID());
        return false;
    }
    return m_rxProfile.ReadFromBuffer(pcBuffer, uLength - 4);
}

void ZT_SaveGame_CheckpointSlot::WriteToBuffer(char* pcBuffer, unsigned int uLength) const
{
    char const* pcBlock = ZT_Game_Core::GetCheckpointBlock();
    if (!pcBuffer || !pcBlock)
        return;
    std::memcpy(pcBuffer, pcBlock, std::min(uLength, ZT_Game_Core::kuCheckpointSaveSize));
}

bool ZT_SaveGame_CheckpointSlot::ReadFromBuffer(char const* pcBuffer, unsigned int uLength)
{
    m_pcRead = pcBuffer;
    m_uReadLength = uLength;
    return pcBuffer != nullptr;
}

bool ZT_SaveGame_CheckpointSlot::Apply()
{
    // A blank block holds no checkpoint: nothing to load, nothing wrong.
    if (!m_pcRead || m_uReadLength == 0)
        return false;
    if (m_pcRead[0] == 0)
        return true;
    return ZT_Game_Core::LoadBlock(m_pcRead, m_uReadLength);
}

bool ZT_SaveGame_CheckpointSlot::Parse()
{
    if (!m_pcRead || m_uReadLength <= ZT_Game_Core::kuCheckpointTrailerSize)
        return false;
    // The summary keeps its earlier values for a blank block.
    if (m_pcRead[0] == 0)
        return true;
    // The trailer is not chunk data, so the stream ends before it.
    Tolva_Chunk_Memory_Stream xIn(m_pcRead, m_uReadLength - ZT_Game_Core::kuCheckpointTrailerSize);
    return Tolva_LoadAndSave::ProcessTolvaFileHeader(xIn) && ZT_SaveGame_System::ProcessChunk(xIn, m_xInfo, true);
}

char const* ZT_SaveGame_CheckpointSlot::GetSaveBlock() const
{
    // Every checkpoint slot is stored from the core's one checkpoint block.
    static char const s_cNoBlock = 0;
    // Null would mark this as a profile slot, so without a core block the address of a static zero
    // byte is returned.
    char const* pcBlock = ZT_Game_Core::GetCheckpointBlock();
    return pcBlock ? pcBlock : &s_cNoBlock;
}
