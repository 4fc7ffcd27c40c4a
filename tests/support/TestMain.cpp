// Test entry: a QApplication on the offscreen platform, so that widgets,
// painting and deliveries onto the GUI thread work without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The exit code that CTest reads as "skipped" (SKIP_RETURN_CODE in
// orva_test): a run whose only shortfall is a skip must not pass as a pass.
constexpr int SkippedExit = 77;

std::string SkippedNames(const ::testing::UnitTest &Unit)
{
    std::string names;
    for (int i = 0; i < Unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *Unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(j);
            if (test.should_run() && test.result()->Skipped())
                names += std::string(names.empty() ? "" : " ") + suite.name() + "." + test.name();
        }
    }
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0)
        return 1;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    if (unit.skipped_test_count() == 0)
        return 0;
    std::printf("Skipped, not passed (%d): %s\n", unit.skipped_test_count(),
                SkippedNames(unit).c_str());
    std::fflush(stdout);
    return SkippedExit;
}
