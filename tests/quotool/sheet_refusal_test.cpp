// What the sheet commands refuse, through the real program: each refusal
// with its status and message, and nothing written (no new file, no
// temporary left, an existing output as it was).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tests/quotool/indexed_png.h"
#include "tests/quotool/quotool_runner.h"

namespace {

using quotooltest::runQuotool;
using quotooltest::commandOutput;

// The shipped sheet is exported as s.png before each case.
const std::string kShipped = QUOBBLE_SOURCE_DIR "/content/default.pix";

// Each Refusal is one command line quotool must turn down, with the status and the start of the
// standard error it must give.
struct Refusal {
    const char* name;
    // Makes the case's input from s.png (the shipped sheet exported) in the
    // scratch folder "D"; empty when s.png itself serves.
    std::string prepare;
    std::vector<std::string> args;  // "D/" starts a path in the scratch folder
    int status;
    std::string error;  // standard error, with "D/" for the scratch folder
};

// This is the shared tail of the messages about a picture's size.
const std::string kExpectedSize = "(or a whole multiple up to 8 times, as written with --scale)\n";

// Status 1 is for bad inputs or outputs. Status 2 is for wrong command lines, where the usage must
// follow the message.
const Refusal kRefusals[] = {
    // Bad inputs: status 1.
    {"WrongSize", "convert -size 100x50 xc:red PNG24:D/in.png", {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: the picture is 100 x 50 pixels; expected 240 x 168 " + kExpectedSize},
    {"WholeSheetGivenForAStrip", "", {"sheet", "import", "D/s.png", "--sprite", "bomb", "--into", "D/old.pix", "-o", "D/out.pix"}, 1,
     "quotool: D/s.png: the picture is 240 x 168 pixels; expected 24 x 14 " + kExpectedSize},
    {"ColourNotInThePalette", "convert D/s.png -fill '#123456' -draw 'point 5,7' PNG24:D/in.png",
     {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: pixel (5, 7) has the colour #123456, which is not in the palette\n"},
    {"PartlyTransparentPixel",
     "convert D/s.png -region 1x1+3+2 -alpha set -channel A -evaluate set 50% +channel PNG32:D/in.png",
     {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: pixel (3, 2) is partly transparent (alpha 128); pixels must be opaque or fully transparent\n"},
    {"ScaledBlockOfTwoIndices", "convert D/s.png -scale 200% -fill '#00fb00' -draw 'point 11,0' PNG24:D/in.png",
     {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: pixel (11, 0) differs from the other pixels of its 2 x 2 block\n"},
    // The header of a grey picture of 100000 x 100000 pixels, then a few
    // bytes (octal escapes: the shell's printf knows no others): its size
    // is told, not taken for damage.
    {"AHugePictureHeader",
     "printf '\\211\\120\\116\\107\\015\\012\\032\\012\\000\\000\\000\\015\\111\\110\\104\\122\\000\\001\\206\\240\\000\\001\\206"
     "\\240\\010\\000\\000\\000\\000\\215\\071\\124\\024\\000\\000\\000\\013\\111\\104\\101\\124\\170\\234\\143\\140\\100\\005\\000"
     "\\000\\020\\000\\001\\071\\275\\217\\145\\000\\000\\000\\000\\111\\105\\116\\104\\256\\102\\140\\202' > D/in.png",
     {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: the picture is 100000 x 100000 pixels; expected 240 x 168 " + kExpectedSize},
    {"NotAPicture", "echo hello > D/in.png", {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: not a PNG file\n"},
    {"CutShort", "head -c 300 D/s.png > D/in.png", {"sheet", "import", "D/in.png", "-o", "D/out.pix"}, 1,
     "quotool: D/in.png: damaged PNG: the file ends early\n"},
    {"MissingPicture", "", {"sheet", "import", "D/none.png", "-o", "D/out.pix"}, 1, "quotool: D/none.png: no such file\n"},
    {"MissingSheet", "", {"sheet", "export", "D/none.pix", "-o", "D/out.png"}, 1, "quotool: D/none.pix: no such file\n"},
    // Outputs onto inputs, or outputs that can't be written: status 1.
    {"ImportOntoItsPicture", "", {"sheet", "import", "D/s.png", "-o", "D/s.png"}, 1,
     "quotool: D/s.png: is the input D/s.png, not written\n"},
    {"ImportOntoTheSheetItGoesInto", "", {"sheet", "import", "D/s.png", "--sprite", "Bomb", "--into", "D/old.pix", "-o", "D/old.pix"}, 1,
     "quotool: D/old.pix: is the input D/old.pix, not written\n"},
    {"ExportOntoItsSheet", "", {"sheet", "export", "D/old.pix", "-o", "D/old.pix"}, 1,
     "quotool: D/old.pix: is the input D/old.pix, not written\n"},
    {"DataOntoThePicture", "", {"sheet", "export", "D/old.pix", "-o", "D/out.png", "--data", "D/out.png"}, 1,
     "quotool: D/out.png: is named twice as an output, not written\n"},
    {"ImportIntoAMissingFolder", "", {"sheet", "import", "D/s.png", "-o", "D/no/out.pix"}, 1,
     "quotool: D/no/out.pix: can't write: No such file or directory\n"},
    {"ImportOntoAFullDisk", "", {"sheet", "import", "D/s.png", "-o", "/dev/full"}, 1,
     "quotool: /dev/full: error writing: No space left on device\n"},
    {"ExportOntoAFolder", "mkdir D/folder.png", {"sheet", "export", "D/old.pix", "-o", "D/folder.png"}, 1,
     "quotool: D/folder.png: can't write: it is a folder\n"},
    // Wrong command lines: status 2, with the usage.
    {"UnknownSprite", "", {"sheet", "export", "D/old.pix", "-o", "D/out.png", "--sprite", "Player 3"}, 2,
     "quotool sheet export: no sprite is named \"Player 3\" (the names are listed by 'quotool help sheet export')\n"},
    {"ScaleOutOfRange", "", {"sheet", "export", "D/old.pix", "-o", "D/out.png", "--scale", "9"}, 2,
     "quotool sheet export: --scale takes a whole number from 1 to 8\n"},
    {"ScaleNotANumber", "", {"sheet", "export", "D/old.pix", "-o", "D/out.png", "--scale", "2x"}, 2,
     "quotool sheet export: --scale takes a whole number from 1 to 8\n"},
    {"NoOutput", "", {"sheet", "export", "D/old.pix"}, 2, "quotool sheet export: -o OUT.png is needed\n"},
    {"SpriteWithoutInto", "", {"sheet", "import", "D/s.png", "--sprite", "Bomb", "-o", "D/out.pix"}, 2,
     "quotool sheet import: --sprite and --into go together: a strip goes into a copy of a sheet\n"},
    {"TwoPictures", "", {"sheet", "import", "D/s.png", "D/s.png", "-o", "D/out.pix"}, 2,
     "quotool sheet import: name one PNG picture\n"},
    // The animated GIF.
    {"AnimateOntoItsSheet", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "D/old.pix"}, 1,
     "quotool: D/old.pix: is the input D/old.pix, not written\n"},
    {"AnimateAMissingSheet", "", {"sheet", "animate", "D/none.pix", "--sprite", "bomb", "-o", "D/out.gif"}, 1,
     "quotool: D/none.pix: no such file\n"},
    {"AnimateOntoAFullDisk", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "/dev/full"}, 1,
     "quotool: /dev/full: error writing: No space left on device\n"},
    {"AnimateAnUnknownSprite", "", {"sheet", "animate", "D/old.pix", "--sprite", "Player 3", "-o", "D/out.gif"}, 2,
     "quotool sheet animate: no sprite is named \"Player 3\" (the names are listed by 'quotool help sheet animate')\n"},
    {"AnimateWithoutASprite", "", {"sheet", "animate", "D/old.pix", "-o", "D/out.gif"}, 2,
     "quotool sheet animate: --sprite NAME is needed\n"},
    {"AnimateWithoutAnOutput", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb"}, 2,
     "quotool sheet animate: -o OUT.gif is needed\n"},
    {"AnimateAtNoFrames", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "D/out.gif", "--fps", "0"}, 2,
     "quotool sheet animate: --fps takes a whole number from 1 to 30\n"},
    {"AnimateFasterThanThirty", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "D/out.gif", "--fps=31"}, 2,
     "quotool sheet animate: --fps takes a whole number from 1 to 30\n"},
    {"AnimateAtARateNotANumber", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "D/out.gif", "--fps", "8.5"}, 2,
     "quotool sheet animate: --fps takes a whole number from 1 to 30\n"},
    {"AnimateScaleOutOfRange", "", {"sheet", "animate", "D/old.pix", "--sprite", "bomb", "-o", "D/out.gif", "--scale", "0"}, 2,
     "quotool sheet animate: --scale takes a whole number from 1 to 8\n"},
};

// "D/" is replaced by the scratch folder only at the start or after a space or colon, so a "D/"
// inside a word is left alone. For example, with folder "/tmp/x/", "quotool: D/in.png" becomes
// "quotool: /tmp/x/in.png". The search resumes past the inserted folder.
std::string inScratch(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("D/"); at != std::string::npos; at = text.find("D/", at + folder.size()))
        if (at == 0 || text[at - 1] == ' ' || text[at - 1] == ':') text.replace(at, 2, folder);
    return text;
}

// This makes gtest print a case by its name in failure messages.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SheetRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SheetRefusal, SaysWhyAndWritesNothing) {
    const Refusal& c = GetParam();
    ScratchDir dir;
    const std::string folder = dir.path();
    // The folder path is joined directly to "s.png", so it ends with a separator.
    ASSERT_EQ(runQuotool({"sheet", "export", kShipped, "-o", folder + "s.png"}).status, 0);
    // A sheet that is an input, or an output that exists: it must stay as it was.
    std::string old(40320, '\0');
    // The values i % 7 + 1 run from 1 to 7 and are never 0, so the 40320 bytes are unlike anything
    // quotool would write.
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i % 7 + 1);
    dir.write("old.pix", old);
    // The output of the preparing command is ignored. Only the files it leaves count.
    if (!c.prepare.empty()) commandOutput(inScratch(c.prepare, folder));
    // The names are taken after preparation, so only quotool's own effects on the folder are
    // compared.
    const std::vector<std::string> before = dir.names();
    const std::string picture = dir.read("s.png");

    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(inScratch(arg, folder));
    const auto run = runQuotool(args);
    EXPECT_EQ(run.status, c.status);
    const std::string error = inScratch(c.error, folder);
    // Only the start is compared, since more text, such as the usage for status 2, may follow the
    // message.
    EXPECT_EQ(run.err.substr(0, error.size()), error);
    if (c.status == 2) {
        // For a wrong command line, the usage begins on its own line after the message.
        EXPECT_NE(run.err.find("\nusage: quotool sheet "), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.out, "");

    // An added temporary or output file, or a removed input, changes the list.
    EXPECT_EQ(dir.names(), before) << "a file was made or removed";
    // The sheet used as an input or existing output keeps every byte.
    EXPECT_TRUE(dir.read("old.pix") == old);
    EXPECT_TRUE(dir.read("s.png") == picture);
}

// NamedCase gives each instance its case name.
INSTANTIATE_TEST_SUITE_P(Cases, SheetRefusal, testing::ValuesIn(kRefusals),
                         testsupport::NamedCase{});

}  // namespace
