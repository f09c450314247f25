/*
 * Describes the update message to the network layer field by field, and translates the create
 * message between the server and client halves of a player info. Fill and Extract mirror each
 * other: what Fill writes after the update part, Extract hands to the client info through its
 * setters. Both sides hold the lists to the payload's fixed array sizes. The update part of the
 * create payload is touched by neither of them.
 */
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

bool ZT_Message_PlayerInfo_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    // Another message id is turned down before anything is allocated or registered.
    if (usMsgID != kusMsgID)
        return false;
    using P = ZT_PlayerInfo_UpdatePayload;
    // The fields below are located by offsetof into the payload struct, so a change to its layout
    // changes what is sent; the asserts beside the struct pin its size and some of the offsets.
    auto* const pxNetMsg = new Tolva_NetMsg(usMsgID, usClassID, 20, kuPayloadSize);
    constexpr auto kAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    pxNetMsg->RegisterField("Puppet", TOLVA_NETMSG_FIELD_GUID, offsetof(P, m_uPuppetGuid), 32, 1, kAny, 0.0f);
    pxNetMsg->RegisterIntFieldBits("Accuracy", TOLVA_NETMSG_FIELD_INT_BITS, offsetof(P, m_ucAccuracy), 8, 7, 1, kAny);
    // One registration covers five neighbouring 16-bit members, from m_usKills at offset 6 to
    // m_usPlayTime at 14. They must stay adjacent and in this order, or other bytes go out in
    // their place.
    pxNetMsg->RegisterField("Counts", TOLVA_NETMSG_FIELD_INT16, offsetof(P, m_usKills), 16, 5, kAny, 0.0f);
    pxNetMsg->RegisterField("XP", TOLVA_NETMSG_FIELD_UINT32, offsetof(P, m_uXP), 32, 1, kAny, 0.0f);
    pxNetMsg->RegisterField("Longest", TOLVA_NETMSG_FIELD_FLOAT, offsetof(P, m_fLongestAttackDistance), 32, 1, kAny, 0.0f);
    // Ten bits match the ten flags, bits 0 to 9. An eleventh flag would need a larger count here
    // to be sent.
    pxNetMsg->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, offsetof(P, m_uFlags), 32, 10, 0, kAny, nullptr);
    pxNetMsg->RegisterField("Movie", TOLVA_NETMSG_FIELD_UINT32, offsetof(P, m_uMovieID), 32, 1, kAny, 0.0f);
    // 26 bits over 0 to 65535 make steps of about 0.001, in line with the last argument.
    pxNetMsg->RegisterFloatFieldBits("PuppetChange", TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(P, m_fPuppetChangeTime), 32, 26,
                                     0.0f, 65535.0f, 1, kAny, 0.001f);
    pxNetMsg->RegisterField("LKP", TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(P, m_xLastKnownPosition), 96, 1,
                            TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.0001f);
    pxNetMsg->RegisterField("HealthLost", TOLVA_NETMSG_FIELD_FLOAT, offsetof(P, m_fHealthLost), 32, 1, kAny, 0.0f);
    pxNetMsg->RegisterIntFieldBits("Detection0", TOLVA_NETMSG_FIELD_INT_BITS, offsetof(P, m_iDetectionFirst), 32, 7, 1, kAny);
    pxNetMsg->RegisterIntFieldBits("Detection1", TOLVA_NETMSG_FIELD_INT_BITS, offsetof(P, m_iDetectionLevel), 32, 7, 1, kAny);
    // Four bits can tell only 16 values apart between 0 and 1, so the client sees a coarse
    // fraction.
    pxNetMsg->RegisterFloatFieldBits("DetectionFraction", TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(P, m_fDetectionFraction),
                                     32, 4, 0.0f, 1.0f, 1, kAny, 0.01f);
    pxNetMsg->RegisterField("Sniper", TOLVA_NETMSG_FIELD_FLOAT, offsetof(P, m_fLowestSniperTimer), 32, 1, kAny, 0.0f);
    pxNetMsg->RegisterField("SniperGuid", TOLVA_NETMSG_FIELD_GUID, offsetof(P, m_uAcquiringSniper), 32, 1, kAny, 0.0f);
    pxNetMsg->RegisterField("Skin", TOLVA_NETMSG_FIELD_UINT32, offsetof(P, m_uCharacterSkin), 32, 1, kAny, 0.0f);
    pxNetMsg->EndRegistration();
    return true;
}

void ZT_Message_PlayerInfo_ClientUpdate::SetCurrentPlayTime(ZT_PlayerInfo_UpdatePayload& rxPayload, float fSeconds)
{
    // Written as a negated comparison so that NaN gives 0 too, like zero and negative times. The
    // upper limit is tested before the cast, because converting a float outside the integer's
    // range is undefined. 90.9 becomes 90 and 70000 becomes 65535.
    if (!(fSeconds > 0.0f))
        rxPayload.m_usPlayTime = 0;
    else
        rxPayload.m_usPlayTime = fSeconds >= static_cast<float>(kuMaxPlayTime) ? static_cast<uint16_t>(kuMaxPlayTime)
                                                                               : static_cast<uint16_t>(fSeconds);
}

// Only the characters found are written, so the rest of the name relies on the payload's zero
// initialisation. A player who is neither listed by the lobby nor a bot keeps an empty name, which
// Extract then passes over.
void ZT_Message_PlayerInfo_ClientCreate::FillName(ZT_PlayerInfo_CreatePayload& rxPayload,
                                                  ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    // The lobby's name; a bot it does not list is named after its guid.
    // Without a lobby the name stays empty.
    ZT_Settings_Neighbours const& rxLobby = ZT_Settings::Neighbours();
    if (!rxLobby.HasLobby())
        return;
    constexpr unsigned int kuChars = ZT_PlayerInfo_CreatePayload::kuNameChars;
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    if (rxLobby.FindLobbyPlayer(rxInfo.GetGuid(), xPlayer))
    {
        // A name of all 33 characters has no NUL; the client ends it.
        for (unsigned int u = 0; u < kuChars && xPlayer.awcName[u] != L'\0'; ++u)
            rxPayload.m_auName[u] = static_cast<uint32_t>(xPlayer.awcName[u]);
    }
    else if (rxInfo.IsBot())
    {
        // The longest text, "BOT -2147483648", is 15 characters and fits well within the 33. The
        // buffer starts zeroed, so copying all of it also writes zeros after the name.
        char acName[kuChars] = {};
        std::snprintf(acName, sizeof(acName), "BOT %d", static_cast<int>(rxInfo.GetGuid()));
        for (unsigned int u = 0; u < sizeof(acName); ++u)
            rxPayload.m_auName[u] = static_cast<unsigned char>(acName[u]);
    }
}

void ZT_Message_PlayerInfo_ClientCreate::Fill(ZT_PlayerInfo_CreatePayload& rxPayload, ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    FillName(rxPayload, rxInfo);
    rxPayload.m_uTeam = rxInfo.GetMultiplayerTeam();
    rxPayload.m_uSlot = rxInfo.GetPlayerSlot();
    rxPayload.m_ucHasSpawned = rxInfo.HasSpawned() ? 1 : 0;
    rxPayload.m_uPriorityObjective = rxInfo.GetPriorityObjective();
    for (unsigned int u = 0; u < 6; ++u)
        rxPayload.m_aucSkills[u] = static_cast<uint8_t>(rxInfo.GetPlayerSkillForLevel(u));
    // The list may be longer than the payload's array: with 12 timers the first 10 are sent, and
    // the count written below is 10 as well.
    unsigned int const uTimers = std::min(rxInfo.GetPlacedExplosiveTimerCount(), ZT_PlayerInfo_CreatePayload::kuTimers);
    // The copy takes the whole timer, so the server's id replaces the one the payload's own entry
    // drew when it was constructed.
    for (unsigned int u = 0; u < uTimers; ++u)
        rxPayload.m_axTimers[u] = *rxInfo.GetPlacedExplosiveTimer(u);
    rxPayload.m_uTimerCount = uTimers;
    std::vector<unsigned int> const& rauItems = rxInfo.GetSpecialItems();
    // 0 marks an unused slot and ends the list for Extract. Items after the fourth are not sent.
    for (unsigned int u = 0; u < ZT_PlayerInfo_CreatePayload::kuSpecialItems; ++u)
        rxPayload.m_auSpecialItems[u] = u < rauItems.size() ? rauItems[u] : 0;
}

void ZT_Message_PlayerInfo_ClientCreate::Extract(ZT_PlayerInfo_CreatePayload const& rxPayload, ZT_ClientEntity_PlayerInfo& rxInfo)
{
    // The extra element stays zero, which ends a name that uses all 33 characters.
    wchar_t awcName[ZT_PlayerInfo_CreatePayload::kuNameChars + 1] = {};
    for (unsigned int u = 0; u < ZT_PlayerInfo_CreatePayload::kuNameChars; ++u)
        awcName[u] = static_cast<wchar_t>(rxPayload.m_auName[u]);
    // An empty name is not passed on, so it cannot replace data the client info already has.
    if (awcName[0] != L'\0')
        rxInfo.InitialisePlayerData(awcName);
    rxInfo.SetMultiplayerTeam(rxPayload.m_uTeam);
    rxInfo.SetPlayerSlot(rxPayload.m_uSlot);
    rxInfo.SetPlayerHasSpawned(rxPayload.m_ucHasSpawned != 0);
    rxInfo.SetPriorityObjective(rxPayload.m_uPriorityObjective);
    for (unsigned int u = 0; u < 6; ++u)
        rxInfo.SetPlayerLevelSkill(u, rxPayload.m_aucSkills[u]);
    unsigned int uTimers = rxPayload.m_uTimerCount;
    // The count is limited before the loop, since it indexes a ten-entry array. The 10 in the
    // console text is written out and has to follow kuTimers by hand.
    if (uTimers > ZT_PlayerInfo_CreatePayload::kuTimers)
    {
        Tolva_CommandConsole::Printf("Player info %u: create message claims %u timers; 10 taken", rxInfo.GetGuid(), uTimers);
        uTimers = ZT_PlayerInfo_CreatePayload::kuTimers;
    }
    for (unsigned int u = 0; u < uTimers; ++u)
        rxInfo.AddPlacedExplosiveTimer(rxPayload.m_axTimers[u]);
    // The index is tested before the slot is read, so a full list of four stops without reading a
    // fifth.
    for (unsigned int u = 0; u < ZT_PlayerInfo_CreatePayload::kuSpecialItems && rxPayload.m_auSpecialItems[u] != 0; ++u)
        rxInfo.AddSpecialItem(rxPayload.m_auSpecialItems[u], false);
}
