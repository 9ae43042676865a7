#pragma once
// Records written through memory, and the numbered errors of reading them.

#include "common/Errori.h"
#include "common/FileRecord.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>

namespace brumak::test {

// Bytes written by one operation on an in-memory device.
inline QByteArray Scritto(const std::function<void(FileDati&)>& scrivi) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati f;
    EXPECT_TRUE(f.ApriScrittura(&b));
    scrivi(f);
    EXPECT_TRUE(f.Chiudi());
    return b.data();
}

// The number of the numbered error `f` throws; 0 when it throws none.
inline int NumeroErrore(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroreNumerato& e) {
        return e.Numero();
    }
    return 0;
}

} // namespace brumak::test
