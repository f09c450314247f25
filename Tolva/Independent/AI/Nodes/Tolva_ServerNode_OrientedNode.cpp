/*
 * Stores a node's rotation as one 32-bit word and turns it back into a quaternion or matrix when
 * asked. Compress and Decompress are a pair: both walk the components in x, y, z, w order, skip
 * the largest and step the shift from 20 down to 0, so a change to one needs the same change in
 * the other and makes saved records read differently. The word itself is what records hold, while
 * GetProperty unpacks it on each request.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_ServerNode_OrientedNode_Local
{
namespace
{
// If a component that is not the largest exceeded this, its square and the largest one's would add
// up to more than 1, which a unit quaternion cannot have.
constexpr float kfRange = 0.70710678f; // the smaller three lie within +-1/sqrt 2
constexpr unsigned int kuMax = 1023;

Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_OrientedNode(Tolva_ServerNode_OrientedNode::kusClassID, uGuid);
}

unsigned int Quantise(float f)
{
    // The clamp keeps rounding error from producing a value outside 0 to 1023, which would spill
    // into the neighbouring bits. The lower limit gives 0, the upper 1023, and 0 gives 511.5,
    // rounded to 512.
    float const fUnit = (std::fmax(-kfRange, std::fmin(kfRange, f)) / kfRange) * 0.5f + 0.5f;
    return static_cast<unsigned int>(std::lround(fUnit * kuMax));
}

float Dequantise(unsigned int u)
{
    // Zero does not survive exactly: 512 comes back as about 0.0007, half a step.
    return ((static_cast<float>(u) / kuMax) * 2.0f - 1.0f) * kfRange;
}
} // namespace
} // namespace Tolva_ServerNode_OrientedNode_Local

Tolva_ServerNode_OrientedNode::Tolva_ServerNode_OrientedNode(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Node(usClassID, uGuid), m_uOrientation(Compress(Tolva_Quat()))
{
}

void Tolva_ServerNode_OrientedNode::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_OrientedNode_Local::Create, nullptr);
}

unsigned int Tolva_ServerNode_OrientedNode::Compress(Tolva_Quat const& xOrientation)
{
    using namespace Tolva_ServerNode_OrientedNode_Local;
    float af[4] = {xOrientation.x, xOrientation.y, xOrientation.z, xOrientation.w};
    float const fLength = std::sqrt(af[0] * af[0] + af[1] * af[1] + af[2] * af[2] + af[3] * af[3]);
    // Written as a negated test so that a NaN length also falls back to the unturned quaternion.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
    {
        af[0] = af[1] = af[2] = 0.0f;
        af[3] = 1.0f;
    }
    else
        for (float& f : af)
            f /= fLength;
    unsigned int uLargest = 0;
    // The strict comparison keeps the earlier index on a tie, so four equal components store x as
    // the largest.
    for (unsigned int i = 1; i < 4; ++i)
        if (std::fabs(af[i]) > std::fabs(af[uLargest]))
            uLargest = i;
    // q and -q are the same turn; the largest is stored positive.
    float const fSign = af[uLargest] < 0.0f ? -1.0f : 1.0f;
    unsigned int uPacked = uLargest << 30;
    unsigned int uShift = 20;
    for (unsigned int i = 0; i < 4; ++i)
    {
        if (i == uLargest)
            continue;
        // The unturned quaternion has w largest (index 3) and three values of 512, which packs to
        // 0xE0080200.
        uPacked |= Quantise(af[i] * fSign) << uShift;
        // After the third component the unsigned shift wraps past 0, but no component is left to
        // use it.
        uShift -= 10;
    }
    return uPacked;
}

Tolva_Quat Tolva_ServerNode_OrientedNode::Decompress(unsigned int uCompressed)
{
    using namespace Tolva_ServerNode_OrientedNode_Local;
    unsigned int const uLargest = uCompressed >> 30;
    float af[4] = {};
    float fSumSqd = 0.0f;
    unsigned int uShift = 20;
    for (unsigned int i = 0; i < 4; ++i)
    {
        if (i == uLargest)
            continue;
        af[i] = Dequantise((uCompressed >> uShift) & kuMax);
        fSumSqd += af[i] * af[i];
        uShift -= 10;
    }
    // Three stored values near their limits can have squares adding up to 1.5, so the floor at 0
    // prevents the root of a negative number, and normalising then restores unit length.
    af[uLargest] = std::sqrt(std::fmax(0.0f, 1.0f - fSumSqd));
    return Tolva_Quat(af[0], af[1], af[2], af[3]).GetNormalised();
}

bool Tolva_ServerNode_OrientedNode::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropOrientation)
    {
        Tolva_Quat xOrientation;
        GetOrientation(xOrientation);
        rxOut = xOrientation;
        return true;
    }
    if (uNameHash == kuPropFirstColumn || uNameHash == kuPropSecondColumnNegated || uNameHash == kuPropThirdColumn)
    {
        Tolva_Matrix_3x3 xMatrix;
        GetOrientation(xMatrix);
        float const* const m = xMatrix.m;
        if (uNameHash == kuPropFirstColumn)
            rxOut = Tolva_Vector_3(m[0], m[3], m[6]);
        else if (uNameHash == kuPropSecondColumnNegated)
            rxOut = Tolva_Vector_3(-m[1], -m[4], -m[7]);
        else
            rxOut = Tolva_Vector_3(m[2], m[5], m[8]);
        return true;
    }
    return Tolva_ServerEntity_Node::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerNode_OrientedNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uOrientation = 0;
    if (!xIn.Read(uOrientation))
    {
        Tolva_CommandConsole::Printf("Oriented node %u record: cut short before its orientation", GetGuid());
        return false;
    }
    // Taken without a range check, since every 32-bit pattern decompresses to a finite unit
    // quaternion.
    m_uOrientation = uOrientation;
    return true;
}

void Tolva_ServerNode_OrientedNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    // The packed word is written as it stands, so repeated saves and loads add no rounding error.
    rxStream << m_uOrientation;
}
