// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a saved report again: its inputs come back into the form, to be
// computed anew; a file that is no report is refused, naming the line.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "calc/compute_chamber.h"
#include "report/parameter_report.h"
#include "res/resource_ids.h"
#include "tests/ui/form_fixture.h"

namespace {

class OpenReportTest : public FormTest {
 protected:
  QString Write(const QString& name, const std::string& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  QTemporaryDir folder_;
};

TEST_F(OpenReportTest, TheSavedInputsComeBackToBeComputed) {
  ChamberDesign saved;
  saved.displacement = 249.5;
  saved.rpm = 11250.0;
  saved.power = 31.0;
  ComputeChamber(saved);
  form_.OpenAtStart(Write("chamber.txt", ParameterReportText(saved)).toStdU16String());
  RunForm([&] {
    EXPECT_EQ(Text(IDC_DISPLACEMENT), "249.50");
    EXPECT_EQ(Text(IDC_RPM), "11250.00");
    EXPECT_EQ(Text(IDC_POWER), " 31.00");
    EXPECT_EQ(Text(IDC_HORN_COEFFICIENT), "  1.60");
    // Not computed yet: the dimensions are made anew, not read.
    EXPECT_FALSE(Enabled(IDC_SHOW));
    Click(IDC_COMPUTE);
    EXPECT_TRUE(Enabled(IDC_SHOW));
    EXPECT_EQ(ParameterReportText(Record()), ParameterReportText(saved));
  });
}

struct NotAReport {
  const char* name;
  const char* file;       // in the test's folder
  std::string bytes;      // written there, unless a folder or missing
  const char* why;        // after "Cannot open \"PATH\": "
};

class OpenReportRefuses : public OpenReportTest,
                          public testing::WithParamInterface<NotAReport> {};

TEST_P(OpenReportRefuses, NamingTheFileAndWhatIsWrong) {
  const NotAReport& c = GetParam();
  QString path = folder_.filePath(c.file);
  if (std::string(c.name) == "Folder") {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(c.file));
  } else if (std::string(c.name) != "Missing") {
    path = Write(c.file, c.bytes);
  }
  form_.OpenAtStart(path.toStdU16String());
  ExpectMessage("Cannot open \"" + path + "\": " + c.why);
  RunForm([&] {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(1001 + i), kDefaultTexts[i]);
  });
}

INSTANTIATE_TEST_SUITE_P(
    OpenReport, OpenReportRefuses,
    testing::Values(
        NotAReport{"Pdf", "patterns.pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n",
                   "it is not a Tubrix report: line 1: \"%PDF-1.7\" is not \"Displacement : "
                   "NUMBER\""},
        NotAReport{"CutShort", "short.txt", "Displacement : 124.90\n",
                   "it is not a Tubrix report: line 2: the report ends here; \"Exhaust phase "
                   "duration : NUMBER\" and the lines after it are missing"},
        NotAReport{"Huge", "huge.txt", std::string(1 << 20, 'x'), "it is larger than any report"},
        NotAReport{"Folder", "a folder", {}, "it is a folder"},
        NotAReport{"Missing", "gone.txt", {}, "No such file or directory"}),
    CaseName());

}  // namespace
