#pragma once
// The logic of the model summary window: the title and the comments of the
// model's summary, read into the two boxes and written back on OK.

#include "common/Vettore.h"

#include <QString>

namespace brumak {

struct TestiSommario {
    QString titolo;
    QString commenti;
};

// Items 1 and 2 of the summary (missing ones empty, further ones ignored);
// line breaks as a text box shows them.
TestiSommario LeggeSommario(const Collezione<QString>& sommario);

// Replaces the summary with the title and the comments. A double quote in
// either (the title is checked first) shows the program's message and leaves
// the summary as it was; false then.
bool ScriveSommario(const TestiSommario& testi, Collezione<QString>& sommario);

} // namespace brumak
