// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tubrix-draw (path in TUBRIX_DRAW) and tubrix-calc (path in
// TUBRIX_CALC), and reads what they write back: PDFs through poppler's
// pdfinfo and pdftoppm, JSON and tables as text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/cli/program_run.h"
#include "tests/support/small_disk.h"

namespace fs = std::filesystem;

namespace {

using Result = ProgramResult;

class TubrixDraw : public ProgramTest {
 protected:
  // The small disk is unmounted before the fixture removes the test's folder.
  void TearDown() override {
    disk_.reset();
    ProgramTest::TearDown();
  }

  Result Run(const char* variable, const std::vector<std::string>& args) const {
    return ProgramTest::Run(ProgramPath(variable), args);
  }

  // The "Page N size" lines of pdfinfo for every page.
  std::string PageSizes(const fs::path& pdf) const {
    const Result r =
        Shell("pdfinfo -f 1 -l 999 " + Quoted(pdf.string()) + " | grep '^Page .* size:'");
    return r.out;
  }

  std::optional<SmallDisk> disk_;
};

// The length in pixels of the longest horizontal run of dark pixels that
// is also dark 2 mm lower down: only the filled scale bar is that thick
// along its length (lines, crosses and text are thinner).
int LongestThickRun(const std::string& pgm, int pixelsPerMm) {
  // Binary PGM: "P5\n<width> <height>\n255\n" then one byte per pixel.
  int width = 0, height = 0, maxValue = 0;
  int consumed = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3) {
    return -1;
  }
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  if (pgm.size() < start + static_cast<std::size_t>(width) * height) return -1;
  auto dark = [&](int x, int y) {
    return static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y) * width + x]) < 128;
  };
  const int below = 2 * pixelsPerMm;
  int longest = 0;
  for (int y = 0; y + below < height; ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      run = dark(x, y) && dark(x, y + below) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

double NumberAfter(const std::string& text, std::size_t from, const std::string& key) {
  const std::size_t at = text.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return -1.0;
  const char* first = text.data() + at + key.size() + 4;
  double value = -1.0;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

}  // namespace

TEST_F(TubrixDraw, PdfOfTheDefaultDesignOnA4) {
  const fs::path pdf = folder_ / "chamber.pdf";
  const Result r = Draw({"-o", pdf.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // Page 1: the profile, landscape. Then the patterns, each kept 5 mm
  // clear of its tiles' outer frames, turned and their figures placed so
  // that they take the fewest pages: header 1 page, diffuser cones
  // 2 + 1 + 2, belly 2, baffle cone 2, stinger 1 (once 15 in all, with a
  // sliver of cone 2 and a baffle cone page of figures alone).
  std::string expected = "Page    1 size:  841.89 x 595.276 pts (A4)\n";
  for (int page = 2; page <= 12; ++page) {
    char line[64];
    std::snprintf(line, sizeof line, "Page %4d size:  595.276 x 841.89 pts (A4)\n", page);
    expected += line;
  }
  EXPECT_EQ(PageSizes(pdf), expected);
}

TEST_F(TubrixDraw, LetterPaper) {
  const fs::path pdf = folder_ / "chamber.pdf";
  // A paper's name is read in any case.
  ASSERT_EQ(Draw({"-o", pdf.string(), "--paper", "Letter"}).status, 0);
  const std::string sizes = PageSizes(pdf);
  EXPECT_TRUE(
      sizes.starts_with("Page    1 size:  792 x 612 pts (letter)\n"
                        "Page    2 size:  612 x 792 pts (letter)\n"))
      << sizes;
}

// Printed at 254 dots per inch, 10 pixels make a millimetre.
TEST_F(TubrixDraw, ScaleBarMeasures100MillimetresOnEveryKindOfPage) {
  const fs::path pdf = folder_ / "chamber.pdf";
  ASSERT_EQ(Draw({"-o", pdf.string()}).status, 0);
  for (const int page : {1, 2, 12}) {
    const fs::path stem = folder_ / ("page" + std::to_string(page));
    const Result r =
        Shell("pdftoppm -gray -r 254 -f " + std::to_string(page) + " -l " + std::to_string(page) +
              " -singlefile " + Quoted(pdf.string()) + " " + Quoted(stem.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const int bar = LongestThickRun(ReadFile(stem.string() + ".pgm"), 10);
    EXPECT_NEAR(bar, 1000, 1) << "page " << page;
  }
}

// --units in: the bar is 4 in (1016 pixels at 254 dpi), on the overview
// and on a pattern page alike, and says so.
TEST_F(TubrixDraw, ScaleBarMeasuresFourInchesInInches) {
  const fs::path pdf = folder_ / "chamber.pdf";
  ASSERT_EQ(Draw({"-o", pdf.string(), "--units", "in"}).status, 0);
  for (const int page : {1, 2}) {
    const fs::path stem = folder_ / ("page" + std::to_string(page));
    const Result r =
        Shell("pdftoppm -gray -r 254 -f " + std::to_string(page) + " -l " + std::to_string(page) +
              " -singlefile " + Quoted(pdf.string()) + " " + Quoted(stem.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(LongestThickRun(ReadFile(stem.string() + ".pgm"), 10), 1016, 1) << page;
  }
  const Result text = Shell("pdftotext -f 1 -l 2 " + Quoted(pdf.string()) + " -");
  EXPECT_THAT(text.out, testing::HasSubstr("this bar must measure 4 in."));
  EXPECT_THAT(text.out, testing::HasSubstr("Print at 100 %: 4 in"));
  EXPECT_THAT(text.out, testing::HasSubstr("Lengths and diameters in inches;"));
  EXPECT_THAT(text.out, testing::HasSubstr("LT 42.150"));  // the profile's labels too
  EXPECT_THAT(text.out, testing::HasSubstr("Material: 7 pieces, 274.05 in\u00b2 (1.90 ft\u00b2)"));
}

struct PaperCase {
  const char* name;
  const char* paper;
  const char* firstPages;  // pdfinfo's lines for pages 1 and 2
};

void PrintTo(const PaperCase& c, std::ostream* out) { *out << c.name; }

class TubrixDrawPaper : public TubrixDraw, public testing::WithParamInterface<PaperCase> {};

TEST_P(TubrixDrawPaper, PagesAreThatSize) {
  const fs::path pdf = folder_ / "chamber.pdf";
  const Result r = Draw({"-o", pdf.string(), "--paper", GetParam().paper});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(PageSizes(pdf).starts_with(GetParam().firstPages)) << PageSizes(pdf);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, TubrixDrawPaper,
    testing::Values(
        PaperCase{"A3", "a3",
                  "Page    1 size:  1190.55 x 841.89 pts (A3)\n"
                  "Page    2 size:  841.89 x 1190.55 pts (A3)\n"},
        PaperCase{"Legal", "legal",
                  "Page    1 size:  1008 x 612 pts\nPage    2 size:  612 x 1008 pts\n"},
        PaperCase{"Tabloid", "tabloid",
                  "Page    1 size:  1224 x 792 pts\nPage    2 size:  792 x 1224 pts\n"},
        // A plotter's roll, either side first: made portrait.
        PaperCase{"Millimetres", "900x600",
                  "Page    1 size:  2551.18 x 1700.79 pts\nPage    2 size:  1700.79 x 2551.18 pts\n"},
        // Each side read as every number on the command line is.
        PaperCase{"MillimetresWithSignsAndBlanks", " 900 x +6e2",
                  "Page    1 size:  2551.18 x 1700.79 pts\nPage    2 size:  1700.79 x 2551.18 pts\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The catalog the trailer names must carry /PrintScaling /None, and page 1
// its note all the same.
TEST_F(TubrixDraw, PdfAsksViewersNotToScaleIt) {
  const fs::path pdf = folder_ / "chamber.pdf";
  ASSERT_EQ(Draw({"-o", pdf.string()}).status, 0);
  const std::string bytes = ReadFile(pdf);
  std::smatch root;
  ASSERT_TRUE(std::regex_search(bytes, root, std::regex(R"(/Root (\d+) 0 R)")));
  std::smatch catalog;
  ASSERT_TRUE(std::regex_search(
      bytes, catalog, std::regex("\n" + root[1].str() + R"( 0 obj\s*<<([^]*?)endobj)")));
  EXPECT_TRUE(std::regex_search(catalog[1].str(),
                                std::regex(R"(/ViewerPreferences\s*<<\s*/PrintScaling\s*/None)")))
      << catalog[1].str();
  const Result text = Shell("pdftotext -f 1 -l 1 " + Quoted(pdf.string()) + " -");
  EXPECT_THAT(text.out,
              testing::HasSubstr("Print at 100 % (no fitting to the page): this bar must measure "
                                 "100 mm."));
}

// The sheet the pieces take, in the DXF's title block (DXF spells the
// superscript \U+00B2) and on the PDF's first page, as tubrix-calc works
// it out. (The SVG's texts are glyph outlines; the title lines are the
// same ones.)
TEST_F(TubrixDraw, MaterialInTheTitleBlocks) {
  const fs::path dxf = folder_ / "chamber.dxf", pdf = folder_ / "chamber.pdf";
  const std::vector<std::string> design{"--power", "60", "--seam-allowance", "6"};
  std::vector<std::string> args = design;
  args.insert(args.end(), {"-o", dxf.string()});
  ASSERT_EQ(Draw(args).status, 0);
  args.back() = pdf.string();
  ASSERT_EQ(Draw(args).status, 0);
  constexpr const char* kLine =
      "Material: 10 pieces, 5693897.50 mm\u00b2 (5.69 m\u00b2) of sheet; 5722641.52 mm\u00b2 "
      "(5.72 m\u00b2) with seam allowances of 6.00 mm.";
  EXPECT_THAT(ReadFile(dxf),
              testing::HasSubstr("Material: 10 pieces, 5693897.50 mm\\U+00B2 (5.69 m\\U+00B2) of "
                                 "sheet; 5722641.52 mm\\U+00B2 (5.72 m\\U+00B2) with seam "
                                 "allowances of 6.00 mm."));
  EXPECT_THAT(Shell("pdftotext -f 1 -l 1 " + Quoted(pdf.string()) + " -").out,
              testing::HasSubstr(kLine));
  std::vector<std::string> calc = design;
  calc.insert(calc.begin(), "--format=table");
  EXPECT_THAT(Calc(calc).out,
              testing::HasSubstr("Material: 10 pieces, 5693897.50 mm2 (5.69 m2) of sheet; "
                                 "5722641.52 mm2 (5.72 m2) with seam allowances"));
}

// The PDF's pieces read back as text: with --weld-gap 1 every cone's arcs
// as cut are the gap (to the arc's curvature, at most 1 % more) shorter
// than the whole arcs, every pipe's width the gap narrower; and the clocking
// marks are labelled on every piece.
TEST_F(TubrixDraw, WeldGapAndClockMarksInThePdf) {
  const fs::path pdf = folder_ / "gap.pdf";
  ASSERT_EQ(Draw({"-o", pdf.string(), "--weld-gap", "1"}).status, 0);
  const std::string text = Shell("pdftotext -f 2 " + Quoted(pdf.string()) + " -").out;
  EXPECT_THAT(text, testing::HasSubstr("sheet 0.00 mm, weld gap 1.00 mm off the left edge "
                                       "(butt seam)"));
  const std::regex arcs(R"(arcs as cut: outer ([0-9.]+), inner ([0-9.]+) \(the whole arcs )"
                        R"(([0-9.]+), ([0-9.]+)\))");
  int cones = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), arcs); it != std::sregex_iterator();
       ++it, ++cones) {
    for (const int arc : {1, 2}) {
      const double shorter = std::stod((*it)[arc + 2]) - std::stod((*it)[arc]);
      EXPECT_GE(shorter, 0.995) << it->str();
      EXPECT_LE(shorter, 1.015) << it->str();
    }
  }
  EXPECT_EQ(cones, 4);
  const std::regex widths(R"(width as cut ([0-9.]+) \(round the pipe ([0-9.]+)\))");
  int pipes = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), widths);
       it != std::sregex_iterator(); ++it, ++pipes) {
    EXPECT_NEAR(std::stod((*it)[2]) - std::stod((*it)[1]), 1.0, 0.0051) << it->str();
  }
  EXPECT_EQ(pipes, 3);
  for (const char* label : {"\n0\u00b0\n", "\n90\u00b0\n", "\n270\u00b0\n"}) {
    std::size_t count = 0;
    for (std::size_t at = text.find(label); at != std::string::npos;
         at = text.find(label, at + 1)) {
      ++count;
    }
    EXPECT_GE(count, 7u) << label;
  }
}

TEST_F(TubrixDraw, SvgIsWritten) {
  const fs::path svg = folder_ / "chamber.SVG";
  ASSERT_EQ(Draw({"-o", svg.string(), "--sheet-thickness", "1.5"}).status, 0);
  EXPECT_TRUE(ReadFile(svg).starts_with("<?xml"));
}

TEST_F(TubrixDraw, SectionsWithoutAPatternAreNamedAndNothingIsWritten) {
  const std::vector<std::vector<std::string>> kinds = {
      {"-o", (folder_ / "chamber.pdf").string()},
      {"-o", (folder_ / "chamber.dxf").string()},
      {"--cut-only", "-o", (folder_ / "chamber.dxf").string()},
      {"--cut-only", "-o", (folder_ / "chamber.svg").string()},
  };
  for (std::vector<std::string> args : kinds) {
    args.insert(args.end(), {"--power", "12"});
    const Result r = Draw(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.err,
              "tubrix-draw: this design cannot be drawn:\n"
              "  Diffuser cone 1 (D1 to D2 over L12) has no pattern: D2 is not a number.\n"
              "  Diffuser cone 2 (D2 to D3 over L23) has no pattern: D2 is not a number.\n"
              "  Diffuser cone 3 (D3 to D4 over L34) has no pattern: D3 is not a number.\n")
        << args[1];
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

// Valid inputs can make a chamber whose patterns take billions of pages:
// once a hang, and an int overflow in the tiling. Now refused, naming what
// each section would take.
TEST_F(TubrixDraw, PatternsOfMoreThanAThousandPagesAreRefusedAndNothingIsWritten) {
  const fs::path pdf = folder_ / "chamber.pdf";
  const Result r = Draw({"-o", pdf.string(), "--port-width", "2000", "--port-height", "2000"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "tubrix-draw: the patterns of this design would take 1814 pages, and a PDF takes "
            "at most 1000:\n"
            "  Header: 34 pages\n"
            "  Diffuser cone 1, piece 1 of 2: 83 pages\n"
            "  Diffuser cone 1, piece 2 of 2: 83 pages\n"
            "  Diffuser cone 2, piece 1 of 2: 155 pages\n"
            "  Diffuser cone 2, piece 2 of 2: 155 pages\n"
            "  Diffuser cone 3, piece 1 of 2: 207 pages\n"
            "  Diffuser cone 3, piece 2 of 2: 207 pages\n"
            "  Belly: 85 pages\n"
            "  Baffle cone, piece 1 of 2: 390 pages\n"
            "  Baffle cone, piece 2 of 2: 390 pages\n"
            "  Stinger: 25 pages\n");
  EXPECT_FALSE(fs::exists(pdf));
  // Wider still: a section alone beyond the limit.
  const Result wider =
      Draw({"-o", pdf.string(), "--port-width", "20000", "--port-height", "20000"});
  EXPECT_EQ(wider.status, 2);
  EXPECT_THAT(wider.err,
              testing::HasSubstr("  Diffuser cone 1, piece 1 of 2: more than 1000 pages\n"));
  EXPECT_THAT(wider.err, testing::HasSubstr("would take more than "));
  EXPECT_FALSE(fs::exists(pdf));

  // Thousands of pieces: the dozen that take the most, and a count of the
  // rest, not a line each.
  std::vector<std::string> bent = {"-o", pdf.string(), "--max-sweep", "1"};
  // (The sections long enough for 36 segments without slivers.)
  for (const char* section : {"diffuser-cone-1", "diffuser-cone-2", "baffle-cone", "stinger"}) {
    bent.insert(bent.end(), {"--bend", std::string(section) + "=90/36"});
  }
  const Result many = Draw(bent);
  EXPECT_EQ(many.status, 2);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < many.err.size(); start = end + 1) {
    end = many.err.find('\n', start);
    if (end == std::string::npos) end = many.err.size();
    lines.push_back(many.err.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 14u) << many.err;
  EXPECT_TRUE(lines[0].starts_with("tubrix-draw: the patterns of this design would take "))
      << lines[0];
  EXPECT_THAT(lines[13], testing::MatchesRegex("  and 3530 more pieces of at most [0-9]+ pages? each"));
  EXPECT_FALSE(fs::exists(pdf));
}

// Valid inputs can make a chamber kilometres long. Viewers cannot show it:
// the sheet came out empty, or the diagram read "scale 1:-9223372036854775808",
// and both were reported as done. Every kind of drawing is refused instead.
TEST_F(TubrixDraw, ASheetLongerThanAKilometreIsRefusedForEveryKindOfDrawing) {
  const std::vector<std::vector<std::string>> kinds = {
      {"-o", (folder_ / "chamber.svg").string()},
      {"-o", (folder_ / "chamber.pdf").string()},
      {"--profile-only", "-o", (folder_ / "profile.svg").string()},
      {"-o", (folder_ / "chamber.dxf").string()},
      {"--cut-only", "-o", (folder_ / "cut.svg").string()},
  };
  for (std::vector<std::string> args : kinds) {
    args.insert(args.end(), {"--exhaust-duration", "1e9"});
    const Result r = Draw(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.err,
              "tubrix-draw: this design is too large to draw: at true size its sheet would be "
              "6.21e+06 m by 1.38e+06 m, and a drawing takes at most 1000 m a side\n")
        << args[1];
  }
  EXPECT_TRUE(fs::is_empty(folder_));
  // Far beyond: the figures overflow to infinity, and it is still refused.
  EXPECT_EQ(
      Draw({"--profile-only", "-o", (folder_ / "p.svg").string(), "--exhaust-duration", "1e300"})
          .status,
      2);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// --- Writing the file ---

// Every way of writing a file gives the system's reason when it fails,
// named after the program the user ran, and leaves the folder as it was.
struct WriteFailureCase {
  const char* name;
  const char* program;            // TUBRIX_CALC or TUBRIX_DRAW
  std::vector<std::string> args;  // "@" stands for the file
  const char* file;               // in the test's folder
  const char* message;            // "@" stands for the file's path
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }

class TubrixWriteFailure : public TubrixDraw,
                           public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(TubrixWriteFailure, NamesTheFileAndTheReason) {
  const WriteFailureCase& c = GetParam();
  fs::create_directory(folder_ / "taken.svg");
  fs::create_symlink("/dev/full", folder_ / "full.svg");
  const std::string file = (folder_ / c.file).string();
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) arg = arg == "@" ? file : arg;
  const Result r = Run(c.program, args);
  EXPECT_EQ(r.status, 1);
  std::string message = c.message;
  message.replace(message.find('@'), 1, file);
  EXPECT_EQ(r.err, message);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"full.svg", "taken.svg"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "taken.svg"));
}

INSTANTIATE_TEST_SUITE_P(
    Write, TubrixWriteFailure,
    testing::Values(
        WriteFailureCase{"DrawSvgIntoAMissingFolder",
                         "TUBRIX_DRAW",
                         {"-o", "@"},
                         "missing/c.svg",
                         "tubrix-draw: cannot write \"@\": No such file or directory\n"},
        WriteFailureCase{"DrawPdfIntoAMissingFolder",
                         "TUBRIX_DRAW",
                         {"-o", "@"},
                         "missing/c.pdf",
                         "tubrix-draw: cannot write \"@\": No such file or directory\n"},
        WriteFailureCase{"DrawOntoAFolder",
                         "TUBRIX_DRAW",
                         {"-o", "@"},
                         "taken.svg",
                         "tubrix-draw: cannot write \"@\": Is a directory\n"},
        WriteFailureCase{"DrawOntoAFullDevice",
                         "TUBRIX_DRAW",
                         {"-o", "@"},
                         "full.svg",
                         "tubrix-draw: cannot write \"@\": No space left on device\n"},
        WriteFailureCase{"CalcSvgIntoAMissingFolder",
                         "TUBRIX_CALC",
                         {"--svg", "@"},
                         "missing/c.svg",
                         "tubrix-calc: cannot write \"@\": No such file or directory\n"},
        WriteFailureCase{"CalcSvgOntoAFolder",
                         "TUBRIX_CALC",
                         {"--svg", "@"},
                         "taken.svg",
                         "tubrix-calc: cannot write \"@\": Is a directory\n"},
        WriteFailureCase{"CalcSvgOntoAFullDevice",
                         "TUBRIX_CALC",
                         {"--svg", "@"},
                         "full.svg",
                         "tubrix-calc: cannot write \"@\": No space left on device\n"},
        WriteFailureCase{"CalcReportIntoAMissingFolder",
                         "TUBRIX_CALC",
                         {"-o", "@"},
                         "missing/c.txt",
                         "tubrix-calc: cannot write \"@\": No such file or directory\n"}),
    [](const testing::TestParamInfo<WriteFailureCase>& p) { return std::string(p.param.name); });

// A disk that fills up: the older drawing stays, and no part of the new one.
TEST_F(TubrixDraw, AFullDiskKeepsTheOlderDrawing) {
  disk_.emplace(folder_ / "disk");
  if (!disk_->mounted()) GTEST_SKIP() << disk_->why();
  const fs::path svg = disk_->path() / "chamber.svg";
  std::ofstream(svg) << "an older drawing";
  ASSERT_TRUE(disk_->Fill());
  for (const auto& [program, option] : {std::pair{"TUBRIX_DRAW", "-o"}, {"TUBRIX_CALC", "--svg"}}) {
    const Result r = Run(program, {option, svg.string()});
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_TRUE(
        r.err.ends_with(": cannot write \"" + svg.string() + "\": No space left on device\n"))
        << r.err;
    EXPECT_EQ(ReadFile(svg), "an older drawing");
    EXPECT_EQ(std::distance(fs::directory_iterator(disk_->path()), {}), 2);  // and the filler
  }
}

// Linux file names are bytes: a name that is not UTF-8 is written like any
// other, by every program that writes files.
TEST_F(TubrixDraw, FileNamesThatAreNotUtf8AreWritten) {
  const std::string latin1 = "r\xE9sum\xE9";
  ASSERT_EQ(Calc({"-o", (folder_ / (latin1 + ".txt")).string()}).status, 0);
  ASSERT_EQ(Calc({"--svg", (folder_ / (latin1 + "-calc.svg")).string()}).status, 0);
  ASSERT_EQ(Draw({"-o", (folder_ / (latin1 + ".pdf")).string()}).status, 0);
  EXPECT_TRUE(ReadFile(folder_ / (latin1 + ".txt")).starts_with("Displacement : 124.90\n"));
  EXPECT_TRUE(ReadFile(folder_ / (latin1 + "-calc.svg")).starts_with("<?xml"));
  EXPECT_TRUE(ReadFile(folder_ / (latin1 + ".pdf")).starts_with("%PDF-"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}), 3);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // the first line on standard error
};

// Keeps the case's name, not its bytes, in the test's listing.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class TubrixDrawUsage : public TubrixDraw, public testing::WithParamInterface<UsageCase> {};

// An option that cannot apply is refused in one line that says why, not
// with the whole usage text.
TEST_F(TubrixDraw, OptionsThatCannotApplyAreRefusedInOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"-o", "c.svg", "--paper", "A4"},
       "tubrix-draw: --paper applies to PDF output; an SVG or a DXF is one sheet at true size\n"},
      {{"-o", "c.dxf", "--paper", "letter"},
       "tubrix-draw: --paper applies to PDF output; an SVG or a DXF is one sheet at true size\n"},
      {{"-o", "c.pdf", "--weld-gap", "1", "--seam-allowance", "6"},
       "tubrix-draw: --weld-gap: a weld gap and a seam allowance cannot go together: a butt seam "
       "is welded edge to edge, a lap seam over its strip; give one of them\n"},
      {{"-o", "c.pdf", "--dxf-entities", "lines"},
       "tubrix-draw: --dxf-entities chooses how a DXF holds its outlines; name a FILE.dxf\n"},
      {{"-o", "c.dxf", "--weld-gap", "2", "--max-sweep", "1"},
       "tubrix-draw: --weld-gap: a weld gap of 2 mm leaves no edge on the baffle cone (its pieces "
       "sweep too little at its small end)\n"},
  };
  for (const auto& c : kCases) {
    const Result r = Draw(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
}

TEST_P(TubrixDrawUsage, ExitsWithTwo) {
  const Result r = Draw(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, TubrixDrawUsage,
    testing::Values(
        UsageCase{
            "NoOutput",
            {},
            "tubrix-draw: name the drawing to write with -o FILE.svg, FILE.pdf or FILE.dxf\n"},
        UsageCase{"OtherExtension",
                  {"-o", "c.png"},
                  "tubrix-draw: -o: \"c.png\" does not end in .svg, .pdf or .dxf\n"},
        UsageCase{"UnknownPaper",
                  {"-o", "c.pdf", "--paper", "a5"},
                  "tubrix-draw: --paper: \"a5\" is not a4, a3, letter, legal, tabloid or "
                  "WIDTHxHEIGHT in mm (each side 150 to 5080)\n"},
        UsageCase{"PaperTooSmall",
                  {"-o", "c.pdf", "--paper", "100x200"},
                  "tubrix-draw: --paper: \"100x200\" is not a4, a3, letter, legal, tabloid or "
                  "WIDTHxHEIGHT in mm (each side 150 to 5080)\n"},
        UsageCase{"PaperSideOutOfRange",
                  {"-o", "c.pdf", "--paper", "600x1e400"},
                  "tubrix-draw: --paper: \"1e400\" is out of range\n"},
        UsageCase{"PaperEchoedSafely",
                  {"-o", "c.pdf", "--paper", "a4\r\x1b[2J"},
                  "tubrix-draw: --paper: \"a4\\r\\x1b[2J\" is not a4, a3, letter, legal, tabloid "
                  "or WIDTHxHEIGHT in mm (each side 150 to 5080)\n"},
        UsageCase{"MaxSweepOutOfRange",
                  {"-o", "c.svg", "--max-sweep", "1e999"},
                  "tubrix-draw: --max-sweep: \"1e999\" is out of range\n"},
        UsageCase{"SeamAllowanceNotANumber",
                  {"-o", "c.svg", "--seam-allowance", "6mm"},
                  "tubrix-draw: --seam-allowance: \"6mm\" is not a number from 0 to 50 (mm)\n"},
        UsageCase{"UnknownUnits",
                  {"-o", "c.pdf", "--units", "ft"},
                  "tubrix-draw: --units: \"ft\" is not mm or in\n"},
        UsageCase{"SeamAllowanceForTheProfile",
                  {"-o", "c.svg", "--profile-only", "--seam-allowance", "5"},
                  "tubrix-draw: --seam-allowance, --weld-gap, --max-sweep and --units shape the "
                  "flat patterns, which --profile-only leaves out\n"},
        UsageCase{"UnknownDxfEntities",
                  {"-o", "c.dxf", "--dxf-entities", "splines"},
                  "tubrix-draw: --dxf-entities: \"splines\" is not polylines or lines\n"},
        UsageCase{"WeldGapTooWide",
                  {"-o", "c.pdf", "--weld-gap", "10.5"},
                  "tubrix-draw: --weld-gap: \"10.5\" is not a number from 0 to 10 (mm)\n"},
        UsageCase{"PaperForSvg",
                  {"-o", "c.svg", "--paper", "a4"},
                  "tubrix-draw: --paper applies to PDF output; an SVG or a DXF is one sheet at "
                  "true size\n"},
        UsageCase{"PaperForDxf",
                  {"-o", "c.dxf", "--paper", "letter"},
                  "tubrix-draw: --paper applies to PDF output; an SVG or a DXF is one sheet at "
                  "true size\n"},
        UsageCase{"CutOnlyPdf",
                  {"--cut-only", "-o", "c.pdf"},
                  "tubrix-draw: --cut-only writes the patterns' outlines to a FILE.svg or "
                  "FILE.dxf, without the profile\n"},
        UsageCase{"CutOnlyProfile",
                  {"--cut-only", "--profile-only", "-o", "c.svg"},
                  "tubrix-draw: --cut-only writes the patterns' outlines to a FILE.svg or "
                  "FILE.dxf, without the profile\n"},
        UsageCase{"ProfileOnlyAsDxf",
                  {"--profile-only", "-o", "c.dxf"},
                  "tubrix-draw: --profile-only draws an SVG diagram; name a FILE.svg\n"},
        UsageCase{"DxfOutsideTheModel",
                  {"-o", "c.dxf", "--displacement", "-1"},
                  "tubrix-draw: Displacement must be a number greater than 0.\n"},
        UsageCase{"NaNThickness",
                  {"-o", "c.pdf", "--sheet-thickness", "nan"},
                  "tubrix-draw: --sheet-thickness: \"nan\" is not a number from 0 to 10 (mm)\n"},
        UsageCase{"BadNumber",
                  {"-o", "c.pdf", "--rpm", "9k"},
                  "tubrix-draw: --rpm: \"9k\" is not a number\n"},
        UsageCase{"OutsideTheModel",
                  {"-o", "c.pdf", "--rpm", "0"},
                  "tubrix-draw: Engine RPM must be a number greater than 0.\n"},
        UsageCase{"UnknownFormat",
                  {"-o", "-", "--format", "dxf2"},
                  "tubrix-draw: --format: \"dxf2\" is not svg, pdf or dxf\n"},
        UsageCase{"FormatAgainstTheFile",
                  {"-o", "c.svg", "--format", "pdf"},
                  "tubrix-draw: --format pdf does not match \"c.svg\"; --format chooses what -o - "
                  "writes\n"},
        UsageCase{"PaperForSvgOnStandardOutput",
                  {"-o", "-", "--paper", "a4"},
                  "tubrix-draw: --paper applies to PDF output; an SVG or a DXF is one sheet at "
                  "true size\n"},
        UsageCase{"Operand", {"-o", "c.svg", "c.pdf"}, "tubrix-draw: unexpected argument \"c.pdf\"\n"},
        UsageCase{"ProfileOnlyAsPdf",
                  {"--profile-only", "-o", "c.pdf"},
                  "tubrix-draw: --profile-only draws an SVG diagram; name a FILE.svg\n"},
        UsageCase{"ProfileOnlyWithSheetThickness",
                  {"--profile-only", "-o", "c.svg", "--sheet-thickness", "1"},
                  "tubrix-draw: --sheet-thickness shapes the flat patterns, which "
                  "--profile-only leaves out\n"}),
    [](const testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

TEST_F(TubrixDraw, CalcJsonListsTheSectionsOfTheDefaultDesign) {
  const Result r = Calc({"--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t sections = r.out.find("\"sections\": [");
  ASSERT_NE(sections, std::string::npos);
  const char* names[] = {"Header", "Diffuser cone 1", "Diffuser cone 2", "Diffuser cone 3",
                         "Belly",  "Baffle cone",     "Stinger"};
  std::size_t at = sections;
  for (const char* name : names) {
    const std::size_t next = r.out.find("\"name\": \"" + std::string(name) + "\"", at);
    ASSERT_NE(next, std::string::npos) << name << " missing or out of order";
    at = next;
  }
  const std::size_t baffle = r.out.find("\"name\": \"Baffle cone\"");
  EXPECT_NE(r.out.find("\"kind\": \"cone\"", baffle), std::string::npos);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "startDiameter"), 94.58, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "endDiameter"), 21.06, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "length"), 217.28, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "slantLength"), 220.37, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "outerRadius"), 283.51, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "innerRadius"), 63.14, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "sweepDegrees"), 60.05, 0.005);
  EXPECT_NEAR(NumberAfter(r.out, baffle, "includedAngle"), 19.20, 0.005);
  const std::size_t header = r.out.find("\"name\": \"Header\"");
  EXPECT_NEAR(NumberAfter(r.out, header, "circumference"), 117.53, 0.005);
  EXPECT_TRUE(r.out.ends_with("  \"material\": {\n    \"pieces\": 7,\n    \"area\": "
                               "176805.17890151087,\n    \"areaWithAllowances\": "
                               "176805.17890151087\n  },\n  \"warnings\": []\n}\n"))
      << r.out.substr(r.out.size() - 120);
}

TEST_F(TubrixDraw, CalcJsonWritesNullForSectionsWithoutAPattern) {
  const Result r = Calc({"--format", "json", "--power", "12"});
  ASSERT_EQ(r.status, 0);
  const std::size_t cone = r.out.find("\"name\": \"Diffuser cone 1\"");
  ASSERT_NE(cone, std::string::npos);
  const std::size_t end = r.out.find('}', cone);
  const std::string section = r.out.substr(cone, end - cone);
  EXPECT_NE(section.find("\"endDiameter\": null,"), std::string::npos) << section;
  EXPECT_NE(section.find("\"outerRadius\": null,"), std::string::npos) << section;
  EXPECT_NE(section.find("\"reason\": \"Diffuser cone 1 (D1 to D2 over L12) has no pattern: D2 "
                         "is not a number.\""),
            std::string::npos)
      << section;
}

TEST_F(TubrixDraw, CalcTableShowsDimensionsAndSections) {
  const Result r = Calc({"--format", "table"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {
           "  D2    50.12     L23   165.68\n",
           "  LT  1070.62     (header start to stinger outlet)\n",
           "  Section          Ends                     Length    Slant        R        r    "
           "Sweep    Angle\n",
           "  Header           D0  37.41                 38.53   rectangle 117.53 x  38.53\n",
           "  Baffle cone      D5  94.58 > D6  21.06    217.28   220.37   283.51    63.14    "
           "60.05    19.20\n",
       }) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "in\n" << r.out;
  }
}

TEST_F(TubrixDraw, CalcTableWithSheetThickness) {
  const Result r = Calc({"--format", "table", "--sheet-thickness", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Sections (mm, degrees): patterns on the mid-surface of 1.00 mm sheet\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  Header           D0  37.41                 38.53   rectangle 120.67 x  "
                       "38.53\n"),
            std::string::npos)
      << r.out;
}

// tubrix-calc --svg hands the design over to tubrix-draw --profile-only:
// the same inputs give the same document.
TEST_F(TubrixDraw, CalcSvgIsTheProfileDiagramOfTheSameDesign) {
  const std::vector<std::string> inputs{"--rpm", "11500", "--power=30.1", "--horn-coefficient",
                                        "1.7000000000000002"};
  std::vector<std::string> calc = inputs, draw = inputs;
  calc.insert(calc.end(), {"--svg", (folder_ / "calc.svg").string()});
  draw.insert(draw.end(), {"--profile-only", "-o", (folder_ / "draw.svg").string()});
  ASSERT_EQ(Calc(calc).status, 0);
  ASSERT_EQ(Draw(draw).status, 0);
  const std::string drawn = ReadFile(folder_ / "draw.svg");
  EXPECT_NE(drawn.find("11500.00 rpm, 30.10 hp, horn coefficient 1.70."), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ / "calc.svg"), drawn);
}

// tubrix-draw refuses it, in the name of the program the user ran.
TEST_F(TubrixDraw, CalcSvgOfADesignWithoutAProfileIsRefused) {
  const Result r = Calc({"--power", "12", "--svg", (folder_ / "c.svg").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("tubrix-calc: this design cannot be drawn:\n")) << r.err;
  EXPECT_FALSE(fs::exists(folder_ / "c.svg"));
}

// The example command lines that --help shows, run as a person would copy
// them into a shell, with the programs on the PATH.
TEST_F(TubrixDraw, HelpExamplesRun) {
  const fs::path bin = fs::path(std::getenv("TUBRIX_CALC")).parent_path();
  for (const char* variable : {"TUBRIX_CALC", "TUBRIX_DRAW"}) {
    const Result help = Run(variable, {"--help"});
    const std::size_t examples = help.out.find("\nExamples:\n");
    ASSERT_NE(examples, std::string::npos) << variable;
    const std::size_t end = help.out.find("\n\n", examples + 1);
    std::size_t count = 0;
    for (std::size_t at = help.out.find("\n  ", examples); at < end;
         at = help.out.find("\n  ", at + 1)) {
      const std::string line = help.out.substr(at + 3, help.out.find('\n', at + 1) - at - 3);
      if (line.starts_with(' ')) continue;  // what the example does
      ++count;
      const Result r = Shell("PATH=" + Quoted(bin.string()) + ":\"$PATH\" && " + line);
      EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
      EXPECT_EQ(r.err, "") << line;
    }
    EXPECT_GE(count, 3u) << variable;
  }
  for (const char* file :
       {"designs.csv", "chamber.svg", "chamber.pdf", "patterns.dxf", "profile.svg"}) {
    EXPECT_TRUE(fs::exists(folder_ / file)) << file;
  }
}

// The same drawing gives the same bytes whenever it is made: a fixed
// document ID and no date of the moment, so that two runs a second apart
// compare equal, for the patterns and for a sweep's chart.
TEST_F(TubrixDraw, PdfIsTheSameBytesOnEveryRun) {
  const std::vector<std::vector<std::string>> drawings = {
      {"--rpm", "11500"}, {"--sweep", "rpm=8000:9000:500"}};
  std::vector<std::string> first;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    std::vector<std::string> args = drawings[i];
    args.insert(args.end(), {"-o", "first" + std::to_string(i) + ".pdf"});
    ASSERT_EQ(Draw(args).status, 0);
    first.push_back(ReadFile(folder_ / ("first" + std::to_string(i) + ".pdf")));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    std::vector<std::string> args = drawings[i];
    args.insert(args.end(), {"-o", "again.pdf"});
    ASSERT_EQ(Draw(args).status, 0);
    EXPECT_EQ(ReadFile(folder_ / "again.pdf"), first[i]) << drawings[i][0];
    EXPECT_EQ(first[i].find("/CreationDate"), std::string::npos) << drawings[i][0];
  }
}

// "-o -" writes the drawing to standard output: SVG, or PDF with
// --format pdf; the same bytes as a file of that kind.
TEST_F(TubrixDraw, StandardOutputTakesSvgAndPdf) {
  const Result svg = Draw({"-o", "-", "--rpm", "11500"});
  ASSERT_EQ(svg.status, 0) << svg.err;
  ASSERT_EQ(Draw({"-o", "c.svg", "--rpm", "11500"}).status, 0);
  EXPECT_EQ(svg.out, ReadFile(folder_ / "c.svg"));
  EXPECT_FALSE(fs::exists(folder_ / "-"));
  const Result pdf = Draw({"--format", "pdf", "-o", "-", "--paper", "letter"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_TRUE(pdf.out.starts_with("%PDF-")) << pdf.out.substr(0, 10);
  std::ofstream(folder_ / "out.pdf", std::ios::binary) << pdf.out;
  EXPECT_TRUE(
      PageSizes(folder_ / "out.pdf").starts_with("Page    1 size:  792 x 612 pts (letter)\n"));
  const Result profile = Draw({"--profile-only", "-o", "-"});
  EXPECT_EQ(profile.status, 0);
  EXPECT_NE(profile.out.find("<svg"), std::string::npos);
  // tubrix-calc --svg - hands standard output over to tubrix-draw.
  const Result calc = Calc({"--svg", "-"});
  EXPECT_EQ(calc.status, 0) << calc.err;
  EXPECT_EQ(calc.out, profile.out);
}

// A PDF is bytes for a file or a program, never for a terminal.
TEST_F(TubrixDraw, PdfIsNotWrittenToATerminal) {
  const Result r = Shell("script -qec " +
                         Quoted(Quoted(ProgramPath("TUBRIX_DRAW")) + " --format pdf -o -") +
                         " /dev/null");
  EXPECT_NE(r.out.find("tubrix-draw: a PDF is not for reading in a terminal; send standard "
                       "output to a file or a program"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("%PDF"), std::string::npos);
}

// An upper-case ending is the same kind of file.
TEST_F(TubrixDraw, CalcSvgTakesAnUpperCaseEnding) {
  const Result r = Calc({"--svg", "X.SVG"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(folder_ / "X.SVG").find("<svg"), std::string::npos);
}

// Started without even its own name, it still asks for the file to write.
TEST_F(TubrixDraw, StartedWithoutArgumentsAsksForTheFile) {
  EXPECT_EQ(StatusWithoutArguments(ProgramPath("TUBRIX_DRAW")), 2);
}

TEST_F(TubrixDraw, HelpAndVersionWinOverEverythingElse) {
  const Result help = Draw({"--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: tubrix-draw -o FILE.svg|FILE.pdf"));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"-o", "c.png", "--help"}, {"--rpm=0", "stray", "-h"}}) {
    const Result r = Draw(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.out, help.out) << args[0];
  }
  const Result version = Draw({"--paper", "a5", "-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, Draw({"--version"}).out);
  EXPECT_TRUE(version.out.starts_with("tubrix-draw 1.0.0.1\n")) << version.out;
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(TubrixDraw, EveryOutputToAFullDeviceFails) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-o", "-"}, {"--format", "pdf", "-o", "-"}, {"--help"}, {"--version"}}) {
    const Result r = Draw(args, ProgramIo::Input("", "/dev/full"));
    EXPECT_EQ(r.status, 1) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "tubrix-draw: cannot write to standard output: No space left on device\n")
        << testing::PrintToString(args);
  }
}

// --- Sweep charts ---

// power=20:40:2 leaves the model's range at 7 of its 11 values (the belly
// ratio, the diffuser's taper), which a chart of it says on standard error.
const char kSweepWarning[] =
    "tubrix-draw: warning: outside the range the model was made for: 7 of 11 designs; their "
    "rows carry the findings\n";

// The chart as a PDF is one page of the size of the SVG chart.
TEST_F(TubrixDraw, SweepChartPdfIsOnePageOfTheChartsSize) {
  const fs::path pdf = folder_ / "chart.pdf";
  const fs::path svg = folder_ / "chart.svg";
  for (const fs::path& file : {pdf, svg}) {
    const Result r = Draw({"--sweep", "power=20:40:2", "-o", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, kSweepWarning);
  }
  const std::string text = ReadFile(svg);
  double width = 0.0, height = 0.0;
  ASSERT_EQ(std::sscanf(text.c_str() + text.find(" width=\""), " width=\"%lfmm\" height=\"%lfmm\"",
                        &width, &height),
            2);
  const std::string sizes = PageSizes(pdf);
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '\n'), 1) << sizes;
  double w = 0.0, h = 0.0;
  ASSERT_EQ(std::sscanf(sizes.c_str(), "Page 1 size: %lf x %lf", &w, &h), 2) << sizes;
  EXPECT_NEAR(w, width * 72.0 / 25.4, 0.01);  // pdfinfo rounds to 0.01 pt
  EXPECT_NEAR(h, height * 72.0 / 25.4, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, TubrixDrawUsage,
    testing::Values(
        UsageCase{"Dxf",
                  {"--sweep", "rpm=8000:13000:250", "-o", "c.dxf"},
                  "tubrix-draw: --sweep draws a chart to a CHART.svg or CHART.pdf, not a DXF\n"},
        UsageCase{"WithPaper",
                  {"--sweep", "rpm=8000:13000:250", "-o", "c.pdf", "--paper", "a4"},
                  "tubrix-draw: --sweep draws a chart; leave out --paper, --sheet-thickness, "
                  "--seam-allowance, --weld-gap, --max-sweep, --units, --profile-only and "
                  "--cut-only\n"},
        UsageCase{"WithSeamAllowance",
                  {"--sweep", "rpm=8000:13000:250", "-o", "c.svg", "--seam-allowance", "6"},
                  "tubrix-draw: --sweep draws a chart; leave out --paper, --sheet-thickness, "
                  "--seam-allowance, --weld-gap, --max-sweep, --units, --profile-only and "
                  "--cut-only\n"},
        UsageCase{"BadRange",
                  {"--sweep", "rpm=8000:13000", "-o", "c.svg"},
                  "tubrix-draw: --sweep: \"rpm=8000:13000\" is not INPUT=FROM:TO:STEP, such as "
                  "rpm=8000:13000:250\n"},
        UsageCase{"OtherInputOutside",
                  {"--sweep", "rpm=8000:13000:250", "-o", "c.svg", "--port-height", "0"},
                  "tubrix-draw: Exhaust port height must be a number greater than 0.\n"},
        UsageCase{"DxfOnStandardOutput",
                  {"--sweep", "rpm=8000:13000:250", "-o", "-", "--format", "dxf"},
                  "tubrix-draw: --sweep draws a chart to a CHART.svg or CHART.pdf, not a DXF\n"},
        UsageCase{"OutOfRange",
                  {"--sweep", "rpm=8000:1e400:250", "-o", "c.svg"},
                  "tubrix-draw: --sweep: \"1e400\" is out of range\n"},
        UsageCase{"NothingToChart",
                  {"--sweep", "rpm=-1000:0:500", "-o", "c.svg"},
                  "tubrix-draw: this sweep cannot be charted: no value of the sweep gives a "
                  "design to chart\n"},
        UsageCase{"GivenTwice",
                  {"--sweep", "rpm=8000:13000:250", "-o", "c.svg", "--sweep=power=1:2:1"},
                  "tubrix-draw: --sweep is given twice; give it once\n"},
        UsageCase{"StepTooSmall",
                  {"--sweep", "exhaust-in-cylinder=1e70:2e70:1", "-o", "c.svg"},
                  "tubrix-draw: --sweep: \"exhaust-in-cylinder=1e70:2e70:1\": a step of 1 is "
                  "too small to change 1e+70; take a larger step\n"}),
    [](const testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

// A range of one value is a chart of one value, whatever its step.
TEST_F(TubrixDraw, SweepOfOneValueWhateverTheStep) {
  const Result r =
      Draw({"--sweep", "exhaust-in-cylinder=1e70:1e70:1", "-o", (folder_ / "c.svg").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(folder_ / "c.svg"));
}

// The swept input's own option is the current value the chart marks, even
// where a single drawing would refuse it.
TEST_F(TubrixDraw, SweepTakesTheSweptInputsOptionAsTheCurrentValue) {
  const Result r =
      Draw({"--sweep", "rpm=8000:13000:250", "--rpm", "0", "-o", (folder_ / "c.svg").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(folder_ / "c.svg"));
}

// "-o -" writes the chart to standard output: the bytes of the file, an SVG
// or, with --format pdf, a PDF; a file that cannot be written says why.
TEST_F(TubrixDraw, SweepChartToStandardOutput) {
  ASSERT_EQ(Draw({"--sweep", "power=20:40:2", "-o", "c.svg"}).status, 0);
  const Result svg = Draw({"--sweep", "power=+20: 40:2", "-o", "-"});
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(svg.out, ReadFile(folder_ / "c.svg"));
  EXPECT_FALSE(fs::exists(folder_ / "-"));
  const Result pdf = Draw({"--sweep", "power=20:40:2", "--format", "pdf", "-o", "-"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  std::ofstream(folder_ / "out.pdf", std::ios::binary) << pdf.out;
  const std::string sizes = PageSizes(folder_ / "out.pdf");
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '\n'), 1) << sizes;
  const Result full =
      Draw({"--sweep", "power=20:40:2", "-o", "-"}, ProgramIo::Input("", "/dev/full"));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, std::string(kSweepWarning) +
                          "tubrix-draw: cannot write to standard output: No space left on device\n");
  const fs::path missing = folder_ / "missing" / "c.svg";
  const Result unwritable = Draw({"--sweep", "power=20:40:2", "-o", missing.string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, std::string(kSweepWarning) + "tubrix-draw: cannot write \"" +
                                missing.string() + "\": No such file or directory\n");
}

// --- Designs outside the range the model was made for ---

// A design, given by one input, and the findings it has.
struct WarningCase {
  const char* name;
  const char* input;  // option spelling
  const char* value;
  std::vector<std::string> ids;
  bool drawn;  // false: refused by tubrix-draw, for a reason of its own
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& ids) {
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ";") + id;
  return joined;
}

// The last field of a CSV row whose fields hold no quotes or commas.
std::string LastField(const std::string& row) { return row.substr(row.rfind(',') + 1); }

class Warnings : public TubrixDraw, public testing::WithParamInterface<WarningCase> {
 protected:
  std::vector<std::string> Args(std::vector<std::string> more) const {
    more.insert(more.end(), {std::string("--") + GetParam().input, GetParam().value});
    return more;
  }

  // The messages, in order, as the JSON gives them ("message" values).
  std::vector<std::string> Messages() const {
    const Result json = Calc(Args({"--format", "json"}));
    std::vector<std::string> messages;
    const std::string key = "\"message\": \"";
    for (std::size_t at = json.out.find(key); at != std::string::npos;
         at = json.out.find(key, at + 1)) {
      const std::size_t start = at + key.size();
      messages.push_back(json.out.substr(start, json.out.find('"', start) - start));
    }
    return messages;
  }
};

TEST_P(Warnings, ShownByEveryOutputAndNothingElseChanges) {
  const WarningCase& c = GetParam();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), c.ids.size());
  std::string calcWarnings, drawWarnings;
  for (const std::string& message : messages) {
    calcWarnings += "tubrix-calc: warning: " + message + "\n";
    drawWarnings += "tubrix-draw: warning: " + message + "\n";
  }

  // The report: on standard error only, the report and status unchanged.
  const Result report = Calc(Args({}));
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.err, calcWarnings);
  EXPECT_EQ(report.out.find("warning"), std::string::npos);
  const fs::path file = folder_ / "report.txt";
  const Result written = Calc(Args({"-o", file.string()}));
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err, calcWarnings);
  EXPECT_EQ(ReadFile(file), report.out);

  // JSON: the ids in "warnings", an empty array when there are none.
  const Result json = Calc(Args({"--format", "json"}));
  EXPECT_EQ(json.err, calcWarnings);
  EXPECT_EQ(json.out.ends_with("  \"warnings\": []\n}\n"), c.ids.empty());
  for (const std::string& id : c.ids) {
    EXPECT_NE(json.out.find("\"id\": \"" + id + "\""), std::string::npos) << id;
  }

  // CSV of one design, of a batch and of a sweep: a last column "warnings".
  const std::vector<std::string> csv = Lines(Calc(Args({"--format", "csv"})).out);
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(LastField(csv[0]), "warnings");
  EXPECT_EQ(LastField(csv[1]), Joined(c.ids));
  const Result batch = Calc({"--batch"}, ProgramIo::Input(std::string(c.input) + "\n" +
                                                           c.value + "\n"));
  EXPECT_EQ(batch.status, 0);
  const std::vector<std::string> rows = Lines(batch.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], csv[0]);
  EXPECT_EQ(rows[1], csv[1]);
  std::string batchWarnings;
  for (const std::string& message : messages) {
    batchWarnings += "tubrix-calc: warning: line 2: " + message + "\n";
  }
  EXPECT_EQ(batch.err, batchWarnings);
  const std::string sweep =
      std::string(c.input) + "=" + c.value + ":" + c.value + ":1";
  const std::vector<std::string> sweepCsv =
      Lines(Calc({"--sweep", sweep, "--format", "csv"}).out);
  ASSERT_EQ(sweepCsv.size(), 2u);
  EXPECT_TRUE(sweepCsv[0].ends_with(",refused,warnings"));
  EXPECT_EQ(LastField(sweepCsv[1]), Joined(c.ids));

  // The sweep table marks the row.
  const Result table = Calc({"--sweep", sweep});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out.find("  ! ") != std::string::npos, !c.ids.empty()) << table.out;
  if (!c.ids.empty()) {
    EXPECT_NE(table.out.find("  ! " + Joined(c.ids) + "\n"), std::string::npos) << table.out;
    EXPECT_EQ(table.err,
              "tubrix-calc: warning: outside the range the model was made for: 1 of 1 "
              "designs; their rows carry the findings\n");
  } else {
    EXPECT_EQ(table.err, "");
  }
  if (!c.drawn) return;

  // The drawings: on standard error, and in a box under the title.
  const fs::path pdf = folder_ / "c.pdf", svg = folder_ / "c.svg", dxf = folder_ / "c.dxf";
  for (const fs::path& drawing : {pdf, svg, dxf}) {
    const Result r = Draw(Args({"-o", drawing.string()}));
    EXPECT_EQ(r.status, 0) << drawing;
    EXPECT_EQ(r.err, drawWarnings) << drawing;
  }
  const std::string heading = "These dimensions lie outside the range the model was made for:";
  const std::string firstPage = Shell("pdftotext -f 1 -l 1 " + Quoted(pdf.string()) + " -").out;
  const std::string dxfText = ReadFile(dxf);
  EXPECT_EQ(firstPage.find(heading) != std::string::npos, !c.ids.empty());
  EXPECT_EQ(dxfText.find(heading) != std::string::npos, !c.ids.empty());
  for (const std::string& message : messages) {
    EXPECT_THAT(firstPage, testing::HasSubstr(message));
    EXPECT_THAT(dxfText, testing::HasSubstr(message));
  }
  // The SVG: the same texts, in the warning's own colour within its frame.
  const std::string svgText = ReadFile(svg);
  const auto xml = [](std::string text) {
    for (std::size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at)) {
      text.replace(at, 1, "&gt;");
    }
    return text;
  };
  EXPECT_EQ(svgText.find(">WARNING: " + heading + "</text>") != std::string::npos,
            !c.ids.empty());
  EXPECT_EQ(svgText.find("class=\"warning\"") != std::string::npos, !c.ids.empty());
  for (const std::string& message : messages) {
    EXPECT_THAT(svgText, testing::HasSubstr(">\u2022 " + xml(message) + "</text>"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, Warnings,
    testing::Values(
        WarningCase{"Default", "power", "27", {}, true},
        WarningCase{"ReadmeExample", "rpm", "11500", {"belly-ratio-outside-range"}, true},
        WarningCase{"Power60",
                    "power",
                    "60",
                    {"diffuser-taper-outside-range", "diffuser-cone-2-too-steep",
                     "diffuser-cone-3-not-widening", "diffuser-cone-3-too-steep",
                     "belly-ratio-outside-range", "baffle-cone-too-steep"},
                    true},
        // D3 3.25e28 mm: far too large to draw.
        WarningCase{"Rpm1000",
                    "rpm",
                    "1000",
                    {"header-too-small", "diffuser-taper-outside-range",
                     "diffuser-cone-1-too-steep", "diffuser-cone-1-too-small",
                     "diffuser-cone-2-too-steep", "diffuser-cone-3-not-widening",
                     "diffuser-cone-3-too-steep", "belly-ratio-outside-range",
                     "baffle-cone-too-steep", "baffle-cone-too-small",
                     "stinger-ratio-outside-range", "stinger-too-small"},
                    false},
        // No header: no pattern for it either.
        WarningCase{"HeaderInsideCylinder",
                    "exhaust-in-cylinder",
                    "200",
                    {"header-length-not-positive"},
                    false}),
    [](const auto& param) { return std::string(param.param.name); });

// Running out of memory ends with the program's own message and status 1,
// and the file it was to replace stays as it was. The limit is raised until
// a small drawing is made within it; there the pattern sheet of thousands of
// bent segments must either be made whole or fail so.
TEST_F(TubrixDraw, OutOfMemoryIsAMessageAndTheOldFileStays) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
  std::string bends;
  // The sections long enough for 36 segments without slivers.
  for (const char* section : {"diffuser-cone-1", "diffuser-cone-2", "baffle-cone", "stinger"}) {
    bends += " --bend " + std::string(section) + "=90/36";
  }
  bool exhausted = false;
  for (int megabytes = 20; megabytes <= 400 && !exhausted; megabytes += 10) {
    const std::string limit = "ulimit -v " + std::to_string(megabytes * 1024) + " && ";
    if (Shell(limit + "exec \"$TUBRIX_DRAW\" --profile-only -o small.svg").status != 0) continue;
    std::ofstream(folder_ / "big.svg") << "an older drawing";
    const Result big =
        Shell(limit + "exec \"$TUBRIX_DRAW\"" + bends + " --max-sweep 1 -o big.svg");
    if (big.status == 0) break;  // room enough here, and under any higher limit
    EXPECT_EQ(big.status, 1) << megabytes << " MB";
    EXPECT_EQ(big.err, "tubrix-draw: out of memory: the output could not be made\n");
    EXPECT_EQ(ReadFile(folder_ / "big.svg"), "an older drawing");
    exhausted = true;
  }
  EXPECT_TRUE(exhausted) << "no limit let the small drawing through and stopped the large one";
#endif
}

// A sweep chart of designs outside the model's range says so on standard
// error, with the count tubrix-calc gives for the same sweep.
TEST_F(TubrixDraw, SweepChartCountsTheDesignsOutsideTheRange) {
  const Result chart =
      Draw({"--sweep", "power=50:60:5", "-o", (folder_ / "chart.svg").string()});
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err,
            "tubrix-draw: warning: outside the range the model was made for: 3 of 3 designs; "
            "their rows carry the findings\n");
  const Result calc = Calc({"--sweep", "power=50:60:5"});
  EXPECT_EQ(calc.err.substr(std::string("tubrix-calc").size()),
            chart.err.substr(std::string("tubrix-draw").size()));
  EXPECT_EQ(Draw({"--sweep", "rpm=9000:10000:500", "-o", (folder_ / "c.svg").string()}).err, "");
}
