/*
 * Reads and writes the chunk records of a face and of a face animation, and evaluates an
 * animation's key curves into channel weights and eye parameters. Both readers take the version
 * first, check a count against the bytes left before sizing an array by it, and check the stored
 * indices at load, because the per-frame code uses them unchecked. The writers emit the same
 * fields in the same order, so a change to one side needs the same change on the other. At run
 * time Update samples the curves through CalculateWeight and merges the results into arrays the
 * caller owns, so several animations can be mixed by calling it once for each.
 */
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_Face.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_FacialAnimation_Face_Local
{
namespace
{
constexpr float kfDegrees = 3.14159265358979f / 180.0f;

// Copies raw bytes straight into the elements, so T must be a plain type whose memory layout
// equals the stored one. The vector is sized before the read; callers therefore check the count
// with HasRoomFor first. A count of 0 succeeds without a read.
template <class T>
bool ReadArray(Tolva_RecordReader& rxIn, unsigned int uCount, std::vector<T>& raxOut)
{
    raxOut.resize(uCount);
    return uCount == 0 || rxIn.ReadBytes(raxOut.data(), static_cast<unsigned int>(uCount * sizeof(T)));
}

// Writes no count of its own: the caller has to store one first, or the reader cannot size the
// array.
template <class T>
void WriteArray(Tolva_Chunk_Stream& rxStream, std::vector<T> const& raxValues)
{
    if (!raxValues.empty())
        rxStream.Write(static_cast<unsigned int>(raxValues.size() * sizeof(T)), raxValues.data());
}

// The result is always false, so a reader can report and fail in a single return statement.
bool Refuse(char const* szWhat, char const* szFault)
{
    Tolva_CommandConsole::Printf("%s: %s; refused", szWhat, szFault);
    return false;
}
} // namespace
} // namespace Tolva_FacialAnimation_Face_Local

// Stored in radians: 31 degrees becomes about 0.541.
Tolva_FacialAnimation_Face_EyeValues const Tolva_FacialAnimation_Face::kxDefaultEyeValues = {
    31.0f * Tolva_FacialAnimation_Face_Local::kfDegrees, 40.0f * Tolva_FacialAnimation_Face_Local::kfDegrees,
    24.0f * Tolva_FacialAnimation_Face_Local::kfDegrees, 28.0f * Tolva_FacialAnimation_Face_Local::kfDegrees,
    12.0f * Tolva_FacialAnimation_Face_Local::kfDegrees, 12.0f * Tolva_FacialAnimation_Face_Local::kfDegrees,
    40.0f * Tolva_FacialAnimation_Face_Local::kfDegrees, 28.0f * Tolva_FacialAnimation_Face_Local::kfDegrees};

// Members are filled while reading, so after a false result the object may hold part of a record.
bool Tolva_FacialAnimation_Face::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_FacialAnimation_Face_Local;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
        return Refuse("Face", "the record is cut short");
    // Versions before 5 count as success, but nothing after the version is read and the members
    // keep their values.
    if (iVersion < 5)
        return true;
    if (iVersion > kiVersion)
        return Refuse("Face", "the record is of a newer version");
    // Smallest size of one channel: a 4-byte hash and four 2-byte values make 12, and from version
    // 6 a flag byte makes 13.
    unsigned int const uChannelBytes = iVersion >= 6 ? 13u : 12u;
    unsigned int uChannels = 0;
    if (!xIn.Read(uChannels) || !xIn.HasRoomFor(uChannels, uChannelBytes))
        return Refuse("Face", "the channel count runs past the bytes");
    m_axChannels.resize(uChannels);
    for (Tolva_FacialAnimation_Face_Channel& rxChannel : m_axChannels)
    {
        // Stays 0 for a version 5 record, which has no flag byte, so its channels are not
        // attenuated.
        unsigned char ucFlag = 0;
        if (!xIn.Read(rxChannel.m_uNameHash) || !xIn.Read(rxChannel.m_usNumNegative) || !xIn.Read(rxChannel.m_usNumPositive) ||
            !xIn.Read(rxChannel.m_usFirstNegative) || !xIn.Read(rxChannel.m_usFirstPositive) ||
            (iVersion >= 6 && !xIn.Read(ucFlag)))
            return Refuse("Face", "the record is cut short");
        rxChannel.m_bDialogueAttenuated = ucFlag != 0;
    }
    unsigned int uBones = 0, uEntries = 0, uEyeBones = 0;
    // Relies on short-circuit order: each count is read, then checked, and only then used to size
    // its array. The 24 is one eye bone's six 4-byte fields.
    if (!xIn.Read(uBones) || !xIn.HasRoomFor(uBones, 4) || !ReadArray(xIn, uBones, m_auFaceBones) || !xIn.Read(uEntries) ||
        !xIn.HasRoomFor(uEntries, sizeof(Tolva_FacialAnimation_Face_BoneEntry)) || !ReadArray(xIn, uEntries, m_axEntries) ||
        !xIn.Read(m_xEyeValues) || !xIn.Read(uEyeBones) || !xIn.HasRoomFor(uEyeBones, 24))
        return Refuse("Face", "a count runs past the bytes");
    m_axEyeBones.resize(uEyeBones);
    for (Tolva_FacialAnimation_Face_EyeBone& rxEye : m_axEyeBones)
        if (!xIn.Read(rxEye.m_iSkinBone) || !xIn.Read(rxEye.m_fLidWeightOpen) || !xIn.Read(rxEye.m_fLidWeightClosed) ||
            !xIn.Read(rxEye.m_fMinAngle) || !xIn.Read(rxEye.m_fMaxAngle) || !xIn.Read(rxEye.m_uFlags))
            return Refuse("Face", "the record is cut short");
    if (!xIn.Read(m_iBlinkChannel))
        return Refuse("Face", "the record is cut short");
    // What the bone update indexes must lie inside its arrays.
    for (Tolva_FacialAnimation_Face_Channel const& rxChannel : m_axChannels)
        if (rxChannel.m_usFirstNegative + rxChannel.m_usNumNegative > uEntries ||
            rxChannel.m_usFirstPositive + rxChannel.m_usNumPositive > uEntries)
            return Refuse("Face", "a channel's entries run past the entry list");
    for (Tolva_FacialAnimation_Face_BoneEntry const& rxEntry : m_axEntries)
        if (rxEntry.m_uFaceBone >= uBones)
            return Refuse("Face", "an entry names a bone past the face's bones");
    // -1 is let through as the one value that is not an index.
    if (m_iBlinkChannel < -1 || m_iBlinkChannel >= static_cast<int>(uChannels))
        return Refuse("Face", "the blink channel is past the channels");
    return true;
}

// Always writes the current version with the flag byte, so a face loaded from version 5 is stored
// in the newer form.
bool Tolva_FacialAnimation_Face::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_FacialAnimation_Face_Local;
    rxStream << kiVersion << static_cast<unsigned int>(m_axChannels.size());
    for (Tolva_FacialAnimation_Face_Channel const& rxChannel : m_axChannels)
    {
        // The order is that of the reader: both counts, then both first indices.
        unsigned short const ausValues[4] = {rxChannel.m_usNumNegative, rxChannel.m_usNumPositive, rxChannel.m_usFirstNegative,
                                             rxChannel.m_usFirstPositive};
        unsigned char const ucFlag = rxChannel.m_bDialogueAttenuated ? 1u : 0u;
        rxStream << rxChannel.m_uNameHash;
        rxStream.Write(sizeof ausValues, ausValues);
        rxStream.Write(1, &ucFlag);
    }
    rxStream << static_cast<unsigned int>(m_auFaceBones.size());
    WriteArray(rxStream, m_auFaceBones);
    rxStream << static_cast<unsigned int>(m_axEntries.size());
    WriteArray(rxStream, m_axEntries);
    rxStream.Write(sizeof m_xEyeValues, &m_xEyeValues);
    rxStream << static_cast<unsigned int>(m_axEyeBones.size());
    for (Tolva_FacialAnimation_Face_EyeBone const& rxEye : m_axEyeBones)
        rxStream << rxEye.m_iSkinBone << rxEye.m_fLidWeightOpen << rxEye.m_fLidWeightClosed << rxEye.m_fMinAngle
                 << rxEye.m_fMaxAngle << rxEye.m_uFlags;
    rxStream << m_iBlinkChannel;
    return true;
}

bool Tolva_FacialAnimation_FaceAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_FacialAnimation_Face_Local;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
        return Refuse("Face animation", "the record is cut short");
    if (iVersion < kiVersion)
        return true;
    if (iVersion > kiVersion)
        return Refuse("Face animation", "the record is of a newer version");
    unsigned int uKeys = 0;
    if (!xIn.Read(m_fDuration) || !xIn.Read(m_uNumChannelCurves) || !xIn.Read(m_uNumExtraCurves) || !xIn.Read(uKeys))
        return Refuse("Face animation", "the record is cut short");
    // Added in 64 bits, since 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass the room check.
    unsigned long long const ullCurves = static_cast<unsigned long long>(m_uNumChannelCurves) + m_uNumExtraCurves;
    // A curve takes 8 bytes. A key takes 3, a 2-byte time and a 1-byte value, but all times are
    // stored before all values.
    if (ullCurves > 0xFFFFFFFFull || !xIn.HasRoomFor(static_cast<unsigned int>(ullCurves), 8) ||
        !ReadArray(xIn, static_cast<unsigned int>(ullCurves), m_axCurves) || !xIn.HasRoomFor(uKeys, 3) ||
        !ReadArray(xIn, uKeys, m_ausKeyTimes) || !ReadArray(xIn, uKeys, m_acKeyValues))
    {
        // With both counts at 0, Update finds no channel curve to sample in a refused animation.
        m_uNumChannelCurves = m_uNumExtraCurves = 0;
        return Refuse("Face animation", "a count runs past the bytes");
    }
    // CalculateWeight indexes the key arrays from a curve's first key without a bounds check, so
    // the range is proved here.
    for (Curve const& rxCurve : m_axCurves)
        if (static_cast<unsigned long long>(rxCurve.m_uFirstKey) + rxCurve.m_uNumKeys > uKeys)
        {
            m_uNumChannelCurves = m_uNumExtraCurves = 0;
            return Refuse("Face animation", "a curve runs past the keys");
        }
    return true;
}

// Relies on the last curve ending furthest into the keys: if it starts at key 10 and has 4 keys,
// 14 are written. Where a key array is shorter than that, zeros fill the gap so the stored count
// still holds.
bool Tolva_FacialAnimation_FaceAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_FacialAnimation_Face_Local;
    // The key count is where the last curve ends.
    unsigned int const uKeys = m_axCurves.empty() ? 0u : m_axCurves.back().m_uFirstKey + m_axCurves.back().m_uNumKeys;
    rxStream << kiVersion << m_fDuration << m_uNumChannelCurves << m_uNumExtraCurves << uKeys;
    WriteArray(rxStream, m_axCurves);
    for (unsigned int u = 0; u < uKeys; ++u)
    {
        unsigned short const usTime = u < m_ausKeyTimes.size() ? m_ausKeyTimes[u] : 0;
        rxStream.Write(2, &usTime);
    }
    for (unsigned int u = 0; u < uKeys; ++u)
    {
        signed char const cValue = u < m_acKeyValues.size() ? m_acKeyValues[u] : 0;
        rxStream.Write(1, &cValue);
    }
    return true;
}

// Finds the two keys around the time and interpolates linearly between them. Values are signed
// bytes over 127, so 127 gives 1 and -64 about -0.504. A curve index past the end gives 0.
float Tolva_FacialAnimation_FaceAnimation::CalculateWeight(unsigned int uCurve, float fTime) const
{
    if (uCurve >= m_axCurves.size())
        return 0.0f;
    Curve const& rxCurve = m_axCurves[uCurve];
    if (rxCurve.m_uNumKeys == 0)
    {
        // For a channel curve this subtraction wraps, which is harmless because the next line
        // tests uCurve first. Lid shape and external blend rest at 1 without keys, not 0.
        unsigned int const uExtra = uCurve - m_uNumChannelCurves;
        return uCurve >= m_uNumChannelCurves && (uExtra == EYE_LID_SHAPE || uExtra == EYE_EXTERNAL_BLEND) ? 1.0f : 0.0f;
    }
    unsigned short const* pusTimes = &m_ausKeyTimes[rxCurve.m_uFirstKey];
    signed char const* pcValues = &m_acKeyValues[rxCurve.m_uFirstKey];
    if (rxCurve.m_uNumKeys == 1)
        return static_cast<float>(pcValues[0]) / 127.0f;
    unsigned int uLo = 0, uHi = 1;
    if (rxCurve.m_uNumKeys > 2)
    {
        // Key times are whole milliseconds of 16 bits.
        float const fMs = fTime * 1000.0f;
        // Clamped before the cast, because converting a negative or too large float to an integer
        // is undefined.
        unsigned int const uKey = fMs >= 65535.0f ? 65535u : (fMs > 0.0f ? static_cast<unsigned int>(fMs) : 0u);
        uHi = rxCurve.m_uNumKeys - 1;
        // Halves the range until uLo and uHi are neighbours, which needs ascending times. With
        // times 0, 100, 250, 400 and uKey 260, uLo goes to 1, then 2, and the pair is 2 and 3.
        for (unsigned int uMid = (uLo + uHi) / 2; uMid != uLo; uMid = (uLo + uHi) / 2)
        {
            if (uKey < pusTimes[uMid])
                uHi = uMid;
            else
                uLo = uMid;
        }
    }
    float const fTimeLo = static_cast<float>(pusTimes[uLo]) * 0.001f, fTimeHi = static_cast<float>(pusTimes[uHi]) * 0.001f;
    float const fValueLo = static_cast<float>(pcValues[uLo]) / 127.0f, fValueHi = static_cast<float>(pcValues[uHi]) / 127.0f;
    // Keys sharing a time would otherwise divide by zero below.
    if (fTimeHi <= fTimeLo)
        return fValueLo;
    // Uses the unrounded time: 0.26 s between keys at 0.25 and 0.4 gives about 0.067. Times before
    // the first key or after the last hold that key's value.
    float const fX = (fTime - fTimeLo) / (fTimeHi - fTimeLo);
    if (fX <= 0.0f || fValueLo == fValueHi)
        return fValueLo;
    if (fX >= 1.0f)
        return fValueHi;
    return fValueLo + (fValueHi - fValueLo) * fX;
}

// Returns false past the duration and leaves the arrays untouched; a time equal to the duration
// still mixes. The arrays accumulate over calls, so they must be reset before the first animation
// of a frame. pfEyeParameters may be null.
bool Tolva_FacialAnimation_FaceAnimation::Update(Tolva_FacialAnimation_Face const& rxFace, float fTime, float* pfMaxima,
                                                 float* pfMinima, float* pfEyeParameters, float fAttenuation, float fScale) const
{
    if (fTime > m_fDuration)
        return false;
    // An animation made for a face with more channels than this one mixes
    // only the channels both have: the weight arrays are the face's size.
    unsigned int const uChannels = m_uNumChannelCurves < rxFace.GetNumChannels() ? m_uNumChannelCurves : rxFace.GetNumChannels();
    for (unsigned int i = 0; i < uChannels; ++i)
    {
        // A curve value of 0.8 with scale 0.5 and attenuation 0.25 adds a candidate of 0.1;
        // without the channel's flag it is 0.4.
        float fWeight = CalculateWeight(i, fTime) * fScale;
        if (rxFace.m_axChannels[i].m_bDialogueAttenuated)
            fWeight *= fAttenuation;
        if (fWeight > 0.0f)
        {
            if (fWeight > pfMaxima[i])
                pfMaxima[i] = fWeight;
        }
        else if (fWeight < pfMinima[i])
            pfMinima[i] = fWeight;
    }
    if (pfEyeParameters && DrivesEyes())
        for (unsigned int j = 0; j < EYE_NUM_PARAMETERS; ++j)
        {
            // Eye curves start after the animation's own channel curves, so the offset is its full
            // count and not the clamped uChannels.
            float const fValue = CalculateWeight(m_uNumChannelCurves + j, fTime) * fScale;
            // Lid shape and external blend hold the smallest magnitude (1 is
            // their rest); the others the largest.
            bool const bSmaller = j == EYE_LID_SHAPE || j == EYE_EXTERNAL_BLEND;
            // Magnitudes are compared but the signed value is kept, so -0.5 replaces 0.3. On a tie
            // the earlier value stays.
            if (bSmaller ? std::fabs(fValue) < std::fabs(pfEyeParameters[j]) : std::fabs(fValue) > std::fabs(pfEyeParameters[j]))
                pfEyeParameters[j] = fValue;
        }
    return true;
}
