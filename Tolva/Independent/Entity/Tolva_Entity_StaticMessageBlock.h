#pragma once
// Tolva_Entity_StaticMessageBlock: a reference to one block of designer-placed
// static messages by its 16-bit index (0xFFFF: none). Stored as the index.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Entity_StaticMessageBlock
{
public:
    static constexpr unsigned short kusNone = 0xFFFF;
    // The target that stands for the entity that set a trigger off.
    static constexpr unsigned int kuTriggeringEntityGuid = 13;

    // Sends the block's messages with the guid as their source and the extra
    // delay in seconds; nothing for none.
    void SendMessages(unsigned int uSourceGuid, float fExtraDelay) const;
    // Sends as SendMessages with no extra delay; while it runs, messages
    // addressed to kuTriggeringEntityGuid go to uTriggeringGuid (999: no
    // redirection). The override the block held before is back afterwards,
    // also when a receiver sends this block again meanwhile.
    void SendMessagesForTriggeringEntity(unsigned int uSourceGuid, unsigned int uTriggeringGuid) const;

    // The block's destination override; nothing for none.
    void SetDestinationOverride(unsigned int uSourceGuid, unsigned int uDestinationGuid) const;
    void ClearDestinationOverride() const;
    // The block's message count; 0 for none.
    unsigned int GetNumberOfMessagesInBlock() const;

    // Reads the index; with bDrop it is read and dropped and none is kept.
    // False when the record is cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bDrop);
    bool ReadFromRecord(Tolva_RecordReader& rxReader, bool bDrop);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned short GetIndex() const { return m_usIndex; }
    void SetIndex(unsigned short usIndex) { m_usIndex = usIndex; }

private:
    unsigned short m_usIndex = kusNone;
};
