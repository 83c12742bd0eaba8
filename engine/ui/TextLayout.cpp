#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui::detail {

namespace {
// No glyph that moves the pen advances less than this share of the font size (the narrowest in
// common fonts, the hair space, is about a tenth of it), so a line `width` pixels long holds at
// most width / (size * share) of them. Marks that do not advance ride on a neighbour, and a text
// made of nothing else shows nothing worth keeping.
constexpr float NARROWEST_ADVANCE = 1.0F / 16.0F;
// More characters than any screen line holds, so the float never leaves size_t's range.
constexpr float MOST_CHARACTERS = 1.0e6F;
// More lines than any screen shows, and more code points than any screen shows legibly: the
// start of a text that is ever looked at.
constexpr std::size_t MOST_LINES = 1000;
constexpr std::size_t MOST_CODE_POINTS = std::size_t{1} << 16U;
constexpr std::string_view ELLIPSIS = "...";

std::size_t CharactersThatCanShow(const float widthPixels, const float fontPixels) {
    const float advance = std::max(fontPixels, 1.0F) * NARROWEST_ADVANCE;
    const float count = std::ceil(std::max(widthPixels, 0.0F) / advance);
    return static_cast<std::size_t>(std::min(count, MOST_CHARACTERS));
}

// How many lines lie wholly inside `height`.
std::size_t LinesInside(const float height, const float lineHeight, const float pitch) {
    if (!(height >= lineHeight)) {
        return 0;
    }
    const float count = std::floor((height - lineHeight) / pitch) + 1.0F;
    return static_cast<std::size_t>(std::min(count, static_cast<float>(MOST_LINES)));
}

// The largest count in 0..limit that `fits`, for a `fits` that holds up to some count and not
// beyond it (0 always fits).
template <class Fits>
std::size_t LargestThatFits(const std::size_t limit, Fits&& fits) {
    std::size_t fitting = 0;
    std::size_t tooMany = limit + 1;
    while (tooMany - fitting > 1) {
        const std::size_t middle = fitting + (tooMany - fitting) / 2;
        if (fits(middle)) {
            fitting = middle;
        } else {
            tooMany = middle;
        }
    }
    return fitting;
}

// The longest start of `text` that fits `width` with the ellipsis after it; the ellipsis alone
// when not even one character does.
std::string WithEllipsis(const std::string_view text, const float width, const float fontPixels,
                         const FontStyle style) {
    const std::size_t fits = LargestThatFits(utf8::CodePointCount(text), [&](std::size_t count) {
        std::string candidate(utf8::Head(text, count));
        candidate += ELLIPSIS;
        return MeasureTextWidth(candidate, fontPixels, style) <= width;
    });
    std::string shown(utf8::Head(text, fits));
    shown += ELLIPSIS;
    return shown;
}

struct Piece {
    std::string_view Text;
    std::size_t FirstCodePoint = 0;
};

// Cuts paragraphs into lines: each one line when not wrapping, else broken at the last space
// that keeps a line inside `Width`, or between characters inside a word longer than a line.
// Wrapped lines lose the spaces at their break.
struct LineBreaker {
    float Width = 0.0F;
    std::size_t PerLine = 0;
    std::size_t MaxLines = 0;
    float FontPixels = 0.0F;
    FontStyle Style = FontStyle::Normal;
    bool Wrap = false;
    std::vector<Piece> Pieces;

    bool Full() const { return Pieces.size() >= MaxLines; }

    bool Fits(const std::string_view text) const {
        return MeasureTextWidth(text, FontPixels, Style) <= Width;
    }

    // Adds the lines of `text`, which holds no "\n"; false when the lines ran out first.
    bool Paragraph(std::string_view text, std::size_t first) {
        if (!Wrap || text.empty()) {
            Pieces.push_back({utf8::Head(text, PerLine), first});
            return true;
        }
        while (!text.empty()) {
            if (Full()) {
                return false;
            }
            const std::size_t count = utf8::CodePointCount(utf8::Head(text, PerLine + 1));
            const std::size_t limit = std::min(count, PerLine);
            if (count <= PerLine && Fits(text)) {
                Pieces.push_back({text, first});
                return true;
            }
            const std::size_t fits = std::max<std::size_t>(
                1,
                LargestThatFits(limit, [&](std::size_t n) { return Fits(utf8::Head(text, n)); }));
            std::size_t end = utf8::Head(text, fits).size();
            if (end < text.size() && text[end] != ' ') {
                const std::size_t space = text.rfind(' ', end - 1);
                if (space != std::string_view::npos && text.find_first_not_of(' ') < space) {
                    end = space;
                }
            }
            std::string_view line = text.substr(0, end);
            line = line.substr(0, line.find_last_not_of(' ') + 1);
            std::size_t next = text.find_first_not_of(' ', end);
            next = next == std::string_view::npos ? text.size() : next;
            Pieces.push_back({line, first});
            first += utf8::CodePointCount(text.substr(0, next));
            text = text.substr(next);
        }
        return true;
    }
};

// What the text makes at one font size: its lines, cut to what can show.
struct Attempt {
    float FontPixels = 0.0F;
    float LineHeight = 0.0F;
    float Pitch = 0.0F;
    // Lines wholly inside the height the text can show in.
    std::size_t FullLines = 0;
    std::vector<Piece> Pieces;
    // Lines follow that were left out.
    bool More = false;
};

// Plan: find how far the text can show (its rectangle, or the screen when it overflows); take
// the start of Value that many lines of that many characters could hold; cut it into
// paragraphs at "\n" and each paragraph into lines, until one line more than fits.
Attempt Break(const TextLayoutInput& input, const float fontPixels) {
    Attempt attempt;
    attempt.FontPixels = fontPixels;
    attempt.LineHeight = MeasureLineHeight(fontPixels);
    attempt.Pitch = std::max(1.0F, attempt.LineHeight * input.LineSpacing);
    const bool overflows = input.Overflow == HorizontalOverflow::Overflow;
    const float reachWidth = overflows && !input.Wrap
                                 ? std::max(input.Box.Size.x, input.ScreenSize.x)
                                 : input.Box.Size.x;
    const float reachHeight =
        overflows ? std::max(input.Box.Size.y, input.ScreenSize.y) : input.Box.Size.y;
    attempt.FullLines = LinesInside(reachHeight, attempt.LineHeight, attempt.Pitch);

    LineBreaker breaker;
    breaker.Width = input.Box.Size.x;
    breaker.PerLine = CharactersThatCanShow(reachWidth, fontPixels);
    breaker.MaxLines = std::min(attempt.FullLines + 1, MOST_LINES);
    breaker.FontPixels = fontPixels;
    breaker.Style = input.Style;
    breaker.Wrap = input.Wrap;
    const std::string_view head = utf8::Head(
        input.Value, std::min(MOST_CODE_POINTS, breaker.MaxLines * (breaker.PerLine + 1)));
    std::size_t at = 0;
    std::size_t first = 0;
    bool more = head.size() < input.Value.size();
    for (;;) {
        if (breaker.Full()) {
            more = true;
            break;
        }
        const std::size_t end = std::min(head.find('\n', at), head.size());
        const std::string_view paragraph = head.substr(at, end - at);
        if (!breaker.Paragraph(paragraph, first)) {
            more = true;
            break;
        }
        if (end >= head.size()) {
            break;
        }
        first += utf8::CodePointCount(paragraph) + 1;
        at = end + 1;
    }
    attempt.Pieces = std::move(breaker.Pieces);
    attempt.More = more;
    return attempt;
}

bool FitsToRectangle(const HorizontalOverflow overflow) {
    return overflow == HorizontalOverflow::Ellipsis || overflow == HorizontalOverflow::Shrink;
}

// Every line is shown whole and the block is no taller or wider than its rectangle.
bool FitsWhole(const Attempt& attempt, const TextLayoutInput& input) {
    if (attempt.More || attempt.Pieces.size() > attempt.FullLines) {
        return false;
    }
    return std::all_of(attempt.Pieces.begin(), attempt.Pieces.end(), [&](const Piece& piece) {
        return MeasureTextWidth(piece.Text, attempt.FontPixels, input.Style) <= input.Box.Size.x;
    });
}

// Plan: the largest whole pixel size between the smallest and the text's own at which the
// block fits whole; the smallest when none does. Whole pixels because the drawer rounds the
// size, and fitting is taken to hold at every size below one that fits.
Attempt Shrunk(const TextLayoutInput& input, Attempt full) {
    if (FitsWhole(full, input)) {
        return full;
    }
    const float smallest = std::min(input.FontPixels, std::max(input.SmallestFontPixels, 1.0F));
    std::optional<Attempt> best;
    int low = static_cast<int>(std::ceil(smallest));
    int high = static_cast<int>(std::ceil(input.FontPixels)) - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        Attempt attempt = Break(input, static_cast<float>(middle));
        if (FitsWhole(attempt, input)) {
            best = std::move(attempt);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best.has_value() ? std::move(*best) : Break(input, smallest);
}
}  // namespace

TextBlock LayOutText(const TextLayoutInput& input, const TextPlacement placement) {
    const bool fitted = FitsToRectangle(input.Overflow);
    Attempt attempt = Break(input, input.FontPixels);
    if (input.Overflow == HorizontalOverflow::Shrink) {
        attempt = Shrunk(input, std::move(attempt));
    }
    const float width = input.Box.Size.x;
    TextBlock block;
    block.FontPixels = attempt.FontPixels;
    block.LinePitch = attempt.Pitch;
    block.Overflow = fitted ? HorizontalOverflow::Clip : input.Overflow;
    std::vector<TextLine>& lines = block.Lines;
    for (const Piece& piece : attempt.Pieces) {
        TextLine line;
        line.Shown = std::string(piece.Text);
        line.FirstCodePoint = piece.FirstCodePoint;
        lines.push_back(std::move(line));
    }
    if (fitted) {
        // What does not fit ends in "...": a line too wide, and the last line that fits when
        // lines follow it.
        const std::size_t kept = std::max<std::size_t>(attempt.FullLines, 1);
        const bool cut = attempt.More || lines.size() > kept;
        lines.resize(std::min(lines.size(), kept));
        for (std::size_t index = 0; index < lines.size(); ++index) {
            TextLine& line = lines[index];
            if ((cut && index + 1 == lines.size()) ||
                MeasureTextWidth(line.Shown, block.FontPixels, input.Style) > width) {
                line.Shown = WithEllipsis(line.Shown, width, block.FontPixels, input.Style);
            }
        }
    }

    const std::size_t count = lines.size();
    const float pitches = static_cast<float>(count > 0 ? count - 1 : 0);
    block.Height = attempt.LineHeight + pitches * block.LinePitch;
    const int index = static_cast<int>(input.Alignment);
    int row = index / 3;           // 0 upper, 1 middle, 2 lower
    const int column = index % 3;  // 0 left, 1 centre, 2 right
    if (block.Overflow == HorizontalOverflow::Clip && block.Height > input.Box.Size.y) {
        row = 0;
    }
    block.Alignment = static_cast<TextAlignment>(row * 3 + column);
    const bool measured = placement == TextPlacement::Measured || fitted || input.Wrap;
    for (std::size_t at = 0; at < count; ++at) {
        TextLine& line = lines[at];
        // Upwards from where the alignment would put a single line: the first line of a block
        // hanging from the top stays there, a centred block is split about the middle.
        const float above = pitches - static_cast<float>(at);
        const float offset =
            (above - pitches * 0.5F * static_cast<float>(2 - row)) * block.LinePitch;
        line.Slot = {input.Box.Min + glm::vec2(0.0F, offset), input.Box.Size};
        line.StartX = input.Box.Min.x;
        if (!measured) {
            continue;
        }
        line.Width = MeasureTextWidth(line.Shown, block.FontPixels, input.Style);
        const int lineColumn =
            block.Overflow == HorizontalOverflow::Clip && line.Width > width ? 0 : column;
        line.StartX += (width - line.Width) * 0.5F * static_cast<float>(lineColumn);
    }
    return block;
}

}  // namespace engine::ui::detail
