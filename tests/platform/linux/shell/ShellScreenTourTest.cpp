// The screen tour: the game executable driven by screen-tour.script through every screen a player
// reaches from the main menu, at two window sizes, keeping a snapshot of each (its picture and the
// texts drawn in it, with where their letters lie). Every text a player reads must be translated
// (no string-table key, no "STRING NOT FOUND") and lie inside its frame: its own box, what clips it
// sideways, and for a button's caption the button itself with a little room on each side.
#include "platform/linux/shell/ShellTextReport.h"

#include "ShellGameProcess.h"
#include "ShellScreenshot.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ShellScreenTourTestLocal
{
using namespace ShellTestSupport;

/// Glyphs overhang their box a little (italics, descenders, the cash sign); in workspace units.
const float kOverhang = 6.0f;
/// Letters may reach past their clip by no more than rounding: anything beyond it is not drawn.
const float kClipTolerance = 0.5f;
/// A caption keeps this much of its button's frame clear on every side; in workspace units.
const float kCaptionRoom = 3.0f;
const float kWorkspaceWidth = 1280.0f;
const float kWorkspaceHeight = 720.0f;
/// The tour's last frame (the script quits at it).
const int kTourFrames = 3628;

/// A text of a snapshot's report, as the game's report describes it.
typedef Vantle::ShellTextReport::Entry DrawnText;
typedef Vantle::ShellTextReport::Rectangle Rectangle;

bool ReadRectangle(const std::string& field, Rectangle& rect)
{
    return std::sscanf(field.c_str(), "%f %f %f %f", &rect.m_left, &rect.m_top, &rect.m_right, &rect.m_bottom) == 4;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
    {
        fields.push_back(field);
    }
    return fields;
}

/// The texts of a snapshot's report; a malformed line fails the test.
std::vector<DrawnText> ReadReport(const std::string& path)
{
    std::vector<DrawnText> texts;
    std::stringstream stream(VantleTestSupport::ReadFile(path));
    std::string line;
    while (std::getline(stream, line))
    {
        const std::vector<std::string> fields = SplitTabs(line);
        DrawnText text;
        const bool read = fields.size() == 8 && ReadRectangle(fields[1], text.m_letters) &&
                          ReadRectangle(fields[2], text.m_own) && ReadRectangle(fields[3], text.m_parent) &&
                          ReadRectangle(fields[4], text.m_clip);
        EXPECT_TRUE(read) << path << ": " << line;
        if (!read)
        {
            continue;
        }
        text.m_text = fields[0];
        text.m_caption = fields[5] == "caption";
        text.m_colour = static_cast<unsigned>(std::strtoul(fields[6].c_str(), nullptr, 16));
        text.m_path = fields[7];
        texts.push_back(text);
    }
    return texts;
}

/// The snapshot names of the tour, in order.
std::vector<std::string> TourSnapshots(const std::string& script)
{
    std::vector<std::string> names;
    const std::regex snapshot(R"(^\s*\d+\s+snapshot\s+(\S+))");
    std::stringstream stream(script);
    std::string line;
    std::smatch match;
    while (std::getline(stream, line))
    {
        if (std::regex_search(line, match, snapshot))
        {
            names.push_back(match[1]);
        }
    }
    return names;
}

/// Every key of the bundle's string tables.
std::set<std::string> StringKeys()
{
    std::set<std::string> keys;
    const std::string table = VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_SOURCE_DATA) + "/StringTables/Wyrmcrusher.json");
    const std::regex key(R"re("([A-Za-z0-9_]+)"\s*:\s*")re");
    for (std::sregex_iterator at(table.begin(), table.end(), key), end; at != end; ++at)
    {
        keys.insert((*at)[1]);
    }
    return keys;
}

/// A key shown whole, or a word shaped like one inside a sentence ("Destroy CITY_FROSTGATE").
bool HasRawKey(const std::string& text, const std::set<std::string>& keys)
{
    static const std::regex keyShape(R"(\b[A-Z][A-Z0-9]*(_[A-Z0-9]+)+\b)");
    return text.find("STRING NOT FOUND") != std::string::npos || keys.count(text) != 0 ||
           std::regex_search(text, keyShape);
}

/// Whether inner lies inside outer grown by the margin (a negative margin shrinks it).
bool Inside(const Rectangle& inner, const Rectangle& outer, float margin)
{
    return inner.m_left >= outer.m_left - margin && inner.m_right <= outer.m_right + margin &&
           inner.m_top >= outer.m_top - margin && inner.m_bottom <= outer.m_bottom + margin;
}

bool InsideSideways(const Rectangle& inner, const Rectangle& outer, float margin)
{
    return inner.m_left >= outer.m_left - margin && inner.m_right <= outer.m_right + margin;
}

std::string Describe(const DrawnText& text)
{
    char letters[96];
    std::snprintf(letters, sizeof(letters), "letters %.0f..%.0f x %.0f..%.0f", text.m_letters.m_left,
                  text.m_letters.m_right, text.m_letters.m_top, text.m_letters.m_bottom);
    return "\"" + text.m_text + "\" (" + text.m_path + ", " + letters + ")";
}

/// The first text drawn by the component at that path (from its screen), or null.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& path)
{
    for (const DrawnText& text : texts)
    {
        if (text.m_path == path)
        {
            return &text;
        }
    }
    return nullptr;
}

/// The first text drawn with those words under the path's start, or null.
const DrawnText* FindWords(const std::vector<DrawnText>& texts, const std::string& words, const std::string& under)
{
    for (const DrawnText& text : texts)
    {
        if (text.m_text == words && text.m_path.compare(0, under.size(), under) == 0)
        {
            return &text;
        }
    }
    return nullptr;
}

struct TourSize
{
    const char* m_name;
    int m_width;
    int m_height;
};

/// What a store icon is drawn with in a square of the picture: pixels of the cream pictogram and
/// of the coloured badge under it. An empty icon slot shows only the dark panel.
struct IconPixels
{
    int m_pictogram = 0;
    int m_badge = 0;
};

/// The light a gadget page of a slot not yet open lets through its shade (gadgets.xml's
/// lockShade, "next": black at 0x60).
const float kNextSlotLight = 1.0f - 0x60 / 255.0f;

/// `light` is the share of the light that reaches the square: 1 unless a shade lies over it.
IconPixels CountIconPixels(const Picture& picture, float left, float top, float size, float light)
{
    IconPixels found;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + size) && y < picture.m_height; ++y)
    {
        for (int x = static_cast<int>(left); x < static_cast<int>(left + size) && x < picture.m_width; ++x)
        {
            const u8* pixel = picture.GetPixel(x, y);
            const int high = std::max({int(pixel[0]), int(pixel[1]), int(pixel[2])});
            const int low = std::min({int(pixel[0]), int(pixel[1]), int(pixel[2])});
            found.m_pictogram += pixel[0] > 220 * light && pixel[1] > 200 * light && pixel[2] > 140 * light ? 1 : 0;
            found.m_badge += high > 90 * light && high - low > 60 * light ? 1 : 0;
        }
    }
    return found;
}

class ShellScreenTourTest : public ::testing::TestWithParam<TourSize>
{
};

TEST_P(ShellScreenTourTest, EveryScreenShowsTranslatedTextsInsideTheirFrames)
{
    const TourSize& size = GetParam();
    // Kept in the build tree for a look after a run, never in the sources.
    const std::string folder = std::string(WYRMCRUSHER_TOUR_FOLDER) + "/" + size.m_name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string save = folder + "/save";
    PrepareReturningPlayer(save);
    const std::string script = VantleTestSupport::ReadFile(WYRMCRUSHER_TOUR_SCRIPT);
    const std::vector<std::string> snapshots = TourSnapshots(script);
    ASSERT_GE(snapshots.size(), 20u);

    Launch launch;
    launch.m_workingFolder = folder;
    GameProcess game({"--headless", "--frames", std::to_string(kTourFrames), "--size",
                      std::to_string(size.m_width) + "x" + std::to_string(size.m_height), "--seed", "1", "--script",
                      WYRMCRUSHER_TOUR_SCRIPT, "--save-dir", save, "--cache-dir", folder + "/cache", "--data",
                      WYRMCRUSHER_BUNDLE, "--verbose"},
                     folder, launch);
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    // Every trigger, sound, effect, template and text the tour's screens ask for is in the bundle.
    EXPECT_EQ("", MissingNameLines(run.m_stderr));

    // The workspace is fitted into the window keeping its shape.
    const float scale = std::min(size.m_width / kWorkspaceWidth, size.m_height / kWorkspaceHeight);
    const std::set<std::string> keys = StringKeys();
    // Each fault once, with the first snapshot that shows it: the top bar is in most of them.
    std::map<std::string, std::string> faults;
    for (const std::string& name : snapshots)
    {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".png")) << name;
        const std::vector<DrawnText> texts = ReadReport(folder + "/" + name + ".txt");
        EXPECT_FALSE(texts.empty()) << name;
        for (const DrawnText& text : texts)
        {
            std::vector<std::string> found;
            if (HasRawKey(text.m_text, keys))
            {
                found.push_back("a raw key");
            }
            if (!Inside(text.m_letters, text.m_own, kOverhang * scale))
            {
                found.push_back("out of its box");
            }
            // Lists scroll their texts out at the top and bottom; nothing is cut at the sides, not
            // even a slanted letter's edge.
            if (!InsideSideways(text.m_letters, text.m_clip, kClipTolerance * scale))
            {
                found.push_back("cut off");
            }
            if (text.m_caption && !Inside(text.m_letters, text.m_parent, -kCaptionRoom * scale))
            {
                found.push_back("touching its button's frame");
            }
            for (const std::string& fault : found)
            {
                faults.emplace(fault + ": " + Describe(text), name);
            }
        }
    }
    for (const auto& fault : faults)
    {
        ADD_FAILURE() << fault.first << " in " << fault.second;
    }

    const auto snapshot = [&folder](const char* name) { return ReadReport(folder + "/" + name + ".txt"); };
    // The version belongs to the menu, not to the shops, the credits or a fight.
    const std::vector<DrawnText> menu = snapshot("main");
    EXPECT_NE(nullptr, FindText(menu, "topBar.version"));
    for (const char* elsewhere : {"armoury-red", "gadgets", "credits", "fight"})
    {
        const std::vector<DrawnText> texts = snapshot(elsewhere);
        EXPECT_EQ(nullptr, FindText(texts, "topBar.version")) << elsewhere;
    }
    // A drag spins the globe, and it settles on another capital than the one it opened on.
    const char* const location = "main.worldMap.fullScreen.location.text";
    const std::vector<DrawnText> globe = snapshot("globe");
    const std::vector<DrawnText> globeSettled = snapshot("globe-settled");
    const DrawnText* opened = FindText(globe, location);
    const DrawnText* settled = FindText(globeSettled, location);
    ASSERT_NE(nullptr, opened);
    ASSERT_NE(nullptr, settled);
    EXPECT_NE(opened->m_text, settled->m_text);
    // The credits roll up from below the view, names with them.
    const std::vector<DrawnText> credits = snapshot("credits");
    const std::vector<DrawnText> later = snapshot("credits-later");
    const DrawnText* titleThen = FindWords(credits, "WYRMCRUSHER", "credits.credits");
    const DrawnText* titleLater = FindWords(later, "WYRMCRUSHER", "credits.credits");
    ASSERT_NE(nullptr, titleThen);
    ASSERT_NE(nullptr, titleLater);
    EXPECT_LT(titleLater->m_letters.m_top, titleThen->m_letters.m_top - 100.0f * scale);
    EXPECT_NE(nullptr, FindWords(later, "Ilse Varanto", "credits.credits"));
    // The game's news page opens on the welcome with its link under its own label; its INBOX
    // opens the account's inbox, where a tap on the second message in the list opens that one.
    const std::vector<DrawnText> newsPage = snapshot("news-page");
    const DrawnText* post = FindText(newsPage, "news.prompt.fader.infoText");
    const DrawnText* link = FindText(newsPage, "news.prompt.fader.linkButton.texture.text");
    ASSERT_NE(nullptr, post);
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(0u, post->m_text.find("Welcome, commander"));
    EXPECT_EQ("Read more", link->m_text);
    const char* const newsList = "qmplus_login.popup_news.popup.inbox_pane.inbox.list.swipie.scrollableSpace."
                                 "SwipiePagesRoot.";
    const char* const newsContent = "qmplus_login.popup_news.popup.inbox_pane.inbox.content.swipie.scrollableSpace."
                                    "SwipiePagesRoot.";
    const std::vector<DrawnText> news = snapshot("news");
    const DrawnText* firstListed = FindText(news, std::string(newsList) + "SwipiePage_0.button_message.title");
    const std::vector<DrawnText> newsSecond = snapshot("news-second");
    const DrawnText* secondTitle = FindText(newsSecond, std::string(newsContent) + "SwipiePage_1.title");
    ASSERT_NE(nullptr, firstListed);
    ASSERT_NE(nullptr, secondTitle);
    EXPECT_EQ("Welcome, commander", firstListed->m_text);
    EXPECT_EQ("New cities to crush", secondTitle->m_text);
    // The result banner names the city the attack was on.
    const std::vector<DrawnText> result = snapshot("result");
    const DrawnText* city = FindText(result, "main.news.cityName");
    ASSERT_NE(nullptr, city);
    EXPECT_FALSE(city->m_text.empty());

    // Every gadget card and the weapon page show their item's icon above or beside its texts: the
    // icon's square (100 units at the card's top middle; 96 at the description's left) holds the
    // badge and its pictogram. A gadget or weapon without an icon leaves the square dark. The first
    // slot's page, before its capital falls, lies under the shade of the next slot to open, which
    // its unlock text shows.
    const std::vector<DrawnText> gadgets = snapshot("gadgets");
    const std::vector<DrawnText> weapons = snapshot("armoury-purple-page2");
    const char* const cards = "gadgets.Perks.ComponentSwipie.scrollableSpace.SwipiePagesRoot.SwipiePage_0.content.";
    const char* const weaponPage = "weapons.ComponentSwipie.scrollableSpace.SwipiePagesRoot.SwipiePage_1.content.";
    const bool slotClosed = FindText(gadgets, std::string(cards) + "unlockText") != nullptr;
    const float cardLight = slotClosed ? kNextSlotLight : 1.0f;
    struct IconPlace
    {
        const char* m_snapshot;
        const std::vector<DrawnText>* m_texts;
        std::string m_text;
        float m_left;
        float m_top;
        float m_size;
        float m_light;
    };
    const IconPlace places[] = {
        {"gadgets", &gadgets, std::string(cards) + "perk1.gadgetHeading", 125.0f, 14.0f, 100.0f, cardLight},
        {"gadgets", &gadgets, std::string(cards) + "perk2.gadgetHeading", 125.0f, 14.0f, 100.0f, cardLight},
        {"gadgets", &gadgets, std::string(cards) + "perk3.gadgetHeading", 125.0f, 14.0f, 100.0f, cardLight},
        {"armoury-purple-page2", &weapons, std::string(weaponPage) + "weaponGroup.weaponDesc.desc", 0.0f, 0.0f, 96.0f, 1.0f},
    };
    for (const IconPlace& place : places)
    {
        const DrawnText* text = FindText(*place.m_texts, place.m_text);
        ASSERT_NE(nullptr, text) << place.m_text;
        Picture picture;
        ASSERT_TRUE(ReadPicture(folder, (std::string(place.m_snapshot) + ".png").c_str(), picture)) << place.m_snapshot;
        // The card, or the description's group, holds the icon at its own corner.
        const IconPixels icon = CountIconPixels(picture, text->m_parent.m_left + place.m_left * scale,
                                                text->m_parent.m_top + place.m_top * scale, place.m_size * scale, place.m_light);
        const int area = static_cast<int>(place.m_size * scale * place.m_size * scale);
        EXPECT_GT(icon.m_badge, area / 4) << place.m_text;
        EXPECT_GT(icon.m_pictogram, area / 40) << place.m_text;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellScreenTourTest,
                         ::testing::Values(TourSize{"1280x720", 1280, 720}, TourSize{"1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<TourSize>& info) { return std::string(info.param.m_name).replace(4, 1, "_"); });

} // namespace ShellScreenTourTestLocal

namespace ShellScreenTourTestLocal
{
/// The greeting as the menu's snapshot at frame 290 shows it; null when it is not drawn.
const DrawnText* Greeting(const std::vector<DrawnText>& texts)
{
    return FindText(texts, "main.greeting");
}

TEST(ShellGreetingRunTest, TheFirstGreetingIsCreamAndLaterStartsAfterASaveGreetInGreen)
{
    VantleTestSupport::TemporaryFolder folder("greeting");
    const std::string save = folder / "save";
    PrepareReturningPlayer(save);
    // The first start greets; an attack (space's tutorial played first) given up from the pause
    // panel saves the game.
    const std::string first = "290 snapshot first\n300 tap 1020 491\n" + SpaceTutorialThenContinue(300) +
                              "1160 tap 1224 128\n1220 tap 820 485\n1500 quit\n";
    const std::string second = "290 snapshot second\n300 quit\n";
    for (const std::string& script : {first, second})
    {
        VantleTestSupport::WriteFile(folder / "run.script", script);
        Launch launch;
        launch.m_workingFolder = folder.Path();
        GameProcess game({"--headless", "--frames", "1600", "--size", kScriptedRunSize, "--seed", "1", "--script",
                          folder / "run.script", "--save-dir", save, "--cache-dir", folder / "cache", "--data",
                          WYRMCRUSHER_BUNDLE},
                         folder.Path(), launch);
        const RunResult run = game.Wait();
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
    }
    const std::vector<DrawnText> firstStart = ReadReport(folder / "first.txt");
    const std::vector<DrawnText> laterStart = ReadReport(folder / "second.txt");
    const DrawnText* cream = Greeting(firstStart);
    const DrawnText* green = Greeting(laterStart);
    ASSERT_NE(nullptr, cream);
    ASSERT_NE(nullptr, green);
    // Both have faded in by then (0.8 s from the menu's first frame).
    EXPECT_EQ(0xFFFFE9B0u, cream->m_colour);
    EXPECT_EQ(0xFF9FE0B0u, green->m_colour);
}
} // namespace ShellScreenTourTestLocal

namespace ShellScreenTourTestLocal
{
/// Near black: the window's ground beyond the loading screen's picture.
bool IsBlack(const u8* pixel)
{
    return pixel[0] < 12 && pixel[1] < 12 && pixel[2] < 12;
}

/// Within a few steps of the colour 0xRRGGBB on every channel.
bool IsColour(const u8* pixel, u32 colour)
{
    const int rgb[3] = {int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)};
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(pixel[channel]) - rgb[channel]) > 3)
        {
            return false;
        }
    }
    return true;
}

/// The loading bar's filled and empty parts.
const u32 kBarFill = 0x444B4F;
const u32 kBarBack = 0x172025;

/// The loading texts' light letters.
bool IsLetter(const u8* pixel)
{
    return pixel[0] > 110 && pixel[1] > 110 && pixel[2] > 100;
}

/// The columns of a row's longest unbroken run of the bar's colours: the first and one past the
/// last, or an empty run when it is shorter than a tenth of the window (a letter's soft edge can
/// take a bar colour for a pixel or two, never for a run).
std::pair<int, int> BarRun(const Picture& picture, int y)
{
    std::pair<int, int> longest(0, 0);
    int first = -1;
    for (int x = 0; x <= picture.m_width; ++x)
    {
        const u8* pixel = x < picture.m_width ? picture.GetPixel(x, y) : nullptr;
        if (pixel != nullptr && (IsColour(pixel, kBarFill) || IsColour(pixel, kBarBack)))
        {
            first = first < 0 ? x : first;
            continue;
        }
        if (first >= 0 && x - first > longest.second - longest.first)
        {
            longest = std::make_pair(first, x);
        }
        first = -1;
    }
    return longest.second - longest.first >= picture.m_width / 10 ? longest : std::make_pair(0, 0);
}

class ShellLoadingScreenTest : public ::testing::TestWithParam<TourSize>
{
};

TEST_P(ShellLoadingScreenTest, ThePictureSpansTheWindowAndTheBarLiesUnderLoadingAsWideAsItsText)
{
    const TourSize& size = GetParam();
    VantleTestSupport::TemporaryFolder folder("loading");
    // Frame 135: the loading screen with its bar half full (README).
    GameProcess game({"--headless", "--frames", "135", "--size",
                      std::to_string(size.m_width) + "x" + std::to_string(size.m_height), "--screenshot",
                      folder / "loading.png", "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data",
                      WYRMCRUSHER_BUNDLE},
                     folder.Path());
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "loading.png", picture));
    // One picture of its own shape (16:9) across the window's width, centred; the window's black
    // ground above and below it. Two rows of slack for the picture's soft edges.
    const int pictureHeight = picture.m_width * 9 / 16;
    const int pictureTop = (picture.m_height - pictureHeight) / 2;
    for (int y = 0; y < picture.m_height; ++y)
    {
        const bool inside = y >= pictureTop + 2 && y < pictureTop + pictureHeight - 2;
        const bool outside = y < pictureTop - 2 || y >= pictureTop + pictureHeight + 2;
        for (int x : {0, picture.m_width - 1})
        {
            if (inside || outside)
            {
                EXPECT_EQ(outside, IsBlack(picture.GetPixel(x, y))) << "column " << x << " row " << y;
            }
        }
    }
    // The lowest third, row by row: 'b' for the bar, 't' for letters, '.' for neither.
    const int top = picture.m_height * 2 / 3;
    std::string rows;
    for (int y = top; y < picture.m_height; ++y)
    {
        char kind = '.';
        for (int x = picture.m_width / 5; x < picture.m_width * 4 / 5 && kind == '.'; ++x)
        {
            kind = IsLetter(picture.GetPixel(x, y)) ? 't' : kind;
        }
        rows += BarRun(picture, y).second > 0 ? 'b' : kind;
    }
    const size_t barTop = rows.find('b');
    const size_t barBottom = rows.rfind('b');
    ASSERT_NE(std::string::npos, barTop) << rows;
    // One bar, filled part and empty part side by side in every row of it.
    EXPECT_EQ(std::string::npos, rows.substr(barTop, barBottom - barTop + 1).find_first_not_of('b')) << rows;
    const int barLeft = BarRun(picture, top + static_cast<int>(barTop)).first;
    const int barRight = BarRun(picture, top + static_cast<int>(barTop)).second;
    const u8* leftEnd = picture.GetPixel(barLeft + 1, top + static_cast<int>(barTop));
    const u8* rightEnd = picture.GetPixel(barRight - 2, top + static_cast<int>(barTop));
    EXPECT_TRUE(IsColour(leftEnd, kBarFill)) << "the bar fills from the left";
    EXPECT_TRUE(IsColour(rightEnd, kBarBack)) << "the bar's unfilled part is on the right";
    // "Loading..." right above the bar, the legal line below it, neither touching it.
    const size_t loadingBottom = rows.rfind('t', barTop);
    const size_t loadingTop = rows.rfind('.', loadingBottom) + 1;
    const size_t legalTop = rows.find('t', barBottom);
    ASSERT_NE(std::string::npos, loadingBottom) << "no \"Loading...\" above the bar: " << rows;
    ASSERT_NE(std::string::npos, legalTop) << "no legal line below the bar: " << rows;
    EXPECT_GE(barTop - loadingBottom, 2u) << rows;
    EXPECT_GE(legalTop - barBottom, 2u) << rows;
    // As tall as a third of the loading text's box, and as wide as its letters.
    const int barHeight = static_cast<int>(barBottom - barTop) + 1;
    const int letterHeight = static_cast<int>(loadingBottom - loadingTop) + 1;
    EXPECT_NEAR(letterHeight / 3.0, barHeight, 2.5) << rows;
    int lettersLeft = picture.m_width;
    int lettersRight = 0;
    for (size_t row = loadingTop; row <= loadingBottom; ++row)
    {
        // Left of the maker's mark in the lower right corner.
        for (int x = 0; x < picture.m_width * 3 / 4; ++x)
        {
            if (IsLetter(picture.GetPixel(x, top + static_cast<int>(row))))
            {
                lettersLeft = std::min(lettersLeft, x);
                lettersRight = std::max(lettersRight, x + 1);
            }
        }
    }
    const int slack = std::max(4, picture.m_height / 120);
    EXPECT_NEAR(lettersLeft, barLeft, slack);
    EXPECT_NEAR(lettersRight, barRight, slack);
    // The loading text is bright: its brightest letter is near white.
    int brightest = 0;
    for (size_t row = loadingTop; row <= loadingBottom; ++row)
    {
        for (int x = 0; x < picture.m_width; ++x)
        {
            const u8* pixel = picture.GetPixel(x, top + static_cast<int>(row));
            brightest = std::max(brightest, std::min({int(pixel[0]), int(pixel[1]), int(pixel[2])}));
        }
    }
    EXPECT_GT(brightest, 150) << "the loading text is dim";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellLoadingScreenTest,
                         ::testing::Values(TourSize{"1280x720", 1280, 720}, TourSize{"1920x1080", 1920, 1080},
                                           TourSize{"1024x768", 1024, 768}, TourSize{"800x1280", 800, 1280}),
                         [](const ::testing::TestParamInfo<TourSize>& info) {
                             std::string name = info.param.m_name;
                             return name.replace(name.find('x'), 1, "_");
                         });
} // namespace ShellScreenTourTestLocal

namespace ShellScreenTourTestLocal
{
TEST(ShellCreditsRunTest, TheRobotDestroysTheNamesAndTheRollGoesOnToTheLaterBlocks)
{
    VantleTestSupport::TemporaryFolder folder("credits");
    PrepareReturningPlayer(folder / "credits-save");
    // CREDITS from the menu, and a look under half a minute later (by a minute the robot has
    // beaten every name and the roll has ended).
    const RunResult run =
        PlayScripted(folder, "credits", "220 tap 859 664\n1820 snapshot later\n1830 quit\n", 1900, {"--seed", "3"});
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    // The first block's names have been destroyed and the roll has brought later ones up (a
    // robot that never fired, or never saw a name die, left the first block standing for good).
    const std::set<std::string> firstBlock = {"WYRMCRUSHER",     "Game Design",   "Ilse Varanto",
                                              "Tomas Brekke",    "Engine Programming", "Nadia Okonkwo",
                                              "Ruben Castellane", "Yuki Haraldsen"};
    const std::vector<DrawnText> later = ReadReport(folder / "later.txt");
    int laterTexts = 0;
    for (const DrawnText& text : later)
    {
        if (text.m_path.compare(0, std::string("credits.credits").size(), "credits.credits") != 0)
        {
            continue;
        }
        EXPECT_EQ(0u, firstBlock.count(text.m_text)) << text.m_text << " is still shown";
        laterTexts += firstBlock.count(text.m_text) == 0 ? 1 : 0;
    }
    EXPECT_GT(laterTexts, 0) << "no name of the later blocks has rolled in";
}
} // namespace ShellScreenTourTestLocal

namespace ShellScreenTourTestLocal
{
// A keyframe of a property the engine does not have does nothing: a fade written with "alpha"
// left its component as it was. Fades animate the colour's alpha; the screens animate only
// properties their components have (a flying token switches itself off with "enabled" as it lands;
// the pause button takes no touch with "inputEnabled" while it is slid away).
TEST(ShellScreenDataTest, EveryScreenAnimationKeysAPropertyTheComponentsHave)
{
    const std::set<std::string> animated = {"colour",         "colourTopLeft", "colourTopRight", "colourBottomLeft",
                                             "colourBottomRight", "position",     "scale",          "transition",
                                             "width",            "height",        "enabled",       "inputEnabled"};
    const std::regex keyframe(R"re(<keyframeValue\s+property="([^"]*)")re");
    int keyframes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WYRMCRUSHER_SOURCE_DATA) + "/ui/screens"))
    {
        if (entry.path().extension() != ".xml")
        {
            continue;
        }
        const std::string screen = VantleTestSupport::ReadFile(entry.path().string());
        for (std::sregex_iterator at(screen.begin(), screen.end(), keyframe), end; at != end; ++at)
        {
            ++keyframes;
            EXPECT_EQ(1u, animated.count((*at)[1])) << entry.path().filename().string() << " keys \"" << (*at)[1] << "\"";
        }
    }
    EXPECT_GT(keyframes, 100);
}
} // namespace ShellScreenTourTestLocal
