#include <QGuiApplication>
#include <gtest/gtest.h>

// GoogleTest with a GUI application object, which fonts and painting need.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
