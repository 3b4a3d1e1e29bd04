#pragma once

#include <memory>

struct UConverter;

// Opens ICU's "windows-936" converter, the table behind every code page 936
// conversion here; null when ICU lacks it.
struct Cp936ConverterCloser {
    void operator()(UConverter* p) const;
};
using Cp936Converter = std::unique_ptr<UConverter, Cp936ConverterCloser>;

Cp936Converter OpenCp936Converter();
