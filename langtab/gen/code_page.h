// Conversion of UTF-8 texts into a language's code page, through iconv.
#pragma once
#include <iconv.h>

#include <string>
#include <string_view>

class CodePage {
  public:
    explicit CodePage(const char* name);  // the code page's iconv name
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    bool usable() const { return cd_ != iconv_t(-1); }
    // The text in the code page; false, with why naming the character, when one has no place there.
    bool convert(std::string_view utf8, std::string& out, std::string& why);

  private:
    const char* name_;
    iconv_t cd_;
};
