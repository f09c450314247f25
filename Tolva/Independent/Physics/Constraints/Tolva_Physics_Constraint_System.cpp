/*
 * Keeps the one-body and two-body constraint records in two static collections and hands out their
 * keys from one shared counter. Because both kinds draw on that counter, a key names at most one
 * record across the two collections, which lets Destroy work without being told the kind.
 * Initialise, Reset and Shutdown all run Empty, after which an old key may come to name a new
 * record.
 */
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"

#include <climits>

// Whichever of these and the body pool goes first at exit, nothing breaks:
// the collections forget their bodies when they go (see their destructor).
Tolva_Physics_Constraint_Collection<Tolva_Physics_Constraint_OneBody> Tolva_Physics_Constraint_System::s_xOneBodyCollection;
Tolva_Physics_Constraint_Collection<Tolva_Physics_Constraint_TwoBody> Tolva_Physics_Constraint_System::s_xTwoBodyCollection;
uint32_t Tolva_Physics_Constraint_System::m_uNextFreeHandle = 0;

void Tolva_Physics_Constraint_System::Empty()
{
    s_xOneBodyCollection.Clear();
    s_xTwoBodyCollection.Clear();
    m_uNextFreeHandle = 0;
}

void Tolva_Physics_Constraint_System::Initialise() { Empty(); }
void Tolva_Physics_Constraint_System::Reset() { Empty(); }
void Tolva_Physics_Constraint_System::Shutdown() { Empty(); }

void Tolva_Physics_Constraint_System::Update()
{
    // Both erasures come before either update, so a record already marked broken is not updated
    // again. One that breaks during the updates below can still be found until the next call.
    s_xOneBodyCollection.EraseDestroyedEntries();
    s_xTwoBodyCollection.EraseDestroyedEntries();
    s_xTwoBodyCollection.UpdateAll();
    s_xOneBodyCollection.UpdateAll();
}

void Tolva_Physics_Constraint_System::CountOneBody(unsigned& ruTotal, unsigned& ruLive, unsigned& ruAwake)
{
    s_xOneBodyCollection.Count(ruTotal, ruLive, ruAwake);
}

void Tolva_Physics_Constraint_System::CountTwoBody(unsigned& ruTotal, unsigned& ruLive, unsigned& ruAwake)
{
    s_xTwoBodyCollection.Count(ruTotal, ruLive, ruAwake);
}

template <class Record>
int Tolva_Physics_Constraint_System::Create(Tolva_Physics_Constraint_Collection<Record>& rxCollection)
{
    // Past the largest signed key the next would be negative, and -1 means
    // "no constraint" to every owner.
    if (m_uNextFreeHandle > static_cast<uint32_t>(INT_MAX))
        return -1;
    const int iKey = static_cast<int>(m_uNextFreeHandle);
    if (!rxCollection.Insert(iKey))
        return -1;
    // Advances only after a successful insert, so a refused creation uses up no key.
    ++m_uNextFreeHandle;
    return iKey;
}

int Tolva_Physics_Constraint_System::CreateOneBody() { return Create(s_xOneBodyCollection); }
int Tolva_Physics_Constraint_System::CreateTwoBody() { return Create(s_xTwoBodyCollection); }

Tolva_Physics_Constraint_OneBody* Tolva_Physics_Constraint_System::FindOneBody(int iKey)
{
    return s_xOneBodyCollection.Find(iKey);
}

Tolva_Physics_Constraint_TwoBody* Tolva_Physics_Constraint_System::FindTwoBody(int iKey)
{
    return s_xTwoBodyCollection.Find(iKey);
}

void Tolva_Physics_Constraint_System::Destroy(int iKey)
{
    // The two-body collection is tried only when the one-body collection held no such key.
    if (!s_xOneBodyCollection.Erase(iKey))
        s_xTwoBodyCollection.Erase(iKey);
}
