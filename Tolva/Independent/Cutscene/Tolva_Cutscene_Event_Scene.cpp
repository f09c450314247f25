// The cutscene event kinds that reach systems outside the scene: menu
// pages (25: shown for a duration), console variables (26: set, put back
// at the end), dialogue (30: an event or a line, stopped or played out at
// the end) and water reflections (36: switched, put back at the end).
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <string>

namespace Tolva_Cutscene_Event_Scene_Local
{
namespace
{
// The menu system's page initialise and de-initialise notifications.
constexpr unsigned int kuPageInitialise = 7;
constexpr unsigned int kuPageDeInitialise = 8;
// Cutscene flag: dialogue started by its events plays out past the end.
constexpr unsigned int kuFlagDialoguePlaysOut = 1u << 18;

// Without a cutscene the time reads as 0.
float Now(Tolva_Cutscene const* pxCutscene) { return pxCutscene ? pxCutscene->GetCurrentTime() : 0.0f; }

// Dialogue words by record version: event hash (up to 5), line and line
// template hashes (from 3), speaker guid, gain (from 5).
struct Dialogue
{
    unsigned int uEvent = 0;
    unsigned int uLine = 0;
    unsigned int uTemplate = 0;
    unsigned int uSpeaker = 999;
    float fGain = 1.0f;
};

// The running index keeps the layouts apart: the speaker is word 1 before version 3 and word 3
// from then on, and the gain of version 5 is word 4. A version above 5 returns the defaults, whose
// zero event and line hashes make TriggerDialogue play nothing.
Dialogue ReadDialogue(Tolva_Cutscene_Words const& rxWords, unsigned int uVersion)
{
    Dialogue xOut;
    unsigned int u = 0;
    if (uVersion > 5)
        return xOut;
    xOut.uEvent = rxWords.GetWord(u++);
    if (uVersion >= 3)
    {
        xOut.uLine = rxWords.GetWord(u++);
        xOut.uTemplate = rxWords.GetWord(u++);
    }
    xOut.uSpeaker = rxWords.GetWord(u++);
    if (uVersion >= 5)
        xOut.fGain = rxWords.GetFloat(u);
    return xOut;
}
} // namespace
} // namespace Tolva_Cutscene_Event_Scene_Local

using namespace Tolva_Cutscene_Event_Scene_Local;

// Reached from InitialiseKind for the kinds it has no case for. It records the settings that
// FinishSceneKind puts back, so it must run before the event fires.
void Tolva_Cutscene_Event::InitialiseSceneKind()
{
    switch (m_iKind)
    {
    case KIND_GUI_MENU: m_bShown = false; break;
    case KIND_CONSOLE_VAR:
    {
        // -1 stands for nothing saved and makes both TriggerConsoleVar and RestoreConsoleVar
        // return early. It stays so for other record versions, a nonzero first word or an empty
        // name.
        m_iSavedType = -1;
        if (m_uRecordVersion != 0 || m_xWords.GetWord(0) != 0 || m_xSecondText.IsEmpty())
            break;
        // The variable object is created and named once and kept for later initialises, while its
        // pointer is looked up each time.
        if (!m_pxConsoleVar)
        {
            m_pxConsoleVar = std::make_unique<Tolva_GUIMenu_ConsoleVar>();
            m_pxConsoleVar->SetName(std::string(m_xSecondText.c_str()));
        }
        m_pxConsoleVar->UpdateConsoleVarPtr();
        int const iType = m_pxConsoleVar->GetType();
        bool bSaved = false;
        if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeBool)
            bSaved = m_pxConsoleVar->GetBoolValue(m_xSavedValue.b);
        else if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeInt)
            bSaved = m_pxConsoleVar->GetIntValue(m_xSavedValue.i);
        else if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeFloat)
            bSaved = m_pxConsoleVar->GetFloatValue(m_xSavedValue.f);
        // A variable whose type is not handled or whose value could not be read is treated as not
        // saved. The event then never changes a variable it could not put back.
        m_iSavedType = bSaved ? iType : -1;
        break;
    }
    case KIND_DIALOGUE:
        // The dialogue handle is left as it is, so TriggerDialogue can still stop something
        // started earlier.
        m_bPlayOut = false;
        m_pxPlayedIn = nullptr;
        break;
    case KIND_WATER_REFLECTIONS:
        m_bSavedSetting = Tolva_Render::GetEnableWaterScreenSpaceReflections();
        m_bSettingSaved = true;
        break;
    default: break;
    }
}

void Tolva_Cutscene_Event::FinishSceneKind()
{
    switch (m_iKind)
    {
    case KIND_GUI_MENU:
        // Does nothing if the page's duration has already ended it, so the page is not
        // de-initialised twice.
        ShowMenuPage(false);
        break;
    case KIND_CONSOLE_VAR: RestoreConsoleVar(); break;
    case KIND_DIALOGUE: FinishDialogue(); break;
    case KIND_WATER_REFLECTIONS:
        // The flag allows one restore per initialise; a second finish leaves the setting alone.
        if (m_bSettingSaved)
            Tolva_Render::SetEnableWaterScreenSpaceReflections(m_bSavedSetting);
        m_bSettingSaved = false;
        break;
    default: break;
    }
}

// Words: page identifier, duration. Other record versions keep no page.
void Tolva_Cutscene_Event::TriggerMenuPage(Tolva_Cutscene const* pxCutscene)
{
    // An event reached after its time is over shows nothing: with a start of 10 and a duration of
    // 3, the page no longer appears at 13 or later.
    if (m_uRecordVersion != 0 || !(Now(pxCutscene) < m_fTime + m_xWords.GetFloat(1)))
        return;
    // An unknown page stops here, before m_bShown is set, so no later step tries to hide it.
    if (!Tolva_GUIMenu_System::GetMenuPageByID(m_xWords.GetWord(0)))
        return;
    m_fShownSince = m_fTime;
    ShowMenuPage(true);
}

// Closes the page at the first update at or past the end of its duration.
void Tolva_Cutscene_Event::UpdateMenuPage(Tolva_Cutscene const* pxCutscene)
{
    if (!m_bShown)
        return;
    float const fNow = Now(pxCutscene);
    if (fNow < m_fTime + m_xWords.GetFloat(1))
        m_fShownSince = fNow;
    else
        ShowMenuPage(false);
}

// Sends a message only when the state changes, so each page initialise is followed by at most one
// de-initialise. m_bShown changes even when the page can no longer be found, which leaves the
// event's own state right without a message.
void Tolva_Cutscene_Event::ShowMenuPage(bool bShow)
{
    if (bShow == m_bShown)
        return;
    m_bShown = bShow;
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(m_xWords.GetWord(0)))
        Tolva_GUIMenu_System::DispatchMessage(pxPage, 0, bShow ? kuPageInitialise : kuPageDeInitialise, 0, 0);
}

// The value text parsed as the variable's type saved at initialise; a text
// that does not parse leaves the variable as it is.
void Tolva_Cutscene_Event::TriggerConsoleVar()
{
    // The saved type also chooses the parser below, so the value set here and the one put back by
    // RestoreConsoleVar go through the same accessor.
    if (!m_pxConsoleVar || m_iSavedType < 0)
        return;
    char const* const szText = m_xText.c_str();
    if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeBool)
    {
        bool b = false;
        if (Tolva_StringUtil::GetBoolValue(szText, &b))
            m_pxConsoleVar->SetBoolValue(b);
    }
    else if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeInt)
    {
        int i = 0;
        if (Tolva_StringUtil::GetIntValue(szText, &i, false))
            m_pxConsoleVar->SetIntValue(i);
    }
    else if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeFloat)
    {
        float f = 0.0f;
        if (Tolva_StringUtil::GetFloatValue(szText, &f))
            m_pxConsoleVar->SetFloatValue(f);
    }
}

// The value saved at initialise returns even if the event never fired or its text did not parse.
void Tolva_Cutscene_Event::RestoreConsoleVar()
{
    if (!m_pxConsoleVar || m_iSavedType < 0)
        return;
    if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeBool)
        m_pxConsoleVar->SetBoolValue(m_xSavedValue.b);
    else if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeInt)
        m_pxConsoleVar->SetIntValue(m_xSavedValue.i);
    else if (m_iSavedType == Tolva_GUIMenu_ConsoleVar::kiTypeFloat)
        m_pxConsoleVar->SetFloatValue(m_xSavedValue.f);
    // Marks the value as given back, so neither a second finish nor a late trigger touches the
    // variable until the next initialise.
    m_iSavedType = -1;
}

void Tolva_Cutscene_Event::TriggerDialogue(Tolva_Cutscene* pxCutscene)
{
    // Whatever this event played before is stopped first, even when nothing new starts because the
    // cutscene is advancing or the record is empty.
    if (m_iDialogueHandle != -1)
        Tolva_Dialogue_System::Stop(m_iDialogueHandle);
    Dialogue const xDialogue = ReadDialogue(m_xWords, m_uRecordVersion);
    if (!pxCutscene || pxCutscene->IsAdvancing())
        return;
    // The event hash takes precedence: if it is set, the line is ignored, even when the event
    // cannot be found. The template hash is passed on only for a line.
    if (xDialogue.uEvent != 0)
    {
        Tolva_Dialogue_Event const* const pxEvent = Tolva_Dialogue_Storage::FindEvent(xDialogue.uEvent);
        if (!pxEvent)
            return;
        Tolva_Dialogue_PlayEventParams xParams;
        xParams.m_pxEvent = pxEvent;
        xParams.m_uSpeakerGuid = xDialogue.uSpeaker;
        // The system is given the handle's address; UpdateDialogue and FinishDialogue later work
        // from the value in it.
        xParams.m_piHandle = &m_iDialogueHandle;
        xParams.m_fGain = xDialogue.fGain;
        Tolva_Dialogue_System::PlayEvent(xParams);
    }
    else if (xDialogue.uLine != 0)
    {
        Tolva_Dialogue_Line const* const pxLine = Tolva_Dialogue_Storage::FindLine(xDialogue.uLine);
        if (!pxLine)
            return;
        Tolva_Dialogue_PlayLineParams xParams;
        xParams.m_pxLine = pxLine;
        xParams.m_uSpeakerGuid = xDialogue.uSpeaker;
        xParams.m_piHandle = &m_iDialogueHandle;
        xParams.m_uTemplateHash = xDialogue.uTemplate;
        xParams.m_fGain = xDialogue.fGain;
        Tolva_Dialogue_System::PlayLine(xParams);
    }
    else
        return;
    // Reached only after a play call. The choice is stored now for FinishDialogue, which also asks
    // the stored cutscene whether it was skipped, so that cutscene must still exist at that point.
    m_bPlayOut = pxCutscene->HasFlag(kuFlagDialoguePlaysOut);
    m_pxPlayedIn = pxCutscene;
}

// Releases the handle once playback has ended by itself; -1 means there is none.
void Tolva_Cutscene_Event::UpdateDialogue()
{
    if (m_iDialogueHandle != -1 && !Tolva_Dialogue_System::IsPlaying(m_iDialogueHandle))
        Tolva_Dialogue_System::FinishedWithHandle(m_iDialogueHandle);
}

void Tolva_Cutscene_Event::FinishDialogue()
{
    if (m_iDialogueHandle != -1)
    {
        // Dialogue plays on past the end only if the cutscene had the flag when it started and was
        // not skipped. In that case the event merely gives up the handle; otherwise the dialogue
        // is stopped.
        if (m_bPlayOut && !(m_pxPlayedIn && m_pxPlayedIn->WasSkipped()))
            Tolva_Dialogue_System::FinishedWithHandle(m_iDialogueHandle);
        else
            Tolva_Dialogue_System::Stop(m_iDialogueHandle);
    }
    // Dropping the cutscene pointer here keeps the event from holding on to a cutscene that has
    // ended.
    m_bPlayOut = false;
    m_pxPlayedIn = nullptr;
}
