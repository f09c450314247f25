#pragma once
// Stored static messages for tests: built by hand and read back through the
// block reader's single-message read.
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_staticmessage_test
{
typedef std::vector<unsigned char> Bytes;

inline Bytes operator+(Bytes xA, Bytes const& xB)
{
    xA.insert(xA.end(), xB.begin(), xB.end());
    return xA;
}

// One stored message: type and stored length L, target, delay, probability,
// extra word; from header version 11 the stored size S (when L is not 0),
// below it S is L rounded up to 4. Then the stored payload bytes.
inline Bytes StoredMessage(int iHeaderVersion, unsigned short usType, unsigned short usLength, Bytes const& xPayload)
{
    Bytes xOut = tolva_test::Words({usType | static_cast<unsigned int>(usLength) << 16, 5u, 0.0f, 1.0f, 0u});
    if (iHeaderVersion >= 11 && usLength != 0)
        xOut = xOut + tolva_test::Words({static_cast<unsigned int>(xPayload.size())});
    return xOut + xPayload;
}

// Reads one message; false when refused or when the reader did not end at
// the end of the stored message.
inline bool ReadMessage(int iHeaderVersion, Bytes const& xStored, Tolva_StaticMessage& rxMessage)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xStored.data()), static_cast<unsigned int>(xStored.size()));
    return Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(iHeaderVersion, xIn, &rxMessage, false) && xIn.GetPosition() == xStored.size();
}

// The same, answering the payload bytes.
inline bool ReadPayload(int iHeaderVersion, Bytes const& xStored, Bytes& rxPayload)
{
    Tolva_StaticMessage xMessage;
    if (!ReadMessage(iHeaderVersion, xStored, xMessage))
        return false;
    rxPayload.assign(xMessage.GetData(), xMessage.GetData() + xMessage.m_usDataLength);
    return true;
}

// How many bytes a record's reader takes from the stored bytes; -1 when it
// refuses them.
template <class T>
int BytesTaken(Bytes const& xStored, T& rxRecord)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xStored.data()), static_cast<unsigned int>(xStored.size()));
    return T::ReadFromChunkStream(xIn, rxRecord) ? static_cast<int>(xIn.GetPosition()) : -1;
}

// The engine's rows registered for the test's length.
class RegistryFixture : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
};
} // namespace tolva_staticmessage_test
