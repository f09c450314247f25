/*
 * Answers the pages' questions straight from public members, so a test sets a member, drives a
 * page and then reads back what the page asked for. Requests whose values or order matter go into
 * vectors or stored fields, while the others raise a counter. A few answers are fixed, such as a
 * local player being present and the scoreboard being closed. The static helpers build real menu
 * objects, so the code under test works on the menu system's own pages and elements.
 */
#pragma once
// A recording stand-in for what the in-game pages ask of the game, and
// helpers that register menu pages and widgets under given hashes.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <map>
#include <string>
#include <vector>

class ZT_FrontEnd_InGame_TestFake : public ZT_FrontEnd_InGame_Neighbours
{
public:
    bool IsGameEnding() const override { return m_bGameEnding; }
    bool AnyPlayerPaused() const override { return m_bAnyPaused; }
    // Reads the same flag as AnyPlayerPaused, so a test cannot make the two answers differ.
    bool IsGamePaused() const override { return m_bAnyPaused; }
    bool OtherPlayerResumed() const override { return m_bOtherResumed; }
    bool IsAdversarial() const override { return m_bAdversarial; }
    bool IsMultiplayerOrCoop() const override { return m_bMultiplayerOrCoop; }
    bool IsSoloSurvival() const override { return false; }
    bool IsCampaignCOOPWithClient() const override { return m_bCoopWithClient; }
    bool IsPlayingAndFadeComplete() const override { return m_bPlaying; }
    bool IsFinishingPlaying() const override { return m_bFinishing; }
    float GetUnscaledLocalTime() const override { return m_fTime; }
    unsigned int GetBaseMissionHash() const override { return 0x4D15u; }
    void SetGameTimeScale(float fScale) override { m_afTimeScales.push_back(fScale); }
    bool HasLocalPlayer() const override { return true; }
    void SendPlayerPausedMessage(bool bPaused) override { m_abPausedMessages.push_back(bPaused); }
    void RequestEquipmentUseCancellation() override { ++m_uCancellations; }
    bool IsScoreboardOpen() const override { return false; }
    void RequestSpamBox() override { ++m_uSpamBoxRequests; }
    // Action 12 reads m_fMapAction and every other action reads 0, so a page that polls a
    // different action sees no input.
    float GetMapControlMapValue(unsigned int uAction) const override { return uAction == 12 ? m_fMapAction : 0.0f; }
    void TriggerAction(unsigned int uKey) override { m_auActions.push_back(uKey); }
    unsigned int GetGameOverMusicTrigger() const override { return m_uMusicTrigger; }
    void ActivateMusicTrigger(unsigned int uTrigger) override { m_auMusic.push_back(uTrigger); }
    bool IsVideoCompletedOrErrored(int) const override { return m_bVideoDone; }
    bool AnyMessageBoxActive() const override { return m_bBoxActive; }
    void CloseAllMessageBoxes() override { ++m_uBoxCloses; }
    // Reports the prompt as opened without calling back. A test plays the player's answer by
    // calling m_pfnConfirm itself; a second prompt overwrites the first one's callback, flags and
    // text.
    bool OpenConfirmPrompt(void (*pfnConfirm)(), unsigned int uFlags, unsigned int uText) override
    {
        m_pfnConfirm = pfnConfirm;
        m_uConfirmFlags = uFlags;
        m_uConfirmText = uText;
        return true;
    }
    void SetGameOverSaveMenu(bool bGameOver) override { m_bGameOverSave = bGameOver; }
    // The counter belongs to this class, but m_bWasManualExit is not declared here and comes from
    // the base, so code that reads the base's flag sees the exit too.
    void ManualGameExit() override
    {
        ++m_uManualExits;
        m_bWasManualExit = true;
    }
    void InitialiseCollectibleCatalogue() override { ++m_uCatalogueBuilds; }
    void ShutdownCollectibleCatalogue() override { ++m_uCatalogueDrops; }
    bool HasCollectibleLevelData() const override { return m_bCollectibleData; }
    // The arrays hold nine types, 0 to 8. A type of 9 or more gives 999 instead of reading past
    // the end, a count that stands out in a failed check.
    unsigned int GetCollectiblesInLevel(unsigned int uType) const override { return uType < 9 ? m_auTotal[uType] : 999u; }
    unsigned int GetFoundCollectiblesInLevel(unsigned int uType) const override { return uType < 9 ? m_auFound[uType] : 999u; }
    // Has an image just for the mission that GetBaseMissionHash reports. Any other mission gives
    // -1, which is also m_iImage's value until a test sets it.
    int GetMissionImage1Index(unsigned int uMission) const override { return uMission == 0x4D15u ? m_iImage : -1; }
    // Null for a text the test has not registered. The pointer leads into the string held by
    // m_xTexts, so it is good only until that entry is changed or removed.
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        auto const it = m_xTexts.find(uText);
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }

    // A registered page with that id (the registry owns it).
    static Tolva_GUIMenu_Menu_Page* MakePage(unsigned int uID)
    {
        // Name, id and flags are set before AddToMenuList, so the registry receives a finished
        // page. The name comes from the id, 7 giving "Page_7", so using one id twice yields two
        // pages of the same name.
        auto* pxPage = new Tolva_GUIMenu_Menu_Page();
        pxPage->SetName(("Page_" + std::to_string(uID)).c_str()); // the registry tells pages apart by name
        pxPage->SetID(uID);
        pxPage->SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags);
        Tolva_GUIMenu_System::AddToMenuList(pxPage);
        return pxPage;
    }
    // An element of that id on the page (the page owns it).
    static Tolva_GUIMenu_Element_Base* GiveElement(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uID)
    {
        // The returned pointer is for adjusting the element; the test must not delete it, since
        // the page does.
        auto* pxElement = new Tolva_GUIMenu_Element_Base(1001);
        pxElement->SetID(uID);
        rxPage.AddToThisContainer(pxElement);
        return pxElement;
    }

    bool m_bGameEnding = false;
    bool m_bAnyPaused = false;
    bool m_bOtherResumed = false;
    bool m_bAdversarial = false;
    bool m_bMultiplayerOrCoop = false;
    bool m_bCoopWithClient = false;
    bool m_bPlaying = false;
    bool m_bFinishing = false;
    bool m_bVideoDone = false;
    bool m_bBoxActive = false;
    bool m_bCollectibleData = false;
    bool m_bGameOverSave = false;
    float m_fTime = 0.0f;
    float m_fMapAction = 0.0f;
    int m_iImage = -1;
    unsigned int m_uMusicTrigger = 0;
    unsigned int m_uCancellations = 0;
    unsigned int m_uSpamBoxRequests = 0;
    unsigned int m_uBoxCloses = 0;
    unsigned int m_uManualExits = 0;
    unsigned int m_uCatalogueBuilds = 0;
    unsigned int m_uCatalogueDrops = 0;
    unsigned int m_uConfirmFlags = 0;
    unsigned int m_uConfirmText = 0;
    // Null until a prompt has been requested, so a test should check it before calling it.
    void (*m_pfnConfirm)() = nullptr;
    unsigned int m_auTotal[9] = {};
    unsigned int m_auFound[9] = {};
    // One entry for each call, in call order: a pause followed by a resume reads as true, false.
    std::vector<bool> m_abPausedMessages;
    std::vector<unsigned int> m_auActions;
    std::vector<unsigned int> m_auMusic;
    std::vector<float> m_afTimeScales;
    std::map<unsigned int, std::wstring> m_xTexts;
};
