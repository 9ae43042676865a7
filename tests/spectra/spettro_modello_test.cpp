// The NTC settings travel with the model and only with it.
#include "model/AmbienteFileModello.h"
#include "model/FileModello.h"

using namespace brumak;
using namespace brumak::test;

namespace {

// Opens two saved models in a row on the same global state and expects the NTC record to hold,
// after the second, nothing of the first.
class SpettroNelModello : public AmbienteFileModello {};

TEST_F(SpettroNelModello, OlderFileDoesNotInheritThePreviousSite) {
    MessaggiRegistrati msg;
    ASSERT_TRUE(ApriModello(Fixture("modelfile/modello_v3.2.bmk")));
    EXPECT_EQ(SpettroNTC().NomeComune, QStringLiteral("L'Aquila (AQ)"));
    EXPECT_FLOAT_EQ(SpettroNTC().agSito(7), 0.05f);
    EXPECT_EQ(Stato().TitoliSpettro(3), QStringLiteral("NTC"));

    // Nothing is reset between the two openings, so the empty name and the zeros have to come from
    // ApriModello itself.
    ASSERT_TRUE(ApriModello(Fixture("modelfile/modello_v3.1.bmk")));
    EXPECT_EQ(SpettroNTC().NomeComune, QString());
    EXPECT_EQ(SpettroNTC().agSito(7), 0.0f);
    EXPECT_EQ(SpettroNTC().PeriodoVR, 0.0f);
    EXPECT_EQ(SpettroNTC().StatoLimite, 0);
    EXPECT_EQ(Stato().TitoliSpettro(3), QString());
}

} // namespace
