#include "tests/support/ScratchXdgDirs.h"
#include "widgets/AppSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every test starts with nothing remembered.
class ForgetSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { CAppSettings().clear(); }
};

}  // namespace

// Widget tests run without a display unless one is asked for, and keep
// their settings and caches in folders of the run's own.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ScratchXdgDirs xdgDirs;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    return RUN_ALL_TESTS();
}
