// The pause and game-over pages' console commands: the input's first line
// is the localised progress format the collectible command fills (bytes as
// Latin-1 characters), every further line runs as a console line. A format
// whose conversions are not (found, total) must print as written; no line
// may read an argument it was not given or a collectible type past 8.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace Tolva_Fuzz_InGamePauseCommands
{
// Collectibles of every type, a level image, and the fuzzed format.
class Game : public ZT_FrontEnd_InGame_Neighbours
{
public:
    bool HasCollectibleLevelData() const override { return true; }
    unsigned int GetCollectiblesInLevel(unsigned int uType) const override
    {
        if (uType > 8)
            std::abort(); // a type past the table was read
        return uType * 3u;
    }
    unsigned int GetFoundCollectiblesInLevel(unsigned int uType) const override
    {
        if (uType > 8)
            std::abort();
        return uType * 5u;
    }
    int GetMissionImage1Index(unsigned int) const override { return 4; }
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        return uText == ZT_FrontEnd_InGame_Pause::kuProgressFormat || uText == 0x77u ? m_xFormat.c_str() : nullptr;
    }
    bool HasLocalPlayer() const override { return false; }
    void SaveProfile() override {}
    void ManualGameExit() override {}
    std::wstring m_xFormat;
};

void Register()
{
    static bool ls_bRegistered = false;
    if (ls_bRegistered)
        return;
    ls_bRegistered = true;
    ZT_FrontEnd_InGame_Pause::AddCommands();
    ZT_FrontEnd_InGame_Pause::AddVariables();
    ZT_FrontEnd_InGame_GameOver::AddCommands();
}

void Check(wchar_t const* wszText)
{
    if (!wszText || std::wcslen(wszText) > 256)
        std::abort();
}
} // namespace Tolva_Fuzz_InGamePauseCommands

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_InGamePauseCommands;
    Tolva_FuzzSupport::Start();
    Register();
    if (uSize > 4096)
        return 0;
    static Game s_xGame;
    ZT_FrontEnd_InGame_Neighbours::Set(&s_xGame);
    ZT_FrontEnd_InGame_GameOver::s_uGameOverSubtitleTextHashID = 0x77u;
    s_xGame.m_xFormat.clear();
    size_t i = 0;
    for (; i < uSize && pData[i] != '\n'; ++i)
        s_xGame.m_xFormat.push_back(static_cast<wchar_t>(pData[i]));
    std::vector<wchar_t> awcLine;
    for (++i; i <= uSize; ++i)
    {
        if (i < uSize && pData[i] != '\n')
        {
            awcLine.push_back(static_cast<wchar_t>(pData[i]));
            continue;
        }
        awcLine.push_back(0);
        bool bResult = false;
        Tolva_CommandConsole::Execute(awcLine.data(), &bResult, &Check, uTOLVA_CONSOLE_CLASS_TYPED);
        awcLine.clear();
    }
    ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
    return 0;
}
