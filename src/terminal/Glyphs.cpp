#include "terminal/Glyphs.hpp"

#include <langinfo.h>
#include <strings.h>
#include <wchar.h>

#include "machine/Cp437.hpp"

namespace zu::terminal {

Glyphs::Glyphs(bool unicode) {
    for (std::size_t b = 0; b < table_.size(); ++b) {
        auto glyph = static_cast<wchar_t>(machine::Cp437ToUnicode[b]);
        // A glyph the C library thinks wide or unprintable would shift the row.
        bool fits = unicode && wcwidth(glyph) == 1;
        table_[b] = fits ? glyph : static_cast<wchar_t>(AsciiFallback[b]);
    }
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

}  // namespace zu::terminal
