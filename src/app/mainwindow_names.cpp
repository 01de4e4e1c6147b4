#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/findbox.h"
#include "model/listchanges.h"
#include "platform/displaytext.h"
#include "ui_mainwindow.h"

#include <QSet>

namespace lantrove {

void TForm1::nameArrived(const QString &address, const QString &name)
{
    if (names_.has(address))
        return;
    names_.set(address, name);
    if (names_.has(address))
        namesChanged();
}

void TForm1::Renommer(const QString &address)
{
    const std::optional<QString> typed =
        dialogs_.askText(QStringLiteral("Renommer"),
                         QStringLiteral("Nom de l'adresse\r%1").arg(quotedLine(address)), names_.name(address));
    if (!typed)
        return;
    const QString before = names_.name(address);
    names_.set(address, *typed);
    const QString after = names_.name(address);
    if (after == before)
        return;
    history_.record({QStringLiteral("le renommage"), {}, {{address, before, after}}});
    namesChanged();
}

std::function<bool(const QString &)> TForm1::heldTest(qsizetype asked)
{
    // Many asked at once (a clearing, a drop of many links): one pass over
    // every list instead of one per address.
    if (asked > 8) {
        auto held = std::make_shared<QSet<QString>>(ui_->ListBox1->addresses().items().cbegin(),
                                                    ui_->ListBox1->addresses().items().cend());
        for (const CategoryControls &category : categories_)
            held->unite(QSet<QString>(category.list->addresses().items().cbegin(),
                                      category.list->addresses().items().cend()));
        return [held](const QString &address) { return held->contains(address); };
    }
    return [this](const QString &address) {
        if (ui_->ListBox1->addresses().items().contains(address))
            return true;
        return std::any_of(categories_.cbegin(), categories_.cend(), [&](const CategoryControls &category) {
            return category.list->addresses().items().contains(address);
        });
    };
}

// A name goes with the last copy of its address; the step keeps it, so that
// taking the step back (or doing it again) brings the name back with the
// address.
void TForm1::forgetNamesOfGone(UndoStep &step, const QStringList &takenOut, bool forward)
{
    QStringList named;
    for (const QString &address : takenOut) {
        if (names_.has(address))
            named.append(address);
    }
    if (named.isEmpty())
        return;
    const auto held = heldTest(named.size());
    for (const QString &address : named) {
        if (held(address))
            continue;
        const QString name = names_.forget(address);
        const bool kept = std::any_of(step.names.cbegin(), step.names.cend(), [&](const NameChange &change) {
            return change.withLastCopy && change.address == address;
        });
        if (!kept)
            step.names.push_back(forward ? NameChange{address, name, {}, true} : NameChange{address, {}, name, true});
    }
    namesChanged();
}

void TForm1::recordStep(UndoStep step)
{
    forgetNamesOfGone(step, addressesTakenOut(step, true), true);
    history_.record(std::move(step));
}

void TForm1::applyRecorded(UndoStep &step, bool forward)
{
    const auto place = applyStep(step, forward, [this](int list) -> AddressList & { return listNumbered(list); });
    applyNames(step, forward, names_);
    forgetNamesOfGone(step, addressesTakenOut(step, forward), forward);
    if (!step.names.empty())
        namesChanged();
    if (place)
        showPlace(*place);
}

void TForm1::namesChanged()
{
    if (findBox_)
        findBox_->namesChanged();
}

} // namespace lantrove
