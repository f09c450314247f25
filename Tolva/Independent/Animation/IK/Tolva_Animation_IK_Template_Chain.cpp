/*
 * Turns stored chain descriptions into live IK chains and writes them back. Reading goes through
 * ReadRecord of each kind, which checks its own version, lets ReadBase consume the common part and
 * then takes the fields of its kind. Writing mirrors that with WriteBase and uses the newest
 * layout. CreateChainFromTemplate builds the matching chain and passes it to SetupChain for the
 * shared settings. Readers and writers have to agree field by field, since nothing in a record
 * names its values.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Animation_IK_Template_Chain_Local
{
namespace
{
constexpr float kfDegreesToRadians = 3.14159265f / 180.0f;

bool ReadVersion(Tolva_RecordReader& rxIn, int iMax, int& riVersion)
{
    return rxIn.Read(riVersion) && riVersion <= iMax;
}
} // namespace
} // namespace Tolva_Animation_IK_Template_Chain_Local

// The object comes from new, so the caller owns it.
Tolva_Animation_IK_Template_Chain* Tolva_Animation_IK_Template_Chain::Create(int iType)
{
    switch (iType)
    {
    case TYPE_LOS: return new Tolva_Animation_IK_Template_Chain_LOS;
    case TYPE_MARKER_POINT: return new Tolva_Animation_IK_Template_Chain_MarkerPoint;
    case TYPE_TAIL: return new Tolva_Animation_IK_Template_Chain_Tail;
    default: return nullptr;
    }
}

// Wraps the stream in a record reader and leaves the layout to the virtual ReadRecord of the kind.
bool Tolva_Animation_IK_Template_Chain::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadRecord(xIn);
}

// Reads the part common to all kinds. Fields that an older record lacks keep the value the object
// already had, which is the header default for a fresh one. Most single reads are not tested; the
// closing IsOk decides. On failure the object may be partly overwritten.
bool Tolva_Animation_IK_Template_Chain::ReadBase(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    unsigned int uCount = 0;
    if (!rxIn.Read(iVersion) || iVersion < 0 || iVersion > kiBaseVersion || !rxIn.Read(uCount) || !rxIn.Read(m_uFlags))
        return false;
    // The bone names that follow are b - 1 strings: with no bones that
    // count would wrap.
    if (uCount == 0)
    {
        Tolva_CommandConsole::Printf("IK template: a chain of no bones; refused");
        return false;
    }
    bool const bSecondary = (m_uFlags & FLAG_SECONDARY_BONES) != 0;
    // Each bone takes one 4-byte index, or two with secondary bones, so 3 bones with both lists
    // need 24 bytes. Testing this before the vectors are sized keeps a damaged count from causing
    // a huge allocation.
    if (!rxIn.HasRoomFor(uCount, bSecondary ? 8u : 4u))
    {
        Tolva_CommandConsole::Printf("IK template: a chain of %u bones is longer than its record; refused", uCount);
        return false;
    }
    m_xBones.assign(uCount, -1);
    for (int& riBone : m_xBones)
        rxIn.Read(riBone);
    // Cleared even without the flag, so that reading into a used object leaves no list from an
    // earlier record.
    m_xSecondaryBones.clear();
    if (bSecondary)
    {
        m_xSecondaryBones.assign(uCount, -1);
        for (int& riBone : m_xSecondaryBones)
            rxIn.Read(riBone);
    }
    rxIn.Read(m_fMaxSpeed);
    rxIn.Read(m_fMaxAngularSpeed);
    // These blocks follow the order of the fields in the record, not that of the version numbers.
    // Sorting them by version would read values into the wrong members.
    if (iVersion >= 1)
    {
        rxIn.Read(m_fFadeStart);
        rxIn.Read(m_fFadeEnd);
    }
    if (iVersion >= 5)
        rxIn.Read(m_fReferenceFOV);
    if (iVersion >= 3)
    {
        rxIn.Read(m_fReachMargin);
        rxIn.Read(m_fMaxTargetOffset);
    }
    if (iVersion >= 2)
        rxIn.Read(m_uChainHash);
    // One bone has 1 name, three bones have 3, and three bones with secondary ones have 5.
    unsigned int uNames = 1 + (uCount != 1 ? uCount - 1 : 0);
    if (bSecondary && uCount != 1)
        uNames += uCount - 1;
    if (!rxIn.HasRoomFor(uNames, 4))
        return false;
    // The names are not kept, but they have to be consumed because the fields of the derived kind
    // follow them.
    for (unsigned int u = 0; u < uNames && rxIn.IsOk(); ++u)
        rxIn.SkipString();
    // Version 3 data carried values its tools never set.
    if (iVersion == 3)
    {
        // Replaced only after the stored pair was read, so the stream position stays right.
        m_fReachMargin = 0.05f;
        m_fMaxTargetOffset = 0.5f;
    }
    return rxIn.IsOk();
}

// Writes the fields in exactly the order in which ReadBase takes them for kiBaseVersion; a change
// to one needs the same change in the other.
void Tolva_Animation_IK_Template_Chain::WriteBase(Tolva_Chunk_Stream& rxStream) const
{
    bool const bSecondary = (m_uFlags & FLAG_SECONDARY_BONES) != 0 && m_xSecondaryBones.size() == m_xBones.size();
    // If the secondary list does not match the bone list in length, its flag is cleared in the
    // written word only. Otherwise a reader would expect indices that are not there.
    unsigned int const uFlags = bSecondary ? m_uFlags : (m_uFlags & ~FLAG_SECONDARY_BONES);
    rxStream << kiBaseVersion << static_cast<unsigned int>(m_xBones.size()) << uFlags;
    for (int iBone : m_xBones)
        rxStream << iBone;
    if (bSecondary)
        for (int iBone : m_xSecondaryBones)
            rxStream << iBone;
    rxStream << m_fMaxSpeed << m_fMaxAngularSpeed << m_fFadeStart << m_fFadeEnd << m_fReferenceFOV << m_fReachMargin
             << m_fMaxTargetOffset << m_uChainHash;
    unsigned int const uCount = static_cast<unsigned int>(m_xBones.size());
    unsigned int uNames = 1 + (uCount > 1 ? uCount - 1 : 0);
    if (bSecondary && uCount > 1)
        uNames += uCount - 1;
    // Writes as many strings as ReadBase skips for the same bone count and flags.
    for (unsigned int u = 0; u < uNames; ++u)
        rxStream << "";
}

// The chain constructors take one count for both lists, so a secondary list of another length is
// withheld as null. The pointer leads into the vector and is valid only until that changes.
int const* Tolva_Animation_IK_Template_Chain::GetSecondaryBones() const
{
    return (m_uFlags & FLAG_SECONDARY_BONES) && m_xSecondaryBones.size() == m_xBones.size() ? m_xSecondaryBones.data() : nullptr;
}

void Tolva_Animation_IK_Template_Chain::SetupChain(Tolva_Animation_IK_Chain* pxChain) const
{
    if (!pxChain)
        return;
    pxChain->SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, (m_uFlags & FLAG_ROOT_MOVEMENT) != 0);
    // The template stores smoothing as wanted, the chain as suppressed, hence the negation here
    // and on the next line.
    pxChain->SetFlag(Tolva_Animation_IK_Chain::NO_POSITION_SMOOTHING, !(m_uFlags & FLAG_POSITION_SMOOTHING));
    pxChain->SetFlag(Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, !(m_uFlags & FLAG_ROTATION_SMOOTHING));
    pxChain->m_fMaxSpeed = m_fMaxSpeed;
    pxChain->m_fMaxAngularSpeed = m_fMaxAngularSpeed;
    pxChain->m_fFadeStart = m_fFadeStart;
    pxChain->m_fFadeEnd = m_fFadeEnd;
    pxChain->m_fReachMargin = m_fReachMargin;
    pxChain->m_fMaxTargetOffset = m_fMaxTargetOffset;
    // Stored in degrees, used by the chain in radians: 46.7 becomes about 0.815. The angular speed
    // above is copied without conversion.
    pxChain->m_fReferenceFOV = m_fReferenceFOV * Tolva_Animation_IK_Template_Chain_Local::kfDegreesToRadians;
}

// ---- ground probe ----

bool Tolva_Animation_IK_Template_Chain_LOS::ReadRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuVersion || !ReadBase(rxIn) || !rxIn.Read(m_xProbeDirection))
        return false;
    // Version 0 has no animation flag, so the index has to be reset for it.
    m_iAnimationFlagIndex = 0;
    if (uVersion == 1)
    {
        int iFlag = 0;
        if (!rxIn.Read(iFlag))
            return false;
        // Version 1 stored the flag itself; from version 2 on the record holds its index.
        m_iAnimationFlagIndex = Tolva_Animation_System::ConvertAnimFlagToIndex(static_cast<unsigned int>(iFlag));
    }
    else if (uVersion >= 2 && !rxIn.Read(m_iAnimationFlagIndex))
        return false;
    // ReadBase has overwritten the flags set by the constructor, so root movement is forced on
    // again for this kind.
    m_uFlags |= FLAG_ROOT_MOVEMENT;
    return true;
}

void Tolva_Animation_IK_Template_Chain_LOS::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBase(rxStream);
    rxStream << m_xProbeDirection.x << m_xProbeDirection.y << m_xProbeDirection.z << m_iAnimationFlagIndex;
}

Tolva_Animation_IK_Chain* Tolva_Animation_IK_Template_Chain_LOS::CreateChainFromTemplate(Tolva_Animation*) const
{
    if (m_xBones.empty())
        return nullptr;
    // The stored direction need not have unit length; it is normalised only for the chain.
    Tolva_AVector3 xProbe = Tolva_AVector3(m_xProbeDirection).GetNormalised();
    auto* pxChain = new Tolva_Animation_IK_Chain_LOS(m_xBones.data(), GetSecondaryBones(),
                                                     static_cast<unsigned int>(m_xBones.size()), xProbe);
    // An index of 0 or less leaves the chain without a flag mask from here.
    if (m_iAnimationFlagIndex > 0)
        pxChain->SetAnimationFlagMask(Tolva_Animation_System::ConvertIndexToAnimFlag(m_iAnimationFlagIndex));
    SetupChain(pxChain);
    return pxChain;
}

// ---- marker ----

bool Tolva_Animation_IK_Template_Chain_MarkerPoint::ReadRecord(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    // The order of the calls is the order of the record, and && stops at the first failure. The
    // trailing string is consumed but not kept; the hash alone identifies the marker.
    return Tolva_Animation_IK_Template_Chain_Local::ReadVersion(rxIn, kiVersion, iVersion) && ReadBase(rxIn) &&
           rxIn.Read(m_uMarkerHash) && rxIn.Read(m_uMarkerFlags) && rxIn.SkipString();
}

void Tolva_Animation_IK_Template_Chain_MarkerPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    WriteBase(rxStream);
    rxStream << m_uMarkerHash << m_uMarkerFlags << "";
}

// Only the hash is stored, so the name cannot be recovered from the template. Null is hashed like
// an empty name.
void Tolva_Animation_IK_Template_Chain_MarkerPoint::SetMarkerPoint(char const* szName)
{
    m_uMarkerHash = Tolva_GetHashID(szName ? szName : "");
}

Tolva_Animation_IK_Chain* Tolva_Animation_IK_Template_Chain_MarkerPoint::CreateChainFromTemplate(Tolva_Animation* pxAnimation) const
{
    if (m_xBones.empty())
        return nullptr;
    // Unlike the other two kinds, this chain is given the animation, along with the choice whether
    // to use the marker's orientation.
    auto* pxChain = new Tolva_Animation_IK_Chain_MarkerPoint(m_xBones.data(), GetSecondaryBones(),
                                                             static_cast<unsigned int>(m_xBones.size()), m_uMarkerHash,
                                                             pxAnimation, (m_uMarkerFlags & kuUseMarkerOrientation) != 0);
    SetupChain(pxChain);
    return pxChain;
}

// ---- tail ----

bool Tolva_Animation_IK_Template_Chain_Tail::ReadRecord(Tolva_RecordReader& rxIn)
{
    int iVersion = 0;
    if (!Tolva_Animation_IK_Template_Chain_Local::ReadVersion(rxIn, kiVersion, iVersion) || iVersion < 0 || !ReadBase(rxIn))
        return false;
    if (iVersion <= 2)
    {
        // Up to version 2 an extra value sits here. It has to be read, or stiffness would receive
        // it.
        unsigned int uDropped = 0;
        rxIn.Read(uDropped);
    }
    if (iVersion == 0)
        return rxIn.IsOk();
    rxIn.Read(m_fStiffness);
    rxIn.Read(m_fDamping);
    if (iVersion == 1)
        return rxIn.IsOk();
    rxIn.Read(m_fGravity);
    rxIn.Read(m_fReturnStrength);
    rxIn.Read(m_fParentFollow);
    if (iVersion >= 4)
    {
        rxIn.Read(m_fCollisionRadius);
        rxIn.ReadBool(m_bCollision);
    }
    return rxIn.IsOk();
}

void Tolva_Animation_IK_Template_Chain_Tail::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    WriteBase(rxStream);
    rxStream << m_fStiffness << m_fDamping << m_fGravity << m_fReturnStrength << m_fParentFollow << m_fCollisionRadius
             << m_bCollision;
}

Tolva_Animation_IK_Chain* Tolva_Animation_IK_Template_Chain_Tail::CreateChainFromTemplate(Tolva_Animation*) const
{
    if (m_xBones.empty())
        return nullptr;
    auto* pxChain =
        new Tolva_Animation_IK_Chain_Tail(m_xBones.data(), GetSecondaryBones(), static_cast<unsigned int>(m_xBones.size()));
    pxChain->m_fStiffness = m_fStiffness;
    pxChain->m_fDamping = m_fDamping;
    pxChain->m_fGravity = m_fGravity;
    pxChain->m_fReturnStrength = m_fReturnStrength;
    pxChain->m_fParentFollow = m_fParentFollow;
    pxChain->m_fCollisionRadius = m_fCollisionRadius;
    // Collision is a member of its own in the template but a flag on the chain; SetupChain does
    // not touch that flag.
    pxChain->SetFlag(Tolva_Animation_IK_Chain::COLLISION, m_bCollision);
    SetupChain(pxChain);
    return pxChain;
}
