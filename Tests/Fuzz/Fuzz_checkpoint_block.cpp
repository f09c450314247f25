// The game core's checkpoint block as a save slot hands it over. The first
// byte chooses how the rest becomes a 4 MiB block: 0 the bytes are the
// archive and the block is signed as a save signs it (so the archive reader
// runs), 1 the bytes are the archive and the last 16 input bytes are the
// trailer as stored (so the tag, version, size and integrity checks run),
// 2 the bytes are the archive, signed, with the trailer's archive size taken
// from the next four bytes. Seeds: an empty archive, one with an unknown
// chunk, one without the magic, a blank block, an archive size past the
// block's room, a damaged integrity word, a foreign tag and an unknown layout;
// the game's input-state, rewards and AI chunks, a rewards chunk without its
// word, and AI and input chunks of other versions.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    constexpr unsigned int kuSize = ZT_Game_Core::kuCheckpointSaveSize;
    constexpr unsigned int kuRoom = kuSize - ZT_Game_Core::kuCheckpointTrailerSize;
    if (uSize < 1 || uSize > kuRoom)
        return 0;
    static std::vector<char> s_xBlock(kuSize);
    static bool s_bStarted = ZT_Game_Core::Initialise();
    if (!s_bStarted)
        return 0;
    std::memset(s_xBlock.data(), 0, kuSize);
    unsigned char const ucMode = pData[0] % 3;
    uint8_t const* pBody = pData + 1;
    size_t uBody = uSize - 1;
    unsigned int uArchiveSize = 0;
    if (ucMode == 2 && uBody >= 4)
    {
        std::memcpy(&uArchiveSize, pBody, 4);
        pBody += 4;
        uBody -= 4;
    }
    if (ucMode == 1 && uBody >= ZT_Game_Core::kuCheckpointTrailerSize)
    {
        uBody -= ZT_Game_Core::kuCheckpointTrailerSize;
        std::memcpy(s_xBlock.data() + kuRoom, pBody + uBody, ZT_Game_Core::kuCheckpointTrailerSize);
    }
    std::memcpy(s_xBlock.data(), pBody, uBody);
    if (ucMode == 0)
        ZT_Game_Core::SignCheckpointBlock(s_xBlock.data(), static_cast<unsigned int>(uBody));
    else if (ucMode == 2)
        ZT_Game_Core::SignCheckpointBlock(s_xBlock.data(), uArchiveSize);
    ZT_Game_Core::LoadBlock(s_xBlock.data(), kuSize);
    Tolva_Entity_System::DestroyAllEntities();
    return 0;
}
