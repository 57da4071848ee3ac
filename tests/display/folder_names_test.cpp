// Names given in the host's characters (a browser page's uploads): a place
// in the editors' working folder when a user could type the name into the
// editors' prompts and so open the file, a reason for the user otherwise.
#include "display/folder_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/code_page_437.h"
#include "pc/dos_file.h"
#include "tests/support/case_name.h"

namespace {

std::string repeat(std::string_view text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

struct Case {
    std::string name;
    std::string hostName;
    std::string place;    // empty: refused
    std::string problem;  // a part of the reason
    bool sheetContent = false;  // the file holds a sheet
};

const Case kCases[] = {
    {"ABoardGoesBelowDat", "level9", "dat/level9", ""},
    {"ASheetStaysAtTheTop", "art.pix", "art.pix", ""},
    {"TheSheetSuffixInAnyCase", "ART.Pix", "ART.Pix", ""},
    {"ASuffixAloneIsNoSheet", "pix", "dat/pix", ""},
    {"CodePage437Letters", "caf\u00e9 \u00c4\u00df\u00b1", "dat/caf\u00e9 \u00c4\u00df\u00b1", ""},
    {"SpacesAndSigns", " a b~!{}", "dat/ a b~!{}", ""},
    {"ABoardNameAtTheLimit", std::string(248, 'b'), "dat/" + std::string(248, 'b'), ""},
    // Counted in characters, as typed, not in bytes.
    {"ABoardNameOfWideCharactersAtTheLimit", repeat("\u2592", 248), "dat/" + repeat("\u2592", 248), ""},
    {"ASheetNameAtTheLimit", std::string(20, 's') + ".pix", std::string(20, 's') + ".pix", ""},
    {"NoName", "", "", "a file needs a name"},
    {"ABoardNameOverTheLimit", std::string(249, 'b'), "", "at most 248 characters for a board"},
    {"ASheetNameOverTheLimit", std::string(21, 's') + ".pix", "", "at most 24 characters for a sheet"},
    {"AnEmoji", "smile\U0001F600", "", "cannot type \"\U0001F600\""},
    {"ALetterWithoutACode", "\u0141odz", "", "cannot type \"\u0141\""},
    {"ALetterWithAnAccentApart", "cafe\u0301", "", "cannot type \"\u0301\""},
    {"AControlCharacter", "a\x01z", "", "control characters"},
    {"AZeroByte", std::string("a\0z", 3), "", "control characters"},
    {"ATab", "a\tz", "", "control characters"},
    {"ALineEnd", "a\nz", "", "control characters"},
    {"Delete", "a\x7fz", "", "control characters"},
    {"AMalformedByte", "a\xffz", "", "cannot type \"\xEF\xBF\xBD\""},
    {"ASlash", "a/b", "", "lead into a folder"},
    {"ABackslash", "a\\b", "", "lead into a folder"},
    {"TheParentFolder", "..", "", "start with a dot"},
    {"TheFolderItself", ".", "", "start with a dot"},
    {"AHiddenName", ".hidden", "", "start with a dot"},
    {"AFolderUp", "../x", "", "lead into a folder"},
    // A sheet is a sheet by its content too, under the name it has.
    {"ASheetByContentStaysAtTheTop", "art", "art", "", true},
    {"ASheetByContentWithTheSuffix", "art.PIX", "art.PIX", "", true},
    {"ASheetByContentAtTheSheetLimit", std::string(24, 's'), std::string(24, 's'), "", true},
    {"ASheetByContentOverTheSheetLimit", std::string(25, 's'), "", "at most 24 characters for a sheet", true},
    {"ASheetByContentStillNeedsATypableName", ".art", "", "start with a dot", true},
};

class FolderNames : public ::testing::TestWithParam<Case> {};

TEST_P(FolderNames, PlaceOrReason) {
    const Case& c = GetParam();
    const display::FolderEntry entry = display::folderEntryFor(c.hostName, c.sheetContent);
    EXPECT_EQ(entry.place, c.place);
    if (c.problem.empty())
        EXPECT_EQ(entry.problem, "");
    else
        EXPECT_NE(entry.problem.find(c.problem), std::string::npos) << entry.problem;
    // The page's script gets the same answer.
    EXPECT_EQ(quobble_folder_entry(c.hostName.data(), c.hostName.size(), c.sheetContent ? 1 : 0),
              entry.problem.empty() ? "+" + entry.place : "-" + entry.problem);
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNames, ::testing::ValuesIn(kCases), testsupport::NamedCase{});

// A place given is where the editors look for the name typed: its keys
// (code page 437) through the path the editors build from them.
TEST(FolderNamesPlace, IsWhereTheTypedNameLeads) {
    for (const Case& c : kCases) {
        const display::FolderEntry entry = display::folderEntryFor(c.hostName, c.sheetContent);
        if (entry.place.empty()) continue;
        SCOPED_TRACE(c.name);
        const std::string typed = pc::utf8ToCodePage437(c.hostName);
        const bool sheet = entry.place.rfind("dat/", 0) != 0;
        const std::string path = sheet ? typed : std::string(display::kBoardFolder) + typed;
        std::string leads = pc::hostPath(pc::Path(path));
        if (leads.rfind("./", 0) == 0) leads.erase(0, 2);
        EXPECT_EQ(leads, entry.place);
    }
}

}  // namespace
