#pragma once

#include <cstdint>

// The program's version resource and the maker's addresses the About box links to.
namespace px::res {

struct VersionString {
    const char* name;
    const char* value;
};

inline constexpr std::uint16_t kFileVersion[4] = {1, 0, 0, 1};
inline constexpr std::uint16_t kProductVersion[4] = {1, 0, 0, 1};

// The one entry of the translation list, and the string table it names.
inline constexpr std::uint16_t kVersionLanguage = 0x0409;
inline constexpr std::uint16_t kVersionCodePage = 0x04B0;
inline constexpr const char* kStringTableKey = "040904b0";

inline constexpr VersionString kVersionStrings[] = {
    {"CompanyName", "Larkspire"},
    {"FileDescription", "PARALLAXIS MFC Application"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "PARALLAXIS"},
    {"LegalCopyright", "Copyright (C) 2026"},
    {"OriginalFilename", "PARALLAXIS.EXE"},
    {"ProductName", "Parallaxis"},
    {"ProductVersion", "1, 0, 0, 1"},
};

// The web page is shown as it is; the mail address is opened as a mailto: link.
inline constexpr const char* kWebPageAddress = "https://lark.example/parallaxis";
inline constexpr const char* kMailAddress = "px@lark.example";

}  // namespace px::res
