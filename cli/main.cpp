// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-calc: the chamber computation for scripts and batch work. Reads the
// eight design inputs from the command line (or one design per CSV row with
// --batch), computes the chamber and prints the parameter report, a JSON
// object or CSV; --svg hands the design over to tubrix-draw for a diagram.
// --sweep computes one design per value of an input; --tuned-length finds
// the engine speed for the tuned length of an existing pipe; --simulate and
// --simulate-sweep run the wave-action simulation of the chamber (sim/).
// Plain stdio only, so that a run starts as fast as a minimal C++ program.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_development.h"
#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "calc/design_sweep.h"
#include "calc/tuned_speed.h"
#include "cli/command_text.h"
#include "cli/csv_batch.h"
#include "report/design_field.h"
#include "report/design_json.h"
#include "report/design_options.h"
#include "report/echo_text.h"
#include "report/json_writer.h"
#include "report/number_reading.h"
#include "report/number_text.h"
#include "report/piece_json.h"
#include "cli/bend_table.h"
#include "calc/segment_pieces.h"
#include "options/piece_options.h"
#include "cli/profile_drawing.h"
#include "report/section_json.h"
#include "options/sheet_thickness_option.h"
#include "cli/simulate_case.h"
#include "cli/simulate_command.h"
#include "cli/sweep_option.h"
#include "report/sweep_text.h"
#include "cli/table_text.h"
#include "nest/nest_report.h"
#include "nest/stock_nest.h"
#include "report/parameter_report.h"
#include "report/replace_file.h"

namespace {

// The synopsis has one entry per mode of the program. kCommand carries it together with the two
// help texts below.
constexpr char kUsage[] =
    "usage: tubrix-calc [--format report|json|table] [--sheet-thickness MM] [-o FILE]\n"
    "                   [--seam-allowance MM | --weld-gap MM] [--max-sweep DEG]\n"
    "                   [--units mm|in] [--bend SECTION=ANGLE/SEGMENTS[@ROLL]]...\n"
    "                   [--seam-at WHERE] [--stock WxH]... [--kerf MM]\n"
    "                   [--density G/CM3] [--nest-...] [--INPUT NUMBER]...\n"
    "       tubrix-calc --batch [FILE] [--INPUT NUMBER]...\n"
    "       tubrix-calc --svg FILE.svg [--INPUT NUMBER]...\n"
    "       tubrix-calc --sweep INPUT=FROM:TO:STEP [--format table|json|csv]\n"
    "                   [--INPUT NUMBER]...\n"
    "       tubrix-calc --tuned-length MM [--format report|json|table|csv]\n"
    "                   [-o FILE] [--INPUT NUMBER]...\n"
    "       tubrix-calc --simulate | --simulate-sweep rpm=FROM:TO:STEP\n"
    "                   [--sim NAME=VALUE]... [--format table|json|csv]\n"
    "                   [--INPUT NUMBER]...\n"
    "       tubrix-calc --simulate-case FILE.json [--format table|json|csv]\n";

// This is the start of --help. It ends on the colon that announces the design inputs and their
// defaults, but that list is not part of this string.
constexpr char kHelpIntro[] =
    "Computes the tuned exhaust expansion chamber of a two-stroke engine and\n"
    "prints its dimensions.\n"
    "\n"
    "Design inputs, each a number written out in full (\"--rpm 9800\",\n"
    "\"--rpm=9800\", \"--rpm +9800\"); the ones left out take these defaults:\n";

// The rest of --help. Each line beginning with '@' names an option (weld-gap, kerf, nest-turns,
// nest-mirror, nest-seconds, density) instead of describing it, so that option's text is not in
// this string. Run searches for the "\nExamples:\n" heading to insert the simulation's figures
// before it. If the heading is renamed, those figures move to the end of the help.
constexpr char kHelpOutput[] =
    "\n"
    "Output:\n"
    "  --format report|json|table|csv\n"
    "                                report: the 26-line parameter report (default);\n"
    "                                json: one object with every input, result and\n"
    "                                total, numbers in the shortest text that reads\n"
    "                                back to the same value, NaN and infinities null,\n"
    "                                and a \"sections\" array with each section's\n"
    "                                flat pattern (null where it has none), a\n"
    "                                \"pieces\" array with each piece to cut and a\n"
    "                                \"material\" object with the sheet they take;\n"
    "                                table: the dimensions, the sections' patterns\n"
    "                                and the pieces in columns, for a terminal;\n"
    "                                csv: the header and row that --batch writes\n"
    "  --sheet-thickness MM          the sheet's thickness for the sections of json\n"
    "                                and table, 0 to 10 (default 0): the diameters\n"
    "                                are inner diameters, the patterns are developed\n"
    "                                on the sheet's mid-surface\n"
    "  --seam-allowance MM           a strip this wide, 0 to 50, along one straight\n"
    "                                edge of every piece, the overlap or weld tab\n"
    "                                (default 0); the pattern's figures leave it out,\n"
    "                                the boxes and areas \"with allowance\" count it\n"
    "@weld-gap\n"
    "  --max-sweep DEG               the most a cone piece may sweep, 1 to 360\n"
    "                                (default 180): a cone sweeping more is cut\n"
    "                                into the fewest equal pieces within it\n"
    "  --units mm|in                 the unit of every length json and table\n"
    "                                write (default mm; areas in its square), but\n"
    "                                the eight inputs keep their own units\n"
    "  --bend SECTION=ANGLE/SEGMENTS[@ROLL]\n"
    "                                bend a section (header, diffuser-cone-1,\n"
    "                                diffuser-cone-2, diffuser-cone-3, belly,\n"
    "                                baffle-cone, stinger) by ANGLE degrees (above\n"
    "                                0, at most 180) in SEGMENTS pieces (2 to 36)\n"
    "                                of equal axis length with mitred joints, each\n"
    "                                turning the axis by ANGLE/(SEGMENTS-1); ROLL\n"
    "                                (degrees, default 0) turns the bend's plane\n"
    "                                about the axis against the previous bend's;\n"
    "                                the first bend with ROLL 0 turns downwards.\n"
    "                                Repeat for each bent section; json and table\n"
    "                                list every segment, its joints, its cut\n"
    "                                curves' ends, the gaps at the joints and the\n"
    "                                centreline's end; lengths are unchanged\n"
    "  --seam-at inside|outside|top|bottom\n"
    "                                where the seam of each bent segment lies\n"
    "                                (default inside the bend, where it is shortest)\n"
    "  --bend-method cut-and-turn|exact-axis\n"
    "                                how the segments are joined: cut-and-turn\n"
    "                                (default) cuts the cone once at each joint\n"
    "                                and turns the next piece half a turn, so both\n"
    "                                sides are one ellipse and the centreline moves\n"
    "                                sideways a little (the joints' offsets);\n"
    "                                exact-axis keeps the centreline and leaves a\n"
    "                                step at each joint of a cone (warned past a\n"
    "                                quarter of the sheet). A segment shorter on\n"
    "                                the inside than 3 sheet thicknesses (3 mm at\n"
    "                                least) is refused\n"
    "  --stock WIDTHxHEIGHT          nest every piece by its outline on stock sheets\n"
    "                                of this size in mm (\"1250x2500\"; repeat it to\n"
    "                                offer several sizes); json (\"nest\") and table\n"
    "                                give the sheets used of each size, their fill,\n"
    "                                the offcut, where each piece lies and the mass\n"
    "                                of the pieces and of the sheets bought;\n"
    "                                tubrix-draw --stock draws the sheets\n"
    "@kerf\n"
    "@nest-turns\n"
    "@nest-mirror\n"
    "@nest-seconds\n"
    "@density\n"
    "  -o, --output FILE             write the parameter report to FILE instead of\n"
    "                                standard output (\"-o -\": standard output)\n"
    "  --svg FILE.svg                draw a diagram of the chamber into FILE.svg\n"
    "                                (\"--svg -\": to standard output): the side\n"
    "                                profile, every diameter and length labelled in\n"
    "                                mm; tubrix-draw draws it, from the same folder\n"
    "                                as tubrix-calc\n"
    "  --batch [FILE]                read CSV (RFC 4180, as spreadsheets save it)\n"
    "                                from FILE, or from standard input when FILE is\n"
    "                                left out or \"-\": a header row naming inputs\n"
    "                                (exhaustDuration or exhaust-duration), one\n"
    "                                design per row, missing columns from the\n"
    "                                options; write CSV with every input, result and\n"
    "                                total per row, NaN as nan, infinities as inf\n"
    "                                and -inf; a bad row is reported on standard\n"
    "                                error and left out. The columns it writes\n"
    "                                beside the inputs, bmep, waveSpeed,\n"
    "                                tunedLength, D0 to D7, L01 to L67,\n"
    "                                TotalLength, LengthWithoutStinger and\n"
    "                                TunedLengthToBaffleMiddle, and a sweep's\n"
    "                                refused and warnings are results: a header\n"
    "                                naming any of them, as an output of --batch\n"
    "                                or --sweep does, has them all ignored and\n"
    "                                every row computed again from its inputs\n"
    "  --sweep INPUT=FROM:TO:STEP    one design per value of the input named (rpm,\n"
    "                                power, exhaust-duration, ...): FROM, FROM+STEP,\n"
    "                                FROM+2*STEP, ... each worked out on its own, up\n"
    "                                to TO, which is included when the steps reach it\n"
    "                                to within a millionth of a step; at most 10000\n"
    "                                values; the other inputs from their options.\n"
    "                                as a table (the default for a sweep): the\n"
    "                                swept input, every dimension and the totals per\n"
    "                                row; json: an array of the objects of single\n"
    "                                designs; csv: the columns of --batch and a last\n"
    "                                one, \"refused\". A value outside the model's\n"
    "                                domain is a row that says why\n"
    "  --tuned-length MM             find the engine speed at which the design has\n"
    "                                this \"Total Tuned Length (piston face to middle\n"
    "                                of baffle cone)\", as measured on an existing\n"
    "                                pipe, between 100 and 100000 rpm and to the last\n"
    "                                bit; print it and the design at that speed; the\n"
    "                                desired power must be greater than 0. With\n"
    "                                --batch, a tunedLength column in place of rpm\n"
    "                                does the same for each row\n"
    "  --simulate                    simulate the unsteady gas flow in the chamber,\n"
    "                                driven by the cylinder at the engine speed,\n"
    "                                cycle after cycle until it repeats: the waves\n"
    "                                at the exhaust port, the pressure at exhaust\n"
    "                                closing, the charge trapped; as a table (the\n"
    "                                default), json, or csv: the port's and the\n"
    "                                cylinder's pressure at every degree of the cycle\n"

    "  --simulate-sweep rpm=FROM:TO:STEP\n"
    "                                the same at each speed from FROM to TO (at most\n"
    "                                200 speeds), with where the pipe works and the\n"
    "                                speed at which the plugging pulse meets the\n"
    "                                exhaust's closing; table, json or csv\n"
    "  --simulate-case FILE.json     simulate a pipe as the file describes it: its\n"
    "                                sections (mm), and either an engine (rpm, the\n"
    "                                design inputs by option name, \"sim\" figures) or\n"
    "                                the gas, initial states, ends, cells, end time\n"
    "                                and probes (README: the case file); table and\n"
    "                                csv give the state along the pipe at the end,\n"
    "                                json also the probes' pressure over time\n"
    "  --sim NAME=VALUE              a figure of the simulation's model, listed\n"
    "                                below, in place of its default; repeat it for\n"
    "                                each figure\n"
    "  -h, --help                    show this help and do nothing else\n"
    "  -V, --version                 show the version and do nothing else\n"
    "\n"
    "A number may have a + sign and blanks around it, on the command line and\n"
    "in a batch; its decimal separator is always a point. An argument \"--\"\n"
    "ends the options: what follows is the batch's FILE, even if it starts\n"
    "with -. An option that takes a value is given once at most.\n"
    "\n"
    "Examples:\n"
    "  tubrix-calc --rpm 11500 --power 30\n"
    "      the parameter report of one design\n"
    "  tubrix-calc --format table --sheet-thickness 0.8 --rpm 11500 --power 30\n"
    "      its dimensions and the flat patterns for 0.8 mm sheet\n"
    "  tubrix-calc --format table --max-sweep 30 --seam-allowance 6 --units in\n"
    "      the pieces to cut, cones sweeping over 30 degrees in pieces, a 6 mm\n"
    "      weld tab on each, every figure in inches\n"
    "  printf 'rpm,power\\n9800,27\\n11500,30\\n' | tubrix-calc --batch >designs.csv\n"
    "      one CSV row of inputs and results per design\n"
    "  tubrix-calc --format table --bend diffuser-cone-1=90/4 --bend stinger=30/2@90\n"
    "      the first diffuser cone bent down by 90 degrees in four segments, the\n"
    "      stinger bent sideways by 30 degrees in two\n"
    "  tubrix-calc --format table --sheet-thickness 1 --stock 1000x2000\n"
    "      the pieces nested on 1 x 2 m sheets of 1 mm steel, and their weight\n"
    "  tubrix-calc --rpm 11500 --power 30 --svg chamber.svg\n"
    "      a diagram of that chamber\n"
    "  tubrix-calc --sweep rpm=9000:11000:250\n"
    "      how the chamber changes from 9000 to 11000 rpm, a row per 250 rpm\n"
    "  tubrix-calc --tuned-length 812 --format table\n"
    "      the speed a pipe measuring 812 mm is tuned for, and its design\n"
    "  tubrix-calc --simulate-sweep rpm=8000:12000:250 --sim release-pressure=6\n"
    "      where the pipe works, with the cylinder at 6 bar at exhaust opening\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be written or read, tubrix-draw\n"
    "could not be run, or a batch row was bad; 2 a usage error, a batch without\n"
    "a usable header row, or inputs outside the model's domain.\n";

// Every run path reports through this object: usage errors, failures, refusals, warnings and
// writes to standard output. The program name in its messages comes from here.
constexpr CommandText kCommand{"tubrix-calc", kUsage, kHelpIntro, kHelpOutput};

// The output formats of a single design.
enum class Format { kReport, kJson, kTable, kCsv };

// Holds everything the command line asked for. The optionals tell an option that was left out from
// one given with its default value, because the checks refuse an option by whether it was given.
// For example, "--sheet-thickness 0" together with --format csv is still refused.
struct Command {
  // Filled by DesignOptions::Parse from the --INPUT options, with defaults for the inputs left
  // out. With --tuned-length, SolveSpeed overwrites its rpm.
  ChamberDesign design;
  Format format = Format::kReport;
  // format alone cannot tell an explicit "--format report" from the default kReport. --svg and
  // --batch refuse any explicit --format, and sweep and simulation runs refuse an explicit report,
  // yet all of them accept the default.
  bool formatGiven = false;
  std::optional<double> sheetThickness;  // mm; 0 when not given
  std::optional<double> seamAllowance;   // mm; 0 when not given
  std::optional<double> maxSweep;        // degrees; 180 when not given
  std::optional<double> weldGap;         // mm; 0 when not given
  std::optional<LengthUnit> unit;        // mm when not given
  // One entry per --bend, in the order given on the command line.
  std::vector<SectionBend> bends;
  std::optional<SeamPlace> seamAt;  // inside when not given
  std::optional<BendMethod> bendMethod;  // cut and turned when not given
  std::vector<StockSize> stock;        // none: no nest
  std::optional<double> kerf;          // mm; kDefaultKerf when not given
  std::optional<double> density;       // g/cm^3; kDefaultDensity when not given
  NestChoices nest;                    // --nest-turns, --nest-mirror, --nest-seconds
  std::optional<std::string> output;
  std::optional<std::string> svg;
  std::optional<SweepRange> sweep;
  std::optional<double> tunedLength;  // mm, piston face to the middle of the baffle cone
  SimulateRequest simulate;
  bool batch = false;
  // This stays empty both when no operand is given and when the operand is "-". In either case
  // RunBatch reads standard input.
  std::optional<std::string> batchFile;  // standard input when not given
  bool help = false;
  bool version = false;
};

// Only an exact, lower-case name is accepted. On an unknown name the message is returned and
// command is left untouched. formatGiven is set only on success.
std::optional<std::string> ParseFormat(std::string_view name, Command& command) {
  if (name == "report") {
    command.format = Format::kReport;
  } else if (name == "json") {
    command.format = Format::kJson;
  } else if (name == "table") {
    command.format = Format::kTable;
  } else if (name == "csv") {
    command.format = Format::kCsv;
  } else {
    return "--format: " + EchoText(name) + " is not report, json, table or csv";
  }
  command.formatGiven = true;
  return std::nullopt;
}

// The name's last four characters are compared with ".svg" after lowering ASCII letters only. So
// "Chamber.SVG" and ".svg" pass, while "svg" (shorter than four) and "chamber.svgz" do not.
bool EndsWithSvg(std::string_view file) {
  if (file.size() < 4) return false;
  // The comparison works on a copy, because the caller's text is a read-only view.
  std::string ending(file.substr(file.size() - 4));
  for (char& c : ending) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return ending == ".svg";
}

// What --sweep and --tuned-length go with.
std::optional<std::string> CheckSweepAndTunedLength(const Command& command) {
  // Each rule returns its own message, and the first one that applies wins. Reordering the rules
  // changes which message the user sees, not whether the command is refused.
  if (command.sweep && command.tunedLength) {
    return "--sweep and --tuned-length each make their own designs; leave out one";
  }
  if ((command.sweep || command.tunedLength) && command.svg) {
    return "--svg draws one design of given inputs; leave out --sweep and --tuned-length";
  }
  if (command.sweep && command.batch) return "--sweep and --batch make their own rows; leave out one";
  if (command.sweep && command.output) return "--sweep writes to standard output; leave out -o";
  // Only an explicit "--format report" is refused here. A sweep with no --format keeps kReport,
  // and RunSweep treats that as a table.
  if (command.sweep && command.formatGiven && command.format == Format::kReport) {
    return "--sweep writes --format table, json or csv, not report";
  }
  // A sweep without --format still has kReport, so here "--sweep ... --sheet-thickness 1" is
  // refused until "--format json" is added.
  if (command.sweep && command.sheetThickness && command.format != Format::kJson) {
    return "--sheet-thickness shapes the sections, which only --format json of a sweep has";
  }
  if (command.tunedLength && command.batch) {
    return "--batch finds the speed for a tunedLength column; leave out --tuned-length";
  }
  // This covers single designs and --tuned-length. A sweep with csv was already refused by the
  // rule above, with the sweep's message.
  if (command.format == Format::kCsv && command.sheetThickness) {
    return "--sheet-thickness shapes the sections of --format json or table";
  }
  return std::nullopt;
}

// What --simulate, --simulate-sweep and --sim go with.
std::optional<std::string> CheckSimulate(const Command& command, bool piecesShaped) {
  const SimulateRequest& simulate = command.simulate;
  // With no simulation mode given, the only error this function can report is a --sim figure given
  // without a mode to use it.
  if (!simulate.Any()) {
    if (simulate.modelGiven) return "--sim sets a figure of the simulation; give --simulate or --simulate-sweep";
    return std::nullopt;
  }
  // The three modes are counted, and two or more of them together are refused.
  if ((simulate.single ? 1 : 0) + (simulate.sweep ? 1 : 0) + (simulate.caseFile ? 1 : 0) > 1) {
    return "--simulate, --simulate-sweep and --simulate-case each run the simulation; give one";
  }
  // --sim is refused with a case file, because the model figures come from that file.
  if (simulate.caseFile && simulate.modelGiven) {
    return "--simulate-case takes the model from its file (engine.sim); leave out --sim";
  }
  // A simulation writes to standard output only, so every other kind of run and -o are refused
  // with it.
  if (command.sweep || command.batch || command.svg || command.output || command.tunedLength) {
    return "--simulate and --simulate-sweep write one design's simulation to standard output; leave out --sweep, "
           "--batch, --svg, -o and --tuned-length";
  }
  if (piecesShaped || command.sheetThickness || !command.bends.empty() || command.seamAt || !command.stock.empty() ||
      command.kerf || command.density) {
    return "--simulate and --simulate-sweep simulate the gas, not the pieces; leave out the pieces' options";
  }
  // As with --sweep, only an explicit report is refused. Run maps the default kReport to a table.
  if (command.formatGiven && command.format == Format::kReport) {
    return "--simulate and --simulate-sweep write --format table, json or csv, not report";
  }
  return std::nullopt;
}

// What --bend and --seam-at go with: the pieces of one design.
std::optional<std::string> CheckBends(const Command& command) {
  // --seam-at and --bend-method are meaningless without a bend, so each is refused on its own when
  // no --bend was given.
  if (command.seamAt && command.bends.empty()) {
    return "--seam-at places the seams of bent segments; give a --bend";
  }
  if (command.bendMethod && command.bends.empty()) {
    return "--bend-method says how bent segments are joined; give a --bend";
  }
  if (command.bends.empty()) return std::nullopt;
  if (command.svg) return "--svg draws one straight design; leave out --bend and --seam-at";
  if (command.sweep) return "--sweep lists designs; leave out --bend and --seam-at";
  if (command.batch) return "--batch writes CSV; leave out --bend and --seam-at";
  // -o always writes the report, and the default format is kReport. So "--bend header=90/4" alone
  // is refused, and needs "--format json" or "--format table".
  if (command.output || command.format == Format::kReport || command.format == Format::kCsv) {
    return "--bend and --seam-at shape the pieces of --format json or table";
  }
  return std::nullopt;
}

// "-" names standard output (or input) in place of a file.
std::optional<std::string> FileOrStandard(std::string_view file) {
  if (file == "-") return std::nullopt;
  return std::string(file);
}

// Registers handlers that write straight into command, runs the parser, and then checks the
// combinations in a fixed order. The first problem found is returned as the usage message. An
// empty result means command is ready for Run.
std::optional<std::string> ParseCommandLine(std::span<const char* const> args, Command& command) {
  DesignOptions options;
  std::vector<std::string_view> operands;
  // These lambdas capture command by reference. They run only inside options.Parse below, while
  // command is still alive.
  options.AddValueOption("format", 0,
                         [&](std::string_view name) { return ParseFormat(name, command); });
  options.AddValueOption("output", 'o', [&](std::string_view file) -> std::optional<std::string> {
    // "-o ''" is refused here, before FileOrStandard, which would otherwise keep "" as a file
    // name.
    if (file.empty()) return std::string("-o: \"\" names no file; give FILE, or - for standard output");
    command.output = FileOrStandard(file);
    return std::nullopt;
  });
  options.AddValueOption("svg", 0, [&](std::string_view file) -> std::optional<std::string> {
    // "-" is exempt from the .svg rule because it means standard output. Unlike -o, the name is
    // stored as given, so "-" itself reaches ExecProfileDrawing.
    if (file != "-" && !EndsWithSvg(file)) {
      return "--svg: " + EchoText(file) + " does not end in .svg";
    }
    command.svg = std::string(file);
    return std::nullopt;
  });
  AddSheetThicknessOption(options, command.sheetThickness);
  AddSweepOption(options, command.sweep);
  options.AddValueOption("tuned-length", 0,
                         [&](std::string_view text) -> std::optional<std::string> {
                           // Any status other than kNumber (text that is not a full number, for
                           // instance) is reported through NumberProblem under the option's name.
                           // This handler does not check the length's range.
                           const NumberReading number = ReadNumber(text);
                           if (number.status != NumberReading::kNumber) {
                             return NumberProblem("--tuned-length", text, number.status);
                           }
                           command.tunedLength = number.value;
                           return std::nullopt;
                         });
  AddSeamAllowanceOption(options, command.seamAllowance);
  AddMaxSweepOption(options, command.maxSweep);
  AddWeldGapOption(options, command.weldGap);
  AddUnitsOption(options, command.unit);
  AddBendOption(options, command.bends);
  AddSeamAtOption(options, command.seamAt);
  AddBendMethodOption(options, command.bendMethod);
  AddStockOption(options, command.stock);
  AddKerfOption(options, command.kerf);
  AddDensityOption(options, command.density);
  AddNestOptions(options, command.nest);
  AddSimulateOptions(options, command.simulate);
  options.AddFlag("batch", 0, [&] { command.batch = true; });
  options.AddWinningFlag("help", 'h', [&] { command.help = true; });
  options.AddWinningFlag("version", 'V', [&] { command.version = true; });
  // Operands are only collected here. Whether they are allowed depends on --batch, which may
  // appear later on the line, so they are judged after Parse.
  options.AcceptOperands([&](std::string_view operand) {
    operands.push_back(operand);
    return std::optional<std::string>();
  });
  // Parse reads the --INPUT options into command.design and runs the handlers above. Its first
  // error ends the parse.
  if (auto error = options.Parse(args, command.design)) return error;
  // --help and --version skip every combination check below, so they work even next to options
  // that would otherwise be refused.
  if (command.help || command.version) return std::nullopt;
  // Only an rpm given explicitly is refused, because SolveSpeed replaces the design's rpm in any
  // case.
  if (command.tunedLength && options.Given("rpm")) {
    return "--tuned-length finds the engine speed; leave out --rpm";
  }
  // The one operand is the batch's CSV file.
  if (!operands.empty() && (!command.batch || operands.size() > 1)) {
    // The index picks the operand that is in the way. Without --batch, "tubrix-calc a b" echoes a;
    // with --batch, "--batch a b" echoes b, since a is the batch file.
    return "unexpected argument " + EchoText(operands[command.batch ? 1 : 0]);
  }
  if (!operands.empty()) command.batchFile = FileOrStandard(operands.front());
  // Computed before CheckSimulate, which refuses these four options for a simulation along with
  // the other piece options.
  const bool shaped = command.seamAllowance || command.maxSweep || command.weldGap || command.unit;
  if (auto error = CheckSimulate(command, shaped)) return error;
  if (command.simulate.caseFile) {
    // A case file supplies the whole design. Any design input given by its option name (from
    // kDesignInputs) is refused, even with its default value.
    for (const DesignInput& input : kDesignInputs) {
      if (options.Given(input.option)) {
        return "--simulate-case takes the design from its file; leave out --" + std::string(input.option);
      }
    }
  }
  // A simulation ends the checks here. CheckSimulate has already refused every option the later
  // checks concern, so none of them applies to it.
  if (command.simulate.Any()) return std::nullopt;
  if (auto error = CheckSweepAndTunedLength(command)) return error;
  if (auto error = CheckBends(command)) return error;
  if (auto error = CommandLinePairingProblem(options)) {
    return error;
  }
  // Nesting needs the pieces, which only --format json or table of a single design produce. The
  // default kReport refuses --stock until a format is given.
  if (!command.stock.empty() &&
      (command.svg || command.sweep || command.batch || command.output ||
       command.format == Format::kReport || command.format == Format::kCsv)) {
    return "--stock, --kerf and --density nest the pieces of --format json or table";
  }
  const bool piecesShaped =
      command.seamAllowance || command.maxSweep || command.weldGap || command.unit;
  if (command.svg && piecesShaped) {
    return "--svg draws one design; leave out --seam-allowance, --weld-gap, --max-sweep and "
           "--units";
  }
  if (command.sweep && piecesShaped) {
    return "--sweep lists designs; leave out --seam-allowance, --weld-gap, --max-sweep and "
           "--units";
  }
  // --svg hands the design to another program, so the options that choose this program's output
  // are refused with it.
  if (command.svg &&
      (command.batch || command.formatGiven || command.output || command.sheetThickness)) {
    return "--svg draws one design; leave out --batch, --format, -o and --sheet-thickness";
  }
  if (command.batch && command.formatGiven) return "--batch writes CSV; leave out --format";
  if (command.batch && command.output) return "--batch writes to standard output; leave out -o";
  // A sweep's format, -o and sheet thickness were settled by CheckSweepAndTunedLength. The checks
  // below are for single designs, --tuned-length and --batch.
  if (command.sweep) return std::nullopt;  // checked above
  // The default format is the report, so -o with no --format is accepted and writes the report to
  // the file.
  if (command.output && command.format != Format::kReport) {
    return "-o writes the parameter report; leave out --format json, table and csv";
  }
  // A batch also reaches this check with kReport, because --batch takes no --format. Its sheet
  // thickness is refused here too.
  if (command.sheetThickness && command.format == Format::kReport) {
    return "--sheet-thickness shapes the sections of --format json or table";
  }
  if (piecesShaped && command.format == Format::kReport) {
    return "--seam-allowance, --weld-gap, --max-sweep and --units shape the pieces of --format "
           "json or table";
  }
  return std::nullopt;
}

// Writes the design's JSON object into one string. The callback adds a "nest" key with the nest's
// object when --stock was given, and writes nothing otherwise. Where the key lands within the
// object is up to WriteDesignJson.
std::string JsonText(const ChamberDesign& design, const ChamberDevelopment& development,
                     const ChamberPieces& pieces, LengthUnit unit, const ChamberBends& bends,
                     const std::optional<StockNest>& nest) {
  std::string text;
  JsonWriter json(text);
  WriteDesignJson(json, design, development, pieces, unit, &bends, [&](JsonWriter& writer) {
    if (!nest) return;
    writer.Key("nest");
    WriteNestJson(writer, *nest, unit);
  });
  return text;
}

// The file name is taken as the bytes it was given, as every other program
// takes it: any name the system accepts can be written. Messages echo it
// escaped, so that a name cannot drive the terminal.
int WriteReportFile(const ChamberDesign& design, const std::string& file) {
  // errno is cleared first, so that a failure of ReplaceFile that sets no errno is reported as EIO
  // rather than with a reason left over from an earlier call.
  errno = 0;
  if (ReplaceFile(file, ParameterReportText(design))) return 0;
  const int reason = errno != 0 ? errno : EIO;
  return kCommand.Failure("cannot write " + EchoFileName(file) + ": " + std::strerror(reason));
}

// Puts the engine speed for the asked tuned length into the design, or
// reports why there is none and returns kExitUsage; the line that tells the
// speed goes to standard output before the design.
int SolveSpeed(Command& command) {
  const TunedSpeed solved = SolveTunedSpeed(command.design, *command.tunedLength);
  if (!solved.rpm) {
    std::fprintf(stderr, "tubrix-calc: %s\n", solved.refusal.c_str());
    return kExitUsage;
  }
  command.design.rpm = *solved.rpm;
  // JSON and CSV get no leading line, which would break their format. Their content then carries
  // the solved rpm as an input.
  if (command.format == Format::kJson || command.format == Format::kCsv) return 0;
  std::string line = "Engine RPM for a tuned length of ";
  AppendNumberText(line, *command.tunedLength);
  line += " mm: ";
  AppendNumberText(line, *solved.rpm);
  // With -o the report goes to a file, so the single line stands alone. Otherwise a blank line
  // separates it from the report or table that follows. For example, with 812 and a solved 10250,
  // the line reads "Engine RPM for a tuned length of 812 mm: 10250".
  line += command.output ? "\n" : "\n\n";
  return kCommand.WriteStandardOutput(line);
}

// Runs one design through a fixed order of steps: solve the speed if asked, refuse bad inputs,
// compute, warn, then either write the report file or develop, bend, cut and nest the pieces
// before formatting them. Each refusal returns before the design's output is written. Only the
// speed line may already be out.
int RunSingle(Command& command) {
  if (command.tunedLength) {
    if (const int failed = SolveSpeed(command)) return failed;
  }
  // Inputs outside the model's domain stop the run here, before ComputeChamber ever sees them.
  if (const int refused = kCommand.RefuseDesignInputs(command.design)) return refused;
  ComputeChamber(command.design);
  // Findings are warnings only. The run goes on and still writes its output.
  kCommand.Warn(FindDesignProblems(command.design));
  // The report file needs none of the pieces. The parser has already refused the piece options
  // together with -o, so nothing is skipped by returning here.
  if (command.output) return WriteReportFile(command.design, *command.output);
  const ChamberDevelopment development =
      DevelopChamber(command.design, command.sheetThickness.value_or(0.0));
  PieceOptions pieceOptions;
  // Each value that was not given keeps the default from PieceOptions' own initializer.
  pieceOptions.seamAllowance = command.seamAllowance.value_or(pieceOptions.seamAllowance);
  pieceOptions.maxSweep = command.maxSweep.value_or(pieceOptions.maxSweep);
  pieceOptions.weldGap = command.weldGap.value_or(pieceOptions.weldGap);
  // CommandLineName lets the message name the options as they are written on the command line.
  if (auto problem = PiecePairingProblem(pieceOptions, CommandLineName)) {
    return kCommand.Refusal(*problem);
  }
  if (const std::string problem = PieceOptionsProblem(development, pieceOptions);
      !problem.empty()) {
    // Every problem PieceOptionsProblem finds is reported under --weld-gap.
    return kCommand.Refusal("--weld-gap: " + problem);
  }
  const LengthUnit unit = command.unit.value_or(LengthUnit::kMillimetre);
  const ChamberBends bends =
      BendChamber(development, BendOptionsOf(command.bends, command.seamAt, command.bendMethod));
  if (!bends.refusal.empty()) {
    std::fprintf(stderr, "tubrix-calc: %s\n", bends.refusal.c_str());
    return kExitUsage;
  }
  // These findings are kept because they are both warned on standard error and listed again in the
  // table output.
  const std::vector<DesignFinding> bendFindings =
      FindBendProblems(bends, development.sheetThickness);
  kCommand.Warn(bendFindings);
  const ChamberPieces pieces = CutBentChamber(development, bends, pieceOptions);
  std::optional<StockNest> nest;
  // Nesting runs only with --stock. Turns and seconds fall back to the nest defaults, and kerf and
  // density to NestOptions' own values.
  if (!command.stock.empty()) {
    NestOptions nestOptions;
    nestOptions.stock = command.stock;
    nestOptions.kerf = command.kerf.value_or(nestOptions.kerf);
    nestOptions.density = command.density.value_or(nestOptions.density);
    nestOptions.turns = command.nest.turns.value_or(kDefaultNestTurns);
    nestOptions.mirror = command.nest.mirror;
    nestOptions.seconds = command.nest.seconds.value_or(kDefaultNestSeconds);
    // An impossible nest is refused as a whole under --stock, before NestPieces runs.
    if (const std::string problem = NestProblem(pieces, nestOptions); !problem.empty()) {
      return kCommand.Refusal("--stock: " + problem);
    }
    nest = NestPieces(pieces, nestOptions);
  }
  // Report is the only format that leaves the switch. It is written after it, with the same text
  // that -o would write to a file.
  switch (command.format) {
    case Format::kCsv:
      return kCommand.WriteStandardOutput(DesignCsvText(command.design));
    case Format::kJson:
      return kCommand.WriteStandardOutput(
          JsonText(command.design, development, pieces, unit, bends, nest));
    case Format::kTable:
      // The table is the concatenation of the dimensions and patterns, the bends with their
      // findings, the nest when there is one, and the design's warnings.
      return kCommand.WriteStandardOutput(TableText(command.design, development, pieces, unit) +
                                          BendTableText(bends, unit, bendFindings) +
                                          (nest ? NestTableText(*nest, unit) : std::string()) +
                                          TableWarningsText(command.design));
    case Format::kReport:
      break;
  }
  return kCommand.WriteStandardOutput(ParameterReportText(command.design));
}

// Refuses the run if the inputs held fixed are bad. A swept value outside the model's domain does
// not stop the sweep: it becomes a row that says why.
int RunSweep(const Command& command) {
  const SweepRange& range = *command.sweep;
  if (const std::optional<std::string> refused = ValidateFixedInputs(command.design, *range.input)) {
    std::fprintf(stderr, "tubrix-calc: %s\n", refused->c_str());
    return kExitUsage;
  }
  std::vector<double> values;
  // SweepValues fills values from FROM, TO and STEP. The range was validated when the option was
  // read, so nothing is checked here.
  SweepValues(range, values);  // checked when the option was read
  const std::vector<SweepPoint> points = ComputeSweep(command.design, *range.input, values);
  std::size_t withFindings = 0;
  for (const SweepPoint& point : points) {
    // Only rows that were computed and have findings are counted. Refused rows already say why in
    // their own row.
    withFindings += !point.refusal && !FindDesignProblems(point.design).empty() ? 1 : 0;
  }
  kCommand.WarnOfRows(withFindings, points.size());
  // JSON and CSV are streamed through a sink. The table is built whole, because its columns depend
  // on every row.
  switch (command.format) {
    case Format::kJson:
      return kCommand.StreamStandardOutput([&](const TextSink& sink) {
        return WriteSweepJson(points, command.sheetThickness.value_or(0.0), sink);
      });
    case Format::kCsv:
      return kCommand.StreamStandardOutput(
          [&](const TextSink& sink) { return WriteSweepCsv(points, sink); });
    // kReport here can only mean that --format was not given, since an explicit report was
    // refused. So the default for a sweep is the table.
    case Format::kReport:
    case Format::kTable:
      break;
  }
  return kCommand.WriteStandardOutput(SweepTableText(range, points));
}

int RunBatch(const Command& command) {
  if (!command.batchFile) {
    // Closed (as by "<&-"), the descriptor would fail every read with a
    // reason that does not say so.
    if (::fcntl(STDIN_FILENO, F_GETFL) < 0 && errno == EBADF) {
      return kCommand.Failure(
          "--batch: standard input is closed; give the CSV there or name "
          "its file");
    }
    // Standard input is passed without a name. A named file below gets its escaped name for
    // CsvBatch's messages.
    return CsvBatch(command.design, stdout, stderr).Run(stdin);
  }
  const std::string& file = *command.batchFile;
  // Opened in binary mode, so the CSV's bytes, line ends included, reach CsvBatch as they are in
  // the file.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) {
    return kCommand.Failure("cannot read " + EchoFileName(file) + ": " + std::strerror(errno));
  }
  // The file is closed only after Run has finished with it, and Run's status is returned
  // unchanged.
  const int status = CsvBatch(command.design, stdout, stderr).Run(in, EchoFileName(file));
  std::fclose(in);
  return status;
}

// Dispatches on the parsed command in this order: usage error, help, version, --svg, simulation,
// sweep, then batch or a single design. The parser has already refused the combinations, so at
// most one of these run paths applies.
int Run(int argc, char** argv) {
  Command command;
  // A program started with no arguments at all, not even its name, has no
  // options either.
  const std::span<const char* const> args =
      argc > 1 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
               : std::span<const char* const>();
  if (const std::optional<std::string> error = ParseCommandLine(args, command)) {
    return kCommand.UsageError(*error);
  }
  // When --help is given, the simulation's model figures are added to the help text here.
  if (command.help) {
    // The model's figures come from their table, before the examples.
    std::string help = kCommand.Help();
    // The insert position is the newline before "Examples:". If the heading is not found, the
    // figures are appended at the end of the help.
    const std::size_t examples = help.find("\nExamples:\n");
    help.insert(examples == std::string::npos ? help.size() : examples, SimulateParametersHelp());
    return kCommand.WriteStandardOutput(help);
  }
  if (command.version) {
    // TUBRIX_VERSION is joined to the literal at compile time, so it must expand to a string
    // literal.
    return kCommand.WriteStandardOutput(std::string("tubrix-calc " TUBRIX_VERSION "\n") +
                                        kCopyrightNotice);
  }
  if (command.svg) {
    // The inputs are checked here because nothing else in this program computes the design before
    // the drawing program is run.
    if (const int refused = kCommand.RefuseDesignInputs(command.design)) return refused;
    return ExecProfileDrawing(kCommand, command.design, *command.svg);
  }
  if (command.simulate.Any()) {
    // The default kReport, which an explicit --format report cannot produce here, becomes a table
    // for the simulation.
    const SimulateFormat format = command.format == Format::kJson  ? SimulateFormat::kJson
                                  : command.format == Format::kCsv ? SimulateFormat::kCsv
                                                                   : SimulateFormat::kTable;
    if (command.simulate.caseFile) return RunSimulateCase(kCommand, *command.simulate.caseFile, format);
    return RunSimulate(kCommand, command.design, command.simulate, format);
  }
  if (command.sweep) return RunSweep(command);
  return command.batch ? RunBatch(command) : RunSingle(command);
}

}  // namespace

int main(int argc, char** argv) {
  // main returns the status that GuardMemory gives back for Run.
  return kCommand.GuardMemory([&] { return Run(argc, argv); });
}
