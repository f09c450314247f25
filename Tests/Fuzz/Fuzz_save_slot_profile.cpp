// A profile slot's stored buffer as storage hands it back. The first byte
// chooses how the rest lands in the 614,400-byte profile buffer (zero
// beyond it): 0 signed at the whole size, 1 signed at the old size of
// 131,072 bytes, 2 as it stands (the integrity check runs on the bytes).
// A buffer that reads must write one that reads again.
// Seeds: the default profile at both sizes, a played one, a bare record.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    constexpr unsigned int kuSize = ZT_SaveGame_System::s_uProfileMaxSaveSize;
    constexpr unsigned int kuOld = ZT_SaveGame_ProfileSlot::s_uProfileMaxSaveSizeOld;
    if (uSize < 1 || uSize > kuSize + 1)
        return 0;
    static std::vector<char> s_xBuffer(kuSize);
    std::memset(s_xBuffer.data(), 0, kuSize);
    std::memcpy(s_xBuffer.data(), pData + 1, uSize - 1);
    unsigned char const ucMode = pData[0] % 3;
    if (ucMode == 0)
        ZT_SaveGame_System::SignWithCRC(s_xBuffer.data(), kuSize);
    else if (ucMode == 1 && uSize - 1 <= kuOld - 4)
        ZT_SaveGame_System::SignWithCRC(s_xBuffer.data(), kuOld);

    ZT_PlayerProfile xProfile;
    ZT_SaveGame_ProfileSlot xSlot(0, xProfile);
    if (xSlot.ReadFromBuffer(s_xBuffer.data(), kuSize))
    {
        std::vector<char> xAgain(kuSize);
        xSlot.WriteToBuffer(xAgain.data(), kuSize);
        ZT_PlayerProfile xSecond;
        ZT_SaveGame_ProfileSlot xSecondSlot(0, xSecond);
        if (!xSecondSlot.ReadFromBuffer(xAgain.data(), kuSize))
            std::abort();
    }
    ZT_SaveGame_System::ClearLastError(false);
    return 0;
}
