#include "model/Property.h"
#include "model/SezioneEdit.h"

#include "common/FileRecord.h"
#include "MessaggiRegistrati.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

using namespace brumak;

TEST(SezioneEditRecord, ValueWithoutADecimalFormFailsTheWrite) {
    // A section line holding "nan" could never be read back: the write
    // fails and the file on disk stays as it was.
    const double valori[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double v : valori) {
        test::MessaggiRegistrati msg;
        Property p;
        p.SezioneEd.CollEdit = Collezione<double>{0, 1, v, 0.5};
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(&b));
        p.SezioneEd.LeggeScriveEdit(f, "S", p);
        EXPECT_FALSE(f.Chiudi()) << v;
        EXPECT_EQ(msg.Testi(), QStringList{"Scrittura incompleta del file"}) << v;
        EXPECT_FALSE(b.data().toLower().contains("nan")) << v;
        EXPECT_FALSE(b.data().toLower().contains("inf")) << v;
    }
}
