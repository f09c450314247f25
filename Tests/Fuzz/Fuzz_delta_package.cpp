// Replicated update packages (message 172) as a client receives them: the
// input is the package. The client (one process) knows the record type with
// a field of every type (0x8030), holds a reference record for one guid and
// a replicated instance for another, so full entries, references, deltas
// applied and deltas skipped are all reached. The package is walked by the
// diagnostic summary and then applied.
#include "Tests/Fuzz/Support/Tolva_FuzzNetMsgTypes.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_ReferenceInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdlib>

namespace Fuzz_delta_package_Local
{
bool Accept(Tolva_Message const*)
{
    return true;
}

// No client half exists, so every record handed to a client entity reaches
// the game's create hook, here: it must be a whole record of the type. A
// record whose second byte has bit 1 set makes its entity go away on it
// (taking its instances along), so entities also end in the middle of a package.
class Entities
{
public:
    void Deliver(Tolva_Message const* pxMessage)
    {
        if (pxMessage->usMsgID != Tolva_FuzzNetMsgTypes::kusMsgID || pxMessage->uDataSize != sizeof(Tolva_FuzzNetMsgTypes::Record)
            || !pxMessage->pData)
            std::abort();
        bool const bGone = (static_cast<unsigned char const*>(pxMessage->pData)[1] & 2) != 0;
        if (bGone)
            Tolva_NetMsg_System::EntityDestroyed(pxMessage->uEntityGuid);
        RememberLast(pxMessage->uEntityGuid, bGone);
    }

    // An entity that went away on its last record keeps no instance.
    void CheckGoneEntities(Tolva_NetMsg const& rxType) const
    {
        for (unsigned int i = 0; i < m_uNumGuids; ++i)
            if (m_abGone[i] && rxType.FindSlaveInstance(m_auGuids[i]))
                std::abort();
    }

private:
    void RememberLast(unsigned int uGuid, bool bGone)
    {
        unsigned int i = 0;
        while (i < m_uNumGuids && m_auGuids[i] != uGuid)
            ++i;
        if (i == m_uNumGuids)
        {
            if (m_uNumGuids == kuMaxGuids)
                return;
            m_auGuids[m_uNumGuids++] = uGuid;
        }
        m_abGone[i] = bGone;
    }

    static constexpr unsigned int kuMaxGuids = 512;
    unsigned int m_auGuids[kuMaxGuids] = {};
    bool m_abGone[kuMaxGuids] = {};
    unsigned int m_uNumGuids = 0;
};
Entities* g_pxEntities = nullptr;
} // namespace Fuzz_delta_package_Local

bool Tolva_Entity_System::Project_ClientCreateEntity(Tolva_Message const* pxMessage)
{
    if (!Fuzz_delta_package_Local::g_pxEntities)
        return false;
    Fuzz_delta_package_Local::g_pxEntities->Deliver(pxMessage);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_FuzzNetMsgTypes;
    Tolva_FuzzSupport::Start();
    Fuzz_delta_package_Local::Entities xEntities;
    Fuzz_delta_package_Local::g_pxEntities = &xEntities;
    Tolva_Network::Initialise(false, false, &Fuzz_delta_package_Local::Accept, &Fuzz_delta_package_Local::Accept, 1, 1, 1, nullptr);
    Tolva_Network::SetReadyForMessages(true);
    Tolva_NetMsg* pxType = Get();
    Record xKnown = {};
    xKnown.fFloat = 1.5f;
    xKnown.afOptionalQuat[3] = 1.0f;
    Tolva_NetMsg_ReferenceInstance* pxReference = new Tolva_NetMsg_ReferenceInstance(kuDeltaReferenceGuid, *pxType, &xKnown);
    if (!pxType->AddToReferenceInstanceList(pxReference))
        delete pxReference;
    Tolva_NetMsg_System::InitialiseFromData(&xKnown, kusMsgID, 0, kuDeltaSlaveGuid, false);

    unsigned short const usSize = static_cast<unsigned short>(uSize > 0xFFFF ? 0xFFFF : uSize);
    Tolva_NetMsg_EntrySummary axSummaries[8];
    Tolva_NetMsg_System::GetMessageSummaries(pData, usSize, 8, axSummaries);
    Tolva_NetMsg_System::ProcessSlaveUpdatePackage(pData, usSize, 2.0f);
    if (Tolva_Network::GetNumLiveMessages() != 0)
        std::abort();
    xEntities.CheckGoneEntities(*pxType);

    Tolva_Network::Shutdown();
    Tolva_NetMsg::UnregisterAll();
    Fuzz_delta_package_Local::g_pxEntities = nullptr;
    return 0;
}
