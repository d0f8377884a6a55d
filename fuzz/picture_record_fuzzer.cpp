// Any bytes given as a stored picture record, or as the GIF stream inside one,
// either decode to a picture or throw std::runtime_error; nothing else may happen.
#include "TGIFImage.h"
#include "TImage.h"

#include <cstdint>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        TPicture picture;
        picture.LoadFromRecord(bytes);
    } catch (const std::runtime_error&) {
        // The clear error a malformed record must give.
    }
    // Most inputs fail the record's header; reading each as a bare GIF stream
    // takes every input on to the decoder as well.
    try {
        const TGIFImage image = TGIFImage::fromStream(bytes);
        (void)image;
    } catch (const std::runtime_error&) {
    }
    return 0;
}
