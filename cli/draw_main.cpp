// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-draw: drawings of a chamber for the builder. Takes the same design
// inputs as tubrix-calc (the same option parser), computes the chamber,
// develops every section into its flat pattern and writes an SVG sheet at
// true size, a PDF to print, with the patterns at 1:1 tiled over pages, or
// a DXF of the patterns for a cutter; with --cut-only, only the patterns'
// cut outlines (SVG, DXF); with --profile-only, a small SVG diagram of the
// profile alone.
// The only Tubrix command that links the drawing library.
//
// A design in which a section has no pattern (NaN D2 and D3 at a low mean
// effective pressure, a negative L01) is refused as a whole, naming every
// such section: a drawing with sections missing would not make a chamber.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "calc/design_sweep.h"
#include "cli/command_text.h"
#include "report/design_options.h"
#include "report/echo_text.h"
#include "options/piece_options.h"
#include "cli/sweep_option.h"
#include "draw/drawing_request.h"
#include "draw/paper.h"
#include "nest/nest_drawing.h"
#include "report/replace_file.h"
#include "calc/compute_chamber.h"
#include "cli/simulate_command.h"
#include "draw/simulation_chart.h"
#include "draw/simulation_chart_pdf.h"
#include "sim/chamber_pipe.h"
#include "sim/speed_sweep.h"

namespace {

constexpr char kUsage[] =
    "usage: tubrix-draw -o FILE.svg|FILE.pdf|FILE.dxf [--paper NAME|WxH]\n"
    "                   [--sheet-thickness MM] [--seam-allowance MM]\n"
    "                   [--weld-gap MM] [--max-sweep DEG] [--units mm|in]\n"
    "                   [--cut-only] [--dxf-entities polylines|lines]\n"
    "                   [--bend SECTION=ANGLE/SEGMENTS[@ROLL]]... [--seam-at WHERE]\n"
    "                   [--stock WxH]... [--kerf MM] [--nest-...] [--INPUT NUMBER]...\n"
    "       tubrix-draw -o - [--format svg|pdf|dxf] [the same options]...\n"
    "       tubrix-draw --profile-only -o FILE.svg [--INPUT NUMBER]...\n"
    "       tubrix-draw --sweep INPUT=FROM:TO:STEP -o CHART.svg|CHART.pdf|-\n"
    "                   [--format svg|pdf] [--INPUT NUMBER]...\n"
    "       tubrix-draw --simulate | --simulate-sweep rpm=FROM:TO:STEP\n"
    "                   -o CHART.svg|CHART.pdf|- [--sim NAME=VALUE]...\n"
    "                   [--format svg|pdf] [--INPUT NUMBER]...\n";

constexpr char kHelpIntro[] =
    "Computes the tuned exhaust expansion chamber of a two-stroke engine and\n"
    "draws it: the side profile with every dimension, and the flat pattern of\n"
    "each section (header, three diffuser cones, belly, baffle cone, stinger)\n"
    "to cut from sheet metal.\n"
    "\n"
    "Design inputs, each a number written out in full (\"--rpm 9800\",\n"
    "\"--rpm=9800\", \"--rpm +9800\"); the ones left out take these defaults:\n";

// The rest of --help, laid out as HelpEntry lays it out, with descriptions from column 32.
constexpr char kHelpOutput[] =
    "\n"
    "Drawing:\n"
    "  -o, --output FILE             FILE.svg: one sheet in true millimetres, the\n"
    "                                profile and every pattern at 1:1;\n"
    "                                FILE.pdf: page 1 the profile and a table of the\n"
    "                                sections, then each pattern at 1:1 over as many\n"
    "                                pages as it needs, to tape together; print at\n"
    "                                100 % and check the 100 mm bar on every page;\n"
    "                                FILE.dxf: every pattern at 1:1 in mm for a laser\n"
    "                                or plasma cutter, each outline one closed\n"
    "                                LWPOLYLINE on layer CUT (true arcs as bulges),\n"
    "                                marks on MARK, texts on TEXT;\n"
    "                                -: standard output\n"
    "  --format svg|pdf|dxf          what -o - writes (default svg); a PDF only\n"
    "                                where standard output is not a terminal\n"
    "  --paper a4|a3|letter|legal|tabloid\n"
    "                                the PDF's paper (default a4), or WIDTHxHEIGHT\n"
    "                                in mm (\"600x900\" for a plotter), each side 150\n"
    "                                to 5080\n"
    "  --sheet-thickness MM          the sheet's thickness, 0 to 10 (default 0): the\n"
    "                                diameters are inner diameters, and the patterns\n"
    "                                are developed on the sheet's mid-surface\n"
    "  --seam-allowance MM           a strip this wide, 0 to 50, along one straight\n"
    "                                edge of every piece, the overlap or weld tab, cut\n"
    "                                with it; the true edge is dashed as the fold or\n"
    "                                weld line (default 0)\n"
    "@weld-gap\n"
    "  --max-sweep DEG               the most a cone piece may sweep, 1 to 360\n"
    "                                (default 180): a cone sweeping more is drawn as\n"
    "                                the fewest equal pieces within it\n"
    "  --units mm|in                 the unit of every figure written on the drawing\n"
    "                                and of the PDF's scale bar (100 mm or 4 in);\n"
    "                                the drawing stays at true size either way\n"
    "  --bend SECTION=ANGLE/SEGMENTS[@ROLL]\n"
    "                                bend a section (header, diffuser-cone-1, ...,\n"
    "                                stinger) by ANGLE degrees (above 0, at most\n"
    "                                180) in SEGMENTS pieces (2 to 36) of equal axis\n"
    "                                length with mitred joints; ROLL (degrees,\n"
    "                                default 0) turns the bend's plane about the\n"
    "                                axis against the previous bend's. Its pieces\n"
    "                                become the segments, their cut curves drawn as\n"
    "                                lines within 0.01 mm of the true curves, with\n"
    "                                the inside and outside of the bend, rolling\n"
    "                                lines every 15 degrees, clocking ticks at both\n"
    "                                ends and their names marked\n"
    "  --seam-at inside|outside|top|bottom\n"
    "                                where the seam of each bent segment lies\n"
    "                                (default inside the bend, where it is shortest)\n"
    "  --bend-method cut-and-turn|exact-axis\n"
    "                                how the segments are joined: cut-and-turn\n"
    "                                (default) turns every other piece half a turn\n"
    "                                so both sides of a joint are one ellipse, the\n"
    "                                profile's centreline moving sideways a little\n"
    "                                at each joint; exact-axis keeps the centreline\n"
    "                                and leaves a step at each joint of a cone\n"
    "                                (warned past a quarter of the sheet). Segments\n"
    "                                shorter on the inside than 3 sheet thicknesses\n"
    "                                (3 mm at least) are refused\n"
    "  --cut-only                    only the patterns' cut outlines, no text, marks\n"
    "                                or profile (FILE.svg, FILE.dxf), to go straight\n"
    "                                into cutting software\n"
    "  --dxf-entities polylines|lines\n"
    "                                how a DXF holds each outline: one closed\n"
    "                                LWPOLYLINE with its arcs as bulges (default), as\n"
    "                                most CAM programs want, or LINEs and ARCs\n"
    "  --stock WIDTHxHEIGHT          draw the pieces nested on stock sheets of this\n"
    "                                size in mm instead (\"1250x2500\"; repeat it to\n"
    "                                offer several sizes): one sheet per PDF page,\n"
    "                                the sheets side by side in an SVG or DXF, each\n"
    "                                with its size, pieces and fill, every piece's\n"
    "                                cut outline placed (turned by quarter turns)\n"
    "                                and numbered; tubrix-calc --stock gives the\n"
    "                                sheets, fill, offcut and masses\n"
    "@kerf\n"
    "@nest-turns\n"
    "@nest-mirror\n"
    "@nest-seconds\n"
    "  --profile-only                draw only the side profile, every diameter and\n"
    "                                length labelled, to a scale that fits it within\n"
    "                                180 mm: a small SVG diagram of the design\n"
    "  --sweep INPUT=FROM:TO:STEP    draw how the chamber changes with one input\n"
    "                                instead: a chart of the designs for FROM,\n"
    "                                FROM+STEP, ... up to TO (as tubrix-calc --sweep\n"
    "                                computes them), the input across and mm up; a\n"
    "                                panel of the diameters above one of the lengths\n"
    "                                and LT, a legend, the other inputs in a note, and\n"
    "                                the input's value from its option (or default)\n"
    "                                marked when it lies in the range\n"
    "  --simulate                    chart the wave-action simulation instead (as\n"
    "                                tubrix-calc --simulate runs it): the pressure at\n"
    "                                the exhaust port and in the cylinder over one\n"
    "                                converged cycle, the ports' timing and the\n"
    "                                suction and plugging waves marked\n"
    "  --simulate-sweep rpm=FROM:TO:STEP\n"
    "                                chart the simulation at each speed (at most\n"
    "                                200): delivery ratio, trapping and charging\n"
    "                                efficiency, and how far the plugging pulse runs\n"
    "                                ahead of the exhaust's closing, the design's\n"
    "                                speed marked\n"
    "  --sim NAME=VALUE              a figure of the simulation's model in place of\n"
    "                                its default (tubrix-calc --help lists them)\n"
    "  -h, --help                    show this help and do nothing else\n"
    "  -V, --version                 show the version and do nothing else\n"
    "\n"
    "A number may have a + sign and blanks around it; its decimal separator\n"
    "is always a point. An argument \"--\" ends the options. An option that\n"
    "takes a value is given once at most.\n"
    "\n"
    "A design in which a section has no pattern (a diameter or length that is\n"
    "not a positive number) is not drawn; the message names the sections.\n"
    "\n"
    "Examples:\n"
    "  tubrix-draw --rpm 11500 --power 30 -o chamber.svg\n"
    "  tubrix-draw --rpm 11500 --power 30 --sheet-thickness 0.8 -o chamber.pdf\n"
    "  tubrix-draw --rpm 11500 --power 30 --cut-only -o patterns.dxf\n"
    "  tubrix-draw --max-sweep 30 --seam-allowance 8 --units in --paper letter -o p.pdf\n"
    "  tubrix-draw --profile-only -o profile.svg\n"
    "  tubrix-draw --stock 1000x2000 --stock 1250x2500 --kerf 1.5 -o nest.dxf\n"
    "  tubrix-draw --format pdf -o - --rpm 11500 --power 30 | gzip >chamber.pdf.gz\n"
    "  tubrix-draw --sweep rpm=9000:11000:250 -o chart.svg\n"
    "  tubrix-draw --simulate-sweep rpm=8000:12000:250 -o works.pdf\n"
    "\n"
    "Exit status: 0 done; 1 the file or standard output could not be written;\n"
    "2 a usage error, inputs outside the model's domain, a section without a\n"
    "pattern, a sheet longer than 1 km at true size, or patterns that would\n"
    "take more than 1000 PDF pages.\n";

// main copies this and replaces only its name with the one the program was run by.
constexpr CommandText kCommand{"tubrix-draw", kUsage, kHelpIntro, kHelpOutput};

enum class Kind { kSvg, kPdf, kDxf };

// The kinds of drawing, each with the name --format gives it and the ending
// of its files.
struct KindName {
  Kind kind;
  std::string_view name;
  std::string_view ending;
};
// The one table read by KindOf, NameOf and the --format handler, so a kind added here is accepted
// by all three.
constexpr KindName kKinds[] = {
    {Kind::kSvg, "svg", ".svg"}, {Kind::kPdf, "pdf", ".pdf"}, {Kind::kDxf, "dxf", ".dxf"}};

// Filled in by ParseCommandLine; Run picks the chart, simulation, nest or pattern path from it.
struct Command {
  ChamberDesign design;
  std::optional<std::string> output;  // "-": standard output
  std::optional<Kind> format;
  ChamberDrawingWords chamber;  // the options that shape the chamber's drawing
  std::optional<SweepRange> sweep;
  SimulateRequest simulate;
  std::vector<StockSize> stock;  // none: the patterns, not a nest
  std::optional<double> kerf;    // mm; kDefaultKerf when not given
  NestChoices nest;              // --nest-turns, --nest-mirror, --nest-seconds
  bool help = false;
  bool version = false;

  // False while no -o has been given, since an empty optional never equals "-".
  bool ToStandardOutput() const { return output == "-"; }
  Kind OutputKind() const;
};

// Only the text is folded to lower case (ASCII A to Z), so the ending must be given in lower case.
// "Chamber.SVG" ends with ".svg".
bool EndsWith(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c =
        tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != ending[i]) return false;
  }
  return true;
}

// Returns the first kind whose ending matches, or nullopt. The -o handler refuses a file without
// one, so any stored output other than "-" has a kind.
std::optional<Kind> KindOf(std::string_view file) {
  for (const KindName& kind : kKinds) {
    if (EndsWith(file, kind.ending)) return kind.kind;
  }
  return std::nullopt;
}

// Gives an empty name for a kind that is not in kKinds.
std::string_view NameOf(Kind kind) {
  for (const KindName& name : kKinds) {
    if (name.kind == kind) return name.name;
  }
  return {};
}

// Needs output to be set. For "-", --format decides and svg is the default; for a file its ending
// decides, because ParseCommandLine has already refused a --format that disagrees with it.
Kind Command::OutputKind() const {
  if (ToStandardOutput()) return format.value_or(Kind::kSvg);
  return *KindOf(*output);
}

// A PDF is bytes for a file or a program, never for a terminal.
std::optional<std::string> RefusePdfToTerminal(const Command& command) {
  // Only standard output is checked, and only when isatty reports a terminal, so a PDF piped to a
  // program or redirected to a file passes.
  if (command.ToStandardOutput() && command.OutputKind() == Kind::kPdf &&
      ::isatty(STDOUT_FILENO) == 1) {
    return "a PDF is not for reading in a terminal; send standard output to a file or a program";
  }
  return std::nullopt;
}

// What --sweep goes with: a chart of its own size, and none of the
// options that shape the chamber's drawings.
std::optional<std::string> CheckSweep(const Command& command) {
  // Also checks --simulate; ParseCommandLine then renames the leading "--sweep" of these messages.
  // A chart takes only SVG or PDF, and any one of the chamber drawing options listed is enough to
  // refuse it.
  if (command.OutputKind() == Kind::kDxf) {
    return "--sweep draws a chart to a CHART.svg or CHART.pdf, not a DXF";
  }
  const ChamberDrawingWords& chamber = command.chamber;
  if (chamber.paper || chamber.sheetThickness || chamber.seamAllowance || chamber.maxSweep ||
      chamber.weldGap || chamber.unit || chamber.profileOnly || chamber.cutOnly) {
    return "--sweep draws a chart; leave out --paper, --sheet-thickness, --seam-allowance, "
           "--weld-gap, --max-sweep, --units, --profile-only and --cut-only";
  }
  return RefusePdfToTerminal(command);
}

// Kind::kSvg leaves the switch and reaches the shared return below.
DrawingKind DrawingKindOf(const Command& command) {
  switch (command.OutputKind()) {
    case Kind::kPdf:
      return DrawingKind::kPdf;
    case Kind::kDxf:
      return DrawingKind::kDxf;
    case Kind::kSvg:
      break;
  }
  return DrawingKind::kSvg;
}

// What --stock and --kerf cannot go with; the rules between the options.
std::optional<std::string> NestWordsProblem(const Command& command, const DesignOptions& options) {
  // The pairing rules between options are checked first, so a message from them wins over the
  // --stock one.
  if (auto problem = CommandLinePairingProblem(options)) return problem;
  if (!command.stock.empty() &&
      (command.sweep || command.chamber.profileOnly || command.chamber.cutOnly)) {
    return "--stock draws the pieces nested on stock sheets; leave out --sweep, --profile-only "
           "and --cut-only";
  }
  return std::nullopt;
}

// Returns the first problem found, in this order: parsing, help or version (which skip everything
// after), a missing -o, a --format mismatch, the simulation rules, the --sweep rules, then the
// rules of the pattern drawing.
std::optional<std::string> ParseCommandLine(std::span<const char* const> args, Command& command) {
  DesignOptions options;
  // Refusing a file name without a known ending here is what lets OutputKind dereference KindOf.
  options.AddValueOption("output", 'o', [&](std::string_view file) -> std::optional<std::string> {
    if (file != "-" && !KindOf(file)) {
      return "-o: " + EchoText(file) + " does not end in .svg, .pdf or .dxf";
    }
    command.output = std::string(file);
    return std::nullopt;
  });
  options.AddValueOption("format", 0, [&](std::string_view name) -> std::optional<std::string> {
    for (const KindName& kind : kKinds) {
      if (name == kind.name) {
        command.format = kind.kind;
        return std::nullopt;
      }
    }
    return "--format: " + EchoText(name) + " is not svg, pdf or dxf";
  });
  AddChamberDrawingOptions(options, command.chamber);
  AddSweepOption(options, command.sweep);
  AddSimulateOptions(options, command.simulate);
  AddStockOption(options, command.stock);
  AddKerfOption(options, command.kerf);
  AddNestOptions(options, command.nest);
  // Once parsing succeeds, either flag makes this return before any other check below.
  options.AddWinningFlag("help", 'h', [&] { command.help = true; });
  options.AddWinningFlag("version", 'V', [&] { command.version = true; });
  if (auto error = options.Parse(args, command.design)) return error;
  if (command.help || command.version) return std::nullopt;
  if (!command.output) return "name the drawing to write with -o FILE.svg, FILE.pdf or FILE.dxf";
  // "--format pdf -o x.svg" is refused; --format only chooses what "-" gets.
  if (command.format && !command.ToStandardOutput() && *command.format != command.OutputKind()) {
    return "--format " + std::string(NameOf(*command.format)) + " does not match " +
           EchoText(*command.output) + "; --format chooses what -o - writes";
  }
  // --sim values only make sense with one of the two simulation charts.
  if (command.simulate.modelGiven && !command.simulate.Any()) {
    return "--sim sets a figure of the simulation; give --simulate or --simulate-sweep";
  }
  if (command.simulate.caseFile) return "--simulate-case is tubrix-calc's; chart --simulate or --simulate-sweep";
  if (command.simulate.Any()) {
    if (command.simulate.single && command.simulate.sweep) {
      return "--simulate and --simulate-sweep each draw a chart; leave out one";
    }
    if (command.sweep || !command.stock.empty() || command.kerf || !command.chamber.bends.empty() ||
        command.chamber.seamAt) {
      return "--simulate and --simulate-sweep draw a chart; leave out --sweep, --stock, --kerf, --bend and "
             "--seam-at";
    }
    // The chart rules of --sweep apply to the simulation charts too. "--sweep draws a chart to a
    // CHART.svg..." comes back as "--simulate draws a chart to a CHART.svg...".
    if (auto problem = CheckSweep(command)) {
      const std::string own = "--sweep";
      if (problem->starts_with(own)) problem->replace(0, own.size(), "--simulate");
      return problem;
    }
    return std::nullopt;
  }
  // For a chart, the bend options' own problems are reported before the blanket refusal of --bend.
  if (command.sweep) {
    if (auto problem = BendWordsProblem(command.chamber)) return problem;
    if (!command.chamber.bends.empty()) return "--sweep draws a chart; leave out --bend and --seam-at";
    if (auto problem = NestWordsProblem(command, options)) return problem;
    return CheckSweep(command);
  }
  // Pattern drawing: bends, then nest pairing, then options that do not suit this output kind, and
  // last the PDF-to-terminal refusal.
  if (auto problem = ChamberBendsProblem(command.chamber)) return problem;
  if (auto problem = NestWordsProblem(command, options)) return problem;
  if (auto problem = ChamberDrawingProblem(command.chamber, DrawingKindOf(command))) {
    return problem;
  }
  return RefusePdfToTerminal(command);
}

// The name messages go under: the one the program was run by, as usual,
// so that tubrix-calc --svg, which runs it as tubrix-calc, speaks as the
// program the user ran.
std::string_view InvokedName(int argc, char** argv) {
  // Falls back to the fixed name when argv is empty or its first entry is null or empty. Otherwise
  // it keeps what follows the last '/', so "/usr/bin/tubrix-calc" gives "tubrix-calc".
  if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0') return "tubrix-draw";
  const std::string_view path = argv[0];
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Writes what was drawn to `file`, or to standard output when there is
// none; or says why nothing was drawn. Returns the exit status.
int WriteDrawing(const CommandText& text, const DrawingOutcome& drawing,
                 const std::optional<std::string>& file) {
  // A refused drawing and a failed one exit through different CommandText paths. Anything not
  // drawn is never written.
  if (drawing.status == DrawingOutcome::kRefused) return text.Refusal(drawing.message);
  if (drawing.status != DrawingOutcome::kDrawn) return text.Failure(drawing.message);
  if (!file) return text.WriteStandardOutput(drawing.bytes);
  // errno is cleared first, so a failure that leaves it at 0 is reported as EIO rather than as an
  // older error.
  errno = 0;
  if (ReplaceFile(*file, drawing.bytes)) return 0;
  const int reason = errno != 0 ? errno : EIO;
  return text.Failure("cannot write " + EchoFileName(*file) + ": " + std::strerror(reason));
}

// Draws the computed design to the file or standard output through the
// drawing entry point the desktop program shares.
int Draw(const CommandText& text, const Command& command) {
  // Unset options keep their defaults; the kerf keeps the one NestOptions already holds.
  NestOptions nest;
  nest.stock = command.stock;
  nest.kerf = command.kerf.value_or(nest.kerf);
  nest.turns = command.nest.turns.value_or(kDefaultNestTurns);
  nest.mirror = command.nest.mirror;
  nest.seconds = command.nest.seconds.value_or(kDefaultNestSeconds);
  const DrawingOptions options = command.chamber.Options();
  // Without --stock the patterns are drawn one by one; with it they are nested on the stock
  // sheets.
  const DrawingOutcome drawing =
      command.stock.empty() ? DrawChamber(command.design, options, DrawingKindOf(command))
                            : DrawNest(command.design, options, nest, DrawingKindOf(command));
  // A design that is drawn, though outside the model's range: say so here
  // as the drawing's own box does.
  if (drawing.status == DrawingOutcome::kDrawn) {
    text.Warn(ChamberDrawingFindings(command.design, options));
  }
  // A null file sends the bytes to standard output.
  return WriteDrawing(text, drawing, command.ToStandardOutput() ? std::nullopt : command.output);
}

// Runs the simulation of the computed design (or its sweep) and writes its
// chart; refusals and failures as tubrix-calc --simulate gives them.
int DrawSimulation(const CommandText& text, const Command& command) {
  // The command is const, so the design is copied. Inputs are refused before computing, and the
  // sections are checked only after ComputeChamber has filled them in.
  ChamberDesign design = command.design;
  if (const int refused = text.RefuseDesignInputs(design)) return refused;
  ComputeChamber(design);
  if (const std::string problem = tubrix::sim::CheckChamberSections(design); !problem.empty()) {
    return text.Refusal(problem);
  }
  // The design's own figures, overridden by any --sim values, make the engine model; CheckEngine's
  // problem comes back prefixed with "--sim: ".
  const tubrix::sim::EngineModel model = tubrix::sim::ResolveEngine(design, command.simulate.model);
  if (const std::string problem = tubrix::sim::CheckEngine(model); !problem.empty()) {
    return text.Refusal("--sim: " + problem);
  }
  std::optional<SimulationChart> chart;
  if (command.simulate.sweep) {
    std::vector<double> speeds;
    // Fills speeds from the rpm range given with --simulate-sweep.
    SweepValues(*command.simulate.sweep, speeds);
    const tubrix::sim::SpeedSweep sweep = tubrix::sim::SweepSpeeds(design, model, speeds);
    if (!sweep.error.empty()) return text.Failure(sweep.error);
    // The design's own rpm is passed so the chart can mark it among the swept speeds.
    chart = BuildSpeedSweepChart(sweep, design.rpm);
  } else {
    const tubrix::sim::SimulationResult result = tubrix::sim::SimulateChamber(design, model, design.rpm);
    if (!result.error.empty()) return text.Failure(result.error);
    chart = BuildTraceChart(result, design.rpm);
  }
  if (!chart) return text.Failure("the simulation gave nothing to chart");
  // Only PDF and SVG reach this point, since CheckSweep has refused a DXF for the simulation
  // charts.
  const std::optional<std::string> bytes = DrawingKindOf(command) == DrawingKind::kPdf
                                               ? RenderSimulationChartPdf(*chart)
                                               : std::optional<std::string>(RenderSimulationChartSvg(*chart));
  return WriteDrawing(text, DrawingOutcome::Drawn(bytes, "chart"),
                      command.ToStandardOutput() ? std::nullopt : command.output);
}

// Parse errors and help or version come first. Then the simulation, --dxf-entities, --paper and
// drawing-fit refusals run, then the sweep chart, and last the single design, which is checked and
// computed before it is drawn.
int Run(const CommandText& text, int argc, char** argv) {
  Command command;
  // A program started with no arguments at all, not even its name, has no
  // options either.
  const std::span<const char* const> args =
      argc > 1 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
               : std::span<const char* const>();
  if (const std::optional<std::string> error = ParseCommandLine(args, command)) {
    return text.UsageError(*error);
  }
  if (command.help) return text.WriteStandardOutput(text.Help());
  if (command.version) {
    return text.WriteStandardOutput(std::string("tubrix-draw " TUBRIX_VERSION "\n") +
                                    kCopyrightNotice);
  }
  // --dxf-entities has no meaning for a simulation chart, whose output is never a DXF.
  if (command.simulate.Any()) {
    if (command.chamber.dxfEntities) {
      return text.Refusal("--dxf-entities chooses how a DXF holds its outlines; name a FILE.dxf");
    }
    return DrawSimulation(text, command);
  }
  if (command.chamber.dxfEntities && command.sweep) {
    return text.Refusal("--dxf-entities chooses how a DXF holds its outlines; name a FILE.dxf");
  }
  // ChamberDrawingMisfit gives the message here, since --dxf-entities does not fit a drawing that
  // is not a DXF.
  if (command.chamber.dxfEntities && command.OutputKind() != Kind::kDxf) {
    return text.Refusal(*ChamberDrawingMisfit(command.chamber, DrawingKindOf(command)));
  }
  // A nest's PDF has pages the size of each stock sheet, so a paper size is refused with --stock.
  if (command.chamber.paper && !command.stock.empty()) {
    return text.Refusal("--paper applies to the patterns' PDF; a nest's PDF has a page the size "
                        "of each stock sheet");
  }
  // A sweep chart has its own size, so only the chamber's drawings are checked against their
  // output kind.
  if (!command.sweep) {
    if (auto misfit = ChamberDrawingMisfit(command.chamber, DrawingKindOf(command))) {
      return text.Refusal(*misfit);
    }
  }
  if (command.sweep) {
    const DrawingOutcome chart = DrawSweep(command.design, *command.sweep, DrawingKindOf(command));
    // The designs outside the model's range, counted as tubrix-calc counts
    // the rows of the same sweep.
    if (chart.status == DrawingOutcome::kDrawn) {
      std::vector<double> values;
      SweepValues(*command.sweep, values);
      // The sweep is computed again from the same values, as tubrix-calc computes its rows, to
      // count the designs outside the model's range. Only designs that were not refused and have
      // findings are counted.
      std::size_t withFindings = 0;
      const std::vector<SweepPoint> points =
          ComputeSweep(command.design, *command.sweep->input, values);
      for (const SweepPoint& point : points) {
        withFindings += !point.refusal && !FindDesignProblems(point.design).empty() ? 1 : 0;
      }
      text.WarnOfRows(withFindings, points.size());
    }
    return WriteDrawing(text, chart, command.ToStandardOutput() ? std::nullopt : command.output);
  }
  // A refusal of the inputs returns its own nonzero status; otherwise the design is computed in
  // place and drawn.
  if (const int refused = text.RefuseDesignInputs(command.design)) return refused;
  ComputeChamber(command.design);
  return Draw(text, command);
}

}  // namespace

int main(int argc, char** argv) {
  CommandText text = kCommand;
  text.name = InvokedName(argc, argv);
  // Run's exit status is returned through GuardMemory.
  return text.GuardMemory([&] { return Run(text, argc, argv); });
}
