/*
 * Caches a label's parsed lines beside the inputs they came from; a later reparse replaces what
 * the returned reference shows.
 */
#include "engine/ui/text.hpp"

namespace lh {

const std::vector<TextLine>& Text::lines() {
    if (!parsed_ || parsedText_ != text || !(parsedColor_ == color) || parsedRich_ != richText) {
        lines_ = ParseRichText(text, color, richText);
        parsedText_ = text;
        parsedColor_ = color;
        parsedRich_ = richText;
        parsed_ = true;
    }
    return lines_;
}

}  // namespace lh
