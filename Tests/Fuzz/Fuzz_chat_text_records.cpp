// A chat text record as a peer sends it (the 36-byte header and the used
// characters) after one flag byte: with bit 0 set the harness writes the
// checksum the record's text needs first, so records get past it. Handed to the chat system with one lobby player whose
// network identifier starts with 0x33. Nothing may crash; a record that
// is kept had exactly 36 + 4 x its used length bytes and a used length up
// to the capacity, and its stored text is terminated. Seeds: records as
// Set makes them, a used length past the capacity with a matching size,
// cuts, a wrong checksum, an unknown sender, the dedicated-server flag.
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

#include <vector>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pInput, size_t uInputSize)
{
    if (uInputSize < 1 || uInputSize > 4096)
        return 0;
    std::vector<unsigned char> xBytes(pInput + 1, pInput + uInputSize);
    if ((pInput[0] & 1) && xBytes.size() >= 36)
    {
        std::uint32_t uUsed = 0;
        std::memcpy(&uUsed, xBytes.data() + 12, 4);
        std::size_t const uText = xBytes.size() - 36;
        std::uint32_t const uSum = Tolva_NetTransport_System::ComputeChecksum(
            xBytes.data() + 36, static_cast<unsigned>(uUsed < uText ? uUsed : uText), false);
        std::memcpy(xBytes.data() + 4, &uSum, 4);
    }
    unsigned char const* const pData = xBytes.data();
    std::size_t const uSize = xBytes.size();
    Tolva_Chat_System::Test_Reset();
    {
        Tolva_TestOnlineBackend::Chat xChat;
        Tolva_TestLobby xLobby(8, 0, nullptr, nullptr, false);
        xLobby.PostCreate();
        Tolva_Lobby_PlayerData xPlayer;
        xPlayer.uConnectionID = 3;
        xPlayer.aucPlayerID[0] = 0x33;
        xPlayer.awcName[0] = L'A';
        xLobby.AddPlayer(xPlayer);
        Tolva_Chat_System::Initialise();
        Tolva_Chat_System::SetLobby(&xLobby);
        bool const bKept = Tolva_Chat_System::HandleData(uSize ? pData : nullptr, uSize);
        if (bKept)
        {
            std::uint32_t uUsed = 0;
            std::memcpy(&uUsed, pData + 12, 4);
            if (uUsed == 0 || uUsed > Tolva_Chat_Text_Data::kuCapacity || uSize != 36u + 4u * uUsed)
                std::abort();
        }
        if (Tolva_Chat_Text_Data const* const pxStored = Tolva_Chat_System::GetMessage(0))
            if (std::wcslen(pxStored->awcText) >= Tolva_Chat_Text_Data::kuCapacity)
                std::abort();
        Tolva_Chat_System::Test_Reset();
    }
    return 0;
}
