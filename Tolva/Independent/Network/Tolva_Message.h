#pragma once
// Tolva_Message: one network message: its identifier, a third 16-bit word,
// the two addressing words (classification, which decides where Send routes
// it, and the guid of the entity it concerns), the server time it was stamped
// with and its payload. Messages come from Tolva_Network::CreateMessage and
// go back with Tolva_Network::DestroyMessage (or Send with its destroy flag).
//
// Threads: one message belongs to one thread at a time.
class Tolva_Message
{
public:
    unsigned int m_uClassification = 999;
    unsigned int m_uGuid = 999;
    unsigned short m_usMessageID = 0;
    unsigned short m_usExtraWord = 0;
    unsigned int m_uPayloadSize = 0;
    void* m_pPayload = nullptr;
    float m_fTimeStamp = 0.0f;
    bool m_bOwnsPayload = false;
};
