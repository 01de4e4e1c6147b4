#pragma once

// Answers the modal dialogs and boxes of the program as a user would, in
// order: each step gets the dialog once it shows, and acts on it with keys.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace lantrove::testing {

class ModalSteps {
public:
    using Step = std::function<void(QWidget *dialog)>;

    ModalSteps()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { next(); });
        poll_.start(50);
        idle_.start();
    }

    void then(Step step) { steps_.push_back(std::move(step)); }
    bool done() const { return steps_.empty(); }

private:
    void next()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            idle_.restart();
            return;
        }
        // A dialog no step answers would hold the test for good.
        if (steps_.empty() || (modal == handled_ && busy_)) {
            if (idle_.elapsed() > kPatienceMs) {
                ADD_FAILURE() << "a dialog stayed unanswered: " << modal->metaObject()->className();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            return;
        }
        idle_.restart();
        handled_ = modal;
        busy_ = true;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
        busy_ = handled_ && handled_->isVisible();
    }

    static constexpr int kPatienceMs = 20000;

    std::deque<Step> steps_;
    QElapsedTimer idle_;
    QTimer poll_;
    QPointer<QWidget> handled_;
    bool busy_ = false; // the last dialog handled is still the one shown
};

} // namespace lantrove::testing
