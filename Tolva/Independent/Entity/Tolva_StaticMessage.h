#pragma once
// Tolva_StaticMessage: one designer-placed message: its type (a key into the
// static message registry, which also becomes the engine message's
// identifier), a target guid, a delay in seconds of scaled game time, the
// chance of being sent, an extra word carried along, and an owned payload
// whose bytes are the type's payload record as receivers read it.
//
// The payload length is kept beside the buffer: while a message is read it
// briefly holds the stored length before the registry's node sizes the
// payload (see Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream).
//
// Threads: main thread, or the thread that loads archives while a level loads.
#include <memory>

class Tolva_StaticMessage
{
public:
    Tolva_StaticMessage() = default;
    Tolva_StaticMessage(Tolva_StaticMessage const& rxOther) { Copy(rxOther); }
    Tolva_StaticMessage& operator=(Tolva_StaticMessage const& rxOther)
    {
        Copy(rxOther);
        return *this;
    }
    Tolva_StaticMessage(Tolva_StaticMessage&&) noexcept = default;
    Tolva_StaticMessage& operator=(Tolva_StaticMessage&&) noexcept = default;

    // Sets the payload length to uSize (at most 65535); 0 leaves no payload,
    // otherwise a buffer of that many bytes, cleared when bZero is set.
    void AllocateMessageData(unsigned int uSize, bool bZero);
    // No payload, length 0.
    void DeallocateMessageData();
    // Every field, with a payload of its own.
    void Copy(Tolva_StaticMessage const& rxOther);

    unsigned char* GetData() { return m_pucData.get(); }
    unsigned char const* GetData() const { return m_pucData.get(); }

    unsigned short m_usMessageID = 0;
    unsigned short m_usDataLength = 0;
    unsigned int m_uTargetGuid = 0;
    float m_fDelay = 0.0f;
    float m_fProbability = 1.0f;
    unsigned int m_uExtraWord = 0;

private:
    std::unique_ptr<unsigned char[]> m_pucData;
};
