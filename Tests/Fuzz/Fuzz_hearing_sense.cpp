// The actor's hearing sense (ZT_Sense_Hearing_Actor): the first byte picks
// the reader. Even: its save record (any bytes; a record that reads is
// written back and reads again to its last byte). Odd: a designer's
// message, 0x800A or 0x8009 by the second byte, with the rest as its
// payload (short payloads do nothing). Every knowledge record goes back to
// the pool with the sense. Seeds: records of versions 1 and 0, a negative
// count, a knowledge record cut short; whole and short add and remove
// messages.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 16384)
        return 0;
    Pool::CreateStorage();
    unsigned int const uInUse = Pool::GetNumKnowledgeInUse();
    {
        Kovo_Brain xBrain;
        ZT_Knowledge_System_Actor xKnowledge(xBrain);
        ZT_Sense_Hearing_Actor xSense(xKnowledge);
        if (pData[0] & 1)
        {
            // The payload in a buffer of its own size, so a read past it is caught.
            std::vector<uint8_t> aucPayload(pData + 2, pData + uSize);
            Tolva_Message xMessage;
            xMessage.usMsgID = (pData[1] & 1) ? ZT_Sense_Hearing_Actor::kusMsgAddKnowledge : ZT_Sense_Hearing_Actor::kusMsgRemoveKnowledge;
            xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
            xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
            if (!xSense.HandleMessage(&xMessage))
                std::abort();
        }
        else
        {
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
            if (xSense.ReadFromChunkStream(xIn))
            {
                Tolva_Chunk_Memory_Stream xOut(256u);
                xSense.WriteToChunkStream(xOut);
                ZT_Sense_Hearing_Actor xCopy(xKnowledge);
                Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
                if (!xCopy.ReadFromChunkStream(xAgain) || xAgain.GetPosition() != xOut.GetPosition() ||
                    xCopy.GetKnowledge().size() != xSense.GetKnowledge().size())
                    std::abort();
            }
        }
    }
    if (Pool::GetNumKnowledgeInUse() != uInUse)
        std::abort();
    return 0;
}
