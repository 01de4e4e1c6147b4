#include "platform/messagebox.h"

#include "platform/ownframe.h"
#include "platform/windowmanager.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

namespace lantrove {

QString wrappedText(const QString &text, const QFont &font, int width)
{
    QStringList rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        QTextOption option;
        // A word wider than the row is broken inside, so that a long path or address cannot
        // stretch the box.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            QString shown = line.mid(row.textStart(), row.textLength());
            // The blanks where a line was wrapped are not shown.
            if (row.textStart() + row.textLength() < line.size()) {
                // Text remains after this row, so it was wrapped here; a line's last row keeps its
                // blanks, which belong to the message.
                while (shown.endsWith(QLatin1Char(' ')))
                    shown.chop(1);
            }
            rows << shown;
        }
        layout.endLayout();
        if (line.isEmpty())
            rows << QString();
    }
    return rows.join(QLatin1Char('\n'));
}

MessageBox::MessageBox(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), label_(new QLabel(this))
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    const QScreen *shownOn = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = shownOn->geometry().width() / 2;
    label_->setText(wrappedText(text, label_->font(), halfScreen));
    drawOwnFrameWhereToolkitWould(*this);
}

QString MessageBox::shownText() const
{
    return label_->text();
}

void MessageBox::placeFrameAt(QPoint topLeft)
{
    frameAt_ = topLeft;
}

// Made but not yet on screen: the frame is asked of the window manager and
// the box placed before it maps it; without a place, centred on the screen.
void MessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The qualified name is needed: inside the class, placeFrameAt means the member, which hides
    // the free function.
    if (frameAt_)
        lantrove::placeFrameAt(*this, *frameAt_);
    else
        centreFrameOnScreen(*this);
}

} // namespace lantrove
