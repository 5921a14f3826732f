// Conversion of UTF-8 texts into a language's code page: through iconv, on Windows through the
// system's code pages.
#pragma once
#ifndef _WIN32
#include <iconv.h>
#endif

#include <string>
#include <string_view>

class CodePage {
  public:
    explicit CodePage(const char* name);  // the code page's iconv name
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    bool usable() const;
    // The text in the code page; false, with why naming the character, when one has no place there.
    bool convert(std::string_view utf8, std::string& out, std::string& why);

  private:
    const char* name_;
#ifdef _WIN32
    unsigned cd_;  // the Windows code page; 0 for none
#else
    iconv_t cd_;
#endif
};

// The bytes of code_page (an iconv name) as UTF-8 into utf8, each byte that is no character of it as
// '?'; false, leaving utf8 as it was, when code_page cannot be converted.
bool decode_lossy(const char* code_page, std::string_view bytes, std::string& utf8);
