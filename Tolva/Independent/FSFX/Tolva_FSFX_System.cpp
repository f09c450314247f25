/*
 * Owns the handlers and the stored templates of the full-screen effects and runs them each frame.
 * Update advances the handlers and the smoothed frame rate; Render sorts the handlers, counts the
 * components due by type, derives from the limits which occurrences remain, and then draws.
 * Templates reach the screen through handlers, two directly filled slots, or the cutscene system.
 * An override handler displaces the other handlers but not the slots or the cutscene. Handlers and
 * slots refer to stored templates, so they are let go before the container is emptied.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_FSFX_System_Local
{
namespace
{
// Caps how many components of one type index are drawn in a frame. Initialise sets all limits to 0
// before applying the table, so a type missing from it is not drawn at all.
struct SystemLimit
{
    unsigned int uTypeIndex, uLimit;
};
constexpr SystemLimit kaxSystemLimits[] = {{4, 1}, {10, 1}, {13, 1}, {15, 1}, {16, 2}, {17, 2}, {18, 1}};

// Adds to the caller's counters, one per type index, so they have to be zeroed beforehand.
void SystemCountComponents(void* pUser, unsigned int, float, Tolva_FSFX_Template const* pxTemplate)
{
    int* const piCounts = static_cast<int*>(pUser);
    for (Tolva_FSFX_Component const* pxComponent : pxTemplate->GetComponentList())
        ++piCounts[Tolva_FSFX_Component::GetIndexFromType(pxComponent->GetType())];
}
} // namespace
} // namespace Tolva_FSFX_System_Local

using namespace Tolva_FSFX_System_Local;

void Tolva_FSFX_System::Initialise()
{
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusValueMessageID, &HandleValueMessage);
    Platform_Initialise();
    PlatformProject_Initialise();
    // AddHandler answers null for an ID already in use, so a default handler that exists has to be
    // found rather than added.
    s_pxDefaultHandler = FindHandler(kuDefaultHandlerID);
    if (!s_pxDefaultHandler)
        s_pxDefaultHandler = AddHandler(kuDefaultHandlerID);
    SetFrameRateTable(60.0f);
    std::fill(s_auComponentAllowedLimits, s_auComponentAllowedLimits + kuNumTypeIndices, 0u);
    for (SystemLimit const& rxLimit : kaxSystemLimits)
        s_auComponentAllowedLimits[rxLimit.uTypeIndex] = rxLimit.uLimit;
}

void Tolva_FSFX_System::Reset()
{
    s_apxSortedTemplatesList[0].store(nullptr);
    s_apxSortedTemplatesList[1].store(nullptr);
    PlatformProject_Reset();
    Platform_Reset();
    if (s_pxDefaultHandler)
        s_pxDefaultHandler->ResetAllTemplates();
    SetFrameRateTable(60.0f);
}

void Tolva_FSFX_System::Shutdown()
{
    s_apxSortedTemplatesList[0].store(nullptr);
    s_apxSortedTemplatesList[1].store(nullptr);
    // The default handler lets go of its templates here, before DestroyAllResourceBanks destroys
    // them.
    RemoveHandler(s_pxDefaultHandler);
    s_pxDefaultHandler = nullptr;
    PlatformProject_Shutdown();
    Platform_Shutdown();
    s_xTemplateContainer.DestroyAllResourceBanks();
    s_uCurrentOverride = 0;
    s_xTemplateContainer.ClearOverrides();
}

// Filling all ten samples makes the average equal the given rate at once, instead of climbing from
// zero over ten frames.
void Tolva_FSFX_System::SetFrameRateTable(float fRate)
{
    std::fill(s_afFPSTable, s_afFPSTable + 10, fRate);
    s_fSmoothedFrameRate = fRate;
    s_uCurFPSTableEntry = 0;
}

void Tolva_FSFX_System::Update()
{
    for (Tolva_FSFX_Handler* pxHandler : s_xHandlerContainer)
        pxHandler->Update();
    // The table is a ring whose oldest sample is overwritten. Nine samples of 60 and one of 30
    // give 570 / 10 = 57, so a single slow frame moves the average only a little.
    s_afFPSTable[s_uCurFPSTableEntry] = Tolva_Timers::GetFrameRate();
    s_uCurFPSTableEntry = (s_uCurFPSTableEntry + 1) % 10;
    float fSum = 0.0f;
    for (float const f : s_afFPSTable)
        fSum += f;
    s_fSmoothedFrameRate = fSum / 10.0f;
}

// Null means either a duplicate ID or failed memory, and the existing handler is not returned. The
// system owns the handler until RemoveHandler deletes it.
Tolva_FSFX_Handler* Tolva_FSFX_System::AddHandler(unsigned int uID)
{
    if (FindHandler(uID))
        return nullptr;
    auto* pxHandler = new (std::nothrow) Tolva_FSFX_Handler(uID);
    if (pxHandler)
        s_xHandlerContainer.push_back(pxHandler);
    return pxHandler;
}

void Tolva_FSFX_System::RemoveHandler(Tolva_FSFX_Handler* pxHandler)
{
    // Only addresses are compared, so a pointer that is not in the container is ignored without
    // being read.
    auto const it = std::find(s_xHandlerContainer.begin(), s_xHandlerContainer.end(), pxHandler);
    if (!pxHandler || it == s_xHandlerContainer.end())
        return;
    // The shared pointers and the container entry go before the reset and the delete, so nothing
    // run by ResetAllTemplates can reach the dying handler through this class.
    if (s_pxOverrideHandler == pxHandler)
        s_pxOverrideHandler = nullptr;
    if (s_pxDefaultHandler == pxHandler)
        s_pxDefaultHandler = nullptr;
    s_xHandlerContainer.erase(it);
    pxHandler->ResetAllTemplates();
    delete pxHandler;
}

Tolva_FSFX_Handler* Tolva_FSFX_System::FindHandler(unsigned int uID)
{
    for (Tolva_FSFX_Handler* pxHandler : s_xHandlerContainer)
        if (pxHandler->GetID() == uID)
            return pxHandler;
    return nullptr;
}

// One override handler at a time; it stays in force until RemoveHandler takes it away. It also
// sits in the ordinary container, so Update and the sorting reach it there.
Tolva_FSFX_Handler* Tolva_FSFX_System::AddOverrideHandler(unsigned int uID)
{
    if (s_pxOverrideHandler)
        return nullptr;
    Tolva_FSFX_Handler* pxHandler = AddHandler(uID);
    if (pxHandler)
        s_pxOverrideHandler = pxHandler;
    return pxHandler;
}

void Tolva_FSFX_System::ClearAllHandlerTemplates()
{
    for (Tolva_FSFX_Handler* pxHandler : s_xHandlerContainer)
        pxHandler->ResetAllTemplates();
}

void Tolva_FSFX_System::SetValueInDefaultHandler(unsigned int uID, float fValue, float fTime)
{
    if (s_pxDefaultHandler)
        s_pxDefaultHandler->SetValue(uID, fValue, fTime);
}

// With the same ID in several handlers the earliest in the container decides. A result of 0 can
// mean no item or an item whose value is 0.
float Tolva_FSFX_System::GetFirstValueFromAllHandlers(unsigned int uID)
{
    for (Tolva_FSFX_Handler const* pxHandler : s_xHandlerContainer)
        if (Tolva_FSFX_HandlerItem const* pxItem = pxHandler->GetHandlerItemByHash(uID))
            return pxItem->m_fValue;
    return 0.0f;
}

// Answers false only for a message that is not its own. One of the right kind counts as handled
// even when its contents are refused.
bool Tolva_FSFX_System::HandleValueMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusValueMessageID)
        return false;
    if (pxMessage->uDataSize != 12 || !pxMessage->pData)
    {
        Tolva_CommandConsole::Printf("Message %u (full-screen effect value): %u bytes, 12 expected; ignored",
                                     static_cast<unsigned int>(kusValueMessageID), static_cast<unsigned int>(pxMessage->uDataSize));
        return true;
    }
    unsigned int uHash = 0;
    float fValue = 0.0f, fTime = 0.0f;
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // Copied byte by byte because the data need not be aligned: hash at 0, value at 4, time at 8,
    // in the machine's own byte order.
    std::memcpy(&uHash, pucData, 4);
    std::memcpy(&fValue, pucData + 4, 4);
    std::memcpy(&fTime, pucData + 8, 4);
    if (!std::isfinite(fValue) || !std::isfinite(fTime))
    {
        Tolva_CommandConsole::Printf("Message %u (full-screen effect value): template 0x%08X with a value or time that is "
                                     "not a number; ignored",
                                     static_cast<unsigned int>(kusValueMessageID), uHash);
        return true;
    }
    // The lookup only tests that a template exists under the current override; the handler
    // receives the hash as it was sent.
    if (uHash && FindTemplate(uHash))
        SetValueInDefaultHandler(uHash, fValue, fTime);
    return true;
}

// Takes over the template in either case. When the container refuses it the object is deleted, so
// the caller must not use the pointer after false.
bool Tolva_FSFX_System::AddTemplate(Tolva_FSFX_Template* pxTemplate)
{
    if (!pxTemplate)
        return false;
    if (!s_xTemplateContainer.AddResource(pxTemplate->m_uNameHash, pxTemplate))
    {
        delete pxTemplate;
        return false;
    }
    return true;
}

// With an override active the hash is first translated, so the result can belong to a different
// name than the one asked for.
Tolva_FSFX_Template const* Tolva_FSFX_System::FindTemplate(unsigned int uHash)
{
    if (s_uCurrentOverride)
        uHash = s_xTemplateContainer.GetOverride(s_uCurrentOverride, uHash);
    return s_xTemplateContainer.GetResource(uHash);
}

// Returns the slot taken, or -1 when the template is unknown or both slots are full. The caller
// needs the number for the update and remove calls.
int Tolva_FSFX_System::AddExistingTemplate(unsigned int uHash)
{
    if (s_uCurrentOverride)
        uHash = s_xTemplateContainer.GetOverride(s_uCurrentOverride, uHash);
    Tolva_FSFX_Template* pxTemplate = s_xTemplateContainer.GetResource(uHash);
    if (!pxTemplate)
        return -1;
    for (int i = 0; i < 2; ++i)
    {
        // Must be set back to null on each pass, because a failed exchange writes the slot's
        // current content into it. The exchange fills a slot only if it is still empty, so two
        // callers cannot both claim it.
        Tolva_FSFX_Template* pxEmpty = nullptr;
        if (s_apxSortedTemplatesList[i].compare_exchange_strong(pxEmpty, pxTemplate))
            return i;
    }
    return -1;
}

bool Tolva_FSFX_System::UpdateExistingTemplate(int iSlot, float fIntensity)
{
    if (iSlot < 0 || iSlot > 1)
        return false;
    Tolva_FSFX_Template* pxTemplate = s_apxSortedTemplatesList[iSlot].load();
    if (!pxTemplate)
        return false;
    // The intensity lives in the template itself, so if both slots hold the same template the last
    // update counts for both.
    pxTemplate->m_fFixedIntensity = fIntensity;
    return pxTemplate->m_bEnvironmental;
}

int Tolva_FSFX_System::RemoveExistingTemplate(int iSlot)
{
    if (iSlot == 0 || iSlot == 1)
        s_apxSortedTemplatesList[iSlot].store(nullptr);
    // Always -1, so a caller can store the result over its slot number; the update and remove
    // calls ignore that value.
    return -1;
}

// Has to visit the same templates that RenderAll draws, since the counts made from it decide which
// occurrences remain. Slot and cutscene templates come with ID 0 and -1 or -2 in the third
// argument, which tells them apart from handler items. The filter applies to handlers only.
void Tolva_FSFX_System::EnumerateRenderedTemplates(Tolva_FSFX_Handler::EnumerateCallback pfnCallback, void* pUser,
                                                   unsigned int uFilter)
{
    if (!pfnCallback)
        return;
    if (!s_pxOverrideHandler)
        for (Tolva_FSFX_Handler const* pxHandler : s_xHandlerContainer)
            pxHandler->EnumerateRenderedTemplates(pfnCallback, pUser, uFilter);
    for (auto const& rxSlot : s_apxSortedTemplatesList)
        if (Tolva_FSFX_Template const* pxTemplate = rxSlot.load())
            pfnCallback(pUser, 0, -1.0f, pxTemplate);
    if (Tolva_FSFX_Template const* pxCutscene = Tolva_Cutscene_System::GetFSFXTemplate())
        pfnCallback(pUser, 0, -2.0f, pxCutscene);
    if (s_pxOverrideHandler)
        s_pxOverrideHandler->EnumerateRenderedTemplates(pfnCallback, pUser, uFilter);
}

void Tolva_FSFX_System::UpdateComponentOccurrencyCounters(int* piCounts, int* piFirst)
{
    EnumerateRenderedTemplates(&SystemCountComponents, piCounts, 0);
    for (unsigned int i = 0; i < kuNumTypeIndices; ++i)
    {
        int const iLimit = static_cast<int>(s_auComponentAllowedLimits[i]);
        // Leaves the last occurrences within the limit: five counted with a limit of 2 moves the
        // first to 3, so numbers 3 and 4 remain. With a limit of 0 the first equals the count and
        // none remain.
        if (piCounts[i] - piFirst[i] > iLimit)
            piFirst[i] = piCounts[i] - iLimit;
    }
}

void Tolva_FSFX_System::SetViewport(float fX, float fY, float fWidth, float fHeight)
{
    // An unchanged viewport is not sent to the platform again, which relies on the stored values
    // matching what the platform has.
    if (fX == m_fX && fY == m_fY && fWidth == m_fWidth && fHeight == m_fHeight)
        return;
    m_fX = fX;
    m_fY = fY;
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    Platform_SetViewport(fX, fY, fWidth, fHeight);
}

void Tolva_FSFX_System::RenderAll(int* piCounts, int const* piFirst, int const* piLimits)
{
    if (s_pxOverrideHandler)
        s_pxOverrideHandler->Render(piCounts, piFirst, piLimits);
    else
        for (Tolva_FSFX_Handler const* pxHandler : s_xHandlerContainer)
            pxHandler->Render(piCounts, piFirst, piLimits);
    for (auto const& rxSlot : s_apxSortedTemplatesList)
        if (Tolva_FSFX_Template const* pxTemplate = rxSlot.load())
            pxTemplate->RenderWithFixedIntensity(piCounts, piFirst, piLimits);
    Tolva_Cutscene_System::RenderFSFX(piCounts, piFirst, piLimits);
}

void Tolva_FSFX_System::Render()
{
    if (!Tolva_Render::IsSystemEnabled(4))
        return;
    // Sorting also validates the blended templates, so it comes before the counting, which needs
    // their rebuilt component lists.
    for (Tolva_FSFX_Handler* pxHandler : s_xHandlerContainer)
        pxHandler->SortActiveFSFX();
    int aiCounts[kuNumTypeIndices] = {}, aiFirst[kuNumTypeIndices] = {}, aiLimits[kuNumTypeIndices] = {};
    UpdateComponentOccurrencyCounters(aiCounts, aiFirst);
    for (unsigned int i = 0; i < kuNumTypeIndices; ++i)
        aiLimits[i] = static_cast<int>(s_auComponentAllowedLimits[i]);
    // The drawing pass counts occurrences again from zero, so the totals of the counting pass must
    // not remain.
    std::fill(aiCounts, aiCounts + kuNumTypeIndices, 0);
    Platform_BeginRender();
    // Written directly, without a platform call, on the footing that a frame begins with the full
    // viewport. The SetViewport call after drawing then reaches the platform only if an effect
    // changed it.
    m_fX = m_fY = 0.0f;
    m_fWidth = m_fHeight = 1.0f;
    RenderAll(aiCounts, aiFirst, aiLimits);
    SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    Platform_EndRender();
}
