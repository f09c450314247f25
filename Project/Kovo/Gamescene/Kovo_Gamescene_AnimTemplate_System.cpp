#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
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
    rxInfo.m_bOffsetDefined = pxTemplate->GetMovementOffset(Kovo_Gamescene_AnimTemplate_Entry::kfForever, rxContext,
                                                            rxInfo.m_xOffset, rxInfo.m_xRotation);
    return true;
}
} // namespace
} // namespace Kovo_Gamescene_AnimTemplate_System_Local

Kovo_Gamescene_AnimTemplate* Kovo_Gamescene_AnimTemplate_System::CreateAnimTemplate(unsigned int uType)
{
    if (uType == Kovo_Gamescene_AnimTemplate::kuTypeFidget)
        return new (std::nothrow) Kovo_Gamescene_FidgetAnimTemplate();
    return new (std::nothrow) Kovo_Gamescene_AnimTemplate(Kovo_Gamescene_AnimTemplate::kuTypePlain);
}

void Kovo_Gamescene_AnimTemplate_System::Initialise()
{
    if (!s_pxThis)
    {
        s_pxThis = Project_CreateAnimTemplateSystem();
        if (!s_pxThis)
            s_pxThis = new (std::nothrow) Kovo_Gamescene_AnimTemplate_System();
    }
    Kovo_Brain::SetAnimTemplateSource(&Kovo_Gamescene_AnimTemplate_System_Local::FindForBrain, &GetTimeForAnimTemplate);
}

void Kovo_Gamescene_AnimTemplate_System::DeleteAll()
{
    {
        Tolva_HashTable_It<Kovo_Gamescene_AnimTemplate> xIt(s_xAnimTemplatePtrTree);
        for (; xIt.IsValid(); xIt.Next())
        {
            // Leaving the library first lowers the shared tag counters the
            // template raised.
            s_xTemplateLibrary.Unregister(*xIt.GetCurrent());
            delete xIt.GetCurrent();
        }
    }
    s_xTemplateLibrary.Clear();
    s_xAnimTemplatePtrTree.AcquireExclusive();
    s_xAnimTemplatePtrTree.Internal_Reset();
    s_xAnimTemplatePtrTree.ReleaseExclusive();
}

void Kovo_Gamescene_AnimTemplate_System::Shutdown()
{
    DeleteAll();
    Kovo_Brain::SetAnimTemplateSource(nullptr, nullptr);
    delete s_pxThis;
    s_pxThis = nullptr;
}

float Kovo_Gamescene_AnimTemplate_System::GetTimeForAnimTemplate()
{
    return Tolva_Network::IsExternalNetworkActive() ? Tolva_Timers::GetServerAbsoluteTime() : Tolva_Timers::GetLocalScaledTime();
}

Kovo_Gamescene_AnimTemplate const* Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(unsigned int uID)
{
    if (uID == Kovo_Gamescene_AnimTemplate::kuNoID)
        return nullptr;
    return s_xAnimTemplatePtrTree.Find(uID);
}

bool Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(Kovo_Gamescene_AnimTemplate* pxTemplate)
{
    if (!pxTemplate || pxTemplate->GetID() == Kovo_Gamescene_AnimTemplate::kuNoID)
        return false;
    if (!s_xAnimTemplatePtrTree.Insert(pxTemplate->GetID(), pxTemplate))
        return false;
    RegisterTemplateWithResourceLibrary(*pxTemplate);
    return true;
}

bool Kovo_Gamescene_AnimTemplate_System::RegisterTemplateWithResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate)
{
    return s_xTemplateLibrary.Register(rxTemplate.GetID(), rxTemplate);
}

void Kovo_Gamescene_AnimTemplate_System::UnregisterTemplateFromResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate)
{
    s_xTemplateLibrary.Unregister(rxTemplate);
}

unsigned int Kovo_Gamescene_AnimTemplate_System::FindMatchingTemplate(Tolva_MetaTag_Query const& rxQuery)
{
    Tolva_MetaTaggedResource_Library<Kovo_Gamescene_AnimTemplate>::Group xFound;
    if (!s_xTemplateLibrary.FindResources(rxQuery, xFound) || xFound.IsEmpty())
        return Kovo_Gamescene_AnimTemplate::kuNoID;
    return xFound[0]->GetID();
}

void Kovo_Gamescene_AnimTemplate_System::DeleteAnimTemplate(unsigned int, Kovo_Gamescene_AnimTemplate*& rpxTemplate)
{
    delete rpxTemplate;
    rpxTemplate = nullptr;
}
