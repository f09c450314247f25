/*
 * Lays out and fills the solver's block, a 64-byte header with five packed record arrays behind
 * it, and finds bodies in it by their source state. No array has a stored start: each getter adds
 * up the counts of the arrays before it, so the counts alone describe the block and every append
 * is checked against them. Bodies go in first, then the two kinds of contact, then the two kinds
 * of row, and WriteHeader follows the last append. Lookups in a larger block go through an index
 * kept per thread, and Clear makes it out of date by giving the block a new stamp.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"

#include <atomic>
#include <cstddef>

namespace Tolva_Physics_Solver_Data_Local
{
namespace
{
// Lookup stamps; 0 is never handed out.
std::atomic<uint64_t> g_uNextLookupStamp{1};
// Each thread indexes the block it packs; a thread that moves between blocks
// builds the index again for the other block.
thread_local Tolva_Physics_Solver_BodyIndex tl_xBodyIndex;
} // namespace
} // namespace Tolva_Physics_Solver_Data_Local

// Back ends read the block as raw memory: the field order and offsets below
// are part of its format.
struct Tolva_Physics_Solver_DataLayout
{
    // The tensor takes three 16-byte vectors, so the velocities start at 48.
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_xWorldInvInertiaTensor) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_xLinearVelocity) == 48);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_xAngularVelocity) == 64);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_xCorrectionDisplacement) == 80);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_xCorrectionRotation) == 96);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_fInvMass) == 112);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_fRestitution) == 116);
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_fFriction) == 120);
    // The friction ends at 124; the pointer's 8-byte alignment moves it to 128.
    static_assert(offsetof(Tolva_Physics_Solver_Body, m_pxSource) == 128);

    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xRA) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xRB) == 16);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xNormal) == 32);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xT1) == 48);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xT2) == 64);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xAngularA_N) == 80);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xAngularB_N) == 128);
    // Pinning the last of B's three angular vectors holds the unpinned one before it at 144.
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_xAngularB_T2) == 160);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fAccumulatedNormalImpulse) == 176);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fAccumulatedCorrectionImpulse) == 180);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fNormalEffectiveMass) == 184);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fAccumulatedT1Impulse) == 188);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fT1EffectiveMass) == 192);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fAccumulatedT2Impulse) == 196);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fT2EffectiveMass) == 200);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fPenetrationBias) == 204);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fBounceVelocity) == 208);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_pxBodyA) == 216);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_pxBodyB) == 224);
    // The solve's own, in what the pinned fields leave as padding.
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fCouplingN1) == 212);
    // The two couplings fill the bytes from 232 to 240, the end of the record, so another field
    // would make it larger than uPAIRING_CONTACT_SIZE.
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fCouplingN2) == 232);
    static_assert(offsetof(Tolva_Physics_Solver_PairingContact, m_fCoupling12) == 236);

    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xR) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xNormal) == 16);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xT1) == 32);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xT2) == 48);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xAngular_N) == 64);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_xAngular_T2) == 96);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_fAccumulatedNormalImpulse) == 112);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_fPenetrationBias) == 140);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_fBounceVelocity) == 144);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_ucFlags) == 148);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyContact, m_pxBody) == 152);

    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_axAngularA) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_axAngularB) == 48);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_xInvPointMass) == 96);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_xRA) == 144);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_xRB) == 160);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_xLinearError) == 176);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_axAxes) == 192);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_axAngularRows) == 240);
    // Three 12-byte angular rows from 240 end at 276, and the pointer is aligned up to 280.
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_pxBodyA) == 280);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_pxBodyB) == 288);
    static_assert(offsetof(Tolva_Physics_Solver_ConeTwistConstraint, m_ucFlags) == 296);

    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_axAngular) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_xInvPointMass) == 48);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_xR) == 96);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_xLinearError) == 112);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_axAxes) == 128);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_axAngularRows) == 176);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_pxBody) == 216);
    static_assert(offsetof(Tolva_Physics_Solver_SingleBodyConstraint, m_ucFlags) == 224);

    static_assert(sizeof(Tolva_Physics_Solver_AngularRow) == 12);

    // These fields are private; the block names this struct a friend so that their offsets can be
    // checked here.
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uNumBodies) == 0);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uNumPairingContacts) == 4);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uNumSingleBodyContacts) == 8);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uNumConeTwistConstraints) == 12);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uNumSingleBodyConstraints) == 16);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uBytesUsed) == 20);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uRagdollOnly) == 24);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_fAngularPositionCoefficient) == 28);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_fLinearVelocityCoefficient) == 40);
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_pxFirstBody) == 48);
    // The stamp ends at 64, exactly where the records begin, so the header has no room for another
    // field after it.
    static_assert(offsetof(Tolva_Physics_Solver_Data, m_uLookupStamp) == 56);
};

// Only the counts and the stamp change. The bytes used, the ragdoll flag, the coefficients and the
// first body keep their old values until their own writers run.
void Tolva_Physics_Solver_Data::Clear()
{
    // A refilled block has the same address and may hold as many bodies as before, so only the
    // stamp tells an index that its entries are old. Relaxed order is enough: the atomic add gives
    // each caller a different number, and nothing else is published through it.
    m_uLookupStamp = Tolva_Physics_Solver_Data_Local::g_uNextLookupStamp.fetch_add(1, std::memory_order_relaxed);
    m_uNumBodies = 0;
    m_uNumPairingContacts = 0;
    m_uNumSingleBodyContacts = 0;
    m_uNumConeTwistConstraints = 0;
    m_uNumSingleBodyConstraints = 0;
}

uint32_t Tolva_Physics_Solver_Data::CalculateBytesUsed() const
{
    // Pair contacts and single-body constraint rows are both 240 bytes, so one product covers
    // both; if either size changes, the term must be split. Example: 2 bodies, 3 pair contacts, 1
    // single-body contact and 1 cone-twist row take 288 + 720 + 160 + 304 = 1472 bytes.
    return uBODY_SIZE * m_uNumBodies + uPAIRING_CONTACT_SIZE * (m_uNumPairingContacts + m_uNumSingleBodyConstraints) +
           uSINGLE_BODY_CONTACT_SIZE * m_uNumSingleBodyContacts + uCONE_TWIST_SIZE * m_uNumConeTwistConstraints;
}

// A record that ends exactly at the block's end still fits. Example: a block of 0x20000 bytes has
// 131008 after the header; 909 bodies use 130896 of them, and the 112 left refuse another 144-byte
// body.
bool Tolva_Physics_Solver_Data::Fits(uint32_t uRecordSize) const { return uRecordSize <= BytesLeft(); }

uint64_t Tolva_Physics_Solver_Data::BytesLeft() const
{
    // The counts are bounded by the block, so the sum cannot wrap.
    const uint64_t uUsed = uint64_t(uHEADER_SIZE) + CalculateBytesUsed();
    // The size is asked for per block because a larger block has the same layout and differs only
    // in where it ends.
    const uint64_t uBlock = Tolva_Physics_Solver::GetBlockSize(this);
    // The subtraction is unsigned, so a full block must answer 0 here and not wrap to a huge
    // number.
    return uUsed < uBlock ? uBlock - uUsed : 0;
}

Tolva_Physics_Solver_Body* Tolva_Physics_Solver_Data::GetBodies()
{
    return reinterpret_cast<Tolva_Physics_Solver_Body*>(GetRecords());
}

// The start moves by 144 bytes with each body added, so a pointer from here holds only while the
// body count stays the same. The header and all record sizes are multiples of 16, which keeps
// every array as aligned as the block.
Tolva_Physics_Solver_PairingContact* Tolva_Physics_Solver_Data::GetPairingContacts()
{
    return reinterpret_cast<Tolva_Physics_Solver_PairingContact*>(GetRecords() + uBODY_SIZE * m_uNumBodies);
}

Tolva_Physics_Solver_SingleBodyContact* Tolva_Physics_Solver_Data::GetSingleBodyContacts()
{
    return reinterpret_cast<Tolva_Physics_Solver_SingleBodyContact*>(
        reinterpret_cast<unsigned char*>(GetPairingContacts()) + uPAIRING_CONTACT_SIZE * m_uNumPairingContacts);
}

Tolva_Physics_Solver_ConeTwistConstraint* Tolva_Physics_Solver_Data::GetConeTwistConstraints()
{
    return reinterpret_cast<Tolva_Physics_Solver_ConeTwistConstraint*>(
        reinterpret_cast<unsigned char*>(GetSingleBodyContacts()) +
        uSINGLE_BODY_CONTACT_SIZE * m_uNumSingleBodyContacts);
}

Tolva_Physics_Solver_SingleBodyConstraint* Tolva_Physics_Solver_Data::GetSingleBodyConstraints()
{
    return reinterpret_cast<Tolva_Physics_Solver_SingleBodyConstraint*>(
        reinterpret_cast<unsigned char*>(GetConeTwistConstraints()) + uCONE_TWIST_SIZE * m_uNumConeTwistConstraints);
}

Tolva_Physics_Solver_Body* Tolva_Physics_Solver_Data::AddBody()
{
    // With a contact or row already in place, the next body slot would lie over the first of them.
    if (m_uNumPairingContacts + m_uNumSingleBodyContacts + m_uNumConeTwistConstraints + m_uNumSingleBodyConstraints !=
            0 ||
        !Fits(uBODY_SIZE))
        return nullptr;
    // The body is counted before it is filled in; the caller must set its source before the next
    // lookup.
    return &GetBodies()[m_uNumBodies++];
}

// The index gives one of three answers: a body, which is checked against its source before use;
// not in the block, which ends the search; or unknown, which is larger than any body count and so
// falls through to the scan. With uSEARCHED_BODIES at 32, a block of 32 bodies is scanned and one
// of 33 is indexed.
Tolva_Physics_Solver_Body* Tolva_Physics_Solver_Data::FindSolverBodyBySource(const Tolva_Physics_BodyState* pxSource)
{
    if (pxSource == nullptr)
        return nullptr;
    Tolva_Physics_Solver_Body* const pxBodies = GetBodies();
    // A few bodies are searched faster than indexed (the index's restart
    // clears its whole table).
    const uint32_t uBody = m_uLookupStamp != 0 && m_uNumBodies > Tolva_Physics_Solver_BodyIndex::uSEARCHED_BODIES
                               ? Tolva_Physics_Solver_Data_Local::tl_xBodyIndex.Find(*this, pxSource)
                               : Tolva_Physics_Solver_BodyIndex::uUNKNOWN;
    if (uBody == Tolva_Physics_Solver_BodyIndex::uNOT_IN_BLOCK)
        return nullptr;
    if (uBody < m_uNumBodies && pxBodies[uBody].m_pxSource == pxSource)
        return &pxBodies[uBody];
    // No index (a few bodies, never cleared, or no memory for one), or a
    // body whose source was rewritten after it was indexed: body by body.
    for (uint32_t i = 0; i < m_uNumBodies; ++i)
        if (pxBodies[i].m_pxSource == pxSource)
            return &pxBodies[i];
    return nullptr;
}

// Works in three steps: drop the table if it describes something else, add the bodies it lacks,
// then look the source up. Repeated lookups with no new bodies in between do only the last step.
uint32_t Tolva_Physics_Solver_BodyIndex::Find(const Tolva_Physics_Solver_Data& rxBlock,
                                              const Tolva_Physics_BodyState* pxSource)
{
    const uint32_t uNumBodies = rxBlock.GetNumBodies();
    // Fewer bodies than are indexed also forces a restart, since the table would hold indexes past
    // the end of the array.
    if (m_pxBlock != &rxBlock || m_uStamp != rxBlock.GetLookupStamp() || uNumBodies < m_uIndexed)
    {
        m_xTable.Clear();
        m_pxBlock = &rxBlock;
        m_uStamp = rxBlock.GetLookupStamp();
        m_uIndexed = 0;
    }
    if (m_uIndexed < uNumBodies)
    {
        if (!m_xTable.Reserve(uNumBodies))
        {
            // Forgetting the block makes the next lookup start over from an empty table; until one
            // succeeds, the caller scans.
            m_pxBlock = nullptr;
            return uUNKNOWN;
        }
        // GetBodies has no const form; the bodies are only read here.
        const Tolva_Physics_Solver_Body* const pxBodies =
            const_cast<Tolva_Physics_Solver_Data&>(rxBlock).GetBodies();
        // Continues where the last lookup stopped: with 40 indexed and 45 in the block, only
        // bodies 40 to 44 are added.
        for (; m_uIndexed < uNumBodies; ++m_uIndexed)
        {
            bool bAdded = false;
            // Reserved above, so the add cannot fail; a source already
            // indexed keeps its first body.
            uint32_t* const puSlot = m_xTable.FindOrAdd(Key(pxBodies[m_uIndexed].m_pxSource), bAdded);
            // Keeping the first body for a repeated source gives the same answer as the scan,
            // which runs in body order.
            if (puSlot != nullptr && bAdded)
                *puSlot = m_uIndexed + 1u;
        }
    }
    // The table answers 0 for a source it lacks, which is why indexes are stored plus one: body 0
    // is stored as 1 and cannot be taken for a miss.
    const uint32_t uFound = m_xTable.Find(Key(pxSource));
    return uFound == 0 ? uNOT_IN_BLOCK : uFound - 1u;
}

Tolva_Physics_Solver_SingleBodyContact* Tolva_Physics_Solver_Data::AddSingleBodyContact()
{
    if (m_uNumConeTwistConstraints + m_uNumSingleBodyConstraints != 0 || !Fits(uSINGLE_BODY_CONTACT_SIZE))
        return nullptr;
    // The array's start depends only on the body and pair contact counts, so raising this count
    // does not move the slot being returned.
    return &GetSingleBodyContacts()[m_uNumSingleBodyContacts++];
}

// Reserves nothing: until the row is accepted, each call returns the same slot, so a set-up that
// fails just leaves it and the next row overwrites it.
Tolva_Physics_Solver_ConeTwistConstraint* Tolva_Physics_Solver_Data::GetNextConeTwistConstraint()
{
    if (m_uNumSingleBodyConstraints != 0 || !Fits(uCONE_TWIST_SIZE))
        return nullptr;
    return &GetConeTwistConstraints()[m_uNumConeTwistConstraints];
}

void Tolva_Physics_Solver_Data::AcceptConeTwistConstraint()
{
    // Repeats the slot's own checks, so the count cannot pass the block's end even if no slot was
    // given. Call it once per filled slot; a second call would count a record nobody wrote.
    if (GetNextConeTwistConstraint() != nullptr)
        ++m_uNumConeTwistConstraints;
}

Tolva_Physics_Solver_SingleBodyConstraint* Tolva_Physics_Solver_Data::GetNextSingleBodyConstraint()
{
    // This is the last array, so there is no later count to check and only the space matters.
    if (!Fits(uSINGLE_BODY_CONSTRAINT_SIZE))
        return nullptr;
    return &GetSingleBodyConstraints()[m_uNumSingleBodyConstraints];
}

void Tolva_Physics_Solver_Data::AcceptSingleBodyConstraint()
{
    if (GetNextSingleBodyConstraint() != nullptr)
        ++m_uNumSingleBodyConstraints;
}

// Both values are derived from the current state and do not follow later appends, so this runs
// after the last one. The byte count leaves out the 64-byte header, and the pointer leads into
// this same block.
void Tolva_Physics_Solver_Data::WriteHeader()
{
    m_uBytesUsed = CalculateBytesUsed();
    m_pxFirstBody = GetBodies();
}

// Takes a snapshot of the shared, changeable cone-twist settings; a later change to them reaches
// the header only through another call. The single-body constraint's own coefficients are not
// copied.
void Tolva_Physics_Solver_Data::CopyConeTwistCoefficients()
{
    m_fAngularPositionCoefficient = Tolva_Physics_Solver_ConeTwistConstraint::s_fAngularPositionCoefficient;
    m_fAngularVelocityCoefficient = Tolva_Physics_Solver_ConeTwistConstraint::s_fAngularVelocityCoefficient;
    m_fLinearPositionCoefficient = Tolva_Physics_Solver_ConeTwistConstraint::s_fLinearPositionCoefficient;
    m_fLinearVelocityCoefficient = Tolva_Physics_Solver_ConeTwistConstraint::s_fLinearVelocityCoefficient;
}
