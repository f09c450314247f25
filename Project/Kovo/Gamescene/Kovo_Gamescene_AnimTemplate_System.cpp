/*
 * Owns the level's animation templates and answers questions about them for brains and for the
 * engine's template move. Each template added goes into an id table, which holds the owning
 * pointer, and into a tag library that refers to the same object, so a deletion has to clear both
 * before the memory goes. Initialise installs the query hooks and Shutdown removes them after
 * deleting the templates. The move adapter looks its template up by id on every call and keeps no
 * pointer between calls, so a deleted template simply turns into a false result.
 */
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplatePlayback.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

Kovo_Gamescene_AnimTemplate_System* Kovo_Gamescene_AnimTemplate_System::s_pxThis = nullptr;
Tolva_HashTable<Kovo_Gamescene_AnimTemplate> Kovo_Gamescene_AnimTemplate_System::s_xAnimTemplatePtrTree(8);
Tolva_MetaTaggedResource_Library<Kovo_Gamescene_AnimTemplate> Kovo_Gamescene_AnimTemplate_System::s_xTemplateLibrary(
    Tolva_Animation_System::s_xMetaTagLibrary);

namespace Kovo_Gamescene_AnimTemplate_System_Local
{
namespace
{
// What a brain asks of a template: its duration for the owner's context and
// its whole movement offset (undefined when an entry loops for ever).
bool FindForBrain(unsigned int uID, Tolva_MetaTag_Query const& rxContext, Kovo_Brain::AnimTemplateInfo& rxInfo)
{
    Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
    if (!pxTemplate)
        return false;
    rxInfo.m_fDuration = pxTemplate->GetDuration(rxContext);
    // Asking with kfForever as the time covers the whole template. The result goes into
    // m_bOffsetDefined and does not fail the call, so a brain must test that flag before it uses
    // the offset or rotation.
    rxInfo.m_bOffsetDefined = pxTemplate->GetMovementOffset(Kovo_Gamescene_AnimTemplate_Entry::kfForever, rxContext,
                                                            rxInfo.m_xOffset, rxInfo.m_xRotation);
    return true;
}

// What the engine's template move asks of templates. The move knows its
// owner only by guid, so the queries run without the owner's meta-tag
// context: plain-hash entries and entries whose own tags decide play as
// they do on the client handler.
class MoveSource final : public Tolva_MoveData_GS2AnimationTemplate::TemplateSource
{
public:
    // An unknown id returns false and leaves rfDuration as the caller had it.
    bool GetTemplateDuration(unsigned int, unsigned int uID, float& rfDuration) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        if (!pxTemplate)
            return false;
        rfDuration = pxTemplate->GetDuration(m_xContext);
        return true;
    }
    // Finds the entry and clip for fTime, then starts a controller part of the way into that clip.
    // The part is told of the new controller only at the very end, so a failure at any step leaves
    // its record as it was.
    bool Play(unsigned int, unsigned int uID, float fTime, Tolva_Animation* pxAnimation, Tolva_MoveData_GS2AnimationTemplate& rxPart) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        if (!pxTemplate || !pxAnimation)
            return false;
        float fInEntry = 0.0f;
        Kovo_Gamescene_AnimTemplate_Entry const* pxEntry = pxTemplate->GetCurrentEntry(fTime, m_xContext, fInEntry);
        Tolva_Hierarchy_Anim const* pxAnim = pxEntry ? pxEntry->FindAnimation(m_xContext) : nullptr;
        if (!pxAnim)
            return false;
        // Built only once a clip is known: from here the sole way on is the playback Play, which
        // disposes of the blend if it fails, so no return in between can leak it.
        Tolva_AnimationBlend* pxBlend = Kovo_Gamescene_AnimTemplatePlayback::BuildBlend(*pxEntry);
        if (!pxBlend)
            return false;
        Tolva_AnimationController_Group* pxGroup =
            rxPart.GetGroupHash() ? pxAnimation->GetControllerData().FindControllerGroup(rxPart.GetGroupHash()) : nullptr;
        // Seconds into the entry become a fraction of the clip: 0.5 s into a 2 s clip gives 0.25.
        // A looping entry can give more than 1, such as 5 / 2 = 2.5, which the playback code wraps
        // to 0.5. A clip without length starts at 0 to avoid the division.
        float const fParametric = pxAnim->m_fDuration > 0.0f ? fInEntry / pxAnim->m_fDuration : 0.0f;
        // The 0xD bits are set whatever the entry's own flags say; one of them, 0x8, is cleared
        // again when StopLoopedAnims starts a tween-out.
        unsigned int const uControllerID = Kovo_Gamescene_AnimTemplatePlayback::Play(
            *pxAnimation, Kovo_Gamescene_AnimTemplatePlayback::GetControllerFlags(pxEntry) | 0xDu, rxPart.GetPriority(),
            pxAnim->m_uNameHash, pxBlend, pxGroup, fParametric);
        if (!uControllerID)
            return false;
        rxPart.SetPlaying(pxAnimation, uControllerID, pxAnim->m_uNameHash);
        return true;
    }
    // Keeps the part on the clip its time calls for and returns false once the template is gone or
    // over. The end itself still counts as playing: with a duration of 3 s, 3.0 carries on and
    // 3.01 stops.
    bool Update(unsigned int uOwnerGuid, unsigned int uID, float fTime, Tolva_MoveData_GS2AnimationTemplate& rxPart) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        if (!pxTemplate || fTime > pxTemplate->GetDuration(m_xContext))
            return false;
        float fInEntry = 0.0f;
        Kovo_Gamescene_AnimTemplate_Entry const* pxEntry = pxTemplate->GetCurrentEntry(fTime, m_xContext, fInEntry);
        unsigned int const uHash = pxEntry ? pxEntry->CalcAnimHashIDToPlay(m_xContext) : 0u;
        // Restarting the same clip on each update would throw its progress away, so a new
        // controller is made only when the hash changes. With no current entry the hash is 0; if
        // the part still names a clip, Play then finds nothing to start and returns false.
        if (uHash == rxPart.GetClipHash())
            return true;
        return Play(uOwnerGuid, uID, fTime, rxPart.GetAnimation(), rxPart);
    }
    bool GetMovementOffset(unsigned int, unsigned int uID, float fTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        // The && skips the query for an unknown id, so the outputs are not written then and must
        // not be read after a false result. The two velocity queries below work the same way.
        return pxTemplate && pxTemplate->GetMovementOffset(fTime, m_xContext, rxPosition, rxOrientation);
    }
    bool GetMovementVelocity(unsigned int, unsigned int uID, float fTime, Tolva_Vector_3& rxVelocity) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        return pxTemplate && pxTemplate->GetMovementVelocity(fTime, m_xContext, rxVelocity);
    }
    bool GetAngularVelocity(unsigned int, unsigned int uID, float fTime, Tolva_Vector_3& rxAxis, float& rfSpeed) override
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        return pxTemplate && pxTemplate->GetAngularVelocity(fTime, m_xContext, rxAxis, rfSpeed);
    }
    // The move lets go of the clip: while the owner's handler plays the
    // template on (its clip resolved, or it never stops at the end) the
    // clip is the handler's from now on; otherwise it tweens out over its
    // entry's blend-out time, or finishes.
    void StopLoopedAnims(unsigned int uOwnerGuid, unsigned int uID, Tolva_MoveData_GS2AnimationTemplate& rxPart) override
    {
        using Controller = Tolva_AnimationController;
        using AnimController = Tolva_AnimationController_Animation;
        using Tween = Tolva_AnimationBlend_Tween;
        Kovo_GS2_AnimTemplateData_Handler* const pxHandler = FindHandler(uOwnerGuid);
        if (pxHandler && (!pxHandler->GetStopOnEnd() || pxHandler->HasAnimation()))
        {
            // Returning here leaves the controller's flags and blend alone, so the clip runs on
            // without a break under the handler.
            pxHandler->AdoptMainController(rxPart.GetControllerID());
            return;
        }
        Tolva_Animation* pxAnimation = rxPart.GetAnimation();
        // The part holds an id and not a pointer, so a controller that has already gone is found
        // as null and there is nothing left to stop.
        AnimController* pxController = pxAnimation ? pxAnimation->GetControllerData().FindController(rxPart.GetControllerID()) : nullptr;
        if (!pxController)
            return;
        Kovo_Gamescene_AnimTemplate_Entry const* const pxEntry = CurrentEntry(uID, rxPart.GetTemplateTime());
        Tolva_AnimationBlend* const pxBlend = pxController->GetPreviousBlend();
        // The IsTween test is what permits the static_cast below. An entry with a tween-out time
        // of 0, or a controller without a tween blend, takes the finishing path instead.
        if (pxEntry && pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenNone && pxEntry->GetTweenOutTime() > 0.0f &&
            pxBlend && pxBlend->IsTween())
        {
            static_cast<Tween*>(pxBlend)->ChangeState(Tween::STATE_TWEEN_OUT);
            pxController->SetControllerFlags((pxController->GetControllerFlags() & ~0x1000Au) | Controller::kuFlagDestroyable);
            return;
        }
        // The loop flag comes off and the destroy flag goes on before the state changes, so the
        // controller is already marked when it enters the finished state.
        pxController->SetControllerFlags((pxController->GetControllerFlags() & ~AnimController::kuFlagLoop) | Controller::kuFlagDestroyWhenFinished);
        pxController->ChangeState(AnimController::STATE_FINISHED);
    }
    // With the blend-out time of the template's entry at the move's time (0
    // without one, or for an entry that does not blend).
    void DestroyFidgets(unsigned int uOwnerGuid, unsigned int uID, float fTime) override
    {
        Kovo_GS2_AnimTemplateData_Handler* const pxHandler = FindHandler(uOwnerGuid);
        if (!pxHandler)
            return;
        Kovo_Gamescene_AnimTemplate_Entry const* const pxEntry = CurrentEntry(uID, fTime);
        // The type is tested as well as the time: an entry of type kuTweenNone that carries a
        // tween-out time of 0.5 still requests 0.
        pxHandler->RequestDestroyFidgets(pxEntry && pxEntry->GetTweenType() != Kovo_Gamescene_AnimTemplate_Entry::kuTweenNone
                                             ? pxEntry->GetTweenOutTime()
                                             : 0.0f);
    }

private:
    // Looked up afresh for each call, as the owner may have gone since the last one; null for an
    // unknown guid or an owner without a handler.
    static Kovo_GS2_AnimTemplateData_Handler* FindHandler(unsigned int uOwnerGuid)
    {
        Tolva_ClientEntity_PhysicalObject const* pxOwner = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uOwnerGuid, false);
        return pxOwner ? pxOwner->GetAnimTemplateHandler() : nullptr;
    }
    // Null for an unknown id. The time within the entry is dropped, as callers only need the
    // entry's tween settings.
    Kovo_Gamescene_AnimTemplate_Entry const* CurrentEntry(unsigned int uID, float fTime) const
    {
        Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID);
        float fInEntry = 0.0f;
        return pxTemplate ? pxTemplate->GetCurrentEntry(fTime, m_xContext, fInEntry) : nullptr;
    }

    // Default-built and not written by this class, so every move's queries share the same context.
    Tolva_MetaTag_Query m_xContext;
};

// A static object, because Initialise hands out its address and Shutdown compares against it.
MoveSource s_xMoveSource;
} // namespace
} // namespace Kovo_Gamescene_AnimTemplate_System_Local

Kovo_Gamescene_AnimTemplate* Kovo_Gamescene_AnimTemplate_System::CreateAnimTemplate(unsigned int uType)
{
    if (uType == Kovo_Gamescene_AnimTemplate::kuTypeFidget)
        return new (std::nothrow) Kovo_Gamescene_FidgetAnimTemplate();
    // The plain type is passed instead of uType, so an unknown type such as 7 yields a template
    // that calls itself plain. The result is null without memory, which AddAnimTemplate refuses.
    return new (std::nothrow) Kovo_Gamescene_AnimTemplate(Kovo_Gamescene_AnimTemplate::kuTypePlain);
}

void Kovo_Gamescene_AnimTemplate_System::Initialise()
{
    // A repeated call keeps the existing system object and only sets the sources again.
    if (!s_pxThis)
    {
        s_pxThis = Project_CreateAnimTemplateSystem();
        if (!s_pxThis)
            s_pxThis = new (std::nothrow) Kovo_Gamescene_AnimTemplate_System();
    }
    Kovo_Brain::SetAnimTemplateSource(&Kovo_Gamescene_AnimTemplate_System_Local::FindForBrain, &GetTimeForAnimTemplate);
    Tolva_MoveData_GS2AnimationTemplate::SetTemplateSource(&Kovo_Gamescene_AnimTemplate_System_Local::s_xMoveSource);
}

void Kovo_Gamescene_AnimTemplate_System::DeleteAll()
{
    {
        // The inner block ends the iterator before the table is taken exclusively and reset below.
        Tolva_HashTable_It<Kovo_Gamescene_AnimTemplate> xIt(s_xAnimTemplatePtrTree);
        for (; xIt.IsValid(); xIt.Next())
        {
            // Leaving the library first lowers the shared tag counters the
            // template raised.
            s_xTemplateLibrary.Unregister(*xIt.GetCurrent());
            // Until the reset below the table still holds this freed pointer, so no lookup may run
            // during the sweep.
            delete xIt.GetCurrent();
        }
    }
    s_xTemplateLibrary.Clear();
    // One step covers the whole sweep however many templates went; holders only compare the value
    // for a change.
    ++s_uDeletionGeneration;
    s_xAnimTemplatePtrTree.AcquireExclusive();
    s_xAnimTemplatePtrTree.Internal_Reset();
    s_xAnimTemplatePtrTree.ReleaseExclusive();
}

void Kovo_Gamescene_AnimTemplate_System::Shutdown()
{
    DeleteAll();
    Kovo_Brain::SetAnimTemplateSource(nullptr, nullptr);
    // Cleared only while it is still this file's source, so one installed by other code since then
    // stays in place.
    if (Tolva_MoveData_GS2AnimationTemplate::GetTemplateSource() == &Kovo_Gamescene_AnimTemplate_System_Local::s_xMoveSource)
        Tolva_MoveData_GS2AnimationTemplate::SetTemplateSource(nullptr);
    delete s_pxThis;
    // Null lets a later Initialise build a new object and makes a second Shutdown harmless here,
    // since deleting null does nothing.
    s_pxThis = nullptr;
}

float Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate()
{
    return Tolva_Network::IsExternalNetworkActive() ? Tolva_Timers::GetServerAbsoluteTime() : Tolva_Timers::GetLocalScaledTime();
}

Kovo_Gamescene_AnimTemplate const* Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(unsigned int uID)
{
    // AddAnimTemplate refuses this id, so it can never be a key and the table need not be asked.
    if (uID == Kovo_Gamescene_AnimTemplate::kuNoID)
        return nullptr;
    return s_xAnimTemplatePtrTree.Find(uID);
}

bool Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(Kovo_Gamescene_AnimTemplate* pxTemplate)
{
    if (!pxTemplate || pxTemplate->GetID() == Kovo_Gamescene_AnimTemplate::kuNoID)
        return false;
    // Insert doubles as the duplicate check. It runs before the template is changed in any way, so
    // the caller gets a refused one back untouched.
    if (!s_xAnimTemplatePtrTree.Insert(pxTemplate->GetID(), pxTemplate))
        return false;
    // Zero is skipped when the counter wraps: 0xFFFFFFFF steps to 0 and then to 1, so no added
    // template gets serial 0. Shutdown does not reset the counter, so a template reloaded under an
    // old id still gets a new serial.
    if (++s_uLastSerial == 0)
        ++s_uLastSerial;
    pxTemplate->SetSerial(s_uLastSerial);
    RegisterTemplateWithResourceLibrary(*pxTemplate);
    return true;
}

bool Kovo_Gamescene_AnimTemplate_System::RegisterTemplateWithResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate)
{
    return s_xTemplateLibrary.Register(rxTemplate.GetID(), rxTemplate);
}

// Ends tag lookups only: the template stays in the id table and is still owned by the system.
void Kovo_Gamescene_AnimTemplate_System::UnregisterTemplateFromResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate)
{
    s_xTemplateLibrary.Unregister(rxTemplate);
}

unsigned int Kovo_Gamescene_AnimTemplate_System::FindMatchingTemplate(Tolva_MetaTag_Query const& rxQuery)
{
    Tolva_MetaTaggedResource_Library<Kovo_Gamescene_AnimTemplate>::Group xFound;
    // The empty test guards the xFound[0] below. When several templates match, the library's order
    // decides, as nothing here ranks them.
    if (!s_xTemplateLibrary.FindResources(rxQuery, xFound) || xFound.IsEmpty())
        return Kovo_Gamescene_AnimTemplate::kuNoID;
    return xFound[0]->GetID();
}

// Comparing pointers, not just ids, protects a held template from a duplicate. If id 16 is held
// and a second template with id 16 was refused, deleting the second leaves the table, the library
// and the generation alone. Unregistering and erasing both read the template, so they come before
// the delete. A null pointer is accepted, and the caller's pointer is null afterwards.
void Kovo_Gamescene_AnimTemplate_System::DeleteAnimTemplate(unsigned int, Kovo_Gamescene_AnimTemplate*& rpxTemplate)
{
    // A template the system still holds leaves the id table and the library
    // first: deleting it in place would leave both answering with freed
    // memory. The template's own id finds it; the one passed may be stale.
    if (rpxTemplate && s_xAnimTemplatePtrTree.Find(rpxTemplate->GetID()) == rpxTemplate)
    {
        s_xTemplateLibrary.Unregister(*rpxTemplate);
        s_xAnimTemplatePtrTree.Erase(rpxTemplate->GetID());
        ++s_uDeletionGeneration;
    }
    delete rpxTemplate;
    rpxTemplate = nullptr;
}
