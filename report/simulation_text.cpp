// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/simulation_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "report/json_writer.h"
#include "report/number_text.h"

using tubrix::sim::EngineModel;
using tubrix::sim::EngineParameter;
using tubrix::sim::EngineParameters;
using tubrix::sim::SimulationResult;
using tubrix::sim::SpeedSweep;

namespace {

std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

// "bore 54.18 mm, stroke ..." wrapped at 78 columns, each line indented.
std::string ModelText(const EngineModel& model) {
  std::string out = "Model (set any with --sim NAME=VALUE):\n";
  std::string line = " ";
  for (const EngineParameter& row : EngineParameters()) {
    std::string item = Format(" %s %.6g%s%s", row.name, model.*(row.field),
                              row.unit[0] != '\0' ? " " : "", row.unit);
    if (&row != &EngineParameters().back()) item += ",";
    if (line.size() + item.size() > 78) {
      out += line + "\n";
      line = " ";
    }
    line += item;
  }
  return out + line + "\n";
}

void WriteModel(JsonWriter& json, const EngineModel& model) {
  json.Key("model");
  json.BeginObject();
  for (const EngineParameter& row : EngineParameters()) {
    json.Key(row.name);
    json.Number(model.*(row.field));
  }
  json.EndObject();
}

void WriteFigures(JsonWriter& json, const SimulationResult& r) {
  const struct {
    const char* key;
    double value;
  } figures[] = {
      {"rpm", r.rpm},
      {"cycles", static_cast<double>(r.cycles)},
      {"cycleChange", r.cycleChange},
      {"exhaustOpens", r.exhaustOpens},
      {"exhaustCloses", r.exhaustCloses},
      {"transferOpens", r.transferOpens},
      {"transferCloses", r.transferCloses},
      {"blowdownAngle", r.blowdownAngle},
      {"blowdownPressure", r.blowdownPressure},
      {"suctionAngle", r.suctionAngle},
      {"suctionPressure", r.suctionPressure},
      {"plugAngle", r.plugAngle},
      {"suctionArrival", r.suctionArrival},
      {"plugArrival", r.plugArrival},
      {"plugPressure", r.plugPressure},
      {"plugBeforeClosing", r.exhaustCloses - r.plugAngle},
      {"closingPressure", r.closingPressure},
      {"trappedMass", r.trappedMass},
      {"deliveryRatio", r.deliveryRatio},
      {"trappingEfficiency", r.trappingEfficiency},
      {"chargingEfficiency", r.chargingEfficiency},
      {"scavengingEfficiency", r.scavengingEfficiency},
  };
  for (const auto& f : figures) {
    json.Key(f.key);
    json.Number(f.value);
  }
}

}  // namespace

std::string SimulationTableText(const SimulationResult& r, const EngineModel& model,
                                double designRpm) {
  std::string out = Format("Wave-action simulation at %s rpm (the design's speed: %s rpm)\n",
                           Shortest(r.rpm).c_str(), Shortest(designRpm).c_str());
  out += Format(
      "Converged in %d cycles; the last changed the port pressure by %.3f %% of ambient at most.\n",
      r.cycles, r.cycleChange);
  out += Format("Exhaust open %.1f to %.1f degrees after TDC, transfers %.1f to %.1f.\n\n",
                r.exhaustOpens, r.exhaustCloses, r.transferOpens, r.transferCloses);
  out += "At the exhaust port                  angle (deg)   pressure (bar)\n";
  out += Format("  blowdown pulse                      %7.1f       %7.3f\n", r.blowdownAngle,
                r.blowdownPressure);
  out += Format("  diffuser's suction wave             %7.1f       %7.3f\n", r.suctionAngle,
                r.suctionPressure);
  out += Format("  baffle cone's plugging pulse        %7.1f       %7.3f\n", r.plugAngle,
                r.plugPressure);
  out += Format("  exhaust closing                     %7.1f       %7.3f\n", r.exhaustCloses,
                r.closingPressure);
  out += Format(
      "The suction wave's front reaches the port at %.1f degrees, the plugging pulse's at\n"
      "%.1f (where the port's pressure crosses the ambient pressure).\n",
      r.suctionArrival, r.plugArrival);
  const double lead = r.exhaustCloses - r.plugAngle;
  out += Format("The plugging pulse peaks %.1f degrees %s the exhaust closes.\n\n", std::fabs(lead),
                lead >= 0.0 ? "before" : "after");
  out += Format("Trapped mass           %.4f g\n", r.trappedMass);
  out += Format("Delivery ratio         %.3f\n", r.deliveryRatio);
  out += Format("Trapping efficiency    %.3f\n", r.trappingEfficiency);
  out += Format("Charging efficiency    %.3f\n", r.chargingEfficiency);
  out += Format("Scavenging efficiency  %.3f\n\n", r.scavengingEfficiency);
  out += ModelText(model);
  out += "\nangle (deg)  port (bar)  cylinder (bar)\n";
  for (int k = 0; k < 360; k += 5) {
    const double cylinder = r.cylinderPressure[k];
    out += Format("%11.1f  %10.3f  %s\n", r.exhaustOpens + k + 0.5, r.portPressure[k],
                  std::isnan(cylinder) ? "             -" : Format("%14.3f", cylinder).c_str());
  }
  return out;
}

std::string SimulationJsonText(const SimulationResult& r, const EngineModel& model,
                               double designRpm) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("designRpm");
  json.Number(designRpm);
  WriteFigures(json, r);
  WriteModel(json, model);
  json.Key("trace");
  json.BeginObject();
  json.Key("angle");
  json.BeginArray();
  for (int k = 0; k < 360; ++k) json.Number(r.exhaustOpens + k + 0.5);
  json.EndArray();
  json.Key("port");
  json.BeginArray();
  for (double p : r.portPressure) json.Number(p);
  json.EndArray();
  json.Key("cylinder");
  json.BeginArray();
  for (double p : r.cylinderPressure) json.Number(p);
  json.EndArray();
  json.EndObject();
  json.EndObject();
  return text + "\n";
}

std::string SimulationTraceCsv(const SimulationResult& r) {
  std::string out = "angle,port,cylinder\n";
  for (int k = 0; k < 360; ++k) {
    out += Shortest(r.exhaustOpens + k + 0.5) + "," + Shortest(r.portPressure[k]) + ",";
    if (!std::isnan(r.cylinderPressure[k])) out += Shortest(r.cylinderPressure[k]);
    out += "\n";
  }
  return out;
}

std::string SpeedSweepTableText(const SpeedSweep& sweep, const EngineModel& model,
                                double designRpm) {
  std::string out = Format("Wave-action simulation at %zu speeds (the design's speed: %s rpm)\n",
                           sweep.points.size(), Shortest(designRpm).c_str());
  if (!sweep.points.empty()) {
    out += Format(
        "Exhaust open %.1f to %.1f degrees after TDC. Angles in degrees after TDC, pressures in "
        "bar.\n\n",
        sweep.points.front().exhaustOpens, sweep.points.front().exhaustCloses);
  }
  out += "    rpm  cycles  suction   plug  EC-plug  p at EC  delivery  trapping  charging\n";
  for (const SimulationResult& r : sweep.points) {
    out += Format("%7s  %6d  %7.1f  %5.1f  %7.1f  %7.3f  %8.3f  %8.3f  %8.3f\n",
                  Shortest(r.rpm).c_str(), r.cycles, r.suctionAngle, r.plugAngle,
                  r.exhaustCloses - r.plugAngle, r.closingPressure, r.deliveryRatio,
                  r.trappingEfficiency, r.chargingEfficiency);
  }
  out += "\n";
  if (!std::isnan(sweep.bestRpm)) {
    out += Format(
        "Most charge trapped at %s rpm; the pipe works (charging efficiency within 10 %% of\n"
        "the best) from %s to %s rpm.\n",
        Shortest(sweep.bestRpm).c_str(), Shortest(sweep.bandFrom).c_str(),
        Shortest(sweep.bandTo).c_str());
  }
  if (std::isnan(sweep.plugMeetsClosingRpm)) {
    out += "The plugging pulse meets the exhaust's closing at no speed of the sweep";
  } else {
    out += Format("The plugging pulse meets the exhaust's closing at %.0f rpm",
                  sweep.plugMeetsClosingRpm);
  }
  out += Format("; the design was sized for %s rpm.\n\n", Shortest(designRpm).c_str());
  return out + ModelText(model);
}

std::string SpeedSweepJsonText(const SpeedSweep& sweep, const EngineModel& model,
                               double designRpm) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("designRpm");
  json.Number(designRpm);
  json.Key("bestRpm");
  json.Number(sweep.bestRpm);
  json.Key("worksFromRpm");
  json.Number(sweep.bandFrom);
  json.Key("worksToRpm");
  json.Number(sweep.bandTo);
  json.Key("plugMeetsClosingRpm");
  json.Number(sweep.plugMeetsClosingRpm);
  WriteModel(json, model);
  json.Key("speeds");
  json.BeginArray();
  for (const SimulationResult& r : sweep.points) {
    json.BeginObject();
    WriteFigures(json, r);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return text + "\n";
}

std::string SpeedSweepCsv(const SpeedSweep& sweep) {
  std::string out =
      "rpm,cycles,cycleChange,suctionAngle,suctionPressure,plugAngle,plugPressure,"
      "plugBeforeClosing,"
      "closingPressure,trappedMass,deliveryRatio,trappingEfficiency,chargingEfficiency\n";
  for (const SimulationResult& r : sweep.points) {
    const double row[] = {r.rpm,
                          static_cast<double>(r.cycles),
                          r.cycleChange,
                          r.suctionAngle,
                          r.suctionPressure,
                          r.plugAngle,
                          r.plugPressure,
                          r.exhaustCloses - r.plugAngle,
                          r.closingPressure,
                          r.trappedMass,
                          r.deliveryRatio,
                          r.trappingEfficiency,
                          r.chargingEfficiency};
    for (std::size_t i = 0; i < std::size(row); ++i) out += (i > 0 ? "," : "") + Shortest(row[i]);
    out += "\n";
  }
  return out;
}
