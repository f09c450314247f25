// Gamescene template messages: the bytes are a run of steps handed to a
// client physical object with an animation and a movement system holding the
// template move, over a template system with template 71 (two entries). Each
// step is a byte and what follows it: 0 a template record (message 61, the
// next 40 bytes or what is left), 1 a template move start (199, the next 56
// bytes or what is left), 2 a move abort (200, 8 bytes), 3 a frame of (the
// next byte / 16) s on the template clock, any other byte the template
// deleted or added again. The object must survive every step and tear down
// cleanly; its reported pose must stay finite.
// Seeds: written by hand (corpus/gamescene_template_messages).
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace Fuzz_gamescene_template_messages_Local
{
namespace
{
constexpr unsigned int kuTemplate = 71u;

void AddTemplate()
{
    if (Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(kuTemplate))
        return;
    auto* pxTemplate = new Kovo_Gamescene_AnimTemplate();
    pxTemplate->Test_SetID(kuTemplate);
    pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(Tolva_GetHashID("fz_gs_walk"), 0x41u));
    pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(Tolva_GetHashID("fz_gs_idle"), 0x40u, 0u, 2u, 0.25f));
    if (!Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(pxTemplate))
        delete pxTemplate;
}

void DeleteTemplate()
{
    if (Kovo_Gamescene_AnimTemplate const* pxHeld = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(kuTemplate))
    {
        auto* pxTemplate = const_cast<Kovo_Gamescene_AnimTemplate*>(pxHeld);
        Kovo_Gamescene_AnimTemplate_System::DeleteAnimTemplate(kuTemplate, pxTemplate);
    }
}

void SetUpOnce()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    if (Tolva_Animation_System::NewSkin("fz_gs_skin", pxSkin))
    {
        pxSkin->Initialise(0, 1);
        pxSkin->m_piParents[0] = -1;
        pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    Kovo_TestAnimTemplates::FileClip("fz_gs_walk", 1.0f, true);
    Kovo_TestAnimTemplates::FileClip("fz_gs_idle", 2.0f, false);
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    AddTemplate();
}
} // namespace
} // namespace Fuzz_gamescene_template_messages_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_gamescene_template_messages_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x4000)
        return 0;
    SetUpOnce();
    AddTemplate();
    float fNow = 10.0f;
    Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
    {
        auto const pxObject = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, 6900u);
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Tolva_GetHashID("fz_gs_skin");
        xUpdate.uAnimHash = Tolva_GetHashID("fz_gs_idle");
        pxObject->ProcessClientUpdate(xUpdate, 1.0f, true, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
        pxObject->InitialiseMovementSystem();
        size_t uAt = 0;
        while (uAt < uSize)
        {
            uint8_t const ucStep = pData[uAt++];
            size_t const uLeft = uSize - uAt;
            auto const Take = [&](size_t uWant) {
                unsigned int const uGot = static_cast<unsigned int>(uLeft < uWant ? uLeft : uWant);
                uAt += uGot;
                return uGot;
            };
            switch (ucStep)
            {
            case 0:
            {
                uint8_t const* pRecord = pData + uAt;
                Tolva_FuzzSupport::DeliverCopy(*pxObject, 61, pRecord, Take(40));
                break;
            }
            case 1:
            {
                uint8_t const* pStart = pData + uAt;
                Tolva_FuzzSupport::DeliverCopy(*pxObject, 199, pStart, Take(56));
                break;
            }
            case 2:
            {
                uint8_t const* pAbort = pData + uAt;
                Tolva_FuzzSupport::DeliverCopy(*pxObject, 200, pAbort, Take(8));
                break;
            }
            case 3:
            {
                float const fStep = uLeft ? static_cast<float>(pData[uAt]) / 16.0f : 0.1f;
                Take(1);
                fNow += fStep;
                Tolva_TimersTestAccess::SetFrameTime(fStep);
                Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
                pxObject->Update();
                break;
            }
            default:
                if (Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(kuTemplate))
                    DeleteTemplate();
                else
                    AddTemplate();
                break;
            }
            Tolva_Vector_3 const& xAt = pxObject->GetCurrentPosition();
            if (!std::isfinite(xAt.x) || !std::isfinite(xAt.y) || !std::isfinite(xAt.z))
                __builtin_trap();
        }
        pxObject->PreDestructionShutdown();
    }
    // Nothing of this input is left for the next one (or the process's end).
    DeleteTemplate();
    Tolva_TimersTestAccess::SetFrameTime(0.0f);
    return 0;
}
