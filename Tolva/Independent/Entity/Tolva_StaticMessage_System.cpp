#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"

#include <memory>
#include <unordered_map>

Tolva_StaticMessage_Handler Tolva_StaticMessage_System::s_xHandler;

namespace Tolva_StaticMessage_System_Local
{
namespace
{
std::unordered_map<int, std::unique_ptr<Tolva_StaticMessageNode>>& Nodes()
{
    static std::unordered_map<int, std::unique_ptr<Tolva_StaticMessageNode>> s_xNodes;
    return s_xNodes;
}

// The engine's message types without a payload.
constexpr int kaiNoDataTypes[] = {2,  3,  4,  5,  9,  10,  11,  12,  14,  15,  16,  27,  28,  29,  30,  46,  47,  52,  53,  80,  92,  95,
                                  96, 97, 98, 100, 104, 111, 112, 129, 131, 137, 138, 139, 141, 142, 156, 157, 158, 160, 161, 163, 166};
} // namespace
} // namespace Tolva_StaticMessage_System_Local

void Tolva_StaticMessage_System::Initialise()
{
    s_xHandler.Initialise();
    RegisterStaticMessages();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
}

void Tolva_StaticMessage_System::Reset() { s_xHandler.Reset(); }

void Tolva_StaticMessage_System::Shutdown()
{
    Reset();
    Tolva_StaticMessage_System_Local::Nodes().clear();
}

void Tolva_StaticMessage_System::RegisterStaticMessages()
{
    if (!Tolva_StaticMessage_System_Local::Nodes().empty())
        return;
    for (int iType : Tolva_StaticMessage_System_Local::kaiNoDataTypes)
        RegisterMessageNode(new Tolva_StaticMessageDesc_NoData(iType));
}

bool Tolva_StaticMessage_System::RegisterMessageNode(Tolva_StaticMessageNode* pxNode)
{
    std::unique_ptr<Tolva_StaticMessageNode> pxOwned(pxNode);
    if (!pxOwned)
        return false;
    return Tolva_StaticMessage_System_Local::Nodes().try_emplace(pxOwned->GetMessageID(), std::move(pxOwned)).second;
}

bool Tolva_StaticMessage_System::UnregisterMessageNode(int iMessageID)
{
    return Tolva_StaticMessage_System_Local::Nodes().erase(iMessageID) != 0;
}

Tolva_StaticMessageNode const* Tolva_StaticMessage_System::GetMessageNode(int iMessageID)
{
    auto const it = Tolva_StaticMessage_System_Local::Nodes().find(iMessageID);
    return it == Tolva_StaticMessage_System_Local::Nodes().end() ? nullptr : it->second.get();
}

unsigned int Tolva_StaticMessage_System::GetNumMessageNodes()
{
    return static_cast<unsigned int>(Tolva_StaticMessage_System_Local::Nodes().size());
}

namespace Tolva_StaticMessage_System_Local
{
namespace
{
Tolva_StaticMessage_System::MessageFilterCallback g_pfnMessageFilterCallback = nullptr;
} // namespace
} // namespace Tolva_StaticMessage_System_Local

void Tolva_StaticMessage_System::ResetDelayedMessages() { s_xHandler.ResetDelayedMessages(); }

void Tolva_StaticMessage_System::Update() { s_xHandler.Update(); }

bool Tolva_StaticMessage_System::ShouldSendMessage(Tolva_StaticMessage const& rxMessage)
{
    if (rxMessage.m_fProbability != 1.0f && Tolva_Random::s_xSharedGenerator.GetUnitFloat() > rxMessage.m_fProbability)
        return false;
    MessageFilterCallback const pfnFilter = Tolva_StaticMessage_System_Local::g_pfnMessageFilterCallback;
    return !pfnFilter || pfnFilter(&rxMessage);
}

void Tolva_StaticMessage_System::SetMessageFilterCallback(MessageFilterCallback pfnCallback)
{
    Tolva_StaticMessage_System_Local::g_pfnMessageFilterCallback = pfnCallback;
}

void Tolva_StaticMessage_System::SendMessageBlock(unsigned short usBlockIndex, unsigned int uSourceGuid, float fExtraDelay)
{
    if (Tolva_StaticMessageBlock const* const pxBlock = s_xHandler.GetMessageBlock(usBlockIndex))
        pxBlock->SendMessages(uSourceGuid, fExtraDelay);
}

void Tolva_StaticMessage_System::Test_Reset()
{
    Reset();
    SetMessageFilterCallback(nullptr);
    s_pfnGetBaseMissionHash = nullptr;
}
