#pragma once
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"

namespace lh {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A label. `text` may carry the rich-text colour tags; lines() gives what is drawn.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;

    // The parsed lines, recomputed only when text, colour or richText changed.
    const std::vector<TextLine>& lines();

  private:
    std::string parsedText_;
    Color parsedColor_;
    bool parsedRich_ = true;
    bool parsed_ = false;
    std::vector<TextLine> lines_;
};

}  // namespace lh
