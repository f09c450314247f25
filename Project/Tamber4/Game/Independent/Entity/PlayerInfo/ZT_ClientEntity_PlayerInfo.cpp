#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

namespace ZT_ClientEntity_PlayerInfo_Local
{
namespace
{
constexpr unsigned short kusMsgTimerAdded = 0x813F;
constexpr unsigned short kusMsgRemoveExplosive = 0x814E;
constexpr unsigned short kusMsgObjectiveMarker = 0x8148;
constexpr unsigned short kusMsgSniperSting = 0x8103;
} // namespace
} // namespace ZT_ClientEntity_PlayerInfo_Local

Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> ZT_ClientEntity_PlayerInfo::s_xList(8);

ZT_ClientEntity_PlayerInfo::ZT_ClientEntity_PlayerInfo(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_ActorController(kusClassID, uGuid)
{
    m_axTimers.reserve(kuMaxTimers);
    std::swprintf(m_awcName, kuNameChars + 1, L"Player%u", uGuid);
    AddToUpdateableList();
    s_xList.AddEntity(this);
}

ZT_ClientEntity_PlayerInfo::~ZT_ClientEntity_PlayerInfo()
{
    m_axTimers.clear();
    RemoveFromUpdateableList();
    s_xList.InternalErase(GetGuid(), this);
}

ZT_ClientEntity_PlayerInfo* ZT_ClientEntity_PlayerInfo::Create(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return nullptr;
    auto* const pxInfo = new (std::nothrow) ZT_ClientEntity_PlayerInfo(pxMessage->uEntityGuid);
    if (pxInfo)
        pxInfo->HandleMessage(pxMessage);
    return pxInfo;
}

int ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(unsigned int uGuid)
{
    if (uGuid == 1000)
        return 0;
    if (uGuid == 999)
        return -1;
    int iIndex = 0;
    int iFound = -1;
    s_xList.ForEach([&](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (iFound < 0 && pxInfo->GetGuid() == uGuid)
            iFound = iIndex;
        ++iIndex;
    });
    return iFound;
}

void ZT_ClientEntity_PlayerInfo::InitialisePlayerData(wchar_t const* wszName)
{
    std::wcsncpy(m_awcName, wszName ? wszName : L"", kuNameChars);
    m_awcName[kuNameChars] = L'\0';
}

bool ZT_ClientEntity_PlayerInfo::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PlayerInfo_Local;
    if (pxMessage == nullptr)
        return false;
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0;
    switch (pxMessage->usMsgID)
    {
    case ZT_Message_PlayerInfo_ClientUpdate::kusMsgID:
        if (uSize >= sizeof(ZT_PlayerInfo_UpdatePayload))
        {
            ZT_PlayerInfo_UpdatePayload xUpdate;
            std::memcpy(&xUpdate, pxMessage->pData, sizeof(xUpdate));
            ProcessClientUpdate(xUpdate, pxMessage->fTime);
        }
        else
            Tolva_CommandConsole::Printf("Player info %u: update of %u bytes is too short; ignored", GetGuid(), uSize);
        return true;
    case ZT_Message_PlayerInfo_ClientCreate::kusMsgID:
        if (m_bCreated)
            return true;
        if (uSize >= sizeof(ZT_PlayerInfo_CreatePayload))
        {
            auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
            std::memcpy(static_cast<void*>(pxCreate), pxMessage->pData, sizeof(*pxCreate));
            ProcessClientCreate(*pxCreate, pxMessage->fTime);
            delete pxCreate;
        }
        else
            Tolva_CommandConsole::Printf("Player info %u: create of %u bytes is too short; ignored", GetGuid(), uSize);
        return true;
    case kusMsgTimerAdded:
        if (uSize >= sizeof(ZT_SatchelTimer))
        {
            ZT_SatchelTimer xTimer;
            std::memcpy(static_cast<void*>(&xTimer), pxMessage->pData, sizeof(xTimer));
            AddPlacedExplosiveTimer(xTimer);
        }
        return true;
    case kusMsgRemoveExplosive:
        if (uSize >= 4)
        {
            unsigned int uID = 0;
            std::memcpy(&uID, pxMessage->pData, 4);
            RemoveTimerByID(uID);
        }
        return true;
    case kusMsgSniperSting:
        if (uSize >= 4)
        {
            unsigned int uActor = 999;
            std::memcpy(&uActor, pxMessage->pData, 4);
            PlaySniperAudioSting(uActor);
        }
        return true;
    case kusMsgObjectiveMarker:
        if (uSize >= 8)
            std::memcpy(&m_uPriorityObjective, static_cast<unsigned char const*>(pxMessage->pData) + 4, 4);
        return true;
    default:
        return Tolva_ClientEntity_ActorController::HandleMessage(pxMessage);
    }
}

void ZT_ClientEntity_PlayerInfo::ProcessClientUpdate(ZT_PlayerInfo_UpdatePayload const& rxUpdate, float)
{
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    if (rxUpdate.m_fPuppetChangeTime < m_fLastPuppetChangeTime - kfSameTime)
        return;
    m_fLastPuppetChangeTime = rxUpdate.m_fPuppetChangeTime;
    if (rxUpdate.m_uPuppetGuid != GetPuppetGuid())
        ChangePuppetGuid(rxUpdate.m_uPuppetGuid);
    m_xUpdate = rxUpdate;
    if (rxUpdate.m_iDetectionLevel == 100)
    {
        m_bDetectionReached100 = true;
        if (rxUpdate.m_fDetectionFraction >= 1.0f)
            m_bDetectionComplete = true;
    }
    SetPlayerHasSpawned((rxUpdate.m_uFlags & Update::FLAG_HAS_SPAWNED) != 0);
    // The puppet actor hears of a relocation change once actors take it.
    m_bRelocationRequired = (rxUpdate.m_uFlags & Update::FLAG_RELOCATION_REQUIRED) != 0;
}

void ZT_ClientEntity_PlayerInfo::ChangePuppetGuid(unsigned int uPuppetGuid)
{
    unsigned int const uOld = GetPuppetGuid();
    if (uPuppetGuid == uOld)
        return;
    if (uPuppetGuid != TOLVA_GUID_NONE)
        m_uPreviousPuppet = uOld;
    if (ZT_Game_Core::IsLocalPlayer(GetGuid()))
        if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        {
            pxPlayer->SendLoadoutConfirmMessage(true);
            pxPlayer->SetPuppetGuid(uPuppetGuid);
        }
    Tolva_ClientEntity_ActorController::ChangePuppetGuid(uPuppetGuid);
}

void ZT_ClientEntity_PlayerInfo::ProcessClientCreate(ZT_PlayerInfo_CreatePayload const& rxCreate, float fTime)
{
    ProcessClientUpdate(rxCreate.m_xUpdate, fTime);
    ZT_Message_PlayerInfo_ClientCreate::Extract(rxCreate, *this);
    m_bCreated = true;
}

void ZT_ClientEntity_PlayerInfo::Update()
{
    UpdatePlacedExplosiveTimer();
}

void ZT_ClientEntity_PlayerInfo::AddPlacedExplosiveTimer(ZT_SatchelTimer const& rxTimer)
{
    if (m_axTimers.size() >= kuMaxTimers || rxTimer.m_uTarget == 999)
        return;
    m_axTimers.push_back(rxTimer);
}

void ZT_ClientEntity_PlayerInfo::RemoveTimerByID(unsigned int uID)
{
    std::erase_if(m_axTimers, [uID](ZT_SatchelTimer const& rxTimer) { return rxTimer.m_uID == uID; });
}

void ZT_ClientEntity_PlayerInfo::UpdatePlacedExplosiveTimer()
{
    float const fStep = Tolva_Timers::GetFrameTime();
    for (unsigned int u = static_cast<unsigned int>(m_axTimers.size()); u-- > 0;)
    {
        if (!(m_axTimers[u].m_fTime > 0.0f))
            continue;
        m_axTimers[u].m_fTime -= fStep;
        if (m_axTimers[u].m_fTime <= 0.0f)   // as on the server: 0 ends the fuse
            m_axTimers.erase(m_axTimers.begin() + u);
    }
}

void ZT_ClientEntity_PlayerInfo::AddSpecialItem(unsigned int uHash, bool)
{
    if (std::find(m_auSpecialItems.begin(), m_auSpecialItems.end(), uHash) != m_auSpecialItems.end())
        return;
    if (m_auSpecialItems.empty())
        m_auSpecialItems.reserve(4);
    m_auSpecialItems.push_back(uHash);
}

void ZT_ClientEntity_PlayerInfo::PlaySniperAudioSting(unsigned int uActorGuid)
{
    if (!ZT_Game_Core::IsLocalPlayer(GetGuid()))
        return;
    Tolva_ClientEntity_PhysicalObject const* const pxActor = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uActorGuid, true);
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(kuSniperSting);
    if (pxActor == nullptr || pxEvent == nullptr)
        return;
    Tolva_Vector_3 const xPosition = pxActor->GetCurrentPosition();
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, m_xUpdate.m_uAcquiringSniper, 1.0f);
}
