/*
 * Converts the message between its stored form, which holds the signal's name, and its payload,
 * which holds that name's hash, so the hashing is done once, when the record is read.
 */
#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <algorithm>
#include <cstring>

bool Shared_SendSignalMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Shared_SendSignalMessage& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
        return true;
    Tolva_String xName;
    if (!xIn.ReadString(xName))
        return false;
    // The zero fill supplies the terminator: a 300-character name copies 255 bytes into indices 0
    // to 254, and index 255 stays 0.
    char acName[kuMaxNameLength + 1] = {};
    char const* const pcText = xName.c_str();
    std::memcpy(acName, pcText, std::min<size_t>(std::strlen(pcText), kuMaxNameLength));
    rxRecord.m_uSignalHash = Tolva_GetHashID(acName);
    return true;
}

void Shared_SendSignalMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szSignalName)
{
    rxStream << kuVersion;
    rxStream.WriteString(Tolva_String(szSignalName ? szSignalName : ""));
}
