/*
 * Tests how the draw cache turns strings into laid-out text, mostly by reading its running
 * counters before and after a request. The counters show work that the returned layout cannot:
 * whether a repeated request rendered again, how many bytes were rendered and how many glyphs were
 * new. One test goes through a text renderer and whole frames, while the others call the cache
 * directly. The log is checked as well, since a text that fails must warn once and the others must
 * leave no warnings or errors.
 */
#include <filesystem>
#include <string>
#include <utility>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/render/DrawCache.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

class DrawCacheTest : public testing::RenderFixture {
protected:
    // The count is in units, not bytes, so a multi-byte character passed as the unit stays whole
    // in the result.
    std::string Repeated(const std::string& unit, const std::size_t times) {
        std::string text;
        text.reserve(unit.size() * times);
        for (std::size_t index = 0; index < times; ++index) {
            text += unit;
        }
        return text;
    }
};

TEST_F(DrawCacheTest, TextThatCannotBeDrawnIsTriedOnceAndReportedOnceShortened) {
    // Zero-width spaces make a line of no width, which the font library refuses to draw.
    const std::string nothingToSee = Repeated("\xE2\x80\x8B", 1000);
    MakeCamera();
    GameObject& object = GameObject::Create("Label");
    object.AddComponent<TextRenderer>().Text = nothingToSee;

    // Several frames ask for the same failing text, so a cache that forgot failures would try and
    // warn again in each.
    Step(5);

    EXPECT_EQ(target->Cache().TextRenders().Renders, 1U);
    const std::vector<std::string> warnings = LogSink().Messages(LogLevel::Warning);
    // Stops the test here on a wrong count, because the lines below index the first warning.
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find("cannot draw text \"\xE2\x80\x8B\xE2\x80\x8B"), std::string::npos);
    // The warning quotes only the start of the text but gives its full length: 1000 characters of
    // 3 bytes each.
    EXPECT_NE(warnings[0].find("3000 bytes"), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 200U);
}

TEST_F(DrawCacheTest, TextLongerThanAnyLineReachesTheFontLibraryCutOnACharacter) {
    struct Row {
        const char* name;
        std::string unit;  // one character
        std::size_t times;
    };
    const Row rows[] = {
        {"a megabyte of one-byte letters", "a", std::size_t{1} << 20U},
        {"a megabyte of three-byte signs", "\xE2\x82\xAC", (std::size_t{1} << 20U) / 3},
        {"twenty megabytes of four-byte emoji", "\xF0\x9F\x98\x80", std::size_t{5} << 20U},
    };
    DrawCache& cache = target->Cache();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = Repeated(row.unit, row.times);
        // The counters keep growing across rows, so each row measures differences from this copy.
        const DrawCache::TextRenderCounts before = cache.TextRenders();

        // The layout is ignored; three requests for one text must add a single render.
        for (int frame = 0; frame < 3; ++frame) {
            cache.Text(system->Settings().FontFile, 8, text);
        }

        const std::size_t renders = cache.TextRenders().Renders - before.Renders;
        const std::size_t bytes = cache.TextRenders().Bytes - before.Bytes;
        EXPECT_EQ(renders, 1U);
        EXPECT_LE(bytes, DrawCache::MAX_TEXT_BYTES);
        // Together with the bound above and the remainder below, this pins the cut to the largest
        // whole number of characters that fits. If the limit were 10 bytes and a character took 3,
        // only 9 would pass: 6 is not above 7, and 10 splits a character.
        EXPECT_GT(bytes, DrawCache::MAX_TEXT_BYTES - row.unit.size());
        EXPECT_EQ(bytes % row.unit.size(), 0U);
    }
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// Texts are laid out from glyph atlases: a glyph is rendered the first time any text of its font,
// size and style needs it, measuring included, and every later text takes the same image.
TEST_F(DrawCacheTest, EachGlyphIsRenderedOncePerFontSizeAndStyle) {
    DrawCache& cache = target->Cache();
    const std::filesystem::path font = system->Settings().FontFile;
    // The page belongs in the comparison because equal coordinates on different pages are
    // different images.
    const auto uvOf = [](const TextLayout& layout, const std::size_t index) {
        return std::make_pair(layout.Glyphs.at(index).UvMin, layout.Glyphs.at(index).Page);
    };
    struct Row {
        const char* name;
        std::string text;
        int size;
        int style;
        bool measureOnly;
        std::size_t newGlyphs;
    };
    // The order of the rows matters, as each count assumes the glyphs left by the rows before it.
    // "pippi" adds only the small "p", since "i" came with "Pim", and "Pim!" adds only the "!".
    const Row rows[] = {
        {"the first text renders its letters", "Pim", 20, TTF_STYLE_NORMAL, false, 3},
        {"the same letters in another order render nothing", "mPi", 20, TTF_STYLE_NORMAL, false, 0},
        {"a repeated letter renders once", "pippi", 20, TTF_STYLE_NORMAL, false, 1},
        {"measuring renders what drawing will need", "Pim!", 20, TTF_STYLE_NORMAL, true, 1},
        {"and drawing it then renders nothing", "!Pim", 20, TTF_STYLE_NORMAL, false, 0},
        {"bold is an atlas of its own", "Pim", 20, TTF_STYLE_BOLD, false, 3},
        {"so is italic", "Pim", 20, TTF_STYLE_ITALIC, false, 3},
        {"and another size", "Pim", 30, TTF_STYLE_NORMAL, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = cache.GlyphRenders();
        if (row.measureOnly) {
            EXPECT_GT(cache.TextWidth(font, row.size, row.text, row.style), 0);
        } else {
            // The texts are plain ASCII, so bytes and characters agree, and repeated letters still
            // get a glyph entry each: "pippi" has 5 entries though it renders one new image.
            EXPECT_EQ(cache.Text(font, row.size, row.text, row.style).Glyphs.size(),
                      row.text.size());
        }
        EXPECT_EQ(cache.GlyphRenders() - before, row.newGlyphs);
    }

    // "P" of "Pim" and of "mPi" is one image in the atlas; bold's "P" is another.
    const auto plain = uvOf(cache.Text(font, 20, "Pim"), 0);
    // The index is 1 because "P" is the second glyph of "mPi".
    EXPECT_EQ(uvOf(cache.Text(font, 20, "mPi"), 1), plain);
    EXPECT_NE(uvOf(cache.Text(font, 20, "Pim", TTF_STYLE_BOLD), 0), plain);
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

}  // namespace
}  // namespace engine::render
