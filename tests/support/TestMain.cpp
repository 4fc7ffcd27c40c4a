// Test entry: a QApplication on the offscreen platform, so that widgets,
// painting and deliveries onto the GUI thread work without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The exit code that CTest reads as "skipped" (SKIP_RETURN_CODE in
// orva_test): a run whose only shortfall is a skip must not pass as a pass.
constexpr int SkippedExit = 77;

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
    // GoogleTest's summary above names them.
    std::printf("Skipped, not passed: %d case(s)\n", unit.skipped_test_count());
    std::fflush(stdout);
    return SkippedExit;
}
