#pragma once
// Tolva_Recon_Writer_JSON: the analytics batch and event operations as JSON
// text over a Tolva_Recon_DoubleBuffer's write half. Keys are the field
// identifiers' values in decimal; no spaces or line breaks; every field ends
// with a comma, which the closing operations step back over. A batch reads
//   [{static parameters},{event},{event}]  followed by one NUL byte.
// Text values are escaped (Tolva_JSON_Writer); a 64-bit value is a quoted
// decimal string, a bool "1" or "0".
//
//   Tolva_Recon_Writer_JSON xWriter(xBuffers);
//   xWriter.StartBatch(); xWriter.StartStaticParameters(); ...; xWriter.EndStaticParameters();
//   xWriter.StartEvent(xEvent); xWriter.AddInt(xId, 3); xWriter.EndEvent();
//   xWriter.EndBatch();
//
// Every write that does not fit returns false and leaves the text as it
// was; a failed StartEvent leaves nothing of the event.
//
// Threads: main thread.

#include <cstdint>

class Tolva_Data_Buffer;
class Tolva_Recon_DoubleBuffer;
class Tolva_Vector_2;
class Tolva_Vector_3;
struct Tolva_Recon_Identifier;

class Tolva_Recon_Writer_JSON
{
public:
    explicit Tolva_Recon_Writer_JSON(Tolva_Recon_DoubleBuffer& rxBuffers);

    // Binds to the current write half; nothing is reset or scrambled.
    void OnBufferFlip();

    bool StartBatch();
    bool EndBatch();
    bool StartStaticParameters();
    bool EndStaticParameters();
    bool StartEvent(Tolva_Recon_Identifier const& rxEvent);
    // True only when 4 bytes remain free afterwards.
    bool EndEvent();

    bool AddBool(Tolva_Recon_Identifier const& rxId, bool bValue);
    bool AddChar(Tolva_Recon_Identifier const& rxId, int iValue);
    bool AddShort(Tolva_Recon_Identifier const& rxId, int iValue);
    bool AddInt(Tolva_Recon_Identifier const& rxId, int iValue);
    bool AddUshort(Tolva_Recon_Identifier const& rxId, unsigned int uValue);
    bool AddUint64(Tolva_Recon_Identifier const& rxId, uint64_t uValue);
    bool AddFloat(Tolva_Recon_Identifier const& rxId, float fValue);
    bool AddVector2(Tolva_Recon_Identifier const& rxId, Tolva_Vector_2 const& xValue);
    bool AddVector3(Tolva_Recon_Identifier const& rxId, Tolva_Vector_3 const& xValue);
    bool AddHash(Tolva_Recon_Identifier const& rxId, unsigned int uHash);
    // Null writes an empty string.
    bool AddDynamicString(Tolva_Recon_Identifier const& rxId, char const* szText);
    bool AddHashedString(Tolva_Recon_Identifier const& rxId, unsigned int uHash);
    bool AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue);

    Tolva_Data_Buffer* GetBuffer() const { return m_pxBuffer; }

private:
    bool Append(char const* szFormat, ...) __attribute__((format(printf, 2, 3)));
    // Steps back over the last field's comma, then appends szClose.
    bool Close(char const* szClose);

    Tolva_Recon_DoubleBuffer* m_pxBuffers;
    Tolva_Data_Buffer* m_pxBuffer = nullptr;
    int m_iEventStart = 0;
};
