#pragma once

namespace Vantle
{

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
class Base64
{
public:
    // Returned by Decode when the decoded bytes do not fit the output.
    static constexpr unsigned long kDecodeOutputTooSmall = ~0UL;

    // Bytes needed to encode `length` bytes, terminating zero included.
    static unsigned long GetRequiredEncodeBufferSize(unsigned long length);

    // Writes the zero-terminated text of `source`. False, with nothing written, when
    // `capacity` is below GetRequiredEncodeBufferSize(sourceLength).
    static bool Encode(unsigned char const* source, unsigned long sourceLength, char* output,
                       unsigned long capacity);

    // Decodes zero-terminated `text`, skipping characters outside the alphabet and stopping
    // quietly at the first malformed group. Returns the bytes written, or
    // kDecodeOutputTooSmall when they do not fit into `capacity`.
    static unsigned long Decode(char const* text, unsigned char* output, unsigned long capacity);
};

} // namespace Vantle
