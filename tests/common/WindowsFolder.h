#pragma once
#include <string>

// A user folder as the Windows version leaves it, for a reader who moves to
// this program: upper- and mixed-case names, CR LF line ends, ng.ini,
// numbers.lst and solution.sav in windows-1251 (or ng.ini in UTF-16),
// progress of the sample's first crossword in "1-101-2801.PJS".
struct WindowsFolder {
    enum class Ini { Windows1251, Utf16 };
    static void Make(const std::string& folder, Ini ini);
    // What the reader had typed there (UTF-8).
    static constexpr const char* kFio = "Пётр Иванович Сидоров";
    static constexpr const char* kAddress = "Тверь, ул. Советская, 1";
    static constexpr const char* kLogin = "читатель";
    static constexpr const char* kPass = "секрет";
    static constexpr const char* kSolved = "решено: 1 из 11";
};
