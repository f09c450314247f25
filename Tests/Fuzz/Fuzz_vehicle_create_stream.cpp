// The client vehicle's create stream: the bytes are read as the vehicle's
// create data (after the physical-object part) and, whole, by a client
// vehicle. Create data read whole is written again and must read back to
// the same bytes.
// Seeds: the data as the server writes it (with and without weak spots), a
// full stream, cut streams and a weak-spot count past the bytes.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    {
        ZT_ClientEntity_Vehicle xVehicle(0x8017, 77002);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
        if (xVehicle.ReadFromClientCreateStream(xIn, 0.0f))
        {
            xVehicle.ThreadedUpdate();
            xVehicle.Update();
        }
    }
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    ZT_Vehicle_ClientCreateData xData;
    if (!xData.Read(xReader))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xData.Write(xOut);
    Tolva_Chunk_Memory_Stream xAgainIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xAgainReader(xAgainIn);
    ZT_Vehicle_ClientCreateData xAgain;
    if (!xAgain.Read(xAgainReader) || xAgainReader.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOutAgain(256u);
    xAgain.Write(xOutAgain);
    if (xOutAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xOutAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
