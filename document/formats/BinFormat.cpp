#include "document/formats/BinFormat.h"

#include "document/formats/FormatReading.h"

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions&, const GlyphSettings& settings, GlyphFileWriter& writer)
{
    return std::make_unique<BinFormat>(settings, writer);
}

DecodedFile ReadBin(const std::string& bytes, const DecodeHints& hints)
{
    return ReadPlainGlyphs(bytes, hints);
}

}  // namespace

const FormatDescription kBinFormat = {
    .name = "bin",
    .label = "二进制字模",
    .summary = "the glyphs' bytes alone",
    .fileFilter = "二进制字模 (*.bin)",
    .options = 0,
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadBin,
    .recognises = nullptr,
};
