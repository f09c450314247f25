// Body-part records and death-clip archive lists. The input is the body-part
// payload; when accepted it must write back to a record that reads again to
// the same size, and every look-up must answer. The same bytes are then read
// as an archive-name list whose count is the first word.
// Seeds: records written with the readers' own writers, and the refused
// shapes (counts past the bytes, a record cut short) (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HierarchyBodyPart.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Hierarchy_BodyPart_System::Initialise();
    if (Tolva_Hierarchy_BodyPart_System::LoadFromChunk(reinterpret_cast<char const*>(pData), static_cast<unsigned int>(uSize)))
    {
        unsigned int const uBytes = Tolva_Hierarchy_BodyPart_System::GetChunkBufferSize();
        if (uBytes > uSize)
            __builtin_trap();
        Tolva_Chunk_Memory_Stream xOut(64u);
        Tolva_Hierarchy_BodyPart_System::FillInChunkBuffer(xOut);
        if (xOut.GetPosition() != uBytes)
            __builtin_trap();
        std::vector<char> acCopy(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        if (!Tolva_Hierarchy_BodyPart_System::LoadFromChunk(acCopy.data(), uBytes) ||
            Tolva_Hierarchy_BodyPart_System::GetChunkBufferSize() != uBytes)
            __builtin_trap();
        for (int i = 0; i < Tolva_Hierarchy_BodyPart_System::GetNumberOfBodyTypes(); ++i)
        {
            Tolva_Hierarchy_BodyType const& rxType = Tolva_Hierarchy_BodyPart_System::GetBodyType(i);
            for (unsigned int uSkin : rxType.m_auSkins)
            {
                Tolva_Hierarchy_BodyPart_System::GetBodyPartID(uSkin, "head");
                for (Tolva_Hierarchy_BodyPart const& rxPart : rxType.m_axBodyParts)
                    for (Tolva_Hierarchy_DeathType const& rxDeath : rxPart.m_axDeathTypes)
                        rxDeath.PickAnimation();
            }
        }
    }
    if (uSize >= 4)
    {
        Tolva_Chunk_Header xHeader;
        xHeader.m_auExtraWords[0] = Tolva_FuzzSupport::Word(pData);
        Tolva_Chunk_Memory_Stream xIn(pData + 4, static_cast<unsigned int>(uSize - 4));
        Tolva_Chunk_DeathAnimFilenames::Process(xHeader, xIn);
    }
    Tolva_Hierarchy_BodyPart_System::Shutdown();
    return 0;
}
