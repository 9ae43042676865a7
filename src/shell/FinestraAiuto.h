#pragma once
// The program's help: its own HTML pages, shown in a browser window.

#include <QTextBrowser>

namespace brumak {

class FinestraAiuto : public QTextBrowser {
    Q_OBJECT
public:
    explicit FinestraAiuto(QWidget* parent = nullptr);
};

// Shows the help window (one for the program), on its first page.
FinestraAiuto* MostraAiuto(QWidget* parent);

} // namespace brumak
