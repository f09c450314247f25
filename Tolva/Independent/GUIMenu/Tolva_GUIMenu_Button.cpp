/*
 * Turns input, notifications and timers into button clicks and carries each click through to its
 * effect. Direct input, click notifications, the auto-click timer and shortcut keys all end in
 * DoClickActions. It claims the input for the button's page, finds the settings of the key,
 * follows their hot link, runs their commands and then closes the page if the link step asked for
 * it. Update also settles passing states, such as clicked, into lasting ones. The record code
 * reads older layouts into the same settings that newer ones use.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace Tolva_GUIMenu_Button_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;

constexpr unsigned int kuButtonKeyBits = 0x3FFFu; // bits 0 to 13
constexpr unsigned int kuButtonSoundClick = 1;
constexpr unsigned int kuButtonSoundBack = 2;
} // namespace
} // namespace Tolva_GUIMenu_Button_Local

using namespace Tolva_GUIMenu_Button_Local;

// Input and clicks.

unsigned int Tolva_GUIMenu_Widget_Button::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    if (m_uFlags & kuFlagHiddenByCondition)
        return 0;
    // Navigation comes first: input that moved the highlight does not click as well.
    if (unsigned int const uMoved = ProcessNavigationInput(rxInput.uButtons))
        return uMoved;
    unsigned int uAnswer = rxInput.uButtons & kuButtonKeyBits;
    // A pointer click counts only when this very button is found under the pointer; key bits count
    // wherever the pointer is.
    if ((rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick) && FindSelectableWidgetAtPos(rxInput.xPosition) == this)
        uAnswer |= Tolva_GUIMenu_Input::kuActionClick;
    // A button that cannot be selected does nothing, yet its bits are still returned as answered.
    if (uAnswer && IsSelectable())
        DoClickActions(uAnswer);
    return uAnswer;
}

bool Tolva_GUIMenu_Widget_Button::OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || !IsSelectable())
        return false;
    // The notification's value carries the key bits, in the same form as direct input.
    DoClickActions(pxNotify->uValue);
    return true;
}

void Tolva_GUIMenu_Widget_Button::DoClickActions(unsigned int uKeyBits)
{
    Tolva_GUIMenu_Menu_Page* pxOwner = FindOwnerPage();
    unsigned int const uOwnerID = pxOwner ? pxOwner->GetPageID() : 0;
    // The first page to act this frame keeps it.
    unsigned int const uHandling = Tolva_GUIMenu_System::GetPageHandlingInput();
    // If page 7 holds the input, a button on page 9 stops here, while one on page 7 may go on. A
    // button without a page has owner ID 0 and passes only while nobody holds the input.
    if (uHandling && uHandling != uOwnerID)
        return;
    Tolva_GUIMenu_System::SetPageHandlingInput(uOwnerID);
    // Tested after the claim, so a page that suppresses its input still keeps other pages from
    // acting on it.
    if (pxOwner && Tolva_GUIMenu_Page_Neighbours::Get().IsSuppressingInput(*pxOwner))
        return;
    // A pointer click stands for the accept key and drops any other key bits that came with it.
    unsigned int const uKey = (uKeyBits & Tolva_GUIMenu_Input::kuActionClick) ? Tolva_GUIMenu_ButtonSettings::kuKeyAccept : uKeyBits;
    Tolva_GUIMenu_ButtonSettings const* pxSettings = m_xSettings.GetButtonSettingsDataFromKeyPress(uKey);
    if (!pxSettings)
        return;
    if (pxOwner)
        pxOwner->NotifyInputProcessed(this);
    Tolva_GUIMenu_Menu_Page* pxParent = Tolva_GUIMenu_System::FindParentMenuOfObjectID(GetID());
    // While this state lasts, it also holds back the auto-click in Update.
    EnterState(eSTATE_CLICKED);
    bool bSoundPlayed = false;
    bool const bClose = UseHotLink(pxSettings, bSoundPlayed) == 1;
    // Auto-click buttons make no click sound; counting it as played tells Execute the same.
    if (m_uButtonFlags & kuFlagAutoClick)
        bSoundPlayed = true;
    // A list-entry button hands its lists the index of the entry it is in.
    auto const* pxEntry = dynamic_cast<Tolva_GUIMenu_Widget_ListBoxEntry const*>(m_pxParent);
    // The flag has no effect on a button whose parent is not a list entry.
    if ((m_uButtonFlags & kuFlagListEntry) && pxEntry)
        m_xSettings.Execute(uKey, pxEntry->GetIndexInList(), !bSoundPlayed, this);
    else
        m_xSettings.Execute(uKey, !bSoundPlayed, this);
    // UseHotLink only reports that the page should close. Doing it last lets the commands run
    // first.
    if (bClose && pxParent)
        Tolva_GUIMenu_System::CloseMenuPage(pxParent->GetPageID(), false);
}

// The link may name a page or an object on one; for an object, its page is opened on that object.
// Null means nothing was opened: the target was not found, has no page, or is on the page this
// button is on.
Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_Widget_Button::OpenHotLink(unsigned int uHotLink, Tolva_GUIMenu_Menu_Page const* pxParent,
                                                                  bool& rbSoundPlayed)
{
    Tolva_GUIMenu_Root* pxTarget = Tolva_GUIMenu_System::FindRootObjectByID(uHotLink);
    if (!pxTarget)
        return nullptr;
    bool const bPage = pxTarget->GetType() == kuTypeMenuPage;
    Tolva_GUIMenu_Menu_Page* pxOpened =
        bPage ? static_cast<Tolva_GUIMenu_Menu_Page*>(pxTarget) : Tolva_GUIMenu_System::FindParentMenuOfObjectID(uHotLink);
    if (!pxOpened || pxOpened == pxParent)
        return nullptr;
    // Reached only with a target that will be opened, so a dead link makes no sound here. The flag
    // is set even if the sound was suppressed, which keeps Execute from being asked for another.
    PlayHotLinkSoundEffect();
    rbSoundPlayed = true;
    if (m_uButtonFlags & kuFlagBackNavigation)
        pxOpened->SetOpenedByBack(true);
    // With kuFlagDuplicateBackLink no link back to this page is recorded, because UseHotLink gives
    // the opened page this page's own back link.
    bool const bRecordBackLink = !(m_uButtonFlags & (kuFlagDontSetBackLink | kuFlagDuplicateBackLink));
    if (bPage)
        Tolva_GUIMenu_System::OpenMenuPage(uHotLink, true, bRecordBackLink);
    else
        Tolva_GUIMenu_System::OpenMenuPageOnWidget(pxOpened->GetPageID(), uHotLink, true, bRecordBackLink);
    return pxOpened;
}

// Returns 1 when the button's page is to be closed by the caller, otherwise 0. A hot link is tried
// first, then the back button, then a plain close, and the first that applies decides alone: a
// back button with a hot link follows the link and does not back out.
int Tolva_GUIMenu_Widget_Button::UseHotLink(Tolva_GUIMenu_ButtonSettings const* pxSettings, bool& rbSoundPlayed)
{
    rbSoundPlayed = false;
    Tolva_GUIMenu_Menu_Page* pxParent = Tolva_GUIMenu_System::FindParentMenuOfObjectID(GetID());
    unsigned int const uHotLink = pxSettings ? pxSettings->GetHotLink() : 0;
    bool const bMark = (m_uButtonFlags & kuFlagBackNavigation) != 0;
    if (uHotLink)
    {
        Tolva_GUIMenu_Menu_Page* pxOpened = OpenHotLink(uHotLink, pxParent, rbSoundPlayed);
        if (!pxOpened)
            return 0;
        // If page A led to B and this button on B opens C, then going back from C leads to A.
        if ((m_uButtonFlags & kuFlagDuplicateBackLink) && pxParent)
        {
            unsigned int uBackPage = 0, uBackWidget = 0;
            pxParent->GetBackMenuAndWidgetHash(uBackPage, uBackWidget, false, false);
            pxOpened->SetBackMenuHash(uBackPage, uBackWidget);
        }
        // A link alone leaves this page open; closing it takes one of the two flags.
        if (!(m_uButtonFlags & (kuFlagClosePage | kuFlagBackNavigation)) || !pxParent)
            return 0;
        // It opens once this page has closed.
        Tolva_GUIMenu_System::DeferOpeningMenuPage(pxOpened, pxParent, false);
        if (bMark)
            pxParent->SetOpenedByBack(true);
        return 1;
    }
    if (m_uButtonFlags & kuFlagBackButton)
    {
        // A page that refuses to be backed out of gives 0, so the caller does not close it either.
        if (!pxParent || !pxParent->CanBackOutOfThisMenu())
            return 0;
        pxParent->SetOpenedByBack(true);
        pxParent->BackOut(false, !IsMenuSoundSuppressed(Tolva_GUIMenu_Modifier::kiNoBackSound));
        return 1;
    }
    if (!(m_uButtonFlags & (kuFlagClosePage | kuFlagBackNavigation)) || !pxParent)
        return 0;
    if (bMark)
        pxParent->SetOpenedByBack(true);
    // OpenHotLink does this for buttons with a link; a button that just closes its page does it
    // here.
    PlayHotLinkSoundEffect();
    rbSoundPlayed = true;
    return 1;
}

// Plays one sound at most. kuFlagTrapBackKey chooses the back sound, and each sound has its own
// modifier to suppress it; a suppressed back sound is not replaced by the click sound.
void Tolva_GUIMenu_Widget_Button::PlayHotLinkSoundEffect()
{
    if (m_uButtonFlags & kuFlagAutoClick)
        return;
    if (m_uButtonFlags & kuFlagTrapBackKey)
    {
        if (!IsMenuSoundSuppressed(Tolva_GUIMenu_Modifier::kiNoBackSound))
            Tolva_GUIMenu_Audio::Play(kuButtonSoundBack, this);
    }
    else if (!IsMenuSoundSuppressed(Tolva_GUIMenu_Modifier::kiNoClickSound))
        Tolva_GUIMenu_Audio::Play(kuButtonSoundClick, this);
}

// Update.

void Tolva_GUIMenu_Widget_Button::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Menu_Page* pxPage = FindOwnerPage();
    // With a show delay of 0.5, the button is blocked until the page's active time reaches 0.5.
    // This is set before the base update so that it works with this frame's value.
    if (pxPage)
        m_xDisplayConditions.m_bBlocked = pxPage->GetTimeActive() < m_fShowDelay;
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    if (pxPage)
    {
        // Time counts only while rendering is enabled and starts again from 0 otherwise. With a
        // delay of 2 and frames of 0.5, the fourth update reaches it. The timer runs on while the
        // page lacks focus, so the click can come as soon as focus arrives.
        m_fAutoClickTimer = (m_uFlags & kuFlagRenderingDisabled) ? 0.0f : m_fAutoClickTimer + fDeltaTime;
        // A button hidden by its conditions gets no auto-click, no shortcut and no change of state
        // below.
        if (m_uFlags & kuFlagHiddenByCondition)
            return;
        // Both kinds of click below need the focused page, so a button on a page behind it stays
        // quiet.
        bool const bLive = pxPage->CanRecieveInput() && Tolva_GUIMenu_System::GetFocusedMenu() == pxPage;
        if (bLive && (m_uButtonFlags & kuFlagAutoClick) && m_fAutoClickTimer >= m_fAutoClickDelay && m_uState != eSTATE_CLICKED)
        {
            DoClickActions(Tolva_GUIMenu_ButtonSettings::kuKeyAccept);
            // Returning skips FollowUpState, which would turn the clicked state into highlighted
            // within the same update.
            return;
        }
        unsigned int const uKeys = Tolva_GUIMenu_System::GetButtonInput() & kuButtonKeyBits;
        // A shortcut works while another widget is active. The active one is left out, since
        // ProcessInputActivity answers the same key bits and one press could count twice.
        if (bLive && uKeys && (m_uButtonFlags & kuFlagShortcut) && IsSelectable() && pxPage->GetActiveWidget() != this)
        {
            DoClickActions(uKeys);
            return;
        }
    }
    FollowUpState();
}

void Tolva_GUIMenu_Widget_Button::FollowUpState()
{
    // Clicked and roll-on settle into highlighted, roll-off into default.
    if (m_uState == eSTATE_CLICKED || m_uState == eSTATE_ROLL_ON)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    // From here on, a highlighted button that can no longer be selected gives its highlight away.
    if (m_uState != eSTATE_HIGHLIGHTED || IsSelectable())
        return;
    // The highlight goes to the first exit that names a widget.
    for (unsigned int uExit = 0; uExit < 4; ++uExit)
    {
        // With exits 0, 12, 30 and 8, where no widget 12 exists, widget 30 gets the highlight and
        // 8 is not tried.
        unsigned int const uID = GetStoredNavExitID(uExit);
        if (uID && Tolva_GUIMenu_System::FindWidgetObjectByID(uID))
        {
            Tolva_GUIMenu_System::DispatchMessage(uID, GetID(), Notify::kuRollIn, GetType(), 0);
            break;
        }
    }
    // Sent even when no exit took the highlight, so an unselectable button does not keep it.
    Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuRollOut, GetType(), 0);
}

// Notifications.

bool Tolva_GUIMenu_Widget_Button::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    m_fAutoClickTimer = 0.0f;
    return true;
}

bool Tolva_GUIMenu_Widget_Button::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    m_fAutoClickTimer = 0.0f;
    // Lifts a block that the show delay may have left behind.
    m_xDisplayConditions.m_bBlocked = false;
    Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
    return true;
}

bool Tolva_GUIMenu_Widget_Button::OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_Button::OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_Button::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

void Tolva_GUIMenu_Widget_Button::InitialiseHideAnimations(bool bParentHidden)
{
    // Blocked from the start, ahead of the first Update, so a delayed button does not begin as
    // shown.
    if (m_fShowDelay > 0.0f)
        m_xDisplayConditions.m_bBlocked = true;
    Tolva_GUIMenu_Root::InitialiseHideAnimations(bParentHidden);
}

// Copies and records.

void Tolva_GUIMenu_Widget_Button::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxButton = dynamic_cast<Tolva_GUIMenu_Widget_Button const*>(pxSource);
    // A source that is not a button has still given its base part. The auto-click timer is running
    // state and is not copied.
    if (!pxButton || pxButton == this)
        return;
    m_uButtonFlags = pxButton->m_uButtonFlags;
    m_xSettings.Copy(pxButton->m_xSettings);
    m_fShowDelay = pxButton->m_fShowDelay;
    m_fAutoClickDelay = pxButton->m_fAutoClickDelay;
}

void Tolva_GUIMenu_Widget_Button::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Widget_Base::CopySpecial(pxSource, uKind);
    auto const* pxButton = dynamic_cast<Tolva_GUIMenu_Widget_Button const*>(pxSource);
    // Button settings are taken for kind 5 only, and only from a source whose type number is
    // exactly this one, even if the cast worked.
    if (uKind != 5 || !pxButton || pxButton == this || pxSource->GetType() != kuType)
        return;
    m_uButtonFlags = pxButton->m_uButtonFlags;
    m_xSettings.Copy(pxButton->m_xSettings);
    m_fShowDelay = pxButton->m_fShowDelay;
    m_fAutoClickDelay = pxButton->m_fAutoClickDelay;
}

// Reads what follows the button flags, for newer records too. Version 0 has nothing more, version
// 1 a single command, and versions from 2 the settings, joined from 3 by the two delays. Version 4
// alone ends with the key its hot link belongs to and 4 skipped bytes.
bool Tolva_GUIMenu_Widget_Button::ReadOldSettings(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int uHotLink)
{
    if (uVersion == 1)
    {
        // One command: the accept key's list.
        m_xSettings.Initialise(1);
        Tolva_GUIMenu_ButtonSettings* pxSettings = m_xSettings.AddButtonSettingsData(Tolva_GUIMenu_ButtonSettings::kuKeyAccept);
        Tolva_GUIMenu_ConsoleCmd xCommand;
        if (!xCommand.ReadFromChunkStream(rxIn) || !pxSettings)
            return false;
        pxSettings->m_xCommands.Initialise(1);
        pxSettings->m_xCommands.SetActionButtonCount(1);
        pxSettings->m_xCommands.GetActionButtonCommandData(0)->Copy(&xCommand);
    }
    else if (uVersion >= 2 && !m_xSettings.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 3 && (!rxIn.Read(m_fShowDelay) || !rxIn.Read(m_fAutoClickDelay)))
        return false;
    if (uVersion != 4)
        return true;
    unsigned int uKey = 0;
    if (!rxIn.Read(uKey) || !rxIn.Skip(4))
        return false;
    if (Tolva_GUIMenu_ButtonSettings* pxSettings = m_xSettings.GetButtonSettingsDataFromKeyPress(uKey))
        pxSettings->SetHotLink(uHotLink);
    else
        AddLegacyHotLink(uKey, uHotLink);
    return true;
}

void Tolva_GUIMenu_Widget_Button::AddLegacyHotLink(unsigned int uKey, unsigned int uHotLink)
{
    // The settings are read to their count: they grow by one.
    unsigned int const uCount = m_xSettings.GetButtonSettingsCount();
    // At the maximum count the link is dropped and the read still succeeds.
    if (uCount >= Tolva_GUIMenu_ButtonSettings_Manager::kuMaxCount)
        return;
    Tolva_GUIMenu_ButtonSettings_Manager xGrown;
    xGrown.Initialise(uCount + 1);
    // Two existing settings fill slots 0 and 1, each added with key 0 and then overwritten by the
    // copy; the new key takes slot 2.
    for (unsigned int u = 0; u < uCount; ++u)
        xGrown.AddButtonSettingsData(0)->Copy(*m_xSettings.GetButtonSettingsData(u));
    xGrown.AddButtonSettingsData(uKey)->SetHotLink(uHotLink);
    m_xSettings.Copy(xGrown);
    // Lets Update answer this key while another widget is active.
    if (uKey != Tolva_GUIMenu_ButtonSettings::kuKeyAccept)
        m_uButtonFlags |= kuFlagShortcut;
}

bool Tolva_GUIMenu_Widget_Button::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // Child records lie between the base data and the button's own fields, and the writer keeps
    // that order.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    unsigned int uHotLink = 0;
    // Must be read to stay in step with the record, though only version 4 also names the key that
    // uses it.
    if (uVersion <= 4 && !rxIn.Read(uHotLink))
        return false;
    return rxIn.Read(m_uButtonFlags) && ReadOldSettings(rxIn, uVersion, uHotLink);
}

void Tolva_GUIMenu_Widget_Button::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    // No separate hot link is written: it is part of the settings, as the reader expects above
    // version 4.
    rxStream << m_uButtonFlags;
    m_xSettings.WriteToChunkStream(rxStream);
    rxStream << m_fShowDelay << m_fAutoClickDelay;
}

void Tolva_GUIMenu_Widget_Button::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
