// Damage messages as a peer sends them: the first byte picks the kind (low
// three bits: 0 victim request, 1 apply-to-entity, 2 exit, 3 environment,
// 4 trail, 5 radial request, 6 cylindrical request) and the form (bit 3:
// packed), the rest is the payload. Whatever
// the bytes, a record is refused or read sound, and a record read is
// written and read back again.
// Seeds: Tolva_FuzzSeeds_DamageMessages.cpp.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

#include <cstdlib>
#include <type_traits>

namespace Fuzz_damage_messages_Local
{
namespace
{
template <class TMessage, class TRecord>
void ReadAndRewrite(uint8_t const* pData, size_t uSize)
{
    TRecord xRecord;
    if (!TMessage::Receive(xRecord, pData, static_cast<unsigned int>(uSize)))
        return;
    if (!ZT_EntityDamage_Messages::IsSound(xRecord))
        std::abort();
    TMessage xMessage;
    xMessage.SetDamage(xRecord);
    TRecord xAgain;
    if (!TMessage::Receive(xAgain, xMessage.GetData(), xMessage.GetDataSize()))
        std::abort();
    if constexpr (std::is_same_v<TRecord, ZT_EntityDamage_ApplyToEntity>)
    {
        Tolva_Recon_Report xNowhere;
        xAgain.RecordReconData(xNowhere);
    }
}
} // namespace
} // namespace Fuzz_damage_messages_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_damage_messages_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 4096)
        return 0;
    ZT_Settings::Test_Reset();
    ZT_Settings::s_bIsSinglePlayer = (pData[0] & 8) == 0;
    switch (pData[0] & 7)
    {
    case 0:
        ReadAndRewrite<ZT_Message_EntityDamage_RequestVictim, ZT_EntityDamage_RequestVictim>(pData + 1, uSize - 1);
        break;
    case 1:
        ReadAndRewrite<ZT_Message_EntityDamage_ApplyToEntity, ZT_EntityDamage_ApplyToEntity>(pData + 1, uSize - 1);
        break;
    case 2:
        ReadAndRewrite<ZT_Message_EntityDamage_ApplyExit_ToEntity, ZT_EntityDamage_ApplyExit_ToEntity>(pData + 1, uSize - 1);
        break;
    case 3:
        ReadAndRewrite<ZT_Message_EntityDamage_ApplyToEnvironment, ZT_EntityDamage_ApplyToEnvironment>(pData + 1, uSize - 1);
        break;
    case 4:
        ReadAndRewrite<ZT_EntityDamage_Message_Trail, ZT_BulletTrail_Data>(pData + 1, uSize - 1);
        break;
    case 5:
        ReadAndRewrite<ZT_Message_EntityDamage_RequestRadial, ZT_EntityDamage_RequestRadial>(pData + 1, uSize - 1);
        break;
    case 6:
        ReadAndRewrite<ZT_Message_EntityDamage_RequestCylindrical, ZT_EntityDamage_RequestCylindrical>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    ZT_Settings::Test_Reset();
    return 0;
}
