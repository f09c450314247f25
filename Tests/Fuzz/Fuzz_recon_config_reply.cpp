// The analytics service's configuration reply: unscrambling, the header
// check and every entry through the session layer's configuration, which
// must end in a known state whatever the reply holds.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > (1u << 16))
        return 0;
    std::vector<char> axBytes(pData, pData + uSize);
    unsigned int const uBytes = static_cast<unsigned int>(axBytes.size());
    Tolva_Data_Buffer xBuffer(axBytes.data(), uBytes, uBytes);
    Tolva_UBJSON_Reader xReader(&xBuffer);
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
    bool const bReadable = xReader.Unobfuscate() && xReader.DecodeHeader();
    Tolva_Recon_Base::Configure(bReadable, &xReader);
    Tolva_Recon_Base::STATE const eState = Tolva_Recon_Base::GetState();
    if (eState == Tolva_Recon_Base::STATE_CONFIGURING || eState == Tolva_Recon_Base::STATE_NOT_STARTED)
        std::abort();
    for (unsigned int c = 0; c < Tolva_Recon_Base::kuCategoryCount; ++c)
        Tolva_Recon_Base::CanReport(0, c);
    Tolva_Recon_Base::Test_Reset();
    return 0;
}
