#pragma once

namespace Vantle
{
// Turns logical Arabic text into the visual, shaped form the text renderer
// draws: right-to-left order (runs starting with a Latin letter or digit keep
// their reading order, brackets are mirrored) with joined letter forms.
// Stateless between calls; one process-wide instance.
class ArabicStringShaper
{
public:
    static ArabicStringShaper& GetInstance();

    virtual ~ArabicStringShaper() = default;

    // Shapes a zero-terminated UTF-8 text. On success *output is freed (it may
    // be null) and replaced by a new zero-terminated UTF-8 text allocated with
    // std::malloc (release it with std::free). On a conversion failure, or when
    // the text gives no units, *output is left as it was.
    virtual void ShapeString(char const* text, char** output);

protected:
    ArabicStringShaper() = default;
};
} // namespace Vantle
