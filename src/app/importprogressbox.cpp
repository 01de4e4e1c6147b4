#include "app/importprogressbox.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lantrove {

ImportProgressBox::ImportProgressBox(QWidget *window) : QDialog(window)
{
    setObjectName(QStringLiteral("ImportProgress"));
    setWindowTitle(QStringLiteral("Importation des favoris"));
    setWindowModality(Qt::NonModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Importation en cours…"), this));
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // no share of the work is known
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("ImportCancel"));
    cancel->setDefault(true);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Escape and the close button reject the box, as « Annuler » does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, &ImportProgressBox::cancelled);
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

} // namespace lantrove
