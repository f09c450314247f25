// Text reveal-effect records, bare and framed in a chunk. What was read is
// run for a few frames and asked for ages, trailing-character visibility
// and scrambled characters across a short text.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"

#include <initializer_list>

namespace Tolva_Fuzz_FontEffects
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Font_Special_Effects xEffects;
    bool const bOk = xEffects.ReadFromChunkStream(rxStream);
    xEffects.Start();
    for (float fFrame : {0.0f, 0.016f, 0.5f, 3000.0f})
    {
        Tolva_TimersTestAccess::SetFrameTime(fFrame);
        xEffects.Update();
        for (unsigned int i = 0; i <= 6; ++i)
        {
            float const fAge = xEffects.CalcCharacterAge(i, 6, i < 3 ? 0 : 3, i < 3 ? 3 : 6);
            xEffects.GetFadedColour(0xFF808080u, fAge);
            xEffects.IsTrailingCharacterShown(i, 6, fAge);
            xEffects.GetScrambledCharacter(static_cast<wchar_t>(L'a' + i), i, fAge);
        }
    }
    Tolva_Timers::Test_Reset();
    return bOk;
}
} // namespace Tolva_Fuzz_FontEffects

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_FontEffects::Read);
    return 0;
}
