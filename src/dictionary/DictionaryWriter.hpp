#pragma once
// The file's lines for a dictionary, handed to a sink piece by piece, so that
// the same code fills a buffer in memory and writes a file.
#include <string_view>

#include "dictionary/DictionaryFile.hpp"

namespace zu {

class ByteSink {
public:
    virtual void Put(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

void WriteDictionary(const Dictionary& dictionary, ByteSink& sink);

}  // namespace zu
