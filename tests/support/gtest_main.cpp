// GoogleTest entry point with a QApplication, so that logic tests may use
// fonts, pixmaps and painters offscreen.
#include <QApplication>
#include <gtest/gtest.h>

// Weak: null in a test binary that links no BLAS.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // The tests' LAPACK references are small: the library's threads wait for
    // each other by yielding, which a busy host turns into minutes. The
    // program's own runs hold one thread themselves.
    if (openblas_set_num_threads) openblas_set_num_threads(1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
