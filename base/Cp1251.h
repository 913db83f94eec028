#pragma once
#include <cstddef>
#include <string>
#include <wx/string.h>

// Windows-1251, the code page of the binary files' text fields.
class Cp1251 {
public:
    // Converts up to the first NUL or `size` bytes.
    static wxString Decode(const char* bytes, size_t size);
    // Every byte, NULs included, as UTF-8.
    static std::string ToUtf8(const std::string& bytes);
    // Text of unknown encoding as UTF-8: UTF-8 or UTF-16 by a byte-order
    // mark, kept when it is valid UTF-8, else read as windows-1251 (what the
    // program's Russian files were written in).
    static std::string TextToUtf8(const std::string& bytes);
    static bool IsUtf8(const std::string& bytes);
    // A text field from outside: valid UTF-8 as it is, anything else read
    // as windows-1251. The toolkit's own decoder lets through sequences
    // beyond Unicode that it then cannot write back.
    static wxString Text(const std::string& bytes);
    // Characters the code page lacks become '?'.
    static std::string Encode(const wxString& text);
};
