#pragma once
// Tolva_StaticMessageNode: the registry's description of one static message
// type: how many payload bytes a message of the type holds, the payload's
// defaults, and how its stored payload is read. The registry
// (Tolva_StaticMessage_System::RegisterMessageNode / GetMessageNode) owns
// its nodes.
//
//   Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<Tolva_Message_Spawn>(121));
//
// A payload record type T is a plain record (its bytes are the engine
// message's payload) with
//   static void Initialise(T&)                              its defaults
//   static bool ReadFromChunkStream(Tolva_Chunk_Stream&, T&)   its stored form; false when damaged
// A record whose payload is as long as its stored form (the stored length L
// of the message being read) says so with
//   static constexpr bool kbSizedByStoredLength = true;
// and works on the whole message instead:
//   static void Initialise(Tolva_StaticMessage&)
//   static bool ReadFromChunkStream(Tolva_Chunk_Stream&, Tolva_StaticMessage&)
// A record of fixed size whose reading turns the message into another type
// (a new identifier and payload) says so with
//   static constexpr bool kbRewritesMessage = true;
// and has the same two whole-message functions.
//
// Threads: the thread that loads archives reads through nodes; registering
// happens at engine start-up.
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"

#include <cstring>
#include <type_traits>

class Tolva_Chunk_Stream;

class Tolva_StaticMessageNode
{
public:
    explicit Tolva_StaticMessageNode(int iMessageID, bool bSizedByStoredLength = false)
        : m_iMessageID(iMessageID), m_bSizedByStoredLength(bSizedByStoredLength)
    {
    }
    virtual ~Tolva_StaticMessageNode() = default;
    Tolva_StaticMessageNode(Tolva_StaticMessageNode const&) = delete;
    Tolva_StaticMessageNode& operator=(Tolva_StaticMessageNode const&) = delete;

    int GetMessageID() const { return m_iMessageID; }
    // Whether the payload is as long as the stored length of the message
    // being read (GetDataSize answers that length).
    bool IsSizedByStoredLength() const { return m_bSizedByStoredLength; }
    // Reads the stored payload into the message's payload; false when the
    // stored payload is damaged or cut short.
    virtual bool ReadMessageFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage) const = 0;
    // Payload bytes a message of this type holds.
    virtual unsigned int GetDataSize(Tolva_StaticMessage const& rxMessage) const = 0;
    // Gives the message a payload (when it has none) and sets its defaults.
    virtual void InitialiseMessageData(Tolva_StaticMessage& rxMessage) const = 0;

private:
    int m_iMessageID;
    bool m_bSizedByStoredLength;
};

// Types without a payload.
class Tolva_StaticMessageDesc_NoData : public Tolva_StaticMessageNode
{
public:
    using Tolva_StaticMessageNode::Tolva_StaticMessageNode;
    bool ReadMessageFromChunkStream(Tolva_Chunk_Stream&, Tolva_StaticMessage&) const override { return true; }
    unsigned int GetDataSize(Tolva_StaticMessage const&) const override { return 0; }
    void InitialiseMessageData(Tolva_StaticMessage&) const override {}
};

template <class T>
concept Tolva_StaticMessage_SizedByStoredLength = requires { requires T::kbSizedByStoredLength; };

template <class T>
concept Tolva_StaticMessage_RewritesMessage = requires { requires T::kbRewritesMessage; };

template <class T>
class Tolva_StaticMessageDesc : public Tolva_StaticMessageNode
{
    static_assert(std::is_trivially_copyable_v<T>, "a payload record is the message's bytes");

public:
    explicit Tolva_StaticMessageDesc(int iMessageID) : Tolva_StaticMessageNode(iMessageID, Tolva_StaticMessage_SizedByStoredLength<T>) {}

    bool ReadMessageFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage) const override
    {
        if constexpr (Tolva_StaticMessage_SizedByStoredLength<T> || Tolva_StaticMessage_RewritesMessage<T>)
            return !rxMessage.GetData() || T::ReadFromChunkStream(rxStream, rxMessage);
        else
        {
            // A payload shorter than the record (a message built elsewhere)
            // is left as it is rather than read past its end.
            if (!rxMessage.GetData() || rxMessage.m_usDataLength < sizeof(T))
                return true;
            T xRecord;
            std::memcpy(&xRecord, rxMessage.GetData(), sizeof(T));
            if (!T::ReadFromChunkStream(rxStream, xRecord))
                return false;
            std::memcpy(rxMessage.GetData(), &xRecord, sizeof(T));
            return true;
        }
    }
    unsigned int GetDataSize(Tolva_StaticMessage const& rxMessage) const override
    {
        if constexpr (Tolva_StaticMessage_SizedByStoredLength<T>)
            return rxMessage.m_usDataLength;
        return sizeof(T);
    }
    void InitialiseMessageData(Tolva_StaticMessage& rxMessage) const override
    {
        if (!rxMessage.GetData())
            rxMessage.AllocateMessageData(sizeof(T), true);
        if constexpr (Tolva_StaticMessage_SizedByStoredLength<T> || Tolva_StaticMessage_RewritesMessage<T>)
            T::Initialise(rxMessage);
        else if (rxMessage.GetData() && rxMessage.m_usDataLength >= sizeof(T))
        {
            // A payload the message already held that is shorter than the
            // record keeps its bytes.
            T xRecord;
            std::memcpy(&xRecord, rxMessage.GetData(), sizeof(T));
            T::Initialise(xRecord);
            std::memcpy(rxMessage.GetData(), &xRecord, sizeof(T));
        }
    }
};
