/*
 * Turns blueprints into queued notifications and lets the menu pages read them back through the
 * command console. Everything is static and the template holds no data: the state lives in the
 * queue that P::GetNotificationHandler returns, asked for afresh on each call, so the calls can be
 * made before the queue exists and after it is gone. A caller creates a notification, fills in its
 * fields and hands it to QueueNotification. On the reading side the console commands end in
 * GetField, which finds a field by queue position and field index; position 0 is the front.
 */
#pragma once
// ZT_HUD_NotificationHandlerTemplate<P>: the glue every notification policy
// shares. A policy P is a class of statics with one queue:
//   GetName(), GetNumOfNotificationFields(), Initialise(), Shutdown(),
//   GetNotificationHandler() (null outside Initialise .. Shutdown).
// The template makes P's notifications from "HUD" blueprints, queues them,
// and publishes the front's fields to the in-game pages as console commands
// named "ZT.HUD.Notifications." + P::GetName() + a suffix:
//   ".FieldVisibility <field>"     "1" when the front's field is to be shown
//   ".FieldPopulation <field>"     the front's field's value
//   ".ListboxPopulation <pos>"     field 0 of the notification at <pos>
//   ".ListboxVisibility <pos>"     "1" when that field holds text or a float
// A missing handler, notification or field shows nothing.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_HUD_NotificationTemplate_Detail
{
inline constexpr char kszPrefix[] = "ZT.HUD.Notifications.";
// The command's name: prefix, policy name, suffix, in a 256-character buffer.
inline void ComposeName(wchar_t (&awcName)[256], char const* szPolicy, char const* szSuffix)
{
    // The three parts are narrow strings, which is why the wide format uses %S. For the Alert
    // policy and the suffix .FieldVisibility the result is
    // ZT.HUD.Notifications.Alert.FieldVisibility. Adding and removing a command both build the
    // name here, so the two cannot drift apart.
    Tolva_PrintfToBfr(awcName, L"%S%S%S", 256, Tolva_ForceNul::Yes, kszPrefix, szPolicy, szSuffix);
}
} // namespace ZT_HUD_NotificationTemplate_Detail

// P derives from this template through its policy base, so P is still incomplete when this class
// is instantiated. P's members may therefore be used inside function bodies, which are compiled
// later, but not in the member declarations.
template <typename P>
class ZT_HUD_NotificationHandlerTemplate
{
public:
    // The fields are still to be filled in by the caller, who owns the notification until it is
    // passed to QueueNotification.
    static ZT_HUD_Notification* CreateNotification(unsigned int uBlueprintHash)
    {
        ZT_HUD_NotificationHandler* pxHandler = P::GetNotificationHandler();
        return pxHandler ? CreateNotification_Internal(*pxHandler, uBlueprintHash) : nullptr;
    }

    // Null for a missing blueprint, or a duplicate the blueprint forbids.
    static ZT_HUD_Notification* CreateNotification_Internal(ZT_HUD_NotificationHandler& rxHandler, unsigned int uBlueprintHash)
    {
        Tolva_Blueprint const* pxBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uBlueprintHash);
        // Both refusals come before the allocation, so there is nothing to free. HasDuplicate
        // needs the blueprint, hence the null test first.
        if (!pxBP || rxHandler.HasDuplicate(*pxBP))
            return nullptr;
        auto* pxNotification = new ZT_HUD_Notification(P::GetNumOfNotificationFields());
        pxNotification->SetBlueprintHash(uBlueprintHash);
        // Parameters the blueprint leaves out fall back to priority 0, the default timer, no
        // duplicates and not queueing behind equals. Priority and the queue-behind flag must be
        // set before queueing, because they decide the place of insertion.
        pxNotification->SetPriority(pxBP->GetParameterAsInt(Tolva_GetHashID("Priority"), 0));
        pxNotification->SetTimer(pxBP->GetParameterAsFloat(Tolva_GetHashID("Timer"), ZT_HUD_Notification::kfDefaultTimer));
        pxNotification->SetAllowDuplicates(pxBP->GetParameterAsBool(Tolva_GetHashID("AllowDuplicates"), false));
        pxNotification->SetQueueBehindEquals(pxBP->GetParameterAsBool(ZT_HUD_Notification::kuQueueBehindEqualsParam, false));
        return pxNotification;
    }

    // Without a handler the notification is destroyed: the caller handed it over.
    static void QueueNotification(ZT_HUD_Notification* pxNotification, int iFieldIndex)
    {
        // Null is accepted so that the result of a refused creation can be passed on unchecked.
        if (!pxNotification)
            return;
        if (ZT_HUD_NotificationHandler* pxHandler = P::GetNotificationHandler())
            pxHandler->QueueNotification_Internal(pxNotification, iFieldIndex);
        else
            delete pxNotification;
    }

    // Registers the pair of commands that read the front notification, for pages that show a
    // single message.
    static void AddCmdsAndVars()
    {
        wchar_t awcName[256];
        ZT_HUD_NotificationTemplate_Detail::ComposeName(awcName, P::GetName(), ".FieldVisibility");
        Tolva_CommandConsole::AddCmd(awcName, &Cmd_Notifications_FieldVisibility);
        ZT_HUD_NotificationTemplate_Detail::ComposeName(awcName, P::GetName(), ".FieldPopulation");
        Tolva_CommandConsole::AddCmd(awcName, &Cmd_Notifications_PopulateField);
    }
    // Registers the pair that takes a queue position instead of a field index, for pages that list
    // several notifications.
    static void AddCmdsAndVarsForListboxNotificationPolicy()
    {
        wchar_t awcName[256];
        ZT_HUD_NotificationTemplate_Detail::ComposeName(awcName, P::GetName(), ".ListboxPopulation");
        // The command has two overloads, and the cast picks the one with the console's signature;
        // the bare name would be ambiguous.
        Tolva_CommandConsole::AddCmd(awcName, static_cast<bool (*)(unsigned int, bool, bool)>(&Cmd_Notifications_ListboxPopulation));
        ZT_HUD_NotificationTemplate_Detail::ComposeName(awcName, P::GetName(), ".ListboxVisibility");
        Tolva_CommandConsole::AddCmd(awcName, &Cmd_Notifications_ListboxVisibility);
    }
    static void RemoveCmdsAndVars()
    {
        wchar_t awcName[256];
        // A policy may have registered one pair or both, so all four names are tried and each is
        // removed only if it exists. A second call finds nothing left to remove.
        for (char const* szSuffix : {".FieldVisibility", ".FieldPopulation", ".ListboxPopulation", ".ListboxVisibility"})
        {
            ZT_HUD_NotificationTemplate_Detail::ComposeName(awcName, P::GetName(), szSuffix);
            if (Tolva_CommandConsole::CmdExists(awcName))
                Tolva_CommandConsole::RemoveCmd(awcName);
        }
    }

    static bool Cmd_Notifications_FieldVisibility(unsigned int uField, bool bHelp1, bool bHelp2)
    {
        if (bHelp1 || bHelp2)
        {
            Tolva_CommandConsole::Printf(L"This function determines the visibility of a field with the specified index.");
            return true;
        }
        // A hidden field prints 0 and the command still succeeds, so a page can tell "not shown"
        // from a failed command.
        Tolva_CommandConsole::Printf(ValidateNotificationField(0, uField) ? L"1" : L"0");
        return true;
    }
    static bool Cmd_Notifications_PopulateField(unsigned int uField, bool bHelp1, bool bHelp2)
    {
        if (bHelp1 || bHelp2)
        {
            Tolva_CommandConsole::Printf(L"This function populates the field with a specified index.");
            return true;
        }
        // False, with nothing printed, when the front has no such field or its content cannot be
        // resolved.
        return PopulateNotificationField(0, uField);
    }
    static bool Cmd_Notifications_ListboxPopulation(unsigned int uPosition, bool bHelp1, bool bHelp2)
    {
        if (bHelp1 || bHelp2)
        {
            Tolva_CommandConsole::Printf(L"This function populates the first field of the notification at position uIndex");
            return true;
        }
        // Two arguments select the overload below; a listbox row shows field 0.
        return Cmd_Notifications_ListboxPopulation(uPosition, 0u);
    }
    static bool Cmd_Notifications_ListboxPopulation(unsigned int uPosition, unsigned int uField)
    {
        return P::GetNotificationHandler() && PopulateNotificationField(uPosition, uField);
    }
    // Differs from the field command in two ways: a hidden row prints nothing and returns false,
    // and the entry delay is not consulted, so the rows stay listed while a new front is being
    // held back.
    static bool Cmd_Notifications_ListboxVisibility(unsigned int uPosition, bool bHelp1, bool bHelp2)
    {
        if (bHelp1 || bHelp2)
        {
            Tolva_CommandConsole::Printf(L"This function determines the visibility of the elements in the notification listbox.");
            return true;
        }
        ZT_HUD_NotificationField const* pxField = GetField(uPosition, 0);
        if (!pxField)
            return false;
        bool bVisible = false;
        // The type number decides which class the field is cast to, so the static_casts hold only
        // while each field class reports its own kiType. A kind without a case counts as hidden.
        switch (pxField->GetFieldType())
        {
        case ZT_HUD_NotificationField_LocalisedText::kiType:
        {
            auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
            bVisible = Tolva_HashedLocalisedText::IsValidString(pxText->GetPageHash(), pxText->GetStringHash());
            break;
        }
        case ZT_HUD_NotificationField_LocalisedTextString::kiType:
        case ZT_HUD_NotificationField_Float::kiType:
            bVisible = true;
            break;
        default:
            break;
        }
        if (bVisible)
            Tolva_CommandConsole::Printf(L"1");
        return bVisible;
    }

    // The entry delay belongs to the whole queue, so while it runs every position is reported
    // hidden: with 0.3 s left the answer is false whatever the field holds, and at 0 the field's
    // content decides.
    static bool ValidateNotificationField(unsigned int uPosition, unsigned int uField)
    {
        ZT_HUD_NotificationHandler const* pxHandler = P::GetNotificationHandler();
        if (!pxHandler || uField >= P::GetNumOfNotificationFields() || pxHandler->GetEntryDelay() > 0.0f)
            return false;
        ZT_HUD_NotificationField const* pxField = GetField(uPosition, uField);
        if (!pxField)
            return false;
        switch (pxField->GetFieldType())
        {
        case ZT_HUD_NotificationField_LocalisedText::kiType:
        {
            auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
            return Tolva_HashedLocalisedText::IsValidString(pxText->GetPageHash(), pxText->GetStringHash());
        }
        case ZT_HUD_NotificationField_LocalisedTextString::kiType:
            return true;
        case ZT_HUD_NotificationField_Image::kiType:
            // An index of -1 stands for no image.
            return static_cast<ZT_HUD_NotificationField_Image const*>(pxField)->GetImage() != -1;
        case ZT_HUD_NotificationField_TiledTexture::kiType:
        {
            auto const* pxIcon = static_cast<ZT_HUD_NotificationField_TiledTexture const*>(pxField);
            Tolva_Blueprint const* pxBP =
                Tolva_Blueprint_System::GetBlueprintByHashID(pxIcon->GetBlueprintTypeHash(), pxIcon->GetBlueprintHash());
            // Hash 0 is both an empty parameter and the fallback for one the blueprint lacks, so
            // either case hides the icon.
            return pxBP && pxBP->GetParameterAsHash(pxIcon->GetParameterHash(), 0) != 0;
        }
        default:
            return false;
        }
    }

    // Outputs the field's value and returns whether it did. The entry delay is not looked at here,
    // so hiding a new front's fields rests on ValidateNotificationField.
    static bool PopulateNotificationField(unsigned int uPosition, unsigned int uField)
    {
        if (uField >= P::GetNumOfNotificationFields())
            return false;
        ZT_HUD_NotificationField const* pxField = GetField(uPosition, uField);
        if (!pxField)
            return false;
        switch (pxField->GetFieldType())
        {
        case ZT_HUD_NotificationField_LocalisedText::kiType:
        {
            auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
            if (!Tolva_HashedLocalisedText::IsValidString(pxText->GetPageHash(), pxText->GetStringHash()))
                return false;
            // PrintRaw takes the text as it is. Printf would read a percent sign in a localised
            // string as the start of a conversion.
            Tolva_CommandConsole::PrintRaw(Tolva_HashedLocalisedText::GetString(pxText->GetPageHash(), pxText->GetStringHash()));
            return true;
        }
        case ZT_HUD_NotificationField_LocalisedTextString::kiType:
            Tolva_CommandConsole::PrintRaw(static_cast<ZT_HUD_NotificationField_LocalisedTextString const*>(pxField)->GetText());
            return true;
        case ZT_HUD_NotificationField_Image::kiType:
        {
            // An image is not printed: a descriptor goes to the menu's image callback. Only the
            // texture index is set, the other members keep their defaults.
            Tolva_GUIMenu_ImageDesc xDesc;
            xDesc.iTextureIndex = static_cast<ZT_HUD_NotificationField_Image const*>(pxField)->GetImage();
            Tolva_GUIMenu_Element_Image::ImagePopulationCallback(xDesc);
            return true;
        }
        case ZT_HUD_NotificationField_Float::kiType:
            // With %f a value of 1.5 comes out as 1.500000.
            Tolva_CommandConsole::Printf("%f", static_cast<double>(static_cast<ZT_HUD_NotificationField_Float const*>(pxField)->GetValue()));
            return true;
        case ZT_HUD_NotificationField_TiledTexture::kiType:
        {
            auto const* pxIcon = static_cast<ZT_HUD_NotificationField_TiledTexture const*>(pxField);
            Tolva_Blueprint const* pxBP =
                Tolva_Blueprint_System::GetBlueprintByHashID(pxIcon->GetBlueprintTypeHash(), pxIcon->GetBlueprintHash());
            // The blueprint is looked up by hash on each call, so no pointer to it is held between
            // calls and a missing one just fails the population.
            if (!pxBP)
                return false;
            Shared_GUIMenu_Utils::PopulateIconFromBlueprint(*pxBP, pxIcon->GetParameterHash());
            return true;
        }
        case ZT_HUD_NotificationField_Int::kiType:
            Tolva_CommandConsole::Printf("%d", static_cast<ZT_HUD_NotificationField_Int const*>(pxField)->GetValue());
            return true;
        default:
            return false;
        }
    }

    // Kind 1: the localised string; kind 2: the stored text; else null.
    static wchar_t const* GetFieldString(unsigned int uPosition, unsigned int uField)
    {
        // For callers that want the text itself and not console output. Images, icons and numbers
        // give null, as does a missing notification, so the result must be tested before use.
        if (uField >= P::GetNumOfNotificationFields())
            return nullptr;
        ZT_HUD_NotificationField const* pxField = GetField(uPosition, uField);
        if (!pxField)
            return nullptr;
        if (pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedText::kiType)
        {
            auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
            return Tolva_HashedLocalisedText::IsValidString(pxText->GetPageHash(), pxText->GetStringHash())
                       ? Tolva_HashedLocalisedText::GetString(pxText->GetPageHash(), pxText->GetStringHash())
                       : nullptr;
        }
        if (pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedTextString::kiType)
            return static_cast<ZT_HUD_NotificationField_LocalisedTextString const*>(pxField)->GetText();
        return nullptr;
    }

private:
    // The one place where a position and an index become a field; a missing queue or notification
    // gives null. The index is not checked against the policy's field count here: callers that
    // take it from outside do that first. The field still belongs to its notification, so the
    // pointer must not be kept after that is removed.
    static ZT_HUD_NotificationField const* GetField(unsigned int uPosition, unsigned int uField)
    {
        ZT_HUD_NotificationHandler const* pxHandler = P::GetNotificationHandler();
        ZT_HUD_Notification const* pxNotification = pxHandler ? pxHandler->GetNotificationByIndex(uPosition) : nullptr;
        return pxNotification ? pxNotification->GetField(uField) : nullptr;
    }
};
