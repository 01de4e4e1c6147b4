#pragma once

#include <QDialog>

namespace lantrove {

// The small box that an import shows while it reads: « Importation en
// cours… », a bar that moves, and « Annuler » (or Escape, or the box's close
// button), which tells cancelled. It holds nothing up: the window beside it
// stays usable, and can be closed.
class ImportProgressBox : public QDialog {
    Q_OBJECT

public:
    explicit ImportProgressBox(QWidget *window);

signals:
    void cancelled();
};

} // namespace lantrove
