// The start-up's logo movie as the bundle holds it: the start-up state reads
// the file on its loader thread, hands the buffer to the movie player (a
// buffer that holds no movie is skipped with a console line) and goes on to
// the front end once nothing plays. Seeds: a file-type box alone, a short
// movie of boxes, a buffer without the box, an empty file.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > (1u << 20))
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("FMV/vantor.mp4", pData, uSize);
    Tolva_FMV::s_bStubIsPlaying = false;
    Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
    static ZT_Core_GameState_Startup_Game s_xStartup;
    s_xStartup.Enter();
    s_xStartup.Execute();
    s_xStartup.Exit();
    ZT_Core::SetPendingGameState(nullptr);
    Tolva_FuzzSupport::RemoveBundleFile("FMV/vantor.mp4");
    return 0;
}
