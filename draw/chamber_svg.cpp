// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_svg.h"

#include <algorithm>
#include <vector>

#include "draw/chamber_views.h"
#include "draw/pattern_sheet.h"
#include "draw/profile_view.h"
#include "draw/sketch.h"
#include "draw/svg_writer.h"
#include "draw/title_block.h"

namespace {

constexpr double kMargin = 15.0;
constexpr double kGap = 15.0;   // between the profile and the patterns
constexpr double kText = 4.0;   // labels, mm
constexpr double kTitle = 8.0;  // first title line, mm

// Rows are never narrower than 400 mm: a 250 mm wide profile gives 400, a 1200 mm one gives 1200.
double RowWidth(const ProfileView& profile) { return std::max(profile.Width(), 400.0); }

// The sheet's content: where everything goes, worked out before drawing
// because the SVG's size must be known first.
struct SheetLayout {
  double width = 0.0;
  double height = 0.0;
  double profileTop = 0.0;
  double patternsTop = 0.0;
  Drawing warnings;  // the findings' box under the title, if any
  double warningsTop = 0.0;
  Drawing views;  // a bent chamber's side and top views under the profile, 1:1
  double viewsTop = 0.0;
  Drawing patterns;
};

// Works down the sheet (title, findings, profile, views, patterns) so that every top and the
// sheet's size are known before Sheet draws anything.
SheetLayout Layout(const ChamberDesign& design, const ProfileView& profile,
                   const PatternSet& set) {
  SheetLayout layout;
  // The title's lines under its heading: a fourth on the curves of bent segments.
  const double titleLines = set.bends.sections.empty() ? 3.0 : 4.0;
  layout.warnings = FindingsBox(DrawingFindings(design, set), kText * 1.25);
  // With three title lines the findings start at 15 + 8 + 3 × 4 × 1.6 + 6 = 48.2 mm and the
  // profile at 52.2 mm; findings h mm high push the profile down by h + 6.
  layout.warningsTop = kMargin + kTitle + titleLines * kText * 1.6 + 6.0;
  layout.profileTop = kMargin + kTitle + titleLines * kText * 1.6 + 10.0;
  if (layout.warnings.height > 0.0) layout.profileTop += layout.warnings.height + 6.0;
  // The patterns start two gaps below the profile; with views, below them instead: profile, gap,
  // views, then two gaps before the patterns.
  layout.patternsTop = layout.profileTop + profile.Height() + 2.0 * kGap;
  const ChamberViews views(set, kText);
  if (!views.Empty()) {
    // The views are drawn at 1:1 here, like the rest of the sheet.
    layout.views = views.Block(1.0);
    layout.viewsTop = layout.profileTop + profile.Height() + kGap;
    layout.patternsTop += layout.views.height + kGap;
  }
  layout.patterns = PatternSheet(set, RowWidth(profile));
  // The widest block sets the sheet's width, with a margin on either side.
  layout.width = std::max({RowWidth(profile), layout.patterns.width, layout.warnings.width,
                           layout.views.width}) +
                 2.0 * kMargin;
  // kText * 2 is the band that holds the "Flat patterns, 1:1" heading above the patterns.
  layout.height = layout.patternsTop + kText * 2.0 + layout.patterns.height + kMargin;
  return layout;
}

void DrawTitle(Sketch& sketch, const std::vector<std::string>& lines) {
  double y = kMargin + kTitle;
  sketch.Text({kMargin, y}, lines[0], kTitle);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    y += kText * 1.6;
    sketch.Text({kMargin, y}, lines[i], kText);
  }
}

Drawing Sheet(const ChamberDesign& design, const PatternSet& set,
              const ProfileView& profile, const SheetLayout& layout) {
  Drawing sheet;
  sheet.width = layout.width;
  sheet.height = layout.height;
  Sketch sketch(sheet);
  DrawTitle(sketch, TitleLines(design, set));
  sheet.Append(layout.warnings, {kMargin, layout.warningsTop});
  profile.Draw(sketch, {kMargin, layout.profileTop});
  sheet.Append(layout.views, {kMargin, layout.viewsTop});
  sketch.Text({kMargin, layout.patternsTop}, "Flat patterns, 1:1", kText * 1.4);
  sheet.Append(layout.patterns, {kMargin, layout.patternsTop + kText * 2.0});
  return sheet;
}

}  // namespace

// The same layout as ChamberSheet, without drawing, so that the size can be checked (against
// kMaxSheetSide, say) before the sheet is built.
SheetSize ChamberSheetSize(const ChamberDesign& design, const PatternSet& set) {
  const SheetLayout layout = Layout(design, ProfileView(design, 1.0, kText, set.unit), set);
  return {layout.width, layout.height};
}

Drawing ChamberSheet(const ChamberDesign& design, const PatternSet& set) {
  const ProfileView profile(design, 1.0, kText, set.unit);
  return Sheet(design, set, profile, Layout(design, profile, set));
}

std::optional<std::string> RenderChamberSvg(const ChamberDesign& design,
                                            const PatternSet& set) {
  const Drawing sheet = ChamberSheet(design, set);
  const std::vector<std::string> title = TitleLines(design, set);
  // The title block's other lines as sentences, for screen readers.
  std::string description;
  for (std::size_t i = 1; i < title.size(); ++i) {
    // Lines are joined as sentences: "A", "B." and "C" give "A. B. C", with no second period after
    // a line that already ends in one.
    if (!description.empty()) description += description.back() == '.' ? " " : ". ";
    description += title[i];
  }
  return WriteSvg(sheet, {title[0], description, true});
}

Drawing ChamberPatterns(const ChamberDesign& design, const PatternSet& set) {
  // The same row width as the full sheet, so the patterns lie where they lie on it.
  return PatternSheet(set, RowWidth(ProfileView(design, 1.0, kText, set.unit)));
}

Drawing CutSheet(const ChamberDesign& design, const PatternSet& set) {
  // Only strokes in the cut ink are kept: no text or marks.
  const Drawing cuts = OnlyInk(ChamberPatterns(design, set), Ink::kCut);
  Drawing sheet;
  // A 15 mm margin on every side: the cuts are appended at (kMargin, kMargin).
  sheet.width = cuts.width + 2.0 * kMargin;
  sheet.height = cuts.height + 2.0 * kMargin;
  sheet.Append(cuts, {kMargin, kMargin});
  return sheet;
}

std::optional<std::string> RenderCutSvg(const ChamberDesign& design,
                                        const PatternSet& set) {
  const Drawing sheet = CutSheet(design, set);
  return WriteSvg(sheet, {TitleLines(design, set)[0] + ": cut outlines", {}, false});
}
