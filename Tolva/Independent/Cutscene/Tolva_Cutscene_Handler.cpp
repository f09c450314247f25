/*
 * Keeps the loaded cutscenes in an owning table keyed by name hash, and the started ones in a
 * second table of plain pointers into it. Walks of the current table go through WalkCurrent, which
 * raises a depth counter; while it is above zero, CutsceneStarted and CutsceneFinished park their
 * change in a pending table, and Update or StopAllCutscenes merges it later. Destroying a cutscene
 * therefore has to clear its key from the current and pending tables too, or a later walk would
 * follow a dangling pointer.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Handler.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include <algorithm>

Tolva_Cutscene_Handler::Tolva_Cutscene_Handler() = default;
Tolva_Cutscene_Handler::~Tolva_Cutscene_Handler()
{
    // Cutscenes finishing in their destructors leave the tables alone.
    m_xCurrent.clear();
    m_xPendingAdditions.clear();
    m_xPendingRemovals.clear();
    // A nonzero depth sends CutsceneFinished down its parking path, so a finish during the clear
    // below only touches the pending tables, which nothing applies afterwards.
    m_iWalkDepth = 1;
    // Cleared here and not left to the member destructors: members die in reverse order of
    // declaration, so the pending tables would already be gone when the cutscenes in m_xAll
    // finish.
    m_xAll.clear();
}

Tolva_Cutscene* Tolva_Cutscene_Handler::Find(Table const& rxTable, unsigned int uKey)
{
    for (Entry const& rxEntry : rxTable)
        if (rxEntry.first == uKey)
            return rxEntry.second;
    return nullptr;
}

bool Tolva_Cutscene_Handler::Erase(Table& rxTable, unsigned int uKey)
{
    auto const it = std::find_if(rxTable.begin(), rxTable.end(), [uKey](Entry const& rxEntry) { return rxEntry.first == uKey; });
    if (it == rxTable.end())
        return false;
    rxTable.erase(it);
    return true;
}

// Keeps keys unique: a key already present gets the new pointer in its old place, so its turn in
// the walk order does not change.
void Tolva_Cutscene_Handler::Insert(Table& rxTable, unsigned int uKey, Tolva_Cutscene* pxCutscene)
{
    for (Entry& rxEntry : rxTable)
        if (rxEntry.first == uKey)
        {
            rxEntry.second = pxCutscene;
            return;
        }
    rxTable.emplace_back(uKey, pxCutscene);
}

template <class F>
void Tolva_Cutscene_Handler::WalkCurrent(F&& pfnStep)
{
    // The guard lowers the depth again on every way out, including the early return when a step
    // answers false.
    Walk const xWalk(*this);
    // By index: a step may add to or remove from the current table directly.
    for (size_t u = 0; u < m_xCurrent.size(); ++u)
    {
        // A copy, because a step that inserts into the table can reallocate it and leave a
        // reference dangling.
        Entry xEntry = m_xCurrent[u];
        if (!pfnStep(xEntry.first, xEntry.second))
            return;
    }
}

Tolva_Cutscene* Tolva_Cutscene_Handler::GetCutsceneByHash(unsigned int uNameHash) const
{
    for (auto const& rxEntry : m_xAll)
        if (rxEntry.first == uNameHash)
            return rxEntry.second.get();
    return nullptr;
}

void Tolva_Cutscene_Handler::AddCutscene(Tolva_Cutscene* pxCutscene)
{
    if (!pxCutscene)
        return;
    // Ownership is taken before the duplicate test, so the early return below destroys the
    // rejected cutscene. The caller must not use its pointer after that; looking the hash up again
    // shows which cutscene is held.
    std::unique_ptr<Tolva_Cutscene> xOwned(pxCutscene);
    unsigned int const uKey = pxCutscene->m_uNameHash;
    if (GetCutsceneByHash(uKey))
        return;
    m_xAll.emplace_back(uKey, std::move(xOwned));
}

void Tolva_Cutscene_Handler::DestroyOwned(unsigned int uNameHash)
{
    for (auto it = m_xAll.begin(); it != m_xAll.end(); ++it)
        if (it->first == uNameHash)
        {
            // Must come before the destruction, while the pointer still names a live cutscene.
            Tolva_Cutscene_System::ReleaseFinishingSoundtracksOf(it->second.get());
            // The cutscene is moved out and its entry erased before it is destroyed, so a
            // destructor that calls back into the handler no longer finds it, and no iterator is
            // in use by then.
            std::unique_ptr<Tolva_Cutscene> xDoomed = std::move(it->second);
            m_xAll.erase(it);
            xDoomed.reset();
            return;
        }
}

// Compares the pointer as well as the hash, so another cutscene held under the same name hash is
// not deleted by mistake.
void Tolva_Cutscene_Handler::RemoveCutscene(Tolva_Cutscene* pxCutscene)
{
    if (pxCutscene && GetCutsceneByHash(pxCutscene->m_uNameHash) == pxCutscene)
        DeleteCutsceneByHash(pxCutscene->m_uNameHash);
}

void Tolva_Cutscene_Handler::DeleteCutsceneByHash(unsigned int uNameHash)
{
    Erase(m_xCurrent, uNameHash);
    DestroyOwned(uNameHash);
    // A playing cutscene finishing in its destructor may have parked itself.
    Erase(m_xCurrent, uNameHash);
    // Both pending tables are cleared as well; otherwise the next ApplyPending could put a pointer
    // to the destroyed cutscene back into the current table.
    Erase(m_xPendingAdditions, uNameHash);
    Erase(m_xPendingRemovals, uNameHash);
}

void Tolva_Cutscene_Handler::AddToCurrentCutscenes(unsigned int uNameHash, Tolva_Cutscene* pxCutscene)
{
    Insert(m_xCurrent, uNameHash, pxCutscene);
}

void Tolva_Cutscene_Handler::RemoveFromCurrentCutscenes(unsigned int uNameHash) { Erase(m_xCurrent, uNameHash); }

// During a walk a start first cancels a parked removal of the same key. If a current cutscene
// finishes and restarts within one walk, the finish parks a removal, the start erases it, and the
// cutscene simply keeps its entry.
void Tolva_Cutscene_Handler::CutsceneStarted(Tolva_Cutscene* pxCutscene)
{
    unsigned int const uKey = Tolva_GetHashID(pxCutscene->m_xName.c_str());
    if (m_iWalkDepth == 0)
        Insert(m_xCurrent, uKey, pxCutscene);
    else if (!Erase(m_xPendingRemovals, uKey))
        Insert(m_xPendingAdditions, uKey, pxCutscene);
}

// Mirror of CutsceneStarted: a cutscene that starts and finishes within one walk has its parked
// addition erased and never reaches the current table.
void Tolva_Cutscene_Handler::CutsceneFinished(Tolva_Cutscene* pxCutscene)
{
    unsigned int const uKey = Tolva_GetHashID(pxCutscene->m_xName.c_str());
    if (m_iWalkDepth == 0)
        Erase(m_xCurrent, uKey);
    else if (!Erase(m_xPendingAdditions, uKey))
        Insert(m_xPendingRemovals, uKey, pxCutscene);
}

// Started and finished calls never leave one key in both tables, so the order of the two loops
// does not affect the result. Neither loop calls into a cutscene, so the pending tables cannot
// change under them.
void Tolva_Cutscene_Handler::ApplyPending()
{
    for (Entry const& rxEntry : m_xPendingAdditions)
        Insert(m_xCurrent, rxEntry.first, rxEntry.second);
    m_xPendingAdditions.clear();
    for (Entry const& rxEntry : m_xPendingRemovals)
        Erase(m_xCurrent, rxEntry.first);
    m_xPendingRemovals.clear();
}

void Tolva_Cutscene_Handler::Update()
{
    // A nested call made from inside a walk leaves the pending tables for a later Update.
    if (m_iWalkDepth == 0)
        ApplyPending();
    float const fTimeStep = Tolva_Timers::GetGameTime();
    WalkCurrent([fTimeStep](unsigned int, Tolva_Cutscene* pxCutscene) {
        // The entry alone does not prove that a cutscene plays: one that finished earlier in this
        // walk stays in the table until its parked removal is applied.
        if (pxCutscene && pxCutscene->m_bServerRun && pxCutscene->IsPlaying())
            pxCutscene->Update(fTimeStep);
        return true;
    });
}

void Tolva_Cutscene_Handler::StopAllCutscenes()
{
    // Merged first so that cutscenes whose start is still parked are finished too.
    ApplyPending();
    WalkCurrent([](unsigned int, Tolva_Cutscene* pxCutscene) {
        if (pxCutscene && pxCutscene->IsPlaying())
        {
            pxCutscene->Finish();
            pxCutscene->PerformEndOfCutsceneTasks();
        }
        return true;
    });
    // The finishes above ran with the depth raised and so parked removals; emptying all three
    // tables drops those together with the entries they refer to.
    m_xCurrent.clear();
    m_xPendingAdditions.clear();
    m_xPendingRemovals.clear();
}

void Tolva_Cutscene_Handler::Reset()
{
    StopAllCutscenes();
    // Each call removes one entry from m_xAll, so the loop ends. Taking the last entry means the
    // erase has nothing to shift.
    while (!m_xAll.empty())
        DeleteCutsceneByHash(m_xAll.back().first);
    Tolva_Cutscene_Actor::ResetPlayerControlEuler();
}

bool Tolva_Cutscene_Handler::GetCanSkipCutscenes()
{
    // Stays true when no playing cutscene controls the camera.
    bool bCanSkip = true;
    float const fSkipTime = Tolva_Cutscene_System::GetCutsceneSkipTime();
    WalkCurrent([&bCanSkip, fSkipTime](unsigned int, Tolva_Cutscene* pxCutscene) {
        if (!pxCutscene || !pxCutscene->ControlsCamera() || !pxCutscene->IsPlaying())
            return true;
        // The time must be strictly past the limit. With a skip time of 2 and a start time of 1, a
        // clock at 3 gives 2 > 2 and blocks skipping, while 3.5 gives 2.5 > 2 and allows it.
        if (!pxCutscene->HasFlag(Tolva_Cutscene::kuFlagSkippable) ||
            !(pxCutscene->GetCurrentTime() - pxCutscene->m_fStartTime > fSkipTime))
            bCanSkip = false;
        // The first cutscene that blocks skipping settles the answer and ends the walk.
        return bCanSkip;
    });
    return bCanSkip;
}

// Tests neither the skippable flag nor the skip time; a caller that wants those rules kept asks
// GetCanSkipCutscenes first.
void Tolva_Cutscene_Handler::SkipCutscenes()
{
    WalkCurrent([](unsigned int, Tolva_Cutscene* pxCutscene) {
        if (pxCutscene && pxCutscene->ControlsCamera() && pxCutscene->IsPlaying())
            pxCutscene->SkipToEndOfCutscene();
        return true;
    });
}

bool Tolva_Cutscene_Handler::ShouldRenderWidescreenBars()
{
    bool bBars = false;
    WalkCurrent([&bBars](unsigned int, Tolva_Cutscene* pxCutscene) {
        bBars = pxCutscene && pxCutscene->ShouldRenderWidescreenBars();
        // Stops at the first cutscene that wants bars, so a later one cannot overwrite the true.
        return !bBars;
    });
    return bBars;
}

void Tolva_Cutscene_Handler::RenderSubtitles()
{
    if (Tolva_Cutscene_System::GetNumCutscenesControllingCamera() == 0)
        return;
    WalkCurrent([](unsigned int, Tolva_Cutscene* pxCutscene) {
        if (pxCutscene)
            pxCutscene->RenderSubtitles();
        return true;
    });
}

void Tolva_Cutscene_Handler::TraverseAllCutscenes(TraverseCallbackUser pfnCallback, void* pUser)
{
    if (!pfnCallback)
        return;
    // The size is read again on each pass, so cutscenes the callback adds are visited as well.
    // This walk does not raise the depth: unless a current-table walk is also running, starts and
    // finishes made by the callback change the current table at once.
    for (size_t u = 0; u < m_xAll.size(); ++u)
    {
        // The callback gets the address of this local copy, so writing through it does not change
        // what the handler owns.
        Tolva_Cutscene* pxCutscene = m_xAll[u].second.get();
        if (!pfnCallback(m_xAll[u].first, &pxCutscene, pUser))
            return;
    }
}

void Tolva_Cutscene_Handler::TraverseAllCutscenes(TraverseCallback pfnCallback)
{
    if (!pfnCallback)
        return;
    for (size_t u = 0; u < m_xAll.size(); ++u)
    {
        Tolva_Cutscene* pxCutscene = m_xAll[u].second.get();
        pfnCallback(m_xAll[u].first, &pxCutscene);
    }
}

void Tolva_Cutscene_Handler::TraverseCurrentCutscenes(TraverseCallbackUser pfnCallback, void* pUser)
{
    if (!pfnCallback)
        return;
    WalkCurrent([pfnCallback, pUser](unsigned int uKey, Tolva_Cutscene* pxCutscene) { return pfnCallback(uKey, &pxCutscene, pUser); });
}

void Tolva_Cutscene_Handler::TraverseCurrentCutscenes(TraverseCallback pfnCallback)
{
    if (!pfnCallback)
        return;
    WalkCurrent([pfnCallback](unsigned int uKey, Tolva_Cutscene* pxCutscene) {
        pfnCallback(uKey, &pxCutscene);
        return true;
    });
}

bool Tolva_Cutscene_Handler::IsAnyPlaying_Callback(unsigned int, Tolva_Cutscene** ppxCutscene, void* pResult)
{
    if (ppxCutscene && *ppxCutscene && pResult)
        *static_cast<bool*>(pResult) = (*ppxCutscene)->IsPlaying();
    return true;
}

bool Tolva_Cutscene_Handler::RenameCutscene(char const* szOldName, char const* szNewName)
{
    if (!szOldName || !szNewName)
        return false;
    unsigned int const uOld = Tolva_GetHashID(szOldName);
    unsigned int const uNew = Tolva_GetHashID(szNewName);
    Tolva_Cutscene* const pxCutscene = GetCutsceneByHash(uOld);
    // Renaming to the name already in use also fails here, because the new hash is then held by
    // the cutscene itself.
    if (!pxCutscene || GetCutsceneByHash(uNew))
        return false;
    // Only the key changes; the owning pointer and its place in the load order stay.
    for (auto& rxEntry : m_xAll)
        if (rxEntry.first == uOld)
            rxEntry.first = uNew;
    Erase(m_xCurrent, uOld);
    Insert(m_xCurrent, uNew, pxCutscene);
    // Name and stored hash must change together: the started and finished calls hash the name,
    // while RemoveCutscene looks up the stored hash.
    pxCutscene->m_xName = Tolva_String(szNewName);
    pxCutscene->m_uNameHash = uNew;
    return true;
}

// Either output may be null, and both are left untouched when the answer is false. The cutscene
// handed back stays owned by the handler.
bool Tolva_Cutscene_Handler::GetCutsceneStartPosition(Tolva_Vector_3* pxPosition, Tolva_Cutscene const** ppxCutscene) const
{
    for (auto const& rxEntry : m_xAll)
    {
        Tolva_Cutscene const* const pxCutscene = rxEntry.second.get();
        if (!pxCutscene->HasFlag(Tolva_Cutscene::kuFlagOpening) || !pxCutscene->ControlsCamera())
            continue;
        if (pxPosition)
            pxCutscene->GetFirstCameraStartPosition(*pxPosition);
        if (ppxCutscene)
            *ppxCutscene = pxCutscene;
        return true;
    }
    return false;
}

Tolva_Cutscene_Actor* Tolva_Cutscene_Handler::FindCutsceneActor(unsigned int uId) const
{
    for (auto const& rxEntry : m_xAll)
        if (Tolva_Cutscene_Actor* const pxActor = rxEntry.second->FindCutsceneActor(uId))
            return pxActor;
    return nullptr;
}

void Tolva_Cutscene_Handler::ResetEnabledEventFlags()
{
    for (auto const& rxEntry : m_xAll)
        rxEntry.second->m_uEnabledEventFlags = 0xFFFFFFFFu;
}
