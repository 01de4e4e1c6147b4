#include "platform/messagebox.h"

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
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            QString shown = line.mid(row.textStart(), row.textLength());
            // The blanks where a line was wrapped are not shown.
            if (row.textStart() + row.textLength() < line.size()) {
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
}

QString MessageBox::shownText() const
{
    return label_->text();
}

// The frame is the window manager's, and unknown until the box is shown: the
// main window's frame stands in for it, and the place is set right once the
// box's own frame is known.
void MessageBox::placeFrameAt(QPoint topLeft)
{
    frameAt_ = topLeft;
    QPoint client = topLeft;
    if (const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
        window && window->isVisible())
        client += window->geometry().topLeft() - window->frameGeometry().topLeft();
    move(client);
}

bool MessageBox::event(QEvent *event)
{
    const bool done = QDialog::event(event);
    // The frame may become known after the first paint: a move (the window
    // manager framing the box) tells as well.
    const bool mayKnowFrame = event->type() == QEvent::Paint || event->type() == QEvent::Move;
    if (mayKnowFrame && frameAt_ && frameGeometry() != geometry()) {
        if (frameGeometry().topLeft() != *frameAt_)
            move(*frameAt_);
        frameAt_.reset();
    }
    return done;
}

} // namespace lantrove
