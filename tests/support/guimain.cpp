#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <cstring>

// Window tests need an application object. They run offscreen, except those
// built for the private X display, which run there once it is up (listing
// the tests needs no display).
int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
#ifdef TW_XDISPLAY_FILE
    QFile display(QStringLiteral(TW_XDISPLAY_FILE));
    if (!listing && display.open(QIODevice::ReadOnly)) {
        qputenv("DISPLAY", display.readAll().trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
    if (listing || qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
