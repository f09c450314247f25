#pragma once
// Tolva_JSON_Writer: writes JSON strings into a data buffer, separated by
// commas. Quote, backslash and the control characters are escaped (\b \t \n
// \f \r, others as \u00xx); every other byte goes out as it is. A string
// that does not fit returns false and writes nothing.
//
// Threads: no shared state; one thread at a time per writer and buffer.

class Tolva_Data_Buffer;

class Tolva_JSON_Writer
{
public:
    explicit Tolva_JSON_Writer(Tolva_Data_Buffer* buffer) : m_pxBuffer(buffer) {}

    // A quoted, escaped string; null is written as "".
    bool EncodeItem(char const* text);
    // Converted to UTF-8 first.
    bool EncodeItem(wchar_t const* text);

    Tolva_Data_Buffer* GetBuffer() const { return m_pxBuffer; }

private:
    Tolva_Data_Buffer* m_pxBuffer;
    bool m_bSeparatorNeeded = false;
};
