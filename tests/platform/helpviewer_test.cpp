#include "platform/window/helpviewer.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kivora {
namespace {

struct ViewerCase {
    const char *name;
    std::vector<const char *> programs;  // on the PATH, each as a script that does nothing
    const char *desktopDefault;          // what xdg-mime names for compiled help; null: no xdg-mime
    const char *viewer;                  // the program called, by file name
};

void PrintTo(const ViewerCase &row, std::ostream *out) { *out << row.name; }

class HelpViewer : public testing::TestWithParam<ViewerCase> {
protected:
    void SetUp() override { m_path = qgetenv("PATH"); }
    void TearDown() override { qputenv("PATH", m_path); }

    void addProgram(const std::string &name, const std::string &body)
    {
        folder.writeBytes(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    }

    test::TempFolder folder;

private:
    QByteArray m_path;
};

// Help opens in a viewer that can show it; with none, the call names the viewer to install
// and cannot start, so the user is told instead of waiting for a window that never comes.
TEST_P(HelpViewer, IsOneThatCanShowTheHelpOrNoneThatStarts)
{
    const ViewerCase &row = GetParam();
    for (const char *program : row.programs)
        addProgram(program, "exit 0\n");
    if (row.desktopDefault)
        addProgram("xdg-mime", std::string("echo '") + row.desktopDefault + "'\n");
    qputenv("PATH", QByteArray::fromStdString(folder.path().string()));

    const ProgramCall call = helpViewerCall(QStringLiteral("/程序/kvhelp.chm"));
    EXPECT_EQ(std::filesystem::path(call.program.toStdString()).filename(), row.viewer);
    EXPECT_EQ(call.arguments, QStringList{QStringLiteral("/程序/kvhelp.chm")});
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, HelpViewer,
    testing::Values(ViewerCase{"xchmFirst", {"kchmviewer", "xchm", "xdg-open"}, "xchm.desktop", "xchm"},
                    ViewerCase{"anotherChmViewer", {"kchmviewer", "xdg-open"}, "", "kchmviewer"},
                    ViewerCase{"theDesktopsChoice", {"xdg-open"}, "okular.desktop", "xdg-open"},
                    ViewerCase{"nothingForCompiledHelp", {"xdg-open"}, "", "xchm"},
                    ViewerCase{"noXdgUtilities", {}, nullptr, "xchm"}),
    [](const testing::TestParamInfo<ViewerCase> &info) { return info.param.name; });

}  // namespace
}  // namespace kivora
